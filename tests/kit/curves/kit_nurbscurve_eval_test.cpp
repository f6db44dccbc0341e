#include <gtest/gtest.h>

#include <cmath>

#include "kit/curves/kit_nurbscurve.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;
using curve_test::Nurbs;

struct Expected {
    double t;
    Kit_pnt point;
    Kit_pnt derivative;
};

TEST(NurbsCurveEval, ClampedCubicMatchesHandValues)
{
    auto curve = curve_test::Cubic();
    // Exact values of the B-spline sums at these parameters.
    const Expected table[] = {
        {0.5, {113.0 / 96, 95.0 / 96, 25.0 / 96}, {29.0 / 16, -13.0 / 16, 13.0 / 16}},
        {1.0, {23.0 / 12, 5.0 / 12, 7.0 / 12}, {5.0 / 4, -1.0 / 4, 1.0 / 4}},
        {1.5, {2.5, 1.0, 17.0 / 32}, {9.0 / 8, 15.0 / 8, -3.0 / 16}},
        {2.7, {3379.0 / 800, 2677.0 / 4000, 1089.0 / 1000}, {177.0 / 80, -177.0 / 400, -1.59}},
    };
    for (const Expected& e : table) {
        Kit_pnt p, q;
        Kit_vec d;
        ASSERT_EQ(curve->EvaluatePoint(e.t, p), kitNoError);
        ASSERT_EQ(curve->EvaluatePointAndDerivative(e.t, q, d), kitNoError);
        EXPECT_TRUE(Near(p, e.point, 1e-12)) << e.t;
        EXPECT_TRUE(Near(q, e.point, 1e-12)) << e.t;
        EXPECT_TRUE(Near(d, e.derivative, 1e-12)) << e.t;
    }
}

TEST(NurbsCurveEval, ClampedEndsGiveEndControlPoints)
{
    auto curve = curve_test::Cubic();
    Kit_pnt p;
    ASSERT_EQ(curve->EvaluatePoint(0.9e-5, p), kitNoError);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    ASSERT_EQ(curve->EvaluatePoint(3.0, p), kitNoError);
    EXPECT_TRUE(Near(p, {5, 1, 0}, 0.0));
    Kit_vec d;
    ASSERT_EQ(curve->EvaluatePointAndDerivative(0.0, p, d), kitNoError);
    EXPECT_TRUE(Near(d, {3, 6, 0}, 1e-12));  // 3 (P1 - P0) / 1
}

TEST(NurbsCurveEval, OutOfRangeLeavesOutputs)
{
    auto curve = curve_test::Cubic();
    Kit_pnt p(7, 7, 7);
    Kit_vec d(8, 8, 8);
    EXPECT_EQ(curve->EvaluatePoint(3.1, p), kitErrorOutOfRange);
    EXPECT_EQ(curve->EvaluatePointAndDerivative(-0.1, p, d), kitErrorOutOfRange);
    EXPECT_EQ(curve->EvaluatePoint(std::nan(""), p), kitErrorOutOfRange);
    EXPECT_TRUE(Near(p, {7, 7, 7}, 0.0));
    EXPECT_TRUE(Near(d, {8, 8, 8}, 0.0));
}

TEST(NurbsCurveEval, DoubleKnotUsesLeftSpanForDerivative)
{
    // Quadratic with a knot of multiplicity 2 at 1: a corner at P2.
    auto curve =
        Nurbs(2, {0, 1, 2}, {3, 2, 3}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}});
    Kit_pnt p, q;
    Kit_vec d;
    ASSERT_EQ(curve->EvaluatePointAndDerivative(1.0, p, d), kitNoError);
    ASSERT_EQ(curve->EvaluatePoint(1.0, q), kitNoError);
    EXPECT_TRUE(Near(p, {2, 0, 0}, 1e-12));
    EXPECT_TRUE(Near(q, {2, 0, 0}, 1e-12));
    EXPECT_TRUE(Near(d, {2, 0, 0}, 1e-12));  // 2 (P2 - P1), from the left
}

TEST(NurbsCurveEval, UnclampedUniformCubic)
{
    auto curve = Nurbs(3, {0, 1, 2, 3, 4, 5, 6, 7}, {1, 1, 1, 1, 1, 1, 1, 1},
                       {{0, 0, 0}, {48, 0, 0}, {0, 48, 0}, {0, 0, 48}});
    // Uniform cubic basis at the middle of a span: 1/48, 23/48, 23/48, 1/48;
    // derivative -1/8, -5/8, 5/8, 1/8.
    Kit_pnt p, q;
    Kit_vec d;
    ASSERT_EQ(curve->EvaluatePoint(3.5, p), kitNoError);
    ASSERT_EQ(curve->EvaluatePointAndDerivative(3.5, q, d), kitNoError);
    EXPECT_TRUE(Near(p, {23, 23, 1}, 1e-12));
    EXPECT_TRUE(Near(q, {23, 23, 1}, 1e-12));
    EXPECT_TRUE(Near(d, {-30, 30, 6}, 1e-12));
}

