/*
 * Computes angles, frames and box geometry for dimensions, and cuts polylines and arcs where a box
 * covers them. Box questions are settled in box coordinates, where the box is the unit square: a
 * transform pair leads there and back, points near the border are nudged off it, and segments are
 * crossed with the four edges. The polyline clip joins these steps, first collecting points and
 * crossings in line order, then walking that list to emit the pieces outside the box. Frame
 * builders return -1 with an identity inverse for flat input, and callers here test that before
 * using the inverse.
 */
#include "kit/drawings/g5r_dim_geometry_functions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "kit/drawings/g5r_drawing_state.h"

namespace {

// The normal of the drawing plane. kZ.Cross(v) turns a vector of the plane a quarter turn
// counter-clockwise: (1, 0) becomes (0, 1).
const Kit_vec kZ(0.0, 0.0, 1.0);

Kit_vec Unit(Kit_vec v)
{
    v.Normalize();
    return v;
}

// A flat placement: the identity stands for its inverse.
int Flat(const Kit_transfo& frame, Kit_transfo& placement, Kit_transfo& inverse)
{
    placement = frame;
    inverse = Kit_transfo();
    return -1;
}

// The placement and its inverse; -1 with the identity as inverse when the
// placement is flat.
int WithInverse(const Kit_transfo& frame, Kit_transfo& placement, Kit_transfo& inverse)
{
    placement = frame;
    inverse = frame;
    if (inverse.invert() == 0) return 0;
    return Flat(frame, placement, inverse);
}

// Written as a negated "greater than", so a distance that is not a number also counts as
// coinciding.
bool Coincide(const Kit_pnt& a, const Kit_pnt& b) { return !((b - a).Norm() > 1e-8); }

Kit_pnt Apply(const Kit_transfo& t, const Kit_pnt& p) { return Kit_transfo::applyToPoint(t, p); }

}  // namespace

// Strict, so two equal angles are not before each other, as a sort's comparison needs.
bool g5r_dim_angle_point_before(const g5r_DimAnglePoint& a, const g5r_DimAnglePoint& b)
{
    return b.angle > a.angle;
}

double g5r_dim_view_angle() { return g5r_drw_view_angle(); }

double g5r_dim_frame_polar_angle(const Kit_pnt& origin, const Kit_vec& x, const Kit_vec& y,
                                 const Kit_pnt& point)
{
    return Kit_AngleInFrame(origin, x, y, point);
}

double g5r_dim_direction_polar_angle(const Kit_pnt& origin, const Kit_vec& direction,
                                     const Kit_pnt& point)
{
    return g5r_dim_frame_polar_angle(origin, direction, kZ.Cross(direction), point);
}

double g5r_dim_vector_polar_angle(const Kit_vec& v)
{
    return g5r_dim_frame_polar_angle(Kit_pnt(), Kit_vec(1.0, 0.0, 0.0), Kit_vec(0.0, 1.0, 0.0),
                                     Kit_pnt(v.x, v.y, 0.0));
}

// X keeps the full length from a to b, so a has x = 0 and b has x = 1, while Y is a unit vector
// and y stays a true distance from the line. With a (0, 0) and b (4, 0) the point (6, 3) has the
// coordinates (1.5, 3).
int g5r_dim_frame_toward_point(const Kit_pnt& a, const Kit_pnt& b, Kit_transfo& placement,
                               Kit_transfo& inverse)
{
    const Kit_vec x(a, b);
    const Kit_transfo frame(x, Unit(kZ.Cross(x)), kZ, a, 1.0);
    // Points within 1e-8 give no usable direction, so the flat result is returned without trying
    // an inversion.
    return Coincide(a, b) ? Flat(frame, placement, inverse)
                          : WithInverse(frame, placement, inverse);
}

int g5r_dim_frame_toward_point_sided(const Kit_pnt& a, const Kit_pnt& b, int side,
                                     Kit_transfo& placement, Kit_transfo& inverse)
{
    const Kit_vec x(a, b);
    // Side 0 turns Z downward, which puts positive Y to the right of the direction from a to b;
    // any other side puts it to the left. Y is not made unit here: it is as long as the segment,
    // so both coordinates count in segment lengths.
    const Kit_vec z = side == 0 ? Kit_vec(-kZ) : kZ;
    const Kit_transfo frame(x, z.Cross(x), z, a, 1.0);
    return Coincide(a, b) ? Flat(frame, placement, inverse)
                          : WithInverse(frame, placement, inverse);
}

int g5r_dim_grow_box(Kit_OrientedBox& box, double distance)
{
    // The origin is a corner, so it moves back along both axes while the sizes grow by twice the
    // distance. A 10 by 4 box at (0, 0) grown by 1 becomes 12 by 6 at (-1, -1).
    const Kit_pnt origin = box.GetOrigin() - box.GetXAxis() * distance - box.GetYAxis() * distance;
    const Kit_vec x = box.GetXAxis();
    box.Set(origin, box.GetWidth() + 2.0 * distance, box.GetHeight() + 2.0 * distance, x, kZ);
    return 0;
}

