#pragma once
// Point parameters, points with derivatives and sample tables of lines and
// conics. 1e300 stands for a missing parameter.

#include "kit/records/st_curve_records.h"
#include "kit/records/st_record_tables.h"

constexpr double kStAbsent = 1e300;

double st_line_point_parameter(St_line* line, const St_coords* point);
double st_circle_point_parameter(const St_conic* circle, const St_coords* point);
double st_ellipse_point_parameter(const St_conic* ellipse, const St_coords* point);
double st_hyperbola_point_parameter(const St_conic* hyperbola, const St_coords* point);
double st_parabola_point_parameter(const St_parabola* parabola, const St_coords* point);

// Point and first derivative at a parameter (an angle of 1e300 reads as 0).
// 0, or 1 when the record or its placement is missing.
int st_line_eval_point_derivative(St_line* line, double t, St_coords* point,
                                  St_cartesian_point* derivative);
int st_circle_eval_point_derivative(const St_conic* circle, double t, St_coords* point,
                                    St_cartesian_point* derivative);
int st_ellipse_eval_point_derivative(const St_conic* ellipse, double t, St_coords* point,
                                     St_cartesian_point* derivative);
// Points of the exact forms used by the B-spline conversions: hyperbola
// O + a cosh t X + b sinh t Y, parabola O + f t^2 X + 2 f t Y.
int st_hyperbola_eval_point(const St_conic* hyperbola, double t, double out[3]);
int st_parabola_eval_point(const St_parabola* parabola, double t, double out[3]);

// Tables of evenly spaced points and tangents over [t0, t1]; a count of 0
// is computed from the size (at most 300). Null for a null curve.
St_point_samples* st_line_sample_table(St_line* line, double t0, double t1, int count);
St_point_samples* st_circle_sample_table(const St_conic* circle, double t0, double t1, int count);
St_point_samples* st_ellipse_sample_table(const St_conic* ellipse, double t0, double t1, int count);
bool st_point_table_has_absent(const St_point_samples* table);
