// The lines of a dimension presented from its V4 element: the extension
// lines (straight, jogged or as arcs), the terminator sizes, the points of
// the guide curve, the dimension-line branches (polylines and arcs, each
// with its terminator and the extension line of its group), their cut
// behind the text and their lengthening to it, and the output of finished
// branches and symbol polylines into the Kit_Dimension.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/curves/kit_polyline.h"
#include "kit/dim_builder/g5r_dim_present_geometry.h"
#include "kit/dim_builder/g5r_dim_presentation.h"
#include "kit/dim_builder/g5r_dim_v4_lines.h"
#include "kit/drawings/g5r_dim_geometry.h"
#include "kit/drawings/g5r_dim_geometry_functions.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_header.h"
#include "kit/records/st_kind_table.h"

namespace {

const Kit_vec kZ(0.0, 0.0, 1.0);

Kit_vec Unit(Kit_vec v)
{
    v.Normalize();
    return v;
}

// The polyline approximation of the guide curve, or null.
Kit_SmartPtr<Kit_Polyline> CurvePolyline(const Kit_SmartPtr<Kit_Curve>& curve, double tolerance)
{
    // A dimension without a guide curve gives null, which PolylineSize counts as no points, so
    // callers need a single test.
    if (!curve) return Kit_SmartPtr<Kit_Polyline>();
    return curve->GetPolyline(1, tolerance);
}

int PolylineSize(const Kit_SmartPtr<Kit_Polyline>& polyline)
{
    return polyline ? polyline->GetNumPoints() : 0;
}

// Terminator rows, indexed by the V4 terminator code 0 to 14: the leader's
// terminator type and the rule that gives length (along the line) and width
// (across it) from the size s and the opening angle a.
enum class TerminatorRule { None, Angle, Square, Diagonal, DoubleAngle };
// type is the value handed to Kit_Leader and need not equal the V4 code: code 5 has type 9 and
// code 14 type 20.
struct TerminatorRow {
    int type;
    TerminatorRule rule;
};
// The position of a row is its code, so rows must not be reordered or left out; a new code goes at
// the end.
constexpr TerminatorRow kTerminatorRows[] = {
    {0, TerminatorRule::None},      {1, TerminatorRule::Angle},   {2, TerminatorRule::Angle},
    {3, TerminatorRule::Angle},     {4, TerminatorRule::Angle},   {9, TerminatorRule::Square},
    {5, TerminatorRule::Square},    {6, TerminatorRule::Square},  {10, TerminatorRule::Square},
    {11, TerminatorRule::Square},   {12, TerminatorRule::Angle},  {13, TerminatorRule::Angle},
    {14, TerminatorRule::Diagonal}, {15, TerminatorRule::Square}, {20, TerminatorRule::DoubleAngle},
};
// Taken from the table, so the range test in TerminatorOf follows when rows are added.
constexpr int kTerminatorRowCount = static_cast<int>(std::size(kTerminatorRows));

}  // namespace

// ---- Terminators and extension lines.

int g5r_DimPresentationBuilder::TerminatorOf(int side, double& length, double& width) const
{
    length = 0.0;
    width = 0.0;
    // Sides 0 and 1 are the ends of the dimension line and 2 is the leader. Pieces without a
    // terminator carry side -1 and get type 0 with no extent.
    if (side < 0 || side > 2) return 0;
    const int code = element->terminatorCode[side];
    const double s = element->terminatorSize[side];
    const double a = element->terminatorAngle[side];
    // Codes the reader does not define draw as the plain line (row 0).
    const TerminatorRow& row = kTerminatorRows[code >= 0 && code < kTerminatorRowCount ? code : 0];
    switch (row.rule) {
        case TerminatorRule::None:
            length = s;
            break;
        case TerminatorRule::Angle:
            // s is the length of the slanted edge and a the full opening angle: s = 10 and a = 60
            // degrees give a length of 8.66 and a width of 10.
            length = s * std::cos(a / 2.0);
            width = 2.0 * s * std::sin(a / 2.0);
            break;
        case TerminatorRule::Square:
            length = s;
            width = s;
            break;
        case TerminatorRule::Diagonal:
            length = std::numbers::sqrt2 * s;
            width = std::numbers::sqrt2 * s;
            break;
        case TerminatorRule::DoubleAngle:
            // Twice the length of the Angle rule at the same width: 17.32 by 10 for the same size
            // and angle.
            length = 2.0 * s * std::cos(a / 2.0);
            width = 2.0 * s * std::sin(a / 2.0);
            break;
    }
    return row.type;
}

