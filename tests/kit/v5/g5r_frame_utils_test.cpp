// Type names, identifiers, the key sort, the padding of geometry records by
// modeller version, and the statistics and file-properties blocks.
#include "kit/v5/g5r_frame_utils.h"

#include <gtest/gtest.h>

#include "kit/v5/g5r_base_reader.h"

namespace {

TEST(FrameUtilsTest, EntityTypeNames)
{
    // A type inside the range but without a name gives an empty string, while one outside it gives
    // the unknown name.
    EXPECT_EQ(g5r_EntityTypeName(300), "");
    EXPECT_EQ(g5r_EntityTypeName(-1), "CATIAV5_UNKNOWN_TYPE");
    EXPECT_EQ(g5r_EntityTypeName(512), "CATIAV5_FACE");
    EXPECT_EQ(g5r_EntityTypeName(525), "CATIAV5_LUMP");
    EXPECT_EQ(g5r_EntityTypeName(155), "CATIAV5_PCURVEEQUATION");
}

TEST(FrameUtilsTest, Identifiers)
{
    const std::uint8_t bytes[16] = {0, 0, 0,    0,    0x0A, 0x0B, 0x0C, 0x0D,
                                    0, 0, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    std::uint8_t other[16];
    std::copy(bytes, bytes + 16, other);
    EXPECT_EQ(g5r_uuid_equal(bytes, other), 1);
    // The arrays now differ in the last byte alone, so a comparison that stops early would still
    // call them equal.
    other[15] = 0;
    EXPECT_EQ(g5r_uuid_equal(bytes, other), 0);
}

TEST(FrameUtilsTest, SortByKey)
{
    std::vector<g5r_KeyedItem> items = {{9}, {0xFFFFFFFF}, {3}, {7}, {1}};
    std::vector<g5r_KeyedItem*> table;
    // The table points into items, so items must not grow or move while the table is in use.
    for (g5r_KeyedItem& item : items) {
        table.push_back(&item);
    }
    // Both bounds are included: positions 1 to 3 hold 0xFFFFFFFF, 3, 7 and become 3, 7,
    // 0xFFFFFFFF. Compared as signed, 0xFFFFFFFF would be -1 and come first.
    g5r_sort_range(1, 3, table);  // only the middle three
    EXPECT_EQ(table[0]->key, 9u);
    EXPECT_EQ(table[1]->key, 3u);
    EXPECT_EQ(table[2]->key, 7u);
    EXPECT_EQ(table[3]->key, 0xFFFFFFFFu);  // keys compare unsigned
    // Bounds outside the table are cut to it, so this sorts all five entries.
    g5r_sort_range(-5, 99, table);
    for (std::size_t i = 1; i < table.size(); ++i) {
        EXPECT_LE(table[i - 1]->key, table[i]->key);
    }
    const double a[3] = {1, 2, 3}, b[3] = {4, 6, 3};
    EXPECT_DOUBLE_EQ(g5r_point_distance(a, b), 5.0);
}

TEST(FrameUtilsTest, VersionPadding)
{
    struct Case {
        std::int32_t version;
        int option;
        std::int32_t padding;
    };
    // The base count is 3 throughout. Versions 4 and 5 give 28, versions 6, 19 and 207 give 16,
    // and 20 and 209 give the base itself. For version 21 the option decides: 0 without it, 3 with
    // it.
    const std::vector<Case> cases = {{5, 0, 28},   {4, 0, 28}, {6, 0, 16},  {19, 0, 16},
                                     {207, 0, 16}, {20, 0, 3}, {209, 0, 3}, {2, 1, 0},
                                     {0, 0, 0},    {21, 0, 0}, {21, 1, 3},  {-4, 1, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(g5r_cgm_version_padding(c.version, 3, c.option), c.padding) << c.version;
    }
}

TEST(FrameUtilsTest, VersionPaddingSkipped)
{
    const std::vector<std::uint8_t> bytes(40);
    Pcatiav5r::Binary::BaseReader cursor;
    cursor.Init(bytes);
    // This leaves 12 of the 40 bytes. Version 20 pads by the base count itself, so the base of 13
    // tried below is one byte too many.
    EXPECT_EQ(g5r_cgm_skip_version_padding(cursor, 5, 3, 0), 28);
    EXPECT_EQ(cursor.Offset(), 28);
    EXPECT_EQ(g5r_cgm_skip_version_padding(cursor, 2, 3, 0), 0);
    EXPECT_EQ(cursor.Offset(), 28);
    // Past the window, or a negative base count from the file: refused,
    // the cursor stays.
    EXPECT_THROW(g5r_cgm_skip_version_padding(cursor, 20, 13, 0), Pcatiav5r::Binary::g5r_ReadError);
    EXPECT_THROW(g5r_cgm_skip_version_padding(cursor, 20, -5, 0), Pcatiav5r::Binary::g5r_ReadError);
    EXPECT_EQ(cursor.Offset(), 28);
}

TEST(FrameUtilsTest, StatisticsAndPropertiesBlocks)
{
    // Counters are indexed by entity type, 0 to 600. Types with a zero count get no line, and the
    // rest are listed by type, so the point (10) comes before type 300 and the face (512) whatever
    // order they were set in.
    std::vector<std::int32_t> counters(601);
    counters[512] = 12;
    counters[300] = 4;  // a type without a name keeps its count
    counters[10] = 1;
    const std::vector<std::string> lines = g5r_entity_statistics_lines(counters);
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines[1], "\t\t\t\t\t\t\tLIST OF V5 ENTITIES :");
    EXPECT_EQ(lines[2], "    1 entitie(s)                  CATIAV5_POINT");
    EXPECT_EQ(lines[3], "    4 entitie(s)                               ");
    EXPECT_EQ(lines[4], "   12 entitie(s)                   CATIAV5_FACE");
    EXPECT_EQ(lines[5], lines[0] + "\n");
    // Counters beyond type 600, or fewer than 601, are taken as they come.
    EXPECT_EQ(g5r_entity_statistics_lines(std::vector<std::int32_t>(2, 1)).size(), 5U);
    // Three lines frame the list, so two counters give 5 lines and 700 give 601 + 3 = 604; the
    // counters past type 600 are left out.
    EXPECT_EQ(g5r_entity_statistics_lines(std::vector<std::int32_t>(700, 1)).size(), 604U);

    const g5r_FileProperties properties = {{"Revision", "B"}, {"Source", "Made"}};
    const std::vector<std::string> dump = g5r_file_properties_lines(&properties);
    // Two properties make five lines: the opening, the count, one for each property and the
    // closing. Null leaves just the opening and closing.
    ASSERT_EQ(dump.size(), 5U);
    EXPECT_EQ(dump[1], "    Number of properties = 2");
    EXPECT_EQ(dump[2], "      Revision = B");
    EXPECT_EQ(dump[4], "  ********************** End of File Properties **********************\n");
    EXPECT_EQ(g5r_file_properties_lines(nullptr).size(), 2U);
}

}  // namespace
