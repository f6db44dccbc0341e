/*
 * Covers the general behaviour of a NURBS curve: creation, element access, domain changes,
 * reversal, shape queries, conversion, transformation and copying. Two rules run through the
 * tests. Whatever changes the parameters must carry the trim along, so that the trimmed end points
 * stay in place. The derived polyline and NURBS forms are cached, handed out again while nothing
 * changes, and rebuilt after a control point is accessed for writing or the trim is changed.
 */
#include "kit/curves/kit_nurbscurve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_polyline.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;
using curve_test::Nurbs;
using curve_test::Tab;

// The factories report bad data by returning null. The first call is the valid baseline, 2 + 2 = 2
// + 1 + 1, and the calls after it each break a rule.
TEST(NurbsCurve, CreateRejectsInconsistentData)
{
    const Kit_pnt a(0, 0, 0), b(1, 0, 0), c(2, 1, 0);
    EXPECT_TRUE(Nurbs(1, {0, 1}, {2, 2}, {a, b}));
    EXPECT_FALSE(Nurbs(0, {0, 1}, {1, 1}, {a, b}));             // degree 0
    EXPECT_FALSE(Nurbs(1, {0, 1}, {2, 1}, {a}));                // one point
    EXPECT_FALSE(Nurbs(1, {0}, {4}, {a, b}));                   // one knot
    EXPECT_FALSE(Nurbs(1, {0, 1}, {2, 2}, {a, b, c}));          // sum mismatch
    EXPECT_FALSE(Nurbs(1, {0, 1}, {2, 2}, {a, b}, {1, 2, 3}));  // weights per point
    // The single multiplicity 4 equals the required sum, so only the comparison of its count with
    // the two knots can reject it.
    Kit_tab<std::uint8_t> oneMultiplicity = Tab<std::uint8_t>({4});
    EXPECT_FALSE(Kit_NurbsCurve::create(1, Tab({0.0, 1.0}), oneMultiplicity, Tab({a, b}),
                                        Kit_tab<double>()));

    // Degree 2 with 3 points needs 6 expanded knots.
    EXPECT_FALSE(Kit_NurbsCurve::createFromData(2, Tab({0.0, 0.0, 0.0, 1.0, 1.0}), Tab({a, b, c}),
                                                Kit_tab<double>()));
    auto fromData = Kit_NurbsCurve::createFromData(2, Tab({0.0, 0.0, 0.0, 1.0, 1.0, 1.0}),
                                                   Tab({a, b, c}), Kit_tab<double>());
    ASSERT_TRUE(fromData);
    // The six expanded values collapse to the two distinct knots 0 and 1, each with multiplicity
    // 3.
    EXPECT_EQ(fromData->GetNumKnots(), 2);
    EXPECT_EQ(fromData->GetMultiplicity(1), 3);
}

TEST(NurbsCurve, WeightsOfOneAreDropped)
{
    // Weights that differ from 1 by no more than a small tolerance make the curve non-rational,
    // and GetWeight then answers exactly 1.0.
    auto curve = Nurbs(1, {0, 1}, {2, 2}, {{0, 0, 0}, {1, 0, 0}}, {1.0, 1.0 + 1e-11});
    ASSERT_TRUE(curve);
    EXPECT_FALSE(curve->IsRational());
    EXPECT_EQ(curve->GetWeight(0), 1.0);
    EXPECT_EQ(curve->GetWeight(1), 1.0);
    EXPECT_TRUE(curve_test::QuarterCircle()->IsRational());
}

TEST(NurbsCurve, AccessorsThrowOutOfRange)
{
    auto curve = curve_test::Cubic();
    EXPECT_EQ(curve->GetNumKnots(), 4);
    EXPECT_EQ(curve->GetNumPoints(), 6);
    // The indexes 4 and 6 equal the counts, which makes them the first invalid ones.
    EXPECT_THROW(curve->GetKnotValue(4), Kit_Exception);
    EXPECT_THROW(curve->GetMultiplicity(-1), Kit_Exception);
    EXPECT_THROW(curve->GetWeight(6), Kit_Exception);
    // EXPECT_THROW cannot look at the message, so the exception is caught by hand; FAIL covers the
    // case where nothing is thrown.
    try {
        curve->ControlPoint(6);
        FAIL();
    } catch (const Kit_Exception& e) {
        EXPECT_EQ(e.GetMessage(), Kit_string("Out Of Range"));
    }
}

