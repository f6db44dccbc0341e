// Kernel operations behind the record layer's conversions: restricting a
// NURBS surface to a box, cutting a curve to its trims, the B-spline of a
// bounded curve, joining curves, and the pcurves of a 3D curve on a surface.

#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/base/kit_failure_report.h"

#include "kit/curves/kit_nurbscurve.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

constexpr double kKnotSnap = 1e-6;

// A (u, v) kernel curve as a kit curve of dimension 2, through its 3D
// twin in the plane z = 0.
Kit_SmartPtr<Kit_NurbsCurve> FromPCurve(const Handle(Geom2d_BSplineCurve) & curve)
{
    if (curve.IsNull()) return nullptr;
    TColgp_Array1OfPnt poles(1, curve->NbPoles());
    TColStd_Array1OfReal weights(1, curve->NbPoles());
    for (int i = 1; i <= curve->NbPoles(); ++i) {
        poles.SetValue(i, gp_Pnt(curve->Pole(i).X(), curve->Pole(i).Y(), 0));
        weights.SetValue(i, curve->Weight(i));
    }
    TColStd_Array1OfReal knots(1, curve->NbKnots());
    TColStd_Array1OfInteger mults(1, curve->NbKnots());
    curve->Knots(knots);
    curve->Multiplicities(mults);
    Handle(Geom_BSplineCurve) twin =
        new Geom_BSplineCurve(poles, weights, knots, mults, curve->Degree(), curve->IsPeriodic());
    Kit_SmartPtr<Kit_NurbsCurve> out = kit_iw_kernel_curve_to_nurbs_curve(twin);
    if (out) out->SetDimension(2);
    return out;
}

double FirstKnot(const Kit_NurbsCurve& c) { return c.GetKnotValue(0); }
double LastKnot(const Kit_NurbsCurve& c) { return c.GetKnotValue(c.GetNumKnots() - 1); }

// The kernel's copy of the curve cut to [a, b]; empty when it refuses.
Kit_SmartPtr<Kit_NurbsCurve> Segment(const Kit_SmartPtr<Kit_NurbsCurve>& curve, double a, double b)
{
    Handle(Geom_BSplineCurve) kernel = kit_iw_nurbs_curve_to_kernel(curve);
    if (kernel.IsNull()) return nullptr;
    try {
        kernel->Segment(a, b);
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure(
            "cut of a curve to [" + std::to_string(a) + ", " + std::to_string(b) + "]", failure);
        return nullptr;
    }
    Kit_SmartPtr<Kit_NurbsCurve> out = kit_iw_kernel_curve_to_nurbs_curve(kernel);
    if (out) out->SetDimension(curve->GetDimension());
    return out;
}

}  // namespace

Kit_SmartPtr<Kit_NurbsSurface> kit_iw_restrict_nurbs_surface(
    const Kit_SmartPtr<Kit_NurbsSurface>& surface, double box[4])
{
    if (!surface || box == nullptr) return nullptr;
    Handle(Geom_BSplineSurface) kernel = kit_iw_nurbs_surface_to_kernel(surface);
    if (kernel.IsNull()) return nullptr;
    const Kit_NurbsSurface& s = *surface;
    const double k[4] = {s.GetUKnotValue(0), s.GetUKnotValue(s.GetNumUKnots() - 1),
                         s.GetVKnotValue(0), s.GetVKnotValue(s.GetNumVKnots() - 1)};
    // A box without width gets a little room, then everything stays on the knots.
    for (int d = 0; d < 2; ++d) {
        if (std::fabs(box[2 * d + 1] - box[2 * d]) < 1e-6) {
            box[2 * d] -= 0.1;
            box[2 * d + 1] += 0.1;
        }
        box[2 * d] = std::max(box[2 * d], k[2 * d]);
        box[2 * d + 1] = std::min(box[2 * d + 1], k[2 * d + 1]);
    }
    if (box[0] >= box[1]) return surface;
    const bool cutV = box[2] < box[3];
    const bool cuts =
        std::fabs(box[0] - k[0]) > kKnotSnap || std::fabs(box[1] - k[1]) > kKnotSnap ||
        (cutV && (std::fabs(box[2] - k[2]) > kKnotSnap || std::fabs(box[3] - k[3]) > kKnotSnap));
    if (!cuts) return surface;
    try {
        kernel->Segment(box[0], box[1], cutV ? box[2] : k[2], cutV ? box[3] : k[3]);
    } catch (const Standard_Failure& failure) {
        // The whole surface stands in for the cut one.
        kit_iw_kernel_failure("cut of a surface to its box", failure);
        return surface;
    }
    Kit_SmartPtr<Kit_NurbsSurface> out = kit_iw_kernel_surface_to_nurbs_surface(kernel);
    return out ? out : surface;
}

