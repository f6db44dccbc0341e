// The four forms of the cubic spline through a sequence of points, and the
// tridiagonal solver they and the grid interpolation share.
#include <cmath>
#include <vector>

#include "kit/records/st_bicubic.h"
#include "kit/records/st_interpolation.h"

namespace {

// The periodic form solves a dense cyclic system: its size is bounded.
constexpr int32_t kMaxPeriodic = 1024;
// Keeps the index 3 * i + c well inside int32_t: three times this limit is about 12.6 million.
constexpr int32_t kMaxPoints = 1 << 22;

double y_of(const double* points, int32_t i, int c) { return points[3 * i + c]; }

// Parameters must increase strictly: every step divides by them.
bool usable(const double* points, int32_t n, const double* t, double* const* const* out)
{
    if (!points || !t || !out || n < 2 || n > kMaxPoints) return false;
    // Written as a negated comparison so that a NaN step fails too; the second test rejects
    // infinite steps.
    for (int32_t i = 0; i + 1 < n; ++i)
        if (!(t[i + 1] - t[i] > 0.0) || !std::isfinite(t[i + 1] - t[i])) return false;
    return true;
}

// Stores segment i of coordinate c as a + b*s + cc*s^2 + d*s^3, where s is the parameter measured
// from the start of the segment. A spline through n points therefore fills n - 1 segments.
void set_segment(double* const* const* out, int32_t i, int c, double a, double b, double cc,
                 double d)
{
    double* k = out[i][c];
    k[0] = a;
    k[1] = b;
    k[2] = cc;
    k[3] = d;
}

// Natural (tangents null) or clamped, one coordinate: the half second
// derivatives by the classic forward and backward sweep.
void natural_or_clamped(const double* points, int32_t n, const double* tangents, const double* t,
                        int c, double* const* const* out)
{
    // The initial values already encode the natural ends: l = 1 with mu = z = 0 makes the second
    // derivative vanish at both ends. With only two points, the result is a straight line.
    std::vector<double> h(n - 1), alpha(n, 0.0), l(n, 1.0), mu(n, 0.0), z(n, 0.0), cs(n, 0.0);
    for (int32_t i = 0; i + 1 < n; ++i) h[i] = t[i + 1] - t[i];
    for (int32_t i = 1; i + 1 < n; ++i)
        alpha[i] = 3.0 * (y_of(points, i + 1, c) - y_of(points, i, c)) / h[i] -
                   3.0 * (y_of(points, i, c) - y_of(points, i - 1, c)) / h[i - 1];
    // The tangents are six numbers, the start derivative and then the end derivative, per unit of
    // parameter. They replace the natural end conditions with equations that match the slopes.
    if (tangents) {
        const double f0 = tangents[c];
        const double fn = tangents[3 + c];
        alpha[0] = 3.0 * (y_of(points, 1, c) - y_of(points, 0, c)) / h[0] - 3.0 * f0;
        alpha[n - 1] =
            3.0 * fn - 3.0 * (y_of(points, n - 1, c) - y_of(points, n - 2, c)) / h[n - 2];
        l[0] = 2.0 * h[0];
        mu[0] = 0.5;
        z[0] = alpha[0] / l[0];
    }
    // Forward elimination over the inner points. For values 0, 1, 0 at parameters 0, 1, 2 without
    // tangents, alpha[1] = -6, l[1] = 4 and z[1] = -1.5.
    for (int32_t i = 1; i + 1 < n; ++i) {
        l[i] = 2.0 * (t[i + 1] - t[i - 1]) - h[i - 1] * mu[i - 1];
        mu[i] = h[i] / l[i];
        z[i] = (alpha[i] - h[i - 1] * z[i - 1]) / l[i];
    }
    if (tangents) {
        // The last row has only one neighbour, and its solution must be in cs before the backward
        // sweep starts from it.
        l[n - 1] = h[n - 2] * (2.0 - mu[n - 2]);
        z[n - 1] = (alpha[n - 1] - h[n - 2] * z[n - 2]) / l[n - 1];
        cs[n - 1] = z[n - 1];
    }
    // Runs downwards because each value needs the one after it. In the example above cs becomes 0,
    // -1.5, 0, so the first segment is 1.5*s - 0.5*s^3, which reaches 1 at s = 1.
    for (int32_t i = n - 2; i >= 0; --i) cs[i] = z[i] - mu[i] * cs[i + 1];
    for (int32_t i = 0; i + 1 < n; ++i) {
        const double dy = y_of(points, i + 1, c) - y_of(points, i, c);
        set_segment(out, i, c, y_of(points, i, c),
                    dy / h[i] - h[i] * (cs[i + 1] + 2.0 * cs[i]) / 3.0, cs[i],
                    (cs[i + 1] - cs[i]) / (3.0 * h[i]));
    }
}

}  // namespace

