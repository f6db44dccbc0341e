#pragma once
// Numerical routines on plain doubles: three-component vectors, frames and
// rotations, the signed angle of two directions, binomials and matrices held
// as arrays of rows.

// Vectors are three doubles; n (1 to 3) limits the components used.
double st_vector_norm_n(double x, double y, double z, int n);
// 1 after normalising the first n components; 0 (unchanged) for a norm of
// 1e-8 or less.
int st_vector_normalize_n(double* v, int n);
int st_vector_from_points(const double p[3], const double q[3], double out[3]);
void st_cross_xyz(const double a[3], const double b[3], double out[3]);
double st_dot_xyz(const double a[3], const double b[3], int n);
// Coordinates of p in the frame (o; U, V, W), and back.
int st_frame_apply_to_point(const double p[3], const double o[3], const double u[3],
                            const double v[3], const double w[3], double out[3]);
int st_point_in_frame(const double local[3], const double o[3], const double u[3],
                      const double v[3], const double w[3], double out[3]);
// Angle from u to v in [-pi, pi], negative when (u x v) . n < 0.
double st_vector_signed_angle(const double u[3], const double v[3], const double n[3]);
int st_rotate_point_about_axis(const double v[3], const double axis[3], double angle,
                               double out[3]);
void st_rotate_2d(double* x, double* y, double angle);
double st_binomial_2(int k, int n);
void st_matrix_transpose(double* const* destination, int rows, int columns,
                         const double* const* source);
// -1 when the inner dimensions differ, else 0 with p = a x b.
int st_matrix_multiply(const double* const* a, int r, int n, const double* const* b, int n2, int c,
                       double* const* p);
// Coefficients of a polynomial segment padded with zeros to `length`.
struct St_polynomial_segment;
void st_polynomial_segment_coefficients(const St_polynomial_segment* segment, int length, double* x,
                                        double* y, double* z);
