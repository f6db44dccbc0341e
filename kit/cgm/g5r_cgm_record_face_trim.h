// The face trim of the record road: a face's boundaries taken out as loops
// of their p-curves, fitted into the surface's parameter box (a plane
// through the planar face trim, other surfaces through the face-trim
// builder) and put back into the face, each p-curve with its own 3D curve.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

// Puts the p-curve and the 3D curve (both handed over, either may be null)
// in a boundary segment; the flag byte is set to flag when the p-curve is
// one a segment can hold, else left alone.
void g5r_cgm_set_boundary_segment(St_composite_curve_segment* segment, St_curve_entity* pcurve,
                                  St_curve_entity* curve3d, std::uint8_t flag);

// The loop of boundary i (0 the first) as copies of its p-curves, each
// segment with the boundary segment's flag byte; origins[k] is the loop
// segment made from boundary segment k (null when it holds no p-curve: the
// loop segment then has no curve). Null when the boundary has no segment.
St_composite_curve* g5r_cgm_face_boundary_loop(const St_curve_bounded_surface* face, std::int32_t i,
                                               std::vector<const void*>& origins);

// Rebuilds boundary i of the face from its loop, whose segments it first
// turns to run on from one another (in place): one segment per loop segment in the loop's order,
// each with a copy of its curve and the 3D curve of the boundary segment it was made from (origins
// as g5r_cgm_face_boundary_loop gave them), whatever order the loop's fitting left them in.
void g5r_cgm_build_pcurve_edge(St_curve_bounded_surface* face, std::int32_t i,
                               St_composite_curve* loop, const std::vector<const void*>& origins);

// Closes the gaps of a loop of at least four lines and trimmed curves (no
// trimmed circle of radius over 500): walking the loop, a segment's start
// takes, per coordinate, the end before it when they lie more than the
// tolerance and less than 0.3 apart; the last joint moves the first
// segment's start. Short arcs become NURBS curves on the way.
void g5r_cgm_snap_loop_gaps(St_composite_curve* loop, double tolerance);

// A trimmed circle shorter than 0.02 becomes the NURBS curve of its arc
// (kind 126); true when replaced.
bool g5r_cgm_small_arc_to_bspline(St_curve_entity* curve);

// The face trim of a face read with its parameter box and the CGM type of
// its surface. Never drops the face: 0 when trimmed, else the face keeps
// the boundaries as read and problem says why.
int g5r_cgm_trim_record_face(St_curve_bounded_surface* face, const double box[4],
                             std::int32_t surfaceType, std::string& problem);
