#include "kit/cgm/g5r_cgm_geom_nurbs.h"

#include <cmath>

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
