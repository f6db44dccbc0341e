// The placed text tree of a dimension turned into the annotation model:
// one annotation text per leaf piece, and the lines the texts need (the bar
// of a stacked fraction or of a dual value, the slash of a side-by-side
// pair, the frames) as point tables the builder adds to the dimension.

#include <cmath>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/annotations/kit_text_style.h"
#include "kit/annotations/kit_text_type.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_polyline.h"
#include "kit/dim_builder/g5r_dim_formatter_texts.h"
#include "kit/text/g5r_dim_text_pieces.h"
#include "kit/text/g5r_dim_value_formatter.h"
#include "kit/text/g5r_text_state.h"

namespace {

using Tree = Kit_GrDimTextTree;

constexpr double kPi = 3.14159265358979323846;

Kit_vec Unit(const Kit_vec& v)
{
    Kit_vec u = v;
    u.Normalize();
    return u;
}

}  // namespace

void g5r_dim_separator_of_format(const Kit_string& formatName, char& separator)
{
    // A name without a comma leaves the caller's separator as it was. The result of find is an
    // index, so a comma in first place gives 0 and still counts.
    if (!formatName.IsNull() && formatName.find(u',') >= 0) separator = ',';
}

int g5r_dim_degree_suffix(const Kit_AnnotationTextList& texts, const Kit_TextStyle& style,
                          const Kit_string& symbolName)
{
    static_cast<void>(texts);
    static_cast<void>(style);
    static_cast<void>(symbolName);
    return 0;
}

int g5r_dim_is_parenthesized_tolerance(const Kit_string& name)
{
    static const char* const names[] = {"SGL_NUM2", "ISONUM", "MTL_A1N2", "ISOCOMB"};
    for (const char* n : names) {
        if (name == Kit_string(n)) return 1;
    }
    return 0;
}

void g5r_dim_reset_tolerance_scales(double& heightRatio, double& stackedGapRatio,
                                    double& offsetRatio)
{
    heightRatio = 1.0;
    stackedGapRatio = 1.0;
    offsetRatio = 1.0;
}

// ---- Text graphics.

Kit_OrientedBox& g5r_DimValueFormatter::InnerBox(Kit_OrientedBox& out, const Kit_GrDimText& piece,
                                                 bool shrink)
{
    // Without margins, or when no shrinking is asked for, the full box is handed back in out.
    if (!shrink || (piece.marginX == 0.0 && piece.marginY == 0.0)) {
        out = piece.box;
        return out;
    }
    const Kit_vec x = piece.box.GetXAxis();
    const Kit_vec y = piece.box.GetYAxis();
    // The margins come off on both sides: a box 20 wide with marginX 2 starts 2 further along its
    // x axis and is 16 wide. The directions stay those of the piece, so turned texts shrink along
    // their own axes.
    out.Set(piece.box.GetOrigin() + x * piece.marginX + y * piece.marginY,
            piece.box.GetWidth() - 2.0 * piece.marginX, piece.box.GetHeight() - 2.0 * piece.marginY,
            x, x.Cross(y));
    return out;
}

void g5r_DimValueFormatter::BarPoints(const Kit_AnnotationTextList& texts, const Tree* group,
                                      Kit_tab<Kit_pnt>& points)
{
    static_cast<void>(texts);
    if (group == nullptr) return;
    const Kit_OrientedBox& b = group->value.box;
    const Tree* c0 = group->GetChild(0);
    const Tree* c1 = group->GetChild(1);
    const double h0 = c0 != nullptr ? c0->value.box.GetHeight() : 0.0;
    const double h1 = c1 != nullptr ? c1->value.box.GetHeight() : 0.0;
    // Halfway through the free space between child 1 at the bottom and child 0 at the top. For a
    // group 12 high with h0 4 and h1 6 the space is 2, so the bar lies at 6 + 1 = 7. A missing
    // child counts as height 0.
    const double y = h1 + (b.GetHeight() - h0 - h1) / 2.0;
    const Kit_pnt p = b.GetOrigin() + b.GetYAxis() * y;
    points.push_back(p);
    points.push_back(p + b.GetXAxis() * b.GetWidth());
}

void g5r_DimValueFormatter::SlashPoints(const Kit_AnnotationTextList& texts, const Tree* group,
                                        Kit_tab<Kit_pnt>& points)
{
    static_cast<void>(texts);
    if (group == nullptr) return;
    const Kit_OrientedBox& b = group->value.box;
    const Tree* c0 = group->GetChild(0);
    const Tree* c1 = group->GetChild(1);
    const double w0 = c0 != nullptr ? c0->value.box.GetWidth() : 0.0;
    const double w1 = c1 != nullptr ? c1->value.box.GetWidth() : 0.0;
    // The free space between the two children is split in three, and the slash climbs across the
    // middle third. With a group 26 wide and children of 10 each, d is 2 and the line runs from x
    // 12 at the bottom to x 14 at the top.
    const double d = (b.GetWidth() - w0 - w1) / 3.0;
    points.push_back(b.GetOrigin() + b.GetXAxis() * (w0 + d));
    points.push_back(b.GetOrigin() + b.GetXAxis() * (w0 + 2.0 * d) + b.GetYAxis() * b.GetHeight());
}

