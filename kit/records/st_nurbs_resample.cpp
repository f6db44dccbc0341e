/*
 * Builds new curves and polylines by sampling an existing NURBS curve. Each conversion first
 * derives two matching lists, sample parameters and a knot vector, then evaluates points at the
 * parameters and, except for polylines, interpolates through them. The lists must agree: the
 * number of knots less degree + 1 equals the number of parameters, or there would not be one
 * control point per sample. Sample points are separately allocated records, so each path has to
 * free them or hand them on.
 */
#include "kit/records/st_nurbs_resample.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_interpolation.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_vector.h"

namespace {

// Resampling beyond this many spans is refused rather than allocated.
constexpr int32_t kMaxSpans = 5000;

// Weights within 1e-10 of 1 count as absent. Equal weights of another value, such as all 2, still
// make the curve rational here.
bool is_rational(const St_bspline_curve* curve)
{
    if (!curve->weights) return false;
    for (int32_t i = 0; i < curve->count; ++i)
        if (std::fabs(curve->weights[i] - 1.0) > 1e-10) return true;
    return false;
}

// Samples, and samples once more if points near an end coincide. The second pass keeps t0 and t1
// and only drops the inner knot next to the crowded end, so a tiny end span merges with its
// neighbour. Its points are not tested again.
St_bspline_curve* resample(const St_bspline_curve* curve, double t0, double t1, int32_t first,
                           int32_t last)
{
    const int32_t degree = std::max(curve->degree, 5);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<double> parameters;
        std::vector<double> knots;
        if (!st_nurbs_curve_range_sampling(curve, t0, t1, first, last, degree, &parameters, &knots))
            return nullptr;
        std::vector<St_coords*> points = st_nurbs_curve_points_at(curve, parameters);
        if (points.size() != parameters.size()) {
            st_free_sample_points(points);
            return nullptr;
        }
        if (pass == 0 && st_sample_ends_coincide(degree, points, &first, &last)) {
            st_free_sample_points(points);
            if (last < first) return nullptr;
            continue;
        }
        St_bspline_curve* result = st_interpolate_samples(points, parameters, knots, degree);
        st_free_sample_points(points);
        return result;
    }
    return nullptr;
}

}  // namespace

void st_nurbs_curve_knot_range(double t0, double t1, const St_bspline_curve* curve, int32_t* first,
                               int32_t* last)
{
    *first = -1;
    *last = -1;
    if (!curve || curve->knot_count < 1 || !curve->knots) return;
    const int32_t k = curve->knot_count;
    const double* u = curve->knots;
    // Leaving both indexes at -1 is how the caller learns that the whole curve is meant. The test
    // runs before the swap, so it expects t0 <= t1, which st_nurbs_curve_cut_range arranges.
    if (std::fabs(t0 - u[0]) <= 0.0001 && std::fabs(t1 - u[k - 1]) <= 0.0001) return;
    if (t1 < t0) std::swap(t0, t1);
    *first = 0;
    bool found = false;
    for (int32_t i = 0; i < k && !found; ++i) {
        if (std::fabs(u[i] - t0) <= 1e-6) {
            *first = i;
            found = true;
        }
    }
    // Without a knot within 1e-6 the range widens to the enclosing knots: for knots 0, 1, 2, 3 and
    // the range 1.5 to 2.5, first becomes 1 and last becomes 3.
    if (!found && t0 < u[k - 1]) {
        for (int32_t i = 0; i < k; ++i) {
            if (u[i] > t0) {
                // Below the first knot the range starts at it.
                *first = std::max(i - 1, 0);
                break;
            }
        }
    }
    *last = k - 1;
    found = false;
    for (int32_t i = k - 1; i >= 0 && !found; --i) {
        if (std::fabs(u[i] - t1) <= 1e-6) {
            *last = i;
            found = true;
        }
    }
    if (!found && t1 > u[0]) {
        for (int32_t i = 0; i < k; ++i) {
            if (u[i] > t1) {
                *last = i;
                break;
            }
        }
    }
    // For degree 11 alone, a knot less than 0.001 from t0 becomes the start. With knots 0, 1, 2, 3
    // and t0 = 1.9995, first moves from 1 to 2, so no piece of length 0.0005 is sampled.
    if (curve->degree == 11 && *first < k - 1 && std::fabs(u[*first + 1] - t0) < 0.001) ++*first;
}

