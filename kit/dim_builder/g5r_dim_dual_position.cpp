/*
 * Places the main and dual value texts of a dimension relative to each other. The text list is
 * brought into the first text's own axes, sorted into a tree of value groups and leaves, arranged
 * there, and transformed back once the displacements have been applied. Leaves start with their
 * corner at the tree origin, so arranging means adding displacements, and the order is fixed: each
 * group by itself, then the dual group against the main one, then the shift of the whole root.
 * That shift is returned in text axes, and a separate function turns such a shift into world
 * coordinates.
 */
#include "kit/dim_builder/g5r_dim_dual_position.h"

#include <algorithm>

#include "kit/annotations/kit_text_type.h"
#include "kit/dim_builder/g5r_dim_text_placement.h"
#include "kit/drawings/g5r_dim_geometry.h"
#include "kit/text/g5r_text_state.h"

namespace {

const Kit_vec kZ(0.0, 0.0, 1.0);
// Index for an added text that was not found. It lies past the end of the list, so
// g5r_dim_build_text_tree returns null for it; this holds while a list has no more than 99999
// texts.
constexpr int kAbsent = 99999;
// Start value for the minimum and maximum searches in node_box, so coordinates have to stay below
// it in size.
constexpr double kFarAway = 9999999999.0;

// Node kinds.
constexpr int kRoot = 0;
constexpr int kValueGroup = 1;
constexpr int kMainTexts = 2;
constexpr int kAddedText = 3;
constexpr int kMainText = 4;
constexpr int kBox = -1;

// Children of a value group.
constexpr int kChildMain = 0;
constexpr int kChildLeft = 1;
constexpr int kChildRight = 2;
constexpr int kChildTop = 3;
constexpr int kChildBottom = 4;

g5r_RM45_corrtext_treestruct empty_box()
{
    g5r_RM45_corrtext_treestruct box;
    box.kind = kBox;
    return box;
}

// A leaf of the text: its outer box's corner at the tree origin.
g5r_DimTextTree* new_leaf(Kit_AnnotationText& text, int kind)
{
    // Corner 6 is the lower left, 8 the lower right and 0 the upper left. Width and height are
    // plain x and y differences, so the texts must already stand in the first text's axes: a text
    // turned by 90 degrees would show a width of 0.
    Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
    text.GetOuterBoxCorners(corners);
    g5r_RM45_corrtext_treestruct leaf;
    leaf.origin = corners[6];
    // Cancels the origin, so that placed() gives (0, 0) for a new leaf and the arranging steps can
    // add offsets from there.
    leaf.displacement = -corners[6];
    leaf.kind = kind;
    leaf.width = corners[8].x - corners[6].x;
    leaf.height = corners[0].y - corners[6].y;
    // The leaf points at the caller's text, so the list must outlive the tree and keep its texts
    // in place meanwhile.
    leaf.text = &text;
    return new g5r_DimTextTree(leaf);
}

g5r_DimTextTree* new_group(int kind)
{
    g5r_RM45_corrtext_treestruct group;
    group.kind = kind;
    return new g5r_DimTextTree(group);
}

// Where the arrangement has put a node (a leaf: its box's corner).
Kit_pnt placed(const g5r_DimTextTree* node)
{
    return node->value.origin + node->value.displacement;
}

void move(g5r_DimTextTree* node, const Kit_pnt& by)
{
    if (node != nullptr) node->value.displacement += by;
}

}  // namespace

int g5r_dim_find_nth_text_of_type(const Kit_AnnotationTextList& texts, int first, int last,
                                  int type, int n)
{
    // The search is clamped to the list, but the result for a miss is not: with first 0, last 9
    // and four texts, indices 0 to 3 are searched and a miss gives 10. A caller can thus detect a
    // miss by comparing with its own last.
    const int from = std::max(first, 0);
    const int to = std::min(last, texts.GetNumTexts() - 1);
    int seen = 0;
    for (int i = from; i <= to; ++i)
        if (texts.GetText(i).GetTextType() == type && ++seen == n) return i;
    return last + 1;
}

