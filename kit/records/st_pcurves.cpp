// Space curves to parameter-plane loops on NURBS surfaces.
#include "kit/records/st_pcurves.h"

#include <cmath>
#include <vector>

#include "kit/records/st_composite.h"
#include "kit/records/st_conic_eval.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_curve_points.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_projection.h"

namespace {

// Moves the gathered points and values into a new table, which owns them from then on. Both lists
// are emptied so the caller can start its next piece with them and won't release the same records
// twice.
St_point_samples* take(std::vector<St_coords*>& points, std::vector<St_cartesian_point*>& values,
                       int32_t dimension, int32_t tag)
{
    St_point_samples* table =
        st_new_point_samples(dimension, static_cast<int32_t>(points.size()), false);
    if (!table) return nullptr;
    table->spare = tag;
    for (size_t i = 0; i < points.size(); ++i) {
        table->points[i] = points[i];
        table->values[i] = values[i];
    }
    points.clear();
    values.clear();
    return table;
}

// |dx| + |dy| from the end of one curve to the start or end of another.
double gap_to(const double end[3], const St_curve_entity* c, bool at_start)
{
    // Only x and y are compared, since the chaining works on curves in the parameter plane. From
    // (1, 0) to a start at (0.9, 0.2) the gap is 0.1 + 0.2 = 0.3.
    double p[3];
    if (at_start)
        st_curve_start_xyz(c, p);
    else
        st_curve_end_xyz(c, p);
    return std::fabs(end[0] - p[0]) + std::fabs(end[1] - p[1]);
}

St_curve_entity* segment_curve(St_composite_curve* c, int32_t i)
{
    St_composite_curve_segment* s = c->segment(i);
    return s ? s->parent : nullptr;
}

}  // namespace

// Samples evenly in the parameter, not in arc length. A sample that fails is dropped, so the table
// can hold fewer than the requested points; callers must go by its count.
St_point_samples* st_curve_sample_table(const St_curve_entity* curve, int32_t count)
{
    if (!curve || !curve->item) return nullptr;
    int32_t status = -1;
    St_bspline_curve* b = st_curve_to_bspline(curve, &status);
    if (!b) return nullptr;
    St_point_samples* table = nullptr;
    if (b->knots && b->knot_count >= 2) {
        // Any count of 1 or less takes the option, not just 0, so an explicit count never makes
        // the divisor n - 1 below zero in reach.
        const int32_t n = count > 1 ? count : st_curve_sample_count();
        const double t0 = b->knots[0];
        const double t1 = b->knots[b->knot_count - 1];
        std::vector<St_coords*> points;
        std::vector<St_cartesian_point*> values;
        const St_NurbsCurveEvaluator evaluator(b);
        for (int32_t i = 0; i < n; ++i) {
            St_coords* p = st_new_coords();
            St_cartesian_point* d = st_make<St_cartesian_point>();
            // Both ends of the knot range are sampled: knots from 0 to 2 with n = 5 give 0, 0.5,
            // 1, 1.5 and 2.
            if (p && d && evaluator.eval(t0 + (t1 - t0) * i / (n - 1), p, d) == 0) {
                points.push_back(p);
                values.push_back(d);
            } else {
                // Point and tangent are dropped together, which keeps the two lists paired by
                // index.
                st_release_coords(p);
                st_release_record(d);
            }
        }
        // The curve's line type rides along in the table's spare word, from which the loop
        // builders set the line type of the new segment curves.
        table = take(points, values, 3, curve->header.line_type);
    }
    // With status 1 the B-spline isn't this function's to free; with another status it is released
    // here, after the evaluator's last use.
    if (status != 1) st_free_bspline_curve(b);
    return table;
}

