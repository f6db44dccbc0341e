// Ruled surfaces (243) on the record road: the two Hermite rails of the
// record become NURBS curves over the u range, moved along their rulings
// so that they stand at the ruling targets the box asks for.
#pragma once

#include <cstdint>

#include "kit/records/st_surface_records.h"

class g5r_CgmReader;

// Reads a 243 (or 240: first derivatives only) object into the surface
// reference (kind 213). box: u the rail
// range, v the ruling range, both rewritten; boxFlags bit 3 keeps a
// non-empty box v range as the ruling range. 0, or 1 for another type, a
// bad record (reported) or rails that cannot be converted.
int g5r_cgm_read_ruled_surface(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                               double box[4], std::int32_t boxFlags);
