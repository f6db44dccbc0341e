/*
 * Fits leaders to placed texts in a common pattern: a key on the dimension names the leader, its
 * data is read, a new end is worked out, and a rebuilt leader replaces the old one in the same
 * slot. Straight leaders measure the text box in the frame at their end, while arc leaders first
 * align the box with their tangent and then turn to one of its corners. Both need the prolong key
 * as well as their own key, and leave the dimension alone when either is absent or the leader is
 * of the wrong kind.
 */
#include "kit/dim_builder/g5r_dim_leader_extension.h"

#include "kit/annotations/kit_annotation_records.h"
#include "kit/dim_builder/g5r_dim_placement_leaders.h"
#include "kit/dim_builder/g5r_dim_text_placement.h"
#include "kit/drawings/g5r_dim_geometry.h"

namespace {

const Kit_vec kZ(0.0, 0.0, 1.0);

// The arc's tangent at its end, pointing back along the arc.
Kit_vec arc_back_tangent(const g5r_DimLeaderData& data)
{
    // With the centre at (0, 0) and the end at (1, 0) the cross product gives (0, -1), which
    // points back along a counter-clockwise arc; sense 0 runs the other way and so takes the
    // opposite sign. The length is the radius, not 1.
    Kit_vec t = (data.end - data.centre).Cross(kZ);
    if (data.sense == 0) t = -t;
    return t;
}

// Frame with origin e and X = unit(f - e); false (X zero) when they meet.
bool end_frame(const Kit_pnt& e, const Kit_pnt& f, Kit_transfo& frame)
{
    Kit_vec x = f - e;
    // Normalize leaves a vector that is too short unchanged, so X is zeroed explicitly;
    // g5r_dim_extend_leader recognises a missing direction by that zero X.
    const bool ok = x.Normalize() != 0;
    if (!ok) x = Kit_vec();
    frame = Kit_transfo(x, kZ.Cross(x), kZ, e, 1.0);
    return ok;
}

}  // namespace

Kit_transfo& g5r_dim_leader_frame(Kit_transfo& result, const Kit_Dimension& dimension, int i,
                                  Kit_transfo* inverse)
{
    g5r_DimLeaderData data;
    g5r_dim_read_leader(dimension, i, data);
    // For a leader that is neither a polyline nor an arc with a radius, both points stay equal,
    // and end_frame then yields the degenerate frame.
    Kit_pnt e, f;
    if (data.kind == kitLeaderPolyline) {
        // The anchor starts the path.
        const std::uint32_t n = data.points.size();
        if (n == 0) {
            e = f = data.anchor;
        } else {
            e = data.points[n - 1];
            // With a single point after the anchor, the last segment runs back to the anchor
            // itself.
            f = n >= 2 ? data.points[n - 2] : data.anchor;
        }
    } else if (data.kind == kitLeaderArc && data.radius >= 0.0) {
        e = data.end;
        f = e + arc_back_tangent(data);
    }
    const bool ok = end_frame(e, f, result);
    if (inverse != nullptr) {
        *inverse = result;
        // A degenerate frame has no inverse: the identity stands in.
        if (!ok || inverse->invert() != 0) *inverse = Kit_transfo();
    }
    return result;
}

void g5r_dim_arc_leader_end_frame(const Kit_Dimension& dimension, int i, Kit_pnt& e, Kit_pnt& f)
{
    g5r_DimLeaderData data;
    if (!g5r_dim_read_leader(dimension, i, data) || data.kind != kitLeaderArc || data.radius < 0.0)
        return;
    e = data.end;
    f = e + arc_back_tangent(data);
}

void g5r_dim_extend_leader(Kit_Dimension& dimension, const Kit_pnt points[9])
{
    if (!g5r_dim_has_key(dimension, g5r_dim_key_prolong) ||
        !g5r_dim_has_key(dimension, g5r_dim_key_extend_leader))
        return;
    const int i = g5r_dim_key_int(dimension, g5r_dim_key_extend_leader);
    g5r_DimLeaderData data;
    if (!g5r_dim_read_leader(dimension, i, data) || data.kind != kitLeaderPolyline) return;
    Kit_transfo frame, inverse;
    g5r_dim_leader_frame(frame, dimension, i, &inverse);
    // No direction along which to extend.
    if (frame.GetX() == Kit_pnt()) return;
    double u = 0.0, w = 0.0;
    // In the inverse frame the leader's end is 0 and its body lies on the positive side, so a
    // negative extent means that the text reaches beyond the end.
    g5r_dim_box_extent_along(points, inverse, 0, u, w);
    if (u >= 0.0 && u <= 1.0 && w >= 0.0 && w <= 1.0) return;
    // An extent u of -12 adds a point 12 beyond the end, on the line of the last segment. The far
    // extent w is tried only when u lies within the range, and the small margin keeps rounding
    // from adding a needless point.
    if (u < -0.0001 || u > 1.0001)
        data.points.push_back(Kit_transfo::applyToPoint(frame, Kit_pnt(u, 0.0, 0.0)));
    else if (w < -0.0001 || w > 1.0001)
        data.points.push_back(Kit_transfo::applyToPoint(frame, Kit_pnt(w, 0.0, 0.0)));
    g5r_dim_replace_leader(dimension, i,
                           g5r_dim_new_polyline_leader(data, data.anchor, data.type, data.points));
}