int g5r_DimPresentationBuilder::BuildExtensionLines()
{
    // Two empty slots are made even when no line is shown, so that slot 0 belongs to the first
    // end, slot 1 to the second, and callers can index or swap them without a test.
    extensionLines.clear();
    extensionLines.push_back(Kit_tab<Kit_pnt>());
    extensionLines.push_back(Kit_tab<Kit_pnt>());
    g5r_DimV4Fields& e = *element;
    // A measured point within its blanking of the dimension line leaves no
    // room for an extension line.
    if (e.extLine1Shown && (e.attachPoint1 - e.lineEnd1).SquareNorm() < e.blanking1 * e.blanking1)
        e.extLine1Shown = 0;
    if (e.extLine2Shown && (e.attachPoint2 - e.lineEnd2).SquareNorm() < e.blanking2 * e.blanking2)
        e.extLine2Shown = 0;
    // lineEnd1 goes in by reference and a jog moves it; the second call then sees the moved point
    // as its other end. The negated shift makes a positive jogShift move an end away from the
    // opposite one.
    if (e.extLine1Shown)
        BuildExtensionLine(0, extensionLines[0], e.attachPoint1, e.lineEnd1, e.lineEnd2,
                           e.blanking1, e.overrun1, e.extLine1Jogged, e.jogDepth, e.jogAngle,
                           -e.jogShift);
    if (e.extLine2Shown)
        BuildExtensionLine(1, extensionLines[1], e.attachPoint2, e.lineEnd2, e.lineEnd1,
                           e.blanking2, e.overrun2, e.extLine2Jogged, e.jogDepth, e.jogAngle,
                           -e.jogShift);
    return 0;
}

void g5r_DimPresentationBuilder::BuildExtensionLine(int side, Kit_tab<Kit_pnt>& points,
                                                    const Kit_pnt& P, Kit_pnt& E, const Kit_pnt& O,
                                                    double gap, double overrun, int jogged,
                                                    double depth, double angle, double shift)
{
    static_cast<void>(side);
    points.clear();
    if (!jogged) {
        std::uint8_t drawn = 1;
        Kit_pnt end;
        OverrunEnd(end, P, E, overrun, drawn);
        // When OverrunEnd clears the flag the list stays empty, which stands for no extension
        // line.
        if (!drawn) return;
        // The blanking is measured from the measured point towards the dimension line, so the line
        // starts off the part.
        points.push_back(P + Unit(Kit_vec(P, E)) * gap);
        points.push_back(end);
        return;
    }
    // The jog: the line leaves the straight line through P and E below the
    // dimension line and meets it shifted along it; the dimension line ends
    // at the shifted point.
    const Kit_vec x = Unit(Kit_vec(E, O));
    // With P = (0, 0), E = (0, 10), O = (20, 10), shift -3, depth 2 and an angle of 45 degrees, u
    // is (-3, 10) and i (-3, 8). The kink falls at (0, 5), back on the straight line through P and
    // E, and E becomes (-3, 10).
    const Kit_vec y = Unit(Kit_vec(P, E));
    const Kit_pnt u = E + x * shift;
    const Kit_pnt i = u - y * depth;
    points.push_back(P + y * gap);
    // Undoing the shift leads back to the line through P and E. The absolute value puts the kink
    // on the measured point's side of i for either sign of the shift.
    points.push_back(i - x * shift - y * (std::tan(angle) * std::fabs(shift)));
    points.push_back(i);
    points.push_back(u + y * overrun);
    E = u;
}

int g5r_DimPresentationBuilder::BuildExtensionLinesFirstFilled()
{
    BuildExtensionLines();
    // A radius draws group 0 alone, so a line shown at the second end has to move into the first
    // slot.
    if (extensionLines.size() > 1 && extensionLines[0].size() == 0)
        std::swap(extensionLines[0], extensionLines[1]);
    return 0;
}

