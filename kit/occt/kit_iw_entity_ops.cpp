// Kernel operations on entities: exact normals, planar offsets of curves and
// the 3D curves of parameter-space curves on surfaces.

#include <Adaptor2d_Curve2d.hxx>
#include <Approx_CurveOnSurface.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomLib.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Standard_Failure.hxx>

#include <cmath>
#include <string>

#include "kit/base/kit_failure_report.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_surface.h"

namespace {

constexpr double kTargetTolerance = 0.001;
constexpr int kMaxTighterTries = 6;

// One approximation of the pcurve on the surface; null when none comes out
// (refused set when the kernel threw: other tries may follow, so the
// refusal is only kept).
Handle(Geom_BSplineCurve)
    MapOnce(const Handle(Geom_Surface) & surface, const Handle(Geom2d_BSplineCurve) & pcurve,
            double tolerance, double& achieved, bool& refused)
{
    try {
        Handle(Adaptor2d_Curve2d) c2d = new Geom2dAdaptor_Curve(pcurve);
        Handle(Adaptor3d_Surface) s3d = new GeomAdaptor_Surface(surface);
        Approx_CurveOnSurface approx(c2d, s3d, pcurve->FirstParameter(), pcurve->LastParameter(),
                                     tolerance);
        approx.Perform(64, 14, GeomAbs_C1, Standard_True, Standard_False);
        if (!approx.IsDone() || !approx.HasResult()) return nullptr;
        achieved = approx.MaxError3d();
        return approx.Curve3d();
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure("image of a parameter-space curve on a surface", failure, true);
        refused = true;
        return nullptr;
    }
}

}  // namespace

int kit_iw_pcurve_to_3d(const Handle(Geom_Surface) & surface,
                        const Handle(Geom_BSplineCurve) & pcurve, Handle(Geom_BSplineCurve) & out,
                        double* achievedOut)
{
    if (surface.IsNull() || pcurve.IsNull()) return 1;
    const Handle(Geom2d_BSplineCurve) c2d = kit_iw_curve_to_pcurve(pcurve);
    if (c2d.IsNull()) return 1;
    Kit_IwState& state = kit_iw_state();
    if (state.curveOnSurfaceTolerance != nullptr && *state.curveOnSurfaceTolerance > 0.01) {
        *state.curveOnSurfaceTolerance = 0.01;
    }
    double tolerance = std::min(kit_iw_curve_on_surface_tolerance(), 0.01);
    double achieved = 0.01;
    bool refused = false;
    Handle(Geom_BSplineCurve) result = MapOnce(surface, c2d, tolerance, achieved, refused);
    for (int tries = 0; tries < kMaxTighterTries && !result.IsNull() && achieved > kTargetTolerance;
         ++tries) {
        tolerance /= 10.0;
        double next = achieved;
        Handle(Geom_BSplineCurve) tighter = MapOnce(surface, c2d, tolerance, next, refused);
        if (tighter.IsNull()) break;
        result = tighter;
        achieved = next;
    }
    for (double fallback : {1e-6, 1e-7, 1e-10}) {
        if (!result.IsNull()) break;
        result = MapOnce(surface, c2d, fallback, achieved, refused);
    }
    if (result.IsNull()) {
        // The kernel's last refusal, or else that every try came back empty.
        if (refused) {
            kit_report_failure("kernel", state.lastFailure);
        } else {
            kit_iw_report_failure(
                "image of a parameter-space curve on a surface: the kernel's approximation gave "
                "no curve at any tolerance");
        }
        return 1;
    }
    out = result;
    if (achievedOut != nullptr) *achievedOut = achieved;
    return 0;
}

int kit_iw_surface_normal_at(const Kit_SmartPtr<Kit_Surface>& surface, const double& u,
                             const double& v, Kit_pnt& normal)
{
    const Handle(Geom_BSplineSurface) kernel =
        kit_iw_nurbs_surface_to_kernel(Kit_SmartPtr<Kit_NurbsSurface>::CheckedCast(surface));
    if (kernel.IsNull() || !std::isfinite(u) || !std::isfinite(v)) return 1;
    try {
        GeomLProp_SLProps props(kernel, u, v, 1, 1e-9);
        gp_Dir n;
        if (props.IsNormalDefined()) {
            n = props.Normal();
        } else if (GeomLib::NormEstim(kernel, gp_Pnt2d(u, v), 1e-9, n) > 1) {
            // Degenerate there and no neighbouring normal either.
            return 1;
        }
        normal = Kit_pnt(n.X(), n.Y(), n.Z());
        return 0;
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure(
            "normal of a surface at (" + std::to_string(u) + ", " + std::to_string(v) + ")",
            failure);
        return 1;
    }
}

Kit_SmartPtr<Kit_NurbsCurve> kit_iw_offset_nurbs_curve_planar(const Kit_SmartPtr<Kit_Curve>& curve,
                                                              const double& distance,
                                                              const Kit_pnt& direction)
{
    kit_iw_hold_curve(curve);
    Kit_IwState& state = kit_iw_state();
    Kit_SmartPtr<Kit_NurbsCurve> result;
    const std::string what = "offset of a curve by " + std::to_string(distance);
    try {
        // A curve that did not convert has said why already.
        if (!state.heldCurve.IsNull() && !(direction.Norm() > 1e-12 && std::isfinite(distance))) {
            kit_report_failure("kernel", what +
                                             " not asked of the kernel: no direction or "
                                             "no finite distance");
        } else if (!state.heldCurve.IsNull()) {
            Handle(Geom_OffsetCurve) offset = new Geom_OffsetCurve(
                state.heldCurve, distance, gp_Dir(direction.x, direction.y, direction.z));
            GeomConvert_ApproxCurve approx(offset, 1e-6, GeomAbs_C2, 64, 14);
            if (approx.HasResult()) {
                result = kit_iw_kernel_curve_to_nurbs_curve(approx.Curve());
            } else {
                kit_report_failure("kernel", what + ": the kernel's approximation gave no curve");
            }
        }
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure(what, failure);
        result.Clear();
    }
    kit_iw_release_held_curve();
    return result;
}

