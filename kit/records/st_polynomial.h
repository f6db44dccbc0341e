#pragma once
// Polynomial curves (kind 151): evaluation, their B-spline forms (exact by
// Bezier pieces, or interpolated), and the cubic spline through points.

#include <cstdint>
#include <vector>

#include "kit/records/st_curve_records.h"

// A new segment with n zero coefficients per coordinate over [start, end].
St_polynomial_segment* st_new_polynomial_segment(int32_t n, double start, double end);
// The largest coefficient count over the segments (the curve must be valid).
int32_t st_polynomial_largest_count(const St_polynomial_curve* curve);
// True when every segment exists with coefficient arrays of 1 to 64 values.
bool st_polynomial_curve_is_valid(const St_polynomial_curve* curve);

// Point at t clamped to the curve's range; with a segment index below the
// count the parameter is taken relative to that segment's start. False for
// an invalid curve.
bool st_polynomial_curve_eval_point(const St_polynomial_curve* curve, double t, St_coords* point,
                                    int32_t segment);
// Fills the record with the exact B-spline form: degree p = largest
// coefficient count - 1, one Bezier piece per segment (each segment rebased
// onto [0, 1] unless keep_ranges), knots 0, 1, ..., segment count with
// multiplicities p + 1, p, ..., p + 1. False for an invalid curve.
bool st_polynomial_curve_to_bspline(const St_polynomial_curve* curve, St_bspline_curve* record,
                                    int32_t keep_ranges);
bool st_polynomial_curve_to_bspline_default(const St_polynomial_curve* curve,
                                            St_bspline_curve* record);
// A new record interpolating samples of the curve (degree from the largest
// coefficient count, at least 3); null for an invalid curve.
St_bspline_curve* st_polynomial_curve_interpolate_bspline(St_polynomial_curve* curve);

// The cubic spline through the points parametrised by chord length (the
// total length L, or the chords' sum when L <= 0): natural ends when open,
// periodic when closed. Status 0, or -1 with null when the points do not
// make a solvable system (too few, coincident neighbours, singular).
St_polynomial_curve* st_cubic_spline_through_points(St_coords* const* points, int32_t n,
                                                    double length, bool closed, int32_t* status);

// A curve through the points within the tolerance: points closer than it
// (at most 1e-3) to the last one kept are merged, and the cubic spline runs
// through the rest, periodic when the last point comes back to the first.
// Null when fewer than 2 (3 when closed) distinct points remain or the
// spline cannot be solved.
St_polynomial_curve* st_bspline_approximate_points(St_coords* const* points, int32_t count,
                                                   double tolerance);

// A Bezier piece (degree n, n + 1 points) as a power-basis segment over
// [0, 1]; false for an invalid piece.
bool st_bezier_to_power_segment(const St_bspline_curve* bezier, St_polynomial_segment** segment);
// A piecewise Bezier curve (kind 122 layout) as a polynomial curve of one
// segment per piece over [i, i + 1]; false when the counts do not fit.
bool st_bspline_to_polynomial_curve(const St_bspline_curve* curve, St_polynomial_curve* out);
// The trimmed curve of the polynomial curve's exact B-spline form with the
// segments' own parameters as knots and both ends as trims; 1 when the
// curve closes, else 0 (also when it cannot be converted).
int st_polynomial_curve_to_curve_entity(const St_polynomial_curve* curve, St_trimmed_curve* trimmed,
                                        int32_t keep_ranges);
// Exchanges x and y of a parameter-space curve in place: lines, polylines,
// conics (their frame mirrored, the parametrisation kept), the B-spline kinds
// 121-126, pairs, trimmed, polynomial and composite curves (160). 1 for a
// kind it does not handle.
int st_curve_swap_uv(St_curve_entity* curve);
// The same on every segment; 1 as soon as a segment gives 1.
int st_composite_curve_swap_uv(St_composite_curve* composite);

// The control points of the exact form alone (no knots or weights).
bool st_polynomial_curve_to_bezier_points(const St_polynomial_curve* curve,
                                          St_bspline_curve* record, int32_t keep_ranges);
bool st_polynomial_curve_to_bezier_points_default(const St_polynomial_curve* curve,
                                                  St_bspline_curve* record);
// The power-to-Bezier matrix of degree n and its application to a row.
void st_polynomial_bezier_matrix(double* const* matrix, int32_t n);
void st_polynomial_bezier_apply(int32_t n, double* coefficients, const double* const* matrix);
// The breakpoint indexes (0 to segment count) covering [t0, t1]; both -1 for
// the whole curve.
void st_polynomial_segment_range(const St_polynomial_curve* curve, double t0, double t1,
                                 int32_t* first, int32_t* last);
// t0 (degree + 1 times), the breakpoints after the first index (degree - 2
// times each, span count - 1 of them), t1 (degree + 1 times).
std::vector<double> st_polynomial_range_knots(const St_polynomial_curve* curve, int32_t degree,
                                              double t0, double t1, int32_t first,
                                              int32_t span_count);
// A new polynomial curve of `count` segments of the source from `first`
// (cut to what the source holds), each with `coefficients` values per
// coordinate; null when nothing is left.
St_polynomial_curve* st_polynomial_curve_extract(int32_t* count, const St_polynomial_curve* source,
                                                 int32_t first, int32_t coefficients);

// The sample set of the interpolated conversion: degree from the largest
// coefficient count (3 raised to 4), the range start, half a step in, each
// segment's inner step points and the end; the matching knots. 0 for an
// invalid curve, else 1.
int st_polynomial_sampling(const St_polynomial_curve* curve, int32_t* degree,
                           std::vector<double>* knots, std::vector<double>* parameters);
// New points of the curve at parameter / scale, each on the segment its
// place in the sample set gives.
std::vector<St_coords*> st_polynomial_curve_sample_points(double scale,
                                                          const std::vector<double>& parameters,
                                                          const St_polynomial_curve* curve,
                                                          int32_t degree);
