// The V4 data a drawing dimension reads by its element's key: the value
// among the 32-bit values of block 161 (its position moved by the character
// count), the flag and points of block 163 (the leader count moved by the
// geometry kind, leader entries bounded by the block), the head of block
// 166; missing and cut-short blocks refused with the record kept as read.
#include "kit/v4data/g5r_v4_dimension_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v4data/g5r_v4_layout.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/v4_streams_writer.h"

namespace {

using namespace rivu_test;
using namespace g5r_v4_layout;

constexpr std::int32_t kKey = 6161;

// 30 words, each its own index plus a half, and `characters` bytes.
V4TestDimension Dimension(std::size_t words = 30, std::size_t characters = 41)
{
    V4TestDimension d;
    d.arrays.reals = {1.5, 2.5};
    d.arrays.realGap = 1;
    for (std::size_t i = 0; i < words; ++i) d.arrays.words.push_back(static_cast<float>(i) + 0.5F);
    d.arrays.wordGap = 1;
    d.arrays.shorts = {7, 8, 9};
    d.arrays.bytes.assign(characters, 1);
    d.geometry.line[0] = 1.0;
    d.geometry.line[1] = 2.0;
    d.geometry.line[2] = 5.0;
    d.geometry.line[3] = 8.0;
    d.geometry.extensions = {{0.0F, 0.0F, 1, 1, 10.0, 11.0, 1, {}},
                             {0.0F, 0.0F, 2, 1, 20.0, 21.0, 1, {}}};
    return d;
}

class V4DimensionDataTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear()
    {
        g5r_v5_state().reset();
        kit_reading_context_delete();
    }
    static bool Little() { return GetParam(); }
    static void Load(const V4TestDimension& d)
    {
        Clear();
        MakeV4StreamsCurrent(WriteV4Streams({V4DimensionElement(kKey, d, Little())}, Little()));
        ASSERT_EQ(g5r_v4_load_directory(), 1);
    }
    static int Read(const V4TestDimension& d, g5r_V4DimensionData& record)
    {
        Load(d);
        return g5r_v4_read_dimension_data(kKey, &record);
    }
};

TEST_P(V4DimensionDataTest, ReadsArraysGeometryAndMarksHead)
{
    V4TestDimension d = Dimension();
    d.geometry.anchorEnd = 1;
    d.symbolArrayFlag = 2;
    d.mask = 0x0102;
    g5r_V4DimensionData r;
    ASSERT_EQ(Read(d, r), 1);
    EXPECT_EQ(r.arrays.reals, (std::vector<double>{1.5, 2.5}));
    ASSERT_EQ(r.arrays.words.size(), 30U);
    EXPECT_EQ(r.arrays.words[29], 29.5F);
    EXPECT_EQ(r.arrays.shorts, (std::vector<std::int16_t>{7, 8, 9}));
    EXPECT_EQ(r.arrays.bytes.size(), 41U);
    EXPECT_EQ(r.value, 25.5);
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.geometry.head[1], 1);
    EXPECT_EQ(r.geometry.pointA, Kit_pnt(1.0, 2.0, 0.0));
    EXPECT_EQ(r.geometry.pointB, Kit_pnt(5.0, 8.0, 0.0));
    EXPECT_EQ(r.geometry.leaderPoints, 2);
    EXPECT_EQ(r.geometry.leader1, Kit_pnt(10.0, 11.0, 0.0));
    EXPECT_EQ(r.geometry.leader2, Kit_pnt(20.0, 21.0, 0.0));
    // Block 166: byte 1 the array flag, then the entry count, the mask at 6.
    EXPECT_EQ(r.marksHead[1], 2);
    EXPECT_EQ(r.marksHead[Little() ? 6 : 7], 0x02);
    EXPECT_EQ(r.marksHead[Little() ? 7 : 6], 0x01);
}

TEST_P(V4DimensionDataTest, ValuePositionFollowsTheCharacterCount)
{
    const struct {
        std::size_t words, characters;
        double value;
    } cases[] = {
        {26, 41, 0.0},   // 26 values or fewer: none
        {27, 41, 25.5},  //
        {30, 0, 25.5},   // fewer characters than 41: position 25
        {30, 41, 25.5}, {30, 42, 25.5}, {30, 43, 28.5},
        {30, 44, 28.5}, {30, 45, 0.0},  // position 30 lies beyond the 30 values
        {40, 47, 32.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.words << " words, " << c.characters << " characters");
        g5r_V4DimensionData r;
        ASSERT_EQ(Read(Dimension(c.words, c.characters), r), 1);
        EXPECT_EQ(r.value, c.value);
    }
}

