// The layout readers, one per CGM type, on records built field by field:
// each reads exactly to the end of its record, in either byte order and
// with plain or compact integers, and refuses counts its record cannot hold.
#include "kit/cgm/g5r_cgm_layouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "kit/cgm/g5r_cgm_version.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using Pcatiav5r::Binary::g5r_ReadError;
using rivu_test::CgmValues;

// Contexts of the releases whose layouts differ.
g5r_CgmLayoutContext R19(bool little = true) { return {g5r_kCgmKindFDN, 19, 0, 0, little ? 1 : 0}; }
g5r_CgmLayoutContext R20() { return {g5r_kCgmKindWeb, 20, g5r_cgm_season(2009, true), 2, 1}; }
g5r_CgmLayoutContext R21(bool little = true)
{
    return {g5r_kCgmKind2010Fall, 210, g5r_kSeason2011Spring, 0x77b5, little ? 1 : 0};
}
g5r_CgmLayoutContext R22() { return {g5r_kCgmKind2010Fall, 210, g5r_kSeason2011Fall, 0xb506, 1}; }
// A compressed stream of R28 (compact integers).
g5r_CgmLayoutContext R28()
{
    return {g5r_kCgmKind2010Fall, 210, g5r_cgm_season(2017, true), 0xb50a, 1};
}

CgmValues ValuesFor(const g5r_CgmLayoutContext& context)
{
    return CgmValues(context.byteOrder != 0, (context.flags & 2) != 0);
}

// Reads with the layout; the record must end exactly where the layout does.
template <class Read>
void ReadExactly(const std::vector<std::uint8_t>& data, const g5r_CgmLayoutContext& context,
                 Read&& read)
{
    g5r_CgmRecordCursor in(data, context);
    read(in);
    EXPECT_TRUE(in.AtEnd()) << in.Remaining() << " bytes left";
    // Every shorter record fails with the read error.
    for (std::size_t size = 0; size < data.size(); ++size) {
        g5r_CgmRecordCursor shorter(std::span<const std::uint8_t>(data.data(), size), context);
        bool failed = false;
        try {
            read(shorter);
        } catch (const g5r_ReadError&) {
            failed = true;
        }
        EXPECT_TRUE(failed) << "record cut at " << size;
    }
}

TEST(CgmLayoutPointsTest, PointsOnCurvesByRelease)
{
    // Up to R20: a tagged count, then one pair per child.
    for (const auto& context : {R19(), R19(false), R20()}) {
        CgmValues v = ValuesFor(context);
        v.Tagged(2).Double(0.25).Int(3).Double(0.75).Int(1);
        g5r_CgmPointOnCurves out;
        ReadExactly(v.Data(), context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_point_on_curves(in, 2, out); });
        ASSERT_EQ(out.parameters.size(), 2u);
        EXPECT_EQ(out.parameters[1].t, 0.75);
        EXPECT_EQ(out.parameters[0].span, 3);
    }
    // R21 and R22: no count; the child count says how many pairs.
    for (const auto& context : {R21(), R22()}) {
        CgmValues v = ValuesFor(context);
        v.Double(1.5).Int(2).Double(2.5).Int(4).Double(3.5).Int(6);
        g5r_CgmPointOnCurves out;
        ReadExactly(v.Data(), context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_point_on_curves(in, 3, out); });
        ASSERT_EQ(out.parameters.size(), 3u);
        EXPECT_EQ(out.parameters[2].t, 3.5);
        EXPECT_EQ(out.parameters[2].span, 6);
    }
}

TEST(CgmLayoutPointsTest, VertexPointsAndHugeCounts)
{
    CgmValues vertex;
    vertex.Byte(0x04);
    g5r_CgmVertex v;
    ReadExactly(vertex.Data(), R21(),
                [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_vertex(in, v); });
    EXPECT_EQ(v.value, 4);

    // The 27 bytes some undated (V5R11) vertices carry after their integer
    // are passed over in that shape only; anywhere else they stay unread.
    const std::vector<std::uint8_t> tail = {0x81, 0x9a, 0x02, 0x14, 0x00, 0x00, 0x00, 0x18, 0x7a,
                                            0x9d, 0x11, 0x2e, 0x2e, 0x2e, 0x2e, 0x02, 0x18, 0x2c,
                                            0x9d, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff};
    struct Case {
        g5r_CgmLayoutContext context;
        std::size_t extra;  // bytes after the tail
        std::int64_t left;
    };
    for (const Case& c : {Case{R19(), 0, 0}, Case{R19(), 1, 28}, Case{R21(), 0, 27}}) {
        CgmValues old;
        old.Tagged(4);
        for (const std::uint8_t b : tail) old.Byte(b);
        for (std::size_t i = 0; i < c.extra; ++i) old.Byte(0);
        g5r_CgmRecordCursor in(old.Data(), c.context);
        g5r_cgm_layout_vertex(in, v);
        EXPECT_EQ(v.value, 4);
        EXPECT_EQ(in.Remaining(), c.left) << c.context.versionNumber << " " << c.extra;
    }

    CgmValues point(false);
    point.Doubles({1, 2, 3});
    g5r_CgmPoint p;
    ReadExactly(point.Data(), R19(false),
                [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_point(in, p); });
    EXPECT_EQ(p.p.z, 3);

    // A count far beyond the record is refused before anything is allocated.
    CgmValues huge;
    huge.Tagged(0x7FFFFFF).Double(1).Int32(1);
    g5r_CgmRecordCursor in(huge.Data(), R19());
    g5r_CgmPointOnCurves out;
    EXPECT_THROW(g5r_cgm_layout_point_on_curves(in, 1, out), g5r_ReadError);
    EXPECT_TRUE(out.parameters.empty());
}

TEST(CgmLayoutPointsTest, EdgeSenseBytes)
{
    struct SenseCase {
        std::vector<std::uint8_t> bytes;
        std::uint8_t sense;
        std::int64_t consumed;
    };
    const SenseCase cases[] = {
        {{255, 255}, 0, 2}, {{1, 0}, 1, 2}, {{3, 7}, 1, 1}, {{2, 1}, 0, 2}, {{5}, 1, 1},
    };
    for (const SenseCase& c : cases) {
        g5r_CgmRecordCursor in(c.bytes, R19());
        EXPECT_EQ(g5r_cgm_layout_edge_sense(in), c.sense);
        EXPECT_EQ(in.Offset(), c.consumed);
    }
}

TEST(CgmLayoutCurvesTest, LinesCirclesAndEllipses)
{
    CgmValues line;
    line.Doubles({1, 2, 3, 0, 0, 1, 2, -1, 4});
    g5r_CgmLine l;
    ReadExactly(line.Data(), R21(), [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_line(in, l); });
    EXPECT_EQ(l.direction.z, 1);
    EXPECT_EQ(l.scale, 2);
    EXPECT_EQ(l.t1, 4);

    CgmValues circle(false);
    circle.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0, 3.14, 1, 99});
    g5r_CgmConic3D c;
    ReadExactly(circle.Data(), R19(false),
                [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_circle(in, c); });
    EXPECT_EQ(c.radius, 5);
    EXPECT_EQ(c.t1, 3.14);

    CgmValues ellipse;
    ellipse.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 4, 2, 0.5, 1.5, 0, 0});
    g5r_CgmConic3D e;
    ReadExactly(ellipse.Data(), R19(),
                [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_ellipse(in, e); });
    EXPECT_EQ(e.radius, 4);
    EXPECT_EQ(e.semiAxis2, 2);
    EXPECT_EQ(e.t0, 0.5);
}

