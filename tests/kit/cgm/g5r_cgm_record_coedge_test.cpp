// Coedge items: the p-curve's range between an edge's vertices, from the
// vertices' own parameters, the edge curve's knots, and the edge's sense.
#include "kit/cgm/g5r_cgm_record_coedge.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/cgm/g5r_cgm_state.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmRecord;
using rivu_test::CgmValues;

std::vector<std::uint8_t> Pairs(double t, std::int32_t span)
{
    CgmValues v;
    v.Tagged(1).Double(t).Int(span);
    return v.Take();
}

std::vector<std::uint8_t> Vertex()
{
    CgmValues v;
    v.Tagged(0);
    return v.Take();
}

// Edge 60 on the edge curve 61 (wrapping the NURBS 65), p-curve 64; the
// start vertex 62 lists startCurve at (startT, startSpan), the end vertex 63
// lists the p-curve at 5.
// The edge curve's list is empty unless given.
rivu_test::CgmTestStream EdgeStream(std::uint8_t sense, std::int32_t startCurve, double startT,
                                    std::int32_t startSpan, std::vector<std::uint8_t> edgeList = {})
{
    CgmValues list;
    list.Tagged(0).Doubles({0, 0, 0}).Int32(0);
    return rivu_test::ReadCgmObjects({{511, 60, {61, 62, 63, 62, 63}, {sense}},
                                      {192, 61, {65}, edgeList.empty() ? list.Take() : edgeList},
                                      {510, 62, {70}, Vertex()},
                                      {510, 63, {72}, Vertex()},
                                      {150, 64, {}, {}},
                                      {130, 65, {}, rivu_test::CgmNurbsCurveData()},
                                      {13, 70, {71}, {}},
                                      {14, 71, {startCurve}, Pairs(startT, startSpan)},
                                      {13, 72, {73}, {}},
                                      {14, 73, {64}, Pairs(5, 1)}});
}

class CgmRecordCoedgeTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_cgm_state().reset(); }
    void TearDown() override { g5r_cgm_state().reset(); }
};

