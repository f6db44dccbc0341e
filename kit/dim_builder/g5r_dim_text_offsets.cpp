/*
 * Computes how far placed dimension texts must move to suit the dimension's lines, without moving
 * the texts itself. The offset functions share one path: check the work keys, build a frame on a
 * leader, the arc or a reference point, measure the text box in that frame, and turn the wanted
 * shift back into drawing coordinates. The angular case measures in arc coordinates instead of
 * through an inverse, since its line is bent. All measurements take the texts as already anchored.
 * The angular function also writes a key on the dimension and moves the caller's anchor point.
 */
#include "kit/dim_builder/g5r_dim_text_offsets.h"

#include <cmath>
#include <numbers>

#include "kit/dim_builder/g5r_dim_leader_extension.h"
#include "kit/dim_builder/g5r_dim_placement_leaders.h"
#include "kit/dim_builder/g5r_dim_text_placement.h"
#include "kit/dim_builder/g5r_dim_v4_layout.h"
#include "kit/drawings/g5r_dim_geometry.h"

namespace {

// Normal of the drawing plane. kZ.Cross(v) turns a vector in the plane a quarter turn
// counterclockwise, which is how the frames here get their Y from X.
const Kit_vec kZ(0.0, 0.0, 1.0);
constexpr double kPi = std::numbers::pi;

// The inverse of a frame; false when it has none.
bool inverse_of(const Kit_transfo& frame, Kit_transfo& inverse)
{
    inverse = frame;
    return inverse.invert() == 0;
}

// The polar angle of p about the frame's origin from X towards Y, in
// (-pi, pi].
double signed_angle(const Kit_transfo& frame, const Kit_pnt& p)
{
    double a = g5r_dim_polar_angle(frame.GetOrigin(), frame.GetX(), frame.GetY(), p);
    // Folding keeps points just before the start negative: 350 degrees becomes -10, not a position
    // far beyond the end.
    if (a > kPi) a -= 2.0 * kPi;
    return a;
}

// The Z column of an arc frame holds three numbers, not a direction, so such a frame must not be
// inverted or applied to points; only its origin, X and Y are geometric.
double arc_radius(const Kit_transfo& frame) { return frame.GetZ().x; }
double arc_length(const Kit_transfo& frame) { return frame.GetZ().y; }
double arc_angle(const Kit_transfo& frame) { return frame.GetZ().z; }

// The index of the leader that carries the text, -1 without one.
int carrying_leader(const Kit_Dimension& dimension)
{
    // The key of the straight leader wins when both are present. The stored number is itself a
    // leader index, so callers test the result for being negative.
    if (g5r_dim_has_key(dimension, g5r_dim_key_extend_leader))
        return g5r_dim_key_int(dimension, g5r_dim_key_extend_leader);
    if (g5r_dim_has_key(dimension, g5r_dim_key_extend_arc_leader))
        return g5r_dim_key_int(dimension, g5r_dim_key_extend_arc_leader);
    return -1;
}

void main_value_points(const Kit_AnnotationTextList& texts, Kit_pnt points[9])
{
    g5r_dim_texts_reference_points(texts, points, 0, false, false);
}

}  // namespace

// --- texts moved out of a too small dimension ---

Kit_transfo& g5r_dim_linear_line_frame(Kit_transfo& result, const Kit_Dimension& dimension,
                                       Kit_transfo* inverse)
{
    // Leader 0 fills s[0] and perhaps s[1]; leader 1 then overwrites s[1] with its anchor. If
    // leader 1 is not a readable polyline, X therefore runs along leader 0 to its first point.
    // s[2] is only room for leader 1's own point.
    Kit_pnt s[3];
    for (int k = 0; k < 2; ++k) {
        g5r_DimLeaderData data;
        if (!g5r_dim_read_leader(dimension, k, data) || data.kind != kitLeaderPolyline) continue;
        s[k] = data.anchor;
        if (data.points.size() != 0) s[k + 1] = data.points[0];
    }
    const Kit_vec x = s[1] - s[0];
    result = Kit_transfo(x, kZ.Cross(x), kZ, s[0], 1.0);
    // Coinciding points give a frame without inverse, and the identity stands in for it. Callers
    // have to check the length of X before they trust the measurements.
    if (inverse != nullptr && !inverse_of(result, *inverse)) *inverse = Kit_transfo();
    return result;
}