// The limits are exact and the border counts as inside; there is no tolerance as in
// g5r_dim_outside_unit_square.
int g5r_dim_in_unit_square(const Kit_pnt& p)
{
    return p.x >= 0.0 && p.x <= 1.0 && p.y >= 0.0 && p.y <= 1.0 ? 1 : 0;
}

// Solves p + s d = q + t e in x and y. Parallel directions, overlapping ones included, give 0. The
// negated range tests also refuse values that are not numbers. The result is 0 or 1 so that a
// caller can add it to a count, and out is written only with 1.
int g5r_dim_segment_intersection(const Kit_pnt& p, const Kit_vec& d, const Kit_pnt& q,
                                 const Kit_vec& e, Kit_pnt& out)
{
    const double k = e.x * d.y - e.y * d.x;
    if (k == 0.0) return 0;
    const double t = (d.x * (q.y - p.y) - d.y * (q.x - p.x)) / k;
    if (!(t >= 0.0 && t <= 1.0)) return 0;
    const double s = (e.y * (p.x - q.x) - e.x * (p.y - q.y)) / k;
    if (!(s >= 0.0 && s <= 1.0)) return 0;
    out = p + d * s;
    return 1;
}

// Moves p by the margin toward the target when either coordinate is near 0 or 1. Each coordinate
// is tested alone, so a point far outside but level with an edge moves too. With margin 0.0001,
// (0, 0.5) aimed at (1, 0.5) becomes (0.0001, 0.5), clear of the border's exact test.
int g5r_dim_nudge_off_border(Kit_pnt& p, const Kit_pnt& target, double margin)
{
    auto nearSide = [margin](double c) {
        return (c > -margin && c < margin) || (c > 1.0 - margin && c < 1.0 + margin);
    };
    if (!nearSide(p.x) && !nearSide(p.y)) return 0;
    p += Unit(Kit_vec(p, target)) * margin;
    return 1;
}

// Goes along the circle about k that passes through r, starting in the direction of s, which need
// not lie on the circle. A positive length runs counter-clockwise: with radius 2, a length of pi
// is a quarter turn. A radius of 1e-8 or less gives k itself.
Kit_pnt& g5r_dim_point_on_arc(Kit_pnt& out, const Kit_pnt& k, const Kit_pnt& r, const Kit_pnt& s,
                              double arcLength)
{
    const double radius = (r - k).Norm();
    if (!(radius > 1e-8)) {
        out = k;
        return out;
    }
    const Kit_vec u = Unit(Kit_vec(k, s));
    const Kit_vec v = kZ.Cross(u);
    const double phi = arcLength / radius;
    out = k + (u * std::cos(phi) + v * std::sin(phi)) * radius;
    return out;
}

int g5r_dim_angle_side(const Kit_pnt& a, const Kit_pnt& b, const Kit_pnt& p, const Kit_pnt& q)
{
    const Kit_vec x = Unit(Kit_vec(a, b));
    const Kit_vec y = kZ.Cross(x);
    const double alpha = g5r_dim_frame_polar_angle(a, x, y, p);
    const double beta = g5r_dim_frame_polar_angle(a, x, y, q);
    if (beta < alpha) return 0;
    // The limit lies midway between alpha and a full turn. With alpha at 90 degrees it is 225: q
    // at 200 gives 1, q at 300 gives -1, and q at 60 has already given 0.
    if (beta < alpha / 2.0 + std::numbers::pi) return 1;
    return -1;
}

Kit_pnt& g5r_dim_point_toward(Kit_pnt& out, const Kit_pnt& b, const Kit_pnt& e, double distance)
{
    out = b + Unit(Kit_vec(b, e)) * distance;
    return out;
}

// The axes are stretched to the box's width and height, so the inverse takes the box to the unit
// square. A box without width or height cannot be inverted and gives -1. The box-to-drawing
// transform comes first in the arguments.
int g5r_dim_oriented_box_frame(const Kit_OrientedBox& box, Kit_transfo& placement,
                               Kit_transfo& inverse)
{
    return WithInverse(Kit_transfo(box.GetXAxis() * box.GetWidth(),
                                   box.GetYAxis() * box.GetHeight(), kZ, box.GetOrigin(), 1.0),
                       placement, inverse);
}