TEST(NurbsCurve, DegreeOneFactoryCachesPolyline)
{
    auto curve = Nurbs(1, {2, 3, 5}, {2, 1, 2}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    auto polyline = curve->GetPolyline(0, 1.0);
    ASSERT_TRUE(polyline);
    EXPECT_EQ(polyline->GetNumPoints(), 3);
    // For degree 1 the control points already are the polyline, so different arguments still
    // return the same cached object.
    EXPECT_EQ(curve->GetPolyline(10, 0.1).get(), polyline.get());
    // Touching a control point drops the caches.
    curve->ControlPoint(1) = Kit_pnt(1, -1, 0);
    // The old polyline is still held here, so a new one cannot happen to get the same address.
    EXPECT_NE(curve->GetPolyline(0, 1.0).get(), polyline.get());
}

TEST(NurbsCurve, DomainAndReparametrize)
{
    auto curve = Nurbs(1, {2, 5}, {2, 2}, {{0, 0, 0}, {3, 0, 0}});
    double t0 = 0, t1 = 0;
    curve->GetDomain(t0, t1);
    EXPECT_EQ(t0, 2.0);
    EXPECT_EQ(t1, 5.0);
    ASSERT_EQ(curve->Reparametrize(0, 1), kitNoError);
    curve->GetDomain(t0, t1);
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 1.0);

    // A trim follows the new parameters.
    auto cubic = curve_test::Cubic();
    ASSERT_EQ(cubic->SetTrimParameters(1.0, 2.0), kitNoError);
    const Kit_pnt start = cubic->GetStartPoint();
    ASSERT_EQ(cubic->Reparametrize(10, 16), kitNoError);
    // The map from [0, 3] to [10, 16] is 10 + 2t, which takes the trim [1, 2] to [12, 14].
    EXPECT_NEAR(cubic->GetStartParameter(), 12.0, 1e-12);
    EXPECT_NEAR(cubic->GetEndParameter(), 14.0, 1e-12);
    Kit_pnt p;
    cubic->EvaluatePoint(12.0, p);
    EXPECT_TRUE(Near(p, start, 1e-12));
    // A range of zero length cannot be mapped onto and is refused.
    EXPECT_EQ(cubic->Reparametrize(3, 3), kitErrorInvalidRange);
}

TEST(NurbsCurve, ReverseMirrorsParameters)
{
    auto original = curve_test::QuarterCircle();
    // With the domain [1, 4] the mirror is t -> 5 - t. A domain starting at 0 would hide a mistake
    // in how the start value enters.
    ASSERT_EQ(original->Reparametrize(1, 4), kitNoError);
    auto reversed = Kit_NurbsCurve::createCopy(*original);
    ASSERT_EQ(reversed->Reverse(), kitNoError);
    const double s = 1 + 4;
    for (double t : {1.0, 1.7, 2.5, 4.0}) {
        Kit_pnt a, b;
        original->EvaluatePoint(t, a);
        reversed->EvaluatePoint(s - t, b);
        EXPECT_TRUE(Near(a, b, 1e-12)) << t;
    }
    EXPECT_TRUE(reversed->IsRational());

    // A trim is mirrored with its points exchanged.
    auto cubic = curve_test::Cubic();
    cubic->SetTrimParameters(0.5, 2.0);
    const Kit_pnt start = cubic->GetStartPoint();
    const Kit_pnt end = cubic->GetEndPoint();
    cubic->Reverse();
    // On [0, 3] the mirror is 3 - t, so 0.5 becomes 2.5 and 2.0 becomes 1.0; the two values also
    // change places to stay in ascending order.
    EXPECT_NEAR(cubic->GetStartParameter(), 1.0, 1e-12);
    EXPECT_NEAR(cubic->GetEndParameter(), 2.5, 1e-12);
    EXPECT_TRUE(Near(cubic->GetStartPoint(), end, 1e-12));
    EXPECT_TRUE(Near(cubic->GetEndPoint(), start, 1e-12));
}

TEST(NurbsCurve, ClosedStraightAndClamped)
{
    auto loop = Nurbs(1, {0, 1, 2, 3}, {2, 1, 1, 2}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}});
    EXPECT_TRUE(loop->IsClosed(1e-3));
    // The ends coincide exactly, yet a tolerance of zero does not count them as closed.
    EXPECT_FALSE(loop->IsClosed(0.0));
    // Once set, the flag overrides the geometry.
    loop->SetClosedFlag(0);
    EXPECT_FALSE(loop->IsClosed(1e-3));
    EXPECT_FALSE(loop->IsStraight());
    EXPECT_TRUE(loop->IsClamped());

    auto straight = Nurbs(2, {0, 1}, {3, 3}, {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}});
    EXPECT_TRUE(straight->IsStraight());
    // Its control points are collinear, but the curve runs back to where it began, so lying on one
    // line is not enough to be straight.
    auto folded = Nurbs(2, {0, 1}, {3, 3}, {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}});
    EXPECT_FALSE(folded->IsStraight());
}

