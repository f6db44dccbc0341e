/*
 * Does the small geometry that placements, lines and polylines rest on: lengths, angles,
 * orthogonal frames, projections and meeting points. Nothing is kept between calls; results go to
 * the return value or to records the caller owns. Normalizing builds on the norm and the norm on
 * the dot product, and the axes, the collinearity test and the point-to-line distance use all
 * three. The line intersection tries the cheap cases of touching ends first and only then cuts
 * each line with a plane through the other.
 */
#include "kit/records/st_vector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/base/st_memory.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Indexing from the address of x reaches y and z, so the three must stay adjacent doubles in this
// order.
const double* values_of(const St_cartesian_point* v) { return &v->x; }
double* values_of(St_cartesian_point* v) { return &v->x; }
const double* values_of(const St_coords* c) { return &c->x; }

// Keeps a caller's n from indexing past z; an n of 0 or less sums nothing, so the norm is 0 and
// normalizing fails.
int clamp_count(int n) { return std::clamp(n, 0, 3); }

}  // namespace

double st_vector_norm(const St_cartesian_point* v, int n)
{
    if (!v) return 0.0;
    return std::sqrt(st_vector_dot(v, v, n));
}

double st_vector_dot(const St_cartesian_point* a, const St_cartesian_point* b, int n)
{
    if (!a || !b) return 0.0;
    double sum = 0.0;
    for (int i = 0; i < clamp_count(n); ++i) sum += values_of(a)[i] * values_of(b)[i];
    return sum;
}

int st_normalize(const St_cartesian_point* source, St_cartesian_point* destination, int n)
{
    if (!source || !destination) return 0;
    // The norm is taken before the first write, which is what lets source and destination be the
    // same record. With n = 2 the destination's z is neither divided nor copied.
    const double norm = st_vector_norm(source, n);
    if (norm <= 1e-8) return 0;
    for (int i = 0; i < clamp_count(n); ++i)
        values_of(destination)[i] = values_of(source)[i] / norm;
    return 1;
}

int st_normalize_in_place(St_cartesian_point* v, int n) { return st_normalize(v, v, n); }

St_cartesian_point* st_cross(const St_cartesian_point* a, const St_cartesian_point* b,
                             St_cartesian_point* out)
{
    if (!a || !b || !out) return out;
    // All three components are held in locals first, so out may be a or b.
    const double x = a->y * b->z - a->z * b->y;
    const double y = a->z * b->x - a->x * b->z;
    const double z = a->x * b->y - a->y * b->x;
    out->x = x;
    out->y = y;
    out->z = z;
    return out;
}

double st_distance(const St_coords* a, const St_coords* b)
{
    if (!a || !b) return 0.0;
    // Any dimension of a other than 2 counts as 3; b's own dimension is not consulted.
    const int n = a->dimension == 2 ? 2 : 3;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = values_of(a)[i] - values_of(b)[i];
        sum += d * d;
    }
    return std::sqrt(sum);
}

void st_vector_between(const St_coords* a, const St_coords* b, St_cartesian_point* out)
{
    if (!a || !b || !out) return;
    // When a is two-dimensional, out->z keeps whatever it held before the call.
    const int n = a->dimension == 2 ? 2 : 3;
    for (int i = 0; i < n; ++i) values_of(out)[i] = values_of(b)[i] - values_of(a)[i];
}

double st_dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double* st_sub3(double* out, const double* p, const double* q)
{
    for (int i = 0; i < 3; ++i) out[i] = p[i] - q[i];
    return out;
}

double st_angle_of_vector(double x, double y)
{
    // Avoids dividing by a tiny x. Everything without a clearly positive y lands on 3pi/2, the
    // zero vector included.
    if (std::fabs(x) < 1e-8) return y >= 1e-8 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    // The angle is folded into the first quadrant here and unfolded by the signs below: (-1, 1)
    // gives e = pi/4 and r = 3pi/4, (1, -1) gives 7pi/4.
    const double e = std::atan(std::fabs(y / x));
    double r = 0.0;
    if (std::fabs(y) < 1e-8) {
        r = x >= 1e-8 ? e : std::numbers::pi - e;
    } else if (x > 0 && y > 0) {
        r = e;
    } else if (x < 0 && y > 0) {
        r = std::numbers::pi - e;
    } else if (x < 0) {
        r = std::numbers::pi + e;
    } else {
        r = kTwoPi - e;
    }
    return r < 1e-8 ? r + kTwoPi : r;
}

