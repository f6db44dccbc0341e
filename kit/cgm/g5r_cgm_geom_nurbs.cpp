#include "kit/cgm/g5r_cgm_geom_nurbs.h"

#include <cmath>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/curves/kit_nurbscurve.h"

bool g5r_cgm_expand_knots(const std::vector<double>& knots,
                          const std::vector<std::int32_t>& multiplicities, std::int32_t degree,
                          std::int64_t pointCount, Kit_tab<double>& out, std::string& why)
{
    if (degree < 1 || degree > 25) {
        why = "degree " + std::to_string(degree) + " outside 1..25";
        return false;
    }
    if (knots.size() < 2 || knots.size() != multiplicities.size()) {
        why = "knots and multiplicities do not pair";
        return false;
    }
    const std::int64_t wanted = pointCount + degree + 1;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < knots.size(); ++i) {
        const std::int32_t m = multiplicities[i];
        if (!std::isfinite(knots[i]) || (i > 0 && !(knots[i] > knots[i - 1]))) {
            why = "knots not finite and increasing";
            return false;
        }
        if (m < 1 || m > degree + 1) {
            why = "multiplicity " + std::to_string(m) + " outside 1..degree+1";
            return false;
        }
        total += m;
        if (total > wanted) break;
    }
    if (total != wanted) {
        why = "knot count does not match " + std::to_string(pointCount) + " points";
        return false;
    }
    out = Kit_tab<double>();
    for (std::size_t i = 0; i < knots.size(); ++i) {
        for (std::int32_t k = 0; k < multiplicities[i]; ++k) out.push_back(knots[i]);
    }
    return true;
}

Kit_SmartPtr<Kit_Curve> g5r_cgm_hermite_curve(const g5r_CgmHermite& in, std::string& why)
{
    const std::size_t n = in.nodes.size();
    const int dimensions = in.dimension == 3 ? 3 : 2;
    bool sized = n >= 2;
    for (int c = 0; c < dimensions; ++c) {
        sized =
            sized && in.value[c].size() == n && in.first[c].size() == n && in.second[c].size() == n;
    }
    if (!sized) {
        why = "spline of fewer than two nodes or short of values";
        return {};
    }
    Kit_tab<double> knots;
    Kit_tab<Kit_pnt> points;
    auto at = [&](const std::vector<double>* values, std::size_t i) {
        return Kit_pnt(values[0][i], values[1][i], in.dimension == 3 ? values[2][i] : 0.0);
    };
    for (int k = 0; k < 6; ++k) knots.push_back(in.nodes[0]);
    points.push_back(at(in.value, 0));
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double h = in.nodes[i + 1] - in.nodes[i];
        if (!(h > 0) || !std::isfinite(h)) {
            why = "spline nodes not increasing";
            return {};
        }
        const Kit_pnt p0 = at(in.value, i), p1 = at(in.value, i + 1);
        const Kit_vec d0 = at(in.first, i), d1 = at(in.first, i + 1);
        const Kit_vec s0 = at(in.second, i), s1 = at(in.second, i + 1);
        points.push_back(p0 + d0 * (h / 5));
        points.push_back(p0 + d0 * (2 * h / 5) + s0 * (h * h / 20));
        points.push_back(p1 - d1 * (2 * h / 5) + s1 * (h * h / 20));
        points.push_back(p1 - d1 * (h / 5));
        points.push_back(p1);
        for (int k = 0; k < (i + 2 == n ? 6 : 5); ++k) knots.push_back(in.nodes[i + 1]);
    }
    for (const Kit_pnt& p : points) {
        if (!std::isfinite(p.x + p.y + p.z)) {
            why = "spline values not finite";
            return {};
        }
    }
    Kit_tab<double> none;
    Kit_SmartPtr<Kit_NurbsCurve> curve = Kit_NurbsCurve::createFromData(5, knots, points, none);
    if (!curve) why = "spline refused by the kit";
    return curve;
}
