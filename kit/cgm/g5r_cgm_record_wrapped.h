// Surfaces that wrap another surface object (their first child) on the
// record road: references and copies (212, 214, 242, 244, 247), the
// surface kept with its fillet support (241), composites of surfaces and
// curves (251) and offset surfaces (215).
#pragma once

#include <cstdint>

#include "kit/records/st_surface_records.h"

class g5r_CgmReader;

// Whether the surface reader hands this type to g5r_cgm_read_wrapped_surface.
bool g5r_cgm_is_wrapped_surface(std::int32_t type);

// Reads the wrapper object and the surface it wraps into the reference, with
// the arguments of g5r_cgm_read_surface. type receives the code the wrapped
// surface's reader left (215 and 251 as they say); 0, or 1 when the wrapper
// lacks the child it needs, the wrapped surface does not read, wrappers nest
// too deep, or an offset's basis has no NURBS form.
int g5r_cgm_read_wrapped_surface(g5r_CgmReader& reader, std::int32_t key,
                                 St_surface_entity* surface, double box[4], std::int32_t& type,
                                 std::int32_t knotBases[2], std::int32_t boxFlags);
