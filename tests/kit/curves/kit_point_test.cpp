/*
 * Tests the point entity: cloning, transforming and streaming. A clone takes the coordinates but
 * not the attributes, whereas a stream round trip restores the coordinates, the attributes and the
 * serial number.
 */
#include "kit/curves/kit_point.h"

#include <gtest/gtest.h>

#include "kit/base/kit_transfo.h"
#include "tests/kit/curves/curve_test_util.h"

namespace {

using curve_test::Near;

TEST(Point, CloneHasNoAttributesAndOwnCoordinates)
{
    auto point = Kit_Point::create(1, 2, 3);
    // The source needs attributes, or the missing ones on the clone would prove nothing.
    point->GetRecord()->info = Kit_Info::create();
    point->info()->SetLayer(3);
    Kit_SmartPtr<Kit_Point> clone(point->Clone());
    Kit_pnt p;
    clone->GetCoordinates(p);
    EXPECT_TRUE(Near(p, {1, 2, 3}, 0.0));
    EXPECT_FALSE(clone->info());
    Kit_transfo move;
    move.SetOrigin(1, 0, 0);
    clone->Transform(move);
    // Reads the original after the clone was moved, to show that they share no coordinates.
    point->GetCoordinates(p);
    EXPECT_TRUE(Near(p, {1, 2, 3}, 0.0));
    EXPECT_TRUE(clone->IsKindOf(2000));
    EXPECT_FALSE(clone->IsKindOf(120));
}

TEST(Point, TransformWithScaleAndOrigin)
{
    auto point = Kit_Point::create(Kit_pnt(1, 1, 1));
    Kit_transfo placement;
    placement.SetOrigin(1, 0, 0);
    placement.SetScale(2);
    point->Transform(placement);
    Kit_pnt p;
    point->GetCoordinates(p);
    // Scaled first, then moved: x = 2 * 1 + 1 = 3. The order of the two setters above does not
    // matter.
    EXPECT_TRUE(Near(p, {3, 2, 2}, 0.0));
}

TEST(Point, StreamRoundTrip)
{
    auto point = Kit_Point::create(1.5, -2, 1e10);
    point->GetRecord()->info = Kit_Info::create();
    point->info()->SetLayer(7);
    Kit_Point target;
    ASSERT_EQ(curve_test::RoundTrip(*point, target), kitNoError);
    Kit_pnt p;
    target.GetCoordinates(p);
    EXPECT_TRUE(Near(p, {1.5, -2, 1e10}, 0.0));
    ASSERT_TRUE(target.info());
    EXPECT_EQ(target.info()->GetLayer(), 7);
    EXPECT_EQ(target.GetSerial(), point->GetSerial());
}

}  // namespace
