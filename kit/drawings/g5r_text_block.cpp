/*
 * Works out, from a text's oriented box, the curves of its frame and the points with directions
 * where a leader may attach. Build switches on the frame type and hands each shape to a
 * FrameOutput, which drops whatever the request bits did not ask for, so the shape code can emit
 * curves and anchors freely. The other builders serve leader, framed, coordinate, tolerance and
 * dimension texts, and like Build they empty both output tables before anything else. Margins
 * depend on the view scale held in the shared services, and the American standards select
 * different anchors. The last function is separate: it derives an extension line from a spec
 * object's points and stores it in a leader.
 */
#include "kit/drawings/g5r_text_block.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "kit/annotations/kit_annotation.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_polyline.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// Build refuses higher types with -1000, so a new shape number needs this raised along with its
// case.
constexpr int kLastFrameType = 22;
// Request bits that can be combined: 3 asks for curves and anchors together.
constexpr std::uint8_t kCurves = 1;
constexpr std::uint8_t kAnchors = 2;

// cos 45 degrees, sin 60 degrees and tan 22.5 degrees (the half side of a
// regular octagon over its inner radius).
constexpr double kDiagonal = 0.7071067811865476;
constexpr double kSin60 = 0.8660254037844386;
constexpr double kTan22 = 0.41421356237309503;
// The outer circle of a double circle (15) is R / 0.85, the inner one of a
// dashed double circle (19) 0.85 R.
constexpr double kDoubleCircle = 0.85;

// The circle with a flag (14), in radii of the circle: the flag pole's
// length, the flag's half height and half width, and the pole's slant.
constexpr double kFlagPole = 1.8928693278744455;
constexpr double kFlagHalfHeight = 0.21428594715493385;
constexpr double kFlagHalfWidth = 0.3035706054058152;
constexpr double kFlagSlant = 1.2285766577828736;
// Length of the last, horizontal stroke of the flag's open line, again in radii of the circle.
constexpr double kFlagTop = 0.45;

// The equal-points and normalising tolerance.
constexpr double kTolerance = 1e-8;
// The gap between the reference segment (or the designated point) and the
// ends of an extension line.
constexpr double kExtensionGap = 1.0;

// Anchor codes of the nine box points (see Kit_OrientedBox).
enum BoxPoint { TL = 0, TC = 1, TR = 2, ML = 3, CE = 4, MR = 5, BL = 6, BC = 7, BR = 8 };

void Add(g5r_AttachTable& table, const Kit_pnt& point, const Kit_vec& direction)
{
    g5r_AttachPoint entry;
    entry.point = point;
    entry.direction = direction;
    table.push_back(entry);
}

double ViewScale()
{
    // Without a scale service the factor is 1.0, which leaves Build's margin at 2.0; a scale of
    // 0.5 makes it 1.0.
    const auto scale = g5r_text_block_services().viewScale;
    return scale ? scale() : 1.0;
}

// The unit vector of v, or the zero vector when v is too short to say.
Kit_vec Unit(Kit_vec v) { return v.Normalize() == 1 ? v : Kit_vec(0.0, 0.0, 0.0); }

Kit_pnt Middle(const Kit_pnt& a, const Kit_pnt& b)
{
    Kit_pnt m;
    g5r_pnt_middle(a, b, m);
    return m;
}

bool EqualsIgnoringCase(const Kit_string& text, std::string_view word)
{
    // The length test comes first because the loop indexes `word` by the text's length.
    if (text.len() != static_cast<int>(word.size())) return false;
    for (int i = 0; i < text.len(); ++i) {
        char16_t c = text.at(i);
        // Folds the ASCII letters of the text but not those of `word`, so `word` has to be given
        // in upper case.
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != static_cast<char16_t>(word[static_cast<std::size_t>(i)])) return false;
    }
    return true;
}

const g5r_SpecValue* FirstOf(const g5r_SpecObject* object, const char* name, int kind)
{
    g5r_SpecAttribute* attribute = nullptr;
    // Presence and kind are both checked before the entry is handed out, so callers can read the
    // matching field directly.
    if (!g5r_spec_find_attribute(object, name, attribute) ||
        !g5r_spec_attribute_get_value(attribute, 0, kind))
        return nullptr;
    return g5r_spec_attribute_get_entry(attribute, 0);
}

// The outputs of one frame build: the curves and anchors asked for, on the
// frame box's plane.
class FrameOutput {
public:
    // The axes are copied but the two tables are held by reference, so they must outlive this
    // object. Later changes to the box, or to Build's grown copy of it, do not turn the axes.
    FrameOutput(std::uint8_t request, const Kit_OrientedBox& box, g5r_AttachTable& anchors,
                g5r_EntityTable& curves)
        : m_curvesWanted((request & kCurves) != 0),
          m_anchorsWanted((request & kAnchors) != 0),
          m_x(box.GetXAxis()),
          m_y(box.GetYAxis()),
          m_anchors(anchors),
          m_curves(curves)
    {
    }

