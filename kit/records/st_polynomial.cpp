/*
 * Evaluates piecewise polynomial curves, turns them into B-spline records and builds them from
 * points. Each segment stores ascending power coefficients in the local parameter t - start, and
 * st_polynomial_curve_is_valid checks the arrays before they are read. The exact conversion
 * multiplies the coefficients into Bezier control points. The interpolated one takes parameters
 * and knots from st_polynomial_sampling and points from st_polynomial_curve_sample_points, and all
 * of these must use the same degree. In the other direction, st_bspline_approximate_points thins a
 * point list and st_cubic_spline_through_points solves for one cubic per interval.
 */
#include "kit/records/st_polynomial.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/base/st_matrix.h"
#include "kit/base/st_numeric.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_interpolation.h"
#include "kit/records/st_vector.h"

namespace {

// Upper bound on the coefficients of a segment, which also caps the degree of the exact form at
// 63.
constexpr int32_t kMaxCoefficients = 64;
// Limits the interpolated conversion only; the exact one bounds its control point count instead.
constexpr int32_t kMaxSegments = 4000;
// At this limit the spline's matrix and its inverse hold 1,000,000 doubles each.
constexpr int32_t kMaxSplinePoints = 1000;

int32_t largest_count(const St_polynomial_curve* curve)
{
    return st_polynomial_largest_count(curve);
}

// Works from the highest power down, so c[0] is the constant term. With c = {1, 2, 3} and s = 2
// the value goes 3, 8, 17, which is 1 + 2*2 + 3*4.
double horner(const double* c, int32_t n, double s)
{
    double value = 0.0;
    for (int32_t i = n - 1; i >= 0; --i) value = value * s + c[i];
    return value;
}

// Here s is the distance from the segment's start, not the curve parameter; callers subtract
// segment->start first.
void eval_segment(const St_polynomial_segment* segment, double s, double out[3])
{
    out[0] = horner(segment->x, segment->n, s);
    out[1] = horner(segment->y, segment->n, s);
    out[2] = horner(segment->z, segment->n, s);
}

// The segment holding t: the first whose range contains it, else the
// nearest end segment.
int32_t segment_of(const St_polynomial_curve* curve, double t)
{
    for (int32_t j = 0; j < curve->count; ++j) {
        const St_polynomial_segment* s = curve->segments[j];
        // Both ends are inclusive, so a shared breakpoint goes to the earlier segment: with ranges
        // [0, 1] and [1, 2], t = 1 gives index 0.
        if (s->start <= t && t <= s->end) return j;
    }
    return t < curve->segments[0]->start ? 0 : curve->count - 1;
}

}  // namespace

int32_t st_polynomial_largest_count(const St_polynomial_curve* curve)
{
    int32_t b = 0;
    for (int32_t j = 0; j < curve->count; ++j) b = std::max(b, curve->segments[j]->n);
    return b;
}

St_polynomial_segment* st_new_polynomial_segment(int32_t n, double start, double end)
{
    auto* segment = st_make<St_polynomial_segment>();
    segment->n = n;
    segment->x = st_new_value_array<double>(n);
    segment->y = st_new_value_array<double>(n);
    segment->z = st_new_value_array<double>(n);
    segment->start = start;
    segment->end = end;
    return segment;
}

// Checks structure only. The segment ranges are not looked at, so code that needs them ordered or
// non-empty has to test that itself.
bool st_polynomial_curve_is_valid(const St_polynomial_curve* curve)
{
    if (!curve || curve->count < 1 || !curve->segments) return false;
    for (int32_t j = 0; j < curve->count; ++j) {
        const St_polynomial_segment* s = curve->segments[j];
        if (!s || s->n < 1 || s->n > kMaxCoefficients || !s->x || !s->y || !s->z) return false;
    }
    return true;
}

