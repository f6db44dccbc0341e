/*
 * Converts between polynomial curves and Bezier or trimmed B-spline forms, mirrors parameter-space
 * curves by exchanging x and y, and cuts out runs of segments with matching knots. The swap works
 * in place and recurses through pairs, trimmed and composite curves down to points, frames or
 * coefficient arrays. A B-spline is first split into Bezier pieces, and each piece is then
 * rewritten in powers. The opposite direction starts from st_polynomial_curve_to_bspline and then
 * replaces or drops the knots of its result. Partial ranges are expressed as breakpoint indexes,
 * where index i is also the start of segment i.
 */
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kit/base/st_numeric.h"
#include "kit/records/st_bspline_nurbs.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_polynomial.h"

namespace {

// Limits how deep nested curves are followed; swap_uv gives 1 beyond it.
constexpr int kMaxDepth = 64;

void swap_xy(St_coords* p)
{
    if (p) std::swap(p->x, p->y);
}

void swap_xy(St_cartesian_point* p)
{
    if (p) std::swap(p->x, p->y);
}

void swap_points(St_coords** points, int32_t count)
{
    if (!points) return;
    for (int32_t i = 0; i < count; ++i) swap_xy(points[i]);
}

// A conic's frame mirrored in the plane x = y: location and reference
// direction mirrored, the axis mirrored and reversed so that the frame stays
// right-handed and the conic keeps its parametrisation. A 2D placement
// has no axis to reverse.
void swap_placement(St_kind_select* position)
{
    if (!position || !position->item) return;
    if (position->kind == 13) {
        auto* p = static_cast<St_axis2_placement_3d*>(position->item);
        if (p->axis) {
            // Take axis (0, 0, 1) and reference (1, 0, 0): they become (0, 0, -1) and (0, 1, 0).
            // Axis cross reference is then (1, 0, 0), the mirror image of the former (0, 1, 0), so
            // the second direction comes out right too.
            swap_xy(p->axis);
            p->axis->x = -p->axis->x;
            p->axis->y = -p->axis->y;
            p->axis->z = -p->axis->z;
        }
        swap_xy(p->ref_direction);
        swap_xy(p->location);
    } else if (position->kind == 12) {
        auto* p = static_cast<St_axis2_placement_2d*>(position->item);
        swap_xy(p->ref_direction);
        swap_xy(p->location);
    }
}

// Gives 0 for a handled curve and 1 otherwise. Curves are changed during the walk, and a 1 from a
// nested curve does not undo the swaps already made.
int swap_uv(St_curve_entity* curve, int depth)
{
    if (!curve || !curve->item || depth > kMaxDepth) return 1;
    void* item = curve->item;
    switch (curve->kind) {
        case 100: {
            auto* line = static_cast<St_line*>(item);
            swap_xy(line->start);
            swap_xy(line->end);
            swap_xy(line->further_point);
            // The stored direction has to be mirrored with the points, or it would no longer agree
            // with them.
            if (line->direction) swap_xy(line->direction->orientation);
            return 0;
        }
        case 101: {
            auto* poly = static_cast<St_polyline*>(item);
            swap_points(poly->points, poly->count);
            return 0;
        }
        case 121:
        case 122:
        case 123:
        case 124:
        case 125:
        case 126: {
            auto* b = static_cast<St_bspline_curve*>(item);
            // Knots and weights do not depend on x or y, so mirroring the control points mirrors
            // the whole curve.
            swap_points(b->points, b->count);
            return 0;
        }
        case 111:
        case 112:
        case 113:
            swap_placement(static_cast<St_conic*>(item)->position);
            return 0;
        case 114:
            swap_placement(static_cast<St_parabola*>(item)->position);
            return 0;
        case 119: {
            auto* pair = static_cast<St_kind119*>(item);
            int result = pair->first ? swap_uv(pair->first, depth + 1) : 0;
            // Both members may be the same curve, and swapping it a second time would undo the
            // first swap.
            if (pair->second && pair->second != pair->first)
                result = std::max(result, swap_uv(pair->second, depth + 1));
            return result;
        }
        case 151: {
            auto* poly = static_cast<St_polynomial_curve*>(item);
            if (!poly->segments) return 0;
            for (int32_t i = 0; i < poly->count; ++i)
                if (poly->segments[i]) std::swap(poly->segments[i]->x, poly->segments[i]->y);
            return 0;
        }
        case 160: {
            auto* composite = static_cast<St_composite_curve*>(item);
            const int32_t n = st_composite_segment_count(composite);
            int result = 0;
            // The loop goes on after a segment that gives 1, so the remaining ones are still
            // swapped, unlike in st_composite_curve_swap_uv.
            for (int32_t i = 0; i < n; ++i)
                result =
                    std::max(result, swap_uv(st_composite_segment_curve(composite, i), depth + 1));
            return result;
        }
        case 130: {
            auto* trimmed = static_cast<St_trimmed_curve*>(item);
            swap_uv(trimmed->basis_curve, depth + 1);
            // Each trim has two entries, and only those given as points hold coordinates.
            // Parameter entries stay as they are, since exchanging x and y does not move the
            // parametrisation.
            for (St_trim_value* trim : {trimmed->trim1, trimmed->trim2})
                for (int e = 0; e < 2; ++e)
                    if (trim[e].kind == kStTrimPoint) swap_xy(trim[e].value.point);
            return 0;
        }
        default:
            return 1;
    }
}

}  // namespace

