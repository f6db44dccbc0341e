/*
 * Cuts a dimension's leaders where they run under its text box. The driver at the end looks at two
 * keys: one splits a single leader into its visible pieces, the other shortens leaders so that
 * they stop at the box. Points are mapped through the inverse box frame, which makes the box the
 * unit square and the inside test a few comparisons; results are mapped back before use. Polylines
 * are trimmed from their last point backwards, arcs by bisection. A changed leader is replaced by
 * a new one built from the data read, and with neither key set nothing changes.
 */
#include "kit/dim_builder/g5r_dim_text_clip.h"

#include <cmath>

#include "kit/dim_builder/g5r_dim_placement_leaders.h"
#include "kit/dim_builder/g5r_dim_text_placement.h"
#include "kit/dim_builder/g5r_dim_v4_lines.h"
#include "kit/drawings/g5r_dim_geometry.h"

namespace {

const Kit_vec kZ(0.0, 0.0, 1.0);
// Measured in box coordinates, so it is a fraction of the box's width or height, not a drawing
// length.
constexpr double kLeaderTolerance = 0.0001;
// Serves both as a box-coordinate tolerance for the inside test and as the drawing distance at
// which the bisection stops.
constexpr double kArcTolerance = 0.00001;
constexpr double kSplitTolerance = 0.00001;
constexpr int kSamples = 30;
// Enough halvings to reach the tolerance on any drawing-sized arc.
constexpr int kMaxBisections = 200;

// The box frame and its inverse from the nine points; false for a flat
// box, which has no box coordinates to clip in.
bool box_frames(const Kit_pnt points[9], Kit_transfo& t, Kit_transfo& tInverse)
{
    Kit_pnt origin;
    Kit_vec x, y;
    return g5r_dim_box_frame(points, origin, x, y, false, nullptr, nullptr, &t, &tInverse) == 0;
}

// Where the segment from s (outside) to e (inside) enters the unit square.
Kit_pnt entry_point(const Kit_pnt& s, const Kit_pnt& e)
{
    const Kit_vec u = s - e;
    Kit_pnt candidates[4];
    bool kept[4] = {false, false, false, false};
    // A segment almost parallel to a pair of sides skips them, which avoids dividing by a tiny
    // difference.
    if (std::fabs(u.x) > kLeaderTolerance) {
        // Solves the segment's line for x = 1, then for x = 0. From s = (2, 0.5) to e = (0.5, 0.5)
        // both hits have y = 0.5 and are kept, but just (1, 0.5) lies between the ends and is
        // returned.
        candidates[0].set(1.0, e.y + u.y * (1.0 - e.x) / u.x, 0.0);
        candidates[1].set(0.0, e.y + u.y * (0.0 - e.x) / u.x, 0.0);
        kept[0] = candidates[0].y >= 0.0 && candidates[0].y <= 1.0;
        kept[1] = candidates[1].y >= 0.0 && candidates[1].y <= 1.0;
    }
    if (std::fabs(u.y) > kLeaderTolerance) {
        candidates[2].set(e.x + u.x * (1.0 - e.y) / u.y, 1.0, 0.0);
        candidates[3].set(e.x + u.x * (0.0 - e.y) / u.y, 0.0, 0.0);
        kept[2] = candidates[2].x >= 0.0 && candidates[2].x <= 1.0;
        kept[3] = candidates[3].x >= 0.0 && candidates[3].x <= 1.0;
    }
    // If no crossing passes, the inside end itself is the answer.
    Kit_pnt h = e;
    int passed = 0;
    for (int k = 0; k < 4; ++k) {
        // Only a crossing strictly between the segment's ends.
        if (!kept[k] || g5r_dim_point_side(candidates[k], s, e) != 0) continue;
        h = candidates[k];
        ++passed;
    }
    // Through a corner two sides give the same hit: from (2, 2) to (0.5, 0.5) both yield (1, 1).
    // As s is outside, the hit nearest to it is where the segment enters.
    if (passed > 1) {
        double best = 99999999.9;
        for (int k = 0; k < 4; ++k) {
            if (!kept[k]) continue;
            const double d = (candidates[k] - s).SquareNorm();
            if (d < best) {
                best = d;
                h = candidates[k];
            }
        }
    }
    return h;
}

// The list must not be empty, or the unsigned size would wrap; the caller returns earlier when no
// points are left.
void shorten(Kit_tab<Kit_pnt>& points) { points.resize(points.size() - 1); }

}  // namespace

