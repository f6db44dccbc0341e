/*
 * Turns curves into polylines by refining until the chords meet a tolerance, then checks point
 * counts, chord error and attributes. A straight segment shows the minimum, a circle the normal
 * case, and a circle with an unreachable tolerance the limits. Both entry points share one cached
 * polyline per curve, so the first call on a curve fixes the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;

TEST(CurveSampling, StraightSegmentKeepsThreeSamples)
{
    auto line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(4, 0, 0));
    auto polyline = line->SamplePolyline(0, 1e-6);
    ASSERT_TRUE(polyline);
    ASSERT_EQ(polyline->GetNumPoints(), 3);
    EXPECT_TRUE(Near(polyline->Point(1), {2, 0, 0}, 0.0));
    // Cached: the same object whatever the arguments.
    EXPECT_EQ(line->SamplePolyline(20, 1.0).get(), polyline.get());
    EXPECT_EQ(line->GetPolyline(20, 1.0).get(), polyline.get());
}

TEST(CurveSampling, CircleWithinTolerance)
{
    auto circle = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 10);
    circle->GetRecord()->info = Kit_Info::create();
    circle->SetDimension(2);
    const double tolerance = 0.01;
    auto polyline = circle->GetPolyline(5, tolerance);
    ASSERT_TRUE(polyline);
    EXPECT_EQ(polyline->GetDimension(), 2);
    ASSERT_TRUE(polyline->info());
    EXPECT_NE(polyline->info().get(), circle->info().get());
    const int n = polyline->GetNumPoints();
    EXPECT_GT(n, 5);
    for (int i = 0; i + 1 < n; ++i) {
        // The middle of a chord is its farthest point from the arc, so 10 minus its distance from
        // the centre is the chord error.
        const Kit_pnt mid = (polyline->Point(i) + polyline->Point(i + 1)) / 2.0;
        EXPECT_LE(10 - mid.Norm(), tolerance * 1.0001) << i;
    }
    EXPECT_TRUE(Near(polyline->Point(0), polyline->Point(n - 1), 1e-12));
}

TEST(CurveSampling, BoundedBySampleLimitAndShortestInterval)
{
    auto circle = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1000);
    // On radius 1000 a chord error of 1e-12 would take about 70 million chords, so the limits end
    // the refinement, not the tolerance.
    auto polyline = circle->SamplePolyline(3, 1e-12);
    ASSERT_TRUE(polyline);
    EXPECT_LE(polyline->GetNumPoints(), 5000);
    // Intervals stop splitting at a thousandth of the range.
    EXPECT_GE(polyline->GetNumPoints(), 1000);
}

}  // namespace
