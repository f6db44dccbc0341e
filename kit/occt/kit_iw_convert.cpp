// Conversions between the kit's NURBS entities and kernel B-splines. The
// data is checked before the kernel sees it, and a kernel exception is
// caught here: a curve or surface the kernel refuses is not converted, and
// the kernel's reason is reported.

#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/base/kit_failure_report.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_swept_surfaces.h"

namespace {

// A weight this small is taken as 1 when coming back from the kernel.
constexpr double kTinyWeight = 1e-7;

struct KnotData {
    std::vector<double> knots;
    std::vector<int> multiplicities;
};

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool Finite(const Kit_pnt& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// What the kernel takes of one direction: a degree it supports, strictly
// increasing finite knots, inner multiplicities up to the degree and end
// ones up to degree + 1, summing to points + degree + 1. Empty when taken,
// otherwise why not.
std::string KernelRefusal(int degree, const KnotData& k, int points)
{
    if (degree < 1 || degree > Geom_BSplineCurve::MaxDegree()) {
        return "degree " + std::to_string(degree) + " outside 1.." +
               std::to_string(Geom_BSplineCurve::MaxDegree());
    }
    if (points < 2) return std::to_string(points) + " poles, fewer than 2";
    const std::size_t n = k.knots.size();
    if (n < 2 || k.multiplicities.size() != n) {
        return std::to_string(n) + " knots, fewer than 2";
    }
    long sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(k.knots[i])) return "knot " + std::to_string(i) + " is not finite";
        if (i > 0 && !(k.knots[i] > k.knots[i - 1])) {
            return "knot " + std::to_string(i) + " (" + Number(k.knots[i]) +
                   ") does not increase on the one before";
        }
        const int m = k.multiplicities[i];
        const int limit = i == 0 || i == n - 1 ? degree + 1 : degree;
        if (m < 1 || m > limit) {
            return "multiplicity " + std::to_string(m) + " of knot " + std::to_string(i) +
                   " outside 1.." + std::to_string(limit);
        }
        sum += m;
    }
    if (sum != static_cast<long>(points) + degree + 1) {
        return "multiplicities sum to " + std::to_string(sum) + ", not poles + degree + 1 = " +
               std::to_string(static_cast<long>(points) + degree + 1);
    }
    return {};
}

// A refusal of the bridge's own, before the kernel is called: reported as a
// kernel refusal is, since the curve or surface is lost the same way.
void Refuse(const std::string& what, const std::string& why)
{
    std::string text = what + " not handed to the kernel: " + why;
    kit_iw_state().lastFailure = text;
    kit_report_failure("kernel", std::move(text));
}

bool UsableWeight(double w) { return std::isfinite(w) && w > 0.0; }

// Why a pole or its weight cannot go to the kernel (one of them cannot).
std::string PoleRefusal(const Kit_pnt& p, double w, const std::string& which)
{
    if (!Finite(p)) return "pole " + which + " is not finite";
    return "weight " + Number(w) + " of pole " + which + " is not positive";
}

KnotData CurveKnots(const Kit_NurbsCurve& curve)
{
    // Knots closer than 1e-5 are pulled apart by 1e-4, each compared with
    // the curve's own neighbours, never with values already moved.
    KnotData k;
    const int n = curve.GetNumKnots();
    for (int d = 0; d < n; ++d) {
        double value = curve.GetKnotValue(d);
        if (n >= 2) {
            if (d == n - 1 && std::fabs(value - curve.GetKnotValue(n - 2)) < 1e-5) {
                value += 1e-4;
            } else if (d == 0 && std::fabs(value - curve.GetKnotValue(1)) < 1e-5) {
                value -= 1e-4;
            } else if (d > 0 && d < n - 1 && std::fabs(value - curve.GetKnotValue(d + 1)) < 1e-5 &&
                       value - 1e-4 > curve.GetKnotValue(d - 1)) {
                value -= 1e-4;
            }
        }
        k.knots.push_back(value);
        k.multiplicities.push_back(curve.GetMultiplicity(d));
    }
    return k;
}