    bool Curves() const { return m_curvesWanted; }
    const Kit_vec& X() const { return m_x; }
    const Kit_vec& Y() const { return m_y; }

    void Anchor(const Kit_pnt& point, const Kit_vec& direction)
    {
        if (m_anchorsWanted) Add(m_anchors, point, direction);
    }
    // A polyline through the points, closed back to the first.
    void Closed(std::initializer_list<Kit_pnt> points)
    {
        if (!m_curvesWanted) return;
        Kit_tab<Kit_pnt> table;
        for (const Kit_pnt& p : points) table.push_back(p);
        // Repeating the first point closes the line, so a rectangle is stored as five points. The
        // list must not be empty.
        table.push_back(*points.begin());
        Push(Kit_Polyline::create(table));
    }
    void Open(std::initializer_list<Kit_pnt> points)
    {
        if (!m_curvesWanted) return;
        Kit_tab<Kit_pnt> table;
        for (const Kit_pnt& p : points) table.push_back(p);
        Push(Kit_Polyline::create(table));
    }
    void Segment(const Kit_pnt& a, const Kit_pnt& b)
    {
        if (m_curvesWanted) Push(Kit_Polyline::create(a, b));
    }
    // An ellipse in the frame's plane, the first radius along X; line type 2
    // draws it dashed.
    void Ellipse(const Kit_pnt& centre, double alongX, double alongY, int lineType = 0)
    {
        if (!m_curvesWanted) return;
        // The normal is X x Y, which makes the frame's own orientation decide what counts as
        // counter-clockwise.
        Kit_SmartPtr<Kit_Ellipse> curve =
            Kit_Ellipse::create(centre, m_x.Cross(m_y), m_x, alongX, alongY);
        if (lineType != 0) {
            Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
            info->SetValue(Kit_string("Kit_CurveLineType"), Kit_Val(lineType));
            curve->GetRecord()->info = info;
        }
        Push(curve);
    }
    // The part of a circle from start to end, counter-clockwise about X x Y.
    void Arc(const Kit_pnt& centre, double radius, const Kit_pnt& start, const Kit_pnt& end)
    {
        if (!m_curvesWanted) return;
        Kit_SmartPtr<Kit_Ellipse> curve =
            Kit_Ellipse::create(centre, m_x.Cross(m_y), m_x, radius, radius);
        curve->SetTrimPoints(start, end);
        Push(curve);
    }

private:
    template <class T>
    void Push(const Kit_SmartPtr<T>& curve)
    {
        // An empty pointer is dropped here rather than passed on to the caller's table.
        if (curve) m_curves.push_back(Kit_SmartPtr<Kit_Entity>(curve));
    }

    bool m_curvesWanted;
    bool m_anchorsWanted;
    Kit_vec m_x;
    Kit_vec m_y;
    g5r_AttachTable& m_anchors;
    g5r_EntityTable& m_curves;
};

// The ring of eight anchors of a round shape about c, with semi-axes a
// along X and b along Y; the diagonal points at (cos, sin) of the shape, or
// given (the rhombus's side mid-points). Directions stay at 45 degrees.
struct RoundShape {
    Kit_pnt top, bottom, right, left;
    Kit_pnt upperLeft, upperRight, lowerLeft, lowerRight;

    // With c at the origin, a = b = 10 and cosine = sine = 0.7071, upperRight is (7.07, 7.07).
    // Cosine and sine must belong to the same angle for the diagonal points to lie on the ellipse.
    RoundShape(const Kit_pnt& c, const Kit_vec& x, const Kit_vec& y, double a, double b,
               double cosine, double sine)
        : top(c + y * b),
          bottom(c - y * b),
          right(c + x * a),
          left(c - x * a),
          upperLeft(c - x * (cosine * a) + y * (sine * b)),
          upperRight(c + x * (cosine * a) + y * (sine * b)),
          lowerLeft(c - x * (cosine * a) - y * (sine * b)),
          lowerRight(c + x * (cosine * a) - y * (sine * b))
    {
    }

