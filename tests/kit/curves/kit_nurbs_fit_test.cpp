#include "kit/curves/kit_nurbs_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;
using curve_test::Nurbs;
constexpr double kPi = std::numbers::pi;

std::vector<double> Values(const Kit_tab<double>& table)
{
    return std::vector<double>(table.begin(), table.end());
}

void ExpectValues(const Kit_tab<double>& table, const std::vector<double>& expected)
{
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(table[i], expected[i], 1e-14) << i;
}

TEST(NurbsFit, SampleParametersAndKnots)
{
    Kit_tab<double> parameters, knots;
    Kit_AppendSampleParameters(1, 0, 3, 1, parameters);
    Kit_AppendSegmentKnots(1, 0, 3, 1, knots);
    ExpectValues(parameters, {0, 0.5, 1, 2, 2.5, 3});
    ExpectValues(knots, {0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3});

    parameters.clear();
    knots.clear();
    Kit_AppendSampleParameters(2, 0, 2, 1, parameters);
    Kit_AppendSegmentKnots(2, 0, 2, 1, knots);
    ExpectValues(parameters, {0, 1.0 / 6, 1.0 / 3, 2.0 / 3, 1, 4.0 / 3, 5.0 / 3, 11.0 / 6, 2});
    ExpectValues(knots, {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2});
}

TEST(NurbsFit, CircleOfRadiusFiftyWithinTolerance)
{
    auto circle = Kit_Ellipse::createCircle({10, -5, 2}, {0, 0, 1}, {1, 0, 0}, 50);
    auto nurbs = circle->ToNurbs();
    ASSERT_TRUE(nurbs);
    EXPECT_EQ(nurbs->GetDegree(), 5);
    EXPECT_EQ(nurbs->GetNumPoints(), 27);
    double t0 = 0, t1 = 0;
    nurbs->GetDomain(t0, t1);
    EXPECT_NEAR(t0, 0, 1e-15);
    EXPECT_NEAR(t1, 2 * kPi, 1e-12);
    double worst = 0.0;
    for (int i = 0; i <= 1000; ++i) {
        const double t = 2 * kPi * i / 1000;
        Kit_pnt p, q;
        ASSERT_EQ(nurbs->EvaluatePoint(t, p), kitNoError);
        circle->EvaluatePoint(t, q);
        worst = std::max(worst, (p - q).Norm());
    }
    // Interpolation error of the quintic fit, well under a micrometre.
    EXPECT_LT(worst, 1e-4);
    EXPECT_TRUE(Kit_NurbsCurveControlPointsValid(*nurbs));
}

TEST(NurbsFit, NegativeScaleIsReparametrisedIncreasing)
{
    auto line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_vec(1, 2, 0));
    Kit_tab<double> parameters, knots;
    Kit_AppendSampleParameters(1, 1, 3, -1, parameters);
    Kit_AppendSegmentKnots(1, 1, 3, -1, knots);
    EXPECT_EQ(parameters[0], -1.0);
    EXPECT_EQ(knots[11], -3.0);
    auto nurbs = Kit_NurbsInterpolateCurve(*line, parameters, knots);
    ASSERT_TRUE(nurbs);
    double t0 = 0, t1 = 0;
    nurbs->GetDomain(t0, t1);
    EXPECT_EQ(t0, -3.0);
    EXPECT_EQ(t1, -1.0);
    // The samples are the line's points at the scaled parameters, met in the
    // opposite order on the increasing knots: s on the fit is -s - 4 on the line.
    EXPECT_TRUE(Near(nurbs->GetStartPoint(), {-1, -2, 0}, 1e-12));
    EXPECT_TRUE(Near(nurbs->GetEndPoint(), {-3, -6, 0}, 1e-12));
    Kit_pnt p;
    nurbs->EvaluatePoint(-1.5, p);
    EXPECT_TRUE(Near(p, {-2.5, -5, 0}, 1e-12));
}

