// Parameter arithmetic of CGM curves: quintic Hermite spans in power form,
// linear maps between parameter ranges and angle tests.
#pragma once

#include <cstdint>

// The sum of the six products.
double g5r_dot6(const double a[6], const double b[6]);

// (p0, p1, d0, d1, s0, s1) of a span of length h, replaced in place by the
// power-form coefficients c0..c5 in the parameter from the span start. 0, or
// -1002 for a span of length 0 (left unchanged).
int g5r_cgm_hermite_span_to_polynomial(double values[6], double h);

// Maps value from [a0, a1] onto [b0, b1]; unchanged when the ranges agree
// within 1e-8 or the source is shorter than 1e-8.
void g5r_cgm_map_value(double& value, const double source[2], const double target[2]);

// True when r0 < angle < r1 once the angle is shifted by whole turns towards
// the range.
bool g5r_cgm_angle_in_range(double angle, const double range[2]);

// Whether a bound stands for "unbounded" (1e50 in magnitude, within 1e-8).
bool g5r_cgm_is_unbounded(double value);
