// An edge end's parameter on a fin that its point on curves does not list:
// found through the curves on surfaces the point does list, however deeply
// they nest, and through the maps of their parameter lists.
#include <gtest/gtest.h>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_object.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_compressed_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmRecord;
using rivu_test::CgmValues;

constexpr std::int32_t kPoint = 1, kOuter = 2, kOther = 3, kInner = 4, kFirst = 5, kSecond = 6,
                       kLoose = 7, kPlaneRecord = 8;

// A V5R19 curve on surfaces with one entry: kind 2 maps (0, 10) onto
// (100, 110); kind 3 maps t to (t - 1) / 2.
std::vector<std::uint8_t> CurveOnSurfaces(std::int32_t kind)
{
    CgmValues v;
    v.Tagged(1).Short(static_cast<std::uint16_t>(kind));
    if (kind == 2) v.Doubles({0, 10, 1e-9, 100, 110});
    if (kind == 3) v.Doubles({0, 10, 1e-9, 0, 10, 2, 1});
    v.Doubles({0, 10, 1e-9}).Int32(0);
    return v.Take();
}

// A 2011Spring curve on surfaces over its one child, as written: lead byte
// 0f (no entries, no tolerance), t0 and t1.
std::vector<std::uint8_t> CurveOnSurfaces2011()
{
    CgmValues v;
    v.Byte(0x0f).Doubles({0, 82.64});
    return v.Take();
}

// The point lists the outer curve on surfaces (at 5) and its first child
// (at 7); the outer one's second child is the inner curve on surfaces
// over the two fins.
std::vector<CgmRecord> Nested(std::int32_t innerSecond)
{
    CgmValues point;
    point.Tagged(2).Double(5).Int(1).Double(7).Int(1);
    return {
        {14, kPoint, {kOuter, kOther}, point.Take()},
        {193, kOuter, {kOther, kInner}, CurveOnSurfaces(3)},
        {192, kInner, {kFirst, innerSecond}, CurveOnSurfaces(2)},
        {150, kOther, {}, {}},
        {150, kFirst, {}, {}},
        {150, kSecond, {}, {}},
        {150, kLoose, {}, {}},
    };
}

