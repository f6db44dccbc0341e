/*
 * Checks the point and vector arithmetic of Kit_pnt together with the free functions for cross
 * products and planar intersections. Comparisons between points go through its tolerant
 * operator==, so the first test fixes that tolerance and the others build on it. Operations that
 * can refuse their input return 1 on success and 0 on refusal, while a bad index throws.
 */
#include "kit/base/kit_pnt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/base/kit_exception.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(KitPntTest, EqualityUsesOneE8PerCoordinate)
{
    // The limit is inclusive and applies to each coordinate alone: the distance here is about
    // 1.4e-8, yet the points are equal.
    EXPECT_TRUE(Kit_pnt(0, 0, 0) == Kit_pnt(1e-8, -1e-8, 0));
    EXPECT_FALSE(Kit_pnt(0, 0, 0) == Kit_pnt(2e-8, 0, 0));
    EXPECT_TRUE(Kit_pnt(0, 0, 0) != Kit_pnt(0, 0, 2e-8));
    EXPECT_TRUE(Kit_pnt(1, 2, 3).IsEqual(Kit_pnt(1.05, 2, 3), 0.1));
    EXPECT_FALSE(Kit_pnt(1, 2, 3).IsEqual(Kit_pnt(1.05, 2, 3), 0.01));
}

TEST(KitPntTest, NormalizeRefusesDegenerateVectors)
{
    Kit_pnt tiny(1e-9, 0, 0);
    // A refused vector keeps its components, so a caller that ignores the 0 goes on with an
    // unnormalized vector.
    EXPECT_EQ(tiny.Normalize(), 0);
    EXPECT_EQ(tiny.x, 1e-9);
    Kit_pnt v(0, 3, 4);
    EXPECT_EQ(v.Normalize(), 1);
    EXPECT_DOUBLE_EQ(v.y, 0.6);
    EXPECT_DOUBLE_EQ(v.z, 0.8);
    Kit_pnt nan(std::nan(""), 0, 0);
    EXPECT_EQ(nan.Normalize(), 0);
}

TEST(KitPntTest, Arithmetic)
{
    Kit_pnt a(1, 2, 3);
    Kit_pnt b(4, 5, 6);
    EXPECT_EQ(a + b, Kit_pnt(5, 7, 9));
    EXPECT_EQ(b - a, Kit_pnt(3, 3, 3));
    EXPECT_EQ(2.0 * a, Kit_pnt(2, 4, 6));
    EXPECT_EQ(a * 2.0, Kit_pnt(2, 4, 6));
    EXPECT_EQ(b / 2.0, Kit_pnt(2, 2.5, 3));
    EXPECT_EQ(-a, Kit_pnt(-1, -2, -3));
    // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
    EXPECT_EQ(a.Cross(b), Kit_pnt(-3, 6, -3));
    Kit_pnt out;
    Kit_CrossProduct(a, b, out);
    EXPECT_EQ(out, Kit_pnt(-3, 6, -3));
    EXPECT_DOUBLE_EQ(a.Dot(b), 32.0);
    EXPECT_DOUBLE_EQ(Kit_pnt(3, 4, 0).Norm(), 5.0);
    a.translate(1, 1, 1);
    a.untranslate(0, 0, 2);
    EXPECT_EQ(a, Kit_pnt(2, 3, 2));
    // The vector runs from the first point to the second.
    EXPECT_EQ(Kit_vec(Kit_pnt(1, 1, 1), Kit_pnt(2, 3, 4)), Kit_pnt(1, 2, 3));
}

TEST(KitPntTest, IndexedComponentsAreChecked)
{
    Kit_pnt p(1, 2, 3);
    p[2] = 9;
    EXPECT_EQ(p.z, 9);
    // The cast selects the const overload of the index operator.
    EXPECT_EQ(static_cast<const Kit_pnt&>(p)[1], 2);
    EXPECT_THROW(p[3], Kit_Exception);
    EXPECT_THROW(p[-1], Kit_Exception);
}

TEST(KitPntTest, RotateKeepsTheComponentAlongTheAxis)
{
    struct Case {
        Kit_pnt v;
        Kit_pnt axis;
        double angle;
        Kit_pnt expected;
    };
    // The axis need not have unit length, as the one of length 7 shows. A vector along the axis
    // stays put, and a third of a turn about (1, 1, 1) carries x onto y.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, kPi / 2, {0, 1, 0}}, {{1, 0, 5}, {0, 0, 1}, kPi / 2, {0, 1, 5}},
        {{1, 0, 5}, {0, 0, 7}, kPi, {-1, 0, 5}},    {{0, 0, 3}, {0, 0, 1}, 1.234, {0, 0, 3}},
        {{1, 1, 1}, {1, 1, 1}, 0.5, {1, 1, 1}},     {{1, 0, 0}, {1, 1, 1}, 2 * kPi / 3, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        Kit_pnt v = c.v;
        EXPECT_EQ(v.Rotate(c.axis, c.angle), 1);
        EXPECT_TRUE(v.IsEqual(c.expected, 1e-12)) << v.x << " " << v.y << " " << v.z;
    }
    Kit_pnt v(1, 2, 3);
    EXPECT_EQ(v.Rotate(Kit_pnt(0, 0, 1e-12), 1.0), 0);
    EXPECT_EQ(v, Kit_pnt(1, 2, 3));
}

TEST(KitPntTest, SignedAngle)
{
    Kit_pnt x(1, 0, 0);
    Kit_pnt y(0, 1, 0);
    EXPECT_DOUBLE_EQ(x.SignedAngle(y, Kit_pnt(0, 0, 1)), kPi / 2);
    // The third vector decides the sign: x cross y points along +z, so a normal along -z turns the
    // angle negative.
    EXPECT_DOUBLE_EQ(x.SignedAngle(y, Kit_pnt(0, 0, -1)), -kPi / 2);
    EXPECT_DOUBLE_EQ(x.SignedAngle(Kit_pnt(-3, 0, 0), Kit_pnt(0, 0, 1)), kPi);
    // Parallel vectors whose dot product rounds above 1 still give 0.
    Kit_pnt a(0.1, 0.7, 0.3);
    EXPECT_EQ(a.SignedAngle(a * 3.0, Kit_pnt(0, 0, 1)), 0.0);
}

TEST(KitPntTest, PlanarIntersections)
{
    Kit_pnt out(9, 9, 9);
    // The arguments are point, direction, point, direction. These directions are parallel, and the
    // 9s in out are replaced by the origin.
    Kit_IntersectLines2D(out, Kit_pnt(0, 0, 0), Kit_pnt(1, 1, 0), Kit_pnt(0, 1, 0),
                         Kit_pnt(2, 2, 0));
    EXPECT_EQ(out, Kit_pnt(0, 0, 0));
    Kit_IntersectLines2D(out, Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0), Kit_pnt(2, 3, 0),
                         Kit_pnt(0, -1, 0));
    EXPECT_EQ(out, Kit_pnt(2, 0, 0));
    // This gives the foot of the perpendicular from (2, 0) on the line along (1, 1): the parameter
    // is (2*1 + 0*1) / 2 = 1.
    Kit_IntersectWithPerpendicular2D(out, Kit_pnt(0, 0, 0), Kit_pnt(1, 1, 0), Kit_pnt(2, 0, 0));
    EXPECT_EQ(out, Kit_pnt(1, 1, 0));
}

}  // namespace
