// Space boundaries to parameter-plane loops on surfaces of revolution.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_pcurves.h"
#include "kit/records/st_projection.h"

namespace {

// One full turn, the upper end of the angle range whose seam the tables are cut at.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A frame for measuring angles: a point on the axis, the unit axis direction d, the unit direction
// x at angle 0 and y = d x x at a quarter turn. It is complete only when axis_of returns true.
struct Axis {
    double a[3];
    double d[3];
    double x[3];
    double y[3];
};

double dot(const double* p, const double* q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; }

void cross(const double* p, const double* q, double* out)
{
    // The local result lets out share storage with p or q.
    const double r[3] = {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2],
                         p[0] * q[1] - p[1] * q[0]};
    for (int k = 0; k < 3; ++k) out[k] = r[k];
}

// v turned by angle t about the unit axis d.
void rotate(const double* v, const double* d, double t, double* out)
{
    // The part of v along d stays fixed while the rest turns toward d x v, which holds only for a
    // unit d. With d = (0, 0, 1), v = (1, 0, 0) and a quarter turn, the result is (0, 1, 0).
    double c[3];
    cross(d, v, c);
    const double k = dot(d, v) * (1 - std::cos(t));
    for (int i = 0; i < 3; ++i) out[i] = v[i] * std::cos(t) + c[i] * std::sin(t) + d[i] * k;
}

bool axis_of(const St_revolution_surface* r, Axis& axis)
{
    if (!r || !r->axis || !r->axis->location || !r->axis->axis || !r->swept_curve) return false;
    const St_coords* l = r->axis->location;
    axis.a[0] = l->x;
    axis.a[1] = l->y;
    axis.a[2] = l->z;
    axis.d[0] = r->axis->axis->x;
    axis.d[1] = r->axis->axis->y;
    axis.d[2] = r->axis->axis->z;
    const double n = std::sqrt(dot(axis.d, axis.d));
    // A direction this short can't be normalised reliably, so the surface is refused.
    if (n <= 1e-12) return false;
    for (double& c : axis.d) c /= n;
    // The reference direction: toward the first profile sample off the axis.
    St_point_samples* samples = st_curve_sample_table(r->swept_curve, 3);
    // The three samples requested are the two ends and the middle of the profile's knot range. If
    // none lies off the axis, there is no side to measure angles from and the result is false.
    bool found = false;
    for (int32_t i = 0; samples && i < samples->count && !found; ++i) {
        const St_coords* p = samples->points[i];
        double off[3] = {p->x - axis.a[0], p->y - axis.a[1], p->z - axis.a[2]};
        double c[3];
        cross(off, axis.d, c);
        // As d has unit length, the length of this cross product is the sample's distance from the
        // axis.
        if (std::sqrt(dot(c, c)) <= 1e-8) continue;
        const double h = dot(off, axis.d);
        // Drops the part along the axis before normalising. With d = (0, 0, 1), an offset of (3,
        // 0, 5) becomes (3, 0, 0), so x is (1, 0, 0) and y is (0, 1, 0).
        for (int k = 0; k < 3; ++k) off[k] -= h * axis.d[k];
        const double m = std::sqrt(dot(off, off));
        for (int k = 0; k < 3; ++k) axis.x[k] = off[k] / m;
        cross(axis.d, axis.x, axis.y);
        found = true;
    }
    st_free_point_samples(samples);
    return found;
}