TEST_P(V4DimensionDataTest, FlagOnlyForHeaderByteOne)
{
    for (const std::uint8_t byte : {0, 1, 2, 3}) {
        V4TestDimension d = Dimension();
        d.geometry.anchorEnd = byte;
        g5r_V4DimensionData r;
        ASSERT_EQ(Read(d, r), 1);
        EXPECT_EQ(r.flag, byte == 1) << int{byte};
    }
}

TEST_P(V4DimensionDataTest, GeometryKindsTwoAndFourMoveTheLeaderCount)
{
    for (const std::uint8_t kind : {1, 2, 3, 4}) {
        V4TestDimension d = Dimension();
        d.geometry.c2 = kind;
        d.geometry.ref[0] = -3.0;
        d.geometry.ref[1] = -4.0;
        g5r_V4DimensionData r;
        ASSERT_EQ(Read(d, r), 1);
        EXPECT_EQ(r.geometry.head[2], kind);
        EXPECT_EQ(r.geometry.leaderPoints, 2) << int{kind};
        EXPECT_EQ(r.geometry.leader1, Kit_pnt(10.0, 11.0, 0.0)) << int{kind};
        EXPECT_EQ(r.geometry.leader2, Kit_pnt(20.0, 21.0, 0.0)) << int{kind};
    }
}

// A block of the head, the points, the real, a count and n whole entries
// followed by `tail` bytes of a cut entry.
std::vector<std::uint8_t> GeometryWithEntries(std::int16_t count, int entries, std::size_t tail,
                                              bool little)
{
    V4TestGeometry g;
    g.extensionCount = static_cast<std::int16_t>(entries);
    for (int i = 0; i < entries; ++i)
        g.extensions.push_back({0.0F, 0.0F, 1, 1, 10.0 * (i + 1), 1.0, 1, {}});
    std::vector<std::uint8_t> block = V4GeometryBlock(g, little);
    // Cut behind the entries (symbols and padding dropped), keep `tail`.
    block.resize(kGeomPointsAt + kGeomShortPoints + 16 + 40 * static_cast<std::size_t>(entries) +
                 tail);
    const std::size_t at = kGeomPointsAt + kGeomShortPoints + 8;
    block[at + (little ? 0 : 1)] = static_cast<std::uint8_t>(count);
    block[at + (little ? 1 : 0)] =
        static_cast<std::uint8_t>(static_cast<std::uint16_t>(count) >> 8);
    return block;
}

TEST_P(V4DimensionDataTest, LeaderEntriesStopAtTheBlockEnd)
{
    const struct {
        std::int16_t count;
        int entries;
        std::size_t tail;
        int read;
    } cases[] = {
        {5, 1, 0, 1},                  // five said, one held
        {5, 3, 32, 3},                 // a fourth entry cut at 32 bytes is not read
        {5, 4, 0, 4},  {2, 4, 0, 2},   // fewer said than held
        {0, 2, 0, 0},  {-1, 2, 0, 0},  // a negative count reads nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " said, " << c.entries << " held");
        V4TestDimension d = Dimension();
        d.rawBlocks = {{kLeaderBlock, GeometryWithEntries(c.count, c.entries, c.tail, Little())}};
        g5r_V4DimensionData r;
        ASSERT_EQ(Read(d, r), 1);
        EXPECT_EQ(r.geometry.leaderPoints, c.read);
        EXPECT_EQ(r.geometry.leader1, c.read > 0 ? Kit_pnt(10.0, 1.0, 0.0) : Kit_pnt());
        EXPECT_EQ(r.geometry.leader2, c.read > 1 ? Kit_pnt(20.0, 1.0, 0.0) : Kit_pnt());
    }
}

