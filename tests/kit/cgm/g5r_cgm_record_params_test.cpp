// Curve parameters of the record road: parameter lists of curves on
// surfaces, curve parameters at vertices, range mapping through wrapper
// curves and bounding curve records by CGM limits.
#include "kit/cgm/g5r_cgm_record_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_compressed_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmLayout;
using rivu_test::CgmRecord;
using rivu_test::CgmValues;

using Curve = rivu_test::RecordCurve;

rivu_test::CgmTestStream R21Stream(std::vector<CgmRecord> records, std::uint16_t flags = 0x77b5)
{
    rivu_test::CgmStreamWriter writer(CgmLayout::Fall2010, "2011Spring@3ds.com");
    writer.Flags(flags);
    for (CgmRecord& record : records) writer.Add(std::move(record));
    return rivu_test::ReadCgmStream(writer);
}

// Circle of radius r about the origin, trimmed at the lengths 0 and r.
std::vector<std::uint8_t> CircleData(double r)
{
    CgmValues v;
    v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, r, 0, r, 1, 0});
    return v.Take();
}

class CgmRecordParamsTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_cgm_state().reset(); }
    void TearDown() override { g5r_cgm_state().reset(); }
};

TEST_F(CgmRecordParamsTest, ParameterListsOfEachRelease)
{
    // R19: a four-byte count (or a tagged one), 16-bit kinds, three doubles
    // and a four-byte value after.
    CgmValues fourByte;
    fourByte.Int32(2).Short(2).Doubles({1, 2, 3, 4, 5}).Short(1).Doubles({6, 7, 8});
    fourByte.Doubles({9, 10, 11}).Int32(0);
    CgmValues tagged;
    tagged.Tagged(1).Short(5).Doubles({0, 1, 0, 2, 0}).Tagged(3).Doubles({0, 1, 2, 10, 20, 40});
    tagged.Doubles({7, 8, 9}).Int32(0);
    auto old =
        rivu_test::ReadCgmObjects({{192, 4, {}, fourByte.Take()}, {192, 5, {}, tagged.Take()}});
    // R21: a lead byte (bit 3 one entry, bit 0 no tolerance).
    CgmValues one;
    one.Byte(0x09).Short(3).Doubles({1, 2, 3, 4, 5, 6, 7}).Doubles({0.5, 0.75});
    CgmValues none;
    none.Byte(0x04).Doubles({1, 2, 3});
    auto r21 = R21Stream({{192, 4, {}, one.Take()}, {192, 5, {}, none.Take()}});

    struct Case {
        g5r_CgmReader* reader;
        std::int32_t key, wanted, kind, count;
        std::vector<double> values;
    };
    const Case cases[] = {
        // Kind 1 last: values 3 and 4 copy 0 and 1.
        {old.reader.get(), 4, -1, 1, 2, {6, 7, 8, 6, 7, 11}},
        {old.reader.get(), 4, 1, 2, 1, {1, 2, 3, 4, 5, 0, 0, 0}},
        {old.reader.get(), 5, -1, 5, 1, {0, 1, 0, 2, 0, 7, 8, 9}},
        {r21.reader.get(), 4, -1, 3, 1, {1, 2, 3, 4, 5, 6, 7, 0.5, 0.75, 0}},
        {r21.reader.get(), 5, -1, 0, 0, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        g5r_CgmParameterList list;
        ASSERT_EQ(g5r_cgm_read_curve_parameter_list(*c.reader, c.key, c.wanted, list), 0) << c.key;
        EXPECT_EQ(list.lastKind, c.kind) << c.key;
        EXPECT_EQ(list.count, c.count) << c.key;
        EXPECT_EQ(list.values, c.values) << c.key << " wanted " << c.wanted;
    }
    g5r_CgmParameterList list;
    ASSERT_EQ(g5r_cgm_read_curve_parameter_list(*old.reader, 5, -1, list), 0);
    EXPECT_EQ(list.arrays[0].breaks, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(list.arrays[0].targets, (std::vector<double>{10, 20, 40}));
}

TEST_F(CgmRecordParamsTest, CompressedListsAndPlanesReadThroughTheSharedLayouts)
{
    // 2012Spring on: the list's lead byte (one entry, no tolerance), the
    // count byte, a compact kind 1, its three values, then t0 and t1; the
    // xy plane in its shortest compressed form, with the default box.
    CgmValues list(true, true);
    list.Byte(0x09).Byte(0x84).CgmShort(1).Doubles({2, 3, 4}).Doubles({5, 6});
    rivu_test::CgmStreamWriter writer(CgmLayout::Newer, "2012Spring@xgm");
    writer.Flags(0xb508);
    writer.Add({192, 4, {}, list.Take()});
    writer.Add({200, 6, {}, {0x08, 0xef, 0x1d}});
    auto stream = rivu_test::ReadCgmStream(writer);
    g5r_CgmParameterList read;
    ASSERT_EQ(g5r_cgm_read_curve_parameter_list(*stream.reader, 4, -1, read), 0);
    EXPECT_EQ(read.count, 1);
    EXPECT_EQ(read.left, 0);
    EXPECT_EQ(read.lastKind, 1);
    // A kind-1 entry repeats its start and end after the list's t0, t1.
    EXPECT_EQ(read.values, (std::vector<double>{2, 3, 4, 2, 3, 0}));

    St_surface_entity* plane = st_make<St_surface_entity>();
    double box[4] = {-1e50, 1e50, -1e50, 1e50};
    std::int32_t type = 0;
    std::int32_t bases[2] = {};
    ASSERT_EQ(g5r_cgm_read_surface(*stream.reader, 6, plane, box, type, bases, 0), 0);
    EXPECT_EQ(plane->kind, 201);
    EXPECT_EQ(box[0], -1e7);
    EXPECT_EQ(box[3], 1e7);
    st_free_surface_entity(plane);
}

TEST_F(CgmRecordParamsTest, ParameterListsCutShortAreReportedAtEveryLength)
{
    CgmValues v;
    v.Tagged(1).Short(5).Doubles({0, 1, 0, 2, 0}).Tagged(3).Doubles({0, 1, 2, 10, 20, 40});
    v.Doubles({7, 8, 9}).Int32(0);
    const std::vector<std::uint8_t> full = v.Take();
    for (std::size_t length = 0; length < full.size(); ++length) {
        auto stream = rivu_test::ReadCgmObjects(
            {{192, 4, {}, std::vector<std::uint8_t>(full.begin(), full.begin() + length)}});
        g5r_CgmParameterList list;
        EXPECT_EQ(g5r_cgm_read_curve_parameter_list(*stream.reader, 4, -1, list), 1) << length;
        EXPECT_TRUE(list.values.empty());
    }
    // A breakpoint count larger than the record is refused before allocation.
    CgmValues huge;
    huge.Tagged(1).Short(5).Doubles({0, 1, 0, 2, 0}).Tagged(100000000).Doubles({1, 2});
    auto stream = rivu_test::ReadCgmObjects({{192, 4, {}, huge.Take()}});
    g5r_CgmParameterList list;
    EXPECT_EQ(g5r_cgm_read_curve_parameter_list(*stream.reader, 4, -1, list), 1);
    EXPECT_FALSE(stream.reader->report.problems.empty());
}

TEST_F(CgmRecordParamsTest, VertexParametersComeFromThePointOnCurves)
{
    // Vertex 20 -> point 21 -> point on curves 22 listing curves 30 and 31.
    CgmValues pairs;
    pairs.Tagged(2).Double(0.25).Int(3).Double(4.5).Int(1);
    CgmValues vertex;
    vertex.Tagged(0);
    auto stream = rivu_test::ReadCgmObjects({{510, 20, {21}, vertex.Take()},
                                             {13, 21, {22}, {}},
                                             {14, 22, {30, 31}, pairs.Take()},
                                             {150, 30, {}, {}},
                                             {150, 31, {}, {}},
                                             {150, 32, {}, {}}});
    struct Case {
        std::int32_t vertex, curve;
        double parameter;
        std::int32_t span;
    };
    const Case cases[] = {
        {20, 30, 0.25, 3}, {20, 31, 4.5, 1},  {21, 31, 4.5, 1},  {22, 30, 0.25, 3},
        {20, 32, 1e50, 1}, {-1, 30, 1e50, 1}, {99, 30, 1e50, 1},
    };
    for (const Case& c : cases) {
        std::int32_t span = -7;
        EXPECT_EQ(g5r_cgm_vertex_parameter(*stream.reader, c.vertex, c.curve, span), c.parameter)
            << c.vertex << "/" << c.curve;
        EXPECT_EQ(span, c.span) << c.vertex << "/" << c.curve;
    }
}

TEST_F(CgmRecordParamsTest, RangeEndsAtAVertexFollowTheCurveOnSurfacesOverThem)
{
    // The point lists the curve on surfaces 30 over the lines 31 (child 0)
    // and 32 (child 1, the same parameter), each by a range end, nothing
    // stored. A line named by one end while the curve on surfaces over it
    // is at its other end sits where the curve on surfaces says.
    constexpr std::int32_t kPoint = 20, kWrapper = 30, kFirst = 31, kSecond = 32;
    struct Case {
        const char* name;
        std::uint8_t codes;  // children 0, 1, 2 in bits 4-5, 2-3, 0-1: 2 start, 1 end
        double first, second;
    };
    const Case cases[] = {
        {"all at their ends", 0x15, 1, 1},
        {"all at their starts", 0x2a, -1, -1},
        {"the second named by its start", 0x16, 1, 1},
        {"the second named by its end", 0x29, -1, -1},
    };
    for (const Case& c : cases) {
        CgmValues line(true, true);
        line.Byte(0x02).Doubles({0, -1, 1});
        const std::vector<std::uint8_t> lineData = line.Take();
        CgmValues wrapper(true, true);
        wrapper.Byte(0x09).Byte(0x87).Compact(1).Doubles({-1, 1, 0});
        auto stream =
            rivu_test::ReadCompressedObjects({{14, kPoint, {kWrapper, kFirst, kSecond}, {c.codes}},
                                              {192, kWrapper, {kFirst, kSecond}, wrapper.Take()},
                                              {150, kFirst, {}, lineData},
                                              {150, kSecond, {}, lineData}});
        for (const auto& [curve, expected] : {std::pair{kFirst, c.first}, {kSecond, c.second}}) {
            std::int32_t span = 0;
            EXPECT_EQ(g5r_cgm_vertex_parameter(*stream.reader, kPoint, curve, span), expected)
                << c.name << ", curve " << curve;
            EXPECT_EQ(span, 1);
        }
    }
}

TEST_F(CgmRecordParamsTest, RangeEndsOffTheCurvesStoredRangeFollowTheCurveOnSurfaces)
{
    // A closed curve that two edges share stores the range of one of them:
    // the point names the line 31 by a range end and stores its parameter on
    // the curve on surfaces 30 over it (whose child 0 the line is, sharing
    // its parameter). Off the line's stored range the curve on surfaces says
    // where the point is; on that range the named end stands.
    constexpr std::int32_t kPoint = 20, kWrapper = 30, kLine = 31;
    struct Case {
        const char* name;
        std::uint8_t codes;  // the line's code in bits 2-3: 2 start, 1 end
        double lineStart;    // the line's stored range runs from here to 1
        double onWrapper;
        double expected;
    };
    const Case cases[] = {
        {"named by its start, the point off the range", 0x08, 0, -1, -1},
        {"named by its end, the point off the range", 0x04, 0, -1, -1},
        {"named by its start, the point at that start", 0x08, -1, -1, -1},
        {"named by its start, the point at its other end", 0x08, 0, 1, 1},
        {"named by its end, the point inside the range", 0x04, 0, 0.5, 1},
    };
    for (const Case& c : cases) {
        CgmValues point(true, true);
        point.Byte(c.codes).Double(c.onWrapper).Compact(1);
        CgmValues line(true, true);
        line.Byte(0x02).Doubles({0, c.lineStart, 1});
        CgmValues wrapper(true, true);
        wrapper.Byte(0x09).Byte(0x87).Compact(1).Doubles({-1, 1, 0});
        auto stream =
            rivu_test::ReadCompressedObjects({{14, kPoint, {kWrapper, kLine}, point.Take()},
                                              {192, kWrapper, {kLine}, wrapper.Take()},
                                              {150, kLine, {}, line.Take()}});
        std::int32_t span = 0;
        EXPECT_EQ(g5r_cgm_vertex_parameter(*stream.reader, kPoint, kLine, span), c.expected)
            << c.name;
        EXPECT_EQ(span, 1) << c.name;
    }
}

TEST_F(CgmRecordParamsTest, SplineSpansAtAVertexStayAsStored)
{
    // A spline whose node at 0 is stored counts span 0 (and below) from the
    // nodes before it: the span stored at the vertex is kept, where a line
    // (which stores none) takes span 1.
    constexpr std::int32_t kPoint = 20, kSpline = 31, kLine = 32, kPlane = 33;
    constexpr double kOrigin[3] = {0, 0, 0}, kX[3] = {1, 0, 0}, kY[3] = {0, 1, 0};
    const std::vector<rivu_test::CgmHermiteNode> nodes = {{-4, -4, 0, 1, 0, 0, 0},
                                                          {-1, -1, 0, 1, 0, 0, 0},
                                                          {0, 0, 0, 1, 0, 0, 0},
                                                          {0.5, 0.5, 0, 1, 0, 0, 0}};
    for (const std::int32_t stored : {0, -1, 2}) {
        SCOPED_TRACE(stored);
        CgmValues point(true, true);
        // Both children's parameters stored (codes 00); no span after the line's.
        point.Byte(0x00).Double(0.75).Compact(stored).Double(0.25);
        CgmValues line(true, true);
        line.Byte(0x02).Doubles({0, -1, 1});
        auto stream = rivu_test::ReadCompressedObjects(
            {{14, kPoint, {kSpline, kLine}, point.Take()},
             {160, kSpline, {kPlane}, rivu_test::CgmHermite2DDataZeroNode(nodes, 0, 0.5, 2)},
             {150, kLine, {}, line.Take()},
             {200, kPlane, {}, rivu_test::CgmCompressedPlaneData(kOrigin, kX, kY, nullptr)}});
        std::int32_t span = 7;
        EXPECT_EQ(g5r_cgm_vertex_parameter(*stream.reader, kPoint, kSpline, span), 0.75);
        EXPECT_EQ(span, stored);
        EXPECT_EQ(g5r_cgm_vertex_parameter(*stream.reader, kPoint, kLine, span), 0.25);
        EXPECT_EQ(span, 1);
    }
}

TEST_F(CgmRecordParamsTest, RangesMapThroughTheListsOnThePath)
{
    // The edge curve 40 wraps 41 (child 1), which wraps the p-curve 42
    // (child 1).
    CgmValues segments;
    segments.Tagged(1).Short(5).Doubles({0, 1, 0, 2, 0}).Tagged(3);
    segments.Doubles({100, 200, 300, 10, 20, 40}).Doubles({0, 0, 0}).Int32(0);
    CgmValues plain;
    plain.Tagged(1).Short(2).Doubles({0, 40, 0, 0, 4}).Doubles({0, 0, 0}).Int32(0);
    auto stream = rivu_test::ReadCgmObjects({{192, 40, {43, 41}, segments.Take()},
                                             {192, 41, {43, 42}, plain.Take()},
                                             {150, 42, {}, {}},
                                             {150, 43, {}, {}},
                                             {192, 50, {51}, {}},
                                             {192, 51, {50}, {}}});
    std::vector<std::int32_t> objects, indexes;
    ASSERT_TRUE(g5r_cgm_find_object_path(*stream.reader, 42, 40, objects, indexes));
    EXPECT_EQ(objects, (std::vector<std::int32_t>{41, 40})) << "nearest level first";
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{1, 1}));
    EXPECT_FALSE(g5r_cgm_find_object_path(*stream.reader, 42, 50, objects, indexes))
        << "a cycle of wrappers ends";

    // The edge curve's level first: 40 through the segments 100..200..300
    // -> 10..20..40 (a value on the last breakpoint takes the whole range),
    // then 41 by its range (0, 40) -> (0, 4); an unlimited end stays so.
    double values[5] = {150, 250, 300, 100, 1e50};
    EXPECT_EQ(g5r_cgm_map_range_to_curve(*stream.reader, 42, 40, values, 5), -1002);
    const double expected[5] = {1.5, 3, 4, 1, 1e50};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(values[i], expected[i]) << i;
    double segmented[3] = {150, 250, 300};
    EXPECT_EQ(g5r_cgm_map_range_to_curve(*stream.reader, 41, 40, segmented, 3), 0);
    EXPECT_DOUBLE_EQ(segmented[0], 15);
    EXPECT_DOUBLE_EQ(segmented[1], 30);
    EXPECT_DOUBLE_EQ(segmented[2], 40);
    // Child 0 shares the edge curve's parameter; a p-curve that is not
    // under the edge curve (or that the edge curve is under) is left.
    for (const auto& [pcurve, edgeCurve] : {std::pair{43, 40}, {40, 42}, {42, 50}}) {
        double untouched[2] = {0.5, 1.5};
        EXPECT_EQ(g5r_cgm_map_range_to_curve(*stream.reader, pcurve, edgeCurve, untouched, 2), 0);
        EXPECT_EQ(untouched[0], 0.5) << pcurve << " under " << edgeCurve;
        EXPECT_EQ(untouched[1], 1.5) << pcurve << " under " << edgeCurve;
    }
}

