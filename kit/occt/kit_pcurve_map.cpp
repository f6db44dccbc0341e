#include "kit/occt/kit_pcurve_map.h"

#include <cmath>

#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_clone.h"
#include "kit/surfaces/kit_pcurve_ops.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_swept_surfaces.h"

namespace {

// Trimmed to [a, b], or to [b, a] and reversed when b < a.
void TrimAlong(Kit_Curve& curve, double a, double b)
{
    if (b < a) {
        curve.SetTrimParameters(b, a);
        curve.Reverse();
    } else {
        curve.SetTrimParameters(a, b);
    }
}

Kit_SmartPtr<Kit_Curve> OnPlane(Kit_PlaneSurface& plane, const Kit_SmartPtr<Kit_Curve>& pcurve)
{
    Kit_SmartPtr<Kit_Curve> copy = Kit_CloneCurve(pcurve);
    if (!copy) return copy;
    // (u, v) goes to origin + u U + v V: the plane's own point, whatever the
    // lengths of its vectors.
    const Kit_transfo frame(plane.GetUDirection(), plane.GetVDirection(), plane.GetNormal(),
                            plane.GetOrigin(), 1.0);
    copy->Transform(frame);
    return copy;
}

Kit_SmartPtr<Kit_Curve> OnExtrusion(const Kit_SmartPtr<Kit_Surface>& surface,
                                    Kit_LinearExtrusionSurface& extrusion,
                                    const Kit_SmartPtr<Kit_Curve>& pcurve, bool release)
{
    const Kit_pnt s = pcurve->StartPoint(), e = pcurve->EndPoint();
    const Kit_vec d = extrusion.GetZDirection();
    Kit_SmartPtr<Kit_Curve> profile = extrusion.GetSweptCurve();
    Kit_SmartPtr<Kit_NurbsCurve> k = profile ? profile->ToNurbs() : nullptr;
    const int iso = Kit_PCurveIsoDirection(pcurve);
    if (k && iso == 1) {
        Kit_pnt base;
        k->EvaluatePoint(s.x, base);
        Kit_SmartPtr<Kit_Curve> ruling(Kit_Line::create(base, d));
        TrimAlong(*ruling, s.y, e.y);
        return ruling;
    }
    if (k && iso == 2) {
        Kit_SmartPtr<Kit_Curve> copy(Kit_NurbsCurve::createCopy(*k));
        TrimAlong(*copy, s.x, e.x);
        Kit_transfo shift;
        shift.SetOrigin(d * s.y);
        copy->Transform(shift);
        return copy;
    }
    return kit_iwapi_map_pcurve_on_surface(surface, pcurve, release);
}

// A NURBS pcurve whose ends lie just outside a NURBS surface's domain is
// mapped with its ends pulled in; the caller's curve is not changed.
Kit_SmartPtr<Kit_Curve> SnappedToDomain(Kit_Surface& surface, const Kit_SmartPtr<Kit_Curve>& pcurve)
{
    if (surface.GetType() != kitClassNurbsSurface || pcurve->GetType() != kitClassNurbsCurve ||
        pcurve->IsTrimmed()) {
        return pcurve;
    }
    double box[4];
    if (surface.GetDomain(box) != kitNoError) return pcurve;
    Kit_pnt s = pcurve->StartPoint(), e = pcurve->EndPoint();
    bool moved = false;
    auto pull = [&moved](double& value, double bound, bool below) {
        if ((below ? value < bound : value > bound) && std::fabs(value - bound) <= 1e-5) {
            value = bound;
            moved = true;
        }
    };
    pull(s.x, box[0], true);
    pull(e.x, box[1], false);
    pull(s.y, box[2], true);
    pull(e.y, box[3], false);
    if (!moved) return pcurve;
    Kit_SmartPtr<Kit_NurbsCurve> copy =
        Kit_NurbsCurve::createCopy(*Kit_NurbsCurve::CheckedCast(pcurve.get()));
    if (!copy) return pcurve;
    copy->ControlPoint(0) = s;
    copy->ControlPoint(copy->GetNumPoints() - 1) = e;
    return Kit_SmartPtr<Kit_Curve>(copy);
}

}  // namespace

Kit_SmartPtr<Kit_Curve> Kit_MapPCurveOnSurface(const Kit_SmartPtr<Kit_Surface>& surface,
                                               const Kit_SmartPtr<Kit_Curve>& pcurve,
                                               bool releaseHeldSurface)
{
    if (!surface || !pcurve) return Kit_SmartPtr<Kit_Curve>();
    Kit_SmartPtr<Kit_Curve> result;
    switch (surface->GetType()) {
        case kitClassPlaneSurface:
            result = OnPlane(*Kit_PlaneSurface::CheckedCast(surface.get()), pcurve);
            break;
        case kitClassLinearExtrusionSurface:
            result = OnExtrusion(surface, *Kit_LinearExtrusionSurface::CheckedCast(surface.get()),
                                 pcurve, releaseHeldSurface);
            break;
        default:
            result = kit_iwapi_map_pcurve_on_surface(surface, SnappedToDomain(*surface, pcurve),
                                                     releaseHeldSurface);
            break;
    }
    if (result) result->SetDimension(3);
    return result;
}