TEST(NurbsFit, SingularBasisGivesNoCurveAndNoNaN)
{
    // All samples at one parameter: the basis matrix has equal rows.
    Kit_tab<double> parameters, knots;
    for (int i = 0; i < 6; ++i) parameters.push_back(0.5);
    Kit_AppendSegmentKnots(1, 0, 1, 1, knots);
    Kit_matrix inverse(2, 2);
    inverse.at(0, 0) = 42;
    Kit_ErrorStatus status = kitNoError;
    Kit_NurbsBasisMatrix(6, 5, parameters, knots, inverse, status);
    EXPECT_EQ(status, kitErrorCannotCompute);
    EXPECT_EQ(inverse.at(0, 0), 42.0);
    auto line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0));
    EXPECT_FALSE(Kit_NurbsInterpolateCurve(*line, parameters, knots));
}

TEST(NurbsFit, BasisMatrixInvertsTheSampling)
{
    Kit_tab<double> parameters, knots;
    Kit_AppendSampleParameters(2, 0, 1, 1, parameters);
    Kit_AppendSegmentKnots(2, 0, 1, 1, knots);
    Kit_matrix inverse(1, 1);
    Kit_ErrorStatus status = kitErrorUnspecified;
    Kit_NurbsBasisMatrix(9, 5, parameters, knots, inverse, status);
    ASSERT_EQ(status, kitNoError);
    // Fitting a quintic's own samples gives back its control points.
    Kit_tab<Kit_pnt> samples;
    auto source = Kit_NurbsCurve::createFromData(5, knots,
                                                 curve_test::Tab<Kit_pnt>({{0, 0, 0},
                                                                           {1, 2, 0},
                                                                           {2, -1, 0},
                                                                           {3, 0, 1},
                                                                           {4, 4, 0},
                                                                           {5, 0, 0},
                                                                           {6, 1, 1},
                                                                           {7, 0, 0},
                                                                           {8, 2, 0}}),
                                                 Kit_tab<double>());
    ASSERT_TRUE(source);
    ASSERT_EQ(Kit_NurbsSampleCurve(*source, 2, parameters, samples), kitNoError);
    EXPECT_EQ(samples.size(), 9u);
    auto fitted = Kit_NurbsFitPoints(samples, 9, 5, knots, inverse);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->GetNumKnots(), 3);
    EXPECT_EQ(fitted->GetMultiplicity(1), 3);
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(Near(fitted->ControlPoint(i), source->ControlPoint(i), 1e-9)) << i;
    }
    EXPECT_FALSE(Kit_NurbsFitPoints(samples, 9, 2, knots, inverse));
}

TEST(NurbsFit, SampleCurveAt)
{
    Kit_tab<Kit_pnt> samples;
    Kit_tab<double> parameters = curve_test::Tab({0.0, 0.5});
    EXPECT_EQ(Kit_SampleCurveAt(Kit_SmartPtr<Kit_Curve>(), parameters, samples),
              kitErrorNullPointer);
    Kit_SmartPtr<Kit_Curve> line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(2, 0, 0));
    ASSERT_EQ(Kit_SampleCurveAt(line, parameters, samples), kitNoError);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_TRUE(Near(samples[1], {1, 0, 0}, 0.0));
}

TEST(NurbsFit, PointValidity)
{
    EXPECT_TRUE(Kit_PointIsValid({1e50, -1e50, 0}));
    EXPECT_FALSE(Kit_PointIsValid({2e50, 0, 0}));
    EXPECT_FALSE(Kit_PointIsValid({0, -1e51, 0}));
    EXPECT_FALSE(Kit_PointIsValid({0, 0, std::numeric_limits<double>::quiet_NaN()}));
    EXPECT_FALSE(Kit_PointIsValid({std::numeric_limits<double>::infinity(), 0, 0}));
    auto curve = curve_test::Cubic();
    auto polyline = curve->GetPolyline(0, 0.1);
    EXPECT_TRUE(Kit_NurbsCurveControlPointsValid(*curve));
    curve->ControlPoint(2).x = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(Kit_NurbsCurveControlPointsValid(*curve));
}