bool g5r_dim_outside_unit_square(const Kit_pnt& p, double tolerance)
{
    // Points on the border, or beyond it by no more than the tolerance, count as inside.
    return p.x < -tolerance || p.x > 1.0 + tolerance || p.y < -tolerance || p.y > 1.0 + tolerance;
}

bool g5r_dim_outside_box(const Kit_pnt& p, const Kit_transfo& tInverse, double tolerance)
{
    return g5r_dim_outside_unit_square(Kit_transfo::applyToPoint(tInverse, p), tolerance);
}

bool g5r_dim_first_inside_sample(const Kit_pnt& a, const Kit_pnt& b, double tolerance,
                                 Kit_pnt& sample)
{
    // Starts at 1, so a itself is not tested, while the last sample is b. A stretch inside the
    // square is found only if one of the 30 samples falls in it.
    for (int k = 1; k <= kSamples; ++k) {
        const Kit_pnt p = a + (b - a) * (static_cast<double>(k) / kSamples);
        if (!g5r_dim_outside_unit_square(p, tolerance)) {
            sample = p;
            return true;
        }
    }
    return false;
}

// Needs p1 outside the box and p2 inside, both on the circle. Each step replaces one end by the
// middle of the arc and keeps that split, so the point returned is on the outer side of the
// border.
Kit_pnt g5r_dim_arc_boundary_point(const Kit_pnt& p1, const Kit_pnt& p2, const Kit_pnt& centre,
                                   double radius, const Kit_transfo& tInverse, double tolerance)
{
    Kit_pnt outside = p1;
    Kit_pnt inside = p2;
    for (int step = 0; step < kMaxBisections; ++step) {
        if ((inside - outside).SquareNorm() < tolerance * tolerance) break;
        // The sum of the two radius vectors points to the middle of the shorter arc: from (1, 0)
        // and (0, 1) about the origin it is (1, 1), scaled back to the radius as (0.707, 0.707).
        Kit_vec half = (outside - centre) + (inside - centre);
        // Opposite ends have no middle to halve at.
        if (!half.Normalize()) break;
        const Kit_pnt m = centre + half * radius;
        if (g5r_dim_outside_box(m, tInverse, tolerance))
            outside = m;
        else
            inside = m;
    }
    return outside;
}

Kit_pnt* g5r_dim_grow_text_box(Kit_pnt points[9], Kit_pnt* result, double d)
{
    Kit_vec bx = points[8] - points[6];
    Kit_vec by = points[0] - points[6];
    bx.Normalize();
    by.Normalize();
    // Moves the four corners by d along both box axes; the other five points stay. On an upright
    // box with d = 2, a corner 6 at (0, 0) goes to (-2, -2).
    points[6] += -bx * d - by * d;
    points[0] += -bx * d + by * d;
    points[8] += bx * d - by * d;
    points[2] += bx * d + by * d;
    return result;
}

double g5r_dim_clip_margin(const Kit_Dimension& dimension, Kit_pnt points[9])
{
    const double frame = g5r_dim_get_frame_value(dimension, points);
    // A frame of 1 or more (or not a number) stops the lines on the frame.
    if (!(frame < 1.0)) {
        g5r_dim_grow_text_box(points, nullptr, frame - 0.00001);
        return 0.0;
    }
    return 2.0;
}