int g5r_DimPresentationBuilder::BuildArcExtensionLine(int side, const Kit_pnt* centre)
{
    if (extensionLines.size() == 0) extensionLines.push_back(Kit_tab<Kit_pnt>());
    const g5r_DimV4Fields& e = *element;
    // Without a centre of its own the arc is struck about the opposite line end, as for a radius;
    // a diameter passes the middle of its ends.
    Kit_pnt M = side == 1 ? e.lineEnd1 : e.lineEnd2;
    const Kit_pnt& F = side == 1 ? e.lineEnd2 : e.lineEnd1;
    const Kit_pnt& A = side == 1 ? e.attachPoint2 : e.attachPoint1;
    const double g = side == 1 ? e.blanking2 : e.blanking1;
    const double r = side == 1 ? e.overrun2 : e.overrun1;
    if (centre != nullptr) M = *centre;

    const double m = (F - M).Norm();
    // Written as a negation so that a radius that is not a number is refused along with a
    // vanishing one.
    if (!(m > 1e-8)) return 0;
    // In the frame u, v the far end F lies at angle 0, so the arc runs from alpha near the
    // measured point to beta just past F.
    const Kit_vec u = Kit_vec(M, F) / m;
    const Kit_vec v = kZ.Cross(u);
    // Chosen so that the blanking shortens the arc and the overrun passes F. With A at angle
    // 1.047, m = 10, g = 1 and r = 2 the sign is -1, alpha 0.947 and beta -0.2.
    const double sign = v.Dot(Kit_vec(M, A)) > 0.0 ? -1.0 : 1.0;
    // From the measured point's angle, less the blanking, round to just past
    // the far end by the overrun.
    const double beta = sign * r / m;
    double alpha = g5r_dim_frame_polar_angle(M, u, v, A) + sign * g / m;
    if (!std::isfinite(alpha) || !std::isfinite(beta)) return 0;
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    // Brings alpha into (-pi, pi], so that the arc takes the shorter way to F: 5.0 becomes -1.283,
    // while pi stays pi.
    alpha -= kTwoPi * std::ceil((alpha - std::numbers::pi) / kTwoPi);
    Kit_tab<Kit_pnt>& line = extensionLines[0];
    constexpr int kArcPoints = 30;
    for (int k = 0; k < kArcPoints; ++k) {
        // w runs from 0 to 1 over 29 steps, so the first point lies exactly at alpha and the last
        // at beta.
        const double w = static_cast<double>(k) / (kArcPoints - 1);
        const double phi = alpha * (1.0 - w) + beta * w;
        line.push_back(M + (u * std::cos(phi) + v * std::sin(phi)) * m);
    }
    return 0;
}

int g5r_DimPresentationBuilder::RadiusExtensionLines()
{
    g5r_DimV4Fields& e = *element;
    // The radius layout draws its line with the terminator of side 0, so the values of the second
    // end move there when the arrow sits on that end.
    if (e.textSide == 2) {
        std::swap(e.terminatorCode[0], e.terminatorCode[1]);
        std::swap(e.terminatorSize[0], e.terminatorSize[1]);
        std::swap(e.terminatorAngle[0], e.terminatorAngle[1]);
    }
    if (!e.extLine1Shown && !e.extLine2Shown) return 0;
    // One arc is drawn, and the second end has precedence when both are shown.
    if (e.kindVariant == 2) return BuildArcExtensionLine(e.extLine2Shown ? 1 : 0, nullptr);
    return BuildExtensionLinesFirstFilled();
}

int g5r_DimPresentationBuilder::DiameterExtensionLines(const Kit_pnt* centre)
{
    const g5r_DimV4Fields& e = *element;
    if (e.kindVariant != 2) return BuildExtensionLines();
    if (e.extLine1Shown) BuildArcExtensionLine(0, centre);
    if (e.extLine2Shown) {
        // Each arc is a polyline of its own: joined into one, the second
        // would be drawn from the end of the first across the circle.
        Kit_tab<Kit_pnt> first;
        // Swapping the first arc out leaves an empty list in slot 0, into which
        // BuildArcExtensionLine appends. The list is then rebuilt so that each end finds its arc
        // under its own group; with the second end alone the arc stays in slot 0.
        if (extensionLines.size() > 0) std::swap(first, extensionLines[0]);
        BuildArcExtensionLine(1, centre);
        if (first.size() > 0) {
            Kit_tab<Kit_pnt> second;
            std::swap(second, extensionLines[0]);
            extensionLines.clear();
            extensionLines.push_back(first);
            extensionLines.push_back(second);
        }
    }
    return 0;
}

