/*
 * Checks the geometry of Kit_OrientedBox, a flat rectangle described by an origin, a signed width
 * and height, and unit axes. The tests build a box, usually with Set, change it through one kind
 * of operation and read it back through the getters, often as anchor points. Anchors are numbered
 * row by row from the top left, so 6 is the origin and 2 the corner opposite it. The tests share
 * only the helpers and the tolerance below, so they can run in any order.
 */
#include "kit/annotations/kit_oriented_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/base/kit_transfo.h"

namespace {

constexpr double kTol = 1e-12;

// Serves for axes as well as points. A failed EXPECT_NEAR reports a line in here instead of the
// caller's, so in a loop it is the SCOPED_TRACE that names the failing case.
void ExpectPoint(const Kit_pnt& actual, double x, double y, double z)
{
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
    EXPECT_NEAR(actual.z, z, 1e-9);
}

// A 10 x 4 box at (1, 2, 3) whose reading direction is the world Y axis:
// xAxis (0,1,0), yAxis (-1,0,0).
Kit_OrientedBox TurnedBox()
{
    Kit_OrientedBox box;
    // The lengths 2 and 5 of these vectors must not reach the stored axes. Y is normal cross X,
    // (0,0,1) x (0,1,0) = (-1,0,0); swapping the operands would turn the height to the other side.
    box.Set(Kit_pnt(1, 2, 3), 10, 4, Kit_vec(0, 2, 0), Kit_vec(0, 0, 5));
    return box;
}

TEST(OrientedBoxTest, DefaultBoxHasEveryAnchorAtTheOrigin)
{
    Kit_OrientedBox box;
    Kit_pnt points[9];
    EXPECT_EQ(box.GetAnchorPoints(points), 0);
    for (const Kit_pnt& p : points) ExpectPoint(p, 0, 0, 0);
    ExpectPoint(box.GetXAxis(), 1, 0, 0);
    ExpectPoint(box.GetYAxis(), 0, 1, 0);
}

TEST(OrientedBoxTest, SetNormalisesAxesAndBuildsYFromTheNormal)
{
    const Kit_OrientedBox box = TurnedBox();
    ExpectPoint(box.GetXAxis(), 0, 1, 0);
    ExpectPoint(box.GetYAxis(), -1, 0, 0);
    ExpectPoint(box.GetNormal(), 0, 0, 1);
    EXPECT_DOUBLE_EQ(box.GetWidth(), 10);
    EXPECT_DOUBLE_EQ(box.GetHeight(), 4);
}

TEST(OrientedBoxTest, AnchorPointsOfATurnedBox)
{
    // Worked by hand: origin (1,2,3), width 10 along +Y, height 4 along -X.
    struct Case {
        int code;
        double x, y, z;
    };
    // An anchor is the origin plus 0, half or all of the width along X by column, and all, half or
    // none of the height along Y by row. Code 5 gives (1,2,3) + 10 * (0,1,0) + 2 * (-1,0,0) =
    // (-1,12,3). Codes outside 0 to 8, here 42 and -1, answer with anchor 6.
    const Case cases[] = {
        {0, -3, 2, 3},  {1, -3, 7, 3},  {2, -3, 12, 3}, {3, -1, 2, 3},  {4, -1, 7, 3},
        {5, -1, 12, 3}, {6, 1, 2, 3},   {7, 1, 7, 3},   {8, 1, 12, 3},
        {42, 1, 2, 3},  {-1, 1, 2, 3},
    };
    const Kit_OrientedBox box = TurnedBox();
    Kit_pnt all[9];
    box.GetAnchorPoints(all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ExpectPoint(box.GetAnchorPoint(c.code), c.x, c.y, c.z);
        // The array has nine entries, so the two out-of-range codes must not be used as an index.
        if (c.code >= 0 && c.code < 9) ExpectPoint(all[c.code], c.x, c.y, c.z);
    }
}

TEST(OrientedBoxTest, SetAnchorPointPutsThatAnchorOnThePoint)
{
    const Kit_pnt target(5, -6, 7);
    for (int code = -1; code <= 9; ++code) {
        SCOPED_TRACE(code);
        Kit_OrientedBox box = TurnedBox();
        box.SetAnchorPoint(target, code);
        // Codes -1 and 9 act as 6, so the call still moves the box instead of being ignored. Size
        // and axis are compared too because the move must be a pure translation.
        const int effective = code >= 0 && code <= 8 ? code : 6;
        ExpectPoint(box.GetAnchorPoint(effective), 5, -6, 7);
        EXPECT_DOUBLE_EQ(box.GetWidth(), 10);
        ExpectPoint(box.GetXAxis(), 0, 1, 0);
    }
    // The named setters are the same moves.
    using Setter = void (Kit_OrientedBox::*)(const Kit_pnt&);
    const std::pair<Setter, int> named[] = {
        {&Kit_OrientedBox::SetTopLeft, 0},     {&Kit_OrientedBox::SetTopCenter, 1},
        {&Kit_OrientedBox::SetTopRight, 2},    {&Kit_OrientedBox::SetMiddleLeft, 3},
        {&Kit_OrientedBox::SetCenter, 4},      {&Kit_OrientedBox::SetMiddleRight, 5},
        {&Kit_OrientedBox::SetBottomCenter, 7}, {&Kit_OrientedBox::SetAnchor8, 8},
    };
    for (const auto& [setter, code] : named) {
        SCOPED_TRACE(code);
        Kit_OrientedBox box = TurnedBox();
        (box.*setter)(target);
        ExpectPoint(box.GetAnchorPoint(code), 5, -6, 7);
    }
}

// Old anchor k landing on new anchor 8 - k amounts to a half turn about the centre: both axes
// reverse, the sizes keep their sign, and the origin jumps to the old anchor 2, here from (1,2,3)
// to (-3,12,3).
TEST(OrientedBoxTest, MirrorMapsAnchorKToEightMinusKAndTwiceRestores)
{
    const Kit_OrientedBox before = TurnedBox();
    Kit_OrientedBox box = before;
    box.Mirror();
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        const Kit_pnt old = before.GetAnchorPoint(k);
        ExpectPoint(box.GetAnchorPoint(8 - k), old.x, old.y, old.z);
    }
    EXPECT_DOUBLE_EQ(box.GetWidth(), 10);
    box.Mirror();
    ExpectPoint(box.GetOrigin(), 1, 2, 3);
    ExpectPoint(box.GetXAxis(), 0, 1, 0);
    ExpectPoint(box.GetYAxis(), -1, 0, 0);
}

