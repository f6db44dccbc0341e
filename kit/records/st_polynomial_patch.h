#pragma once
// Power-basis polynomials to Bezier form: a polynomial curve (kind 151) as a
// kit NURBS curve, one bi-polynomial patch as its Bezier net, and the grid of
// polynomial patches (kind 245) as a B-spline surface.

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/records/st_surface_records.h"

class Kit_NurbsCurve;

// One Bezier piece per segment, joined end to end (a later segment's first
// point is taken to be the previous one's last); knots the first segment's
// start and every segment's end. Segments not on [i, i + 1] are rescaled to
// a unit interval unless `unit` says they already are. 0; `out` is empty
// when the curve is invalid or its knots do not increase.
int st_polynomial_curve_convert(const St_polynomial_curve* curve, Kit_SmartPtr<Kit_NurbsCurve>& out,
                                int32_t unit);

// The Bezier net (m + 1 rows of n + 1 points, net[i][j] three doubles) of
// the patch sum c[i][j] (u - u0)^i (v - v0)^j over [u0, u1] x [v0, v1].
// False, net untouched, for degrees outside 0 to 63 or an empty range.
bool st_polynomial_patch_to_bezier(double* const* const* net, int32_t m, int32_t n,
                                   const double* const* x, const double* const* y,
                                   const double* const* z, int32_t* rows, int32_t* columns,
                                   const double* u0, const double* u1, const double* v0,
                                   const double* v1);

// The grid as one B-spline surface with knots (kind 231 layout, into an
// empty record): the patches' Bezier nets sharing their borders, degrees the
// largest coefficient counts less one. False (record left empty) for a grid
// that is incomplete or whose patch ranges do not increase.
bool st_kind245_to_bspline_knots(const St_kind245* grid, St_bspline_surface* out);
// The same as a NURBS surface record (kind 236).
bool st_kind245_to_nurbs(const St_kind245* grid, St_bspline_surface* out);
// Fills the grid's break values and orders when they are absent.
void st_kind245_fill_knots(St_kind245* grid);