double st_fmod(double a, double b)
{
    // Truncation makes the remainder take the sign of a: for -7 and 3, q is -2 and the result -1.
    const double q = std::trunc(a / b);
    // Quotients beyond 32 bits have no meaning for angles; keep them finite.
    if (!std::isfinite(q) || std::fabs(q) > 2147483647.0) return std::fmod(a, b);
    return a - b * q;
}

double st_angle_normalize_2pi(double angle)
{
    // Works on the magnitude and mirrors it for negative input, so -pi/2 becomes 3pi/2. For the
    // others, a remainder within 1e-8 below a full turn snaps to 0.
    const double a = st_fmod(std::fabs(angle), kTwoPi);
    if (angle >= 0) return std::fabs(a - kTwoPi) < 1e-8 ? 0.0 : a;
    return kTwoPi - a;
}

// The three frame records must exist, as they are written without a check.
void st_build_axes(int dimension, const St_cartesian_point* axis,
                   const St_cartesian_point* reference, St_cartesian_point* frame[3])
{
    St_cartesian_point* f1 = frame[0];
    St_cartesian_point* f2 = frame[1];
    St_cartesian_point* f3 = frame[2];
    if (dimension == 2) {
        f1->x = 1.0;
        f1->y = 0.0;
        if (reference) {
            St_cartesian_point r = *reference;
            r.z = 0.0;
            st_normalize(&r, &r, 2);
            f1->x = r.x;
            f1->y = r.y;
        }
        f2->x = -f1->y;
        f2->y = f1->x;
        f2->z = 0.0;
        // f1->z is not set in the planar case, so the caller must pass it as 0 for f3 to come out
        // as (0, 0, 1).
        st_cross(f1, f2, f3);
        return;
    }
    // The default goes in first because normalizing leaves f3 alone when the axis has no length.
    f3->x = 0.0;
    f3->y = 0.0;
    f3->z = 1.0;
    if (axis) st_normalize(axis, f3, 3);
    St_cartesian_point r;
    if (reference) {
        r.x = reference->x;
        r.y = reference->y;
        // Without a reference the x axis serves, but for an axis along +x nothing of it would
        // remain after the projection below, so y takes its place.
        r.z = reference->z;
    } else if (std::fabs(f3->x - 1) < 1e-4 && std::fabs(f3->y) < 1e-4 && std::fabs(f3->z) < 1e-4) {
        r.y = 1.0;
    } else {
        r.x = 1.0;
    }
    st_normalize_in_place(&r, 3);
    // Removes the part of r along f3, so a reference that is not perpendicular still gives a
    // right-angled frame. With f3 = (0, 0, 1) and r = (0.6, 0, 0.8), along is 0.8, f1 becomes (1,
    // 0, 0) and f2 (0, 1, 0).
    const double along = st_vector_dot(f3, &r, 3);
    f1->x = r.x - along * f3->x;
    f1->y = r.y - along * f3->y;
    f1->z = r.z - along * f3->z;
    st_normalize_in_place(f1, 3);
    st_cross(f3, f1, f2);
    st_normalize_in_place(f2, 3);
}

bool st_points_collinear(const St_coords* a, const St_coords* b, const St_coords* c,
                         double tolerance)
{
    auto coincide = [](const St_coords* p, const St_coords* q) {
        return std::fabs(p->x - q->x) <= 1e-8 && std::fabs(p->y - q->y) <= 1e-8 &&
               std::fabs(p->z - q->z) <= 1e-8;
    };
    if (coincide(a, b) || coincide(b, c)) return true;
    St_cartesian_point u;
    St_cartesian_point v;
    st_vector_between(a, b, &u);
    st_vector_between(a, c, &v);
    st_normalize_in_place(&u, 3);
    st_normalize_in_place(&v, 3);
    // The tolerance bounds the cosine's distance from 1, not a length: directions 0.01 radians
    // apart differ by about 0.00005. The inner fabs accepts b and c on opposite sides of a.
    return std::fabs(std::fabs(st_vector_dot(&u, &v, 3)) - 1.0) < tolerance;
}

