/*
 * Turns circle, ellipse, hyperbola and parabola records into NURBS curves over the range two trims
 * give. The trims become parameters through the conic's own point-to-parameter function. Circles
 * and ellipses then go to four_arcs, while the open conics first try a degree-5 interpolant,
 * unless the exact form is asked for, and fall back to one exact piece when that yields nothing.
 * The interpolant is built from the sampling and sample point functions at the end, which must be
 * given the same span count and scale.
 */
#include "kit/records/st_conic_bspline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "kit/model/kit_read_options.h"
#include "kit/records/st_conic_eval.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_interpolation.h"
#include "kit/records/st_vector.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The first entry of a trim: its parameter, or the parameter of its point.
double first_entry_parameter(const St_trim_value* trim, auto&& point_parameter)
{
    // kStAbsent marks a trim without a usable first entry. angle_range then fills in a default
    // angle, while exact_range and approximate give up.
    if (!trim) return kStAbsent;
    if (trim[0].kind == kStTrimParameter) return trim[0].value.parameter;
    if (trim[0].kind == kStTrimPoint && trim[0].value.point)
        return point_parameter(trim[0].value.point);
    return kStAbsent;
}

// As above, but a point followed by a parameter gives that parameter.
double pair_parameter(const St_trim_value* trim, auto&& point_parameter)
{
    // The second entry is looked at just when the first is a point, so a trim that begins with a
    // point must have two entries.
    if (trim && trim[0].kind == kStTrimPoint && trim[1].kind == kStTrimParameter)
        return trim[1].value.parameter;
    return first_entry_parameter(trim, point_parameter);
}

// Knots are stored once with their multiplicities, which have to add up to count + degree + 1: 9
// points of degree 2 need 12, met by 3 + 2 + 2 + 2 + 3. The caller fills the arrays.
St_bspline_curve* new_curve(int32_t degree, int32_t count, int32_t knot_count)
{
    St_bspline_curve* curve = st_new_nurbs_curve();
    curve->degree = degree;
    curve->count = count;
    curve->points = st_new_ptr_array<St_coords>(count);
    curve->weights = st_new_value_array<double>(count);
    curve->knot_count = knot_count;
    curve->knots = st_new_value_array<double>(knot_count);
    curve->multiplicities = st_new_value_array<int32_t>(knot_count);
    return curve;
}

// Four rational quadratic arcs of O + a cos t X + b sin t Y over [start, end].
St_bspline_curve* four_arcs(const St_frame& frame, double a, double b, double start, double end,
                            double knot_origin)
{
    // Cutting the range in four keeps the half angle of a piece small: a full turn gives s = pi/2
    // and w = cos(pi/4) = 0.7071, whereas one arc over half a turn would already have weight 0 and
    // no finite middle point.
    const double delta = end - start;
    const double s = delta / 4;
    const double w = std::cos(s / 2);
    St_bspline_curve* curve = new_curve(2, 9, 5);
    double xyz[3];
    for (int k = 0; k < 4; ++k) {
        const double theta = start + k * s;
        st_frame_point(frame, a * std::cos(theta), b * std::sin(theta), xyz);
        curve->points[2 * k] = st_new_coords_from_array(xyz);
        curve->weights[2 * k] = 1.0;
        // The odd points lie where the tangents at the two neighbouring joints meet, hence the
        // division by w. For a full circle of radius 1 from angle 0 the first one is (1, 1),
        // between (1, 0) and (0, 1).
        st_frame_point(frame, a * std::cos(theta + s / 2) / w, b * std::sin(theta + s / 2) / w,
                       xyz);
        curve->points[2 * k + 1] = st_new_coords_from_array(xyz);
        curve->weights[2 * k + 1] = w;
    }
    st_frame_point(frame, a * std::cos(end), b * std::sin(end), xyz);
    curve->points[8] = st_new_coords_from_array(xyz);
    curve->weights[8] = 1.0;
    const int32_t multiplicities[5] = {3, 2, 2, 2, 3};
    for (int k = 0; k < 5; ++k) {
        // Knots advance by the angle, so an ellipse from pi/2 to 3pi/2 gets pi/2, 3pi/4, pi, 5pi/4
        // and 3pi/2; with origin 0 the same arc runs from 0 to pi.
        curve->knots[k] = knot_origin + k * s;
        curve->multiplicities[k] = multiplicities[k];
    }
    if (std::fabs(std::fabs(delta) - kTwoPi) < 1e-8) {
        curve->closed = 1;
        curve->reserved = 1;
    }
    return curve;
}

