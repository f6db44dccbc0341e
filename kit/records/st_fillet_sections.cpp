// Rolling-ball sections: common samples of the rails, the span count of the
// section arcs and the lofting of the arcs into a NURBS surface.
#include <algorithm>
#include <cmath>

#include "kit/records/st_constructors.h"
#include "kit/records/st_fillet_surface.h"
#include "kit/records/st_interpolation.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_polynomial.h"
#include "kit/records/st_sections.h"

namespace {

// Beyond this many samples a section loft is refused.
constexpr std::size_t kMaxSamples = 200000;
// Upper limit on the arc spans the loft accepts, whether the count was passed in or computed.
constexpr int32_t kMaxSpanCount = 1000;

// Start and end angle of one section's arc. The start may be the larger, so widths are compared
// through fabs.
struct Arc {
    double a = 0.0;
    double b = 0.0;
};

// Scales the option window by the section's own angle. With a reference of 4, a window of [1, 3]
// and an end angle of 2, the arc runs from 1 * 2 / 4 = 0.5 to 3 * 2 / 4 = 1.5.
Arc section_arc(const St_rolling_ball_section& s, const St_fillet_options& o)
{
    if (std::fabs(o.angle_reference) > 1e-8)
        return {o.window[0] * s.end_angle / o.angle_reference,
                o.window[1] * s.end_angle / o.angle_reference};
    return {0.0, s.end_angle};
}

// A rail interpolated through its samples.
St_bspline_curve* rail_curve(const St_rail_samples& s, int index)
{
    return st_interpolate_samples(s.points[index], s.parameters, s.knots, s.degree);
}

// The list may hold null entries, left by a failed interpolation, and they go through the same
// call.
void free_curves(std::vector<St_bspline_curve*>& curves)
{
    for (St_bspline_curve*& c : curves) c = st_free_bspline_curve(c);
    curves.clear();
}

bool valid_all(const St_polynomial_curve* const curves[3])
{
    for (int i = 0; i < 3; ++i)
        if (!st_polynomial_curve_is_valid(curves[i])) return false;
    return true;
}

}  // namespace

// Empties the points, parameters and knots but keeps the degree, which both sampling functions set
// again.
void St_rail_samples::release()
{
    for (auto& p : points) st_free_sample_points(p);
    parameters.clear();
    knots.clear();
}

// Degree, knots and parameters come from the first curve alone. The other two are evaluated at the
// same parameters, so equal indices in the three point lists belong together.
int st_polynomial_rails_sampling(const St_polynomial_curve* const curves[3], St_rail_samples* out)
{
    if (!out || !curves || !valid_all(curves)) return 0;
    out->release();
    if (!st_polynomial_sampling(curves[0], &out->degree, &out->knots, &out->parameters)) return 0;
    for (int i = 0; i < 3; ++i)
        out->points[i] =
            st_polynomial_curve_sample_points(1.0, out->parameters, curves[i], out->degree);
    return 1;
}

