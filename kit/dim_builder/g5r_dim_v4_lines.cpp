// Extension lines, terminators and dimension-line leaders of a dimension
// laid out from a V4 element.

#include "kit/dim_builder/g5r_dim_v4_lines.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/curves/kit_polyline.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/drawings/g5r_dim_geometry.h"

namespace {

// The smallest outside piece: a zero length would leave the terminator
// without a direction.
constexpr double kMinOutsideLength = 1e-7;
// Added to the outside length of a straight dimension line, so the outer point stays off the end
// even when that length is multiplied by zero for an end without a terminator.
constexpr double kOutsideStub = 0.00001;
constexpr double kCurveTolerance = 0.001;

// Works on a copy. Two coincident points give a zero vector, so an offset along the result then
// leaves the point where it was.
Kit_vec unit(const Kit_pnt& v)
{
    Kit_vec u(v);
    u.Normalize();  // a vector of 1e-8 or less stays as it is
    return u;
}

// The leader curve's polyline; null without a curve.
Kit_SmartPtr<Kit_Polyline> curve_polyline(const g5r_V4Element& element)
{
    g5r_DimV4ConstView e(element);
    if (!e.leaderCurve) return nullptr;
    return e.leaderCurve->GetPolyline(1, kCurveTolerance);
}

// Adds the leader with the extension line of side i (none when the table
// is short).
void add_with_side(Kit_Dimension& dimension, const Kit_SmartPtr<Kit_Leader>& leader,
                   const Kit_tab<Kit_tab<Kit_pnt>>& polylines, int i)
{
    // The leader is added in either case; a missing polyline is passed as an empty table, and the
    // cast sends a negative index the same way.
    const auto side = static_cast<std::uint32_t>(i);
    dimension.AddPolyline(leader, side < polylines.size() ? polylines[side] : Kit_tab<Kit_pnt>());
}

// Replaces whatever the slot held with a new dimension without texts. The returned pointer and the
// slot share that dimension, so leaders added through one are seen through the other.
Kit_SmartPtr<Kit_Dimension> new_dimension(const g5r_V4Element& element,
                                          Kit_SmartPtr<Kit_Dimension>& slot)
{
    Kit_AnnotationTextList texts;
    slot = Kit_Dimension::Create(g5r_dim_kind_from_v4(element), texts);
    return slot;
}

// The outside piece of end E grows at least to its smallest length.
double outside_length(g5r_DimV4View& e)
{
    // The raised length is written back through the view, so the element keeps it after the call.
    if (e.outsideArrowLength < kMinOutsideLength) e.outsideArrowLength = kMinOutsideLength;
    return e.outsideArrowLength;
}

}  // namespace

// Fills one polyline per shown side and changes the element on the way: a side that is too short
// loses its shown flag, and a jogged side moves its end of the dimension line. Call it before
// anything that reads the line ends.
void g5r_dim_build_extension_lines(g5r_V4Element& element, Kit_tab<Kit_tab<Kit_pnt>>& polylines)
{
    g5r_DimV4View e(element);
    if (polylines.size() < 2) polylines.resize(2);
    // A measured point within the blanking of the line has no extension line.
    if (e.extLine1Shown && (e.attachPoint1 - e.lineEnd1).SquareNorm() < e.blanking1 * e.blanking1)
        e.extLine1Shown = false;
    // Squared lengths are compared, which avoids the root. With a blanking of 2, a point 1.5 away
    // gives 2.25 < 4 and the line is dropped; a point exactly 2 away keeps it.
    if (e.extLine2Shown && (e.attachPoint2 - e.lineEnd2).SquareNorm() < e.blanking2 * e.blanking2)
        e.extLine2Shown = false;
    if (e.extLine1Shown)
        g5r_dim_build_extension_line(element, 0, polylines[0], e.attachPoint1, e.lineEnd1,
                                     e.lineEnd2, e.blanking1, e.overrun1, e.extLine1Jogged,
                                     e.jogDepth, e.jogAngle, -e.jogShift);
    // Runs after side one, so lineEnd1 passed here as the other end may already be shifted by that
    // side's jog. The jog shift is negated because it is stored with the opposite sign; a positive
    // result moves each end towards the other one.
    if (e.extLine2Shown)
        g5r_dim_build_extension_line(element, 1, polylines[1], e.attachPoint2, e.lineEnd2,
                                     e.lineEnd1, e.blanking2, e.overrun2, e.extLine2Jogged,
                                     e.jogDepth, e.jogAngle, -e.jogShift);
}

