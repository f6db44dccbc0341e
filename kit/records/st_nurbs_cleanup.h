#pragma once
// Evaluation of any surface reference through its NURBS form, and clean-ups
// of NURBS records: a huge surface with a straight first column reduced to
// degree 1 in u, and degenerate end spans of curves removed.

#include <cstdint>

#include "kit/records/st_surface_records.h"

// 0 with the point; -1 for a missing reference, -1001 when the surface
// cannot be converted. A rectangular trimmed surface evaluates its basis.
int st_surface_eval(const St_surface_entity* surface, double u, double v, St_coords* out);
bool st_surface_eval_ok(const St_surface_entity* surface, double u, double v, St_coords* out);
int st_nurbs_surface_first_column_straight(const St_bspline_surface* surface);
// A new two-row surface (first and last u rows) for a surface of more than
// 1000 distinct u knots, form other than 11, straight first column; else null.
St_bspline_surface* st_nurbs_surface_simplify_ruled(const St_bspline_surface* surface);
// The ruled simplification restricted to a box (u0, u1, v0, v1) into
// target: 0 when target holds the simplified surface cut to the box; 1 when
// it holds the simplified surface whole (the cut gave nothing) or a copy of
// the input (no simplification applies); -1 without input or target.
int st_nurbs_surface_simplify_into(const St_bspline_surface* surface, const double box[4],
                                   St_bspline_surface* target);
// Drops a first or last knot span shorter than the tolerance, keeping the
// curve's parameter range; control points and their weights move together.
void st_nurbs_curve_remove_short_end_spans(St_bspline_curve** curve, const double* tolerance);
