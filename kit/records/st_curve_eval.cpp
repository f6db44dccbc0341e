/*
 * Answers point queries on curve references by switching on the record's kind: the point at a
 * parameter, the start and end points, and moving the first point. Three recursive walkers,
 * eval_at, end_point and set_start, do the work; the public functions enter them at depth 0, and
 * kinds that wrap another curve pass it on one level deeper. eval_at reports a status, while
 * end_point reports none, so its callers preset the point they hand in. The two meet at a trim
 * that has no point, where end_point evaluates the basis curve at the trim's parameter.
 */
#include "kit/records/st_curve_eval.h"

#include <cmath>
#include <vector>

#include "kit/base/st_basis.h"
#include "kit/records/st_bspline_nurbs.h"
#include "kit/records/st_conic_eval.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_vector.h"

namespace {

// Chains of curve references are followed this deep at most, so that a
// cyclic or absurdly nested record cannot exhaust the stack.
constexpr int kMaxDepth = 64;

void put(St_coords* point, const double xyz[3])
{
    point->x = xyz[0];
    point->y = xyz[1];
    point->z = xyz[2];
}

// Copies the coordinates only; the target keeps its own dimension.
void copy_xyz(St_coords* point, const St_coords* from)
{
    point->x = from->x;
    point->y = from->y;
    point->z = from->z;
}

// The first or last of a list of points, when there is one.
void copy_end(St_coords* point, St_coords* const* points, int32_t count, bool start)
{
    // With no points the target is left as the caller set it, which is how end_point signals that
    // it found nothing.
    if (!points || count < 1) return;
    const St_coords* p = points[start ? 0 : count - 1];
    if (p) copy_xyz(point, p);
}

void put(double* out, const St_coords* point)
{
    out[0] = point->x;
    out[1] = point->y;
    out[2] = point->z;
}

// Segments of the composite kinds as (count, i) -> curve reference.
const St_curve_entity* composite_segment(int32_t kind, const void* item, int32_t i, int32_t* count)
{
    // The count is written even when no segment comes back, so end_point can ask once with i = 0
    // to learn the length and again for the last segment.
    const St_composite_curve_segment* segment = nullptr;
    *count = 0;
    if (kind == 160) {
        const auto* c = static_cast<const St_composite_curve*>(item);
        *count = c->list_form == kStSegmentRecords && c->segments ? c->count : 0;
        segment = c->segment(i);
    } else {
        St_composite_curve_segment* const* list = nullptr;
        if (kind == 161) {
            const auto* c = static_cast<const St_composite_curve_161*>(item);
            list = c->segments;
            *count = c->count;
        } else if (kind == 162) {
            const auto* c = static_cast<const St_composite_curve_162*>(item);
            list = c->segments;
            *count = c->count;
        } else {
            const auto* c = static_cast<const St_composite_curve_163*>(item);
            list = c->segments;
            *count = c->count;
        }
        // A null list counts as empty, which makes the range test below fail for every i and keeps
        // list[i] from being read.
        if (!list) *count = 0;
        if (i >= 0 && i < *count) segment = list[i];
    }
    return segment ? segment->parent : nullptr;
}

// A curve converted to a NURBS record by its implicit-knot kind.
St_bspline_curve* as_nurbs(int32_t kind, const St_bspline_curve* source)
{
    // The new record belongs to the caller, so eval_at frees it after its single evaluation.
    St_bspline_curve* nurbs = st_new_nurbs_curve();
    if (kind == 123)
        st_bspline_curve_123_to_nurbs(source, nurbs);
    else
        st_bspline_curve_knots_to_nurbs(source, nurbs);
    return nurbs;
}

// The piecewise Bezier curve evaluated over its implicit knots, dividing by
// the basis sum (two order-1 functions meet at inner knots).
int eval_bezier_pieces(const St_bspline_curve* curve, double t, St_coords* point)
{
    // One piece of degree d needs d + 1 points, so a shorter list is refused before the knots are
    // built.
    if (!curve->points || curve->degree < 1 || curve->degree > 64 ||
        curve->count < curve->degree + 1)
        return 1;
    const int d = curve->degree;
    const int n = curve->count;
    // s is the number of inner knots, one less than the number of pieces. With n = 7 and d = 3, s
    // = 1 and the knots are 0,0,0,0,1,1,1,2,2,2,2: 11 values, exactly n + d + 1. With n = 8 the
    // division still gives s = 1 and 11 knots, but 12 are needed, so the test below refuses it.
    const int s = (n - d - 1) / d;
    std::vector<double> knots(static_cast<size_t>(d + 1), 0.0);
    for (int k = 1; k <= s; ++k) knots.insert(knots.end(), static_cast<size_t>(d), k);
    knots.insert(knots.end(), static_cast<size_t>(d + 1), s + 1);
    // A count that is no multiple of d leaves fewer knots than the basis reads.
    if (static_cast<int>(knots.size()) < n + d + 1) return 1;
    // Each piece spans one unit, so the valid range is 0 to s + 1; a parameter outside it is
    // pulled to the nearer end of the curve.
    if (t < 0) t = 0;
    if (t > s + 1) t = s + 1;
    double sum = 0.0;
    double xyz[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        if (!curve->points[i]) return 1;
        const double b = st_bspline_basis(i, d + 1, t, knots.data(), d, n);
        sum += b;
        xyz[0] += b * curve->points[i]->x;
        xyz[1] += b * curve->points[i]->y;
        xyz[2] += b * curve->points[i]->z;
    }
    // A basis sum below 1e-10 gives zero coordinates instead of a division by almost nothing; the
    // status is still 0.
    for (double& c : xyz) c = std::fabs(sum) < 1e-10 ? 0.0 : c / sum;
    put(point, xyz);
    return 0;
}

int eval_at(const St_curve_entity* curve, double t, St_coords* point, int depth)
{
    // Null input shares the code of an unsupported kind, whereas a chain that is too deep reports
    // 1 like unusable data.
    if (!curve || !curve->item || !point) return kStEvalUnsupported;
    if (depth > kMaxDepth) return 1;
    const void* item = curve->item;
    switch (curve->kind) {
        case 100: {
            const auto* line = static_cast<const St_line*>(item);
            if (!line->start) return 1;
            // A line of no length answers its start for any t, before the direction is needed. The
            // comparison can write to the record: st_coords_equal sets a start dimension other
            // than 2 or 3 to 3, and with dimension 2 it ignores z.
            if (line->end && st_coords_equal(line->start, line->end, 1e-8)) {
                st_copy_coords(point, line->start);
                return 0;
            }
            // At t = 1 the stored end point is returned as it stands, so rounding in direction
            // times magnitude cannot move the end, and a line without a direction still has one.
            if (line->end && std::fabs(t - 1.0) < 1e-8) {
                copy_xyz(point, line->end);
                return 0;
            }
            if (!line->direction || !line->direction->orientation) return 1;
            // A copy is normalised, so the record's direction keeps its own length.
            St_cartesian_point u = *line->direction->orientation;
            st_normalize_in_place(&u, 3);
            // The parameter counts in magnitudes, not in length: with magnitude 5, t = 0.5 lies
            // 2.5 along the unit direction.
            const double m = line->direction->magnitude;
            const double xyz[3] = {line->start->x + t * m * u.x, line->start->y + t * m * u.y,
                                   line->start->z + t * m * u.z};
            put(point, xyz);
            return 0;
        }
        case 111:
        case 112: {
            const auto* conic = static_cast<const St_conic*>(item);
            St_frame frame;
            if (!st_placement_frame(conic->position, &frame)) return 1;
            // A circle uses its first value for both axes; an ellipse takes the second along Y.
            // The parameter is an angle in radians: an ellipse with 4 and 2 at a quarter turn
            // gives (0, 2) in its frame.
            const double b = curve->kind == 111 ? conic->first : conic->second;
            double xyz[3];
            st_frame_point(frame, conic->first * std::cos(t), b * std::sin(t), xyz);
            put(point, xyz);
            return 0;
        }
        case 113: {
            // In the conic's own plane: the parameter is the distance along Y.
            const auto* conic = static_cast<const St_conic*>(item);
            St_frame frame;
            if (!st_placement_frame(conic->position, &frame) || std::fabs(conic->second) <= 1e-300)
                return 1;
            // Solves the hyperbola for X at the given Y. With first = 3, second = 4 and t = 3, r
            // is 0.75, the root is 1.25 and the local point is (3.75, 3). The root is positive, so
            // only the branch on the side of first's sign is reached.
            const double r = t / conic->second;
            double xyz[3];
            st_frame_point(frame, conic->first * std::sqrt(1 + r * r), t, xyz);
            put(point, xyz);
            return 0;
        }
        case 114: {
            const auto* parabola = static_cast<const St_parabola*>(item);
            St_frame frame;
            if (!st_placement_frame(parabola->position, &frame)) return 1;
            const double f = parabola->focal_distance;
            // The local point (a, b) keeps b * b = 4 * f * a for a positive focal distance. With f
            // = 1 and t = 3, root is 5, a is 9 / 5 = 1.8 and b is the square root of 7.2, about
            // 2.683.
            const double root = std::sqrt(16 * f * f + t * t);
            // The root is zero only when f and t both are; the point is then the apex, without a
            // division by zero.
            const double a = root > 0 ? t * t / root : 0.0;
            // The absolute value keeps the square root real when the focal distance is negative;
            // the sign of t then picks the half of the parabola.
            double b = std::sqrt(std::fabs(4 * f * a));
            if (t < 0) b = -b;
            double xyz[3];
            st_frame_point(frame, a, b, xyz);
            put(point, xyz);
            return 0;
        }
        case 122:
            return eval_bezier_pieces(static_cast<const St_bspline_curve*>(item), t, point);
        case 123:
        case 124: {
            St_bspline_curve* nurbs =
                as_nurbs(curve->kind, static_cast<const St_bspline_curve*>(item));
            const int result = st_nurbs_curve_eval_point_derivative(nurbs, t, point, nullptr);
            // The temporary record is released on success and on failure alike, which is why the
            // result is held in a variable first.
            st_free_bspline_curve(nurbs);
            return result;
        }
        case 126:
            return st_nurbs_curve_eval_point_derivative(static_cast<const St_bspline_curve*>(item),
                                                        t, point, nullptr);
        case 130:
            // The parameter is the basis curve's own: the trims and the sense neither clamp nor
            // reverse it.
            return eval_at(static_cast<const St_trimmed_curve*>(item)->basis_curve, t, point,
                           depth + 1);
        case 151: {
            const auto* poly = static_cast<const St_polynomial_curve*>(item);
            if (poly->count < 1 || !poly->segments) return 1;
            const St_polynomial_segment* chosen = nullptr;
            // The ranges are closed, so at a shared boundary the earlier segment wins: with [0, 1]
            // and [1, 2], t = 1 is evaluated on the first. Null segments are passed over.
            for (int32_t j = 0; j < poly->count && !chosen; ++j) {
                const St_polynomial_segment* s = poly->segments[j];
                if (s && s->start <= t && t <= s->end) chosen = s;
            }
            // A parameter outside every range falls back to the first segment, whose polynomial is
            // then extended beyond its range.
            if (!chosen) chosen = poly->segments[0];
            if (!chosen) return 1;
            st_polynomial_segment_eval(chosen, t - chosen->start, point);
            return 0;
        }
        case 160: {
            int32_t count = 0;
            const St_curve_entity* first = composite_segment(160, item, 0, &count);
            // Only a composite of exactly one segment passes its parameter through; with more
            // segments, or none, the kind counts as unsupported.
            if (count != 1) return kStEvalUnsupported;
            return eval_at(first, t, point, depth + 1);
        }
        default:
            return kStEvalUnsupported;
    }
}

// Forward image of a point under a replica's transformation.
void transform_point(const St_transformation_select* select, St_coords* point)
{
    if (!select || !select->item) return;
    const double p[3] = {point->x, point->y, point->z};
    double out[3];
    if (select->kind == 22) {
        const auto* t = static_cast<const St_transformation*>(select->item);
        // An incomplete transformation leaves the point as it is.
        if (!t->x_axis || !t->y_axis || !t->z_axis || !t->origin) return;
        const St_cartesian_point* axes[3] = {t->x_axis, t->y_axis, t->z_axis};
        for (int i = 0; i < 3; ++i) {
            // Indexing from the address of x reads x, y and z as three successive doubles, so
            // St_cartesian_point must keep them adjacent and in that order.
            const double* a = &axes[0]->x;
            const double* b = &axes[1]->x;
            const double* c = &axes[2]->x;
            // The point's coordinates weight the three axes; the scale applies to this sum but not
            // to the origin added below. With scale 2, unit axes and origin (5, 0, 0), the point
            // (1, 0, 0) goes to (7, 0, 0).
            out[i] = t->scale * (p[0] * a[i] + p[1] * b[i] + p[2] * c[i]);
        }
        out[0] += t->origin->x;
        out[1] += t->origin->y;
        out[2] += t->origin->z;
    } else if (select->kind == 21) {
        const auto* t = static_cast<const St_transformation_2d*>(select->item);
        if (!t->x_axis || !t->origin) return;
        // Works on a copy, flattened and brought to unit length, so the record's axis is not
        // altered.
        St_cartesian_point x = *t->x_axis;
        x.z = 0;
        st_normalize_in_place(&x, 2);
        // The second axis is the first turned by a quarter, (-x.y, x.x), so this is a pure
        // rotation and shift. With the axis (0, 1) and a zero origin, (1, 0) goes to (0, 1).
        out[0] = p[0] * x.x - p[1] * x.y + t->origin->x;
        out[1] = p[0] * x.y + p[1] * x.x + t->origin->y;
        // The z of a two-dimensional origin is not used; the point's own z passes through.
        out[2] = p[2] + (t->origin->dimension == 2 ? 0.0 : t->origin->z);
    } else {
        return;
    }
    put(point, out);
}

// The trim on one side: a point entry, else the basis at the parameter.
void trim_point(const St_trimmed_curve* trimmed, const St_trim_value* trim, St_coords* point,
                int depth)
{
    // A point entry wins wherever it stands in the pair, which spares evaluating the basis.
    for (int e = 0; e < 2; ++e) {
        if (trim[e].kind == kStTrimPoint && trim[e].value.point) {
            copy_xyz(point, trim[e].value.point);
            return;
        }
    }
    // The status is dropped, so a basis of a kind eval_at does not evaluate leaves the point as
    // the caller set it.
    if (trim[0].kind == kStTrimParameter)
        eval_at(trimmed->basis_curve, trim[0].value.parameter, point, depth + 1);
}

void end_point(const St_curve_entity* curve, St_coords* point, bool start, int depth)
{
    // The dimension becomes 3 even if no end is found; the coordinates are written only by the
    // cases below.
    point->dimension = 3;
    if (!curve || !curve->item || depth > kMaxDepth) return;
    const void* item = curve->item;
    switch (curve->kind) {
        case 100: {
            const auto* line = static_cast<const St_line*>(item);
            const St_coords* p = start ? line->start : line->end;
            if (p) copy_xyz(point, p);
            return;
        }
        case 101: {
            const auto* poly = static_cast<const St_polyline*>(item);
            copy_end(point, poly->points, poly->count, start);
            return;
        }
        case 111:
        case 112: {
            // A full conic ends where it starts, at angle 0.
            const auto* conic = static_cast<const St_conic*>(item);
            St_frame frame;
            if (!st_placement_frame(conic->position, &frame)) return;
            double xyz[3];
            st_frame_point(frame, conic->first, 0.0, xyz);
            put(point, xyz);
            return;
        }
        case 119: {
            const auto* pair = static_cast<const St_kind119*>(item);
            // The second curve is taken when it is there and its kind is not 0, else the first.
            // set_start makes the same choice, and the two must stay alike to refer to the same
            // curve.
            const St_curve_entity* chosen =
                pair->second && pair->second->kind != 0 ? pair->second : pair->first;
            end_point(chosen, point, start, depth + 1);
            return;
        }
        case 121:
        case 122:
        case 123:
        case 124:
        case 125:
        case 126: {
            const auto* b = static_cast<const St_bspline_curve*>(item);
            copy_end(point, b->points, b->count, start);
            return;
        }
        case 127: {
            const auto* b = static_cast<const St_bspline_curve_select*>(item);
            copy_end(point, b->points, b->count, start);
            return;
        }
        case 130: {
            const auto* trimmed = static_cast<const St_trimmed_curve*>(item);
            // With sense 1 the start is trim1 and the end trim2; with another sense the two swap,
            // since the start then compares false with true.
            const bool first_pair = (trimmed->sense == 1) == start;
            trim_point(trimmed, first_pair ? trimmed->trim1 : trimmed->trim2, point, depth);
            return;
        }
        case 140: {
            const auto* pcurve = static_cast<const St_pcurve*>(item);
            const St_definitional_representation* r = pcurve->reference;
            // Only the first item of the representation is looked at, and the cast below holds
            // only for kind 120.
            if (!r || r->count < 1 || !r->items || !r->items[0] || r->items[0]->kind != 120) return;
            end_point(static_cast<const St_curve_entity*>(r->items[0]->item), point, start,
                      depth + 1);
            return;
        }
        case 150: {
            const auto* replica = static_cast<const St_curve_replica*>(item);
            // The parent's end must be in place first, because the transformation rewrites the
            // point in place.
            end_point(replica->parent, point, start, depth + 1);
            transform_point(replica->transformation, point);
            return;
        }
        case 151: {
            const auto* poly = static_cast<const St_polynomial_curve*>(item);
            if (start)
                st_polynomial_curve_start_point(poly, point);
            else
                st_polynomial_curve_end_point(poly, point);
            return;
        }
        case 160:
        case 161:
        case 162:
        case 163: {
            int32_t count = 0;
            // This call serves only to fetch the count, which the index of the last segment needs.
            composite_segment(curve->kind, item, 0, &count);
            if (count < 1) return;
            end_point(composite_segment(curve->kind, item, start ? 0 : count - 1, &count), point,
                      start, depth + 1);
            return;
        }
        case 170:
            end_point(static_cast<const St_composite_curve_segment*>(item)->parent, point, start,
                      depth + 1);
            return;
        case 181: {
            const auto* offset = static_cast<const St_offset_curve*>(item);
            // The basis end is found first and then shifted by the distance along the unit
            // reference direction: distance 2 along (0, 0, 5) adds (0, 0, 2). Without a direction,
            // or with one of zero length, the basis end stands.
            end_point(offset->basis_curve, point, start, depth + 1);
            const St_cartesian_point* d = offset->ref_direction;
            if (!d) return;
            const double norm = std::sqrt(d->x * d->x + d->y * d->y + d->z * d->z);
            if (norm == 0.0) return;
            point->x += offset->distance * d->x / norm;
            point->y += offset->distance * d->y / norm;
            point->z += offset->distance * d->z / norm;
            return;
        }
        case 190:
            end_point(static_cast<const St_surface_curve*>(item)->curve_3d, point, start,
                      depth + 1);
            return;
        case 191:
        case 192:
            end_point(static_cast<const St_intersection_curve*>(item)->curve_3d, point, start,
                      depth + 1);
            return;
        default:
            return;
    }
}

// Writes into the existing point record instead of replacing it, so anything else that refers to
// the same record sees the move.
void move_coords(St_coords* target, const St_coords& point)
{
    if (!target) return;
    target->x = point.x;
    target->y = point.y;
    target->z = point.z;
}

int set_start(St_curve_entity* curve, const St_coords& point, int depth);

// A trim's parameter recomputed for the new point on the basis curve.
double parameter_on(const St_curve_entity* basis, const St_coords& point)
{
    // The answer is also 0 for a missing basis, a kind not listed and a NURBS search that fails,
    // so the caller cannot tell these from a real parameter 0.
    if (!basis || !basis->item) return 0.0;
    switch (basis->kind) {
        case 100:
            return st_line_point_parameter(static_cast<St_line*>(basis->item), &point);
        case 111:
            return st_circle_point_parameter(static_cast<const St_conic*>(basis->item), &point);
        case 112:
            return st_ellipse_point_parameter(static_cast<const St_conic*>(basis->item), &point);
        case 113:
            return st_hyperbola_point_parameter(static_cast<const St_conic*>(basis->item), &point);
        case 126: {
            double t = 0.0;
            return st_nurbs_curve_point_parameter(
                       &point, static_cast<const St_bspline_curve*>(basis->item), &t) == 0
                       ? t
                       : 0.0;
        }
        default:
            return 0.0;
    }
}

// The result tells whether the kind is handled, not whether a point moved: an empty polyline still
// gives 1, and the results of nested calls are ignored.
int set_start(St_curve_entity* curve, const St_coords& point, int depth)
{
    if (!curve || !curve->item || depth > kMaxDepth) return 0;
    void* item = curve->item;
    switch (curve->kind) {
        case 100:
            move_coords(static_cast<St_line*>(item)->start, point);
            return 1;
        case 101: {
            auto* poly = static_cast<St_polyline*>(item);
            if (poly->points && poly->count > 0) move_coords(poly->points[0], point);
            return 1;
        }
        case 121:
        case 122:
        case 123:
        case 124:
        case 125:
        case 126: {
            auto* b = static_cast<St_bspline_curve*>(item);
            if (b->points && b->count > 0) move_coords(b->points[0], point);
            return 1;
        }
        case 127: {
            auto* b = static_cast<St_bspline_curve_select*>(item);
            if (b->points && b->count > 0) move_coords(b->points[0], point);
            return 1;
        }
        case 119: {
            auto* pair = static_cast<St_kind119*>(item);
            set_start(pair->second && pair->second->kind != 0 ? pair->second : pair->first, point,
                      depth + 1);
            return 1;
        }
        case 130: {
            auto* trimmed = static_cast<St_trimmed_curve*>(item);
            St_trim_value* trim = trimmed->trim1;
            for (int e = 0; e < 2; ++e) {
                // The parameter entry is recomputed on the basis curve and the other entry, if it
                // is a point, is moved too, so both forms of the trim describe the same place. The
                // basis curve itself is not touched.
                if (trim[e].kind != kStTrimParameter) continue;
                double t = parameter_on(trimmed->basis_curve, point);
                // The absent marker must not be stored as if it were a parameter, so 0 takes its
                // place.
                if (t == kStAbsent) t = 0.0;
                trim[e].value.parameter = t;
                St_trim_value& other = trim[1 - e];
                if (other.kind == kStTrimPoint) move_coords(other.value.point, point);
                break;
            }
            return 1;
        }
        case 160:
        case 161:
        case 162:
        case 163: {
            int32_t count = 0;
            const St_curve_entity* first = composite_segment(curve->kind, item, 0, &count);
            // The const comes only from composite_segment's signature; the segment is reached from
            // a curve that may be changed. A null segment is turned away by the guard at the top.
            set_start(const_cast<St_curve_entity*>(first), point, depth + 1);
            return 1;
        }
        case 170:
            set_start(static_cast<St_composite_curve_segment*>(item)->parent, point, depth + 1);
            return 1;
        case 190:
            set_start(static_cast<St_surface_curve*>(item)->curve_3d, point, depth + 1);
            return 1;
        case 191:
        case 192:
            set_start(static_cast<St_intersection_curve*>(item)->curve_3d, point, depth + 1);
            return 1;
        case 140:
            // Nothing is moved for a parameter-space curve, but the kind counts as handled.
            return 1;
        default:
            return 0;
    }
}

// The three-double forms leave parameter-space curves alone.
void end_xyz(const St_curve_entity* curve, double xyz[3], bool start)
{
    if (!xyz || (curve && curve->kind == 140)) return;
    St_coords point;
    // The caller's values are loaded first, so when no end is found the same numbers are written
    // back.
    put(&point, xyz);
    end_point(curve, &point, start, 0);
    put(xyz, &point);
}

}  // namespace