Kit_pnt& g5r_DimPresentationBuilder::CumulateOrigin(Kit_pnt& X, int side, Kit_vec& N)
{
    g5r_DimV4Fields& e = *element;
    const Kit_pnt& P = side == 1 ? e.attachPoint2 : e.attachPoint1;
    const Kit_pnt E = side == 1 ? e.lineEnd2 : e.lineEnd1;
    const Kit_pnt O = side == 1 ? e.lineEnd1 : e.lineEnd2;
    const Kit_vec F = Unit(Kit_vec(O, E));
    N = F.Cross(kZ);
    // Makes N point from the dimension line away from the measured point: for E = (0, 10) and P =
    // (0, 0) it is (0, 1), whichever way F runs.
    if (N.Dot(Kit_vec(E, P)) > 0.0) N = -N;
    if (e.cumulateMode == 1) {
        // In this mode the text reads along the dimension line, so N becomes the direction from
        // this end to the other.
        N = -F;
        if (e.cumulateTextPosition == 2) {
            X = (E + O) / 2.0 + N * e.cumulateMidOffset;
        } else {
            X = E - F * e.cumulateEndShift;
            if (e.onLeader) {
                // With a text gap of 4 and a jogShift of 2, t is 6: the leader starts 3 inside the
                // end and textPoint is moved to 6 inside it, the middle and the end of that piece.
                const double t = e.cumulateTextGap + e.jogShift;
                X = E - F * (t / 2.0);
                e.textPoint = E - F * t;
            }
        }
        return X;
    }
    const Kit_pnt W = E + N * e.cumulateExtension;
    const Kit_pnt V = W + N * e.cumulateTextDistance;
    // An extension line that is drawn is lengthened to W, towards the text; an empty one must stay
    // empty, or a single point would be left in it.
    if (side >= 0 && static_cast<std::uint32_t>(side) < extensionLines.size() &&
        extensionLines[side].size() > 0)
        extensionLines[side].push_back(W);
    X = e.onLeader ? e.textPoint : V;
    return X;
}

int g5r_DimPresentationBuilder::CurveVertices(int index, int reverse, Kit_tab<Kit_pnt>& out) const
{
    const Kit_SmartPtr<Kit_Polyline> polyline = CurvePolyline(element->leaderCurve, 0.01);
    const int n = PolylineSize(polyline);
    if (n == 0) return 0;
    // An index beyond the curve takes it whole.
    const int k = index < 0 || index >= n ? -1 : index;
    if (reverse) {
        // The forward walk ends at vertex k and the backward walk as well: with 5 vertices and
        // index 2 they give 0, 1, 2 and 4, 3, 2, so the two branches meet. Points are appended,
        // and whatever out holds stays in front.
        for (int i = n - 1; i >= (k < 0 ? 0 : k); --i) out.push_back(polyline->Point(i));
    } else {
        for (int i = 0; i <= (k < 0 ? n - 1 : k); ++i) out.push_back(polyline->Point(i));
    }
    return 0;
}

Kit_vec& g5r_DimPresentationBuilder::CurveEndTangent(Kit_vec& out, const Kit_pnt& P) const
{
    return g5r_dim_curve_end_direction(out, element->leaderCurve, P);
}

