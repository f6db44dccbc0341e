#pragma once
// Small operations other subsystems reach directly: segments of composite
// curves, boundaries of curve-bounded surfaces, the boundary loops as
// composite curves, the split of piecewise-Bezier B-splines, and colours.

#include <cstdint>

#include "kit/records/st_topology_records.h"

int32_t st_composite_curve_segment_count(const St_composite_curve* composite);
// The parent curve of segment i; null out of range or when missing.
St_curve_entity* st_composite_curve_segment_curve(const St_composite_curve* composite, int32_t i);
// Boundaries of the surface, less the outer one (form 163); -1 for null.
int32_t st_bounded_surface_inner_count(const St_curve_bounded_surface* surface);
// The first boundary of the surface of form 163 (the outer one), or null.
const St_composite_curve_162* st_bounded_surface_outer_boundary(
    const St_curve_bounded_surface* surface);
// The first field after a face's header: the kind of its face item.
int32_t st_record_first_field(const St_face* face);

// The outer boundary (form 163) and the i-th inner boundary as composite
// curves owned by the caller, or null: surface-curve segments give their 3D
// curve, pcurve segments are dropped, other parents are shared.
St_composite_curve* st_bounded_surface_outer_loop_raw(const St_curve_bounded_surface* surface);
St_composite_curve* st_bounded_surface_inner_loop_raw(const St_curve_bounded_surface* surface,
                                                      int32_t i);

// The same loops as the surface's parameter-space curves, read options
// applied: a segment takes the curve its surface curve's first pcurve
// leads to (shared when held by a curve reference), a single segment
// standing for a whole composite gives that composite retained, and the
// Bezier split follows when the boundary-loop option is on. Null when a
// segment leads to no curve.
St_composite_curve* st_bounded_surface_outer_loop(const St_curve_bounded_surface* surface);
St_composite_curve* st_bounded_surface_inner_loop(const St_curve_bounded_surface* surface,
                                                  int32_t i);
// The index in the boundary array of inner boundary i; -1 when none.
int32_t st_bounded_surface_inner_index(const St_curve_bounded_surface* surface, int32_t i);

// A composite in which every kind-122 parent of more than one Bezier piece is
// replaced by one kind-123 segment per piece; the composite itself, retained,
// when nothing needs splitting.
St_composite_curve* st_composite_split_bezier(St_composite_curve* composite);
// The pieces of a kind-122 B-spline: records of degree d with d + 1 control
// points each, consecutive pieces meeting at their end points. Writes the
// count; null when the curve has no whole piece.
St_bspline_curve** st_bspline_122_split(const St_bspline_curve* curve, int32_t* pieces);
// Number of Bezier pieces of a kind-122 B-spline (1 for a degree below 1).
int32_t st_bspline_122_piece_count(const St_bspline_curve* curve);

int kit_color_get_rgb(int id, int& red, int& green, int& blue);