bool st_polynomial_curve_eval_point(const St_polynomial_curve* curve, double t, St_coords* point,
                                    int32_t segment)
{
    if (!point || !st_polynomial_curve_is_valid(curve)) return false;
    // std::clamp needs its bounds in order, while the curve's start may lie above its end.
    const double low = std::min(curve->start, curve->end);
    const double high = std::max(curve->start, curve->end);
    t = std::clamp(t, low, high);
    // An index outside the count, such as -1, asks for a lookup. A given index is used even when t
    // lies outside that segment, whose polynomial is then extrapolated.
    if (segment < 0 || segment >= curve->count) segment = segment_of(curve, t);
    const St_polynomial_segment* s = curve->segments[segment];
    double xyz[3];
    eval_segment(s, t - s->start, xyz);
    point->x = xyz[0];
    point->y = xyz[1];
    point->z = xyz[2];
    return true;
}

bool st_polynomial_curve_to_bspline(const St_polynomial_curve* curve, St_bspline_curve* record,
                                    int32_t keep_ranges)
{
    if (!record || !st_polynomial_curve_is_valid(curve)) return false;
    // One degree has to fit every segment, so the longest sets it and shorter ones are padded with
    // zeros below. The floor of 1 gives a constant curve a degree 1 record.
    const int32_t p = std::max(largest_count(curve) - 1, 1);
    // The control point count must stay a 32-bit count.
    if (static_cast<int64_t>(p) * curve->count + 1 > 100000000) return false;
    st_copy_header(&record->header, &curve->header);
    const int32_t segments = curve->count;
    std::vector<std::vector<double>> matrix(p + 1, std::vector<double>(p + 1, 0.0));
    std::vector<double*> rows(p + 1);
    for (int32_t i = 0; i <= p; ++i) rows[i] = matrix[i].data();
    // The matrix depends on the degree alone, so it is built once and used for every segment.
    st_power_to_bezier_matrix(p, rows.data());
    record->degree = p;
    // Neighbouring pieces share their joint point: 3 segments of degree 3 need 10 points, not 12.
    record->count = p * segments + 1;
    record->points = st_new_ptr_array<St_coords>(record->count);
    record->weights = st_new_value_array<double>(record->count);
    record->closed = 0;
    record->self_intersect = 0;
    int32_t next = 0;
    for (int32_t j = 0; j < segments; ++j) {
        const St_polynomial_segment* s = curve->segments[j];
        std::vector<std::vector<double>> values(3, std::vector<double>(p + 1, 0.0));
        const double* sources[3] = {s->x, s->y, s->z};
        const double length = s->end - s->start;
        // A segment that already runs over [j, j + 1] has length 1, so rebasing it would change
        // nothing of note.
        const bool unit = std::fabs(s->start - j) <= 1e-8 && std::fabs(s->end - (j + 1)) <= 1e-8;
        for (int c = 0; c < 3; ++c) {
            std::copy(sources[c], sources[c] + s->n, values[c].begin());
            // The coefficients belong to a local parameter running from 0 to length. Rebasing
            // rescales that to [0, 1], the range of a Bezier piece, so it has to come before the
            // matrix is applied.
            if (keep_ranges == 0 && !unit) st_polynomial_rebase(0.0, length, p, values[c].data());
            st_power_to_bezier_apply(p, values[c].data(), rows.data());
        }
        // Later pieces skip their first point because the last point of the piece before stands
        // for it. This relies on the segments meeting at their joints.
        for (int32_t i = j == 0 ? 0 : 1; i <= p; ++i)
            record->points[next++] = st_new_coords_xyz(values[0][i], values[1][i], values[2][i]);
    }
    for (int32_t i = 0; i < record->count; ++i) record->weights[i] = 1.0;
    record->knot_count = segments + 1;
    record->knots = st_new_value_array<double>(segments + 1);
    record->multiplicities = st_new_value_array<int32_t>(segments + 1);
    for (int32_t k = 0; k <= segments; ++k) {
        record->knots[k] = k;
        // The multiplicities must sum to count + degree + 1: 3 segments of degree 3 give 4 + 3 + 3
        // + 4 = 14 = 10 + 3 + 1.
        record->multiplicities[k] = (k == 0 || k == segments) ? p + 1 : p;
    }
    return true;
}

bool st_polynomial_curve_to_bspline_default(const St_polynomial_curve* curve,
                                            St_bspline_curve* record)
{
    return st_polynomial_curve_to_bspline(curve, record, 0);
}

