#pragma once
// B-spline curve records of the implicit-knot kinds (121 quasi-uniform, 122
// piecewise Bezier, 123 one Bezier span), with knots (124) and rational
// (125) written into a NURBS curve record (126). The target is fresh: its
// arrays are made here. A source whose counts do not fit its kind leaves the
// target empty (count 0).

#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

void st_bspline_curve_121_to_nurbs(const St_bspline_curve* source, St_bspline_curve* target);
void st_bspline_curve_122_to_nurbs(const St_bspline_curve* source, St_bspline_curve* target);
void st_bspline_curve_123_to_nurbs(const St_bspline_curve* source, St_bspline_curve* target);
void st_bspline_curve_knots_to_nurbs(const St_bspline_curve* source, St_bspline_curve* target);
void st_rational_bspline_curve_to_nurbs(const St_bspline_curve* source, St_bspline_curve* target);
// The (N - d - 1) / d + 1 single-span pieces of a piecewise Bezier curve,
// each a new record sharing its first point's value with the previous
// piece's last. Empty for an inconsistent source.
int32_t st_bspline_curve_split_bezier(const St_bspline_curve* source, St_bspline_curve** pieces,
                                      int32_t capacity);

// The surface kinds: 231 (knots), 232 quasi-uniform, 233 piecewise Bezier,
// 234 one Bezier span, 235 rational quasi-uniform, into a NURBS surface
// (236). A source whose net or counts do not fit leaves the target empty.
#include "kit/records/st_surface_records.h"

void st_bspline_surface_knots_to_nurbs(const St_bspline_surface* source,
                                       St_bspline_surface* target);
void st_bspline_surface_232_to_nurbs(const St_bspline_surface* source, St_bspline_surface* target);
void st_bspline_surface_233_to_nurbs(const St_bspline_surface* source, St_bspline_surface* target);
void st_bspline_surface_234_to_nurbs(const St_bspline_surface* source, St_bspline_surface* target);
void st_rational_bspline_surface_to_nurbs(const St_bspline_surface* source,
                                          St_bspline_surface* target);
