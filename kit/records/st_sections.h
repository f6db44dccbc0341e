#pragma once
// Circular sections of a rolling-ball blend between two rails around a
// centre curve, and the sample set of a parameter-space curve.

#include <cstdint>
#include <vector>

#include "kit/records/st_surface_records.h"

struct St_rolling_ball_section {
    St_conic* circle = nullptr;  // kind 111 with a kind-13 placement
    double start_angle = 0.0;
    double end_angle = 0.0;
    double parameter = 0.0;
    St_cartesian_point* axis = nullptr;  // a copy of the circle's axis
};

// One circle per parameter: centre on the centre curve, reference direction
// towards the first rail, axis normal to both spokes, end angle between
// the spokes. The largest end angle (at least 1.0) goes to *largest. False,
// with the sections made so far released, when a curve cannot be evaluated.
bool st_rolling_ball_sections(const St_bspline_curve* rail1, const St_bspline_curve* rail2,
                              const St_bspline_curve* centre, const std::vector<double>& parameters,
                              std::vector<St_rolling_ball_section>* sections, double* largest);
void st_free_rolling_ball_sections(std::vector<St_rolling_ball_section>* sections);

// The degree-5 interpolant of the circle's arc [a, b] in `spans` spans
// (3 spans + 3 control points); null when it cannot be made.
St_bspline_curve* st_circle_arc_interpolate(const St_conic* circle, double a, double b,
                                            int32_t spans);

// A copy of the section curve with every control point at p, weights 1.
St_bspline_curve* st_collapsed_section(const St_bspline_curve* model, const St_coords& p);
// The surface through section curves of one control-point count: point j
// of every section interpolated across them at the parameters (degree,
// expanded knots); u across the sections, v along them (the model
// section's degree and knots), weights 1. False, out untouched, when an
// interpolation fails or the sections disagree.
bool st_loft_sections(const std::vector<St_bspline_curve*>& sections,
                      const std::vector<double>& parameters, const std::vector<double>& knots,
                      int32_t degree, const St_bspline_curve* model, St_bspline_surface* out);

