/*
 * Builds B-spline curves through sample points and converts lines, polylines and trimmed circle or
 * ellipse arcs into such curves. Loose points get chord-length parameters, then averaged knots,
 * then a collocation solve. Arcs are sampled at computed parameters and go through the same solve
 * with degree 5, while lines and polylines are written directly as degree 1. A second route
 * inverts the dense basis matrix in a work context kept in the records state and multiplies the
 * samples by it. Finished curves own their points and arrays; the samples remain the property of
 * whoever made them.
 */
#include "kit/records/st_interpolation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "kit/base/st_matrix.h"
#include "kit/curves/kit_bspline_core.h"
#include "kit/records/st_collocation.h"
#include "kit/records/st_conic_eval.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_records_state.h"
#include "kit/records/st_vector.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Dense work matrices beyond this order (2 x 128 MiB) are refused rather
// than allocated; the interpolations themselves solve on the band.
constexpr int32_t kMaxOrder = 4096;
// Conic sample sets beyond this many spans are refused.
constexpr int32_t kMaxConicSpans = 100000;

// Lays out both matrices as one block each with a table of row pointers into it. The assign calls
// may move the blocks, so the row tables are rebuilt afterwards, and row pointers obtained before
// a resize must no longer be used.
void resize(St_approx_context* context, int32_t size)
{
    const auto n = static_cast<size_t>(size);
    context->size = size;
    context->a_values.assign(n * n, 0.0);
    context->b_values.assign(n * n, 0.0);
    context->matrix_a.resize(n);
    context->matrix_b.resize(n);
    for (size_t i = 0; i < n; ++i) {
        context->matrix_a[i] = context->a_values.data() + i * n;
        context->matrix_b[i] = context->b_values.data() + i * n;
    }
}

// Clears just the n x n corner that the caller will use. With a context of size 10 and n = 4, the
// first four entries of the first four rows become zero and the rest keeps its old contents.
double** leading_block(std::vector<double*>& rows, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) std::fill(rows[i], rows[i] + n, 0.0);
    return rows.data();
}

// One row of a matrix product: the sum of weights[j] * points[j] for each coordinate, returned as
// a new record that the caller owns.
St_coords* combination(const double* weights, St_coords* const* points, int32_t n)
{
    double xyz[3] = {0, 0, 0};
    for (int32_t j = 0; j < n; ++j) {
        xyz[0] += weights[j] * points[j]->x;
        xyz[1] += weights[j] * points[j]->y;
        xyz[2] += weights[j] * points[j]->z;
    }
    return st_new_coords_from_array(xyz);
}

// Start and end of an arc from its trims: a parameter, the parameter of a
// point's companion entry, or the point's own parameter.
double trim_parameter(const St_trim_value* trim, bool pair, auto&& point_parameter)
{
    if (!trim) return kStAbsent;
    if (trim[0].kind == kStTrimParameter) return trim[0].value.parameter;
    if (trim[0].kind == kStTrimPoint) {
        // trim points to two entries when pair is set. A parameter given next to the point is
        // taken as it stands, which avoids computing it from the coordinates.
        if (pair && trim[1].kind == kStTrimParameter) return trim[1].value.parameter;
        return point_parameter(trim[0].value.point);
    }
    return kStAbsent;
}

