// Extrusions (210) and surfaces of revolution (211) on the record road:
// the profile (the object's first child) bounded and turned into a NURBS
// curve over (0, 1), swept along the stored direction over the linear
// range or turned about the stored axis.
#pragma once

#include <cstdint>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

class g5r_CgmReader;

// Reads a 210 object into the surface reference (kind 211). box: u the
// profile range, v the linear range, both rewritten. 0, or 1 for another
// type, a bad record (reported) or a profile that cannot be read or
// converted.
int g5r_cgm_read_extrusion(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                           double box[4]);
// Reads a 211 object into the surface reference: a trimmed surface (kind
// 221) over a surface of revolution (212) of its profile, child 0, turned
// into a NURBS curve over (0, 1). box: u the profile range, v the angle
// range (0, 2 pi k), both rewritten. 0, or 1 for another type, a bad record,
// a zero turn scale (reported) or a profile that cannot be read or converted.
int g5r_cgm_read_revolution(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                            double box[4]);

// A swept profile as a new NURBS record, or null when it converts to none
// (a profile that already is one may hand its record over: it is then left
// empty).
St_bspline_curve* g5r_cgm_profile_to_nurbs(St_curve_entity* curve);
// Knots mapped linearly onto (0, 1); a range of no width stays.
void g5r_cgm_normalise_knots(St_bspline_curve* nurbs);
