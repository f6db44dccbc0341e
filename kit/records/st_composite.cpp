/*
 * Measures, orders and turns around composite curves, and reverses single curves of many kinds in
 * place. The gap checks and the orienting work on the end points of neighbouring segments, reached
 * through the segment count and segment curve accessors. Reversal goes through one recursive
 * switch on the curve kind, which descends into basis, parent and segment curves and changes the
 * records they point to. A trimmed curve also needs its trims mirrored, and that has to happen
 * before its basis is turned.
 */
#include "kit/records/st_composite.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

#include "kit/records/st_conic_eval.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_vector.h"

namespace {

// Caps the recursion of reverse_at, and so its stack use, even for records that refer back to
// themselves. Curves nested deeper are left as they are.
constexpr int kMaxDepth = 64;

St_coords start_of(const St_curve_entity* curve)
{
    St_coords p;
    st_curve_start_point(curve, &p);
    return p;
}

St_coords end_of(const St_curve_entity* curve)
{
    St_coords p;
    st_curve_end_point(curve, &p);
    return p;
}

// The comparison is strict, so a tolerance of 0 matches nothing, not even equal points. As in d2,
// z takes no part.
bool close2(const St_coords& p, const St_coords& q, double tolerance)
{
    return std::fabs(p.x - q.x) < tolerance && std::fabs(p.y - q.y) < tolerance;
}

// The sum of the x and y differences, not a squared distance. It is used only to compare which of
// two ends is nearer.
double d2(const St_coords& p, const St_coords& q)
{
    return std::fabs(p.x - q.x) + std::fabs(p.y - q.y);
}

// A null array is accepted, so callers can pass optional arrays such as weights without a test.
template <class T>
void reverse_array(T* values, int32_t count)
{
    if (values && count > 1) std::reverse(values, values + count);
}

// The end of the basis's range that mirrors parameter trims; false for a
// basis whose parameters cannot be mirrored.
// Turning a segment takes the square of its coefficient count: a count
// past any real degree (a damaged record) leaves the polynomial as it is.
bool reversible(const St_polynomial_curve* poly)
{
    constexpr int32_t kMaxCoefficients = 1024;
    // Empty segment slots are passed over here, as reverse_polynomial skips them too.
    for (int32_t j = 0; poly->segments && j < poly->count; ++j) {
        if (poly->segments[j] && poly->segments[j]->n > kMaxCoefficients) return false;
    }
    return true;
}

// Gives the r for which the point at t on the old basis lies at r - t on the reversed one. It has
// to agree with what reverse_at does to the same kind, so a change to one needs the matching
// change to the other.
bool reflection_of(const St_curve_entity* basis, double* r)
{
    if (!basis || !basis->item) return false;
    const void* item = basis->item;
    // The item is a B-spline only for some kinds; b is read in cases 121, 122, 124, 125 and 126
    // and nowhere else.
    const auto* b = static_cast<const St_bspline_curve*>(item);
    switch (basis->kind) {
        case 100: {
            // The reversed line starts at the old end: a parameter t becomes
            // (parameter of the old end) - t.
            auto* line = static_cast<St_line*>(basis->item);
            if (!line->end) return false;
            *r = st_line_point_parameter(line, line->end);
            return *r != kStAbsent;
        }
        case 111:
            *r = std::numbers::pi;
            return true;
        case 112:
            *r = 2 * std::numbers::pi;
            return true;
        case 121:
        case 125:
            *r = b->count - b->degree;
            return true;
        case 122:
            *r = b->degree > 0 ? (b->count - b->degree - 1) / b->degree + 1 : 1;
            return true;
        case 123:
        case 127:
            *r = 1.0;
            return true;
        case 124:
        case 126:
            if (!b->knots || b->knot_count < 1) return false;
            *r = b->knots[b->knot_count - 1];
            return true;
        case 151: {
            // Reversed in place over the same range: t becomes start + end - t.
            const auto* poly = static_cast<const St_polynomial_curve*>(item);
            *r = poly->start + poly->end;
            return reversible(poly);
        }
        default:
            return false;
    }
}

// Swaps the two trims so that the old end becomes the new start. Points are exchanged as they are,
// while parameters are also mirrored: with r = 10, trims 2 and 5 become 5 and 8. Must run before
// the basis is reversed, because r is read from the basis in its old state.
void exchange_trims(St_trimmed_curve* trimmed)
{
    double r = 0.0;
    const bool mirrored = reflection_of(trimmed->basis_curve, &r);
    for (int e = 0; e < 2; ++e) {
        St_trim_value& a = trimmed->trim1[e];
        St_trim_value& b = trimmed->trim2[e];
        if (a.kind != b.kind) continue;
        if (a.kind == kStTrimPoint) {
            std::swap(a.value.point, b.value.point);
        } else if (a.kind == kStTrimParameter) {
            // Without a mirror value the parameters could not be made to fit a reversed basis, so
            // they are kept.
            if (!mirrored) return;
            const double v1 = a.value.parameter;
            a.value.parameter = r - b.value.parameter;
            b.value.parameter = r - v1;
        }
    }
}

void negate(St_cartesian_point* v)
{
    if (!v) return;
    v->x = -v->x;
    v->y = -v->y;
    v->z = -v->z;
}

void reverse_line(St_line* line)
{
    if (!line->end && line->start && line->direction && line->direction->orientation) {
        // Without an end the reversed line would lose its start.
        St_cartesian_point u = *line->direction->orientation;
        st_normalize_in_place(&u, 3);
        const double m = line->direction->magnitude;
        // The end lies one magnitude along the unit direction. A line from (0, 0, 0) along z with
        // magnitude 5 gets the end (0, 0, 5), which the swap below turns into the new start.
        line->end = st_new_coords_xyz(line->start->x + m * u.x, line->start->y + m * u.y,
                                      line->start->z + m * u.z);
    }
    std::swap(line->start, line->end);
    if (line->direction) negate(line->direction->orientation);
}

// One segment's coefficients (powers of the local parameter s over 0..L)
// as those of L - s.
void reverse_coefficients(double* a, int32_t n, double length)
{
    if (!a || n < 1) return;
    // Each result needs the old coefficients from k upwards, so the results are collected apart
    // and copied back at the end.
    std::vector<double> out(static_cast<std::size_t>(n), 0.0);
    for (int32_t k = 0; k < n; ++k) {
        // Sum over i >= k of a[i] * C(i, k) * L^(i - k) * (-1)^k.
        double binomial = 1.0, power = 1.0, sum = 0.0;
        for (int32_t i = k; i < n; ++i) {
            sum += a[i] * binomial * power;
            // Steps from C(i, k) to C(i + 1, k) without factorials. It starts at C(k, k) = 1.
            binomial = binomial * (i + 1) / (i + 1 - k);
            power *= length;
        }
        out[static_cast<std::size_t>(k)] = k % 2 == 0 ? sum : -sum;
    }
    std::copy(out.begin(), out.end(), a);
}

// The polynomial runs the other way over the same range: its segments in
// the other order, each over the mirrored span, at t' = start + end - t.
void reverse_polynomial(St_polynomial_curve* poly)
{
    if (!poly->segments || poly->count < 1) return;
    // reflection_of makes the same test, so a polynomial refused here keeps its parameter trims as
    // well.
    if (!reversible(poly)) return;
    const double r = poly->start + poly->end;
    // Order and spans are both turned so that the segments still ascend. Over 0 to 5, the spans
    // [0, 2] and [2, 5] become [0, 3] and [3, 5].
    std::reverse(poly->segments, poly->segments + poly->count);
    for (int32_t j = 0; j < poly->count; ++j) {
        St_polynomial_segment* segment = poly->segments[j];
        if (!segment) continue;
        // Taken before the ends are mirrored. The coefficients are in the local parameter, so only
        // the length of the span matters to them.
        const double length = segment->end - segment->start;
        for (double* a : {segment->x, segment->y, segment->z})
            reverse_coefficients(a, segment->n, length);
        // Held in a local because segment->end is overwritten before segment->start is set, and
        // each new value needs the opposite old one.
        const double start = r - segment->end;
        segment->end = r - segment->start;
        segment->start = start;
    }
}

void reverse_at(St_curve_entity* curve, int depth);

// Swaps the segment records end for end and, if asked, turns each curve as well. Both are needed
// for the chain to run backwards and still join head to tail.
void reverse_segments(St_composite_curve* composite, bool curves, int depth)
{
    const int32_t n = st_composite_segment_count(composite);
    for (int32_t i = 0; i < n / 2; ++i)
        std::swap(composite->segments[i], composite->segments[n - 1 - i]);
    if (!curves) return;
    for (int32_t i = 0; i < n; ++i) reverse_at(st_composite_segment_curve(composite, i), depth + 1);
}

// Works on the item, never on the entity's own kind or pointer. Null curves, empty items and kinds
// without a case are left alone. A curve reached by two paths is turned twice, which brings it
// back to its old direction.
void reverse_at(St_curve_entity* curve, int depth)
{
    if (!curve || !curve->item || depth > kMaxDepth) return;
    void* item = curve->item;
    switch (curve->kind) {
        case 100:
            reverse_line(static_cast<St_line*>(item));
            return;
        case 101: {
            auto* poly = static_cast<St_polyline*>(item);
            reverse_array(poly->points, poly->count);
            return;
        }
        case 111:
        case 112: {
            auto* conic = static_cast<St_conic*>(item);
            if (!conic->position || conic->position->kind != 13 || !conic->position->item) return;
            auto* placement = static_cast<St_axis2_placement_3d*>(conic->position->item);
            negate(placement->axis);
            if (curve->kind == 111) negate(placement->ref_direction);
            return;
        }
        case 121:
        case 122:
        case 123:
            // The implicit knots of these kinds read the same from both ends, so turning the
            // points is enough.
            st_bspline_points_reverse(static_cast<St_bspline_curve*>(item));
            return;
        case 124:
            st_bspline_knots_reverse(static_cast<St_bspline_curve*>(item));
            return;
        case 125:
            st_rational_bspline_reverse(static_cast<St_bspline_curve*>(item));
            return;
        case 126:
            st_nurbs_curve_reverse(static_cast<St_bspline_curve*>(item));
            return;
        case 127: {
            auto* select = static_cast<St_bspline_curve_select*>(item);
            reverse_array(select->points, select->count);
            return;
        }
        case 119: {
            auto* pair = static_cast<St_kind119*>(item);
            reverse_at(pair->first, depth + 1);
            reverse_at(pair->second, depth + 1);
            return;
        }
        case 151:
            reverse_polynomial(static_cast<St_polynomial_curve*>(item));
            return;
        case 130: {
            auto* trimmed = static_cast<St_trimmed_curve*>(item);
            // The order matters: a line's end and a spline's last knot, which give the mirror
            // value, both change when the basis is reversed.
            exchange_trims(trimmed);
            reverse_at(trimmed->basis_curve, depth + 1);
            return;
        }
        case 140: {
            auto* pcurve = static_cast<St_pcurve*>(item);
            St_definitional_representation* r = pcurve->reference;
            if (!r || r->count < 1 || !r->items || !r->items[0] || !r->items[0]->item) return;
            St_kind_select* first = r->items[0];
            if (first->kind == 122)
                st_bspline_points_reverse(static_cast<St_bspline_curve*>(first->item));
            else if (first->kind == 126)
                st_nurbs_curve_reverse(static_cast<St_bspline_curve*>(first->item));
            else if (first->kind == 130 || first->kind == 120) {
                // The item here is a kind select, not a curve entity, so a local entity carries
                // its kind and item into reverse_at. It may be temporary because reverse_at
                // changes only the record behind item.
                St_curve_entity wrapper;
                wrapper.kind = first->kind;
                wrapper.item = first->item;
                if (first->kind == 120)
                    reverse_at(static_cast<St_curve_entity*>(first->item), depth + 1);
                else
                    reverse_at(&wrapper, depth + 1);
            }
            return;
        }
        case 150:
            reverse_at(static_cast<St_curve_replica*>(item)->parent, depth + 1);
            return;
        case 181:
            reverse_at(static_cast<St_offset_curve*>(item)->basis_curve, depth + 1);
            return;
        case 160: {
            auto* composite = static_cast<St_composite_curve*>(item);
            if (st_composite_segment_count(composite) == 1)
                reverse_at(st_composite_segment_curve(composite, 0), depth + 1);
            else
                reverse_segments(composite, true, depth);
            return;
        }
        case 170:
            reverse_at(static_cast<St_composite_curve_segment*>(item)->parent, depth + 1);
            return;
        case 190: {
            // The 3D curve, then its first parameter-space curve, so that
            // both keep running the same way.
            auto* surface_curve = static_cast<St_surface_curve*>(item);
            reverse_at(surface_curve->curve_3d, depth + 1);
            if (surface_curve->count < 1 || !surface_curve->geometry) return;
            const St_kind_select* associated = surface_curve->geometry[0];
            if (!associated || associated->kind != 140 || !associated->item) return;
            const St_definitional_representation* r =
                static_cast<const St_pcurve*>(associated->item)->reference;
            if (!r || r->count < 1 || !r->items || !r->items[0] || !r->items[0]->item) return;
            St_kind_select* first = r->items[0];
            if (first->kind == 122)
                st_bspline_points_reverse(static_cast<St_bspline_curve*>(first->item));
            else if (first->kind == 120)
                reverse_at(static_cast<St_curve_entity*>(first->item), depth + 1);
            return;
        }
        default:
            return;
    }
}

}  // namespace