// Appends to the polyline without clearing it: two points for a straight line, four for a jogged
// one. P is the measured point, E the end of the dimension line this line belongs to, and O the
// opposite end, which only gives the jog its direction. E is an output as well when the line is
// jogged.
void g5r_dim_build_extension_line(g5r_V4Element& /*element*/, int /*side*/,
                                  Kit_tab<Kit_pnt>& polyline, const Kit_pnt& P, Kit_pnt& E,
                                  const Kit_pnt& O, double gap, double overrun, bool jogged,
                                  double depth, double angle, double shift)
{
    // The straight line starts the gap away from P and runs past E by the overrun. With P (0,0), E
    // (0,10), gap 1 and overrun 2 it goes from (0,1) to (0,12). If P and E are closer than the
    // overrun, the polyline stays as it was.
    if (!jogged) {
        const Kit_pnt start = g5r_dim_extline_start(P, E, gap);
        bool drawn = false;
        const Kit_pnt end = g5r_dim_extline_end(P, E, overrun, drawn);
        if (!drawn) return;
        polyline.push_back(start);
        polyline.push_back(end);
        return;
    }
    // Copies first: E may be the element field O was computed from.
    const Kit_pnt p = P;
    const Kit_pnt e = E;
    // Worked example for the jog: P (0,0), E (0,10), O (20,10), gap 1, overrun 1, depth 3, angle
    // 45 degrees and shift 2 give x = (1,0) and y = (0,1). The points are l (0,1), j (0,5), i
    // (2,7) and k (2,11), and u is (2,10).
    const Kit_vec x = unit(O - e);  // along the dimension line
    const Kit_vec y = unit(e - p);  // along the extension line
    const Kit_pnt u = e + x * shift;
    const Kit_pnt l = p + y * gap;
    const Kit_pnt i = u - y * depth;
    // Back on the straight line through P and E, below the jog.
    const Kit_pnt j = i - x * shift - y * (std::tan(angle) * std::fabs(shift));
    // The overrun is measured from the shifted end u, not from the original end, so the line
    // crosses the dimension line where that now ends.
    const Kit_pnt k = u + y * overrun;
    polyline.push_back(l);
    polyline.push_back(j);
    polyline.push_back(i);
    polyline.push_back(k);
    // The caller passes the element's own line end here, so this moves the end of the dimension
    // line onto the jogged extension line. Without it the two would be apart by the shift.
    E = u;
}

Kit_pnt g5r_dim_extline_start(const Kit_pnt& P, const Kit_pnt& E, double gap)
{
    return P + unit(E - P) * gap;
}

// Reports through drawn whether P and E are at least the overrun apart, and returns E unchanged
// when they are not. An overrun of zero is always drawn, even for coincident points.
Kit_pnt g5r_dim_extline_end(const Kit_pnt& P, const Kit_pnt& E, double overrun, bool& drawn)
{
    drawn = (E - P).SquareNorm() >= overrun * overrun;
    if (!drawn) return E;
    return E + unit(E - P) * overrun;
}

