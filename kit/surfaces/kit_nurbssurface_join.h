#pragma once
// Joining NURBS surfaces that continue one another in U, smoothing the
// joins by knot removal, and the knot removal itself.

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"

class Kit_NurbsCurve;
class Kit_NurbsSurface;

// Each surface starts on the last U row of the one before: the rows are
// concatenated (shared rows once) and every junction keeps one knot of the
// end multiplicity minus one. The inputs are released. Empty for no
// surface, surfaces whose V structure or degrees differ, or data the kit
// refuses; source type 4006.
Kit_SmartPtr<Kit_NurbsSurface> Kit_JoinNurbsSurfacesU(
    Kit_tab<Kit_SmartPtr<Kit_NurbsSurface>>& surfaces);

// Inner U knots of multiplicity 5 lowered by up to 2 where every U row
// allows it within the tolerance; rows left with different structures give
// the input back unchanged (whatever check says: they make no net). Source
// type 244.
Kit_SmartPtr<Kit_NurbsSurface> Kit_SmoothSurfaceJunctions(
    const Kit_SmartPtr<Kit_NurbsSurface>& surface, bool check, double tolerance);

// Removes the knot within 1e-7 of u (the last distinct one) up to count
// times while the curve stays within the tolerance (every coordinate of the
// weighted points); the curve is replaced when one removal succeeds. The
// number of removals; 0 for no such inner knot.
int Kit_NurbsCurveRemoveKnot(Kit_SmartPtr<Kit_NurbsCurve>& curve, double u, int count,
                             double tolerance);
