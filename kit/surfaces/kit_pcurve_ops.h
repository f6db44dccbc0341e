#pragma once
// Parameter-space curves following their surface: scaling, remapping and
// exchanging u and v of a pcurve in place (lines and ellipses are rebuilt,
// polylines and NURBS curves changed point by point), exchanging u and v of
// a surface, and telling an iso-parameter pcurve.

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_Curve;
class Kit_Surface;

// 1 for a straight pcurve at constant u, 2 at constant v, else 0.
int Kit_PCurveIsoDirection(const Kit_SmartPtr<Kit_Curve>& curve);
// u times a, v times b; -1000 for a class without the operation.
Kit_ErrorStatus Kit_ScaleCurveUV(Kit_SmartPtr<Kit_Curve>& curve, double a, double b);
// From the source box onto the target box (Kit_RemapUV).
Kit_ErrorStatus Kit_RemapCurveUV(Kit_SmartPtr<Kit_Curve>& curve, const double source[4],
                                 const double target[4]);
// -1003 for an empty curve.
Kit_ErrorStatus Kit_SwapCurveUV(Kit_SmartPtr<Kit_Curve>& curve);
// Planes and NURBS surfaces with u and v exchanged; others as they are.
Kit_SmartPtr<Kit_Surface> Kit_SwapSurfaceUV(const Kit_SmartPtr<Kit_Surface>& surface);
