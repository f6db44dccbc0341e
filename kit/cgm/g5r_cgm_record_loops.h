// Fitting face loops into their surface's parameter box and orienting
// them: the outer loop counter-clockwise, inner loops clockwise, in the
// target box of the surface (see g5r_cgm_prepare_surface_range).
#pragma once

#include <cstdint>

#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

// The outer loop: exchanges u and v with the swap flag (the orientation
// word w becomes 1 - w; trimmed ellipses first become NURBS curves), maps the segments read from
// the stream (flag byte 1) from the face box to the target box, and unless keep is set reverses the
// loop when w is 0, turns its segments into chain order (within 0.001: a segment whose end meets
// the end before it is reversed) and reverses it as often as needed to run it counter-clockwise. A
// loop of three segments widens a trimmed surface's v range to its own when that is less than a
// turn, and puts its computed B-spline segments a turn up in v when the loop has one segment from
// the stream and that closes it. Unless keep is set, gaps across the seam are then closed: on a
// trimmed surface over a whole turn in v (loops of more than two segments holding computed ones),
// over a revolution of a closed NURBS profile, or on an extrusion of a closed profile. 0, or 1 for
// a face box of no extent or no loop.
int g5r_cgm_fit_face_uv_box(St_surface_entity* surface, St_composite_curve* loop,
                            std::int32_t& orientation, const double faceBox[4],
                            const double targetBox[4], bool swap, bool keep);

// An inner loop: the same exchange and mapping (every segment), and unless
// keep is set the loop is put in chain order and runs clockwise. 0, or 1 for a face box of no
// extent or no loop.
int g5r_cgm_orient_face_loops(St_surface_entity* surface, St_composite_curve* loop,
                              std::int32_t& orientation, const double faceBox[4],
                              const double targetBox[4], bool swap, bool keep);

// Every segment curve of the loop that which picks (given a curve with an
// item) replaced by its NURBS form (kind 126); one that does not convert
// stays.
void g5r_cgm_segments_to_nurbs(St_composite_curve* loop, bool (*which)(const St_curve_entity*));