Kit_vec g5r_dim_linear_text_if_too_small(Kit_Dimension& dimension,
                                         const Kit_AnnotationTextList& texts)
{
    if (!g5r_dim_has_key(dimension, g5r_dim_key_too_small) ||
        !g5r_dim_has_key(dimension, g5r_dim_key_too_small_side) ||
        g5r_dim_leader_kind(dimension, 0) != kitLeaderPolyline || dimension.GetNumLeaders() < 2)
        return Kit_vec();
    const double clearance = g5r_dim_key_double(dimension, g5r_dim_key_too_small);
    const int side = g5r_dim_key_int(dimension, g5r_dim_key_too_small_side);
    Kit_transfo frame, inverse;
    g5r_dim_linear_line_frame(frame, dimension, &inverse);
    const double length = frame.GetX().Norm();
    // Two leaders from the same point measure nothing.
    if (!(length > 1e-8)) return Kit_vec();
    // X is unnormalised, so extents come back as fractions of the line and the clearance must be
    // one too. On a line of 50 with clearance 5, q is 0.1, and texts spanning 0.2 to 0.8 stay
    // where they are.
    const double q = clearance / length;
    Kit_pnt points[9];
    g5r_dim_texts_reference_points(texts, points, 1, true, false);
    double lo = 0.0, hi = 0.0;
    g5r_dim_box_extent_along(points, inverse, 0, lo, hi);
    if (1.0 - q > hi && q < lo) return Kit_vec();
    // Whether there is room is judged with all texts, but the distance to move is measured on the
    // main value alone.
    Kit_pnt main[9];
    main_value_points(texts, main);
    g5r_dim_box_extent_along(main, inverse, 0, lo, hi);
    // With q = 0.1 and the main value spanning 0.3 to 0.9, side 1 gives dx = -1.0 and the far edge
    // lands at -0.1; any other side gives 0.8 and the near edge lands at 1.1.
    const double dx = side == 1 ? -(q + hi) : q + 1.0 - lo;
    return Kit_transfo::applyToDir(frame, Kit_vec(dx, 0.0, 0.0));
}

int g5r_dim_angular_arc_frame(const Kit_Dimension& dimension, Kit_transfo& frame)
{
    Kit_pnt anchors[2];
    int count = 0;
    Kit_pnt centre;
    bool haveCentre = false;
    double radius = -1.0;
    for (int i = 0; i < dimension.GetNumLeaders(); ++i) {
        g5r_DimLeaderData data;
        if (!g5r_dim_read_leader(dimension, i, data)) continue;
        if (data.type != 0) {
            if (count < 2) anchors[count] = data.anchor;
            // Counting goes on past two without storing, so that a third terminator is noticed and
            // rejected below.
            ++count;
        }
        if (data.radius >= 0.0) {
            centre = data.centre;
            haveCentre = true;
        }
        radius = data.radius;
    }
    if (count != 2) return -1;
    // Without an arc (or with a flat one) there is no angle to share out.
    if (!haveCentre || !(radius > 1e-8)) return -1;
    Kit_vec x = anchors[0] - centre;
    if (!x.Normalize()) return -1;
    const Kit_vec y = kZ.Cross(x);
    double alpha = g5r_dim_polar_angle(centre, x, y, anchors[1]);
    if (alpha > kPi) alpha -= 2.0 * kPi;
    if (!(std::fabs(alpha) * radius > 1e-8)) return -1;
    // Y is counterclockwise from X whichever way the dimension opens; the sense is carried by the
    // sign of alpha alone. Radius 10 with a clockwise quarter turn stores (10, 15.71, -1.571).
    frame = Kit_transfo(x, y, Kit_vec(radius, std::fabs(alpha) * radius, alpha), centre, 1.0);
    return 0;
}

Kit_pnt g5r_dim_arc_coordinates(const Kit_transfo& frame, const Kit_pnt& p)
{
    const double alpha = arc_angle(frame);
    const double a = signed_angle(frame, p);
    // Dividing by the signed angle puts the first anchor at 0 and the second at 1 in either sense:
    // with alpha = -pi/2, a point at -pi/4 gives 0.5. The distance is positive outside the arc and
    // negative inside.
    const double fraction = alpha != 0.0 ? a / alpha : 0.0;
    return Kit_pnt(fraction, (p - frame.GetOrigin()).Norm() - arc_radius(frame), 0.0);
}

Kit_pnt g5r_dim_arc_point(const Kit_transfo& frame, const Kit_pnt& fd)
{
    // Undoes g5r_dim_arc_coordinates. Fractions below 0 or above 1 simply continue round the
    // circle past the anchors, which the move before the start relies on.
    const double turn = arc_angle(frame) * fd.x;
    const double r = arc_radius(frame) + fd.y;
    return frame.GetOrigin() + (frame.GetX() * std::cos(turn) + frame.GetY() * std::sin(turn)) * r;
}

