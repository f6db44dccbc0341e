#pragma once
// Point queries on curve references (kind 120): the point at a parameter,
// the start and end points, and the replacement of the start point; the
// coordinate comparisons they rest on.

#include <cstdint>

#include "kit/records/st_curve_records.h"

constexpr int kStEvalUnsupported = -1000;

// 0 with the point written; 1 when the curve's data cannot be evaluated
// (a failed NURBS evaluation, a missing part); -1000 for a kind it does not
// evaluate (the output is then untouched).
int st_curve_eval_point(const St_curve_entity* curve, double t, St_coords* point);
void st_curve_start_point(const St_curve_entity* curve, St_coords* point);
void st_curve_end_point(const St_curve_entity* curve, St_coords* point);
void st_curve_start_xyz(const St_curve_entity* curve, double xyz[3]);
void st_curve_end_xyz(const St_curve_entity* curve, double xyz[3]);
// Moves the curve's first defining point onto the given point; 1 for the
// kinds it handles, else 0.
int st_curve_set_start_point(St_curve_entity* curve, St_coords point);

void st_polynomial_segment_eval(const St_polynomial_segment* segment, double s, St_coords* point);
void st_polynomial_curve_start_point(const St_polynomial_curve* curve, St_coords* point);
void st_polynomial_curve_end_point(const St_polynomial_curve* curve, St_coords* point);

// Every coordinate within the tolerance (equality passing); a dimension
// other than 2 or 3 in a is set to 3.
bool st_coords_equal(St_coords* a, const St_coords* b, double tolerance);
bool st_coords_coincident(const St_coords* a, const St_coords* b);