TEST(CgmLayoutCurvesTest, ParameterLinesByVersionKind)
{
    struct LineCase {
        g5r_CgmLayoutContext context;
        std::function<void(CgmValues&)> write;
        g5r_CgmLine2D expected;
    };
    const LineCase cases[] = {
        // Kind 7 form 2: along u at v = 0.5.
        {R21(),
         [](CgmValues& v) {
             v.CgmShort(2).Doubles({0.5, 0, 2});
         },
         {2, 0, 0.5, 1, 0, 0, 2}},
        // Kind 7 form 1: along v at u = 0.25; compact short in R22.
        {R22(),
         [](CgmValues& v) {
             v.CgmShort(1).Doubles({0.25, -1, 1});
         },
         {1, 0.25, 0, 0, 1, -1, 1}},
        // Kind 7, general.
        {R21(),
         [](CgmValues& v) {
             v.CgmShort(0).Doubles({1, 2, 0.6, 0.8, 0, 5});
         },
         {0, 1, 2, 0.6, 0.8, 0, 5}},
        // Kind 4: no form word, everything explicit.
        {R19(),
         [](CgmValues& v) {
             v.Doubles({1, 2, 0, 1, 3, 4});
         },
         {0, 1, 2, 0, 1, 3, 4}},
        // Kind 1: two skipped doubles as well.
        {{g5r_kCgmKindJMA, 18, 0, 0, 1},
         [](CgmValues& v) {
             v.Doubles({1, 2, 9, 0, 1, 3, 4, 9});
         },
         {0, 1, 2, 0, 1, 3, 4}},
    };
    for (const LineCase& c : cases) {
        CgmValues v = ValuesFor(c.context);
        c.write(v);
        g5r_CgmLine2D out;
        ReadExactly(v.Data(), c.context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_line_2d(in, out); });
        EXPECT_EQ(out.form, c.expected.form);
        EXPECT_EQ(out.uo, c.expected.uo);
        EXPECT_EQ(out.vo, c.expected.vo);
        EXPECT_EQ(out.du, c.expected.du);
        EXPECT_EQ(out.dv, c.expected.dv);
        EXPECT_EQ(out.t0, c.expected.t0);
        EXPECT_EQ(out.t1, c.expected.t1);
    }
}

TEST(CgmLayoutCurvesTest, ParameterConicsByRelease)
{
    CgmValues old;
    old.Doubles({0.5, 0.25}).Int(2).Int(3).Doubles({2, 0, 4, 1, 0});
    g5r_CgmConic2D circle;
    ReadExactly(old.Data(), R19(),
                [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_circle_2d(in, circle); });
    EXPECT_EQ(circle.ku, 2);
    EXPECT_EQ(circle.kv, 3);
    EXPECT_TRUE(circle.knotRelative);
    EXPECT_EQ(circle.a, 2);
    EXPECT_EQ(circle.t1, 4);

    // From R21: 49 bytes, no knot indexes.
    CgmValues r21;
    r21.Doubles({0.5, 0.25, 2, 0, 4}).Byte(1).Double(7);
    ASSERT_EQ(r21.Data().size(), 49u);
    g5r_CgmConic2D newer;
    ReadExactly(r21.Data(), R21(),
                [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_circle_2d(in, newer); });
    EXPECT_EQ(newer.ku, 0);
    EXPECT_FALSE(newer.knotRelative);
    EXPECT_EQ(newer.a, 2);
    EXPECT_EQ(newer.t1, 4);

    // Off a plane (an offset surface's) the knot indexes stay: compact in
    // R28, 51 bytes, radius 4 from -4 pi; four-byte in R21, 57 bytes.
    const std::vector<std::uint8_t> offset = {
        0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3d, 0xc0, 0xb3, 0xce, 0xb3, 0x9c, 0xfc,
        0x7e, 0x79, 0x40, 0x05, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x40,
        0x18, 0x2d, 0x44, 0x54, 0xfb, 0x21, 0x29, 0xc0, 0x41, 0xf3, 0x0a, 0x26, 0x02,
        0x7f, 0x20, 0xc0, 0x01, 0xa2, 0xde, 0xb5, 0x08, 0x3d, 0xf9, 0x36, 0xc0};
    // (The record's length tells the two forms apart, so a cut one may
    // read as the shorter form: no cut test here.)
    g5r_CgmConic2D onOffset;
    g5r_CgmRecordCursor cursor(offset, R28());
    g5r_cgm_layout_circle_2d(cursor, onOffset);
    EXPECT_TRUE(cursor.AtEnd());
    EXPECT_EQ(onOffset.ku, 1);
    EXPECT_EQ(onOffset.kv, 1);
    EXPECT_FALSE(onOffset.knotRelative);
    EXPECT_NEAR(onOffset.u, -29, 1e-12);
    EXPECT_EQ(onOffset.a, 4);
    EXPECT_NEAR(onOffset.t0, -4 * 3.14159265358979, 1e-12);
    // Read as two compact bytes, R21's `01 00 00 00 01 00 00 00` left six
    // bytes and gave a radius of 0.
    CgmValues r21Offset;
    r21Offset.Doubles({30.44, 70}).Int(1).Int(2).Doubles({15, 0.5, 2}).Byte(1).Double(1.5);
    ASSERT_EQ(r21Offset.Data().size(), 57u);
    g5r_CgmConic2D onOffset21;
    g5r_CgmRecordCursor in21(r21Offset.Data(), R21());
    g5r_cgm_layout_circle_2d(in21, onOffset21);
    EXPECT_TRUE(in21.AtEnd());
    EXPECT_EQ(onOffset21.ku, 1);
    EXPECT_EQ(onOffset21.kv, 2);
    EXPECT_EQ(onOffset21.a, 15);
    EXPECT_EQ(onOffset21.t1, 2);

    CgmValues ellipse = ValuesFor(R20());
    ellipse.Doubles({1, 2}).Int(1).Int(1).Doubles({3, 1, 0.5, 0, 6, 2, 0});
    g5r_CgmConic2D e;
    ReadExactly(ellipse.Data(), R20(),
                [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_ellipse_2d(in, e); });
    EXPECT_EQ(e.b, 1);
    EXPECT_EQ(e.angle, 0.5);
    EXPECT_EQ(e.scale, 2);

    CgmValues parabola;
    parabola.Doubles({0, 0, 1, 0, 0, 1, 2, -1, 1});
    g5r_CgmConicPlane p;
    ReadExactly(parabola.Data(), R19(),
                [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_parabola_2d(in, p); });
    EXPECT_EQ(p.p, 2);
    EXPECT_EQ(p.t1, 1);

    CgmValues hyperbola;
    hyperbola.Doubles({0, 0, 1, 0, 0, 1, 2, 3, -1, 1});
    g5r_CgmConicPlane h;
    ReadExactly(hyperbola.Data(), R19(),
                [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_hyperbola_2d(in, h); });
    EXPECT_EQ(h.q, 3);
    EXPECT_EQ(h.t0, -1);
}

void WriteHermiteBlocks(CgmValues& v, int dimension, double base)
{
    for (int c = 0; c < dimension; ++c) v.Doubles({base + c, base + c + 10});
}

