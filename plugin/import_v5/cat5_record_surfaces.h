// Face records (curve-bounded surfaces) into host trimmed surfaces: the
// base surface through the kit surface of its geometry, the trim from the
// record's parameter-space loops; and the infinite plane.
#pragma once

#include "kit/records/st_surface_records.h"
#include "platform/host/host_records.h"

namespace mc {
class CDomain;
}

// Null on failure (logged). An infinite face becomes an untrimmed plane.
db_list_ent_type* cat5_TranslateRecordFace(const St_curve_bounded_surface* face,
                                           mc::CDomain* result);
// The base surface of a surface reference into the builder's handle, as
// the kit surface of its geometry is translated; failures are logged.
void cat5_TranslateRecordSurf(mc::CDomain& builder, const St_surface_entity* surface);
// A square of side plane_size about the plane's origin; null when the face's
// surface is not a plane.
db_list_ent_type* cat5_TranslateInfinitePlane(const St_curve_bounded_surface* face);
