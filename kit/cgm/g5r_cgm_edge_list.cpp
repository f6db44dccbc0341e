/*
 * Looks up the coedge item of a p-curve and bounds the p-curve's curve record by the range that
 * item holds. The index search feeds the range lookup, which feeds the curve build, and the hint
 * passes through all three. Finding an item and having a usable range are reported apart, so an
 * edge key can come back even when no curve was bounded.
 */
#include "kit/cgm/g5r_cgm_edge_list.h"

#include <cmath>

#include "kit/cgm/g5r_cgm_record_params.h"

// With keys 5, 7, 5 and a search for 5, hint 2 returns 2, while hint 1 holds another key and
// returns 0. The hint thus chooses between items that share a p-curve.
int g5r_find_item_index(std::int32_t pcurve, int hint, const std::vector<g5r_CgmCoedgeItem>& items)
{
    const int count = static_cast<int>(items.size());
    int start = hint;
    if (start < 0 || start >= count || items[static_cast<std::size_t>(start)].pcurve != pcurve) {
        start = 0;
    }
    for (int i = start; i < count; ++i) {
        if (items[static_cast<std::size_t>(i)].pcurve == pcurve) return i;
    }
    return -1;
}

bool g5r_cgm_find_edge_param_range(std::int32_t pcurve, int hint,
                                   const std::vector<g5r_CgmCoedgeItem>& items,
                                   g5r_CgmEdgeRange& range, bool& found)
{
    const int index = g5r_find_item_index(pcurve, hint, items);
    if (index < 0) {
        // Only the two parameters are reset; the other fields keep what the caller had in them.
        range.start = range.end = g5r_kNoParameter;
        return false;
    }
    const g5r_CgmCoedgeItem& item = items[static_cast<std::size_t>(index)];
    range.edge = item.edge;
    range.start = item.start;
    range.end = item.end;
    range.startSpan = item.startSpan;
    range.endSpan = item.endSpan;
    range.startFound = item.startFound;
    range.endFound = item.endFound;
    range.startRelative = item.startRelative;
    range.endRelative = item.endRelative;
    found = true;
    // Doubles near -1e50 lie about 2e34 apart, so in effect this tests for equality.
    const auto unset = [](double p) { return std::fabs(p - g5r_kNoParameter) < 1e-8; };
    return !unset(range.start) && !unset(range.end);
}

bool g5r_cgm_build_edge_curve_from_list(std::int32_t pcurve, St_curve_entity* curve, int hint,
                                        bool& found, std::int32_t& edge,
                                        const std::vector<g5r_CgmCoedgeItem>& items)
{
    g5r_CgmEdgeRange range;
    const bool ranged = g5r_cgm_find_edge_param_range(pcurve, hint, items, range, found);
    // found is set on a hit and never cleared, so it must come in false; otherwise a miss would
    // put range's default -1 in edge.
    if (found) edge = range.edge;
    if (!ranged || curve == nullptr) return false;
    // Each end as its item gives it: from its span's start, or already on
    // the curve's knots.
    return g5r_cgm_build_bounded_curve(curve, range.start, range.startSpan,
                                       range.startRelative != 0, range.end, range.endSpan,
                                       range.endRelative != 0, true) == 1;
}
