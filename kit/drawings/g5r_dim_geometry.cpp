/*
 * Solves small plane-geometry tasks for dimension lines and their texts, writing results through
 * reference parameters. The box frame and the unit-square routines belong together: with axes left
 * at full length, the inverse frame takes drawing points to coordinates in which the text box is
 * the square from 0 to 1, and the clipping expects its points in those coordinates. The remaining
 * routines stand alone and rest on vectors and transforms. Nothing is remembered between calls,
 * but the text move changes the text itself, so it adds up when repeated.
 */
#include "kit/drawings/g5r_dim_geometry.h"

#include <cmath>
#include <utility>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/curves/kit_nurbscurve.h"

void Kit_pnt_swap(Kit_pnt& a, Kit_pnt& b) { std::swap(a, b); }

std::int32_t swap_int(std::int32_t& a, std::int32_t& b)
{
    std::swap(a, b);
    return a;
}

// The result starts as the zero vector, which each early return leaves in place, so a caller can
// test for it.
Kit_vec& g5r_dim_curve_end_direction(Kit_vec& result, Kit_NurbsCurve& curve, const Kit_pnt& point)
{
    result = Kit_vec(0.0, 0.0, 0.0);
    const std::vector<Kit_pnt>& poles = curve.GetControlPoints();
    const int knots = curve.GetNumKnots();
    if (poles.empty() || knots < 1) return result;
    const Kit_pnt& first = poles.front();
    const Kit_pnt& last = poles.back();
    // A small step inside the knot range, so that the chord to the end
    // follows the curve's last stretch.
    Kit_pnt end;
    double t;
    // The comparison is strict, so on a closed curve, where both ends are equally far, the last
    // end is taken.
    if ((point - last).SquareNorm() > (point - first).SquareNorm()) {
        end = first;
        // The step is in the curve's parameter, not a length in the drawing.
        t = curve.GetKnotValue(0) + 0.001;
    } else {
        end = last;
        t = curve.GetKnotValue(knots - 1) - 0.001;
    }
    Kit_pnt near;
    if (curve.EvaluatePoint(t, near) != kitNoError) return result;
    result = Kit_vec(near, end);
    result.Normalize();
    return result;
}

Kit_vec& g5r_dim_curve_end_direction(Kit_vec& result, const Kit_SmartPtr<Kit_Curve>& curve,
                                     const Kit_pnt& point)
{
    result = Kit_vec(0.0, 0.0, 0.0);
    // An empty pointer is caught before the cast and ends, like a failed cast, in the zero vector.
    Kit_NurbsCurve* nurbs = curve ? Kit_NurbsCurve::CheckedCast(curve.get()) : nullptr;
    if (nurbs == nullptr) return result;
    return g5r_dim_curve_end_direction(result, *nurbs, point);
}

int g5r_dim_box_frame(const Kit_pnt points[9], Kit_pnt& origin, Kit_vec& x, Kit_vec& y,
                      bool normalise, double* width, double* height, Kit_transfo* placement,
                      Kit_transfo* inverse)
{
    origin = points[6];
    x = Kit_vec(points[6], points[8]);
    y = Kit_vec(points[6], points[0]);
    if (width != nullptr) *width = x.Norm();
    if (height != nullptr) *height = y.Norm();
    if (normalise) {
        x.Normalize();
        y.Normalize();
    }
    if (placement == nullptr && inverse == nullptr) return 0;
    // With full-length axes the box spans 0 to 1 in this frame; with unit axes it spans 0 to width
    // and 0 to height. On a flat box X x Y is zero, which leaves nothing to invert.
    const Kit_transfo frame(x, y, x.Cross(y), origin, 1.0);
    if (placement != nullptr) *placement = frame;
    if (inverse == nullptr) return 0;
    *inverse = frame;
    // The inversion works in place, so on failure the identity replaces whatever it left. The
    // placement is already written and stays as computed.
    if (inverse->invert() == 0) return 0;
    *inverse = Kit_transfo();
    return -1;
}

bool g5r_dim_outside_unit_square(const Kit_pnt& p)
{
    // With this margin x = 1.000005 still counts as inside and x = 1.00002 as outside.
    constexpr double tol = 0.00001;
    return p.x < -tol || p.x > 1.0 + tol || p.y < -tol || p.y > 1.0 + tol;
}

