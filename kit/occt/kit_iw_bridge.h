#pragma once
// The geometry-kernel bridge: the only code that talks to the kernel (Open
// CASCADE). It keeps the process-wide kernel state, converts the kit's NURBS
// curves and surfaces to kernel B-splines and back, and maps parameter-space
// curves onto surfaces. Kernel B-splines keep the kit's knot values, so a
// parameter means the same on both sides.

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Surface.hxx>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"

class Kit_Curve;
class Kit_NurbsCurve;
class Kit_NurbsSurface;
class Kit_Surface;

// The kernel context: Open CASCADE needs none, but the bridge keeps the
// sizing it was started with so that "started" can be told from "not".
struct Kit_IwContext {
    int sizes[4] = {100000, 2000, 2000, 2000};
};

// Process-wide bridge state.
struct Kit_IwState {
    Kit_IwContext* context = nullptr;
    // Starting tolerance of every parameter-space curve mapping; a block of
    // the record layer's counting allocator while the context exists.
    double* curveOnSurfaceTolerance = nullptr;
    // The surface the pcurves of one face are mapped on, kept across calls.
    Handle(Geom_Surface) heldSurface;
    // The curve being mapped or offset; x and y are u and v for a pcurve.
    Handle(Geom_BSplineCurve) heldCurve;
    // Ends the context and empties both slots.
    void reset();
};

Kit_IwState& kit_iw_state();

// Context.
void kit_iw_init_context();
void kit_iw_release_globals();
Kit_IwContext* kit_iw_get_context();
void kit_iw_release_held_surface();
void kit_iw_release_held_curve();
// The curve-on-surface tolerance (0.01 when no context exists).
double kit_iw_curve_on_surface_tolerance();

// Conversions; null or empty results for data the kernel does not take
// (degree above its limit, knots that do not increase, bad multiplicities,
// weights that are not positive, numbers that are not finite).
Handle(Geom_BSplineCurve) kit_iw_nurbs_curve_to_kernel(const Kit_SmartPtr<Kit_NurbsCurve>& curve);
Handle(Geom_BSplineSurface)
    kit_iw_nurbs_surface_to_kernel(const Kit_SmartPtr<Kit_NurbsSurface>& surface);
Handle(Geom_Surface) kit_iw_surface_to_kernel(const Kit_SmartPtr<Kit_Surface>& surface);
Kit_SmartPtr<Kit_NurbsCurve> kit_iw_kernel_curve_to_nurbs_curve(const Handle(Geom_BSplineCurve) &
                                                                curve);
Kit_SmartPtr<Kit_NurbsSurface> kit_iw_kernel_surface_to_nurbs_surface(
    const Handle(Geom_BSplineSurface) & surface);
// The (x, y) of a curve as a parameter-space curve.
Handle(Geom2d_BSplineCurve) kit_iw_curve_to_pcurve(const Handle(Geom_BSplineCurve) & curve);

void kit_iw_hold_surface(const Kit_SmartPtr<Kit_Surface>& surface);
void kit_iw_hold_curve(const Kit_SmartPtr<Kit_Curve>& curve);

// The 3D B-spline of a parameter-space curve on a surface, with the retry
// rule: tighter tolerances while the achieved one exceeds 0.001, fallbacks
// when nothing comes out. 0 with out set, 1 for none. achieved, when given,
// receives the achieved tolerance of the result.
int kit_iw_pcurve_to_3d(const Handle(Geom_Surface) & surface,
                        const Handle(Geom_BSplineCurve) & pcurve, Handle(Geom_BSplineCurve) & out,
                        double* achieved = nullptr);

// Operations on entities.
// 0 with the unit normal written; 1 (normal untouched) when the surface is
// empty, not a NURBS surface, refused by the kernel or degenerate there.
int kit_iw_surface_normal_at(const Kit_SmartPtr<Kit_Surface>& surface, const double& u,
                             const double& v, Kit_pnt& normal);
// The curve offset by distance in its plane, to the side given by the
// cross product of its tangent with direction. Empty on failure.
Kit_SmartPtr<Kit_NurbsCurve> kit_iw_offset_nurbs_curve_planar(const Kit_SmartPtr<Kit_Curve>& curve,
                                                              const double& distance,
                                                              const Kit_pnt& direction);
Kit_SmartPtr<Kit_NurbsCurve> kit_iw_pcurve_to_3d_on_offset_surface(
    const Kit_SmartPtr<Kit_NurbsSurface>& basis, double distance,
    const Kit_SmartPtr<Kit_NurbsCurve>& pcurve);
Kit_SmartPtr<Kit_NurbsCurve> kit_iw_held_pcurve_to_3d();
// The surface is looked at only when none is held.
Kit_SmartPtr<Kit_Curve> kit_iw_map_pcurve_on_surface(const Kit_SmartPtr<Kit_Surface>& surface,
                                                     const Kit_SmartPtr<Kit_Curve>& pcurve,
                                                     bool releaseHeldSurface);

// Entry points of the rest of the kit: each forwards to its kit_iw_ function.
int kit_iwapi_surface_normal_at(const Kit_SmartPtr<Kit_Surface>& surface, const double& u,
                                const double& v, Kit_pnt& normal);
Kit_SmartPtr<Kit_NurbsCurve> kit_iwapi_offset_nurbs_curve_planar(
    const Kit_SmartPtr<Kit_Curve>& curve, const double& distance, const Kit_pnt& direction);
Kit_SmartPtr<Kit_Curve> kit_iwapi_map_pcurve_on_surface(const Kit_SmartPtr<Kit_Surface>& surface,
                                                        const Kit_SmartPtr<Kit_Curve>& pcurve,
                                                        bool releaseHeldSurface);