int st_project_point_on_line(const St_coords* a, const St_cartesian_point* d, const St_coords* p,
                             St_coords* out)
{
    // d must have unit length, since s is not divided by its square: with a at the origin, d = (2,
    // 0, 0) would send p = (3, 0, 0) to x = 12.
    const double s = (p->x - a->x) * d->x + (p->y - a->y) * d->y + (p->z - a->z) * d->z;
    out->dimension = 3;
    out->x = a->x + s * d->x;
    out->y = a->y + s * d->y;
    out->z = a->z + s * d->z;
    return 0;
}

double st_point_line_distance(const St_coords* p, const St_coords* a, const St_coords* b)
{
    St_cartesian_point u;
    St_cartesian_point w;
    St_cartesian_point c;
    st_vector_between(a, b, &u);
    st_normalize_in_place(&u, 3);
    st_vector_between(a, p, &w);
    // With u of unit length, the cross product's length is the distance from p to the endless
    // line, not to the segment.
    st_cross(&w, &u, &c);
    return st_vector_norm(&c, 3);
}

double* st_line_plane_intersection(const double* q, const double* l, double* out, const double* d,
                                   const double* n)
{
    const double dn = st_dot3(d, n);
    if (std::fabs(dn) < 1e-6) return nullptr;
    double ql[3];
    st_sub3(ql, q, l);
    // For q = (0, 0, 5), n = (0, 0, 1), l = (1, 0, 1) and d = (0, 0, 2), s is 4 / 2 = 2 and out is
    // (1, 0, 5).
    const double s = st_dot3(n, ql) / dn;
    for (int i = 0; i < 3; ++i) out[i] = l[i] + s * d[i];
    return out;
}

bool st_placement_frame(const St_kind_select* position, St_frame* frame)
{
    if (!position || !position->item || !frame) return false;
    const St_coords* location = nullptr;
    const St_cartesian_point* ref = nullptr;
    const St_cartesian_point* axis = nullptr;
    if (position->kind == 13) {
        const auto* p = static_cast<const St_axis2_placement_3d*>(position->item);
        location = p->location;
        ref = p->ref_direction;
        axis = p->axis;
    } else if (position->kind == 12) {
        const auto* p = static_cast<const St_axis2_placement_2d*>(position->item);
        location = p->location;
        ref = p->ref_direction;
    } else {
        return false;
    }
    *frame = St_frame{};
    if (location) {
        frame->origin[0] = location->x;
        frame->origin[1] = location->y;
        // A two-dimensional location's z is ignored, so the origin stays in the plane.
        frame->origin[2] = location->dimension == 2 ? 0.0 : location->z;
    }
    if (ref) {
        frame->x[0] = ref->x;
        frame->x[1] = ref->y;
        frame->x[2] = position->kind == 12 ? 0.0 : ref->z;
    }
    if (axis) {
        frame->z[0] = axis->x;
        frame->z[1] = axis->y;
        frame->z[2] = axis->z;
    }
    const double* x = frame->x;
    const double* z = frame->z;
    // X and Z are used as stored, neither normalized nor squared up, so Y is a unit vector only if
    // they are perpendicular units. A planar X of (0.6, 0.8, 0) gives Y = (-0.8, 0.6, 0).
    frame->y[0] = z[1] * x[2] - z[2] * x[1];
    frame->y[1] = z[2] * x[0] - z[0] * x[2];
    frame->y[2] = z[0] * x[1] - z[1] * x[0];
    return true;
}

void st_frame_point(const St_frame& frame, double a, double b, double out[3])
{
    for (int i = 0; i < 3; ++i) out[i] = frame.origin[i] + a * frame.x[i] + b * frame.y[i];
}