// Shared path of the circle and ellipse conversions. Angles a and b are in radians, and the
// curve's own parameter is the angle times scale, so a scale of 180 / pi gives knots in degrees. A
// negative span count, or a null pointer, asks for an automatic count, which is written back to
// the caller's variable. Trims that are absent become 0 and a full turn.
St_bspline_curve* arc_to_bspline(double a, double b, double size, int32_t* span_count, double scale,
                                 auto&& sample)
{
    if (scale < 0) scale = 1.0;
    int32_t local = -1;
    if (!span_count) span_count = &local;
    if (*span_count < 0) *span_count = -1;
    if (a == kStAbsent) a = 0.0;
    if (b == kStAbsent) b = kTwoPi;
    // The arc runs upwards from a to b. From 3 pi / 2 to pi / 2, b becomes 5 pi / 2 and the sweep
    // is half a turn; equal ends give a full circle. One added turn is enough only if a exceeds b
    // by no more than that.
    if (std::fabs(a - b) < 1e-8 || a > b) b += kTwoPi;
    if (*span_count == -1) st_conic_span_count(size, a, b, span_count);
    const int32_t n = *span_count;
    if (n < 1 || n > 1000) return nullptr;
    const std::vector<double> parameters = st_conic_sample_parameters(n, a, b, scale);
    // Three copies of each inner knot make the counts fit degree 5: n spans give 3n + 3 samples
    // and 3n + 9 knots, which is samples + 5 + 1. For n = 4 that is 15 and 21.
    const std::vector<double> knots = st_conic_knots(n, a, b, 3, scale);
    std::vector<St_coords*> points = sample(parameters, scale);
    St_bspline_curve* curve = st_interpolate_samples(points, parameters, knots, 5);
    // The curve has its own control points, so the samples are released whether or not the solve
    // succeeded.
    st_free_sample_points(points);
    // b may have been moved by a turn above, so the sweep is tested here rather than the trims as
    // given.
    if (curve && std::fabs(std::fabs(b - a) - kTwoPi) < 1e-8) {
        curve->closed = 1;
        curve->reserved = 1;
    }
    return curve;
}

// New points of the conic at parameter / scale.
std::vector<St_coords*> sample_points(const St_conic* conic, const std::vector<double>& parameters,
                                      double scale, auto&& eval)
{
    std::vector<St_coords*> points;
    if (!conic) return points;
    for (double t : parameters) {
        St_coords* point = st_new_coords();
        // The parameters arrive already multiplied by scale; dividing restores the angle that the
        // evaluator works with. Scale must therefore not be zero.
        eval(conic, t / scale, point, nullptr);
        points.push_back(point);
    }
    return points;
}

}  // namespace

// Replaces the shared context, so matrices handed out earlier become invalid. A size out of range
// returns null before the existing context is touched.
St_approx_context* st_approx_context_new(int32_t size)
{
    if (size < 1 || size > kMaxOrder) return nullptr;
    St_RecordsState& state = st_records_state();
    delete state.approx_context;
    state.approx_context = new St_approx_context();
    resize(state.approx_context, size);
    return state.approx_context;
}

// Grows the context when needed and does not shrink it. Growth clears both matrices and moves
// their rows; a request that already fits leaves the contents and pointers alone.
St_approx_context* st_approx_context_reserve(int32_t size)
{
    if (size < 1 || size > kMaxOrder) return nullptr;
    St_approx_context* context = st_records_state().approx_context;
    if (!context) return st_approx_context_new(size);
    if (context->size < size) resize(context, size);
    return context;
}

double** st_approx_context_matrix_a(int32_t n)
{
    St_approx_context* context = st_approx_context_reserve(n);
    return context ? leading_block(context->matrix_a, n) : nullptr;
}

double** st_approx_context_matrix_b(int32_t n)
{
    St_approx_context* context = st_approx_context_reserve(n);
    return context ? leading_block(context->matrix_b, n) : nullptr;
}

void st_approx_context_free()
{
    St_RecordsState& state = st_records_state();
    delete state.approx_context;
    state.approx_context = nullptr;
}

std::vector<double> st_chord_length_parameters(St_coords* const* points, int32_t n, int32_t* status)
{
    return st_chord_length_parameters_ex(points, n, 0.0, false, status);
}

