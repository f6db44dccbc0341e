/*
 * Checks free helper functions for curves: projection onto a line, remapping and wrapping of
 * parameters, comparison of NURBS knots, and operations on conic axes. The axis of a conic here is
 * the line through its centre along its X direction, not its normal. The knot helpers work in
 * sequence: one lists what each curve lacks, and inserting those knots makes the other report a
 * shared structure.
 */
#include "kit/curves/kit_geometry_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_point.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;
using curve_test::Nurbs;
constexpr double kPi = std::numbers::pi;

TEST(GeometryUtils, ProjectionAndDistance)
{
    Kit_pnt foot;
    Kit_ProjectPointOnLine(foot, {1, 5, 0}, {0, 0, 0}, {4, 0, 0});
    EXPECT_TRUE(Near(foot, {1, 0, 0}, 0.0));
    EXPECT_EQ(Kit_DistancePointToLine({1, 5, 0}, {0, 0, 0}, {4, 0, 0}), 5.0);
    // The line is unbounded: (9, 0, 0) lies past the second point and is still at distance 0.
    EXPECT_EQ(Kit_DistancePointToLine({9, 0, 0}, {0, 0, 0}, {4, 0, 0}), 0.0);
}

TEST(GeometryUtils, ParameterPlaneHelpers)
{
    const double source[4] = {0, 2, 10, 20};
    double target[4] = {-1e50, -1e50, 0, 1};
    Kit_pnt uv(1.5, 15, 0);
    // The arrays hold the u range, then the v range. A target u range at -1e50 is unset and takes
    // over the source's 0 to 2, leaving u unchanged. For v, (15 - 10) / (20 - 10) = 0.5 is placed
    // in 0 to 1.
    EXPECT_EQ(Kit_RemapUV(uv, source, target), kitNoError);
    EXPECT_EQ(uv.x, 1.5);
    EXPECT_EQ(uv.y, 0.5);
    EXPECT_EQ(target[0], 0.0);
    EXPECT_EQ(target[1], 2.0);
    Kit_ScaleUV(uv, 2, 4);
    EXPECT_TRUE(Near(uv, {3, 2, 0}, 0.0));
    Kit_SwapUV(uv);
    EXPECT_TRUE(Near(uv, {2, 3, 0}, 0.0));
}

TEST(GeometryUtils, WrapPeriodicParameter)
{
    struct Case {
        double t, expected;
    };
    // Both ends of the range are kept as they are, and -1 ends at 1 rather than 0. At 1e30
    // subtracting a period of 1 changes nothing in double arithmetic, so a loop taking one period
    // at a time would never finish.
    for (const Case& c : {Case{-0.3, 0.7}, Case{2.5, 0.5}, Case{-1, 1}, Case{0, 0}, Case{1, 1},
                          Case{0.25, 0.25}, Case{1e30, 0}}) {
        double t = c.t;
        Kit_WrapPeriodicParameter(t, 0, 1);
        EXPECT_NEAR(t, c.expected, 1e-12) << c.t;
    }
    double t = 7.0;
    // An empty range has no period to wrap by, and the value stays untouched.
    Kit_WrapPeriodicParameter(t, 1, 1);
    EXPECT_EQ(t, 7.0);
}

TEST(GeometryUtils, SharedAndMissingKnots)
{
    auto p = Nurbs(1, {0, 1}, {2, 2}, {{0, 0, 0}, {1, 0, 0}});
    // A shift of 0.000005 is within the knot tolerance, while the 0.1 further down is not.
    auto q = Nurbs(1, {0.000005, 1.000005}, {2, 2}, {{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(Kit_NurbsCurvesShareKnots(*p, *q));
    auto r = Nurbs(1, {0, 1.1}, {2, 2}, {{0, 0, 0}, {1, 0, 0}});
    EXPECT_FALSE(Kit_NurbsCurvesShareKnots(*p, *r));
    EXPECT_FALSE(Kit_NurbsCurvesShareKnots(*p, *curve_test::Cubic()));

    auto a = Nurbs(3, {0, 1, 2, 3}, {4, 1, 2, 4},
                   {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}});
    auto b = Nurbs(3, {0, 1.5, 2, 3}, {4, 1, 1, 4},
                   {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    Kit_tab<double> forB, forA;
    EXPECT_TRUE(Kit_NurbsCurvesMissingKnots(*a, *b, forB, forA));
    // The value 2 is listed because a holds that knot twice and b once. Each entry stands for one
    // insertion, so a multiplicity of 1 per call is right.
    EXPECT_EQ(std::vector<double>(forB.begin(), forB.end()), (std::vector<double>{1, 2}));
    EXPECT_EQ(std::vector<double>(forA.begin(), forA.end()), (std::vector<double>{1.5}));
    // Inserting them gives both curves one knot structure.
    for (double k : forB) b->InsertKnot(k, 1);
    for (double k : forA) a->InsertKnot(k, 1);
    EXPECT_TRUE(Kit_NurbsCurvesShareKnots(*a, *b));
}

TEST(GeometryUtils, ClosestPointsOfConicAxes)
{
    auto first = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1);
    auto parallel = Kit_Ellipse::createCircle({0, 5, 0}, {0, 0, 1}, {-2, 0, 0}, 1);
    Kit_pnt out(9, 9, 9);
    // The X directions are opposite, which still makes the axes parallel, and the output point
    // must stay as it was.
    EXPECT_EQ(Kit_ClosestPointsOfConicAxes(*first, *parallel, out), kitErrorCannotCompute);
    EXPECT_TRUE(Near(out, {9, 9, 9}, 0.0));

    auto crossing = Kit_Ellipse::createCircle({3, -4, 0}, {0, 0, 1}, {0, 1, 0}, 1);
    // The first axis is the world X axis and the second runs along Y at x = 3, so they meet at (3,
    // 0, 0).
    ASSERT_EQ(Kit_ClosestPointsOfConicAxes(*first, *crossing, out), kitNoError);
    EXPECT_TRUE(Near(out, {3, 0, 0}, 1e-12));

    auto skew = Kit_Ellipse::createCircle({3, -4, 2}, {0, 0, 1}, {0, 1, 0}, 1);
    // Raised by 2, the axes pass without meeting. This is refused, even though skew lines do have
    // closest points.
    EXPECT_EQ(Kit_ClosestPointsOfConicAxes(*first, *skew, out), kitErrorCannotCompute);
}

TEST(GeometryUtils, RotateAboutConicAxis)
{
    auto axis = Kit_Ellipse::createCircle({0, 1, 0}, {0, 0, 1}, {3, 0, 0}, 1);
    auto point = Kit_Point::create(2, 1, 1);
    // The entity is rotated in place and the same object is returned by reference.
    Kit_Entity& rotated = Kit_RotateAboutConicAxis(*point, kPi / 2, *axis);
    EXPECT_EQ(&rotated, point.get());
    Kit_pnt p;
    point->GetCoordinates(p);
    // About the line y = 1, z = 0 along X: (y - 1, z) = (0, 1) turns to (-1, 0).
    EXPECT_TRUE(Near(p, {2, 0, 0}, 1e-12));

    auto line = Kit_Line::create(Kit_pnt(0, 1, 0), Kit_pnt(0, 1, 2));
    // Half a turn about y = 1, z = 0 keeps y and negates z, so (0, 1, 2) goes to (0, 1, -2).
    Kit_RotateAboutConicAxis(*line, kPi, *axis);
    EXPECT_TRUE(Near(line->GetEndPoint(), {0, 1, -2}, 1e-12));
}

}  // namespace
