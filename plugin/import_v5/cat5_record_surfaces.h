// Face records (curve-bounded surfaces) into host trimmed surfaces: the
// base surface by the kind of its record, the trim from the record's
// parameter-space loops; and the infinite plane.
#pragma once

#include "kit/records/st_surface_records.h"
#include "platform/host/host_records.h"

namespace mc {
class CDomain;
}

// Null on failure (logged). An infinite face becomes an untrimmed plane.
db_list_ent_type* cat5_TranslateRecordFace(const St_curve_bounded_surface* face,
                                           mc::CDomain* result);
// True when the face's trims run its surface's profile the other way from
// the surface as the file gives it (a right-handed torus, whose record form
// turns its profile away from the axis): its normal is turned too.
bool cat5_RecordFaceProfileTurned(const St_curve_bounded_surface* face);
// True when the side a shell gives the face, set against the kit surface of
// type kit_surface_type, turns on the record road: a turned profile (above),
// or a general surface of revolution, which the kit gives angle first and
// whose record form runs its profile first (its normal the other way
// round); not both.
bool cat5_RecordFaceSideTurned(const St_curve_bounded_surface* face, int kit_surface_type);
// The base surface of a surface reference into the builder's handle, by
// the kind of the record it holds; failures are logged.
void cat5_TranslateRecordSurf(mc::CDomain& builder, const St_surface_entity* surface);

// Per record kind. A rectangular trim gives its rectangle as the domain of
// its basis. A NURBS record becomes a host NURBS surface; a B-spline with
// uniform knots (kind 232) a non-rational one over its clamped uniform
// knots. A ruled surface becomes a host ruled surface over [0, 1] x [0, 1]
// between its two curves; the builder's domain, unless set, is the overlap
// of the curves' ranges by the record's v range. An extrusion whose
// profile keeps its parameters in the host becomes a host extrusion, an
// offset a host offset surface over its translated basis. Any other kind
// goes as its NURBS form.
void cat5_TranslateSurfRectTrim(mc::CDomain& builder, const St_rectangular_trimmed_surface& trim);
void cat5_TranslateSurfBSR(mc::CDomain& builder, const St_bspline_surface& nurbs);
void cat5_TranslateSurfBSpline(mc::CDomain& builder, const St_bspline_surface& bspline);
void cat5_TranslateSurfRuled(mc::CDomain& builder, const St_ruled_surface& ruled);
void cat5_TranslateSurfAsNURBS(mc::CDomain& builder, const St_surface_entity* surface);
// A surface of revolution (kind 212): the host's revolution of the
// translated profile about the record's axis, over the builder's domain
// (u along the profile, v the angle; [0, 1] x [0, 2 pi] when none is set).
void cat5_TranslateSurfSOR(mc::CDomain& builder, const St_revolution_surface& revolution);
// A cylinder, cone, sphere or torus (kinds 202 to 205) under a trim that set
// the builder's domain, u along its profile (the height along the axis of a
// cylinder, the length along its line of a cone, the angle toward the axis
// on a sphere's meridian, away from it on a torus' minor circle) and v the
// angle about the axis: the revolution of that profile between the domain's
// u limits. Refused (logged as a kind without a NURBS form) without a
// domain. against_axis: a cone's lines or a sphere's latitudes run against
// the axis (their trim runs against its basis).
void cat5_TranslateSurfQuadric(mc::CDomain& builder, int32_t kind,
                               const St_elementary_surface& quadric, bool against_axis = false);
// A square of side plane_size about the plane's origin; null when the face's
// surface is not a plane.
db_list_ent_type* cat5_TranslateInfinitePlane(const St_curve_bounded_surface* face);