int g5r_dim_segment_unit_square_crossings(const Kit_pnt& a, const Kit_pnt& b, Kit_pnt& first,
                                          Kit_pnt& second)
{
    const bool aIn = g5r_dim_in_unit_square(a) != 0;
    const bool bIn = g5r_dim_in_unit_square(b) != 0;
    // The square is convex, so a segment with both ends in it cannot leave it.
    if (aIn && bIn) return 0;
    static const Kit_pnt starts[4] = {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}};
    static const Kit_vec dirs[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    const Kit_vec d(a, b);
    Kit_pnt found[4];
    int n = 0;
    for (int i = 0; i < 4; ++i)
        n += g5r_dim_segment_intersection(a, d, starts[i], dirs[i], found[n]);
    if (n == 0 || n > 2) return 0;
    // A corner is met on two edges at once: one crossing.
    if (n == 1 || (found[0] - found[1]).SquareNorm() < 1e-8) {
        // A segment with both ends outside that meets one spot merely touches a corner and does
        // not run under the box.
        if (!aIn && !bIn) return 0;
        first = found[0];
        return 1;
    }
    // Ordered from a, so that the polyline clip can append the crossings in the direction of the
    // line.
    if ((found[1] - a).SquareNorm() < (found[0] - a).SquareNorm()) std::swap(found[0], found[1]);
    first = found[0];
    second = found[1];
    return 2;
}

// The order is origin, along X, along Y, opposite corner. This is not a walk round the box, so
// joining the corners in turn would not draw its outline.
int g5r_dim_box_corners(const Kit_OrientedBox& box, Kit_tab<Kit_pnt>& corners)
{
    const Kit_pnt& o = box.GetOrigin();
    const Kit_vec w = box.GetXAxis() * box.GetWidth();
    const Kit_vec h = box.GetYAxis() * box.GetHeight();
    corners.clear();
    corners.push_back(o);
    corners.push_back(o + w);
    corners.push_back(o + h);
    corners.push_back(o + w + h);
    return 0;
}

// Only x and y are compared; z of both results is that of the box's origin corner.
int g5r_dim_box_bounds_2d(const Kit_OrientedBox& box, Kit_pnt& minimum, Kit_pnt& maximum)
{
    Kit_tab<Kit_pnt> corners;
    g5r_dim_box_corners(box, corners);
    minimum = corners[0];
    maximum = corners[0];
    for (const Kit_pnt& c : corners) {
        minimum.x = std::min(minimum.x, c.x);
        minimum.y = std::min(minimum.y, c.y);
        maximum.x = std::max(maximum.x, c.x);
        maximum.y = std::max(maximum.y, c.y);
    }
    return 0;
}

int g5r_dim_extend_polyline_to_box(const Kit_OrientedBox& box, Kit_tab<Kit_pnt>& polyline)
{
    const std::uint32_t n = polyline.size();
    if (n < 2) return 0;
    Kit_transfo frame;
    Kit_transfo inverse;
    if (g5r_dim_frame_toward_point(polyline[n - 2], polyline[n - 1], frame, inverse) != 0) return 0;
    Kit_tab<Kit_pnt> corners;
    g5r_dim_box_corners(box, corners);
    // In this frame the last point lies at x = 1, so a reach above 1 means that a corner lies
    // farther along the line. For a last segment from (0, 0) to (10, 0) and corners up to x = 15
    // the reach is 1.5 and (15, 0) is added; the earlier points stay.
    double reach = Apply(inverse, corners[0]).x;
    for (const Kit_pnt& c : corners) reach = std::max(reach, Apply(inverse, c).x);
    if (reach > 1.0) polyline.push_back(Apply(frame, Kit_pnt(reach, 0.0, 0.0)));
    return 0;
}