TEST_F(CgmRecordParamsTest, WrappersSharedByManyParentsAreSearchedOnce)
{
    // Twenty levels of wrappers, each naming the next eight times: a search
    // that walked every path would take 8^16 steps before its depth limit
    // (a damaged stream made such a lattice). The edge curve 42 is below
    // none of them, then below the last level.
    std::vector<rivu_test::CgmRecord> objects;
    for (std::int32_t level = 0; level < 20; ++level) {
        objects.push_back({192, 100 + level, std::vector<std::int32_t>(8, 101 + level), {}});
    }
    objects.push_back({192, 120, {}, {}});
    objects.push_back({150, 42, {}, {}});
    auto stream = rivu_test::ReadCgmObjects(objects);
    std::vector<std::int32_t> path, indexes;
    EXPECT_FALSE(g5r_cgm_find_object_path(*stream.reader, 42, 100, path, indexes));

    objects[4] = {192, 104, {105, 105, 42}, {}};
    auto reachable = rivu_test::ReadCgmObjects(objects);
    ASSERT_TRUE(g5r_cgm_find_object_path(*reachable.reader, 42, 100, path, indexes));
    EXPECT_EQ(path, (std::vector<std::int32_t>{104, 103, 102, 101, 100}));
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{2, 0, 0, 0, 0}));
}