// Spreads the points over 0 to 1 in proportion to the distances between them: chords of 1 and 3
// give 0, 0.25 and 1. A positive length replaces the measured total; zero or less asks for
// measuring. With closed set the result has n + 1 values, the last fixed at 1. Failure gives an
// empty vector and status -1.
std::vector<double> st_chord_length_parameters_ex(St_coords* const* points, int32_t n,
                                                  double length, bool closed, int32_t* status)
{
    int32_t local = 0;
    if (!status) status = &local;
    *status = -1;
    if (!points || n < 2) return {};
    for (int32_t i = 0; i < n; ++i)
        if (!points[i]) return {};
    if (length <= 0) {
        length = 0.0;
        for (int32_t i = 1; i < n; ++i) length += st_distance(points[i - 1], points[i]);
    }
    // Points that all coincide have no chords to share the range out.
    if (!(length > 1e-12) || !std::isfinite(length)) return {};
    std::vector<double> t(static_cast<size_t>(closed ? n + 1 : n), 0.0);
    for (int32_t i = 1; i < n; ++i)
        t[i] = t[i - 1] + st_distance(points[i - 1], points[i]) / length;
    if (closed) {
        t[n] = 1.0;
    } else {
        // The running sum can miss 1 by rounding; the last parameter is set exactly so that it
        // meets the end of the knot range.
        t[n - 1] = 1.0;
    }
    *status = 1;
    return t;
}

// Makes a clamped knot vector of m + p + 1 values for m parameters. The first and last parameter
// are repeated p + 1 times, and each inner knot is the mean of p consecutive parameters. For 0,
// 0.2, 0.5, 0.8, 1 and p = 3 the single inner knot is (0.2 + 0.5 + 0.8) / 3 = 0.5, giving nine
// knots. The averaging keeps the knots spread like the samples.
std::vector<double> st_averaged_knots(const std::vector<double>& parameters, int32_t p,
                                      int32_t* status)
{
    int32_t local = 0;
    if (!status) status = &local;
    const auto m = static_cast<int32_t>(parameters.size());
    *status = -1;
    if (p < 1 || m < p + 1) return {};
    std::vector<double> u;
    u.reserve(static_cast<size_t>(m + p + 1));
    u.insert(u.end(), static_cast<size_t>(p + 1), parameters.front());
    for (int32_t k = 1; k <= m - p - 1; ++k) {
        double sum = 0.0;
        for (int32_t j = k; j <= k + p - 1; ++j) sum += parameters[j];
        u.push_back(sum / p);
    }
    u.insert(u.end(), static_cast<size_t>(p + 1), parameters.back());
    *status = 1;
    return u;
}

// m is the index of the last knot, not the number of knots: for n functions of degree p it is n +
// p.
double st_basis_function(int32_t i, double t, int32_t p, const double* u, int32_t m)
{
    std::vector<double> work(static_cast<size_t>(p + 1), 0.0);
    return Kit_NurbsOneBasisFunction(i, t, p, work.data(), m, u);
}

// Takes the source first and the result last, while st_invert_matrix and st_matrix_invert take the
// result first. Both arguments have the same type, so the compiler does not notice a swap.
int st_gauss_jordan_invert(double* const* a, int32_t n, double* const* inverse)
{
    if (!a || !inverse || n < 1) return 0;
    return st_matrix_invert(inverse, a, n) != 0.0 ? 1 : 0;
}

int st_invert_matrix(double* const* inverse, double* const* a, int32_t n)
{
    return st_gauss_jordan_invert(a, n, inverse);
}

// Row k of the matrix holds all basis functions at parameter k, so its inverse turns sample points
// into control points. The result lives in the shared context: the caller must not free it, and
// must use it before the context's second matrix is requested again, grown or freed.
double** st_interpolation_inverse(int32_t n, int32_t p, const std::vector<double>& parameters,
                                  const std::vector<double>& knots, int32_t* status)
{
    int32_t local = 0;
    if (!status) status = &local;
    *status = -1;
    if (n < 1 || p < 1 || static_cast<int32_t>(parameters.size()) != n ||
        static_cast<int32_t>(knots.size()) != n + p + 1)
        return nullptr;
    // Both requests use the same n, so the second cannot enlarge the context and the rows of the
    // first stay valid.
    double** a = st_approx_context_matrix_a(n);
    double** inverse = st_approx_context_matrix_b(n);
    if (!a || !inverse) return nullptr;
    for (int32_t k = 0; k < n; ++k)
        for (int32_t i = 0; i < n; ++i)
            a[k][i] = st_basis_function(i, parameters[k], p, knots.data(), n + p);
    if (st_gauss_jordan_invert(a, n, inverse) == 0) return nullptr;
    *status = 1;
    return inverse;
}