    void Anchors(FrameOutput& out, bool fullRing) const
    {
        const Kit_vec& x = out.X();
        const Kit_vec& y = out.Y();
        // The short form keeps the two horizontal extremes, left first.
        if (!fullRing) {
            out.Anchor(left, x * -1.0);
            out.Anchor(right, x);
            return;
        }
        // d1 points up and right, d2 down and right; their negatives serve the opposite corners.
        // The ring then runs clockwise from the left point, with X to the right and Y up.
        const Kit_vec d1 = (x + y) * kDiagonal;
        const Kit_vec d2 = (x - y) * kDiagonal;
        out.Anchor(left, x * -1.0);
        out.Anchor(upperLeft, d2 * -1.0);
        out.Anchor(top, y);
        out.Anchor(upperRight, d1);
        out.Anchor(right, x);
        out.Anchor(lowerRight, d2);
        out.Anchor(bottom, y * -1.0);
        out.Anchor(lowerLeft, d1 * -1.0);
    }
};

// The eight anchors of a rectangle-like frame (box points, with left and
// right given: the flags' tips), or its two base anchors.
void RingOfBox(FrameOutput& out, const Kit_OrientedBox& box, const Kit_pnt& left,
               const Kit_pnt& right, bool fullRing)
{
    const Kit_vec& x = out.X();
    const Kit_vec& y = out.Y();
    if (!fullRing) {
        out.Anchor(left, x * -1.0);
        out.Anchor(right, x);
        return;
    }
    // Unlike the round ring, this one goes row by row from the top, and the corners point sideways
    // along X rather than diagonally.
    out.Anchor(box.GetAnchorPoint(TL), x * -1.0);
    out.Anchor(box.GetAnchorPoint(TC), y);
    out.Anchor(box.GetAnchorPoint(TR), x);
    out.Anchor(left, x * -1.0);
    out.Anchor(right, x);
    out.Anchor(box.GetAnchorPoint(BL), x * -1.0);
    out.Anchor(box.GetAnchorPoint(BC), y * -1.0);
    out.Anchor(box.GetAnchorPoint(BR), x);
}

void Rectangle(FrameOutput& out, const Kit_OrientedBox& box)
{
    // The corners go round the outline; listing them row by row would make the line cross itself.
    out.Closed({box.GetAnchorPoint(TL), box.GetAnchorPoint(TR), box.GetAnchorPoint(BR),
                box.GetAnchorPoint(BL)});
}

// Whether the text is the last of its line. The text layer writes
// "V5NewLine" on every text it lays out, 0 on those that do not end a line.
bool EndsLine(const Kit_AnnotationText& text)
{
    const Kit_SmartPtr<Kit_Info>& info = text.GetInfo();
    Kit_Val value;
    // A text without the attribute does not end a line, whereas one whose attribute cannot be read
    // as an integer does.
    if (!info || info->GetValue(Kit_string("V5NewLine"), value) != 0) return false;
    Kit_StatusValue status;
    const int flag = value.GetInt(status);
    return !status.isValid() || flag != 0;
}

// The box of the first line of an unframed text under the American
// standards: the texts up to the first that ends a line ("V5NewLine"),
// widened to the block's width by the first text's justification. The frame
// box itself without texts.
Kit_OrientedBox FirstLineBox(const Kit_OrientedBox& frame,
                             const Kit_SmartPtr<Kit_Annotation>& annotation)
{
    Kit_Symbol* symbol = annotation ? Kit_Symbol::CheckedCast(annotation.get()) : nullptr;
    // Anything but a symbol with at least one text falls back to the whole frame box.
    if (symbol == nullptr || symbol->GetTexts().GetNumTexts() == 0) return frame;
    const Kit_AnnotationTextList& texts = symbol->GetTexts();
    const Kit_AnnotationText& first = texts.GetText(0);
    Kit_OrientedBox line = first.GetInnerBox();
    if (!EndsLine(first)) {
        for (int i = 1; i < texts.GetNumTexts(); ++i) {
            // Each text is added before its line end is tested, so the one that ends the line is
            // included. If none ends it, the box covers all the texts.
            line.ExtendToBox(texts.GetText(i).GetInnerBox());
            if (EndsLine(texts.GetText(i))) break;
        }
    }
    const double d = frame.GetWidth() - line.GetWidth();
    if (d > 0.0 && first.GetInfo()) {
        Kit_Val value;
        Kit_StatusValue status;
        if (first.GetInfo()->GetValue(Kit_string("Justification"), value) == 0) {
            const int justification = value.GetInt(status);
            if (status.isValid()) {
                if (justification == 2)
                    line.AddMargins(0.0, 0.0, d, 0.0);
                else if (justification == 3)
                    line.AddMargins(0.0, 0.0, d / 2.0, d / 2.0);
                else
                    line.AddMargins(0.0, 0.0, 0.0, d);
            }
        }
    }
    return line;
}

}  // namespace

g5r_TextBlockServices& g5r_text_block_services()
{
    // One instance serves the whole process, and it is returned by reference: setting viewScale
    // changes the margins of every later build.
    static g5r_TextBlockServices services;
    return services;
}

