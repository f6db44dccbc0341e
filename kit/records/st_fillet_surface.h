#pragma once
// Rolling-ball (fillet) surfaces from two rails and a centre curve: the
// common sampling of three polynomial curves (kind 151), the span count of
// the section arcs, the lofting of the arcs into a NURBS surface, the
// builders from polynomial curves (in chunks for long rails, joined in u and
// cleaned of their joint knots), and pairs of polynomial curves as
// compatible B-splines for ruled surfaces.

#include <cstdint>
#include <vector>

#include "kit/records/st_surface_records.h"

// Samples shared by the three curves: parameters, the expanded knot vector
// of the interpolation and the points of each curve (owned; release()).
struct St_rail_samples {
    int32_t degree = 0;
    std::vector<double> parameters;
    std::vector<double> knots;
    std::vector<St_coords*> points[3];
    void release();
};

// Over the whole first curve: degree from its largest coefficient count
// (3 raised to 4) less one, its segments' sample pattern. 0 for a null or
// invalid curve, else 1.
int st_polynomial_rails_sampling(const St_polynomial_curve* const curves[3], St_rail_samples* out);
// Over [t0, t1] cut at the breakpoints of `breaks` after `first`, in `spans`
// spans of degree - 2 steps with a half step inside each end. 0 for a null
// or invalid curve or a span count beyond what `breaks` holds.
int st_polynomial_rails_range_sampling(const St_polynomial_curve* const curves[3], double t0,
                                       double t1, int32_t first, int32_t spans, int32_t degree,
                                       const St_polynomial_curve* breaks, St_rail_samples* out);

// The section arcs' placement: with an angle reference not within 1e-8 of 0
// a section of angle q spans [window0 q / reference, window1 q / reference];
// else [0, q]. Sections from the ends whose radius is at most the threshold
// are reported through the end flags and parameters.
struct St_fillet_options {
    double angle_reference = 0.0;
    double window[2] = {0.0, 0.0};
    double radius_threshold = 0.0;
    // The range of the first rail to cover (a null box: all of it).
    const double* box = nullptr;
};
struct St_fillet_ends {
    int32_t flags[2] = {0, 0};
    double parameters[2] = {0.0, 0.0};
};

// Span count of the section arcs over the whole first rail (2 for a rail of
// more than 1000 segments); -1 when the curves cannot be sampled.
int32_t st_fillet_polynomial_spans(const St_polynomial_curve* rail1,
                                   const St_polynomial_curve* rail2,
                                   const St_polynomial_curve* centre,
                                   const St_fillet_options& options);

// The surface lofted through the degree-5 section arcs at the samples: u
// along the rails (their degree and knots), v along the arcs. A span count
// below 1 is computed. False (out left empty) when a curve cannot be
// evaluated or an interpolation fails.
bool st_fillet_nurbs_rails_to_nurbs_surface(const std::vector<double>& parameters,
                                            const std::vector<double>& knots, int32_t degree,
                                            const St_bspline_curve* rail1,
                                            const St_bspline_curve* rail2,
                                            const St_bspline_curve* centre, int32_t span_count,
                                            St_bspline_surface* out,
                                            const St_fillet_options& options, St_fillet_ends* ends);

// The rolling-ball surface of the rails A, B and centre E into an empty
// NURBS record (form 11); rails of more than 1400 segments are done in
// chunks of 500. 1, or 0 when nothing could be built.
int st_fillet_surface_to_bspline(const St_polynomial_curve* a, const St_polynomial_curve* b,
                                 const St_polynomial_curve* e, St_bspline_surface* out,
                                 const St_fillet_options& options, St_fillet_ends* ends);
int st_fillet_surface_to_bspline_chunked(const St_polynomial_curve* a, const St_polynomial_curve* b,
                                         const St_polynomial_curve* e, St_bspline_surface* out,
                                         const St_fillet_options& options, St_fillet_ends* ends);

// A fillet record (kind 244) as its rolling-ball NURBS surface: rails and
// centre are its three curves, which must be polynomial (kind 151); u is the
// rails' parameter over all their segments, v runs across the ball from 0 to
// the record's first value (its radius), as the face's parameter curves
// expect. Null when a curve is missing or not polynomial, or nothing could
// be built.
St_bspline_surface* st_fillet_record_to_bspline(const St_fillet_surface* fillet);

// Surfaces following each other in u with one v structure, joined into an
// empty record (the listed surfaces are released and the list cleared).
// False, nothing released, when they do not share degrees and v counts.
bool st_nurbs_surfaces_join_u(std::vector<St_bspline_surface*>* surfaces, St_bspline_surface* out);
// Every interior u knot of multiplicity 5 removed up to twice within the
// tolerance, column by column; with `check`, columns that come out unlike
// each other give a plain copy instead.
void st_nurbs_surface_remove_joint_knots(St_bspline_surface* out, const St_bspline_surface* in,
                                         const int32_t* check, const double* tolerance);

// Two polynomial curves as NURBS curves of one degree, one knot vector and
// one parametrisation over [t0, t1] of the first. 1, or 0 when a curve is
// missing or cannot be converted (outputs null).
int st_polynomial_curves_to_compatible_bsplines(const St_polynomial_curve* a,
                                                const St_polynomial_curve* b, double t0, double t1,
                                                St_bspline_curve** out_a, St_bspline_curve** out_b);