TEST(CgmLayoutCurvesTest, HermiteSplinesByRelease)
{
    for (const int dimension : {2, 3}) {
        SCOPED_TRACE(dimension);
        // Up to R20, form 5: second derivatives follow; R20 closes with the
        // end word (-2), R19 at te.
        for (const g5r_CgmLayoutContext& context : {R19(), R20()}) {
            SCOPED_TRACE(context.versionNumber);
            CgmValues old = ValuesFor(context);
            old.Int(5).CgmDouble(0).Int(2).Int(-1).Doubles({0, 1}).Int(0).Int(0);
            for (int i = 0; i < (dimension == 3 ? 1 : 2); ++i) old.CgmShort(2);
            WriteHermiteBlocks(old, dimension, 100);
            WriteHermiteBlocks(old, dimension, 200);
            old.CgmShort(1);
            WriteHermiteBlocks(old, dimension, 300);
            old.Doubles({0.25, 0.75});
            if (context.season != 0) old.CgmShort(-2);
            g5r_CgmHermite a;
            ReadExactly(old.Data(), context,
                        [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_hermite(in, dimension, a); });
            EXPECT_EQ(a.spanBase, -1);
            EXPECT_TRUE(a.spanBaseStored);
            EXPECT_EQ(a.value[1][1], 111);
            EXPECT_EQ(a.first[0][0], 200);
            EXPECT_EQ(a.second[dimension - 1][1], 310 + dimension - 1);
            EXPECT_EQ(a.t1, 0.75);
        }

        // 2017Fall closes with the end word, 2018Fall with a byte 00 after it;
        // H bit 3 set: no byte after the nodes.
        for (const std::int32_t year : {2017, 2018}) {
            SCOPED_TRACE(year);
            const g5r_CgmLayoutContext context{g5r_kCgmKind2010Fall, 210,
                                               g5r_cgm_season(year, true), 0xb50a, 1};
            CgmValues v = ValuesFor(context);
            v.Int(5).Int(2).Byte(0x0c).Doubles({0, 3});
            for (int i = 0; i < (dimension == 3 ? 1 : 2); ++i) v.CgmShort(2);
            WriteHermiteBlocks(v, dimension, 10);
            WriteHermiteBlocks(v, dimension, 20);
            v.CgmShort(1);
            WriteHermiteBlocks(v, dimension, 30);
            v.Doubles({0, 3}).CgmShort(-2);
            if (year == 2018) v.Byte(0);
            g5r_CgmHermite c;
            ReadExactly(v.Data(), context,
                        [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_hermite(in, dimension, c); });
            EXPECT_EQ(c.nodes, (std::vector<double>{0, 3}));
            EXPECT_EQ(c.second[0][1], 40);
            EXPECT_EQ(c.t1, 3);
        }

        // H 08 (bit 3 without bit 2): one more integer before the nodes, the
        // index of the node at 0 (R29: spline nodes -89.8 ... -7.5, 0, 0.49
        // with 9); read as a node it shifted every value after it.
        {
            const g5r_CgmLayoutContext context{g5r_kCgmKind2010Fall, 210,
                                               g5r_cgm_season(2018, true), 0xb50a, 1};
            CgmValues v = ValuesFor(context);
            v.Int(5).Int(3).Byte(0x08).Int(1).Doubles({-4, 0, 0.5});
            for (int i = 0; i < (dimension == 3 ? 1 : 2); ++i) v.CgmShort(3);
            for (int block = 0; block < 3; ++block) {
                if (block == 2) v.CgmShort(1);
                for (int c = 0; c < dimension; ++c) v.Doubles({1, 2, 3});
            }
            v.Doubles({0, 0.5}).CgmShort(-2).Byte(0);
            g5r_CgmHermite based;
            ReadExactly(v.Data(), context, [&](g5r_CgmRecordCursor& in) {
                g5r_cgm_layout_hermite(in, dimension, based);
            });
            EXPECT_EQ(based.nodes, (std::vector<double>{-4, 0, 0.5}));
            EXPECT_TRUE(based.zeroNodeStored);
            EXPECT_EQ(based.spanBase, 1);
            EXPECT_EQ(based.t1, 0.5);
            // The same with two integers after the end word, as R29 writes
            // it: the record still reads to its end.
            std::vector<std::uint8_t> longer = v.Data();
            longer.insert(longer.end() - 1, {0x01, 0x02});
            g5r_CgmHermite trailed;
            ReadExactly(longer, context, [&](g5r_CgmRecordCursor& in) {
                g5r_cgm_layout_hermite(in, dimension, trailed);
            });
            EXPECT_EQ(trailed.t1, 0.5);
        }

        // R21, form 3: no second derivatives (zeros), H bit 3 clear: a byte 01.
        CgmValues r21;
        r21.Int32(3).Int32(2).Byte(0x04).Doubles({0, 2}).Byte(1);
        for (int i = 0; i < (dimension == 3 ? 1 : 2); ++i) r21.Short(2);
        WriteHermiteBlocks(r21, dimension, 1);
        WriteHermiteBlocks(r21, dimension, 2);
        r21.Short(1).Doubles({0, 2}).Short(0xFFFE);
        g5r_CgmHermite b;
        ReadExactly(r21.Data(), R21(),
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_hermite(in, dimension, b); });
        EXPECT_EQ(b.nodes, (std::vector<double>{0, 2}));
        EXPECT_FALSE(b.spanBaseStored);
        EXPECT_EQ(b.second[0], (std::vector<double>{0, 0}));

        // R21, H 00: bit 2 clear, the span base (6) before the nodes, which
        // the second short after them repeats. Read without it the record
        // kept four bytes at its end and its nodes were the base's bytes.
        CgmValues h00;
        h00.Int32(5).Int32(2).Byte(0x00).Int32(6).Doubles({0, 2}).Byte(1);
        h00.Short(2);
        if (dimension == 2) h00.Short(6);
        WriteHermiteBlocks(h00, dimension, 1);
        WriteHermiteBlocks(h00, dimension, 2);
        h00.Short(1);
        WriteHermiteBlocks(h00, dimension, 3);
        h00.Doubles({0, 2}).Short(0xFFFE);
        g5r_CgmHermite d;
        ReadExactly(h00.Data(), R21(),
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_hermite(in, dimension, d); });
        EXPECT_EQ(d.nodes, (std::vector<double>{0, 2}));
        EXPECT_EQ(d.spanBase, 6);
        EXPECT_FALSE(d.spanBaseStored);
        EXPECT_EQ(d.value[0], (std::vector<double>{1, 11}));
        EXPECT_EQ(d.second[dimension - 1][1], 3 + dimension - 1 + 10);
    }
    // Fewer than two nodes is refused.
    CgmValues one;
    one.Int32(5).Int32(1).Byte(0x04).Double(0);
    g5r_CgmRecordCursor in(one.Data(), R21());
    g5r_CgmHermite h;
    EXPECT_THROW(g5r_cgm_layout_hermite(in, 3, h), g5r_ReadError);
}

TEST(CgmLayoutCurvesTest, NurbsCurvesTwoAndThreeDimensional)
{
    for (const auto& context : {R19(), R19(false), R20()}) {
        for (const int dimension : {2, 3}) {
            for (const bool rational : {false, true}) {
                SCOPED_TRACE(testing::Message() << dimension << rational << context.byteOrder);
                CgmValues v = ValuesFor(context);
                if (dimension == 2) v.CgmShort(rational ? 1 : 0);
                // Cubic Bezier: knots 0, 1 with multiplicities 4, 4: four points.
                v.Int(3).CgmDouble(0).Int(2).Int(1).Doubles({0, 1}).Int(4).Int(4);
                if (dimension == 3) v.CgmShort(rational ? 1 : 0);
                for (int i = 0; i < 4; ++i) {
                    v.Doubles({1.0 * i, 2.0 * i});
                    if (dimension == 3) v.Double(3.0 * i);
                }
                if (rational) v.Doubles({1, 0.5, 0.5, 1});
                v.CgmShort(1).CgmShort(2).Doubles({0.1, 0.2, 0, 0});
                if (dimension == 2) v.Byte(3).Byte(4).Byte(0).Byte(0);
                g5r_CgmNurbsCurve out;
                ReadExactly(v.Data(), context, [&](g5r_CgmRecordCursor& in) {
                    g5r_cgm_layout_nurbs_curve(in, dimension, out);
                });
                EXPECT_EQ(out.points.size(), 4u);
                EXPECT_EQ(out.points[3].y, 6);
                EXPECT_EQ(out.points[3].z, dimension == 3 ? 9 : 0);
                EXPECT_EQ(out.weights.size(), rational ? 4u : 0u);
                EXPECT_EQ(out.k2, 2);
                EXPECT_FALSE(out.untrimmed);
                EXPECT_EQ(out.d2, 0.2);
                if (dimension == 2) {
                    EXPECT_EQ(out.trailer[0], 3);
                    EXPECT_EQ(out.trailer[1], 4);
                }
            }
        }
    }
}

TEST(CgmLayoutCurvesTest, NurbsCurveCountsAreChecked)
{
    struct BadCase {
        const char* name;
        std::int32_t degree, knots, m0, m1;
    };
    const BadCase cases[] = {
        {"no points", 3, 2, 2, 2},
        {"negative multiplicity", 1, 2, -4, 4},
        {"huge multiplicity", 1, 2, 1000000, 1000000},
        {"huge knot count", 1, 0x7FFFFFFF, 2, 2},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CgmValues v;
        v.Int32(c.degree).Double(0).Int32(c.knots).Int32(1).Doubles({0, 1}).Int32(c.m0).Int32(c.m1);
        v.Short(0).Doubles({0, 0, 0, 1, 1, 1, 2, 2, 2});
        g5r_CgmRecordCursor in(v.Data(), R19());
        g5r_CgmNurbsCurve out;
        EXPECT_THROW(g5r_cgm_layout_nurbs_curve(in, 3, out), g5r_ReadError);
    }
}

