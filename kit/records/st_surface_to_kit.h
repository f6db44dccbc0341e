#pragma once
// Kit surfaces from surface records, as the kit surface the same geometry
// would be read as, for consumers that translate kit surfaces. The records
// are only read.

#include "kit/base/kit_smartptr.h"
#include "kit/records/st_surface_records.h"

class Kit_Surface;

// NURBS records, rectangular trims (their basis with the trim box),
// extrusions and offsets become the kit surfaces of the same kind; every
// other kind its exact NURBS form. An extrusion without a trim spans its
// profile's domain and v in [0, 1]. The attributes are those of the record
// whose geometry the result holds. Empty when the record holds no surface.
Kit_SmartPtr<Kit_Surface> Kit_SurfaceFromRecord(const St_surface_entity* surface);
