/*
 * Evaluates one basis function by recursion on the order, blending two neighbours of the next
 * lower order until order 1 tests a single knot span.
 */
#include "kit/base/st_basis.h"

#include <cmath>

double st_bspline_basis(int i, int k, double t, const double* knots, int p, int n)
{
    if (k <= 1) {
        double right = knots[i + 1];
        if (i + 1 == p + n) right += 1e-10;
        return (knots[i] <= t && t <= right) ? 1.0 : 0.0;
    }
    double value = 0.0;
    const double left_span = knots[i + k - 1] - knots[i];
    // A span closed up by repeated knots drops its term, which avoids dividing by zero.
    if (std::fabs(left_span) > 1e-10) {
        value += (t - knots[i]) / left_span * st_bspline_basis(i, k - 1, t, knots, p, n);
    }
    const double right_span = knots[i + k] - knots[i + 1];
    if (std::fabs(right_span) > 1e-10) {
        value += (knots[i + k] - t) / right_span * st_bspline_basis(i + 1, k - 1, t, knots, p, n);
    }
    return value;
}
