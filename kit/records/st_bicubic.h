#pragma once
// Cubic splines through points (natural, clamped, periodic, Hermite) and
// bicubic Hermite interpolation of a grid of points into the patch-grid
// surface (kind 245).
//
// Points, tangents and derivatives are packed triples of doubles. A grid of
// a x b points is stored row by row: row i (parameter u) holds its b points
// along v. A spline segment i is x(t) = a + b s + c s^2 + d s^3 with
// s = t - t_i; its coefficients are written to out[i][coordinate][0..3].
// A bicubic patch per coordinate is four rows K[p][q] multiplying
// (u - u_i)^p (v - v_j)^q; patches are written to out[i (b - 1) + j][c][p].

#include <cstdint>

#include "kit/records/st_surface_records.h"

// The form follows the tangents: periodic when asked, else Hermite for a
// tangent at every point, clamped for 2, natural for none. 0, or -1 (no
// coefficients) for any other count, fewer than 2 points, parameters that do
// not increase, or a periodic system that is singular or too large.
int st_spline_interpolate(const double* points, int32_t n, const double* tangents, int32_t k,
                          const double* parameters, int periodic, double* const* const* out);
int st_spline_natural(const double* points, int32_t n, const double* parameters,
                      double* const* const* out);
// Tangents: the start tangent then the end tangent.
int st_spline_clamped(const double* points, int32_t n, const double* tangents,
                      const double* parameters, double* const* const* out);
// The last point is taken to coincide with the first.
int st_spline_periodic(const double* points, int32_t n, const double* parameters,
                       double* const* const* out);
int st_spline_hermite(const double* points, int32_t n, const double* tangents,
                      const double* parameters, double* const* const* out);

// Solves the tridiagonal system (sub[i] x[i-1] + diag[i] x[i] + sup[i] x[i+1]
// = rhs[i]) into out[i * stride]; false (out untouched) on a vanishing pivot.
bool st_tridiagonal_solve(const double* sub, const double* diag, const double* sup,
                          const double* rhs, int32_t size, double* out, int32_t stride);

// Derivative inputs: a count of at least a b 3 gives them at every node; a
// smaller count gives boundary tangents per grid line (first half the start
// tangents of every line, second half the end tangents); 0 none. Twists: at
// every node, the four corners as 12 doubles ((u0, v0), (u0, v1), (u1, v0),
// (u1, v1)), or none. Returns -1 always; the patches are filled for a grid of
// at least 2 x 2 points within the size limit.
int st_bicubic_interpolate_grid(const double* points, int32_t a, int32_t b, const double* u,
                                const double* v, const double* du, int32_t du_count,
                                const double* dv, int32_t dv_count, const double* twists,
                                int32_t twist_count, int u_periodic, int v_periodic,
                                double** const* const* out);

// Fills an empty kind-245 record from the grid (a - 1 patch rows, b - 1
// columns, break values with orders 4, 3 ... 3, 4) and widens it to the box
// (u first, v first, u last, v last). Returns -1; a grid of fewer than 2 x 2
// points, or beyond the size limit, leaves the record empty.
int st_patch_surface_from_grid(const double* points, int32_t a, int32_t b, const double* u,
                               const double* v, const double* du, int32_t du_count,
                               const double* dv, int32_t dv_count, const double* twists,
                               int32_t twist_count, const double box[4], int u_periodic,
                               int v_periodic, St_kind245* record);

// Moves each bound of the grid that lies strictly outside its range: the
// border patches start (or end) at the new value, their polynomials
// continued.
void st_bicubic_extend_range(St_kind245* record, double u_first, double u_last, double v_first,
                             double v_last);
// One coordinate's 4 x 4 coefficients re-expanded about an origin delta away
// in u (across the rows) or in v (within each row). 0.
int st_bicubic_shift_u(double* const* rows, double delta);
int st_bicubic_shift_v(double* const* rows, double delta);
