#pragma once
// Parameter spaces of curve and surface records: natural ranges and boxes by
// kind, remapping of knots and trims, plane bounding boxes of parameter-space
// curves, straight NURBS curves reduced to lines.
//
// A box is (umin, umax, vmin, vmax); a range (start, end); a plane bounding
// box (xmin, xmax, ymin, ymax).

#include <cstdint>

#include "kit/records/st_surface_records.h"

// 0 and the range, or -1000 for a kind without one (outputs 0).
int st_curve_parameter_range(const St_curve_entity* curve, double* start, double* end);
bool st_curve_get_range(const St_curve_entity* curve, double* start, double* end);
// 0 and the box, -1000 for a kind without one, -1001 for a revolution
// without profile (outputs 0).
int st_surface_domain_status(const St_surface_entity* surface, double* umin, double* umax,
                             double* vmin, double* vmax);
bool st_surface_get_domain(const St_surface_entity* surface, double* umin, double* umax,
                           double* vmin, double* vmax);
// Remaps from the old box (default: the knots' own) to the new one (default
// (0, 1, 0, 1)); 0 when done, 1 when nothing was done: a kind without a
// rule, or an empty old range, which has no image.
int st_surface_set_domain(St_surface_entity* surface, const double* old_box, const double* new_box);
// The same for curves of kinds 124, 126 and 130 and ranges.
int st_bspline_curve_reparametrize(St_curve_entity* curve, const double* old_range,
                                   const double* new_range);
// Enlarges the box by the curve's x and y (control polygons of B-splines).
void st_curve_bounding_box(const St_curve_entity* curve, double box[4]);
// Resets the box to (1e8, -1e8, 1e8, -1e8), then enlarges it by every segment.
void st_composite_curve_bounding_box(const St_composite_curve* composite, double box[4]);
// A NURBS curve (kind 126) whose control points are all collinear becomes a
// two-point line over the same knots; true when rewritten. A rational curve
// with unequal weights is kept: the line would move its points along it.
bool st_nurbs_curve_simplify_to_line(St_curve_entity* curve, double tolerance);

// Fill an empty boundary with `count` skeleton segments (1 to 1000000):
// each a segment holding a surface curve (190) with one pcurve (140) whose
// definitional representation has one empty curve slot (kind 120, no item)
// for the reader to fill, in a "surface restreinte" / "Pcurve 2D" context of
// dimension 2. The outer form sets the composite's first int to -1, the
// restricted form its form int. False (nothing changed) for a count out of
// range or a boundary that already has segments.
bool st_build_pcurve_boundary(int32_t count, St_composite_curve_163* boundary);
bool st_build_restricted_surface_boundary(int32_t count, St_composite_curve_162* boundary);