// From 2011Spring both NURBS curves store their distinct knots only: the
// multiplicities are degree + 1 at the ends and max(1, degree - 2) inside,
// and the record ends with a trailer byte and the end short. A space curve
// read the older way takes its knot count for a knot base and fails.
TEST(CgmLayoutCurvesTest, NurbsCurvesOf2011SpringTakeTheirMultiplicitiesFromTheDegree)
{
    const auto points = [](std::size_t count) {
        std::vector<std::array<double, 3>> out;
        for (std::size_t i = 0; i < count; ++i) out.push_back({1.0 * i, 2.0 * i, 3.0 * i});
        return out;
    };
    struct Case {
        const char* name;
        int dimension;
        std::int32_t degree;
        std::vector<double> knots;
        std::size_t points;  // 7 + 4 * 3 + 7 - 7 = 19 for the sextic
        bool rational;
    };
    const Case cases[] = {
        {"space sextic, three inner knots", 3, 6, {0, 0.1, 0.2, 0.3, 0.4}, 19, false},
        {"space cubic, rational", 3, 3, {0, 1, 2}, 5, true},
        {"space quintic, one inner knot", 3, 5, {0, 1, 2}, 9, false},
        {"plane quintic, two knots", 2, 5, {0, 1}, 6, false},
        {"plane quadratic, rational", 2, 2, {0, 1, 2}, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::CgmNurbsCurve2011 curve;
        curve.dimension = c.dimension;
        curve.degree = c.degree;
        curve.knots = c.knots;
        curve.points = points(c.points);
        if (c.rational) curve.weights.assign(c.points, 0.5);
        curve.k1 = 1;
        curve.k2 = static_cast<std::int16_t>(c.knots.size() - 1);
        curve.d2 = 0.25;
        g5r_CgmNurbsCurve out;
        ReadExactly(rivu_test::CgmNurbsCurveData2011(curve), R21(), [&](g5r_CgmRecordCursor& in) {
            g5r_cgm_layout_nurbs_curve(in, c.dimension, out);
        });
        ASSERT_EQ(out.points.size(), c.points);
        EXPECT_EQ(out.rational, c.rational);
        EXPECT_EQ(out.weights.size(), c.rational ? c.points : 0u);
        const std::size_t last = c.points - 1;
        EXPECT_EQ(out.points[last].y, 2.0 * static_cast<double>(last));
        EXPECT_EQ(out.points[last].z, c.dimension == 3 ? 3.0 * static_cast<double>(last) : 0);
        ASSERT_EQ(out.multiplicities.size(), c.knots.size());
        EXPECT_EQ(out.multiplicities.front(), c.degree + 1);
        EXPECT_EQ(out.multiplicities[1], c.knots.size() == 2 ? c.degree + 1 : std::max(1, c.degree - 2));
        EXPECT_EQ(out.k2, curve.k2);
        EXPECT_EQ(out.d2, 0.25);
    }
}

// Curves on surfaces in V5R18/V5R19: a tagged entry count, the entries
// (a two-byte kind and its values), t0, t1, the tolerance and four bytes.
TEST(CgmLayoutCurvesTest, CurvesOnSurfacesInV5R19)
{
    struct Case {
        const char* name;
        std::int32_t kind;
        std::size_t values;
    };
    const Case cases[] = {{"no map", 0, 0}, {"same", 1, 3}, {"scaled", 3, 7}, {"segments", 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CgmValues v = ValuesFor(R19());
        v.Tagged(1).Short(static_cast<std::uint16_t>(c.kind));
        for (std::size_t i = 0; i < c.values; ++i) v.Double(0.5 * static_cast<double>(i));
        if (c.kind == 5) v.Tagged(2).Doubles({-1, 1, 0, 4});
        v.Doubles({-0.75, 0.75, 1e-14}).Int32(0);
        g5r_CgmCurveOnSurface out;
        ReadExactly(v.Data(), R19(),
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_curve_on_surface(in, 2, out); });
        ASSERT_EQ(out.entries.size(), 1u);
        EXPECT_EQ(out.entries[0].kind, c.kind);
        EXPECT_EQ(out.entries[0].values.size(), c.values);
        EXPECT_EQ(out.t0, -0.75);
        EXPECT_EQ(out.t1, 0.75);
        EXPECT_TRUE(out.hasTolerance);
        EXPECT_EQ(out.tolerance, 1e-14);
        if (c.kind == 5) {
            EXPECT_EQ(out.entries[0].targets, (std::vector<double>{0, 4}));
        }
    }
}

// One reader of curves on surfaces for every release: the older count of
// four bytes or a tagged one, the compact trailing integer of R20, the
// plain break count of version 10, the lead byte from R21 and the count in
// the compressed byte.
TEST(CgmLayoutCurvesTest, CurvesOnSurfacesByRelease)
{
    const g5r_CgmLayoutContext version10{g5r_kCgmKindFDN, 10, 0, 0, 1};
    struct Case {
        const char* name;
        g5r_CgmLayoutContext context;
        std::function<void(CgmValues&)> write;
        std::size_t entries;
        std::int32_t kind;
        std::size_t breaks;
        bool tolerance;
    };
    const Case cases[] = {
        {"R19, count in four bytes", R19(),
         [](CgmValues& v) {
             v.Int32(1).Short(1).Doubles({0, 1, 0, -2, 2, 1e-9}).Int32(0);
         },
         1, 1, 0, true},
        {"R19 big-endian, count in four bytes", R19(false),
         [](CgmValues& v) {
             v.Int32(2).Short(0).Short(2).Doubles({1, 2, 3, 4, 5, -2, 2, 0}).Int32(0);
         },
         2, 0, 0, true},
        {"R20, tagged count and compact end", R20(),
         [](CgmValues& v) {
             v.Tagged(1).CgmShort(3).Doubles({1, 0, 0, 0, 1, 2, 0, -2, 2, 0}).Int(0);
         },
         1, 3, 0, true},
        {"version 10, plain break count", version10,
         [](CgmValues& v) {
             v.Int32(1).Short(5).Doubles({0, 1, 0, 0, 1}).Int32(2).Doubles({0, 1, 0, 4});
             v.Doubles({-2, 2, 0}).Int32(0);
         },
         1, 5, 2, true},
        {"R21, one entry", R21(),
         [](CgmValues& v) {
             v.Byte(0x08).Short(1).Doubles({0, 1, 0, -2, 2, 1e-9});
         },
         1, 1, 0, true},
        {"R21, no entries and no tolerance", R21(),
         [](CgmValues& v) {
             v.Byte(0x05).Doubles({-2, 2});
         },
         0, 0, 0, false},
        {"R22, tagged count and tagged breaks", R22(),
         [](CgmValues& v) {
             v.Byte(0x00).Tagged(2).CgmShort(1).Doubles({0, 1, 0}).CgmShort(5);
             v.Doubles({0, 1, 0, 0, 1}).Tagged(3).Doubles({0, 1, 2, 0, 2, 4}).Doubles({-2, 2, 0});
         },
         2, 1, 3, true},
        {"compressed, count in the second byte", R28(),
         [](CgmValues& v) {
             v.Byte(0x00).Byte(0x84).CgmShort(1).Doubles({0, 1, 0, -2, 2, 0});
         },
         1, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CgmValues v = ValuesFor(c.context);
        c.write(v);
        g5r_CgmCurveOnSurface out;
        ReadExactly(v.Data(), c.context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_curve_on_surface(in, 2, out); });
        ASSERT_EQ(out.entries.size(), c.entries);
        if (c.entries > 0) {
            EXPECT_EQ(out.entries[0].kind, c.kind);
        }
        EXPECT_EQ(out.entries.empty() ? 0u : out.entries.back().breaks.size(), c.breaks);
        EXPECT_EQ(out.t0, -2);
        EXPECT_EQ(out.t1, 2);
        EXPECT_EQ(out.hasTolerance, c.tolerance);
    }
}

// Derived curves (110) are laid out alike in every release; their integer
// follows the stream's coding.
TEST(CgmLayoutCurvesTest, DerivedCurvesInEveryRelease)
{
    struct Case {
        std::int32_t mode;
        std::function<void(CgmValues&)> write;
    };
    const Case cases[] = {
        {1,
         [](CgmValues& v) {
             v.Doubles({2.5, 0, 0, 1});
         }},
        {2,
         [](CgmValues& v) {
             v.Doubles({2.5, 0, 0, 1, 7, 8, 9, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0});
         }},
        {3,
         [](CgmValues& v) {
             v.Doubles({1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 8, 9});
         }},
    };
    for (const auto& context : {R19(), R20(), R21(), R22(), R28()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mode);
            CgmValues v = ValuesFor(context);
            v.Doubles({0, 0}).Int(c.mode);
            c.write(v);
            g5r_CgmDerivedCurve out;
            ReadExactly(v.Data(), context,
                        [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_derived_curve(in, out); });
            EXPECT_EQ(out.mode, c.mode);
            EXPECT_EQ(out.distance, c.mode == 3 ? 0 : 2.5);
            EXPECT_EQ(out.origin.z, c.mode == 1 ? 0 : 9);
            EXPECT_EQ(out.axes[2].z, c.mode == 1 ? 0 : 1);
        }
        // Mode 1 with the two doubles of mode 2 after its direction: read
        // to the end; before the bytes 229, 13 they are absent.
        for (const bool marker : {false, true}) {
            CgmValues v = ValuesFor(context);
            v.Doubles({0, 0}).Int(1).Doubles({2.5, 0, 0, 1});
            if (marker) {
                v.Byte(229).Byte(13);
            } else {
                v.Doubles({0, 118.75});
            }
            g5r_CgmRecordCursor in(v.Data(), context);
            g5r_CgmDerivedCurve out;
            g5r_cgm_layout_derived_curve(in, out);
            EXPECT_EQ(out.direction.z, 1);
            EXPECT_EQ(in.Remaining(), marker ? 2 : 0);
        }
        CgmValues bad = ValuesFor(context);
        bad.Doubles({0, 0}).Int(4).Doubles({1, 2, 3, 4});
        g5r_CgmRecordCursor in(bad.Data(), context);
        g5r_CgmDerivedCurve out;
        EXPECT_THROW(g5r_cgm_layout_derived_curve(in, out), g5r_ReadError);
    }
}