// Gives 0 for a null composite, another list form or a missing array. Loops bounded by this count
// therefore need no null test of their own before they index the segments.
int32_t st_composite_segment_count(const St_composite_curve* composite)
{
    if (!composite || composite->list_form != kStSegmentRecords || !composite->segments) return 0;
    return composite->count;
}

St_curve_entity* st_composite_segment_curve(const St_composite_curve* composite, int32_t i)
{
    St_composite_curve_segment* segment = composite ? composite->segment(i) : nullptr;
    return segment ? segment->parent : nullptr;
}

// The modulo also pairs the last segment with the first, so an open chain counts as having a gap.
// A single segment is compared with itself and must be closed; an empty list has no gap.
bool st_composite_curve_has_gap(const St_composite_curve* composite, double tolerance)
{
    const int32_t n = st_composite_segment_count(composite);
    for (int32_t i = 0; i < n; ++i) {
        St_coords end = end_of(st_composite_segment_curve(composite, i));
        St_coords next = start_of(st_composite_segment_curve(composite, (i + 1) % n));
        if (st_distance(&end, &next) > tolerance) return true;
    }
    return false;
}

// Returns 1 only when neighbours join and the last end meets the first start. Unlike the gap test
// above, an empty list fails here.
int st_curve_list_check_gaps(const St_composite_curve* composite, double tolerance)
{
    const int32_t n = st_composite_segment_count(composite);
    if (n < 1) return 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        St_coords start = start_of(st_composite_segment_curve(composite, i + 1));
        const St_coords end = end_of(st_composite_segment_curve(composite, i));
        if (!st_coords_equal(&start, &end, tolerance)) return 0;
    }
    St_coords first = start_of(st_composite_segment_curve(composite, 0));
    const St_coords last = end_of(st_composite_segment_curve(composite, n - 1));
    return st_coords_equal(&first, &last, tolerance) ? 1 : 0;
}

