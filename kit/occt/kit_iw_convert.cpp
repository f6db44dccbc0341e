// Conversions between the kit's NURBS entities and kernel B-splines. The
// data is checked before the kernel sees it, and a kernel exception is
// caught here: a curve or surface the kernel refuses is not converted, and
// the kernel's reason is reported.

#include <GeomConvert.hxx>
#include <Geom_Circle.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/base/kit_failure_report.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_surface.h"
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
    kit_iw_report_failure(what + " not handed to the kernel: " + why);
}

// A kernel result the kit cannot hold: lost as a kernel refusal is.
void NotTaken(const std::string& what, const std::string& why)
{
    kit_iw_report_failure(what + " not taken by the kit: " + why);
}

// The kit keeps multiplicities in 8 bits.
constexpr int kMaxKitMultiplicity = 255;

bool UsableWeight(double w) { return std::isfinite(w) && w > 0.0; }

// Why a pole or its weight cannot go to the kernel (one of them cannot).
std::string PoleRefusal(const Kit_pnt& p, double w, const std::string& which)
{
    if (!Finite(p)) return "pole " + which + " is not finite";
    return "weight " + Number(w) + " of pole " + which + " is not positive";
}

// The kernel's weight of a pole as the kit keeps it.
double WeightBack(double w) { return std::fabs(w) < kTinyWeight ? 1.0 : w; }

KnotData Knots(const std::vector<double>& knots, const std::vector<int>& multiplicities)
{
    return KnotData{knots, multiplicities};
}

void Arrays(const KnotData& k, TColStd_Array1OfReal& knots, TColStd_Array1OfInteger& mults)
{
    for (std::size_t i = 0; i < k.knots.size(); ++i) {
        knots.SetValue(static_cast<int>(i) + 1, k.knots[i]);
        mults.SetValue(static_cast<int>(i) + 1, k.multiplicities[i]);
    }
}

std::string WeightCountRefusal(std::size_t weights, std::size_t poles)
{
    return std::to_string(weights) + " weights for " + std::to_string(poles) + " poles";
}

}  // namespace

Handle(Geom_BSplineCurve) kit_iw_make_bspline_curve(const Kit_IwCurveData& data)
{
    const int count = static_cast<int>(data.poles.size());
    // Named only when something is refused: conversions are frequent.
    const auto what = [&] {
        return "B-spline curve of degree " + std::to_string(data.degree) + " with " +
               std::to_string(count) + " poles";
    };
    const KnotData k = Knots(data.knots, data.multiplicities);
    if (const std::string why = KernelRefusal(data.degree, k, count); !why.empty()) {
        Refuse(what(), why);
        return nullptr;
    }
    if (!data.weights.empty() && data.weights.size() != data.poles.size()) {
        Refuse(what(), WeightCountRefusal(data.weights.size(), data.poles.size()));
        return nullptr;
    }
    TColgp_Array1OfPnt poles(1, count);
    TColStd_Array1OfReal weights(1, count);
    bool rational = false;
    for (int i = 0; i < count; ++i) {
        const Kit_pnt& p = data.poles[static_cast<std::size_t>(i)];
        const double w = data.weights.empty() ? 1.0 : data.weights[static_cast<std::size_t>(i)];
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
        if (rational) return new Geom_BSplineCurve(poles, weights, knots, mults, data.degree);
        return new Geom_BSplineCurve(poles, knots, mults, data.degree);
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure(what(), failure);
        return nullptr;
    }
}

