#pragma once
// NURBS surface records (kind 236) to and from kit NURBS surfaces, and the
// offset surface record (kind 240) as a NURBS record through the kit's
// offset approximation.

#include "kit/base/kit_smartptr.h"
#include "kit/records/st_surface_records.h"

class Kit_NurbsSurface;

// Empty for an incomplete record or one the kit refuses (degrees above
// 254, knots that decrease, counts that do not match).
Kit_SmartPtr<Kit_NurbsSurface> st_nurbs_surface_to_kit(const St_bspline_surface* record);
// A new record (weights 1 for a polynomial surface); null for an empty net.
St_bspline_surface* st_nurbs_surface_from_kit(const Kit_NurbsSurface& surface);

// The NURBS form of the basis offset by the distance: a new record, or null
// for a distance below 1e-10, a basis the kit refuses, or no approximation
// registered (the library above this layer registers it).
St_bspline_surface* st_offset_bspline(const St_bspline_surface* basis, double distance);
// The basis converted within the box (or whole), offset by the distance. A
// new record, or null when the basis does not convert, the distance is
// below 1e-10 or no approximation is registered.
St_bspline_surface* st_offset_surface_to_bspline(const St_offset_surface* offset,
                                                 const double* box);
