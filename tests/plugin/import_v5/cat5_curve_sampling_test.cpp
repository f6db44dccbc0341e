#include "plugin/import_v5/cat5_curve_sampling.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/curves/kit_ellipse.h"
#include "plugin/shell/mc_tools_surface_eval.h"

namespace {

Cat5SamplePoint At(double x, double y, double z)
{
    Cat5SamplePoint p;
    p.p[0] = x;
    p.p[1] = y;
    p.p[2] = z;
    return p;
}

// The plane z = 0 with (u, v) as (x, y), or a cylinder of radius 10.
class Surface : public ISurfEval {
public:
    explicit Surface(bool cylinder) : cylinder_(cylinder) {}
    void Eval(const double uv[3], double point[3]) override
    {
        if (cylinder_) {
            point[0] = 10 * std::cos(uv[0]);
            point[1] = 10 * std::sin(uv[0]);
            point[2] = uv[1];
        } else {
            point[0] = uv[0];
            point[1] = uv[1];
            point[2] = 0;
        }
    }

private:
    bool cylinder_;
};

TEST(CurveSampling, CollinearPointsKeepOnlyTheirEnds)
{
    const std::vector<Cat5SamplePoint> points = {At(0, 0, 0), At(1, 0, 0), At(2, 0, 0)};
    const std::vector<std::array<double, 3>> tangents(3, {1, 0, 0});
    const auto out = cat_Redistribute(points, tangents, 0.001);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].p[0], 2.0);
    // Fewer than three points stay as they are.
    EXPECT_EQ(cat_Redistribute({At(0, 0, 0), At(1, 0, 0)}, {{1, 0, 0}, {1, 0, 0}}, 0.001).size(),
              2u);
}

// Samples of a circle of radius r, dp radians apart, with their exact
// tangents: each chord is a turn of o = 2 sin(dp / 2) between unit tangents
// over a chord of r o, so its local radius is r.
void Arc(double r, double dp, int chords, std::vector<Cat5SamplePoint>& points,
         std::vector<std::array<double, 3>>& tangents)
{
    for (int i = 0; i <= chords; ++i) {
        const double a = i * dp;
        points.push_back(At(r * std::cos(a), r * std::sin(a), 0));
        tangents.push_back({-std::sin(a), std::cos(a), 0});
    }
}