TEST_F(CgmRecordCoedgeTest, ItemsTakeTheVertexParametersInTheEdgeSense)
{
    struct Case {
        const char* name;
        std::uint8_t sense;
        std::int32_t startCurve;
        double startT;
        std::int32_t startSpan;
        double start, end;
        std::int32_t startSpanOut, endSpanOut;
        std::uint8_t startFound, endFound;
    };
    const Case cases[] = {
        {"both on the p-curve", 1, 64, 2, 3, 2, 5, 3, 1, 1, 1},
        {"against the p-curve", 0, 64, 2, 3, 5, 2, 1, 3, 1, 1},
        // Only the edge curve is listed: its span knot (2 + 1 - 1) is added.
        {"from the edge curve", 1, 61, 0.25, 2, 2.25, 5, 1, 1, 0, 1},
        {"edge knot outside", 1, 61, 0.25, 7, 0.25, 5, 7, 1, 0, 1},
        {"not listed", 1, 66, 0.25, 2, 1e50, 5, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        auto stream = EdgeStream(c.sense, c.startCurve, c.startT, c.startSpan);
        std::vector<g5r_CgmCoedgeItem> items;
        std::int32_t counter = 4;
        ASSERT_EQ(g5r_cgm_add_coedge_item(*stream.reader, -1, 0, 60, counter, 64, items), 0);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(counter, 5);
        const g5r_CgmCoedgeItem& item = items[0];
        EXPECT_EQ(item.pcurve, 64);
        EXPECT_EQ(item.edge, 60);
        EXPECT_DOUBLE_EQ(item.start, c.start) << c.name;
        EXPECT_DOUBLE_EQ(item.end, c.end) << c.name;
        EXPECT_EQ(item.startSpan, c.startSpanOut) << c.name;
        EXPECT_EQ(item.endSpan, c.endSpanOut) << c.name;
        EXPECT_EQ(item.startFound, c.startFound) << c.name;
        EXPECT_EQ(item.endFound, c.endFound) << c.name;
    }
}

// Edge 60 whose points on curves 71 and 73 list only the curve on a surface
// 61 (at 2 and 5), over the fins 64 and 65: the second fin's parameters come
// through the map of 61's list, (0, 10) onto (100, 110).
rivu_test::CgmTestStream WrappedFinStream(std::uint8_t sense, std::int32_t secondFinType)
{
    CgmValues wrapper;
    wrapper.Tagged(1).Short(2).Doubles({0, 10, 1e-9, 100, 110}).Doubles({0, 10, 1e-9}).Int32(0);
    return rivu_test::ReadCgmObjects({{511, 60, {61, 62, 63, 71, 73}, {sense}},
                                      {192, 61, {64, 65}, wrapper.Take()},
                                      {510, 62, {}, Vertex()},
                                      {510, 63, {}, Vertex()},
                                      {14, 71, {61}, Pairs(2, 1)},
                                      {14, 73, {61}, Pairs(5, 1)},
                                      {150, 64, {}, {}},
                                      {secondFinType, 65, {}, {}}});
}

TEST_F(CgmRecordCoedgeTest, EndsOnALineOrConicComeFromTheEdgePointsThroughItsCurveOnASurface)
{
    struct Case {
        const char* name;
        std::uint8_t sense;
        std::int32_t pcurve;
        std::int32_t secondFinType;
        double start, end;
    };
    const Case cases[] = {
        {"fin sharing the curve's parameter", 1, 64, 150, 2, 5},
        {"second fin through the map", 1, 65, 150, 102, 105},
        {"second fin against the edge", 0, 65, 150, 105, 102},
        {"second fin a circle", 1, 65, 151, 102, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stream = WrappedFinStream(c.sense, c.secondFinType);
        std::vector<g5r_CgmCoedgeItem> items;
        std::int32_t counter = 0;
        ASSERT_EQ(g5r_cgm_add_coedge_item(*stream.reader, -1, 0, 60, counter, c.pcurve, items), 0);
        ASSERT_EQ(items.size(), 1u);
        const g5r_CgmCoedgeItem& item = items[0];
        EXPECT_DOUBLE_EQ(item.start, c.start);
        EXPECT_DOUBLE_EQ(item.end, c.end);
        EXPECT_TRUE(item.startFound && item.endFound);
        EXPECT_EQ(item.startSpan, 1);
        EXPECT_EQ(item.endSpan, 1);
    }
}

TEST_F(CgmRecordCoedgeTest, EdgeCurveEndsAreMappedOntoThePCurveItWraps)
{
    // Edge 60 on the curve 61, which wraps the neighbouring face's line 66
    // (child 0, sharing its parameter) and this face's p-curve 64 (child 1:
    // t' = (t + 5.2) / 2). Only the edge curve is listed at the vertices,
    // at -5.2 and 5.2: the p-curve runs over 0 .. 5.2, not the edge curve's
    // own range (the ends are carried through the wrapper's map, so found).
    CgmValues list;
    list.Tagged(1).Short(3).Doubles({-1e7, 1e7, 0, -1e7, 1e7, 2, -5.2});
    list.Doubles({-5.2, 5.2, 0}).Int32(0);
    const std::vector<std::uint8_t> wrapper = list.Take();
    for (const std::uint8_t sense : {std::uint8_t{1}, std::uint8_t{0}}) {
        auto stream = rivu_test::ReadCgmObjects({{511, 60, {61, 62, 63, 62, 63}, {sense}},
                                                 {192, 61, {66, 64}, wrapper},
                                                 {510, 62, {70}, Vertex()},
                                                 {510, 63, {72}, Vertex()},
                                                 {150, 64, {}, {}},
                                                 {150, 66, {}, {}},
                                                 {13, 70, {71}, {}},
                                                 {14, 71, {61}, Pairs(-5.2, 1)},
                                                 {13, 72, {73}, {}},
                                                 {14, 73, {61}, Pairs(5.2, 1)}});
        std::vector<g5r_CgmCoedgeItem> items;
        std::int32_t counter = 0;
        ASSERT_EQ(g5r_cgm_add_coedge_item(*stream.reader, -1, 0, 60, counter, 64, items), 0);
        ASSERT_EQ(items.size(), 1u);
        const double start = sense == 1 ? 0 : 5.2, end = sense == 1 ? 5.2 : 0;
        EXPECT_NEAR(items[0].start, start, 1e-12) << int{sense};
        EXPECT_NEAR(items[0].end, end, 1e-12) << int{sense};
        EXPECT_TRUE(items[0].startFound && items[0].endFound);
    }
}

// A half circle of radius 3.6 on a cylinder: the edge curve 61 runs over
// [11.31, 22.62] (its list's last entry, kind 3, maps it onto a curve over
// [-5.65, 5.65] by an offset of 16.96). Ends the vertices give on the
// p-curve itself are the p-curve's own parameters and are not held to the
// edge curve's range; ends taken on the edge curve are carried onto the
// p-curve through the edge curve's map, as the point gives them.
TEST_F(CgmRecordCoedgeTest, EndsOnThePCurveStayAndEndsOnTheEdgeCurveAreCarriedOntoIt)
{
    constexpr double lo = 11.309733552923255, hi = 22.61946710584651, half = 5.654866776461628;
    const auto stream = [&](std::int32_t startCurve, std::int32_t endCurve, double startT,
                            double endT) {
        CgmValues list;
        list.Int32(1).Short(3).Doubles({lo, hi, 1e-9, -half, half, 1, lo + half});
        list.Doubles({lo, hi, 1e-9}).Int32(0);
        return rivu_test::ReadCgmObjects({{511, 60, {61, 62, 63, 62, 63}, {1}},
                                          {193, 61, {65, 64}, list.Take()},
                                          {510, 62, {70}, Vertex()},
                                          {510, 63, {72}, Vertex()},
                                          {150, 64, {}, {}},
                                          {100, 65, {}, {}},
                                          {13, 70, {71}, {}},
                                          {14, 71, {startCurve}, Pairs(startT, 1)},
                                          {13, 72, {73}, {}},
                                          {14, 73, {endCurve}, Pairs(endT, 1)}});
    };
    struct Case {
        const char* name;
        std::int32_t startCurve, endCurve;
        double startT, endT;
        double start, end;
    };
    const Case cases[] = {
        {"both on the p-curve", 64, 64, -half, half, -half, half},
        {"start on the edge curve", 61, 64, 12.0, half, 12.0 - lo - half, half},
        {"end on the edge curve", 64, 61, -half, 20.0, -half, 20.0 - lo - half},
    };
    for (const Case& c : cases) {
        auto s = stream(c.startCurve, c.endCurve, c.startT, c.endT);
        std::vector<g5r_CgmCoedgeItem> items;
        std::int32_t counter = 0;
        ASSERT_EQ(g5r_cgm_add_coedge_item(*s.reader, -1, 0, 60, counter, 64, items), 0);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_NEAR(items[0].start, c.start, 1e-12) << c.name;
        EXPECT_NEAR(items[0].end, c.end, 1e-12) << c.name;
    }
}

// An edge curve whose one entry (kind 3) gives its range as [0, high].
std::vector<std::uint8_t> EdgeListUpTo(double high)
{
    CgmValues list;
    list.Int32(1).Short(3).Doubles({0, high, 0, 0, 0, 1, 0}).Doubles({0, high, 0}).Int32(0);
    return list.Take();
}

TEST_F(CgmRecordCoedgeTest, OnlyEndsTakenOnTheEdgeCurveAreBoundedByItsRange)
{
    // The end vertex lists the p-curve at 5; the start vertex lists
    // startCurve at startT.
    struct Case {
        const char* name;
        double high;  // the edge curve's range is [0, high]
        std::int32_t startCurve;
        double startT;
        double start, end;
        std::uint8_t startFound;
    };
    const Case cases[] = {
        // Ends found on the p-curve are in its own parameters: they stay,
        // overlapping the edge curve's range or wholly beyond it (a line
        // whose origin lies far along it).
        {"overlapping", 4.5, 64, 2, 2, 5, 1},
        {"beyond", 1, 64, 4, 4, 5, 1},
        // An end taken on the edge curve is bounded by its range.
        {"on the edge curve", 4.5, 61, -1, 0, 5, 0},
    };
    for (const Case& c : cases) {
        auto stream = EdgeStream(1, c.startCurve, c.startT, 1, EdgeListUpTo(c.high));
        std::vector<g5r_CgmCoedgeItem> items;
        std::int32_t counter = 0;
        ASSERT_EQ(g5r_cgm_add_coedge_item(*stream.reader, -1, 0, 60, counter, 64, items), 0);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_DOUBLE_EQ(items[0].start, c.start) << c.name;
        EXPECT_DOUBLE_EQ(items[0].end, c.end) << c.name;
        EXPECT_EQ(items[0].startFound, c.startFound) << c.name;
        EXPECT_EQ(items[0].endFound, 1) << c.name;
    }
}

TEST_F(CgmRecordCoedgeTest, AnEndListedOnlyOnACurveOnASurfaceIsCarriedOntoThePCurve)
{
    // The edge curve 61 is a curve on a surface holding the NURBS 65 (child
    // 0) and the p-curve 64 (child 1, mapped by t -> (t - 1) / 2). The start
    // vertex lists only 61, at 5: the p-curve's parameter there is 2. The
    // end vertex lists the p-curve itself at 5.
    CgmValues list;
    list.Int32(1).Short(3).Doubles({0, 9, 0, 0, 0, 2, 1}).Doubles({0, 9, 0}).Int32(0);
    auto stream = rivu_test::ReadCgmObjects({{511, 60, {61, 62, 63, 62, 63}, {1}},
                                             {192, 61, {65, 64}, list.Take()},
                                             {510, 62, {70}, Vertex()},
                                             {510, 63, {72}, Vertex()},
                                             {150, 64, {}, {}},
                                             {130, 65, {}, rivu_test::CgmNurbsCurveData()},
                                             {13, 70, {71}, {}},
                                             {14, 71, {61}, Pairs(5, 1)},
                                             {13, 72, {73}, {}},
                                             {14, 73, {64}, Pairs(5, 1)}});
    std::vector<g5r_CgmCoedgeItem> items;
    std::int32_t counter = 0;
    ASSERT_EQ(g5r_cgm_add_coedge_item(*stream.reader, -1, 0, 60, counter, 64, items), 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_DOUBLE_EQ(items[0].start, 2);
    EXPECT_DOUBLE_EQ(items[0].end, 5);
    EXPECT_TRUE(items[0].startFound && items[0].endFound);
}

TEST_F(CgmRecordCoedgeTest, ALineWhoseEndsReadAtOneParameterRunsOverItsStoredRange)
{
    // The line 64 stored over [-2, 3]; the edge's points on curves 71 and 73
    // both list it at 7. Between two vertices that is no range: the line
    // runs over its stored one. On a closed edge (one vertex) the ends stay.
    struct Case {
        const char* name;
        std::int32_t endVertex;
        double start, end;
    };
    const Case cases[] = {{"two vertices", 63, -2, 3}, {"one vertex", 62, 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stream =
            rivu_test::ReadCgmObjects({{511, 60, {61, 62, c.endVertex, 71, 73}, {1}},
                                       {192, 61, {64}, {}},
                                       {510, 62, {}, Vertex()},
                                       {510, 63, {}, Vertex()},
                                       {14, 71, {64}, Pairs(7, 1)},
                                       {14, 73, {64}, Pairs(7, 1)},
                                       {150, 64, {}, rivu_test::CgmLine2DData(0, 0, 1, 0, -2, 3)}});
        std::vector<g5r_CgmCoedgeItem> items;
        std::int32_t counter = 0;
        ASSERT_EQ(g5r_cgm_add_coedge_item(*stream.reader, -1, 0, 60, counter, 64, items), 0);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_DOUBLE_EQ(items[0].start, c.start);
        EXPECT_DOUBLE_EQ(items[0].end, c.end);
        EXPECT_TRUE(items[0].startFound && items[0].endFound);
    }
}

TEST_F(CgmRecordCoedgeTest, MissingChildrenAndBadRecordsStillGiveAnItem)
{
    // An edge with no children and no data: unlimited ends, sense 1.
    auto stream = rivu_test::ReadCgmObjects({{511, 60, {}, {}}, {192, 61, {60}, {0xff}}});
    std::vector<g5r_CgmCoedgeItem> items;
    std::int32_t counter = 0;
    ASSERT_EQ(g5r_cgm_add_coedge_item(*stream.reader, -1, 0, 60, counter, 64, items), 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].start, 1e50);
    EXPECT_EQ(items[0].end, 1e50);
    EXPECT_EQ(g5r_cgm_read_edge_sense(*stream.reader, 60), 1);
    std::vector<double> knots;
    std::int32_t offset = -1;
    EXPECT_FALSE(g5r_cgm_read_curve_knots(*stream.reader, 61, knots, offset));
    EXPECT_EQ(offset, 0);
    // Moving items hands the owned records over once.
    items.push_back(std::move(items[0]));
    items[1].points.push_back(st_new_coords_xyz(1, 2, 3));
    items.erase(items.begin());
    EXPECT_EQ(items.size(), 1u);
}

TEST_F(CgmRecordCoedgeTest, FallbackFindsTheVertexThroughTheNeighbouringCoedge)
{
    // Loop 80: (p-curve 64, edge 60), (p-curve 64, edge 61); both edges meet
    // at vertex 62, whose use 63 lists 64 at 1.5.
    auto stream = rivu_test::ReadCgmObjects({{521, 80, {64, 60, 64, 61, 81}, {}},
                                             {511, 60, {90, 62, 91, 92, 93}, {1}},
                                             {511, 61, {90, 94, 62, 95, 63}, {1}},
                                             {510, 62, {}, Vertex()},
                                             {14, 63, {64}, Pairs(1.5, 2)},
                                             {150, 64, {}, {}}});
    double parameter = 0;
    std::int32_t span = 0;
    std::uint8_t flag = 0;
    ASSERT_TRUE(
        g5r_cgm_find_vertex_parameter(*stream.reader, 80, 0, 64, 62, parameter, span, flag));
    EXPECT_EQ(parameter, 1.5);
    EXPECT_EQ(span, 2);
    EXPECT_EQ(flag, 1);
    EXPECT_FALSE(
        g5r_cgm_find_vertex_parameter(*stream.reader, 80, 0, 64, -1, parameter, span, flag));
    EXPECT_FALSE(
        g5r_cgm_find_vertex_parameter(*stream.reader, 80, 0, 64, 99, parameter, span, flag))
        << "no neighbour has the vertex";
    EXPECT_FALSE(
        g5r_cgm_find_vertex_parameter(*stream.reader, 80, 0, 65, 62, parameter, span, flag))
        << "the neighbour's curve is another one";
}

// The record road on a disc whose circle is split in two halves: the first
// coedge's item runs from A (0) to B (pi r), the second's from B to the
// closed range's other end (2 pi r), however the halves list the circle.
TEST(CgmRecordSplitEdgeTest, HalvesOfAClosedEdgeTakeTheirOwnHalves)
{
    using K = rivu_test::CgmSplitDiscKeys;
    using rivu_test::CgmSplitListing;
    constexpr double halfTurn = 3.141592653589793, r = 2.0;
    for (const CgmSplitListing listing :
         {CgmSplitListing::own, CgmSplitListing::seamAsStart, CgmSplitListing::oneEndEach}) {
        SCOPED_TRACE(static_cast<int>(listing));
        g5r_cgm_state().reset();
        rivu_test::CgmTestStream stream =
            rivu_test::ReadCgmObjects(rivu_test::CgmSplitDiscRecords(r, listing));
        std::vector<g5r_CgmCoedgeItem> items;
        std::int32_t counter = 0;
        g5r_cgm_add_coedge_item(*stream.reader, K::loop, 0, K::first, counter, K::circle, items);
        g5r_cgm_add_coedge_item(*stream.reader, K::loop, 1, K::second, counter, K::circle, items);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_DOUBLE_EQ(items[0].start, 0);
        EXPECT_DOUBLE_EQ(items[0].end, halfTurn * r);
        EXPECT_DOUBLE_EQ(items[1].start, halfTurn * r);
        EXPECT_DOUBLE_EQ(items[1].end, 2 * halfTurn * r);
        EXPECT_TRUE(items[0].startFound && items[0].endFound && items[1].startFound &&
                    items[1].endFound);
    }
    g5r_cgm_state().reset();
}

}  // namespace
