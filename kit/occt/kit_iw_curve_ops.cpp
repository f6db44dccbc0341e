// Kernel operations behind the record layer's conversions: restricting a
// NURBS surface to a box, cutting a curve to its trims, the B-spline of a
// bounded curve, joining curves, and the pcurves of a 3D curve on a surface.

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/curves/kit_nurbscurve.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

constexpr double kKnotSnap = 1e-6;

double FirstKnot(const Kit_NurbsCurve& c) { return c.GetKnotValue(0); }
double LastKnot(const Kit_NurbsCurve& c) { return c.GetKnotValue(c.GetNumKnots() - 1); }

// The kernel's copy of the curve cut to [a, b]; empty when it refuses.
Kit_SmartPtr<Kit_NurbsCurve> Segment(const Kit_SmartPtr<Kit_NurbsCurve>& curve, double a, double b)
{
    const Kit_IwRef kernel = kit_iw_nurbs_curve_to_kernel(curve);
    if (kernel.IsNull()) return nullptr;
    if (kernel.kernel()->segment_curve(kernel.get(), a, b) != 0) return nullptr;
    Kit_SmartPtr<Kit_NurbsCurve> out = kit_iw_kernel_curve_to_nurbs_curve(kernel);
    if (out) out->SetDimension(curve->GetDimension());
    return out;
}

// The pieces of a join, converted as the kernel asks for them.
Kit_IwObject* JoinPiece(void* context, int index)
{
    const auto& curves = *static_cast<const Kit_tab<Kit_SmartPtr<Kit_NurbsCurve>>*>(context);
    Kit_IwCurveData data;
    if (!kit_iw_nurbs_curve_data(curves[static_cast<std::uint32_t>(index)].get(), data)) return nullptr;
    return kit_iw_loaded_kernel()->make_curve(&data);
}

// Takes the first (u, v) curve of a projection the kit can hold.
struct Projected {
    Kit_SmartPtr<Kit_NurbsCurve> curve;
};

int TakeProjected(void* context, Kit_IwObject* twin)
{
    const Kit_IwKernelTable* k = kit_iw_loaded_kernel();
    k->retain(twin);
    Kit_SmartPtr<Kit_NurbsCurve> out = kit_iw_kernel_curve_to_nurbs_curve(Kit_IwRef::Adopt(k, twin));
    if (!out) return 0;
    out->SetDimension(2);
    static_cast<Projected*>(context)->curve = out;
    return 1;
}

}  // namespace

Kit_SmartPtr<Kit_NurbsSurface> kit_iw_restrict_nurbs_surface(
    const Kit_SmartPtr<Kit_NurbsSurface>& surface, double box[4])
{
    if (!surface || box == nullptr) return nullptr;
    const Kit_IwRef kernel = kit_iw_nurbs_surface_to_kernel(surface);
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
    // The whole surface stands in for one the kernel does not cut.
    if (kernel.kernel()->segment_surface(kernel.get(), box[0], box[1], cutV ? box[2] : k[2],
                                                cutV ? box[3] : k[3]) != 0) {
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
    const Kit_IwKernelTable* k = kit_iw_kernel();
    if (k == nullptr) return nullptr;
    // The kernel asks for each piece in turn and stops at the first that
    // does not convert or does not meet the chain.
    const Kit_IwRef joined = Kit_IwRef::Adopt(
        k, k->join_curves(static_cast<int>(curves.size()), &JoinPiece,
                          const_cast<Kit_tab<Kit_SmartPtr<Kit_NurbsCurve>>*>(&curves)));
    return joined.IsNull() ? nullptr : kit_iw_kernel_curve_to_nurbs_curve(joined);
}

Kit_SmartPtr<Kit_NurbsCurve> kit_iw_project_nurbs_curve_on_surface(
    const Kit_SmartPtr<Kit_NurbsCurve>& curve, const Kit_SmartPtr<Kit_NurbsSurface>& surface)
{
    const Kit_IwRef s = kit_iw_nurbs_surface_to_kernel(surface);
    const Kit_IwRef c = kit_iw_nurbs_curve_to_kernel(curve);
    if (s.IsNull() || c.IsNull()) return nullptr;
    Projected projected;
    c.kernel()->project_curve(c.get(), s.get(), &TakeProjected, &projected);
    return projected.curve;
}
