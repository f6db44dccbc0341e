/*
 * Checks single B-spline basis values against ones worked out by hand: at the last knot, at an
 * inner knot, and for a cubic whose basis is the Bernstein polynomials. The calls pass index,
 * order (degree plus one), parameter, knots, degree and control point count.
 */
#include "kit/base/st_basis.h"

#include <gtest/gtest.h>

namespace {

// Knots (0, 0, 1, 2, 2): degree 1, three control points.
constexpr double kKnots[] = {0, 0, 1, 2, 2};

// With half-open spans t = 2 would lie in none, and all three values would be 0.
TEST(StBasis, LastKnotClosesTheLastSpan)
{
    EXPECT_DOUBLE_EQ(st_bspline_basis(2, 2, 2.0, kKnots, 1, 3), 1.0);
    EXPECT_DOUBLE_EQ(st_bspline_basis(1, 2, 2.0, kKnots, 1, 3), 0.0);
    EXPECT_DOUBLE_EQ(st_bspline_basis(0, 2, 2.0, kKnots, 1, 3), 0.0);
}

// At t = 1 the span [0, 1] gives (1 - 0) / 1 = 1 and [1, 2] gives (2 - 1) / 1 = 1. Both are added,
// so the values at an inner knot do not sum to one.
TEST(StBasis, InnerKnotCountsBothClosedSpans)
{
    EXPECT_DOUBLE_EQ(st_bspline_basis(1, 2, 1.0, kKnots, 1, 3), 2.0);
    EXPECT_DOUBLE_EQ(st_bspline_basis(0, 2, 1.0, kKnots, 1, 3), 0.0);
    EXPECT_DOUBLE_EQ(st_bspline_basis(2, 2, 1.0, kKnots, 1, 3), 0.0);
}

TEST(StBasis, CubicBezierBasisIsBernstein)
{
    constexpr double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    const double t = 0.25, s = 0.75;
    const double expected[] = {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double value = st_bspline_basis(i, 4, t, knots, 3, 4);
        EXPECT_NEAR(value, expected[i], 1e-14) << i;
        sum += value;
    }
    EXPECT_NEAR(sum, 1.0, 1e-14);
}

}  // namespace