KnotData SurfaceKnots(const Kit_NurbsSurface& s, bool u)
{
    KnotData k;
    const int n = u ? s.GetNumUKnots() : s.GetNumVKnots();
    for (int i = 0; i < n; ++i) {
        k.knots.push_back(u ? s.GetUKnotValue(i) : s.GetVKnotValue(i));
        k.multiplicities.push_back(u ? s.GetUMultiplicity(i) : s.GetVMultiplicity(i));
    }
    return k;
}

void Arrays(const KnotData& k, TColStd_Array1OfReal& knots, TColStd_Array1OfInteger& mults)
{
    for (std::size_t i = 0; i < k.knots.size(); ++i) {
        knots.SetValue(static_cast<int>(i) + 1, k.knots[i]);
        mults.SetValue(static_cast<int>(i) + 1, k.multiplicities[i]);
    }
}

}  // namespace

Handle(Geom_BSplineCurve) kit_iw_nurbs_curve_to_kernel(const Kit_SmartPtr<Kit_NurbsCurve>& curve)
{
    if (!curve) return nullptr;
    const KnotData k = CurveKnots(*curve);
    const int count = curve->GetNumPoints();
    // Named only when something is refused: conversions are frequent.
    const auto what = [&] {
        return "B-spline curve of degree " + std::to_string(curve->GetDegree()) + " with " +
               std::to_string(count) + " poles";
    };
    if (const std::string why = KernelRefusal(curve->GetDegree(), k, count); !why.empty()) {
        Refuse(what(), why);
        return nullptr;
    }
    TColgp_Array1OfPnt poles(1, count);
    TColStd_Array1OfReal weights(1, count);
    bool rational = false;
    for (int i = 0; i < count; ++i) {
        const Kit_pnt& p = curve->GetControlPoints()[i];
        const double w = curve->GetWeight(i);
        if (!Finite(p) || !UsableWeight(w)) {
            Refuse(what(), PoleRefusal(p, w, std::to_string(i)));
            return nullptr;
        }
        poles.SetValue(i + 1, gp_Pnt(p.x, p.y, p.z));
        weights.SetValue(i + 1, w);
        rational = rational || w != 1.0;
    }
    TColStd_Array1OfReal knots(1, static_cast<int>(k.knots.size()));
    TColStd_Array1OfInteger mults(1, static_cast<int>(k.knots.size()));
    Arrays(k, knots, mults);
    try {
        if (rational)
            return new Geom_BSplineCurve(poles, weights, knots, mults, curve->GetDegree());
        return new Geom_BSplineCurve(poles, knots, mults, curve->GetDegree());
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure(what(), failure);
        return nullptr;
    }
}

Handle(Geom_BSplineSurface)
    kit_iw_nurbs_surface_to_kernel(const Kit_SmartPtr<Kit_NurbsSurface>& surface)
{
    if (!surface) return nullptr;
    const KnotData ku = SurfaceKnots(*surface, true), kv = SurfaceKnots(*surface, false);
    const int nu = surface->GetNumUPoints(), nv = surface->GetNumVPoints();
    const auto what = [&] {
        return "B-spline surface of " + std::to_string(nu) + " x " + std::to_string(nv) + " poles";
    };
    // A reversed knot box is refused by the knot test.
    for (const bool u : {true, false}) {
        const std::string why = u ? KernelRefusal(surface->GetUDegree(), ku, nu)
                                  : KernelRefusal(surface->GetVDegree(), kv, nv);
        if (!why.empty()) {
            Refuse(what(), (u ? "u: " : "v: ") + why);
            return nullptr;
        }
    }
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    bool rational = false;
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            const Kit_pnt& p = surface->PointAt(i, j);
            const double w = surface->GetWeight(i, j);
            if (!Finite(p) || !UsableWeight(w)) {
                Refuse(what(), PoleRefusal(p, w,
                                           "(" + std::to_string(i) + ", " + std::to_string(j) + ")"));
                return nullptr;
            }
            poles.SetValue(i + 1, j + 1, gp_Pnt(p.x, p.y, p.z));
            weights.SetValue(i + 1, j + 1, w);
            rational = rational || w != 1.0;
        }
    }
    TColStd_Array1OfReal uKnots(1, static_cast<int>(ku.knots.size()));
    TColStd_Array1OfReal vKnots(1, static_cast<int>(kv.knots.size()));
    TColStd_Array1OfInteger uMults(1, static_cast<int>(ku.knots.size()));
    TColStd_Array1OfInteger vMults(1, static_cast<int>(kv.knots.size()));
    Arrays(ku, uKnots, uMults);
    Arrays(kv, vKnots, vMults);
    try {
        if (rational) {
            return new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults,
                                           surface->GetUDegree(), surface->GetVDegree());
        }
        return new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, surface->GetUDegree(),
                                       surface->GetVDegree());
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure(what(), failure);
        return nullptr;
    }
}

