/*
 * Lays out the pieces of a dimension text as a tree of boxes in one unrotated frame, where x and y
 * are a box's lower-left corner. New leaves get their width from text measurement, since placement
 * works from widths and heights. Arrange moves a second tree against a first and wraps both in a
 * group whose box holds the two; AppendBeside borrows that step to add a tree to an existing
 * group. Groups store their own box, so code that moves or resizes pieces has to keep the boxes
 * above them in step, through Translate on the whole tree or RecomputeBoxes afterwards.
 */
#include "kit/text/g5r_dim_value_formatter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kit/annotations/kit_oriented_box.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/text/g5r_text_measure.h"

namespace {

// Text measured with its box centred on the origin (any anchor gives the
// same width).
constexpr int kCentreAnchor = 4;

// The point of the second tree's lower-left corner for the code; false when
// the code moves nothing.
bool ArrangedCorner(Kit_GrDimTextTree* first, const Kit_GrDimText& b, int code, double g,
                    double& nx, double& ny)
{
    const Kit_GrDimText& a = first->value;
    // Both results start at b's own corner, so a case that sets only one of them leaves the other
    // coordinate where it was.
    nx = b.x;
    ny = b.y;
    // Centred on the piece m, or m's bottom without one.
    auto centredOn = [&](const Kit_GrDimTextTree* m) {
        // Without a piece m the second tree keeps its vertical position, because ny still holds
        // b.y.
        if (m != nullptr) ny = m->value.y + m->value.height / 2 - b.height / 2;
    };
    switch (code) {
        case kDimArrangeRightAtMiddle:
            nx = a.x + a.width + g;
            ny = a.y + a.height / 2;
            return true;
        // The second tree's top ends half a leaf height above the first's middle. With a.y 0,
        // a.height 10, a leaf of height 4 and b.height 3, ny is 5 + 2 - 3 = 4, so the top lies at
        // 7.
        case kDimArrangeRightRaised: {
            const Kit_GrDimTextTree* leaf = g5r_DimValueFormatter::FirstLeaf(first);
            const double l = leaf != nullptr ? leaf->value.height : 0.0;
            nx = a.x + a.width + g;
            ny = a.y + a.height / 2 + l / 2 - b.height;
            return true;
        }
        case kDimArrangeAbove:
            nx = a.x + a.width / 2 - b.width / 2;
            ny = a.y + a.height + g;
            return true;
        case kDimArrangeBelow:
            nx = a.x + a.width / 2 - b.width / 2;
            ny = a.y - b.height - g;
            return true;
        case kDimArrangeLeft:
            nx = a.x - b.width - g;
            ny = a.y + a.height / 2 - b.height / 2;
            return true;
        case kDimArrangeRight:
            nx = a.x + a.width + g;
            ny = a.y + a.height / 2 - b.height / 2;
            return true;
        case kDimArrangeBelowLeftAligned:
            nx = a.x;
            ny = a.y - b.height - g;
            return true;
        case kDimArrangeLeftOfValue:
        case kDimArrangeRightOfValue:
            nx = code == kDimArrangeLeftOfValue ? a.x - b.width - g : a.x + a.width + g;
            centredOn(g5r_DimValueFormatter::FindKind(kGrDimValue, first));
            return true;
        case kDimArrangeLeftOfFraction: {
            nx = a.x - b.width - g;
            Kit_GrDimTextTree* m = g5r_DimValueFormatter::FindKind(kGrDimValue, first);
            if (m != nullptr) {
                // The search starts at the value piece, so a fraction elsewhere in the first tree
                // does not count.
                if (g5r_DimValueFormatter::FindKind(kGrDimFraction, m) != nullptr)
                    centredOn(m);
                else
                    ny = m->value.y;
            }
            return true;
        }
        case kDimArrangeRightBottoms:
            nx = a.x + a.width + g;
            ny = a.y;
            return true;
        default:
            return false;
    }
}

}  // namespace

