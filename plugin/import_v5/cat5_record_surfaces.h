// The record form of the surface translation: a face record (a curve-
// bounded surface) into a host trimmed surface over the base surface made
// from its surface reference, and the infinite plane.
#pragma once

#include "kit/records/st_surface_records.h"
#include "platform/host/host_records.h"

namespace mc {
class CDomain;
}

// Null on failure (logged). An infinite face becomes an untrimmed plane.
db_list_ent_type* cat5_TranslateFace(const St_curve_bounded_surface* face, mc::CDomain* result);
// The base surface of a surface reference into the builder's handle.
void cat5_TranslateSurf(mc::CDomain& builder, const St_surface_entity* surface);
void cat5_TranslateSurfBSR(mc::CDomain& builder, const St_bspline_surface& surface);
void cat5_TranslateSurfAsNURBS(mc::CDomain& builder, const St_surface_entity* surface);
// A square of side plane_size about the plane's origin; null when the face's
// surface is not a plane.
db_list_ent_type* cat5_TranslateInfinitePlane(const St_curve_bounded_surface* face);