// Codes 1 to 4 follow the size of the box given by the full side vectors width and height, while 5
// to 8 have fixed sizes around its centre. The kind handed back is a numbering of its own, for
// example 3 for code 2. An unknown code gives kind 0 and no points, which callers take as nothing
// to draw.
int g5r_DimValueFormatter::FramePolyline(int code, const Kit_pnt& origin, const Kit_vec& width,
                                         const Kit_vec& height, Kit_tab<Kit_pnt>& points, int& kind)
{
    const Kit_vec z(0.0, 0.0, 1.0);
    const Kit_pnt& o = origin;
    const Kit_vec& w = width;
    const Kit_vec& h = height;
    const Kit_pnt m = o + w * 0.5 + h * 0.5;
    const Kit_vec xu = Unit(w);
    const Kit_vec yu = Unit(h);
    // Perpendicular to the height and just as long; for an upright box it points to the right. It
    // gives the tip and the arcs below their reach.
    const Kit_vec hz = h.Cross(z);
    points.clear();
    switch (code) {
        case 1:
            for (const Kit_pnt& p : {o, o + w, o + w + h, o + h, o}) points.push_back(p);
            kind = 1;
            break;
        case 2: {
            // The width turned by 90 degrees with its length kept, so the curve is a circle whose
            // diameter is the box width, whatever the height is.
            const Kit_vec zw = z.Cross(w);
            // Steps of 18 degrees; running to 20 inclusive brings the last point back to the first
            // and closes the circle.
            for (int k = 0; k <= 20; ++k) {
                const double t = k * kPi / 10.0;
                points.push_back(m + w * (std::cos(t) / 2.0) + zw * (std::sin(t) / 2.0));
            }
            kind = 3;
            break;
        }
        case 3:
            // The middle point stands half the height outside the right side and forms the tip.
            for (const Kit_pnt& p : {o, o + w, o + w + h * 0.5 + hz * 0.5, o + w + h, o + h, o})
                points.push_back(p);
            kind = 7;
            break;
        case 4:
            // A half circle from the lower right corner outwards to the upper right one. The
            // second loop does the same from the upper left to the lower left, so joining the
            // points also draws the straight top and bottom edges.
            for (int k = 0; k <= 20; ++k) {
                const double t = k * kPi / 20.0;
                points.push_back(o + w + h * 0.5 - h * (std::cos(t) / 2.0) +
                                 hz * (std::sin(t) / 2.0));
            }
            for (int k = 0; k <= 20; ++k) {
                const double t = k * kPi / 20.0;
                points.push_back(o + h * 0.5 + h * (std::cos(t) / 2.0) - hz * (std::sin(t) / 2.0));
            }
            points.push_back(points[0]);
            kind = 10;
            break;
        case 5:
            for (const Kit_pnt& p :
                 {m - xu * 2.5 - yu * 2.5, m + xu * 2.5 - yu * 2.5, m + xu * 2.5 + yu * 2.5,
                  m - xu * 2.5 + yu * 2.5, m - xu * 2.5 - yu * 2.5})
                points.push_back(p);
            kind = 2;
            break;
        case 6:
            for (int k = 0; k <= 20; ++k) {
                const double t = k * kPi / 10.0;
                points.push_back(m + xu * (2.5 * std::cos(t)) + yu * (2.5 * std::sin(t)));
            }
            // The circle has ended at its rightmost point, so this extra point adds a horizontal
            // line across its diameter.
            points.push_back(m - xu * 2.5);
            kind = 4;
            break;
        case 7:
            for (const Kit_pnt& p :
                 {m - xu * 5.0, m - yu * 5.0, m + xu * 5.0, m + yu * 5.0, m - xu * 5.0})
                points.push_back(p);
            kind = 5;
            break;
        case 8: {
            const double r = 6.666666666666667;
            // The corners lie at 0, 120 and 240 degrees from the upward direction, so the first
            // one is the top. The triangle reaches r above the centre and r / 2 below it, 10 in
            // all.
            for (int k = 0; k < 3; ++k) {
                const double a = k * 2.0 * kPi / 3.0;
                points.push_back(m + (yu * std::cos(a) - xu * std::sin(a)) * r);
            }
            points.push_back(points[0]);
            kind = 6;
            break;
        }
        default:
            kind = 0;
            break;
    }
    return 0;
}

int g5r_DimValueFormatter::TextTypeOf(const Tree* leaf)
{
    if (leaf == nullptr) return 8;
    switch (leaf->value.kind) {
        case kGrDimPrefix:
            return 0;
        case kGrDimSuffix:
            return 7;
        case kGrDimLeftText:
            return 22;
        case kGrDimRightText:
            return 23;
        case kGrDimUpperText:
            return 24;
        case kGrDimLowerText:
            return 25;
        default:
            break;
    }
    // The tolerance test goes over the ancestors before the value test, so a leaf inside a
    // tolerance block gets 6 even when a value node lies above it. The root is not examined, since
    // the loop stops at a node without a parent.
    for (const Tree* p = leaf; p != nullptr && p->GetParent() != nullptr; p = p->GetParent()) {
        if (p->value.kind == kGrDimToleranceBlock) return 6;
    }
    // Climbs only along first children. A leaf reaches 2 or 4 when each node on the way up to the
    // value node is child 0 of its parent; the value node itself may stand at any index, because
    // its kind is tested first.
    for (const Tree* p = leaf; p->GetParent() != nullptr; p = p->GetParent()) {
        if (p->value.kind == kGrDimValue) return p->value.fake != 0 ? 4 : 2;
        if (p->GetParent()->IndexOfChild(p) != 0) return 8;
    }
    return 8;
}