// Compares each chord between neighbouring points with the tangents at its two ends, in x and y
// only. The pieces hold copies, so the input tables can be freed as soon as they are cut.
std::vector<St_point_samples*> st_point_tables_split_at_corners(
    std::vector<St_point_samples*>& tables)
{
    std::vector<St_point_samples*> out;
    for (St_point_samples*& table : tables) {
        if (!table) continue;
        std::vector<St_coords*> points;
        std::vector<St_cartesian_point*> values;
        auto keep = [&](int32_t i) {
            points.push_back(st_dup_coords(table->points[i]));
            values.push_back(st_new_cartesian_point_xyz(table->values[i]->x, table->values[i]->y,
                                                        table->values[i]->z));
        };
        // A piece needs two points to be a path, so a lone point is released. Either branch leaves
        // both lists empty for the next piece.
        auto close_piece = [&]() {
            if (points.size() > 1) {
                out.push_back(take(points, values, table->dimension, table->spare));
            } else {
                for (St_coords*& p : points) p = st_release_coords(p);
                for (St_cartesian_point*& v : values) v = st_release_record(v);
                points.clear();
                values.clear();
            }
        };
        if (table->count > 0) keep(0);
        for (int32_t i = 1; i < table->count; ++i) {
            const St_coords* a = table->points[i - 1];
            const St_coords* b = table->points[i];
            const St_cartesian_point* ta = table->values[i - 1];
            const St_cartesian_point* tb = table->values[i];
            const double cx = b->x - a->x;
            const double cy = b->y - a->y;
            const double cn = std::hypot(cx, cy);
            const double na = std::hypot(ta->x, ta->y);
            const double nb = std::hypot(tb->x, tb->y);
            // Cosine of the angle between chord and tangent. Coincident points or a zero tangent
            // give 1.0, so they neither divide by zero nor count as a corner by themselves.
            const double da = cn > 0 && na > 0 ? (cx * ta->x + cy * ta->y) / (cn * na) : 1.0;
            const double db = cn > 0 && nb > 0 ? (cx * tb->x + cy * tb->y) / (cn * nb) : 1.0;
            // The limit is the cosine of 80 degrees. For a chord (1, 0), end tangents (1, 0) and
            // (0, 1) give 1 and 0, a corner; (1, 0) and (1, 1) give 1 and 0.707, no corner. Two
            // tangents that both run against the chord agree in sign and do not cut.
            const bool corner =
                (da > 0) != (db > 0) || std::fabs(da) < 0.173648177 || std::fabs(db) < 0.173648177;
            if (corner) {
                close_piece();
                // Point i opens the next piece unless it is the last one, where it could only form
                // a piece of a single point. With five points and a corner between 1 and 2, the
                // pieces are 0-1 and 2-4.
                if (i + 1 < table->count) keep(i);
                continue;
            }
            keep(i);
        }
        close_piece();
        table = st_free_point_samples(table);
    }
    tables.clear();
    return out;
}

