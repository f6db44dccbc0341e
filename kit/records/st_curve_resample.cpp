/*
 * Makes the segments of a composite curve run head to tail, going from the second to the last and
 * reversing each one whose end, but not its start, meets the end of its predecessor.
 */
#include "kit/records/st_curve_resample.h"

#include <cmath>

#include "kit/records/st_composite.h"
#include "kit/records/st_curve_eval.h"

namespace {

// Each axis is tested on its own, so with tolerance 1 an offset of (0.9, 0.9) still meets.
bool Meet(const St_coords& a, const St_coords& b, double tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

}  // namespace

void st_curve_resample(St_composite_curve* composite, double tolerance)
{
    const int32_t n = st_composite_segment_count(composite);
    if (n < 2) return;
    for (int32_t i = 1; i < n; ++i) {
        const St_curve_entity* previous = st_composite_segment_curve(composite, i - 1);
        St_curve_entity* curve = st_composite_segment_curve(composite, i);
        // A missing curve also leaves its successor untested, for want of an end to join.
        if (!previous || !curve) continue;
        St_coords end, start, last;
        st_curve_end_point(previous, &end);
        st_curve_start_point(curve, &start);
        st_curve_end_point(curve, &last);
        // Reversing a segment that meets its neighbour neither way would
        // only move its gap to the other end.
        if (!Meet(start, end, tolerance) && Meet(last, end, tolerance))
            st_curve_entity_reverse(curve);
    }
}