Kit_vec& g5r_DimPresentationBuilder::SlideBoxOntoLine(Kit_vec& out, const Kit_pnt& L,
                                                      const Kit_vec& D, const Kit_OrientedBox& B,
                                                      const Kit_vec& V) const
{
    out = Kit_vec(0.0, 0.0, 0.0);
    // b is the line's normal, a quarter turn counter-clockwise from D.
    const Kit_vec b = Unit(kZ.Cross(D));
    Kit_tab<Kit_pnt> corners;
    g5r_dim_box_corners(B, corners);
    double m = 0.0;
    for (std::uint32_t i = 0; i < corners.size(); ++i) {
        // How far the corner, already moved by V, lies on the side opposite to b. The smallest
        // value belongs to the corner that reaches farthest along b.
        const double reach = -Kit_vec(L, corners[i] + V).Dot(b);
        m = i == 0 ? reach : std::min(m, reach);
    }
    const Kit_vec H = Unit(B.GetYAxis() * B.GetHeight());
    const double across = b.Dot(H);
    // A box whose height runs along the line cannot slide onto it.
    if (std::fabs(across) < 1e-8) return out;
    // The move along the height brings that corner onto the line and leaves the rest on the other
    // side. Over the x axis, a box from y = 2 to y = 5 has m = -5 and moves by (0, -5), to lie
    // between -3 and 0. V is not included in the result.
    out = H * (m / across);
    return out;
}

// ---- Output into the dimension.

int g5r_DimPresentationBuilder::AddPolylineAsLines(const Kit_tab<Kit_pnt>& points)
{
    Kit_Dimension* dimension = Dimension();
    if (dimension == nullptr || points.size() < 2) return 0;
    // n points make n - 1 lines.
    const auto count = static_cast<int32_t>(points.size() - 1);
    St_kind262* set = st_new_kind262();
    if (set == nullptr) return 0;
    set->members = st_new_ptr_array<St_kind_select>(count);
    for (int32_t i = 0; i < count && set->members != nullptr; ++i) {
        auto* member = static_cast<St_kind_select*>(st_new_entity(264));
        if (member == nullptr) break;
        const double from[3] = {points[i].x, points[i].y, points[i].z};
        const double to[3] = {points[i + 1].x, points[i + 1].y, points[i + 1].z};
        member->kind = 100;
        member->item = st_new_line_from_points(from, to);
        set->members[i] = member;
        // Raised after the member is stored, so that a loop ended early by a failed allocation
        // leaves a count that covers filled slots alone.
        set->count = i + 1;
    }
    dimension->AddGeometricSet(set);
    return 0;
}

int g5r_DimPresentationBuilder::AddElementToDimension(int index)
{
    Kit_Dimension* dimension = Dimension();
    if (dimension == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= elements.size())
        return -1;
    const g5r_DimPresElement& x = elements[index];
    // Stays empty for group -1, and the leader then goes out without an extension line.
    Kit_tab<Kit_pnt> extension;
    if (x.group >= 0 && static_cast<std::uint32_t>(x.group) < extensionLines.size())
        extension = extensionLines[x.group];
    double length = 0.0;
    double width = 0.0;
    const int type = TerminatorOf(x.side, length, width);
    Kit_SmartPtr<Kit_Leader> leader;
    if (x.kind == 1) {
        leader = Kit_Leader::CreateWithTerminator(length, width, x.arrowPoint,
                                                  (x.farPoint - x.center).Norm(), type, x.farPoint,
                                                  x.center, x.sense);
    } else {
        // The first point carries the terminator and at least one more is needed to give the line
        // a direction.
        if (x.points.size() < 2) return -1;
        Kit_tab<Kit_pnt> rest;
        for (std::uint32_t i = 1; i < x.points.size(); ++i) rest.push_back(x.points[i]);
        leader = Kit_Leader::CreateFromPoints(length, width, x.points[0], type, rest);
    }
    dimension->AddPolyline(leader, extension);
    return 0;
}

// ---- Presentation elements.

namespace {

// A group that names no extension line of the builder draws none.
std::int32_t CheckedGroup(int group, std::uint32_t lineCount)
{
    return group >= 0 && static_cast<std::uint32_t>(group) < lineCount ? group : -1;
}

}  // namespace

int g5r_DimPresentationBuilder::AddArc(int side, int group, const Kit_pnt& centre,
                                       const Kit_pnt& farPoint, const Kit_pnt& arrowPoint,
                                       int sense)
{
    g5r_DimPresElement arc;
    arc.kind = 1;
    arc.center = centre;
    arc.farPoint = farPoint;
    arc.arrowPoint = arrowPoint;
    arc.sense = sense;
    arc.side = side;
    // The group is checked against the extension lines present at this moment, so these have to be
    // built before the branches; a group added later would have become -1.
    arc.group = CheckedGroup(group, extensionLines.size());
    elements.push_back(arc);
    return 0;
}

