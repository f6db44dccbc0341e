#pragma once
// What the record layer asks of the NURBS approximation library for offset
// surface records (kind 240). The library sits above this folder and
// registers its entry here when it is linked; without it an offset surface
// record has no NURBS form.

#include <cstdint>

#include "kit/records/st_surface_records.h"

struct St_OffsetApproximationState {
    // The offset's NURBS record, within the box of its basis when one is
    // given, into *result (left null when nothing comes). 0 with a result.
    int (*offset_surface)(const St_offset_surface* offset, const double* box,
                          St_bspline_surface** result) = nullptr;
    void reset() { *this = St_OffsetApproximationState(); }
};

// Process-wide: the registered approximation.
St_OffsetApproximationState& st_offset_approximation();

// The offset surface record as a new NURBS record through the registered
// approximation; null for a distance below 1e-10, no approximation
// registered, offsets nested too deep (a cycle of records), or no result.
St_bspline_surface* st_offset_surface_to_bspline(const St_offset_surface* offset,
                                                 const double* box);

// Counts one more offset conversion in progress for as long as it lives.
// Offset conversions leave the record layer (for the kernel or the library)
// and come back, outside the dispatchers' own depth counts; ok() is false
// past 64 nested ones, and for every later one until the outermost ends.
class St_OffsetNesting {
public:
    St_OffsetNesting();
    ~St_OffsetNesting();
    St_OffsetNesting(const St_OffsetNesting&) = delete;
    St_OffsetNesting& operator=(const St_OffsetNesting&) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok;
};
