// Swept surfaces by sampling: a linear extrusion within a curve range, the
// circles of revolution through a profile's points and the revolution
// approximated by non-rational B-splines.
#include <algorithm>
#include <cmath>

#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_interpolation.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_nurbs_resample.h"
#include "kit/records/st_sections.h"
#include "kit/records/st_surface_grid.h"
#include "kit/records/st_swept_surfaces.h"

namespace {

// Upper limit on the spans of one arc; a revolution that would need more fails instead of building
// a huge grid.
constexpr int32_t kMaxSpans = 1000;
constexpr double kHalfPi = 1.5707963267948966;

double norm3(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Splits an axis placement into its point a and unit direction d. Both are written only on
// success, and a direction that is too short or NaN is refused before the division.
bool unit_axis(const St_axis1_placement* axis, double a[3], double d[3])
{
    if (!axis || !axis->location || !axis->axis) return false;
    const double raw[3] = {axis->axis->x, axis->axis->y, axis->axis->z};
    const double n = norm3(raw);
    if (!(n > 1e-12)) return false;
    a[0] = axis->location->x;
    a[1] = axis->location->y;
    a[2] = axis->location->z;
    for (int c = 0; c < 3; ++c) d[c] = raw[c] / n;
    return true;
}

// Any unit vector normal to d.
void normal_to(const double d[3], double out[3])
{
    // The helper axis must not be nearly parallel to d, or the cross product would vanish and the
    // division below blow up. X serves while |d.x| < 0.9, otherwise Y. For d = (0, 0, 1) the
    // helper is X and the result (0, 1, 0).
    const double pick[3] = {std::fabs(d[0]) < 0.9 ? 1.0 : 0.0, std::fabs(d[0]) < 0.9 ? 0.0 : 1.0,
                            0.0};
    out[0] = d[1] * pick[2] - d[2] * pick[1];
    out[1] = d[2] * pick[0] - d[0] * pick[2];
    out[2] = d[0] * pick[1] - d[1] * pick[0];
    const double n = norm3(out);
    for (int c = 0; c < 3; ++c) out[c] /= n;
}

// Control points all on one line (within 1e-8 of the end chord).
bool collinear(const St_bspline_curve* c)
{
    const St_coords* p = c->points[0];
    const St_coords* q = c->points[c->count - 1];
    const double chord[3] = {q->x - p->x, q->y - p->y, q->z - p->z};
    const double length = norm3(chord);
    // Coinciding ends, as on a closed profile, give no chord to measure against, so such a curve
    // does not count as straight.
    if (!(length > 1e-12)) return false;
    for (int32_t i = 1; i + 1 < c->count; ++i) {
        const double v[3] = {c->points[i]->x - p->x, c->points[i]->y - p->y,
                             c->points[i]->z - p->z};
        const double cross[3] = {v[1] * chord[2] - v[2] * chord[1],
                                 v[2] * chord[0] - v[0] * chord[2],
                                 v[0] * chord[1] - v[1] * chord[0]};
        // The cross product's length over the chord's length is the point's distance from the
        // line. With chord (10, 0, 0) and v = (3, 0.5, 0) it is 5 / 10 = 0.5, so the curve is not
        // straight.
        if (norm3(cross) / length > 1e-8) return false;
    }
    return true;
}

// The straight profile between the curve's ends over its knot range.
void make_straight(St_bspline_curve* c)
{
    // Built as a separate curve because its ends and knots are read from c, which is overwritten
    // only at the end. The caller's pointer stays the same.
    St_bspline_curve* line = st_new_nurbs_curve();
    line->degree = 1;
    line->count = 2;
    line->points = st_new_ptr_array<St_coords>(2);
    line->points[0] = st_dup_coords(c->points[0]);
    line->points[1] = st_dup_coords(c->points[c->count - 1]);
    line->weights = st_new_value_array<double>(2);
    line->weights[0] = line->weights[1] = 1.0;
    line->knot_count = 2;
    line->knots = st_new_value_array<double>(2);
    line->knots[0] = c->knots[0];
    line->knots[1] = c->knots[c->knot_count - 1];
    line->multiplicities = st_new_value_array<int32_t>(2);
    // Degree 1 with two points needs 2 + 1 + 1 = 4 knots, hence each end knot counts twice.
    line->multiplicities[0] = line->multiplicities[1] = 2;
    st_copy_nurbs_curve(c, line);
    st_free_bspline_curve(line);
}

void free_curves(std::vector<St_bspline_curve*>& curves)
{
    for (St_bspline_curve*& c : curves) c = st_free_bspline_curve(c);
    curves.clear();
}

}  // namespace

// Two copies of the curve's control points, one shifted by the extrusion vector, form a surface of
// degree 1 in v. The curve is converted and checked before out is touched.
int st_linear_extrusion_to_nurbs_surface(const double* range,
                                         const St_linear_extrusion_surface* extrusion,
                                         St_bspline_surface* out)
{
    if (!extrusion || !out || !extrusion->extrusion_axis ||
        !extrusion->extrusion_axis->orientation || !extrusion->swept_curve)
        return 0;
    int32_t spans = -1;
    St_bspline_curve* curve = st_curve_to_bspline_ex(extrusion->swept_curve, &spans, 1.0);
    if (!st_nurbs_curve_is_valid(curve)) {
        st_free_bspline_curve(curve);
        return 0;
    }
    if (range) {
        St_bspline_curve* cut = st_nurbs_curve_cut_range(curve, range[0], range[1]);
        // The cut is a separate curve, so the full one is released when it is replaced. If no cut
        // comes back, the full curve stays in use.
        if (cut) {
            st_free_bspline_curve(curve);
            curve = cut;
        }
    }
    const St_cartesian_point* o = extrusion->extrusion_axis->orientation;
    double e[3] = {o->x, o->y, o->z};
    const double n = norm3(e);
    // Normalising first makes the result independent of the stored length: (0, 3, 4) with
    // magnitude 10 has n = 5 and becomes (0, 6, 8).
    if (n > 1e-12)
        for (double& c : e) c = c / n * extrusion->extrusion_axis->magnitude;
    // The first grid index runs along the curve, the second is 0 for the curve itself and 1 for
    // its shifted copy.
    const bool ok = st_nurbs_surface_alloc(out, curve->count, 2);
    if (ok) {
        out->u_degree = curve->degree;
        out->v_degree = 1;
        st_nurbs_surface_set_knots(out, true, curve->knots, curve->multiplicities,
                                   curve->knot_count);
        const double v_knots[2] = {0.0, 1.0};
        const int32_t v_mults[2] = {2, 2};
        st_nurbs_surface_set_knots(out, false, v_knots, v_mults, 2);
        for (int32_t i = 0; i < curve->count; ++i) {
            const St_coords* p = curve->points[i];
            st_copy_coords(out->grid[i][0], p);
            st_copy_coords(out->grid[i][1], p);
            out->grid[i][1]->x += e[0];
            out->grid[i][1]->y += e[1];
            out->grid[i][1]->z += e[2];
            // Equal weights in both rows make the far edge an exact translate of a rational curve.
            // A curve without weights counts as weight 1 throughout.
            out->weights[i][0] = out->weights[i][1] = curve->weights ? curve->weights[i] : 1.0;
        }
    }
    // Released on success and failure alike; the grid holds its own copies of the points.
    st_free_bspline_curve(curve);
    return ok ? 1 : 0;
}

// Projects each profile point onto the axis and builds the circle it travels on. Circles are
// appended to what the vector already holds, and after a failure midway those already made stay
// there, so the caller must free them in either case.
int st_revolution_circles(const St_bspline_curve* profile, std::vector<St_conic*>* circles,
                          const St_revolution_surface* revolution,
                          const std::vector<double>& parameters)
{
    if (!circles) return 0;
    double a[3], d[3];
    const St_NurbsCurveEvaluator evaluator(profile);
    if (!revolution || !unit_axis(revolution->axis, a, d) || !evaluator.valid()) return 0;
    for (double t : parameters) {
        St_coords p;
        if (evaluator.eval(t, &p, nullptr) != 0) return 0;
        const double v[3] = {p.x - a[0], p.y - a[1], p.z - a[2]};
        // Signed distance along the axis to the foot of the perpendicular. For the Z axis through
        // the origin and p = (3, 4, 7) it is 7, which gives the foot (0, 0, 7), radius 5 and x =
        // (0.6, 0.8, 0).
        const double along = v[0] * d[0] + v[1] * d[1] + v[2] * d[2];
        const double f[3] = {a[0] + along * d[0], a[1] + along * d[1], a[2] + along * d[2]};
        double x[3] = {p.x - f[0], p.y - f[1], p.z - f[2]};
        const double radius = norm3(x);
        // A point on the axis has no direction of its own: any normal does.
        if (radius > 1e-12)
            for (double& c : x) c /= radius;
        else
            normal_to(d, x);
        // With x pointing at the profile point, angle 0 on each circle is that point, so all
        // circles measure their angles from the profile.
        circles->push_back(st_new_circle_from_frame(f, x, d, radius));
    }
    return 1;
}

// Samples the profile, turns each sample into a circle, interpolates an arc on each circle and
// lofts the arcs into out. After the profile check a failure only clears ok, so every path reaches
// the one cleanup at the end. A record that already has a grid is refused.
int st_swept_surface_to_bspline_range(const St_revolution_surface* revolution,
                                      St_bspline_surface* out, double a, double b,
                                      const double* box)
{
    if (!revolution || !out || out->grid || !revolution->swept_curve) return 0;
    // Only the second pair of the box is used, and it overrides a and b; the profile is always
    // taken over its whole range.
    if (box) {
        a = box[2];
        b = box[3];
    }
    int32_t spans = -1;
    St_bspline_curve* profile = st_curve_to_bspline_ex(revolution->swept_curve, &spans, 1.0);
    if (!st_nurbs_curve_is_valid(profile) || profile->count < 2) {
        st_free_bspline_curve(profile);
        return 0;
    }
    // A straight profile with surplus control points is cut down to its two ends before sampling,
    // which would otherwise carry the extra points along.
    if (revolution->swept_curve->kind == 126 && profile->count > 2 && collinear(profile))
        make_straight(profile);
    // One set of parameters, knots and degree p serves the profile interpolation, the circles and
    // the loft, so circle k, arc k and parameter k belong together.
    std::vector<double> parameters, knots;
    int32_t p = 0;
    St_bspline_curve* sampled = nullptr;
    if (st_nurbs_curve_sampling(profile, 1, &parameters, &knots, &p)) {
        std::vector<St_coords*> points = st_nurbs_curve_points_at(profile, parameters);
        sampled = st_interpolate_samples(points, parameters, knots, p);
        st_free_sample_points(points);
    }
    st_free_bspline_curve(profile);
    std::vector<St_conic*> circles;
    bool ok = sampled && st_revolution_circles(sampled, &circles, revolution, parameters) &&
              !circles.empty();
    int32_t n = -1;
    // The count is taken once, from the first circle, and reused for all arcs, because the loft
    // needs sections with equal numbers of points. The emptiness check above must come first, as
    // circles[0] is read here.
    if (ok) st_conic_span_count(circles[0]->first, a, b, &n);
    ok = ok && n >= 1 && n <= kMaxSpans;
    std::vector<St_bspline_curve*> arcs;
    // Angles closer than 1e-6 count as one. The first arc is then built over one radian, which
    // gives the collapsed sections a proper arc to take their layout from.
    const bool flat = std::fabs(b - a) < 1e-6;
    // An empty angle range: every arc is its profile point repeated.
    const double b_used = flat ? a + 1.0 : b;
    St_bspline_curve* first = ok ? st_circle_arc_interpolate(circles[0], a, b_used, n) : nullptr;
    ok = first != nullptr;
    const int32_t m = ok ? first->count : 0;
    for (std::size_t k = 0; ok && k < circles.size(); ++k) {
        St_bspline_curve* arc = nullptr;
        if (flat) {
            St_coords q;
            st_nurbs_curve_eval_point_derivative(sampled, parameters[k], &q, nullptr);
            arc = st_collapsed_section(first, q);
        } else {
            arc = st_circle_arc_interpolate(circles[k], a, b, n);
        }
        // The arc is stored even when this check fails, so that free_curves releases it with the
        // others.
        ok = arc && arc->count == m;
        arcs.push_back(arc);
    }
    ok = ok && st_loft_sections(arcs, parameters, knots, p, first, out);
    free_curves(arcs);
    st_free_bspline_curve(first);
    st_free_bspline_curve(sampled);
    for (St_conic*& c : circles) c = st_free_conic(c);
    return ok ? 1 : 0;
}

namespace {

// Requires a complete placement and an empty revolution record, and returns unit X and Z
// directions. Both callers run it before their first write, which is what leaves the record
// unchanged on failure.
bool usable_frame(const St_elementary_surface* q, const St_revolution_surface* out, double x[3],
                  double z[3])
{
    if (!q || !out || out->axis || out->swept_curve || !q->position) return false;
    const St_axis2_placement_3d* p = q->position;
    if (!p->location || !p->axis || !p->ref_direction) return false;
    const double rx[3] = {p->ref_direction->x, p->ref_direction->y, p->ref_direction->z};
    const double rz[3] = {p->axis->x, p->axis->y, p->axis->z};
    const double nx = norm3(rx), nz = norm3(rz);
    if (!(nx > 1e-12) || !(nz > 1e-12)) return false;
    for (int c = 0; c < 3; ++c) {
        x[c] = rx[c] / nx;
        z[c] = rz[c] / nz;
    }
    return true;
}

void cross3(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

bool st_sphere_as_revolution(const St_elementary_surface* sphere, St_revolution_surface* out)
{
    double x[3], z[3];
    if (!usable_frame(sphere, out, x, z)) return false;
    const St_axis2_placement_3d* p = sphere->position;
    out->axis = st_make<St_axis1_placement>();
    // Location and axis are retained, not copied: a change made to them through the revolution
    // would show in the sphere as well.
    out->axis->location = st_retain_coords(p->location);
    out->axis->axis = st_retain(p->axis);
    double normal[3];
    // The order x cross z matters: it makes the circle's second direction +Z, so growing angles
    // climb from south to north. For X = (1, 0, 0) and Z = (0, 0, 1) the normal is (0, -1, 0), and
    // normal cross X gives (0, 0, 1).
    cross3(x, z, normal);
    auto* frame = st_make<St_axis2_placement_3d>();
    frame->location = st_retain_coords(p->location);
    // A unit copy: a stored direction need not be unit, the circle needs one.
    frame->ref_direction = st_new_cartesian_point_xyz(x[0], x[1], x[2]);
    frame->axis = st_new_cartesian_point_xyz(normal[0], normal[1], normal[2]);
    auto* select = st_make<St_kind_select>();
    select->kind = 13;
    select->item = frame;
    St_conic* circle = st_new_circle();
    circle->position = select;
    circle->first = sphere->radius;
    const double r = sphere->radius;
    const St_coords* o = p->location;
    auto* trimmed = st_new_trimmed_curve();
    trimmed->basis_curve = st_new_curve_entity();
    trimmed->basis_curve->kind = 111;
    trimmed->basis_curve->item = circle;
    // Each trim end is stored both as a point and as an angle, and the two must agree. For radius
    // 2 at the origin with Z up, -pi/2 goes with (0, 0, -2) and +pi/2 with (0, 0, 2).
    trimmed->trim1[0].set_point(
        st_new_coords_xyz(o->x - r * z[0], o->y - r * z[1], o->z - r * z[2]));
    trimmed->trim1[1].set_parameter(-kHalfPi);
    trimmed->trim2[0].set_point(
        st_new_coords_xyz(o->x + r * z[0], o->y + r * z[1], o->z + r * z[2]));
    trimmed->trim2[1].set_parameter(kHalfPi);
    trimmed->sense = 1;
    trimmed->value = 1;
    out->swept_curve = st_new_curve_entity();
    out->swept_curve->kind = 130;
    out->swept_curve->item = trimmed;
    return true;
}

bool st_torus_as_revolution(const St_elementary_surface* torus, St_revolution_surface* out)
{
    double x[3], z[3];
    if (!usable_frame(torus, out, x, z)) return false;
    const St_axis2_placement_3d* p = torus->position;
    out->axis = st_make<St_axis1_placement>();
    // Unlike the sphere, the torus shares nothing with the result: the location is duplicated and
    // the axis is a new unit direction.
    out->axis->location = st_dup_coords(p->location);
    out->axis->axis = st_new_cartesian_point_xyz(z[0], z[1], z[2]);
    const double R = torus->radius;
    // Centre of the minor circle, at distance R from the axis. With R = 5, minor radius 1 and X =
    // (1, 0, 0) at the origin it is (5, 0, 0), and the circle's angle 0 lies at (6, 0, 0).
    const double centre[3] = {p->location->x + R * x[0], p->location->y + R * x[1],
                              p->location->z + R * x[2]};
    double normal[3];
    cross3(z, x, normal);
    out->swept_curve = st_new_curve_entity();
    out->swept_curve->kind = 111;
    out->swept_curve->item = st_new_circle_from_frame(centre, x, normal, torus->second);
    return true;
}