int g5r_DimPresentationBuilder::AddPolyline(int side, int group, const Kit_tab<Kit_pnt>& points,
                                            int direct)
{
    g5r_DimPresElement polyline;
    polyline.kind = 0;
    // Polylines have no sense of turning; -1 marks this beside the 0 and 1 of arcs.
    polyline.sense = -1;
    polyline.side = side;
    polyline.group = CheckedGroup(group, extensionLines.size());
    if (direct || points.size() < 2) {
        polyline.points = points;
    } else {
        // The terminator alone, on a line too short to see, pointing
        // towards the second point.
        polyline.points.push_back(points[0]);
        polyline.points.push_back(points[0] + Unit(Kit_vec(points[0], points[1])) * 0.0001);
    }
    elements.push_back(polyline);
    return 0;
}

// The points are given from the text inwards and stored the other way round, so the last argument
// is the arrow point: P1 = B and P2 = P are stored as P, B. The versions with three and four
// points do the same.
int g5r_DimPresentationBuilder::AddPolyline2(int side, int group, const Kit_pnt& P1,
                                             const Kit_pnt& P2, int direct)
{
    Kit_tab<Kit_pnt> points;
    points.push_back(P2);
    points.push_back(P1);
    return AddPolyline(side, group, points, direct);
}

int g5r_DimPresentationBuilder::AddPolyline3(int side, int group, const Kit_pnt& P1,
                                             const Kit_pnt& P2, const Kit_pnt& P3, int direct)
{
    Kit_tab<Kit_pnt> points;
    points.push_back(P3);
    points.push_back(P2);
    points.push_back(P1);
    return AddPolyline(side, group, points, direct);
}

int g5r_DimPresentationBuilder::AddPolyline4(int side, int group, const Kit_pnt& P1,
                                             const Kit_pnt& P2, const Kit_pnt& P3,
                                             const Kit_pnt& P4, int direct)
{
    Kit_tab<Kit_pnt> points;
    points.push_back(P4);
    points.push_back(P3);
    points.push_back(P2);
    points.push_back(P1);
    return AddPolyline(side, group, points, direct);
}

int g5r_DimPresentationBuilder::AddDimensionLines(const Kit_pnt& T)
{
    const g5r_DimV4Fields& e = *element;
    int mode = e.arrowPlacement;
    // Works on a local copy, so the element keeps the arrow placement it was read with.
    ArrowFitTest(mode);
    const double e1 = std::max(e.outsideArrowLength, 1e-7);
    // 0 puts T between the ends, 1 beyond the first and 2 beyond the second. The value is
    // returned, and callers take w - 1 as the element that ends at T.
    const int w = g5r_dim_point_side(T, e.lineEnd1, e.lineEnd2);
    for (int c = 0; c < 2; ++c) {
        const Kit_pnt& Ai = c == 0 ? e.lineEnd1 : e.lineEnd2;
        const Kit_pnt& Ao = c == 0 ? e.lineEnd2 : e.lineEnd1;
        const int farSide = c == 0 ? 2 : 1;
        const int nearSide = c + 1;
        Kit_tab<Kit_pnt> points;
        points.push_back(Ai);
        // Arrows inside at this end: placements up to 1 for both ends, 4 for the first alone and 5
        // for the second alone.
        if (mode <= 1 || mode == c + 4) {
            if (w == 0) {
                points.push_back(T);
            } else if (w == farSide) {
                points.push_back(Ao);
            } else {
                // Runs across to the other end and back over itself to T, so that one element
                // holds the whole line and the way to the text: for w = 1 the first branch is
                // lineEnd1, lineEnd2, T.
                points.push_back(Ao);
                points.push_back(T);
            }
        } else if (w == nearSide) {
            // With the arrow outside on the text's side, the way out to T serves as the arrow's
            // tail.
            points.push_back(T);
        } else {
            const Kit_vec u = Unit(Kit_vec(Ao, Ai));
            const int suppress = NoTerminator(nullptr, c, e.outsideLeaderMode == 2 ? &T : nullptr);
            // With an outside length of 10 the tail is 10.00001 long. When suppress is 1 the small
            // term remains, so the two points stay apart and still give a direction.
            const double L = (1 - suppress) * e1 + 0.00001;
            points.push_back(Ai + u * L);
            if (e.outsideLeaderMode == 2 || mode > 3) points.push_back(T);
        }
        AddPolyline(c, c, points, 1);
    }
    return w;
}

