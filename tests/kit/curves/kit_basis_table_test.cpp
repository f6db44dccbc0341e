/*
 * Checks a table of B-spline basis functions and their derivatives against closed forms and at the
 * ends of the knot range. A table is built for one parameter; span() then gives the index in the
 * expanded knots, and at() takes the derivative order and the degree.
 */
#include "kit/curves/kit_basis_table.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(BasisTable, BezierBasisAndDerivatives)
{
    // Cubic Bezier on [0, 2]: distinct knots with multiplicities.
    const double knots[] = {0.0, 2.0};
    const uint8_t mults[] = {4, 4};
    const double t = 0.5;
    // Two knots of multiplicity 4 count as eight expanded knots, so the only non-empty span, [0,
    // 2], has index 3.
    Kit_BasisTable table(t, knots, 3, 8, 2, 2, mults);
    EXPECT_EQ(table.span(), 3);
    const double u = t / 2, v = 1 - u;
    const double* N = table.at(0, 3);
    EXPECT_NEAR(N[0], v * v * v, 1e-14);
    EXPECT_NEAR(N[1], 3 * u * v * v, 1e-14);
    EXPECT_NEAR(N[2], 3 * u * u * v, 1e-14);
    EXPECT_NEAR(N[3], u * u * u, 1e-14);
    // d/dt = (1/2) d/du.
    const double* D = table.at(1, 3);
    EXPECT_NEAR(D[0], -3 * v * v / 2, 1e-14);
    EXPECT_NEAR(D[3], 3 * u * u / 2, 1e-14);
    const double* D2 = table.at(2, 3);
    // The chain rule applies twice, hence 1/4: with v = 0.75 the value is 1.125.
    EXPECT_NEAR(D2[0], 6 * v / 4, 1e-14);
    EXPECT_NEAR(D2[3], 6 * u / 4, 1e-14);
}

TEST(BasisTable, ExpandedKnotsLastKnotTakesLastSpan)
{
    const double U[] = {0, 0, 0, 1, 2, 2, 2};
    Kit_BasisTable table(2.0, U, 2, 7, 0, 1, nullptr);
    EXPECT_EQ(table.span(), 3);
    const double* N = table.at(0, 2);
    // At the open right end of the last span the values are those of its limit.
    EXPECT_NEAR(N[0] + N[1] + N[2], 1.0, 1e-14);
    EXPECT_NEAR(N[2], 1.0, 1e-14);
}

TEST(BasisTable, ParameterBelowFirstKnotUsesFirstSpan)
{
    const double U[] = {0, 0, 1, 1};
    Kit_BasisTable table(-1.0, U, 1, 4, 0, 0, nullptr);
    EXPECT_EQ(table.span(), 1);
}

}  // namespace
