/*
 * Tests Kit_transfo, a frame of three axes, an origin and a scale, by mapping points and
 * directions and by composing, inverting and editing frames. Results that pass through
 * trigonometry are compared with small tolerances, while untouched values are compared exactly.
 * The last test covers Kit_AngleInFrame, which measures a point's angle around an origin from two
 * given axes.
 */
#include "kit/base/kit_transfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Builds a counterclockwise turn about Z. The axes stay unit length and the scale is passed
// separately, so each can be checked on its own.
Kit_transfo Rotated(double angle, const Kit_pnt& origin, double scale)
{
    return Kit_transfo(Kit_vec(std::cos(angle), std::sin(angle), 0),
                       Kit_vec(-std::sin(angle), std::cos(angle), 0), Kit_vec(0, 0, 1), origin,
                       scale);
}

TEST(KitTransfoTest, DefaultIsIdentity)
{
    Kit_transfo t;
    EXPECT_TRUE(t.IsIdentity());
    EXPECT_EQ(Kit_transfo::applyToPoint(t, Kit_pnt(1, 2, 3)), Kit_pnt(1, 2, 3));
    EXPECT_TRUE(t.IsRightHanded());
    EXPECT_TRUE(t.HasEqualAxisLengths(0.0));
    EXPECT_TRUE(Kit_transfo::create()->IsIdentity());
}

TEST(KitTransfoTest, ApplyPointsAndDirections)
{
    Kit_transfo t = Rotated(kPi / 2, Kit_pnt(10, 0, 0), 2.0);
    // The X axis has turned to (0, 1, 0), so the point becomes 2 * (0, 1, 0) + (10, 0, 0) = (10,
    // 2, 0). The direction below takes the scale but not the origin.
    EXPECT_TRUE(Kit_transfo::applyToPoint(t, Kit_pnt(1, 0, 0)).IsEqual(Kit_pnt(10, 2, 0), 1e-12));
    EXPECT_TRUE(Kit_transfo::applyToDir(t, Kit_vec(1, 0, 0)).IsEqual(Kit_pnt(0, 2, 0), 1e-12));
}

TEST(KitTransfoTest, CompositionWithTheInverseIsIdentity)
{
    for (double scale : {1.0, 2.0, 0.25}) {
        SCOPED_TRACE(scale);
        Kit_transfo t(Kit_vec(0, 1, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), Kit_pnt(5, -3, 7),
                      scale);
        t.rotateZ(0.3);
        Kit_transfo inverse(t);
        // invert works in place and returns 0 on success, hence the copy that keeps t for the
        // comparisons.
        ASSERT_EQ(inverse.invert(), 0);
        EXPECT_TRUE((t * inverse).IsIdentity());
        EXPECT_TRUE((inverse * t).IsIdentity());
        Kit_pnt p(1.5, -2, 4);
        Kit_pnt back = Kit_transfo::applyToPoint(inverse, Kit_transfo::applyToPoint(t, p));
        EXPECT_TRUE(back.IsEqual(p, 1e-12));
    }
}

TEST(KitTransfoTest, CompositionAppliesTheRightOperandFirst)
{
    Kit_transfo a = Rotated(kPi / 2, Kit_pnt(1, 0, 0), 2.0);
    Kit_transfo b = Rotated(0.0, Kit_pnt(0, 5, 0), 3.0);
    Kit_pnt p(1, 1, 1);
    // Here b gives (3, 8, 3), which a turns, scales and shifts to (-15, 6, 6). Applying a first
    // would end at (-3, 11, 6), so the order shows.
    Kit_pnt direct = Kit_transfo::applyToPoint(a, Kit_transfo::applyToPoint(b, p));
    EXPECT_TRUE(Kit_transfo::applyToPoint(a * b, p).IsEqual(direct, 1e-12));
    EXPECT_DOUBLE_EQ((a * b).GetScale(), 6.0);
}