// (angle, profile parameter) of a point and its parameter-plane tangent;
// false when the profile has no parameter there.
bool on_revolution(const St_revolution_surface* r, const Axis& axis, const St_coords* p,
                   const St_cartesian_point* tangent, double tol, double uv[2], double duv[2])
{
    const double q[3] = {p->x - axis.a[0], p->y - axis.a[1], p->z - axis.a[2]};
    const double h = dot(q, axis.d);
    const double rad[3] = {q[0] - h * axis.d[0], q[1] - h * axis.d[1], q[2] - h * axis.d[2]};
    const double rn = std::sqrt(dot(rad, rad));
    // The angle stays absent for a point on the axis, where every angle fits, until the seam split
    // picks a range end for it.
    double angle = kStSeamParameter;
    if (rn > 1e-8) {
        const double c = dot(rad, axis.x) / rn;
        // The tolerance bounds the cosine, not the angle: 1e-6 takes in about 0.0014 radians. Near
        // a cosine of -1 the angle becomes exactly pi; near 1 it stays absent, because 0 and a
        // full turn both name that place.
        if (std::fabs(c + 1) < tol) {
            angle = std::numbers::pi;
        } else if (std::fabs(1 - c) >= tol) {
            // acos covers only half a turn, so the side along y picks the half: a cosine of 0
            // gives pi/2 for s >= 0 and 3 pi/2 below. The clamp keeps rounding from pushing the
            // cosine outside acos's domain.
            const double s = dot(rad, axis.y);
            angle = s >= 0 ? std::acos(std::clamp(c, -1.0, 1.0))
                           : kTwoPi - std::acos(std::clamp(c, -1.0, 1.0));
        }
    }
    // An absent angle means the point is on the axis or already at the profile's side, so no turn
    // is needed to look it up on the profile.
    const double turn = angle == kStSeamParameter ? 0.0 : angle;
    double back[3];
    rotate(q, axis.d, -turn, back);
    St_coords profile_point;
    profile_point.x = axis.a[0] + back[0];
    profile_point.y = axis.a[1] + back[1];
    profile_point.z = axis.a[2] + back[2];
    double t = 0.0;
    if (st_conic_point_parameter(&profile_point, r->swept_curve, &t) != 0) return false;
    uv[0] = angle;
    uv[1] = t;
    duv[0] = duv[1] = 0.0;
    St_coords at;
    St_cartesian_point dp;
    // The position is already good here, so a missing tangent or a failed evaluation still
    // succeeds, with a zero parameter tangent.
    if (!tangent || st_curve_entity_eval(r->swept_curve, t, &at, &dp) != 0) return true;
    double su[3];
    // The surface's derivative by angle is d x q, as long as the point's distance from the axis.
    // The derivative by the profile parameter is the profile's own, turned forward to the point's
    // angle.
    cross(axis.d, q, su);
    const double dprof[3] = {dp.x, dp.y, dp.z};
    double sv[3];
    rotate(dprof, axis.d, turn, sv);
    const double tv[3] = {tangent->x, tangent->y, tangent->z};
    const double a = dot(su, su);
    const double c = dot(sv, sv);
    const double b = dot(su, sv);
    // Solves tangent = du * su + dv * sv by least squares. With su and sv perpendicular, each
    // factor is a separate projection: su = (0, 2, 0) and tangent (0, 1, 0) give 2 / 4 = 0.5.
    if (std::fabs(b) < 1e-8) {
        duv[0] = a != 0 ? dot(tv, su) / a : 0.0;
        duv[1] = c != 0 ? dot(tv, sv) / c : 0.0;
    } else {
        // Otherwise the two equations are coupled and solved by determinants; a zero determinant
        // leaves both factors at 0.
        const double det = a * c - b * b;
        duv[0] = det != 0 ? (dot(tv, su) * c - dot(tv, sv) * b) / det : 0.0;
        duv[1] = det != 0 ? (dot(tv, sv) * a - dot(tv, su) * b) / det : 0.0;
    }
    return true;
}

// Returns a reference, so the seam split can write a coordinate through it.
double& coordinate(St_coords* p, int32_t index) { return index == 0 ? p->x : p->y; }
double component(const St_cartesian_point* v, int32_t index) { return index == 0 ? v->x : v->y; }

// The range end nearer to the value.
double nearer_end(double value, double lo, double hi)
{
    // A value in the middle goes to lo.
    return std::fabs(value - lo) <= std::fabs(value - hi) ? lo : hi;
}

