/*
 * Checks ellipses and circles, whose parameter is the angle from the X direction, with period 2
 * pi. Evaluation, inversion and reversal are compared with hand-computed angles and points.
 * Bounding boxes are tested on arcs that do and do not contain an extreme point. Trims are tested
 * at the seam, where an end angle may have to grow by a full period to stay after the start.
 */
#include "kit/curves/kit_ellipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_nurbscurve.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;
constexpr double kPi = std::numbers::pi;

Kit_SmartPtr<Kit_Ellipse> UnitCircle()
{
    return Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1);
}

TEST(Ellipse, EvaluateAndDerivatives)
{
    // The normal and X direction are passed with lengths 2 and 3 and come back as unit vectors. Y
    // is normal cross X: (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
    auto ellipse = Kit_Ellipse::create({1, 0, 0}, {0, 0, 2}, {0, 3, 0}, 3, 2);
    EXPECT_TRUE(ellipse->IsKindOf(112));
    EXPECT_TRUE(ellipse->IsKindOf(110));
    EXPECT_FALSE(ellipse->IsCircle());
    EXPECT_TRUE(Near(ellipse->GetXDirection(), {0, 1, 0}, 0.0));
    EXPECT_TRUE(Near(ellipse->GetYDirection(), {-1, 0, 0}, 0.0));
    Kit_pnt p;
    Kit_vec d, second;
    // A point is centre + 3 cos(t) X + 2 sin(t) Y, which at pi/2 gives (1, 0, 0) + 2 (-1, 0, 0) =
    // (-1, 0, 0). At 0 the first derivative is 2 Y and the second is -3 X.
    ellipse->EvaluatePoint(kPi / 2, p);
    EXPECT_TRUE(Near(p, {-1, 0, 0}, 1e-15));
    ellipse->EvaluateDerivative(0, d);
    EXPECT_TRUE(Near(d, {-2, 0, 0}, 1e-15));
    ellipse->EvaluateNthDerivative(0, 2, second);
    EXPECT_TRUE(Near(second, {0, -3, 0}, 1e-15));
    EXPECT_EQ(ellipse->EvaluateNthDerivative(0, 3, second), kitErrorNotYetImplemented);
    double t0 = 0, t1 = 0;
    ellipse->GetDomain(t0, t1);
    EXPECT_EQ(t1, 2 * kPi);
    EXPECT_TRUE(ellipse->IsPeriodic());
    EXPECT_TRUE(ellipse->IsClosed(1e-9));
}

TEST(Ellipse, InvertPoint)
{
    auto circle = UnitCircle();
    struct Case {
        Kit_pnt point;
        double angle;
    };
    // Angles are expected from 0 up to 2 pi, so points below the X axis must not come back
    // negative: (0, -1, 0) gives 3 pi/2, not -pi/2.
    for (const Case& c :
         {Case{{0, 1, 0}, kPi / 2}, Case{{0, -1, 0}, 3 * kPi / 2}, Case{{-1, 0, 0}, kPi},
          Case{{1, 0, 0}, 0}, Case{{std::cos(4.0), std::sin(4.0), 0}, 4.0},
          Case{{std::cos(5.5), std::sin(5.5), 0}, 5.5}}) {
        double t = -1;
        EXPECT_EQ(circle->InvertPoint(c.point, t), kitNoError) << c.angle;
        EXPECT_NEAR(t, c.angle, 1e-12);
    }
    // Off the curve: the angle of the projection, no distance test (the
    // caller compares the distance when it needs the point on the curve).
    struct Off {
        Kit_pnt point;
        double angle;
    };
    // The radius and the height above the plane are ignored: (0.5, 0.5, 0) counts by its
    // direction, pi/4, and (0, 1, 0.5) first drops to (0, 1, 0).
    for (const Off& c : {Off{{0, 2, 0}, kPi / 2}, Off{{0.5, 0.5, 0}, kPi / 4},
                         Off{{0, 1, 0.5}, kPi / 2}, Off{{-1.003, 0, 0}, kPi}}) {
        double t = -1;
        EXPECT_EQ(circle->InvertPoint(c.point, t), kitNoError) << c.angle;
        EXPECT_NEAR(t, c.angle, 1e-12);
    }
}

TEST(Ellipse, ReverseOfTrimmedArc)
{
    auto circle = UnitCircle();
    ASSERT_EQ(circle->SetTrimParameters(0, kPi / 2), kitNoError);
    // Reversing maps t to pi - t, which amounts to flipping the X direction and keeping Y. The
    // trim 0 to pi/2 therefore becomes pi/2 to pi, with the ends exchanged.
    circle->Reverse();
    EXPECT_NEAR(circle->GetStartParameter(), kPi / 2, 1e-15);
    EXPECT_NEAR(circle->GetEndParameter(), kPi, 1e-15);
    EXPECT_TRUE(Near(circle->GetStartPoint(), {0, 1, 0}, 1e-15));
    EXPECT_TRUE(Near(circle->GetEndPoint(), {1, 0, 0}, 1e-15));
    // The same arc, traversed backwards.
    Kit_pnt p;
    circle->EvaluatePoint(kPi / 2 + 0.3, p);
    EXPECT_TRUE(Near(p, {std::cos(kPi / 2 - 0.3), std::sin(kPi / 2 - 0.3), 0}, 1e-15));
}