Kit_SmartPtr<Kit_NurbsCurve> kit_iw_trim_nurbs_curve(const Kit_SmartPtr<Kit_NurbsCurve>& curve,
                                                     double t1, double t2)
{
    if (!curve) return nullptr;
    // The end snaps onto a knot just beside it (the start does not).
    for (int i = 0; i < curve->GetNumKnots(); ++i) {
        if (std::fabs(curve->GetKnotValue(i) - t2) <= kKnotSnap) {
            t2 = curve->GetKnotValue(i);
            break;
        }
    }
    const double k0 = FirstKnot(*curve), k1 = LastKnot(*curve);
    if ((std::fabs(t1 - k0) <= kKnotSnap && std::fabs(t2 - k1) <= kKnotSnap) ||
        std::fabs(t1 - t2) < 1e-8 || t2 < t1) {
        return curve;
    }
    return Segment(curve, t1, t2);
}

Kit_SmartPtr<Kit_NurbsCurve> kit_iw_bounded_nurbs_curve(const Kit_SmartPtr<Kit_NurbsCurve>& curve,
                                                        double t1, double t2)
{
    if (!curve) return nullptr;
    const double k0 = FirstKnot(*curve), k1 = LastKnot(*curve);
    const double e = std::max(std::min(t1, t2), k0), f = std::min(std::max(t1, t2), k1);
    if ((std::fabs(e - k0) < 1e-8 && std::fabs(f - k1) < 1e-8) || std::fabs(e - f) < 1e-8 ||
        e > f) {
        return Kit_NurbsCurve::createCopy(*curve);
    }
    return Segment(curve, e, f);
}

Kit_SmartPtr<Kit_NurbsCurve> kit_iw_combine_nurbs_curves(
    const Kit_tab<Kit_SmartPtr<Kit_NurbsCurve>>& curves)
{
    if (curves.size() == 0) return nullptr;
    Handle(Geom_BSplineCurve) first = kit_iw_nurbs_curve_to_kernel(curves[0]);
    if (first.IsNull()) return nullptr;
    try {
        GeomConvert_CompCurveToBSplineCurve joined(first);
        for (std::uint32_t i = 1; i < curves.size(); ++i) {
            Handle(Geom_BSplineCurve) next = kit_iw_nurbs_curve_to_kernel(curves[i]);
            // A piece that does not convert (said already) or does not meet
            // the chain ends the join.
            if (next.IsNull()) return nullptr;
            if (!joined.Add(next, 1e-6, Standard_True)) {
                kit_iw_report_failure("join of " + std::to_string(curves.size()) +
                                      " curves: piece " + std::to_string(i) +
                                      " does not meet the chain within 1e-6");
                return nullptr;
            }
        }
        return kit_iw_kernel_curve_to_nurbs_curve(joined.BSplineCurve());
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure("join of " + std::to_string(curves.size()) + " curves", failure);
        return nullptr;
    }
}

Kit_SmartPtr<Kit_NurbsCurve> kit_iw_project_nurbs_curve_on_surface(
    const Kit_SmartPtr<Kit_NurbsCurve>& curve, const Kit_SmartPtr<Kit_NurbsSurface>& surface)
{
    Handle(Geom_BSplineSurface) s = kit_iw_nurbs_surface_to_kernel(surface);
    Handle(Geom_BSplineCurve) c = kit_iw_nurbs_curve_to_kernel(curve);
    if (s.IsNull() || c.IsNull()) return nullptr;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    // Fine first, looser only while nothing comes out: 1e-7 up to 1e-2.
    double tolerance = 1e-7;
    bool refused = false;
    for (int attempt = 0; attempt < 6; ++attempt, tolerance *= 10) {
        try {
            double achieved = tolerance;
            Handle(Geom2d_Curve) uv = GeomProjLib::Curve2d(
                c, c->FirstParameter(), c->LastParameter(), s, u0, u1, v0, v1, achieved);
            if (uv.IsNull()) continue;
            Handle(Geom2d_BSplineCurve) spline = Geom2dConvert::CurveToBSplineCurve(uv);
            Kit_SmartPtr<Kit_NurbsCurve> out = FromPCurve(spline);
            if (out) return out;
        } catch (const Standard_Failure& failure) {
            // A looser tolerance may still give one; the last refusal is
            // reported below.
            kit_iw_kernel_failure("projection of a curve on a surface", failure, true);
            refused = true;
        }
    }
    if (refused) {
        kit_report_failure("kernel", kit_iw_state().lastFailure);
    } else {
        kit_iw_report_failure(
            "projection of a curve on a surface: the kernel gave no curve at any tolerance");
    }
    return nullptr;
}
