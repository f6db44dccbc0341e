// Evaluation and point inversion of NURBS curves.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "kit/curves/kit_basis_table.h"
#include "kit/curves/kit_bspline_core.h"
#include "kit/curves/kit_geometry_utils.h"
#include "kit/curves/kit_nurbscurve.h"

namespace {

// Weighted sums of a curve over basis values: A = sum N w P, W = sum N w.
struct WeightedSum {
    Kit_pnt a;
    double w = 0.0;
};

Kit_vec AsVector(const Kit_pnt& p) { return Kit_vec(p.x, p.y, p.z); }

// Basis values of one span: degree + 2 doubles at most, the degree being a byte.
using Basis = std::array<double, 257>;

}  // namespace

Kit_ErrorStatus Kit_NurbsCurve::EvaluatePoint(double t, Kit_pnt& point)
{
    if (m_knots.empty() || m_points.empty()) return kitErrorNotProcessed;
    const int p = m_degree;
    const double k0 = m_knots.front();
    const double kn = m_knots.back();
    // With multiplicity degree + 1 the curve starts exactly at its first control point, so no
    // basis is evaluated. This also accepts a parameter up to 1e-5 outside the knots.
    if (std::fabs(t - k0) < 1e-5 && m_multiplicities.front() == p + 1) {
        point = m_points.front();
        return kitNoError;
    }
    if (std::fabs(t - kn) < 1e-5 && m_multiplicities.back() == p + 1) {
        point = m_points.back();
        return kitNoError;
    }
    // Written as a negation so that a NaN parameter is refused too.
    if (!(t >= k0 && t <= kn)) return kitErrorOutOfRange;
    return EvaluateGeneral(t, point, nullptr);
}

Kit_ErrorStatus Kit_NurbsCurve::EvaluateDerivative(double t, Kit_vec& derivative)
{
    Kit_pnt scratch;
    return EvaluatePointAndDerivative(t, scratch, derivative);
}

Kit_ErrorStatus Kit_NurbsCurve::EvaluatePointAndDerivative(double t, Kit_pnt& point,
                                                           Kit_vec& derivative)
{
    if (m_knots.empty() || m_points.empty()) return kitErrorNotProcessed;
    // Curves clamped at both ends take the path that can also wrap a periodic parameter; what
    // follows handles an open end on at least one side.
    if (IsClamped()) return EvaluateClamped(t, point, &derivative);
    const double k0 = m_knots.front();
    const double kn = m_knots.back();
    const int p = m_degree;
    const bool atStart = std::fabs(t - k0) < 1e-5;
    const bool atEnd = std::fabs(t - kn) < 1e-5;
    if (atStart || atEnd) {
        // The ends: the derivative is written too, and the point is the end
        // control point only where the knot vector is clamped.
        const double te = std::clamp(t, k0, kn);
        Kit_pnt computed;
        // Evaluated at the clamped parameter, because t itself may lie slightly outside the knots.
        const Kit_ErrorStatus status = EvaluateGeneral(te, computed, &derivative);
        if (status != kitNoError) return status;
        if (atStart && m_multiplicities.front() == p + 1) {
            point = m_points.front();
        } else if (atEnd && m_multiplicities.back() == p + 1) {
            point = m_points.back();
        } else {
            point = computed;
        }
        return kitNoError;
    }
    if (!(t >= k0 && t <= kn)) return kitErrorOutOfRange;
    return EvaluateGeneral(t, point, &derivative);
}