// The number of samples follows from the measure each chord adds: half
// its turn (the arc sine of it above 0.2) over sqrt(2 tau / r), or over 0.2
// once r is below 50 tau.
TEST(CurveSampling, RedistributedCountsFollowTheMeasure)
{
    const double pi = std::acos(-1.0);
    struct Case {
        const char* what;
        double r, dp, tau;
        int chords;
        std::size_t samples;
    };
    const Case cases[] = {
        // sin(pi/16) = 0.19509 per chord over sqrt(2e-4) = 0.0141421:
        // 13.795 x 4 = 55.18, so 55 inner samples.
        {"tolerance governs", 10, pi / 8, 0.001, 4, 57},
        // sqrt(2e-3 / 0.04) = 0.2236 is above 0.2: 0.19509 / 0.2 x 4 = 3.90.
        {"cap governs", 0.04, pi / 8, 0.001, 4, 5},
        {"cap governs whatever the tolerance", 0.04, pi / 8, 0.01, 4, 5},
        // Just above 50 tau: sqrt(2e-3 / 0.06) = 0.18257, 1.0686 x 4 = 4.27.
        {"just above the cap", 0.06, pi / 8, 0.001, 4, 6},
        // A half turn of sin(pi/4) = 0.7071 counts asin(0.7071) = pi/4:
        // 0.785398 / 0.0141421 x 2 = 111.07 (0.7071 itself would give 100).
        {"wide turns count their angle", 10, pi / 2, 0.001, 2, 113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Cat5SamplePoint> points;
        std::vector<std::array<double, 3>> tangents;
        Arc(c.r, c.dp, c.chords, points, tangents);
        const auto out = cat_Redistribute(points, tangents, c.tau);
        ASSERT_EQ(out.size(), c.samples);
        EXPECT_EQ(out.front().p[0], points.front().p[0]);
        EXPECT_EQ(out.back().p[1], points.back().p[1]);
    }
}

// A new sample halfway along a chord is bent by both neighbouring chords:
// P0 (0, 0), P1 (1, 1), P2 (2, 1), P3 (3, 0). P1 stands (-0.2, 0.4) off the
// chord P0 P2 at 3 / sqrt(5) along it, so k0 = 3 / sqrt(5) (sqrt(5) -
// 3 / sqrt(5)) = 1.2; P2 stands (0.2, 0.4) off P1 P3 with k3 = 1.2 too.
// With e = 0.5 x 0.5 x 1 = 0.25 the bend is half of each: (0, 0.0833).
TEST(CurveSampling, NewSamplesBendWithTheirNeighbours)
{
    std::vector<Cat5SamplePoint> points = {At(0, 0, 0), At(1, 1, 0), At(2, 1, 0), At(3, 0, 0)};
    points[1].uv[0] = 10;
    points[2].uv[0] = 20;
    // The outer chords turn by nothing (measure about 0.0133 each), the
    // middle one by 0.2 over a chord of 1: 0.1 / sqrt(2e-3 / 5) = 5. The
    // measure 5.0266 gives 5 inner samples, the third in the middle.
    const double half = std::asin(0.1);
    const std::vector<std::array<double, 3>> tangents = {
        {1, 0, 0},
        {1, 0, 0},
        {std::cos(2 * half), std::sin(2 * half), 0},
        {std::cos(2 * half), std::sin(2 * half), 0}};
    const auto out = cat_Redistribute(points, tangents, 0.001);
    ASSERT_EQ(out.size(), 7u);
    EXPECT_NEAR(out[3].p[0], 1.5, 1e-9);
    EXPECT_NEAR(out[3].p[1], 1 + 0.25 / 1.2 * 0.4, 1e-9);
    EXPECT_NEAR(out[3].p[2], 0.0, 1e-12);
    EXPECT_NEAR(out[3].uv[0], 15, 1e-9);
    EXPECT_NEAR(out[3].dir[2], 1.0, 1e-12);
}

TEST(CurveSampling, TangentsFromTheChords)
{
    const double h = std::sqrt(0.5);
    struct Case {
        const char* what;
        std::vector<Cat5SamplePoint> points;
        std::vector<std::array<double, 3>> tangents;
    };
    const Case cases[] = {
        // Two points: the chord itself for both, not made unit.
        {"two points", {At(0, 0, 0), At(2, 0, 0)}, {{2, 0, 0}, {2, 0, 0}}},
        // A corner: the middle halves the turn; the first point weighs its
        // chord (1, 0) against P0 - P2 = (-1, -1), the last (0, 1) against
        // P0 - P2.
        {"a corner", {At(0, 0, 0), At(1, 0, 0), At(1, 1, 0)}, {{h, -h, 0}, {h, h, 0}, {-h, h, 0}}},
        // A point repeated leaves a chord of no length: no direction where
        // it counts, nor at the last point, whose two chords cancel.
        {"a repeated point",
         {At(0, 0, 0), At(0, 0, 0), At(1, 0, 0)},
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto tangents = cat_TangentsFromPoints(c.points);
        ASSERT_EQ(tangents.size(), c.tangents.size());
        for (std::size_t i = 0; i < tangents.size(); ++i)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(tangents[i][k], c.tangents[i][k], 1e-12) << i;
    }
}

TEST(CurveSampling, ZeroToleranceIsBounded)
{
    std::vector<Cat5SamplePoint> points;
    std::vector<std::array<double, 3>> tangents;
    for (int i = 0; i <= 8; ++i) {
        const double a = i * M_PI / 8;
        points.push_back(At(std::cos(a), std::sin(a), 0));
        tangents.push_back({-std::sin(a), std::cos(a), 0});
    }
    EXPECT_LE(cat_Redistribute(points, tangents, 0.0).size(),
              static_cast<std::size_t>(kMaxRedistributedSamples + 2));
}

TEST(CurveSampling, CircleSamplesFollowTheTolerance)
{
    CatiaCurveEval eval(
        Kit_Ellipse::createCircle(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 10.0));
    std::vector<double> in;
    for (int i = 0; i <= 64; ++i) in.push_back(i * 2 * M_PI / 64);
    std::vector<double> coarse, fine;
    cat_SampleCurve(coarse, in, eval, 0.1);
    cat_SampleCurve(fine, in, eval, 0.001);
    EXPECT_LT(coarse.size(), fine.size());
    EXPECT_DOUBLE_EQ(fine.front(), 0.0);
    EXPECT_DOUBLE_EQ(fine.back(), 2 * M_PI);
    // Parameters closer than 1e-6 in space are dropped before sampling.
    std::vector<double> dup;
    cat_SampleCurve(dup, {0.0, 1e-9, 2e-9}, eval, 0.001);
    EXPECT_EQ(dup.size(), 1u);
}

TEST(CurveSampling, PolylineOnSurfaceIsCheckedAgainstTheSurface)
{
    Surface plane(false), cylinder(true);
    std::vector<std::pair<double, double>> out = {{9, 9}};
    // A straight segment on a plane needs no more than its ends.
    EXPECT_TRUE(cat_SampleCurveOnSurface(out, {{0, 0}, {0.5, 0}, {1, 0}}, plane, 0.001));
    EXPECT_EQ(out.size(), 2u);
    // Around a cylinder, a chord between two far samples leaves the surface.
    std::vector<std::pair<double, double>> kept = {{9, 9}};
    EXPECT_FALSE(cat_SampleCurveOnSurface(kept, {{0, 0}, {1.5, 0}}, cylinder, 0.001));
    EXPECT_EQ(kept.size(), 1u) << "untouched on failure";
    EXPECT_FALSE(cat_SampleCurveOnSurface(kept, {{0, 0}, {0, 0}}, plane, 0.001));
}

TEST(CurveSampling, LoopsStartingTogetherAreMerged)
{
    Cat5TrimPoints points = {{0, 0},        {1, 0}, {1, 1},
                             {0, 0},                         // loop 0 with its closing repeat
                             {5, 5},        {6, 5}, {5, 5},  // loop 1 elsewhere
                             {0, 0.000001}, {0, 1}, {0, 0.000001}};
    Cat5Boundaries bounds = {{0, 2}, {4, 1}, {7, 1}};
    cat_ResampleCurve(points, bounds);
    ASSERT_EQ(bounds.size(), 2u);
    EXPECT_EQ(bounds[0], std::make_pair(0, 4));
    EXPECT_EQ(bounds[1], std::make_pair(5, 1));
    EXPECT_EQ(points.size(), 7u);

    Cat5TrimPoints apart = {{0, 0}, {1, 0}, {0, 0}, {3, 3}, {4, 3}, {3, 3}};
    Cat5Boundaries two = {{0, 1}, {3, 1}};
    cat_ResampleCurve(apart, two);
    EXPECT_EQ(apart.size(), 6u) << "no merge: points stay with their repeats";
    // Boundaries pointing outside the points are cut, not read.
    Cat5TrimPoints few = {{0, 0}};
    Cat5Boundaries bad = {{0, 5}, {40, 3}};
    cat_ResampleCurve(few, bad);
    EXPECT_EQ(few.size(), 1u);
}

}  // namespace