Handle(Geom_Surface)
    kit_iw_extrusion_surface_to_kernel(const Kit_SmartPtr<Kit_LinearExtrusionSurface>& surface)
{
    if (!surface) return nullptr;
    const Kit_vec d = surface->GetZDirection();
    // The kernel's V is a distance: the parameters are kept only for a
    // unit vector.
    if (std::fabs(d.Norm() - 1.0) > 1e-12) {
        Refuse("surface of linear extrusion",
               "its vector has length " + Number(d.Norm()) + ", not 1");
        return nullptr;
    }
    Kit_SmartPtr<Kit_Curve> curve = surface->GetSweptCurve();
    if (!curve) {
        Refuse("surface of linear extrusion", "it has no swept curve");
        return nullptr;
    }
    const Handle(Geom_BSplineCurve) kernel = kit_iw_nurbs_curve_to_kernel(curve->ToNurbs());
    if (kernel.IsNull()) return nullptr;
    try {
        return new Geom_SurfaceOfLinearExtrusion(kernel, gp_Dir(d.x, d.y, d.z));
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure("surface of linear extrusion", failure);
        return nullptr;
    }
}

Handle(Geom_Surface) kit_iw_surface_to_kernel(const Kit_SmartPtr<Kit_Surface>& surface)
{
    if (!surface) return nullptr;
    // Routes by class id; record kinds are another type (Kit_IwRecordKind)
    // and cannot be mixed up with these.
    Kit_SmartPtr<Kit_NurbsSurface> nurbs = surface->ToNurbs(nullptr);
    if (static_cast<Kit_ClassId>(surface->GetType()) == kitClassLinearExtrusionSurface && !nurbs) {
        // Untrimmed: no NURBS form, but the kernel's own surface of extrusion.
        return kit_iw_extrusion_surface_to_kernel(
            Kit_SmartPtr<Kit_LinearExtrusionSurface>::CheckedCast(surface));
    }
    // Every other class through its NURBS form, which keeps its parameters.
    if (!nurbs) {
        Refuse("surface of class " + std::to_string(surface->GetType()), "it has no NURBS form");
        return nullptr;
    }
    return kit_iw_nurbs_surface_to_kernel(nurbs);
}

Kit_SmartPtr<Kit_NurbsCurve> kit_iw_kernel_curve_to_nurbs_curve(const Handle(Geom_BSplineCurve) &
                                                                kernel)
{
    if (kernel.IsNull()) return nullptr;
    Handle(Geom_BSplineCurve) curve = kernel;
    if (curve->IsPeriodic()) {
        // The periodic form counts its knots differently: unroll it.
        curve = Handle(Geom_BSplineCurve)::DownCast(kernel->Copy());
        curve->SetNotPeriodic();
    }
    Kit_tab<double> knots, weights;
    Kit_tab<std::uint8_t> mults;
    Kit_tab<Kit_pnt> points;
    for (int i = 1; i <= curve->NbKnots(); ++i) {
        if (curve->Multiplicity(i) > 255) return nullptr;
        knots.push_back(curve->Knot(i));
        mults.push_back(static_cast<std::uint8_t>(curve->Multiplicity(i)));
    }
    for (int i = 1; i <= curve->NbPoles(); ++i) {
        const gp_Pnt& p = curve->Pole(i);
        points.push_back(Kit_pnt(p.X(), p.Y(), p.Z()));
        const double w = curve->Weight(i);
        weights.push_back(std::fabs(w) < kTinyWeight ? 1.0 : w);
    }
    return Kit_NurbsCurve::create(curve->Degree(), knots, mults, points, weights);
}