namespace {

// The crossing of the segment p + s d with the edge q + t e, both
// parameters in [0, 1]; x and y only.
bool SegmentCrossing(const Kit_pnt& p, const Kit_vec& d, const Kit_pnt& q, const Kit_vec& e,
                     Kit_pnt& out)
{
    // k is zero for parallel directions and for a segment of no length, so a segment lying along
    // an edge gives no crossing with it. Example: p (-1, 0.5), d (2, 0) against the left edge, q
    // (0, 0), e (0, 1): k = -2, t = 0.5, s = 0.5, and the crossing is (0, 0.5).
    const double k = e.x * d.y - e.y * d.x;
    if (k == 0.0) return false;
    const double t = (d.x * (q.y - p.y) - d.y * (q.x - p.x)) / k;
    if (t < 0.0 || t > 1.0) return false;
    const double s = (e.y * (p.x - q.x) - e.x * (p.y - q.y)) / k;
    if (s < 0.0 || s > 1.0) return false;
    out = p + d * s;
    return true;
}

// The crossings of the segment with the four edges of the unit square, in
// the order bottom, left, top, right; returns how many (0 to 4).
int UnitSquareEdgeCrossings(const Kit_pnt& a, const Kit_pnt& b, Kit_pnt found[4])
{
    static const Kit_pnt starts[4] = {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}};
    static const Kit_vec dirs[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    const Kit_vec d(a, b);
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        // A miss writes nothing and leaves n alone, so the next edge reuses the slot.
        if (SegmentCrossing(a, d, starts[i], dirs[i], found[n])) ++n;
    }
    return n;
}

}  // namespace

int g5r_dim_clip_segment_unit_square(const Kit_pnt& p, const Kit_pnt& q, Kit_pnt& first,
                                     Kit_pnt& second)
{
    const bool pOut = g5r_dim_outside_unit_square(p);
    const bool qOut = g5r_dim_outside_unit_square(q);
    if (!pOut && !qOut) return -1;
    Kit_pnt found[4];
    const int n = UnitSquareEdgeCrossings(p, q, found);
    if (pOut != qOut) {
        // An end that is inside only by the tolerance, such as x = -0.000005, can stop short of
        // the edge; then there is no crossing to store.
        if (n > 0) first = found[0];
        return 1;
    }
    if (n == 0) return 0;
    first = found[0];
    second = n > 1 ? found[1] : Kit_pnt();
    if ((second - p).SquareNorm() < (first - p).SquareNorm()) std::swap(first, second);
    return 2;
}

Kit_transfo& g5r_dim_rotation_about_point(Kit_transfo& result, double angle, const Kit_pnt& point)
{
    const Kit_vec ex(1.0, 0.0, 0.0);
    const Kit_vec ey(0.0, 1.0, 0.0);
    const Kit_vec ez(0.0, 0.0, 1.0);
    const Kit_transfo to(ex, ey, ez, point, 1.0);
    const Kit_transfo from(ex, ey, ez, -point, 1.0);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const Kit_transfo turn(Kit_vec(c, s, 0.0), Kit_vec(-s, c, 0.0), ez, Kit_pnt(), 1.0);
    // Applied from right to left: the point goes to the origin, the turn happens there, and the
    // point goes back. A quarter turn about (1, 0) takes (2, 0) to (1, 0), then (0, 1), then (1,
    // 1).
    result = to * turn * from;
    return result;
}

void g5r_dim_text_node_apply_displacement(Kit_tree<g5r_RM45_corrtext_treestruct>* node)
{
    if (node == nullptr || node->value.text == nullptr) return;
    Kit_vec d(0.0, 0.0, 0.0);
    // The sum is taken afresh from the stored displacements, which stay in the tree; a second call
    // on the same node moves its text again.
    for (const auto* n = node; n != nullptr; n = n->GetParent()) d += n->value.displacement;
    const Kit_transfo move(Kit_vec(1.0, 0.0, 0.0), Kit_vec(0.0, 1.0, 0.0), Kit_vec(0.0, 0.0, 1.0),
                           d, 1.0);
    node->value.text->ApplyScale(move);
}
