// Face-trim operations on parameter boxes: the target box of a surface
// type, linear maps of 2D curve records between boxes, and the parameter
// plane.
#pragma once

#include <cstdint>

#include "kit/records/st_surface_records.h"

// Target box and u/v swap of the CGM surface type (a wrapper's is its
// carrier's, as its read gives it); the face box of 231 becomes the unit
// box. normalised: the read option of normalised surface parameters. 0.
int g5r_cgm_prepare_surface_range(double faceBox[4], double targetBox[4], std::int32_t& swap,
                                  std::int32_t surfaceType, bool normalised);

// Maps a 2D curve record's points from one box to another (u and v only):
// lines, polylines, conics (their sizes by the u scale), B-splines,
// polynomial curves (unless polynomials is false) and trimmed curves with
// their bases. Boxes of no extent leave it unchanged. Trimmed curves inside
// trimmed curves are followed a bounded depth.
void g5r_cgm_map_curve_to_box(St_curve_entity* curve, const double source[4],
                              const double target[4], bool polynomials = true);

// The degree-1 NURBS record (kind 236) that maps (u, v) to (u, v, 0) over
// the box; 0.
int g5r_cgm_new_parameter_plane(St_surface_entity* surface, double umin, double umax, double vmin,
                                double vmax);