TEST_F(CgmRecordParamsTest, BoundedCircleTrimsAreLengthsOverTheRadius)
{
    auto stream =
        rivu_test::ReadCgmObjects({{101, 4, {}, CircleData(2)}, {101, 5, {}, CircleData(1)}});
    struct Case {
        std::int32_t key;
        double start, end;
        bool sort;
        double trim1, trim2, startOut, endOut;
    };
    const Case cases[] = {
        {4, 1, 3, false, 0.5, 1.5, 1, 3},
        {5, 3, 1, true, 1, 3, 1, 3},         // exchanged, the caller's ends too
        {5, 1e50, 2, false, 0, 2, 1e50, 2},  // an unlimited start keeps its trim
        {5, 0.5, 1e50, false, 0.5, 1, 0.5, 1e50},
    };
    for (const Case& c : cases) {
        Curve curve;
        double range[2] = {};
        ASSERT_EQ(g5r_cgm_read_space_curve(*stream.reader, c.key, curve.reference, range), 0);
        double start = c.start, end = c.end;
        ASSERT_EQ(
            g5r_cgm_build_bounded_curve(curve.reference, start, 1, true, end, 1, true, c.sort), 1);
        EXPECT_DOUBLE_EQ(curve.Trimmed()->trim1[0].parameter(), c.trim1) << c.start;
        EXPECT_DOUBLE_EQ(curve.Trimmed()->trim2[0].parameter(), c.trim2) << c.start;
        EXPECT_EQ(start, c.startOut);
        EXPECT_EQ(end, c.endOut);
        // The trim point follows the parameter.
        const St_coords* p = curve.Trimmed()->trim2[1].point();
        const double r = c.key == 4 ? 2 : 1;
        EXPECT_NEAR(p->x, r * std::cos(c.trim2), 1e-12);
        EXPECT_NEAR(p->y, r * std::sin(c.trim2), 1e-12);
    }
}

