#pragma once
// Points on NURBS surface records back to their (u, v) by Newton steps, the
// surface's first derivatives, and the quadratic B-spline through planar
// points that honours their tangents.

#include <cstdint>

#include "kit/records/st_record_tables.h"
#include "kit/records/st_surface_records.h"

// The value of a parameter on a closed surface's seam: ambiguous.
constexpr double kStSeamParameter = 1e300;

// 0 with the point and both partial derivatives at (u, v) (clamped and
// handed back); 1 on failure (outputs zero).
int st_nurbs_surface_eval_derivs(const St_bspline_surface* surface, double* u, double* v,
                                 double point[3], double du[3], double dv[3]);
// A new table of dimension 2: (u, v) and (du, dv) of every point that
// projects; points that do not are left out.
St_point_samples* st_points_to_surface_parameters(const St_point_samples* table,
                                                  const St_bspline_surface* surface);
// In (x, y): where A + s dA meets B + t dB; the mid-point of AB when either
// direction runs along AB; null for parallel directions.
St_coords* st_tangent_lines_intersection(const St_coords* a, const St_coords* b,
                                         const St_cartesian_point* da,
                                         const St_cartesian_point* db);
// Degree 2 through n >= 2 planar points with tangents (kind 124 layout).
St_bspline_curve* st_tangent_points_to_quadratic_bspline(const St_point_samples* table);
