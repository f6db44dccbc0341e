// Closing the small gaps of a face loop of lines and arcs before its
// boundary is rebuilt.
#include <cmath>

#include "kit/cgm/g5r_cgm_record_face_trim.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_kind_table.h"

namespace {

// One larger arc keeps the whole loop from being snapped, not just that arc.
constexpr double kLargestSnappedRadius = 500;
constexpr double kWidestGap = 0.3;
// Arc length, radius times angle, below which an arc is replaced by a NURBS curve.
constexpr double kShortestArc = 0.02;
constexpr double kTwoPi = 6.283185307179586;

const St_conic* TrimmedCircle(const St_curve_entity* curve)
{
    // Null for a trimmed curve over a basis other than a circle, so callers can use the result as
    // the test for an arc.
    if (!curve || curve->kind != kStKindTrimmedCurve || !curve->item) return nullptr;
    const auto* trimmed = static_cast<const St_trimmed_curve*>(curve->item);
    const St_curve_entity* basis = trimmed->basis_curve;
    if (!basis || basis->kind != 111 || !basis->item) return nullptr;
    return static_cast<const St_conic*>(basis->item);
}

bool Snappable(const St_composite_curve* loop)
{
    const std::int32_t n = st_composite_segment_count(loop);
    if (n < 4) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        const St_curve_entity* curve = st_composite_segment_curve(loop, i);
        if (!curve || !curve->item || (curve->kind != 100 && curve->kind != kStKindTrimmedCurve))
            return false;
        // The radius limit applies to circles only; a trimmed curve over another basis passes
        // without it.
        const St_conic* circle = TrimmedCircle(curve);
        if (circle && circle->first > kLargestSnappedRadius) return false;
    }
    return true;
}

// Both trims of a trimmed curve: the first parameter select and point
// select of each side.
struct TrimEnds {
    // These point into the trims themselves, so writing through them changes the curve. An entry
    // stays null when that side has no such select.
    St_trim_value* parameter[2] = {nullptr, nullptr};
    St_trim_value* point[2] = {nullptr, nullptr};
};

TrimEnds Ends(St_trimmed_curve* trimmed)
{
    TrimEnds ends;
    St_trim_value* sides[2] = {trimmed->trim1, trimmed->trim2};
    for (int s = 0; s < 2; ++s) {
        // The parameter and the point may stand in either order, so both selects of a side are
        // looked at.
        for (int k = 0; k < 2; ++k) {
            St_trim_value& value = sides[s][k];
            if (value.kind == kStTrimParameter && !ends.parameter[s]) ends.parameter[s] = &value;
            if (value.point() && !ends.point[s]) ends.point[s] = &value;
        }
    }
    return ends;
}

// Moves the start of a line, a trimmed curve (its first trim point, and
// its first parameter recomputed from it) or a NURBS curve (its first
// control point) onto the point.
void MoveStart(St_curve_entity* curve, const St_coords& to)
{
    // Only x and y are moved, here and for the other kinds, since the curves lie in a plane; z is
    // left alone.
    if (curve->kind == 100) {
        auto* line = static_cast<St_line*>(curve->item);
        if (!line->start) return;
        line->start->x = to.x;
        line->start->y = to.y;
        if (line->end && line->direction)
            line->direction->magnitude = std::hypot(line->end->x - to.x, line->end->y - to.y);
        return;
    }
    if (curve->kind == 126) {
        auto* nurbs = static_cast<St_bspline_curve*>(curve->item);
        if (nurbs->points && nurbs->count > 0 && nurbs->points[0]) {
            nurbs->points[0]->x = to.x;
            nurbs->points[0]->y = to.y;
        }
        return;
    }
    if (curve->kind != kStKindTrimmedCurve) return;
    auto* trimmed = static_cast<St_trimmed_curve*>(curve->item);
    const TrimEnds ends = Ends(trimmed);
    if (ends.point[0]) {
        St_coords* point = ends.point[0]->point();
        point->x = to.x;
        point->y = to.y;
    }
    if (!ends.parameter[0] || !ends.parameter[1] || !trimmed->basis_curve) return;
    double t = 0;
    St_coords at = to;
    if (st_conic_point_parameter(&at, trimmed->basis_curve, &t) != 0) return;
    const double first = ends.parameter[0]->parameter();
    const double second = ends.parameter[1]->parameter();
    // An angle is taken the nearest whole turn to where the trim was.
    const std::int32_t basisKind = trimmed->basis_curve->kind;
    // With the old trim at 6.2 and a computed angle of 0.05, round(6.15 / 6.283) = 1 gives 6.333,
    // a small move instead of almost a turn back.
    if ((basisKind == 111 || basisKind == 112) && std::isfinite(t) && std::isfinite(first))
        t += kTwoPi * std::round((first - t) / kTwoPi);
    ends.parameter[0]->set_parameter(t);
    // The first trim crossed the second: the trims change places.
    if ((first < second) != (t < second)) {
        // Trims 1.0 and 1.1 whose start moves to 1.2 become 1.1 and 1.2, so the parameters keep
        // running the way they did before.
        ends.parameter[0]->set_parameter(second);
        ends.parameter[1]->set_parameter(t);
        // After the exchange the stored points belong to the other sides, so they are evaluated
        // afresh from the new parameters.
        for (int s = 0; s < 2; ++s) {
            if (!ends.point[s]) continue;
            st_curve_eval_point(trimmed->basis_curve, ends.parameter[s]->parameter(),
                                ends.point[s]->point());
        }
    }
}

