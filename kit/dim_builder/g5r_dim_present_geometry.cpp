/*
 * Cuts an arc where a text box covers it, or lengthens it until it passes the box's corners. The
 * work is done in an arc frame with the centre at the origin and the arrow point at (1,0,0), where
 * the arc is simply the angles from 0 to that of the far point. The cut yields points to be read
 * in pairs, each pair the two ends of a visible piece, and a later pass can drop pieces from such
 * a list.
 */
#include "kit/dim_builder/g5r_dim_present_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/drawings/g5r_dim_geometry_functions.h"

namespace {

const Kit_vec kZ(0.0, 0.0, 1.0);

Kit_pnt Apply(const Kit_transfo& t, const Kit_pnt& p) { return Kit_transfo::applyToPoint(t, p); }

Kit_pnt OnUnitCircle(double angle) { return Kit_pnt(std::cos(angle), std::sin(angle), 0.0); }

// The crossings are searched down to this angle step; the stub that keeps a
// terminator hidden by the box is this long.
constexpr double kCrossingStep = 0.001;
// This is an angle in radians, so the stub grows with the arc: at radius 50 it is about 0.5 long.
constexpr double kStubAngle = 0.01;

}  // namespace

// The angles are taken about the origin, so the points must be in the arc frame for the order to
// follow the arc.
int g5r_dim_sort_points_by_angle(Kit_tab<Kit_pnt>& points)
{
    std::vector<g5r_DimAnglePoint> keyed;
    keyed.reserve(points.size());
    for (const Kit_pnt& p : points)
        keyed.push_back({g5r_dim_vector_polar_angle(Kit_vec(p.x, p.y, 0.0)), p});
    std::stable_sort(keyed.begin(), keyed.end(), g5r_dim_angle_point_before);
    for (std::uint32_t i = 0; i < points.size(); ++i) points[i] = keyed[i].point;
    return 0;
}

int g5r_dim_arc_frame(const Kit_pnt& centre, const Kit_pnt& arrowPoint, int sense,
                      Kit_transfo& placement, Kit_transfo& inverse)
{
    const Kit_vec x(centre, arrowPoint);
    const Kit_vec normal = sense == 0 ? Kit_vec(-kZ) : kZ;
    // The x axis keeps its full length, which makes the arc's radius 1 in this frame. Sense 0
    // turns the normal over, so angles grow along the arc in either sense.
    placement = Kit_transfo(x, normal.Cross(x), normal, centre, 1.0);
    inverse = placement;
    if (!(x.Norm() > 1e-8) || inverse.invert() != 0) {
        inverse = Kit_transfo();
        return -1;
    }
    return 0;
}

int g5r_dim_arc_outside_box(const Kit_OrientedBox& box, const Kit_pnt& centre,
                            const Kit_pnt& farPoint, const Kit_pnt& arrowPoint, int sense,
                            Kit_tab<Kit_pnt>& result)
{
    result.clear();
    Kit_transfo arcFrame;
    Kit_transfo fromArc;
    if (g5r_dim_arc_frame(centre, arrowPoint, sense, arcFrame, fromArc) != 0) return 0;
    const Kit_pnt farLocal = Apply(fromArc, farPoint);
    // A far point on the centre has no angle; the limit is relative to the radius.
    if (farLocal.x * farLocal.x + farLocal.y * farLocal.y < 1e-9) return 0;
    Kit_transfo boxFrame;
    Kit_transfo toBox;
    // A flat box hides nothing.
    if (g5r_dim_oriented_box_frame(box, boxFrame, toBox) != 0) return 0;
    const double phi = g5r_dim_vector_polar_angle(Kit_vec(farLocal.x, farLocal.y, 0.0));
    // A far point that is no number makes no arc to cut.
    if (!std::isfinite(phi)) return 0;

    // Arc frame to box coordinates: the arc frame first.
    const Kit_transfo arcToBox = toBox * arcFrame;
    Kit_tab<Kit_pnt> crossings;
    g5r_dim_arc_box_crossings(0.0, phi, arcToBox, kCrossingStep, crossings);
    g5r_dim_sort_points_by_angle(crossings);
    const bool arrowInside = g5r_dim_in_unit_square(Apply(arcToBox, Kit_pnt(1.0, 0.0, 0.0))) != 0;

    if (crossings.size() == 0 && !arrowInside) return 0;
    result.push_back(Kit_pnt(1.0, 0.0, 0.0));
    // A terminator under the box keeps a stub, as a cut straight line does.
    if (arrowInside) result.push_back(OnUnitCircle(kStubAngle));
    result.append(crossings);
    // A far point under the box ends the list at the last crossing. With both ends clear and two
    // crossings the result is arrow, c1, c2, far: two visible pieces around the box.
    if (crossings.size() > 0 && g5r_dim_in_unit_square(Apply(toBox, farPoint)) == 0)
        result.push_back(farLocal);
    for (Kit_pnt& p : result) p = Apply(arcFrame, p);
    return static_cast<int>(result.size());
}

int g5r_dim_drop_arc_pieces_through_box(const Kit_OrientedBox& box, const Kit_pnt& centre,
                                        int sense, Kit_tab<Kit_pnt>& pairs)
{
    Kit_tab<Kit_pnt> gapPieces;
    // Odd indexes end a pair. With six points the gaps are 1 to 2 and 3 to 4; if the box meets
    // only the second, the list is cut to four points and the last piece goes.
    for (std::uint32_t end = 1; end + 1 < pairs.size(); end += 2) {
        // The gap runs from the end of one pair to the start of the next.
        if (g5r_dim_arc_outside_box(box, centre, pairs[end + 1], pairs[end], sense, gapPieces) !=
            0) {
            pairs.resize(end + 1);
            return 1;
        }
    }
    return 0;
}

int g5r_dim_extend_arc_to_box(const Kit_OrientedBox& box, const Kit_pnt& centre, Kit_pnt& farPoint,
                              const Kit_pnt& arrowPoint, int sense)
{
    Kit_transfo arcFrame;
    Kit_transfo fromArc;
    if (g5r_dim_arc_frame(centre, arrowPoint, sense, arcFrame, fromArc) != 0) return 0;
    const Kit_pnt farLocal = Apply(fromArc, farPoint);
    if (farLocal.x * farLocal.x + farLocal.y * farLocal.y < 1e-9) return 0;
    const double phi = g5r_dim_vector_polar_angle(Kit_vec(farLocal.x, farLocal.y, 0.0));
    Kit_tab<Kit_pnt> corners;
    g5r_dim_box_corners(box, corners);
    double reach = 0.0;
    for (const Kit_pnt& c : corners) {
        const Kit_pnt local = Apply(fromArc, c);
        reach = std::max(reach, g5r_dim_vector_polar_angle(Kit_vec(local.x, local.y, 0.0)));
    }
    // An arc that already reaches the furthest corner angle is left alone.
    if (!(reach > phi)) return 0;
    const double radius = (farPoint - centre).Norm();
    Kit_vec u(centre, arrowPoint);
    u.Normalize();
    const Kit_vec normal = sense == 0 ? Kit_vec(-kZ) : kZ;
    const Kit_vec v = normal.Cross(u);
    // The far point keeps its distance from the centre and only its angle changes. With centre
    // (0,0,0), arrow (10,0,0), sense 1, a far point at radius 10 and reach 0.8, it moves to about
    // (6.97, 7.17, 0).
    farPoint = centre + (u * std::cos(reach) + v * std::sin(reach)) * radius;
    return 1;
}
