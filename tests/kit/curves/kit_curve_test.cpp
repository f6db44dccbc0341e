/*
 * Covers the behaviour curves share: casts, trimming, reversal, numeric derivatives, boxes,
 * transformation and copying, using lines, circles, polylines and a cubic NURBS curve as samples.
 * A trim is given either by parameters or by points; points are stored first and turned into
 * parameters when a parameter is asked for. The NURBS form is cached on the curve, so operations
 * that change the trim or the position must drop it. Several tests compare object addresses to see
 * whether a cached form was reused.
 */
#include "kit/curves/kit_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;
constexpr double kPi = std::numbers::pi;

TEST(Curve, TypeTestsAndCasts)
{
    Kit_SmartPtr<Kit_Curve> line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0));
    EXPECT_TRUE(Kit_SmartPtr<Kit_Line>::CheckedCast(line));
    EXPECT_FALSE(Kit_SmartPtr<Kit_NurbsCurve>::CheckedCast(line));
    EXPECT_TRUE(Kit_SmartPtr<Kit_Curve>::CheckedCast(Kit_SmartPtr<Kit_Object>(line)));
    EXPECT_FALSE(line->IsKindOf(191));
    Kit_SmartPtr<Kit_Object> ellipse =
        Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1);
    // IsKindOf answers for the class's own id and for those of its bases; a line also answers to
    // 120 and 1002.
    for (int id : {112, 110, 120, 1002, 1000}) EXPECT_TRUE(ellipse->IsKindOf(id)) << id;
    EXPECT_FALSE(ellipse->IsKindOf(113));
}

TEST(Curve, DegenerateTrimIsRefused)
{
    auto line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0));
    // In double arithmetic 0.5 + 1e-16 rounds to the next value above 0.5. The interval is
    // therefore tiny but not empty, and a plain equality test would let it through.
    EXPECT_EQ(line->SetTrimParameters(0.5, 0.5 + 1e-16), kitErrorCannotCompute);
    EXPECT_EQ(line->GetEndParameter(), 1.0);
}

TEST(Curve, LineTrimmedToInfinityIsReset)
{
    auto line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0));
    ASSERT_EQ(line->SetTrimParameters(-1e50, 1e50), kitNoError);
    EXPECT_EQ(line->GetDomainState(), kitCurveUntrimmed);
    // The stored values of an untrimmed curve are the defaults.
    ASSERT_EQ(line->SetTrimParameters(0.2, 0.4), kitNoError);
    line->SetTrimParameters(-1e50, 1e50);
    auto reference = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_vec(1, 0, 0));
    // A start point left over from the trim at 0.2 would be (0.2, 0, 0).
    EXPECT_TRUE(Near(line->StartPoint(), reference->StartPoint(), 0.0));
}

TEST(Curve, FailedEvaluationLeavesCurveUntrimmed)
{
    auto curve = curve_test::Cubic();
    // 5 lies beyond the knots: the end point cannot be evaluated.
    EXPECT_EQ(curve->SetTrimParameters(0.2, 5.0), kitErrorOutOfRange);
    EXPECT_FALSE(curve->IsTrimmed());
    EXPECT_EQ(curve->GetEndParameter(), 3.0);
    ASSERT_EQ(curve->SetTrimParameters(0.2, 1.0), kitNoError);
    // On a curve that is already trimmed, a failure keeps the earlier start of 0.2 and does not
    // fall back to the full range.
    EXPECT_EQ(curve->SetTrimParameters(-4.0, 1.0), kitErrorOutOfRange);
    EXPECT_EQ(curve->GetStartParameter(), 0.2);
}

TEST(Curve, TrimByPointsStates)
{
    auto line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_vec(1, 0, 0));
    // The current ends: nothing changes.
    line->SetTrimPoints(line->GetStartPoint(), line->GetEndPoint());
    EXPECT_EQ(line->GetDomainState(), kitCurveUntrimmed);
    line->SetTrimPoints({2, 0, 0}, {5, 0, 0});
    EXPECT_EQ(line->GetDomainState(), kitCurveTrimmedByPoints);
    // Asking for a parameter inverts the stored points, and afterwards the state is by parameters.
    // The end is asked for before the start, so neither query may rely on the other having run.
    EXPECT_EQ(line->GetEndParameter(), 5.0);
    EXPECT_EQ(line->GetStartParameter(), 2.0);
    EXPECT_EQ(line->GetDomainState(), kitCurveTrimmedByParameters);

    // Points off the line (a tolerant edge's vertices): the trim ends at
    // their feet, not at the ends of an unbounded line.
    auto other = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_vec(1, 0, 0));
    // The second point is 1 away from the line, farther than a line's InvertPoint accepts without
    // an error, yet its foot at x = 5 still becomes the end of the trim.
    other->SetTrimPoints({2, 0.004, 0}, {5, 1, 0});
    EXPECT_EQ(other->GetStartParameter(), 2.0);
    EXPECT_EQ(other->GetEndParameter(), 5.0);
    EXPECT_EQ(other->GetDomainState(), kitCurveTrimmedByParameters);

    // A curve that cannot invert points: the domain answers and the state
    // stays.
    Kit_tab<Kit_pnt> corners;
    for (const Kit_pnt& p : {Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0), Kit_pnt(1, 1, 0)}) {
        corners.push_back(p);
    }
    auto polyline = Kit_Polyline::create(corners);
    polyline->SetTrimPoints({0.5, 0, 0}, {1, 0.5, 0});
    EXPECT_EQ(polyline->GetStartParameter(), 0.0);
    // Each segment of a polyline spans one unit of parameter, so three corners give the domain 0
    // to 2.
    EXPECT_EQ(polyline->GetEndParameter(), 2.0);
    EXPECT_EQ(polyline->GetDomainState(), kitCurveTrimmedByPoints);

    // A closed periodic curve trimmed at one point stays as it is.
    auto circle = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1);
    circle->SetTrimPoints({0, 1, 0}, {0, 1, 0});
    EXPECT_EQ(circle->GetDomainState(), kitCurveUntrimmed);
}