TEST_F(CgmRecordParamsTest, BoundedSplinesAddTheirSpanKnots)
{
    auto stream = rivu_test::ReadCgmObjects({{130, 4, {}, rivu_test::CgmNurbsCurveData()}});
    struct Case {
        double start;
        std::int32_t startSpan;
        double end;
        std::int32_t endSpan;
        int result;
        double trim1, trim2;
    };
    const Case cases[] = {
        {0.5, 1, 0.25, 2, 1, 0.5, 1.25},  // knots[span - 1] + the offset
        {0.25, 2, 0.75, 2, 1, 1.25, 1.75},
        {0, 1, 5, 2, 1, 0, 2},         // past the last knot: clamped
        {0.5, 9, 1, 2, 0, 1.5, 2.25},  // a span outside the knots: unchanged
    };
    for (const Case& c : cases) {
        Curve curve;
        double range[2] = {};
        ASSERT_EQ(g5r_cgm_read_space_curve(*stream.reader, 4, curve.reference, range), 0);
        // The record's span base is 1; start from base 0 to read knots[span - 1].
        curve.Trimmed()->value = 0;
        double start = c.start, end = c.end;
        EXPECT_EQ(g5r_cgm_build_bounded_curve(curve.reference, start, c.startSpan, true, end,
                                              c.endSpan, true, true),
                  c.result)
            << c.start << " span " << c.startSpan;
        EXPECT_DOUBLE_EQ(curve.Trimmed()->trim1[0].parameter(), c.trim1) << c.start;
        EXPECT_DOUBLE_EQ(curve.Trimmed()->trim2[0].parameter(), c.trim2) << c.start;
    }
    // A span base of -1 takes the first zero knot as base.
    Curve curve;
    double range[2] = {};
    ASSERT_EQ(g5r_cgm_read_space_curve(*stream.reader, 4, curve.reference, range), 0);
    curve.Trimmed()->value = -1;
    double start = 0.5, end = 0.5;
    ASSERT_EQ(g5r_cgm_build_bounded_curve(curve.reference, start, 2, true, end, 3, true, false), 1);
    EXPECT_DOUBLE_EQ(start, 1.5);
    EXPECT_DOUBLE_EQ(end, 2) << "2.5 lies past the last knot";
}

