/*
 * Vector, matrix and line helpers on plain arrays. Results that depend on several inputs are
 * worked out in locals first, so an output array may also be an input. Degenerate input takes a
 * defined path: parallel vectors give a zero normal, and a line through two equal points shrinks
 * to that point. Only ll_ints_3d reads the host state, for its tolerance.
 */
#include "platform/host/host_vectors.h"

#include <cmath>

#include "platform/host/host_state.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

double Dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Cross(const double a[3], const double b[3], double out[3])
{
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

}  // namespace

double v_angle(const double v[2])
{
    double a = std::atan2(v[1], v[0]);
    if (a < 0) a += kTwoPi;
    // A tiny negative angle plus a full turn can round to exactly 2 pi, which lies outside the
    // half-open range.
    return a >= kTwoPi ? 0.0 : a;
}

void restrict_angle(double low, double high, double* angle)
{
    const double range = high - low;
    // The negated test also catches a NaN range; the angle is then left as it was.
    if (!(range > 0) || !std::isfinite(*angle)) return;
    // fmod keeps the sign of its first argument, hence the correction below. In [0, 360), -30
    // stays -30 and becomes 330, while 750 becomes 30.
    double a = std::fmod(*angle - low, range);
    if (a < 0) a += range;
    if (a >= range) a = 0;
    *angle = low + a;
}

void mul_mat_vector(const double m[9], const double v[3], double out[3])
{
    const double x = m[0] * v[0] + m[1] * v[1] + m[2] * v[2];
    const double y = m[3] * v[0] + m[4] * v[1] + m[5] * v[2];
    const double z = m[6] * v[0] + m[7] * v[1] + m[8] * v[2];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

void transpose_matrix_33(const double m[9], double out[9])
{
    double t[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t[c * 3 + r] = m[r * 3 + c];
    for (int i = 0; i < 9; ++i) out[i] = t[i];
}

double v_normal_3d(const double a[3], const double b[3], double out[3])
{
    double n[3];
    Cross(a, b, n);
    const double len = std::sqrt(Dot(n, n));
    for (int i = 0; i < 3; ++i) out[i] = len > 0 ? n[i] / len : 0.0;
    return len;
}

void proj_pt_ln_3d(const double p[3], const double a[3], const double b[3], double out[3])
{
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double dd = Dot(d, d);
    const double ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    // t is not clamped, so the result may lie beyond a or b. For a = (0,0,0), b = (2,0,0), p =
    // (3,1,0), t = 6 / 4 = 1.5 and the projection is (3,0,0).
    const double t = dd > 0 ? Dot(ap, d) / dd : 0.0;
    for (int i = 0; i < 3; ++i) out[i] = a[i] + t * d[i];
}

double dist_pt_l_3d(const double p[3], const double a[3], const double b[3])
{
    double q[3];
    proj_pt_ln_3d(p, a, b, q);
    const double d[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
    return std::sqrt(Dot(d, d));
}

bool ll_ints_3d(const double p1[3], const double d1[3], const double p2[3], const double d2[3],
                double out[3])
{
    // Closest points of the two lines; they meet when those coincide.
    const double w[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
    const double a = Dot(d1, d1), b = Dot(d1, d2), c = Dot(d2, d2);
    const double d = Dot(d1, w), e = Dot(d2, w);
    const double den = a * c - b * b;
    // den is a * c times the squared sine of the angle between the lines, so the parallel test
    // does not depend on the lengths of the directions.
    if (a <= 0 || c <= 0 || std::fabs(den) <= 1e-12 * a * c) return false;
    // For p1 = (0,0,0), d1 = (1,0,0), p2 = (2,-1,0), d2 = (0,1,0): d = -2, e = 1, den = 1, so s =
    // 2, t = 1 and both points are (2,0,0).
    const double s = (b * e - c * d) / den;
    const double t = (a * e - b * d) / den;
    double q1[3], q2[3];
    for (int i = 0; i < 3; ++i) {
        q1[i] = p1[i] + s * d1[i];
        q2[i] = p2[i] + t * d2[i];
    }
    const double gap[3] = {q1[0] - q2[0], q1[1] - q2[1], q1[2] - q2[2]};
    if (std::sqrt(Dot(gap, gap)) > host_state().tol) return false;
    // The point on the first line is reported; out stays untouched on failure.
    for (int i = 0; i < 3; ++i) out[i] = q1[i];
    return true;
}
