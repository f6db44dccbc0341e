// Radius and diameter layouts of a V4 element laid out into a dimension.
#include <cmath>
#include <numbers>
#include <utility>

#include "kit/dim_builder/g5r_dim_arc_helpers.h"
#include "kit/dim_builder/g5r_dim_kind_layout_steps.h"
#include "kit/dim_builder/g5r_dim_kind_layouts.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/dim_builder/g5r_dim_v4_layout.h"
#include "kit/dim_builder/g5r_dim_v4_lines.h"

using namespace g5r_dim_kind_steps;

namespace {

// Builds the extension lines first, then the leaders, and last passes the text point and direction
// to g5r_dim_set_layout_options, all into the dimension held by slot. The radius layout uses one
// leader with its corner points taken from a table, or a jogged one, and adds a second leader when
// the text stands on its own leader. The diameter layout leaves its dimension lines to
// g5r_dim_build_lines and hands modes 5 and 6 to the radius layout. The "__kitf_extendleader" key
// records which leader belongs to the text.
constexpr int kCircularPoints = 30;

// Makes sure the pair has its two entries.
void EnsurePair(g5r_DimPolylines& polylines)
{
    while (polylines.size() < 2) polylines.push_back(Kit_tab<Kit_pnt>());
}

// The points of the leader of a radius after its anchor E2, by the case
// sideCodeTwo + 2 arrowFlag + 4 s + 8 (d < 0): U the text point, E1 the
// other end, and E2 moved along g = unit(E2 - E1) by +-a (the given length)
// or +-c (the outside length).
enum class RadiusPoint { U, E1, PlusA, MinusA, PlusC, MinusC, End };
using RP = RadiusPoint;
// The enumerators before End index the array named in g5r_dim_radius_lines, so both must keep the
// same order. Every row has U as its last point, which lets the layout append a further point for
// text off the line. For sideCodeTwo, no arrowFlag, s and d = -1, the case is 1 + 0 + 4 + 8 = 13:
// E1, then PlusC, then U.
constexpr RadiusPoint kRadiusLeaders[16][4] = {
    {RP::PlusA, RP::U, RP::End},
    {RP::PlusA, RP::E1, RP::U, RP::End},
    {RP::U, RP::End},
    {RP::E1, RP::U, RP::End},
    {RP::MinusA, RP::U, RP::End},
    {RP::E1, RP::U, RP::End},
    {RP::U, RP::MinusA, RP::U, RP::End},
    {RP::U, RP::E1, RP::U, RP::End},
    {RP::U, RP::MinusC, RP::U, RP::End},
    {RP::U, RP::E1, RP::U, RP::End},
    {RP::MinusC, RP::U, RP::End},
    {RP::E1, RP::U, RP::End},
    {RP::U, RP::PlusC, RP::U, RP::End},
    {RP::E1, RP::PlusC, RP::U, RP::End},
    {RP::PlusC, RP::U, RP::End},
    {RP::PlusC, RP::E1, RP::U, RP::End},
};

// The planar cross product's Z component.
double CrossZValue(const Kit_pnt& a, const Kit_pnt& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

// Takes the second line if it has points and the first otherwise, since a radius shows only one.
// The pair is filled up again after the build so that both indexes are valid whatever the builder
// left.
void g5r_dim_radius_straight_extension(g5r_V4Element& element, Kit_tab<Kit_pnt>& polyline)
{
    g5r_DimPolylines pair;
    EnsurePair(pair);
    g5r_dim_build_extension_lines(element, pair);
    EnsurePair(pair);
    polyline = pair[1].size() != 0 ? pair[1] : pair[0];
}

// Follows the circle about K through Q, from near the attach point P to a little past Q. Without a
// given centre, the opposite line end serves as K. Points are appended, so existing ones stay, and
// a circle without a usable radius adds none.
void g5r_dim_circular_extension_line(const g5r_V4Element& element, Kit_tab<Kit_pnt>& polyline,
                                     bool second, const Kit_pnt* centre)
{
    g5r_DimV4ConstView f(element);
    Kit_pnt K = second ? f.lineEnd1 : f.lineEnd2;
    const Kit_pnt& Q = second ? f.lineEnd2 : f.lineEnd1;
    const Kit_pnt& P = second ? f.attachPoint2 : f.attachPoint1;
    const double gap = second ? f.blanking2 : f.blanking1;
    const double overrun = second ? f.overrun2 : f.overrun1;
    if (centre) K = *centre;

    const double R = (Q - K).Norm();
    // No circle to follow: the angles below would divide by zero.
    if (!(R > 1e-8) || !std::isfinite(R)) return;
    const Kit_vec X = Unit(Q - K);
    const Kit_vec Y = ZCross(X);
    // The sign o leads from P towards Q, so the gap shortens the arc at P and the overrun
    // lengthens it beyond Q, which lies at angle 0. With R = 10, P at 0.5, a gap of 1 and an
    // overrun of 2, o is -1 and the arc runs from 0.4 to -0.2.
    const double o = Y.Dot(P - K) > 0.0 ? -1.0 : 1.0;

    const double end = o * overrun / R;
    double start = g5r_dim_polar_angle(K, X, Y, P) + o * gap / R;
    if (!std::isfinite(start) || !std::isfinite(end)) return;
    // Into [-pi, pi] by whole turns, without a loop a huge gap could drive.
    constexpr double kTurn = 2.0 * std::numbers::pi;
    // Without the wrap, a P just clockwise of Q would have an angle near 2 pi and the arc would go
    // the long way round. A start of 5.88 becomes about -0.4. The second test catches a value that
    // rounding has left just below -pi.
    if (start > std::numbers::pi || start < -std::numbers::pi) {
        start -= kTurn * std::ceil((start - std::numbers::pi) / kTurn);
        if (start < -std::numbers::pi) start += kTurn;
    }

    // Dividing by one less than the number of points makes u reach exactly 0 and 1, so both ends
    // of the arc are included.
    for (int w = 0; w < kCircularPoints; ++w) {
        const double u = static_cast<double>(w) / (kCircularPoints - 1);
        const double phi = start * (1.0 - u) + end * u;
        polyline.push_back(K + (X * std::cos(phi) + Y * std::sin(phi)) * R);
    }
}

void g5r_dim_radius_extension_line(g5r_V4Element& element, Kit_tab<Kit_pnt>& polyline)
{
    g5r_DimV4View f(element);
    polyline = Kit_tab<Kit_pnt>();
    // The swap stands before the early return, so it takes effect even when no extension line is
    // shown.
    if (f.textSide == 2) {
        std::swap(f.terminatorCode[0], f.terminatorCode[1]);
        std::swap(f.terminatorSize[0], f.terminatorSize[1]);
        std::swap(f.terminatorAngle[0], f.terminatorAngle[1]);
    }
    if (!f.extLine1Shown && !f.extLine2Shown) return;
    // Only one arc is drawn for a radius; if both extension lines are shown, the second one wins.
    if (f.kindVariant == 2)
        g5r_dim_circular_extension_line(element, polyline, f.extLine2Shown != 0, nullptr);
    else
        g5r_dim_radius_straight_extension(element, polyline);
}

void g5r_dim_diameter_extension_lines(g5r_V4Element& element, g5r_DimPolylines& polylines,
                                      const Kit_pnt& centre)
{
    g5r_DimV4View f(element);
    EnsurePair(polylines);
    if (f.kindVariant != 2) {
        g5r_dim_build_extension_lines(element, polylines);
        EnsurePair(polylines);
        return;
    }
    // The centre must be passed here. The line ends are the two ends of the diameter, so the
    // default centre, the opposite end, would give a circle twice as large. The first line goes to
    // entry 0 and the second to entry 1, and a hidden one leaves its entry empty.
    if (f.extLine1Shown) g5r_dim_circular_extension_line(element, polylines[0], false, &centre);
    if (f.extLine2Shown) g5r_dim_circular_extension_line(element, polylines[1], true, &centre);
}

// Draws the line through the anchor e as leader 0: length1 along t and, unless flag is set, also
// length2 the other way. The result is the middle of the length1 part, 5 from e for a length of
// 10, and the caller starts the text's leader there.
Kit_pnt& g5r_dim_radius_leader_lines(Kit_pnt& result, g5r_V4Element& element,
                                     Kit_SmartPtr<Kit_Dimension>& slot, const Kit_pnt& e,
                                     const Kit_vec& t, double length1, double length2, bool flag)
{
    CreateDimension(slot, g5r_dim_kind_from_v4(element));
    const Kit_pnt l = e + t * length1;
    const Kit_pnt f = e - t * length2;
    Kit_tab<Kit_pnt> points;
    if (!flag) points.push_back(f);
    points.push_back(l);
    Kit_SmartPtr<Kit_Leader> leader;
    g5r_dim_make_leader(leader, element, 0, points, e, true);
    AddLeader(slot, leader, Kit_tab<Kit_pnt>());
    result = e + t * (length1 / 2.0);
    return result;
}

void g5r_dim_foreshortened_radius(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot,
                                  const Kit_pnt& e1, const Kit_pnt& e2,
                                  const Kit_tab<Kit_pnt>& polyline, int index)
{
    g5r_DimV4View f(element);
    const Kit_pnt& O = f.arcCentre;
    const double theta = f.radiusJogAngle;
    const double k = RadiusJogFactor(element);
    Kit_vec u1, u2, r;
    if (f.radiusJogVariant == 1) {
        u1 = u2 = Unit(e2 - e1);
        r = Turn(u1, ZCross(u1), theta);
    } else {
        u1 = Unit(e1 - e2);
        u2 = Unit(O - e2);
        r = Turn(u2, ZCross(u2), theta);
    }
    Kit_tab<Kit_pnt> points;
    // The corners are A = e2 + u1 * lambda and B = O - u2 * (k * lambda), and lambda is solved so
    // that A - B is parallel to r. Take variant 1 with e1 = (0, 0), e2 = (10, 0), O = (0, 4), k =
    // 1 and a jog at a right angle: lambda is -5 and the corners are (5, 0) and (5, 4).
    const double denominator = CrossZValue(u1, r) + k * CrossZValue(u2, r);
    const double lambda = CrossZValue(O - e2, r) / denominator;
    // The division has already been done, so a denominator near zero shows up as a huge, infinite
    // or undefined lambda; both tests keep such a value out of the points.
    if (std::fabs(denominator) > 1e-12 && std::isfinite(lambda)) {
        points.push_back(e2 + u1 * lambda);
        points.push_back(O - u2 * (k * lambda));
    }
    // A jog parallel to both lines has no corner points: the radius is drawn
    // straight to the centre.
    points.push_back(O);
    Kit_SmartPtr<Kit_Leader> leader;
    g5r_dim_make_leader(leader, element, index, points, e2, true);
    AddLeader(slot, leader, polyline);
}

// A jogged radius leaves early, before the centre and extend-leader keys are set here. Otherwise
// the four conditions are packed into a table row and its points become leader 0, anchored at e2.
void g5r_dim_radius_lines(g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot,
                          const Kit_pnt& e1, const Kit_pnt& e2, bool s, bool arrowFlag,
                          bool sideCodeTwo, const Kit_pnt& u, double length, double d,
                          const Kit_tab<Kit_pnt>& polyline)
{
    g5r_DimV4View f(element);
    CreateDimension(slot, g5r_dim_kind_from_v4(element));
    if (f.joggedRadius) {
        g5r_dim_foreshortened_radius(element, slot, e1, e2, polyline, 0);
        return;
    }
    SetKey(slot, "SemanticCenterPoint", Kit_Val(e1));
    const Kit_vec g = Unit(e2 - e1);
    const int i = (sideCodeTwo ? 1 : 0) + 2 * (arrowFlag ? 1 : 0) + 4 * (s ? 1 : 0) + 8 * (d < 0.0);
    const double a = length;
    const double c = f.radiusOutsideLength;
    const Kit_pnt named[] = {u, e1, e2 + g * a, e2 - g * a, e2 + g * c, e2 - g * c};
    Kit_tab<Kit_pnt> points;
    for (RadiusPoint p : kRadiusLeaders[i]) {
        if (p == RadiusPoint::End) break;
        points.push_back(named[static_cast<int>(p)]);
    }
    Kit_SmartPtr<Kit_Leader> leader;
    g5r_dim_make_leader(leader, element, 0, points, e2, true);
    AddLeader(slot, leader, polyline);
    SetKey(slot, "__kitf_extendleader", Kit_Val(0));
}

int g5r_dim_layout_radius(int /*unused*/, g5r_V4Element& element, Kit_SmartPtr<Kit_Dimension>& slot)
{
    g5r_DimV4View f(element);
    const bool s = f.halfSense == 2;
    Kit_tab<Kit_pnt> X;
    // The extension line is built before the line ends are swapped or replaced below, because it
    // reads them in their original roles.
    g5r_dim_radius_extension_line(element, X);

    if (f.asme) {
        g5r_DimPolylines pair;
        pair.push_back(X);
        pair.push_back(Kit_tab<Kit_pnt>());
        g5r_dim_layout_dispatch_asme(element, slot, pair);
        g5r_dim_set_asme_options(slot);
        return 0;
    }

    // From here on lineEnd1 is the centre side and lineEnd2 the point on the circle. For dimKind 5
    // the ends span a whole diameter, so the middle becomes the centre: (0, 0) and (10, 0) give
    // (5, 0). The swap has to come first, as it decides which end is kept.
    if (f.textSide != 2) std::swap(f.lineEnd1, f.lineEnd2);
    if (f.dimKind == 5) f.lineEnd1 = Middle(f.lineEnd1, f.lineEnd2);

    Kit_vec t = Unit(f.lineEnd2 - f.lineEnd1);
    // With halfSense 2, t points from the centre outwards; otherwise it points inwards.
    if (!s) t = Kit_vec(-t);
    double d = 0.0;
    Kit_pnt U;
    g5r_dim_text_point_from_end(U, element, t, d);
    bool V = g5r_dim_side_code_is_two(element, d);
    if (f.textOffLine && !f.onLeader && !s) V = false;

    // The text has its own leader, number 1, starting from the middle of the line drawn as leader
    // 0. The extension line X goes with leader 1 only, as leader 0 was added with an empty one, so
    // it is not added twice.
    if (f.onLeader) {
        Kit_pnt W;
        g5r_dim_radius_leader_lines(W, element, slot, f.lineEnd2, t, f.auxLength1, f.auxLength2,
                                    f.arrowPlacement != 2);
        SetKey(slot, "SemanticCenterPoint", Kit_Val(f.lineEnd1));
        const Kit_vec back(-t);
        const Kit_vec D = Turn(back, ZCross(back), f.leaderAngle);
        Kit_SmartPtr<Kit_Leader> leader;
        if (!f.twoSegmentLeader) {
            const Kit_pnt F = W + D * f.leaderLength;
            g5r_dim_make_leader1(leader, element, 1, F, W, true);
            AddLeader(slot, leader, X);
            g5r_dim_set_layout_options(element, F, D, slot);
        } else {
            const Kit_pnt K = W + D * f.leaderFirstLength;
            const Kit_vec M = g5r_dim_text_direction(element, D, back, f.leaderOrientRef,
                                                     f.leaderOrientMode, f.leaderOrientAngle, 1);
            const Kit_pnt F = K + M * f.leaderLength;
            g5r_dim_make_leader2(leader, element, 1, F, K, W, true);
            AddLeader(slot, leader, X);
            g5r_dim_set_layout_options(element, F, M, slot);
        }
        SetKey(slot, "__kitf_extendleader", Kit_Val(1));
        return 0;
    }

    g5r_dim_radius_lines(element, slot, f.lineEnd1, f.lineEnd2, s, f.arrowPlacement != 2, V, U,
                         f.auxLength2, d, X);
    if (!f.textOffLine) {
        g5r_dim_set_layout_options(element, U, t, slot);
    } else {
        // Text off the line gets one more segment: r is appended to leader 0, and the text is laid
        // out at r along w instead of at U along t.
        const Kit_vec w = g5r_dim_text_direction(element, t, t, f.offLineOrientRef,
                                                 f.offLineOrientMode, f.offLineOrientAngle, 1);
        const Kit_pnt r = U + w * f.leaderLength;
        if (slot) g5r_dim_append_leader_point(*slot, 0, r);
        g5r_dim_set_layout_options(element, r, w, slot);
    }
    if (f.textVerticalOffset < 0.0001) SetKey(slot, "__kitf_active_ASME_radiusmove", Kit_Val(0));
    return 0;
}

int g5r_dim_layout_diameter(int /*unused*/, g5r_V4Element& element,
                            Kit_SmartPtr<Kit_Dimension>& slot)
{
    g5r_DimV4View f(element);
    // The hand-over comes before the extension lines are built, since the radius layout builds its
    // own.
    if (f.diameterMode == 5 || f.diameterMode == 6) return g5r_dim_layout_radius(0, element, slot);

    const Kit_pnt M = Middle(f.lineEnd1, f.lineEnd2);
    g5r_DimPolylines polylines;
    g5r_dim_diameter_extension_lines(element, polylines, M);
    Kit_vec o = Unit(f.lineEnd1 - f.lineEnd2);
    if (f.textSide == 1) o = Kit_vec(-o);

    // The text stands on the dimension line, at a distance measured from the centre M. The
    // direction o is reversed once for textSide 1 and once for halfSense 2, so with both it points
    // from lineEnd2 to lineEnd1 again.
    if (!f.onLeader && !f.textOffLine) {
        if (f.halfSense == 2) o = Kit_vec(-o);
        const Kit_pnt T = M + o * Unscaled(f.leaderLength);
        const int w = g5r_dim_build_lines(element, T, slot, polylines, -1);
        g5r_dim_set_layout_options(element, T, o, slot);
        // The result of g5r_dim_build_lines is one more than the leader's index, with 0 for none,
        // hence the w - 1 here and in the branch below.
        SetKey(slot, "__kitf_extendleader", Kit_Val(w != 0 ? w - 1 : 0));
    } else if (!f.onLeader) {
        const Kit_pnt S = f.textPoint - o * f.textShift;
        const Kit_vec back(-o);
        const Kit_vec q = g5r_dim_text_direction(element, back, back, f.offLineOrientRef,
                                                 f.offLineOrientMode, f.offLineOrientAngle, 1);
        Kit_pnt A = S + q * f.leaderLength;
        // A leader length of zero would make A coincide with S and leave the last segment without
        // a direction, so A is moved a tiny step along q.
        if (A.IsEqual(S, 1e-8)) A = S + q * 1e-6;
        const int w = g5r_dim_build_lines(element, S, slot, polylines, -1);
        if (w != 0) {
            if (slot) g5r_dim_append_leader_point(*slot, w - 1, A);
            SetKey(slot, "__kitf_extendleader", Kit_Val(w - 1));
        }
        g5r_dim_set_layout_options(element, A, q, slot);
    } else {
        const Kit_vec back(-o);
        const Kit_vec D = Turn(back, ZCross(back), f.leaderAngle);
        // The dimension lines are built with M as the text point, and the text's leader starts at
        // the same M. The extension lines were passed in here, so the leader itself is added with
        // an empty polyline.
        g5r_dim_build_lines(element, M, slot, polylines, -1);
        Kit_SmartPtr<Kit_Leader> leader;
        if (!f.twoSegmentLeader) {
            const Kit_pnt T = M + D * f.leaderLength;
            g5r_dim_make_leader1(leader, element, 2, T, M, true);
            AddLeader(slot, leader, Kit_tab<Kit_pnt>());
            g5r_dim_set_layout_options(element, T, D, slot);
        } else {
            // The first segment leaves M along D and ends at K; the second follows G, which is
            // worked out from the leader's own orientation fields, and the text reads along G.
            const Kit_pnt K = M + D * f.leaderFirstLength;
            const Kit_vec G = g5r_dim_text_direction(element, D, back, f.leaderOrientRef,
                                                     f.leaderOrientMode, f.leaderOrientAngle, 1);
            const Kit_pnt T = K + G * f.leaderLength;
            g5r_dim_make_leader2(leader, element, 2, T, K, M, true);
            AddLeader(slot, leader, Kit_tab<Kit_pnt>());
            g5r_dim_set_layout_options(element, T, G, slot);
        }
        SetKey(slot, "__kitf_extendleader", Kit_Val(2));
    }
    SetKey(slot, "SemanticCenterPoint", Kit_Val(M));
    return 0;
}
