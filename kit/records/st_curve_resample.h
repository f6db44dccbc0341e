#pragma once
// Chain order of a composite curve's segments.

#include "kit/records/st_curve_records.h"

// Walks the segments in order and reverses, in place, each one whose start
// misses the previous segment's end while its own end meets it (x and y
// within the tolerance); a segment that meets it neither way is left as it
// runs. Fewer than two segments: unchanged.
void st_curve_resample(St_composite_curve* composite, double tolerance);