TEST_F(CgmRecordParamsTest, BoundedLinesMoveTheirEndsAndMissingCurvesAreLeft)
{
    CgmValues line;
    line.Doubles({1, 0, 0, 0, 2, 0, 0.5, 0, 1});
    auto stream = rivu_test::ReadCgmObjects({{100, 4, {}, line.Take()}});
    Curve curve;
    double range[2] = {};
    ASSERT_EQ(g5r_cgm_read_space_curve(*stream.reader, 4, curve.reference, range), 0);
    double start = 2, end = 4;
    ASSERT_EQ(g5r_cgm_build_bounded_curve(curve.reference, start, 1, true, end, 1, true, false), 1);
    const auto* l = static_cast<St_line*>(curve.reference->item);
    EXPECT_DOUBLE_EQ(l->start->y, 2);  // origin + 2 x scale 0.5 x (0, 2, 0)
    EXPECT_DOUBLE_EQ(l->end->y, 4);
    EXPECT_DOUBLE_EQ(l->direction->orientation->y, 1) << "normalised";
    EXPECT_DOUBLE_EQ(l->direction->magnitude, 2);
    EXPECT_EQ(g5r_cgm_set_curve_parameter_scale(curve.reference, 3), 1);
    EXPECT_EQ(l->last, 3);

    double s = 0, e = 1;
    EXPECT_EQ(g5r_cgm_build_bounded_curve(nullptr, s, 1, true, e, 1, true, false), 0);
    St_curve_entity empty;
    EXPECT_EQ(g5r_cgm_build_bounded_curve(&empty, s, 1, true, e, 1, true, false), 0);
    EXPECT_EQ(g5r_cgm_set_curve_parameter_scale(&empty, 2), 0);
}