bool st_sample_ends_coincide(int32_t degree, const std::vector<St_coords*>& points, int32_t* first,
                             int32_t* last)
{
    const auto n = static_cast<int32_t>(points.size());
    bool narrowed = false;
    // These degree - 1 pairs are the samples of the first span when more than one span is sampled.
    // One coincidence is enough: each end moves by one index per call at most.
    for (int32_t i = 0; i < degree - 1 && i + 1 < n; ++i) {
        if (st_distance(points[i], points[i + 1]) < 1e-5) {
            ++*first;
            narrowed = true;
            break;
        }
    }
    for (int32_t i = n - 1; i >= 1 && i >= n - degree; --i) {
        if (st_distance(points[i], points[i - 1]) < 1e-5) {
            --*last;
            narrowed = true;
            break;
        }
    }
    return narrowed;
}

int st_nurbs_curve_range_sampling(const St_bspline_curve* curve, double t0, double t1,
                                  int32_t first, int32_t last, int32_t degree,
                                  std::vector<double>* parameters, std::vector<double>* knots)
{
    if (!st_nurbs_curve_is_valid(curve) || !parameters || !knots || degree < 3) return 0;
    const int32_t k = curve->knot_count;
    first = std::clamp(first, 0, k - 1);
    last = std::clamp(last, 0, k - 1);
    // Equal or reversed indexes still give one span, from t0 to t1 with no inner knot.
    const int32_t spans = last > first ? last - first : 1;
    if (spans > kMaxSpans) return 0;
    std::vector<double> bounds{t0};
    for (int32_t i = first + 1; i < first + spans; ++i) bounds.push_back(curve->knots[i]);
    bounds.push_back(t1);
    // At least 1, because degrees below 3 were refused above. For degree 5 over 0 to 1 in one
    // span, w is 1/3 and the parameters are 0, 1/6, 1/3, 2/3, 5/6, 1: six values against 12 knots.
    const int32_t steps = degree - 2;
    parameters->clear();
    knots->assign(static_cast<size_t>(degree + 1), t0);
    for (int32_t j = 0; j < spans; ++j) {
        const double s = bounds[j];
        const double w = (bounds[j + 1] - s) / steps;
        if (j == 0) {
            parameters->push_back(t0);
            parameters->push_back(t0 + w / 2);
        }
        for (int32_t i = 1; i < steps; ++i) parameters->push_back(s + i * w);
        if (j + 1 < spans) {
            parameters->push_back(bounds[j + 1]);
            // Each inner bound adds degree - 2 knots, exactly as many as the parameters one more
            // span adds, which keeps the two lists in step.
            knots->insert(knots->end(), static_cast<size_t>(degree - 2), bounds[j + 1]);
        } else {
            parameters->push_back(t1 - w / 2);
            parameters->push_back(t1);
        }
    }
    knots->insert(knots->end(), static_cast<size_t>(degree + 1), t1);
    return 1;
}

// The caller owns the returned points. A size other than that of the parameters means failure,
// which is how the callers test for it.
std::vector<St_coords*> st_nurbs_curve_points_at(const St_bspline_curve* curve,
                                                 const std::vector<double>& parameters)
{
    std::vector<St_coords*> points;
    const St_NurbsCurveEvaluator evaluator(curve);
    if (!evaluator.valid()) return points;
    points.reserve(parameters.size());
    for (double t : parameters) {
        St_coords* point = st_new_coords();
        if (evaluator.eval(t, point, nullptr) != 0) {
            // The failing point is not in the vector yet, so it has to be released separately.
            st_release_coords(point);
            st_free_sample_points(points);
            return points;
        }
        points.push_back(point);
    }
    return points;
}

St_bspline_curve* st_nurbs_curve_cut_range(const St_bspline_curve* curve, double t0, double t1)
{
    if (!st_nurbs_curve_is_valid(curve)) return nullptr;
    const int32_t k = curve->knot_count;
    const double low = curve->knots[0];
    const double high = curve->knots[k - 1];
    // Sorted before clamping, since the knot range lookup and the collapse test below both rely on
    // t0 <= t1.
    if (t1 < t0) std::swap(t0, t1);
    // A range reaching outside the curve is cut at the curve's ends.
    t0 = std::clamp(t0, low, high);
    t1 = std::clamp(t1, low, high);
    int32_t first = -1;
    int32_t last = -1;
    st_nurbs_curve_knot_range(t0, t1, curve, &first, &last);
    if (first == -1) {
        // A plain copy keeps the original degree and knots. A rational curve is resampled even for
        // its whole range, because the interpolated result carries no varying weights.
        if (!is_rational(curve)) {
            St_bspline_curve* copy = st_new_nurbs_curve();
            st_copy_nurbs_curve(copy, curve);
            return copy;
        }
        return resample(curve, low, high, 0, k - 1);
    }
    // A range wholly outside the curve ends here: 5 to 6 on a curve over 0 to 1 clamps to 1 and 1.
    if (t1 - t0 <= 1e-12) return nullptr;
    return resample(curve, t0, t1, first, last);
}