// Coefficient j is binomial(n, j) times the sum over k of binomial(j, k) * P[k], with signs
// alternating so that the term k = j is positive. For degree 2 and x values 0, 1, 0 this gives 0,
// 2, -2, and the value at 0.5 is 1 - 0.5 = 0.5, as for the Bezier form.
bool st_bezier_to_power_segment(const St_bspline_curve* bezier, St_polynomial_segment** segment)
{
    if (!segment || !bezier || !bezier->points || bezier->degree < 1 || bezier->degree > 64 ||
        bezier->count != bezier->degree + 1)
        return false;
    const int32_t n = bezier->degree;
    // Every point is checked before the segment is made, so a failure allocates nothing and leaves
    // *segment untouched.
    for (int32_t k = 0; k <= n; ++k)
        if (!bezier->points[k]) return false;
    St_polynomial_segment* s = st_new_polynomial_segment(n + 1, 0.0, 1.0);
    double* rows[3] = {s->x, s->y, s->z};
    for (int32_t j = 0; j <= n; ++j) {
        double sum[3] = {0, 0, 0};
        for (int32_t k = 0; k <= j; ++k) {
            const double sign = ((j - k) % 2 == 0) ? 1.0 : -1.0;
            const double factor = st_binomial(j, k) * sign;
            sum[0] += factor * bezier->points[k]->x;
            sum[1] += factor * bezier->points[k]->y;
            sum[2] += factor * bezier->points[k]->z;
        }
        for (int c = 0; c < 3; ++c) rows[c][j] = st_binomial(n, j) * sum[c];
    }
    *segment = s;
    return true;
}

bool st_bspline_to_polynomial_curve(const St_bspline_curve* curve, St_polynomial_curve* out)
{
    if (!curve || !out || curve->degree < 1 || curve->count < curve->degree + 1) return false;
    // The first piece takes degree + 1 points and each later one takes degree more: 10 points of
    // degree 3 give 6 / 3 + 1 = 3 pieces.
    const int32_t pieces = (curve->count - curve->degree - 1) / curve->degree + 1;
    if (pieces > 100000) return false;
    std::vector<St_bspline_curve*> split(static_cast<size_t>(pieces), nullptr);
    // The split runs before anything in out is changed, so a failure up to here leaves out as it
    // was.
    if (st_bspline_curve_split_bezier(curve, split.data(), pieces) != pieces) return false;
    out->dimension = 3;
    out->code1 = 1;
    out->start = 0.0;
    out->end = 1.0;
    // The old segments have to be freed before count is overwritten, because the old count tells
    // how many there are.
    out->segments = st_free_ptr_array(out->segments, out->count, st_free_polynomial_segment);
    out->count = pieces;
    out->segments = st_new_ptr_array<St_polynomial_segment>(pieces);
    for (int32_t i = 0; i < pieces; ++i) {
        st_bezier_to_power_segment(split[i], &out->segments[i]);
        if (out->segments[i]) {
            // Coefficients are relative to the segment's start, so a piece made over [0, 1] moves
            // to [i, i + 1] by changing its range alone.
            out->segments[i]->start = i;
            out->segments[i]->end = i + 1;
        }
        split[i] = st_free_bspline_curve(split[i]);
    }
    return true;
}

