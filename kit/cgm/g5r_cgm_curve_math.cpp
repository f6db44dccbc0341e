/*
 * Stateless arithmetic on curve parameters: span conversion, range mapping, and tests of angles
 * and bounds.
 */
#include "kit/cgm/g5r_cgm_curve_math.h"

#include <cmath>
#include <numbers>

double g5r_dot6(const double a[6], const double b[6])
{
    double sum = 0;
    for (int i = 0; i < 6; ++i) sum += a[i] * b[i];
    return sum;
}

int g5r_cgm_hermite_span_to_polynomial(double values[6], double h)
{
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (!(std::fabs(h) > 0) || !std::isfinite(h)) {
        return -1002;
    }
    const double h2 = h * h, h3 = h2 * h, h4 = h3 * h, h5 = h4 * h;
    // Weights of (p0, p1, d0, d1, s0, s1) for c3, c4 and c5.
    const double w3[6] = {-10 / h3, 10 / h3, -6 / h2, -4 / h2, -1.5 / h, 0.5 / h};
    const double w4[6] = {15 / h4, -15 / h4, 8 / h3, 7 / h3, 1.5 / h2, -1 / h2};
    const double w5[6] = {-6 / h5, 6 / h5, -3 / h4, -3 / h4, -0.5 / h3, 0.5 / h3};
    // All three are computed before values is overwritten. With h = 1, p0 = 0, p1 = 1 and zero
    // derivatives they are 10, -15 and 6, which sum to p1.
    const double c3 = g5r_dot6(w3, values);
    const double c4 = g5r_dot6(w4, values);
    const double c5 = g5r_dot6(w5, values);
    const double p0 = values[0], d0 = values[2], s0 = values[4];
    values[0] = p0;
    values[1] = d0;
    values[2] = s0 / 2;
    values[3] = c3;
    values[4] = c4;
    values[5] = c5;
    return 0;
}

void g5r_cgm_map_value(double& value, const double source[2], const double target[2])
{
    const bool same =
        std::fabs(source[0] - target[0]) < 1e-8 && std::fabs(source[1] - target[1]) < 1e-8;
    const double length = source[1] - source[0];
    if (same || std::fabs(length) < 1e-8) {
        return;
    }
    // Not clamped: 3 in [2, 4] maps to 5 in [0, 10], and 5 maps to 15.
    value = target[0] + (value - source[0]) / length * (target[1] - target[0]);
}

bool g5r_cgm_angle_in_range(double angle, const double range[2])
{
    constexpr double kTurn = 2 * std::numbers::pi;
    if (!std::isfinite(angle) || !std::isfinite(range[0]) || !std::isfinite(range[1])) {
        return false;
    }
    // Whole turns at once: a huge angle cannot make the shift loop long.
    if (angle > range[1]) {
        // fmod keeps the sign of the negative difference, so the result can still lie above the
        // range by less than a turn; the next line removes that. For range [0, 1], 7 stays 7 and
        // then becomes about 0.717.
        angle = range[1] - std::fmod(range[1] - angle, kTurn);
        if (angle > range[1]) angle -= kTurn;
    }
    if (angle < range[0]) {
        angle = range[0] + std::fmod(angle - range[0], kTurn);
        if (angle < range[0]) angle += kTurn;
    }
    // Both ends are excluded, so an angle that lands on a bound answers false.
    return range[0] < angle && angle < range[1];
}

bool g5r_cgm_is_unbounded(double value)
{
    // Infinities count as unbounded through the second test; NaN fails both.
    return std::fabs(std::fabs(value) - 1e50) < 1e-8 || std::fabs(value) > 1e50;
}