TEST(CgmLayoutSurfacesTest, PlanesByRelease)
{
    struct PlaneCase {
        const char* name;
        g5r_CgmLayoutContext context;
        std::function<void(CgmValues&)> write;
        g5r_CgmXyz first, second;
        double uMax;
    };
    const PlaneCase cases[] = {
        {"kind 1: no flags",
         {g5r_kCgmKindJMA, 18, 0, 0, 1},
         [](CgmValues& v) {
             v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 6, 0, 0, 0, 0});
         },
         {1, 0, 0},
         {0, 1, 0},
         5},
        {"kind 4: flags 0x3F",
         R19(),
         [](CgmValues& v) {
             v.Doubles({0, 0, 0}).Byte(0x3F).Doubles({5, 6, 0, 0, 0, 0});
         },
         {0, 0, 0},
         {0, 0, 0},
         5},
        {"kind 5: no flags",
         R20(),
         [](CgmValues& v) {
             v.Doubles({0, 0, 0, 0, 0, 1, 1, 0, 0, 2, 3, 0, 0, 0, 0});
         },
         {0, 0, 1},
         {1, 0, 0},
         2},
        {"R21: lengths and tail absent",
         R21(),
         [](CgmValues& v) {
             v.Doubles({0, 0, 0}).Byte(0xEE).Doubles({1, 1});
         },
         {1, 0, 0},
         {0, 1, 0},
         0},
        {"R22: lengths kept, tail absent",
         R22(),
         [](CgmValues& v) {
             v.Doubles({0, 0, 9}).Byte(0xB6).Doubles({1, -1, 7, 8});
         },
         {1, 0, 0},
         {-1, 0, 0},
         7},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        CgmValues v = ValuesFor(c.context);
        c.write(v);
        g5r_CgmPlane out;
        ReadExactly(v.Data(), c.context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_plane(in, out); });
        EXPECT_EQ(out.first.x, c.first.x);
        EXPECT_EQ(out.first.z, c.first.z);
        EXPECT_EQ(out.second.x, c.second.x);
        EXPECT_EQ(out.second.y, c.second.y);
        EXPECT_EQ(out.second.z, c.second.z);
        EXPECT_EQ(out.uMax, c.uMax);
        // The box of the older planes runs from 0 to the lengths.
        EXPECT_EQ(out.box[0], 0);
        EXPECT_EQ(out.box[1], c.uMax);
        EXPECT_EQ(out.box[3], out.vMax);
    }
}

TEST(CgmLayoutSurfacesTest, CylindersByRelease)
{
    // Up to R20: 17 doubles.
    CgmValues old;
    old.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 6.28, -5, 5, 1, 1, 0});
    g5r_CgmCylinder a;
    ReadExactly(old.Data(), R20(),
                [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_cylinder(in, a); });
    EXPECT_EQ(a.r, 2);
    EXPECT_EQ(a.l0, -5);

    // From R21: presence flags for the directions, then g for k, t and the 17th.
    CgmValues r21;
    r21.Doubles({1, 2, 3})
        .Byte(0x2E)
        .Doubles({1, 1})
        .Doubles({4, 0, 3, -1, 1})
        .Byte(0x06)
        .Double(2);
    g5r_CgmCylinder b;
    ReadExactly(r21.Data(), R21(),
                [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_cylinder(in, b); });
    EXPECT_EQ(b.first.x, 1);
    EXPECT_EQ(b.first.y, 0);
    EXPECT_EQ(b.second.y, 1);
    EXPECT_EQ(b.r, 4);
    EXPECT_EQ(b.k, 2);
    EXPECT_EQ(b.t, 1) << "absent linear scale";
}

TEST(CgmLayoutSurfacesTest, ConeSphereTorusAreFixedInEveryRelease)
{
    std::vector<double> values(25);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i + 1);
    for (const auto& context : {R19(), R21(), R22()}) {
        CgmValues cone, sphere, torus;
        for (std::size_t i = 0; i < 23; ++i) cone.Double(values[i]);
        for (std::size_t i = 0; i < 19; ++i) sphere.Double(values[i]);
        for (std::size_t i = 0; i < 25; ++i) torus.Double(values[i]);
        g5r_CgmCone c;
        g5r_CgmSphere s;
        g5r_CgmTorus t;
        ReadExactly(cone.Data(), context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_cone(in, c); });
        ReadExactly(sphere.Data(), context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_sphere(in, s); });
        ReadExactly(torus.Data(), context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_torus(in, t); });
        EXPECT_EQ(c.angle, 13);
        EXPECT_EQ(c.h, 18);
        EXPECT_EQ(c.alt1, 23);
        EXPECT_EQ(s.r, 13);
        EXPECT_EQ(s.k, 18);
        EXPECT_EQ(t.major, 13);
        EXPECT_EQ(t.v0, 17);
        EXPECT_EQ(t.w, 25);
    }
}

TEST(CgmLayoutSurfacesTest, NurbsSurfacesByRelease)
{
    // Up to R20: bilinear patch, 2 × 2 points; the tail's four values after
    // a tested value that is not zero, and after zeros when bytes are left
    // (R19 stores them so); R20 adds two end words (-2).
    struct Case {
        g5r_CgmLayoutContext context;
        bool tested, tail;
    };
    for (const Case& c : {Case{R20(), true, true}, Case{R19(), false, true},
                          Case{R19(), false, false}, Case{R20(), false, true}}) {
        const g5r_CgmLayoutContext& context = c.context;
        SCOPED_TRACE(testing::Message() << context.versionNumber << c.tested << c.tail);
        CgmValues v = ValuesFor(context);
        for (int d = 0; d < 2; ++d)
            v.Int(1).CgmDouble(0).Int(2).Int(1).Doubles({0, 1}).Int(2).Int(2);
        v.CgmShort(1);
        for (int i = 0; i < 4; ++i) v.Doubles({1.0 * i, 0, 0});
        v.Doubles({1, 1, 1, 1});
        for (int i = 0; i < 4; ++i) v.CgmShort(0);
        for (int i = 0; i < 8; ++i) v.Double(0);
        for (int i = 0; i < 3; ++i) v.CgmShort(0);
        for (int i = 0; i < 8; ++i) v.Double(c.tested && i == 5 ? 0.5 : 0.0);
        if (c.tail) v.CgmShort(0).Byte(0).CgmShort(0).Byte(0);
        if (c.tail && context.season != 0) v.CgmShort(-2).CgmShort(-2);
        g5r_CgmNurbsSurface out;
        if (!c.tested) {
            // The tail is optional here: no cut test, only the whole record.
            g5r_CgmRecordCursor in(v.Data(), context);
            g5r_cgm_layout_nurbs_surface(in, out);
            EXPECT_TRUE(in.AtEnd()) << in.Remaining();
            EXPECT_EQ(out.net[3].x, 3);
            continue;
        }
        ReadExactly(v.Data(), context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_nurbs_surface(in, out); });
        EXPECT_EQ(out.count[0], 2);
        EXPECT_EQ(out.net[3].x, 3);
        EXPECT_EQ(out.weights.size(), 4u);
        EXPECT_EQ(out.knotBase[1], 1);
    }
}

