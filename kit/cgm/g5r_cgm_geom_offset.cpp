// The planar offset of a derived curve (110, modes 1 and 2) as a quintic
// B-spline, where the kernel gives none: its offset needs a basis smoother
// than the degree-1 images of p-curves the decoder falls back to, or than
// fitted pieces that meet at a corner. The spline interpolates
// offset points at the basis's own parameters (the swept surfaces' fins
// count on that parameter) and is refined until it stays within the
// tolerance of the offset between its samples.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "kit/base/kit_matrix.h"
#include "kit/cgm/g5r_cgm_geom_nurbs.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "kit/curves/kit_nurbscurve.h"

namespace {

constexpr int kDegree = 5;
constexpr int kFirstSegments = 4;
constexpr int kMostSegments = 64;

// A degree-1 basis is the image of a p-curve through samples: its vertices
// lie on the true curve, its chords inside it, and its corners would put a
// kink into the offset at every vertex, which no spline follows. It is
// taken as the C1 cubic through its vertices at their own parameters, each
// vertex's tangent weighing the two chords beside it; around a closed
// polygon the chords wrap.
class SmoothPolygon {
public:
    explicit SmoothPolygon(const Kit_NurbsCurve& polygon)
    {
        const std::vector<double> knots = polygon.ExpandedKnots();
        const std::vector<Kit_pnt>& points = polygon.GetControlPoints();
        for (std::size_t i = 0; i < points.size() && i + 1 < knots.size(); ++i) {
            // Repeated parameters add nothing to follow.
            if (!t_.empty() && !(knots[i + 1] > t_.back())) continue;
            t_.push_back(knots[i + 1]);
            p_.push_back(points[i]);
        }
        const std::size_t n = t_.size();
        if (n < 2) return;
        std::vector<Kit_vec> slope(n - 1);
        for (std::size_t i = 0; i + 1 < n; ++i) slope[i] = (p_[i + 1] - p_[i]) / H(i);
        const bool closed = n > 3 && p_.front().IsEqual(p_.back(), 1e-9);
        d_.resize(n);
        for (std::size_t i = 1; i + 1 < n; ++i) d_[i] = Blend(H(i - 1), slope[i - 1], H(i), slope[i]);
        if (closed) {
            d_[0] = d_[n - 1] = Blend(H(n - 2), slope[n - 2], H(0), slope[0]);
        } else if (n == 2) {
            d_[0] = d_[1] = slope[0];
        } else {
            // The ends follow the polynomial through their nearest vertices.
            d_[0] = EndTangent(0, 1);
            d_[n - 1] = EndTangent(n - 1, -1);
        }
    }

    bool Usable() const { return t_.size() >= 2; }

    // Point and first derivative of the cubic piece holding t.
    void Evaluate(double t, Kit_pnt& point, Kit_vec& tangent) const
    {
        const auto after = std::upper_bound(t_.begin(), t_.end(), t);
        std::size_t i = after == t_.begin() ? 0 : static_cast<std::size_t>(after - t_.begin()) - 1;
        i = std::min(i, t_.size() - 2);
        const double h = H(i), s = (t - t_[i]) / h;
        const double s2 = s * s, s3 = s2 * s;
        const Kit_vec a = p_[i] - Kit_pnt(), b = p_[i + 1] - Kit_pnt();
        const Kit_vec m0 = d_[i] * h, m1 = d_[i + 1] * h;
        point = Kit_pnt() + a * (2 * s3 - 3 * s2 + 1) + m0 * (s3 - 2 * s2 + s) +
                b * (-2 * s3 + 3 * s2) + m1 * (s3 - s2);
        tangent = (a * (6 * s2 - 6 * s) + m0 * (3 * s2 - 4 * s + 1) + b * (-6 * s2 + 6 * s) +
                   m1 * (3 * s2 - 2 * s)) /
                  h;
    }

private:
    double H(std::size_t i) const { return t_[i + 1] - t_[i]; }

    // The derivative at the end vertex e of the polynomial through it and
    // up to three vertices inward (step +1 or -1).
    Kit_pnt EndTangent(std::size_t e, int step) const
    {
        const std::size_t m = std::min<std::size_t>(4, t_.size());
        std::vector<std::size_t> at;
        for (std::size_t j = 0; j < m; ++j) at.push_back(step > 0 ? e + j : e - j);
        Kit_pnt d;
        const double x0 = t_[e];
        for (std::size_t j = 0; j < m; ++j) {
            double w = 0;
            if (j == 0) {
                for (std::size_t k = 1; k < m; ++k) w += 1 / (x0 - t_[at[k]]);
            } else {
                const double xj = t_[at[j]];
                w = 1 / (xj - x0);
                for (std::size_t k = 1; k < m; ++k) {
                    if (k != j) w *= (x0 - t_[at[k]]) / (xj - t_[at[k]]);
                }
            }
            d += p_[at[j]] * w;
        }
        return d;
    }
    // The tangent at a vertex between chords of lengths hl and hr.
    static Kit_vec Blend(double hl, const Kit_vec& left, double hr, const Kit_vec& right)
    {
        return (left * hr + right * hl) / (hl + hr);
    }

    std::vector<double> t_;
    std::vector<Kit_pnt> p_;
    std::vector<Kit_vec> d_;
};

struct Offsetter {
    Kit_Curve& basis;
    double distance;
    Kit_vec reference;
    const SmoothPolygon* polygon;

    // P(t) + distance * unit(T x reference).
    bool At(double t, Kit_pnt& out) const
    {
        Kit_pnt p;
        Kit_vec tangent;
        if (polygon != nullptr) {
            polygon->Evaluate(t, p, tangent);
        } else if (basis.EvaluatePoint(t, p) != kitNoError ||
                   basis.EvaluateDerivative(t, tangent) != kitNoError) {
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
    std::optional<SmoothPolygon> polygon;
    if (basis.IsKindOf(Kit_NurbsCurve::kClassId) &&
        static_cast<Kit_NurbsCurve&>(basis).GetDegree() == 1) {
        polygon.emplace(static_cast<Kit_NurbsCurve&>(basis));
        if (!polygon->Usable()) polygon.reset();
    }
    const Offsetter offset{basis, distance, reference, polygon ? &*polygon : nullptr};
    const double t0 = basis.GetStartParameter(), t1 = basis.GetEndParameter();
    if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0) || !std::isfinite(distance) ||
        !(reference.Norm() > 1e-12)) {
        why = "offset without a finite range, distance or direction";
        return {};
    }
    // The tolerance follows the basis's extent, not its ends' distance,
    // which is 0 on a closed basis.
    Kit_pnt low, high;
    if (basis.GetBoundingBox(low, high) == kitNoError && std::isfinite((high - low).Norm())) {
        tolerance *= std::max(1.0, (high - low).Norm());
    }
    for (int n = kFirstSegments; n <= kMostSegments; n *= 2) {
        Kit_tab<double> parameters, knots;
        Kit_AppendSampleParameters(n, t0, t1, 1.0, parameters);
        Kit_AppendSegmentKnots(n, t0, t1, 1.0, knots);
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