// The curve's start and end are changed while this runs, so nothing else may read the curve during
// the call.
St_bspline_curve* st_polynomial_curve_interpolate_bspline(St_polynomial_curve* curve)
{
    if (!st_polynomial_curve_is_valid(curve) || curve->count > kMaxSegments) return nullptr;
    int32_t b = largest_count(curve);
    // A quadratic is handled as a cubic, the same step that st_polynomial_sampling takes.
    if (b == 3) b = 4;
    const int32_t segments = curve->count;
    // The range of the segments, put back on every path.
    const double saved_start = curve->start;
    const double saved_end = curve->end;
    // Evaluation and sampling clamp to the curve's range, so a range narrower than the segments
    // would pull the outer samples inward.
    curve->start = curve->segments[0]->start;
    curve->end = curve->segments[segments - 1]->end;
    St_bspline_curve* result = nullptr;
    // Segments of at most two coefficients are straight, so the breakpoints alone define a degree
    // 1 curve and there is no system to solve.
    if (b <= 2) {
        result = st_new_nurbs_curve();
        result->degree = 1;
        result->count = segments + 1;
        result->points = st_new_ptr_array<St_coords>(segments + 1);
        result->weights = st_new_value_array<double>(segments + 1);
        result->knot_count = segments + 1;
        result->knots = st_new_value_array<double>(segments + 1);
        result->multiplicities = st_new_value_array<int32_t>(segments + 1);
        for (int32_t j = 0; j <= segments; ++j) {
            const double t = j < segments ? curve->segments[j]->start : curve->end;
            St_coords* point = st_new_coords();
            // The index ties each start to its own segment, where a lookup would pick the earlier
            // one. The final breakpoint starts no segment and is evaluated on the last.
            st_polynomial_curve_eval_point(curve, t, point, std::min(j, segments - 1));
            result->points[j] = point;
            result->weights[j] = 1.0;
            result->knots[j] = t;
            result->multiplicities[j] = (j == 0 || j == segments) ? 2 : 1;
        }
        st_copy_header(&result->header, &curve->header);
    } else {
        int32_t d = 0;
        std::vector<double> parameters;
        std::vector<double> knots;
        st_polynomial_sampling(curve, &d, &knots, &parameters);
        std::vector<St_coords*> points =
            st_polynomial_curve_sample_points(1.0, parameters, curve, d);
        result = st_interpolate_samples(points, parameters, knots, d);
        // The samples are temporary and are freed whether or not the interpolation gave a record.
        st_free_sample_points(points);
    }
    curve->start = saved_start;
    curve->end = saved_end;
    return result;
}

