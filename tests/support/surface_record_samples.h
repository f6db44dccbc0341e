// Surface records for tests, built on the heap: a select holding one
// record, released with st_free_entity(237, select).
#pragma once

#include <cstdint>

#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

namespace rivu_test {

St_kind_select* SurfaceSelect(std::int32_t kind, void* item);
// The extrusion (kind 211) of the line record from a to b along (0, 0, height).
St_kind_select* LineExtrusionRecord(const double a[3], const double b[3], double height);
// A straight NURBS curve record (kind 126) from a to b over [t0, t1]: a
// ruled surface's rail.
St_curve_entity* RailRecord(const double a[3], const double b[3], double t0 = 0, double t1 = 1);

}  // namespace rivu_test
