#pragma once

// Value at t of the B-spline basis function N(i) of order k (degree k - 1)
// over the expanded knot array, by the Cox-de Boor recursion. p and n (the
// curve's degree and control point count) only serve to recognise the last
// knot, whose span is closed on the right. Spans are closed at both ends, so
// at an inner knot two order-1 functions are 1: callers divide by the sum of
// the basis values.
double st_bspline_basis(int i, int k, double t, const double* knots, int p, int n);
