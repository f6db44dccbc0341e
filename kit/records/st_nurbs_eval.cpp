/*
 * Turns a NURBS curve record into points and first derivatives and, in reverse, finds the
 * parameter for a given point. An evaluator validates the record and expands its knots once, then
 * for each parameter finds the knot span, sums the weighted control points there and divides by
 * the weight sum. The reverse search repeats that evaluation, stepping along the tangent.
 * Validation has to come first, because the later code indexes points and knots without bounds
 * checks of its own.
 */
#include "kit/records/st_nurbs_eval.h"

#include <algorithm>
#include <cmath>

#include "kit/curves/kit_bspline_core.h"

namespace {

double weight_of(const St_bspline_curve* curve, int i)
{
    return curve->weights ? curve->weights[i] : 1.0;
}

void store(const double point[3], const double derivative[3], St_coords* out_point,
           St_cartesian_point* out_derivative)
{
    if (out_point) {
        out_point->dimension = 3;
        out_point->x = point[0];
        out_point->y = point[1];
        out_point->z = point[2];
    }
    if (out_derivative) {
        out_derivative->x = derivative[0];
        out_derivative->y = derivative[1];
        out_derivative->z = derivative[2];
    }
}

}  // namespace

bool st_nurbs_curve_is_valid(const St_bspline_curve* curve)
{
    if (!curve || curve->degree < 1 || curve->count < curve->degree + 1 || !curve->points ||
        curve->knot_count < 2 || !curve->multiplicities || !curve->knots)
        return false;
    // Bounded so that a hostile count cannot overflow the sum.
    if (curve->degree > 64 || curve->count > 10000000) return false;
    long long total = 0;
    for (int i = 0; i < curve->knot_count; ++i) {
        if (curve->multiplicities[i] < 1 || curve->multiplicities[i] > curve->degree + 1)
            return false;
        // Written as a negated comparison so that a NaN knot fails too. Equal neighbours pass, so
        // evaluation must be able to step over empty spans.
        if (i > 0 && !(curve->knots[i] >= curve->knots[i - 1])) return false;
        total += curve->multiplicities[i];
    }
    // A cubic with 4 points and multiplicities 4 and 4 passes: 8 = 4 + 3 + 1.
    if (total != static_cast<long long>(curve->count) + curve->degree + 1) return false;
    for (int i = 0; i < curve->count; ++i)
        if (!curve->points[i]) return false;
    return true;
}

std::vector<double> st_nurbs_curve_expanded_knots(const St_bspline_curve* curve)
{
    if (!st_nurbs_curve_is_valid(curve)) return {};
    std::vector<double> u;
    u.reserve(static_cast<size_t>(curve->count) + static_cast<size_t>(curve->degree) + 1);
    for (int i = 0; i < curve->knot_count; ++i)
        u.insert(u.end(), static_cast<size_t>(curve->multiplicities[i]), curve->knots[i]);
    return u;
}

St_NurbsCurveEvaluator::St_NurbsCurveEvaluator(const St_bspline_curve* curve)
{
    if (!st_nurbs_curve_is_valid(curve)) return;
    curve_ = curve;
    knots_.reserve(static_cast<size_t>(curve->count) + static_cast<size_t>(curve->degree) + 1);
    for (int i = 0; i < curve->knot_count; ++i)
        knots_.insert(knots_.end(), static_cast<size_t>(curve->multiplicities[i]),
                      curve->knots[i]);
}

int St_NurbsCurveEvaluator::eval_inside(double t, double point[3], double derivative[3]) const
{
    const St_bspline_curve* curve = curve_;
    const int p = curve->degree;
    const int n = curve->count;
    const double* u = knots_.data();
    // Parameters beyond u[p] or u[n] are pulled to that end, not extrapolated; this also keeps the
    // control point indexes below within 0 to n - 1.
    t = std::clamp(t, u[p], u[n]);
    // The first span s from p on with t < u[s + 1] (the knots do not
    // decrease), else the last.
    const double* above = std::upper_bound(u + p + 1, u + n + 1, t);
    // With p = 2, n = 4 and knots 0 0 0 1 2 2 2, t = 0.5 gives span 2 and t = 1 gives span 3. At t
    // = 2 the search runs off the end and span n - 1 = 3 is taken.
    int span = above == u + n + 1 ? n - 1 : static_cast<int>(above - u) - 1;
    while (span > p && u[span] == u[span + 1]) --span;
    if (!(u[span + 1] > u[span])) return 1;
    // A valid record's degree is 64 at most.
    double values[65] = {};
    double derivatives[65] = {};
    Kit_SpanBasis(u, span, p, t, values, derivatives);
    double a[3] = {0, 0, 0};
    double da[3] = {0, 0, 0};
    double w = 0.0;
    double dw = 0.0;
    for (int j = 0; j <= p; ++j) {
        const int i = span - p + j;
        const St_coords* c = curve->points[i];
        const double wi = weight_of(curve, i);
        const double xyz[3] = {c->x, c->y, c->z};
        for (int k = 0; k < 3; ++k) {
            a[k] += values[j] * wi * xyz[k];
            da[k] += derivatives[j] * wi * xyz[k];
        }
        w += values[j] * wi;
        dw += derivatives[j] * wi;
    }
    if (w <= 1e-8) return 1;
    for (int k = 0; k < 3; ++k) {
        point[k] = a[k] / w;
        // Quotient rule for a / w, which reuses the point just divided, so the point must be
        // computed first.
        derivative[k] = (da[k] - dw * point[k]) / w;
    }
    return 0;
}

