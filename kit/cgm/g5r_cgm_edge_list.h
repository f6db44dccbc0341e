// The decoder's edge list: the coedge items of a face (record road) or a
// loop (direct road), each found by its p-curve from a hint, with the range
// of the p-curve between its edge's vertices that the item holds.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/cgm/g5r_cgm_record_coedge.h"
#include "kit/records/st_curve_records.h"

// The parameter an item's range is unset with.
inline constexpr double g5r_kNoParameter = -1e50;

// What an item holds of its edge's range.
struct g5r_CgmEdgeRange {
    std::int32_t edge = -1;
    double start = g5r_kNoParameter;
    double end = g5r_kNoParameter;
    std::int32_t startSpan = 1;
    std::int32_t endSpan = 1;
    std::uint8_t startFound = 0;
    std::uint8_t endFound = 0;
    // 1 when the end counts from the start of its span, 0 for a value on
    // the curve's own knots.
    std::uint8_t startRelative = 1;
    std::uint8_t endRelative = 1;
};

// Index of the first item, from the hint on, whose p-curve is the key; the
// search starts at 0 when the hint is out of the list or its item holds
// another key. -1 when none.
int g5r_find_item_index(std::int32_t pcurve, int hint, const std::vector<g5r_CgmCoedgeItem>& items);

// The range of the p-curve's item: true when found (found set to true) and
// neither parameter lies within 1e-8 of g5r_kNoParameter. Not found: both
// parameters g5r_kNoParameter, found untouched.
bool g5r_cgm_find_edge_param_range(std::int32_t pcurve, int hint,
                                   const std::vector<g5r_CgmCoedgeItem>& items,
                                   g5r_CgmEdgeRange& range, bool& found);

// Bounds the p-curve's curve record by the range its item holds
// (g5r_cgm_build_bounded_curve, the ends sorted): true when bounded. edge
// takes the item's edge key when the item is found.
bool g5r_cgm_build_edge_curve_from_list(std::int32_t pcurve, St_curve_entity* curve, int hint,
                                        bool& found, std::int32_t& edge,
                                        const std::vector<g5r_CgmCoedgeItem>& items);
