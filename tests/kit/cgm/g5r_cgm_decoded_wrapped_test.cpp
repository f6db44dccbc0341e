// Surfaces over other surfaces (212, 241, 242, 244, 251) and the
// rolling-ball fillet (216): their layouts, the decode step's carriers,
// reach and fillet spans, and both roads placing the same points on them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/cgm/g5r_cgm_version.h"
#include "tests/kit/cgm/cgm_decoded_fixture.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_road_compare.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using Pcatiav5r::Binary::g5r_ReadError;
using rivu_test::CgmDoubles;
using rivu_test::CgmRecord;
using rivu_test::CgmValues;

using CgmDecodedWrappedTest = rivu_test::CgmFreshStateTest;

g5r_CgmLayoutContext R19() { return {g5r_kCgmKindFDN, 19, 0, 0, 1}; }
g5r_CgmLayoutContext R28()
{
    return {g5r_kCgmKind2010Fall, 210, g5r_cgm_season(2017, true), 0xb50a, 1};
}

// z = 1, u along x, v along y, of unit lengths.
std::vector<std::uint8_t> Plane()
{
    CgmValues v;
    v.Doubles({0, 0, 1}).Byte(0).Doubles({1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0});
    return v.Take();
}

// Radius 2 about the z axis; s 0 .. 3, l -5 .. 5.
std::vector<std::uint8_t> Cylinder()
{
    return CgmDoubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 3, -5, 5, 4, 1, 0});
}

// The fillet between the planes z = 0 and y = 0 along x: rails (t, r, 0)
// and (t, 0, r), the ball's centre (t, r, r); nodes at 0, 1, 2.
std::vector<std::uint8_t> QuarterFillet(double radius)
{
    std::vector<rivu_test::CgmFilletNode> nodes;
    for (const double t : {0.0, 1.0, 2.0}) {
        nodes.push_back({t,
                         {{t, radius, 0}, {t, 0, radius}, {t, radius, radius}},
                         {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}});
    }
    return rivu_test::CgmFilletSurfaceData(nodes, 0, 2, radius);
}

g5r_CgmLayoutContext R21() { return {g5r_kCgmKind2010Fall, 210, g5r_kSeason2011Spring, 0x77b5, 1}; }