// Evaluates through the span that holds t, for a knot vector clamped at both ends. The caller has
// checked that knots and points exist.
Kit_ErrorStatus Kit_NurbsCurve::EvaluateClamped(double t, Kit_pnt& point, Kit_vec* derivative)
{
    const int p = m_degree;
    const int n = GetNumPoints();
    const double k0 = m_knots.front();
    const double kn = m_knots.back();
    // Snapping comes before the wrap and the range test, so that rounding at an end does not put t
    // outside.
    if (std::fabs(t - k0) < 1e-8) t = k0;
    if (std::fabs(t - kn) < 1e-8) t = kn;
    if (m_periodic == 1) Kit_WrapPeriodicParameter(t, k0, kn);
    if (!(t >= k0 && t <= kn)) return kitErrorOutOfRange;

    const std::vector<double>& U = CachedExpandedKnots();
    const int m = static_cast<int>(U.size());
    // The clamp keeps s - p + j within the point table, also at the last knot. For 4 points of
    // degree 3 the span can only be 3, which uses points 0 to 3.
    const int s = std::clamp(Kit_FindKnotSpan(U.data(), m, t), p, n - 1);
    Basis N, dN;
    Kit_SpanBasis(U.data(), s, p, t, N.data(), dN.data());

    const bool weighted = UsesWeights();
    WeightedSum value, slope;
    for (int j = 0; j <= p; ++j) {
        const int i = s - p + j;
        const double w = weighted ? m_weights[i] : 1.0;
        value.a += m_points[i] * (N[j] * w);
        value.w += N[j] * w;
        slope.a += m_points[i] * (dN[j] * w);
        slope.w += dN[j] * w;
    }
    // Without weights the basis values sum to 1, so the sums are already the point and the
    // derivative.
    if (!weighted) {
        point = value.a;
        if (derivative != nullptr) *derivative = AsVector(slope.a);
        return kitNoError;
    }
    point = value.a / value.w;
    // Quotient rule for C = A / W: C' = (A' W - A W') / W^2.
    if (derivative != nullptr) {
        *derivative = AsVector((slope.a * value.w - value.a * slope.w) / (value.w * value.w));
    }
    return kitNoError;
}

// Also serves knot vectors that are not clamped. It works from the basis rows of degree p and p -
// 1, and a null derivative skips the second sum.
Kit_ErrorStatus Kit_NurbsCurve::EvaluateGeneral(double t, Kit_pnt& point, Kit_vec* derivative)
{
    const int p = m_degree;
    const int n = GetNumPoints();
    const std::vector<double>& U = CachedExpandedKnots();
    const int m = static_cast<int>(U.size());
    // Only the functions of the span holding t can be non-zero: the sums
    // below are those over every point with the zero terms left out.
    Basis N, Nm1;
    int first = 0;
    if (!Kit_ActiveBasis(U.data(), m, p, t, first, N.data(), Nm1.data())) {
        return kitErrorOutOfRange;
    }

    const bool weighted = UsesWeights();
    WeightedSum value, slope;
    for (int k = 0; k <= p; ++k) {
        const int i = first + k;
        // A function without a control point is left out. For the others i + p + 1 is at most n +
        // p, the last index of the expanded knots.
        if (i < 0 || i >= n) continue;
        const double w = weighted ? m_weights[i] : 1.0;
        value.a += m_points[i] * (N[k] * w);
        value.w += N[k] * w;
        if (derivative == nullptr) continue;
        // dN(i, p) from the row of degree p - 1.
        double d = 0.0;
        // Repeated knots can make either difference zero; that term then counts as zero instead of
        // being divided. For degree 1 and a function rising over a span from 0 to 2, the left term
        // is 1 * 1 / 2 = 0.5.
        const double left = U[i + p] - U[i];
        if (left != 0.0) d += p * Nm1[k] / left;
        const double right = U[i + p + 1] - U[i + 1];
        if (right != 0.0) d -= p * Nm1[k + 1] / right;
        slope.a += m_points[i] * (d * w);
        slope.w += d * w;
    }
    if (!weighted) {
        point = value.a;
        if (derivative != nullptr) *derivative = AsVector(slope.a);
        return kitNoError;
    }
    // Weights that are zero or of mixed sign can cancel in the sum, and then there is no point to
    // return.
    if (value.w == 0.0) return kitErrorCannotCompute;
    point = value.a / value.w;
    if (derivative != nullptr) {
        *derivative = AsVector((slope.a * value.w - value.a * slope.w) / (value.w * value.w));
    }
    return kitNoError;
}