namespace {

bool same_point(const St_coords* a, const St_coords* b, double tolerance)
{
    return std::fabs(a->x - b->x) <= tolerance && std::fabs(a->y - b->y) <= tolerance &&
           std::fabs(a->z - b->z) <= tolerance;
}

void set_point(St_coords* out, const double xyz[3])
{
    out->x = xyz[0];
    out->y = xyz[1];
    out->z = xyz[2];
}

bool direction_of(const St_line* line, double d[3])
{
    if (!line->direction || !line->direction->orientation) return false;
    // Normalizes a copy, so the line's own direction record is unchanged.
    St_cartesian_point u = *line->direction->orientation;
    if (!st_normalize_in_place(&u, 3)) return false;
    d[0] = u.x;
    d[1] = u.y;
    d[2] = u.z;
    return true;
}

// The normal of the plane through a line with direction d1 that holds the
// common normal of both lines.
void common_normal_plane(const double d1[3], const double d2[3], double normal[3])
{
    // Computes d1 x (d1 x d2): for d1 along x and d2 along y the normal is (0, -1, 0). Parallel
    // directions give a zero normal.
    double c[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2],
                   d1[0] * d2[1] - d1[1] * d2[0]};
    normal[0] = d1[1] * c[2] - d1[2] * c[1];
    normal[1] = d1[2] * c[0] - d1[0] * c[2];
    normal[2] = d1[0] * c[1] - d1[1] * c[0];
}

}  // namespace

int st_line_line_intersection(const St_line* l1, const St_line* l2, St_coords* out)
{
    if (!l1 || !l2 || !out || !l1->start || !l1->end || !l2->start || !l2->end) return 1;
    // A line whose ends coincide is treated as a point, which meets the other line if it lies
    // anywhere on its endless extension.
    if (same_point(l1->start, l1->end, 1e-8) &&
        st_point_line_distance(l2->start, l1->start, l2->end) < 1e-8) {
        st_copy_coords(out, l1->start);
        return 0;
    }
    if (same_point(l2->start, l2->end, 1e-8) &&
        st_point_line_distance(l1->start, l2->start, l1->end) < 1e-8) {
        st_copy_coords(out, l2->start);
        return 0;
    }
    // Shared ends are settled before any direction is read, so parallel lines that touch at an end
    // still report a meeting point.
    if (same_point(l1->start, l2->start, 1e-8) || same_point(l1->start, l2->end, 1e-8)) {
        st_copy_coords(out, l1->start);
        return 0;
    }
    if (same_point(l1->end, l2->start, 1e-8) || same_point(l1->end, l2->end, 1e-8)) {
        st_copy_coords(out, l1->end);
        return 0;
    }
    double d1[3];
    double d2[3];
    if (!direction_of(l1, d1) || !direction_of(l2, d2)) return 1;
    double n1[3];
    double n2[3];
    common_normal_plane(d1, d2, n1);
    common_normal_plane(d2, d1, n2);
    const double p1[3] = {l1->start->x, l1->start->y, l1->start->z};
    const double p2[3] = {l2->start->x, l2->start->y, l2->start->z};
    double on2[3];
    double on1[3];
    // For unit directions the divisor inside is minus the squared sine of their angle, so its 1e-6
    // limit rejects lines less than about 0.001 radians apart.
    if (!st_line_plane_intersection(p1, p2, on2, d2, n1)) return 1;
    if (!st_line_plane_intersection(p2, p1, on1, d1, n2)) return 1;
    // on1 and on2 are the points where the lines come closest; skew lines leave a gap between
    // them.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(on1[i] - on2[i]) > 1e-6) return 1;
    // Only x, y and z are written; out keeps its dimension.
    set_point(out, on2);
    return 0;
}

bool st_polyline_insert_point(St_polyline* polyline, St_coords* point, int32_t index)
{
    if (!polyline || !point || index < 0 || index > polyline->count || polyline->count < 0)
        return false;
    const auto size = static_cast<size_t>(polyline->count + 1) * sizeof(St_coords*);
    auto** grown = static_cast<St_coords**>(st_realloc(polyline->points, size));
    if (!grown) return false;
    // Moves from the end down so no pointer is overwritten before it is copied: with count 3 and
    // index 1, slot 2 goes to 3, then 1 to 2. An index equal to count moves nothing and appends.
    for (int32_t i = polyline->count; i > index; --i) grown[i] = grown[i - 1];
    grown[index] = point;
    polyline->points = grown;
    ++polyline->count;
    return true;
}
