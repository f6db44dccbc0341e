/*
 * Measures the area of a composite loop, bridges its gaps with straight segments, and moves seam
 * points of a parameter-space loop onto one bound. The area walk turns the segments into one list
 * of (x, y) points, taken from end points, polylines or samples depending on the kind, and sums
 * trapezoids along it. Closing a seam uses the sign of that area to choose between the two bounds.
 * Bridging replaces the composite's segment array, while closing a seam rewrites coordinates in
 * place and leaves the segments as they are.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/model/kit_read_options.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_interpolation.h"
#include "kit/records/st_nurbs_resample.h"

namespace {

// Curves with this many control points are sampled, not walked point by point.
constexpr int32_t kLargeCurve = 1000;
constexpr int32_t kSeamListLimit = 1000;

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

// The option counts from 2 up, because append_samples divides by the count less one; it is capped
// at 100000, and without a usable option 50 samples are taken.
int32_t sample_count()
{
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    if (current && *current && (*current)->curveSampleCount > 1)
        return std::min((*current)->curveSampleCount, 100000);
    return 50;
}

void append_points(std::vector<Point2>& out, St_coords* const* points, int32_t count)
{
    if (!points) return;
    for (int32_t i = 0; i < count; ++i)
        if (points[i]) out.push_back({points[i]->x, points[i]->y});
}

// Both ends are included: with 50 samples over [0, 1] the step is 1/49 and the last one falls on
// 1. A point whose evaluation fails is left out, so the walk then joins its neighbours directly.
void append_samples(std::vector<Point2>& out, const St_curve_entity* curve, double t0, double t1)
{
    const int32_t n = sample_count();
    for (int32_t i = 0; i < n; ++i) {
        St_coords p;
        if (st_curve_eval_point(curve, t0 + (t1 - t0) * i / (n - 1), &p) == 0)
            out.push_back({p.x, p.y});
    }
}

void append_nurbs(std::vector<Point2>& out, const St_bspline_curve* nurbs,
                  const St_curve_entity* curve, double t0, double t1)
{
    if (nurbs->count >= kLargeCurve) {
        append_samples(out, curve, t0, t1);
        return;
    }
    St_polyline* polyline = st_nurbs_curve_to_polyline(nurbs);
    if (polyline) append_points(out, polyline->points, polyline->count);
    st_free_polyline(polyline);
}

// The points of one segment in its direction, as the area sum reads them.
void append_segment(std::vector<Point2>& out, const St_curve_entity* curve)
{
    if (!curve || !curve->item) return;
    const void* item = curve->item;
    switch (curve->kind) {
        case 100: {
            St_coords a;
            St_coords b;
            st_curve_start_point(curve, &a);
            st_curve_end_point(curve, &b);
            out.push_back({a.x, a.y});
            out.push_back({b.x, b.y});
            return;
        }
        case 101: {
            const auto* polyline = static_cast<const St_polyline*>(item);
            append_points(out, polyline->points, polyline->count);
            return;
        }
        case 126: {
            const auto* nurbs = static_cast<const St_bspline_curve*>(item);
            if (nurbs->knot_count < 1 || !nurbs->knots) return;
            append_nurbs(out, nurbs, curve, nurbs->knots[0], nurbs->knots[nurbs->knot_count - 1]);
            return;
        }
        case 130: {
            int32_t spans = -1;
            St_bspline_curve* nurbs = st_curve_to_bspline_ex(curve, &spans, 1.0);
            if (!nurbs) return;
            St_curve_entity wrapper;
            wrapper.kind = 126;
            wrapper.item = nurbs;
            if (nurbs->knot_count > 0 && nurbs->knots)
                append_nurbs(out, nurbs, &wrapper, nurbs->knots[0],
                             nurbs->knots[nurbs->knot_count - 1]);
            // The wrapper on the stack only lends the record to the evaluation; its pointer is
            // cleared before the record is freed.
            wrapper.item = nullptr;
            st_free_bspline_curve(nurbs);
            return;
        }
        case 121:
        case 122: {
            const auto* b = static_cast<const St_bspline_curve*>(item);
            if (b->degree < 1) return;
            // The range runs from 0 to the number of pieces, found by integer division: 7 points
            // of degree 3 give (7 - 3 - 1) / 3 + 1 = 2, and 4 points give 1. The degree test above
            // also keeps this from dividing by zero.
            append_samples(out, curve, 0, (b->count - b->degree - 1) / b->degree + 1);
            return;
        }
        case 124: {
            const auto* b = static_cast<const St_bspline_curve*>(item);
            if (b->knot_count < 1 || !b->knots) return;
            append_samples(out, curve, b->knots[0], b->knots[b->knot_count - 1]);
            return;
        }
        default:
            append_samples(out, curve, 0, 1);
            return;
    }
}

// A composite segment holding the straight piece from a to b as a degree-1
// NURBS record.
St_composite_curve_segment* straight_segment(const St_coords& a, const St_coords& b)
{
    St_bspline_curve* nurbs = st_straight_nurbs_curve(a, b);
    St_composite_curve_segment* segment = st_new_composite_curve_segment();
    segment->parent = st_new_curve_entity();
    segment->parent->kind = 126;
    segment->parent->item = nurbs;
    return segment;
}

// Every defining point of a segment's line or B-spline; false for a kind
// whose points cannot be moved.
bool defining_points(const St_curve_entity* curve, std::vector<St_coords*>& out)
{
    // The list may already hold points of earlier segments when false is returned, so the caller
    // has to drop it as a whole.
    if (!curve || !curve->item) return false;
    if (curve->kind == 100) {
        auto* line = static_cast<St_line*>(curve->item);
        if (line->start) out.push_back(line->start);
        if (line->end) out.push_back(line->end);
        return true;
    }
    if (curve->kind == 124 || curve->kind == 126) {
        auto* b = static_cast<St_bspline_curve*>(curve->item);
        for (int32_t i = 0; b->points && i < b->count; ++i)
            if (b->points[i]) out.push_back(b->points[i]);
        return true;
    }
    return false;
}

double& coordinate(St_coords* p, int index) { return index == 0 ? p->x : p->y; }

}  // namespace

double st_composite_curve_measure(const St_composite_curve* composite)
{
    const int32_t n = st_composite_segment_count(composite);
    if (n < 1) return 0.0;
    // Walking the segments' points in order and closing the walk is the
    // loop with straight pieces over its gaps.
    std::vector<Point2> points;
    for (int32_t i = 0; i < n; ++i)
        append_segment(points, st_composite_segment_curve(composite, i));
    if (points.size() < 2) return 0.0;
    double sum = 0.0;
    // Trapezoids under the path, the modulo joining the last point to the first. The unit square
    // (0,0), (1,0), (1,1), (0,1) gives 0 + 0 - 1 + 0 = -1, the sign for counter-clockwise.
    for (size_t i = 0; i < points.size(); ++i) {
        const Point2& a = points[i];
        const Point2& b = points[(i + 1) % points.size()];
        sum += (b.x - a.x) * (a.y + b.y) / 2;
    }
    return sum;
}

void st_composite_curve_chain_segments(St_composite_curve* composite, double tolerance)
{
    const int32_t n = st_composite_segment_count(composite);
    if (n < 2) return;
    // Gaps are found first, each new piece kept at the index of the segment it follows, and the
    // array is rebuilt afterwards. With 3 segments and gaps after the first and the last, the
    // order becomes segment 0, piece, segment 1, segment 2, piece, and the count 5.
    std::vector<St_composite_curve_segment*> planned(static_cast<size_t>(n), nullptr);
    int32_t added = 0;
    for (int32_t i = 0; i < n; ++i) {
        St_coords end;
        St_coords next;
        st_curve_end_point(st_composite_segment_curve(composite, i), &end);
        st_curve_start_point(st_composite_segment_curve(composite, (i + 1) % n), &next);
        const double gap =
            std::fabs(end.x - next.x) + std::fabs(end.y - next.y) + std::fabs(end.z - next.z);
        if (gap > tolerance) {
            planned[i] = straight_segment(end, next);
            ++added;
        }
    }
    if (added == 0) return;
    void** grown = st_new_ptr_array<void>(n + added);
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i) {
        grown[k++] = composite->segments[i];
        if (planned[i]) grown[k++] = planned[i];
    }
    // Just the pointer array is released: the segment records live on in the new one, and count
    // must change together with it.
    st_free(composite->segments);
    composite->segments = grown;
    composite->count = n + added;
}

int st_composite_curve_close_gaps(St_composite_curve* composite, int32_t boundary_kind,
                                  int32_t index, double first, double second, double tolerance)
{
    if (!st_composite_curve_has_gap(composite, tolerance)) return 0;
    const int32_t n = st_composite_segment_count(composite);
    std::vector<St_coords*> points;
    // Gathered before a coordinate changes, so leaving with 1 keeps the loop as it was.
    for (int32_t i = 0; i < n; ++i)
        if (!defining_points(st_composite_segment_curve(composite, i), points)) return 1;
    const int c = index == 1 ? 1 : 0;
    std::vector<St_coords*> at_first;
    std::vector<St_coords*> at_second;
    for (St_coords* p : points) {
        const double w = coordinate(p, c);
        // A point near both bounds counts for the first alone, so it is not listed twice.
        if (std::fabs(w - first) < tolerance)
            at_first.push_back(p);
        else if (std::fabs(w - second) < tolerance)
            at_second.push_back(p);
    }
    if (static_cast<int32_t>(at_first.size()) >= kSeamListLimit ||
        static_cast<int32_t>(at_second.size()) >= kSeamListLimit)
        return 1;
    // Trial move: the points at the first bound go to the second and the area is measured. Kind
    // 331 keeps this for a negative area (counter-clockwise), other kinds for one that is not
    // negative. Otherwise both lists go to the first bound instead. With bounds 0 and 6 the listed
    // points end up all at 6 or all at 0, written exactly.
    for (St_coords* p : at_first) coordinate(p, c) = second;
    const double area = st_composite_curve_measure(composite);
    if ((area < 0) != (boundary_kind == 331)) {
        for (St_coords* p : at_first) coordinate(p, c) = first;
        for (St_coords* p : at_second) coordinate(p, c) = first;
    }
    return 0;
}