Handle(Geom_BSplineSurface) kit_iw_make_bspline_surface(const Kit_IwSurfaceData& data)
{
    const int nu = data.uCount, nv = data.vCount;
    const auto what = [&] {
        return "B-spline surface of " + std::to_string(nu) + " x " + std::to_string(nv) + " poles";
    };
    // A reversed knot box is refused by the knot test.
    for (const bool u : {true, false}) {
        const std::string why =
            u ? KernelRefusal(data.uDegree, Knots(data.uKnots, data.uMultiplicities), nu)
              : KernelRefusal(data.vDegree, Knots(data.vKnots, data.vMultiplicities), nv);
        if (!why.empty()) {
            Refuse(what(), (u ? "u: " : "v: ") + why);
            return nullptr;
        }
    }
    const std::size_t total = static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv);
    if (data.poles.size() != total) {
        Refuse(what(), std::to_string(data.poles.size()) + " poles given");
        return nullptr;
    }
    if (!data.weights.empty() && data.weights.size() != total) {
        Refuse(what(), WeightCountRefusal(data.weights.size(), total));
        return nullptr;
    }
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    TColStd_Array2OfReal weights(1, nu, 1, nv);
    bool rational = false;
    std::size_t at = 0;
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j, ++at) {
            const Kit_pnt& p = data.poles[at];
            const double w = data.weights.empty() ? 1.0 : data.weights[at];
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
    const int nuk = static_cast<int>(data.uKnots.size()), nvk = static_cast<int>(data.vKnots.size());
    TColStd_Array1OfReal uKnots(1, nuk), vKnots(1, nvk);
    TColStd_Array1OfInteger uMults(1, nuk), vMults(1, nvk);
    Arrays(Knots(data.uKnots, data.uMultiplicities), uKnots, uMults);
    Arrays(Knots(data.vKnots, data.vMultiplicities), vKnots, vMults);
    try {
        if (rational) {
            return new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults,
                                           data.uDegree, data.vDegree);
        }
        return new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, data.uDegree,
                                       data.vDegree);
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure(what(), failure);
        return nullptr;
    }
}

namespace {

// A copy of the curve clamped at the ends of its range: a periodic curve
// unrolled counts its knots past its ends, which the kit's curves never do.
Handle(Geom_BSplineCurve) Clamped(const Handle(Geom_BSplineCurve) & curve)
{
    const int end = curve->Degree() + 1;
    if (!curve->IsPeriodic() && curve->Multiplicity(1) == end &&
        curve->Multiplicity(curve->NbKnots()) == end) {
        return curve;
    }
    const double first = curve->FirstParameter(), last = curve->LastParameter();
    Handle(Geom_BSplineCurve) copy = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
    copy->SetNotPeriodic();
    copy->Segment(first, last);
    return copy;
}

Handle(Geom_BSplineSurface) Clamped(const Handle(Geom_BSplineSurface) & s)
{
    const int uEnd = s->UDegree() + 1, vEnd = s->VDegree() + 1;
    if (!s->IsUPeriodic() && !s->IsVPeriodic() && s->UMultiplicity(1) == uEnd &&
        s->UMultiplicity(s->NbUKnots()) == uEnd && s->VMultiplicity(1) == vEnd &&
        s->VMultiplicity(s->NbVKnots()) == vEnd) {
        return s;
    }
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    Handle(Geom_BSplineSurface) copy = Handle(Geom_BSplineSurface)::DownCast(s->Copy());
    copy->SetUNotPeriodic();
    copy->SetVNotPeriodic();
    copy->Segment(u0, u1, v0, v1);
    return copy;
}

}  // namespace

bool kit_iw_read_bspline_curve(const Handle(Geom_BSplineCurve) & kernel, Kit_IwCurveData& out)
{
    // A null curve is a failure said where it was made.
    if (kernel.IsNull()) return false;
    try {
        const Handle(Geom_BSplineCurve) curve = Clamped(kernel);
        out = Kit_IwCurveData{};
        out.degree = curve->Degree();
        for (int i = 1; i <= curve->NbKnots(); ++i) {
            out.knots.push_back(curve->Knot(i));
            out.multiplicities.push_back(curve->Multiplicity(i));
        }
        for (int i = 1; i <= curve->NbPoles(); ++i) {
            const gp_Pnt& p = curve->Pole(i);
            out.poles.emplace_back(p.X(), p.Y(), p.Z());
            out.weights.push_back(WeightBack(curve->Weight(i)));
        }
        return true;
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure("reading of a B-spline curve of degree " +
                                  std::to_string(kernel->Degree()),
                              failure);
        return false;
    }
}