std::vector<double> st_nurbs_curve_sample_parameters(const St_bspline_curve* curve, int32_t p,
                                                     int32_t sub_spans)
{
    if (!st_nurbs_curve_is_valid(curve) || p < 3 || p > 25 || sub_spans < 1) return {};
    const int32_t k = curve->knot_count;
    // Multiplied in 64 bits so that a large sub_spans cannot overflow before the limit is applied.
    if (static_cast<int64_t>(k - 1) * sub_spans > kMaxSpans) return {};
    const double* u = curve->knots;
    std::vector<double> parameters(1, u[0]);
    for (int32_t i = 0; i + 1 < k; ++i) {
        const double w = (u[i + 1] - u[i]) / (sub_spans * (p - 1));
        for (int32_t c = 0; c < sub_spans; ++c) {
            const double s = u[i] + c * (p - 1) * w;
            if (i == 0 && c == 0) parameters.push_back(s + w / 2);
            // The joints between pieces are skipped. For one span 0 to 1, p = 5 and two pieces, w
            // is 1/8 and the parameters are 0, 1/16, 1/8, 2/8, 3/8, 5/8, 6/8, 7/8, 1.
            for (int32_t j = 1; j <= p - 2; ++j) parameters.push_back(s + j * w);
        }
    }
    parameters.push_back(u[k - 1]);
    return parameters;
}

std::vector<double> st_nurbs_curve_sample_knots(const St_bspline_curve* curve, int32_t p,
                                                int32_t sub_spans)
{
    if (!st_nurbs_curve_is_valid(curve) || p < 3 || p > 25 || sub_spans < 1) return {};
    const int32_t k = curve->knot_count;
    if (static_cast<int64_t>(k - 1) * sub_spans > kMaxSpans) return {};
    const double* u = curve->knots;
    std::vector<double> knots(static_cast<size_t>(p + 1), u[0]);
    for (int32_t i = 0; i + 1 < k; ++i) {
        const double w = (u[i + 1] - u[i]) / (sub_spans * (p - 1));
        for (int32_t c = 0; c < sub_spans; ++c) {
            const double s = u[i] + c * (p - 1) * w;
            // The end of the very last piece is left out because it is added p + 1 times below. In
            // the example of two pieces over 0 to 1 with p = 5, the knots are 0 six times, 0.5
            // three times and 1 six times: 15 - 6 = 9 parameters.
            if (i + 2 < k || c + 1 < sub_spans)
                knots.insert(knots.end(), static_cast<size_t>(p - 2), s + (p - 1) * w);
        }
    }
    knots.insert(knots.end(), static_cast<size_t>(p + 1), u[k - 1]);
    return knots;
}

int st_nurbs_curve_sampling(const St_bspline_curve* curve, int32_t sub_spans,
                            std::vector<double>* parameters, std::vector<double>* knots,
                            int32_t* degree)
{
    if (!st_nurbs_curve_is_valid(curve) || !parameters || !knots || !degree || sub_spans < 1)
        return 0;
    const int32_t k = curve->knot_count;
    const double* u = curve->knots;
    if (curve->degree == 1 && k == 2) {
        *degree = 1;
        *parameters = {u[0], u[1]};
        *knots = {u[0], u[0], u[1], u[1]};
        return 1;
    }
    const int32_t p = std::max(curve->degree, 5);
    std::vector<double> t = st_nurbs_curve_sample_parameters(curve, p, sub_spans);
    // A curve degree above 25 or too many pieces ends here, before the outputs are written.
    if (t.empty()) return 0;
    *degree = p;
    *parameters = std::move(t);
    *knots = st_nurbs_curve_sample_knots(curve, p, sub_spans);
    return 1;
}

