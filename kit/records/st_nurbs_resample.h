#pragma once
// Resampled conversions of NURBS curve records: the restriction of a curve
// to a parameter range and its polyline. They sample the curve and
// interpolate a non-rational B-spline of degree at least 5 whose inner knots
// have multiplicity degree - 2.

#include <cstdint>
#include <vector>

#include "kit/records/st_curve_records.h"

// The distinct-knot indexes bounding [t0, t1]; both -1 for the whole curve.
void st_nurbs_curve_knot_range(double t0, double t1, const St_bspline_curve* curve, int32_t* first,
                               int32_t* last);
// Narrows the index range when sample points at an end coincide (closer
// than 1e-5); true when it did.
bool st_sample_ends_coincide(int32_t degree, const std::vector<St_coords*>& points, int32_t* first,
                             int32_t* last);
// Sample parameters and knot vector over [t0, t1] cut at the curve's knots
// between the indexes; 0 for an invalid curve, else 1.
int st_nurbs_curve_range_sampling(const St_bspline_curve* curve, double t0, double t1,
                                  int32_t first, int32_t last, int32_t degree,
                                  std::vector<double>* parameters, std::vector<double>* knots);
// New coordinates records of the curve at the parameters (empty for an
// invalid curve).
std::vector<St_coords*> st_nurbs_curve_points_at(const St_bspline_curve* curve,
                                                 const std::vector<double>& parameters);
// The part of the curve over [t0, t1] (clamped to the curve's range) as a
// new record; a copy for the whole range of a non-rational curve. Null for
// an invalid curve or a range that collapses.
St_bspline_curve* st_nurbs_curve_cut_range(const St_bspline_curve* curve, double t0, double t1);

// Whole-curve sampling for degree p: every knot span cut into `sub_spans`
// pieces of p - 1 steps; parameters: the first knot, half a step in, the
// inner step points, the last knot; knots: the ends p + 1 times, the piece
// ends p - 2 times. Empty for an invalid curve or sizes out of range.
std::vector<double> st_nurbs_curve_sample_parameters(const St_bspline_curve* curve, int32_t degree,
                                                     int32_t sub_spans);
std::vector<double> st_nurbs_curve_sample_knots(const St_bspline_curve* curve, int32_t degree,
                                                int32_t sub_spans);
// Both, for degree max(curve degree, 5); a straight segment (degree 1, two
// knots) keeps degree 1 and its two ends. 0 for an invalid curve, else 1.
int st_nurbs_curve_sampling(const St_bspline_curve* curve, int32_t sub_spans,
                            std::vector<double>* parameters, std::vector<double>* knots,
                            int32_t* degree);
// A polyline (kind 101): the control points of a degree-1 curve (with its
// header), else the range samples over the whole curve. Null for an invalid
// curve.
St_polyline* st_nurbs_curve_to_polyline(const St_bspline_curve* curve);

// Parameter-space curves: `spans` equal spans of degree - 2 steps over
// [t0, t1]: t0, t0 + g/2, the step points, t1 - g/2, t1; and the matching
// knots (ends degree + 1 times, span ends degree - 2 times). Empty for sizes
// out of range.
std::vector<double> st_pcurve_sample_parameters(double t0, double t1, int32_t spans = 25,
                                                int32_t degree = 5);
std::vector<double> st_pcurve_sample_knots(double t0, double t1, int32_t spans = 25,
                                           int32_t degree = 5);
// Both over the curve's knot range; 0 for an invalid curve, else 1.
int st_pcurve_sampling(const St_bspline_curve* curve, int32_t spans, int32_t degree,
                       std::vector<double>* parameters, std::vector<double>* knots);
struct St_bspline_surface;
// A curve in a surface's parameters (x, y as u, v) carried onto the surface:
// degree 5 through 78 surface points (25 spans), weights 1. Null for an
// invalid curve or surface, or when a point or the interpolation fails.
St_bspline_curve* st_pcurve_to_space_bspline(const St_bspline_curve* curve,
                                             const St_bspline_surface* surface);