TEST(CgmParameterMapTest, FinsBelowNestedCurvesOnSurfaces)
{
    struct Case {
        const char* name;
        std::int32_t innerSecond;  // the inner curve's second child
        std::int32_t fin;
        bool found;
        double t;
    };
    const Case cases[] = {
        {"listed fin", kSecond, kOther, true, 7},
        {"first fin of the inner curve: its parameter", kSecond, kFirst, true, 2},
        {"second fin through both maps", kSecond, kSecond, true, 102},
        {"the inner curve itself", kSecond, kInner, true, 2},
        {"a fin under no listed curve", kSecond, kLoose, false, 0},
        // Curves on surfaces over each other in a cycle end the search.
        {"cycle", kOuter, kSecond, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(Nested(c.innerSecond));
        const g5r_CgmObject* point = stream.reader->FindObject(kPoint);
        ASSERT_NE(point, nullptr);
        g5r_CgmPointOnCurves values;
        g5r_CgmRecordCursor in(*stream.reader, *point);
        g5r_cgm_layout_point_on_curves(in, point->ChildCount(), values);
        double t = 0;
        EXPECT_EQ(g5r_cgm_point_parameter(*stream.reader, *point, values, c.fin, t), c.found);
        if (c.found) {
            EXPECT_DOUBLE_EQ(t, c.t);
        }
    }
}

TEST(CgmParameterMapTest, WrappersNamingEachOtherManyTimesEndTheSearch)
{
    // Eight levels of curves on surfaces, each naming the next as every one
    // of its sixteen further children: 16^8 paths to a fin that is below
    // none of them. The search gives up; it does not walk them all.
    CgmValues point;
    point.Tagged(1).Double(5).Int(1);
    std::vector<CgmRecord> records = {{14, kPoint, {100}, point.Take()}, {150, kLoose, {}, {}}};
    for (std::int32_t level = 0; level < 9; ++level) {
        CgmValues v;
        v.Tagged(16);
        for (int i = 0; i < 16; ++i) v.Short(1).Doubles({0, 10, 1e-9});
        v.Doubles({0, 10, 1e-9}).Int32(0);
        std::vector<std::int32_t> children(17, 101 + level);
        children[0] = kOther;
        records.push_back({192, 100 + level, children, v.Take()});
    }
    records.push_back({150, kOther, {}, {}});
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    const g5r_CgmObject* object = stream.reader->FindObject(kPoint);
    ASSERT_NE(object, nullptr);
    g5r_CgmPointOnCurves values;
    g5r_CgmRecordCursor in(*stream.reader, *object);
    g5r_cgm_layout_point_on_curves(in, object->ChildCount(), values);
    double t = 0;
    EXPECT_FALSE(g5r_cgm_point_parameter(*stream.reader, *object, values, kLoose, t));
}

// A point that lists a curve on a surface over a spline counts its value
// from the start node of its span, as on the spline itself: t 1.5 in span 2
// of the nodes 0, 2, 5 is 3.5.
TEST(CgmParameterMapTest, CurveOnASplineCountsFromTheSpan)
{
    const std::vector<rivu_test::CgmHermiteNode> nodes = {
        {0, 0, 0, 1, 0, 0, 0}, {2, 2, 0, 1, 0, 0, 0}, {5, 5, 0, 1, 0, 0, 0}};
    CgmValues point;
    point.Tagged(2).Double(1.5).Int(2).Double(1.5).Int(2);
    const std::vector<CgmRecord> records = {
        {14, kPoint, {kOuter, kFirst}, point.Take()},
        {192, kOuter, {kFirst}, CurveOnSurfaces(0)},
        {160, kFirst, {}, rivu_test::CgmHermite2DData(nodes, 0, 5, 0)},
    };
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    const g5r_CgmObject* object = stream.reader->FindObject(kPoint);
    ASSERT_NE(object, nullptr);
    g5r_CgmPointOnCurves values;
    g5r_CgmRecordCursor in(*stream.reader, *object);
    g5r_cgm_layout_point_on_curves(in, object->ChildCount(), values);
    for (const std::int32_t key : {kOuter, kFirst}) {
        double t = 0;
        ASSERT_TRUE(g5r_cgm_point_parameter(*stream.reader, *object, values, key, t)) << key;
        EXPECT_DOUBLE_EQ(t, 3.5) << key;
    }
}

// A 2011Spring spline whose head stores a span base (H 00) counts spans
// from that node: t 23.84 in span 3 from base 6 of a spline whose nodes 6
// to 9 are 0, 29.4, 58.8, 82.64 is 82.64, the end of its curve on surfaces
// (from node 0 it was -131, and the edge left its face's hole).
TEST(CgmParameterMapTest, SpringSplinesCountSpansFromTheirBase)
{
    const std::vector<double> at = {-233.7, -213.0, -155.2, -39.5, -31.2, -14.7,
                                    0,      29.4,   58.8,   82.64, 94.6,  118.1};
    std::vector<rivu_test::CgmHermiteNode> nodes;
    for (const double t : at) nodes.push_back({t, t, 0, 1, 0, 0, 0});
    for (const std::int32_t base : {-1, 6}) {
        SCOPED_TRACE(base);
        CgmValues point;
        point.Double(23.84).Int32(3).Double(23.84).Int32(3);
        const std::vector<CgmRecord> records = {
            {14, kPoint, {kOuter, kFirst}, point.Take()},
            {192, kOuter, {kFirst}, CurveOnSurfaces2011()},
            // The spline's one child is its surface.
            {160, kFirst, {kLoose}, rivu_test::CgmHermite2DData2011(nodes, 0, 82.64, base)},
        };
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects2011(records);
        const g5r_CgmObject* object = stream.reader->FindObject(kPoint);
        ASSERT_NE(object, nullptr);
        g5r_CgmPointOnCurves values;
        g5r_CgmRecordCursor in(*stream.reader, *object);
        g5r_cgm_layout_point_on_curves(in, object->ChildCount(), values);
        for (const std::int32_t key : {kOuter, kFirst}) {
            double t = 0;
            ASSERT_TRUE(g5r_cgm_point_parameter(*stream.reader, *object, values, key, t)) << key;
            EXPECT_NEAR(t, base < 0 ? -155.2 + 23.84 : 82.64, 1e-9) << key;
        }
    }
}

// A spline that stores the index of its node at 0 counts span 1 from that
// node and the spans before it down from there: with nodes -4, -1, 0, 0.5
// (index 2) t 0.75 in span 0 is -0.25 (R29: an end at 5.188 in span 0 is
// -2.297, where the vertex lies). Through a curve on a surface over the
// spline as on the spline itself; a span outside the nodes keeps t. A range
// end that the curve on a surface takes from the spline stays that end.
TEST(CgmParameterMapTest, SpansCountFromTheNodeAtZero)
{
    constexpr double kOrigin[3] = {0, 0, 0}, kX[3] = {1, 0, 0}, kY[3] = {0, 1, 0};
    const std::vector<rivu_test::CgmHermiteNode> nodes = {{-4, -4, 0, 1, 0, 0, 0},
                                                          {-1, -1, 0, 1, 0, 0, 0},
                                                          {0, 0, 0, 1, 0, 0, 0},
                                                          {0.5, 0.5, 0, 1, 0, 0, 0}};
    constexpr bool kRangeEnd = true;
    struct Case {
        double t;
        std::int32_t span;
        double expected;
        bool rangeEnd = false;  // child 1 at the end of its range, nothing stored
    };
    const Case cases[] = {{0.75, 0, -0.25}, {0.25, 1, 0.25},   {0.5, -1, -3.5},
                          {2.5, 2, 2.5},    {0.125, 5, 0.125}, {0, 0, 0.5, kRangeEnd}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "t " << c.t << " span " << c.span << " end " << c.rangeEnd);
        CgmValues point(true, true);
        // Child 0 takes child 1's parameter; child 1's is stored, or the
        // end of its range (code 01).
        if (c.rangeEnd) {
            point.Byte(0x84);
        } else {
            point.Byte(0x80).Double(c.t).Compact(c.span);
        }
        const std::vector<CgmRecord> records = {
            {14, kPoint, {kOuter, kFirst}, point.Take()},
            {192, kOuter, {kFirst}, {0x0f, 0x87}},
            {160, kFirst, {kPlaneRecord}, rivu_test::CgmHermite2DDataZeroNode(nodes, 0, 0.5, 2)},
            {200, kPlaneRecord, {}, rivu_test::CgmCompressedPlaneData(kOrigin, kX, kY, nullptr)},
        };
        rivu_test::CgmTestStream stream = rivu_test::ReadCompressedObjects(records);
        const g5r_CgmObject* object = stream.reader->FindObject(kPoint);
        ASSERT_NE(object, nullptr);
        g5r_CgmPointOnCurves values;
        g5r_CgmRecordCursor in(*stream.reader, *object);
        g5r_cgm_layout_point_on_curves(in, object->ChildCount(), values);
        ASSERT_EQ(values.parameters.size(), 2u);
        EXPECT_EQ(values.parameters[1].span, c.span);
        for (const std::int32_t key : {kOuter, kFirst}) {
            double t = 0;
            ASSERT_TRUE(g5r_cgm_point_parameter(*stream.reader, *object, values, key, t)) << key;
            EXPECT_DOUBLE_EQ(t, c.expected) << key;
        }
    }
}

}  // namespace
