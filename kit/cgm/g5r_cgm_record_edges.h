// Edges and curves on surfaces on the record road: an edge (511) becomes
// one 3D curve record bounded by its vertices' parameters; a curve on a
// surface (191-193) or a p-curve (150-154, 160, 170) is read with the
// surface under it and placed in space. Curves on planes are placed by the
// plane's placement; on other surfaces the curve is the image of the p-curve
// on the surface (a NURBS curve), a trimmed surface evaluated through its
// NURBS form over its trims.
#pragma once

#include <cstdint>

#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

class g5r_CgmReader;

// Turns the range wanted by the caller (u0..u1) into limits by the p-curve
// type, widening the read box b0..b1 (box[0], box[1]) where a limit moves.
void g5r_cgm_update_curve_limits(std::int32_t type, double u0, double u1, double box[2],
                                 g5r_CgmCurveLimits& limits);

// Reads a curve on a surface or a p-curve into curve, with its surface into
// surface (surfaceType -1 when there is none, for a 3D curve) and the
// surface box of the curve's points. box is the caller's wanted range, and
// receives the range read. limits may be null. option 1 when a point on a
// curve is being read. 0, or 1 on failure (nothing left in the outputs).
int g5r_cgm_read_pcurve_and_surface(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve,
                                    St_surface_entity* surface, std::int32_t& surfaceType,
                                    double surfaceBox[4], double box[4], g5r_CgmCurveLimits* limits,
                                    int option);

// Reads a curve on a surface (or a p-curve) as a 3D curve into curve; with
// start and end given, only the surface points at the curve's ends are
// written there. 0, or non-zero on failure.
int g5r_cgm_read_surface_curve(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve,
                               double box[4], g5r_CgmCurveLimits* limits, St_coords* start,
                               St_coords* end, int option);

// A trimmed surface (221) as a NURBS surface (236) over its trims into out
// (what it held released), u and v in the trimmed surface's order (the
// cylinder converts with them transposed). False when it does not convert.
bool g5r_cgm_trimmed_surface_to_nurbs(const St_surface_entity* trimmed, St_surface_entity* out);

// The edge's 3D curve, bounded by its vertices; 0, or 1 when the object is
// not an edge or none of its curves reads.
int g5r_cgm_read_edge(g5r_CgmReader& reader, std::int32_t key, St_curve_entity* curve);