// Start and end of a circle or ellipse: absent start 0, absent end 2pi, and
// an end not after the start moves on by one turn.
std::pair<double, double> angle_range(double start, double end)
{
    // A point at angle 0 comes in as absent, so it reads as 0 at the start and 2pi at the end.
    // Equal angles give a full turn. From 3pi/2 to pi/2 the end becomes 5pi/2, a sweep of pi
    // across angle 0.
    if (start == kStAbsent) start = 0.0;
    if (end == kStAbsent) end = kTwoPi;
    if (std::fabs(end - start) < 1e-8 || start > end) end += kTwoPi;
    return {start, end};
}

bool exact_conics_wanted()
{
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    return current && *current && (*current)->conicExactConversion == -2;
}

// One quadratic piece from P(t0) over the middle control point to P(t1);
// trim points replace the end control points.
St_bspline_curve* exact_piece(double t0, double t1, const St_trim_value* trim1,
                              const St_trim_value* trim2, const double middle[3], double weight,
                              auto&& point_at)
{
    St_bspline_curve* curve = new_curve(2, 3, 2);
    double xyz[3];
    const St_trim_value* ends[2] = {trim1, trim2};
    const double t[2] = {t0, t1};
    // trim1 must belong to t0 and trim2 to t1. A trim point is copied as given, so the curve ends
    // on it even where it lies slightly off the conic; without one the end is evaluated from the
    // parameter.
    for (int side = 0; side < 2; ++side) {
        const St_trim_value* trim = ends[side];
        const int index = side * 2;
        if (trim && trim[0].kind == kStTrimPoint && trim[0].value.point) {
            curve->points[index] = st_dup_coords(trim[0].value.point);
        } else {
            point_at(t[side], xyz);
            curve->points[index] = st_new_coords_from_array(xyz);
        }
    }
    curve->points[1] = st_new_coords_from_array(middle);
    curve->weights[0] = curve->weights[2] = 1.0;
    curve->weights[1] = weight;
    curve->knots[0] = t0;
    curve->knots[1] = t1;
    curve->multiplicities[0] = curve->multiplicities[1] = 3;
    return curve;
}

// The range of an exact piece from the first entries of both trims, in
// increasing order with the trims exchanged to match; false without both
// (the curve then has no finite range).
bool exact_range(auto&& point_parameter, const St_trim_value** trim1, const St_trim_value** trim2,
                 double* t0, double* t1)
{
    *t0 = first_entry_parameter(*trim1, point_parameter);
    *t1 = first_entry_parameter(*trim2, point_parameter);
    if (*t0 == kStAbsent || *t1 == kStAbsent || !std::isfinite(*t0) || !std::isfinite(*t1))
        return false;
    // exact_piece copies trim points to the matching ends, so the trims follow the parameters: 2
    // and -1 become -1 and 2 with the trims exchanged.
    if (*t1 < *t0) {
        std::swap(*t0, *t1);
        std::swap(*trim1, *trim2);
    }
    return true;
}

// The degree-5 interpolant over n spans; the sample sets and points come
// from the conic's own operations.
St_bspline_curve* approximate(double t0, double t1, double size, int32_t* span_count, double scale,
                              auto&& sampling, auto&& sample_points)
{
    if (t0 == kStAbsent || t1 == kStAbsent || !std::isfinite(t0) || !std::isfinite(t1))
        return nullptr;
    if (t1 < t0) std::swap(t0, t1);
    // Null here, as for too many spans, sends st_hyperbola_to_bspline and st_parabola_to_bspline
    // on to the exact piece.
    if (std::fabs(t1 - t0) < 1e-12) return nullptr;
    if (scale < 0) scale = 1.0;
    int32_t local = -1;
    if (!span_count) span_count = &local;
    // A missing count becomes twice what st_conic_span_count gives, so a base of 3 means 6 spans.
    // It is written through the pointer before the limit is checked, so a caller sees it even when
    // the curve is refused.
    if (*span_count < 1) {
        int32_t base = 0;
        st_conic_span_count(size, t0, t1, &base);
        *span_count = 2 * base;
    }
    // Sizes and ranges from files could ask for any count: refused.
    if (*span_count > 1000) return nullptr;
    std::vector<double> parameters, knots;
    sampling(t0, t1, scale, span_count, &parameters, &knots);
    std::vector<St_coords*> points = sample_points(parameters, scale);
    St_bspline_curve* curve = st_interpolate_samples(points, parameters, knots, 5);
    st_free_sample_points(points);
    return curve;
}

