#pragma once
// Composite curves (kind 160) as chains of segments: closed-chain tests,
// orientation of the segments, removal of empty segments, and the reversal
// of curve records in place.

#include "kit/records/st_curve_records.h"

// Segments of a composite held as segment records (0 for another list form)
// and the curve of segment i (null when missing).
int32_t st_composite_segment_count(const St_composite_curve* composite);
St_curve_entity* st_composite_segment_curve(const St_composite_curve* composite, int32_t i);

bool st_composite_curve_has_gap(const St_composite_curve* composite, double tolerance);
int st_curve_list_check_gaps(const St_composite_curve* composite, double tolerance);
void st_composite_curve_orient_segments(St_composite_curve* composite, double tolerance);
St_composite_curve* st_composite_curve_drop_empty_segments(St_composite_curve* composite);
// Signed area enclosed in the (x, y) plane, gaps closed by straight pieces:
// -A counter-clockwise, +A clockwise; 0 for a missing composite.
double st_composite_curve_measure(const St_composite_curve* composite);
// Inserts a degree-1 NURBS segment wherever a segment's end and the next
// one's start (the last and the first included) differ by more than the
// tolerance in |dx| + |dy| + |dz|.
void st_composite_curve_chain_segments(St_composite_curve* composite, double tolerance);
// Moves the seam points of a parameter-space loop on a surface periodic in
// coordinate `index` onto one bound so the loop closes: 0 done or nothing
// to do, 1 when a segment kind cannot be moved or the seam lists reach
// 1000 points (nothing changed).
int st_composite_curve_close_gaps(St_composite_curve* composite, int32_t boundary_kind,
                                  int32_t index, double first, double second, double tolerance);
// Reverses the sense of the curve in place (kinds it does not know stay).
void st_curve_entity_reverse(St_curve_entity* curve);
void st_reverse_curve_list(St_composite_curve* composite, const uint8_t* reverse_curves);

void st_bspline_points_reverse(St_bspline_curve* curve);
void st_rational_bspline_reverse(St_bspline_curve* curve);
void st_bspline_knots_reverse(St_bspline_curve* curve);
void st_nurbs_curve_reverse(St_bspline_curve* curve);
