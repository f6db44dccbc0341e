// Whether a CGM surface object is, under its wrappers, a cylinder, cone,
// sphere, torus or surface of revolution, and where its axis lies: read
// straight from the stream without building the surface.
#pragma once

#include <cstdint>

#include "kit/records/st_curve_records.h"

class g5r_CgmReader;

// Walks the wrappers (212, 214, 215, 241, 242, 244, 247, 251) down to the
// analytic object; type receives the code of the object recognised. The
// axis line gets its two points and its direction (the unit vector from the
// first point to the second, with a magnitude as each type says), origin the
// object's origin. 0 when recognised, and for a 251 with no child (nothing
// touched); 1 otherwise (the axis line untouched).
int g5r_cgm_recognise_analytic_surface(g5r_CgmReader& reader, std::int32_t key, std::uint32_t& type,
                                       St_line* axis, double origin[3]);

// The per-type readers; 0, or 1 when the record cannot be read (the axis
// line untouched).
int g5r_cgm_axis_of_cylinder(g5r_CgmReader& reader, std::int32_t key, St_line* axis,
                             double origin[3]);
int g5r_cgm_axis_of_cone(g5r_CgmReader& reader, std::int32_t key, St_line* axis, double origin[3]);
int g5r_cgm_axis_of_sphere(g5r_CgmReader& reader, std::int32_t key, St_line* axis,
                           double origin[3]);
int g5r_cgm_axis_of_torus(g5r_CgmReader& reader, std::int32_t key, St_line* axis, double origin[3]);
int g5r_cgm_axis_of_revolution(g5r_CgmReader& reader, std::int32_t key, St_line* axis,
                               double origin[3]);