// Copies the points from up to but not including to, and leaves extra slots at the end for the
// caller to fill. The copies are independent, so the source table can be freed.
St_point_samples* copy_run(const St_point_samples* t, int32_t from, int32_t to, int32_t extra)
{
    St_point_samples* out = st_new_point_samples(t->dimension, to - from + extra, false);
    if (!out) return nullptr;
    out->spare = t->spare;
    for (int32_t i = from; i < to; ++i) {
        out->points[i - from] = st_dup_coords(t->points[i]);
        out->values[i - from] =
            st_new_cartesian_point_xyz(t->values[i]->x, t->values[i]->y, t->values[i]->z);
    }
    return out;
}

}  // namespace

void st_point_tables_split_at_seam(int32_t index, std::vector<St_point_samples*>& tables, double lo,
                                   double hi)
{
    // First pass: absent values take the end nearer their known neighbour.
    double previous = kStSeamParameter;
    // Table order matters: a table with no known value starts from the last value of the table
    // before it, or from lo when there is none.
    for (St_point_samples* t : tables) {
        if (!t) continue;
        int32_t first_known = -1;
        for (int32_t i = 0; i < t->count; ++i)
            if (coordinate(t->points[i], index) != kStSeamParameter) {
                first_known = i;
                break;
            }
        const double lead = first_known >= 0 ? coordinate(t->points[first_known], index)
                                             : (previous != kStSeamParameter ? previous : lo);
        double last = nearer_end(lead, lo, hi);
        for (int32_t i = 0; i < t->count; ++i) {
            double& c = coordinate(t->points[i], index);
            // Each filled value becomes the neighbour of the next. Over 0 to 2 pi, the values
            // absent, 0.2, 6.1, absent become 0, 0.2, 6.1, 2 pi.
            if (c == kStSeamParameter) c = nearer_end(last, lo, hi);
            last = c;
        }
        if (t->count > 0) previous = last;
    }
    // Second pass: cut where the coordinate jumps against its tangent.
    std::vector<St_point_samples*> out;
    for (St_point_samples* t : tables) {
        if (!t) continue;
        int32_t start = 0;
        St_point_samples* current = t;
        bool cut = false;
        for (int32_t i = 1; i < current->count; ++i) {
            const double a = coordinate(current->points[i - 1], index);
            const double b = coordinate(current->points[i], index);
            const double slope = component(current->values[i - 1], index);
            // A step of more than half the range is taken as a seam crossing, and so is a shorter
            // one that goes against the tangent at its first point. Over 0 to 2 pi, going from 6.2
            // to 0.1 is a down jump: the path left through hi and comes back in at lo.
            const bool up_jump = b - a > (hi - lo) / 2 || (b > a && slope < -1e-8);
            const bool down_jump = a - b > (hi - lo) / 2 || (b < a && slope > 1e-8);
            if (!up_jump && !down_jump) continue;
            // The part so far ends on the end it ran into; the rest starts on
            // the other end.
            const double end_value = down_jump ? hi : lo;
            const double start_value = down_jump ? lo : hi;
            const bool on_end = std::fabs(a - end_value) < 1e-8;
            // The extra slot is for a point on the range end; it isn't needed when the last point
            // already lies there.
            St_point_samples* part = copy_run(current, start, i, on_end ? 0 : 1);
            if (part && !on_end) {
                const int32_t k = i - start;
                St_coords* p = st_dup_coords(current->points[i - 1]);
                coordinate(p, index) = end_value;
                const int32_t other = 1 - index;
                // The crossing is placed halfway in the other coordinate, and its tangent is the
                // mean of both neighbours: 2 and 4 give 3. The rest's first point below uses the
                // same values, so the two parts meet at the seam.
                coordinate(p, other) = (coordinate(current->points[i - 1], other) +
                                        coordinate(current->points[i], other)) /
                                       2;
                part->points[k] = p;
                part->values[k] = st_new_cartesian_point_xyz(
                    (current->values[i - 1]->x + current->values[i]->x) / 2,
                    (current->values[i - 1]->y + current->values[i]->y) / 2, 0.0);
            }
            if (part) out.push_back(part);
            // The rest begins with a point on the opposite end.
            const double first = coordinate(current->points[i], index);
            const bool starts_on_end = std::fabs(first - start_value) < 1e-8;
            St_point_samples* rest = st_new_point_samples(
                current->dimension, current->count - i + (starts_on_end ? 0 : 1), false);
            if (!rest) break;
            rest->spare = current->spare;
            int32_t k = 0;
            if (!starts_on_end) {
                St_coords* p = st_dup_coords(current->points[i]);
                coordinate(p, index) = start_value;
                const int32_t other = 1 - index;
                coordinate(p, other) = (coordinate(current->points[i - 1], other) +
                                        coordinate(current->points[i], other)) /
                                       2;
                rest->points[0] = p;
                rest->values[0] = st_new_cartesian_point_xyz(
                    (current->values[i - 1]->x + current->values[i]->x) / 2,
                    (current->values[i - 1]->y + current->values[i]->y) / 2, 0.0);
                k = 1;
            }
            for (int32_t j = i; j < current->count; ++j, ++k) {
                rest->points[k] = st_dup_coords(current->points[j]);
                rest->values[k] = st_new_cartesian_point_xyz(
                    current->values[j]->x, current->values[j]->y, current->values[j]->z);
            }
            // Before the first cut, current is still the input table t, which is released after
            // the loop; later on it is an intermediate rest that nothing else holds.
            if (cut) st_free_point_samples(current);
            current = rest;
            cut = true;
            start = 0;
            // The loop's increment brings this to 1, so the rest is scanned from its first span
            // and can be cut again.
            i = 0;
        }
        if (cut) {
            // The last rest has no more crossings and becomes the final part. An uncut table is
            // passed on as it is, without copying.
            out.push_back(current);
            st_free_point_samples(t);
        } else {
            out.push_back(t);
        }
    }
    tables = out;
}