// A count of -1 is replaced through the pointer before the lists are made, so both agree on the
// number of spans; other counts are taken as given. Either list may be null when it is not wanted.
int sampling(double size, double t0, double t1, double scale, int32_t* span_count,
             std::vector<double>* parameters, std::vector<double>* knots)
{
    if (!span_count) return 0;
    if (*span_count == -1) st_conic_span_count(size, t0, t1, span_count);
    if (parameters) *parameters = st_conic_sample_parameters(*span_count, t0, t1, scale);
    if (knots) *knots = st_conic_knots(*span_count, t0, t1, 3, scale);
    return 1;
}

std::vector<St_coords*> points_at(const std::vector<double>& parameters, double scale,
                                  auto&& point_at)
{
    std::vector<St_coords*> points;
    points.reserve(parameters.size());
    double xyz[3];
    // Sample parameters live in the scaled range, the conic in its own: with scale 2 a parameter
    // of 3 is evaluated at 1.5. The scale must not be 0.
    for (double t : parameters) {
        point_at(t / scale, xyz);
        points.push_back(st_new_coords_from_array(xyz));
    }
    return points;
}

}  // namespace

St_bspline_curve* st_circle_to_bspline(const St_conic* circle, const St_trim_value* trim1,
                                       const St_trim_value* trim2)
{
    St_frame frame;
    if (!circle || !st_placement_frame(circle->position, &frame)) return nullptr;
    auto parameter = [circle](const St_coords* p) { return st_circle_point_parameter(circle, p); };
    const auto [start, end] = angle_range(first_entry_parameter(trim1, parameter),
                                          first_entry_parameter(trim2, parameter));
    // The circle's knots start at 0 whatever its first angle.
    return four_arcs(frame, circle->first, circle->first, start, end, 0.0);
}

St_bspline_curve* st_ellipse_to_bspline(const St_conic* ellipse, const St_trim_value* trim1,
                                        const St_trim_value* trim2)
{
    St_frame frame;
    if (!ellipse || !st_placement_frame(ellipse->position, &frame)) return nullptr;
    auto parameter = [ellipse](const St_coords* p) {
        return st_ellipse_point_parameter(ellipse, p);
    };
    const auto [start, end] = angle_range(first_entry_parameter(trim1, parameter),
                                          first_entry_parameter(trim2, parameter));
    // Knots begin at the start angle here, so the joints of the curve carry the ellipse's own
    // angles as parameters.
    St_bspline_curve* curve = four_arcs(frame, ellipse->first, ellipse->second, start, end, start);
    st_copy_header(&curve->header, &ellipse->header);
    return curve;
}

St_bspline_curve* st_hyperbola_to_bspline(const St_conic* hyperbola, const St_trim_value* trim1,
                                          const St_trim_value* trim2)
{
    St_frame frame;
    if (!hyperbola || !st_placement_frame(hyperbola->position, &frame)) return nullptr;
    if (!exact_conics_wanted()) {
        St_bspline_curve* curve = st_hyperbola_approximate(hyperbola, trim1, trim2, nullptr, 1.0);
        if (curve) return curve;
    }
    double t0 = 0.0;
    double t1 = 0.0;
    auto parameter = [hyperbola](const St_coords* p) {
        return st_hyperbola_point_parameter(hyperbola, p);
    };
    // The exact form reads first entries alone: for a trim holding a point and then a parameter,
    // the interpolant takes the parameter, while this recomputes it from the point.
    if (!exact_range(parameter, &trim1, &trim2, &t0, &t1)) return nullptr;
    // The middle point is where the end tangents meet, and the cosh of half the range as its
    // weight makes the piece an exact hyperbola. For t from -1 to 1, w = 1.543 and the middle lies
    // at 0.648 of the first semi-axis; halfway the curve then passes through the vertex.
    const double m = (t0 + t1) / 2;
    const double w = std::cosh((t1 - t0) / 2);
    double middle[3];
    st_frame_point(frame, hyperbola->first * std::cosh(m) / w, hyperbola->second * std::sinh(m) / w,
                   middle);
    return exact_piece(t0, t1, trim1, trim2, middle, w, [hyperbola](double t, double out[3]) {
        st_hyperbola_eval_point(hyperbola, t, out);
    });
}

