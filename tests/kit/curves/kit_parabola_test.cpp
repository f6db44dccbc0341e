/*
 * Tests a parabola given by its vertex, axes and focal length, evaluated against its equation,
 * then trimmed, reversed, transformed and streamed. Untrimmed, it runs over a huge but finite
 * domain, so its end points are ordinary numbers. Finding the parameter of a point is not
 * implemented, which limits what trimming by points can do.
 */
#include "kit/curves/kit_parabola.h"

#include <gtest/gtest.h>

#include "kit/base/kit_transfo.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;

// Vertex at (1, 0, 0), opening along x in the plane z = 0. With focal length 0.25 the equation is
// y * y = 4 * 0.25 * (x - 1) = x - 1.
Kit_SmartPtr<Kit_Parabola> Parabola()
{
    return Kit_Parabola::create({1, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.25);
}

TEST(Parabola, PointsSatisfyItsEquation)
{
    auto parabola = Parabola();
    EXPECT_TRUE(parabola->IsKindOf(114));
    EXPECT_TRUE(parabola->IsKindOf(110));
    for (double t : {-30.0, -1.0, 0.0, 0.2, 4.0}) {
        Kit_pnt p;
        ASSERT_EQ(parabola->EvaluatePoint(t, p), kitNoError);
        const double x = p.x - 1;
        EXPECT_NEAR(p.y * p.y, 4 * 0.25 * x, 1e-12) << t;
        // Squaring y loses its sign, so this separately checks that negative parameters lie on the
        // negative branch.
        EXPECT_EQ(p.y < 0, t < 0);
    }
    Kit_pnt vertex;
    parabola->EvaluatePoint(0, vertex);
    EXPECT_TRUE(Near(vertex, {1, 0, 0}, 0.0));
}

TEST(Parabola, UnboundedEndsAreDistinctAndFar)
{
    auto parabola = Parabola();
    const Kit_pnt start = parabola->GetStartPoint();
    const Kit_pnt end = parabola->GetEndPoint();
    EXPECT_FALSE(start == end);
    EXPECT_LT(start.y, -1e20);
    EXPECT_GT(end.y, 1e20);
    double t0 = 0, t1 = 0;
    parabola->GetDomain(t0, t1);
    EXPECT_EQ(t0, -1e50);
    EXPECT_EQ(t1, 1e50);
}

TEST(Parabola, TrimByPointsKeepsDomainEnds)
{
    auto parabola = Parabola();
    double t = 0;
    EXPECT_EQ(parabola->InvertPoint({1, 0, 0}, t), kitErrorNotYetImplemented);
    Kit_pnt a, b;
    parabola->EvaluatePoint(-1, a);
    parabola->EvaluatePoint(2, b);
    // With no way to invert the points, the parameters stay at the domain ends, while the given
    // start point is stored as it is. The two no longer describe the same place.
    parabola->SetTrimPoints(a, b);
    EXPECT_EQ(parabola->GetStartParameter(), -1e50);
    EXPECT_EQ(parabola->GetEndParameter(), 1e50);
    EXPECT_TRUE(Near(parabola->GetStartPoint(), a, 0.0));
}

TEST(Parabola, ReverseAndTransform)
{
    auto parabola = Parabola();
    ASSERT_EQ(parabola->SetTrimParameters(-1, 2), kitNoError);
    const Kit_pnt start = parabola->GetStartPoint();
    parabola->Reverse();
    // Reversal maps t to -t, so the trim [-1, 2] becomes [-2, 1].
    EXPECT_EQ(parabola->GetStartParameter(), -2.0);
    EXPECT_EQ(parabola->GetEndParameter(), 1.0);
    Kit_pnt p;
    parabola->EvaluatePoint(1.0, p);
    EXPECT_TRUE(Near(p, start, 1e-12));
    EXPECT_TRUE(Near(parabola->GetEndPoint(), start, 0.0));

    Kit_transfo placement;
    placement.SetScale(4);
    parabola->Transform(placement);
    // The focal length is a distance and scales too: 0.25 * 4 = 1.
    EXPECT_EQ(parabola->GetFocal(), 1.0);
    Kit_vec v;
    EXPECT_EQ(parabola->EvaluateNthDerivative(0, 1, v), kitErrorNotYetImplemented);
}

TEST(Parabola, StreamRoundTrip)
{
    auto parabola = Parabola();
    auto target = Kit_Parabola::create({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0);
    ASSERT_EQ(curve_test::RoundTrip(*parabola, *target), kitNoError);
    EXPECT_EQ(target->GetFocal(), 0.25);
    EXPECT_TRUE(Near(target->GetCenter(), {1, 0, 0}, 0.0));
    EXPECT_TRUE(Near(target->GetZDirection(), {0, 0, 1}, 0.0));
}

}  // namespace