// Reorders and reverses the segments in place. The first segment keeps its place and direction
// during chaining and so sets the running direction, until the orientation step at the end may
// turn the whole loop.
void st_composite_curve_chain_close_orient(St_composite_curve* c, int32_t orientation)
{
    if (!c || c->list_form != kStSegmentRecords || c->count < 1 || !c->segments) return;
    // Greedy chain: each next segment is the one whose nearer end meets the
    // current end, turned when it runs backwards.
    for (int32_t i = 1; i < c->count; ++i) {
        double end[3];
        st_curve_end_xyz(segment_curve(c, i - 1), end);
        int32_t best = -1;
        double best_gap = 1e300;
        bool reverse = false;
        for (int32_t j = i; j < c->count; ++j) {
            St_curve_entity* e = segment_curve(c, j);
            if (!e) continue;
            const double gs = gap_to(end, e, true);
            const double ge = gap_to(end, e, false);
            // The strict comparison leaves a tie with the earlier segment, and below, a tie
            // between both ends leaves the segment unturned.
            if (std::min(gs, ge) < best_gap) {
                best_gap = std::min(gs, ge);
                best = j;
                reverse = ge < gs;
            }
        }
        // None of the remaining segments has a curve to chain, so they stay where they are.
        if (best < 0) break;
        std::swap(c->segments[i], c->segments[best]);
        // The turn must come before the next pass, which reads this segment's end as the point to
        // continue from.
        if (reverse) st_curve_entity_reverse(segment_curve(c, i));
    }
    // Bridging lines can add segments, so the loops below read the count again instead of keeping
    // an earlier one.
    st_composite_curve_chain_segments(c, 1e-6);
    // Negative measure: counter-clockwise.
    const bool ccw = st_composite_curve_measure(c) < 0;
    // An orientation of 1 asks for counter-clockwise, and any other value for clockwise. Turning
    // the loop takes both steps: A, B, C becomes C, B, A with each curve reversed. Either step
    // alone would break the end-to-start joins.
    if (ccw != (orientation == 1)) {
        for (int32_t i = 0, j = c->count - 1; i < j; ++i, --j)
            std::swap(c->segments[i], c->segments[j]);
        for (int32_t i = 0; i < c->count; ++i) st_curve_entity_reverse(segment_curve(c, i));
    }
}

St_composite_curve* st_composite_curve_to_surface_pcurves(const St_plane* plane,
                                                          const St_composite_curve* composite)
{
    if (!plane || !composite || composite->count < 1) return nullptr;
    // Parts absent from the placement fall back to the origin, the X direction and the Z
    // direction. Directions are used as stored, without normalising.
    double l[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    if (const St_axis2_placement_3d* p = plane->position) {
        if (p->location) {
            l[0] = p->location->x;
            l[1] = p->location->y;
            l[2] = p->location->z;
        }
        if (p->ref_direction) {
            x[0] = p->ref_direction->x;
            x[1] = p->ref_direction->y;
            x[2] = p->ref_direction->z;
        }
        if (p->axis) {
            z[0] = p->axis->x;
            z[1] = p->axis->y;
            z[2] = p->axis->z;
        }
    }
    // Y is Z x X. With L = (1, 2, 0) and the default directions, Y is (0, 1, 0) and the point (4,
    // 6, 0) maps to (3, 4).
    const double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2],
                         z[0] * x[1] - z[1] * x[0]};
    std::vector<St_curve_entity*> curves;
    for (int32_t i = 0; i < composite->count; ++i) {
        const St_composite_curve_segment* segment = composite->segment(i);
        St_point_samples* table = segment ? st_curve_sample_table(segment->parent, 0) : nullptr;
        // A skipped segment leaves no gap in the result, so output indices need not match those of
        // the input.
        if (!table) continue;
        St_polyline* polyline = st_make<St_polyline>();
        polyline->count = table->count;
        polyline->points = st_new_ptr_array<St_coords>(table->count);
        for (int32_t k = 0; k < table->count; ++k) {
            const St_coords* q = table->points[k];
            const double d[3] = {q->x - l[0], q->y - l[1], q->z - l[2]};
            St_coords* uv = st_new_coords_xyz(d[0] * x[0] + d[1] * x[1] + d[2] * x[2],
                                              d[0] * y[0] + d[1] * y[1] + d[2] * y[2], 0.0);
            uv->dimension = 2;
            polyline->points[k] = uv;
        }
        St_curve_entity* e = st_new_curve_entity();
        e->header.line_type = table->spare;
        e->kind = 101;
        e->item = polyline;
        curves.push_back(e);
        st_free_point_samples(table);
    }
    St_composite_curve* out = st_new_composite_curve();
    out->count = static_cast<int32_t>(curves.size());
    if (out->count > 0) out->segments = st_new_ptr_array<void>(out->count);
    for (int32_t i = 0; i < out->count; ++i) {
        St_composite_curve_segment* segment = st_new_composite_curve_segment();
        segment->parent = curves[static_cast<size_t>(i)];
        out->segments[i] = segment;
    }
    return out;
}

