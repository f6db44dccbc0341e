#pragma once
// Small stateless helpers on surfaces.

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"

class Kit_Surface;

// The unit normal at the middle of the surface's domain, through the
// kernel; the zero vector when the surface is not a NURBS surface or the
// kernel cannot take it.
void Kit_SurfaceMidNormal(Kit_vec& normal, const Kit_SmartPtr<Kit_Surface>& surface);