// Each wrapper's record as the releases write it, read to its end; cut
// short by a byte, a read error.
TEST(CgmWrappedLayoutTest, EachWrapperReadsItsOwnRecord)
{
    struct Case {
        const char* name;
        std::int32_t type;
        std::uint32_t children;
        g5r_CgmLayoutContext context;
        std::vector<std::uint8_t> data;
    };
    const auto values = [](bool compact, auto write) {
        CgmValues v(true, compact);
        write(v);
        return v.Take();
    };
    const std::vector<Case> cases = {
        {"sweep", 212, 1, R19(), {}},
        {"carrier, release 19", 241, 5, R19(), rivu_test::CgmFilletCarrierData(0.75)},
        {"carrier, compressed", 241, 5, R28(),
         values(true,
                [](CgmValues& v) {
                    v.CgmShort(1).CgmShort(1).Double(0.75).CgmShort(1).CgmShort(-1).Double(0);
                    v.CgmShort(0).CgmShort(1);
                })},
        {"carrier of eight children, compressed (2018Fall)", 241, 8, R28(),
         values(true,
                [](CgmValues& v) {
                    v.CgmShort(-5).CgmShort(2).CgmShort(1).CgmShort(-1).Double(0);
                    v.CgmShort(0).CgmShort(1);
                })},
        {"draft, release 21", 242, 1, R21(),
         values(false,
                [](CgmValues& v) {
                    v.Short(1).Short(0).Short(1).Doubles({1, -2, 2, 0, 1, 3, 4});
                })},
        {"chamfer, release 19", 244, 5, R19(),
         values(false, [](CgmValues& v) { v.Short(2).Short(0).Byte(1).Short(1).Short(0xffff); })},
        {"chamfer, release 21", 244, 5, R21(),
         values(
             false,
             [](CgmValues& v) {
                 v.Short(2).Short(0).Byte(1).Short(1).Short(0xffff).Int32(4).Doubles({0.25, 0.785});
             })},
        {"chamfer, compressed", 244, 5, R28(),
         values(true,
                [](CgmValues& v) {
                    v.CgmShort(1).CgmShort(1).Byte(1).CgmShort(-1).CgmShort(1).Int(4);
                    v.Doubles({1, 0.785});
                })},
        {"set, compressed", 251, 2, R28(),
         values(true,
                [](CgmValues& v) {
                    v.CgmShort(1).Doubles({0, 479, 0, 1}).CgmShort(0).CgmShort(0);
                })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_CgmRecordCursor in(c.data, c.context);
        ASSERT_TRUE(g5r_cgm_layout_read_any(in, c.type, c.children));
        EXPECT_TRUE(in.AtEnd()) << in.Remaining() << " bytes left";
        if (c.data.empty()) continue;
        const std::vector<std::uint8_t> cut(c.data.begin(), c.data.end() - 1);
        g5r_CgmRecordCursor shortIn(cut, c.context);
        EXPECT_THROW(g5r_cgm_layout_read_any(shortIn, c.type, c.children), g5r_ReadError);
    }
    // The values the decode step takes: the carrier's reach, the chamfer's
    // two values; a carrier of other than five children has no reach (one
    // of eight reads its own shorter record, others read nothing).
    const std::vector<std::uint8_t> carrier = rivu_test::CgmFilletCarrierData(0.75);
    for (const std::uint32_t children : {4u, 5u}) {
        g5r_CgmRecordCursor in(carrier, R19());
        g5r_CgmFilletCarrier out;
        g5r_cgm_layout_fillet_carrier(in, children, out);
        EXPECT_EQ(out.reaches, children == 5);
        EXPECT_EQ(out.reach, children == 5 ? 0.75 : 0);
        EXPECT_EQ(in.Offset(), children == 5 ? 28 : 0);
    }
    {
        g5r_CgmRecordCursor in(cases[3].data, R28());
        g5r_CgmFilletCarrier out;
        g5r_cgm_layout_fillet_carrier(in, 8, out);
        EXPECT_FALSE(out.reaches);
        EXPECT_EQ(out.reach, 0);
        EXPECT_TRUE(in.AtEnd());
    }
    g5r_CgmRecordCursor chamferIn(cases[6].data, R21());
    g5r_CgmChamferSurface chamfer;
    g5r_cgm_layout_chamfer_surface(chamferIn, chamfer);
    EXPECT_TRUE(chamfer.valued);
    EXPECT_EQ(chamfer.values[0], 0.25);
    EXPECT_EQ(chamfer.values[1], 0.785);
}

// What the type table reads in compressed streams: the wrappers whose
// compressed records are seen; a compressed draft is refused.
TEST(CgmWrappedLayoutTest, CompressedRecordsByType)
{
    struct Case {
        std::int32_t type;
        const char* reason;
    };
    const Case cases[] = {
        {212, nullptr}, {241, nullptr}, {244, nullptr},
        {251, nullptr}, {216, nullptr}, {242, "no known compressed form of the type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const char* reason = g5r_cgm_layout_refusal(c.type, R28());
        if (c.reason == nullptr) {
            EXPECT_EQ(reason, nullptr) << reason;
        } else {
            ASSERT_NE(reason, nullptr);
            EXPECT_STREQ(reason, c.reason);
        }
        EXPECT_EQ(g5r_cgm_layout_refusal(c.type, R19()), nullptr);
    }
}

// Which children carry each wrapper, with no record read.
TEST_F(CgmDecodedWrappedTest, CarriersOfEachWrapper)
{
    auto stream = rivu_test::ReadCgmObjects({
        {200, 1, {}, Plane()},
        {201, 2, {}, Cylinder()},
        {100, 3, {}, {}},
        {216, 4, {}, QuarterFillet(0.5)},
        {212, 10, {1}, {}},
        {242, 11, {2}, {}},
        {244, 12, {11}, {}},
        {212, 13, {3}, {}},
        {212, 14, {}, {}},
        {241, 15, {4, 1, 1, 2, 2}, rivu_test::CgmFilletCarrierData(0.75)},
        {241, 16, {4, 1, 1, 2}, {}},
        {241, 17, {2, 1, 1, 2, 2}, rivu_test::CgmFilletCarrierData(0.75)},
        {251, 18, {3, 1, 3, 2, 3}, {}},
        {251, 19, {3}, {}},
    });
    struct Case {
        std::int32_t key;
        std::vector<std::size_t> carriers;
        bool fillet;
    };
    const Case cases[] = {
        {10, {0}, false},    {11, {0}, false},
        {12, {0}, false},  // a wrapper over a wrapper
        {13, {}, false},   // over a curve
        {14, {}, false},     {15, {0}, true},
        {16, {0}, false},     // four children: the fillet as an ordinary surface
        {17, {0}, false},     // five children over another surface
        {18, {3, 1}, false},  // the last surface first
        {19, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const g5r_CgmObject* object = stream.reader->FindObject(c.key);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(g5r_cgm_wrapped_carriers(*stream.reader, *object), c.carriers);
        EXPECT_EQ(g5r_cgm_carries_fillet(*stream.reader, *object), c.fillet);
    }
}

TEST_F(CgmDecodedWrappedTest, FilletCarrierReachAndRefusals)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto stream = rivu_test::ReadCgmObjects({
        {200, 1, {}, Plane()},
        {216, 4, {}, QuarterFillet(0.5)},
        {241, 10, {4, 1, 1, 1, 1}, rivu_test::CgmFilletCarrierData(0.75)},
        {241, 11, {1, 1, 1, 1}, {}},
        {241, 12, {4, 1, 1, 1, 1}, rivu_test::CgmFilletCarrierData(nan)},
        {241, 13, {4, 1, 1, 1, 1}, {}},
        {212, 14, {}, {}},
    });
    struct Case {
        std::int32_t key;
        bool decoded, fillet;
        double reach;
        const char* why;  // when not decoded
    };
    const Case cases[] = {
        {10, true, true, 0.75, ""},
        {11, true, false, g5r_kCgmUnboundedReach, ""},
        {12, false, true, 0, "fillet reach not a number"},
        {14, false, false, 0, "surface reference without a surface child"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const g5r_CgmObject* object = stream.reader->FindObject(c.key);
        ASSERT_NE(object, nullptr);
        g5r_CgmRecordCursor in(*stream.reader, *object);
        g5r_CgmWrappedValues values;
        std::string why;
        EXPECT_EQ(g5r_cgm_decode_wrapped_surface(in, *object, values, why), c.decoded);
        if (!c.decoded) {
            EXPECT_EQ(why, c.why);
            continue;
        }
        EXPECT_EQ(values.fillet, c.fillet);
        EXPECT_EQ(values.reach, c.reach);
    }
    // A carrier of five children whose record is too short to hold its reach.
    const g5r_CgmObject* empty = stream.reader->FindObject(13);
    g5r_CgmRecordCursor in(*stream.reader, *empty);
    g5r_CgmWrappedValues values;
    std::string why;
    EXPECT_THROW(g5r_cgm_decode_wrapped_surface(in, *empty, values, why), g5r_ReadError);
}

// The spans evaluate to the stored curves: at each span's ends the stored
// points, and in between the straight rails of the quarter fillet.
TEST_F(CgmDecodedWrappedTest, FilletSpansAreTheStoredCurves)
{
    const std::vector<std::uint8_t> data = QuarterFillet(0.5);
    g5r_CgmRecordCursor in(data, R19());
    g5r_CgmFilletValues values;
    std::string why;
    ASSERT_TRUE(g5r_cgm_decode_fillet_surface(in, values, why)) << why;
    EXPECT_EQ(values.radius, 0.5);
    EXPECT_EQ(values.range[0], 0);
    EXPECT_EQ(values.range[1], 2);
    const double expected[3][3] = {{0, 0.5, 0}, {0, 0, 0.5}, {0, 0.5, 0.5}};
    for (int curve = 0; curve < 3; ++curve) {
        ASSERT_EQ(values.spans[curve].size(), 6u);
        for (std::size_t span = 0; span < 2; ++span) {
            for (const double local : {0.0, 0.25, 1.0}) {
                for (std::size_t c = 0; c < 3; ++c) {
                    const std::array<double, 6>& k = values.spans[curve][3 * span + c];
                    double value = 0;
                    for (int i = 5; i >= 0; --i) value = value * local + k[i];
                    const double want =
                        c == 0 ? static_cast<double>(span) + local : expected[curve][c];
                    EXPECT_NEAR(value, want, 1e-12) << curve << " " << span << " " << c;
                }
            }
        }
    }
    // A radius or range that is not finite is refused.
    for (const double bad :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        std::vector<rivu_test::CgmFilletNode> nodes = {
            {0, {{0, 1, 0}, {0, 0, 1}, {0, 1, 1}}, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
            {1, {{1, 1, 0}, {1, 0, 1}, {1, 1, 1}}, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}}};
        for (const bool radius : {true, false}) {
            const std::vector<std::uint8_t> bytes =
                rivu_test::CgmFilletSurfaceData(nodes, 0, radius ? 1 : bad, radius ? bad : 1);
            g5r_CgmRecordCursor badIn(bytes, R19());
            g5r_CgmFilletValues refused;
            std::string reason;
            EXPECT_FALSE(g5r_cgm_decode_fillet_surface(badIn, refused, reason));
            EXPECT_EQ(reason, "fillet range or radius not finite");
        }
    }
}

// Both roads through each wrapper place the points of the surface it
// carries: a sweep over a plane, a draft over a cylinder, a chamfer over
// the draft, a carrier over a NURBS surface, a set whose last surface does
// not read (it stands for its cylinder), and the fillet itself.
TEST_F(CgmDecodedWrappedTest, BothRoadsPlaceTheSamePointsOnEachWrapper)
{
    std::vector<std::uint8_t> broken = Cylinder();
    broken.resize(40);
    auto stream = rivu_test::ReadCgmObjects({
        {200, 1, {}, Plane()},
        {201, 2, {}, Cylinder()},
        {231, 3, {}, rivu_test::CgmNurbsSurfaceData()},
        {100, 4, {}, {}},
        {201, 5, {}, broken},
        {212, 10, {1}, {}},
        {242, 11, {2}, {}},
        {244, 12, {11}, {}},
        {241, 13, {3, 1, 1, 1}, {}},
        {251, 14, {4, 2, 5}, {}},
    });
    for (const std::int32_t key : {10, 11, 12, 13, 14}) {
        SCOPED_TRACE(key);
        rivu_test::CgmRoadComparison c;
        ASSERT_TRUE(rivu_test::CompareSurfaceRoads(*stream.reader, key, 1e-9, c));
        EXPECT_EQ(c.agreed, 9) << "worst " << c.worst << " at " << c.where << "; direct only "
                               << c.directOnly << ", record only " << c.recordOnly;
    }
}

}  // namespace