int g5r_DimPresentationBuilder::AddCurveDimensionLines(const Kit_pnt& T, int curveIndex)
{
    const g5r_DimV4Fields& e = *element;
    const int mode = e.arrowPlacement;
    const double e1 = std::max(e.outsideArrowLength, 1e-7);
    // Read like w in AddDimensionLines, and returned for the same use by the callers.
    const int w = NearerAttachSide(T);
    for (int c = 0; c < 2; ++c) {
        const Kit_pnt& Ai = c == 0 ? e.lineEnd1 : e.lineEnd2;
        const int farSide = c == 0 ? 2 : 1;
        const int nearSide = c + 1;
        if (mode <= 1 || mode == c + 4) {
            if (w == 0)
                AddCurveBranch(c, c, Ai, T, curveIndex, c == 1, 0);
            else if (w == farSide)
                AddCurveBranch(c, c, Ai, T, -1, c == 1, 0);
            else
                AddCurveBranch(c, c, Ai, T, curveIndex, c == 0, 1);
        } else if (w == nearSide) {
            AddPolyline2(c, c, T, Ai, 1);
        } else {
            Kit_vec t;
            // The tail of an outside arrow follows the tangent at the curve's end, not the line
            // between the ends.
            CurveEndTangent(t, Ai);
            AddCurveBranch(c, c, Ai, Ai + t * e1, curveIndex, c == 1, 2);
        }
    }
    return w;
}

int g5r_DimPresentationBuilder::AddCurveBranch(int side, int group, const Kit_pnt& P,
                                               const Kit_pnt& Q, int curveIndex, int reverse,
                                               int mode)
{
    Kit_tab<Kit_pnt> points;
    if (mode == 1) {
        // Out along the curve's end segment and back, then on to the text.
        const Kit_SmartPtr<Kit_Polyline> polyline = CurvePolyline(element->leaderCurve, 0.001);
        const int n = PolylineSize(polyline);
        points.push_back(P);
        if (n >= 2) {
            // The neighbour of the end P: vertex 1 at the start of the curve, n - 2 at its finish.
            // A polyline of fewer than two vertices has none, and the branch then runs straight
            // from P to Q.
            points.push_back(polyline->Point(reverse ? 1 : n - 2));
            points.push_back(P);
        }
        points.push_back(Q);
    } else {
        if (mode == 2) {
            // The terminator stays at the curve's end P, the short outside
            // piece runs out to Q and back.
            points.push_back(P);
            points.push_back(Q);
        }
        // In mode 0 the list is still empty here, so the arrow point is the first vertex taken
        // from the curve and P is not used.
        CurveVertices(curveIndex, reverse, points);
    }
    return AddPolyline(side, group, points, 1);
}

int g5r_DimPresentationBuilder::AddRadialLine(const Kit_pnt& T)
{
    const g5r_DimV4Fields& e = *element;
    const Kit_pnt& A1 = e.lineEnd1;
    const Kit_pnt& A2 = e.lineEnd2;
    Kit_tab<Kit_pnt> points;
    points.push_back(A1);
    const bool half = e.halfSense == 2;
    const bool outside = e.arrowPlacement == 2;
    // Arrow outside and text inside: the line first goes out from A1, away from A2, then back
    // through A1 to T.
    if (!half && outside) points.push_back(A1 + Unit(Kit_vec(A2, A1)) * e.outsideArrowLength);
    if (half && !outside) {
        // Text beyond A1 with the arrow inside: the line passes out to T, back across to A2 and
        // returns to T. It ends at T in all four cases, as the text branch requires.
        points.push_back(T);
        points.push_back(A2);
    } else if (half) {
        points.push_back(A2);
    }
    points.push_back(T);
    return AddPolyline(0, 0, points, 1);
}