std::vector<double> st_pcurve_sample_parameters(double t0, double t1, int32_t spans,
                                                int32_t degree)
{
    if (spans < 1 || spans > kMaxSpans || degree < 3 || degree > 25) return {};
    // Equal spans over the range, whatever inner knots the curve has. From 0 to 3 with one span of
    // degree 5, g is 1 and the parameters are 0, 0.5, 1, 2, 2.5, 3.
    const int32_t steps = spans * (degree - 2);
    const double g = (t1 - t0) / steps;
    std::vector<double> t;
    t.reserve(static_cast<size_t>(steps) + 3);
    t.push_back(t0);
    t.push_back(t0 + g / 2);
    for (int32_t k = 1; k < steps; ++k) t.push_back(t0 + k * g);
    t.push_back(t1 - g / 2);
    t.push_back(t1);
    return t;
}

std::vector<double> st_pcurve_sample_knots(double t0, double t1, int32_t spans, int32_t degree)
{
    // The same limits as for the parameters, so both lists come out empty together. 25 spans of
    // degree 5 give 6 + 24 * 3 + 6 = 84 knots for 78 parameters.
    if (spans < 1 || spans > kMaxSpans || degree < 3 || degree > 25) return {};
    std::vector<double> knots(static_cast<size_t>(degree + 1), t0);
    for (int32_t k = 1; k < spans; ++k)
        knots.insert(knots.end(), static_cast<size_t>(degree - 2), t0 + k * (t1 - t0) / spans);
    knots.insert(knots.end(), static_cast<size_t>(degree + 1), t1);
    return knots;
}

int st_pcurve_sampling(const St_bspline_curve* curve, int32_t spans, int32_t degree,
                       std::vector<double>* parameters, std::vector<double>* knots)
{
    if (!st_nurbs_curve_is_valid(curve) || !parameters || !knots) return 0;
    const double t0 = curve->knots[0], t1 = curve->knots[curve->knot_count - 1];
    *parameters = st_pcurve_sample_parameters(t0, t1, spans, degree);
    *knots = st_pcurve_sample_knots(t0, t1, spans, degree);
    return parameters->empty() ? 0 : 1;
}

St_bspline_curve* st_pcurve_to_space_bspline(const St_bspline_curve* curve,
                                             const St_bspline_surface* surface)
{
    constexpr int32_t kSpans = 25;
    constexpr int32_t kDegree = 5;
    if (!surface) return nullptr;
    std::vector<double> parameters, knots;
    if (st_pcurve_sampling(curve, kSpans, kDegree, &parameters, &knots) == 0) return nullptr;
    std::vector<St_coords*> points = st_nurbs_curve_points_at(curve, parameters);
    bool ok = points.size() == parameters.size();
    for (St_coords* point : points) {
        if (!ok) break;
        double xyz[3];
        // x and y are read as surface parameters before the same record is overwritten with the
        // space point, so no second array is needed.
        ok = st_nurbs_surface_eval_point(surface, point->x, point->y, xyz);
        point->x = xyz[0];
        point->y = xyz[1];
        point->z = xyz[2];
        point->dimension = 3;
    }
    St_bspline_curve* out = ok ? st_interpolate_samples(points, parameters, knots, kDegree) : nullptr;
    st_free_sample_points(points);
    return out;
}

St_polyline* st_nurbs_curve_to_polyline(const St_bspline_curve* curve)
{
    if (!st_nurbs_curve_is_valid(curve)) return nullptr;
    St_polyline* polyline = st_make<St_polyline>();
    // The control points are already the corners, since weights do not bend a degree 1 segment;
    // they are duplicated, so the polyline shares none with the curve.
    if (curve->degree == 1) {
        polyline->count = curve->count;
        polyline->points = st_dup_ptr_array(curve->points, curve->count, st_dup_coords);
        st_copy_header(&polyline->header, &curve->header);
        return polyline;
    }
    std::vector<double> parameters;
    std::vector<double> knots;
    const int32_t k = curve->knot_count;
    if (st_nurbs_curve_range_sampling(curve, curve->knots[0], curve->knots[k - 1], 0, k - 1,
                                      std::max(curve->degree, 5), &parameters, &knots)) {
        std::vector<St_coords*> points = st_nurbs_curve_points_at(curve, parameters);
        polyline->count = static_cast<int32_t>(points.size());
        polyline->points = st_new_ptr_array<St_coords>(polyline->count);
        // The polyline takes over the point records, so they must not be freed here as the other
        // conversions do.
        for (int32_t i = 0; i < polyline->count; ++i) polyline->points[i] = points[i];
    }
    return polyline;
}
