#pragma once
// Kernel operations on neutral records: each converts its records to kit
// NURBS objects, runs the kit/occt operation on them, and hands the result
// back as records. Nothing here computes geometry of its own.

#include <cstdint>

#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

// The unit normal at (u, v) into out's x, y, z: 0, or 1 (out untouched) when
// the record does not convert or the normal vanishes.
int kit_iw_surface_record_normal_at(const St_bspline_surface* surface, double u, double v,
                                    St_cartesian_point* out);
// The 3D curve of a (u, v) curve on the surface into out (its header kept):
// 0, or 1 (out untouched) when a record does not convert or no curve comes.
int kit_iw_record_pcurve_to_3d(const St_bspline_surface* surface, const St_bspline_curve* pcurve,
                               St_bspline_curve* out);
// The same on the basis offset by distance, mapped once: 0 or 1.
int kit_iw_offset_curve_on_surface(const St_bspline_surface* basis, double distance,
                                   const St_bspline_curve* pcurve, St_bspline_curve* out);
// The offset curve record's basis offset in its plane, to the side of the
// record's reference direction: a new record, or null. The basis is taken
// in its exact NURBS form.
St_bspline_curve* kit_iw_offset_curve_planar(const St_offset_curve* offset);
// The same over the basis's resampled form (its exact one when there is
// none), whose end spans shorter than 1e-5 in parameter are merged away
// first, so that the offset keeps the basis's parameter range.
St_bspline_curve* kit_iw_offset_curve_planar_any(const St_offset_curve* offset);
// The trimmed curve's basis replaced by a NURBS record that starts and ends
// at the trims (the trims stay as they are): 0, or -1003 when the basis has
// no NURBS form the kernel takes. The old basis record is released, so
// other holders of it keep the whole curve.
int kit_iw_trim_basis_curve(St_trimmed_curve* trimmed);
// A new NURBS record of a trimmed NURBS curve (the record is not changed);
// null for another basis kind or when the cut fails.
St_bspline_curve* kit_iw_trimmed_curve_to_bspline(const St_trimmed_curve* trimmed);
// A new NURBS record of the basis between the trims, running as the basis
// does whatever the trims' order; null when the basis does not convert.
St_bspline_curve* kit_iw_bounded_curve_to_bspline(const St_trimmed_curve* trimmed);
// One new record joining the curves in order; null for none, for a record
// that does not convert or a piece that does not meet the chain.
St_bspline_curve* kit_iw_combine_curves(const St_bspline_curve* const* records, int32_t count);
// The surface cut to the box (widened when without width, clamped to the
// knots; the box keeps both changes): a new record, or the input with one
// more holder when nothing is cut; null when the record does not convert.
St_bspline_surface* kit_iw_restrict_surface(St_bspline_surface* record, double box[4]);
// The 3D curve of the pcurve reference on the surface reference, into out
// (its old item released; kind 126). What the kernel cannot map is sampled
// on the surface and fitted instead. Returns 1 in every case: out holds the
// curve, an empty NURBS record when both fail, or nothing when the surface
// has no NURBS form.
int kit_iw_project_curve_on_surface(const St_surface_entity* surface, const St_curve_entity* pcurve,
                                    St_curve_entity* out);
// The (u, v) curves of the input's 3D segments on the surface, appended in
// order as segments of out (a composite record without segments; it takes
// the input's header). A segment that does not convert or project adds
// nothing. Returns 0.
int kit_iw_project_curves_on_surface(St_composite_curve* out, const St_composite_curve* in,
                                     const St_surface_entity* surface);

// Entry points of the rest of the kit: each forwards to its kit_iw_
// function above; combining works on a copy of the caller's list.
int kit_iwapi_surface_record_normal_at(const St_bspline_surface* surface, double u, double v,
                                       St_cartesian_point* out);
int kit_iwapi_project_curve_on_surface(const St_surface_entity* surface,
                                       const St_curve_entity* pcurve, St_curve_entity* out);
int kit_iwapi_project_curves_on_surface(St_composite_curve* out, const St_composite_curve* in,
                                        const St_surface_entity* surface);
int kit_iwapi_offset_curve_on_surface(const St_bspline_surface* basis, double distance,
                                      const St_bspline_curve* pcurve, St_bspline_curve* out);
St_bspline_curve* kit_iwapi_offset_curve_planar(const St_offset_curve* offset);
St_bspline_curve* kit_iwapi_offset_curve_planar_any(const St_offset_curve* offset);
int kit_iwapi_trim_basis_curve(St_trimmed_curve* trimmed);
St_bspline_curve* kit_iwapi_trimmed_curve_to_bspline(const St_trimmed_curve* trimmed);
St_bspline_curve* kit_iwapi_bounded_curve_to_bspline(const St_trimmed_curve* trimmed);
St_bspline_curve* kit_iwapi_combine_curves(const St_bspline_curve* const* records, int32_t count);
St_bspline_surface* kit_iwapi_restrict_surface(St_bspline_surface* record, double box[4]);