Kit_SmartPtr<Kit_NurbsCurve> kit_iw_pcurve_to_3d_on_offset_surface(
    const Kit_SmartPtr<Kit_NurbsSurface>& basis, double distance,
    const Kit_SmartPtr<Kit_NurbsCurve>& pcurve)
{
    const Handle(Geom_BSplineCurve) curve = kit_iw_nurbs_curve_to_kernel(pcurve);
    const Handle(Geom_BSplineSurface) surface = kit_iw_nurbs_surface_to_kernel(basis);
    if (surface.IsNull() || curve.IsNull() || !std::isfinite(distance)) return nullptr;
    try {
        Handle(Geom_Surface) offset = new Geom_OffsetSurface(surface, distance, Standard_True);
        const Handle(Geom2d_BSplineCurve) c2d = kit_iw_curve_to_pcurve(curve);
        if (c2d.IsNull()) return nullptr;
        double achieved = 0.01;
        // One mapping, no retries.
        bool refused = false;
        const Handle(Geom_BSplineCurve) mapped = MapOnce(offset, c2d, 0.002, achieved, refused);
        if (mapped.IsNull()) {
            if (refused) {
                kit_report_failure("kernel", kit_iw_state().lastFailure);
            } else {
                kit_iw_report_failure(
                    "image of a parameter-space curve on an offset surface: the kernel's "
                    "approximation gave no curve");
            }
            return nullptr;
        }
        return kit_iw_kernel_curve_to_nurbs_curve(mapped);
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure("offset surface at " + std::to_string(distance), failure);
        return nullptr;
    }
}

Kit_SmartPtr<Kit_NurbsCurve> kit_iw_held_pcurve_to_3d()
{
    Kit_IwState& state = kit_iw_state();
    if (state.heldSurface.IsNull() || state.heldCurve.IsNull()) return nullptr;
    Handle(Geom_BSplineCurve) mapped;
    const int status = kit_iw_pcurve_to_3d(state.heldSurface, state.heldCurve, mapped);
    kit_iw_release_held_curve();
    if (status != 0) return nullptr;
    return kit_iw_kernel_curve_to_nurbs_curve(mapped);
}

Kit_SmartPtr<Kit_Curve> kit_iw_map_pcurve_on_surface(const Kit_SmartPtr<Kit_Surface>& surface,
                                                     const Kit_SmartPtr<Kit_Curve>& pcurve,
                                                     bool releaseHeldSurface)
{
    if (surface && surface->GetType() == kitClassOffsetSurface) {
        // Mapped on the basis and moved along its normal: the held slots are
        // left as they are. Missing forms give no curve rather than a throw.
        auto* offset = Kit_OffsetSurface::CheckedCast(surface.get());
        Kit_SmartPtr<Kit_Surface> basis = offset->GetBasis();
        Kit_SmartPtr<Kit_NurbsSurface> basisForm =
            basis ? basis->ToNurbs(nullptr) : Kit_SmartPtr<Kit_NurbsSurface>();
        Kit_SmartPtr<Kit_NurbsCurve> curve =
            pcurve ? pcurve->ToNurbs() : Kit_SmartPtr<Kit_NurbsCurve>();
        if (!basisForm || !curve) return Kit_SmartPtr<Kit_Curve>();
        return Kit_SmartPtr<Kit_Curve>(
            kit_iw_pcurve_to_3d_on_offset_surface(basisForm, offset->GetDistance(), curve));
    }
    Kit_IwState& state = kit_iw_state();
    if (state.heldSurface.IsNull()) kit_iw_hold_surface(surface);
    Kit_SmartPtr<Kit_NurbsCurve> result;
    if (pcurve) {
        kit_iw_hold_curve(pcurve);
        result = kit_iw_held_pcurve_to_3d();
    }
    kit_iw_release_held_curve();
    if (releaseHeldSurface) kit_iw_release_held_surface();
    return Kit_SmartPtr<Kit_Curve>(result);
}

int kit_iwapi_surface_normal_at(const Kit_SmartPtr<Kit_Surface>& surface, const double& u,
                                const double& v, Kit_pnt& normal)
{
    return kit_iw_surface_normal_at(surface, u, v, normal);
}

Kit_SmartPtr<Kit_NurbsCurve> kit_iwapi_offset_nurbs_curve_planar(
    const Kit_SmartPtr<Kit_Curve>& curve, const double& distance, const Kit_pnt& direction)
{
    return kit_iw_offset_nurbs_curve_planar(curve, distance, direction);
}

Kit_SmartPtr<Kit_Curve> kit_iwapi_map_pcurve_on_surface(const Kit_SmartPtr<Kit_Surface>& surface,
                                                        const Kit_SmartPtr<Kit_Curve>& pcurve,
                                                        bool releaseHeldSurface)
{
    return kit_iw_map_pcurve_on_surface(surface, pcurve, releaseHeldSurface);
}
