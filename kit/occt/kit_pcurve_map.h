#pragma once
// The 3D curve of a face's parameter-space curve: exact on planes and on the
// iso-parameter lines of extrusions and surfaces of revolution, through the
// kernel bridge otherwise.

#include "kit/base/kit_smartptr.h"

class Kit_Curve;
class Kit_Surface;

// A curve of dimension 3, or empty for an empty surface or pcurve, or when
// the kernel cannot map it. The flag goes to the bridge unchanged.
Kit_SmartPtr<Kit_Curve> Kit_MapPCurveOnSurface(const Kit_SmartPtr<Kit_Surface>& surface,
                                               const Kit_SmartPtr<Kit_Curve>& pcurve,
                                               bool releaseHeldSurface);

// An iso-parameter pcurve on a surface of revolution (angle in U, or in V
// on a standard one): the profile turned by the fixed angle, or the circle
// through the profile point at the fixed parameter (empty on the axis), as
// a NURBS curve over the pcurve's parameters. Other pcurves go to the bridge.
Kit_SmartPtr<Kit_Curve> Kit_MapIsoCurveOnRevolution(const Kit_SmartPtr<Kit_Surface>& surface,
                                                    const Kit_SmartPtr<Kit_Curve>& pcurve,
                                                    bool releaseHeldSurface);