TEST(Curve, NewTrimDropsTheNurbsForm)
{
    auto circle = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1);
    // Holding this pointer keeps the first form alive, so a new one cannot be given the same
    // address and the comparison below means something.
    auto full = circle->ToNurbs();
    circle->SetTrimPoints({1, 0, 0}, {-1, 0, 0});
    auto half = circle->ToNurbs();
    ASSERT_TRUE(half);
    EXPECT_NE(full.get(), half.get());
    EXPECT_TRUE(Near(half->GetEndPoint(), {-1, 0, 0}, 1e-9));
}

TEST(Curve, ReverseTrim)
{
    auto curve = curve_test::Cubic();
    curve->ReverseTrim();
    EXPECT_FALSE(curve->IsTrimmed());
    ASSERT_EQ(curve->SetTrimParameters(0.5, 1.0), kitNoError);
    const Kit_pnt start = curve->GetStartPoint();
    // The trim is mirrored within the full range 0 to 3: the new start is 3 - 1.0 = 2.0 and the
    // new end 3 - 0.5 = 2.5. The stored end points swap with it.
    curve->ReverseTrim();
    EXPECT_EQ(curve->GetStartParameter(), 2.0);
    EXPECT_EQ(curve->GetEndParameter(), 2.5);
    EXPECT_TRUE(Near(curve->GetEndPoint(), start, 0.0));
}

TEST(Curve, NumericDerivativeStepsBackAtTheEnd)
{
    // A polyline has no derivative of its own: the base's difference is used.
    auto polyline =
        Kit_Polyline::create(curve_test::Tab<Kit_pnt>({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}));
    Kit_vec d;
    // On the first segment one unit of parameter covers the vector (1, 0, 0), on the second (0, 2,
    // 0); these are the slopes the difference must find.
    ASSERT_EQ(polyline->EvaluateDerivative(0.5, d), kitNoError);
    EXPECT_TRUE(Near(d, {1, 0, 0}, 1e-6));
    // Within 2e-6 of the end a forward step would leave the curve.
    ASSERT_EQ(polyline->EvaluateDerivative(2.0 - 1e-6, d), kitNoError);
    EXPECT_TRUE(Near(d, {0, 2, 0}, 1e-6));
    Kit_pnt p;
    ASSERT_EQ(polyline->EvaluatePointAndDerivative(2.0, p, d), kitNoError);
    EXPECT_TRUE(Near(p, {1, 2, 0}, 0.0));
    EXPECT_EQ(polyline->EvaluatePointAndDerivative(2.5, p, d), kitErrorOutOfRange);
    // The numeric fallback serves the first-derivative calls above; asking for order 1 by number
    // still reports that it is not implemented.
    EXPECT_EQ(polyline->EvaluateNthDerivative(1.0, 1, d), kitErrorNotYetImplemented);
}

TEST(Curve, BoundingBoxFromNurbsForm)
{
    auto curve = curve_test::Cubic();
    curve->SetDimension(2);
    Kit_pnt min, max;
    // The qualified call runs the base version even if the class of the curve overrides it.
    ASSERT_EQ(curve->Kit_Curve::GetBoundingBox(min, max), kitNoError);
    EXPECT_EQ(min.z, 0.0);
    EXPECT_EQ(max.z, 0.0);
    EXPECT_EQ(max.x, 5.0);

    // In the frame of a placement moved by (10, 0, 0).
    Kit_transfo placement;
    placement.SetOrigin(10, 0, 0);
    auto line = Kit_Line::create(Kit_pnt(10, 0, 0), Kit_pnt(12, 1, 0));
    // The box is expressed in the placement's own coordinates, so the world point (12, 1, 0)
    // becomes (2, 1, 0).
    ASSERT_EQ(line->GetBoundingBox(min, max, placement), kitNoError);
    EXPECT_TRUE(Near(min, {0, 0, 0}, 1e-12));
    EXPECT_TRUE(Near(max, {2, 1, 0}, 1e-12));
}

TEST(Curve, TransformMovesStoredTrimPoints)
{
    auto circle = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1);
    circle->SetTrimParameters(0, kPi / 2);
    auto nurbs = circle->ToNurbs();
    Kit_transfo placement;
    placement.SetOrigin(0, 0, 5);
    circle->Transform(placement);
    // The end point is stored with the trim, so it has to move along with the centre: (0, 1, 0)
    // becomes (0, 1, 5). If it stayed behind, it would no longer match the evaluated curve.
    EXPECT_TRUE(Near(circle->GetEndPoint(), {0, 1, 5}, 1e-15));
    EXPECT_NE(circle->ToNurbs().get(), nurbs.get());
}

TEST(Curve, CopyKeepsTrimAndClonesCaches)
{
    auto circle = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1);
    circle->SetTrimParameters(0, kPi);
    auto nurbs = circle->ToNurbs();
    Kit_SmartPtr<Kit_Ellipse> copy(circle->Clone());
    EXPECT_EQ(copy->GetEndParameter(), kPi);
    auto copied = copy->ToNurbs();
    ASSERT_TRUE(copied);
    // The copy needs a NURBS object of its own; with a shared one, a change made through one curve
    // would appear in the other.
    EXPECT_NE(copied.get(), nurbs.get());
    EXPECT_EQ(copied->GetNumPoints(), nurbs->GetNumPoints());
}

}  // namespace