St_composite_curve* st_composite_curve_to_surface_pcurves_flag(const St_bspline_surface* surface,
                                                               const St_composite_curve* composite,
                                                               int32_t orientation, int32_t flag)
{
    if (!surface || !composite) return nullptr;
    std::vector<St_point_samples*> tables;
    // Set by one bad point in any segment. A segment that gives no samples at all is passed over
    // without setting it.
    bool absent = false;
    for (int32_t i = 0; i < composite->count; ++i) {
        const St_composite_curve_segment* segment = composite->segment(i);
        if (!segment) continue;
        St_point_samples* space = st_curve_sample_table(segment->parent, 0);
        if (!space) continue;
        St_point_samples* plane = st_points_to_surface_parameters(space, surface);
        // A point left out, or one on a closed surface's seam (its parameter
        // absent), does not map.
        if (!plane || plane->count < space->count || st_point_table_has_absent(plane))
            absent = true;
        st_free_point_samples(space);
        if (plane) tables.push_back(plane);
    }
    // Only flag 0 rejects the whole loop for an unmapped point. The tables are released here
    // because the loop builder, which would have taken them, isn't reached.
    if (absent && flag == 0) {
        for (St_point_samples* t : tables) st_free_point_samples(t);
        St_composite_curve* empty = st_new_composite_curve();
        if (empty) empty->self_intersect = 1;
        return empty;
    }
    // A table that crosses a closed direction's seam is cut there, each
    // part ending on the end it runs into.
    if (surface->u_closed == 1 && surface->u_knot_count >= 2)
        st_point_tables_split_at_seam(0, tables, surface->u_knots[0],
                                      surface->u_knots[surface->u_knot_count - 1]);
    // Works on the tables left by the u split, so a path that crosses both seams is cut at each.
    if (surface->v_closed == 1 && surface->v_knot_count >= 2)
        st_point_tables_split_at_seam(1, tables, surface->v_knots[0],
                                      surface->v_knots[surface->v_knot_count - 1]);
    // The NURBS images carry no tag of their own.
    for (St_point_samples* t : tables) t->spare = 0;
    return st_tables_to_quadratic_loop(tables, orientation, flag == 1);
}

// Segments come out in the order of the pieces unless chaining is asked for. The corner split
// empties the input vector, so the caller has nothing left to free.
St_composite_curve* st_tables_to_quadratic_loop(std::vector<St_point_samples*>& tables,
                                                int32_t orientation, bool close)
{
    std::vector<St_point_samples*> pieces = st_point_tables_split_at_corners(tables);
    std::vector<St_curve_entity*> curves;
    for (St_point_samples* piece : pieces) {
        St_bspline_curve* b = st_tangent_points_to_quadratic_bspline(piece);
        // The tag is read before the piece is released. A piece that yields no B-spline is left
        // out of the loop.
        const int32_t tag = piece ? piece->spare : 0;
        st_free_point_samples(piece);
        if (!b) continue;
        St_curve_entity* e = st_new_curve_entity();
        if (!e) {
            st_free_bspline_curve(b);
            continue;
        }
        e->header.line_type = tag;
        e->kind = 124;
        e->item = b;
        curves.push_back(e);
    }
    if (curves.empty()) return nullptr;
    St_composite_curve* out = st_new_composite_curve();
    out->count = static_cast<int32_t>(curves.size());
    out->segments = st_new_ptr_array<void>(out->count);
    for (int32_t i = 0; i < out->count; ++i) {
        St_composite_curve_segment* segment = st_new_composite_curve_segment();
        segment->parent = curves[static_cast<size_t>(i)];
        out->segments[i] = segment;
    }
    // Chaining also closes the gaps left where corner spans were cut out.
    if (close) st_composite_curve_chain_close_orient(out, orientation);
    return out;
}
