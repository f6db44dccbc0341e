#pragma once
// Copies of curves and surfaces held through their base pointers, keeping
// their classes.

#include "kit/base/kit_smartptr.h"

class Kit_Curve;
class Kit_Surface;

// A new curve of the same class; empty for a class without a copy here.
// An empty argument throws "NULL Pointer".
Kit_SmartPtr<Kit_Curve> Kit_CloneCurve(const Kit_SmartPtr<Kit_Curve>& curve);
// A new surface of the same class with the same trim box; empty for an
// empty argument or a class without a copy here.
Kit_SmartPtr<Kit_Surface> Kit_CloneSurface(const Kit_SmartPtr<Kit_Surface>& surface);