int st_curve_eval_point(const St_curve_entity* curve, double t, St_coords* point)
{
    return eval_at(curve, t, point, 0);
}

void st_curve_start_point(const St_curve_entity* curve, St_coords* point)
{
    // The test has to be here, since end_point writes the dimension before any check of its own.
    if (point) end_point(curve, point, true, 0);
}

void st_curve_end_point(const St_curve_entity* curve, St_coords* point)
{
    if (point) end_point(curve, point, false, 0);
}

void st_curve_start_xyz(const St_curve_entity* curve, double xyz[3]) { end_xyz(curve, xyz, true); }

void st_curve_end_xyz(const St_curve_entity* curve, double xyz[3]) { end_xyz(curve, xyz, false); }

// The point is taken by value, so it stays fixed during the move even if the caller passes one of
// the curve's own points.
int st_curve_set_start_point(St_curve_entity* curve, St_coords point)
{
    return set_start(curve, point, 0);
}

void st_polynomial_segment_eval(const St_polynomial_segment* segment, double s, St_coords* point)
{
    if (!segment || !point) return;
    const double* rows[3] = {segment->x, segment->y, segment->z};
    double xyz[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        // A missing row of coefficients leaves that coordinate at 0.
        if (!rows[c]) continue;
        // Horner's scheme with the constant term stored first: the coefficients 1, 2, 3 at s = 2
        // run through 3, then 8, then 17, which is 1 + 2 * 2 + 3 * 4.
        for (int32_t i = segment->n - 1; i >= 0; --i) xyz[c] = xyz[c] * s + rows[c][i];
    }
    put(point, xyz);
}

