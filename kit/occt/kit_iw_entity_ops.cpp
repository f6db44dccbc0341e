// Kernel operations on entities: exact normals, planar offsets of curves and
// the 3D curves of parameter-space curves on surfaces.

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/base/kit_failure_report.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_surface.h"

// Returns 0 with the mapped curve in out, or 1 when either input is null or the kernel gives no
// curve; out is then left as it was.
int kit_iw_pcurve_to_3d(const Kit_IwRef& surface, const Kit_IwRef& pcurve, Kit_IwRef& out,
                        double* achievedOut)
{
    if (surface.IsNull() || pcurve.IsNull()) return 1;
    Kit_IwState& state = kit_iw_state();
    // The cap is written back into the shared state, so a looser setting stays at 0.01 for later
    // calls too.
    if (state.curveOnSurfaceTolerance != nullptr && *state.curveOnSurfaceTolerance > 0.01) {
        *state.curveOnSurfaceTolerance = 0.01;
    }
    // Capped again here because the state's pointer may be null: a tolerance of 0.05 is used as
    // 0.01, one of 0.001 stays.
    const double tolerance = std::min(kit_iw_curve_on_surface_tolerance(), 0.01);
    const Kit_IwKernelTable* k = surface.kernel();
    // Adopt takes over the reference the table returns without another retain; the surface's own
    // table does the mapping, so the pcurve has to come from the same module.
    Kit_IwRef result =
        Kit_IwRef::Adopt(k, k->map_pcurve(surface.get(), pcurve.get(), tolerance, achievedOut));
    if (result.IsNull()) return 1;
    out = result;
    return 0;
}

// Makes a kernel surface for this one call, which the local hold releases on return. Returns 1
// without touching normal when the conversion or the evaluation fails.
int kit_iw_surface_normal_at(const Kit_SmartPtr<Kit_Surface>& surface, const double& u,
                             const double& v, Kit_pnt& normal)
{
    const Kit_IwRef kernel =
        kit_iw_nurbs_surface_to_kernel(Kit_SmartPtr<Kit_NurbsSurface>::CheckedCast(surface));
    if (kernel.IsNull()) return 1;
    double n[3];
    if (kernel.kernel()->normal_at(kernel.get(), u, v, n) != 0) return 1;
    normal = Kit_pnt(n[0], n[1], n[2]);
    return 0;
}

// Works through the shared held-curve slot, which is released on the way out whatever happened, so
// a caller can't count on a curve it held before. Gives null when the curve does not convert, the
// arguments are refused or the kernel has no offset.
Kit_SmartPtr<Kit_NurbsCurve> kit_iw_offset_nurbs_curve_planar(const Kit_SmartPtr<Kit_Curve>& curve,
                                                              const double& distance,
                                                              const Kit_pnt& direction)
{
    kit_iw_hold_curve(curve);
    Kit_IwState& state = kit_iw_state();
    Kit_SmartPtr<Kit_NurbsCurve> result;
    // A curve that did not convert has said why already.
    if (!state.heldCurve.IsNull() && !(direction.Norm() > 1e-12 && std::isfinite(distance))) {
        // The negated comparison also refuses a NaN direction, since a NaN norm is not greater
        // than 1e-12.
        kit_report_failure("kernel", "offset of a curve by " + std::to_string(distance) +
                                         " not asked of the kernel: no direction or "
                                         "no finite distance");
    } else if (!state.heldCurve.IsNull()) {
        // Only the direction's length is checked above; the vector is passed on without being
        // normalised.
        const double d[3] = {direction.x, direction.y, direction.z};
        const Kit_IwKernelTable* k = state.heldCurve.kernel();
        const Kit_IwRef offset = Kit_IwRef::Adopt(k, k->offset_curve(state.heldCurve.get(), distance, d));
        if (!offset.IsNull()) result = kit_iw_kernel_curve_to_nurbs_curve(offset);
    }
    kit_iw_release_held_curve();
    return result;
}

// Takes the basis and the distance apart, so no kernel offset surface is made and the held slots
// aren't used. The local holds release the kernel objects on every return.
Kit_SmartPtr<Kit_NurbsCurve> kit_iw_pcurve_to_3d_on_offset_surface(
    const Kit_SmartPtr<Kit_NurbsSurface>& basis, double distance,
    const Kit_SmartPtr<Kit_NurbsCurve>& pcurve)
{
    const Kit_IwRef curve = kit_iw_nurbs_curve_to_kernel(pcurve);
    const Kit_IwRef surface = kit_iw_nurbs_surface_to_kernel(basis);
    if (surface.IsNull() || curve.IsNull() || !std::isfinite(distance)) return nullptr;
    const Kit_IwKernelTable* k = surface.kernel();
    const Kit_IwRef mapped =
        Kit_IwRef::Adopt(k, k->map_pcurve_on_offset(surface.get(), distance, curve.get()));
    return mapped.IsNull() ? nullptr : kit_iw_kernel_curve_to_nurbs_curve(mapped);
}

// Needs both slots filled beforehand; if one is empty it returns null and leaves the other alone.
// Once the mapping has been tried the curve slot is released, while the surface stays for the next
// pcurve.
Kit_SmartPtr<Kit_NurbsCurve> kit_iw_held_pcurve_to_3d()
{
    Kit_IwState& state = kit_iw_state();
    if (state.heldSurface.IsNull() || state.heldCurve.IsNull()) return nullptr;
    Kit_IwRef mapped;
    const int status = kit_iw_pcurve_to_3d(state.heldSurface, state.heldCurve, mapped);
    // Safe to release before the conversion below, since mapped has its own hold on the new curve.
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
    // A surface already held wins over the argument. This lets several pcurves of one surface
    // share one conversion, but the caller must pass releaseHeldSurface with the last of them, or
    // the next surface is mapped on the old one.
    if (state.heldSurface.IsNull()) kit_iw_hold_surface(surface);
    Kit_SmartPtr<Kit_NurbsCurve> result;
    if (pcurve) {
        kit_iw_hold_curve(pcurve);
        result = kit_iw_held_pcurve_to_3d();
    }
    // Repeated here because kit_iw_held_pcurve_to_3d returns without releasing the curve when the
    // surface slot is empty.
    kit_iw_release_held_curve();
    if (releaseHeldSurface) kit_iw_release_held_surface();
    return Kit_SmartPtr<Kit_Curve>(result);
}

// Registered with kit/surfaces through KernelNormal, which turns a non-zero status into false.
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

// The way in for kit_pcurve_map.cpp when it has no direct construction for a pcurve.
Kit_SmartPtr<Kit_Curve> kit_iwapi_map_pcurve_on_surface(const Kit_SmartPtr<Kit_Surface>& surface,
                                                        const Kit_SmartPtr<Kit_Curve>& pcurve,
                                                        bool releaseHeldSurface)
{
    return kit_iw_map_pcurve_on_surface(surface, pcurve, releaseHeldSurface);
}