bool kit_iw_read_bspline_surface(const Handle(Geom_BSplineSurface) & kernel,
                                 Kit_IwSurfaceData& out)
{
    if (kernel.IsNull()) return false;
    try {
        const Handle(Geom_BSplineSurface) s = Clamped(kernel);
        out = Kit_IwSurfaceData{};
        out.uDegree = s->UDegree();
        out.vDegree = s->VDegree();
        out.uCount = s->NbUPoles();
        out.vCount = s->NbVPoles();
        for (int i = 1; i <= s->NbUKnots(); ++i) {
            out.uKnots.push_back(s->UKnot(i));
            out.uMultiplicities.push_back(s->UMultiplicity(i));
        }
        for (int i = 1; i <= s->NbVKnots(); ++i) {
            out.vKnots.push_back(s->VKnot(i));
            out.vMultiplicities.push_back(s->VMultiplicity(i));
        }
        for (int i = 1; i <= s->NbUPoles(); ++i) {
            for (int j = 1; j <= s->NbVPoles(); ++j) {
                const gp_Pnt& p = s->Pole(i, j);
                out.poles.emplace_back(p.X(), p.Y(), p.Z());
                out.weights.push_back(WeightBack(s->Weight(i, j)));
            }
        }
        return true;
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure("reading of a B-spline surface of " +
                                  std::to_string(kernel->NbUPoles()) + " x " +
                                  std::to_string(kernel->NbVPoles()) + " poles",
                              failure);
        return false;
    }
}

Handle(Geom_BSplineCurve) kit_iw_make_circle(const Kit_pnt& origin, const Kit_vec& xAxis,
                                             const Kit_vec& yAxis, double radius)
{
    const std::string what = "circle of radius " + Number(radius);
    const Kit_pnt normal = xAxis.Cross(yAxis);
    if (!Finite(origin) || !Finite(xAxis) || !Finite(yAxis) || !std::isfinite(radius)) {
        Refuse(what, "its placement or radius is not finite");
        return nullptr;
    }
    if (radius < 1e-12) {
        Refuse(what, "the radius is below 1e-12");
        return nullptr;
    }
    if (!(normal.Norm() > 1e-12) || !(xAxis.Norm() > 1e-12)) {
        Refuse(what, "its axes span no plane");
        return nullptr;
    }
    try {
        const gp_Ax2 frame(gp_Pnt(origin.x, origin.y, origin.z),
                           gp_Dir(normal.x, normal.y, normal.z),
                           gp_Dir(xAxis.x, xAxis.y, xAxis.z));
        Handle(Geom_BSplineCurve) curve =
            GeomConvert::CurveToBSplineCurve(new Geom_Circle(frame, radius));
        if (curve.IsNull()) {
            Refuse(what, "the kernel gave no B-spline of it");
            return nullptr;
        }
        // Clamped at the start of the first axis, as the kit's curves are.
        return Clamped(curve);
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure(what, failure);
        return nullptr;
    }
}

Handle(Geom_BSplineCurve) kit_iw_nurbs_curve_to_kernel(const Kit_SmartPtr<Kit_NurbsCurve>& curve)
{
    if (!curve) return nullptr;
    // Knots closer than 1e-5 are pulled apart by 1e-4, each compared with
    // the curve's own neighbours, never with values already moved.
    Kit_IwCurveData data;
    data.degree = curve->GetDegree();
    const int n = curve->GetNumKnots();
    for (int d = 0; d < n; ++d) {
        double value = curve->GetKnotValue(d);
        if (n >= 2) {
            if (d == n - 1 && std::fabs(value - curve->GetKnotValue(n - 2)) < 1e-5) {
                value += 1e-4;
            } else if (d == 0 && std::fabs(value - curve->GetKnotValue(1)) < 1e-5) {
                value -= 1e-4;
            } else if (d > 0 && d < n - 1 &&
                       std::fabs(value - curve->GetKnotValue(d + 1)) < 1e-5 &&
                       value - 1e-4 > curve->GetKnotValue(d - 1)) {
                value -= 1e-4;
            }
        }
        data.knots.push_back(value);
        data.multiplicities.push_back(curve->GetMultiplicity(d));
    }
    const int count = curve->GetNumPoints();
    data.poles.reserve(static_cast<std::size_t>(std::max(count, 0)));
    data.weights.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        data.poles.push_back(curve->GetControlPoints()[static_cast<std::size_t>(i)]);
        data.weights.push_back(curve->GetWeight(i));
    }
    return kit_iw_make_bspline_curve(data);
}