TEST_F(CgmRecordParamsTest, LinesAreBoundedInTheirOneSpan)
{
    // Compressed points on a line store no span (read as 0): the line has
    // one, and left unbounded a point read on it was placed at the whole
    // line's end. Other spans leave the end where it is.
    CgmValues data;
    data.Doubles({1, 0, 0, 0, 2, 0, 0.5, 0, 1});
    const std::vector<std::uint8_t> bytes = data.Take();
    struct Case {
        std::int32_t span;
        bool moved;
    };
    for (const Case c : {Case{1, true}, Case{0, true}, Case{2, false}, Case{-1, false}}) {
        auto stream = rivu_test::ReadCgmObjects({{100, 4, {}, bytes}});
        Curve curve;
        double range[2] = {};
        ASSERT_EQ(g5r_cgm_read_space_curve(*stream.reader, 4, curve.reference, range), 0);
        const auto* l = static_cast<St_line*>(curve.reference->item);
        const double before[2] = {l->start->y, l->end->y};
        double start = 2, end = 4;
        ASSERT_EQ(g5r_cgm_build_bounded_curve(curve.reference, start, c.span, true, end, c.span,
                                              true, false),
                  1);
        EXPECT_DOUBLE_EQ(l->start->y, c.moved ? 2 : before[0]) << c.span;
        EXPECT_DOUBLE_EQ(l->end->y, c.moved ? 4 : before[1]) << c.span;
    }
}

