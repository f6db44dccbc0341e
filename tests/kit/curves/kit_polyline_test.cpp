/*
 * Tests the polyline, whose parameter counts along its segments: whole numbers fall on the points
 * and fractions lie between them. From that follow the domain, the mirrored trim after reversal
 * and the NURBS form of degree 1 that the tests check. The remaining tests cover access limits,
 * reported size, deep copies and streaming, including a damaged point count.
 */
#include "kit/curves/kit_polyline.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kit/base/kit_exception.h"
#include "kit/curves/kit_nurbscurve.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;
using curve_test::Tab;

// Two unit segments with a right angle at parameter 1, so the domain is [0, 2].
Kit_SmartPtr<Kit_Polyline> Corner()
{
    return Kit_Polyline::create(Tab<Kit_pnt>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
}

TEST(Polyline, EvaluateAlongSegments)
{
    auto polyline = Corner();
    struct Case {
        double t;
        Kit_pnt point;
    };
    // The whole part of t picks the segment and the fraction the place on it: 1.5 is halfway along
    // the second, (1, 0.5, 0). The end value 2.0 starts no segment of its own and must still give
    // the last point.
    for (const Case& c : {Case{0.0, {0, 0, 0}}, Case{0.5, {0.5, 0, 0}}, Case{1.0, {1, 0, 0}},
                          Case{1.5, {1, 0.5, 0}}, Case{2.0, {1, 1, 0}}}) {
        Kit_pnt p;
        ASSERT_EQ(polyline->EvaluatePoint(c.t, p), kitNoError) << c.t;
        EXPECT_TRUE(Near(p, c.point, 1e-15)) << c.t;
    }
    // The preset value shows that a failed evaluation leaves the output untouched.
    Kit_pnt p(7, 7, 7);
    EXPECT_EQ(polyline->EvaluatePoint(2.5, p), kitErrorOutOfRange);
    EXPECT_EQ(polyline->EvaluatePoint(-0.5, p), kitErrorOutOfRange);
    EXPECT_TRUE(Near(p, {7, 7, 7}, 0.0));
    double t = 0;
    EXPECT_EQ(polyline->InvertPoint({0.5, 0, 0}, t), kitErrorNotYetImplemented);
}

TEST(Polyline, Straightness)
{
    EXPECT_TRUE(
        Kit_Polyline::create(Tab<Kit_pnt>({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}))->IsStraight());
    // The points lie on one line, but the second segment doubles back over the first, so the
    // polyline is not straight.
    EXPECT_FALSE(
        Kit_Polyline::create(Tab<Kit_pnt>({{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}}))->IsStraight());
    EXPECT_FALSE(Corner()->IsStraight());
    EXPECT_TRUE(Kit_Polyline::create(Kit_pnt(0, 0, 0), Kit_pnt(0, 0, 1))->IsStraight());
}

TEST(Polyline, CreateAndAccess)
{
    EXPECT_FALSE(Kit_Polyline::create(Kit_tab<Kit_pnt>()));
    auto polyline = Corner();
    EXPECT_EQ(polyline->GetNumPoints(), 3);
    EXPECT_THROW(polyline->Point(3), Kit_Exception);
    // A const reference selects the const overload, which must check its index as well.
    const Kit_Polyline& constant = *polyline;
    EXPECT_THROW(constant.Point(-1), Kit_Exception);
    double t0 = -1, t1 = -1;
    polyline->GetDomain(t0, t1);
    EXPECT_EQ(t0, 0.0);
    // The upper end is the number of points less one: 3 - 1 = 2.
    EXPECT_EQ(t1, 2.0);
}

TEST(Polyline, ReverseMovesTrim)
{
    auto polyline = Corner();
    ASSERT_EQ(polyline->SetTrimParameters(0.5, 1.0), kitNoError);
    polyline->Reverse();
    EXPECT_TRUE(Near(polyline->Point(0), {1, 1, 0}, 0.0));
    // Reversal maps t to 2 - t and swaps the trim values, so [0.5, 1.0] becomes [1.0, 1.5].
    EXPECT_EQ(polyline->GetStartParameter(), 1.0);
    EXPECT_EQ(polyline->GetEndParameter(), 1.5);
    EXPECT_TRUE(Near(polyline->GetStartPoint(), {1, 0, 0}, 0.0));
    EXPECT_TRUE(Near(polyline->GetEndPoint(), {0.5, 0, 0}, 0.0));
}

TEST(Polyline, RetrimUsesFirstAndLastPoints)
{
    // Evaluating at the domain's ends gives the end points of the chain,
    // not the ends of an earlier trim.
    auto polyline = Corner();
    ASSERT_EQ(polyline->SetTrimParameters(0.5, 1.5), kitNoError);
    ASSERT_EQ(polyline->SetTrimParameters(0.0, 1.5), kitNoError);
    EXPECT_TRUE(Near(polyline->GetStartPoint(), {0, 0, 0}, 0.0));
}

TEST(Polyline, SizeDoesNotShrinkTheTable)
{
    Kit_tab<Kit_pnt> points;
    // Adding points one at a time may leave spare room in the table, which the reported size
    // should not depend on.
    for (int i = 0; i < 5; ++i) points.push_back(Kit_pnt(i, 0, 0));
    auto polyline = Kit_Polyline::create(points);
    const int size = polyline->GetSize();
    EXPECT_EQ(polyline->GetSize(), size);
    // Writing to the last point after asking for the size shows that the query left all five in
    // place.
    polyline->Point(4) = Kit_pnt(4, 1, 0);
    EXPECT_EQ(polyline->GetNumPoints(), 5);
    auto longer = Kit_Polyline::create(
        Tab<Kit_pnt>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}));
    // One more point adds exactly one Kit_pnt, so the size follows the points in use.
    EXPECT_EQ(longer->GetSize() - size, static_cast<int>(sizeof(Kit_pnt)));
}

