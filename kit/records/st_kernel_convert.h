#pragma once
// Neutral records to kernel B-splines and back. Every conversion only reads
// its input; a record the kernel cannot take gives null (or status 1) and
// its reason is reported through the bridge, as the kit's entities are.
// The kernel's objects are the bridge's opaque holds.

#include <cstdint>

#include "kit/occt/kit_iw_bridge.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

// A NURBS curve record (kind 126) as a kernel B-spline curve.
Kit_IwRef kit_iw_record_to_bspline_curve(const St_bspline_curve* record);
// The kernel curve's data written into a record the caller made (its
// header, form and flags kept; its closed flag set to 0; weights below
// 1e-7 in magnitude become 1): 0, or 1 with the record untouched.
int kit_iw_bspline_curve_to_record(const Kit_IwRef& curve, St_bspline_curve* record);
// A NURBS surface record (kind 236); null for one whose header status word
// holds 2, which is never given to the kernel.
Kit_IwRef kit_iw_record_to_bspline_surface(const St_bspline_surface* record);
// As for curves: 0, or 1 with the record untouched.
int kit_iw_bspline_surface_to_record(const Kit_IwRef& surface, St_bspline_surface* record);
// The full circle of a circle record (kind 111), whatever its trim: it
// starts on the placement's first direction and turns about its axis.
Kit_IwRef kit_iw_circle_to_kernel(const St_conic* circle);
// A curve reference (kind 120) of any kind: circles and NURBS records
// directly, every other kind through the record layer's B-spline form.
// converted: 1 when a route applied (the kernel may still refuse), 0 when
// the reference has no B-spline form.
Kit_IwRef kit_iw_curve_entity_to_kernel(const St_curve_entity* curve, int32_t* converted);
// A surface reference (kind 237): NURBS records directly, offset surfaces
// as the kernel's offset of their basis, every other kind through the
// record layer's B-spline form within its default box.
Kit_IwRef kit_iw_surface_entity_to_kernel(const St_surface_entity* surface);
