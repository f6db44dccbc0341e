#pragma once
// Populated records of every copyable kind, each sub-record filled, for the
// copy and release tests.

#include <cstdint>

#include "kit/records/st_topology_records.h"

St_curve_entity* SampleCurveRef();
St_surface_entity* SampleSurfaceRef();
St_axis2_placement_3d* SamplePlacement();
// A populated record of the kind; null for a kind without a sample.
void* SampleRecord(int32_t kind);
