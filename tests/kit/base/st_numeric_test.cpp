/*
 * Checks numeric helpers: factorials, binomials, a test for unusable doubles, and two conversions
 * of polynomials given by coefficients in ascending powers. The conversions work in place: one
 * moves a polynomial from an interval to the unit parameter, the other turns power coefficients
 * into Bezier control values with a matrix that must be filled first.
 */
#include "kit/base/st_numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(StNumeric, FactorialFromTableAndAbove)
{
    EXPECT_EQ(st_factorial(0), 1.0);
    EXPECT_EQ(st_factorial(5), 120.0);
    EXPECT_EQ(st_factorial(9), 362880.0);
    EXPECT_EQ(st_factorial(10), 3628800.0);
    // 9! times the factors above it; each product is exact in a double, so an exact comparison
    // holds.
    EXPECT_EQ(st_factorial(12), 12.0 * 11.0 * 10.0 * 362880.0);
}

struct BinomialCase {
    int n, k;
    double expected;
};

// The edges are k = 0, k = n and both zero. Factorials such as 30! are not exact in a double,
// hence the comparison within a few units in the last place.
TEST(StNumeric, BinomialTable)
{
    const BinomialCase cases[] = {
        {7, 0, 1},     {7, 1, 7},        {5, 5, 1},           {10, 3, 120}, {4, 2, 6},
        {20, 3, 1140}, {20, 10, 184756}, {30, 15, 155117520}, {25, 24, 25}, {0, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(st_binomial(c.n, c.k), c.expected) << c.n << " over " << c.k;
    }
}

TEST(StNumeric, DoubleIsInvalid)
{
    EXPECT_EQ(st_double_is_invalid(0.0), 0);
    EXPECT_EQ(st_double_is_invalid(-1e300), 0);
    EXPECT_EQ(st_double_is_invalid(std::numeric_limits<double>::quiet_NaN()), 1);
    EXPECT_EQ(st_double_is_invalid(std::numeric_limits<double>::infinity()), 1);
    EXPECT_EQ(st_double_is_invalid(-std::numeric_limits<double>::infinity()), 1);
}

TEST(StNumeric, PolynomialRebaseOntoInterval)
{
    // p(t) = 1 + t + t^2 on [1, 3]: p(1 + 2u) = 3 + 6u + 4u^2.
    double c[] = {1, 1, 1};
    // Substituting t = 1 + 2u gives 1 + (1 + 2u) + (1 + 4u + 4u^2).
    st_polynomial_rebase(1.0, 3.0, 2, c);
    EXPECT_DOUBLE_EQ(c[0], 3.0);
    EXPECT_DOUBLE_EQ(c[1], 6.0);
    EXPECT_DOUBLE_EQ(c[2], 4.0);
}

TEST(StNumeric, PolynomialRebaseFromZeroOnlyScalesAndDropsTinyValues)
{
    double c[] = {2, 3, 1e-12, 5};
    // From zero, coefficient i is just multiplied by 2^i: 3 * 2 = 6 and 5 * 8 = 40. The third
    // would become 4e-12 and is set to exactly 0.
    st_polynomial_rebase(0.0, 2.0, 3, c);
    EXPECT_DOUBLE_EQ(c[0], 2.0);
    EXPECT_DOUBLE_EQ(c[1], 6.0);
    EXPECT_EQ(c[2], 0.0);
    EXPECT_DOUBLE_EQ(c[3], 40.0);
}

TEST(StNumeric, PowerToBezierOfQuadratic)
{
    double storage[3][3];
    double* rows[] = {storage[0], storage[1], storage[2]};
    // Row i holds the weights of control value i, column j belongs to u^j. The first control value
    // does not depend on u^2, so rows[0][2] is 0.
    st_power_to_bezier_matrix(2, rows);
    EXPECT_DOUBLE_EQ(rows[0][0], 1.0);
    EXPECT_DOUBLE_EQ(rows[1][1], 0.5);
    EXPECT_EQ(rows[0][2], 0.0);
    // 1 + 2u + u^2 has the control values 1, 2, 4.
    double c[] = {1, 2, 1};
    // The middle value is 1 + 2 * 0.5 = 2, the last 1 + 2 + 1 = 4.
    st_power_to_bezier_apply(2, c, rows);
    EXPECT_DOUBLE_EQ(c[0], 1.0);
    EXPECT_DOUBLE_EQ(c[1], 2.0);
    EXPECT_DOUBLE_EQ(c[2], 4.0);
}

TEST(StNumeric, PowerToBezierKeepsCubicValues)
{
    // The Bezier form of a cubic must evaluate like its power form.
    const int n = 3;
    std::vector<std::vector<double>> storage(n + 1, std::vector<double>(n + 1));
    std::vector<double*> rows;
    for (auto& r : storage) rows.push_back(r.data());
    st_power_to_bezier_matrix(n, rows.data());
    double c[] = {0.5, -1.0, 2.0, 3.0};
    // Overwritten by the conversion, so c keeps the power form for comparison.
    double b[] = {0.5, -1.0, 2.0, 3.0};
    st_power_to_bezier_apply(n, b, rows.data());
    // Two cubics that agree at four distinct parameters are the same polynomial.
    for (double u : {0.0, 0.3, 0.7, 1.0}) {
        const double power = c[0] + c[1] * u + c[2] * u * u + c[3] * u * u * u;
        const double v = 1 - u;
        const double bezier =
            b[0] * v * v * v + 3 * b[1] * u * v * v + 3 * b[2] * u * u * v + b[3] * u * u * u;
        EXPECT_NEAR(power, bezier, 1e-12) << u;
    }
}

}  // namespace