Kit_SmartPtr<Kit_NurbsSurface> kit_iw_kernel_surface_to_nurbs_surface(
    const Handle(Geom_BSplineSurface) & kernel)
{
    if (kernel.IsNull()) return nullptr;
    Handle(Geom_BSplineSurface) s = kernel;
    if (s->IsUPeriodic() || s->IsVPeriodic()) {
        s = Handle(Geom_BSplineSurface)::DownCast(kernel->Copy());
        s->SetUNotPeriodic();
        s->SetVNotPeriodic();
    }
    Kit_tab<double> uKnots, vKnots;
    Kit_tab<std::uint8_t> uMults, vMults;
    for (int i = 1; i <= s->NbUKnots(); ++i) {
        if (s->UMultiplicity(i) > 255) return nullptr;
        uKnots.push_back(s->UKnot(i));
        uMults.push_back(static_cast<std::uint8_t>(s->UMultiplicity(i)));
    }
    for (int i = 1; i <= s->NbVKnots(); ++i) {
        if (s->VMultiplicity(i) > 255) return nullptr;
        vKnots.push_back(s->VKnot(i));
        vMults.push_back(static_cast<std::uint8_t>(s->VMultiplicity(i)));
    }
    Kit_tab<Kit_tab<Kit_pnt>> net;
    Kit_tab<Kit_tab<double>> weights;
    for (int i = 1; i <= s->NbUPoles(); ++i) {
        Kit_tab<Kit_pnt> row;
        Kit_tab<double> wrow;
        for (int j = 1; j <= s->NbVPoles(); ++j) {
            const gp_Pnt& p = s->Pole(i, j);
            row.push_back(Kit_pnt(p.X(), p.Y(), p.Z()));
            const double w = s->Weight(i, j);
            wrow.push_back(std::fabs(w) < kTinyWeight ? 1.0 : w);
        }
        net.push_back(row);
        weights.push_back(wrow);
    }
    return Kit_NurbsSurface::Create(s->UDegree(), s->VDegree(), uKnots, vKnots, uMults, vMults, net,
                                    weights, kitClassNurbsSurface);
}

Handle(Geom2d_BSplineCurve) kit_iw_curve_to_pcurve(const Handle(Geom_BSplineCurve) & curve)
{
    if (curve.IsNull()) return nullptr;
    TColgp_Array1OfPnt2d poles(1, curve->NbPoles());
    TColStd_Array1OfReal weights(1, curve->NbPoles());
    for (int i = 1; i <= curve->NbPoles(); ++i) {
        poles.SetValue(i, gp_Pnt2d(curve->Pole(i).X(), curve->Pole(i).Y()));
        weights.SetValue(i, curve->Weight(i));
    }
    TColStd_Array1OfReal knots(1, curve->NbKnots());
    TColStd_Array1OfInteger mults(1, curve->NbKnots());
    curve->Knots(knots);
    curve->Multiplicities(mults);
    try {
        if (curve->IsRational()) {
            return new Geom2d_BSplineCurve(poles, weights, knots, mults, curve->Degree(),
                                           curve->IsPeriodic());
        }
        return new Geom2d_BSplineCurve(poles, knots, mults, curve->Degree(), curve->IsPeriodic());
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure("parameter-space curve of degree " + std::to_string(curve->Degree()),
                              failure);
        return nullptr;
    }
}