// Returns 1 when the points changed, 0 when they did not, and -1 when no point is left because the
// whole leader lay under the box.
int g5r_dim_clip_polyline_leader(const Kit_pnt& anchor, Kit_tab<Kit_pnt>& points,
                                 const Kit_transfo& t, const Kit_transfo& tInverse, double margin)
{
    bool changed = false;
    // Each pass drops a point or moves the last one inside the box; a moved
    // point is not outside any more, so the passes are bounded.
    const std::uint32_t passes = 2 * points.size() + 2;
    for (std::uint32_t pass = 0; pass < passes; ++pass) {
        const std::uint32_t n = points.size();
        if (n == 0) return -1;
        const Kit_pnt& start = n == 1 ? anchor : points[n - 2];
        const Kit_pnt end = points[n - 1];
        const Kit_pnt s = Kit_transfo::applyToPoint(tInverse, start);
        const Kit_pnt e = Kit_transfo::applyToPoint(tInverse, end);
        if (g5r_dim_outside_unit_square(e, kLeaderTolerance)) {
            Kit_pnt sample;
            // The end is past the box or beside it. If the last segment crosses the box, the end
            // moves to the first inside sample and the next pass trims it at the border; otherwise
            // the leader is done.
            if (!g5r_dim_first_inside_sample(s, e, kLeaderTolerance, sample))
                return changed ? 1 : 0;
            points[n - 1] = Kit_transfo::applyToPoint(t, sample);
            changed = true;
            continue;
        }
        if (g5r_dim_outside_unit_square(s, kLeaderTolerance)) {
            Kit_pnt j = Kit_transfo::applyToPoint(t, entry_point(s, e));
            Kit_vec back = start - end;
            const double length = back.Norm();
            // Pulls the end back towards the start if the segment is longer than the margin. On a
            // segment of 10 that meets the box 4 units from its start, a margin of 2 leaves 2
            // units.
            if (back.Normalize() && margin < length) j += back * margin;
            points[n - 1] = j;
            return 1;
        }
        // Both ends are inside, so the last segment is hidden; dropping its end makes the previous
        // point the end for the next pass.
        shorten(points);
        changed = true;
    }
    return changed ? 1 : 0;
}

int g5r_dim_clip_arc_leader(const Kit_pnt& anchor, const Kit_pnt& centre, Kit_pnt& end, int sense,
                            double radius, const Kit_transfo& tInverse, double margin)
{
    // An arc is cut only if it starts outside the box and ends inside it; in other cases `end`
    // keeps its value.
    if (!g5r_dim_outside_box(anchor, tInverse, kArcTolerance) ||
        g5r_dim_outside_box(end, tInverse, kArcTolerance))
        return 0;
    // No arc length to measure the margin on.
    if (!(radius > 1e-8)) return 0;
    const Kit_pnt b =
        g5r_dim_arc_boundary_point(anchor, end, centre, radius, tInverse, kArcTolerance);
    Kit_vec w = b - centre;
    if (!w.Normalize()) return 0;
    const Kit_vec t = kZ.Cross(w);
    // The margin is an arc length, so a margin of 2 on a radius of 20 turns the end by 0.1
    // radians. The turn is counterclockwise for sense 0 and clockwise otherwise, because t is w
    // turned a quarter counterclockwise.
    double theta = margin / radius;
    if (sense != 0) theta = -theta;
    end = centre + (t * std::sin(theta) + w * std::cos(theta)) * radius;
    return 1;
}

bool g5r_dim_split_polyline_by_box(const Kit_tab<Kit_pnt>& path, Kit_tab<Kit_tab<Kit_pnt>>& pieces)
{
    pieces.clear();
    if (path.size() == 0) return false;
    pieces.push_back(Kit_tab<Kit_pnt>());
    // A path that starts under the box starts its first piece where it
    // leaves the box.
    const bool startsInside = !g5r_dim_outside_unit_square(path[0], kSplitTolerance);
    if (!startsInside) pieces[0].push_back(path[0]);
    bool met = false;
    for (std::uint32_t k = 1; k < path.size(); ++k) {
        const Kit_pnt& p = path[k - 1];
        const Kit_pnt& q = path[k];
        Kit_pnt first = g5r_dim_outside_unit_square(p, kSplitTolerance) ? q : p;
        Kit_pnt second;
        const int kind = g5r_dim_clip_segment_unit_square(p, q, first, second);
        // Fetched anew for each segment, since adding a piece may move the array's storage.
        Kit_tab<Kit_pnt>* current = &pieces[pieces.size() - 1];
        switch (kind) {
            case -1:
                met = true;
                break;
            case 0:
                current->push_back(q);
                break;
            case 1:
                met = true;
                current->push_back(first);
                // One point means the piece was empty and the path is leaving the box, so it goes
                // on to q. More points mean the path is entering: the piece ends here and an empty
                // one waits for the exit.
                if (current->size() == 1)
                    current->push_back(q);
                else
                    pieces.push_back(Kit_tab<Kit_pnt>());
                break;
            default: {
                met = true;
                // The segment crosses the whole box: the current piece ends at the first crossing
                // and the next runs from the second crossing to q.
                current->push_back(first);
                Kit_tab<Kit_pnt> next;
                next.push_back(second);
                next.push_back(q);
                pieces.push_back(next);
                break;
            }
        }
    }
    Kit_tab<Kit_pnt>& last = pieces[pieces.size() - 1];
    // A lone point draws nothing. The emptied piece still counts in the size test below, so a path
    // that ends under the box is reported as split.
    if (last.size() < 2) last.clear();
    return met && (pieces.size() > 1 || startsInside);
}