bool g5r_standard_is_american(const Kit_string& standard)
{
    // The whole name has to match apart from case; a longer name that merely begins with one of
    // these is not taken as American.
    return EqualsIgnoringCase(standard, "ASME") || EqualsIgnoringCase(standard, "ANSI");
}

void g5r_pnt_middle(const Kit_pnt& a, const Kit_pnt& b, Kit_pnt& out)
{
    // Each coordinate depends on its own axis alone, so `out` may be the same point as a or b.
    out.x = (a.x + b.x) / 2.0;
    out.y = (a.y + b.y) / 2.0;
    out.z = (a.z + b.z) / 2.0;
}

Kit_pnt& g5r_pnt_copy(const Kit_pnt& source, Kit_pnt& destination)
{
    destination.x = source.x;
    destination.y = source.y;
    destination.z = source.z;
    return destination;
}

void g5r_TextBlock::AddBoxAnchors(const Kit_OrientedBox& box, g5r_AttachTable& candidates)
{
    const Kit_vec x = box.GetXAxis();
    const Kit_vec y = box.GetYAxis();
    // Appends without clearing, which lets BuildEntityText gather the anchors of many boxes in one
    // table. Each box adds eight entries, the four corners among them pointing sideways, and its
    // centre is left out.
    Add(candidates, box.GetAnchorPoint(TL), x * -1.0);
    Add(candidates, box.GetAnchorPoint(BL), x * -1.0);
    Add(candidates, box.GetAnchorPoint(BR), x);
    Add(candidates, box.GetAnchorPoint(TR), x);
    Add(candidates, box.GetAnchorPoint(ML), x * -1.0);
    Add(candidates, box.GetAnchorPoint(BC), y * -1.0);
    Add(candidates, box.GetAnchorPoint(MR), x);
    Add(candidates, box.GetAnchorPoint(TC), y);
}

