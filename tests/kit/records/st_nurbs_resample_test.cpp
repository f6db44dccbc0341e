#include "kit/records/st_nurbs_resample.h"

#include <cmath>
#include <utility>
#include <vector>

#include "curve_builders.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_surface_records.h"
#include "records_fixture.h"

namespace {

using NurbsResampleTest = RecordsTest;

TEST_F(NurbsResampleTest, ParameterSpaceSampleSet)
{
    const std::vector<double> t = st_pcurve_sample_parameters(0, 75);
    ASSERT_EQ(t.size(), 78u);
    EXPECT_EQ(t[1], 0.5);
    EXPECT_EQ(t[2], 1.0);
    EXPECT_EQ(t[76], 74.5);
    const std::vector<double> knots = st_pcurve_sample_knots(0, 75);
    EXPECT_EQ(knots.size(), 78u + 6);
    EXPECT_EQ(knots[6], 3.0);
    // Other span counts and degrees: n (p - 2) + 3 parameters, as many
    // control points as the knots leave; sizes out of range give nothing.
    for (const auto& [spans, degree] : {std::pair{1, 5}, {4, 3}, {3, 7}}) {
        const size_t n = st_pcurve_sample_parameters(2, 5, spans, degree).size();
        EXPECT_EQ(n, static_cast<size_t>(spans * (degree - 2) + 3));
        EXPECT_EQ(st_pcurve_sample_knots(2, 5, spans, degree).size(), n + degree + 1);
    }
    EXPECT_TRUE(st_pcurve_sample_parameters(0, 1, 0, 5).empty());
    EXPECT_TRUE(st_pcurve_sample_knots(0, 1, 3, 2).empty());
}

// Whole-curve sampling in its two parts: (K - 1) c (p - 2) + 3 parameters
// for K distinct knots and c pieces per span, knots matching them.
TEST_F(NurbsResampleTest, WholeCurveSampleParts)
{
    St_bspline_curve* cubic = MakeNurbs(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}},
                                        {0, 1, 3}, {4, 1, 4});
    for (const int c : {1, 2, 3}) {
        const std::vector<double> t = st_nurbs_curve_sample_parameters(cubic, 5, c);
        const std::vector<double> knots = st_nurbs_curve_sample_knots(cubic, 5, c);
        ASSERT_EQ(t.size(), static_cast<size_t>(2 * c * 3 + 3)) << c;
        EXPECT_EQ(knots.size(), t.size() + 6) << c;
        EXPECT_EQ(t.front(), 0.0);
        EXPECT_EQ(t.back(), 3.0);
        EXPECT_EQ(t[1], 1.0 / (c * 4) / 2);
    }
    std::vector<double> t, knots;
    int32_t degree = 0;
    ASSERT_EQ(st_nurbs_curve_sampling(cubic, 2, &t, &knots, &degree), 1);
    EXPECT_EQ(degree, 5);
    EXPECT_EQ(t, st_nurbs_curve_sample_parameters(cubic, 5, 2));
    EXPECT_EQ(knots, st_nurbs_curve_sample_knots(cubic, 5, 2));
    EXPECT_TRUE(st_nurbs_curve_sample_parameters(nullptr, 5, 1).empty());
    EXPECT_TRUE(st_nurbs_curve_sample_knots(cubic, 5, 0).empty());
    st_free_bspline_curve(cubic);
    EXPECT_EQ(Outstanding(), 0);
}

// A curve in a surface's parameters becomes a 78-point degree-5 curve on
// the surface: on the (2u, 2v, 0) patch a quadratic p-curve is reproduced
// exactly, at its own parameters.
TEST_F(NurbsResampleTest, ParameterSpaceCurveOntoItsSurface)
{
    St_bspline_surface* patch = MakePlanePatch();
    ASSERT_NE(patch, nullptr);
    St_bspline_curve* pcurve =
        MakeNurbs(2, {{0.1, 0.1, 0}, {0.9, 0.1, 0}, {0.9, 0.9, 0}}, {0.5, 2.5}, {3, 3});
    St_bspline_curve* space = st_pcurve_to_space_bspline(pcurve, patch);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->degree, 5);
    EXPECT_EQ(space->count, 78);
    EXPECT_EQ(space->knots[0], 0.5);
    EXPECT_EQ(space->knots[space->knot_count - 1], 2.5);
    for (const double t : {0.5, 0.9, 1.7, 2.5}) {
        St_coords uv, p;
        ASSERT_EQ(st_nurbs_curve_eval_point_derivative(pcurve, t, &uv, nullptr), 0);
        ASSERT_EQ(st_nurbs_curve_eval_point_derivative(space, t, &p, nullptr), 0);
        EXPECT_NEAR(p.x, 2 * uv.x, 1e-9) << t;
        EXPECT_NEAR(p.y, 2 * uv.y, 1e-9) << t;
        EXPECT_NEAR(p.z, 0, 1e-9) << t;
    }
    EXPECT_EQ(st_pcurve_to_space_bspline(pcurve, nullptr), nullptr);
    EXPECT_EQ(st_pcurve_to_space_bspline(nullptr, patch), nullptr);
    st_free_bspline_curve(space);
    st_free_bspline_curve(pcurve);
    st_free_bspline_surface(patch);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