// Turns segments until they run head to tail, in three steps: a first guess for segment 0, a pass
// over the others, then a final look at segment 0. The order of the segments is not changed.
void st_composite_curve_orient_segments(St_composite_curve* composite, double tolerance)
{
    const int32_t n = st_composite_segment_count(composite);
    if (n < 2) return;
    St_curve_entity* first = st_composite_segment_curve(composite, 0);
    St_curve_entity* second = st_composite_segment_curve(composite, 1);
    St_curve_entity* last = st_composite_segment_curve(composite, n - 1);
    if (close2(end_of(first), start_of(last), tolerance)) {
        // With two segments the last is also the second, so the first already leads into it. With
        // more, touching the last segment at its end means the first runs backwards.
        if (n == 2) return;
        st_curve_entity_reverse(first);
    } else if (close2(end_of(first), end_of(last), tolerance)) {
        st_curve_entity_reverse(first);
    } else if ((close2(start_of(first), start_of(second), tolerance) ||
                close2(start_of(first), end_of(second), tolerance)) &&
               !close2(end_of(first), start_of(second), tolerance)) {
        st_curve_entity_reverse(first);
    }
    // Must go forwards: each curve is compared with the end of its predecessor, which has already
    // been turned if needed. On equal distances the curve keeps its direction.
    for (int32_t i = 1; i < n; ++i) {
        St_curve_entity* curve = st_composite_segment_curve(composite, i);
        const St_coords previous = end_of(st_composite_segment_curve(composite, i - 1));
        if (d2(end_of(curve), previous) < d2(start_of(curve), previous))
            st_curve_entity_reverse(curve);
    }
    // Read only now because the loop may have turned the second segment, so its start can differ
    // from the one used for the first guess.
    const St_coords next = start_of(second);
    if (d2(end_of(first), next) > d2(start_of(first), next)) st_curve_entity_reverse(first);
}