int g5r_TextBlock::Build(std::uint8_t flags, g5r_AttachTable& candidates, g5r_EntityTable& geometry,
                         const Kit_SmartPtr<Kit_Annotation>& annotation) const
{
    const double m = 2.0 * ViewScale();
    // Emptied ahead of the returns below, so a refused type leaves no results from an earlier
    // call.
    candidates = g5r_AttachTable();
    geometry = g5r_EntityTable();
    // An unframed text has no curves, so there is nothing to do unless anchors are wanted.
    if (frameType == 0 && (flags & kAnchors) == 0) return 0;
    // Types below 0 name no shape either.
    if (frameType < 0 || frameType > kLastFrameType) return -1000;

    // b is the copy that margins and squaring change; the sizes, centre and radius below are taken
    // from the box as given.
    Kit_OrientedBox b = box;
    const double w0 = box.GetWidth();
    const double h0 = box.GetHeight();
    const Kit_pnt c0 = box.GetAnchorPoint(CE);
    // Distance from the box's origin to its centre. Where the origin is a corner this is half the
    // diagonal: a box of 8 by 6 gives 5, and a circle of that radius passes through the corners.
    const double r = (c0 - box.GetOrigin()).Norm();
    // Zero asks for all the anchors of the shape, any other value for its two base ones. Types 0
    // and 14 offer the same two either way.
    const bool fullRing = flag == 0;
    FrameOutput out(flags, box, candidates, geometry);
    const Kit_vec& x = out.X();
    const Kit_vec& y = out.Y();

    switch (frameType) {
        case 0:
            if (g5r_standard_is_american(standard)) {
                // American style attaches at mid-height of the first line, a margin away from it;
                // otherwise the leader meets the bottom corners of the whole box, without a
                // margin.
                b = FirstLineBox(box, annotation);
                b.AddMargins(m, m, m, m);
                out.Anchor(b.GetAnchorPoint(ML), x * -1.0);
                out.Anchor(b.GetAnchorPoint(MR), x);
            } else {
                out.Anchor(b.GetAnchorPoint(BL), x * -1.0);
                out.Anchor(b.GetAnchorPoint(BR), x);
            }
            break;
        case 1:
        case 2:
        case 20:
            b.AddMargins(m, m, m, m);
            if (frameType == 2) {
                // The square takes the larger side after the margins: 40 by 10 with a margin of 2
                // becomes 44 by 14, then 44 by 44. Centring comes last so the square sits on the
                // text's centre whichever point resizing holds fixed.
                const double side = std::max(b.GetWidth(), b.GetHeight());
                b.SetWidth(side);
                b.SetHeight(side);
                b.SetCenter(c0);
            }
            Rectangle(out, b);
            if (frameType == 20) out.Segment(b.GetAnchorPoint(ML), b.GetAnchorPoint(MR));
            if (fullRing) {
                RingOfBox(out, b, b.GetAnchorPoint(ML), b.GetAnchorPoint(MR), true);
            } else {
                // The short form attaches at the bottom corners here, not at the middle of the
                // sides as in the full ring.
                out.Anchor(b.GetAnchorPoint(BL), x * -1.0);
                out.Anchor(b.GetAnchorPoint(BR), x);
            }
            break;
        case 3:
        case 4:
        case 18: {
            const RoundShape shape(c0, x, y, r, r, kDiagonal, kDiagonal);
            out.Ellipse(c0, r, r, frameType == 18 ? 2 : 0);
            // Type 4 is the circle with its horizontal diameter drawn, between the same two points
            // that serve as side anchors.
            if (frameType == 4) out.Segment(shape.left, shape.right);
            shape.Anchors(out, fullRing);
            break;
        }
        case 15: {
            // The inner circle keeps radius r and the outer one grows: r = 8.5 gives 10. The
            // anchors sit on the outer circle, so a leader does not cross the ring.
            const double outer = r / kDoubleCircle;
            out.Ellipse(c0, outer, outer);
            out.Ellipse(c0, r, r);
            RoundShape(c0, x, y, outer, outer, kDiagonal, kDiagonal).Anchors(out, fullRing);
            break;
        }
        case 19:
            out.Ellipse(c0, r, r, 2);
            // Here the second circle shrinks instead, so r stays the outer radius and carries the
            // anchors.
            out.Ellipse(c0, kDoubleCircle * r, kDoubleCircle * r, 2);
            RoundShape(c0, x, y, r, r, kDiagonal, kDiagonal).Anchors(out, fullRing);
            break;
        case 13: {
            // Both semi-axes exceed the half sides by 0.3 of the half width: a box of 40 by 10
            // gives 26 and 11.
            const double a = 1.3 * (w0 / 2.0);
            const double bY = h0 / 2.0 + 0.3 * (w0 / 2.0);
            out.Ellipse(c0, a, bY);
            // 0.5 and sin 60 are the cosine and sine of one angle, so the diagonal anchors lie on
            // the ellipse.
            RoundShape(c0, x, y, a, bY, 0.5, kSin60).Anchors(out, fullRing);
            break;
        }
        case 5:
        case 17: {
            // Either way the box's corners touch the sloping sides. For 40 by 10, type 5 gets half
            // diagonals of 25 and 25, where 20 + 5 = 25; type 17 gets 40 and 10, where 20/40 +
            // 5/10 = 1.
            const double a = frameType == 5 ? w0 / 2.0 + h0 / 2.0 : w0;
            const double bY = frameType == 5 ? a : h0;
            RoundShape shape(c0, x, y, a, bY, kDiagonal, kDiagonal);
            if (frameType == 17) {
                shape.upperLeft = Middle(shape.top, shape.left);
                shape.upperRight = Middle(shape.top, shape.right);
                shape.lowerLeft = Middle(shape.bottom, shape.left);
                shape.lowerRight = Middle(shape.bottom, shape.right);
            }
            out.Closed({shape.top, shape.right, shape.bottom, shape.left});
            shape.Anchors(out, fullRing);
            break;
        }
        case 16:
        case 22: {
            const RoundShape shape(c0, x, y, r, r, kDiagonal, kDiagonal);
            // Half a side of the octagon whose sides are all at distance r from the centre. With r
            // = 10 it is 4.14, so a slanted side runs from (4.14, 10) to (10, 4.14) and its middle
            // is the diagonal anchor (7.07, 7.07).
            const Kit_vec kx = x * (kTan22 * r);
            const Kit_vec ky = y * (kTan22 * r);
            out.Closed({shape.top + kx, shape.right + ky, shape.right - ky, shape.bottom + kx,
                        shape.bottom - kx, shape.left - ky, shape.left + ky, shape.top - kx});
            shape.Anchors(out, fullRing);
            break;
        }
        case 6: {
            // An equilateral triangle whose corners are 2r from the centre has its sides at
            // distance r, so the circle of radius r fits inside. With r = 5 the apex is 10 above
            // the centre, the base 5 below it and 8.66 to either side.
            const double d = 2.0 * r;
            const Kit_pnt v1 = c0 - x * (kSin60 * d) - y * (d / 2.0);
            const Kit_pnt v2 = c0 + y * d;
            const Kit_pnt v3 = c0 + x * (kSin60 * d) - y * (d / 2.0);
            out.Closed({v1, v2, v3});
            out.Anchor(v1, x * -1.0);
            // The side middles are added between the corners, so the full ring follows the outline
            // from the lower left; the short form keeps just the two base corners.
            if (fullRing) {
                out.Anchor(Middle(v1, v2), Unit(y - x));
                out.Anchor(v2, y);
                out.Anchor(Middle(v2, v3), Unit(x + y));
            }
            out.Anchor(v3, x);
            if (fullRing) out.Anchor(Middle(v3, v1), y * -1.0);
            break;
        }
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12: {
            // Types 7 to 9 have pointed ends and 10 to 12 round ones; 9 and 10 have them on both
            // sides, 7 and 11 on the right, 8 and 12 on the left.
            const bool pointsRight =
                frameType == 7 || frameType == 9 || frameType == 10 || frameType == 11;
            const bool pointsLeft =
                frameType == 8 || frameType == 9 || frameType == 10 || frameType == 12;
            // The square end of a one-sided shape has the margin.
            b.AddMargins(m, m, pointsRight && !pointsLeft ? m : 0.0,
                         pointsLeft && !pointsRight ? m : 0.0);
            const bool round = frameType >= 10;
            // A round end needs half the grown height as its radius, or the arc would miss the
            // corners. With h0 = 10 and m = 2 that is 7, while a pointed end sticks out by 5.
            const double push = round ? (h0 + 2.0 * m) / 2.0 : h0 / 2.0;
            Kit_pnt p = b.GetAnchorPoint(MR);
            Kit_pnt q = b.GetAnchorPoint(ML);
            // On a side without a tip, p or q stays at the middle of the straight side, so both
            // can serve as anchors in every variant.
            if (pointsRight) p = p + x * push;
            if (pointsLeft) q = q - x * push;
            const Kit_pnt tl = b.GetAnchorPoint(TL), tr = b.GetAnchorPoint(TR);
            const Kit_pnt bl = b.GetAnchorPoint(BL), br = b.GetAnchorPoint(BR);
            if (frameType == 7)
                out.Closed({tl, tr, p, br, bl});
            else if (frameType == 8)
                out.Closed({tl, tr, br, bl, q});
            else if (frameType == 9)
                out.Closed({tl, tr, p, br, bl, q});
            else {
                out.Segment(tl, tr);
                // Counter-clockwise from the lower to the upper corner, the arc bulges to the
                // right; the left one runs from upper to lower for the same reason. Swapping the
                // ends would bend it into the frame.
                if (pointsRight)
                    out.Arc(b.GetAnchorPoint(MR), push, br, tr);
                else
                    out.Segment(tr, br);
                out.Segment(br, bl);
                if (pointsLeft)
                    out.Arc(b.GetAnchorPoint(ML), push, tl, bl);
                else
                    out.Segment(tl, bl);
            }
            RingOfBox(out, b, q, p, fullRing);
            break;
        }
        case 14: {
            // With r = 10 the pole runs from the circle's left point to f, 18.9 further left. The
            // small ellipse is centred 2.14 above f, which is also its half height, so it stands
            // on the end of the pole. The open line starts at the ellipse's right end g1.
            const Kit_pnt lc = c0 - x * r;
            const Kit_pnt f = lc - x * (kFlagPole * r);
            const Kit_pnt e = f + y * (kFlagHalfHeight * r);
            const Kit_pnt g1 = e + x * (kFlagHalfWidth * r);
            const Kit_pnt g2 = lc - x * (kFlagSlant * r) + y * (kFlagSlant * r);
            const Kit_pnt g3 = g2 + x * (kFlagTop * r);
            out.Ellipse(c0, r, r);
            out.Segment(f, lc);
            out.Ellipse(e, kFlagHalfWidth * r, kFlagHalfHeight * r);
            out.Open({g1, g2, g3});
            // The outer end of the pole takes the place of the circle's left point as an anchor.
            out.Anchor(f, x * -1.0);
            out.Anchor(c0 + x * r, x);
            break;
        }
        case 21: {
            // Grows the height alone; the slant supplies the room at the sides.
            b.AddMargins(m, m, 0.0, 0.0);
            const double t = h0 / 2.0;
            const Kit_pnt tl = b.GetAnchorPoint(TL), br = b.GetAnchorPoint(BR);
            // The upper right corner moves right and the lower left one moves left by the same
            // amount, which keeps opposite sides parallel. A box of 40 by 10 has t = 5, so top and
            // bottom are both 45 long.
            const Kit_pnt trSlanted = b.GetAnchorPoint(TR) + x * t;
            const Kit_pnt blSlanted = b.GetAnchorPoint(BL) - x * t;
            out.Closed({tl, trSlanted, br, blSlanted});
            // The base anchors are the middles of the slanted sides and come first in both forms;
            // the full ring adds six more after them.
            out.Anchor(Middle(tl, blSlanted), x * -1.0);
            out.Anchor(Middle(br, trSlanted), x);
            if (fullRing) {
                out.Anchor(tl, x * -1.0);
                out.Anchor(Middle(tl, trSlanted), y);
                out.Anchor(trSlanted, x);
                out.Anchor(blSlanted, x * -1.0);
                out.Anchor(b.GetAnchorPoint(BC), y * -1.0);
                out.Anchor(br, x);
            }
            break;
        }
        // Each type from 0 to 22 has a case above, so after the range check nothing reaches this.
        default:
            break;
    }
    return 0;
}

