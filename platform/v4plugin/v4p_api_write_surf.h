// The CATIA V4 plug-in's writing interface, free-form family: polynomial
// curves and patch surfaces, planes, the edges of faces in the parameters of
// their support, and the faces that bind a support to its loops of edges.
//
// Conventions as in v4p_api_write.h: the entity writers return the new
// entity's id (greater than 0) or a value below zero when they refuse; the
// records are the caller's. A record's length is given by its own counts
// (16-bit integers in the leading bytes of its doubles; "short k" is the
// k-th 16-bit integer of the record, so short 4 sits in double 1):
//
// Curve record (wrcrv3D; the entity is a curve, type 3, whose block is the
// record): short 0 the first segment used, short 1 the last one (segments
// counted from 1); double 1 the start parameter within the first segment,
// double 2 the end parameter within the last; short 12 the segment count n.
// n segment records from double 4, each: short 0 its length in doubles
// (3 m + 4), short 1 its coefficient count m; then m x, m y and m z
// coefficients of a polynomial in the segment's local parameter (0 to 1),
// constant term first, then three zeros.
//
// Surface record (wrsurf; a parametric surface, type 5): short 0 the patch
// count U in u, short 1 the count V in v; from double 4 one record per patch,
// i = 0 .. U - 1 outer, j = 0 .. V - 1 inner: short 0 its length in doubles
// (3 nu nv + 5), short 1 nu, short 2 nv (coefficient counts in u and v);
// four zeros; then nu nv x, nu nv y and nu nv z coefficients, the one of
// s^a t^b at b nu + a. Patch (i, j) covers u in [i, i + 1], v in [j, j + 1].
//
// Plane record (wrpln; a plane, type 4): V4P_PLANE_RECORD_SIZE doubles, a
// 3 x 3 matrix by rows whose columns are the origin, the X axis and the Y
// axis.
//
// Edge record (wredge; an edge of a face, type 9, lying on the surface or
// plane it is given): the curve record's header with first segment 1, last
// segment g, start 0, end 1 and segment count g; then g segment records of
// V4P_EDGE_SEGMENT_SIZE doubles: short 0 the length (6), short 1 the
// coefficient count (2); short 4 the support's patch number in u, short 5
// in v (from 1; 1 and 1 on a plane); then us, ue - us, vs, ve - vs: the
// straight segment from (us, vs) to (ue, ve) in the patch's local
// parameters (on a plane, the plane coordinates along X and Y).
//
// Loop list (wrface, wrplface): n + 1 16-bit values, the loop count n, then
// the edge count of each loop; the edge ids follow loop after loop in a
// separate array of ints.
#pragma once

#include <stdint.h>

#include "platform/v4plugin/v4p_api_core.h"

#define V4P_PLANE_RECORD_SIZE 9
#define V4P_EDGE_SEGMENT_SIZE 6
// Doubles of the header of a curve, edge and surface record.
#define V4P_RECORD_HEADER_SIZE 4

#ifdef __cplusplus
extern "C" {
#endif

// A polynomial curve (the curve record above).
V4P_EXPORT int wrcrv3D(int workspace, const double* curve);
// A polynomial patch surface (the surface record above).
V4P_EXPORT int wrsurf(int workspace, const double* surface);
// A plane (the plane record above).
V4P_EXPORT int wrpln(int workspace, const double* plane);
// An edge of a face to come, on a surface (wrsurf) or a plane (wrpln).
V4P_EXPORT int wredge(const double* edge, int support);
// A face on a parametric surface bounded by loops of edges on it; flags 0.
V4P_EXPORT int wrface(int workspace, int surface, const int16_t* loops, int loop_count,
                      const int* edges, int flags);
// The same on a plane.
V4P_EXPORT int wrplface(int workspace, int plane, const int16_t* loops, int loop_count,
                        const int* edges, int flags);

#ifdef __cplusplus
}
#endif