int st_polynomial_curve_to_curve_entity(const St_polynomial_curve* curve, St_trimmed_curve* trimmed,
                                        int32_t keep_ranges)
{
    if (!trimmed || !st_polynomial_curve_is_valid(curve)) return 0;
    St_bspline_curve* nurbs = st_new_nurbs_curve();
    if (!st_polynomial_curve_to_bspline(curve, nurbs, keep_ranges)) {
        st_free_bspline_curve(nurbs);
        return 0;
    }
    // The segments' own parameters become the knots.
    for (int32_t j = 0; j < curve->count; ++j) nurbs->knots[j] = curve->segments[j]->start;
    // Only the knot values change. The control points stay, because each Bezier piece is simply
    // stretched over its own knot interval. This has to precede the evaluation of the ends, which
    // uses the curve's own parameters.
    nurbs->knots[curve->count] = curve->segments[curve->count - 1]->end;
    // The old basis is released only after the conversion has succeeded, so a failed one leaves
    // trimmed as it was.
    trimmed->basis_curve = st_free_curve_entity(trimmed->basis_curve);
    trimmed->basis_curve = st_new_curve_entity();
    trimmed->basis_curve->kind = 126;
    trimmed->basis_curve->item = nurbs;
    // These two points are handed to the trims below and must not be freed here.
    St_coords* ends[2] = {st_new_coords(), st_new_coords()};
    st_curve_eval_point(trimmed->basis_curve, curve->start, ends[0]);
    st_curve_eval_point(trimmed->basis_curve, curve->end, ends[1]);
    St_trim_value* trims[2] = {trimmed->trim1, trimmed->trim2};
    const double parameters[2] = {curve->start, curve->end};
    for (int side = 0; side < 2; ++side) {
        for (int e = 0; e < 2; ++e) {
            St_trim_value& value = trims[side][e];
            // An old trim point is released before its entry is overwritten; an entry of another
            // kind has no point to release.
            if (value.kind == kStTrimPoint)
                value.value.point = st_release_coords(value.value.point);
        }
        // Each end is stored in both forms: the parameter in entry 0 and the point in entry 1.
        trims[side][0].set_parameter(parameters[side]);
        trims[side][1].set_point(ends[side]);
    }
    if (st_coords_coincident(ends[0], ends[1])) {
        // The basis curve already refers to nurbs, so setting the flag here also marks the trimmed
        // curve's basis as closed.
        nurbs->closed = 1;
        return 1;
    }
    return 0;
}

int st_curve_swap_uv(St_curve_entity* curve) { return swap_uv(curve, 0); }

bool st_polynomial_curve_to_bezier_points(const St_polynomial_curve* curve,
                                          St_bspline_curve* record, int32_t keep_ranges)
{
    if (!st_polynomial_curve_to_bspline(curve, record, keep_ranges)) return false;
    record->knots = static_cast<double*>(st_free(record->knots));
    record->multiplicities = static_cast<int32_t*>(st_free(record->multiplicities));
    record->weights = static_cast<double*>(st_free(record->weights));
    // The knot count is cleared with the arrays so that it does not promise knots that are gone.
    // Degree, count and points remain.
    record->knot_count = 0;
    return true;
}

bool st_polynomial_curve_to_bezier_points_default(const St_polynomial_curve* curve,
                                                  St_bspline_curve* record)
{
    return st_polynomial_curve_to_bezier_points(curve, record, 0);
}

void st_polynomial_bezier_matrix(double* const* matrix, int32_t n)
{
    st_power_to_bezier_matrix(n, matrix);
}

void st_polynomial_bezier_apply(int32_t n, double* coefficients, const double* const* matrix)
{
    st_power_to_bezier_apply(n, coefficients, matrix);
}