// An R21 NURBS surface: per direction degree, knot count, the byte 4 and
// the knots 0, 1, ... with `inside` as every interior multiplicity; the net
// that makes (x = point index), weights 2 when rational, the 152-byte tail.
std::vector<std::uint8_t> R21NurbsSurface(const std::int32_t degree[2], const std::int32_t knots[2],
                                          const std::int32_t inside[2], bool rational)
{
    CgmValues v;
    std::int32_t count[2] = {};
    for (int d = 0; d < 2; ++d) {
        v.Int32(degree[d]).Int32(knots[d]).Byte(4);
        for (std::int32_t k = 0; k < knots[d]; ++k) v.Double(k);
        v.Byte(1);
        count[d] = degree[d] + 1 + (knots[d] - 2) * inside[d];
    }
    v.Short(rational ? 1 : 0);
    for (std::int32_t i = 0; i < count[0] * count[1]; ++i) v.Doubles({1.0 * i, 0, 0});
    if (rational) {
        for (std::int32_t i = 0; i < count[0] * count[1]; ++i) v.Double(2);
    }
    for (int i = 0; i < 4; ++i) v.Short(1);
    for (int i = 0; i < 9; ++i) v.Double(0);
    for (int i = 0; i < 3; ++i) v.Int32(0);
    for (int i = 0; i < 7; ++i) v.Double(0);
    v.Short(0xFFFE).Short(0xFFFE);
    return v.Take();
}

// R21: the byte after each knot count is 4 whatever the degree (read as the
// end multiplicity, the net came out shorter than stored and the surface
// was nonsense); the ends have degree + 1, the interior knots one value per
// direction that the stored net decides, else max(1, degree - 2).
TEST(CgmLayoutSurfacesTest, R21NurbsSurfacesTakeTheirMultiplicitiesFromTheirNet)
{
    struct Case {
        const char* name;
        std::int32_t degree[2], knots[2], inside[2];
        bool rational;
        std::int32_t count[2];
    };
    const Case cases[] = {
        {"cubic by linear", {3, 1}, {3, 2}, {1, 1}, false, {5, 2}},
        {"quintics, 4 by 2 knots", {5, 5}, {4, 2}, {3, 1}, false, {12, 6}},
        {"quadratic, interior 2 as stored", {2, 1}, {3, 2}, {2, 1}, false, {5, 2}},
        {"quartic, interior 1 as stored", {4, 3}, {4, 2}, {1, 1}, false, {7, 4}},
        {"rational quadratics", {2, 2}, {3, 3}, {1, 1}, true, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> data =
            R21NurbsSurface(c.degree, c.knots, c.inside, c.rational);
        g5r_CgmNurbsSurface out;
        g5r_CgmRecordCursor in(data, R21());
        g5r_cgm_layout_nurbs_surface(in, out);
        EXPECT_TRUE(in.AtEnd()) << in.Remaining();
        // The record's length decides the net, so a record cut by whole
        // points may read as a smaller net; one that fits none is refused.
        for (const std::size_t cut : {std::size_t{1}, std::size_t{8}, std::size_t{152}}) {
            g5r_CgmRecordCursor shorter(
                std::span<const std::uint8_t>(data.data(), data.size() - cut), R21());
            g5r_CgmNurbsSurface partial;
            EXPECT_THROW(g5r_cgm_layout_nurbs_surface(shorter, partial), g5r_ReadError) << cut;
        }
        for (int d = 0; d < 2; ++d) {
            EXPECT_EQ(out.count[d], c.count[d]) << d;
            ASSERT_EQ(out.multiplicities[d].size(), static_cast<std::size_t>(c.knots[d]));
            EXPECT_EQ(out.multiplicities[d].front(), c.degree[d] + 1);
            EXPECT_EQ(out.multiplicities[d].back(), c.degree[d] + 1);
            if (c.knots[d] > 2) {
                EXPECT_EQ(out.multiplicities[d][1], c.inside[d]);
            }
        }
        ASSERT_EQ(out.net.size(), static_cast<std::size_t>(c.count[0] * c.count[1]));
        EXPECT_EQ(out.net.back().x, c.count[0] * c.count[1] - 1);
        EXPECT_EQ(out.weights.size(), c.rational ? out.net.size() : 0u);
    }
}

// Compressed NURBS surfaces (2012Spring on): compact degrees and counts,
// multiplicities left out (flags 0c), weights row by row.
TEST(CgmLayoutSurfacesTest, CompressedNurbsSurfaces)
{
    struct Case {
        const char* name;
        std::int32_t degree[2], knots[2];
        std::uint8_t flags;
        bool rational;
        std::int32_t count[2];
    };
    const Case cases[] = {
        {"cubic by linear", {3, 1}, {3, 2}, 0x0c, false, {5, 2}},
        {"cubic by quadratic arcs", {3, 2}, {3, 2}, 0x0c, true, {5, 3}},
        // Flags 08: one more compact value before the knots; quintic
        // inner knots are triple.
        {"quintic", {5, 5}, {3, 2}, 0x08, false, {9, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CgmValues v = ValuesFor(R28());
        for (int d = 0; d < 2; ++d) {
            v.Compact(c.degree[d]).Compact(c.knots[d]).Byte(c.flags);
            if (c.flags == 0x08) v.Compact(2);
            for (int k = 0; k < c.knots[d]; ++k) v.Double(k);
        }
        v.Compact(c.rational ? 1 : 0);
        const int points = c.count[0] * c.count[1];
        for (int i = 0; i < points; ++i) v.Doubles({1.0 * i, 2, 3});
        if (c.rational) {
            for (int row = 0; row < c.count[0]; ++row) {
                v.Byte(1).Byte(1).Byte(0).Doubles({1, 0.5});
            }
        }
        for (int i = 0; i < 4; ++i) v.Compact(1);
        for (int i = 0; i < 9; ++i) v.Double(0);
        for (int i = 0; i < 3; ++i) v.Compact(0);
        for (int i = 0; i < 7; ++i) v.Double(0);
        v.Byte(1).Byte(0).Byte(1).Byte(0).Compact(1).Compact(1);
        g5r_CgmRecordCursor in(v.Data(), R28());
        g5r_CgmNurbsSurface out;
        g5r_cgm_layout_nurbs_surface(in, out);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(out.count[0], c.count[0]);
        EXPECT_EQ(out.count[1], c.count[1]);
        EXPECT_EQ(out.net.back().x, points - 1);
        EXPECT_EQ(out.rational, c.rational);
        if (c.rational) {
            ASSERT_EQ(out.weights.size(), static_cast<std::size_t>(points));
            EXPECT_EQ(out.weights[1], 0.5);
            EXPECT_EQ(out.weights[2], 1);  // an arc's third weight is its first
        }
        // Cut inside the net or the weights: a read error, never a short surface.
        const std::size_t cut = v.Data().size() / 2;
        g5r_CgmRecordCursor shorter(std::span<const std::uint8_t>(v.Data().data(), cut), R28());
        g5r_CgmNurbsSurface partial;
        EXPECT_THROW(g5r_cgm_layout_nurbs_surface(shorter, partial), g5r_ReadError);
    }
    // A weight row head not known is refused, not guessed.
    CgmValues bad = ValuesFor(R28());
    for (int d = 0; d < 2; ++d) bad.Compact(1).Compact(2).Byte(0x0c).Doubles({0, 1});
    bad.Compact(1);
    for (int i = 0; i < 4; ++i) bad.Doubles({1, 2, 3});
    bad.Byte(0x07).Doubles({1, 1});
    g5r_CgmRecordCursor in(bad.Data(), R28());
    g5r_CgmNurbsSurface out;
    EXPECT_THROW(g5r_cgm_layout_nurbs_surface(in, out), g5r_ReadError);
}

// Weight row head 02 stores no weights: the row repeats the one before (a
// thread's arc swept along a line). On the first row there is none to repeat.
TEST(CgmLayoutSurfacesTest, CompressedWeightRowRepeatingTheRowBefore)
{
    auto net = [](std::initializer_list<std::uint8_t> secondRow, bool firstRepeats) {
        CgmValues v = ValuesFor(R28());
        v.Compact(1).Compact(2).Byte(0x0c).Doubles({0, 1.5});
        v.Compact(2).Compact(2).Byte(0x0c).Doubles({19, 24});
        v.Compact(1);
        for (int i = 0; i < 6; ++i) v.Doubles({1.0 * i, 2, 3});
        if (firstRepeats) {
            v.Byte(0x02);
        } else {
            v.Byte(1).Byte(1).Byte(0).Doubles({1, 0.951});
        }
        for (std::uint8_t b : secondRow) v.Byte(b);
        for (int i = 0; i < 4; ++i) v.Compact(1);
        for (int i = 0; i < 9; ++i) v.Double(0);
        for (int i = 0; i < 3; ++i) v.Compact(0);
        for (int i = 0; i < 7; ++i) v.Double(0);
        v.Byte(1).Byte(0).Byte(1).Byte(0).Compact(1).Compact(1);
        return v.Take();
    };
    const std::vector<std::uint8_t> repeated = net({0x02}, false);
    g5r_CgmRecordCursor in(repeated, R28());
    g5r_CgmNurbsSurface out;
    g5r_cgm_layout_nurbs_surface(in, out);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(out.weights, (std::vector<double>{1, 0.951, 1, 1, 0.951, 1}));

    const std::vector<std::uint8_t> first = net({0x02}, true);
    g5r_CgmRecordCursor firstIn(first, R28());
    g5r_CgmNurbsSurface refused;
    EXPECT_THROW(g5r_cgm_layout_nurbs_surface(firstIn, refused), g5r_ReadError);
}

TEST(CgmLayoutSurfacesTest, ExtrusionAndRevolutionWithIntegersOfEachRelease)
{
    const g5r_CgmLayoutContext r28{g5r_kCgmKind2010Fall, 210, g5r_cgm_season(2017, true), 0xb508,
                                   1};
    for (const auto& context : {R19(), R19(false), R21(), R22(), r28}) {
        SCOPED_TRACE(context.season);
        CgmValues extrusion = ValuesFor(context);
        extrusion.Doubles({0, 0, 1, -2, 5, 0.5, 1, 3, 7}).Int(1).Int(2);
        g5r_CgmExtrusion e;
        ReadExactly(extrusion.Data(), context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_extrusion(in, e); });
        EXPECT_EQ(e.direction.z, 1);
        EXPECT_EQ(e.start, -2);
        EXPECT_EQ(e.length, 5);
        EXPECT_EQ(e.scale, 0.5);
        EXPECT_EQ(e.offset, 1);
        EXPECT_EQ(e.p1, 7);
        EXPECT_EQ(e.span1, 2);

        CgmValues revolution = ValuesFor(context);
        revolution.Doubles({1, 2, 3, 1, 0, 0, 0, 1, 0, 0, 0, 1, 9, 9, -1e6, 1e6}).Int(0).Int(1);
        revolution.Doubles({1, 2, -1, 9}).Int(4).Double(9);
        g5r_CgmRevolution r;
        ReadExactly(revolution.Data(), context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_revolution(in, r); });
        EXPECT_EQ(r.origin.z, 3);
        EXPECT_EQ(r.axis.z, 1);
        EXPECT_EQ(r.u0, -1e6);
        EXPECT_EQ(r.limited1, 1);
        EXPECT_EQ(r.divisor, 2);
        EXPECT_EQ(r.sense, -1);
    }
}

// A ruled surface (243): the break count, the spline head of its release,
// then per order and node both curves' x, y, z interleaved, and six values
// closing it; the 2017Fall form (compact integers, H 0c, no trailing byte)
// as met in compressed streams.
TEST(CgmLayoutSurfacesTest, RuledSurfaceInterleavesItsTwoCurves)
{
    const std::vector<rivu_test::CgmRuledNode> nodes = {
        {0, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}},
        {2, {13, 14, 15}, {16, 17, 18}, {19, 20, 21}, {22, 23, 24}},
    };
    CgmValues r28(true, true);
    r28.Compact(2).Compact(5).Compact(2).Byte(0x0c).Doubles({0, 2});
    for (const auto& node : nodes) {
        for (const double* p : {node.p1, node.p2}) r28.Doubles({p[0], p[1], p[2]});
    }
    for (const auto& node : nodes) {
        for (const double* d : {node.d1, node.d2}) r28.Doubles({d[0], d[1], d[2]});
    }
    for (int i = 0; i < 12; ++i) r28.Double(0.5);
    r28.Doubles({0, 2, -2, 11, 1, 3});
    const g5r_CgmLayoutContext compressed{g5r_kCgmKind2010Fall, 210, g5r_cgm_season(2017, true),
                                          0xb50a, 1};
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
        g5r_CgmLayoutContext context;
        double second;  // every second derivative
    } cases[] = {
        {"R19", rivu_test::CgmRuledSurfaceData(nodes, 1, 3, false), R19(), 0},
        {"R21", rivu_test::CgmRuledSurfaceData(nodes, 1, 3, true), R21(), 0},
        {"R28", r28.Take(), compressed, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_CgmRuledSurface out;
        ReadExactly(c.data, c.context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_ruled_surface(in, out); });
        for (const g5r_CgmHermite& curve : out.curves) {
            EXPECT_EQ(curve.nodes, (std::vector<double>{0, 2}));
            EXPECT_EQ(curve.dimension, 3);
        }
        EXPECT_EQ(out.curves[0].value[2][1], 15);
        EXPECT_EQ(out.curves[1].value[0][0], 7);
        EXPECT_EQ(out.curves[0].first[1][0], 5);
        EXPECT_EQ(out.curves[1].first[2][1], 24);
        EXPECT_EQ(out.curves[1].second[0][1], c.second);
        EXPECT_EQ(out.u1, 2);
        EXPECT_EQ(out.w, 1);
        EXPECT_EQ(out.z, 3);
    }
    // 240: blocked values and first derivatives only, read before 2011Spring.
    const std::vector<std::uint8_t> older = rivu_test::CgmRuledSurface240Data(nodes, 1, 3);
    g5r_CgmRuledSurface blocked;
    ReadExactly(older, R19(),
                [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_ruled_surface_240(in, blocked); });
    EXPECT_EQ(blocked.curves[0].value[2][1], 15);
    EXPECT_EQ(blocked.curves[1].first[2][1], 24);
    EXPECT_EQ(blocked.curves[1].second[0][1], 0);
    EXPECT_EQ(blocked.u1, 2);
    EXPECT_EQ(blocked.z, 3);
    g5r_CgmRecordCursor later(older, R21());
    EXPECT_THROW(g5r_cgm_layout_ruled_surface_240(later, blocked), g5r_ReadError);
    // A break count that is not the spline's node count is refused.
    std::vector<std::uint8_t> miscounted = rivu_test::CgmRuledSurfaceData(nodes, 1, 3, true);
    miscounted[0] = 3;
    g5r_CgmRecordCursor in(miscounted, R21());
    g5r_CgmRuledSurface out;
    EXPECT_THROW(g5r_cgm_layout_ruled_surface(in, out), g5r_ReadError);
}