TEST_P(V4DimensionDataTest, MissingBlocksAndKeysGiveZeroWithWhatWasRead)
{
    g5r_V4DimensionData r;
    EXPECT_EQ(g5r_v4_read_dimension_data(kKey, nullptr), 0);
    // No directory loaded.
    EXPECT_EQ(g5r_v4_read_dimension_data(kKey, &r), 0);

    Load(Dimension());
    EXPECT_EQ(g5r_v4_read_dimension_data(kKey + 1, &r), 0);
    for (const std::int16_t missing : {kTypedArrayBlock, kLeaderBlock, kSymbolBlock}) {
        SCOPED_TRACE(missing);
        V4TestDimension d = Dimension();
        d.geometry.anchorEnd = 1;
        d.missing = {missing};
        ASSERT_EQ(Read(d, r), 0);
        // The blocks ahead of the missing one stay; the value is not taken.
        EXPECT_EQ(r.arrays.words.size(), missing == kTypedArrayBlock ? 0U : 30U);
        EXPECT_EQ(r.geometry.pointB, missing == kSymbolBlock ? Kit_pnt(5.0, 8.0, 0.0) : Kit_pnt());
        EXPECT_EQ(r.value, 0.0);
        EXPECT_FALSE(r.flag);
    }
}

TEST_P(V4DimensionDataTest, BlockReadersRefuseOtherBlocksAndOffsetZero)
{
    Load(Dimension());
    Kit_ByteCursor data;
    ASSERT_TRUE(g5r_v4_data_cursor(data));
    std::uint32_t element = 0;
    ASSERT_EQ(g5r_v4_directory_find(kKey, element), 0);
    std::uint64_t arrays = 0;
    std::uint64_t geometry = 0;
    std::uint64_t marks = 0;
    ASSERT_EQ(g5r_v4_locate_block(data, element, kTypedArrayBlock, arrays), 1);
    ASSERT_EQ(g5r_v4_locate_block(data, element, kLeaderBlock, geometry), 1);
    ASSERT_EQ(g5r_v4_locate_block(data, element, kSymbolBlock, marks), 1);

    g5r_V4TypedArrays a;
    a.words = {1.0F};
    EXPECT_EQ(g5r_v4_read_typed_arrays(data, geometry, &a), 0);
    EXPECT_TRUE(a.words.empty());  // cleared first
    EXPECT_EQ(g5r_v4_read_typed_arrays(data, 0, &a), 0);
    EXPECT_EQ(g5r_v4_read_typed_arrays(data, arrays, nullptr), 0);
    EXPECT_EQ(g5r_v4_read_typed_arrays(data, arrays, &a), 1);

    g5r_V4DimensionGeometry g;
    g.leaderPoints = 9;
    EXPECT_EQ(g5r_v4_read_dimension_geometry(data, marks, &g), 0);
    EXPECT_EQ(g.leaderPoints, 0);
    EXPECT_EQ(g5r_v4_read_dimension_geometry(data, geometry, nullptr), 0);
    EXPECT_EQ(g5r_v4_read_dimension_geometry(data, geometry, &g), 1);

    std::array<std::uint8_t, 8> head{};
    head.fill(7);
    EXPECT_EQ(g5r_v4_read_block_head8(data, arrays, &head), 0);
    EXPECT_EQ(head, (std::array<std::uint8_t, 8>{}));
    EXPECT_EQ(g5r_v4_read_block_head8(data, 0, &head), 0);
    EXPECT_EQ(g5r_v4_read_block_head8(data, marks, &head), 1);
}

TEST_P(V4DimensionDataTest, BlocksCutShortAreRefusedAndReported)
{
    const struct {
        const char* name;
        std::int16_t type;
        std::vector<std::uint8_t> data;
    } cases[] = {
        // Counts of 30 words with no room for them.
        {"arrays", kTypedArrayBlock, {0, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // The head and point A only.
        {"geometry", kLeaderBlock, std::vector<std::uint8_t>(24, 0)},
        // Block 166 with no data at all.
        {"marks", kSymbolBlock, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        V4TestDimension d = Dimension();
        d.rawBlocks = {{c.type, c.data}};
        if (c.type == kTypedArrayBlock) d.rawArrays = c.data;
        g5r_V4DimensionData r;
        EXPECT_EQ(Read(d, r), 0);
        EXPECT_EQ(kit_reading_diagnostics().Count(), 1U);
    }
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, V4DimensionDataTest, ::testing::Bool(),
                         [](const testing::TestParamInfo<bool>& order) {
                             return order.param ? "Little" : "Big";
                         });

}  // namespace
