/*
 * Checks lines, which are an origin and a direction with a parameter measured in multiples of that
 * direction. Built from two points, a line is trimmed to 0 and 1; built from a point and a vector,
 * it is unbounded. The tests follow how normalising, reversing, trimming and transforming change
 * direction, range and end points together. They also check that polyline and NURBS forms are
 * cached, and that copies own their attributes.
 */
#include "kit/curves/kit_line.h"

#include <gtest/gtest.h>

#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;

// The direction is (2, 0, 0), so the parameter is half the x coordinate; the expected values below
// rest on this.
Kit_SmartPtr<Kit_Line> Segment() { return Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(2, 0, 0)); }

TEST(Line, SegmentFromTwoPoints)
{
    auto line = Segment();
    EXPECT_TRUE(line->IsKindOf(100));
    EXPECT_TRUE(line->IsKindOf(120));
    EXPECT_TRUE(line->IsKindOf(1002));
    EXPECT_FALSE(line->IsKindOf(4005));
    double t0 = -1, t1 = -1;
    line->GetDomain(t0, t1);
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 1.0);
    Kit_pnt p;
    Kit_vec d;
    line->EvaluatePoint(0.5, p);
    EXPECT_TRUE(Near(p, {1, 0, 0}, 0.0));
    // This call returns the unit tangent, while order 1 of EvaluateNthDerivative returns the full
    // direction (2, 0, 0).
    line->EvaluateDerivative(0.3, d);
    EXPECT_TRUE(Near(d, {1, 0, 0}, 0.0));
    line->EvaluateNthDerivative(0.3, 1, d);
    EXPECT_TRUE(Near(d, {2, 0, 0}, 0.0));
    line->EvaluateNthDerivative(0.3, 2, d);
    EXPECT_TRUE(Near(d, {0, 0, 0}, 0.0));
    // The output is preset to show that a negative order leaves it untouched.
    d = Kit_vec(5, 5, 5);
    line->EvaluateNthDerivative(0.3, -1, d);
    EXPECT_TRUE(Near(d, {5, 5, 5}, 0.0));

    // The direction becomes a unit vector, so the range grows from 1 to the length 2 and the
    // segment stays in place. Parameter 0.5 now means x = 0.5 instead of 1; parameters kept from
    // before no longer fit.
    line->Normalize();
    line->GetDomain(t0, t1);
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 2.0);
    line->EvaluatePoint(0.5, p);
    EXPECT_TRUE(Near(p, {0.5, 0, 0}, 0.0));
    EXPECT_TRUE(Near(line->GetEndPoint(), {2, 0, 0}, 1e-15));
}

TEST(Line, InvertPointWithinTolerance)
{
    auto line = Segment();
    double t = -1;
    EXPECT_EQ(line->InvertPoint({1, 0.0005, 0}, t), kitNoError);
    EXPECT_EQ(t, 0.5);
    t = -1;
    EXPECT_EQ(line->InvertPoint({1, 0.01, 0}, t), kitErrorCannotCompute);
    // The parameter of the foot is written even when the point is too far away, so callers must
    // check the status and not the value.
    EXPECT_EQ(t, 0.5);
}

TEST(Line, ReverseMirrorsTrim)
{
    auto line = Segment();
    // The origin stays and the direction is negated, which mirrors the range 0 to 1 into -1 to 0.
    // Parameter -1 then gives -1 * (-2, 0, 0) = (2, 0, 0).
    line->Reverse();
    EXPECT_EQ(line->GetStartParameter(), -1.0);
    EXPECT_EQ(line->GetEndParameter(), 0.0);
    EXPECT_TRUE(Near(line->GetStartPoint(), {2, 0, 0}, 0.0));
    EXPECT_TRUE(Near(line->GetEndPoint(), {0, 0, 0}, 0.0));
    Kit_pnt p;
    line->EvaluatePoint(-1.0, p);
    EXPECT_TRUE(Near(p, {2, 0, 0}, 0.0));
}

TEST(Line, PolylineOfTwoPoints)
{
    auto line = Segment();
    auto polyline = line->GetPolyline(0, 0.1);
    ASSERT_TRUE(polyline);
    ASSERT_EQ(polyline->GetNumPoints(), 2);
    EXPECT_TRUE(Near(polyline->Point(0), {0, 0, 0}, 0.0));
    EXPECT_TRUE(Near(polyline->Point(1), {2, 0, 0}, 0.0));
    // The second call asks for other settings but gets the cached object.
    EXPECT_EQ(line->GetPolyline(50, 0.001).get(), polyline.get());
}

TEST(Line, UnboundedLine)
{
    auto line = Kit_Line::create(Kit_pnt(1, 2, 3), Kit_vec(0, 0, 2));
    double t0 = 0, t1 = 0;
    line->GetDomain(t0, t1);
    EXPECT_EQ(t0, -1e50);
    EXPECT_EQ(t1, 1e50);
    Kit_pnt min, max;
    // Without a trim there is no finite box to report.
    EXPECT_EQ(line->GetBoundingBox(min, max), kitErrorNotProcessed);
}

