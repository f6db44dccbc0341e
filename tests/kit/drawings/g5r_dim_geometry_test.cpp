// The geometric routines of the dimension layouts and text placement: polar
// angles in every quadrant and on the axes, frames of boxes and of two
// points, segment crossings with the unit square, the clipping of
// polylines and arcs by a text box, rotations, curve ends and end swaps.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/drawings/g5r_dim_geometry.h"
#include "kit/drawings/g5r_dim_geometry_functions.h"
#include "kit/drawings/g5r_drawing_state.h"

namespace {

// Absolute tolerance for lengths, angles and scales alike. It sits well below the smallest steps
// the cases must tell apart, such as the 0.00001 stub in the polyline clipping or the 1e-7
// distance in the frame tests.
constexpr double kTol = 1e-9;
constexpr double kPi = std::numbers::pi;

// Also used with Kit_vec values in the trace messages. The stream keeps its default six
// significant digits, so a point such as (0.5, 1.0000001, 0) prints as (0.5, 1, 0); two points
// that print alike can still fail the comparison.
std::string Str(const Kit_pnt& p)
{
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

::testing::AssertionResult Near(const Kit_pnt& got, const Kit_pnt& want, double tol = kTol)
{
    // The distance is taken over x, y and z, so a stray z fails a plane case too. The limit itself
    // passes, and a NaN coordinate fails because the comparison is then false.
    if ((got - want).Norm() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Str(got) << ", want " << Str(want);
}

Kit_tab<Kit_pnt> Poly(std::initializer_list<Kit_pnt> points)
{
    Kit_tab<Kit_pnt> out;
    for (const Kit_pnt& p : points) out.push_back(p);
    return out;
}

// Pieces and their points are compared by index, so both the order of the pieces and the direction
// of each one matter. The sizes are asserted before any indexing. A failed assertion leaves just
// this helper, which must return void for that, and the calling test goes on with its next case.
void ExpectPieces(const Kit_tab<Kit_tab<Kit_pnt>>& got,
                  const std::vector<std::vector<Kit_pnt>>& want, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(got.size(), want.size());
    for (std::uint32_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), want[i].size()) << "piece " << i;
        for (std::uint32_t j = 0; j < got[i].size(); ++j)
            EXPECT_TRUE(Near(got[i][j], want[i][j])) << "piece " << i << " point " << j;
    }
}

// The origin is a corner; width runs along x and height along Z cross x. Box((1,2,0), 4, 2,
// (0,1,0)) therefore has its height along (-1,0,0) and covers x from -1 to 1 and y from 2 to 6.
Kit_OrientedBox Box(const Kit_pnt& origin, double width, double height,
                    const Kit_vec& x = Kit_vec(1, 0, 0))
{
    Kit_OrientedBox box;
    box.Set(origin, width, height, x, Kit_vec(0, 0, 1));
    return box;
}

// ---------------------------------------------------------------------------
// Swaps and the ASME end swap.

struct EndsElement {
    // This struct is local to the test, so the end swap has to be a template that reaches the data
    // by these member names. All the points differ, so an exchange that is missed or done twice
    // shows up.
    Kit_pnt lineEnd1{1, 0, 0};
    Kit_pnt lineEnd2{2, 0, 0};
    Kit_pnt attachPoint1{1, -5, 0};
    Kit_pnt attachPoint2{2, -5, 0};
    Kit_pnt textPoint{9, 9, 0};
    // Three different codes show what happens to each slot: on a swap the first takes the 4 of the
    // second, the second ends as 0 in all cases, and the third keeps its 5.
    std::int32_t terminatorCode[3] = {3, 4, 5};
    bool onLeader = false;
    std::int32_t asmeDirection = 0;
};

TEST(DimGeometry, SwapsExchangeTheirValues)
{
    Kit_pnt a(1, 2, 3);
    Kit_pnt b(4, 5, 6);
    Kit_pnt_swap(a, b);
    EXPECT_TRUE(Near(a, Kit_pnt(4, 5, 6)));
    EXPECT_TRUE(Near(b, Kit_pnt(1, 2, 3)));
    std::int32_t i = 7;
    std::int32_t j = -8;
    // The return value is the new value of the first argument, which is the old value of the
    // second.
    EXPECT_EQ(swap_int(i, j), -8);
    EXPECT_EQ(i, -8);
    EXPECT_EQ(j, 7);
}

TEST(DimGeometry, AsmeSwapEnds)
{
    struct Case {
        const char* name;
        int asme;
        bool onLeader;
        bool swapped;
    };
    // Direction 2 alone exchanges the ends; 1 and 0 leave them in place. The leader flag has no
    // say in the exchange and decides only whether the text point is moved.
    const Case cases[] = {
        {"drawn from the second end, no leader", 2, false, true},
        {"drawn from the second end, on a leader", 2, true, true},
        {"reversed leader only, no leader", 1, false, false},
        {"not ASME, on a leader", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndsElement e;
        e.asmeDirection = c.asme;
        e.onLeader = c.onLeader;
        Kit_tab<Kit_tab<Kit_pnt>> ext;
        // The two extension lines have two and three points, so their sizes alone tell after the
        // call whether the lists were exchanged.
        ext.push_back(Poly({{1, -5, 0}, {1, 1, 0}}));
        ext.push_back(Poly({{2, -5, 0}, {2, 1, 0}, {2, 2, 0}}));
        EXPECT_EQ(g5r_dim_asme_swap_ends(e, ext), 0);
        // A freshly built element supplies the starting values, since e has been changed in place
        // by now.
        const EndsElement before;
        EXPECT_TRUE(Near(e.lineEnd1, c.swapped ? before.lineEnd2 : before.lineEnd1));
        EXPECT_TRUE(Near(e.lineEnd2, c.swapped ? before.lineEnd1 : before.lineEnd2));
        EXPECT_TRUE(Near(e.attachPoint1, c.swapped ? before.attachPoint2 : before.attachPoint1));
        EXPECT_TRUE(Near(e.attachPoint2, c.swapped ? before.attachPoint1 : before.attachPoint2));
        EXPECT_EQ(e.terminatorCode[0], c.swapped ? 4 : 3);
        EXPECT_EQ(e.terminatorCode[1], 0);  // always cleared
        EXPECT_EQ(e.terminatorCode[2], 5);
        EXPECT_EQ(ext[0].size(), c.swapped ? 3u : 2u);
        EXPECT_EQ(ext[1].size(), c.swapped ? 2u : 3u);
        // Without a leader the text goes to the (new) first end.
        EXPECT_TRUE(Near(e.textPoint, c.onLeader ? before.textPoint : e.lineEnd1));
    }
}

// Direction 2 asks for a swap while there are no extension lines to exchange. The table must not
// be indexed then, yet the ends still change places.
TEST(DimGeometry, AsmeSwapWithoutExtensionLines)
{
    EndsElement e;
    e.asmeDirection = 2;
    Kit_tab<Kit_tab<Kit_pnt>> none;
    EXPECT_EQ(g5r_dim_asme_swap_ends(e, none), 0);
    EXPECT_TRUE(Near(e.lineEnd1, Kit_pnt(2, 0, 0)));
    EXPECT_EQ(none.size(), 0u);
}

// ---------------------------------------------------------------------------
// Curve ends.

struct CurveElement {
    // Left unset this is a null pointer, which the zero-vector test below relies on.
    Kit_SmartPtr<Kit_Curve> leaderCurve;
};

TEST(DimGeometry, CurveEndDirectionPointsOutwardAtTheNearerEnd)
{
    // Degree 1 through (0,0), (10,0), (10,10); knots 0 to 2.
    Kit_SmartPtr<Kit_NurbsCurve> curve =
        Kit_NurbsCurve::createPolygon(Poly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    ASSERT_TRUE(curve);
    CurveElement element{curve};
    struct Case {
        const char* name;
        Kit_pnt point;
        Kit_vec want;
    };
    // Outward means away from the curve: it leaves (0,0) along +x, so the first end gives
    // (-1,0,0), and it arrives at (10,10) along +y, so the last gives (0,1,0). The point (10,0) is
    // 10 from both ends, and a tie goes to the last end.
    const Case cases[] = {
        {"near the first end", {0, 1, 0}, {-1, 0, 0}},
        {"near the last end", {10, 11, 0}, {0, 1, 0}},
        {"as far from both: the last end", {10, 0, 0}, {0, 1, 0}},
        {"at the first end", {0, 0, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start value is not a possible answer, so an output left unwritten is noticed. The
        // result is checked twice because the function both returns the vector and writes it to
        // its first argument.
        Kit_vec v(7, 7, 7);
        EXPECT_TRUE(Near(g5r_dim_curve_end_direction(v, element, c.point), c.want));
        EXPECT_TRUE(Near(v, c.want));
    }
}

TEST(DimGeometry, CurveEndDirectionOfNoNurbsCurveIsZero)
{
    // Neither a missing curve nor a curve of another class is an error here: both give the zero
    // vector, which a caller must expect before it normalises or divides by the length.
    Kit_vec v(7, 7, 7);
    CurveElement none;
    EXPECT_TRUE(Near(g5r_dim_curve_end_direction(v, none, Kit_pnt(1, 1, 0)), Kit_vec()));
    CurveElement line{Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0))};
    v = Kit_vec(7, 7, 7);
    EXPECT_TRUE(Near(g5r_dim_curve_end_direction(v, line, Kit_pnt(1, 1, 0)), Kit_vec()));
}

// ---------------------------------------------------------------------------
// Frames of nine-point boxes.

TEST(DimGeometry, BoxFrameOfATurnedBox)
{
    // A box turned a quarter: its X along +y, width 4, height 2.
    Kit_pnt nine[9];
    Box(Kit_pnt(1, 2, 0), 4, 2, Kit_vec(0, 1, 0)).GetAnchorPoints(nine);

    Kit_pnt origin;
    Kit_vec x;
    Kit_vec y;
    double width = 0;
    double height = 0;
    Kit_transfo placement;
    Kit_transfo inverse;
    // With the flag false the axes keep the full edge lengths 4 and 2, so the placement takes
    // fractions of the box to drawing points.
    EXPECT_EQ(g5r_dim_box_frame(nine, origin, x, y, false, &width, &height, &placement, &inverse),
              0);
    EXPECT_TRUE(Near(origin, Kit_pnt(1, 2, 0)));
    EXPECT_TRUE(Near(x, Kit_vec(0, 4, 0)));
    EXPECT_TRUE(Near(y, Kit_vec(-2, 0, 0)));
    EXPECT_NEAR(width, 4, kTol);
    EXPECT_NEAR(height, 2, kTol);
    // Not normalised: the unit square maps onto the box.
    EXPECT_NEAR(placement.GetX().Norm(), 4, kTol);
    EXPECT_NEAR(placement.GetY().Norm(), 2, kTol);
    // Of the nine points, index 2 is the corner opposite the origin: (1,2) + (0,4) + (-2,0) =
    // (-1,6). Index 8 is the far end of the width edge, (1,6), and index 4 the centre, (0,4).
    EXPECT_TRUE(Near(Kit_transfo::applyToPoint(placement, Kit_pnt(1, 1, 0)), nine[2]));
    EXPECT_TRUE(Near(Kit_transfo::applyToPoint(inverse, nine[8]), Kit_pnt(1, 0, 0)));
    EXPECT_TRUE(Near(Kit_transfo::applyToPoint(inverse, nine[4]), Kit_pnt(0.5, 0.5, 0)));

    // Normalised: unit axes, lengths measured before.
    EXPECT_EQ(g5r_dim_box_frame(nine, origin, x, y, true, &width, &height, &placement, nullptr), 0);
    EXPECT_TRUE(Near(x, Kit_vec(0, 1, 0)));
    EXPECT_TRUE(Near(y, Kit_vec(-1, 0, 0)));
    EXPECT_NEAR(width, 4, kTol);
    // With unit axes the placement takes lengths instead of fractions, so the opposite corner is
    // now reached from (4,2) and no longer from (1,1): (1,2) + 4(0,1) + 2(-1,0) = (-1,6).
    EXPECT_TRUE(Near(Kit_transfo::applyToPoint(placement, Kit_pnt(4, 2, 0)), nine[2]));
    EXPECT_TRUE(Near(placement.GetZ(), Kit_vec(0, 0, 1)));
}

TEST(DimGeometry, BoxFrameOfAFlatBoxHasNoInverse)
{
    Kit_pnt nine[9];
    Box(Kit_pnt(1, 2, 0), 4, 0).GetAnchorPoints(nine);
    Kit_pnt origin;
    Kit_vec x;
    Kit_vec y;
    // Starts as something other than the identity, so the check below proves that the failing call
    // resets it and does not just leave it alone.
    Kit_transfo inverse(Kit_vec(2, 0, 0), Kit_vec(0, 2, 0), Kit_vec(0, 0, 2), Kit_pnt(1, 1, 1), 3);
    // A height of 0 leaves no second axis to invert. The call also shows that the width, height
    // and placement pointers may be null.
    EXPECT_EQ(g5r_dim_box_frame(nine, origin, x, y, true, nullptr, nullptr, nullptr, &inverse), -1);
    EXPECT_TRUE(inverse.IsIdentity());
}

// ---------------------------------------------------------------------------
// The segment against the unit square, with the outside tolerance.

TEST(DimGeometry, ClipSegmentUnitSquare)
{
    struct Case {
        const char* name;
        Kit_pnt p, q;
        int result;
        Kit_pnt first, second;
    };
    // A value no case can produce; it marks the outputs that must stay unwritten.
    const Kit_pnt unset(-7, -7, 0);
    // The result is -1 when both ends count as inside, otherwise the number of crossings, ordered
    // from p to q. An end 0.000009 outside still counts as inside, one 0.00002 outside does not,
    // and its crossing lies on the exact border at x = 1. The line through the corner meets the
    // left and the bottom side at the same place, so (0,0) is reported twice.
    const Case cases[] = {
        {"both inside", {0.2, 0.2, 0}, {0.8, 0.8, 0}, -1, unset, unset},
        {"outside within the tolerance", {1.000005, 0.5, 0}, {0.5, -0.000009, 0}, -1, unset, unset},
        {"across, left to right", {-1, 0.5, 0}, {2, 0.5, 0}, 2, {0, 0.5, 0}, {1, 0.5, 0}},
        {"across, right to left", {2, 0.5, 0}, {-1, 0.5, 0}, 2, {1, 0.5, 0}, {0, 0.5, 0}},
        {"across, bottom to top", {0.25, -1, 0}, {0.25, 3, 0}, 2, {0.25, 0, 0}, {0.25, 1, 0}},
        {"leaving through the top", {0.5, 0.5, 0}, {0.5, 2, 0}, 1, {0.5, 1, 0}, unset},
        {"entering through the bottom", {0.5, -1, 0}, {0.5, 0.5, 0}, 1, {0.5, 0, 0}, unset},
        {"leaving just past the tolerance",
         {0.5, 0.5, 0},
         {1.00002, 0.5, 0},
         1,
         {1, 0.5, 0},
         unset},
        {"missing", {2, 2, 0}, {3, 3, 0}, 0, unset, unset},
        {"through a corner", {-1, 1, 0}, {1, -1, 0}, 2, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_pnt first = unset;
        Kit_pnt second = unset;
        EXPECT_EQ(g5r_dim_clip_segment_unit_square(c.p, c.q, first, second), c.result);
        EXPECT_TRUE(Near(first, c.first));
        EXPECT_TRUE(Near(second, c.second));
    }
}

// ---------------------------------------------------------------------------
// Rotations about a point.

TEST(DimGeometry, RotationAboutPoint)
{
    struct Case {
        double angle;
        Kit_pnt centre, point, want;
    };
    // Positive angles turn counterclockwise. The centre stays put, z is carried through as in
    // (3,0,5) to (0,3,5), and a full turn must agree with no turn to within the tolerance.
    const Case cases[] = {
        {kPi / 2, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}},  {kPi / 2, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}},
        {-kPi / 2, {1, 1, 0}, {2, 1, 0}, {1, 0, 0}}, {kPi, {1, 1, 0}, {2, 1, 0}, {0, 1, 0}},
        {kPi / 2, {0, 0, 0}, {3, 0, 5}, {0, 3, 5}},  {0, {4, 4, 0}, {2, 3, 0}, {2, 3, 0}},
        {2 * kPi, {4, 4, 0}, {2, 3, 0}, {2, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Kit_transfo t;
        // The function fills its first argument and returns a reference to that same object, not a
        // copy.
        Kit_transfo& r = g5r_dim_rotation_about_point(t, c.angle, c.centre);
        EXPECT_EQ(&r, &t);
        EXPECT_TRUE(Near(Kit_transfo::applyToPoint(t, c.point), c.want));
        EXPECT_NEAR(t.GetScale(), 1, kTol);
    }
    // A direction is turned without the shift of the centre: (1,0,0) becomes (0,1,0), whereas the
    // point (1,0,0) turned about (5,5) would land on (10,1,0).
    Kit_transfo quarter;
    g5r_dim_rotation_about_point(quarter, kPi / 2, Kit_pnt(5, 5, 0));
    EXPECT_TRUE(Near(Kit_transfo::applyToDir(quarter, Kit_vec(1, 0, 0)), Kit_vec(0, 1, 0)));
}

// ---------------------------------------------------------------------------
// Texts of a text tree moved by their displacements.

TEST(DimGeometry, TextNodesMoveByTheirDisplacementsUpToTheRoot)
{
    using Node = Kit_tree<g5r_RM45_corrtext_treestruct>;
    Kit_AnnotationText deep;
    Kit_AnnotationText shallow;
    deep.GetOuterBox() = Box(Kit_pnt(10, 10, 0), 3, 1);
    shallow.GetOuterBox() = Box(Kit_pnt(20, 20, 0), 3, 1);

    // One value is reused and altered for the successive nodes, so each node must be built before
    // the next change. The root and the group are built before a text is set, and just the two
    // leaves, of kinds 4 and 3, get one.
    g5r_RM45_corrtext_treestruct v;
    v.displacement = Kit_pnt(1, 0, 0);
    Node root(v);
    v.kind = 1;
    v.displacement = Kit_pnt(0, 2, 0);
    auto* group = new Node(v);
    root.push(group);
    v.kind = 4;
    v.displacement = Kit_pnt(0.5, 0.5, 0);
    v.text = &deep;
    group->push(new Node(v));
    v.kind = 3;
    v.displacement = Kit_pnt(-4, 0, 0);
    v.text = &shallow;
    root.push(new Node(v));
    // A null child is a legal entry in the tree, which is why the walk below tests each child
    // before it queues it.
    root.push(nullptr);

    // Pre-order over every node, as a tree visit does.
    std::vector<Node*> order{&root};
    // The vector is both the queue and the bound of the loop. Children are appended while it is
    // being walked, and push_back may move the storage, so the loop goes by index and copies the
    // pointer out first. A parent comes before its children.
    for (std::size_t i = 0; i < order.size(); ++i) {
        Node* n = order[i];
        // Called once per node, parents included, and each text must still move just once. If the
        // call on the group also shifted the text below it, the deep text would end up beyond
        // (11.5, 12.5).
        g5r_dim_text_node_apply_displacement(n);
        for (int k = 0; k < n->GetNumChildren(); ++k)
            if (n->GetChild(k) != nullptr) order.push_back(n->GetChild(k));
    }
    // A null node must be accepted and do nothing.
    g5r_dim_text_node_apply_displacement(nullptr);
    // Two levels down: (1,0) + (0,2) + (0.5,0.5).
    EXPECT_TRUE(Near(deep.GetOuterBox().GetOrigin(), Kit_pnt(11.5, 12.5, 0)));
    // One level down: (1,0) + (-4,0).
    EXPECT_TRUE(Near(shallow.GetOuterBox().GetOrigin(), Kit_pnt(17, 20, 0)));
    EXPECT_NEAR(deep.GetOuterBox().GetWidth(), 3, kTol);
}

// ---------------------------------------------------------------------------
// Polar angles.

TEST(DimGeometryFunctions, VectorPolarAngleInEveryQuadrantAndOnTheAxes)
{
    struct Case {
        Kit_vec v;
        double want;
    };
    // Vectors very near an axis snap to it: (0.000001, -1) would really be 0.000001 past 3 pi/2,
    // far more than the tolerance, yet exactly 3 pi/2 is wanted. The z of 7 is ignored, since
    // atan(sqrt(3)/3) = pi/6, and vectors of no or hardly any length give 0.
    const Case cases[] = {
        {{1, 0, 0}, 0},
        {{1, 1, 0}, kPi / 4},
        {{0, 1, 0}, kPi / 2},
        {{-1, 1, 0}, 3 * kPi / 4},
        {{-1, 0, 0}, kPi},
        {{-1, -1, 0}, 5 * kPi / 4},
        {{0, -1, 0}, 3 * kPi / 2},
        {{1, -1, 0}, 7 * kPi / 4},
        {{0.000001, -1, 0}, 3 * kPi / 2},
        {{-0.000009, 1, 0}, kPi / 2},
        {{3, std::sqrt(3.0), 7}, kPi / 6},
        {{0, 0, 0}, 0},
        {{1e-9, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.v));
        const double a = g5r_dim_vector_polar_angle(c.v);
        EXPECT_NEAR(a, c.want, kTol);
        EXPECT_GE(a, 0.0);
        // The range is half open, so a direction along +x has to come out as 0 and not as a full
        // turn.
        EXPECT_LT(a, 2 * kPi);
    }
}

TEST(DimGeometryFunctions, FrameAndDirectionPolarAngles)
{
    // Frame at (1,1), X = (0,2) (not unit), Y = (-1,0).
    const Kit_pnt o(1, 1, 0);
    // The length 2 matters because angles are measured in frame coordinates. The point (2,2) has
    // coordinates (0.5, -1) and so the angle 2 pi - atan(2); with a unit X they would be (1, -1)
    // and the angle 7 pi/4.
    const Kit_vec x(0, 2, 0);
    const Kit_vec y(-1, 0, 0);
    EXPECT_NEAR(g5r_dim_frame_polar_angle(o, x, y, Kit_pnt(1, 3, 0)), 0, kTol);
    EXPECT_NEAR(g5r_dim_frame_polar_angle(o, x, y, Kit_pnt(0, 1, 0)), kPi / 2, kTol);
    EXPECT_NEAR(g5r_dim_frame_polar_angle(o, x, y, Kit_pnt(1, 0, 0)), kPi, kTol);
    // (2,2) = o + 0.5 X - 1 Y.
    EXPECT_NEAR(g5r_dim_frame_polar_angle(o, x, y, Kit_pnt(2, 2, 0)), 2 * kPi - std::atan(2.0),
                kTol);
    // A flat frame gives 0.
    EXPECT_NEAR(g5r_dim_frame_polar_angle(o, x, Kit_vec(0, 1, 0), Kit_pnt(0, 1, 0)), 0, kTol);

    // Direction (0,1): its Y is Z x D = (-1, 0).
    const Kit_vec d(0, 1, 0);
    EXPECT_NEAR(g5r_dim_direction_polar_angle(o, d, Kit_pnt(1, 2, 0)), 0, kTol);
    EXPECT_NEAR(g5r_dim_direction_polar_angle(o, d, Kit_pnt(0, 1, 0)), kPi / 2, kTol);
    EXPECT_NEAR(g5r_dim_direction_polar_angle(o, d, Kit_pnt(2, 1, 0)), 3 * kPi / 2, kTol);
    // A zero-length direction gives 0.
    EXPECT_NEAR(g5r_dim_direction_polar_angle(o, Kit_vec(), Kit_pnt(2, 1, 0)), 0, kTol);
}

TEST(DimGeometryFunctions, AngleSide)
{
    const Kit_pnt a(0, 0, 0);
    const Kit_pnt b(3, 0, 0);
    const Kit_pnt p(0, 1, 0);  // alpha = pi/2, so alpha/2 + pi = 5 pi/4
    struct Case {
        Kit_pnt q;
        int want;
    };
    // Angles are taken about a, starting from the direction to b. Below alpha the answer is 0,
    // from alpha up to alpha/2 + pi it is 1, and past that it is -1. The upper limit is the
    // direction opposite the bisector of the angle, so the rest of the circle is split evenly.
    const Case cases[] = {
        {{-1, 0, 0}, 1},      // pi
        {{0, -1, 0}, -1},     // 3 pi/2
        {{1, 1, 0}, 0},       // pi/4
        {{0, 2, 0}, 1},       // alpha itself
        {{-1, -0.9, 0}, 1},   // just before 5 pi/4
        {{-1, -1.1, 0}, -1},  // just after
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.q));
        EXPECT_EQ(g5r_dim_angle_side(a, b, p, c.q), c.want);
    }
}

TEST(DimGeometryFunctions, AnglePointsSortByAscendingAngle)
{
    Kit_tab<g5r_DimAnglePoint> t;
    for (double a : {2.0, 0.5, 3.0, 1.0}) {
        g5r_DimAnglePoint r;
        r.angle = a;
        // The point repeats the angle in its x, so the last check can tell that whole records were
        // moved and not the angles alone.
        r.point = Kit_pnt(a, 0, 0);
        t.push_back(r);
    }
    EXPECT_TRUE(Near(g5r_DimAnglePoint().point, Kit_pnt()));
    // Both bounds are inclusive indices, hence the size less one.
    t.sort(0, static_cast<int>(t.size()) - 1, g5r_dim_angle_point_before);
    EXPECT_EQ(t[0].angle, 0.5);
    EXPECT_EQ(t[1].angle, 1.0);
    EXPECT_EQ(t[2].angle, 2.0);
    EXPECT_EQ(t[3].angle, 3.0);
    EXPECT_TRUE(Near(t[3].point, Kit_pnt(3, 0, 0)));
}

TEST(DimGeometryFunctions, ViewAngleIsTheDrawingViewsRotation)
{
    g5r_drw_set_view_angle(0.25);
    EXPECT_EQ(g5r_dim_view_angle(), 0.25);
    // The angle is state shared with the drawing code and outlives this test, so it is put back to
    // 0 for the tests that follow.
    g5r_drw_set_view_angle(0.0);
    EXPECT_EQ(g5r_dim_view_angle(), 0.0);
}

// ---------------------------------------------------------------------------
// Frames from two points and of boxes.

TEST(DimGeometryFunctions, FrameTowardPoint)
{
    Kit_transfo t;
    Kit_transfo u;
    const Kit_pnt a(1, 1, 0);
    const Kit_pnt b(3, 1, 0);
    EXPECT_EQ(g5r_dim_frame_toward_point(a, b, t, u), 0);
    // X spans the whole distance between the points while Y has unit length. In the inverse, (2,5)
    // lies (1,4) from a and becomes (1/2, 4/1) = (0.5, 4).
    EXPECT_TRUE(Near(Kit_transfo::applyToPoint(t, Kit_pnt(1, 0, 0)), b));
    EXPECT_TRUE(Near(Kit_transfo::applyToPoint(t, Kit_pnt(0, 1, 0)), Kit_pnt(1, 2, 0)));
    EXPECT_TRUE(Near(Kit_transfo::applyToPoint(u, b), Kit_pnt(1, 0, 0)));
    EXPECT_TRUE(Near(Kit_transfo::applyToPoint(u, Kit_pnt(2, 5, 0)), Kit_pnt(0.5, 4, 0)));

    // Sided: Y = normal x X, not normalised; side 0 turns the normal over.
    EXPECT_EQ(g5r_dim_frame_toward_point_sided(a, b, 0, t, u), 0);
    EXPECT_TRUE(Near(t.GetY(), Kit_vec(0, -2, 0)));
    EXPECT_TRUE(Near(t.GetZ(), Kit_vec(0, 0, -1)));
    // Here both axes have length 2, so the step (0,-2) from a is exactly one Y. Unlike the frame
    // above, this one scales both directions alike and keeps angles.
    EXPECT_TRUE(Near(Kit_transfo::applyToPoint(u, Kit_pnt(1, -1, 0)), Kit_pnt(0, 1, 0)));
    EXPECT_EQ(g5r_dim_frame_toward_point_sided(a, b, 1, t, u), 0);
    EXPECT_TRUE(Near(t.GetY(), Kit_vec(0, 2, 0)));

    // Coinciding points (within 1e-8): no frame, the identity as inverse.
    EXPECT_EQ(g5r_dim_frame_toward_point(a, a + Kit_pnt(1e-9, 0, 0), t, u), -1);
    EXPECT_TRUE(u.IsIdentity());
    EXPECT_EQ(g5r_dim_frame_toward_point(a, a + Kit_pnt(1e-7, 0, 0), t, u), 0);
    EXPECT_TRUE(Near(Kit_transfo::applyToPoint(u, a + Kit_pnt(1e-7, 0, 0)), Kit_pnt(1, 0, 0)));
    EXPECT_EQ(g5r_dim_frame_toward_point_sided(a, a, 0, t, u), -1);
    EXPECT_TRUE(u.IsIdentity());
}

TEST(DimGeometryFunctions, OrientedBoxFrameMapsTheUnitSquareOntoTheBox)
{
    // X along +y, so Y = Z x X = -x: the box covers x in [-1, 1], y in [2, 6].
    const Kit_OrientedBox box = Box(Kit_pnt(1, 2, 0), 4, 2, Kit_vec(0, 1, 0));
    Kit_transfo t;
    Kit_transfo u;
    EXPECT_EQ(g5r_dim_oriented_box_frame(box, t, u), 0);
    EXPECT_TRUE(Near(Kit_transfo::applyToPoint(t, Kit_pnt(1, 1, 0)), Kit_pnt(-1, 6, 0)));
    EXPECT_TRUE(Near(Kit_transfo::applyToPoint(u, Kit_pnt(0, 4, 0)), Kit_pnt(0.5, 0.5, 0)));
    // This is how a point is tested against a turned box: bring it into box fractions, then
    // compare with the unit square. For (0.9, 5.9) these are (3.9/4, 0.1/2) = (0.975, 0.05),
    // inside; x = 1.1 makes the second -0.05, outside.
    EXPECT_EQ(g5r_dim_in_unit_square(Kit_transfo::applyToPoint(u, Kit_pnt(0.9, 5.9, 0))), 1);
    EXPECT_EQ(g5r_dim_in_unit_square(Kit_transfo::applyToPoint(u, Kit_pnt(1.1, 5.9, 0))), 0);

    EXPECT_EQ(g5r_dim_oriented_box_frame(Box(Kit_pnt(), 0, 2), t, u), -1);
    EXPECT_TRUE(u.IsIdentity());
}

TEST(DimGeometryFunctions, GrowBoxCornersAndBounds)
{
    Kit_OrientedBox box = Box(Kit_pnt(0, 0, 0), 4, 2);
    EXPECT_EQ(g5r_dim_grow_box(box, 1), 0);
    // The margin is added on all four sides, so the origin moves back by 1 along both axes and
    // each size grows by twice the margin, 4 to 6 and 2 to 4.
    EXPECT_TRUE(Near(box.GetOrigin(), Kit_pnt(-1, -1, 0)));
    EXPECT_NEAR(box.GetWidth(), 6, kTol);
    EXPECT_NEAR(box.GetHeight(), 4, kTol);

    Kit_OrientedBox turned = Box(Kit_pnt(5, 5, 0), 4, 2, Kit_vec(0, 1, 0));
    g5r_dim_grow_box(turned, 0.5);
    // The origin moves along the box's own axes, not along x and y: (5,5) - 0.5(0,1) - 0.5(-1,0) =
    // (5.5, 4.5).
    EXPECT_TRUE(Near(turned.GetOrigin(), Kit_pnt(5.5, 4.5, 0)));
    EXPECT_TRUE(Near(turned.GetXAxis(), Kit_vec(0, 1, 0)));
    EXPECT_TRUE(Near(turned.GetYAxis(), Kit_vec(-1, 0, 0)));

    const Kit_OrientedBox high = Box(Kit_pnt(1, 2, 3), 4, 2, Kit_vec(0, 1, 0));
    Kit_tab<Kit_pnt> corners;
    // A leftover entry proves that the table is emptied before the corners are added.
    corners.push_back(Kit_pnt(9, 9, 9));
    EXPECT_EQ(g5r_dim_box_corners(high, corners), 0);
    ASSERT_EQ(corners.size(), 4u);
    // The order is origin, end of width, end of height, opposite corner. It does not go round the
    // outline, so joining the corners in sequence would draw a diagonal.
    EXPECT_TRUE(Near(corners[0], Kit_pnt(1, 2, 3)));
    EXPECT_TRUE(Near(corners[1], Kit_pnt(1, 6, 3)));
    EXPECT_TRUE(Near(corners[2], Kit_pnt(-1, 2, 3)));
    EXPECT_TRUE(Near(corners[3], Kit_pnt(-1, 6, 3)));
    Kit_pnt lo;
    Kit_pnt hi;
    EXPECT_EQ(g5r_dim_box_bounds_2d(high, lo, hi), 0);
    EXPECT_TRUE(Near(lo, Kit_pnt(-1, 2, 3)));
    EXPECT_TRUE(Near(hi, Kit_pnt(1, 6, 3)));
}

// ---------------------------------------------------------------------------
// Small point functions.

TEST(DimGeometryFunctions, InUnitSquareHasNoTolerance)
{
    struct Case {
        Kit_pnt p;
        int want;
    };
    // The border belongs to the square and z plays no part, but even 1e-12 outside is outside,
    // unlike the ends in the clipping with tolerance above.
    const Case cases[] = {
        {{0, 0, 0}, 1},        {{1, 1, 5}, 1},           {{0.5, 0.5, 0}, 1},
        {{-1e-12, 0.5, 0}, 0}, {{0.5, 1.0000001, 0}, 0}, {{2, 0.5, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(g5r_dim_in_unit_square(c.p), c.want) << Str(c.p);
}

TEST(DimGeometryFunctions, SegmentIntersection)
{
    struct Case {
        const char* name;
        Kit_pnt p;
        Kit_vec d;
        Kit_pnt q;
        Kit_vec e;
        int result;
        Kit_pnt at;
    };
    // The segments are given as a start and a full-length vector, not as two end points. In the
    // first case both are met halfway, at (0,0) + 0.5(2,2) = (1,1). The ends count as part of a
    // segment, parallel segments never meet, and without a meeting the output keeps its old value.
    const Case cases[] = {
        {"crossing", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, -2, 0}, 1, {1, 1, 0}},
        {"meeting at both ends", {0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {0, 1, 0}, 1, {1, 0, 0}},
        {"parallel", {0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 0}, 0, {}},
        {"beyond the first segment", {0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {0, 5, 0}, 0, {}},
        {"beyond the second segment", {0, 0, 0}, {4, 4, 0}, {3, 0, 0}, {0, 1, 0}, 0, {}},
        {"zero-length segment", {0, 0, 0}, {0, 0, 0}, {0, -1, 0}, {0, 2, 0}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_pnt out(-9, -9, 0);
        EXPECT_EQ(g5r_dim_segment_intersection(c.p, c.d, c.q, c.e, out), c.result);
        EXPECT_TRUE(Near(out, c.result == 1 ? c.at : Kit_pnt(-9, -9, 0)));
    }
}

TEST(DimGeometryFunctions, NudgeOffBorder)
{
    struct Case {
        Kit_pnt p, target;
        int result;
        Kit_pnt want;
    };
    // A point closer to a border than the margin is moved by the margin toward the target, so the
    // target decides on which side it ends: 1.00005 goes in to 0.99995, while -0.00005 with a
    // target below goes further out to -0.00015.
    const Case cases[] = {
        {{1.00005, 0.5, 0}, {0.5, 0.5, 0}, 1, {0.99995, 0.5, 0}},
        {{0.5, 0.5, 0}, {0, 0, 0}, 0, {0.5, 0.5, 0}},
        {{0.5, -0.00005, 0}, {0.5, -3, 0}, 1, {0.5, -0.00015, 0}},
        {{0.3, 0.99999, 0}, {0.3, 0, 0}, 1, {0.3, 0.99989, 0}},
        {{0.0001, 0.5, 0}, {1, 0.5, 0}, 0, {0.0001, 0.5, 0}},  // the margin itself: not near
        {{3, 3, 0}, {0, 0, 0}, 0, {3, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.p));
        Kit_pnt p = c.p;
        EXPECT_EQ(g5r_dim_nudge_off_border(p, c.target, 0.0001), c.result);
        EXPECT_TRUE(Near(p, c.want));
    }
}

TEST(DimGeometryFunctions, PointOnArcAndPointToward)
{
    struct Case {
        Kit_pnt k, r, s;
        double length;
        Kit_pnt want;
    };
    // The first point is the centre, the second fixes the radius and the third just the starting
    // direction; its own distance is ignored. The length runs along the arc, counterclockwise when
    // positive: with radius 2 a length of pi is pi/2 of turn, from (0,2) to (-2,0). Without a
    // radius the centre comes back.
    const Case cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {0, 5, 0}, 0, {0, 2, 0}},
        {{0, 0, 0}, {2, 0, 0}, {0, 5, 0}, kPi, {-2, 0, 0}},      // a quarter turn
        {{1, 1, 0}, {1, 2, 0}, {3, 1, 0}, -kPi / 2, {1, 0, 0}},  // backwards
        {{1, 1, 0}, {1, 2, 0}, {3, 1, 0}, 2 * kPi, {2, 1, 0}},   // a full turn
        {{1, 1, 0}, {1, 1, 0}, {3, 1, 0}, 1, {1, 1, 0}},         // no radius
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Kit_pnt out;
        EXPECT_TRUE(Near(g5r_dim_point_on_arc(out, c.k, c.r, c.s, c.length), c.want));
        EXPECT_TRUE(Near(out, c.want));
    }
    // The distance is not limited to the gap between the points: along (0.6, 0.8), 10 goes past
    // (4,5) to (7,9), and -5 goes backwards. Coinciding points give no direction, so the first
    // point is returned.
    Kit_pnt out;
    EXPECT_TRUE(
        Near(g5r_dim_point_toward(out, Kit_pnt(1, 1, 0), Kit_pnt(4, 5, 0), 10), Kit_pnt(7, 9, 0)));
    EXPECT_TRUE(Near(g5r_dim_point_toward(out, Kit_pnt(1, 1, 0), Kit_pnt(4, 5, 0), -5),
                     Kit_pnt(-2, -3, 0)));
    EXPECT_TRUE(
        Near(g5r_dim_point_toward(out, Kit_pnt(1, 1, 0), Kit_pnt(1, 1, 0), 10), Kit_pnt(1, 1, 0)));
}

// ---------------------------------------------------------------------------
// Segments against the unit square (no tolerance).

TEST(DimGeometryFunctions, SegmentUnitSquareCrossings)
{
    struct Case {
        const char* name;
        Kit_pnt a, b;
        int result;
        Kit_pnt first, second;
    };
    const Kit_pnt unset(-7, -7, 0);
    // A corner met from inside counts as one crossing although two sides pass through it, while
    // touching it from outside counts as none. Along the bottom side just the left and right sides
    // give points. In the case of two adjacent sides, y reaches 0 after a third of the way, at x =
    // 0.75, and x reaches 1 after two thirds, at y = 0.25.
    const Case cases[] = {
        {"both inside", {0.2, 0.2, 0}, {0.8, 0.3, 0}, 0, unset, unset},
        {"across, left to right", {-1, 0.5, 0}, {2, 0.5, 0}, 2, {0, 0.5, 0}, {1, 0.5, 0}},
        {"across, right to left", {2, 0.5, 0}, {-1, 0.5, 0}, 2, {1, 0.5, 0}, {0, 0.5, 0}},
        {"across two adjacent sides",
         {0.5, -0.25, 0},
         {1.25, 0.5, 0},
         2,
         {0.75, 0, 0},
         {1, 0.25, 0}},
        {"leaving through the top", {0.5, 0.5, 0}, {0.5, 2, 0}, 1, {0.5, 1, 0}, unset},
        {"entering through the right", {3, 0.25, 0}, {0.5, 0.25, 0}, 1, {1, 0.25, 0}, unset},
        {"missing", {2, 2, 0}, {3, 1, 0}, 0, unset, unset},
        {"touching a corner from outside", {-1, 1, 0}, {1, -1, 0}, 0, unset, unset},
        {"leaving through a corner", {0.5, 0.5, 0}, {-1, -1, 0}, 1, {0, 0, 0}, unset},
        {"along the bottom side", {-1, 0, 0}, {2, 0, 0}, 2, {0, 0, 0}, {1, 0, 0}},
        {"through two corners (four edges met)", {-1, -1, 0}, {2, 2, 0}, 0, unset, unset},
        {"a point outside", {2, 2, 0}, {2, 2, 0}, 0, unset, unset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_pnt first = unset;
        Kit_pnt second = unset;
        const int n = g5r_dim_segment_unit_square_crossings(c.a, c.b, first, second);
        EXPECT_EQ(n, c.result);
        EXPECT_TRUE(Near(first, c.first));
        EXPECT_TRUE(Near(second, c.second));
    }
}

// ---------------------------------------------------------------------------
// Polylines against a text box.

TEST(DimGeometryFunctions, ClipPolylineByBox)
{
    // The box covers x in [0, 2], y in [-1, 1].
    const Kit_OrientedBox box = Box(Kit_pnt(0, -1, 0), 2, 2);
    struct Case {
        const char* name;
        Kit_tab<Kit_pnt> line;
        bool meets;
        std::vector<std::vector<Kit_pnt>> pieces;
    };
    // The pieces follow the direction of the line, and vertices inside the box are dropped. A line
    // that starts inside still gives a first piece, a stub of 0.00001 from its first point. The
    // stub is equally long for segments of length 4 and 1, so it is a drawing length and not a
    // fraction. A line that ends inside gets no such stub at its end.
    const Case cases[] = {
        {"through the middle",
         Poly({{-3, 0, 0}, {5, 0, 0}}),
         true,
         {{{-3, 0, 0}, {0, 0, 0}}, {{2, 0, 0}, {5, 0, 0}}}},
        {"through the middle, backwards",
         Poly({{5, 0, 0}, {-3, 0, 0}}),
         true,
         {{{5, 0, 0}, {2, 0, 0}}, {{0, 0, 0}, {-3, 0, 0}}}},
        {"starting inside",
         Poly({{1, 0, 0}, {5, 0, 0}}),
         true,
         {{{1, 0, 0}, {1.00001, 0, 0}}, {{2, 0, 0}, {5, 0, 0}}}},
        {"ending inside", Poly({{-3, 0, 0}, {1, 0, 0}}), true, {{{-3, 0, 0}, {0, 0, 0}}}},
        {"wholly inside", Poly({{0.5, 0, 0}, {1.5, 0, 0}}), true, {{{0.5, 0, 0}, {0.50001, 0, 0}}}},
        {"cut twice",
         Poly({{-3, 0, 0}, {5, 0, 0}, {5, 3, 0}, {1, 3, 0}, {1, -5, 0}}),
         true,
         {{{-3, 0, 0}, {0, 0, 0}},
          {{2, 0, 0}, {5, 0, 0}, {5, 3, 0}, {1, 3, 0}, {1, 1, 0}},
          {{1, -1, 0}, {1, -5, 0}}}},
        {"turning inside the box",
         Poly({{-3, 0, 0}, {1, 0, 0}, {1, 4, 0}}),
         true,
         {{{-3, 0, 0}, {0, 0, 0}}, {{1, 1, 0}, {1, 4, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_tab<Kit_tab<Kit_pnt>> out;
        // The old piece must be gone after a hit; the next test shows that it stays after a miss.
        out.push_back(Poly({{9, 9, 9}}));
        EXPECT_EQ(g5r_dim_clip_polyline_by_box(box, c.line, out), c.meets);
        ExpectPieces(out, c.pieces, c.name);
    }
}

TEST(DimGeometryFunctions, ClipPolylineByBoxThatItMisses)
{
    const Kit_OrientedBox box = Box(Kit_pnt(0, -1, 0), 2, 2);
    // On false the output keeps what it held before, so a caller must look at the return value
    // before using the pieces.
    const std::vector<std::vector<Kit_pnt>> untouched{{{9, 9, 9}}};
    struct Case {
        const char* name;
        Kit_tab<Kit_pnt> line;
    };
    // The single point lies inside the box and still counts as a miss, because without a segment
    // there is nothing to cut.
    const Case cases[] = {
        {"passing above", Poly({{-3, 5, 0}, {5, 5, 0}})},
        // Without the nudge off the border the touch would count as a
        // crossing.
        {"touching the left side from outside", Poly({{-3, 0, 0}, {0, 0, 0}, {-3, 0.5, 0}})},
        {"one point", Poly({{1, 0, 0}})},
        {"no point", Poly({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_tab<Kit_tab<Kit_pnt>> out;
        out.push_back(Poly({{9, 9, 9}}));
        EXPECT_FALSE(g5r_dim_clip_polyline_by_box(box, c.line, out));
        ExpectPieces(out, untouched, c.name);
    }
    // A box of no height has no usable frame, so the answer is false even though the line runs
    // right along it.
    Kit_tab<Kit_tab<Kit_pnt>> out;
    EXPECT_FALSE(
        g5r_dim_clip_polyline_by_box(Box(Kit_pnt(), 2, 0), Poly({{-3, 0, 0}, {5, 0, 0}}), out));
}

TEST(DimGeometryFunctions, ClipPolylineByTurnedBox)
{
    // X along +y: the box covers x in [-1, 1], y in [0, 2].
    const Kit_OrientedBox box = Box(Kit_pnt(1, 0, 0), 2, 2, Kit_vec(0, 1, 0));
    Kit_tab<Kit_tab<Kit_pnt>> out;
    EXPECT_TRUE(g5r_dim_clip_polyline_by_box(box, Poly({{0, -3, 0}, {0, 5, 0}}), out));
    // The crossings are found in box fractions and must be brought back to drawing points: the
    // line enters at (0, 0.5) of the box, which is (0,0), and leaves at (1, 0.5), which is (0,2).
    ExpectPieces(out, {{{0, -3, 0}, {0, 0, 0}}, {{0, 2, 0}, {0, 5, 0}}}, "vertical");
}

TEST(DimGeometryFunctions, ExtendPolylineToBox)
{
    struct Case {
        const char* name;
        Kit_tab<Kit_pnt> line;
        Kit_OrientedBox box;
        std::vector<Kit_pnt> want;
    };
    // The last segment is prolonged to the far side of the box, x = 2 + 3 = 5 in the first case,
    // and the new point is appended while the old end stays. A box lying behind the end point
    // changes nothing, nor does a line whose last segment gives no direction.
    const Case cases[] = {
        {"box ahead",
         Poly({{0, 0, 0}, {1, 0, 0}}),
         Box({2, -1, 0}, 3, 2),
         {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}}},
        {"box behind",
         Poly({{0, 0, 0}, {1, 0, 0}}),
         Box({-5, -1, 0}, 1, 2),
         {{0, 0, 0}, {1, 0, 0}}},
        {"box short of the end",
         Poly({{0, 0, 0}, {1, 0, 0}}),
         Box({0.2, -1, 0}, 0.3, 2),
         {{0, 0, 0}, {1, 0, 0}}},
        {"going up, along the last segment only",
         Poly({{7, 7, 0}, {0, 0, 0}, {0, 2, 0}}),
         Box({-1, 3, 0}, 2, 1),
         {{7, 7, 0}, {0, 0, 0}, {0, 2, 0}, {0, 4, 0}}},
        {"one point", Poly({{0, 0, 0}}), Box({2, -1, 0}, 3, 2), {{0, 0, 0}}},
        {"last segment of no length",
         Poly({{1, 0, 0}, {1, 0, 0}}),
         Box({2, -1, 0}, 3, 2),
         {{1, 0, 0}, {1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_tab<Kit_pnt> line = c.line;
        // The result is 0 whether or not a point was added, so it cannot be used to learn if the
        // line grew.
        EXPECT_EQ(g5r_dim_extend_polyline_to_box(c.box, line), 0);
        Kit_tab<Kit_tab<Kit_pnt>> got;
        got.push_back(line);
        ExpectPieces(got, {c.want}, c.name);
    }
}

TEST(DimGeometryFunctions, DropPiecesThroughBox)
{
    const Kit_OrientedBox box = Box(Kit_pnt(0, -1, 0), 2, 2);
    struct Case {
        const char* name;
        std::vector<Kit_tab<Kit_pnt>> pieces;
        int result;
        std::uint32_t kept;
    };
    // What is tested is the gap from the end of one piece to the start of the next, not the pieces
    // themselves: a single piece straight through the box is kept. At the first gap that meets the
    // box, the pieces before it stay and all later ones go. In the first case the gap from (-1,0)
    // to (3,0) crosses x from 0 to 2, so one piece is left.
    const Case cases[] = {
        {"first gap through the box",
         {Poly({{-3, 0, 0}, {-1, 0, 0}}), Poly({{3, 0, 0}, {5, 0, 0}}),
          Poly({{6, 0, 0}, {7, 0, 0}})},
         1,
         1},
        {"second gap through the box",
         {Poly({{-5, 5, 0}, {-3, 5, 0}}), Poly({{-3, 0, 0}, {-1, 0, 0}}),
          Poly({{3, 0, 0}, {4, 0, 0}})},
         1,
         2},
        {"gap ending inside", {Poly({{-3, 0, 0}, {-1, 0, 0}}), Poly({{1, 0, 0}, {4, 0, 0}})}, 1, 1},
        {"no gap through the box",
         {Poly({{-3, 0, 0}, {-1, 0, 0}}), Poly({{-1, 3, 0}, {3, 3, 0}}),
          Poly({{3, 3, 0}, {3, -3, 0}})},
         0,
         3},
        {"one piece", {Poly({{-3, 0, 0}, {5, 0, 0}})}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_tab<Kit_tab<Kit_pnt>> pieces;
        for (const auto& p : c.pieces) pieces.push_back(p);
        EXPECT_EQ(g5r_dim_drop_pieces_through_box(box, pieces), c.result);
        EXPECT_EQ(pieces.size(), c.kept);
    }
}

// ---------------------------------------------------------------------------
// Arcs against a text box.

TEST(DimGeometryFunctions, ArcBoxCrossings)
{
    // The box covers x in [-2, 2], y in [0.5, 2.5] of the arc's frame (a
    // unit circle about the origin): the arc is under it from pi/6 to 5 pi/6.
    Kit_transfo toBox;
    Kit_transfo fromBox;
    // The frame comes out first and its inverse second; the crossings need the inverse, which
    // takes arc points to box fractions. Without it no case below would mean anything, hence the
    // assertion.
    ASSERT_EQ(g5r_dim_oriented_box_frame(Box(Kit_pnt(-2, 0.5, 0), 4, 2), fromBox, toBox), 0);

    struct Case {
        const char* name;
        double alpha, beta, step;
        std::vector<double> near;  // where the box is entered or left
        double within;
    };
    // The arc is under the box where its sine is at least 0.5. A step wider than the arc compares
    // just the two ends: from 0 to pi both are outside and nothing is found, although the arc
    // passes under the box between them; from 0 to pi/2 they differ and the start is reported.
    const Case cases[] = {
        {"half circle", 0, kPi, 0.001, {kPi / 6, 5 * kPi / 6}, 0.001},
        {"starting under the box", kPi / 2, 2 * kPi, 0.01, {5 * kPi / 6}, 0.01},
        {"no step: the halving stops", 0, kPi, 0, {kPi / 6, 5 * kPi / 6}, kPi / 65536},
        {"coarser than the arc: its ends compared", 0, kPi / 2, 10, {0}, 1e-12},
        {"coarser than the arc, both ends outside", 0, kPi, 10, {}, 0},
        {"wholly under the box", kPi / 3, 2 * kPi / 3, 0.01, {}, 0},
        {"reversed angles: the ends compared", kPi / 2, 0, 0.01, {kPi / 2}, 1e-12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_tab<Kit_pnt> out;
        EXPECT_EQ(g5r_dim_arc_box_crossings(c.alpha, c.beta, toBox, c.step, out), 0);
        ASSERT_EQ(out.size(), c.near.size());
        for (std::uint32_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i].Norm(), 1, kTol);
            // atan2 gives angles from -pi to pi. The expected ones lie between 0 and pi, so no
            // wrapping is needed here; a case with a crossing below the x axis would need it.
            const double a = std::atan2(out[i].y, out[i].x);
            // The start of the piece in which the side changes.
            EXPECT_LE(a, c.near[i] + 1e-12);
            // The point may come before the true crossing by up to one piece: with a step of 0.001
            // the first one lies between pi/6 - 0.001 and pi/6.
            EXPECT_GE(a, c.near[i] - c.within);
        }
    }
}

}  // namespace