// Start S moves onto the end P before it, per coordinate, for a gap above
// the tolerance and below 0.3.
void Snap(St_curve_entity* curve, const St_coords& previous, double tolerance)
{
    St_coords start;
    st_curve_start_point(curve, &start);
    St_coords to = start;
    bool moved = false;
    // With a tolerance of 0.001, an end at (1, 2) and a start at (1.05, 2.5), x closes its gap of
    // 0.05 while y keeps its gap of 0.5.
    const double gaps[2] = {std::fabs(start.x - previous.x), std::fabs(start.y - previous.y)};
    if (tolerance < gaps[0] && gaps[0] < kWidestGap) {
        to.x = previous.x;
        moved = true;
    }
    if (tolerance < gaps[1] && gaps[1] < kWidestGap) {
        to.y = previous.y;
        moved = true;
    }
    // A curve without a gap to close is not touched, so its trim parameters are not recomputed
    // needlessly.
    if (moved) MoveStart(curve, to);
}

}  // namespace

bool g5r_cgm_small_arc_to_bspline(St_curve_entity* curve)
{
    const St_conic* circle = TrimmedCircle(curve);
    if (!circle) return false;
    const TrimEnds ends = Ends(static_cast<St_trimmed_curve*>(curve->item));
    if (!ends.parameter[0] || !ends.parameter[1]) return false;
    // Radius 0.5 with trims 0 and 0.03 gives 0.015, which is converted; radius 1 gives 0.03, which
    // stays an arc.
    const double length =
        std::fabs(ends.parameter[1]->parameter() - ends.parameter[0]->parameter()) * circle->first;
    if (!(length < kShortestArc)) return false;
    std::int32_t spans = -1;
    St_bspline_curve* nurbs = st_curve_to_bspline_ex(curve, &spans, 1.0);
    if (!nurbs) return false;
    // The old arc goes only once the conversion has succeeded, so the curve is unchanged whenever
    // false is returned.
    st_free_entity(curve->kind, curve->item);
    curve->kind = 126;
    curve->item = nurbs;
    return true;
}

void g5r_cgm_snap_loop_gaps(St_composite_curve* loop, double tolerance)
{
    // The kinds are checked once, up front, because the loop below turns short arcs into NURBS
    // curves that would no longer pass.
    if (!Snappable(loop)) return;
    const std::int32_t n = st_composite_segment_count(loop);
    // The index wraps, so the first segment comes last and is closed against the end of the final
    // one.
    for (std::int32_t i = 1; i <= n; ++i) {
        St_curve_entity* curve = st_composite_segment_curve(loop, i % n);
        // Converting before the snap means that a short arc has its first control point moved
        // instead of an angle recomputed on a tiny circle. The first segment is not converted
        // here.
        if (i < n) g5r_cgm_small_arc_to_bspline(curve);
        St_coords previous;
        st_curve_end_point(st_composite_segment_curve(loop, i - 1), &previous);
        Snap(curve, previous, tolerance);
    }
}