// Elimination without row exchanges, so a pivot near zero fails even where reordering could solve
// the system. sub[0] and sup[size - 1] are not read; sub and sup may be null only for size 1. A
// stride of 3 writes one coordinate of packed points.
bool st_tridiagonal_solve(const double* sub, const double* diag, const double* sup,
                          const double* rhs, int32_t size, double* out, int32_t stride)
{
    if (size <= 0 || !diag || !rhs || !out || stride < 1) return false;
    std::vector<double> c(size, 0.0), d(size, 0.0);
    double pivot = diag[0];
    if (std::fabs(pivot) < 1e-300) return false;
    c[0] = size > 1 ? sup[0] / pivot : 0.0;
    d[0] = rhs[0] / pivot;
    for (int32_t i = 1; i < size; ++i) {
        // With diagonal 2, 2, off-diagonals 1 and right side 3, 3, the first row gives c = 0.5 and
        // d = 1.5; here the pivot is 1.5 and d = 1, and back substitution gives 1, 1.
        pivot = diag[i] - sub[i] * c[i - 1];
        if (std::fabs(pivot) < 1e-300) return false;
        c[i] = i + 1 < size ? sup[i] / pivot : 0.0;
        d[i] = (rhs[i] - sub[i] * d[i - 1]) / pivot;
    }
    for (int32_t i = size - 2; i >= 0; --i) d[i] -= c[i] * d[i + 1];
    // Results are copied out only after the solve is complete, so out is untouched on failure and
    // may overlap rhs.
    for (int32_t i = 0; i < size; ++i) out[static_cast<std::size_t>(i) * stride] = d[i];
    return true;
}

int st_spline_natural(const double* points, int32_t n, const double* parameters,
                      double* const* const* out)
{
    if (!usable(points, n, parameters, out)) return -1;
    for (int c = 0; c < 3; ++c) natural_or_clamped(points, n, nullptr, parameters, c, out);
    return 0;
}

int st_spline_clamped(const double* points, int32_t n, const double* tangents,
                      const double* parameters, double* const* const* out)
{
    if (!tangents || !usable(points, n, parameters, out)) return -1;
    for (int c = 0; c < 3; ++c) natural_or_clamped(points, n, tangents, parameters, c, out);
    return 0;
}

// Needs one tangent per point, packed like the points. Each segment depends only on its own two
// ends, so no system is solved; slopes are continuous at the joints, but second derivatives need
// not be.
int st_spline_hermite(const double* points, int32_t n, const double* tangents,
                      const double* parameters, double* const* const* out)
{
    if (!tangents || !usable(points, n, parameters, out)) return -1;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const double h = parameters[i + 1] - parameters[i];
        for (int c = 0; c < 3; ++c) {
            const double dy = y_of(points, i + 1, c) - y_of(points, i, c);
            const double m0 = tangents[3 * i + c];
            const double m1 = tangents[3 * (i + 1) + c];
            // The last two coefficients make the segment reach the next point with slope m1. For h
            // = 1, dy = 1 and zero tangents they are 3 and -2, giving 3*s^2 - 2*s^3.
            set_segment(out, i, c, y_of(points, i, c), m0,
                        (3.0 * dy - 2.0 * h * m0 - h * m1) / (h * h),
                        (h * m0 + h * m1 - 2.0 * dy) / (h * h * h));
        }
    }
    return 0;
}