// Example: a line passing through the box gives the working list start, entry, exit, end with
// crossings 1, 2 and the closing 5. The walk emits start to entry, jumps to the exit, and emits
// exit to end. With a false result out is left untouched.
bool g5r_dim_clip_polyline_by_box(const Kit_OrientedBox& box, const Kit_tab<Kit_pnt>& polyline,
                                  Kit_tab<Kit_tab<Kit_pnt>>& out)
{
    if (polyline.size() < 2) return false;
    Kit_transfo toBox;
    Kit_transfo fromBox;
    // A flat box covers nothing a line could run under.
    if (g5r_dim_oriented_box_frame(box, fromBox, toBox) != 0) return false;

    // The working points (in place) with the border crossings in between,
    // and the index of every crossing among them.
    Kit_pnt a = Apply(toBox, polyline[0]);
    Kit_tab<Kit_pnt> work;
    work.push_back(Apply(fromBox, a));
    const bool firstInside = g5r_dim_in_unit_square(a) != 0;
    Kit_tab<std::uint32_t> crossings;
    for (std::uint32_t j = 1; j < polyline.size(); ++j) {
        Kit_pnt s = Apply(toBox, polyline[j]);
        // The order counts: s is nudged toward the already moved a, and the moved s is both stored
        // and used as the start of the next segment.
        g5r_dim_nudge_off_border(a, s, 0.0001);
        g5r_dim_nudge_off_border(s, a, 0.0001);
        Kit_pnt found[2];
        const int n = g5r_dim_segment_unit_square_crossings(a, s, found[0], found[1]);
        for (int i = 0; i < n; ++i) {
            // Recorded before the push, when the size is still the index that the crossing will
            // get.
            crossings.push_back(work.size());
            work.push_back(Apply(fromBox, found[i]));
        }
        work.push_back(Apply(fromBox, s));
        a = s;
    }
    if (crossings.size() == 0 && !firstInside) return false;
    // Past the last point: the walk never stops there.
    crossings.push_back(work.size() + 1);

    out.clear();
    out.push_back(Kit_tab<Kit_pnt>());
    std::uint32_t g = 0;
    std::uint32_t c = 0;
    if (firstInside) {
        // A stub keeps the start of the line, which the box hides.
        out[0].push_back(work[0]);
        out[0].push_back(work[0] + Unit(Kit_vec(work[0], work[1])) * 0.00001);
        out.push_back(Kit_tab<Kit_pnt>());
        // This is where the line leaves the box. When the whole line is inside it is the closing
        // index, so the loop is skipped and the stub alone remains.
        g = crossings[0];
    }
    while (g < work.size()) {
        Kit_tab<Kit_pnt>& piece = out[out.size() - 1];
        piece.push_back(work[g]);
        if (g == crossings[c]) {
            // A crossing that ends a piece of two or more points is an entry; one that is the
            // first point of a fresh piece is the exit just jumped to, and the walk goes on from
            // it.
            if (piece.size() >= 2) {
                // An entry: the points under the box are skipped up to the
                // next crossing, where a new piece starts.
                out.push_back(Kit_tab<Kit_pnt>());
                ++c;
                g = crossings[c];
                continue;
            }
            ++c;
        }
        ++g;
    }
    // A line that ends under the box leaves the piece opened at its last entry empty.
    if (out[out.size() - 1].size() == 0) out.resize(out.size() - 1);
    return true;
}

namespace {

// Halves the angle range until an interval is shorter than the step or the depth is used up, then
// compares its two ends. A change between inside and outside adds the interval's start, a point of
// the unit circle before the placement. Two crossings within one interval cancel out and go
// unseen. A range of 1 with step 0.3 is tested in four intervals of 0.25.
void ArcCrossings(double alpha, double beta, const Kit_transfo& placement, double step, int depth,
                  Kit_tab<Kit_pnt>& out)
{
    if (step > beta - alpha || depth == 0) {
        const Kit_pnt p(std::cos(alpha), std::sin(alpha), 0.0);
        const Kit_pnt q(std::cos(beta), std::sin(beta), 0.0);
        if (g5r_dim_in_unit_square(Apply(placement, p)) !=
            g5r_dim_in_unit_square(Apply(placement, q)))
            out.push_back(p);
        return;
    }
    const double mid = (alpha + beta) / 2.0;
    // The lower half goes first, so the points come out by rising angle.
    ArcCrossings(alpha, mid, placement, step, depth - 1, out);
    ArcCrossings(mid, beta, placement, step, depth - 1, out);
}

}  // namespace

// The placement must take points of the unit circle to box coordinates. Crossings are appended to
// out, which is not cleared. Sixteen halvings limit the work to 65536 intervals.
int g5r_dim_arc_box_crossings(double alpha, double beta, const Kit_transfo& placement, double step,
                              Kit_tab<Kit_pnt>& out)
{
    // A step of nothing would halve for ever.
    ArcCrossings(alpha, beta, placement, step, 16, out);
    return 0;
}

// Tests the gap from the end of each piece to the start of the next. At the first gap that the box
// crosses, the piece after it and the later ones go: with four pieces and the box between the
// second and third, two remain. Returns 1 if pieces were dropped.
int g5r_dim_drop_pieces_through_box(const Kit_OrientedBox& box, Kit_tab<Kit_tab<Kit_pnt>>& pieces)
{
    if (pieces.size() < 2) return 0;
    Kit_transfo fromBox;
    Kit_transfo toBox;
    if (g5r_dim_oriented_box_frame(box, fromBox, toBox) != 0) return 0;
    for (std::uint32_t k = 1; k < pieces.size(); ++k) {
        const Kit_tab<Kit_pnt>& before = pieces[k - 1];
        const Kit_tab<Kit_pnt>& after = pieces[k];
        if (before.size() == 0 || after.size() == 0) continue;
        Kit_pnt first;
        Kit_pnt second;
        if (g5r_dim_segment_unit_square_crossings(Apply(toBox, before[before.size() - 1]),
                                                  Apply(toBox, after[0]), first, second) > 0) {
            // The references before and after may dangle once the table is resized, so the
            // function returns at once.
            pieces.resize(k);
            return 1;
        }
    }
    return 0;
}