// Finds the derivatives of the weighted sums up to the order asked for, then combines them by the
// quotient rule where the curve has weights. Order 0 gives the point itself as a vector.
Kit_ErrorStatus Kit_NurbsCurve::EvaluateNthDerivative(double t, int order, Kit_vec& vector)
{
    if (!IsClamped()) return kitErrorNotYetImplemented;
    if (order < 0) return kitErrorOutOfRange;
    const bool weighted = UsesWeights();
    if (weighted && order > 2) {
        vector = Kit_vec(0.0, 0.0, 0.0);
        return kitErrorNotYetImplemented;
    }
    const int p = m_degree;
    if (order > p) {
        vector = Kit_vec(0.0, 0.0, 0.0);
        return kitNoError;
    }
    const int m = GetNumPoints() + p + 1;
    const Kit_BasisTable table(t, m_knots.data(), p, m, GetNumKnots(), order,
                               m_multiplicities.data());
    // The same clamp as in EvaluateClamped, so that the p + 1 points read below exist.
    const int s = std::clamp(table.span(), p, GetNumPoints() - 1);
    // Entry k holds the k-th derivatives of A and W; the rational formulas need the lower orders
    // as well as the last.
    std::vector<WeightedSum> sums(order + 1);
    for (int k = 0; k <= order; ++k) {
        const double* values = table.at(k, p);
        for (int j = 0; j <= p; ++j) {
            const int i = s - p + j;
            const double w = weighted ? m_weights[i] : 1.0;
            sums[k].a += m_points[i] * (values[j] * w);
            sums[k].w += values[j] * w;
        }
    }
    if (!weighted) {
        vector = AsVector(sums[order].a);
        return kitNoError;
    }
    const Kit_pnt& A0 = sums[0].a;
    const double W0 = sums[0].w;
    Kit_pnt result;
    if (order == 0) {
        result = A0 / W0;
    } else if (order == 1) {
        result = (sums[1].a * W0 - A0 * sums[1].w) / (W0 * W0);
    } else {
        const Kit_pnt& A1 = sums[1].a;
        const Kit_pnt& A2 = sums[2].a;
        const double W1 = sums[1].w, W2 = sums[2].w;
        // Second derivative of A / W over the common denominator W^3. As a check, A = t^2 and W =
        // t at t = 1 give 2 - 4 - 0 + 2 = 0, as they should for the quotient t.
        result = (A2 * (W0 * W0) - A1 * (2 * W0 * W1) - A0 * (W0 * W2) + A0 * (2 * W1 * W1)) /
                 (W0 * W0 * W0);
    }
    vector = AsVector(result);
    return kitNoError;
}

// Starts from a knot near the closest control point and improves the parameter by Newton steps
// built from the first derivative only. The result is a local foot point, so it depends on that
// start.
Kit_ErrorStatus Kit_NurbsCurve::InvertPoint(const Kit_pnt& point, double& t)
{
    if (m_knots.empty() || m_points.empty()) return kitErrorNotProcessed;
    // Start at the knot near the control point closest to the point.
    int nearest = 0;
    double best = (m_points[0] - point).Norm();
    for (int i = 1; i < GetNumPoints(); ++i) {
        const double d = (m_points[i] - point).Norm();
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    // c counts expanded knots, and the loop takes off whole multiplicities until it is used up.
    // For degree 3 with multiplicities 4, 1, 4, nearest point 3 gives c = 5, then 1, then 0, which
    // selects the second knot.
    int c = nearest + (m_degree + 1) / 2;
    double u = 0.0;
    for (size_t i = 0; i < m_knots.size(); ++i) {
        c -= m_multiplicities[i];
        if (c <= 0) {
            u = m_knots[i];
            break;
        }
    }
    const double k0 = m_knots.front();
    const double kn = m_knots.back();
    const bool periodic = IsPeriodic();
    if (!periodic) u = std::clamp(u, k0, kn);

    Kit_ErrorStatus status = kitErrorCannotCompute;
    double previous = 0.0;
    for (int steps = 0;; ++steps) {
        Kit_pnt p;
        Kit_vec d;
        const Kit_ErrorStatus evaluation = EvaluatePointAndDerivative(u, p, d);
        // The loop ends with the evaluation's own status, and the parameter reached so far is
        // still written to t.
        if (evaluation != kitNoError) {
            status = evaluation;
            break;
        }
        // Convergence is judged by the step taken before this evaluation, so a parameter is
        // accepted only after it has been evaluated successfully.
        if (steps > 0 && std::fabs(previous) <= 1e-6) {
            status = kitNoError;
            break;
        }
        // At most 11 steps are taken; running out leaves the status at kitErrorCannotCompute.
        if (steps == 11) break;
        const double squared = d.SquareNorm();
        // The step is the remaining offset projected on the tangent. For C(u) = (2u, 0, 0), target
        // (3, 0, 0) and u = 1 it is 1 * 2 / 4 = 0.5, which lands on the answer. Where the
        // derivative nearly vanishes the previous step is repeated, since the division would blow
        // up.
        const double step = squared > 1e-8 ? (point - p).Dot(d) / squared : previous;
        // Newton steps stay on an open curve's domain.
        const double next = periodic ? u + step : std::clamp(u + step, k0, kn);
        // The step is measured after clamping, so an iteration pressed against the end of an open
        // curve counts as converged there.
        previous = next - u;
        u = next;
    }
    // No distance test: Newton's foot point is the answer even for a point
    // off the curve (a tolerant vertex a few thousandths away); a caller
    // that needs the point on the curve compares the distance itself.
    t = u;
    return status;
}