St_bspline_curve* st_parabola_to_bspline(const St_parabola* parabola, const St_trim_value* trim1,
                                         const St_trim_value* trim2)
{
    St_frame frame;
    if (!parabola || !st_placement_frame(parabola->position, &frame)) return nullptr;
    if (!exact_conics_wanted()) {
        St_bspline_curve* curve = st_parabola_approximate(parabola, trim1, trim2, nullptr, 1.0);
        if (curve) return curve;
    }
    double t0 = 0.0;
    double t1 = 0.0;
    auto parameter = [parabola](const St_coords* p) {
        return st_parabola_point_parameter(parabola, p);
    };
    if (!exact_range(parameter, &trim1, &trim2, &t0, &t1)) return nullptr;
    auto point_at = [parabola](double t, double out[3]) {
        st_parabola_eval_point(parabola, t, out);
    };
    const double f = parabola->focal_distance;
    double start[3];
    point_at(t0, start);
    double middle[3];
    // Half the range along the derivative at t0, 2f (t0 X + Y), leads to the meeting point of the
    // end tangents. With f = 1 and t from 0 to 2 the points are (0, 0), (0, 2), (4, 4), and
    // halfway the curve gives (1, 2), as the parabola does at t = 1.
    for (int i = 0; i < 3; ++i)
        middle[i] = start[i] + (t1 - t0) * f * (t0 * frame.x[i] + frame.y[i]);
    return exact_piece(t0, t1, trim1, trim2, middle, 1.0, point_at);
}

St_bspline_curve* st_hyperbola_approximate(const St_conic* hyperbola, const St_trim_value* trim1,
                                           const St_trim_value* trim2, int32_t* span_count,
                                           double scale)
{
    if (!hyperbola) return nullptr;
    auto parameter = [hyperbola](const St_coords* p) {
        return st_hyperbola_point_parameter(hyperbola, p);
    };
    // The lambdas go through the public sampling functions, so a caller using those with the same
    // range, count and scale gets the samples this curve was built from.
    return approximate(
        pair_parameter(trim1, parameter), pair_parameter(trim2, parameter), hyperbola->first,
        span_count, scale,
        [hyperbola](double t0, double t1, double s, int32_t* n, std::vector<double>* parameters,
                    std::vector<double>* knots) {
            st_hyperbola_sampling(hyperbola, t0, t1, s, n, parameters, knots);
        },
        [hyperbola](const std::vector<double>& parameters, double s) {
            return st_hyperbola_sample_points(hyperbola, parameters, s);
        });
}

St_bspline_curve* st_parabola_approximate(const St_parabola* parabola, const St_trim_value* trim1,
                                          const St_trim_value* trim2, int32_t* span_count,
                                          double scale)
{
    if (!parabola) return nullptr;
    auto parameter = [parabola](const St_coords* p) {
        return st_parabola_point_parameter(parabola, p);
    };
    return approximate(
        pair_parameter(trim1, parameter), pair_parameter(trim2, parameter),
        parabola->focal_distance, span_count, scale,
        [parabola](double t0, double t1, double s, int32_t* n, std::vector<double>* parameters,
                   std::vector<double>* knots) {
            st_parabola_sampling(parabola, t0, t1, s, n, parameters, knots);
        },
        [parabola](const std::vector<double>& parameters, double s) {
            return st_parabola_sample_points(parabola, parameters, s);
        });
}

int st_hyperbola_sampling(const St_conic* hyperbola, double t0, double t1, double scale,
                          int32_t* span_count, std::vector<double>* parameters,
                          std::vector<double>* knots)
{
    if (!hyperbola) return 0;
    // The larger semi-axis serves as the size, which matters just when the count has to be
    // computed.
    return sampling(std::max(hyperbola->first, hyperbola->second), t0, t1, scale, span_count,
                    parameters, knots);
}

int st_parabola_sampling(const St_parabola* parabola, double t0, double t1, double scale,
                         int32_t* span_count, std::vector<double>* parameters,
                         std::vector<double>* knots)
{
    if (!parabola) return 0;
    return sampling(parabola->focal_distance, t0, t1, scale, span_count, parameters, knots);
}

std::vector<St_coords*> st_hyperbola_sample_points(const St_conic* hyperbola,
                                                   const std::vector<double>& parameters,
                                                   double scale)
{
    if (!hyperbola) return {};
    return points_at(parameters, scale, [hyperbola](double t, double out[3]) {
        st_hyperbola_eval_point(hyperbola, t, out);
    });
}

std::vector<St_coords*> st_parabola_sample_points(const St_parabola* parabola,
                                                  const std::vector<double>& parameters,
                                                  double scale)
{
    if (!parabola) return {};
    return points_at(parameters, scale, [parabola](double t, double out[3]) {
        st_parabola_eval_point(parabola, t, out);
    });
}
