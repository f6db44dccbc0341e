// Linear extrusions (210) on the record road: the profile (the object's
// first child) bounded and turned into a NURBS curve over (0, 1), swept
// along the stored direction over the linear range.
#pragma once

#include <cstdint>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/records/st_surface_records.h"

class g5r_CgmReader;


// Reads a 210 object into the surface reference (kind 211). box: u the
// profile range, v the linear range, both rewritten. 0, or 1 for another
// type, a bad record (reported) or a profile that cannot be read or
// converted.
int g5r_cgm_read_extrusion(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                           double box[4]);
