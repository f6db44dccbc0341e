// Degenerate fins (155) of a loop: their p-curves run along a surface's
// pole between the fins around them, so their direction, and when their
// record holds no known equation their whole course, follows from the
// neighbours' meeting ends.
#include <cstddef>

#include "kit/cgm/g5r_cgm_geom_walk.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_line.h"

namespace {

// Ends this close in the parameter plane meet.
constexpr double kMeet = 0.001;

bool Meet(const Kit_pnt& a, const Kit_pnt& b) { return (a - b).Norm() <= kMeet; }

}  // namespace

void g5r_cgm_orient_degenerate_fins(std::vector<Kit_SmartPtr<Kit_Curve>>& pcurves,
                                    const std::vector<std::uint8_t>& senses,
                                    const std::vector<bool>& degenerate)
{
    const std::size_t n = pcurves.size();
    if (n < 2 || senses.size() != n || degenerate.size() != n) return;
    // The ends before any change: a reversal does not move its neighbours'.
    std::vector<Kit_pnt> starts(n), ends(n);
    for (std::size_t k = 0; k < n; ++k) {
        if (!pcurves[k]) continue;
        starts[k] = pcurves[k]->GetStartPoint();
        ends[k] = pcurves[k]->GetEndPoint();
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (!degenerate[k] || !pcurves[k]) continue;
        const std::size_t prev = (k + n - 1) % n, next = (k + 1) % n;
        const bool forward = senses[k] == 1;
        int turns = 0;
        if (degenerate[next]) {
            if (degenerate[prev] || !pcurves[prev]) continue;
            // Its end in the loop's direction meets the previous fin's.
            const Kit_pnt x = forward ? starts[k] : ends[k];
            if (!Meet(x, ends[prev]) && senses[prev] == 1) ++turns;
            if (!Meet(x, starts[prev]) && senses[prev] == 0) ++turns;
        } else {
            if (!pcurves[next]) continue;
            const Kit_pnt y = forward ? ends[k] : starts[k];
            if (!Meet(y, starts[next]) && senses[next] == 1) ++turns;
            if (!Meet(y, ends[next]) && senses[next] == 0) ++turns;
        }
        if (turns % 2 == 1) pcurves[k]->Reverse();
    }
}

bool g5r_cgm_bridge_degenerate_fins(std::vector<Kit_SmartPtr<Kit_Curve>>& pcurves,
                                    const std::vector<std::uint8_t>& senses,
                                    const std::vector<bool>& bridged)
{
    const std::size_t n = pcurves.size();
    if (senses.size() != n || bridged.size() != n) return false;
    for (std::size_t k = 0; k < n; ++k) {
        if (!bridged[k]) continue;
        const std::size_t prev = (k + n - 1) % n, next = (k + 1) % n;
        if (n < 3 || bridged[prev] || bridged[next] || !pcurves[prev] || !pcurves[next]) {
            return false;
        }
        // From where the previous fin leaves off to where the next begins,
        // in the loop's direction.
        const Kit_pnt from =
            senses[prev] == 1 ? pcurves[prev]->GetEndPoint() : pcurves[prev]->GetStartPoint();
        const Kit_pnt to =
            senses[next] == 1 ? pcurves[next]->GetStartPoint() : pcurves[next]->GetEndPoint();
        if ((to - from).Norm() <= 1e-12) return false;
        pcurves[k] = senses[k] == 1 ? Kit_SmartPtr<Kit_Curve>(Kit_Line::create(from, to))
                                    : Kit_SmartPtr<Kit_Curve>(Kit_Line::create(to, from));
        if (!pcurves[k]) return false;
    }
    return true;
}
