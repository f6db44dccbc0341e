// The host's vector and matrix helpers.
#pragma once

// Angle of a vector in its plane (x, y), in [0, 2 pi).
double v_angle(const double v[2]);
// Brings `*angle` into [low, high) by whole turns of (high - low).
void restrict_angle(double low, double high, double* angle);
// out = m v, m a 3 x 3 matrix stored by rows.
void mul_mat_vector(const double m[9], const double v[3], double out[3]);
void transpose_matrix_33(const double m[9], double out[9]);
// Unit normal a x b; zero when a and b are parallel. Returns the length of
// a x b.
double v_normal_3d(const double a[3], const double b[3], double out[3]);
// Distance of p from the line through a and b (from a when a = b).
double dist_pt_l_3d(const double p[3], const double a[3], const double b[3]);
// Projection of p onto the line through a and b.
void proj_pt_ln_3d(const double p[3], const double a[3], const double b[3], double out[3]);
// Whether the line through p1 along d1 meets the line through p2 along d2
// (within the system tolerance); `out` receives the meeting point.
bool ll_ints_3d(const double p1[3], const double d1[3], const double p2[3], const double d2[3],
                double out[3]);
