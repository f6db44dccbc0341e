/*
 * Computes on plain doubles in arrays the caller supplies, and keeps no state of its own between
 * calls. Norm, dot and cross product are the base on which normalising, frame coordinates, signed
 * angles and rotation are built. Routines that need unit directions normalise local copies, so the
 * caller's input vectors stay as given. The matrix routines take arrays of row pointers and write
 * into rows that must already exist.
 */
#include "kit/records/st_numerical.h"

#include <algorithm>
#include <cmath>

#include "kit/base/st_numeric.h"
#include "kit/records/st_curve_records.h"

double st_vector_norm_n(double x, double y, double z, int n)
{
    const double v[3] = {x, y, z};
    double sum = 0.0;
    for (int i = 0; i < std::clamp(n, 0, 3); ++i) sum += v[i] * v[i];
    return std::sqrt(sum);
}

int st_vector_normalize_n(double* v, int n)
{
    if (!v) return 0;
    n = std::clamp(n, 0, 3);
    // Components past n are not read, so a two-element array is enough for n = 2.
    const double norm = st_vector_norm_n(v[0], n > 1 ? v[1] : 0, n > 2 ? v[2] : 0, n);
    if (norm <= 1e-8) return 0;
    for (int i = 0; i < n; ++i) v[i] /= norm;
    return 1;
}

int st_vector_from_points(const double p[3], const double q[3], double out[3])
{
    for (int i = 0; i < 3; ++i) out[i] = q[i] - p[i];
    return 1;
}

void st_cross_xyz(const double a[3], const double b[3], double out[3])
{
    // Computed into locals first, so out may be the same array as a or b.
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

double st_dot_xyz(const double a[3], const double b[3], int n)
{
    double sum = 0.0;
    for (int i = 0; i < std::clamp(n, 0, 3); ++i) sum += a[i] * b[i];
    return sum;
}

// Projects p - o onto each axis. The result is the inverse of st_point_in_frame when u, v and w
// are orthonormal.
int st_frame_apply_to_point(const double p[3], const double o[3], const double u[3],
                            const double v[3], const double w[3], double out[3])
{
    if (!out) return 0;
    const double d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    out[0] = st_dot_xyz(d, u, 3);
    out[1] = st_dot_xyz(d, v, 3);
    out[2] = st_dot_xyz(d, w, 3);
    return 1;
}

int st_point_in_frame(const double local[3], const double o[3], const double u[3],
                      const double v[3], const double w[3], double out[3])
{
    if (!out) return 0;
    // local is read again after out[0] is written, so the two must be different arrays.
    for (int i = 0; i < 3; ++i) out[i] = o[i] + local[0] * u[i] + local[1] * v[i] + local[2] * w[i];
    return 1;
}

double st_vector_signed_angle(const double u_in[3], const double v_in[3], const double n_in[3])
{
    double u[3] = {u_in[0], u_in[1], u_in[2]};
    double v[3] = {v_in[0], v_in[1], v_in[2]};
    double n[3] = {n_in[0], n_in[1], n_in[2]};
    st_vector_normalize_n(u, 3);
    st_vector_normalize_n(v, 3);
    // Taken before normalising, since afterwards the original length of n is lost.
    const double norm = st_vector_norm_n(n[0], n[1], n[2], 3);
    st_vector_normalize_n(n, 3);
    // Rounding can push the dot product of unit vectors past 1.
    const double theta = std::acos(std::clamp(st_dot_xyz(u, v, 3), -1.0, 1.0));
    // A normal this short gives no side to measure from, so the angle stays unsigned. Otherwise u
    // = (1, 0, 0), v = (0, 1, 0) and n = (0, 0, -1) give -pi/2, because u x v points against n.
    if (norm < 1e-6) return theta;
    double c[3];
    st_cross_xyz(u, v, c);
    return st_dot_xyz(c, n, 3) < 0 ? -theta : theta;
}

int st_rotate_point_about_axis(const double v[3], const double axis[3], double angle, double out[3])
{
    double a[3] = {axis[0], axis[1], axis[2]};
    st_vector_normalize_n(a, 3);
    double c[3];
    st_cross_xyz(a, v, c);
    // For v perpendicular to the axis this is the turn by the angle: (1, 0, 0) about (0, 0, 2) by
    // pi/2 gives (0, 1, 0).
    for (int i = 0; i < 3; ++i) out[i] = v[i] * std::cos(angle) + c[i] * std::sin(angle);
    return 1;
}

void st_rotate_2d(double* x, double* y, double angle)
{
    if (!x || !y) return;
    // Both results need the old pair, so neither is stored until both are known.
    const double nx = *x * std::cos(angle) - *y * std::sin(angle);
    const double ny = *x * std::sin(angle) + *y * std::cos(angle);
    *x = nx;
    *y = ny;
}

double st_binomial_2(int k, int n) { return st_binomial(n, k); }

void st_matrix_transpose(double* const* destination, int rows, int columns,
                         const double* const* source)
{
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) destination[j][i] = source[i][j];
}

int st_matrix_multiply(const double* const* a, int r, int n, const double* const* b, int n2, int c,
                       double* const* p)
{
    if (n != n2) return -1;
    for (int i = 0; i < r; ++i) {
        for (int j = 0; j < c; ++j) {
            // p must not share rows with a or b, whose entries are still read after the first
            // result is stored.
            double sum = 0.0;
            for (int k = 0; k < n; ++k) sum += a[i][k] * b[k][j];
            p[i][j] = sum;
        }
    }
    return 0;
}

void st_polynomial_segment_coefficients(const St_polynomial_segment* segment, int length, double* x,
                                        double* y, double* z)
{
    double* out[3] = {x, y, z};
    const double* in[3] = {segment ? segment->x : nullptr, segment ? segment->y : nullptr,
                           segment ? segment->z : nullptr};
    const int n = segment ? segment->n : 0;
    for (int c = 0; c < 3; ++c) {
        if (!out[c]) continue;
        // Length 5 with n = 3 gives three coefficients and two zeros; a null segment or
        // coefficient array gives zeros throughout.
        for (int i = 0; i < length; ++i) out[c][i] = (in[c] && i < n) ? in[c][i] : 0.0;
    }
}