Kit_transfo g5r_dim_angular_text_if_too_small(Kit_Dimension& dimension,
                                              const Kit_AnnotationTextList& texts, Kit_pnt& k)
{
    if (!g5r_dim_has_key(dimension, g5r_dim_key_too_small) ||
        !g5r_dim_has_key(dimension, g5r_dim_key_too_small_side) || dimension.GetNumLeaders() < 2 ||
        g5r_dim_leader_kind(dimension, 0) != kitLeaderArc)
        return Kit_transfo();
    Kit_transfo frame;
    if (g5r_dim_angular_arc_frame(dimension, frame) != 0) return Kit_transfo();
    Kit_pnt all[9], main[9];
    g5r_dim_texts_reference_points(texts, all, 1, false, false);
    main_value_points(texts, main);
    // A straight box is no longer a rectangle in arc coordinates, so all nine points are converted
    // and the extent is taken over them, not over two corners.
    for (int j = 0; j < 9; ++j) {
        all[j] = g5r_dim_arc_coordinates(frame, all[j]);
        main[j] = g5r_dim_arc_coordinates(frame, main[j]);
    }
    // The division is sound because the frame is refused when the arc length is not above 1e-8.
    const double q = g5r_dim_key_double(dimension, g5r_dim_key_too_small) / arc_length(frame);
    double lo = 0.0, hi = 0.0;
    const Kit_transfo identity;
    g5r_dim_box_extent_along(all, identity, 0, lo, hi);
    if (1.0 - q > hi && q < lo) return Kit_transfo();
    g5r_dim_box_extent_along(main, identity, 0, lo, hi);

    // carrying_leader reads this value back as leader index 1. The info map exists here, since the
    // key tests above would have failed without it.
    dimension.GetRecord()->info->SetValue(Kit_string(g5r_dim_key_extend_arc_leader), Kit_Val(1));
    // Takes the main value's far edge from hi to -q. With hi = 0.7 and q = 0.1 the shift is -0.8,
    // so an anchor at 0.5 goes to -0.3.
    const Kit_pnt d(-(hi + q), 0.0, 0.0);
    const Kit_pnt e(-q, 0.0, 0.0);
    const Kit_pnt o = g5r_dim_arc_point(frame, g5r_dim_arc_coordinates(frame, k) + d);
    const double betaK = g5r_dim_polar_angle(frame.GetOrigin(), frame.GetX(), frame.GetY(), k);
    const double betaE = g5r_dim_polar_angle(frame.GetOrigin(), frame.GetX(), frame.GetY(),
                                             g5r_dim_arc_point(frame, e));
    Kit_transfo turn;
    // The texts turn by the angle from the anchor to the point at fraction -q, so that they follow
    // the bend of the arc.
    g5r_dim_rotation_about_point(turn, betaE - betaK, k);
    const Kit_transfo shift(Kit_vec(1.0, 0.0, 0.0), Kit_vec(0.0, 1.0, 0.0), kZ, o - k, 1.0);
    k = o;
    // The turn acts first and leaves the old k in place; the shift then carries k to o. The
    // reverse order would turn about a point the texts had already left.
    return shift * turn;
}

// --- offsets from leaders and reference points ---

Kit_transfo& g5r_dim_arc_leader_frame_at(Kit_transfo& result, const Kit_Dimension& dimension,
                                         const Kit_pnt& p, Kit_transfo* inverse)
{
    g5r_DimLeaderData data;
    const int n = dimension.GetNumLeaders();
    for (int i = 0; i < n; ++i) {
        g5r_dim_read_leader(dimension, i, data);
        // Stops at the first leader with a terminator; without one, the data of the last leader
        // read is used.
        if (data.type != 0) break;
    }
    Kit_vec s = p - data.centre;
    s.Normalize();
    // For a point to the right of the centre, s is (1, 0) and X is (0, -1), the clockwise tangent,
    // which keeps the frame right-handed with Y outwards.
    result = Kit_transfo(s.Cross(kZ), s, kZ, data.centre + s * data.radius, 1.0);
    if (inverse != nullptr && !inverse_of(result, *inverse)) *inverse = Kit_transfo();
    return result;
}