// Turns a V4 terminator code into the leader's terminator type and its box. On entry size is the
// stored size; on return it is the width along the line and height is the extent across it. The
// angle is the full opening angle in radians.
int g5r_dim_terminator_from_v4(std::int32_t code, double& size, double angle, double& height)
{
    enum Rule { None, Angle, Square, Diagonal, DoubleAngle };
    struct Row {
        int type;
        Rule rule;
    };
    // The row index is the code, so the order matters; codes 6 and 8 share type 5. A code outside
    // 0 to 14 takes row 0, which gives type 0, height 0 and an untouched size.
    static constexpr Row kRows[] = {{0, None},      {1, Angle},   {2, Angle},       {3, Angle},
                                    {4, Angle},     {9, Square},  {5, Square},      {6, Square},
                                    {5, Square},    {11, Square}, {12, Angle},      {13, Angle},
                                    {14, Diagonal}, {15, Square}, {20, DoubleAngle}};
    constexpr std::int32_t kRowCount = static_cast<std::int32_t>(std::size(kRows));
    const Row& row = kRows[code >= 0 && code < kRowCount ? code : 0];
    // Kept apart because size is overwritten before height is worked out from the stored value.
    const double s = size;
    switch (row.rule) {
        case None:
            height = 0.0;
            break;
        case Angle:
            // The stored size is the slanted side of the arrow. Size 10 with an angle of 60
            // degrees gives a width of 10 cos 30 = 8.66 and a height of 20 sin 30 = 10.
            size = s * std::cos(angle / 2.0);
            height = 2.0 * s * std::sin(angle / 2.0);
            break;
        case Square:
            height = s;
            break;
        case Diagonal:
            // The box is the square whose side is the diagonal of the stored one: size 5 gives
            // 7.07 both ways.
            size = std::sqrt(2.0) * s;
            height = size;
            break;
        case DoubleAngle:
            // Twice the width of the plain angle rule at the same height: size 10 and 60 degrees
            // give 17.32 by 10.
            size = 2.0 * s * std::cos(angle / 2.0);
            height = 2.0 * s * std::sin(angle / 2.0);
            break;
    }
    return row.type;
}

// The other leader makers end here. The index picks the terminator data: 0 and 1 for the ends, 2
// for the text leader. The points are listed outward from the anchor, which is passed separately.
// The returned reference is result itself.
Kit_SmartPtr<Kit_Leader>& g5r_dim_make_leader(Kit_SmartPtr<Kit_Leader>& result,
                                              const g5r_V4Element& element, int index,
                                              const Kit_tab<Kit_pnt>& points, const Kit_pnt& anchor,
                                              bool withTerminator)
{
    g5r_DimV4ConstView e(element);
    const auto i = static_cast<std::size_t>(index);
    // Goes in as the stored size and comes back as the width.
    double width = e.terminatorSize[i];
    double height = 0.0;
    int type = g5r_dim_terminator_from_v4(e.terminatorCode[i], width, e.terminatorAngle[i], height);
    // Only the type is cleared; width and height still reach the leader.
    if (!withTerminator) type = 0;
    result = Kit_Leader::CreateFromPoints(width, height, anchor, type, points);
    return result;
}

Kit_SmartPtr<Kit_Leader>& g5r_dim_make_leader1(Kit_SmartPtr<Kit_Leader>& result,
                                               const g5r_V4Element& element, int index,
                                               const Kit_pnt& P1, const Kit_pnt& anchor,
                                               bool withTerminator)
{
    Kit_tab<Kit_pnt> points;
    points.push_back(P1);
    return g5r_dim_make_leader(result, element, index, points, anchor, withTerminator);
}

// The points are stored in reverse of the arguments: the line runs from the anchor to P2 and then
// to P1, so P1 is the far end.
Kit_SmartPtr<Kit_Leader>& g5r_dim_make_leader2(Kit_SmartPtr<Kit_Leader>& result,
                                               const g5r_V4Element& element, int index,
                                               const Kit_pnt& P1, const Kit_pnt& P2,
                                               const Kit_pnt& anchor, bool withTerminator)
{
    Kit_tab<Kit_pnt> points;
    points.push_back(P2);
    points.push_back(P1);
    return g5r_dim_make_leader(result, element, index, points, anchor, withTerminator);
}

// As with two points, the arguments are reversed: anchor, P3, P2, P1.
Kit_SmartPtr<Kit_Leader>& g5r_dim_make_leader3(Kit_SmartPtr<Kit_Leader>& result,
                                               const g5r_V4Element& element, int index,
                                               const Kit_pnt& P1, const Kit_pnt& P2,
                                               const Kit_pnt& P3, const Kit_pnt& anchor,
                                               bool withTerminator)
{
    Kit_tab<Kit_pnt> points;
    points.push_back(P3);
    points.push_back(P2);
    points.push_back(P1);
    return g5r_dim_make_leader(result, element, index, points, anchor, withTerminator);
}

