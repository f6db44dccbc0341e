// The CATIA V4 plug-in's reading interface, surface family: faces and their
// edges, volumes and skins, the evaluation of support surfaces and of edge
// parameter curves, and the contents of NURBS curve and surface blocks.
//
// Blocks named here are whole blocks as rdmatblk gives them (the caller
// read them with their rdmatlen length and checked their counts against
// it); the functions read nothing beyond what the block's own counts say.
//
// Layouts (indexes in doubles from 0; "short k" is the k-th 16-bit integer
// of the block, so short 4 sits in the leading bytes of double 1):
//
// Plane (type 4), 9 doubles, a 3 x 3 matrix by columns: origin (b0, b3,
// b6), first axis (b1, b4, b7), second axis (b2, b5, b8); the point at
// (u, v) is origin + u first axis + v second axis.
//
// Parametric surface (type 5): short 0 the patch count nu in u, short 1 the
// patch count nv in v; patch records from double 4, patch (i, j) for i from
// 0 to nu - 1 and, within it, j from 0 to nv - 1. A record's first double
// holds its length in doubles (short 0), its u order J (short 1) and its v
// order I (short 2); four unused doubles follow; then I x J x coefficients,
// I x J y coefficients and I x J z coefficients, the coefficient of
// s^a t^b at b x J + a (s, t the local parameters, 0 to 1 over the patch).
// Patch (i, j) covers u in [i, i + 1] and v in [j, j + 1].
//
// Face (type 6): short 0 the loop count, then one short per loop, its edge
// count. The face's edges, loop after loop, come from rdfacedg.
//
// Edge parameter curve (the block of an edge entity, type
// V4P_TYPE_FACE_EDGE): short 0 the first segment number, short 1 the last
// one (segments counted from 1); double 1 the start parameter in the first
// segment, double 2 the end parameter in the last; short 12 (byte 24) the
// segment count. Segments from double 4, each a record: short 0 its length
// in doubles, short 1 its order k, short 2 its sample count, short 4 its u
// patch number pu, short 5 its v patch number pv; from its third double k
// u coefficients, then k v coefficients, constant term first. The point at
// local parameter t is (U(t) + pu - 1, V(t) + pv - 1) in the support's
// parameters.
//
// NURBS curve (type 46): short 0 the order, short 1 the pole count, short 2
// the knot count (pole count + order), short 3 1 when rational; doubles 1
// and 2 the parameter range; from double 4 the knots, then the poles
// (x, y, z), then one weight per pole.
//
// NURBS surface (type 47): shorts 0 to 3 the u order, v order, u pole count
// and v pole count; shorts 4 to 6 the u knot count, v knot count and 1 when
// rational; doubles 2 to 5 the u range and the v range; from double 6 the u
// knots, the v knots, the poles (u index fastest, x, y, z) and one weight
// per pole.
//
// Volume (type 7) and skin (type 13): their faces come from rdvolfac.
#pragma once

#include "platform/v4plugin/v4p_api_core.h"

// V4 types of the surface family.
#define V4P_TYPE_PLANE 4
#define V4P_TYPE_PARAM_SURFACE 5
#define V4P_TYPE_FACE 6
#define V4P_TYPE_VOLUME 7
#define V4P_TYPE_SKIN 13
#define V4P_TYPE_NURBS_CURVE 46
#define V4P_TYPE_NURBS_SURFACE 47
// Type of an edge entity of a face; edges are not walked as entities of
// their own (the import loop ignores this type).
#define V4P_TYPE_FACE_EDGE 9

// Doubles of the work area of utsrfevl and utplnevl.
#define V4P_EVAL_WORK_DOUBLES 6

#ifdef __cplusplus
extern "C" {
#endif

// --- faces, volumes and skins ----------------------------------------------
// Marks a surface as used; the number of faces that lie on it.
V4P_EXPORT int rdentuse(int entity);
// The edge of the face after previous (0: the face's first edge), loop
// after loop; *edge is 0 after the last one. *support receives the face's
// support surface (a plane or a parametric surface). Fails when the face
// cannot be read or previous is not one of its edges; the edge's own block
// is read with rdmatlen and rdmatblk.
V4P_EXPORT int rdfacedg(int face, int previous, int* edge, int* support);
// The faces of a volume or a skin: count entity numbers in one block
// (released with odxfree; none when count is 0).
V4P_EXPORT int rdvolfac(int entity, int* count, int** faces);

// --- evaluation -------------------------------------------------------------
// The point of a parametric surface block at uv (two doubles, the
// surface's parameters); work holds V4P_EVAL_WORK_DOUBLES doubles.
V4P_EXPORT int utsrfevl(const double* block, const double* uv, double* point, double* work);
// The point of a plane block at uv.
V4P_EXPORT int utplnevl(const double* block, const double* uv, double* point, double* work);
// The (u, v) points of an edge parameter curve block, from its start to
// its end (each segment at its sample count, at least its two ends): count
// pairs of doubles in one block released with odxfree.
V4P_EXPORT int utedg2pt(const double* block, int* count, double** points);

// --- NURBS ------------------------------------------------------------------
// The contents of a NURBS curve block: knots (knot count of them), the
// parameter range (two doubles into range), the poles (three doubles each)
// and the weights (one per pole), each array released with odxfree.
V4P_EXPORT int utbcrdat(const double* block, int* knot_count, double** knots, double* range,
                        int* pole_count, double** poles, double** weights, int* order);
// The contents of a NURBS surface block: u and v knots, the u and v ranges,
// the pole counts, the poles (u index fastest, three doubles each) and the
// weights, each array released with odxfree.
V4P_EXPORT int utbsrdat(const double* block, int* u_knot_count, double** u_knots, int* v_knot_count,
                        double** v_knots, double* u_range, double* v_range, int* u_pole_count,
                        int* v_pole_count, double** poles, double** weights, int* u_order,
                        int* v_order);

#ifdef __cplusplus
}
#endif
