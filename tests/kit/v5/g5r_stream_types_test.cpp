/*
 * Lays out small containers in memory, opens them and checks the stream type each directory entry
 * was given. An opened directory is fetched from shared state with g5r_container_get_current, so
 * the fixture resets that state before and after each test. Three tests go through an open
 * container and cover typing by name, by payload and by a sibling marker. The last one calls the
 * lookup functions directly and needs no container.
 */
#include "kit/v5/g5r_stream_types.h"

#include <gtest/gtest.h>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/v5_byte_writer.h"
#include "tests/support/v5_container_writer.h"

namespace {

using namespace rivu_test;

class StreamTypesTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_v5_state().reset(); }
    void TearDown() override { g5r_v5_state().reset(); }

    // Opens a directory whose streams sit under one node of length 0.
    const g5r_Container& Open(const std::vector<V5TestEntry>& streams)
    {
        // The fields start with name, id, id of the parent and whether the entry is a node. These
        // two entries take ids 1 and 2 and positions 0 and 1, so callers number their streams from
        // 3.
        std::vector<V5TestEntry> entries = {{"", 1, 0, false, {}, {}}, {"Top", 2, 0, true, {}, {}}};
        entries.insert(entries.end(), streams.begin(), streams.end());
        const V5Image image = WriteV5Container(2, entries);
        // An ASSERT macro can't be used in a function that returns a value, so a failed open is
        // recorded with the kit's own error text.
        EXPECT_EQ(g5r_container_open_memory(image.bytes, g5r_kOpenFile), 0)
            << g5r_container_last_error();
        return *g5r_container_get_current();
    }

    static V5TestEntry Stream(const std::string& name, std::int32_t id,
                              std::vector<std::uint8_t> payload = {1})
    {
        // Parent 2 is the node "Top" that Open puts in front of the streams.
        return {name, id, 2, false, std::move(payload), {}};
    }
};

// "Indexe" is typed in the document tests: with "GesToler" and "Data" it
// makes the container read its index streams.
TEST_F(StreamTypesTest, NamesGiveTypesByContainmentOrEquality)
{
    struct Case {
        const char* name;
        std::int32_t type;
    };
    // "xTimeStampx" is typed by containment, while "Projects" gets nothing because "Project" must
    // match whole. Case counts, as "data" shows, and so does the leading control byte of
    // "LinkHandles". That byte is a literal of its own because a hex escape swallows the hex
    // digits after it: "\x03CAT" would take in the C and the A.
    const Case cases[] = {
        {"\x03"
         "CATStorageProperty",
         19},
        {"\x05"
         "CATPreview",
         34},
        {"\x03"
         "LinkHandles",
         20},
        {"LinkHandles", -1},
        {"\x03"
         "PLMComplementaryData",
         21},
        {"CATIA1", 33},
        {"xTimeStampx", 25},
        {"ProjectHeader", 26},
        {"Project", 27},
        {"Projects", -1},
        {"Data", 28},
        {"data", -1},
        {"GesToler", 30},
        {"Format", 31},
        {"\x03"
         "CATDocumentProperty",
         32},
        {"Skeleton", 55},
        {"Options", 56},
        {"SurfacicReps", 53},
        {"Unrelated", -1},
    };
    std::vector<V5TestEntry> streams;
    std::int32_t id = 3;
    for (const Case& c : cases) {
        streams.push_back(Stream(c.name, id++));
    }
    const g5r_Container& directory = Open(streams);
    // At takes a position, not an id: case 0 has id 3 but stands at position 2, after the two
    // entries Open adds.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        EXPECT_EQ(directory.At(i + 2)->streamType, cases[i].type) << cases[i].name;
    }
}