Handle(Geom_BSplineSurface)
    kit_iw_nurbs_surface_to_kernel(const Kit_SmartPtr<Kit_NurbsSurface>& surface)
{
    if (!surface) return nullptr;
    Kit_IwSurfaceData data;
    data.uDegree = surface->GetUDegree();
    data.vDegree = surface->GetVDegree();
    data.uCount = surface->GetNumUPoints();
    data.vCount = surface->GetNumVPoints();
    for (int i = 0; i < surface->GetNumUKnots(); ++i) {
        data.uKnots.push_back(surface->GetUKnotValue(i));
        data.uMultiplicities.push_back(surface->GetUMultiplicity(i));
    }
    for (int i = 0; i < surface->GetNumVKnots(); ++i) {
        data.vKnots.push_back(surface->GetVKnotValue(i));
        data.vMultiplicities.push_back(surface->GetVMultiplicity(i));
    }
    // The counts are checked against the knots before the net is read.
    for (const bool u : {true, false}) {
        const std::string why =
            u ? KernelRefusal(data.uDegree, Knots(data.uKnots, data.uMultiplicities), data.uCount)
              : KernelRefusal(data.vDegree, Knots(data.vKnots, data.vMultiplicities), data.vCount);
        if (!why.empty()) return kit_iw_make_bspline_surface(data);
    }
    for (int i = 0; i < data.uCount; ++i) {
        for (int j = 0; j < data.vCount; ++j) {
            data.poles.push_back(surface->PointAt(i, j));
            data.weights.push_back(surface->GetWeight(i, j));
        }
    }
    return kit_iw_make_bspline_surface(data);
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

namespace {

// Offsets of offsets deeper than this are taken for a loop in the data.
constexpr int kMaxOffsetNesting = 16;

Handle(Geom_Surface) SurfaceToKernel(const Kit_SmartPtr<Kit_Surface>& surface, int depth);

Handle(Geom_Surface) OffsetToKernel(const Kit_SmartPtr<Kit_OffsetSurface>& surface, int depth)
{
    if (!surface) return nullptr;
    const std::string what = "offset surface at " + Number(surface->GetDistance());
    if (depth >= kMaxOffsetNesting) {
        Refuse(what, "offsets nested more than " + std::to_string(kMaxOffsetNesting) + " deep");
        return nullptr;
    }
    if (!std::isfinite(surface->GetDistance())) {
        Refuse(what, "its distance is not finite");
        return nullptr;
    }
    const Handle(Geom_Surface) basis = SurfaceToKernel(surface->GetBasis(), depth + 1);
    // A basis that did not convert has said why.
    if (basis.IsNull()) return nullptr;
    try {
        return new Geom_OffsetSurface(basis, surface->GetDistance(), Standard_True);
    } catch (const Standard_Failure& failure) {
        kit_iw_kernel_failure(what, failure);
        return nullptr;
    }
}

Handle(Geom_Surface) SurfaceToKernel(const Kit_SmartPtr<Kit_Surface>& surface, int depth)
{
    if (!surface) return nullptr;
    // Routes by class id; record kinds are another type (Kit_IwRecordKind)
    // and cannot be mixed up with these.
    if (static_cast<Kit_ClassId>(surface->GetType()) == kitClassOffsetSurface) {
        return OffsetToKernel(Kit_SmartPtr<Kit_OffsetSurface>::CheckedCast(surface), depth);
    }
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

}  // namespace

Handle(Geom_Surface) kit_iw_surface_to_kernel(const Kit_SmartPtr<Kit_Surface>& surface)
{
    return SurfaceToKernel(surface, 0);
}

Handle(Geom_Surface) kit_iw_offset_surface_to_kernel(const Kit_SmartPtr<Kit_OffsetSurface>& surface)
{
    return OffsetToKernel(surface, 0);
}

Kit_SmartPtr<Kit_NurbsCurve> kit_iw_kernel_curve_to_nurbs_curve(const Handle(Geom_BSplineCurve) &
                                                                kernel)
{
    Kit_IwCurveData data;
    if (!kit_iw_read_bspline_curve(kernel, data)) return nullptr;
    const auto what = [&] {
        return "kernel curve of degree " + std::to_string(data.degree) + " with " +
               std::to_string(data.poles.size()) + " poles";
    };
    Kit_tab<double> knots, weights;
    Kit_tab<std::uint8_t> mults;
    Kit_tab<Kit_pnt> points;
    for (std::size_t i = 0; i < data.knots.size(); ++i) {
        if (data.multiplicities[i] > kMaxKitMultiplicity) {
            NotTaken(what(), "multiplicity " + std::to_string(data.multiplicities[i]) +
                                 " above " + std::to_string(kMaxKitMultiplicity));
            return nullptr;
        }
        knots.push_back(data.knots[i]);
        mults.push_back(static_cast<std::uint8_t>(data.multiplicities[i]));
    }
    for (std::size_t i = 0; i < data.poles.size(); ++i) {
        points.push_back(data.poles[i]);
        weights.push_back(data.weights[i]);
    }
    Kit_SmartPtr<Kit_NurbsCurve> out =
        Kit_NurbsCurve::create(data.degree, knots, mults, points, weights);
    if (!out) NotTaken(what(), "the kit's NURBS curve refuses its data");
    return out;
}

Kit_SmartPtr<Kit_NurbsSurface> kit_iw_kernel_surface_to_nurbs_surface(
    const Handle(Geom_BSplineSurface) & kernel)
{
    Kit_IwSurfaceData data;
    if (!kit_iw_read_bspline_surface(kernel, data)) return nullptr;
    const auto what = [&] {
        return "kernel surface of " + std::to_string(data.uCount) + " x " +
               std::to_string(data.vCount) + " poles";
    };
    Kit_tab<double> uKnots, vKnots;
    Kit_tab<std::uint8_t> uMults, vMults;
    for (const bool u : {true, false}) {
        const std::vector<double>& k = u ? data.uKnots : data.vKnots;
        const std::vector<int>& m = u ? data.uMultiplicities : data.vMultiplicities;
        for (std::size_t i = 0; i < k.size(); ++i) {
            if (m[i] > kMaxKitMultiplicity) {
                NotTaken(what(), "multiplicity " + std::to_string(m[i]) + " above " +
                                     std::to_string(kMaxKitMultiplicity));
                return nullptr;
            }
            (u ? uKnots : vKnots).push_back(k[i]);
            (u ? uMults : vMults).push_back(static_cast<std::uint8_t>(m[i]));
        }
    }
    Kit_tab<Kit_tab<Kit_pnt>> net;
    Kit_tab<Kit_tab<double>> weights;
    std::size_t at = 0;
    for (int i = 0; i < data.uCount; ++i) {
        Kit_tab<Kit_pnt> row;
        Kit_tab<double> wrow;
        for (int j = 0; j < data.vCount; ++j, ++at) {
            row.push_back(data.poles[at]);
            wrow.push_back(data.weights[at]);
        }
        net.push_back(row);
        weights.push_back(wrow);
    }
    Kit_SmartPtr<Kit_NurbsSurface> out =
        Kit_NurbsSurface::Create(data.uDegree, data.vDegree, uKnots, vKnots, uMults, vMults, net,
                                 weights, kitClassNurbsSurface);
    if (!out) NotTaken(what(), "the kit's NURBS surface refuses its data");
    return out;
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