void g5r_dim_cumulate_clip(Kit_Dimension& dimension, const Kit_pnt points[9], int i)
{
    Kit_transfo t, tInverse;
    if (!box_frames(points, t, tInverse)) return;
    g5r_DimLeaderData data;
    if (!g5r_dim_read_leader(dimension, i, data)) return;
    Kit_tab<Kit_pnt> path;
    path.push_back(Kit_transfo::applyToPoint(tInverse, data.anchor));
    for (const Kit_pnt& p : data.points) path.push_back(Kit_transfo::applyToPoint(tInverse, p));
    Kit_tab<Kit_tab<Kit_pnt>> pieces;
    if (!g5r_dim_split_polyline_by_box(path, pieces)) return;
    bool first = true;
    for (const Kit_tab<Kit_pnt>& piece : pieces) {
        // Skips pieces too short to draw. If none is long enough, the leader stays as it was.
        if (piece.size() < 2) continue;
        const Kit_pnt anchor = Kit_transfo::applyToPoint(t, piece[0]);
        Kit_tab<Kit_pnt> rest;
        for (std::uint32_t k = 1; k < piece.size(); ++k)
            rest.push_back(Kit_transfo::applyToPoint(t, piece[k]));
        if (first) {
            // The first visible piece takes the original leader's place and type; the later ones
            // are added as separate polylines of type 0.
            g5r_dim_replace_leader(dimension, i,
                                   g5r_dim_new_polyline_leader(data, anchor, data.type, rest));
            first = false;
        } else {
            dimension.AddPolyline(g5r_dim_new_polyline_leader(data, anchor, 0, rest),
                                  Kit_tab<Kit_pnt>());
        }
    }
}

void g5r_dim_clip_lines(Kit_Dimension& dimension, Kit_pnt points[9])
{
    if (g5r_dim_has_key(dimension, g5r_dim_key_cumulate_clip)) {
        g5r_dim_cumulate_clip(dimension, points,
                              g5r_dim_key_int(dimension, g5r_dim_key_cumulate_clip));
        // The split replaces the shortening: with this key set, the remove-lines key is not looked
        // at.
        return;
    }
    if (!g5r_dim_has_key(dimension, g5r_dim_key_remove_lines)) return;
    // Has to come before the frame is built, because it may enlarge the box in `points`.
    const double margin = g5r_dim_clip_margin(dimension, points);
    Kit_transfo t, tInverse;
    if (!box_frames(points, t, tInverse)) return;
    for (int i = 0; i < dimension.GetNumLeaders(); ++i) {
        g5r_DimLeaderData data;
        if (!g5r_dim_read_leader(dimension, i, data)) continue;
        if (data.points.size() != 0) {
            const int clipped =
                g5r_dim_clip_polyline_leader(data.anchor, data.points, t, tInverse, margin);
            if (clipped == 1)
                g5r_dim_replace_leader(
                    dimension, i,
                    g5r_dim_new_polyline_leader(data, data.anchor, data.type, data.points));
            else if (clipped == -1)
                g5r_dim_replace_leader(dimension, i, Kit_Leader::CreateSimple());
        }
        // A negative radius marks a leader without an arc. The cut works on a copy of the end, and
        // the leader is rebuilt only if that copy was moved.
        if (data.radius >= 0.0) {
            Kit_pnt end = data.end;
            if (g5r_dim_clip_arc_leader(data.anchor, data.centre, end, data.sense, data.radius,
                                        tInverse, margin) == 1)
                g5r_dim_replace_leader(dimension, i, g5r_dim_new_arc_leader(data, end));
        }
    }
}