// Closes up the list in place and returns the same composite. Segments with curves A, none, B end
// with A, B, none and a count of 2, the order of the curves being kept.
St_composite_curve* st_composite_curve_drop_empty_segments(St_composite_curve* composite)
{
    const int32_t n = st_composite_segment_count(composite);
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        St_composite_curve_segment* segment = composite->segment(i);
        if (!segment || !segment->parent) continue;
        // The curve moves down; the segment records stay where they are.
        St_composite_curve_segment* target = composite->segment(kept);
        if (target && target != segment) {
            target->parent = segment->parent;
            // Cleared so that the moved curve is not held by two segment records.
            segment->parent = nullptr;
        }
        ++kept;
    }
    // For a composite of another list form n is 0, and its count must not be overwritten.
    if (n > 0) composite->count = kept;
    return composite;
}

void st_curve_entity_reverse(St_curve_entity* curve) { reverse_at(curve, 0); }

// The order of the segments is always reversed. The curves are turned too only if the flag is
// given and equals 1; a null flag means order only.
void st_reverse_curve_list(St_composite_curve* composite, const uint8_t* reverse_curves)
{
    reverse_segments(composite, reverse_curves && *reverse_curves == 1, 0);
}

void st_bspline_points_reverse(St_bspline_curve* curve)
{
    if (curve) reverse_array(curve->points, curve->count);
}

// Each weight belongs to the point of the same index, so both arrays have to be turned together.
void st_rational_bspline_reverse(St_bspline_curve* curve)
{
    if (!curve) return;
    reverse_array(curve->points, curve->count);
    reverse_array(curve->weights, curve->count);
}

void st_bspline_knots_reverse(St_bspline_curve* curve)
{
    if (!curve) return;
    reverse_array(curve->points, curve->count);
    if (!curve->knots || !curve->multiplicities || curve->knot_count < 1) return;
    // Read before the reversal moves it to the front. Knots 0, 1, 4 with multiplicities 4, 1, 2
    // become 0, 3, 4 with 2, 1, 4. The new knots ascend again and start at 0, even if the old ones
    // did not.
    const double last = curve->knots[curve->knot_count - 1];
    reverse_array(curve->multiplicities, curve->knot_count);
    reverse_array(curve->knots, curve->knot_count);
    for (int32_t i = 0; i < curve->knot_count; ++i) curve->knots[i] = last - curve->knots[i];
}

// The knot routine accepts null by itself, so the test is needed only for the weights.
void st_nurbs_curve_reverse(St_bspline_curve* curve)
{
    st_bspline_knots_reverse(curve);
    if (curve) reverse_array(curve->weights, curve->count);
}