g5r_DimValueFormatter::~g5r_DimValueFormatter() { delete root; }

// The defaults are read at the time of the call, and the width ratio is -1 until it is set, so
// they have to be filled in before pieces are made.
Kit_GrDimTextTree* g5r_DimValueFormatter::NewPiece(int kind, const Kit_string& text,
                                                   double height) const
{
    return NewStyledPiece(kind, text, height, defaultWidthRatio, defaultFont);
}

Kit_GrDimTextTree* g5r_DimValueFormatter::NewStyledPiece(int kind, const Kit_string& text,
                                                         double height, double widthRatio,
                                                         const Kit_string& font) const
{
    auto* node = new Kit_GrDimTextTree(
        Kit_GrDimText(kind, text, height, widthRatio, font, defaultScaleRatio));
    // Measured at once, because Arrange reads the width and UnionBox ignores a second box whose
    // width is 0.
    MeasurePiece(node->value);
    return node;
}

// Only the width is written. The height stays as the caller set it and doubles as the character
// height for measuring; the corner is not touched.
int g5r_DimValueFormatter::MeasurePiece(Kit_GrDimText& piece)
{
    // The measuring record has no scale ratio of its own: the width ratio
    // carries the character shape, the rest stays at the record's defaults.
    g5r_TextStyleRecord style;
    style.fontName = piece.font;
    style.charHeight = piece.height;
    style.widthRatio = piece.widthRatio;
    style.bold = piece.bold;
    style.italic = piece.italic;
    Kit_OrientedBox characters;
    Kit_OrientedBox line;
    const double angle = 0.0;
    g5r_ann_text_extent(piece.text, style, angle, characters, line, Kit_pnt(0.0, 0.0, 0.0),
                        kCentreAnchor, false);
    piece.width = characters.GetWidth();
    return 0;
}

Kit_GrDimTextTree* g5r_DimValueFormatter::Arrange(Kit_GrDimTextTree* first,
                                                  Kit_GrDimTextTree* second, int code, int kind,
                                                  double gap, bool keepEmpty)
{
    if (first == nullptr) {
        if (second == nullptr) return nullptr;
        // The inner call gives the group the second tree's box. The tree then shifts from entry 0
        // to entry 1, the place it would have beside a first tree. Code and gap play no part here,
        // and the gap recorded on the second tree stays as it was.
        Kit_GrDimTextTree* group = Arrange(second, nullptr, 0, kind, 0.0, false);
        group->set_child(0, nullptr);
        group->set_child(1, second);
        return group;
    }
    Kit_GrDimText piece;
    piece.kind = kind;
    piece.x = first->value.x;
    piece.y = first->value.y;
    piece.width = first->value.width;
    piece.height = first->value.height;
    if (second != nullptr) {
        second->value.gap = gap;
        // Code 12 needs both trees' value pieces, the others only the first.
        if (code == kDimArrangeBelowUnderValue) {
            // The chamfer pieces take precedence: once the first tree has one, the second is
            // searched for the same kind only. If either partner is missing, dx stays 0 and the
            // second tree moves only vertically.
            Kit_GrDimTextTree* m1 = FindKind(kGrDimChamferSecond, first);
            Kit_GrDimTextTree* m2 = nullptr;
            if (m1 != nullptr) {
                m2 = FindKind(kGrDimChamferSecond, second);
            } else {
                m1 = FindKind(kGrDimValue, first);
                m2 = FindKind(kGrDimValue, second);
            }
            const Kit_GrDimText& a = first->value;
            const Kit_GrDimText& b = second->value;
            double dx = 0.0;
            if (m1 != nullptr && m2 != nullptr)
                dx = (m1->value.x + m1->value.width / 2) - (m2->value.x + m2->value.width / 2);
            // With a.y 0, b.height 3, gap 1 and b.y 0 the shift is -4, so the second box spans -4
            // to -1 and leaves the gap of 1 below the first.
            Translate(Kit_vec(dx, a.y - b.height - gap - b.y, 0.0), second);
        } else {
            double nx = 0.0;
            double ny = 0.0;
            if (ArrangedCorner(first, second->value, code, gap, nx, ny))
                Translate(Kit_vec(nx - second->value.x, ny - second->value.y, 0.0), second);
        }
        // Has to follow the move, since the union reads the second tree's final corner.
        UnionBox(first->value, second->value, piece);
    }
    auto* group = new Kit_GrDimTextTree(piece);
    group->push(first);
    if (second != nullptr || keepEmpty) group->push(second);
    return group;
}