TEST_F(CgmRecordParamsTest, PointsOnPolynomialCurvesUseTheSegmentOfTheirSpan)
{
    // A 3D spline over the nodes 2, 3, 5: x = t, y rises from 0 to 1 and
    // falls back to 0 (slopes 0), z 5. A point at 1.5 in span 2 (t = 4.5)
    // lies on the second segment; evaluated on the first one, far past its
    // end, it landed elsewhere, and the first node's 2 was added twice.
    CgmValues v;
    v.Int32(5).Double(0).Int32(3).Int32(0).Doubles({2, 3, 5}).Int32(0).Int32(0).Int32(0);
    v.Short(3);
    v.Doubles({2, 3, 5, 0, 1, 0, 5, 5, 5});
    v.Doubles({1, 1, 1, 0, 0, 0, 0, 0, 0});
    v.Short(1);
    v.Doubles({0, 0, 0, 0, 0, 0, 0, 0, 0});
    v.Doubles({2, 5});
    const std::vector<std::uint8_t> spline = v.Take();
    struct Case {
        double t;
        std::int32_t span;
        double x;
    };
    const Case cases[] = {{0.5, 1, 2.5}, {1.5, 2, 4.5}, {2, 2, 5}, {0, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " span " << c.span);
        CgmValues pair;
        pair.Tagged(1).Double(c.t).Int(c.span);
        auto stream = rivu_test::ReadCgmObjects(
            {{13, 70, {71}, {}}, {14, 71, {4}, pair.Take()}, {120, 4, {}, spline}});
        St_coords point;
        ASSERT_EQ(g5r_cgm_read_point_geometry(*stream.reader, 70, &point), 0);
        const bool first = c.x <= 3;
        const double s = first ? c.x - 2 : (c.x - 3) / 2;
        const double rise = 10 * s * s * s - 15 * s * s * s * s + 6 * s * s * s * s * s;
        EXPECT_NEAR(point.x, c.x, 1e-9);
        EXPECT_NEAR(point.y, first ? rise : 1 - rise, 1e-9);
        EXPECT_NEAR(point.z, 5, 1e-9);
    }
}

TEST_F(CgmRecordParamsTest, SplinePointsTakeTheSpanOffsetOnlyForSpanLocalParameters)
{
    // The line x = u as a linear NURBS over the knots 10, 11, 12, trimmed
    // whole: span 2 and t 0.5 is u = 11.5; span 0 says t is the record's
    // own parameter already (a bounded curve's: adding the first knot again
    // put the point 10 off); a span past the knots cannot be converted.
    St_bspline_curve* nurbs = st_make<St_bspline_curve>();
    nurbs->degree = 1;
    nurbs->count = 3;
    nurbs->points = st_new_ptr_array<St_coords>(3);
    for (int i = 0; i < 3; ++i) nurbs->points[i] = st_new_coords_xyz(10 + i, 0, 0);
    const double knots[3] = {10, 11, 12};
    const std::int32_t multiplicities[3] = {2, 1, 2};
    nurbs->knot_count = 3;
    nurbs->knots = st_dup_values(knots, 3);
    nurbs->multiplicities = st_dup_values(multiplicities, 3);
    St_trimmed_curve* trimmed = st_new_trimmed_curve();
    trimmed->basis_curve = st_make<St_curve_entity>();
    trimmed->basis_curve->kind = 126;
    trimmed->basis_curve->item = nurbs;
    trimmed->trim1[0].set_parameter(10);
    trimmed->trim2[0].set_parameter(12);
    Curve curve;
    curve.reference->kind = 130;
    curve.reference->item = trimmed;
    struct Case {
        double t;
        std::int32_t span;
        int result;
        double x;
    };
    const Case cases[] = {
        {0.5, 2, 0, 11.5}, {0.5, 1, 0, 10.5}, {11.5, 0, 0, 11.5}, {0.5, 4, -1002, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " span " << c.span);
        St_coords point;
        point.x = -1;
        double t = c.t;
        EXPECT_EQ(g5r_cgm_curve_point_at_parameter(curve.reference, t, c.span, &point), c.result);
        EXPECT_NEAR(point.x, c.x, 1e-12);
    }
}

}  // namespace