// Solves for the second derivatives at the points, then writes one cubic per interval from them.
// For open x values 0, 1, 0 at intervals of 1, the middle row reads 4*M = -12, so M = -3. The
// first segment then gets the coefficients 0, 1.5, 0, -0.5, which sum to 1 at its end as needed.
St_polynomial_curve* st_cubic_spline_through_points(St_coords* const* points, int32_t n,
                                                    double length, bool closed, int32_t* status)
{
    int32_t local = 0;
    // Pointing at a local lets the code below write the status without testing for null. It stays
    // -1 on every early return.
    if (!status) status = &local;
    *status = -1;
    // The system is solved densely: its order is kept to what that affords.
    if (!points || n < (closed ? 3 : 2) || n > kMaxSplinePoints) return nullptr;
    for (int32_t i = 0; i < n; ++i)
        if (!points[i]) return nullptr;
    if (closed && length <= 0) {
        // The closing chord belongs to a closed spline's length; without it
        // the last interval would be empty.
        length = st_distance(points[n - 1], points[0]);
        for (int32_t i = 1; i < n; ++i) length += st_distance(points[i - 1], points[i]);
    }
    int32_t chords = 0;
    const std::vector<double> t = st_chord_length_parameters_ex(points, n, length, closed, &chords);
    if (chords != 1) return nullptr;
    // A closed spline has one more interval, from the last point back to the first, so t must hold
    // n + 1 parameters when closed and n when open.
    const int32_t m = closed ? n : n - 1;
    std::vector<double> h(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i) {
        h[i] = t[i + 1] - t[i];
        // Coincident neighbours give an empty interval: no spline through them.
        if (!(h[i] > 1e-12)) return nullptr;
    }
    auto point = [&](int32_t i) {
        // Indexes wrap on both sides: with n = 4, -1 gives 3 and 4 gives 0.
        const St_coords* p = points[((i % n) + n) % n];
        return std::vector<double>{p->x, p->y, p->z};
    };
    std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
    std::vector<std::vector<double>> rhs(n, std::vector<double>(3, 0.0));
    for (int32_t i = 0; i < n; ++i) {
        // The right-hand side of an end row stays 0, so the row sets the second derivative there
        // to zero.
        if (!closed && (i == 0 || i == n - 1)) {
            a[i][i] = 1.0;
            continue;
        }
        const int32_t before = (i - 1 + n) % n;
        const int32_t after = (i + 1) % n;
        // These are the intervals before and after point i. For point 0 of a closed spline the one
        // before is the closing interval, h[n - 1].
        const double hb = h[(i - 1 + m) % m];
        const double ha = h[i % m];
        a[i][before] += hb;
        a[i][i] += 2 * (hb + ha);
        a[i][after] += ha;
        const std::vector<double> p0 = point(i - 1);
        const std::vector<double> p1 = point(i);
        const std::vector<double> p2 = point(i + 1);
        // Six times the change of slope at the point. The divisions are one reason why empty
        // intervals are refused above.
        for (int c = 0; c < 3; ++c) rhs[i][c] = 6 * ((p2[c] - p1[c]) / ha - (p1[c] - p0[c]) / hb);
    }
    std::vector<std::vector<double>> inverse(n, std::vector<double>(n, 0.0));
    std::vector<const double*> a_rows(n);
    std::vector<double*> inverse_rows(n);
    for (int32_t i = 0; i < n; ++i) {
        a_rows[i] = a[i].data();
        inverse_rows[i] = inverse[i].data();
    }
    // A return of zero is taken as a singular matrix.
    if (st_matrix_invert(inverse_rows.data(), a_rows.data(), n) == 0.0) return nullptr;
    std::vector<std::vector<double>> second(n, std::vector<double>(3, 0.0));
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            for (int c = 0; c < 3; ++c) second[i][c] += inverse[i][j] * rhs[j][c];
    St_polynomial_curve* curve = st_new_polynomial_curve();
    curve->dimension = 3;
    curve->code2 = 2;
    curve->count = m;
    curve->segments = st_new_ptr_array<St_polynomial_segment>(m);
    curve->start = t[0];
    curve->end = t[m];
    for (int32_t i = 0; i < m; ++i) {
        St_polynomial_segment* s = st_new_polynomial_segment(4, t[i], t[i + 1]);
        const std::vector<double> p0 = point(i);
        const std::vector<double> p1 = point(i + 1);
        const std::vector<double>& m0 = second[i];
        // The wrap serves the last interval of a closed spline, which ends on point 0.
        const std::vector<double>& m1 = second[(i + 1) % n];
        double* rows[3] = {s->x, s->y, s->z};
        for (int c = 0; c < 3; ++c) {
            rows[c][0] = p0[c];
            // This slope makes the cubic reach p1 at local parameter h[i]; the solved second
            // derivatives make it agree with the neighbouring slopes.
            rows[c][1] = (p1[c] - p0[c]) / h[i] - h[i] * (2 * m0[c] + m1[c]) / 6;
            rows[c][2] = m0[c] / 2;
            rows[c][3] = (m1[c] - m0[c]) / (6 * h[i]);
        }
        curve->segments[i] = s;
    }
    *status = 0;
    return curve;
}