int g5r_DimValueFormatter::AppendBeside(Kit_GrDimTextTree* node, Kit_GrDimTextTree* tree, int code,
                                        double gap)
{
    if (node == nullptr) return -1;
    Kit_GrDimTextTree* parent = node->GetParent();
    if (parent == nullptr) return -1;
    // The index is taken first because Arrange puts the node into the temporary group; it is
    // needed afterwards to put the node back into its old slot.
    const int index = parent->IndexOfChild(node);
    if (index < 0) return -1;
    Kit_GrDimTextTree* group = Arrange(node, tree, code, kGrDimRoot, gap, false);
    // The temporary group only moved the tree: it gives both back.
    group->SetNumChildren(0);
    delete group;
    parent->set_child(static_cast<std::uint32_t>(index), node);
    parent->push(tree);
    // Only the direct parent's box grows. Boxes further up keep their size until they are
    // recomputed.
    if (tree != nullptr) UnionBox(parent->value, tree->value, parent->value);
    return 0;
}

int g5r_DimValueFormatter::Translate(const Kit_vec& vector, Kit_GrDimTextTree* tree)
{
    if (tree == nullptr) return 0;
    // Group boxes move together with the leaves, so the layout inside the tree is unchanged. The
    // vector's z is ignored.
    tree->visit([&](Kit_GrDimText* piece) {
        piece->x += vector.x;
        piece->y += vector.y;
    });
    return 0;
}

Kit_GrDimTextTree* g5r_DimValueFormatter::FindKind(int kind, Kit_GrDimTextTree* tree)
{
    if (tree == nullptr) return nullptr;
    // The callback answers 0 on a match, which ends the walk at that node, and 1 to go on.
    return tree->Visit([kind](Kit_GrDimText* piece, void*) { return piece->kind == kind ? 0 : 1; },
                       nullptr, false);
}

Kit_GrDimTextTree* g5r_DimValueFormatter::FirstLeaf(Kit_GrDimTextTree* tree)
{
    Kit_GrDimTextTree* node = tree;
    while (node != nullptr && node->GetNumChildren() > 0) node = node->GetChild(0);
    return node;
}

