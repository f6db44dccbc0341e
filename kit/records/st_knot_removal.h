#pragma once
// Knot insertion and removal on NURBS curve records (kind 126), in
// homogeneous coordinates so that rational curves keep their shape.

#include <cstdint>

#include "kit/records/st_curve_records.h"

// Inserts the knot value `times` times (up to the degree in all); false,
// curve unchanged, for a value outside the curve's range or a bad record.
bool st_nurbs_curve_insert_knot(St_bspline_curve* curve, double value, int32_t times);
// Removes the knot (found within 1e-7 among the distinct knots) up to
// `times` times while the curve moves by at most the tolerance; returns the
// number of removals made.
int32_t st_nurbs_curve_remove_knot(St_bspline_curve* curve, double value, int32_t times,
                                   const double* tolerance);