void g5r_dim_extend_angular_leader(Kit_Dimension& dimension, const Kit_pnt points[9])
{
    if (!g5r_dim_has_key(dimension, g5r_dim_key_prolong) ||
        !g5r_dim_has_key(dimension, g5r_dim_key_extend_arc_leader))
        return;
    const int i = g5r_dim_key_int(dimension, g5r_dim_key_extend_arc_leader);
    g5r_DimLeaderData data;
    if (!g5r_dim_read_leader(dimension, i, data) || data.kind != kitLeaderArc || data.radius < 0.0)
        return;
    const Kit_pnt& c = data.centre;
    const Kit_pnt& e = data.end;
    Kit_vec u = kZ.Cross(e - c);
    Kit_pnt b;
    Kit_vec bx, by;
    g5r_dim_box_frame(points, b, bx, by, false);
    // The sign of u does not matter to the alignment, which uses it only as a line direction, so
    // the sense can be applied afterwards.
    g5r_dim_align_box_to_direction(e, u, b, bx, by);
    // From here u points back along the arc. The corner chosen next is therefore the one lying
    // farther forward: with u = (0, -1) and bx = (0, 3) the dot product is -3 and b + bx is taken.
    if (data.sense != 0) u = -u;
    const Kit_pnt k = u.Dot(bx) > 0.0 ? b : b + bx;
    Kit_vec toK = k - c;
    // A corner on the centre gives no direction to turn to.
    if (!toK.Normalize()) return;
    // The corner only sets the direction; the new end stays on the circle. With centre (0, 0) and
    // radius 10, a corner at (3, 4) gives the end (6, 8).
    g5r_dim_replace_leader(dimension, i, g5r_dim_new_arc_leader(data, c + toK * data.radius));
}

void g5r_dim_align_box_to_direction(const Kit_pnt& e, const Kit_vec& u, Kit_pnt& origin,
                                    Kit_vec& xSide, Kit_vec& ySide)
{
    const Kit_vec n = kZ.Cross(u);
    const Kit_pnt corners[4] = {origin, origin + xSide, origin + xSide + ySide, origin + ySide};
    Kit_pnt nearA, farA, nearB, farB;
    double nearDa = 0.0, farDa = 0.0, nearDb = 0.0, farDb = 0.0;
    for (int k = 0; k < 4; ++k) {
        Kit_pnt a, b;
        // As n is perpendicular to u, a is the foot of the corner on the line through e along u,
        // and b its foot on the line along n.
        Kit_IntersectLines2D(a, e, u, corners[k], n);
        Kit_IntersectLines2D(b, e, n, corners[k], u);
        const double da = (a - e).SquareNorm();
        const double db = (b - e).SquareNorm();
        // Strict tests: on a tie the first found stays.
        if (k == 0 || da < nearDa) {
            nearDa = da;
            nearA = a;
        }
        if (k == 0 || da > farDa) {
            farDa = da;
            farA = a;
        }
        if (k == 0 || db < nearDb) {
            nearDb = db;
            nearB = b;
        }
        if (k == 0 || db > farDb) {
            farDb = db;
            farB = b;
        }
    }
    Kit_pnt o, px, py;
    // The near and far feet are crossed back into corners. For e = (0, 0), u = (1, 0) and a tilted
    // box with corners (3, 1), (5, 3), (3, 5) and (1, 3), this gives origin (1, 1) and sides (4,
    // 0) and (0, 4).
    Kit_IntersectLines2D(o, nearA, n, nearB, u);
    Kit_IntersectLines2D(px, farA, n, nearB, u);
    Kit_IntersectLines2D(py, nearA, n, farB, u);
    origin = o;
    xSide = px - o;
    ySide = py - o;
}
