// The type table: stream codes, families and the catch-all reader's
// refusals, checked against what the readers and the stream layouts say.
#include "kit/cgm/g5r_cgm_types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_object.h"
#include "kit/cgm/g5r_cgm_version.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmValues;

struct Row {
    std::int32_t code;
    std::int32_t raw;
    const char* name;
};

constexpr Row kRows[] = {
#define G5R_CGM_TYPE(code, raw, name, family, children, reader, releases, compressed) \
    {code, raw, #name},
#include "kit/cgm/g5r_cgm_types.def"
#undef G5R_CGM_TYPE
};

TEST(CgmTypeTableTest, StreamCodesMapToTheirTypesOneToOne)
{
    std::set<std::int32_t> raws;
    std::set<std::string> names;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.code);
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_STREQ(g5r_cgm_type_name(row.code), row.name);
        if (row.raw < 0) {
            // Never stored by a one-byte code: not a type of the streams.
            EXPECT_FALSE(g5r_cgm_is_known_type(row.code));
            continue;
        }
        EXPECT_TRUE(raws.insert(row.raw).second) << row.raw;
        EXPECT_EQ(g5r_cgm_map_stream_type(row.raw), row.code);
        EXPECT_TRUE(g5r_cgm_is_known_type(row.code));
    }
    // Bytes outside the table map to no type.
    for (std::int32_t raw = -1; raw < 300; ++raw) {
        if (raws.count(raw) == 0) {
            EXPECT_EQ(g5r_cgm_map_stream_type(raw), -1) << raw;
        }
    }
    EXPECT_EQ(g5r_cgm_type_name(103), nullptr);
    EXPECT_EQ(g5r_cgm_family(-1), g5r_CgmFamily::Unknown);
}

// The families are the code ranges the decoders test, narrowed to the
// table's types: a type in the wrong family would send its objects down
// the wrong reader.
TEST(CgmTypeTableTest, FamiliesAreTheDecodersRanges)
{
    for (std::int32_t type = -1; type < 1000; ++type) {
        SCOPED_TRACE(type);
        const bool known = g5r_cgm_type_name(type) != nullptr;
        EXPECT_EQ(g5r_cgm_is_point(type), known && type >= 10 && type <= 14);
        EXPECT_EQ(g5r_cgm_is_space_curve(type), known && type >= 100 && type <= 130);
        EXPECT_EQ(g5r_cgm_is_pcurve(type), known && type >= 150 && type <= 170);
        EXPECT_EQ(g5r_cgm_is_curve_on_surface(type), known && type >= 191 && type <= 193);
        EXPECT_EQ(g5r_cgm_is_surface(type), known && type >= 200 && type <= 251);
        EXPECT_EQ(g5r_cgm_is_tessellation(type), known && type >= 300 && type <= 420);
        EXPECT_EQ(g5r_cgm_is_topology(type), known && type >= 500 && type <= 525);
        EXPECT_EQ(g5r_cgm_is_edge_curve(type),
                  g5r_cgm_is_space_curve(type) || g5r_cgm_is_curve_on_surface(type));
    }
    // Codes compare with the names both ways round and in order.
    const std::int32_t plane = 200;
    EXPECT_TRUE(plane == g5r_CgmType::Plane);
    EXPECT_TRUE(g5r_CgmType::Plane == plane);
    EXPECT_TRUE(plane != g5r_CgmType::Cylinder);
    EXPECT_TRUE(plane < g5r_CgmType::Cylinder && g5r_CgmType::Line < plane);
}

g5r_CgmLayoutContext R19() { return {g5r_kCgmKindFDN, 19, 0, 0, 1}; }
g5r_CgmLayoutContext R21() { return {g5r_kCgmKind2010Fall, 210, g5r_kSeason2011Spring, 0x77b5, 1}; }
g5r_CgmLayoutContext R28()
{
    return {g5r_kCgmKind2010Fall, 210, g5r_cgm_season(2017, true), 0xb50a, 1};
}

// What read_any refuses, and why, by type and release: the reader is never
// called for a refused type (the bytes below would read as anything).
TEST(CgmTypeTableTest, ReadAnyRefusesWithTheTablesReason)
{
    struct Case {
        std::int32_t type;
        g5r_CgmLayoutContext context;
        const char* reason;  // null: read
    };
    const Case cases[] = {
        {200, R19(), nullptr},
        {200, R28(), nullptr},
        {101, R21(), nullptr},
        {101, R28(), "no known compressed form of the type"},
        // The offset surface is plain in compressed streams too.
        {215, R28(), nullptr},
        {246, R28(), "no known compressed form of the type"},
        // Curves on surfaces have one layout reader for every release.
        {191, R19(), nullptr},
        {193, R21(), nullptr},
        {240, R19(), nullptr},
        {240, R21(), "no known layout of the type from 2011Spring on"},
        // Readers that stop before the record's end, and piecewise ones.
        {245, R19(), "no layout reader for the type"},
        {155, R19(), "no layout reader for the type"},
        {521, R21(), "no layout reader for the type"},
        {13, R28(), nullptr},
        {103, R19(), "not a CGM type"},
        {-1, R19(), "not a CGM type"},
    };
    CgmValues values;
    for (int i = 0; i < 400; ++i) values.Double(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const char* reason = g5r_cgm_layout_refusal(c.type, c.context);
        if (c.reason == nullptr) {
            EXPECT_EQ(reason, nullptr) << reason;
        } else {
            ASSERT_NE(reason, nullptr);
            EXPECT_STREQ(reason, c.reason);
        }
        g5r_CgmRecordCursor in(values.Data(), c.context);
        bool read = false;
        try {
            read = g5r_cgm_layout_read_any(in, c.type, 1);
        } catch (const Pcatiav5r::Binary::g5r_ReadError&) {
            read = true;  // the reader ran and refused the zeros
        }
        EXPECT_EQ(read, c.reason == nullptr);
        if (c.reason != nullptr) {
            EXPECT_EQ(in.Offset(), 0);
        }
    }
}

// Every type with a whole-record reader reads through read_any with the
// reader the table names: a dimension or child count passed wrong reads a
// different number of bytes.
TEST(CgmTypeTableTest, ReadAnyPassesDimensionsAndChildCounts)
{
    // A 2D spline read as a 3D one would run past its values.
    const std::vector<std::uint8_t> spline =
        rivu_test::CgmHermite2DData({{0, 0, 0, 1, 0, 0, 0}, {1, 1, 0, 1, 0, 0, 0}}, 0, 1);
    g5r_CgmRecordCursor any(spline, R19());
    EXPECT_TRUE(g5r_cgm_layout_read_any(any, 160, 1));
    EXPECT_TRUE(any.AtEnd());
    g5r_CgmRecordCursor asSpace(spline, R19());
    EXPECT_THROW(g5r_cgm_layout_read_any(asSpace, 120, 0), Pcatiav5r::Binary::g5r_ReadError);

    // A point on two curves reads one (t, span) per child listed.
    CgmValues twoCurves;
    twoCurves.Tagged(2).Double(0.5).Int32(1).Double(0.25).Int32(3);
    g5r_CgmRecordCursor in(twoCurves.Data(), R19());
    EXPECT_TRUE(g5r_cgm_layout_read_any(in, 14, 2));
    EXPECT_TRUE(in.AtEnd());
}

}  // namespace
