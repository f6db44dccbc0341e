// Arc and end-point helpers of the radial and angular V4 line layouts.

#include "kit/dim_builder/g5r_dim_arc_helpers.h"

#include <cmath>

#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/dim_builder/g5r_dim_v4_layout.h"
#include "kit/text/g5r_text_state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const Kit_vec kZ(0.0, 0.0, 1.0);

}  // namespace

Kit_pnt& g5r_dim_text_point_from_end(Kit_pnt& result, const g5r_V4Element& element,
                                     const Kit_vec& D, double& distance)
{
    g5r_DimV4ConstView e(element);
    distance = 0.0;
    if (!e.onLeader) {
        if (!e.textOffLine)
            distance = e.leaderLength;
        else
            distance = e.textShift;
    }
    result = e.lineEnd2 + D * distance;
    return result;
}

bool g5r_dim_side_code_is_two(const g5r_V4Element& element, double x)
{
    g5r_DimV4ConstView e(element);
    return (x < 0.0 ? e.sideCode1 : e.sideCode2) == 2;
}

Kit_pnt& g5r_dim_arc_point_at_length(Kit_pnt& result, const g5r_V4Element& element,
                                     const Kit_pnt& P, double s)
{
    g5r_DimV4ConstView e(element);
    Kit_vec u = P - e.arcCentre;
    u.Normalize();
    const double radius = (e.lineEnd1 - e.arcCentre).Norm();
    // A circle of no radius has only its centre.
    if (radius <= 1e-8) {
        result = e.arcCentre;
        return result;
    }
    const Kit_vec n = kZ.Cross(u);
    const double theta = s / radius;
    result = e.arcCentre + (u * std::cos(theta) + n * std::sin(theta)) * radius;
    return result;
}

int g5r_dim_arc_side(const Kit_pnt& M, const Kit_pnt& A, const Kit_pnt& B, const Kit_pnt& T)
{
    Kit_vec x = A - M;
    x.Normalize();
    const Kit_vec y = kZ.Cross(x);
    const double alpha = g5r_dim_polar_angle(M, x, y, B);
    const double beta = g5r_dim_polar_angle(M, x, y, T);
    if (beta < alpha) return 0;
    // The middle of the part of the circle outside the arc.
    if (beta < alpha / 2.0 + kPi) return 1;
    return -1;
}

Kit_pnt& g5r_dim_arc_text_point(Kit_pnt& result, const g5r_V4Element& element, int& side)
{
    g5r_DimV4ConstView e(element);
    // The leader length was scaled with the element; the arc length is
    // taken unscaled.
    const double sigma = g5r_drw_get_view_scale();
    const double length = sigma != 0.0 ? e.leaderLength / sigma : e.leaderLength;
    g5r_dim_arc_point_at_length(result, element, e.textPoint, length);
    side = g5r_dim_arc_side(e.arcCentre, e.lineEnd1, e.lineEnd2, result);
    return result;
}