// The counts have to fit an interpolation, with parameters + degree + 1 knots. Degree 3 over
// segments [0, 1] and [1, 2] gives parameters 0, 0.25, 0.5, 1.5, 2 and knots 0 four times, 1 once
// and 2 four times: 9 = 5 + 3 + 1.
int st_polynomial_sampling(const St_polynomial_curve* curve, int32_t* degree,
                           std::vector<double>* knots, std::vector<double>* parameters)
{
    if (!degree || !knots || !parameters || !st_polynomial_curve_is_valid(curve)) return 0;
    int32_t b = largest_count(curve);
    if (b == 3) b = 4;
    const int32_t d = std::max(b - 1, 3);
    const int32_t segments = curve->count;
    *degree = d;
    parameters->clear();
    knots->assign(static_cast<size_t>(d + 1), curve->segments[0]->start);
    for (int32_t j = 0; j < segments; ++j) {
        const St_polynomial_segment* s = curve->segments[j];
        const double step = (s->end - s->start) / (d - 1);
        if (j == 0) {
            parameters->push_back(s->start);
            // Without this extra sample there would be one parameter too few for the knots.
            parameters->push_back(s->start + step / 2);
        }
        for (int32_t k = 1; k <= d - 2; ++k) parameters->push_back(s->start + k * step);
        // An inner knot repeated degree - 2 times keeps the result twice continuously
        // differentiable at the breakpoint.
        if (j + 1 < segments) knots->insert(knots->end(), static_cast<size_t>(d - 2), s->end);
    }
    const double end = curve->segments[segments - 1]->end;
    parameters->push_back(end);
    knots->insert(knots->end(), static_cast<size_t>(d + 1), end);
    return 1;
}

// The parameters must be laid out as st_polynomial_sampling gives them for the same degree,
// because a sample's segment follows from its position in the list, not from its value. The caller
// has to free the points.
std::vector<St_coords*> st_polynomial_curve_sample_points(double scale,
                                                          const std::vector<double>& parameters,
                                                          const St_polynomial_curve* curve,
                                                          int32_t degree)
{
    std::vector<St_coords*> points;
    // A degree of 2 would make the owner formula below divide by zero.
    if (!st_polynomial_curve_is_valid(curve) || degree < 3 || scale == 0.0) return points;
    const auto n = static_cast<int32_t>(parameters.size());
    for (int32_t i = 0; i < n; ++i) {
        // The first two samples and every degree - 2 after them belong to
        // one segment; the last sample to the last segment.
        int32_t owner = i < 2 ? 0 : (i - 2) / (degree - 2);
        // With degree 3, five samples over two segments get the owners 0, 0, 0, 1, 1.
        if (i == n - 1) owner = curve->count - 1;
        owner = std::min(owner, curve->count - 1);
        St_coords* point = st_new_coords();
        const St_polynomial_segment* s = curve->segments[owner];
        const double t = std::clamp(parameters[i] / scale, std::min(curve->start, curve->end),
                                    std::max(curve->start, curve->end));
        double xyz[3];
        eval_segment(s, t - s->start, xyz);
        point->x = xyz[0];
        point->y = xyz[1];
        point->z = xyz[2];
        points.push_back(point);
    }
    return points;
}

St_polynomial_curve* st_bspline_approximate_points(St_coords* const* points, int32_t count,
                                                   double tolerance)
{
    if (!points || count < 2) return nullptr;
    // A hostile tolerance must not merge the curve away.
    const double merge = std::isfinite(tolerance) ? std::clamp(tolerance, 1e-12, 1e-3) : 1e-12;
    // Holds the caller's own pointers, so the list must not free them.
    std::vector<St_coords*> kept;
    for (int32_t i = 0; i < count; ++i) {
        if (!points[i]) return nullptr;
        // With a merge distance of 0.001, points at 0, 0.0006 and 0.0012 on a line keep the first
        // and third, since distance is measured from the last point kept.
        if (kept.empty() || st_distance(kept.back(), points[i]) > merge) kept.push_back(points[i]);
    }
    const bool closed = kept.size() > 2 && st_distance(kept.back(), kept.front()) <= merge;
    // A periodic spline returns to its first point by itself; a repeated last point would leave
    // the closing interval empty or nearly so.
    if (closed) kept.pop_back();
    int32_t status = -1;
    // The length of 0 makes the spline use the sum of its chords.
    return st_cubic_spline_through_points(kept.data(), static_cast<int32_t>(kept.size()), 0.0,
                                          closed, &status);
}