// Widens [t0, t1] to whole segments. With breakpoints 0, 1, 2, 3 the range 1.4 to 2.2 gives 1 and
// 3, that is segments 1 and 2.
void st_polynomial_segment_range(const St_polynomial_curve* curve, double t0, double t1,
                                 int32_t* first, int32_t* last)
{
    *first = -1;
    *last = -1;
    if (!st_polynomial_curve_is_valid(curve)) return;
    const int32_t s = curve->count;
    std::vector<double> b;
    b.push_back(curve->segments[0]->start);
    for (int32_t j = 0; j < s; ++j) b.push_back(curve->segments[j]->end);
    // This test comes before the exchange of t0 and t1, so a reversed full range gives 0 and the
    // segment count instead of -1 twice.
    if (std::fabs(t0 - b[0]) <= 0.0001 && std::fabs(t1 - b[s]) <= 0.0001) return;
    if (t1 < t0) std::swap(t0, t1);
    *first = 0;
    *last = s;
    for (int32_t i = 0; i <= s; ++i) {
        // A parameter within 1e-6 of a breakpoint snaps to it, so rounding does not pull in a
        // neighbouring segment. Otherwise the breakpoint below t0 is taken.
        if (std::fabs(b[i] - t0) <= 1e-6) {
            *first = i;
            break;
        }
        if (b[i] > t0 && t0 < b[s]) {
            *first = i > 0 ? i - 1 : 0;
            break;
        }
    }
    // Searching from the end makes repeated breakpoints give the highest index, while the search
    // for the first gives the lowest.
    for (int32_t i = s; i >= 0; --i) {
        if (std::fabs(b[i] - t1) <= 1e-6) {
            *last = i;
            return;
        }
    }
    if (t1 > b[0]) {
        // With no breakpoint near t1, the first one above it closes the range. When t1 lies past
        // the end, the segment count set earlier stands.
        for (int32_t i = 0; i <= s; ++i) {
            if (b[i] > t1) {
                *last = i;
                break;
            }
        }
    }
}

// With breakpoints 0, 1, 2, 3, degree 3, first = 1 and span_count = 2, the result is t0 four
// times, 2 once and t1 four times. At degree 2 no inner knots are written.
std::vector<double> st_polynomial_range_knots(const St_polynomial_curve* curve, int32_t degree,
                                              double t0, double t1, int32_t first,
                                              int32_t span_count)
{
    std::vector<double> knots;
    // The last test keeps the highest segment read, first + span_count - 2, below the segment
    // count.
    if (!st_polynomial_curve_is_valid(curve) || degree < 2 || span_count < 1 || first < 0 ||
        first + span_count - 1 > curve->count)
        return knots;
    knots.assign(static_cast<size_t>(degree + 1), t0);
    for (int32_t k = 1; k < span_count; ++k) {
        // Breakpoint first + k is the end of segment first + k - 1.
        knots.insert(knots.end(), static_cast<size_t>(degree - 2),
                     curve->segments[first + k - 1]->end);
    }
    knots.insert(knots.end(), static_cast<size_t>(degree + 1), t1);
    return knots;
}

St_polynomial_curve* st_polynomial_curve_extract(int32_t* count, const St_polynomial_curve* source,
                                                 int32_t first, int32_t coefficients)
{
    if (!count || !st_polynomial_curve_is_valid(source) || first < 0 || first >= source->count ||
        coefficients < 1 || coefficients > 64)
        return nullptr;
    // The cut is written back to the caller: from 5 segments, first = 3 with a count of 4 becomes
    // 2.
    if (first + *count > source->count) *count = source->count - first;
    if (*count < 1) return nullptr;
    St_polynomial_curve* curve = st_new_polynomial_curve();
    st_copy_header(&curve->header, &source->header);
    curve->dimension = source->dimension;
    curve->code1 = source->code1;
    curve->code2 = source->code2;
    curve->count = *count;
    curve->segments = st_new_ptr_array<St_polynomial_segment>(*count);
    for (int32_t j = 0; j < *count; ++j) {
        const St_polynomial_segment* from = source->segments[first + j];
        St_polynomial_segment* s = st_new_polynomial_segment(coefficients, from->start, from->end);
        // A shorter source segment leaves the new segment's zeros in the higher powers; a longer
        // one loses the powers that do not fit.
        for (int32_t i = 0; i < coefficients && i < from->n; ++i) {
            s->x[i] = from->x[i];
            s->y[i] = from->y[i];
            s->z[i] = from->z[i];
        }
        curve->segments[j] = s;
    }
    curve->start = curve->segments[0]->start;
    curve->end = curve->segments[*count - 1]->end;
    return curve;
}

// Segments ahead of the one that gives 1 stay swapped, and those after it are not touched.
int st_composite_curve_swap_uv(St_composite_curve* composite)
{
    const int32_t n = st_composite_segment_count(composite);
    for (int32_t i = 0; i < n; ++i)
        if (swap_uv(st_composite_segment_curve(composite, i), 0) == 1) return 1;
    return 0;
}