int g5r_TextBlock::BuildLeaderText(int flags, g5r_AttachTable& candidates,
                                   g5r_EntityTable& geometry) const
{
    candidates = g5r_AttachTable();
    geometry = g5r_EntityTable();
    if (frameType != 0 && frameType != 3) return -1000;
    if (frameType == 0 && (flags & kAnchors) == 0) return 0;
    // The cast keeps the low byte, which holds both request bits.
    FrameOutput out(static_cast<std::uint8_t>(flags), box, candidates, geometry);
    const Kit_vec zero(0.0, 0.0, 0.0);
    const Kit_pnt centre = box.GetAnchorPoint(CE);
    const double a = box.GetWidth() / 2.0;
    // The centre is offered for both accepted types, with a zero vector in place of a direction.
    out.Anchor(centre, zero);
    if (frameType == 3) {
        // Half the width from the centre is the middle of the box's right side, which is also the
        // ellipse's end on X.
        out.Anchor(centre + out.X() * a, zero);
        // The ellipse the box is inscribed in, without a margin.
        out.Ellipse(centre, a, box.GetHeight() / 2.0);
    }
    return 0;
}

int g5r_TextBlock::BuildFramedText(int flags, g5r_AttachTable& candidates,
                                   g5r_EntityTable& geometry) const
{
    candidates = g5r_AttachTable();
    geometry = g5r_EntityTable();
    if (frameType < 0 || frameType > 2) return -1000;
    if (frameType == 0 && (flags & kAnchors) == 0) return 0;
    FrameOutput out(static_cast<std::uint8_t>(flags), box, candidates, geometry);
    const Kit_vec zero(0.0, 0.0, 0.0);
    // All nine box points are offered, the centre last, without directions. The order matches
    // AddBoxAnchors up to the middles, where the lower one again precedes the right one.
    for (const int code : {TL, BL, BR, TR, ML, BC, MR, TC, CE})
        out.Anchor(box.GetAnchorPoint(code), zero);
    if (frameType != 0) Rectangle(out, box);  // the box as it is: no margin, not squared
    return 0;
}

