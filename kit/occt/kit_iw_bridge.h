#pragma once
// The geometry-kernel bridge: the only code that asks the kernel anything.
// It keeps the process-wide kernel state, converts the kit's NURBS curves and
// surfaces to kernel B-splines and back, and maps parameter-space curves onto
// surfaces. The kernel itself is a module loaded on the first call that needs
// it (kit/occt/kit_iw_module.h): here its objects are opaque holds. Kernel
// B-splines keep the kit's knot values, so a parameter means the same on
// both sides.

#include <string>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"
#include "kit/occt/kit_iw_data.h"
#include "kit/occt/kit_iw_module.h"

class Kit_Curve;
class Kit_LinearExtrusionSurface;
class Kit_NurbsCurve;
class Kit_NurbsSurface;
class Kit_OffsetSurface;
class Kit_Surface;

// The kernel context: Open CASCADE needs none, but the bridge keeps the
// sizing it was started with so that "started" can be told from "not".
struct Kit_IwContext {
    int sizes[4] = {100000, 2000, 2000, 2000};
};

// Kinds of the neutral records the bridge converts: a type of their own, so
// that a record kind can never be compared with an entity's class id.
enum class Kit_IwRecordKind : int {
    coordinates = 30,
    line = 100,
    polyline = 101,
    circle = 111,
    ellipse = 112,
    curveReference = 120,
    bsplineCurve = 126,
    trimmedCurve = 130,
    compositeCurve = 160,
    offsetCurve = 181,
    bsplineSurface = 236,
    surfaceReference = 237,
    offsetSurface = 240,
};

// Process-wide bridge state.
struct Kit_IwState {
    Kit_IwContext* context = nullptr;
    // Starting tolerance of every parameter-space curve mapping; a block of
    // the record layer's counting allocator while the context exists.
    double* curveOnSurfaceTolerance = nullptr;
    // The surface the pcurves of one face are mapped on, kept across calls.
    Kit_IwRef heldSurface;
    // The curve being mapped or offset; x and y are u and v for a pcurve.
    Kit_IwRef heldCurve;
    // The kernel's words for the last thing it refused (empty before any).
    std::string lastFailure;
    // Ends the context and empties both slots.
    void reset();
};

Kit_IwState& kit_iw_state();

// Context. The kit's API starts and ends it; the geometry decoder restarts
// it between faces and bodies. Ending it empties both held slots.
void kit_iw_init_context();
void kit_iw_release_globals();
// Ends and starts again a context that was started (the tolerance back at
// 0.01, nothing held); without one, only empties the held slots.
void kit_iw_restart_context();
Kit_IwContext* kit_iw_get_context();
void kit_iw_release_held_surface();
void kit_iw_release_held_curve();
// The curve-on-surface tolerance (0.01 when no context exists).
double kit_iw_curve_on_surface_tolerance();

// The kernel B-spline of the data, or null with the reason reported (the
// bridge's own checks first: degree, knot order, multiplicities, counts,
// finite poles, positive weights; then the kernel's). Null, said, when the
// kernel module cannot be loaded, as for every call below.
Kit_IwRef kit_iw_make_bspline_curve(const Kit_IwCurveData& data);
Kit_IwRef kit_iw_make_bspline_surface(const Kit_IwSurfaceData& data);
// The data of a kernel B-spline, clamped at the ends of its range (periodic
// ones unrolled); weights of a magnitude below 1e-7 (and all of them for a
// polynomial curve) read as 1. False for a null curve (whoever lost it has
// said so), and, reported, for one the kernel cannot clamp.
bool kit_iw_read_bspline_curve(const Kit_IwRef& curve, Kit_IwCurveData& out);
bool kit_iw_read_bspline_surface(const Kit_IwRef& surface, Kit_IwSurfaceData& out);
// The full circle of the radius about origin in the plane of the two axes,
// starting on the first one, as a kernel B-spline; null (reported) for a
// radius below 1e-12, axes that span no plane or numbers that are not
// finite.
Kit_IwRef kit_iw_make_circle(const Kit_pnt& origin, const Kit_vec& xAxis, const Kit_vec& yAxis,
                             double radius);

// A failure of the bridge's own (what the kernel was not given, or gave
// nothing for): kept as the last failure and reported.
void kit_iw_report_failure(std::string text);