// A fillet (216) of two breakpoints: per block and breakpoint the three
// curves' points and a skipped value.
std::vector<std::uint8_t> FilletData(const g5r_CgmLayoutContext& context, double secondBreak,
                                     bool multiplicities = false)
{
    // From R21 the breakpoints come with the spline head of 120/160 (form
    // 5, n, H 04, breakpoints, 01 — or 00 and a multiplicity per
    // breakpoint) and the tail ends -1, 2 values, 01, 0 0 (R22: the
    // integers compact); R20's tail ends with the compact 1 and a byte 0.
    const bool r21 = context.IsR21OrLater();
    CgmValues v = ValuesFor(context);
    v.Int(2);
    if (r21) {
        v.Int(5).Int(2).Byte(0x04).Doubles({0, secondBreak});
        if (multiplicities) {
            v.Byte(0).Int(6).Int(6);
        } else {
            v.Byte(1);
        }
    } else {
        for (int i = 0; i < 5; ++i) v.Int(0);
        v.Doubles({0, secondBreak}).Int(0).Int(0);
    }
    for (int block = 0; block < 3; ++block) {
        for (int k = 0; k < 2; ++k) {
            for (int curve = 0; curve < 3; ++curve) {
                v.Doubles({100.0 * block + 10 * curve + k, 0, 0});
            }
            v.Double(-1);
        }
    }
    v.Doubles({0, secondBreak, 0, 4, 5});
    if (r21) {
        v.Int((context.flags & g5r_kCgmCompactFlag) != 0 ? 1 : -1)
            .Doubles({0, 4})
            .Byte(1)
            .CgmShort(0);
    } else if ((context.flags & g5r_kCgmCompactFlag) != 0) {
        v.Int(0).Doubles({0, 0}).CgmShort(1).Byte(0);
    } else {
        v.Int(0).Doubles({0, 0}).CgmShort(0);
    }
    return v.Take();
}

// A compressed stream of R29 (2018Fall).
g5r_CgmLayoutContext R29()
{
    return {g5r_kCgmKind2010Fall, 210, g5r_cgm_season(2018, true), 0xb50a, 1};
}

// A compressed stream of R34 (2023Fall).
g5r_CgmLayoutContext R34()
{
    return {g5r_kCgmKind2010Fall, 210, g5r_cgm_season(2023, true), 0xb50a, 1};
}

