// CGM bodies that carry reference geometry rather than solids: an axis
// system is a body whose first child holds three planes, the plane of a 3D
// annotation a body whose first cell holds one plane. And the geometry a
// reference points to, as a body: the full conversion, or one wireframe
// point or line on the axis of an analytic surface.
#pragma once

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

class Kit_Body;
class Kit_Entity;
class g5r_CgmReader;

// Reference kinds of g5r_cgm_convert_reference_geometry; any other value
// asks for the whole geometry.
inline constexpr int g5r_kCgmPointReference = 1;
inline constexpr int g5r_kCgmLineReference = 2;

// A placement record (kind 22): origin and first axis from the first
// plane's location and normal, second and third axes from the normals of
// the next two, scale 1. Null when the key is unknown or a plane is missing
// or does not read. The caller releases it with st_free_entity(22, ...).
St_transformation* g5r_cgm_convert_axis_system(g5r_CgmReader& reader, std::int32_t key);

// The plane (kind 201) under the body's first child's first child; null when
// the key is unknown, a level is missing or the plane does not read.
St_plane* g5r_cgm_convert_role2_body(g5r_CgmReader& reader, std::int32_t key);

// Writes the result's class id into entityType (4001 for a body, 0 when
// nothing results) and the body into result; 1 when a body results, else 0.
// Point and line references take the axis of the analytic surface under the
// object's first child and give nothing when there is none.
int g5r_cgm_convert_reference_geometry(g5r_CgmReader& reader, std::int32_t key,
                                       std::int32_t& entityType, Kit_SmartPtr<Kit_Entity>& result,
                                       int referenceKind);

// The axis line (owned by the caller, st_free_line) of the analytic surface
// under the object's first child, origin its origin; null when there is none
// (the recogniser may answer without an axis).
St_line* g5r_cgm_reference_axis(g5r_CgmReader& reader, std::int32_t key, double origin[3]);

// The wireframe body of one line along an axis line record, identified by
// the key: through the record's first point (the origin when it has none);
// null when the record has no direction or a zero one.
Kit_SmartPtr<Kit_Body> g5r_cgm_line_reference_body(std::int32_t key, const St_line& axis);
