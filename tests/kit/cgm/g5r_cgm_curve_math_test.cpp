// Hermite spans in power form, parameter maps and angle ranges.
#include "kit/cgm/g5r_cgm_curve_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Checks the conversion of a quintic Hermite span to power form, the linear map between parameter
// ranges and the angle range test. Poly and its companion Derivative evaluate the converted
// coefficients, lowest power first, by Horner's rule, so the tests can compare them with the
// span's end data.
double Poly(const double c[6], double s)
{
    double value = 0;
    for (int i = 5; i >= 0; --i) value = value * s + c[i];
    return value;
}

double Derivative(const double c[6], double s)
{
    double value = 0;
    for (int i = 5; i >= 1; --i) value = value * s + i * c[i];
    return value;
}

TEST(CgmCurveMathTest, HermiteSpanOfUnitLengthIsTheSmoothStep)
{
    double values[6] = {0, 1, 0, 0, 0, 0};
    ASSERT_EQ(g5r_cgm_hermite_span_to_polynomial(values, 1.0), 0);
    // 10 s^3 - 15 s^4 + 6 s^5 gives 1 at s = 1, where its slope is 30 - 60 + 30 = 0.
    const double expected[6] = {0, 0, 0, 10, -15, 6};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(values[i], expected[i]) << i;
}

TEST(CgmCurveMathTest, HermiteSpanInterpolatesItsEndData)
{
    struct SpanCase {
        double data[6];
        double h;
    };
    const SpanCase cases[] = {
        {{1, 3, 0.5, -2, 4, 1}, 2.0},
        {{-4, 7, 1, 1, 0, 0}, 0.25},
        {{2, 2, 0, 0, -3, 3}, 10.0},
    };
    for (const SpanCase& c : cases) {
        double coefficients[6];
        // The conversion overwrites its input, so it works on a copy and the data stays for
        // comparison.
        std::copy(c.data, c.data + 6, coefficients);
        ASSERT_EQ(g5r_cgm_hermite_span_to_polynomial(coefficients, c.h), 0);
        EXPECT_NEAR(Poly(coefficients, 0), c.data[0], 1e-9);
        EXPECT_NEAR(Poly(coefficients, c.h), c.data[1], 1e-9);
        EXPECT_NEAR(Derivative(coefficients, 0), c.data[2], 1e-9);
        EXPECT_NEAR(Derivative(coefficients, c.h), c.data[3], 1e-9);
        // The second derivative at 0 is twice the quadratic coefficient.
        EXPECT_NEAR(2 * coefficients[2], c.data[4], 1e-9);
    }
    double zero[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(g5r_cgm_hermite_span_to_polynomial(zero, 0.0), -1002);
    EXPECT_EQ(zero[1], 2) << "left unchanged";
}

TEST(CgmCurveMathTest, MapValueAndAngleRanges)
{
    const double source[2] = {0, 10}, target[2] = {0, 1};
    double value = 5;
    g5r_cgm_map_value(value, source, target);
    EXPECT_DOUBLE_EQ(value, 0.5);
    const double point[2] = {3, 3};
    value = 3;
    g5r_cgm_map_value(value, point, target);
    EXPECT_EQ(value, 3) << "a source shorter than 1e-8 maps nothing";

    const double range[2] = {-1.5, 1.5};
    // Whole turns are taken off first: this is 1.0 after one turn, the next -1.0 after three.
    EXPECT_TRUE(g5r_cgm_angle_in_range(1.0 + 2 * std::numbers::pi, range));
    EXPECT_TRUE(g5r_cgm_angle_in_range(-1.0 - 6 * std::numbers::pi, range));
    EXPECT_FALSE(g5r_cgm_angle_in_range(-1.6, range));
    // At this size 2 pi is far below the spacing of doubles, so stepping turn by turn would never
    // end.
    g5r_cgm_angle_in_range(1e300, range);  // answers at once, whatever it answers
    EXPECT_FALSE(g5r_cgm_angle_in_range(std::nan(""), range));
    EXPECT_TRUE(g5r_cgm_is_unbounded(-1e50));
    EXPECT_FALSE(g5r_cgm_is_unbounded(1e49));
}

}  // namespace