g5r_DimTextTree* g5r_dim_build_text_tree(Kit_AnnotationTextList& texts, int first, int last,
                                         int kind)
{
    const int n = texts.GetNumTexts();
    if (last < first || first < 0 || first >= n) return nullptr;
    last = std::min(last, n - 1);
    // A single main text still gets a group node around it, because g5r_dim_text_tree_keep_layout
    // works on the children of the node it is given.
    if (first == last && kind > kMainTexts) return new_leaf(texts.GetText(first), kind);
    switch (kind) {
        case kRoot: {
            // The second value text starts the dual group. If the values stand at 0 and 2 of three
            // texts, the ranges are 0 to 1 and 2 to 2. With one value b is last + 1, the second
            // range is empty and child 1 is null.
            const int b = g5r_dim_find_nth_text_of_type(texts, first, last, kit_text_type_value, 2);
            g5r_DimTextTree* root = new_group(kRoot);
            root->push(g5r_dim_build_text_tree(texts, first, b - 1, kValueGroup));
            root->push(g5r_dim_build_text_tree(texts, b, last, kValueGroup));
            return root;
        }
        case kValueGroup: {
            const int types[4] = {kit_text_type_text_add_left, kit_text_type_text_add_right,
                                  kit_text_type_text_add_top, kit_text_type_text_add_bottom};
            int found[4];
            // The main texts end before the first added text, so that no text
            // is both a main text and an added one.
            int end = last + 1;
            // For a range 0 to 3 with a top text at 2 and a bottom text at 3, end drops to 2 and
            // the main texts are 0 to 1.
            for (int k = 0; k < 4; ++k) {
                found[k] = g5r_dim_find_nth_text_of_type(texts, first, last, types[k], 1);
                if (found[k] > last)
                    found[k] = kAbsent;
                else
                    end = std::min(end, found[k]);
            }
            g5r_DimTextTree* group = new_group(kValueGroup);
            group->push(g5r_dim_build_text_tree(texts, first, end - 1, kMainTexts));
            // Null results are pushed too, so that kChildLeft to kChildBottom keep matching the
            // order of types.
            for (int k = 0; k < 4; ++k)
                group->push(g5r_dim_build_text_tree(texts, found[k], found[k], kAddedText));
            return group;
        }
        case kMainTexts: {
            g5r_DimTextTree* group = new_group(kMainTexts);
            for (int i = first; i <= last; ++i) group->push(new_leaf(texts.GetText(i), kMainText));
            return group;
        }
        default:
            return nullptr;
    }
}

namespace {

// The box of a node; false for a node with nothing in it (null, or a group
// whose children are all empty).
bool node_box(const g5r_DimTextTree* node, g5r_RM45_corrtext_treestruct& box)
{
    box = empty_box();
    if (node == nullptr) return false;
    // For a group only the places of its children count. A displacement on the group itself is not
    // part of its box, so moving a group changes neither its own box nor that of the root.
    if (node->GetNumChildren() == 0) {
        box.origin = placed(node);
        box.width = node->value.width;
        box.height = node->value.height;
        return true;
    }
    double minX = kFarAway, minY = kFarAway, maxX = -kFarAway, maxY = -kFarAway;
    bool any = false;
    for (int i = 0; i < node->GetNumChildren(); ++i) {
        g5r_RM45_corrtext_treestruct b;
        if (!node_box(node->GetChild(i), b)) continue;
        any = true;
        minX = std::min(minX, b.origin.x);
        minY = std::min(minY, b.origin.y);
        maxX = std::max(maxX, b.origin.x + b.width);
        maxY = std::max(maxY, b.origin.y + b.height);
    }
    // Without this exit the untouched start values would give a huge negative width and height.
    if (!any) return false;
    box.origin.set(minX, minY, 0.0);
    box.width = maxX - minX;
    box.height = maxY - minY;
    return true;
}

}  // namespace

g5r_RM45_corrtext_treestruct g5r_dim_text_tree_box(const g5r_DimTextTree* node)
{
    g5r_RM45_corrtext_treestruct box;
    node_box(node, box);
    return box;
}