int g5r_TextBlock::BuildCoordText(int flags, g5r_AttachTable& candidates,
                                  g5r_EntityTable& geometry) const
{
    candidates = g5r_AttachTable();
    geometry = g5r_EntityTable();
    if (frameType == 0 && (flags & kAnchors) == 0) return 0;
    FrameOutput out(static_cast<std::uint8_t>(flags), box, candidates, geometry);
    out.Anchor(box.GetAnchorPoint(CE), Kit_vec(0.0, 0.0, 0.0));
    // No frame type is refused here, and the type does not alter the shape: it is the box itself,
    // without a margin.
    Rectangle(out, box);
    return 0;
}

int g5r_TextBlock::BuildEntityText(int, const Kit_GeometricalTolerance& tolerance,
                                   g5r_AttachTable& candidates, g5r_EntityTable& geometry) const
{
    candidates = g5r_AttachTable();
    geometry = g5r_EntityTable();
    // Walks containers, their rows and the rows' reference blocks, adding eight anchors per box:
    // one container with one row and two blocks gives 32. The request bits play no part, and the
    // geometry table stays empty.
    for (int c = 0; c < tolerance.GetNumContainers(); ++c) {
        const Kit_SmartPtr<Kit_ToleranceSpecificationContainer> container =
            tolerance.GetContainer(c);
        if (!container) continue;
        AddBoxAnchors(container->GetInnerBox(), candidates);
        for (int r = 0; r < container->GetNumToleranceSpecifications(); ++r) {
            const Kit_SmartPtr<Kit_ToleranceSpecification> row =
                container->GetToleranceSpecification(r);
            // An empty row is passed over together with its reference blocks.
            if (!row) continue;
            AddBoxAnchors(row->GetTextInnerBox(), candidates);
            for (int k = 0; k < row->GetNumReferenceBlocks(); ++k) {
                const Kit_SmartPtr<Kit_ReferenceBlock> block = row->GetReferenceBlock(k);
                if (block) AddBoxAnchors(block->GetInnerBox(), candidates);
            }
        }
    }
    return 0;
}

