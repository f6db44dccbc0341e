// Point records of old documents found in the main stream by key.
#include "kit/cgm/g5r_cgm_point_list.h"

#include <gtest/gtest.h>

#include "tests/support/v5_byte_writer.h"

namespace {

using rivu_test::ByteWriter;

// An 'R' record: key, count header bytes, marker, points.
void Record(ByteWriter& out, std::uint32_t key, std::vector<std::uint8_t> header,
            std::uint8_t marker, int points)
{
    out.U8(0x52).U32(key).Bytes(header).U8(marker);
    for (int i = 0; i < 3 * points; ++i) out.U32(std::bit_cast<std::uint32_t>(1.0f * i));
}

TEST(CgmPointListTest, VersionSevenRecordGivesItsPoints)
{
    for (const bool little : {true, false}) {
        ByteWriter out(little);
        out.U8(0);
        Record(out, 77, {3}, 1, 3);
        std::vector<g5r_CgmXyz> points;
        ASSERT_TRUE(g5r_cgm_find_point_list(out.Data(), 77, 7, little, points));
        ASSERT_EQ(points.size(), 3u);
        EXPECT_EQ(points[2].z, 8.0);
    }
}

TEST(CgmPointListTest, RecordsWithoutPointsArePassedOver)
{
    ByteWriter out(true);
    out.U8(0).U8(0x11).U32(77).U8(9);  // the key without its tag
    Record(out, 77, {2}, 0, 0);        // marker 0
    Record(out, 77, {2}, 1, 2);
    std::vector<g5r_CgmXyz> points;
    ASSERT_TRUE(g5r_cgm_find_point_list(out.Data(), 77, 7, true, points));
    EXPECT_EQ(points.size(), 2u);
    EXPECT_FALSE(g5r_cgm_find_point_list(out.Data(), 78, 7, true, points));
    EXPECT_FALSE(g5r_cgm_find_point_list(out.Data(), 77, 10, true, points)) << "tessellation";
}

TEST(CgmPointListTest, VersionEightHeaders)
{
    struct HeaderCase {
        const char* name;
        std::vector<std::uint8_t> header;
        bool found;
        std::size_t count;
    };
    const HeaderCase cases[] = {
        {"c = 2: count after c + 2", {2, 0x33, 9, 9, 4}, true, 4},
        {"c = 0, e = 1: skip one", {0, 1, 9, 3}, true, 3},
        {"c = 255, e = 255", {255, 255, 2}, true, 2},
        {"c = 0, e = 255: no count", {0, 255}, false, 0},
        {"b = 255, four-byte count", {255, 255, 255, 3, 0, 0, 0}, true, 3},
        {"count past the stream", {255, 255, 200}, false, 0},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ByteWriter out(true);
        out.U8(0);
        Record(out, 5, c.header, 1, static_cast<int>(c.count));
        std::vector<g5r_CgmXyz> points;
        EXPECT_EQ(g5r_cgm_find_point_list(out.Data(), 5, 8, true, points), c.found);
        EXPECT_EQ(points.size(), c.found ? c.count : 0u);
    }
}

}  // namespace
