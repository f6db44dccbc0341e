/*
 * Checks that editing the knots of a NURBS curve leaves its shape alone: inserting, refining,
 * restricting, raising the degree and joining. The shape tests keep an untouched original, edit a
 * copy, compare knots, multiplicities and point counts with worked results, then evaluate both
 * curves at the same parameters. The refusal tests look for an error status or a null result, and
 * several also confirm that the curve's data did not change. The shared cubic has degree 3, knots
 * 0, 1, 2, 3 and six points; the quarter circle is rational, so it brings the weights into play.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;
using curve_test::Nurbs;

// Same points over the parameter range [a, b] of both curves.
void ExpectSameShape(Kit_NurbsCurve& a, Kit_NurbsCurve& b, double t0, double t1)
{
    // Takes 31 evenly spaced samples, both ends included. A failed ASSERT leaves only this helper,
    // so the calling test carries on after it.
    for (int i = 0; i <= 30; ++i) {
        const double t = t0 + (t1 - t0) * i / 30.0;
        Kit_pnt pa, pb;
        ASSERT_EQ(a.EvaluatePoint(t, pa), kitNoError) << t;
        ASSERT_EQ(b.EvaluatePoint(t, pb), kitNoError) << t;
        EXPECT_TRUE(Near(pa, pb, 1e-10)) << t;
    }
}

// A curve holds a distinct knot once, with its multiplicity beside it. The multiplicities must add
// up to points + degree + 1; for the shared cubic that is 4 + 1 + 1 + 4 = 10 = 6 + 3 + 1.
std::vector<int> Multiplicities(const Kit_NurbsCurve& c)
{
    std::vector<int> m;
    for (int i = 0; i < c.GetNumKnots(); ++i) m.push_back(c.GetMultiplicity(i));
    return m;
}

// The tests compare these vectors with exact equality, so a knot that drifts by rounding counts as
// a failure.
std::vector<double> Knots(const Kit_NurbsCurve& c)
{
    std::vector<double> k;
    for (int i = 0; i < c.GetNumKnots(); ++i) k.push_back(c.GetKnotValue(i));
    return k;
}

TEST(NurbsCurveKnots, InsertKnotKeepsShape)
{
    auto original = curve_test::Cubic();
    auto curve = Kit_NurbsCurve::createCopy(*original);
    ASSERT_EQ(curve->InsertKnot(0.5, 2), kitNoError);
    // Inserting a knot twice adds two control points, 6 + 2 = 8, and the multiplicities now sum to
    // 12 = 8 + 3 + 1.
    EXPECT_EQ(curve->GetNumPoints(), 8);
    EXPECT_EQ(Knots(*curve), (std::vector<double>{0, 0.5, 1, 2, 3}));
    EXPECT_EQ(Multiplicities(*curve), (std::vector<int>{4, 2, 1, 1, 4}));
    ExpectSameShape(*original, *curve, 0, 3);

    auto circle = curve_test::QuarterCircle();
    auto refined = Kit_NurbsCurve::createCopy(*circle);
    // On a rational curve the weights have to be refined along with the points, or the arc would
    // bulge between the samples' true positions.
    ASSERT_EQ(refined->InsertKnot(0.3, 1), kitNoError);
    ASSERT_EQ(refined->InsertKnot(0.7, 2), kitNoError);
    EXPECT_TRUE(refined->IsRational());
    ExpectSameShape(*circle, *refined, 0, 1);
}

TEST(NurbsCurveKnots, InsertKnotSnapsAndRefuses)
{
    auto curve = curve_test::Cubic();
    // A value this close to knot 1 is taken as knot 1 itself: its multiplicity goes from 1 to 2,
    // and no second knot appears 5e-9 away.
    ASSERT_EQ(curve->InsertKnot(1.0 + 5e-9, 1), kitNoError);
    EXPECT_EQ(Knots(*curve), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(Multiplicities(*curve), (std::vector<int>{4, 2, 1, 4}));

    struct Refusal {
        double t;
        int count;
    };
    // Covers both end knots, values outside the domain, and counts that would lift a multiplicity
    // above degree 3: five at the new knot 1.5, and three more at knot 1, which already has two
    // from the insertion above.
    for (const Refusal& r : {Refusal{0.0, 1}, Refusal{3.0, 1}, Refusal{-0.5, 1}, Refusal{3.5, 1},
                             Refusal{1.5, 5}, Refusal{1.0, 3}}) {
        // The same curve serves all the rounds, so the snapshot is taken anew before the call that
        // must leave it unchanged.
        auto before = Kit_NurbsCurve::createCopy(*curve);
        EXPECT_EQ(curve->InsertKnot(r.t, r.count), kitErrorCannotCompute) << r.t;
        EXPECT_EQ(Knots(*curve), Knots(*before));
        EXPECT_EQ(Multiplicities(*curve), Multiplicities(*before));
    }
}

// Refining with many values at once gives what inserting them one by one
// gives, for plain and rational curves, at new and at existing knots.
TEST(NurbsCurveKnots, RefineKnotsMatchesInsertingOneByOne)
{
    struct Case {
        const char* name;
        Kit_SmartPtr<Kit_NurbsCurve> curve;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"cubic, new knots", curve_test::Cubic(), {0.25, 0.5, 0.5, 1.5, 2.75}},
        {"cubic, at its knots", curve_test::Cubic(), {1, 1, 2}},
        {"cubic, one value", curve_test::Cubic(), {2.5}},
        {"quarter circle", curve_test::QuarterCircle(), {0.1, 0.3, 0.3, 0.7, 0.9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto one_by_one = Kit_NurbsCurve::createCopy(*c.curve);
        // Works on its own copy; c.curve has to stay unedited because it is the reference for the
        // shape check at the end of the round.
        for (double t : c.values) ASSERT_EQ(one_by_one->InsertKnot(t, 1), kitNoError) << t;
        auto refined = Kit_NurbsCurve::createCopy(*c.curve);
        ASSERT_EQ(refined->RefineKnots(c.values), kitNoError);
        EXPECT_EQ(Knots(*refined), Knots(*one_by_one));
        EXPECT_EQ(Multiplicities(*refined), Multiplicities(*one_by_one));
        ASSERT_EQ(refined->GetNumPoints(), one_by_one->GetNumPoints());
        for (int i = 0; i < refined->GetNumPoints(); ++i) {
            // Matching knots alone would not prove that the two routes agree, so the stored points
            // and the weights are compared pairwise as well.
            EXPECT_TRUE(
                Near(refined->GetControlPoints()[i], one_by_one->GetControlPoints()[i], 1e-10))
                << i;
            EXPECT_NEAR(refined->GetWeight(i), one_by_one->GetWeight(i), 1e-12) << i;
        }
        double t0 = 0, t1 = 0;
        c.curve->GetDomain(t0, t1);
        ExpectSameShape(*c.curve, *refined, t0, t1);
    }
}

TEST(NurbsCurveKnots, RefineKnotsRefusalsLeaveTheCurve)
{
    // In the last list 0.5 is acceptable and the bad value follows it, so the list must be judged
    // as a whole before the curve is touched. A NaN also compares false with everything, so a
    // plain "smaller than the previous" test would let it through.
    const std::vector<double> refused[] = {
        {2.5, 0.5},  // out of order
        {0.0},       // the first knot
        {3.5},       // beyond the last
        {1, 1, 1},   // knot 1 would pass the degree
        {0.5, NAN},  // not a number
    };
    for (const auto& values : refused) {
        auto curve = curve_test::Cubic();
        const std::vector<double> before = Knots(*curve);
        EXPECT_EQ(curve->RefineKnots(values), kitErrorCannotCompute);
        EXPECT_EQ(Knots(*curve), before);
        EXPECT_EQ(curve->GetNumPoints(), 6);
    }
    auto curve = curve_test::Cubic();
    // An empty list is a valid request with nothing to insert, so it reports success.
    EXPECT_EQ(curve->RefineKnots({}), kitNoError);
}

TEST(NurbsCurveKnots, RestrictCubicExample)
{
    auto original = curve_test::Cubic();
    auto curve = Kit_NurbsCurve::createCopy(*original);
    // Restrict takes a writable array, because it can hand back the range it really used, as the
    // clamping test shows.
    double range[2] = {0.5, 2.5};
    ASSERT_EQ(curve->Restrict(range), kitNoError);
    EXPECT_EQ(Knots(*curve), (std::vector<double>{0.5, 1, 2, 2.5}));
    // The new ends get full multiplicity 4 while knots 1 and 2 keep theirs, so the sum is 10 and
    // the point count 10 - 4 = 6.
    EXPECT_EQ(Multiplicities(*curve), (std::vector<int>{4, 1, 1, 4}));
    EXPECT_EQ(curve->GetNumPoints(), 6);
    EXPECT_FALSE(curve->IsTrimmed());
    ExpectSameShape(*original, *curve, 0.5, 2.5);
}

TEST(NurbsCurveKnots, RestrictClampsToKnots)
{
    auto original = curve_test::Cubic();
    auto curve = Kit_NurbsCurve::createCopy(*original);
    double range[2] = {-1, 2};
    // Here the error status does not mean that nothing happened: the range is clamped from [-1, 2]
    // to [0, 2], written back, and the curve is cut to it. A caller cannot read this status as
    // "unchanged".
    EXPECT_EQ(curve->Restrict(range), kitErrorInvalidRange);
    EXPECT_EQ(range[0], 0.0);
    EXPECT_EQ(range[1], 2.0);
    EXPECT_EQ(Knots(*curve), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(Multiplicities(*curve), (std::vector<int>{4, 1, 4}));
    ExpectSameShape(*original, *curve, 0, 2);
}

TEST(NurbsCurveKnots, RestrictRefusalsLeaveCurve)
{
    auto curve = curve_test::Cubic();
    struct Case {
        double t0, t1;
        Kit_ErrorStatus status;
    };
    // Two ranges miss the domain altogether. A width of 5e-9 counts as no range at all, while 5e-7
    // passes as a range but is too short to cut out. The full domain succeeds and changes nothing,
    // so one curve can serve all the rounds.
    for (const Case& c :
         {Case{4, 5, kitErrorInvalidRange}, Case{-3, -1, kitErrorInvalidRange},
          Case{1.0, 1.0 + 5e-9, kitErrorInvalidRange}, Case{1.0, 1.0 + 5e-7, kitErrorCannotCompute},
          Case{0.0, 3.0, kitNoError}}) {
        double range[2] = {c.t0, c.t1};
        EXPECT_EQ(curve->Restrict(range), c.status) << c.t0 << " " << c.t1;
        EXPECT_EQ(Knots(*curve), (std::vector<double>{0, 1, 2, 3}));
        EXPECT_EQ(curve->GetNumPoints(), 6);
    }
}

TEST(NurbsCurveKnots, ElevateLineToCubic)
{
    auto line = Nurbs(1, {0, 1}, {2, 2}, {{0, 0, 0}, {3, 3, 0}});
    ASSERT_EQ(line->ElevateDegree(3), kitNoError);
    EXPECT_EQ(line->GetDegree(), 3);
    EXPECT_EQ(Knots(*line), (std::vector<double>{0, 1}));
    EXPECT_EQ(Multiplicities(*line), (std::vector<int>{4, 4}));
    ASSERT_EQ(line->GetNumPoints(), 4);
    // A straight segment raised to degree 3 has evenly spaced control points, here (0,0), (1,1),
    // (2,2) and (3,3).
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(line->ControlPoint(i), {1.0 * i, 1.0 * i, 0}, 1e-14));
    // The degree can only go up: asking for the current degree 3 or for a lower one is refused.
    EXPECT_EQ(line->ElevateDegree(3), kitErrorCannotCompute);
    EXPECT_EQ(line->ElevateDegree(2), kitErrorCannotCompute);
}

TEST(NurbsCurveKnots, ElevateKeepsShape)
{
    auto original = curve_test::Cubic();
    auto curve = Kit_NurbsCurve::createCopy(*original);
    ASSERT_EQ(curve->ElevateDegree(5), kitNoError);
    // Raising the degree by 2 adds 2 to each multiplicity, 4 to 6 and 1 to 3, which keeps the
    // smoothness at the inner knots as it was.
    EXPECT_EQ(Multiplicities(*curve), (std::vector<int>{6, 3, 3, 6}));
    ExpectSameShape(*original, *curve, 0, 3);

    auto circle = curve_test::QuarterCircle();
    auto raised = Kit_NurbsCurve::createCopy(*circle);
    ASSERT_EQ(raised->ElevateDegree(4), kitNoError);
    EXPECT_TRUE(raised->IsRational());
    ExpectSameShape(*circle, *raised, 0, 1);

    // The counts are consistent, 4 = 2 + 1 + 1, but the end knots have multiplicity 1 where a
    // clamped curve of degree 1 needs 2.
    auto unclamped = Nurbs(1, {0, 1, 2, 3}, {1, 1, 1, 1}, {{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(unclamped->ElevateDegree(2), kitErrorCannotCompute);
    // Knot structures the decomposition cannot take are refused, not read
    // out of bounds.
    auto broken = Nurbs(1, {0, 1, 2}, {2, 2, 2}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
    // The sum fits here too, 6 = 4 + 1 + 1; what rules it out is the inner knot, whose
    // multiplicity 2 exceeds degree 1.
    EXPECT_EQ(broken->ElevateDegree(3), kitErrorCannotCompute);
    auto decreasing = Nurbs(1, {0, 2, 1}, {2, 1, 2}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(decreasing->ElevateDegree(2), kitErrorCannotCompute);
    EXPECT_EQ(decreasing->GetDegree(), 1);
}

TEST(NurbsCurveKnots, JoinTwoCubics)
{
    auto a = Nurbs(3, {0, 1}, {4, 4}, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
    auto b = Nurbs(3, {5, 7}, {4, 4}, {{3, 0, 0}, {4, -1, 0}, {5, -1, 0}, {6, 0, 1}});
    Kit_tab<Kit_SmartPtr<Kit_Curve>> list;
    list.push_back(a);
    list.push_back(b);
    auto joined = Kit_NurbsCurve::createJoined(list);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->GetDegree(), 3);
    // The second piece runs over [5, 7] and is moved to follow the first, so it covers [1, 3] and
    // keeps its length of 2.
    EXPECT_EQ(Knots(*joined), (std::vector<double>{0, 1, 3}));
    // The joint knot gets multiplicity 3, equal to the degree, since the pieces share only the
    // point there. That point is stored once, giving 4 + 4 - 1 = 7 points.
    EXPECT_EQ(Multiplicities(*joined), (std::vector<int>{4, 3, 4}));
    EXPECT_EQ(joined->GetNumPoints(), 7);
    EXPECT_EQ(joined->GetSourceCurveType(), Kit_NurbsCurve::kClassId);
    Kit_pnt p;
    joined->EvaluatePoint(1.0, p);
    EXPECT_TRUE(Near(p, {3, 0, 0}, 1e-12));
    // Each half follows its piece (the second one over shifted, rescaled knots).
    Kit_pnt q;
    joined->EvaluatePoint(0.4, p);
    a->EvaluatePoint(0.4, q);
    EXPECT_TRUE(Near(p, q, 1e-12));
    joined->EvaluatePoint(2.0, p);
    // Parameter 2 is the middle of the second piece, where the Bezier weights are 1/8, 3/8, 3/8,
    // 1/8: x = (3 + 12 + 15 + 6) / 8 = 4.5.
    EXPECT_TRUE(Near(p, {4.5, -0.75, 0.125}, 1e-12));
}

TEST(NurbsCurveKnots, JoinRaisesCopiesNotTheInputsForms)
{
    auto line = Kit_Line::create(Kit_pnt(-1, 0, 0), Kit_pnt(0, 0, 0));
    auto cubic = Nurbs(3, {0, 1}, {4, 4}, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
    Kit_tab<Kit_SmartPtr<Kit_Curve>> list;
    list.push_back(line);
    list.push_back(cubic);
    auto joined = Kit_NurbsCurve::createJoined(list);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->GetDegree(), 3);
    // Joining has to raise the line to degree 3 to match the cubic. It must do so on a copy,
    // because the NURBS form obtained from the line itself still has to be of degree 1.
    EXPECT_EQ(line->ToNurbs()->GetDegree(), 1);
    Kit_pnt p;
    joined->EvaluatePoint(0.5, p);
    EXPECT_TRUE(Near(p, {-0.5, 0, 0}, 1e-12));
}

TEST(NurbsCurveKnots, JoinRefusals)
{
    auto a = Nurbs(1, {0, 1}, {2, 2}, {{0, 0, 0}, {1, 0, 0}});
    auto gap = Nurbs(1, {0, 1}, {2, 2}, {{1.1, 0, 0}, {2, 0, 0}});
    // Starts exactly where the first piece ends, so only the weights differ at the joint: 2 here
    // against 1 there.
    auto weighted = Nurbs(2, {0, 1}, {3, 3}, {{1, 0, 0}, {2, 1, 0}, {3, 0, 0}}, {2, 1, 1});
    Kit_tab<Kit_SmartPtr<Kit_Curve>> list;
    // An empty list has nothing to join and yields null.
    EXPECT_FALSE(Kit_NurbsCurve::createJoined(list));
    list.push_back(a);
    list.push_back(gap);
    EXPECT_FALSE(Kit_NurbsCurve::createJoined(list));
    list[1] = weighted;
    EXPECT_FALSE(Kit_NurbsCurve::createJoined(list));
    // A null entry makes the join fail with a null result; it is not skipped.
    list[1] = Kit_SmartPtr<Kit_Curve>();
    EXPECT_FALSE(Kit_NurbsCurve::createJoined(list));
}

}  // namespace
