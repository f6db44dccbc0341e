#pragma once
// Interpolation nodes and Bezier collocation for the offset approximation:
// Chebyshev points stretched so that the outer ones fall on 0 and 1, and
// the inverse of the Bernstein matrix at them, which turns degree + 1
// samples into the Bezier control points that interpolate them.

#include <vector>

// Node k of degree n (k = 0 .. n) in [0, 1]; 0 and 1 at the ends, 0.5 in
// the middle of an even degree.
double Kit_CiNode(int degree, int k);

// Row-major (degree + 1)^2 inverse of M[e][g] = B(g, degree)(node e); empty
// for a degree below 1 or a singular matrix.
std::vector<double> Kit_CiInterpolationMatrix(int degree);
