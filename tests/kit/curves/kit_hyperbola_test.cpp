/*
 * Checks a hyperbola branch whose parameter is the coordinate along its Y direction, so inversion
 * amounts to reading that coordinate. Untrimmed, it runs from -1e50 to 1e50; once trimmed, its
 * domain is the trim. Trims by points become parameters when the domain is asked for. The last
 * test chains reversal, scaling and streaming on one curve, so each step works on the result of
 * the one before.
 */
#include "kit/curves/kit_hyperbola.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/base/kit_transfo.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;

Kit_SmartPtr<Kit_Hyperbola> Hyperbola()
{
    return Kit_Hyperbola::create({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 3);
}

TEST(Hyperbola, PointsOnTheBranch)
{
    auto hyperbola = Hyperbola();
    for (double t : {-4.0, 0.0, 1.5}) {
        Kit_pnt p;
        ASSERT_EQ(hyperbola->EvaluatePoint(t, p), kitNoError);
        // With radii 2 and 3, x = 2 sqrt(1 + t*t/9) and y = t; at t = 0 this is the vertex (2, 0,
        // 0). The sign of x confirms that the point is on the positive branch.
        EXPECT_NEAR(p.x * p.x / 4 - p.y * p.y / 9, 1.0, 1e-12);
        EXPECT_GT(p.x, 0);
        EXPECT_EQ(p.y, t);
    }
}

TEST(Hyperbola, UnboundedEndsAreNotTheOrigin)
{
    auto hyperbola = Hyperbola();
    // Squaring 1e50 gives 1e100, still well within the range of a double, so the ends are finite
    // points that can be compared.
    const Kit_pnt start = hyperbola->GetStartPoint();
    const Kit_pnt end = hyperbola->GetEndPoint();
    EXPECT_FALSE(start == Kit_pnt(0, 0, 0));
    EXPECT_FALSE(start == end);
    EXPECT_EQ(start.y, -1e50);
    EXPECT_EQ(end.y, 1e50);
    double t0 = 0, t1 = 0;
    hyperbola->GetDomain(t0, t1);
    EXPECT_EQ(t0, -1e50);
    EXPECT_EQ(t1, 1e50);
}

TEST(Hyperbola, InvertPoint)
{
    auto hyperbola = Hyperbola();
    Kit_pnt p;
    hyperbola->EvaluatePoint(2.5, p);
    double t = 0;
    EXPECT_EQ(hyperbola->InvertPoint(p, t), kitNoError);
    EXPECT_NEAR(t, 2.5, 1e-12);
    // Off the curve: its Y coordinate, no distance test.
    EXPECT_EQ(hyperbola->InvertPoint({0, 2.5, 0}, t), kitNoError);
    EXPECT_NEAR(t, 2.5, 1e-12);
}

TEST(Hyperbola, TrimIsItsDomain)
{
    auto hyperbola = Hyperbola();
    ASSERT_EQ(hyperbola->SetTrimParameters(-1, 1), kitNoError);
    double t0 = 0, t1 = 0;
    hyperbola->GetDomain(t0, t1);
    EXPECT_EQ(t0, -1.0);
    EXPECT_EQ(t1, 1.0);
    // A wider range stays a trim.
    ASSERT_EQ(hyperbola->SetTrimParameters(-2, 2), kitNoError);
    EXPECT_TRUE(hyperbola->IsTrimmed());
    hyperbola->GetDomain(t0, t1);
    EXPECT_EQ(t1, 2.0);
}

TEST(Hyperbola, TrimByPoints)
{
    auto hyperbola = Hyperbola();
    Kit_pnt a, b;
    hyperbola->EvaluatePoint(-0.5, a);
    hyperbola->EvaluatePoint(1.25, b);
    hyperbola->SetTrimPoints(a, b);
    double t0 = 0, t1 = 0;
    // This query resolves the stored points, so the state checked below is by parameters and no
    // longer by points.
    hyperbola->GetDomain(t0, t1);
    EXPECT_NEAR(t0, -0.5, 1e-12);
    EXPECT_NEAR(t1, 1.25, 1e-12);
    EXPECT_EQ(hyperbola->GetDomainState(), kitCurveTrimmedByParameters);

    // Points off the curve: the trim runs between the parameters of their
    // projections (their Y coordinates), found once.
    auto other = Hyperbola();
    other->SetTrimPoints({0, 0, 0}, {0, 1, 0});
    other->GetDomain(t0, t1);
    EXPECT_NEAR(t0, 0.0, 1e-12);
    EXPECT_NEAR(t1, 1.0, 1e-12);
    EXPECT_EQ(other->GetDomainState(), kitCurveTrimmedByParameters);
}

TEST(Hyperbola, ReverseTransformStream)
{
    auto hyperbola = Hyperbola();
    ASSERT_EQ(hyperbola->SetTrimParameters(0.5, 1.5), kitNoError);
    const Kit_pnt end = hyperbola->GetEndPoint();
    // Reversing maps t to -t: the trim 0.5 to 1.5 becomes -1.5 to -0.5, and the old end point is
    // now found at -1.5.
    hyperbola->Reverse();
    EXPECT_EQ(hyperbola->GetStartParameter(), -1.5);
    Kit_pnt p;
    hyperbola->EvaluatePoint(-1.5, p);
    EXPECT_TRUE(Near(p, end, 1e-12));

    Kit_transfo placement;
    placement.SetScale(2);
    // The scale multiplies both radii, taking 2 and 3 to 4 and 6.
    hyperbola->Transform(placement);
    EXPECT_EQ(hyperbola->GetMajorRadius(), 4.0);
    EXPECT_EQ(hyperbola->GetMinorRadius(), 6.0);

    // Other axes, unit radii and no trim, so the restored values cannot come from the target
    // itself.
    auto target = Kit_Hyperbola::create({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 1);
    ASSERT_EQ(curve_test::RoundTrip(*hyperbola, *target), kitNoError);
    EXPECT_EQ(target->GetMinorRadius(), 6.0);
    EXPECT_EQ(target->GetStartParameter(), -1.5);
}

}  // namespace