g5r_RM45_corrtext_treestruct g5r_dim_text_tree_keep_layout(g5r_DimTextTree* node)
{
    if (node == nullptr) return empty_box();
    const g5r_DimTextTree* first = node->GetChild(0);
    const Kit_pnt p = first != nullptr ? first->value.origin : Kit_pnt();
    for (int i = 0; i < node->GetNumChildren(); ++i) {
        g5r_DimTextTree* child = node->GetChild(i);
        // Adding origin - p to a leaf that starts at (0, 0) restores the original spacing with the
        // first text at zero: corners at x 10 and 25 end at 0 and 15. Because it adds, a second
        // run on the same tree would double the spacing.
        if (child != nullptr && child->value.text != nullptr)
            child->value.displacement += child->value.origin - p;
    }
    return g5r_dim_text_tree_box(node);
}

g5r_RM45_corrtext_treestruct g5r_dim_text_tree_arrange_group(g5r_DimTextTree* group, double gap)
{
    if (group == nullptr || group->GetNumChildren() == 0) return empty_box();
    g5r_DimTextTree* mainTexts = group->GetChild(kChildMain);
    const g5r_RM45_corrtext_treestruct s = g5r_dim_text_tree_keep_layout(mainTexts);
    const g5r_DimTextTree* firstText = mainTexts != nullptr ? mainTexts->GetChild(0) : nullptr;
    const Kit_pnt p = firstText != nullptr ? firstText->value.origin : Kit_pnt();
    // Left and right texts keep their original offset from the first main text, so they stay
    // aligned with the main texts after those have moved to the tree origin.
    for (int side : {kChildLeft, kChildRight}) {
        g5r_DimTextTree* added = group->GetChild(side);
        if (added != nullptr) added->value.displacement += added->value.origin - p;
    }
    if (g5r_DimTextTree* top = group->GetChild(kChildTop)) {
        // Centred over the main texts, with the gap above their box. For a box of 20 by 5 at (0,
        // 0), a top text 8 wide and a gap of 3.5, the corner goes to (6, 8.5).
        const Kit_pnt at =
            s.origin + Kit_pnt(s.width / 2.0 - top->value.width / 2.0, s.height + gap, 0.0);
        // Assigned rather than added: this replaces the start value, so placed() gives exactly
        // this point.
        top->value.displacement = at - top->value.origin;
    }
    if (g5r_DimTextTree* bottom = group->GetChild(kChildBottom)) {
        // The corner is the lower left one, so the text's own height counts as well: gap 3.5 and
        // height 4 put it 7.5 under the main texts.
        const Kit_pnt at = s.origin + Kit_pnt(s.width / 2.0 - bottom->value.width / 2.0,
                                              -gap - bottom->value.height, 0.0);
        bottom->value.displacement = at - bottom->value.origin;
    }
    return g5r_dim_text_tree_box(group);
}

void g5r_dim_text_tree_arrange_dual(g5r_DimTextTree* root, double gap, double gap2, int position)
{
    if (root == nullptr) return;
    g5r_DimTextTree* mainGroup = root->GetChild(0);
    g5r_DimTextTree* dualGroup = root->GetChild(1);
    // Each group is arranged around its own first main text, so at this point the two lie over
    // each other and their boxes can be compared directly.
    const g5r_RM45_corrtext_treestruct b0 = g5r_dim_text_tree_arrange_group(mainGroup, gap);
    const g5r_RM45_corrtext_treestruct b1 = g5r_dim_text_tree_arrange_group(dualGroup, gap);
    if (dualGroup == nullptr) return;
    const g5r_RM45_corrtext_treestruct all = g5r_dim_text_tree_box(root);
    const double m = all.origin.x + all.width / 2.0;
    if (position == 1 || position == 2) {
        // Puts the top of the dual box gap2 under the bottom of the main box. With both boxes at y
        // 0, 5 high and gap2 2.5, the dual group moves by -7.5 and its top ends at -2.5.
        move(dualGroup, Kit_pnt(0.0, b0.origin.y - b1.origin.y - b1.height - gap2, 0.0));
    } else if (position == 3) {
        // The groups are set apart around the common centre m. With a main box from 0 to 20, a
        // dual box from 0 to 10 and gap2 2.5, m is 10: the main box then ends at 8.75 and the dual
        // box starts at 11.25.
        move(mainGroup, Kit_pnt(m - (b0.origin.x + b0.width) - gap2 / 2.0, 0.0, 0.0));
        move(dualGroup, Kit_pnt(m - b1.origin.x + gap2 / 2.0, 0.0, 0.0));
    }
}