int g5r_DimValueFormatter::SameTexts(const Kit_GrDimTextTree* a, const Kit_GrDimTextTree* b)
{
    // Pairs of nodes wait on an explicit stack instead of recursion. An empty entry matches only
    // another empty entry, and two null trees count as equal. Kinds, styles and boxes are not
    // compared.
    std::vector<std::pair<const Kit_GrDimTextTree*, const Kit_GrDimTextTree*>> pending{{a, b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (x == nullptr || y == nullptr) {
            if (x != y) return 0;
            continue;
        }
        if (x->value.text != y->value.text) return 0;
        if (x->GetNumChildren() != y->GetNumChildren()) return 0;
        for (int i = 0; i < x->GetNumChildren(); ++i)
            pending.emplace_back(x->GetChild(i), y->GetChild(i));
    }
    return 1;
}

int g5r_DimValueFormatter::RecomputeBoxes(Kit_GrDimTextTree* tree, int depth)
{
    if (tree == nullptr || depth == 0) return 0;
    // Pre-order with levels; walked backwards every child comes before its
    // parent. A node at level k is recomputed when k < depth (or always).
    std::vector<std::pair<Kit_GrDimTextTree*, int>> order;
    std::vector<std::pair<Kit_GrDimTextTree*, int>> pending{{tree, 0}};
    while (!pending.empty()) {
        auto [node, level] = pending.back();
        pending.pop_back();
        // Dropping a node here also drops everything below it, as its children are never pushed.
        // With depth 1 only the root is recomputed, from its children's stored boxes.
        if (depth >= 0 && level >= depth) continue;
        order.emplace_back(node, level);
        // Pushed last to first, so that they are popped in their natural order.
        for (int i = node->GetNumChildren(); i-- > 0;) {
            if (node->GetChild(i) != nullptr) pending.emplace_back(node->GetChild(i), level + 1);
        }
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Kit_GrDimTextTree* node = it->first;
        Kit_GrDimText& piece = node->value;
        if (node->GetNumChildren() > 0) {
            bool first = true;
            for (int i = 0; i < node->GetNumChildren(); ++i) {
                const Kit_GrDimTextTree* child = node->GetChild(i);
                if (child == nullptr) continue;
                // The first child present replaces the old box instead of joining it, otherwise a
                // group could never shrink.
                if (first) {
                    piece.x = child->value.x;
                    piece.y = child->value.y;
                    piece.width = child->value.width;
                    piece.height = child->value.height;
                    first = false;
                } else {
                    UnionBox(piece, child->value, piece);
                }
            }
            // A group with only empty entries keeps its corner and collapses to size 0 before the
            // margins are added.
            if (first) {
                piece.width = 0.0;
                piece.height = 0.0;
            }
        }
        // The box grows on both sides: x 2 and width 10 with a margin of 1 become x 1 and width
        // 12. A group starts afresh from its children, but a leaf grows the box it already has, so
        // each further call adds a leaf's margins again.
        piece.x -= piece.marginX;
        piece.y -= piece.marginY;
        piece.width += 2 * piece.marginX;
        piece.height += 2 * piece.marginY;
    }
    return 0;
}

int g5r_DimValueFormatter::UnionBox(const Kit_GrDimText& b1, const Kit_GrDimText& b2,
                                    Kit_GrDimText& out)
{
    // The test covers the second box only; a first box of width 0 still takes part in the union.
    if (b2.width == 0.0) {
        out.x = b1.x;
        out.y = b1.y;
        out.width = b1.width;
        out.height = b1.height;
        return 0;
    }
    // Both ends of each box enter the comparison, so a negative width or height also gives a
    // proper result. All four bounds are computed before out is written, because callers pass one
    // of the inputs as out.
    const double left = std::min({b1.x, b1.x + b1.width, b2.x, b2.x + b2.width});
    const double right = std::max({b1.x, b1.x + b1.width, b2.x, b2.x + b2.width});
    const double bottom = std::min({b1.y, b1.y + b1.height, b2.y, b2.y + b2.height});
    const double top = std::max({b1.y, b1.y + b1.height, b2.y, b2.y + b2.height});
    out.x = left;
    out.y = bottom;
    out.width = right - left;
    out.height = top - bottom;
    return 0;
}

void g5r_DimValueFormatter::SpreadAttributes(Kit_GrDimTextTree* tree,
                                             const Kit_SmartPtr<Kit_Info>& map)
{
    if (tree == nullptr || map.IsNull()) return;
    Kit_tab<Kit_string> keys;
    map->GetKeys(keys);
    tree->visit([&](Kit_GrDimText* piece) {
        // The piece takes the map object itself, not a copy, so a later write through one sharing
        // piece shows in all the others.
        if (piece->info.IsNull()) {
            piece->info = map;
            return;
        }
        // A piece already sharing the map has nothing to gain from writing it into itself.
        if (piece->info.get() == map.get()) return;
        for (std::uint32_t i = 0; i < keys.size(); ++i) {
            Kit_Val value;
            // A key the piece already has is overwritten by the map's value.
            if (map->GetValue(keys[i], value) == 0) piece->info->SetValue(keys[i], value);
        }
    });
}