int st_spline_periodic(const double* points, int32_t n, const double* parameters,
                       double* const* const* out)
{
    if (!usable(points, n, parameters, out) || n > kMaxPeriodic + 1) return -1;
    // The n points span m = n - 1 intervals, and the unknowns are the second derivatives at the m
    // distinct points.
    const int32_t m = n - 1;
    // h[m] is the interval after the last point: the first one again.
    std::vector<double> h(m + 1);
    for (int32_t i = 0; i < m; ++i) h[i] = parameters[i + 1] - parameters[i];
    h[m] = h[0];
    std::vector<double> a_values(static_cast<std::size_t>(m) * m, 0.0);
    std::vector<double> i_values(static_cast<std::size_t>(m) * m, 0.0);
    std::vector<double*> a_rows(m), i_rows(m);
    for (int32_t j = 0; j < m; ++j) {
        a_rows[j] = &a_values[static_cast<std::size_t>(j) * m];
        i_rows[j] = &i_values[static_cast<std::size_t>(j) * m];
    }
    for (int32_t j = 0; j < m; ++j) {
        // The entries are added, not assigned, because neighbours coincide in small systems: with
        // m = 2 the previous and next columns are the same, and equal unit steps give the row 4,
        // 2.
        a_rows[j][(j - 1 + m) % m] += h[j];
        a_rows[j][j] += 2.0 * (h[j] + h[j + 1]);
        a_rows[j][(j + 1) % m] += h[j + 1];
    }
    // The matrix depends only on the parameters, so one inverse serves all three coordinates.
    if (st_gauss_jordan_invert(a_rows.data(), m, i_rows.data()) != 1) return -1;
    // The last point stands for the first: y indices wrap over m.
    auto y = [&](int32_t i, int c) { return y_of(points, i % m, c); };
    std::vector<double> sigma(m + 1);
    for (int c = 0; c < 3; ++c) {
        std::vector<double> rhs(m);
        for (int32_t j = 0; j < m; ++j)
            rhs[j] =
                6.0 * ((y(j + 2, c) - y(j + 1, c)) / h[j + 1] - (y(j + 1, c) - y(j, c)) / h[j]);
        // Row j solves sigma[j + 1]; sigma[0] is sigma[m].
        for (int32_t j = 0; j < m; ++j) {
            double s = 0.0;
            for (int32_t k = 0; k < m; ++k) s += i_rows[j][k] * rhs[k];
            sigma[j + 1] = s;
        }
        sigma[0] = sigma[m];
        for (int32_t j = 0; j < m; ++j) {
            const double dy = y(j + 1, c) - y(j, c);
            // sigma holds full second derivatives, unlike the halves in natural_or_clamped, hence
            // sigma / 2 and the divisors of 6 here.
            set_segment(out, j, c, y(j, c),
                        dy / h[j] - h[j] * (sigma[j + 1] + 2.0 * sigma[j]) / 6.0, sigma[j] / 2.0,
                        (sigma[j + 1] - sigma[j]) / (6.0 * h[j]));
        }
    }
    return 0;
}

// k is the number of tangents and selects the form; a periodic request ignores both k and the
// tangents. Two points with two tangents match the Hermite test first, which yields the same cubic
// as the clamped form. Other values of k are refused with -1.
int st_spline_interpolate(const double* points, int32_t n, const double* tangents, int32_t k,
                          const double* parameters, int periodic, double* const* const* out)
{
    if (periodic) return st_spline_periodic(points, n, parameters, out);
    if (k == n) return st_spline_hermite(points, n, tangents, parameters, out);
    if (k == 2) return st_spline_clamped(points, n, tangents, parameters, out);
    if (k == 0) return st_spline_natural(points, n, parameters, out);
    return -1;
}