TEST(Polyline, NurbsForm)
{
    auto polyline = Corner();
    auto nurbs = polyline->ToNurbs();
    ASSERT_TRUE(nurbs);
    EXPECT_EQ(nurbs->GetDegree(), 1);
    EXPECT_EQ(nurbs->GetSourceCurveType(), 101);
    EXPECT_EQ(nurbs->GetNumPoints(), 3);
    double t0 = 0, t1 = 0;
    nurbs->GetDomain(t0, t1);
    EXPECT_EQ(t1, 2.0);
    // The form is cached: a second call returns the same object.
    EXPECT_EQ(polyline->ToNurbs().get(), nurbs.get());

    // Trimmed: the piece itself, from the first call on.
    auto trimmed = Corner();
    ASSERT_EQ(trimmed->SetTrimParameters(0.5, 1.5), kitNoError);
    auto piece = trimmed->ToNurbs();
    ASSERT_TRUE(piece);
    EXPECT_FALSE(piece->IsTrimmed());
    // The piece consists of the cut at 0.5, the corner at 1 and the cut at 1.5, hence three
    // points.
    EXPECT_EQ(piece->GetNumPoints(), 3);
    EXPECT_TRUE(Near(piece->GetStartPoint(), {0.5, 0, 0}, 1e-15));
    EXPECT_TRUE(Near(piece->GetEndPoint(), {1, 0.5, 0}, 1e-15));
    EXPECT_EQ(trimmed->ToNurbs().get(), piece.get());
}

TEST(Polyline, CopyAndStream)
{
    auto polyline = Corner();
    polyline->GetRecord()->info = Kit_Info::create();
    polyline->info()->SetLayer(2);
    auto copy = Kit_Polyline::createCopy(*polyline);
    ASSERT_TRUE(copy->info());
    // createCopy carries the attributes over into a separate object, so changing them on the copy
    // does not reach the source.
    EXPECT_NE(copy->info().get(), polyline->info().get());
    copy->Point(0) = Kit_pnt(-1, 0, 0);
    EXPECT_TRUE(Near(polyline->Point(0), {0, 0, 0}, 0.0));
    // The polyline form does not depend on the arguments, and both calls return the same object.
    EXPECT_EQ(polyline->GetPolyline(0, 0).get(), polyline->GetPolyline(3, 1).get());

    // Starts with two other points, so the three expected below must have been read from the
    // stream.
    auto target = Kit_Polyline::create(Kit_pnt(5, 5, 5), Kit_pnt(6, 6, 6));
    ASSERT_EQ(curve_test::RoundTrip(*polyline, *target), kitNoError);
    ASSERT_EQ(target->GetNumPoints(), 3);
    EXPECT_TRUE(Near(target->Point(2), {1, 1, 0}, 0.0));
    ASSERT_TRUE(target->info());
    EXPECT_EQ(target->info()->GetLayer(), 2);
}

TEST(Polyline, StreamedCountIsChecked)
{
    auto polyline = Corner();
    std::vector<unsigned char> bytes = curve_test::Bytes(*polyline);
    // Entity record without attributes (9), dimension and state (2), count.
    ASSERT_GE(bytes.size(), 15u);
    // More points than the few bytes that follow could hold, so the count must be checked against
    // the data before it is relied on.
    const std::uint32_t huge = 0x10000000;
    std::memcpy(bytes.data() + 11, &huge, 4);
    auto target = Corner();
    EXPECT_EQ(curve_test::ReadBytes(bytes, *target), kitErrorInputFile);
    // The refused read has left the target's own points in place.
    EXPECT_EQ(target->GetNumPoints(), 3);
}

}  // namespace