TEST(OrientedBoxTest, NegativeWidthReversesTheAxisAndKeepsTheFarCorner)
{
    Kit_OrientedBox box;
    box.Set(Kit_pnt(1, 1, 0), 5, 3, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    // The minus sign goes into both the size and the axis, and the two cancel: the far corner is
    // at x = 1 + (-2) * (-1) = 3. Width and X axis therefore have to be read together.
    box.SetWidth(-2);
    ExpectPoint(box.GetXAxis(), -1, 0, 0);
    EXPECT_DOUBLE_EQ(box.GetWidth(), -2);
    ExpectPoint(box.GetAnchorPoint(8), 3, 1, 0);
    box.SetHeight(-1);
    ExpectPoint(box.GetYAxis(), 0, -1, 0);
    ExpectPoint(box.GetAnchorPoint(0), 1, 2, 0);
}

TEST(OrientedBoxTest, RotateTurnsAxesAboutTheNormalAndKeepsTheOrigin)
{
    Kit_OrientedBox box;
    box.Set(Kit_pnt(2, 0, 0), 4, 2, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    // A positive angle turns X towards Y about the normal. The bottom right corner goes from
    // (6,0,0) to (2,0,0) + 4 * (0,1,0) = (2,4,0).
    box.Rotate(std::numbers::pi / 2);
    ExpectPoint(box.GetOrigin(), 2, 0, 0);
    ExpectPoint(box.GetXAxis(), 0, 1, 0);
    ExpectPoint(box.GetYAxis(), -1, 0, 0);
    ExpectPoint(box.GetAnchorPoint(8), 2, 4, 0);
}

TEST(OrientedBoxTest, MarginsGrowTheBoxAndAreMeasuredBack)
{
    Kit_OrientedBox inner;
    inner.Set(Kit_pnt(0, 0, 0), 10, 4, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    Kit_OrientedBox outer = inner;
    // Arguments run top, bottom, left, right. The origin moves back by left and bottom, and the
    // sizes grow by the sums 3 + 4 and 1 + 2.
    outer.AddMargins(1, 2, 3, 4);
    ExpectPoint(outer.GetOrigin(), -3, -2, 0);
    EXPECT_DOUBLE_EQ(outer.GetWidth(), 17);
    EXPECT_DOUBLE_EQ(outer.GetHeight(), 7);
    double top = 0, bottom = 0, right = 0, left = 0;
    // The outer box is the object and the inner one the argument. Outputs run top, bottom, right,
    // left, so the last two are swapped against AddMargins.
    EXPECT_EQ(outer.GetMargins(inner, top, bottom, right, left), 0);
    EXPECT_DOUBLE_EQ(top, 1);
    EXPECT_DOUBLE_EQ(bottom, 2);
    EXPECT_DOUBLE_EQ(left, 3);
    EXPECT_DOUBLE_EQ(right, 4);
}

TEST(OrientedBoxTest, MarginsOfBoxesTurnedAgainstEachOtherAreRefused)
{
    Kit_OrientedBox a;
    a.Set(Kit_pnt(), 10, 4, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    Kit_OrientedBox b = a;
    b.Rotate(0.3);
    // Starting at 9 shows that a refusal overwrites all four outputs with zero instead of leaving
    // them alone.
    double top = 9, bottom = 9, right = 9, left = 9;
    EXPECT_EQ(a.GetMargins(b, top, bottom, right, left), -1001);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 0);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(left, 0);
}

TEST(OrientedBoxTest, ExtendToPointGrowsOnTheSideOfThePoint)
{
    struct Case {
        Kit_pnt point;
        double ox, oy, width, height;
    };
    // The origin moves only for a point to the left or below, and the size grows by the same
    // amount: (-2,-3) gives width 10 + 2 and height 4 + 3. A point beyond the far sides stretches
    // the size alone. Distance from the plane is dropped, so z = 9 changes nothing.
    const Case cases[] = {
        {Kit_pnt(5, 2, 0), 0, 0, 10, 4},     // inside
        {Kit_pnt(-2, -3, 0), -2, -3, 12, 7},  // left of and below
        {Kit_pnt(15, 6, 0), 0, 0, 15, 6},     // right of and above
        {Kit_pnt(5, 2, 9), 0, 0, 10, 4},      // off the plane, over the box
    };
    for (const Case& c : cases) {
        Kit_OrientedBox box;
        box.Set(Kit_pnt(), 10, 4, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
        box.ExtendToPoint(c.point);
        ExpectPoint(box.GetOrigin(), c.ox, c.oy, 0);
        EXPECT_DOUBLE_EQ(box.GetWidth(), c.width);
        EXPECT_DOUBLE_EQ(box.GetHeight(), c.height);
    }
}

TEST(OrientedBoxTest, ExtendToBoxCoversTheOtherAndIgnoresAnEmptyOne)
{
    Kit_OrientedBox box;
    box.Set(Kit_pnt(), 10, 4, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    Kit_OrientedBox empty;
    // Its sizes are still zero. Placed this far out, it would stretch the width to 100 if it were
    // counted.
    empty.Origin() = Kit_pnt(100, 100, 0);
    box.ExtendToBox(empty);
    ExpectPoint(box.GetOrigin(), 0, 0, 0);
    EXPECT_DOUBLE_EQ(box.GetWidth(), 10);

    Kit_OrientedBox other;
    // This box covers (8,-1) to (13,1), so the union with (0,0) to (10,4) is (0,-1) to (13,4).
    other.Set(Kit_pnt(8, -1, 0), 5, 2, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    box.ExtendToBox(other);
    ExpectPoint(box.GetOrigin(), 0, -1, 0);
    EXPECT_DOUBLE_EQ(box.GetWidth(), 13);
    EXPECT_DOUBLE_EQ(box.GetHeight(), 5);
}

TEST(OrientedBoxTest, TransformCarriesTheSizeAndKeepsUnitAxes)
{
    Kit_OrientedBox box;
    box.Set(Kit_pnt(1, 0, 0), 10, 4, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    // A quarter turn about Z, scale 2, moved by (0, 0, 5).
    const Kit_transfo t(Kit_vec(0, 1, 0), Kit_vec(-1, 0, 0), Kit_vec(0, 0, 1), Kit_pnt(0, 0, 5),
                        2.0);
    // The scale applies to the point before the move is added: (1,0,0) turns and doubles to
    // (0,2,0), then gains z = 5, not 10.
    box.ApplyTransfo(t);
    ExpectPoint(box.GetOrigin(), 0, 2, 5);
    EXPECT_NEAR(box.GetWidth(), 20, kTol);
    EXPECT_NEAR(box.GetHeight(), 8, kTol);
    ExpectPoint(box.GetXAxis(), 0, 1, 0);
    ExpectPoint(box.GetYAxis(), -1, 0, 0);
}

TEST(OrientedBoxTest, TransformOfAFlatBoxKeepsZeroSizesAndUnitAxes)
{
    // Zero width and zero height: neither axis may collapse to nothing.
    Kit_OrientedBox box;
    // An axis recovered by normalising a transformed edge would have zero length here, so the
    // direction has to be carried separately from the size.
    Kit_transfo t;
    t.SetScale(2.0);
    box.ApplyTransfo(t);
    EXPECT_EQ(box.GetWidth(), 0);
    EXPECT_EQ(box.GetHeight(), 0);
    EXPECT_NEAR(box.GetXAxis().Norm(), 1, kTol);
    EXPECT_NEAR(box.GetYAxis().Norm(), 1, kTol);
}

TEST(OrientedBoxTest, CheckPointsGivesWhereALineEntersAndLeaves)
{
    Kit_OrientedBox box;
    box.Set(Kit_pnt(), 10, 4, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    struct Case {
        Kit_pnt p1, p2;
        Kit_pnt out1, out2;
    };
    // The first output is the crossing nearer p1. The steep line moves 1 in x over 8 in y, so it
    // meets y = 0 a quarter of the way along, at x = 4.25, and y = 4 at three quarters, at 4.75.
    // The diagonal meets two edges at each corner and must still give one point for each end.
    const Case cases[] = {
        // Horizontal through the middle.
        {Kit_pnt(-5, 2, 0), Kit_pnt(20, 2, 0), Kit_pnt(0, 2, 0), Kit_pnt(10, 2, 0)},
        // Vertical through x = 3.
        {Kit_pnt(3, -1, 0), Kit_pnt(3, 9, 0), Kit_pnt(3, 0, 0), Kit_pnt(3, 4, 0)},
        // The diagonal from the origin through (10, 4).
        {Kit_pnt(-5, -2, 0), Kit_pnt(15, 6, 0), Kit_pnt(0, 0, 0), Kit_pnt(10, 4, 0)},
        // A steep line: enters at the bottom, leaves at the top.
        {Kit_pnt(4, -2, 0), Kit_pnt(5, 6, 0), Kit_pnt(4.25, 0, 0), Kit_pnt(4.75, 4, 0)},
    };
    for (const Case& c : cases) {
        Kit_pnt out1, out2;
        EXPECT_EQ(box.CheckPoints(c.p1, c.p2, out1, out2, 1), 0);
        ExpectPoint(out1, c.out1.x, c.out1.y, c.out1.z);
        ExpectPoint(out2, c.out2.x, c.out2.y, c.out2.z);
    }
}

TEST(OrientedBoxTest, CheckPointsLeavesOutputsForALineOutOfThePlane)
{
    Kit_OrientedBox box;
    box.Set(Kit_pnt(), 10, 4, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    // Distinct start values reveal any write to an output when the call fails.
    Kit_pnt out1(7, 7, 7), out2(8, 8, 8);
    EXPECT_NE(box.CheckPoints(Kit_pnt(1, 1, -1), Kit_pnt(1, 1, 1), out1, out2, 1), 0);
    ExpectPoint(out1, 7, 7, 7);
    ExpectPoint(out2, 8, 8, 8);
    // Without the plane check the line is still met.
    EXPECT_EQ(box.CheckPoints(Kit_pnt(-1, 1, 1), Kit_pnt(11, 1, 2), out1, out2, 0), 0);
    // The line reaches x = 0 after 1/12 of its run from x = -1 to 11, so z is 1 + 1/12. The result
    // stays on the line and is not dropped onto the plane of the box.
    ExpectPoint(out1, 0, 1, 1 + 1.0 / 12);
}

}  // namespace
