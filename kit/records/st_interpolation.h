#pragma once
// B-spline interpolation through sample points: the process-wide work
// matrices, parameters and knot vectors, the collocation matrix and its
// inverse, and the sample sets of lines, polylines and circular arcs.

#include <cstdint>
#include <vector>

#include "kit/records/st_curve_records.h"

// Two square work matrices that only grow; `threshold` is kept for the
// constructions that lower it for one call.
struct St_approx_context {
    int32_t size = 0;
    std::vector<double> b_values;
    std::vector<double> a_values;
    std::vector<double*> matrix_b;
    std::vector<double*> matrix_a;
    double threshold = 1e-7;
};

// A new context of the size replaces (and releases) the current one.
St_approx_context* st_approx_context_new(int32_t size);
// The current context grown to at least the size; null for a size below 1
// or beyond what the layer accepts.
St_approx_context* st_approx_context_reserve(int32_t size);
// The leading n x n block zeroed; its rows stay owned by the context.
double** st_approx_context_matrix_a(int32_t n);
double** st_approx_context_matrix_b(int32_t n);
void st_approx_context_free();

// Chord-length parameters 0 .. 1; status 1, or -1 (empty result) when the
// points have no length to share out.
std::vector<double> st_chord_length_parameters(St_coords* const* points, int32_t n,
                                               int32_t* status);
// As above with a given total length (the chords' sum when 0 or less); a
// closed set gets one more parameter, 1, for the closing point.
std::vector<double> st_chord_length_parameters_ex(St_coords* const* points, int32_t n,
                                                  double length, bool closed, int32_t* status);
// Expanded knot vector of m + p + 1 values by averaging the parameters.
std::vector<double> st_averaged_knots(const std::vector<double>& parameters, int32_t p,
                                      int32_t* status);
// The i-th basis function of degree p at t over the knots u[0..m].
double st_basis_function(int32_t i, double t, int32_t p, const double* u, int32_t m);

// Gauss-Jordan inversion with row exchanges: 1 with the inverse written, 0
// for a singular matrix. The input is left as it was.
int st_gauss_jordan_invert(double* const* a, int32_t n, double* const* inverse);
int st_invert_matrix(double* const* inverse, double* const* a, int32_t n);
// The inverse of the collocation matrix of the parameters over the knots,
// held in the context. Status 1, or -1 with null for a singular matrix.
double** st_interpolation_inverse(int32_t n, int32_t p, const std::vector<double>& parameters,
                                  const std::vector<double>& knots, int32_t* status);
// Degree p curve with control points inverse x points; knots of multiplicity 1.
St_bspline_curve* st_nurbs_from_samples(St_coords* const* points, int32_t n, int32_t p,
                                        const std::vector<double>& knots,
                                        const double* const* inverse);
// Merges equal knot values (within 1e-8) into multiplicities.
void st_compact_knots(St_bspline_curve* curve, int32_t p);
void st_free_sample_points(std::vector<St_coords*>& points);
// Degree p (at most n - 1) interpolant of the points; null with status -1
// when there is none.
St_bspline_curve* st_bspline_interpolate_points(St_coords* const* points, int32_t n, int32_t p,
                                                int32_t* status);
// Interpolant of degree p through the points at the parameters over the
// expanded knots, solved on the band of the system (no dense inverse);
// weights 1. Null when the system is singular or sizes disagree.
St_bspline_curve* st_interpolate_samples(const std::vector<St_coords*>& points,
                                         const std::vector<double>& parameters,
                                         const std::vector<double>& knots, int32_t p);

// Sample sets of conic arcs: span count from the size and the angle range,
// the degree-5 knot vector and the 3n + 3 sample parameters.
void st_conic_span_count(double size, double a, double b, int32_t* count);
std::vector<double> st_conic_knots(int32_t n, double a, double b, int32_t m, double scale);
std::vector<double> st_conic_sample_parameters(int32_t n, double a, double b, double scale);
// A span count of -1 is computed; 0 for a null record, else 1.
int st_circle_sampling(const St_conic* circle, int32_t* span_count, double a, double b,
                       double scale, std::vector<double>* parameters, std::vector<double>* knots);
int st_ellipse_sampling(double a, double b, double scale, std::vector<double>* parameters,
                        std::vector<double>* knots, const St_conic* ellipse, int32_t* span_count);
std::vector<St_coords*> st_circle_sample_points(const St_conic* circle,
                                                const std::vector<double>& parameters,
                                                double scale);
std::vector<St_coords*> st_ellipse_sample_points(const St_conic* ellipse,
                                                 const std::vector<double>& parameters,
                                                 double scale);

// Exact degree-1 forms.
void st_line_to_bspline(const St_line* line, St_bspline_curve* curve);
// A new degree-1 NURBS record of the straight piece from a to b.
St_bspline_curve* st_straight_nurbs_curve(const St_coords& a, const St_coords& b);
void st_polyline_to_bspline(const St_polyline* polyline, St_bspline_curve* curve);
// Degree-5 interpolants of circle and ellipse arcs between the trims (pairs
// for the circle, the first entries for the ellipse); null for a null curve.
St_bspline_curve* st_conic_arc_to_bspline(const St_conic* circle, int32_t* span_count, double scale,
                                          const St_trim_value* trim1, const St_trim_value* trim2);
St_bspline_curve* st_ellipse_arc_to_bspline(const St_conic* ellipse, int32_t* span_count,
                                            double scale, const St_trim_value* trim1,
                                            const St_trim_value* trim2);
// Angle in [0, 2pi) of a point about a circle's centre.
double st_circle_point_angle(const St_coords* point, const St_conic* circle);