TEST(NurbsFit, MergeCloseEndKnots)
{
    // Knots 0, 1e-5, 1, 2: the first span is too short and goes.
    auto original = Nurbs(3, {0, 1e-5, 1, 2}, {4, 1, 1, 4},
                          {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}});
    original->GetRecord()->info = Kit_Info::create();
    original->info()->SetLayer(6);
    original->SetSourceCurveType(112);
    Kit_SmartPtr<Kit_NurbsCurve> curve = original;
    Kit_NurbsCurveMergeCloseEndKnots(curve, 1e-4);
    ASSERT_TRUE(curve);
    EXPECT_NE(curve.get(), original.get());
    EXPECT_EQ(curve->GetNumKnots(), 3);
    EXPECT_EQ(curve->GetNumPoints(), 5);
    EXPECT_NEAR(curve->GetKnotValue(0), 0, 1e-15);
    EXPECT_TRUE(Near(curve->GetStartPoint(), {0, 0, 0}, 1e-15));
    EXPECT_TRUE(Near(curve->GetEndPoint(), {4, 0, 0}, 1e-15));
    EXPECT_EQ(curve->GetSourceCurveType(), 112);
    ASSERT_TRUE(curve->info());
    EXPECT_EQ(curve->info()->GetLayer(), 6);
    // The caller's original curve is left as it was.
    EXPECT_EQ(original->GetNumKnots(), 4);

    // The last span, likewise.
    Kit_SmartPtr<Kit_NurbsCurve> tail =
        Nurbs(2, {0, 1, 2 - 1e-6, 2}, {3, 1, 1, 3},
              {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}});
    Kit_NurbsCurveMergeCloseEndKnots(tail, 1e-5);
    EXPECT_EQ(tail->GetNumKnots(), 3);
    EXPECT_EQ(tail->GetNumPoints(), 4);
    EXPECT_TRUE(Near(tail->GetEndPoint(), {4, 0, 0}, 0.0));

    // Rational curves are left alone.
    Kit_SmartPtr<Kit_NurbsCurve> circle = curve_test::QuarterCircle();
    Kit_NurbsCurve* before = circle.get();
    Kit_NurbsCurveMergeCloseEndKnots(circle, 10.0);
    EXPECT_EQ(circle.get(), before);
}

TEST(NurbsFit, RefitLayouts)
{
    Kit_tab<double> parameters, knots;
    int degree = 0;
    EXPECT_EQ(
        Kit_NurbsCurveRefitLayout(Kit_SmartPtr<Kit_NurbsCurve>(), 1, parameters, knots, degree),
        kitErrorNullPointer);
    auto cubic = Nurbs(3, {0, 1}, {4, 4}, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
    ASSERT_EQ(Kit_NurbsCurveRefitLayout(cubic, 1, parameters, knots, degree), kitNoError);
    EXPECT_EQ(degree, 5);
    ExpectValues(parameters, {0, 0.125, 0.25, 0.5, 0.75, 1});
    ExpectValues(knots, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1});

    auto line = Nurbs(1, {0, 1}, {2, 2}, {{0, 0, 0}, {1, 0, 0}});
    ASSERT_EQ(Kit_NurbsCurveRefitLayout(line, 3, parameters, knots, degree), kitNoError);
    EXPECT_EQ(degree, 1);
    ExpectValues(parameters, {0, 1});
    ExpectValues(knots, {0, 0, 1, 1});

    // Two spans, two segments each: as many samples as control points.
    auto twoSpans = Nurbs(2, {0, 1, 2}, {3, 1, 3}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    ASSERT_EQ(Kit_NurbsCurveRefitLayout(twoSpans, 2, parameters, knots, degree), kitNoError);
    EXPECT_EQ(degree, 5);
    EXPECT_EQ(parameters.size(), 3u + 2 * 2 * 3);
    EXPECT_EQ(knots.size() - degree - 1, parameters.size());
    EXPECT_EQ(Values(knots)[6], 0.5);
    auto refit = Kit_NurbsInterpolateCurve(*twoSpans, parameters, knots);
    ASSERT_TRUE(refit);
    for (double t : parameters) {
        Kit_pnt a, b;
        twoSpans->EvaluatePoint(t, a);
        refit->EvaluatePoint(t, b);
        EXPECT_TRUE(Near(a, b, 1e-9)) << t;
    }
}

}  // namespace
