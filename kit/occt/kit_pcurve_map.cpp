/*
 * Turns a curve in a surface's (u, v) space into a 3D curve, from the surface's own geometry where
 * possible and through the geometry kernel otherwise. The dispatcher at the end chooses by surface
 * type: planes transform a copy, while extrusions and revolutions build pcurves of constant u or v
 * directly and hand others to the kernel. Remaining types go straight there, NURBS pcurves on
 * NURBS surfaces after a small correction of their ends. The releaseHeldSurface flag is used only
 * on the kernel routes. A null result means that no curve could be made.
 */
#include "kit/occt/kit_pcurve_map.h"

#include <cmath>

#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_geometry_utils.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_clone.h"
#include "kit/surfaces/kit_pcurve_ops.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_revolution_core.h"
#include "kit/surfaces/kit_swept_surfaces.h"

namespace {

// Trimmed to [a, b], or to [b, a] and reversed when b < a.
void TrimAlong(Kit_Curve& curve, double a, double b)
{
    // The trim comes before the reversal because a and b are parameters of the curve as it stands:
    // from 5 to 2 it is trimmed to [2, 5], then turned round.
    if (b < a) {
        curve.SetTrimParameters(b, a);
        curve.Reverse();
    } else {
        curve.SetTrimParameters(a, b);
    }
}

// Takes a pcurve of any shape, since a plane maps (u, v) linearly; the clone keeps the caller's
// curve unchanged.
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
    // 1 means constant u, a straight ruling; 2 means constant v, a shifted piece of the profile.
    // Anything else, or a profile without a NURBS form, goes to the kernel below.
    const int iso = Kit_PCurveIsoDirection(pcurve);
    if (k && iso == 1) {
        // A pcurve from (2, 0) to (2, 5) takes the profile point at 2 and follows the direction
        // from 0 to 5.
        Kit_pnt base;
        k->EvaluatePoint(s.x, base);
        Kit_SmartPtr<Kit_Curve> ruling(Kit_Line::create(base, d));
        TrimAlong(*ruling, s.y, e.y);
        return ruling;
    }
    if (k && iso == 2) {
        // A pcurve from (3, 4) to (1, 4) gives the profile over [1, 3], reversed and moved by 4 d.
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
    // Trimmed pcurves are left alone: their ends need not be their first and last control points,
    // which are what gets moved below.
    if (surface.GetType() != kitClassNurbsSurface || pcurve->GetType() != kitClassNurbsCurve ||
        pcurve->IsTrimmed()) {
        return pcurve;
    }
    double box[4];
    if (surface.GetDomain(box) != kitNoError) return pcurve;
    Kit_pnt s = pcurve->StartPoint(), e = pcurve->EndPoint();
    bool moved = false;
    // Moves a value only if it is outside its bound by at most 1e-5: against a lower bound of 0,
    // -4e-6 becomes 0 and -0.001 stays.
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

// The profile turned by the angle about the axis through origin along z.
void TurnAboutAxis(Kit_Curve& curve, double angle, const Kit_pnt& origin, const Kit_vec& z)
{
    // A unit circle whose X axis is the axis carries the rotation.
    Kit_vec side = std::fabs(z.x) < 0.9 ? z.Cross(Kit_vec(1, 0, 0)) : z.Cross(Kit_vec(0, 1, 0));
    // The helper axis is switched so that the cross product can't vanish: z = (1, 0, 0) crossed
    // with X would be zero, with Y it gives (0, 0, 1).
    side.Normalize();
    Kit_SmartPtr<Kit_Ellipse> carrier = Kit_Ellipse::createCircle(origin, side, z, 1.0);
    if (carrier) Kit_RotateAboutConicAxis(curve, angle, *carrier);
}

// The meridian at a fixed angle over the profile range [p0, p1].
Kit_SmartPtr<Kit_Curve> Meridian(Kit_RevolutionBase& surface, bool standard, double angle,
                                 double p0, double p1, const Kit_pnt& origin, const Kit_vec& z)
{
    // Cloned because the turn, the reversal and the trim below all change the curve in place.
    Kit_SmartPtr<Kit_Curve> m = Kit_CloneCurve(surface.GetSweptCurve());
    if (!m) return m;
    TurnAboutAxis(*m, angle, origin, z);
    if (standard && m->GetType() == kitClassOffsetCurve) m = Kit_SmartPtr<Kit_Curve>(m->ToNurbs());
    if (!m) return m;
    if (m->GetType() != kitClassNurbsCurve && p1 < p0 && (m->IsPeriodic() || m->IsClosed(1e-8))) {
        // A closed profile runs the other way round from its own middle.
        double d0 = 0, d1 = 0;
        // The domain is read before the reversal. For an untrimmed profile over [0, 6.28], going
        // from 3 to 1 becomes the ascending range 3.28 to 5.28 on the reversed curve.
        m->GetDomain(d0, d1);
        m->Reverse();
        const double c = m->IsTrimmed() ? d1 / 2 : d1 - d0;
        m->SetTrimParameters(c - p0, c - p1);
    } else {
        TrimAlong(*m, p0, p1);
    }
    return m;
}

// The parallel through the profile point at p over the angles [a0, a1];
// empty on the axis.
Kit_SmartPtr<Kit_Curve> Parallel(Kit_RevolutionBase& surface, double p, double a0, double a1,
                                 const Kit_pnt& origin, const Kit_vec& z)
{
    Kit_SmartPtr<Kit_Curve> profile = surface.GetSweptCurve();
    if (!profile) return Kit_SmartPtr<Kit_Curve>();
    Kit_pnt q, foot;
    profile->EvaluatePoint(p, q);
    // The foot on the axis is the circle's centre and the distance to it the radius; z must not be
    // zero, or there is no line to project on.
    Kit_ProjectPointOnLine(foot, q, origin, origin + z);
    const double r = (q - foot).Norm();
    if (r < 1e-8) return Kit_SmartPtr<Kit_Curve>();
    // The circle's X axis points at the profile itself, so angle 0 is the profile's own position,
    // as in Meridian.
    Kit_vec x = q - foot, n = z;
    x.Normalize();
    n.Normalize();
    if (a1 < a0) {
        // Backwards: the same points on the circle turned over.
        x = -x;
        n = -n;
        // With n and x both flipped, n cross x is unchanged, so the point at angle a is now at pi
        // - a. Going from 2 to 1 becomes the ascending range 1.14 to 2.14.
        a0 = M_PI - a0;
        a1 = M_PI - a1;
    }
    Kit_SmartPtr<Kit_Curve> circle(Kit_Ellipse::createCircle(foot, n, x, r));
    if (circle) circle->SetTrimParameters(a0, a1);
    return circle;
}

}  // namespace

// Builds a meridian or a parallel for a pcurve of constant u or v, and returns it as a NURBS curve
// over the pcurve's parameter range. Other pcurves and surfaces go to the kernel.
Kit_SmartPtr<Kit_Curve> Kit_MapIsoCurveOnRevolution(const Kit_SmartPtr<Kit_Surface>& surface,
                                                    const Kit_SmartPtr<Kit_Curve>& pcurve,
                                                    bool releaseHeldSurface)
{
    if (!surface || !pcurve) return Kit_SmartPtr<Kit_Curve>();
    auto* revolution = dynamic_cast<Kit_RevolutionBase*>(surface.get());
    const int k = Kit_PCurveIsoDirection(pcurve);
    if (revolution == nullptr || k == 0) {
        return kit_iwapi_map_pcurve_on_surface(surface, pcurve, releaseHeldSurface);
    }
    const Kit_pnt s = pcurve->StartPoint(), e = pcurve->EndPoint();
    const bool standard = surface->GetType() == kitClassStandardRevolutionSurface;
    Kit_vec z = revolution->GetZDirection();
    // In a left-handed frame the angle grows the other way about z; flipping z makes a positive
    // turn carry X towards Y again.
    if (z.Cross(revolution->GetXDirection()).Dot(revolution->GetYDirection()) < 0) z = -z;
    const Kit_pnt origin = revolution->GetOrigin();
    // The angle runs in U on a revolution surface, in V on a standard one.
    Kit_SmartPtr<Kit_Curve> m;
    // A pcurve from (0.5, 0) to (0.5, 3) is the meridian at angle 0.5 on a revolution surface, but
    // on a standard one the parallel at profile parameter 0.5 over angles 0 to 3.
    if (k == (standard ? 2 : 1)) {
        m = standard ? Meridian(*revolution, true, s.y, s.x, e.x, origin, z)
                     : Meridian(*revolution, false, s.x, s.y, e.y, origin, z);
    } else {
        m = standard ? Parallel(*revolution, s.x, s.y, e.y, origin, z)
                     : Parallel(*revolution, s.y, s.x, e.x, origin, z);
    }
    // A parallel that shrinks to a point on the axis ends here as null; the kernel is not asked
    // instead.
    if (!m) return m;
    Kit_SmartPtr<Kit_NurbsCurve> nurbs = m->ToNurbs();
    if (!nurbs) return Kit_SmartPtr<Kit_Curve>();
    nurbs = Kit_NurbsCurve::createCopy(*nurbs);
    if (!nurbs) return Kit_SmartPtr<Kit_Curve>();
    nurbs->Reparametrize(pcurve->GetStartParameter(), pcurve->GetEndParameter());
    return Kit_SmartPtr<Kit_Curve>(nurbs);
}

// Null when either input is null. The kernel route may use and release the shared held slots, so
// the rule about the held surface applies to callers here too.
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
        case kitClassCylindricalSurface:
        case kitClassConicalSurface:
        case kitClassSphericalSurface:
        case kitClassToroidalSurface:
        case kitClassRevolutionSurface:
        case kitClassStandardRevolutionSurface:
            result = Kit_MapIsoCurveOnRevolution(surface, pcurve, releaseHeldSurface);
            break;
        case kitClassLinearExtrusionSurface:
            result = OnExtrusion(surface, *Kit_LinearExtrusionSurface::CheckedCast(surface.get()),
                                 pcurve, releaseHeldSurface);
            break;
        default:
            // SnappedToDomain hands back the same pcurve unless both are NURBS and an end needed
            // moving. Offset surfaces also come this way and are mapped on their basis.
            result = kit_iwapi_map_pcurve_on_surface(surface, SnappedToDomain(*surface, pcurve),
                                                     releaseHeldSurface);
            break;
    }
    // On a plane the result is a clone of the pcurve, so its dimension has to be set to 3
    // explicitly.
    if (result) result->SetDimension(3);
    return result;
}