// Builds the span bounds first, then places parameters span by span, and evaluates all three
// curves at each of them. Refused input returns before the output is touched.
int st_polynomial_rails_range_sampling(const St_polynomial_curve* const curves[3], double t0,
                                       double t1, int32_t first, int32_t spans, int32_t degree,
                                       const St_polynomial_curve* breaks, St_rail_samples* out)
{
    // The last breakpoint read below is segment first + spans - 2, so the sum may reach the count
    // but not pass it: with 10 segments, first 7 and 4 spans, segments 7, 8 and 9 are read. The
    // negated comparison also refuses a NaN bound.
    if (!out || !curves || !valid_all(curves) || !st_polynomial_curve_is_valid(breaks) ||
        degree < 3 || spans < 1 || first < 0 || first + spans - 1 > breaks->count || !(t1 > t0))
        return 0;
    // Parameters and points are appended below, so a record used for an earlier sampling has to be
    // emptied first.
    out->release();
    out->degree = degree;
    std::vector<double> bounds{t0};
    // Interior bounds are segment ends: first 2 with 3 spans gives t0, the end of segment 2, the
    // end of segment 3, t1.
    for (int32_t k = 1; k < spans; ++k) bounds.push_back(breaks->segments[first + k - 1]->end);
    bounds.push_back(t1);
    out->knots = st_polynomial_range_knots(breaks, degree, t0, t1, first, spans);
    // Gives spans * (degree - 2) + 3 parameters. Degree 5 over the bounds 0, 3, 6 has 3 steps of
    // width 1 in each span and yields 0, 0.5, 1, 2, 3, 4, 5, 5.5, 6.
    const int32_t steps = degree - 2;
    for (int32_t j = 0; j < spans; ++j) {
        const double s = bounds[j];
        const double w = (bounds[j + 1] - s) / steps;
        if (j == 0) {
            out->parameters.push_back(t0);
            out->parameters.push_back(t0 + w / 2);
        }
        for (int32_t i = 1; i < steps; ++i) out->parameters.push_back(s + i * w);
        if (j + 1 < spans) {
            // An interior bound is pushed once, by the span that ends there; the next span starts
            // with its first inner step.
            out->parameters.push_back(bounds[j + 1]);
        } else {
            out->parameters.push_back(t1 - w / 2);
            out->parameters.push_back(t1);
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (double t : out->parameters) {
            St_coords* p = st_new_coords();
            st_polynomial_curve_eval_point(curves[i], t, p, curves[i]->count);
            out->points[i].push_back(p);
        }
    }
    return 1;
}

// Interpolates the rails, cuts the ball sections at the samples and asks for a span count that
// suits the largest radius together with the widest arc, even when these come from different
// sections.
int32_t st_fillet_polynomial_spans(const St_polynomial_curve* rail1,
                                   const St_polynomial_curve* rail2,
                                   const St_polynomial_curve* centre,
                                   const St_fillet_options& options)
{
    if (rail1 && rail1->count > 1000) return 2;
    const St_polynomial_curve* curves[3] = {rail1, rail2, centre};
    St_rail_samples s;
    if (!st_polynomial_rails_sampling(curves, &s)) return -1;
    std::vector<St_bspline_curve*> rails;
    for (int i = 0; i < 3; ++i) rails.push_back(rail_curve(s, i));
    // Stays at -1 if a rail or the sections fail; the loft takes a count below 1 as a request to
    // compute its own.
    int32_t count = -1;
    std::vector<St_rolling_ball_section> sections;
    double largest = 0.0;
    if (rails[0] && rails[1] && rails[2] &&
        st_rolling_ball_sections(rails[0], rails[1], rails[2], s.parameters, &sections, &largest)) {
        double radius = 0.0;
        Arc widest;
        for (const St_rolling_ball_section& section : sections) {
            radius = std::max(radius, section.circle->first);
            const Arc arc = section_arc(section, options);
            if (std::fabs(arc.b - arc.a) > std::fabs(widest.b - widest.a)) widest = arc;
        }
        st_conic_span_count(radius, widest.a, widest.b, &count);
    }
    st_free_rolling_ball_sections(&sections);
    free_curves(rails);
    s.release();
    return count;
}

// Cuts one section per parameter, turns each into an arc curve with the same number of control
// points, and lofts across them. The output must have no grid yet.
bool st_fillet_nurbs_rails_to_nurbs_surface(const std::vector<double>& parameters,
                                            const std::vector<double>& knots, int32_t degree,
                                            const St_bspline_curve* rail1,
                                            const St_bspline_curve* rail2,
                                            const St_bspline_curve* centre, int32_t span_count,
                                            St_bspline_surface* out,
                                            const St_fillet_options& options, St_fillet_ends* ends)
{
    if (!out || out->grid || parameters.size() < 2 || parameters.size() > kMaxSamples ||
        !st_nurbs_curve_is_valid(rail1))
        return false;
    std::vector<St_rolling_ball_section> sections;
    double largest = 0.0;
    if (!st_rolling_ball_sections(rail1, rail2, centre, parameters, &sections, &largest))
        return false;
    const std::size_t count = sections.size();
    // Ends: the first section from each end whose radius passes the threshold.
    if (ends) {
        for (std::size_t k = 0; k < count; ++k)
            if (sections[k].circle->first > options.radius_threshold) {
                // An end is reported only if sections were skipped there. With a threshold of 0
                // and radii 0, 0, 2, 2, 0 the start is section 2 and the end is section 3; if no
                // radius passes, neither flag is set.
                if (k > 0) {
                    ends->flags[0] = 1;
                    ends->parameters[0] = sections[k].parameter;
                }
                break;
            }
        // The test comes before the decrement, so the unsigned index visits 0 and then stops.
        for (std::size_t k = count; k-- > 0;)
            if (sections[k].circle->first > options.radius_threshold) {
                if (k + 1 < count) {
                    ends->flags[1] = 1;
                    ends->parameters[1] = sections[k].parameter;
                }
                break;
            }
    }
    double radius = 0.0;
    std::size_t widest = 0;
    for (std::size_t k = 0; k < count; ++k) {
        radius = std::max(radius, sections[k].circle->first);
        const Arc arc = section_arc(sections[k], options);
        const Arc best = section_arc(sections[widest], options);
        if (std::fabs(arc.b - arc.a) > std::fabs(best.b - best.a)) widest = k;
    }
    const Arc wide = section_arc(sections[widest], options);
    int32_t n = span_count;
    // A very long rail gets 2 spans even if the caller asked for another count.
    if (rail1->count >= 4001)
        n = 2;
    else if (n < 1)
        st_conic_span_count(radius, wide.a, wide.b, &n);
    // If even the widest arc has no width, there is nothing to model and the build fails.
    bool ok = n >= 1 && n <= kMaxSpanCount && std::fabs(wide.b - wide.a) > 0.0;
    std::vector<St_bspline_curve*> arcs;
    // The widest section serves as the model: its control point count is the one every other arc
    // has to match, and it is handed to the loft as well.
    St_bspline_curve* model =
        ok ? st_circle_arc_interpolate(sections[widest].circle, wide.a, wide.b, n) : nullptr;
    ok = model != nullptr;
    const int32_t m = ok ? model->count : 0;
    const St_NurbsCurveEvaluator on_rail1(rail1);
    for (std::size_t k = 0; ok && k < count; ++k) {
        const Arc arc = section_arc(sections[k], options);
        St_bspline_curve* curve = nullptr;
        if (std::fabs(arc.b - arc.a) < 1e-6) {
            // A vanishing arc: every control point on the first rail.
            St_coords p;
            on_rail1.eval(sections[k].parameter, &p, nullptr);
            curve = st_collapsed_section(model, p);
        } else {
            curve = st_circle_arc_interpolate(sections[k].circle, arc.a, arc.b, n);
        }
        ok = curve && curve->count == m;
        // Stored even when the check above failed, so that the common cleanup frees it.
        arcs.push_back(curve);
    }
    // Lofting: control point j of every section across the samples.
    ok = ok && st_loft_sections(arcs, parameters, knots, degree, model, out);
    if (ok) out->form = 11;
    free_curves(arcs);
    st_free_bspline_curve(model);
    st_free_rolling_ball_sections(&sections);
    return ok;
}