// Control point i is row i of the inverse applied to all samples. The knots are stored one by one
// with multiplicity 1; merging repeated ones is left to st_compact_knots.
St_bspline_curve* st_nurbs_from_samples(St_coords* const* points, int32_t n, int32_t p,
                                        const std::vector<double>& knots,
                                        const double* const* inverse)
{
    if (!points || !inverse || n < p + 1 || static_cast<int32_t>(knots.size()) != n + p + 1)
        return nullptr;
    St_bspline_curve* curve = st_new_nurbs_curve();
    curve->degree = p;
    curve->count = n;
    curve->points = st_new_ptr_array<St_coords>(n);
    curve->weights = st_new_value_array<double>(n);
    curve->knot_count = n + p + 1;
    curve->knots = st_new_value_array<double>(curve->knot_count);
    curve->multiplicities = st_new_value_array<int32_t>(curve->knot_count);
    for (int32_t i = 0; i < n; ++i) {
        curve->points[i] = combination(inverse[i], points, n);
        curve->weights[i] = 1.0;
    }
    for (int32_t i = 0; i < curve->knot_count; ++i) {
        curve->knots[i] = knots[i];
        curve->multiplicities[i] = 1;
    }
    return curve;
}

// Merges equal knots in place and adds up their multiplicities. 0, 0, 0, 0, 0.5, 1, 1, 1, 1
// becomes 0, 0.5, 1 with 4, 1, 4, and knot_count drops from 9 to 3. From then on the sum of the
// multiplicities, not knot_count, equals count + degree + 1. A second run changes nothing.
void st_compact_knots(St_bspline_curve* curve, int32_t /*p*/)
{
    if (!curve || !curve->knots || !curve->multiplicities || curve->knot_count < 1) return;
    int32_t distinct = 0;
    for (int32_t i = 0; i < curve->knot_count; ++i) {
        // The comparison is with the first knot kept for the run, so many tiny steps cannot add up
        // unnoticed. Writing in place works because distinct does not get ahead of i.
        if (distinct > 0 && std::fabs(curve->knots[i] - curve->knots[distinct - 1]) <= 1e-8) {
            curve->multiplicities[distinct - 1] += curve->multiplicities[i];
        } else {
            curve->knots[distinct] = curve->knots[i];
            curve->multiplicities[distinct] = curve->multiplicities[i];
            ++distinct;
        }
    }
    curve->knot_count = distinct;
}

void st_free_sample_points(std::vector<St_coords*>& points)
{
    for (St_coords*& point : points) point = st_release_coords(point);
    points.clear();
}

// The points are only read and stay with the caller. The knots must number n + p + 1, since that
// many are copied into the curve. The curve is created after the solve, so a failed solve leaves
// nothing to release.
St_bspline_curve* st_interpolate_samples(const std::vector<St_coords*>& points,
                                         const std::vector<double>& parameters,
                                         const std::vector<double>& knots, int32_t p)
{
    const auto n = static_cast<int32_t>(points.size());
    if (n < p + 1 || static_cast<int32_t>(parameters.size()) != n) return nullptr;
    for (const St_coords* point : points)
        if (!point) return nullptr;
    std::vector<std::array<double, 3>> control;
    if (!st_collocation_solve(parameters, knots, p, points, &control)) return nullptr;
    St_bspline_curve* curve = st_new_nurbs_curve();
    curve->degree = p;
    curve->count = n;
    curve->points = st_new_ptr_array<St_coords>(n);
    curve->weights = st_new_value_array<double>(n);
    for (int32_t i = 0; i < n; ++i) {
        curve->points[i] = st_new_coords_from_array(control[i].data());
        curve->weights[i] = 1.0;
    }
    curve->knot_count = n + p + 1;
    curve->knots = st_dup_values(knots.data(), curve->knot_count);
    curve->multiplicities = st_new_value_array<int32_t>(curve->knot_count);
    for (int32_t i = 0; i < curve->knot_count; ++i) curve->multiplicities[i] = 1;
    st_compact_knots(curve, p);
    return curve;
}

