// Conversions between the kit's NURBS entities and kernel B-splines: the kit
// side reads its entities into plain data and back, the kernel module makes
// and reads the kernel's objects. A curve or surface the kernel refuses is
// not converted, and the reason is reported.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/base/kit_failure_report.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "kit/surfaces/kit_swept_surfaces.h"

namespace {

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

void Triple(const Kit_pnt& p, double out[3])
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

}  // namespace

Kit_IwRef kit_iw_make_bspline_curve(const Kit_IwCurveData& data)
{
    const Kit_IwKernelTable* k = kit_iw_kernel();
    return k != nullptr ? Kit_IwRef::Adopt(k, k->make_curve(&data)) : Kit_IwRef();
}

Kit_IwRef kit_iw_make_bspline_surface(const Kit_IwSurfaceData& data)
{
    const Kit_IwKernelTable* k = kit_iw_kernel();
    return k != nullptr ? Kit_IwRef::Adopt(k, k->make_surface(&data)) : Kit_IwRef();
}

bool kit_iw_read_bspline_curve(const Kit_IwRef& curve, Kit_IwCurveData& out)
{
    // A null curve is a failure said where it was made.
    if (curve.IsNull()) return false;
    return curve.kernel()->read_curve(curve.get(), &out) != 0;
}

bool kit_iw_read_bspline_surface(const Kit_IwRef& surface, Kit_IwSurfaceData& out)
{
    if (surface.IsNull()) return false;
    return surface.kernel()->read_surface(surface.get(), &out) != 0;
}

Kit_IwRef kit_iw_make_circle(const Kit_pnt& origin, const Kit_vec& xAxis, const Kit_vec& yAxis,
                             double radius)
{
    const Kit_IwKernelTable* k = kit_iw_kernel();
    if (k == nullptr) return {};
    double o[3], x[3], y[3];
    Triple(origin, o);
    Triple(xAxis, x);
    Triple(yAxis, y);
    return Kit_IwRef::Adopt(k, k->make_circle(o, x, y, radius));
}

bool kit_iw_nurbs_curve_data(const Kit_NurbsCurve* curve, Kit_IwCurveData& data)
{
    if (curve == nullptr) return false;
    // Knots closer than 1e-5 are pulled apart by 1e-4, each compared with
    // the curve's own neighbours, never with values already moved.
    data = Kit_IwCurveData{};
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
    return true;
}

Kit_IwRef kit_iw_nurbs_curve_to_kernel(const Kit_SmartPtr<Kit_NurbsCurve>& curve)
{
    Kit_IwCurveData data;
    if (!kit_iw_nurbs_curve_data(curve.get(), data)) return nullptr;
    return kit_iw_make_bspline_curve(data);
}

bool kit_iw_nurbs_surface_data(const Kit_NurbsSurface* surface, Kit_IwSurfaceData& data)
{
    if (surface == nullptr) return false;
    data = Kit_IwSurfaceData{};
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
    // The counts are checked against the knots before the net is read: the
    // kernel then says what is wrong with the knots.
    for (const bool u : {true, false}) {
        const std::string why =
            u ? kit_iw_knot_refusal(data.uDegree, data.uKnots, data.uMultiplicities, data.uCount)
              : kit_iw_knot_refusal(data.vDegree, data.vKnots, data.vMultiplicities, data.vCount);
        if (!why.empty()) return true;
    }
    for (int i = 0; i < data.uCount; ++i) {
        for (int j = 0; j < data.vCount; ++j) {
            data.poles.push_back(surface->PointAt(i, j));
            data.weights.push_back(surface->GetWeight(i, j));
        }
    }
    return true;
}

Kit_IwRef kit_iw_nurbs_surface_to_kernel(const Kit_SmartPtr<Kit_NurbsSurface>& surface)
{
    Kit_IwSurfaceData data;
    if (!kit_iw_nurbs_surface_data(surface.get(), data)) return nullptr;
    return kit_iw_make_bspline_surface(data);
}

