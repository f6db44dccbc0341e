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
