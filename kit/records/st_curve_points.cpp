// Curve queries, sampling and the circle and ellipse arcs as polylines.
#include "kit/records/st_curve_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "kit/model/kit_read_options.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_vector.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Upper limit on the points of a refined polyline; it stops the splitting loops even where the
// curve never passes the flatness test.
constexpr int32_t kMaxPoints = 5000;
constexpr int kMaxDepth = 64;

// The curve a wrapper holds, followed to the end (bounded).
const St_curve_entity* unwrap(const St_curve_entity* curve)
{
    // Each pass goes one holder further in and stops at the first kind that holds no other curve.
    // A null held curve gives null; after 64 steps the curve reached is returned whatever its
    // kind, provided it has an item.
    for (int depth = 0; curve && curve->item && depth < kMaxDepth; ++depth) {
        switch (curve->kind) {
            case 119: {
                const auto* pair = static_cast<const St_kind119*>(curve->item);
                // The second curve is chosen by its pointer alone here, whereas
                // st_curve_pair_choice also wants its kind to be other than 0.
                curve = pair->second ? pair->second : pair->first;
                break;
            }
            case 130:
                curve = static_cast<const St_trimmed_curve*>(curve->item)->basis_curve;
                break;
            case 150:
                curve = static_cast<const St_curve_replica*>(curve->item)->parent;
                break;
            case 180:
            case 181:
                curve = static_cast<const St_offset_curve*>(curve->item)->basis_curve;
                break;
            default:
                return curve;
        }
    }
    return curve && curve->item ? curve : nullptr;
}

int32_t option_count(bool sample, int32_t fallback)
{
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    if (!current || !*current) return fallback;
    const int32_t n = sample ? (*current)->curveSampleCount : (*current)->approximationCount;
    // Callers divide by n - 1, so a count of 1 or less must not get through. With a fallback of
    // 50, an option of 1 gives 50 and an option of 250000 gives 100000.
    return n > 1 ? std::min(n, 100000) : fallback;
}

// The polyline takes the points; what it held is released.
void set_points(St_polyline* polyline, std::vector<St_coords*>& points)
{
    // The old points are released with the old count, so this has to come before count changes.
    // Empty input then leaves an empty polyline.
    polyline->points = st_free_ptr_array(polyline->points, polyline->count, st_release_coords);
    polyline->count = 0;
    if (points.empty()) return;
    const int32_t n = static_cast<int32_t>(points.size());
    polyline->points = st_new_ptr_array<St_coords>(n);
    if (!polyline->points) {
        // Without an array the polyline cannot take the points, and the caller has given them up,
        // so they are released here.
        for (St_coords*& p : points) p = st_release_coords(p);
        points.clear();
        return;
    }
    // Only pointers move; clearing the vector afterwards destroys no point, and the polyline is
    // then the one owner.
    for (int32_t i = 0; i < n; ++i) polyline->points[i] = points[static_cast<size_t>(i)];
    polyline->count = n;
    points.clear();
}

// Gives a new point that the caller owns, or null when the evaluation answers anything but 0.
St_coords* eval(const St_curve_entity* curve, double t)
{
    St_coords* p = st_new_coords();
    if (p && st_curve_eval_point(curve, t, p) != 0) p = st_release_coords(p);
    return p;
}

double dist(const St_coords* a, const St_coords* b)
{
    return std::sqrt((a->x - b->x) * (a->x - b->x) + (a->y - b->y) * (a->y - b->y) +
                     (a->z - b->z) * (a->z - b->z));
}

}  // namespace

int32_t st_curve_sample_count() { return option_count(true, 50); }
int32_t st_curve_approximation_count() { return option_count(false, 10); }

int st_curve_degree(const St_curve_entity* curve)
{
    // The degree is that of the innermost curve, so an offset of a polyline answers 1. Kinds
    // without a degree, such as circles, answer 0, as does a reference that holds nothing.
    curve = unwrap(curve);
    if (!curve) return 0;
    switch (curve->kind) {
        case 100:
        case 101:
            return 1;
        case 121:
        case 122:
        case 123:
        case 124:
        case 125:
        case 126:
            return static_cast<const St_bspline_curve*>(curve->item)->degree;
        case 127:
            return static_cast<const St_bspline_curve_select*>(curve->item)->degree;
        default:
            return 0;
    }
}