St_bspline_curve* st_bspline_interpolate_points(St_coords* const* points, int32_t n, int32_t p,
                                                int32_t* status)
{
    int32_t local = 0;
    if (!status) status = &local;
    *status = -1;
    if (!points || n < 2 || p < 1) return nullptr;
    // A curve of degree p needs at least p + 1 points, so the degree is lowered to fit: three
    // points with p = 5 give a parabola of degree 2.
    if (p >= n) p = n - 1;
    int32_t step = 0;
    const std::vector<double> parameters = st_chord_length_parameters(points, n, &step);
    if (step != 1) return nullptr;
    const std::vector<double> knots = st_averaged_knots(parameters, p, &step);
    if (step != 1) return nullptr;
    St_bspline_curve* curve =
        st_interpolate_samples(std::vector<St_coords*>(points, points + n), parameters, knots, p);
    if (curve) *status = 1;
    return curve;
}

// Starts from the number of quarter turns the sweep touches, 1 to 4, and multiplies it by twice
// the whole part of log10(size) once size reaches 10. A half turn of size 250 gives 2 * 2 * 2 = 8
// spans; below 10 it stays at 2. The largest result is 64.
void st_conic_span_count(double size, double a, double b, int32_t* count)
{
    if (!count) return;
    const double delta = std::fabs(b - a);
    const int32_t q = delta <= std::numbers::pi / 2       ? 1
                      : delta <= std::numbers::pi         ? 2
                      : delta <= 3 * std::numbers::pi / 2 ? 3
                                                          : 4;
    const double logarithm = size > 0 ? std::log10(size) : 0.0;
    // Sizes from files are bounded so the count stays a small number.
    const auto c = static_cast<int32_t>(std::clamp(std::trunc(logarithm), -1.0, 8.0));
    *count = c > 0 ? 2 * c * q : q;
}

// The six copies at each end clamp a degree 5 curve; each inner span boundary appears m times. For
// n = 2, a = 0, b = 2, m = 3 and scale 1 the list is six 0s, three 1s and six 2s. Arguments out of
// range give an empty list.
std::vector<double> st_conic_knots(int32_t n, double a, double b, int32_t m, double scale)
{
    std::vector<double> u;
    if (n < 1 || n > kMaxConicSpans || m < 0 || m > 64) return u;
    u.insert(u.end(), 6, scale * a);
    for (int32_t k = 1; k < n; ++k)
        u.insert(u.end(), static_cast<size_t>(m), scale * (a + k * (b - a) / n));
    u.insert(u.end(), 6, scale * b);
    return u;
}

// Steps evenly in thirds of a span and adds one sample half a step inside each end, 3n + 3 in all.
// For n = 1 from 0 to 3 these are 0, 0.5, 1, 2, 2.5 and 3, just the six that degree 5 needs.
std::vector<double> st_conic_sample_parameters(int32_t n, double a, double b, double scale)
{
    std::vector<double> t;
    if (n < 1 || n > kMaxConicSpans) return t;
    const double h = (b - a) / (3 * n);
    t.push_back(a);
    t.push_back(a + h / 2);
    for (int32_t k = 1; k <= 3 * n - 1; ++k) t.push_back(a + k * h);
    t.push_back(b - h / 2);
    t.push_back(b);
    for (double& value : t) value *= scale;
    return t;
}

int st_circle_sampling(const St_conic* circle, int32_t* span_count, double a, double b,
                       double scale, std::vector<double>* parameters, std::vector<double>* knots)
{
    if (!circle || !span_count) return 0;
    // Exactly -1 asks for an automatic count here; other values are used as they are. The return
    // value 1 says only that the pointers were given: a count out of range still leaves the lists
    // empty.
    if (*span_count == -1) st_conic_span_count(circle->first, a, b, span_count);
    if (parameters) *parameters = st_conic_sample_parameters(*span_count, a, b, scale);
    if (knots) *knots = st_conic_knots(*span_count, a, b, 3, scale);
    return 1;
}

