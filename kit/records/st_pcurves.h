#pragma once
// Composite curves of space curves turned into loops of quadratic B-splines
// in the parameter plane of a NURBS surface record.

#include <cstdint>
#include <vector>

#include "kit/records/st_record_tables.h"
#include "kit/records/st_surface_records.h"

// `count` points and tangents of the curve (its NURBS form over its knot
// range); 0 for the read option's sample count. Null when it cannot be had.
St_point_samples* st_curve_sample_table(const St_curve_entity* curve, int32_t count);
// Each table cut where its path turns by more than 80 degrees; the corner
// spans are left out. The input tables are released.
std::vector<St_point_samples*> st_point_tables_split_at_corners(
    std::vector<St_point_samples*>& tables);
// The segments of a composite of space curves on a plane: one polyline of
// (u, v) parameter points per segment that samples (u = (P - L).X,
// v = (P - L).(Z x X) of the plane's placement), tagged as its segment.
// Null for a null plane or an empty composite; an empty composite when no
// segment samples.
St_composite_curve* st_composite_curve_to_surface_pcurves(const St_plane* plane,
                                                          const St_composite_curve* composite);
// One quadratic segment per smooth piece of every segment's image. flag 0:
// a point that does not map (or lands on a closed surface's seam) gives an
// empty composite whose self-intersect word is 1; flag 1: the loop is also chained, closed and oriented (1
// counter-clockwise). Null when nothing maps.
St_composite_curve* st_composite_curve_to_surface_pcurves_flag(const St_bspline_surface* surface,
                                                               const St_composite_curve* composite,
                                                               int32_t orientation, int32_t flag);
// Tables of parameter-plane points split at corners, one quadratic segment
// per piece (its reference tagged with the table's tag), then chained, closed
// and oriented when asked; null when no piece gives a curve. Takes the tables.
St_composite_curve* st_tables_to_quadratic_loop(std::vector<St_point_samples*>& tables,
                                                int32_t orientation, bool close);
// Segments put end to start (reversing those that run backwards), gaps above
// 1e-6 bridged by lines, and the loop turned to the orientation.
void st_composite_curve_chain_close_orient(St_composite_curve* composite, int32_t orientation);

// Tables of (angle, profile parameter) points: a coordinate `index` that
// leaves its range (lo, hi) at a seam is cut there, each part ending or
// starting on the range end it meets; absent values (1e300) take the end
// nearer their neighbours.
void st_point_tables_split_at_seam(int32_t index, std::vector<St_point_samples*>& tables, double lo,
                                   double hi);
// The same loops on a surface of revolution: u the angle about the axis
// from the profile's side, v the profile parameter. Null when the profile
// lies on its axis or nothing maps.
St_composite_curve* st_composite_curve_to_surface_pcurves_tol(
    const St_revolution_surface* revolution, const St_composite_curve* composite,
    int32_t orientation, int32_t flag, double tolerance);