// ---- Tree to annotation texts.

int g5r_DimValueFormatter::FrameTexts(Kit_AnnotationTextList& texts, Tree* node,
                                      Kit_tab<Kit_pnt>& points, int firstText, int frameCode)
{
    if (node == nullptr || firstText < 0) return 0;
    const Kit_OrientedBox& box = node->value.box;
    const Kit_vec w = box.GetXAxis() * box.GetWidth();
    const Kit_vec h = box.GetYAxis() * box.GetHeight();
    int kind = 0;
    // The texts from firstText to the end of the list are those the node has just added, so this
    // has to run before anything else is appended.
    for (int t = firstText; t < texts.GetNumTexts(); ++t) {
        Kit_AnnotationText& text = texts.GetText(t);
        // A text already marked by an inner frame keeps it, as children are framed before their
        // group.
        if (text.GetEntityListKind() != 0) continue;
        Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
        // The curve hangs on the first text alone; the later ones get the same kind with an empty
        // entity list, so the frame is stored once.
        if (t == firstText) {
            FramePolyline(frameCode, box.GetOrigin(), w, h, points, kind);
            if (points.size() >= 2) {
                Kit_SmartPtr<Kit_Curve> curve =
                    Kit_SmartPtr<Kit_Curve>::CheckedCast(Kit_Polyline::create(points));
                entities.push_back(Kit_SmartPtr<Kit_Entity>(curve));
            }
        }
        text.SetEntityList(kind, entities);
    }
    return 0;
}

// Walks the tree depth first: a leaf becomes one annotation text, while a group lets its children
// add theirs and then adds its own lines. The order of the children is therefore the order of the
// texts in the list.
int g5r_DimValueFormatter::TreeToTexts(Kit_AnnotationTextList& texts, Tree* node,
                                       Kit_tab<Kit_tab<Kit_pnt>>& polylines, std::uint8_t shown,
                                       std::uint32_t subTypeBits)
{
    if (node == nullptr) return 0;
    // subTypeBits is passed by value, so bits set for this node go down to its children and do not
    // reach its siblings.
    g5r_dim_text_subtype_bits(node, subTypeBits);
    Kit_GrDimText& piece = node->value;
    if (node->GetNumChildren() > 0) {
        // Noted before the children run, as it is the index the first of their texts will get.
        const int first = piece.frameCode != 0 ? texts.GetNumTexts() : 0;
        for (int i = 0; i < node->GetNumChildren(); ++i)
            TreeToTexts(texts, node->GetChild(i), polylines, shown, subTypeBits);
        // Each line its own polyline: one table would join a bar to a frame.
        Kit_tab<Kit_pnt> bar;
        if (piece.hBar != 0) BarPoints(texts, node, bar);
        if (bar.size() > 0) polylines.push_back(bar);
        Kit_tab<Kit_pnt> slash;
        if (piece.slashBar != 0) SlashPoints(texts, node, slash);
        if (slash.size() > 0) polylines.push_back(slash);
        Kit_tab<Kit_pnt> frame;
        if (piece.frameCode != 0) FrameTexts(texts, node, frame, first, piece.frameCode);
        if (frame.size() > 0) polylines.push_back(frame);
        return 0;
    }
    Kit_OrientedBox box;
    // The text gets the box without margins, whereas FrameTexts uses the full box of the piece, so
    // a frame keeps the margin as its distance from the text.
    InnerBox(box, piece, true);
    Kit_TextStyle style;
    style.SetCharHeight(g5r_drw_get_view_scale() * defaultHeight);
    Kit_AnnotationText text;
    text.Set(piece.text, box, box, 0, TextTypeOf(node), Kit_SmartPtr<Kit_Info>(), style);
    text.GetInfo() = piece.info;
    if (shown == 0) {
        // The blanked status needs an info to be stored in, so one is made when the piece brought
        // none.
        if (text.GetInfo().IsNull()) text.GetInfo() = Kit_Info::create();
        text.GetInfo()->SetBlankedStatus(1);
    }
    text.GetSubType().Word() = subTypeBits;
    // The text is a local object, so everything it should carry has to be set before this call.
    texts.AddText(text);
    if (piece.frameCode != 0) {
        Kit_tab<Kit_pnt> frame;
        // The last index is the text just added, so the frame covers this one text.
        FrameTexts(texts, node, frame, texts.GetNumTexts() - 1, piece.frameCode);
        if (frame.size() > 0) polylines.push_back(frame);
    }
    return 0;
}