int st_ellipse_sampling(double a, double b, double scale, std::vector<double>* parameters,
                        std::vector<double>* knots, const St_conic* ellipse, int32_t* span_count)
{
    if (!ellipse || !span_count) return 0;
    // The larger of the two sizes decides the count, so a flat ellipse is sampled as finely as a
    // circle of its longer extent.
    if (*span_count == -1)
        st_conic_span_count(std::max(ellipse->first, ellipse->second), a, b, span_count);
    if (parameters) *parameters = st_conic_sample_parameters(*span_count, a, b, scale);
    if (knots) *knots = st_conic_knots(*span_count, a, b, 3, scale);
    return 1;
}

std::vector<St_coords*> st_circle_sample_points(const St_conic* circle,
                                                const std::vector<double>& parameters, double scale)
{
    return sample_points(circle, parameters, scale, st_circle_eval_point_derivative);
}

std::vector<St_coords*> st_ellipse_sample_points(const St_conic* ellipse,
                                                 const std::vector<double>& parameters,
                                                 double scale)
{
    return sample_points(ellipse, parameters, scale, st_ellipse_eval_point_derivative);
}

St_bspline_curve* st_straight_nurbs_curve(const St_coords& a, const St_coords& b)
{
    const double p[3] = {a.x, a.y, a.z};
    const double q[3] = {b.x, b.y, b.z};
    St_line* line = st_new_line_from_points(p, q);
    St_bspline_curve* nurbs = st_new_nurbs_curve();
    st_line_to_bspline(line, nurbs);
    // The conversion gave the curve point records of its own, so the temporary line can go.
    st_free_line(line);
    return nurbs;
}

// Assigns new arrays without releasing old ones, so the curve should arrive without any. An
// explicit end point wins over the direction; with neither, both control points coincide at the
// start.
void st_line_to_bspline(const St_line* line, St_bspline_curve* curve)
{
    if (!line || !curve || !line->start) return;
    double end[3] = {line->start->x, line->start->y, line->start->z};
    if (line->end) {
        end[0] = line->end->x;
        end[1] = line->end->y;
        end[2] = line->end->z;
    } else if (line->direction && line->direction->orientation) {
        const St_cartesian_point* d = line->direction->orientation;
        const double square = d->x * d->x + d->y * d->y + d->z * d->z;
        // Scales the direction to the length in magnitude: (0, 3, 4) with magnitude 10 has square
        // 25, so the factor is 2 and the end lies (0, 6, 8) from the start. A near-zero direction
        // skips the division and leaves the end practically at the start.
        const double factor =
            square <= 1e-8 ? square : line->direction->magnitude / std::sqrt(square);
        end[0] += factor * d->x;
        end[1] += factor * d->y;
        end[2] += factor * d->z;
    }
    curve->degree = 1;
    curve->count = 2;
    curve->points = st_new_ptr_array<St_coords>(2);
    curve->points[0] = st_new_coords_xyz(line->start->x, line->start->y, line->start->z);
    curve->points[1] = st_new_coords_from_array(end);
    curve->knot_count = 2;
    curve->knots = st_new_value_array<double>(2);
    curve->multiplicities = st_new_value_array<int32_t>(2);
    curve->knots[0] = 0.0;
    curve->knots[1] = 1.0;
    // Two knots of multiplicity 2 make the four that two points of degree 1 require.
    curve->multiplicities[0] = curve->multiplicities[1] = 2;
    curve->weights = st_new_value_array<double>(2);
    curve->weights[0] = curve->weights[1] = 1.0;
    curve->form = 6;
}