Kit_IwRef kit_iw_extrusion_surface_to_kernel(const Kit_SmartPtr<Kit_LinearExtrusionSurface>& surface)
{
    if (!surface) return nullptr;
    const Kit_vec d = surface->GetZDirection();
    // The kernel's V is a distance: the parameters are kept only for a
    // unit vector.
    if (std::fabs(d.Norm() - 1.0) > 1e-12) {
        Refuse("surface of linear extrusion",
               "its vector has length " + kit_iw_number(d.Norm()) + ", not 1");
        return nullptr;
    }
    Kit_SmartPtr<Kit_Curve> curve = surface->GetSweptCurve();
    if (!curve) {
        Refuse("surface of linear extrusion", "it has no swept curve");
        return nullptr;
    }
    const Kit_IwRef kernel = kit_iw_nurbs_curve_to_kernel(curve->ToNurbs());
    if (kernel.IsNull()) return nullptr;
    double direction[3];
    Triple(d, direction);
    return Kit_IwRef::Adopt(kernel.kernel(), kernel.kernel()->make_extrusion(kernel.get(), direction));
}

namespace {

// Offsets of offsets deeper than this are taken for a loop in the data.
constexpr int kMaxOffsetNesting = 16;

Kit_IwRef SurfaceToKernel(const Kit_SmartPtr<Kit_Surface>& surface, int depth);

Kit_IwRef OffsetToKernel(const Kit_SmartPtr<Kit_OffsetSurface>& surface, int depth)
{
    if (!surface) return nullptr;
    const std::string what = "offset surface at " + kit_iw_number(surface->GetDistance());
    if (depth >= kMaxOffsetNesting) {
        Refuse(what, "offsets nested more than " + std::to_string(kMaxOffsetNesting) + " deep");
        return nullptr;
    }
    if (!std::isfinite(surface->GetDistance())) {
        Refuse(what, "its distance is not finite");
        return nullptr;
    }
    const Kit_IwRef basis = SurfaceToKernel(surface->GetBasis(), depth + 1);
    // A basis that did not convert has said why.
    if (basis.IsNull()) return nullptr;
    const Kit_IwKernelTable* k = basis.kernel();
    return Kit_IwRef::Adopt(k, k->make_offset_surface(basis.get(), surface->GetDistance(),
                                                      what.c_str()));
}

Kit_IwRef SurfaceToKernel(const Kit_SmartPtr<Kit_Surface>& surface, int depth)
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

Kit_IwRef kit_iw_surface_to_kernel(const Kit_SmartPtr<Kit_Surface>& surface)
{
    return SurfaceToKernel(surface, 0);
}

Kit_IwRef kit_iw_offset_surface_to_kernel(const Kit_SmartPtr<Kit_OffsetSurface>& surface)
{
    return OffsetToKernel(surface, 0);
}

Kit_SmartPtr<Kit_NurbsCurve> kit_iw_curve_from_data(const Kit_IwCurveData& data)
{
    const auto what = [&] {
        return "kernel curve of degree " + std::to_string(data.degree) + " with " +
               std::to_string(data.poles.size()) + " poles";
    };
    Kit_tab<double> knots, weights;
    Kit_tab<std::uint8_t> mults;
    Kit_tab<Kit_pnt> points;
    for (std::size_t i = 0; i < data.knots.size(); ++i) {
        if (data.multiplicities[i] > kMaxKitMultiplicity) {
            NotTaken(what(), "multiplicity " + std::to_string(data.multiplicities[i]) + " above " +
                                 std::to_string(kMaxKitMultiplicity));
            return nullptr;
        }
        knots.push_back(data.knots[i]);
        mults.push_back(static_cast<std::uint8_t>(data.multiplicities[i]));
    }
    for (std::size_t i = 0; i < data.poles.size(); ++i) {
        points.push_back(data.poles[i]);
        weights.push_back(data.weights[i]);
    }
    Kit_SmartPtr<Kit_NurbsCurve> out = Kit_NurbsCurve::create(data.degree, knots, mults, points, weights);
    if (!out) NotTaken(what(), "the kit's NURBS curve refuses its data");
    return out;
}

Kit_SmartPtr<Kit_NurbsCurve> kit_iw_kernel_curve_to_nurbs_curve(const Kit_IwRef& kernel)
{
    Kit_IwCurveData data;
    if (!kit_iw_read_bspline_curve(kernel, data)) return nullptr;
    return kit_iw_curve_from_data(data);
}

Kit_SmartPtr<Kit_NurbsSurface> kit_iw_surface_from_data(const Kit_IwSurfaceData& data)
{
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

Kit_SmartPtr<Kit_NurbsSurface> kit_iw_kernel_surface_to_nurbs_surface(const Kit_IwRef& kernel)
{
    Kit_IwSurfaceData data;
    if (!kit_iw_read_bspline_surface(kernel, data)) return nullptr;
    return kit_iw_surface_from_data(data);
}