// A compressed fillet of three breakpoints (0, 1, secondBreak): the spline
// head of 120/160, the same blocks, and the longer tail; with a law, its
// three blocks over the breakpoints (the word before it 0, not 1, as
// written); 2018Fall closes with the fillet value once more, 2023Fall with
// two zero bytes after it.
std::vector<std::uint8_t> CompressedFilletData(double secondBreak, std::int32_t count = 3,
                                               const g5r_CgmLayoutContext& context = R28(),
                                               bool law = false)
{
    CgmValues v = ValuesFor(context);
    v.Compact(count).Compact(5).Compact(3).Byte(0x0c).Doubles({0, 1, secondBreak});
    for (int block = 0; block < 3; ++block) {
        for (int k = 0; k < 3; ++k) {
            for (int curve = 0; curve < 3; ++curve) {
                v.Doubles({100.0 * block + 10 * curve + k, 0, 0});
            }
            v.Double(-1);
        }
    }
    v.Doubles({0, secondBreak, 0, 2, 2}).Compact(1).Doubles({0, 2}).Compact(law ? 0 : 1);
    v.Byte(law ? 1 : 0);
    if (law) v.Doubles({9, 8, 7, -0.5, -0.5, -0.5, 0, 0, 0});
    for (int i = 0; i < 4; ++i) v.Byte(0);
    v.Doubles({0, secondBreak});
    if (context.season >= g5r_cgm_season(2018, true)) v.Double(2);
    if (context.season >= g5r_cgm_season(2023, true)) v.Byte(0).Byte(0);
    return v.Take();
}

TEST(CgmLayoutSurfacesTest, CompressedFillets)
{
    struct Case {
        const char* name;
        g5r_CgmLayoutContext context;
        bool law;
    };
    const Case cases[] = {
        {"2017Fall", R28(), false},
        {"2018Fall, closing value", R29(), false},
        {"2018Fall, law over the breakpoints", R29(), true},
        {"2023Fall, two closing bytes", R34(), false},
        {"2023Fall, law over the breakpoints", R34(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_CgmFilletSurface out;
        ReadExactly(CompressedFilletData(3, 3, c.context, c.law), c.context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_fillet_surface(in, out); });
        EXPECT_EQ(out.breaks, (std::vector<double>{0, 1, 3}));
        EXPECT_EQ(out.value[2][1].x, 21);
        EXPECT_EQ(out.first[0][2].x, 102);
        EXPECT_EQ(out.second[1][0].x, 210);
        EXPECT_EQ(out.t1, 3);
        EXPECT_EQ(out.a, 2);
        EXPECT_EQ(out.b, 2);
    }
    // Breakpoints that do not increase, a count the head does not repeat,
    // and a law flag other than 0 or 1 are refused.
    std::vector<std::uint8_t> badLaw = CompressedFilletData(3, 3, R29(), true);
    badLaw[4 + 3 * 8 + 3 * 3 * 10 * 8 + 5 * 8 + 1 + 2 * 8 + 1] = 2;
    g5r_CgmFilletSurface out;
    for (const auto& data : {CompressedFilletData(1), CompressedFilletData(3, 4), badLaw}) {
        g5r_CgmRecordCursor in(data, R29());
        EXPECT_THROW(g5r_cgm_layout_fillet_surface(in, out), g5r_ReadError);
    }
}

TEST(CgmLayoutSurfacesTest, FilletsUpTo2011Fall)
{
    const struct {
        g5r_CgmLayoutContext context;
        bool multiplicities;
    } cases[] = {{R19(), false}, {R20(), false}, {R21(), false},
                 {R21(), true},  {R22(), false}, {R22(), true}};
    for (const auto& [context, multiplicities] : cases) {
        SCOPED_TRACE(context.season);
        SCOPED_TRACE(multiplicities);
        g5r_CgmFilletSurface out;
        ReadExactly(FilletData(context, 2, multiplicities), context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_fillet_surface(in, out); });
        EXPECT_EQ(out.breaks, (std::vector<double>{0, 2}));
        EXPECT_EQ(out.value[2][1].x, 21);
        EXPECT_EQ(out.first[0][1].x, 101);
        EXPECT_EQ(out.second[1][0].x, 210);
        EXPECT_EQ(out.t1, 2);
        EXPECT_EQ(out.a, 4);
        EXPECT_EQ(out.b, 5);
        // Breakpoints that do not increase are refused.
        const std::vector<std::uint8_t> flat = FilletData(context, 0);
        g5r_CgmRecordCursor in(flat, context);
        EXPECT_THROW(g5r_cgm_layout_fillet_surface(in, out), g5r_ReadError);
    }
}

// The offset surface's four doubles after the distance are its box, stored
// u0, v0, u1, v1. Compressed records of the types whose compressed form is
// not known are refused, and the catch-all reader leaves them unread.
TEST(CgmLayoutSurfacesTest, OffsetBoxAndCompressedTransformsRefused)
{
    // Compressed streams store the offset surface plain as well.
    for (const auto& context : {R19(), R20(), R21(), R22(), R28()}) {
        CgmValues v = ValuesFor(context);
        v.Doubles({1.5, -1, -2, 3, 4});
        g5r_CgmOffsetSurface out;
        ReadExactly(v.Data(), context,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_offset_surface(in, out); });
        EXPECT_EQ(out.distance, 1.5);
        EXPECT_EQ(out.box[0], -1);
        EXPECT_EQ(out.box[1], 3);
        EXPECT_EQ(out.box[2], -2);
        EXPECT_EQ(out.box[3], 4);
    }
    CgmValues v = ValuesFor(R28());
    for (int i = 0; i < 64; ++i) v.Double(1);
    for (const std::int32_t type : {246}) {
        SCOPED_TRACE(type);
        g5r_CgmRecordCursor in(v.Data(), R28());
        try {
            g5r_CgmTransformedSurface out;
            g5r_cgm_layout_transformed_surface(in, out);
            ADD_FAILURE() << "read";
        } catch (const g5r_ReadError& error) {
            EXPECT_NE(std::string(error.what())
                          .find("no known compressed form of type " + std::to_string(type)),
                      std::string::npos)
                << error.what();
        }
        g5r_CgmRecordCursor any(v.Data(), R28());
        EXPECT_FALSE(g5r_cgm_layout_read_any(any, type, 1));
    }
}

// The release facts the roads ask the layouts rather than the release.
TEST(CgmLayoutReleaseTest, FactsByRelease)
{
    const g5r_CgmLayoutContext version13{g5r_kCgmKindFDN, 13, 0, 0, 1};
    struct Case {
        const char* name;
        g5r_CgmLayoutContext context;
        bool planeBox, senseBits, storedKnots, oldTransformed;
    };
    const Case cases[] = {
        {"version 13", version13, false, false, true, true},
        {"R19", R19(), false, false, true, false},
        {"R20", R20(), false, false, true, false},
        {"R21", R21(), false, true, true, false},
        {"R22", R22(), false, true, true, false},
        {"R28", R28(), true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g5r_cgm_plane_box_stored(c.context), c.planeBox);
        EXPECT_EQ(g5r_cgm_topology_senses_are_bits(c.context), c.senseBits);
        EXPECT_EQ(g5r_cgm_spans_count_from_stored_knots(c.context), c.storedKnots);
        EXPECT_EQ(g5r_cgm_old_transformed_surfaces(c.context), c.oldTransformed);
    }
}

TEST(CgmLayoutDispatchTest, CompressedRecordsReadOnlyWhereTheirFormIsKnown)
{
    const g5r_CgmLayoutContext r28{g5r_kCgmKind2010Fall, 210, g5r_cgm_season(2017, true), 0xb50a,
                                   1};
    const std::vector<std::uint8_t> plane = {0x08, 0xef, 0x1d};
    g5r_CgmRecordCursor in(plane, r28);
    EXPECT_TRUE(g5r_cgm_layout_read_any(in, 200, 0));
    EXPECT_TRUE(in.AtEnd());
    // A 3D circle's compressed form is not known: not read.
    g5r_CgmRecordCursor circle(plane, r28);
    EXPECT_FALSE(g5r_cgm_layout_read_any(circle, 101, 0));
    CgmValues cone;
    for (int i = 0; i < 23; ++i) cone.Double(i);
    g5r_CgmRecordCursor plain(cone.Data(), r28);
    EXPECT_TRUE(g5r_cgm_layout_read_any(plain, 202, 0));
    EXPECT_TRUE(plain.AtEnd());
    g5r_CgmRecordCursor unknown(cone.Data(), R19());
    EXPECT_FALSE(g5r_cgm_layout_read_any(unknown, 245, 0));
}

}  // namespace
