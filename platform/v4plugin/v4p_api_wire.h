// The CATIA V4 plug-in's reading interface, wireframe family: conics and
// their conversion to polynomial curves, and curves in standard form. The
// point, line, axis, curve, conic and polyhedron blocks (rdmatblk) are laid
// out as below; while a ditto is current they come placed by it.
//
// Layouts (indexes in doubles from 0; "short k" is the k-th 16-bit integer
// of the block, so short 4 sits in the leading bytes of double 1):
//
// Point (type 1), 3 doubles: x, y, z.
//
// Line (type 2), 8 doubles: start parameter t0, end parameter t1, the
// direction (dx, dy, dz), the origin (ox, oy, oz); the ends are origin +
// t direction for t0 and t1.
//
// Axis system (type 8), 12 doubles: the three axis directions (0 to 2, 3 to
// 5, 6 to 8), then the origin (9 to 11).
//
// Curve (type 3) and the curves the conic conversions return: short 0 the
// first segment used s0, short 1 the segment count n (also the number of
// the last segment; segments counted from 1); double 1 the start parameter
// in segment s0, double 2 the end parameter in segment n (both 0 to 1).
// Segments from double 4, each a record: short 0 its length in doubles (the
// step to the next segment, at least 1 + 3 k), short 1 its order k; from
// its second double k x coefficients, k y coefficients and k z
// coefficients of a polynomial in the segment's local parameter (0 to 1),
// constant term first.
//
// Conic (types 20 circle, 21 to 23 other conics), 14 doubles: doubles 0 to
// 8 a 3 x 3 matrix stored by rows whose columns are the centre (the vertex
// of a parabola), the X axis and the Y axis of the conic's plane; double 9
// the eccentricity e (0 circle, below 1 ellipse, 1 parabola, above 1
// hyperbola); double 10 a, double 11 b; doubles 12 and 13 the start and end
// of the conic's parameter. The point at parameter t:
//   circle     C + a (cos t X + sin t Y), t in degrees;
//   ellipse    C + a cos t X + b sin t Y, t in degrees;
//   parabola   C + t^2 / (4 a) X + t Y;
//   hyperbola  C + a cosh t X + b sinh t Y.
//
// Conic records (what con2* make of a conic block; the plane's matrix first
// as in the block, then):
//   circle,    15 doubles: centre (9 to 11), radius (12), start and end
//              angles in degrees (13, 14);
//   ellipse,   17 doubles: centre, a, b, start and end angles in degrees, e;
//   parabola,  30 doubles: vertex, a, start and end parameters, zeros;
//   hyperbola, 17 doubles: centre, a, b, start and end parameters, e.
//
// Polyhedron (type 16, and type 17 subtype 1): short 0 the vertex count,
// short 1 the face count; from double 1 the vertices, three doubles each,
// numbered from 1; then the faces, each a header of 4 doubles (short 0 the
// loop count, its absolute value taken; doubles 1 to 3 the face normal)
// followed by its loop lists as shorts (per loop its vertex count t, then t
// vertex numbers), padded with shorts to whole doubles.
//
// Composite curve (type 24): its elements come from rdccvent (core).
#pragma once

#include "platform/v4plugin/v4p_api_core.h"

// V4 types of the wireframe family.
#define V4P_TYPE_POINT 1
#define V4P_TYPE_LINE 2
#define V4P_TYPE_CURVE 3
#define V4P_TYPE_AXIS 8
#define V4P_TYPE_CIRCLE 20
#define V4P_TYPE_CONIC_FIRST 21
#define V4P_TYPE_CONIC_LAST 23
#define V4P_TYPE_COMPOSITE 24
#define V4P_TYPE_POLYHEDRON 16
#define V4P_TYPE_POLYHEDRAL_SOLID 17  // subtype 1

// Doubles of a conic block and of the conic records.
#define V4P_CONIC_DOUBLES 14
#define V4P_CIRCLE_RECORD 15
#define V4P_ELLIPSE_RECORD 17
#define V4P_PARABOLA_RECORD 30
#define V4P_HYPERBOLA_RECORD 17

#ifdef __cplusplus
extern "C" {
#endif

// --- conics -----------------------------------------------------------------
// The conic records: conic points at double 9 of a conic block (its
// eccentricity), matrix at double 0.
V4P_EXPORT int con2cir(const double* conic, const double* matrix, double* circle);
V4P_EXPORT int con2par(const double* conic, const double* matrix, double* parabola);
V4P_EXPORT int con2ell(const double* conic, const double* matrix, double* ellipse);
V4P_EXPORT int con2hyp(const double* conic, const double* matrix, double* hyperbola);

// A conic record as a curve (layout above) within tol of the conic, in the
// record's units: length doubles in one block released with odxfree.
V4P_EXPORT int utcir2cv(const double* circle, double tol, int* length, double** curve);
V4P_EXPORT int utpar2cv(const double* parabola, double tol, int* length, double** curve);
V4P_EXPORT int utell2cv(const double* ellipse, double tol, int* length, double** curve);
V4P_EXPORT int uthyp2cv(const double* hyperbola, double tol, int* length, double** curve);

// Puts a curve of length doubles in standard form, in place; fails when its
// counts do not fit its length.
V4P_EXPORT int utcrvstd(double* curve, int length);

#ifdef __cplusplus
}
#endif
