// The planar offset of a derived curve (110, modes 1 and 2) as a quintic
// B-spline: the host makes no swept surface over a procedural offset
// profile, and the kernel's offset needs a basis smoother than the
// degree-1 images of p-curves the decoder makes. The spline interpolates
// offset points at the basis's own parameters (the swept surfaces' fins
// count on that parameter) and is refined until it stays within the
// tolerance of the offset between its samples.
#include <algorithm>
#include <cmath>

#include "kit/base/kit_matrix.h"
#include "kit/cgm/g5r_cgm_geom_nurbs.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "kit/curves/kit_nurbscurve.h"

namespace {

constexpr int kDegree = 5;
constexpr int kFirstSegments = 4;
constexpr int kMostSegments = 64;
// On a degree-1 basis (the image of a p-curve through samples) tangents
// come from chords this fraction of the range long, which bridge its
// corners; other bases give their own derivative.
constexpr double kChord = 1.0 / 64;

struct Offsetter {
    Kit_Curve& basis;
    double distance;
    Kit_vec reference;
    double t0, t1;
    bool polygon;

    // P(t) + distance * unit(T x reference).
    bool At(double t, Kit_pnt& out) const
    {
        Kit_pnt p;
        Kit_vec tangent;
        if (basis.EvaluatePoint(t, p) != kitNoError) return false;
        if (polygon) {
            const double h = (t1 - t0) * kChord;
            Kit_pnt a, b;
            if (basis.EvaluatePoint(std::max(t0, t - h), a) != kitNoError ||
                basis.EvaluatePoint(std::min(t1, t + h), b) != kitNoError) {
                return false;
            }
            tangent = b - a;
        } else if (basis.EvaluateDerivative(t, tangent) != kitNoError) {
            return false;
        }
        Kit_vec side = tangent.Cross(reference);
        if (side.Normalize() == 0) return false;
        out = p + side * distance;
        return std::isfinite(out.x + out.y + out.z);
    }
};

}  // namespace

Kit_SmartPtr<Kit_Curve> g5r_cgm_offset_nurbs(Kit_Curve& basis, double distance,
                                             const Kit_vec& reference, double tolerance,
                                             std::string& why)
{
    const bool polygon = basis.IsKindOf(Kit_NurbsCurve::kClassId) &&
                         static_cast<Kit_NurbsCurve&>(basis).GetDegree() == 1;
    const Offsetter offset{
        basis, distance, reference, basis.GetStartParameter(), basis.GetEndParameter(), polygon};
    if (!std::isfinite(offset.t0) || !std::isfinite(offset.t1) || !(offset.t1 > offset.t0) ||
        !std::isfinite(distance) || !(reference.Norm() > 1e-12)) {
        why = "offset without a finite range, distance or direction";
        return {};
    }
    for (int n = kFirstSegments; n <= kMostSegments; n *= 2) {
        Kit_tab<double> parameters, knots;
        Kit_AppendSampleParameters(n, offset.t0, offset.t1, 1.0, parameters);
        Kit_AppendSegmentKnots(n, offset.t0, offset.t1, 1.0, knots);
        const int count = static_cast<int>(parameters.size());
        Kit_tab<Kit_pnt> samples;
        for (int i = 0; i < count; ++i) {
            Kit_pnt q;
            if (!offset.At(parameters[i], q)) {
                why = "offset direction undefined along the basis";
                return {};
            }
            samples.push_back(q);
        }
        Kit_matrix inverse(static_cast<unsigned>(count));
        Kit_ErrorStatus status = kitNoError;
        Kit_NurbsBasisMatrix(count, kDegree, parameters, knots, inverse, status);
        if (status != kitNoError) break;
        Kit_SmartPtr<Kit_NurbsCurve> fit =
            Kit_NurbsFitPoints(samples, count, kDegree, knots, inverse);
        if (!fit) break;
        // Halfway between the samples, where an interpolant strays most.
        bool within = true;
        for (int i = 0; within && i + 1 < count; ++i) {
            const double t = (parameters[i] + parameters[i + 1]) / 2;
            Kit_pnt want, got;
            within = offset.At(t, want) && fit->EvaluatePoint(t, got) == kitNoError &&
                     (got - want).Norm() <= tolerance;
        }
        if (within) return fit;
    }
    why = "offset not fitted within the tolerance";
    return {};
}