namespace {

// The control points of a curve and their count; false for other kinds.
bool control_points(const St_curve_entity* curve, St_coords* const** points, int32_t* count,
                    St_coords* line_points[2])
{
    switch (curve->kind) {
        case 100: {
            const auto* line = static_cast<const St_line*>(curve->item);
            // A line has no point array, so its two ends are put in the caller's array, which must
            // live as long as points is used. The pointers are borrowed in each case; no point is
            // copied here.
            line_points[0] = line->start;
            line_points[1] = line->end;
            *points = line_points;
            *count = 2;
            return true;
        }
        case 101: {
            const auto* p = static_cast<const St_polyline*>(curve->item);
            *points = p->points;
            *count = p->points ? p->count : 0;
            return true;
        }
        case 121:
        case 122:
        case 123:
        case 124:
        case 125:
        case 126: {
            const auto* c = static_cast<const St_bspline_curve*>(curve->item);
            *points = c->points;
            *count = c->points ? c->count : 0;
            return true;
        }
        case 127: {
            const auto* c = static_cast<const St_bspline_curve_select*>(curve->item);
            *points = c->points;
            *count = c->points ? c->count : 0;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

int st_curve_control_point_count(const St_curve_entity* curve)
{
    curve = unwrap(curve);
    if (!curve) return 0;
    St_coords* const* points = nullptr;
    St_coords* line[2] = {};
    int32_t count = 0;
    return control_points(curve, &points, &count, line) ? count : 0;
}

int st_curve_control_point(const St_curve_entity* curve, int index, St_coords* out)
{
    // The null test has to come before unwrap, which also gives null for a reference that holds
    // nothing; that case answers -2 instead.
    if (!curve || !out) return -3;
    curve = unwrap(curve);
    if (!curve) return -2;
    St_coords* const* points = nullptr;
    St_coords* line[2] = {};
    int32_t count = 0;
    if (!control_points(curve, &points, &count, line)) return -2;
    // A null entry within the range answers like an index outside it, and out is left as it was.
    if (index < 0 || index >= count || !points[index]) return -1;
    st_copy_coords(out, points[index]);
    return 0;
}

// Tests the weights against 1, not against each other: weights that are all 2 count as rational,
// while differences from 1 of up to 1e-10 do not.
bool st_nurbs_is_rational(const St_bspline_curve* curve)
{
    if (!curve || !curve->weights) return false;
    for (int32_t i = 0; i < curve->count; ++i)
        if (std::fabs(curve->weights[i] - 1.0) > 1e-10) return true;
    return false;
}

// Measures how far Q is from the middle of AB in space. For A (0,0,0), B (2,0,0) and Q (1,0.5,0)
// the distance is 0.5, so a tolerance of 0.5 still passes.
bool st_midpoint_near(const St_coords* a, const St_coords* b, const St_coords* q, double tolerance)
{
    St_coords m;
    m.x = (a->x + b->x) / 2;
    m.y = (a->y + b->y) / 2;
    m.z = (a->z + b->z) / 2;
    return dist(&m, q) <= tolerance;
}

bool st_chord_sagitta_ok(const St_coords* a, const St_coords* b, const St_coords* q)
{
    const double mx = (a->x + b->x) / 2;
    const double my = (a->y + b->y) / 2;
    // Half the chord is compared with the distance from its middle to Q. For A (0,0) and B (4,0)
    // the half chord is 2: Q (2,1) passes, Q (2,3) does not, and a point exactly on the circle
    // passes.
    return !(std::hypot(mx - b->x, my - b->y) < std::hypot(mx - q->x, my - q->y));
}

void st_ellipse_point_2d(St_coords* out, double t, const St_coords* centre, double a, double b,
                         double phi)
{
    // The point is found on the ellipse's own axes, then turned by phi and moved to the centre.
    // With a = 2, t = 0 and phi a quarter turn, it lies 2 above the centre in y.
    const double x = a * std::cos(t);
    const double y = b * std::sin(t);
    out->x = centre->x + std::cos(phi) * x - std::sin(phi) * y;
    out->y = centre->y + std::sin(phi) * x + std::cos(phi) * y;
    out->z = centre->z;
}

const St_curve_entity* st_curve_pair_choice(const St_curve_entity* curve)
{
    for (int depth = 0; curve && curve->kind == 119; ++depth) {
        const auto* pair = static_cast<const St_kind119*>(curve->item);
        // Up to 64 nested pairs are followed; a longer chain, or one that loops back on itself,
        // ends in null, as does a pair without an item.
        if (!pair || depth >= kMaxDepth) return nullptr;
        // A second curve of kind 0 is an empty reference, so the first one stands in for it.
        curve = pair->second && pair->second->kind != 0 ? pair->second : pair->first;
    }
    return curve;
}

void st_curve_sample_points(const St_curve_entity* curve, double t0, double t1,
                            St_polyline* polyline)
{
    if (!polyline) return;
    curve = st_curve_pair_choice(curve);
    std::vector<St_coords*> points;
    const int32_t n = option_count(true, 50);
    // Both ends are included: 50 points from 0 to 1 are 1/49 apart. Parameters where the
    // evaluation fails are left out, so the polyline can hold fewer than n points; a null curve
    // leaves it empty.
    for (int32_t i = 0; curve && i < n; ++i)
        if (St_coords* p = eval(curve, t0 + i * (t1 - t0) / (n - 1))) points.push_back(p);
    set_points(polyline, points);
}

void st_curve_polyline_adaptive(const St_curve_entity* curve, double t0, double t1,
                                St_polyline* polyline, double tolerance, int mode)
{
    if (!polyline) return;
    curve = st_curve_pair_choice(curve);
    std::vector<St_coords*> points;
    // A degree 1 curve already is its control polygon, so those points are copied and neither the
    // range nor the tolerance is used.
    if (st_curve_degree(curve) == 1) {
        const int n = st_curve_control_point_count(curve);
        for (int i = 0; i < n; ++i) {
            St_coords* p = st_new_coords();
            if (p && st_curve_control_point(curve, i, p) == 0)
                points.push_back(p);
            else
                st_release_coords(p);
        }
        set_points(polyline, points);
        return;
    }
    const int32_t n0 = option_count(false, 10);
    std::vector<double> params;
    // Coarse starting grid. points and params grow together, and a failed evaluation adds to
    // neither, so index i means the same sample in both.
    for (int32_t i = 0; curve && i < n0; ++i) {
        const double t = t0 + i * (t1 - t0) / (n0 - 1);
        if (St_coords* p = eval(curve, t)) {
            points.push_back(p);
            params.push_back(t);
        }
    }
    // Intervals no longer than a thousandth of the range are not split: for a range of 2 the limit
    // is 0.002. This bounds the work at corners, where the test may never pass.
    const double shortest = std::fabs(t1 - t0) / 1000.0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // The new middle point goes in at i + 1, so the next pass tests the left half with the
        // same i. Only when that piece is flat, too short or cannot be evaluated does i move on to
        // the next one.
        while (points.size() < static_cast<size_t>(kMaxPoints) &&
               std::fabs(params[i + 1] - params[i]) > shortest) {
            const double tm = (params[i] + params[i + 1]) / 2;
            St_coords* m = eval(curve, tm);
            if (!m) break;
            const bool flat = mode == 1
                                  ? st_midpoint_near(points[i + 1], points[i], m, tolerance)
                                  : st_points_collinear(points[i], m, points[i + 1], tolerance);
            if (flat) {
                st_release_coords(m);
                break;
            }
            points.insert(points.begin() + static_cast<std::ptrdiff_t>(i) + 1, m);
            // Must mirror the insertion into points, or later intervals would be measured between
            // the wrong samples.
            params.insert(params.begin() + static_cast<std::ptrdiff_t>(i) + 1, tm);
        }
    }
    set_points(polyline, points);
}

namespace {

struct PlaneFrame {
    St_frame f;
    double point(int axis, double a, double b, double t) const  // O + a cos X + b sin Y
    {
        const double* o = f.origin;
        return o[axis] + a * std::cos(t) * f.x[axis] + b * std::sin(t) * f.y[axis];
    }
    St_coords* at(double a, double b, double t) const
    {
        return st_new_coords_xyz(point(0, a, b, t), point(1, a, b, t), point(2, a, b, t));
    }
    // The angle of a point on the conic of semi-axes a, b.
    double angle_of(const St_coords* p, double a, double b) const
    {
        const double d[3] = {p->x - f.origin[0], p->y - f.origin[1], p->z - f.origin[2]};
        // Dividing by the semi-axes turns the in-plane offsets into cosine and sine. With a = 4, b
        // = 2 and offsets (0, -2), u is 0 and v is -1, so atan2 gives -pi/2 and the result is
        // 3pi/2. A zero semi-axis is replaced by 1 to keep the division defined.
        const double u = (d[0] * f.x[0] + d[1] * f.x[1] + d[2] * f.x[2]) / (a != 0.0 ? a : 1.0);
        const double v = (d[0] * f.y[0] + d[1] * f.y[1] + d[2] * f.y[2]) / (b != 0.0 ? b : 1.0);
        const double t = std::atan2(v, u);
        return t < 0 ? t + kTwoPi : t;
    }
};

bool frame_of(const St_conic* conic, PlaneFrame& frame)
{
    return conic && st_placement_frame(conic->position, &frame.f);
}

// The angle range from t1 counter-clockwise to t2; a full turn when they meet.
double arc_end(double t1, double t2)
{
    // The end is shifted by whole turns until it lies above t1 by at most one turn: from 3pi/2 to
    // pi/2 it becomes 5pi/2. Angles within 1e-8 of each other count as meeting and give the full
    // turn.
    double end = t2;
    while (end <= t1 + 1e-8) end += kTwoPi;
    while (end > t1 + kTwoPi + 1e-8) end -= kTwoPi;
    return end;
}

}  // namespace

void st_circle_arc_points(const St_conic* circle, St_polyline* polyline, St_coords* p1,
                          St_coords* p2, int flag)
{
    if (!polyline) return;
    PlaneFrame frame;
    if (!circle || !p1 || !p2 || !frame_of(circle, frame)) {
        // P1 and P2 were handed over for the polyline to keep, so they are released when no arc
        // can be made. The caller must not use them afterwards in either case.
        st_release_coords(p1);
        st_release_coords(p2);
        return;
    }
    st_copy_header(&polyline->header, &circle->header);
    polyline->header.name[0] = '\0';
    // Angles in the circle's own plane: a projection on a coordinate plane
    // puts the points of a tilted circle off the circle.
    const double r = circle->first;
    const double a1 = frame.angle_of(p1, r, r);
    const double a2 = arc_end(a1, frame.angle_of(p2, r, r));
    std::vector<St_coords*> points;
    points.push_back(flag == 1 ? p1 : p2);
    std::vector<St_coords*> inner;
    for (int k = 1; k <= 11; ++k) {
        const double t = a1 + k * std::numbers::pi / 6;
        // An arc of 90 degrees gets points at 30 and 60; the step at 90 is dropped because P2
        // itself closes the arc. Twelve steps make a full turn, hence at most 11 inner points.
        if (t >= a2 - 1e-8) break;
        if (St_coords* p = frame.at(r, r, t)) inner.push_back(p);
    }
    // The inner points were made from P1 towards P2; starting at P2 they must run the other way,
    // or the polyline would jump across the arc.
    if (flag != 1) std::reverse(inner.begin(), inner.end());
    points.insert(points.end(), inner.begin(), inner.end());
    points.push_back(flag == 1 ? p2 : p1);
    set_points(polyline, points);
}

void st_ellipse_arc_to_polyline(St_polyline* polyline, const St_conic* ellipse,
                                const St_trim_value* trim1, const St_trim_value* trim2)
{
    PlaneFrame frame;
    if (!polyline || !frame_of(ellipse, frame)) return;
    st_copy_header(&polyline->header, &ellipse->header);
    const double a = ellipse->first;
    const double b = ellipse->second;
    auto angle_of = [&](const St_trim_value* trim, double fallback) {
        if (!trim) return fallback;
        if (trim->kind == kStTrimParameter) return trim->parameter();
        if (trim->point()) return frame.angle_of(trim->point(), a, b);
        return fallback;
    };
    const double t0 = angle_of(trim1, 0.0);
    // With no trims the whole turn from 0 is taken. With only the first trim, the second falls
    // back to t0, and arc_end turns that into a full turn starting at the trim.
    const double t1 = (trim1 || trim2) ? arc_end(t0, angle_of(trim2, t0)) : t0 + kTwoPi;
    // Start grid: the whole turn in 150 chords, cut to the arc.
    std::vector<double> angles{t0};
    const double step = kTwoPi / 150;
    // The grid lies on multiples of 2.4 degrees counted from angle 0, not from t0: an arc starting
    // at 1 degree goes on at 2.4. Grid angles within 1e-9 of an end are skipped so that no end
    // point appears twice.
    for (double g = (std::floor(t0 / step) + 1) * step; g < t1 - 1e-9; g += step)
        if (g > t0 + 1e-9) angles.push_back(g);
    angles.push_back(t1);
    std::vector<St_coords*> points;
    for (double t : angles) points.push_back(frame.at(a, b, t));
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // The shortest interval is 1/2000 of a grid step, so one grid chord is halved at most 11
        // times. As above, i stays put while its left half is still being split.
        while (points.size() < static_cast<size_t>(kMaxPoints - 1) &&
               angles[i + 1] - angles[i] > kTwoPi / 300000) {
            const double tm = (angles[i] + angles[i + 1]) / 2;
            St_coords* m = frame.at(a, b, tm);
            if (!m) break;
            if (st_points_collinear(points[i], m, points[i + 1], 0.001)) {
                st_release_coords(m);
                break;
            }
            points.insert(points.begin() + static_cast<std::ptrdiff_t>(i) + 1, m);
            angles.insert(angles.begin() + static_cast<std::ptrdiff_t>(i) + 1, tm);
        }
    }
    set_points(polyline, points);
}

Kit_pnt& st_coords_to_pnt(const St_coords* coords, Kit_pnt& point)
{
    // Null coords leave point with the value it came in with, so the caller's own value serves as
    // the default.
    if (coords) point.set(coords->x, coords->y, coords->z);
    return point;
}

void st_pnt_to_coords(const Kit_pnt& point, St_coords* coords)
{
    if (!coords) return;
    coords->x = point.x;
    coords->y = point.y;
    coords->z = point.z;
}