TEST(KitTransfoTest, DependentAxesAreRejected)
{
    // A repeated axis, a third axis in the plane of the other two, a sum of two axes, and a zero
    // scale. Rounding can leave the determinant of dependent axes slightly off zero, so an exact
    // test for 0 is not enough.
    const Kit_transfo cases[] = {
        Kit_transfo(Kit_vec(1, 0, 0), Kit_vec(0, 1, 0), Kit_vec(1, 0, 0), Kit_pnt(1, 2, 3), 1.0),
        Kit_transfo(Kit_vec(1, 0, 0), Kit_vec(0, 1, 0), Kit_vec(0.1, 0.7, 0) * 3.0, Kit_pnt(), 1.0),
        Kit_transfo(Kit_vec(0.1, 0.2, 0.3), Kit_vec(0.4, 0.5, 0.6),
                    Kit_vec(0.1, 0.2, 0.3) + Kit_vec(0.4, 0.5, 0.6), Kit_pnt(), 1.0),
        Kit_transfo(Kit_vec(1, 0, 0), Kit_vec(0, 1, 0), Kit_vec(0, 0, 1), Kit_pnt(), 0.0),
    };
    for (const Kit_transfo& c : cases) {
        Kit_transfo t(c);
        EXPECT_EQ(t.invert(), -1);
        // A refused inversion must leave the frame as it was.
        EXPECT_TRUE(t.IsEqual(c));
    }
}

TEST(KitTransfoTest, EditsAndTests)
{
    Kit_transfo t;
    t.rotateZ(kPi / 2);
    EXPECT_TRUE(t.GetX().IsEqual(Kit_pnt(0, 1, 0), 1e-15));
    EXPECT_TRUE(t.GetY().IsEqual(Kit_pnt(-1, 0, 0), 1e-15));

    Kit_transfo s;
    s.multiplyScale(3.0);
    s.addTranslation(Kit_vec(1, 2, 3));
    EXPECT_EQ(s.GetOrigin(), Kit_pnt(1, 2, 3));
    EXPECT_EQ(s.GetScale(), 3.0);
    EXPECT_FALSE(s.IsIdentity());

    Kit_transfo left(Kit_vec(1, 0, 0), Kit_vec(0, 1, 0), Kit_vec(0, 0, -1), Kit_pnt(), 1.0);
    EXPECT_FALSE(left.IsRightHanded());
    Kit_transfo stretched(Kit_vec(2, 0, 0), Kit_vec(0, 1, 0), Kit_vec(0, 0, 1), Kit_pnt(), 1.0);
    EXPECT_FALSE(stretched.HasEqualAxisLengths(1.0));
    // The axis lengths 2 and 1 differ by 1, their squares 4 and 1 by 3. A tolerance of 1.0 fails
    // and 3.0 passes, which fits a comparison of squares.
    EXPECT_TRUE(stretched.HasEqualAxisLengths(3.0));

    // The reference count of a copy starts at 0; assignment keeps the target's.
    Kit_SmartPtr<Kit_transfo> held = Kit_transfo::create(s);
    *held = t;
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_TRUE(held->IsEqual(t));
}

TEST(KitTransfoTest, AngleInFrame)
{
    Kit_pnt o;
    Kit_vec x(1, 0, 0);
    Kit_vec y(0, 1, 0);
    EXPECT_DOUBLE_EQ(Kit_AngleInFrame(o, x, y, Kit_pnt(-1, 0, 0)), kPi);
    // Angles run from 0 up to a full turn, so a point below the X axis gives 3 * pi / 2 and not
    // -pi / 2. Its distance from the origin has no effect.
    EXPECT_DOUBLE_EQ(Kit_AngleInFrame(o, x, y, Kit_pnt(0, -2, 0)), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(Kit_AngleInFrame(o, x, y, Kit_pnt(1, 1, 0)), kPi / 4);
    EXPECT_DOUBLE_EQ(Kit_AngleInFrame(o, x, y, Kit_pnt(1, -1, 0)), 7 * kPi / 4);
    EXPECT_DOUBLE_EQ(Kit_AngleInFrame(o, x, y, o), 0.0);
    // Using the same vector for both axes spans no plane, and the result is 0.
    EXPECT_EQ(Kit_AngleInFrame(o, x, x, Kit_pnt(0, 1, 0)), 0.0);
}

}  // namespace