TEST_F(StreamTypesTest, PropertySetsAreTypedByTheirContent)
{
    // All five streams share one name, so only the payload can tell them apart, and they are
    // looked up by id.
    const g5r_Container& directory = Open({
        Stream("\x03"
               "CATPropertySets",
               3, ToBytes("..catsummaryinformation..")),
        Stream("\x03"
               "CATPropertySets",
               4, ToBytes("xx CATProjectFlags and more")),
        Stream("\x03"
               "CATPropertySets",
               5, ToBytes("CATSummaryInformation")),  // 21 bytes
        Stream("\x03"
               "CATPropertySets",
               6, ToBytes("CATProjectFlags..")),  // 17 bytes
        Stream("\x03"
               "CATPropertySets",
               7, ToBytes("nothing of note here at all")),
    });
    EXPECT_EQ(directory.FindById(3)->streamType, BLOCK_CAT_SUMMARY_INFORMATION);
    EXPECT_EQ(directory.FindById(4)->streamType, BLOCK_CAT_PROJECT_FLAGS);
    // The mark alone, with no byte after it, is not enough. In stream 6 the 15 letters of the mark
    // are followed by two more bytes, and it is typed.
    EXPECT_EQ(directory.FindById(5)->streamType, BLOCK_UNKNOWN);
    EXPECT_EQ(directory.FindById(6)->streamType, BLOCK_CAT_PROJECT_FLAGS);
    EXPECT_EQ(directory.FindById(7)->streamType, BLOCK_UNKNOWN);
}

TEST_F(StreamTypesTest, MarkersTypeTheirSiblingsButNotWhenTheyAreNodes)
{
    // Streams 3 and 4 share parent 2, and 6 to 8 share parent 5, so each "MainDataStream" there
    // has one marker beside it. Entry 9 bears a marker's name but is a node, and stream 10 is its
    // child, not its sibling.
    std::vector<V5TestEntry> entries = {
        {"", 1, 0, false, {}, {}},
        {"Top", 2, 0, true, {}, {}},
        {"Describe", 3, 2, false, {1}, {}},
        {"MainDataStream", 4, 2, false, {1}, {}},
        {"Holder", 5, 0, true, {}, {}},
        {"SceneGraph", 6, 5, false, {1}, {}},
        {"MainDataStream", 7, 5, false, {1}, {}},
        {"LOD2 faces", 8, 5, false, {1}, {}},
        {"Describe", 9, 0, true, {}, {}},
        {"MainDataStream", 10, 9, false, {1}, {}},
    };
    const V5Image image = WriteV5Container(2, entries);
    ASSERT_EQ(g5r_container_open_memory(image.bytes, g5r_kOpenFile), 0);
    const g5r_Container& directory = *g5r_container_get_current();
    EXPECT_EQ(directory.FindById(3)->streamType, BLOCK_DESCRIBE);
    EXPECT_EQ(directory.FindById(4)->streamType, BLOCK_MAINDATASTREAM_DESCRIBE);
    EXPECT_EQ(directory.FindById(6)->streamType, BLOCK_SCENE_GRAPH);
    EXPECT_EQ(directory.FindById(7)->streamType, BLOCK_MAINDATASTREAM_SCENE_GRAPH);
    EXPECT_EQ(directory.FindById(8)->streamType, BLOCK_LOD2);
    EXPECT_EQ(directory.FindById(9)->streamType, BLOCK_NODE);
    EXPECT_EQ(directory.FindById(10)->streamType, -1);
}

TEST_F(StreamTypesTest, ClassNamesAndTypeNames)
{
    // An empty class name gives -1 and an unknown one -2, so callers can tell the two apart. The
    // match is case-sensitive: "CGMGeom" is 7, "cgmgeom" is unknown.
    EXPECT_EQ(g5r_container_class_stream_type(""), -1);
    EXPECT_EQ(g5r_container_class_stream_type("CGMGeom"), 7);
    EXPECT_EQ(g5r_container_class_stream_type("CATMFBRP"), 14);
    EXPECT_EQ(g5r_container_class_stream_type("contmeasure"), 84);
    EXPECT_EQ(g5r_container_class_stream_type("TCAPAKAppCont"), 86);
    EXPECT_EQ(g5r_container_class_stream_type("cgmgeom"), -2);
    EXPECT_EQ(g5r_container_class_stream_type("CATBRepModeContainer"), -2);
    EXPECT_EQ(g5r_stream_type_name(21), "BLOCK_PLM_COMPLEMENTARY_DATA");
    EXPECT_EQ(g5r_stream_type_name(-1), "BLOCK_NULL");
    EXPECT_EQ(g5r_stream_type_name(38), "");
}

}  // namespace