TEST(Line, NurbsOfUnboundedLineLiesAlongIt)
{
    auto line = Kit_Line::create(Kit_pnt(1, 2, 3), Kit_vec(0, 1, 1));
    auto nurbs = line->ToNurbs();
    ASSERT_TRUE(nurbs);
    EXPECT_EQ(nurbs->GetSourceCurveType(), 100);
    double t0 = 0, t1 = 0;
    nurbs->GetDomain(t0, t1);
    // The NURBS form needs finite ends, so it covers a very long stretch, about equally far on
    // both sides of the origin.
    EXPECT_LT(t0, -1e9);
    EXPECT_NEAR(t1, -t0, 1.0);
    // The same parametrisation as the line.
    for (double t : {-5.0, 0.0, 7.5, 1e6}) {
        Kit_pnt a, b;
        line->EvaluatePoint(t, a);
        nurbs->EvaluatePoint(t, b);
        // Coordinates beyond 1e9 have a spacing of about 1e-7 or more in a double, so
        // interpolating between such distant control points cannot be exact.
        EXPECT_TRUE(Near(a, b, 1e-5)) << t;
    }
    // Both ends lie on the line, far out on either side of the origin.
    double t = 0;
    EXPECT_EQ(line->InvertPoint(nurbs->GetStartPoint(), t), kitNoError);
    EXPECT_LT(t, -1e9);
    EXPECT_EQ(line->InvertPoint(nurbs->GetEndPoint(), t), kitNoError);
    EXPECT_GT(t, 1e9);
}

TEST(Line, NurbsOfSegment)
{
    auto line = Segment();
    line->GetRecord()->info = Kit_Info::create();
    auto nurbs = line->ToNurbs();
    ASSERT_TRUE(nurbs);
    EXPECT_EQ(nurbs->GetDegree(), 1);
    EXPECT_TRUE(Near(nurbs->ControlPoint(1), {2, 0, 0}, 0.0));
    ASSERT_TRUE(nurbs->info());
    // The form carries its own copy of the attributes, so changing them there does not alter the
    // line.
    EXPECT_NE(nurbs->info().get(), line->info().get());
    EXPECT_EQ(line->ToNurbs().get(), nurbs.get());
}

TEST(Line, TrimToInfinityUntrims)
{
    auto line = Segment();
    ASSERT_EQ(line->SetTrimParameters(-1e50, 1e50), kitNoError);
    // A segment made from two points starts out trimmed, so this is a real change of state.
    EXPECT_FALSE(line->IsTrimmed());
    EXPECT_EQ(line->GetStartParameter(), -1e50);
    // A wider trim keeps the line trimmed.
    auto other = Segment();
    ASSERT_EQ(other->SetTrimParameters(-1, 3), kitNoError);
    EXPECT_TRUE(other->IsTrimmed());
    // Start parameter -1 lies one direction vector before the origin: -1 * (2, 0, 0).
    EXPECT_TRUE(Near(other->GetStartPoint(), {-2, 0, 0}, 0.0));
}

TEST(Line, TrimByPointsResolvesParameters)
{
    auto line = Segment();
    line->SetTrimPoints({0.5, 0, 0}, {1.5, 0, 0});
    EXPECT_EQ(line->GetDomainState(), kitCurveTrimmedByPoints);
    double t0 = 0, t1 = 0;
    // Asking for the domain turns the points into parameters: 0.5 / 2 = 0.25 and 1.5 / 2 = 0.75.
    line->GetDomain(t0, t1);
    EXPECT_EQ(t0, 0.25);
    EXPECT_EQ(t1, 0.75);
    EXPECT_EQ(line->GetDomainState(), kitCurveTrimmedByParameters);
    Kit_pnt min, max;
    ASSERT_EQ(line->GetBoundingBox(min, max), kitNoError);
    EXPECT_TRUE(Near(min, {0.5, 0, 0}, 0.0));
    EXPECT_TRUE(Near(max, {1.5, 0, 0}, 0.0));
}

TEST(Line, CopyOwnsItsAttributes)
{
    auto line = Segment();
    line->GetRecord()->info = Kit_Info::create();
    line->info()->SetLayer(4);
    Kit_SmartPtr<Kit_Line> copy(line->Clone());
    ASSERT_TRUE(copy->info());
    EXPECT_NE(copy->info().get(), line->info().get());
    // Both curves now hold different layers, which would be impossible with a shared attribute
    // object.
    copy->info()->SetLayer(9);
    EXPECT_EQ(line->info()->GetLayer(), 4);
    EXPECT_NE(copy->GetSerial(), line->GetSerial());
    EXPECT_TRUE(Near(copy->GetEndPoint(), {2, 0, 0}, 0.0));
}

TEST(Line, TransformAndStream)
{
    auto line = Segment();
    Kit_transfo placement;
    placement.SetOrigin(0, 1, 0);
    placement.SetScale(3);
    // Scaling comes before the shift: (2, 0, 0) becomes (6, 0, 0) and then (6, 1, 0). The
    // direction is scaled too, so the end stays at parameter 1.
    line->Transform(placement);
    Kit_pnt p;
    line->EvaluatePoint(1.0, p);
    EXPECT_TRUE(Near(p, {6, 1, 0}, 1e-12));
    EXPECT_TRUE(Near(line->GetEndPoint(), {6, 1, 0}, 1e-12));

    // The target starts unbounded, so its trimmed state and end point must come from the stream.
    auto target = Kit_Line::create(Kit_pnt(9, 9, 9), Kit_vec(1, 0, 0));
    ASSERT_EQ(curve_test::RoundTrip(*line, *target), kitNoError);
    EXPECT_TRUE(Near(target->GetOrigin(), line->GetOrigin(), 0.0));
    EXPECT_TRUE(Near(target->GetDirection(), line->GetDirection(), 0.0));
    EXPECT_TRUE(target->IsTrimmed());
    EXPECT_TRUE(Near(target->GetEndPoint(), {6, 1, 0}, 1e-12));
}

}  // namespace
