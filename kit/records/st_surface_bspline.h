#pragma once
// Surface references (kind 237) to NURBS surface records (kind 236), the
// constructions of swept and elementary surfaces, and evaluation of the
// result.
//
// st_surface_to_bspline is the exact conversion. Its status: 0 a new record
// the caller releases, 1 the reference's own NURBS record (not to be
// released), -1 no conversion (null). st_surface_to_bspline_box always
// hands back a new record or null; it also takes the quadrics, within a
// parameter box (first range, second range) or their default box.

#include <cstdint>

#include "kit/records/st_surface_records.h"

St_bspline_surface* st_surface_to_bspline(const St_surface_entity* surface, int32_t* status);
St_bspline_surface* st_surface_to_bspline_entry(const St_surface_entity* surface, int32_t* status);
St_bspline_surface* st_surface_to_bspline_box(const St_surface_entity* surface, const double* box);
St_bspline_surface* st_surface_to_bspline_nobox(const St_surface_entity* surface);

// Constructions into a fresh record made by st_new_nurbs_surface. A swept
// curve that does not convert leaves the record empty (counts 0).
void st_linear_extrusion_to_bspline(const St_linear_extrusion_surface* extrusion,
                                    St_bspline_surface* out);
// u along the profile, v the angle from a to b (exact rational arcs).
void st_revolution_surface_to_bspline(const St_revolution_surface* revolution,
                                      St_bspline_surface* out, double a, double b);
// The same net with u the angle (knots 0 to 1) and v the profile.
void st_revolution_surface_to_bspline_angle_u(const St_revolution_surface* revolution,
                                              St_bspline_surface* out, double a, double b);
// 1, or 0 when the two curves cannot be paired (degree, knots or counts).
int st_ruled_surface_to_bspline(const St_ruled_surface* ruled, St_bspline_surface* out,
                                const double* box);
// Box: (angle start, angle end, height start, height end); u the angle.
int st_cylinder_to_bspline_box(const St_elementary_surface* cylinder, St_bspline_surface* out,
                               const double* box);
// Box: (height start, height end, angle start, angle end); u the profile.
int st_cone_to_bspline_box(const St_elementary_surface* cone, St_bspline_surface* out,
                           const double* box);
// Box: (angle start, angle end, ...); u the meridian from pole to pole.
int st_sphere_to_bspline_box(const St_elementary_surface* sphere, St_bspline_surface* out,
                             const double* box);
// Box: (unused, unused, angle start, angle end); u the whole minor circle.
int st_torus_to_bspline_box(const St_elementary_surface* torus, St_bspline_surface* out,
                            const double* box);
// A curve-bounded surface with NURBS geometry: its basis converted (a
// basis already NURBS is kept; one that does not convert stays as it is)
// and every boundary segment's parameter-space curve converted to kind 126
// (the outer boundary through its kind-163 composite). 1.
int st_bounded_surface_to_nurbs(St_curve_bounded_surface* surface);
// Every boundary rebuilt as one pcurve holding a composite of NURBS curves
// (kind 126), and the basis replaced by its NURBS form within the outer
// loop's parameter box (clamped to the basis domain). failed is 1 when the
// outer loop has no segment or the basis does not convert (the basis then
// stays as it was), else 0.
void st_bounded_surface_rebuild_boundaries(St_curve_bounded_surface* surface, int* failed);

// Exchanges the u and v directions in place; 1.
int st_nurbs_surface_swap_uv(St_bspline_surface* surface);

// Point of a NURBS surface record at (u, v), clamped to its knot ranges;
// false for an inconsistent record or a vanishing weight sum.
bool st_nurbs_surface_eval_point(const St_bspline_surface* surface, double u, double v,
                                 double out[3]);