int g5r_DimPresentationBuilder::AddExtentLeader(Kit_pnt& T, const Kit_pnt& S, const Kit_vec& D,
                                                double a, double b, int shortFlag)
{
    const Kit_pnt plus = S + D * a;
    // The leader starts in the middle of the drawn piece: for a = 10 it ends 10 from S and T lies
    // 5 from it.
    T = S + D * (a / 2.0);
    Kit_tab<Kit_pnt> points;
    points.push_back(S);
    if (!shortFlag) points.push_back(S - D * b);
    points.push_back(plus);
    return AddPolyline(0, -1, points, 1);
}

int g5r_DimPresentationBuilder::AddLeaderLine(const Kit_pnt& S, const Kit_pnt& E)
{
    const int mode = element->arrowPlacement;
    const double e1 = std::max(element->outsideArrowLength, 1e-7);
    Kit_tab<Kit_pnt> points;
    points.push_back(S);
    // With the arrow outside, the line starts with a tail of e1 on the far side of S and comes
    // back across S to E.
    if (mode > 1 && mode != 4) points.push_back(S - Unit(Kit_vec(S, E)) * e1);
    points.push_back(E);
    return AddPolyline(0, 0, points, 1);
}

// ---- Lines and the text.

int g5r_DimPresentationBuilder::CutLinesBehindText(int keepCut)
{
    if (formatter.root == nullptr) return 0;
    const Kit_OrientedBox box = formatter.root->value.box;
    Kit_OrientedBox grown = box;
    // The lines are cut at the grown box, which leaves a margin round the text; the tests for
    // pieces to drop use the box itself.
    g5r_dim_grow_box(grown, 2.0);
    // Pieces appended below are not cut again.
    const std::uint32_t count = elements.size();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (elements[i].kind == 1) {
            // Copies, because AddArc below appends to elements, whose storage may move while a
            // reference into it is in use.
            const Kit_pnt centre = elements[i].center;
            const int sense = elements[i].sense;
            Kit_tab<Kit_pnt> arcPieces;
            g5r_dim_arc_outside_box(grown, centre, elements[i].farPoint, elements[i].arrowPoint,
                                    sense, arcPieces);
            if (!keepCut) g5r_dim_drop_arc_pieces_through_box(box, centre, sense, arcPieces);
            // An arc that does not meet the box gives no pieces and stays as it is.
            if (arcPieces.size() < 2) continue;
            // The first piece stays in the element with its terminator, extension line and index.
            // With four points p0 to p3 it runs from p0 to p1, and a plain arc from p2 to p3 is
            // added; an odd last point is passed over.
            elements[i].farPoint = arcPieces[1];
            for (std::uint32_t j = 2; j + 1 < arcPieces.size(); j += 2)
                AddArc(-1, -1, centre, arcPieces[j + 1], arcPieces[j], sense);
            continue;
        }
        Kit_tab<Kit_tab<Kit_pnt>> pieces;
        if (!g5r_dim_clip_polyline_by_box(grown, elements[i].points, pieces)) continue;
        if (!keepCut) g5r_dim_drop_pieces_through_box(box, pieces);
        if (pieces.size() == 0) continue;
        // As with arcs, the first piece keeps the terminator and the extension line, and the
        // others are added plain.
        elements[i].points = pieces[0];
        for (std::uint32_t j = 1; j < pieces.size(); ++j) AddPolyline(-1, -1, pieces[j], 1);
    }
    return 0;
}

int g5r_DimPresentationBuilder::ExtendElementToText(int index)
{
    if (index < 0 || static_cast<std::uint32_t>(index) >= elements.size()) return -1;
    if (formatter.root == nullptr) return 0;
    const Kit_OrientedBox& box = formatter.root->value.box;
    // The reference holds because nothing is appended to elements in this method.
    g5r_DimPresElement& x = elements[index];
    if (x.kind == 1)
        g5r_dim_extend_arc_to_box(box, x.center, x.farPoint, x.arrowPoint, x.sense);
    else
        g5r_dim_extend_polyline_to_box(box, x.points);
    return 0;
}