int g5r_TextBlock::BuildDimensionText(int flags, const Kit_Annotation& annotation,
                                      std::uint8_t anchorFlag, g5r_AttachTable& candidates,
                                      g5r_EntityTable& geometry) const
{
    candidates = g5r_AttachTable();
    geometry = g5r_EntityTable();
    // A dimension text is accepted without a frame alone, so this builder fills in anchors and no
    // curves.
    if (frameType != 0) return -1000;
    if ((flags & kAnchors) == 0) return 0;
    const Kit_vec x = box.GetXAxis();
    // A non-zero anchorFlag makes an American text use the bottom corners like the other
    // standards.
    if (g5r_standard_is_american(standard) && anchorFlag == 0) {
        Kit_OrientedBox grown = box;
        const double margin = 2.0 * ViewScale();
        grown.AddMargins(margin, margin, margin, margin);
        Add(candidates, grown.GetAnchorPoint(ML), x * -1.0);
        Add(candidates, grown.GetAnchorPoint(MR), x);
        return 0;
    }
    Add(candidates, box.GetAnchorPoint(BL), x * -1.0);
    Add(candidates, box.GetAnchorPoint(BR), x);
    Kit_tab<Kit_pnt> points;
    double radius = 0.0;
    annotation.BuildFrameLines(points, radius);
    // Without a second frame-line point there is no third anchor to offer.
    if (points.size() > 1) Add(candidates, points[1], box.GetYAxis() * -1.0);
    return 0;
}

int g5r_ann_read_frame_points(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Leader>& leader)
{
    if (object == nullptr) return 0;
    const g5r_SpecValue* mode = FirstOf(object, "ProjectingMode", g5r_kValueInteger);
    // This mode leaves before "Point" is looked at, so a missing or damaged "Point" is no error
    // for it.
    if (mode && mode->integer == 8) return 0;
    g5r_SpecAttribute* point = nullptr;
    if (!g5r_spec_find_attribute(object, "Point", point) || point->ValueCount() < 8) return -1001;
    double v[8] = {};
    for (int i = 0; i < 8; ++i) {
        // All eight values must be reals, though just the first, third and fourth pairs are used
        // below. A bad one gives -1001 before the leader is touched.
        if (!g5r_spec_attribute_get_value(point, i, g5r_kValueReal)) return -1001;
        v[i] = g5r_spec_attribute_get_entry(point, i)->real;
    }
    const Kit_pnt p0(v[0], v[1], 0.0);
    const Kit_pnt p2(v[4], v[5], 0.0);
    const Kit_pnt p3(v[6], v[7], 0.0);
    Kit_vec j = p3 - p2;
    // With both ends of the segment in one place there is no direction to extend along, which
    // counts as nothing to draw rather than as an error.
    if (j.Normalize() == 0) return 0;
    // The designated point is the leader's anchor, or without a leader the projection of p0 onto
    // the segment's line. With p2 = (0, 0), p3 = (10, 0) and p0 = (14, 5), m is (14, 0).
    const Kit_pnt m = leader ? Kit_pnt(leader->GetAnchorPoint()) : p2 + j * (p0 - p2).Dot(j);
    // The product is negative between the ends, zero at an end and positive beyond: here 14 * 4 =
    // 56. A leader's anchor may lie off the line; it is then turned away when it is within the
    // circle that has the segment as diameter.
    if ((m - p2).Dot(m - p3) <= kTolerance) return 0;  // on the segment or at one of its ends
    Kit_vec towardsA = m - p2;
    Kit_vec towardsB = m - p3;
    // The lengths have to be taken before the vectors are normalised in place.
    const double dA = towardsA.Norm();
    const double dB = towardsB.Norm();
    towardsA.Normalize();
    towardsB.Normalize();
    Kit_pnt s1, s2;
    // The line starts from the end nearer to m. In the example dA = 14 and dB = 4, so it runs from
    // (11, 0) to (16, 0), which is 2 beyond m. Equal distances use p3.
    if (dB > dA) {
        s1 = p2 + towardsA * kExtensionGap;
        s2 = s1 + towardsA * (kExtensionGap + dA);
    } else {
        s1 = p3 + towardsB * kExtensionGap;
        s2 = s1 + towardsB * (kExtensionGap + dB);
    }
    if ((s2 - s1).Norm() <= kTolerance) return 0;
    // Made this late so the returns above leave an empty pointer empty; a leader that was passed
    // in is kept and gets these two points.
    if (!leader) leader = Kit_Leader::CreateSimple();
    Kit_tab<Kit_pnt> line;
    line.push_back(s1);
    line.push_back(s2);
    leader->SetPoints(line);
    return 0;
}