int St_NurbsCurveEvaluator::eval(double t, St_coords* point, St_cartesian_point* derivative) const
{
    if (!curve_) return 1;
    const St_bspline_curve* curve = curve_;
    const int last = curve->knot_count - 1;
    const double first_knot = curve->knots[0];
    const double last_knot = curve->knots[last];
    double p[3];
    double d[3];
    // On the seam of a closed curve whose ends are not clamped, the two sides
    // are averaged.
    const bool at_start =
        std::fabs(t - first_knot) < 1e-8 && curve->multiplicities[0] < curve->degree;
    const bool at_end =
        std::fabs(t - last_knot) < 1e-8 && curve->multiplicities[last] < curve->degree;
    // Either end gives the same averaged result, taken 0.0001 inside both ends. Nothing is stored
    // until both sides succeed, so a failure leaves the outputs untouched.
    if (curve->closed == 1 && (at_start || at_end)) {
        double p2[3];
        double d2[3];
        if (eval_inside(first_knot + 0.0001, p, d) != 0) return 1;
        if (eval_inside(last_knot - 0.0001, p2, d2) != 0) return 1;
        for (int k = 0; k < 3; ++k) {
            p[k] = (p[k] + p2[k]) / 2;
            d[k] = (d[k] + d2[k]) / 2;
        }
    } else if (eval_inside(t, p, d) != 0) {
        return 1;
    }
    store(p, d, point, derivative);
    return 0;
}

int st_nurbs_curve_eval_point_derivative(const St_bspline_curve* curve, double t, St_coords* point,
                                         St_cartesian_point* derivative)
{
    return St_NurbsCurveEvaluator(curve).eval(t, point, derivative);
}

int st_nurbs_curve_point_parameter(const St_coords* point, const St_bspline_curve* curve,
                                   double* t_out)
{
    if (!point || !t_out) return 1;
    const St_NurbsCurveEvaluator evaluator(curve);
    if (!evaluator.valid()) return 1;
    // Start at the knot near the closest control point.
    int nearest = 0;
    double best = 1e308;
    for (int i = 0; i < curve->count; ++i) {
        const St_coords* c = curve->points[i];
        const double d = (c->x - point->x) * (c->x - point->x) +
                         (c->y - point->y) * (c->y - point->y) +
                         (c->z - point->z) * (c->z - point->z);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    // A one-based position in the expanded knots, which the loop turns into a distinct knot. For a
    // cubic with multiplicities 4, 1, 4 and nearest = 3, s is 5; it drops to 1, then 0, so t
    // starts at knots[1].
    int s = nearest + (curve->degree + 1) / 2;
    double t = 0.0;
    for (int i = 0; i < curve->knot_count && s >= 1; ++i) {
        s -= curve->multiplicities[i];
        if (s < 1) t = curve->knots[i];
    }
    const double low = curve->knots[0];
    const double high = curve->knots[curve->knot_count - 1];
    St_coords q;
    St_cartesian_point dq;
    double previous = 1e308;
    int steps = 0;
    int budget = 10;
    // A bounded walk: at most 1000 steps whatever the renewals.
    for (int total = 0; total < 1000; ++total) {
        if (evaluator.eval(t, &q, &dq) != 0) return 1;
        // Tested after the evaluation, so the last step, at most 1e-6, is already part of t.
        if (total > 0 && std::fabs(previous) <= 1e-6) {
            *t_out = std::clamp(t, low, high);
            return 0;
        }
        double square = dq.x * dq.x + dq.y * dq.y + dq.z * dq.z;
        if (square < 1e-8) square = 1e-8;
        // The offset to the point projected on the tangent, over the squared tangent length: an
        // offset of 1 along a tangent of length 2 gives 2 / 4 = 0.5.
        const double step =
            ((point->x - q.x) * dq.x + (point->y - q.y) * dq.y + (point->z - q.z) * dq.z) / square;
        if (!std::isfinite(step)) return 1;
        // Past the budget, a step that is still shrinking earns 10 more. Otherwise the search
        // ends, successfully if two steps in a row have equal length. That covers a point lying
        // beyond an end of the curve: evaluation stays at the end, the step repeats, and the
        // clamped end is returned.
        if (++steps > budget) {
            if (std::fabs(step) < std::fabs(previous) - 1e-8) {
                budget = steps + 10;
            } else {
                *t_out = std::clamp(t, low, high);
                return std::fabs(std::fabs(step) - std::fabs(previous)) <= 1e-8 ? 0 : 1;
            }
        }
        t = std::clamp(t + step, low - (high - low), high + (high - low));
        previous = step;
    }
    *t_out = std::clamp(t, low, high);
    return 1;
}