// Appends the curve's points as seen from one end, leaving out that end's own point because the
// anchor stands for it. A negative count takes the whole curve. Otherwise count is a point index
// measured from the start of the curve in both directions, so two leaders given the same count
// meet at that point.
void g5r_dim_curve_points(const g5r_V4Element& element, int /*index*/, const Kit_pnt& /*anchor*/,
                          int count, bool backwards, Kit_tab<Kit_pnt>& table)
{
    const Kit_SmartPtr<Kit_Polyline> polyline = curve_polyline(element);
    if (!polyline) return;
    const int n = polyline->GetNumPoints();
    if (n < 2) return;
    // A count beyond the polyline stops at its last point.
    if (!backwards) {
        // With 6 points and a count of 2 this adds points 1 and 2, while the backward branch adds
        // 4, 3 and 2.
        const int last = count < 0 ? n - 1 : std::min(count, n - 1);
        for (int i = 1; i <= last; ++i) table.push_back(polyline->Point(i));
    } else {
        const int last = count < 0 ? 0 : std::min(count, n - 1);
        for (int i = n - 2; i >= last; --i) table.push_back(polyline->Point(i));
    }
}

Kit_SmartPtr<Kit_Leader>& g5r_dim_make_curve_leader(Kit_SmartPtr<Kit_Leader>& result,
                                                    const g5r_V4Element& element, int index,
                                                    const Kit_pnt& anchor, int count,
                                                    bool backwards, bool withTerminator)
{
    Kit_tab<Kit_pnt> points;
    g5r_dim_curve_points(element, index, anchor, count, backwards, points);
    return g5r_dim_make_leader(result, element, index, points, anchor, withTerminator);
}

// For a text beyond the curve's own end: the leader goes one segment along the curve, returns
// through the anchor and runs straight on to T. The first point thus lies on the curve, so the
// leader leaves the anchor along it. Without a usable curve it is a plain line to T.
Kit_SmartPtr<Kit_Leader>& g5r_dim_make_curve_leader_end(Kit_SmartPtr<Kit_Leader>& result,
                                                        const g5r_V4Element& element, int index,
                                                        const Kit_pnt& T, const Kit_pnt& anchor,
                                                        bool fromStart, bool withTerminator)
{
    Kit_tab<Kit_pnt> points;
    const Kit_SmartPtr<Kit_Polyline> polyline = curve_polyline(element);
    // Over the first curve segment and back; a curve of fewer than two
    // points has no segment to run over.
    if (polyline && polyline->GetNumPoints() >= 2) {
        const int n = polyline->GetNumPoints();
        points.push_back(polyline->Point(fromStart ? 1 : n - 2));
        points.push_back(anchor);
    }
    points.push_back(T);
    return g5r_dim_make_leader(result, element, index, points, anchor, withTerminator);
}

// The leader goes out from the anchor to F, comes back through the anchor and follows the curve
// from there. The curve points can simply be added last because g5r_dim_curve_points appends to
// the table.
Kit_SmartPtr<Kit_Leader>& g5r_dim_make_curve_leader_ext(Kit_SmartPtr<Kit_Leader>& result,
                                                        const g5r_V4Element& element, int index,
                                                        const Kit_pnt& anchor, const Kit_pnt& F,
                                                        int count, bool backwards,
                                                        bool withTerminator)
{
    Kit_tab<Kit_pnt> points;
    points.push_back(F);
    points.push_back(anchor);
    g5r_dim_curve_points(element, index, anchor, count, backwards, points);
    return g5r_dim_make_leader(result, element, index, points, anchor, withTerminator);
}

// Gives the dimension type for Kit_Dimension::Create. Kind and variant decide together: kind 2
// gives 0, but 2 when the variant is 3 or the sub-kind is 4. Kinds not listed, a chamfer (6) among
// them, give 0.
int g5r_dim_kind_from_v4(const g5r_V4Element& element)
{
    g5r_DimV4ConstView e(element);
    switch (e.dimKind) {
        case 1:
            return 9;
        case 2:
            return e.kindVariant == 3 || e.subKind == 4 ? 2 : 0;
        case 3:
            return e.subKind == 2 ? 2 : 1;
        case 4:
            return 5;
        case 5:
            return e.kindVariant == 2 ? 3 : 4;
        default:
            return 0;
    }
}