Kit_vec g5r_dim_normal_text_offset(const Kit_Dimension& dimension, const Kit_pnt& k,
                                   const Kit_AnnotationTextList& texts)
{
    const int i = carrying_leader(dimension);
    if (!g5r_dim_has_key(dimension, g5r_dim_key_vertical_offset) || i < 0 ||
        g5r_dim_key_int(dimension, g5r_dim_key_normtype) != 1)
        return Kit_vec();
    const double v = g5r_dim_key_double(dimension, g5r_dim_key_vertical_offset);
    Kit_transfo frame, inverse;
    if (g5r_dim_leader_kind(dimension, i) == kitLeaderArc)
        g5r_dim_arc_leader_frame_at(frame, dimension, k);
    else
        g5r_dim_leader_frame(frame, dimension, i);
    if (!inverse_of(frame, inverse)) return Kit_vec();
    // Turns Y towards the anchor's side so that the offset below is positive on either side. The
    // inverse has to be rebuilt, as the old one still measures along the former Y.
    if (Kit_transfo::applyToPoint(inverse, k).y < 0.0) {
        frame.SetY(-frame.GetY());
        if (!inverse_of(frame, inverse)) return Kit_vec();
    }
    // The leader frame may carry a Y that is not of unit length, so the offset is put into its
    // units. With unit Y, v = 2 and a near edge at 0.5, the move is 1.5.
    const double v1 = v / frame.GetY().Norm();
    Kit_pnt points[9];
    main_value_points(texts, points);
    double lo = 0.0, hi = 0.0;
    g5r_dim_box_extent_along(points, inverse, 1, lo, hi);
    return Kit_transfo::applyToDir(frame, Kit_vec(0.0, v1 - lo, 0.0));
}

Kit_vec g5r_dim_asme_radius_offset(const Kit_Dimension& dimension,
                                   const Kit_AnnotationTextList& texts)
{
    const int i = carrying_leader(dimension);
    if (!g5r_dim_has_key(dimension, g5r_dim_key_asme_radius) || i < 0 ||
        g5r_dim_key_int(dimension, g5r_dim_key_normtype) != 5)
        return Kit_vec();
    Kit_transfo frame, inverse;
    g5r_dim_leader_frame(frame, dimension, i);
    if (!inverse_of(frame, inverse)) return Kit_vec();
    Kit_pnt points[9];
    main_value_points(texts, points);
    double lo = 0.0, hi = 0.0;
    g5r_dim_box_extent_along(points, inverse, 0, lo, hi);
    const Kit_pnt centre = Kit_transfo::applyToPoint(inverse, points[4]);
    // Brings the main value's far edge to the frame's origin and its centre onto the X axis: hi =
    // 30 and centre.y = 4 give (-30, -4) in frame units.
    return Kit_transfo::applyToDir(frame, Kit_vec(-hi, -centre.y, 0.0));
}

Kit_vec g5r_dim_cumulate_replace_offset(const Kit_Dimension& dimension,
                                        const Kit_AnnotationTextList& texts)
{
    if (!g5r_dim_has_key(dimension, g5r_dim_key_cumulate_xdir) ||
        !g5r_dim_has_key(dimension, g5r_dim_key_cumulate_ydir) ||
        !g5r_dim_has_key(dimension, g5r_dim_key_text_ref_point) ||
        !g5r_dim_has_key(dimension, g5r_dim_key_vertical_offset))
        return Kit_vec();
    const Kit_vec xd = g5r_dim_key_direction(dimension, g5r_dim_key_cumulate_xdir);
    const Kit_vec yd = g5r_dim_key_direction(dimension, g5r_dim_key_cumulate_ydir);
    const Kit_pnt r = g5r_dim_key_point(dimension, g5r_dim_key_text_ref_point);
    const double v = g5r_dim_key_double(dimension, g5r_dim_key_vertical_offset);
    const double sigma = xd.Cross(yd).z > 0.0 ? -1.0 : 1.0;
    // For xd in the plane, the frame's Y is xd itself and its X is xd turned clockwise. The sign
    // sigma then makes a positive v point to the side of yd.
    const Kit_vec n = kZ.Cross(-xd);
    const Kit_transfo frame(n, kZ.Cross(n), kZ, r, 1.0);
    Kit_transfo inverse;
    if (!inverse_of(frame, inverse)) return Kit_vec();
    Kit_pnt points[9];
    main_value_points(texts, points);
    const Kit_pnt centre = Kit_transfo::applyToPoint(inverse, points[4]);
    double lo = 0.0, hi = 0.0;
    g5r_dim_box_extent_along(points, inverse, 1, lo, hi);
    // With xd = (1, 0), yd = (0, 1) and v = 5, the box starts level with r along xd, and its
    // centre lies 5 from r towards yd.
    return Kit_transfo::applyToDir(frame, Kit_vec(sigma * v - centre.x, -lo, 0.0));
}