// Every point is checked before the curve is touched, so a rejected polyline leaves it unchanged.
// The curve passes through point i at parameter i: four points give knots 0, 1, 2, 3 with
// multiplicities 2, 1, 1, 2, together 4 + 1 + 1.
void st_polyline_to_bspline(const St_polyline* polyline, St_bspline_curve* curve)
{
    if (!polyline || !curve || !polyline->points || polyline->count < 2) return;
    const int32_t n = polyline->count;
    for (int32_t i = 0; i < n; ++i)
        if (!polyline->points[i]) return;
    curve->degree = 1;
    curve->count = n;
    curve->points = st_dup_ptr_array(polyline->points, n, st_dup_coords);
    curve->knot_count = n;
    curve->knots = st_new_value_array<double>(n);
    curve->multiplicities = st_new_value_array<int32_t>(n);
    curve->weights = st_new_value_array<double>(n);
    for (int32_t i = 0; i < n; ++i) {
        curve->knots[i] = i;
        curve->multiplicities[i] = (i == 0 || i == n - 1) ? 2 : 1;
        curve->weights[i] = 1.0;
    }
    curve->closed = -1;
    curve->self_intersect = -1;
}

St_bspline_curve* st_conic_arc_to_bspline(const St_conic* circle, int32_t* span_count, double scale,
                                          const St_trim_value* trim1, const St_trim_value* trim2)
{
    if (!circle) return nullptr;
    auto angle = [circle](const St_coords* p) { return st_circle_point_angle(p, circle); };
    // For circles the trim may carry a parameter beside its point, so trim1 and trim2 must have a
    // second entry whenever the first is a point.
    const double a = trim_parameter(trim1, true, angle);
    const double b = trim_parameter(trim2, true, angle);
    return arc_to_bspline(a, b, circle->first, span_count, scale,
                          [circle](const std::vector<double>& t, double s) {
                              return st_circle_sample_points(circle, t, s);
                          });
}

St_bspline_curve* st_ellipse_arc_to_bspline(const St_conic* ellipse, int32_t* span_count,
                                            double scale, const St_trim_value* trim1,
                                            const St_trim_value* trim2)
{
    if (!ellipse) return nullptr;
    auto parameter = [ellipse](const St_coords* p) {
        return st_ellipse_point_parameter(ellipse, p);
    };
    // Unlike the circle, an ellipse ignores any second trim entry and computes the parameter from
    // the point.
    const double a = trim_parameter(trim1, false, parameter);
    const double b = trim_parameter(trim2, false, parameter);
    return arc_to_bspline(a, b, std::max(ellipse->first, ellipse->second), span_count, scale,
                          [ellipse](const std::vector<double>& t, double s) {
                              return st_ellipse_sample_points(ellipse, t, s);
                          });
}

// Returns the angle from the placement's x axis in the range 0 up to but not including 2 pi. A
// missing input, an unusable placement or a point at the centre also gives 0.
double st_circle_point_angle(const St_coords* point, const St_conic* circle)
{
    St_frame frame;
    if (!point || !circle || !st_placement_frame(circle->position, &frame)) return 0.0;
    const double v[3] = {point->x - frame.origin[0], point->y - frame.origin[1],
                         point->z - frame.origin[2]};
    const double length = std::sqrt(st_dot3(v, v));
    if (length <= 1e-12) return 0.0;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const double c = std::clamp(st_dot3(v, frame.x) / length, -1.0, 1.0);
    // acos covers only half a turn, so the cross product of the x axis and v picks the side. For a
    // point on the negative y axis acos gives pi / 2, the product points against z, and the angle
    // becomes 3 pi / 2.
    const double w[3] = {frame.x[1] * v[2] - frame.x[2] * v[1],
                         frame.x[2] * v[0] - frame.x[0] * v[2],
                         frame.x[0] * v[1] - frame.x[1] * v[0]};
    // A planar placement has the axis (0, 0, 1), which the frame holds.
    const double angle = st_dot3(w, frame.z) < 0 ? kTwoPi - std::acos(c) : std::acos(c);
    // A point a hair below the x axis can round to a full turn, which is folded back to 0.
    return angle >= kTwoPi ? 0.0 : angle;
}