// Tells where T falls along the line A to B, however far it is off the line: 0 between the ends, 1
// before A, 2 beyond B. For A (0,0) and B (10,0), T (4,3) gives p = 40 and q = -60, so 0; T (-2,3)
// gives -20 and -120, so 1.
int g5r_dim_point_side(const Kit_pnt& T, const Kit_pnt& A, const Kit_pnt& B)
{
    const Kit_vec d = B - A;
    const double p = (T - A).Dot(d);
    const double q = (T - B).Dot(d);
    if (p * q < 0.0) return 0;
    return p < 0.0 ? 1 : 2;
}

// The curved line's counterpart of g5r_dim_point_side: 0 unless the text is off the line and not
// on a leader, else the number of the nearer end. Equal distances give 2.
int g5r_dim_nearest_end(const g5r_V4Element& element, const Kit_pnt& T)
{
    g5r_DimV4ConstView e(element);
    if (!e.textOffLine || e.onLeader) return 0;
    return (T - e.lineEnd1).SquareNorm() < (T - e.lineEnd2).SquareNorm() ? 1 : 2;
}

// Returns 1 only for a diameter end with terminator code 0, when the text is not on that side and
// the leader does not go on to it. It is a number because the caller multiplies the outside length
// by one minus it.
int g5r_dim_end_without_terminator(const g5r_V4Element& element, bool textOnThisSide, int index,
                                   bool continuesToText)
{
    g5r_DimV4ConstView e(element);
    return !textOnThisSide && e.dimKind == 5 && !continuesToText &&
                   e.terminatorCode[static_cast<std::size_t>(index)] == 0
               ? 1
               : 0;
}

// Creates the dimension in the slot and adds one leader per end, each with its extension line.
// Returns the side of the text: 0 between the ends, 1 or 2 beyond that end. The segment matters
// only for a curved line.
int g5r_dim_build_lines(g5r_V4Element& element, const Kit_pnt& T, Kit_SmartPtr<Kit_Dimension>& slot,
                        const Kit_tab<Kit_tab<Kit_pnt>>& polylines, int segment)
{
    g5r_DimV4View e(element);
    if (e.leaderCurve) return g5r_dim_build_curved_lines(element, T, slot, polylines, segment);

    // A local copy, so the switch to outside arrows is not stored in the element. With ends 10
    // apart, a text of 6 and terminators of 2.5 each, 10 - 6 = 4 is less than 5 and the mode
    // becomes 2.
    int mode = e.arrowPlacement;
    // No room for the text and both terminators between the ends: outside.
    if (e.arrowPlacementAuto == 2 && mode == 1 &&
        (e.lineEnd1 - e.lineEnd2).Norm() - e.textLength < e.terminatorSize[0] + e.terminatorSize[1])
        mode = 2;
    const int side = g5r_dim_point_side(T, e.lineEnd1, e.lineEnd2);
    Kit_SmartPtr<Kit_Dimension> dimension = new_dimension(element, slot);

    for (int i = 0; i < 2; ++i) {
        const Kit_pnt end = i == 0 ? e.lineEnd1 : e.lineEnd2;
        const Kit_pnt other = i == 0 ? e.lineEnd2 : e.lineEnd1;
        const int beyondOther = i == 0 ? 2 : 1;
        const int ownSide = i + 1;
        Kit_SmartPtr<Kit_Leader> leader;
        // Modes below 2 put both terminators inside; 4 keeps only the first end inside and 5 only
        // the second. Other modes put both outside.
        if (mode < 2 || mode == i + 4) {
            // With the text between the ends each leader stops at it. With the text beyond the
            // other end, this leader stops at that end, and the other end's leader covers the rest
            // by running back over the line to T.
            if (side == 0)
                g5r_dim_make_leader1(leader, element, i, T, end, true);
            else if (side == beyondOther)
                g5r_dim_make_leader1(leader, element, i, other, end, true);
            else
                g5r_dim_make_leader2(leader, element, i, T, other, end, true);
        } else {
            const bool toText = e.outsideLeaderMode == 2;
            const int bare = g5r_dim_end_without_terminator(element, side == ownSide, i, toText);
            const Kit_vec t = unit(end - other);
            const double length = outside_length(e);
            // For an end at (10,0) pointing along X with a length of 5, u is (15.00001,0). A bare
            // end gives (10.00001,0), just enough to keep a direction.
            const Kit_pnt u = end + t * ((1 - bare) * length + kOutsideStub);
            // When the text lies on this side, the line to it already runs outward and no separate
            // outside piece is needed. Otherwise the leader goes out to u, and back to T only when
            // the outside mode asks for it.
            if (side == ownSide)
                g5r_dim_make_leader1(leader, element, i, T, end, true);
            else if (toText)
                g5r_dim_make_leader2(leader, element, i, T, u, end, true);
            else
                g5r_dim_make_leader1(leader, element, i, u, end, true);
        }
        add_with_side(*dimension, leader, polylines, i);
    }
    return side;
}

