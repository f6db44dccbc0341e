// Fillet surfaces (216) on the record road: three quintic Hermite curves
// over shared breakpoints (the two rails and the centre of the rolling
// ball) and two fillet values, kept as a fillet record (kind 244) whose
// NURBS form the record layer's fillet conversion builds.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/records/st_surface_records.h"

class g5r_CgmReader;

// Reads a 216 object into the surface reference (kind 244). box: the
// caller's range, its u range fitted to the breakpoints (bit 0 of boxFlags
// opens it first), its v range widened by 0.1 when boxFlags is above 3. 0,
// or 1 for another type or a bad record (reported on the reader).
int g5r_cgm_read_fillet_surface(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                                double box[4], std::int32_t boxFlags);