TEST(Ellipse, BoundingBoxes)
{
    auto arc = Kit_Ellipse::createCircle({2, 3, 0}, {0, 0, 1}, {1, 0, 0}, 4);
    ASSERT_EQ(arc->SetTrimParameters(0, kPi / 2), kitNoError);
    Kit_pnt min, max;
    // The quarter runs from (6, 3) to (2, 7). The full circle's box would start at (-2, -1), so
    // the trim must be taken into account.
    ASSERT_EQ(arc->GetBoundingBox(min, max), kitNoError);
    EXPECT_TRUE(Near(min, {2, 3, 0}, 1e-12));
    EXPECT_TRUE(Near(max, {6, 7, 0}, 1e-12));

    // Rotated in its plane: a quarter arc from 45 to 135 degrees world.
    auto rotated = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 1, 0}, 1);
    ASSERT_EQ(rotated->SetTrimParameters(0, kPi / 2), kitNoError);
    ASSERT_EQ(rotated->GetBoundingBox(min, max), kitNoError);
    const double h = std::sqrt(0.5);
    EXPECT_TRUE(Near(min, {-h, h, 0}, 1e-12));
    // The arc passes through the top of the circle at 90 degrees, so max.y is 1, although both
    // ends have y = sqrt(0.5).
    EXPECT_TRUE(Near(max, {h, 1, 0}, 1e-12));

    // Rotated backwards: no point before the start of the arc may count.
    auto back = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, -1, 0}, 1);
    // The X direction points to -45 degrees, so the arc covers world angles of about 0.415 to
    // 1.215. No extreme point lies between them, and the two ends alone give the box.
    ASSERT_EQ(back->SetTrimParameters(1.2, 2.0), kitNoError);
    ASSERT_EQ(back->GetBoundingBox(min, max), kitNoError);
    Kit_pnt a, b;
    back->EvaluatePoint(1.2, a);
    back->EvaluatePoint(2.0, b);
    EXPECT_NEAR(min.x, std::min(a.x, b.x), 1e-12);
    EXPECT_NEAR(max.y, std::max(a.y, b.y), 1e-12);

    // Tilted out of the XY plane: the box of its fine polyline.
    auto tilted = Kit_Ellipse::createCircle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1);
    ASSERT_EQ(tilted->GetBoundingBox(min, max), kitNoError);
    // Polyline points need not hit the extremes exactly, hence the looser tolerance in x and z. In
    // y the circle is flat.
    EXPECT_NEAR(min.x, -1, 1e-3);
    EXPECT_NEAR(max.z, 1, 1e-3);
    EXPECT_NEAR(min.y, 0, 1e-12);
}

TEST(Ellipse, TrimsOnThePeriod)
{
    auto circle = UnitCircle();
    // Exactly the natural range 0 to 2 pi counts as no trim.
    ASSERT_EQ(circle->SetTrimParameters(0, 2 * kPi), kitNoError);
    EXPECT_FALSE(circle->IsTrimmed());

    // A full turn from 0.5: both stored points are the point at 0.5.
    ASSERT_EQ(circle->SetTrimParameters(0.5, 0.5 + 2 * kPi), kitNoError);
    EXPECT_EQ(circle->GetDomainState(), kitCurveTrimmedByParameters);
    const Kit_pnt expected(std::cos(0.5), std::sin(0.5), 0);
    EXPECT_TRUE(Near(circle->GetStartPoint(), expected, 1e-12));
    EXPECT_TRUE(Near(circle->GetEndPoint(), expected, 1e-12));

    // Trim by points across the seam.
    auto other = UnitCircle();
    // The end point inverts to angle 0, which lies before the start at 1.0, so one period is added
    // and the end becomes 2 pi.
    other->SetTrimPoints({std::cos(1.0), std::sin(1.0), 0}, {1, 0, 0});
    EXPECT_NEAR(other->GetStartParameter(), 1.0, 1e-12);
    EXPECT_NEAR(other->GetEndParameter(), 2 * kPi, 1e-12);
    auto third = UnitCircle();
    // The end at pi/2 lies before the start at 3 pi/2 and moves on to 5 pi/2, so the arc crosses
    // the seam.
    third->SetTrimPoints({0, -1, 0}, {0, 1, 0});
    EXPECT_NEAR(third->GetEndParameter(), kPi / 2 + 2 * kPi, 1e-12);
    EXPECT_NEAR(third->GetStartParameter(), 3 * kPi / 2, 1e-12);
}

TEST(Ellipse, TransformScalesRadii)
{
    auto ellipse = Kit_Ellipse::create({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 1);
    Kit_transfo placement;
    placement.SetScale(2.5);
    ellipse->Transform(placement);
    EXPECT_EQ(ellipse->GetMajorRadius(), 5.0);
    EXPECT_EQ(ellipse->GetMinorRadius(), 2.5);
}

TEST(Ellipse, StreamRoundTrip)
{
    auto ellipse = Kit_Ellipse::create({1, 2, 3}, {0, 0, 1}, {0, 1, 0}, 4, 3);
    ellipse->SetTrimParameters(0.25, 2.0);
    ellipse->SetDimension(2);
    // The target differs in centre, X direction, radii and trim, so a value that was not restored
    // would show.
    auto target = UnitCircle();
    ASSERT_EQ(curve_test::RoundTrip(*ellipse, *target), kitNoError);
    EXPECT_EQ(target->GetMajorRadius(), 4.0);
    EXPECT_EQ(target->GetMinorRadius(), 3.0);
    EXPECT_EQ(target->GetDimension(), 2);
    EXPECT_TRUE(Near(target->GetCenter(), {1, 2, 3}, 0.0));
    EXPECT_TRUE(Near(target->GetXDirection(), {0, 1, 0}, 0.0));
    EXPECT_EQ(target->GetEndParameter(), 2.0);
    Kit_pnt a, b;
    ellipse->EvaluatePoint(1.0, a);
    target->EvaluatePoint(1.0, b);
    EXPECT_TRUE(Near(a, b, 0.0));
}

}  // namespace