// The curved form of g5r_dim_build_lines. It uses the arrow placement as stored, without the check
// for room, and finds the side by the nearer end. End 1 is taken as the start of the curve and end
// 2 as its last point.
int g5r_dim_build_curved_lines(g5r_V4Element& element, const Kit_pnt& T,
                               Kit_SmartPtr<Kit_Dimension>& slot,
                               const Kit_tab<Kit_tab<Kit_pnt>>& polylines, int segment)
{
    g5r_DimV4View e(element);
    const int mode = e.arrowPlacement;
    const int side = g5r_dim_nearest_end(element, T);
    Kit_SmartPtr<Kit_Dimension> dimension = new_dimension(element, slot);

    for (int i = 0; i < 2; ++i) {
        const Kit_pnt end = i == 0 ? e.lineEnd1 : e.lineEnd2;
        const int beyondOther = i == 0 ? 2 : 1;
        const bool backwards = i == 1;
        Kit_SmartPtr<Kit_Leader> leader;
        if (mode < 2 || mode == i + 4) {
            // With the text on the curve both leaders stop at the same segment point. With the
            // text beyond the other end, the count of -1 takes this leader over the whole curve.
            if (side == 0)
                g5r_dim_make_curve_leader(leader, element, i, end, segment, backwards, true);
            else if (side == beyondOther)
                g5r_dim_make_curve_leader(leader, element, i, end, -1, backwards, true);
            else
                g5r_dim_make_curve_leader_end(leader, element, i, T, end, i == 0, true);
        } else {
            Kit_vec outward;
            g5r_dim_curve_end_direction(outward, e.leaderCurve, end);
            // The smallest outside length keeps f apart from the end, so no stub is added here.
            const Kit_pnt f = end + outward * outside_length(e);
            if (side == i + 1)
                g5r_dim_make_leader1(leader, element, i, T, end, true);
            else
                g5r_dim_make_curve_leader_ext(leader, element, i, end, f, segment, backwards, true);
        }
        add_with_side(*dimension, leader, polylines, i);
    }
    return side;
}

// Builds a half dimension: one leader at end 1 with its terminator and a single extension line.
// The form combines two choices: 2 for half sense 2, plus 1 for outside arrows, so both together
// give 3, the default case.
int g5r_dim_build_half_lines(g5r_V4Element& element, const Kit_pnt& T,
                             Kit_SmartPtr<Kit_Dimension>& slot, const Kit_tab<Kit_pnt>& polyline)
{
    g5r_DimV4View e(element);
    Kit_SmartPtr<Kit_Dimension> dimension = new_dimension(element, slot);
    const Kit_pnt e1 = e.lineEnd1;
    const Kit_pnt e2 = e.lineEnd2;
    const int form = 2 * (e.halfSense == 2 ? 1 : 0) + (e.arrowPlacement == 2 ? 1 : 0);
    Kit_SmartPtr<Kit_Leader> leader;
    switch (form) {
        case 0:
            g5r_dim_make_leader1(leader, element, 0, T, e1, true);
            break;
        case 1: {
            // The leader goes outward from end 1 first and then back through it to the text.
            const Kit_pnt u = e1 + unit(e1 - e2) * e.outsideArrowLength;
            g5r_dim_make_leader2(leader, element, 0, T, u, e1, true);
            break;
        }
        case 2:
            // The line runs from end 1 through the text to end 2 and returns to T, so it covers
            // the full length and still ends at the text.
            g5r_dim_make_leader3(leader, element, 0, T, e2, T, e1, true);
            break;
        default:
            g5r_dim_make_leader2(leader, element, 0, T, e2, e1, true);
            break;
    }
    dimension->AddPolyline(leader, polyline);
    return 0;
}
