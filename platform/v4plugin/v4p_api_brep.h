// The CATIA V4 plug-in's reading interface, boundary-representation family:
// the walk of an exact solid's bodies, faces, loops, coedges and edge
// curves, the solid's face colours, and the conversion of a conic to a
// rational B-spline.
//
// The walk: rd_brp_init opens a solid (V4 type 17, subtype 2), rd_brp_end
// closes it; between them rd_brp_current_body selects a body (counted from
// 1) and faces are numbered from 1 within it. Loop, coedge and curve ids are
// positive numbers the plug-in gives out; they stay valid until rd_brp_end.
// A face's loops run counter-clockwise about its outward normal (inner loops
// clockwise); a coedge runs with its loop, its direction 1 when that is
// along its edge curve, -1 against it; the two coedges of an edge lie in
// the loops of the two faces that meet there and run opposite ways. The
// outward normal is the support surface's normal when the face's direction
// is 1, the opposite when it is -1.
//
// Entities the walk gives (their blocks through rdmatlen and rdmatblk):
// - a face's surface: a plane (type 4) or a parametric surface (type 5);
// - a face's own entity: a V4 face (type 6) on that surface, bounded by the
//   edges of its loops (see v4p_api_surfaces.h);
// - a coedge's own entity: its parameter curve on the face's surface
//   (V4P_TYPE_FACE_EDGE), whose block utedg2pt samples;
// - an edge curve's entity: a line (2), a polynomial curve (3), a circle
//   (20) or a conic (21 ellipse, 22 parabola, 23 hyperbola).
// Under a current ditto the geometry comes placed, as every entity's does.
#pragma once

#include "platform/v4plugin/v4p_api_core.h"
#include "platform/v4plugin/v4p_api_wire.h"

// V4 type and subtype of an exact solid.
#define V4P_TYPE_SOLID 17
#define V4P_SUBTYPE_EXACT_SOLID 2
// V4 types of the conics (lines, curves and circles: v4p_api_wire.h).
#define V4P_TYPE_ELLIPSE 21
#define V4P_TYPE_PARABOLA 22
#define V4P_TYPE_HYPERBOLA 23

// Room the caller gives utcon2bs: control points (three doubles each),
// weights, knots (points + 3).
#define V4P_CONIC_BS_MAX_POINTS 9

#ifdef __cplusplus
extern "C" {
#endif

// --- the walk -----------------------------------------------------------------
// Opens the boundary representation of a solid (mode 1: read); fails for an
// entity that is no exact solid. Body 1 is current.
V4P_EXPORT int rd_brp_init(int entity, int mode);
V4P_EXPORT int rd_brp_end(void);
V4P_EXPORT int rd_brp_bodies_num(int* count);
V4P_EXPORT int rd_brp_current_body(int body);
// Faces of the current body.
V4P_EXPORT int rd_brp_fsrf_num(int* count);
// The support surface entity of a face.
V4P_EXPORT int rd_brp_fsrf_surf(int face, int* entity);
// The face's own entity (a V4 face).
V4P_EXPORT int rd_brp_fsrf_adrs(int face, int* entity);
// The face's loop ids, the outer loop first: count ints in one block
// released with odxfree (none when count is 0).
V4P_EXPORT int rd_brp_fsrf_loop(int face, int* count, int** loops);
// 1 when the face's outward normal is its surface's normal, else -1.
V4P_EXPORT int rd_brp_fsrf_dir(int face, int* dir);
// The loop's coedge ids in loop order, in one block released with odxfree.
V4P_EXPORT int rd_brp_loop_coedge(int loop, int* count, int** coedges);
// The other coedge of the same edge.
V4P_EXPORT int rd_brp_coedge_pair(int coedge, int* other);
// 1 when the coedge runs along its edge curve, -1 against it.
V4P_EXPORT int rd_brp_coedge_dir(int coedge, int* dir);
V4P_EXPORT int rd_brp_coedge_loop(int coedge, int* loop);
// The edge curve id of a coedge (both coedges of an edge give the same).
V4P_EXPORT int rd_brp_coedge_crv(int coedge, int* curve);
// The entity of an edge curve.
V4P_EXPORT int rd_brp_curve_adrs(int curve, int* entity);
// The coedge's own entity: its parameter curve on the face's surface.
V4P_EXPORT int rd_brp_coedge_adrs(int coedge, int* entity);

// --- colours ---------------------------------------------------------------
// The solid's face colours: count pairs of a face entity and a V4 colour
// index (only its low byte counts), in two blocks released with odxfree
// (none when count is 0).
V4P_EXPORT int rdsolfcl(int entity, int* count, int** faces, int** colours);

// --- conics ------------------------------------------------------------------
// The rational quadratic B-spline of a conic (type 21, 22 or 23) from its
// descriptor (as con2ell, con2par or con2hyp give it): n control points
// (x, y, z), n weights, n + 3 knots, and the parameter range of the conic's
// own part (two doubles) within the B-spline's domain. The caller gives
// room for V4P_CONIC_BS_MAX_POINTS points.
V4P_EXPORT int utcon2bs(int type, const double* descriptor, int* n, double* points, double* weights,
                        double* knots, double* range);

#ifdef __cplusplus
}
#endif