TEST(NurbsCurveEval, UnclampedEndsWriteDerivativeAndCurvePoint)
{
    // Hat functions over 0..2 and 1..3: at the first knot the curve is at the
    // origin (not at P0) and leaves it along P0.
    auto curve = Nurbs(1, {0, 1, 2, 3}, {1, 1, 1, 1}, {{1, 1, 0}, {3, 0, 0}});
    Kit_pnt p(99, 99, 99);
    Kit_vec d(99, 99, 99);
    ASSERT_EQ(curve->EvaluatePointAndDerivative(0.0, p, d), kitNoError);
    EXPECT_TRUE(Near(p, {0, 0, 0}, 1e-12));
    EXPECT_TRUE(Near(d, {1, 1, 0}, 1e-12));
    ASSERT_EQ(curve->EvaluatePointAndDerivative(3.0, p, d), kitNoError);
    EXPECT_TRUE(Near(p, {0, 0, 0}, 1e-12));
    EXPECT_TRUE(Near(d, {-3, 0, 0}, 1e-12));
    ASSERT_EQ(curve->EvaluatePoint(3.0, p), kitNoError);
    EXPECT_TRUE(Near(p, {0, 0, 0}, 1e-12));
    ASSERT_EQ(curve->EvaluatePoint(1.5, p), kitNoError);
    EXPECT_TRUE(Near(p, {2, 0.5, 0}, 1e-12));
}

TEST(NurbsCurveEval, RationalQuarterCircleLiesOnCircle)
{
    auto curve = curve_test::QuarterCircle();
    ASSERT_TRUE(curve->IsRational());
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0;
        Kit_pnt p, q;
        Kit_vec d;
        ASSERT_EQ(curve->EvaluatePoint(t, p), kitNoError);
        ASSERT_EQ(curve->EvaluatePointAndDerivative(t, q, d), kitNoError);
        EXPECT_NEAR(p.Norm(), 1.0, 1e-12) << t;
        EXPECT_TRUE(Near(p, q, 1e-12));
        EXPECT_NEAR(d.Dot(q), 0.0, 1e-12) << t;  // tangent to the circle
    }
    Kit_pnt mid;
    curve->EvaluatePoint(0.5, mid);
    EXPECT_TRUE(Near(mid, {std::sqrt(0.5), std::sqrt(0.5), 0}, 1e-12));
    Kit_pnt p;
    Kit_vec d;
    curve->EvaluatePointAndDerivative(0.0, p, d);
    EXPECT_TRUE(Near(d, {0, 2 * 0.7071067811865476, 0}, 1e-12));
}

TEST(NurbsCurveEval, NthDerivatives)
{
    auto bezier = Nurbs(2, {0, 1}, {3, 3}, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    Kit_vec v;
    ASSERT_EQ(bezier->EvaluateNthDerivative(0.3, 2, v), kitNoError);
    EXPECT_TRUE(Near(v, {0, -8, 0}, 1e-12));
    ASSERT_EQ(bezier->EvaluateNthDerivative(0.5, 1, v), kitNoError);
    EXPECT_TRUE(Near(v, {2, 0, 0}, 1e-12));
    ASSERT_EQ(bezier->EvaluateNthDerivative(0.5, 0, v), kitNoError);
    EXPECT_TRUE(Near(v, {1, 1, 0}, 1e-12));
    ASSERT_EQ(bezier->EvaluateNthDerivative(0.5, 3, v), kitNoError);
    EXPECT_TRUE(Near(v, {0, 0, 0}, 0.0));

    auto circle = curve_test::QuarterCircle();
    for (double t : {0.1, 0.6}) {
        Kit_pnt p;
        Kit_vec d, first, second, zero;
        circle->EvaluatePointAndDerivative(t, p, d);
        ASSERT_EQ(circle->EvaluateNthDerivative(t, 0, zero), kitNoError);
        ASSERT_EQ(circle->EvaluateNthDerivative(t, 1, first), kitNoError);
        ASSERT_EQ(circle->EvaluateNthDerivative(t, 2, second), kitNoError);
        EXPECT_TRUE(Near(zero, p, 1e-12));
        EXPECT_TRUE(Near(first, d, 1e-12));
        // On a circle, p . p'' = -|p'|^2.
        EXPECT_NEAR(p.Dot(second), -first.SquareNorm(), 1e-10);
    }
    EXPECT_EQ(circle->EvaluateNthDerivative(0.5, 3, v), kitErrorNotYetImplemented);
    EXPECT_TRUE(Near(v, {0, 0, 0}, 0.0));

    auto unclamped = Nurbs(1, {0, 1, 2, 3}, {1, 1, 1, 1}, {{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(unclamped->EvaluateNthDerivative(1.5, 1, v), kitErrorNotYetImplemented);
}

TEST(NurbsCurveEval, InvertPointConvergesOrFails)
{
    auto curve = curve_test::Cubic();
    for (double t0 : {0.3, 1.2, 2.9}) {
        Kit_pnt p;
        curve->EvaluatePoint(t0, p);
        double t = -1;
        EXPECT_EQ(curve->InvertPoint(p, t), kitNoError) << t0;
        EXPECT_NEAR(t, t0, 1e-6);
    }
    // A point well off the curve: the foot is found but the point is not on it.
    double t = -1;
    EXPECT_EQ(curve->InvertPoint({2.5, 10, 0}, t), kitErrorCannotCompute);
    EXPECT_GE(t, 0.0);
    EXPECT_LE(t, 3.0);
    // The curve's own end point inverts to the end, never past it.
    EXPECT_EQ(curve->InvertPoint({5, 1, 0}, t), kitNoError);
    EXPECT_NEAR(t, 3.0, 1e-9);
    EXPECT_EQ(curve->InvertPoint({0, 0, 0}, t), kitNoError);
    EXPECT_NEAR(t, 0.0, 1e-9);

    auto circle = curve_test::QuarterCircle();
    Kit_pnt p;
    circle->EvaluatePoint(0.37, p);
    EXPECT_EQ(circle->InvertPoint(p, t), kitNoError);
    EXPECT_NEAR(t, 0.37, 1e-6);
    EXPECT_EQ(circle->InvertPoint(p * 2.0, t), kitErrorCannotCompute);
}

}  // namespace