void g5r_dim_text_tree_dual_shift(g5r_DimTextTree* root, double verticalOffset, int position,
                                  double gap2)
{
    if (root == nullptr || root->GetChild(1) == nullptr || position == 1) return;
    const g5r_DimTextTree* mainGroup = root->GetChild(0);
    const g5r_DimTextTree* mainTexts =
        mainGroup != nullptr ? mainGroup->GetChild(kChildMain) : nullptr;
    const g5r_RM45_corrtext_treestruct b0 = g5r_dim_text_tree_box(mainTexts);
    double dx = 0.0, dy = 0.0;
    const g5r_DimTextTree* bottom =
        mainGroup != nullptr ? mainGroup->GetChild(kChildBottom) : nullptr;
    // The distance from the lower edge of the main texts down to that of the bottom text, for
    // example 7.5 for a gap of 3.5 and a height of 4.
    if (bottom != nullptr && position != 3) dy = b0.origin.y - placed(bottom).y;
    // With no vertical offset the block is raised further by half the main height and half the
    // gap: 3.75 for a height of 5 and gap2 2.5.
    if (verticalOffset < 0.0001) dy += b0.height / 2.0 + gap2 / 2.0;
    if (position == 3) {
        const g5r_RM45_corrtext_treestruct g0 = g5r_dim_text_tree_box(mainGroup);
        const g5r_RM45_corrtext_treestruct all = g5r_dim_text_tree_box(root);
        dx = b0.origin.x - g0.origin.x + b0.width - all.width;
    }
    move(root, Kit_pnt(dx, dy, 0.0));
}

Kit_vec g5r_dim_dual_value_offset(Kit_AnnotationTextList& texts, double verticalOffset,
                                  int position)
{
    const int n = texts.GetNumTexts();
    if (n < 2) return Kit_vec();
    int values = 0;
    for (int i = 0; i < n; ++i)
        if (texts.GetText(i).GetTextType() == kit_text_type_value) ++values;
    if (values > 2) return Kit_vec();

    // Work in the first text's own axes.
    Kit_pnt c[Kit_OrientedBox::kAnchorCount];
    texts.GetText(0).GetOuterBoxCorners(c);
    Kit_vec x = c[8] - c[6];
    Kit_vec y = c[0] - c[6];
    // A first text without width or height gives no axes to arrange along.
    if (!x.Normalize() || !y.Normalize()) return Kit_vec();
    const Kit_transfo frame(x, y, kZ, c[7], 1.0);
    Kit_transfo inverse = frame;
    // Tested before the list is touched, so a failed inversion leaves the texts where they were.
    if (inverse.invert() != 0) return Kit_vec();
    texts.ApplyScale(inverse);

    Kit_vec result;
    if (g5r_DimTextTree* root = g5r_dim_build_text_tree(texts, 0, n - 1, 0)) {
        // The gaps grow with the view scale: at scale 2 they are 7 and 5.
        const double scale = g5r_drw_get_view_scale();
        const double gap2 = 2.5 * scale;
        g5r_dim_text_tree_arrange_dual(root, 3.5 * scale, gap2, position);
        g5r_dim_text_tree_dual_shift(root, verticalOffset, position, gap2);
        result = root->value.displacement;
        root->VisitNodes(
            [](g5r_DimTextTree* node, void*) { g5r_dim_text_node_apply_displacement(node); },
            nullptr);
        delete root;
    }
    // Undoes the inverse transformation above; a return added between the two would leave the list
    // in the text's axes.
    texts.ApplyScale(frame);
    return result;
}

Kit_vec g5r_dim_dual_offset_to_world(const Kit_Dimension& dimension, const Kit_pnt& k,
                                     const Kit_AnnotationTextList& texts, const Kit_vec& d)
{
    static_cast<void>(dimension);
    static_cast<void>(k);
    Kit_pnt points[9];
    g5r_dim_texts_reference_points(texts, points, 0, false, false);
    // An axis without length drops its component instead of spoiling the result. For a text turned
    // by 90 degrees the axes are (0, 1) and (-1, 0), so a shift of (3, 2) becomes (-2, 3).
    Kit_vec x = points[8] - points[6];
    Kit_vec y = points[0] - points[6];
    Kit_vec result;
    if (x.Normalize()) result += x * d.x;
    if (y.Normalize()) result += y * d.y;
    return result;
}