// Maps each sampled point by itself and leaves out those the profile has no parameter for. Unlike
// the NURBS version, a lost point does not empty the result, whatever the flag.
St_composite_curve* st_composite_curve_to_surface_pcurves_tol(
    const St_revolution_surface* revolution, const St_composite_curve* composite,
    int32_t orientation, int32_t flag, double tolerance)
{
    Axis axis;
    if (!composite || !axis_of(revolution, axis)) return nullptr;
    std::vector<St_point_samples*> tables;
    for (int32_t i = 0; i < composite->count; ++i) {
        const St_composite_curve_segment* segment = composite->segment(i);
        if (!segment) continue;
        St_point_samples* space = st_curve_sample_table(segment->parent, 0);
        if (!space) continue;
        St_point_samples* plane = st_new_point_samples(2, space->count, false);
        int32_t n = 0;
        for (int32_t j = 0; plane && j < space->count; ++j) {
            double uv[2];
            double duv[2];
            if (!on_revolution(revolution, axis, space->points[j], space->values[j], tolerance, uv,
                               duv))
                continue;
            St_coords* p = st_new_coords_xyz(uv[0], uv[1], 0.0);
            p->dimension = 2;
            // Written at n rather than j, so skipped points leave no holes.
            plane->points[n] = p;
            plane->values[n] = st_new_cartesian_point_xyz(duv[0], duv[1], 0.0);
            ++n;
        }
        if (plane) {
            // The table was sized for every sample; the count must shrink to the filled slots, or
            // later steps would read empty ones.
            plane->count = n;
            plane->spare = space->spare;
        }
        st_free_point_samples(space);
        if (plane && n > 0)
            tables.push_back(plane);
        else
            st_free_point_samples(plane);
    }
    if (tables.empty()) return nullptr;
    // Only the angle is cut at a seam; the profile parameter is left as found. This also replaces
    // the absent angles, which must happen before the curves are fitted.
    st_point_tables_split_at_seam(0, tables, 0.0, kTwoPi);
    return st_tables_to_quadratic_loop(tables, orientation, flag != 0);
}
