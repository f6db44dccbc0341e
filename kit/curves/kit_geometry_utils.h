#pragma once
// Small stateless helpers on points, lines, parameter boxes, periodic
// parameters, conic axes and NURBS knot structures.

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_tab.h"

class Kit_Conic;
class Kit_Entity;
class Kit_NurbsCurve;

// out = A + d (B - A), the foot of X on the line AB (A and B distinct).
void Kit_ProjectPointOnLine(Kit_pnt& out, const Kit_pnt& X, const Kit_pnt& A, const Kit_pnt& B);
double Kit_DistancePointToLine(const Kit_pnt& X, const Kit_pnt& A, const Kit_pnt& B);

// Parameter boxes are {u min, u max, v min, v max}; -1e50 marks an unbounded
// side. An unbounded side of the target takes the source's bounds.
Kit_ErrorStatus Kit_RemapUV(Kit_pnt& uv, const double source[4], double target[4]);
Kit_ErrorStatus Kit_ScaleUV(Kit_pnt& uv, double a, double b);
Kit_ErrorStatus Kit_SwapUV(Kit_pnt& uv);

// Brings t into [a, b] by whole periods b - a; a value on a or b stays.
Kit_ErrorStatus Kit_WrapPeriodicParameter(double& t, double a, double b);

// Same degree, same multiplicities, knot values within 1e-5.
bool Kit_NurbsCurvesShareKnots(const Kit_NurbsCurve& p, const Kit_NurbsCurve& q);
// Fills the knots each curve lacks to share the other's knot structure
// (values to insert with InsertKnot). Both curves share their end knots.
bool Kit_NurbsCurvesMissingKnots(const Kit_NurbsCurve& p, const Kit_NurbsCurve& q,
                                 Kit_tab<double>& forQ, Kit_tab<double>& forP);

// A point where the X axes of two conics meet (or pass nearest, when those
// points lie on the other axis); -1002 for parallel axes or skew axes.
Kit_ErrorStatus Kit_ClosestPointsOfConicAxes(Kit_Conic& first, Kit_Conic& second, Kit_pnt& out);

// Rotates the entity by the angle about the conic's X axis through its
// centre; returns the same entity.
Kit_Entity& Kit_RotateAboutConicAxis(Kit_Entity& entity, double angle, const Kit_Conic& conic);