// Conversions; null or empty results for data the kernel does not take
// (degree above its limit, knots that do not increase, bad multiplicities,
// weights that are not positive, numbers that are not finite).
Kit_IwRef kit_iw_nurbs_curve_to_kernel(const Kit_SmartPtr<Kit_NurbsCurve>& curve);
Kit_IwRef kit_iw_nurbs_surface_to_kernel(const Kit_SmartPtr<Kit_NurbsSurface>& surface);
// The data the two above hand the kernel (false for an empty pointer);
// close knots of a curve are already pulled apart.
bool kit_iw_nurbs_curve_data(const Kit_NurbsCurve* curve, Kit_IwCurveData& out);
bool kit_iw_nurbs_surface_data(const Kit_NurbsSurface* surface, Kit_IwSurfaceData& out);
// Any surface through its NURBS form; an offset surface as the kernel's
// offset of its basis; an untrimmed linear extrusion (no NURBS form)
// through the kernel's surface of extrusion.
Kit_IwRef kit_iw_surface_to_kernel(const Kit_SmartPtr<Kit_Surface>& surface);
// The kernel's offset surface of the converted basis: the basis's
// parameters, moved by the distance along its normal. Null (reported) for a
// basis that does not convert or offsets nested deeper than the kit reads.
Kit_IwRef kit_iw_offset_surface_to_kernel(const Kit_SmartPtr<Kit_OffsetSurface>& surface);
// The kernel's surface of extrusion of the swept curve's NURBS form; null
// unless the vector has unit length (the kernel's V is a distance).
Kit_IwRef kit_iw_extrusion_surface_to_kernel(
    const Kit_SmartPtr<Kit_LinearExtrusionSurface>& surface);
Kit_SmartPtr<Kit_NurbsCurve> kit_iw_kernel_curve_to_nurbs_curve(const Kit_IwRef& curve);
Kit_SmartPtr<Kit_NurbsSurface> kit_iw_kernel_surface_to_nurbs_surface(const Kit_IwRef& surface);
// The kit's NURBS objects of plain data, or empty (said) when the kit cannot
// hold them (a multiplicity above 255, or data the kit refuses).
Kit_SmartPtr<Kit_NurbsCurve> kit_iw_curve_from_data(const Kit_IwCurveData& data);
Kit_SmartPtr<Kit_NurbsSurface> kit_iw_surface_from_data(const Kit_IwSurfaceData& data);

void kit_iw_hold_surface(const Kit_SmartPtr<Kit_Surface>& surface);
void kit_iw_hold_curve(const Kit_SmartPtr<Kit_Curve>& curve);

// The 3D B-spline of a parameter-space curve on a surface, with the retry
// rule: tighter tolerances while the achieved one exceeds 0.001, fallbacks
// when nothing comes out. 0 with out set, 1 for none. achieved, when given,
// receives the achieved tolerance of the result.
int kit_iw_pcurve_to_3d(const Kit_IwRef& surface, const Kit_IwRef& pcurve, Kit_IwRef& out,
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

// Operations under the record layer's conversions (all on copies).
// The surface within the box: a box without width widens by 0.1 each way,
// then is clamped to the knots (the caller's box keeps both changes); the
// surface itself when the box leaves nothing or equals the knot box within
// 1e-6; empty when the kernel refuses the surface.
Kit_SmartPtr<Kit_NurbsSurface> kit_iw_restrict_nurbs_surface(
    const Kit_SmartPtr<Kit_NurbsSurface>& surface, double box[4]);
// The curve cut to [t1, t2], t2 snapped onto a knot within 1e-6; the curve
// itself when the trims are its ends within 1e-6, meet or run backwards.
Kit_SmartPtr<Kit_NurbsCurve> kit_iw_trim_nurbs_curve(const Kit_SmartPtr<Kit_NurbsCurve>& curve,
                                                     double t1, double t2);
// The curve over [min, max] of the trims within its knots, running as the
// curve does; a copy of the whole curve when that is all of it or nothing.
Kit_SmartPtr<Kit_NurbsCurve> kit_iw_bounded_nurbs_curve(const Kit_SmartPtr<Kit_NurbsCurve>& curve,
                                                        double t1, double t2);
// One curve through the pieces in order; empty when one does not meet the
// chain within 1e-6 or does not convert.
Kit_SmartPtr<Kit_NurbsCurve> kit_iw_combine_nurbs_curves(
    const Kit_tab<Kit_SmartPtr<Kit_NurbsCurve>>& curves);
// The (u, v) curve (dimension 2) of a 3D curve on the surface, projected
// with tolerance 1e-7 first and ten times looser while none comes out (six
// tries); empty when none does.
Kit_SmartPtr<Kit_NurbsCurve> kit_iw_project_nurbs_curve_on_surface(
    const Kit_SmartPtr<Kit_NurbsCurve>& curve, const Kit_SmartPtr<Kit_NurbsSurface>& surface);

// Entry points of the rest of the kit: each forwards to its kit_iw_ function.
int kit_iwapi_surface_normal_at(const Kit_SmartPtr<Kit_Surface>& surface, const double& u,
                                const double& v, Kit_pnt& normal);
Kit_SmartPtr<Kit_NurbsCurve> kit_iwapi_offset_nurbs_curve_planar(
    const Kit_SmartPtr<Kit_Curve>& curve, const double& distance, const Kit_pnt& direction);
Kit_SmartPtr<Kit_Curve> kit_iwapi_map_pcurve_on_surface(const Kit_SmartPtr<Kit_Surface>& surface,
                                                        const Kit_SmartPtr<Kit_Curve>& pcurve,
                                                        bool releaseHeldSurface);
