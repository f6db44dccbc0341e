// Surfaces bent about an axis (245) on the record road: the first child's
// NURBS form within the face's box, its control points bent as the direct
// road bends them (g5r_cgm_bend_point).
#pragma once

#include <cstdint>

#include "kit/records/st_surface_records.h"

class g5r_CgmReader;

// With the arguments of g5r_cgm_read_surface: 0 with a NURBS reference (or
// a trimmed surface over one when the child is bounded); 1 for a box that
// is not bounded (a bend is only known within its face), and, reported,
// for a record that does not read or holds non-finite values, a child
// missing, a child that bends or places, or one without a NURBS form.
int g5r_cgm_read_bent_surface(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                              double box[4], std::int32_t& type, std::int32_t knotBases[2],
                              std::int32_t boxFlags);