TEST(NurbsCurve, ToNurbsOfTrimmedCurveIsTheRestrictedPiece)
{
    auto curve = curve_test::Cubic();
    // Gives the curve attributes, so the test can tell whether the piece gets an attribute object
    // of its own.
    curve->GetRecord()->info = Kit_Info::create();
    ASSERT_EQ(curve->SetTrimParameters(0.5, 2.5), kitNoError);
    auto piece = curve->ToNurbs();
    ASSERT_TRUE(piece);
    EXPECT_FALSE(piece->IsTrimmed());
    double t0 = 0, t1 = 0;
    piece->GetDomain(t0, t1);
    EXPECT_NEAR(t0, 0.5, 1e-12);
    EXPECT_NEAR(t1, 2.5, 1e-12);
    EXPECT_TRUE(Near(piece->GetStartPoint(), curve->GetStartPoint(), 1e-12));
    EXPECT_TRUE(Near(piece->GetEndPoint(), curve->GetEndPoint(), 1e-12));
    ASSERT_TRUE(piece->info());
    EXPECT_NE(piece->info().get(), curve->info().get());
    // A second call returns the same cached piece, as the trim has not changed.
    EXPECT_EQ(curve->ToNurbs().get(), piece.get());
    // A new trim gives a new piece.
    curve->SetTrimParameters(1.0, 2.0);
    EXPECT_NE(curve->ToNurbs().get(), piece.get());
}

TEST(NurbsCurve, PeriodicTrimAcrossSeamIsJoined)
{
    // A closed square, periodic over [0, 4].
    auto square = Nurbs(1, {0, 1, 2, 3, 4}, {2, 1, 1, 1, 2},
                        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    // The flag comes first because the trim below ends at 4.5, beyond the domain end 4.
    square->SetPeriodicFlag(1);
    ASSERT_EQ(square->SetTrimParameters(3.5, 4.5), kitNoError);
    auto joined = square->ToNurbs();
    ASSERT_TRUE(joined);
    // Parameter 3.5 is halfway down the last side, at (0, 0.5, 0); 4.5 wraps round to 0.5, halfway
    // along the first side.
    EXPECT_TRUE(Near(joined->GetStartPoint(), {0, 0.5, 0}, 1e-12));
    EXPECT_TRUE(Near(joined->GetEndPoint(), {0.5, 0, 0}, 1e-12));
    double t0 = 0, t1 = 0;
    joined->GetDomain(t0, t1);
    // Only the length of the joined domain is fixed, not where it starts, so the corner is looked
    // up relative to t0.
    EXPECT_NEAR(t1 - t0, 1.0, 1e-12);
    Kit_pnt corner;
    joined->EvaluatePoint(t0 + 0.5, corner);
    EXPECT_TRUE(Near(corner, {0, 0, 0}, 1e-12));
}

TEST(NurbsCurve, TransformAndBoundingBox)
{
    auto curve = curve_test::Cubic();
    Kit_pnt min, max;
    ASSERT_EQ(curve->GetBoundingBox(min, max), kitNoError);
    EXPECT_TRUE(Near(min, {0, -1, 0}, 0.0));
    EXPECT_TRUE(Near(max, {5, 3, 2}, 0.0));
    Kit_transfo move;
    move.SetOrigin(10, 0, 0);
    move.SetScale(2);
    curve->Transform(move);
    // Scaling comes before the move: (5, 1, 0) becomes (10 + 2 * 5, 2 * 1, 0). The other order
    // would give x = 30.
    EXPECT_TRUE(Near(curve->ControlPoint(5), {20, 2, 0}, 1e-12));
}

TEST(NurbsCurve, CopyIsDeep)
{
    auto curve = curve_test::QuarterCircle();
    auto copy = Kit_NurbsCurve::createCopy(*curve);
    copy->ControlPoint(0) = Kit_pnt(5, 5, 5);
    EXPECT_TRUE(Near(curve->ControlPoint(0), {1, 0, 0}, 0.0));
    EXPECT_EQ(copy->GetWeight(1), curve->GetWeight(1));
    EXPECT_GT(copy->GetSize(), 0);
    // Both curves have the same points and knots, so the difference comes from the stored weights.
    EXPECT_GT(curve->GetSize(),
              Nurbs(2, {0, 1}, {3, 3}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}})->GetSize());
}

}  // namespace
