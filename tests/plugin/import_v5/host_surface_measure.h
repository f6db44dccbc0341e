// What an imported surface is in the host's own terms, for the comparison
// with CATIA's tessellation: its area over the region its trim loops bound,
// its box, and a point inside with the normal the host gives it there
// (mc_EvalSurfNormal: Su x Sv, turned round when the record is flagged
// reversed).
#pragma once

#include "platform/host/host_records.h"
#include "tests/plugin/import_v5/tessellation_yardstick.h"

namespace rivu_test {

// Lengths turned into millimetres by `millimetres` a host unit; the CATIA
// key is left for the caller.
SurfaceMeasure MeasureSurface(const ent& surface, double millimetres);

}  // namespace rivu_test
