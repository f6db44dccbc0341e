// Point lists of objects: records of old documents found in the main
// stream by key, and the tessellation's answer for later versions.
#include "kit/cgm/g5r_cgm_point_list.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/records/st_header.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/v5_byte_writer.h"

namespace {

using rivu_test::ByteWriter;

// An 'R' record: key, count header bytes, marker, points.
void Record(ByteWriter& out, std::uint32_t key, std::vector<std::uint8_t> header,
            std::uint8_t marker, int points)
{
    // The header goes out as raw bytes, so each test can shape the count for the version it reads.
    // The key and the floats follow the writer's byte order.
    out.U8(0x52).U32(key).Bytes(header).U8(marker);
    // Coordinates count up from 0 across the whole record, so point i is (3i, 3i + 1, 3i + 2). The
    // third point is (6, 7, 8), which is where a z of 8 comes from.
    for (int i = 0; i < 3 * points; ++i) out.U32(std::bit_cast<std::uint32_t>(1.0f * i));
}

TEST(CgmPointListTest, VersionSevenRecordGivesItsPoints)
{
    for (const bool little : {true, false}) {
        ByteWriter out(little);
        // One byte ahead of the record puts its tag at offset 1, so the search has to find it
        // rather than start on it.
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
    // Key 77 stands here behind 0x11 instead of the record tag, so matching the key alone is not
    // enough.
    out.U8(0).U8(0x11).U32(77).U8(9);  // the key without its tag
    Record(out, 77, {2}, 0, 0);        // marker 0
    // The only record with points comes last. Getting two points shows that the search goes on
    // after both earlier candidates.
    Record(out, 77, {2}, 1, 2);
    std::vector<g5r_CgmXyz> points;
    ASSERT_TRUE(g5r_cgm_find_point_list(out.Data(), 77, 7, true, points));
    EXPECT_EQ(points.size(), 2u);
    EXPECT_FALSE(g5r_cgm_find_point_list(out.Data(), 78, 7, true, points));
    // The same bytes and key that answered for version 7 give nothing for version 10.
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
    // In the found rows the count is the last header byte, except in the fifth: there a 255 in the
    // count's place is followed by 3 0 0 0, read as a little-endian 3.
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
        // Rows that must fail write no points, so the header claiming 200 has no coordinates
        // behind it.
        Record(out, 5, c.header, 1, static_cast<int>(c.count));
        std::vector<g5r_CgmXyz> points;
        EXPECT_EQ(g5r_cgm_find_point_list(out.Data(), 5, 8, true, points), c.found);
        EXPECT_EQ(points.size(), c.found ? c.count : 0u);
    }
}

}  // namespace

// Reading an object's points: the main stream's record below version 10 in
// a shown document, the tessellation's answer from version 10 on.
class CgmObjectPointsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_cgm_point_list_services().reset();
        g5r_doc_context_create();
        g5r_doc_set_show_state(true);
        stream = rivu_test::ReadCgmObjects({{511, 60, {}, {1}}});
        // The record is written in the byte order of the reader's own cursor, since the two are
        // used together in one read.
        ByteWriter out(stream.reader->Cursor().IsLittleEndian());
        out.U8(0);
        Record(out, 60, {255, 255, 2}, 1, 2);  // (0, 1, 2), (3, 4, 5)
        main.TakePayload(std::vector<std::uint8_t>(out.Data()));
        main.length = static_cast<std::int32_t>(main.payload.size());
        // The document is given the address of the fixture's member, so the stream must outlive
        // its use there; TearDown frees the document before the members are destroyed.
        g5r_doc_set_main_stream(&main);
    }
    void TearDown() override
    {
        g5r_doc_free();
        g5r_cgm_point_list_services().reset();
    }

    // The points read for key 60, each point as "x y z".
    std::vector<std::string> Read(std::int32_t version, bool& found)
    {
        // The version stays set on the shared reader, so each call passes the one it needs.
        stream.reader->versionNumber = version;
        std::vector<St_coords*> points;
        found = g5r_cgm_read_object_points(*stream.reader, 60, points);
        std::vector<std::string> out;
        for (St_coords* p : points) {
            out.push_back(std::to_string(static_cast<int>(p->x)) + " " +
                          std::to_string(static_cast<int>(p->y)) + " " +
                          std::to_string(static_cast<int>(p->z)));
            // The caller of the read releases the points. Each is let go once its text is taken,
            // and the tests compare strings only.
            st_release_coords(p);
        }
        return out;
    }

    rivu_test::CgmTestStream stream;
    g5r_ContainerStream main;
};

TEST_F(CgmObjectPointsTest, VersionChoosesTheMainStreamOrTheTessellation)
{
    std::vector<std::int32_t> asked;
    // The hook holds a reference to a local of this test, and TearDown's reset drops it before
    // another test runs.
    g5r_cgm_point_list_services().tessellationPoints = [&asked](std::int32_t key) {
        asked.push_back(key);
        return std::vector<St_coords*>{st_new_coords_xyz(7, 8, 9)};
    };
    struct Case {
        std::int32_t version;
        bool shown;
        std::vector<std::string> points;
        std::size_t asked;  // tessellation questions so far
    };
    // The last column is a running total, so the rows depend on their order: it stays 0 through
    // the three rows below version 10, then grows by one per read.
    const Case cases[] = {
        {9, true, {"0 1 2", "3 4 5"}, 0},
        {8, true, {"0 1 2", "3 4 5"}, 0},
        {9, false, {}, 0},  // not shown: no search
        {10, true, {"7 8 9"}, 1},
        {10, false, {"7 8 9"}, 2},  // the tessellation answers whatever is shown
        {21, true, {"7 8 9"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        g5r_doc_set_show_state(c.shown);
        bool found = false;
        EXPECT_EQ(Read(c.version, found), c.points);
        EXPECT_EQ(found, !c.points.empty());
        EXPECT_EQ(asked.size(), c.asked);
    }
    // The hook is asked with the object's own key.
    EXPECT_EQ(asked.front(), 60);
}

TEST_F(CgmObjectPointsTest, WithoutATessellationAnswerLaterVersionsHaveNone)
{
    // Starting from true shows that a read without an answer clears the flag itself.
    bool found = true;
    EXPECT_TRUE(Read(10, found).empty()) << "no hook";
    EXPECT_FALSE(found);
    g5r_cgm_point_list_services().tessellationPoints = [](std::int32_t) {
        return std::vector<St_coords*>{};
    };
    EXPECT_TRUE(Read(12, found).empty()) << "no polyline of that key";
    EXPECT_FALSE(found);
    // Below 10 the main stream still answers, and a document without one
    // gives nothing.
    EXPECT_EQ(Read(9, found).size(), 2u);
    // Version and show state are as in the read before, so only the missing main stream can empty
    // the result.
    g5r_doc_set_main_stream(nullptr);
    EXPECT_TRUE(Read(9, found).empty());
    EXPECT_FALSE(found);
}
