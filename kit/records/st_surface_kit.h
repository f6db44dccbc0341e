#pragma once
// NURBS surface records (kind 236) to and from kit NURBS surfaces.

#include "kit/base/kit_smartptr.h"
#include "kit/records/st_surface_records.h"

class Kit_NurbsSurface;

// Empty for an incomplete record or one the kit refuses (degrees above
// 254, knots that decrease, counts that do not match).
Kit_SmartPtr<Kit_NurbsSurface> st_nurbs_surface_to_kit(const St_bspline_surface* record);
// A new record (weights 1 for a polynomial surface); null for an empty net.
St_bspline_surface* st_nurbs_surface_from_kit(const Kit_NurbsSurface& surface);
