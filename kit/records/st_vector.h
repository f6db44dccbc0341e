#pragma once
// Vector, frame and angle helpers on the value fields of the records: kind-1
// records (header then x, y, z), coordinates records and plain triples.

#include "kit/records/st_curve_records.h"

// Norm and dot product over the first n (1 to 3) values after the header.
double st_vector_norm(const St_cartesian_point* v, int n);
double st_vector_dot(const St_cartesian_point* a, const St_cartesian_point* b, int n);
// 1 with destination = source / norm when the norm is above 1e-8; else 0
// and the destination is left alone. Source and destination may coincide.
int st_normalize(const St_cartesian_point* source, St_cartesian_point* destination, int n);
int st_normalize_in_place(St_cartesian_point* v, int n);
St_cartesian_point* st_cross(const St_cartesian_point* a, const St_cartesian_point* b,
                             St_cartesian_point* out);
// Distance over the dimension of a (2 or 3).
double st_distance(const St_coords* a, const St_coords* b);
void st_vector_between(const St_coords* a, const St_coords* b, St_cartesian_point* out);
double st_dot3(const double* a, const double* b);
double* st_sub3(double* out, const double* p, const double* q);

// Polar angle of (x, y) in (0, 2pi]: the positive x axis gives 2pi.
double st_angle_of_vector(double x, double y);
double st_fmod(double a, double b);
double st_angle_normalize_2pi(double angle);

// Fills the three kind-1 records of a frame from an axis and a reference
// direction (either may be null); dimension 2 or 3.
void st_build_axes(int dimension, const St_cartesian_point* axis,
                   const St_cartesian_point* reference, St_cartesian_point* frame[3]);
bool st_points_collinear(const St_coords* a, const St_coords* b, const St_coords* c,
                         double tolerance);
int st_project_point_on_line(const St_coords* a, const St_cartesian_point* d, const St_coords* p,
                             St_coords* out);
double st_point_line_distance(const St_coords* p, const St_coords* a, const St_coords* b);
// Line point + s direction meeting the plane through q with normal n; null
// (out untouched) for a line parallel to the plane.
double* st_line_plane_intersection(const double* q, const double* l, double* out, const double* d,
                                   const double* n);

// 0 with the meeting point of two lines (kind 100) in out; 1 when they are
// parallel or skew (out unchanged).
int st_line_line_intersection(const St_line* l1, const St_line* l2, St_coords* out);
// Inserts the point (the polyline takes it) at the index (0 to count);
// false when the index is outside or the list cannot grow.
bool st_polyline_insert_point(St_polyline* polyline, St_coords* point, int32_t index);

// The frame of a conic's placement select (kind 12 or 13): origin, reference
// direction X, axis Z ((0, 0, 1) in the plane), Y = Z x X. False when the
// placement or its parts are missing.
struct St_frame {
    double origin[3] = {0, 0, 0};
    double x[3] = {1, 0, 0};
    double y[3] = {0, 1, 0};
    double z[3] = {0, 0, 1};
};
bool st_placement_frame(const St_kind_select* position, St_frame* frame);
// origin + a X + b Y.
void st_frame_point(const St_frame& frame, double a, double b, double out[3]);
