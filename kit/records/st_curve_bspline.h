#pragma once
// Any curve reference (kind 120) to a NURBS curve record (kind 126).
//
// st_curve_to_bspline is the exact conversion. Its status: 0 a new record
// the caller releases, 1 the reference's own NURBS record (not to be
// released), -1 no conversion (null). st_curve_to_bspline_ex resamples
// where it must and always hands back a new record or null; its span count
// (in/out, -1 to let the arc conversions choose) and parameter scale reach
// the circle and ellipse arc conversions.

#include <cstdint>

#include "kit/records/st_curve_records.h"

St_bspline_curve* st_curve_to_bspline(const St_curve_entity* curve, int32_t* status);
St_bspline_curve* st_curve_to_bspline_ex(const St_curve_entity* curve, int32_t* span_count,
                                         double scale);
St_bspline_curve* st_curve_to_bspline_entry(const St_curve_entity* curve, int32_t* status);
St_bspline_curve* st_curve_to_bspline_default(const St_curve_entity* curve);
// A trimmed curve of any basis: the basis converted whole, then cut to the
// trims' parameter range.
St_bspline_curve* st_trimmed_curve_to_bspline_tol(const St_trimmed_curve* trimmed,
                                                  int32_t* span_count, double scale);

// The same, and the kernel's cut of the basis's exact form when that gives
// nothing.
St_bspline_curve* st_trimmed_curve_to_bspline_or_kernel(const St_trimmed_curve* trimmed,
                                                        int32_t* span_count, double scale);
// Re-wraps a kind-first select of a curve kind as a curve reference holding
// the same item (one more holder); a select of another kind releases the
// reference's item.
void st_curve_entity_copy_kind(const St_kind_select* select, St_curve_entity* reference);

// The parameter of a point on a curve by its kind (lines, circles, ellipses,
// hyperbolas, B-splines by Newton steps, trimmed curves by their basis);
// 0 on success, 1 for a kind without one.
int st_conic_point_parameter(const St_coords* point, const St_curve_entity* curve, double* t);
// Point and derivative at t by kind; 0 on success, 1 on failure.
int st_curve_entity_eval(const St_curve_entity* curve, double t, St_coords* point,
                         St_cartesian_point* derivative);
