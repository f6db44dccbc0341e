/*
 * Tests the evaluation of NURBS curves: points, first and higher derivatives, and the way back
 * from a point to its parameter. Expected values are worked out by hand, follow from geometry,
 * such as the tangent of a circle being square to its radius, or come from FullSum, which adds up
 * the basis functions without looking for a span. Build turns the rows of a case table into
 * curves, and one test compares both evaluations at the knots and inside the spans. Clamped and
 * unclamped curves differ at their ends and at inner knots, and several cases pin that down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/curves/kit_bspline_core.h"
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
    // The point is computed by two separate calls, and both have to meet the same row. t = 1 is an
    // inner knot, where a wrong choice of span would show.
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
    // A parameter this close to the start is taken as the start itself. Otherwise the start slope
    // (3, 6, 0) checked below would put x at about 2.7e-5, and the exact comparison with 0.0 would
    // fail.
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
    // The outputs start with recognisable values, so a call that writes to them before it refuses
    // the parameter is caught.
    Kit_pnt p(7, 7, 7);
    Kit_vec d(8, 8, 8);
    EXPECT_EQ(curve->EvaluatePoint(3.1, p), kitErrorOutOfRange);
    EXPECT_EQ(curve->EvaluatePointAndDerivative(-0.1, p, d), kitErrorOutOfRange);
    // A NaN is neither below the start nor above the end, so a range check made of those two
    // comparisons would miss it. It must be refused like the others.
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
    // The slopes on the two sides differ: 2 (P2 - P1) = (2, 0, 0) on the left and 2 (P3 - P2) =
    // (0, 2, 0) on the right. The position is the same from both sides, so the two evaluators must
    // agree on it.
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
    // Eight single knots of degree 3 leave four points, and all four act together just between the
    // knots 3 and 4, hence 3.5. The coordinate 48 cancels the denominators: x is 48 * 23/48 = 23
    // and its slope 48 * -5/8 = -30.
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
    // Neither end may leave these values in place: an unclamped end is a regular parameter with a
    // point and a slope of its own.
    Kit_pnt p(99, 99, 99);
    Kit_vec d(99, 99, 99);
    ASSERT_EQ(curve->EvaluatePointAndDerivative(0.0, p, d), kitNoError);
    EXPECT_TRUE(Near(p, {0, 0, 0}, 1e-12));
    EXPECT_TRUE(Near(d, {1, 1, 0}, 1e-12));
    // The second hat falls to zero over 2 .. 3, so at the last knot the curve is back at the
    // origin, with the slope -P1 = (-3, 0, 0).
    ASSERT_EQ(curve->EvaluatePointAndDerivative(3.0, p, d), kitNoError);
    EXPECT_TRUE(Near(p, {0, 0, 0}, 1e-12));
    EXPECT_TRUE(Near(d, {-3, 0, 0}, 1e-12));
    ASSERT_EQ(curve->EvaluatePoint(3.0, p), kitNoError);
    EXPECT_TRUE(Near(p, {0, 0, 0}, 1e-12));
    // Half way between the two peaks both hats are 0.5, which gives 0.5 (1, 1, 0) + 0.5 (3, 0, 0)
    // = (2, 0.5, 0).
    ASSERT_EQ(curve->EvaluatePoint(1.5, p), kitNoError);
    EXPECT_TRUE(Near(p, {2, 0.5, 0}, 1e-12));
}

// The curve's sums over every control point with every basis function: the
// plain evaluation that the span-by-span one must reproduce.
bool FullSum(Kit_NurbsCurve& c, double t, Kit_pnt& point, Kit_vec& derivative)
{
    const std::vector<double> U = c.ExpandedKnots();
    const int n = c.GetNumPoints();
    const int p = c.GetDegree();
    // N takes the n functions of degree p and lower those of degree p - 1 on the same knots. There
    // is one more of the latter, because the derivative of function i needs the lower functions i
    // and i + 1.
    std::vector<double> N(n), lower(n + 1);
    if (!Kit_FullBasis(U.data(), static_cast<int>(U.size()), p, t, N.data(), lower.data())) {
        return false;
    }
    Kit_pnt a, da;
    double w = 0.0, dw = 0.0;
    for (int i = 0; i < n; ++i) {
        const double wi = c.GetWeight(i);
        const Kit_pnt& P = c.GetControlPoints()[i];
        double d = 0.0;
        // The two terms of the standard derivative formula. Where repeated knots make a
        // denominator zero, the lower function has no support and its term counts as zero;
        // dividing would give 0/0.
        if (U[i + p] != U[i]) d += p * lower[i] / (U[i + p] - U[i]);
        if (U[i + p + 1] != U[i + 1]) d -= p * lower[i + 1] / (U[i + p + 1] - U[i + 1]);
        // Weighted points and weights are summed separately, each with its derivative, because the
        // division is valid on the totals and not term by term.
        a += P * (N[i] * wi);
        w += N[i] * wi;
        da += P * (d * wi);
        dw += d * wi;
    }
    // Without weights the sums are already the result, and zero is a valid point, as at the ends
    // of an unclamped curve. This return therefore has to come before the check of w.
    if (!c.IsRational()) {
        point = a;
        derivative = Kit_vec(da.x, da.y, da.z);
        return true;
    }
    // Outside every span's support (the first knot of an unclamped vector).
    if (w == 0.0) return false;
    point = a / w;
    // Quotient rule: (a / w)' = (a' w - a w') / w^2.
    const Kit_pnt q = (da * w - a * dw) / (w * w);
    derivative = Kit_vec(q.x, q.y, q.z);
    return true;
}

// One curve for the comparison. knots holds distinct values and multiplicities says how often each
// one counts, so the two lists must have the same length. Control points and weights come from
// Build.
struct CurveCase {
    const char* name;
    int degree;
    std::vector<double> knots;
    std::vector<int> multiplicities;
    bool rational;
    bool periodic;
};

Kit_SmartPtr<Kit_NurbsCurve> Build(const CurveCase& c)
{
    int sum = 0;
    for (int m : c.multiplicities) sum += m;
    // The number of control points follows from the knots. For the clamped linear case, 2 + 1 + 1
    // + 2 = 6 knots less the degree 1 and less 1 leave 4 points.
    const int n = sum - c.degree - 1;
    Kit_tab<double> knots, weights;
    Kit_tab<std::uint8_t> mults;
    Kit_tab<Kit_pnt> points;
    for (double k : c.knots) knots.push_back(k);
    for (int m : c.multiplicities) mults.push_back(static_cast<std::uint8_t>(m));
    for (int i = 0; i < n; ++i) {
        // Scattered, so that no two functions may be swapped unnoticed.
        points.push_back(Kit_pnt(std::sin(1.3 * i) * 7, std::cos(0.7 * i) * 5 + i, 0.25 * i * i));
        // (i * 5) % 4 runs through 0, 1, 2, 3, so the weights repeat 0.5, 0.87, 1.24 and 1.61.
        // They are positive, so the weight sum in FullSum vanishes only where no basis function is
        // active. With no weights in the list the curve is non-rational.
        if (c.rational) weights.push_back(0.5 + 0.37 * ((i * 5) % 4));
    }
    Kit_SmartPtr<Kit_NurbsCurve> curve =
        Kit_NurbsCurve::create(c.degree, knots, mults, points, weights);
    if (curve && c.periodic) curve->SetPeriodicFlag(1);
    return curve;
}

TEST(NurbsCurveEval, SpanEvaluationMatchesTheFullBasisSums)
{
    const std::vector<CurveCase> cases = {
        {"clamped linear", 1, {0, 1, 2, 3}, {2, 1, 1, 2}, false, false},
        {"clamped quadratic, double and triple inner knots",
         2,
         {0, 1, 2, 3, 4},
         {3, 2, 3, 1, 3},
         false,
         false},
        {"clamped cubic", 3, {0, 1, 2, 3, 4}, {4, 1, 1, 1, 4}, false, false},
        {"rational clamped quadratic", 2, {0, 1, 2, 3}, {3, 1, 1, 3}, true, false},
        {"uniform unclamped cubic",
         3,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         false,
         false},
        {"periodic quartic",
         4,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         false,
         true},
        {"rational unclamped cubic with a double knot",
         3,
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {1, 1, 1, 2, 1, 1, 1, 1, 1},
         true,
         false},
        {"quartic clamped at the start only", 4, {0, 1, 2, 3, 4}, {5, 1, 1, 1, 2}, false, false},
        {"rational non-uniform quintic", 5, {0, 0.1, 0.35, 1.7, 2}, {6, 1, 2, 1, 6}, true, false},
    };
    for (const CurveCase& c : cases) {
        Kit_SmartPtr<Kit_NurbsCurve> curve = Build(c);
        ASSERT_TRUE(curve) << c.name;
        ASSERT_EQ(curve->IsRational(), c.rational) << c.name;
        const bool clamped = curve->IsClamped();
        std::vector<double> ts;
        // Takes each knot and two parameters inside each span. The second lies off centre, because
        // in the middle of a uniform span mirrored basis functions have equal values and a swap
        // would not show.
        for (std::size_t i = 0; i < c.knots.size(); ++i) {
            ts.push_back(c.knots[i]);
            if (i + 1 < c.knots.size()) {
                ts.push_back((c.knots[i] + c.knots[i + 1]) / 2);
                ts.push_back(c.knots[i] + (c.knots[i + 1] - c.knots[i]) * 0.3);
            }
        }
        for (double t : ts) {
            const std::string where = std::string(c.name) + " t=" + std::to_string(t);
            Kit_pnt expected;
            Kit_vec slope;
            Kit_pnt p, q;
            Kit_vec d;
            // Where the sums give no value, as at the first knot of the rational unclamped cubic,
            // the evaluation has to report an error as well.
            if (!FullSum(*curve, t, expected, slope)) {
                EXPECT_NE(curve->EvaluatePoint(t, p), kitNoError) << where;
                continue;
            }
            ASSERT_EQ(curve->EvaluatePoint(t, p), kitNoError) << where;
            ASSERT_EQ(curve->EvaluatePointAndDerivative(t, q, d), kitNoError) << where;
            // This check has no exception, unlike the ones below. At the triple knot of the
            // quadratic the curve may jump, and there EvaluatePoint has to take the same side as
            // the sums.
            EXPECT_TRUE(Near(p, expected, 1e-12)) << where;
            // A clamped curve takes the span that ends at an inner knot, the
            // sums the one that starts there: they agree where the curve is
            // continuous (points) or smooth (slopes).
            const auto knot = std::find(c.knots.begin(), c.knots.end(), t);
            // 0 means that t is not an inner knot, so slopes are still compared at both ends of
            // the curve. The exact search works because ts holds copies of the knots. At the
            // triple knot of the quadratic, 3 > 2 drops the check of q.
            const int multiplicity =
                knot == c.knots.end() || knot == c.knots.begin() || knot + 1 == c.knots.end()
                    ? 0
                    : c.multiplicities[knot - c.knots.begin()];
            if (!clamped || multiplicity <= c.degree) {
                EXPECT_TRUE(Near(q, expected, 1e-12)) << where;
            }
            if (!clamped || multiplicity == 0) {
                // The tolerance is wider than for points and grows with the slope, because
                // dividing by short knot spans, such as the quintic's first one of 0.1, enlarges
                // rounding errors.
                EXPECT_TRUE(Near(d, slope, 1e-10 * (1 + slope.Norm()))) << where;
            }
        }
    }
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
    // The parameter is not the angle. The speed at the start is 2 * 0.7071 = 1.414, while an even
    // run along the quarter over 0 .. 1 would have pi / 2 = 1.571 throughout.
    EXPECT_TRUE(Near(d, {0, 2 * 0.7071067811865476, 0}, 1e-12));
}

TEST(NurbsCurveEval, NthDerivatives)
{
    auto bezier = Nurbs(2, {0, 1}, {3, 3}, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    Kit_vec v;
    // The second derivative of a quadratic Bezier curve is the same for each t: 2 (P0 - 2 P1 + P2)
    // = 2 (0, -4, 0) = (0, -8, 0).
    ASSERT_EQ(bezier->EvaluateNthDerivative(0.3, 2, v), kitNoError);
    EXPECT_TRUE(Near(v, {0, -8, 0}, 1e-12));
    ASSERT_EQ(bezier->EvaluateNthDerivative(0.5, 1, v), kitNoError);
    EXPECT_TRUE(Near(v, {2, 0, 0}, 1e-12));
    // Order 0 is the point itself, returned as a vector: half of P1 plus a quarter of P0 and of P2
    // gives (1, 1, 0).
    ASSERT_EQ(bezier->EvaluateNthDerivative(0.5, 0, v), kitNoError);
    EXPECT_TRUE(Near(v, {1, 1, 0}, 1e-12));
    // Above the degree a polynomial has the derivative zero, which counts as a result and not as
    // an error. The same order on the rational circle below is refused.
    ASSERT_EQ(bezier->EvaluateNthDerivative(0.5, 3, v), kitNoError);
    EXPECT_TRUE(Near(v, {0, 0, 0}, 0.0));

    auto circle = curve_test::QuarterCircle();
    for (double t : {0.1, 0.6}) {
        Kit_pnt p;
        Kit_vec d, first, second, zero;
        circle->EvaluatePointAndDerivative(t, p, d);
        ASSERT_EQ(circle->EvaluateNthDerivative(t, 0, zero), kitNoError);
        ASSERT_EQ(circle->EvaluateNthDerivative(t, 1, first), kitNoError);
        // There is no second evaluator to compare this with, so the circle itself serves as the
        // check. p . p' = 0 holds along the arc, and its derivative is |p'|^2 + p . p'' = 0.
        ASSERT_EQ(circle->EvaluateNthDerivative(t, 2, second), kitNoError);
        EXPECT_TRUE(Near(zero, p, 1e-12));
        EXPECT_TRUE(Near(first, d, 1e-12));
        // On a circle, p . p'' = -|p'|^2.
        EXPECT_NEAR(p.Dot(second), -first.SquareNorm(), 1e-10);
    }
    EXPECT_EQ(circle->EvaluateNthDerivative(0.5, 3, v), kitErrorNotYetImplemented);
    EXPECT_TRUE(Near(v, {0, 0, 0}, 0.0));

    auto unclamped = Nurbs(1, {0, 1, 2, 3}, {1, 1, 1, 1}, {{0, 0, 0}, {1, 0, 0}});
    // Unclamped knots are refused here even for the first derivative, although
    // EvaluatePointAndDerivative gives one for the same kind of curve.
    EXPECT_EQ(unclamped->EvaluateNthDerivative(1.5, 1, v), kitErrorNotYetImplemented);
}

TEST(NurbsCurveEval, InvertPointConvergesOrFails)
{
    auto curve = curve_test::Cubic();
    for (double t0 : {0.3, 1.2, 2.9}) {
        Kit_pnt p;
        curve->EvaluatePoint(t0, p);
        // Starts outside the domain 0 .. 3, so a result that was not written cannot pass.
        double t = -1;
        EXPECT_EQ(curve->InvertPoint(p, t), kitNoError) << t0;
        EXPECT_NEAR(t, t0, 1e-6);
    }
    // A point well off the curve: the point where Newton settles, nearer
    // than its neighbours on the curve; no distance test (the caller
    // compares the distance when it needs the point on the curve).
    double t = -1;
    const Kit_pnt off(2.5, 10, 0);
    EXPECT_EQ(curve->InvertPoint(off, t), kitNoError);
    EXPECT_GE(t, 0.0);
    EXPECT_LE(t, 3.0);
    Kit_pnt foot;
    curve->EvaluatePoint(t, foot);
    // The neighbours are held inside 0 .. 3 because EvaluatePoint refuses parameters beyond the
    // ends. If the foot is an end point, one neighbour is the foot itself, and the 1e-9 below
    // leaves room for rounding.
    for (double s : {std::max(0.0, t - 0.01), std::min(3.0, t + 0.01)}) {
        Kit_pnt q;
        curve->EvaluatePoint(s, q);
        EXPECT_LE((off - foot).Norm(), (off - q).Norm() + 1e-9) << s;
    }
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
    // A tolerant vertex 0.003 off the arc: the parameter of its foot.
    EXPECT_EQ(circle->InvertPoint(p * 1.003, t), kitNoError);
    // The circle is centred on the origin, so scaling p moves it along its own normal, and the
    // nearest point on the arc keeps the parameter 0.37.
    EXPECT_NEAR(t, 0.37, 1e-6);
    // Twice as far from the centre, Newton's steps overshoot and never
    // settle: no convergence.
    EXPECT_EQ(circle->InvertPoint(p * 2.0, t), kitErrorCannotCompute);
}

}  // namespace
