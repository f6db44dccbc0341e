// Projection of points onto NURBS surface records and tangent splines.
#include "kit/records/st_projection.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/records/st_constructors.h"
#include "kit/records/st_surface_grid.h"

namespace {

double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// True only when the closed direction's end knot has a multiplicity below the degree. For degree 3
// an end multiplicity of 1 counts as a seam; one of 4 does not, and the surface is then evaluated
// directly at its end.
bool is_seam(const St_bspline_surface* s, double u)
{
    if (s->u_closed != 1 || s->u_knot_count < 2) return false;
    const int32_t last = s->u_knot_count - 1;
    return (std::fabs(u - s->u_knots[0]) < 1e-8 && s->u_multiplicities[0] < s->u_degree) ||
           (std::fabs(u - s->u_knots[last]) < 1e-8 && s->u_multiplicities[last] < s->u_degree);
}

// The distinct knot reached by counting `index` down through the
// multiplicities.
double start_knot(const double* knots, const int32_t* mults, int32_t count, int32_t index)
{
    // With knots 0, 1, 2, 3, multiplicities 4, 1, 1, 4 and index 5, the count goes 5, 1, 0 and
    // stops at knot 1.
    int32_t left = index;
    for (int32_t k = 0; k < count; ++k) {
        left -= mults[k];
        if (left <= 0) return knots[k];
    }
    // Reached when the index exceeds the sum of the multiplicities: the start of the last span, or
    // the sole knot if there is one.
    return knots[std::max(0, count - 2)];
}

// (du, dv) from the normal equations of Su, Sv with right-hand side (a, b).
void solve2(const double su[3], const double sv[3], double a, double b, double* x, double* y)
{
    // The unknowns solve e x + f y = a and f x + g y = b, by Cramer's rule. With e = g = 2, f = 1
    // and a = b = 3 the determinant is 3 and both results are 1.
    const double e = dot3(su, su);
    const double f = dot3(su, sv);
    const double g = dot3(sv, sv);
    // Nearly perpendicular tangents decouple the two equations, so each is a plain division. A
    // zero tangent gives a zero component instead of a division by zero.
    if (std::fabs(f) < 1e-8) {
        *x = e != 0.0 ? a / e : 0.0;
        *y = g != 0.0 ? b / g : 0.0;
        return;
    }
    const double det = e * g - f * f;
    *x = det != 0.0 ? (a * g - b * f) / det : 0.0;
    *y = det != 0.0 ? (b * e - a * f) / det : 0.0;
}

// Newton steps from the nearest control point; false when the point does
// not settle.
int eval_derivs(const St_NurbsSurfaceEvaluator& evaluator, const St_bspline_surface* surface,
                double* u, double* v, double point[3], double du[3], double dv[3]);

// Each step uses first derivatives only: the point's offset from the surface is resolved along the
// two tangents, and the parameters move by the result. The outputs are written only when true is
// returned.
bool project(const St_NurbsSurfaceEvaluator& evaluator, const St_bspline_surface* s,
             const double p[3], double* u_out, double* v_out)
{
    // The sum of absolute differences is enough here, as it only picks a starting control point
    // and needs no square root.
    double best = 1e300;
    int32_t bi = 0;
    int32_t bj = 0;
    for (int32_t i = 0; i < s->u_count; ++i)
        for (int32_t j = 0; s->grid[i] && j < s->v_count; ++j) {
            const St_coords* q = s->grid[i][j];
            if (!q) continue;
            const double d =
                std::fabs(q->x - p[0]) + std::fabs(q->y - p[1]) + std::fabs(q->z - p[2]);
            if (d < best) {
                best = d;
                bi = i;
                bj = j;
            }
        }
    double u0 = s->u_knots[0];
    double u1 = s->u_knots[s->u_knot_count - 1];
    double v0 = s->v_knots[0];
    double v1 = s->v_knots[s->v_knot_count - 1];
    // Control point i acts over the knots i to i + degree + 1, so the start is taken near the
    // middle of that stretch; for degree 3 the offset is 2. Clamping keeps the guess inside the
    // knot range.
    double u = std::clamp(
        start_knot(s->u_knots, s->u_multiplicities, s->u_knot_count, bi + (s->u_degree + 1) / 2),
        u0, u1);
    double v = std::clamp(
        start_knot(s->v_knots, s->v_multiplicities, s->v_knot_count, bj + (s->v_degree + 1) / 2),
        v0, v1);
    double previous[2] = {1e300, 1e300};
    int steps = 0;
    int restarts = 0;
    // Bounded: 10 steps a round, at most 100 rounds.
    for (int total = 0; total < 1100; ++total) {
        double q[3], su[3], sv[3];
        if (eval_derivs(evaluator, s, &u, &v, q, su, sv) != 0) return false;
        const double r[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
        double du = 0.0;
        double dv = 0.0;
        // The dot products are squared lengths, so the limit means a tangent shorter than 1e-8.
        // Such a tangent can't give a usable step, so this is handled before `solve2`.
        if (dot3(su, su) < 1e-16 || dot3(sv, sv) < 1e-16) {
            // A degenerate boundary: step off it.
            double& w = dot3(su, su) < 1e-16 ? v : u;
            // When Su vanishes, a whole u line has collapsed to a point at this v, so it is v that
            // must move, and the other way round for Sv. The references let one block serve both
            // cases.
            double& lo = dot3(su, su) < 1e-16 ? v0 : u0;
            double& hi = dot3(su, su) < 1e-16 ? v1 : u1;
            if (std::fabs(w - lo) < 1e-8) {
                w += 0.001;
                // The limit moves along with the parameter, so the clamping further down can't put
                // it back on the collapsed boundary.
                lo += 0.001;
            } else if (std::fabs(w - hi) < 1e-8) {
                w -= 0.001;
                hi -= 0.001;
            } else {
                // A vanishing tangent away from both ends is not a collapsed boundary, and the
                // projection is given up.
                return false;
            }
            continue;
        }
        // At the foot of the perpendicular the offset `r` is at right angles to both tangents, so
        // both right-hand sides and hence the step become zero.
        solve2(su, sv, dot3(r, su), dot3(r, sv), &du, &dv);
        // Tested before the step is added, so the returned parameters are those at which the
        // surface was just evaluated.
        if (std::fabs(du) < 1e-6 && std::fabs(dv) < 1e-6) {
            *u_out = u;
            *v_out = v;
            return true;
        }
        // After ten steps there are three ways on: a step that repeats itself is accepted, a step
        // smaller in both directions earns another round, and anything else fails. The same step
        // returns, for example, when the foot lies beyond an edge and clamping holds the parameter
        // there.
        if (++steps > 10) {
            if (std::fabs(du - previous[0]) < 1e-8 && std::fabs(dv - previous[1]) < 1e-8) {
                *u_out = u;
                *v_out = v;
                return true;
            }
            if (std::fabs(du) < std::fabs(previous[0]) && std::fabs(dv) < std::fabs(previous[1]) &&
                restarts < 100) {
                ++restarts;
                steps = 0;
            } else {
                return false;
            }
        }
        // The step is remembered as solved, before wrapping or clamping; the repeat test above
        // relies on that.
        previous[0] = du;
        previous[1] = dv;
        u += du;
        v += dv;
        const double period = u1 - u0;
        // A closed surface wraps u by its period: on the range 0 to 4, 4.5 becomes 0.5, while 4
        // itself stays. Only u can wrap; v is clamped in both cases.
        if (s->u_closed == 1 && period > 0.0) {
            while (u < u0) u += period;
            while (u > u1) u -= period;
        } else {
            u = std::clamp(u, u0, u1);
        }
        v = std::clamp(v, v0, v1);
    }
    return false;
}

// The point and its partial derivatives; on the seam of a closed surface
// the two sides are averaged.
int eval_derivs(const St_NurbsSurfaceEvaluator& evaluator, const St_bspline_surface* surface,
                double* u, double* v, double point[3], double du[3], double dv[3])
{
    if (!surface || !u || !v || !point || !du || !dv || !surface->u_knots ||
        surface->u_knot_count < 2 || !surface->u_multiplicities)
        return 1;
    // On the seam the surface is sampled 0.0001 inside each end and the two results are averaged.
    // Local copies of the parameters are passed, so the caller's `u` and `v` keep their values in
    // this branch.
    if (is_seam(surface, *u)) {
        double ua = surface->u_knots[0] + 0.0001;
        double ub = surface->u_knots[surface->u_knot_count - 1] - 0.0001;
        double va = *v;
        double vb = *v;
        double p2[3], du2[3], dv2[3];
        if (evaluator.point_derivatives(&ua, &va, point, du, dv) != 0) return 1;
        if (evaluator.point_derivatives(&ub, &vb, p2, du2, dv2) != 0) return 1;
        for (int k = 0; k < 3; ++k) {
            point[k] = (point[k] + p2[k]) / 2;
            du[k] = (du[k] + du2[k]) / 2;
            dv[k] = (dv[k] + dv2[k]) / 2;
        }
        return 0;
    }
    return evaluator.point_derivatives(u, v, point, du, dv);
}

}  // namespace

int st_nurbs_surface_eval_derivs(const St_bspline_surface* surface, double* u, double* v,
                                 double point[3], double du[3], double dv[3])
{
    return eval_derivs(St_NurbsSurfaceEvaluator(surface), surface, u, v, point, du, dv);
}

St_point_samples* st_points_to_surface_parameters(const St_point_samples* table,
                                                  const St_bspline_surface* surface)
{
    if (!table || !surface || !surface->grid || !surface->u_knots || !surface->v_knots ||
        surface->u_knot_count < 2 || surface->v_knot_count < 2 || !surface->u_multiplicities ||
        !surface->v_multiplicities)
        return nullptr;
    St_point_samples* out = st_new_point_samples(2, table->count, false);
    if (!out) return nullptr;
    out->spare = table->spare;
    // Index of the next free output slot. It falls behind `i` whenever a point is missing or
    // doesn't project, so output entries need not line up with input entries.
    int32_t stored = 0;
    const double u0 = surface->u_knots[0];
    const double u1 = surface->u_knots[surface->u_knot_count - 1];
    // Built once and shared by all points of the table, whereas `st_nurbs_surface_eval_derivs`
    // builds one per call.
    const St_NurbsSurfaceEvaluator evaluator(surface);
    for (int32_t i = 0; i < table->count && table->points; ++i) {
        const St_coords* p = table->points[i];
        if (!p) continue;
        const double xyz[3] = {p->x, p->y, p->z};
        double u = 0.0;
        double v = 0.0;
        if (!project(evaluator, surface, xyz, &u, &v)) continue;
        double q[3], su[3], sv[3];
        // Copies, because the evaluation takes its parameters by pointer and may change them; the
        // stored pair stays the one the projection found.
        double uu = u;
        double vv = v;
        eval_derivs(evaluator, surface, &uu, &vv, q, su, sv);
        double tu = 0.0;
        double tv = 0.0;
        if (table->values && table->values[i]) {
            const double t[3] = {table->values[i]->x, table->values[i]->y, table->values[i]->z};
            // Finds the (du, dv) whose combination of Su and Sv comes closest to the given
            // tangent; a part along the surface normal drops out. Without a tangent the pair stays
            // 0, 0.
            solve2(su, sv, dot3(t, su), dot3(t, sv), &tu, &tv);
        }
        // Both ends of a closed u range are the same place, so neither value is preferred. The
        // swap must come after the derivatives, which need the real parameter.
        if (surface->u_closed == 1 && (std::fabs(u - u0) < 1e-8 || std::fabs(u - u1) < 1e-8))
            u = kStSeamParameter;
        St_coords* c = st_new_coords_xyz(u, v, 0.0);
        // The entries stored so far are still returned when a point can't be created.
        if (!c) break;
        c->dimension = 2;
        out->points[stored] = c;
        out->values[stored] = st_new_cartesian_point_xyz(tu, tv, 0.0);
        ++stored;
    }
    // The spare slots keep their place after the stored entries.
    out->count = stored;
    return out;
}

St_coords* st_tangent_lines_intersection(const St_coords* a, const St_coords* b,
                                         const St_cartesian_point* da, const St_cartesian_point* db)
{
    if (!a || !b || !da || !db) return nullptr;
    const double d[2] = {b->x - a->x, b->y - a->y};
    auto cross = [](double x1, double y1, double x2, double y2) { return x1 * y2 - y1 * x2; };
    St_coords* out = nullptr;
    // Tested before the parallel case, so samples on a straight line with tangents along it give a
    // mid-point and not null. Coincident points and zero tangents end up here too, as their cross
    // products vanish.
    if (std::fabs(cross(db->x, db->y, d[0], d[1])) < 1e-8 ||
        std::fabs(cross(da->x, da->y, d[0], d[1])) < 1e-8) {
        out = st_new_coords_xyz((a->x + b->x) / 2, (a->y + b->y) / 2, 0.0);
    } else {
        const double den = cross(da->x, da->y, db->x, db->y);
        if (std::fabs(den) < 1e-8) return nullptr;
        // For A = (0, 0), dA = (1, 0), B = (2, 2), dB = (0, 1): s = 2 / 1, giving (2, 0). The sign
        // of s is not restricted, so the crossing may lie behind A.
        const double s = cross(d[0], d[1], db->x, db->y) / den;
        out = st_new_coords_xyz(a->x + s * da->x, a->y + s * da->y, 0.0);
    }
    if (out) out->dimension = 2;
    return out;
}

// The control polygon is the first sample, the crossing of the tangents for each pair of
// neighbours, and the last sample: n samples give n + 1 control points. Null when a pair of
// tangents has no usable crossing.
St_bspline_curve* st_tangent_points_to_quadratic_bspline(const St_point_samples* table)
{
    if (!table || table->dimension != 2 || table->count < 2 || !table->points || !table->values)
        return nullptr;
    const int32_t n = table->count;
    for (int32_t i = 0; i < n; ++i)
        if (!table->points[i] || !table->values[i]) return nullptr;
    // Until the curve record exists, this vector holds the control points, and each early return
    // below must release them.
    std::vector<St_coords*> points{st_dup_coords(table->points[0])};
    for (int32_t i = 0; i + 1 < n; ++i) {
        St_coords* q = st_tangent_lines_intersection(table->points[i], table->points[i + 1],
                                                     table->values[i], table->values[i + 1]);
        if (!q) {
            for (St_coords*& p : points) p = st_release_coords(p);
            return nullptr;
        }
        points.push_back(q);
    }
    points.push_back(st_dup_coords(table->points[n - 1]));
    // The length of the first span is free, as only the ratios of later spans to it shape the
    // curve.
    std::vector<double> knots{0.0, 0.1};
    auto planar = [](const St_coords* a, const St_coords* b) {
        return std::hypot(a->x - b->x, a->y - b->y);
    };
    // The spline meets sample P_{j-1} at knot k_{j-1}, which divides the leg
    // Q_{j-1} Q_j in the ratio of the neighbouring knot spans.
    for (int32_t j = 2; j <= n - 1; ++j) {
        const St_coords* p = table->points[j - 1];
        const double before = planar(points[static_cast<size_t>(j - 1)], p);
        const double after = planar(p, points[static_cast<size_t>(j)]);
        // If the sample lies 1 from the control point before it and 2 from the one after, a span
        // of 0.1 is followed by one of 0.2, so the next knot is 0.3. A zero leg before the sample
        // repeats the previous span length.
        const double ratio = before > 0.0 ? after / before : 1.0;
        const size_t k = knots.size();
        knots.push_back(knots[k - 1] + (knots[k - 1] - knots[k - 2]) * ratio);
    }
    if (n == 2) knots.resize(2);
    St_bspline_curve* curve = st_new_bspline_curve_knots();
    if (!curve) {
        for (St_coords*& p : points) p = st_release_coords(p);
        return nullptr;
    }
    curve->degree = 2;
    curve->count = static_cast<int32_t>(points.size());
    curve->points = st_new_ptr_array<St_coords>(curve->count);
    // The pointers themselves move into the curve, which holds the points from here on; they must
    // not be released through the vector any more.
    for (int32_t i = 0; i < curve->count; ++i) curve->points[i] = points[static_cast<size_t>(i)];
    curve->knot_count = static_cast<int32_t>(knots.size());
    curve->knots = st_dup_values(knots.data(), curve->knot_count);
    // Simple interior knots keep the direction continuous at the samples, and triple end knots
    // make the curve start and end on the first and last sample. Four samples give 3, 1, 1, 3: the
    // sum 8 equals 5 points + degree 2 + 1.
    std::vector<int32_t> mults(knots.size(), 1);
    mults.front() = 3;
    mults.back() = 3;
    curve->multiplicities = st_dup_values(mults.data(), curve->knot_count);
    return curve;
}