void st_polynomial_curve_start_point(const St_polynomial_curve* curve, St_coords* point)
{
    if (!curve || curve->count < 1 || !curve->segments || !curve->segments[0]) return;
    const St_polynomial_segment* s = curve->segments[0];
    // Segments are evaluated from their own start, so the curve's start is made relative to it; it
    // need not coincide with the segment's.
    st_polynomial_segment_eval(s, curve->start - s->start, point);
}

void st_polynomial_curve_end_point(const St_polynomial_curve* curve, St_coords* point)
{
    if (!curve || curve->count < 1 || !curve->segments || !curve->segments[curve->count - 1])
        return;
    const St_polynomial_segment* s = curve->segments[curve->count - 1];
    // The same shift for the last segment: a curve ending at 5 whose last segment starts at 3 is
    // evaluated at 2.
    st_polynomial_segment_eval(s, curve->end - s->start, point);
}

bool st_coords_equal(St_coords* a, const St_coords* b, double tolerance)
{
    if (!a || !b) return false;
    if (a->dimension != 2 && a->dimension != 3) a->dimension = 3;
    const double da[3] = {a->x, a->y, a->z};
    const double db[3] = {b->x, b->y, b->z};
    // The dimension of a alone decides how many coordinates count; with 2, any difference in z is
    // ignored.
    for (int i = 0; i < a->dimension; ++i)
        if (std::fabs(da[i] - db[i]) > tolerance) return false;
    return true;
}

bool st_coords_coincident(const St_coords* a, const St_coords* b)
{
    if (!a || !b) return false;
    // Unlike st_coords_equal, this compares z whatever the dimension and changes neither point.
    return std::fabs(a->x - b->x) <= 1e-8 && std::fabs(a->y - b->y) <= 1e-8 &&
           std::fabs(a->z - b->z) <= 1e-8;
}
