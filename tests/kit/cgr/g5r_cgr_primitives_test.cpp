// The byte-level primitives of CGR streams, on hand-written bytes: escaped
// counts, ranged values and the bit reader, the record marker, padding,
// colours and the record prefix.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/cgr/g5r_cgr_primitives.h"
#include "tests/support/cgr_test_reader.h"
#include "tests/support/v5_byte_writer.h"

namespace {

using rivu_test::ByteWriter;
using rivu_test::CgrReadErrorOf;
using rivu_test::CgrTestCursor;
using Bytes = std::vector<std::uint8_t>;

TEST(CgrPrimitivesTest, EscapedCountsInBothFormsAndOrders)
{
    const struct {
        Bytes bytes;
        bool little;
        std::int32_t value;
        std::int64_t consumed;
    } cases[] = {
        {{0x00}, true, 0, 1},
        {{0xFE, 0x77}, true, 254, 1},
        {{0xFF, 0x2C, 0x01, 0x00, 0x00}, true, 300, 5},
        {{0xFF, 0x00, 0x00, 0x01, 0x2C}, false, 300, 5},
        // Four bytes of 0xFF after the escape: -1, a count that reads nothing.
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, -1, 5},
    };
    for (const auto& c : cases) {
        CgrTestCursor cursor(c.bytes, 19, c.little);
        EXPECT_EQ(g5r_cgr_read_escaped(cursor.reader), c.value);
        EXPECT_EQ(cursor.reader.in.Offset(), c.consumed);
    }
}

TEST(CgrPrimitivesTest, CountsAreCheckedAgainstTheBytesLeft)
{
    // -1 counts nothing.
    CgrTestCursor minusOne({0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(g5r_cgr_read_count(minusOne.reader, 12, "points"), 0);
    // Three 4-byte records fit in the 12 bytes behind the count; four do not.
    ByteWriter fits(true);
    fits.U8(3).Filler(12);
    CgrTestCursor three(fits.Take());
    EXPECT_EQ(g5r_cgr_read_count(three.reader, 4, "points"), 3);
    ByteWriter short_(true);
    short_.U8(4).Filler(12);
    CgrTestCursor four(short_.Take());
    const std::string message =
        CgrReadErrorOf([&] { g5r_cgr_read_count(four.reader, 4, "polyline points"); });
    EXPECT_NE(message.find("polyline points 4 at 0x1 exceeds the 12 bytes left"), std::string::npos)
        << message;
}

TEST(CgrPrimitivesTest, RangedValueWidthFollowsTheRange)
{
    // 2- and 3-byte values are most significant first in either order; the
    // 4-byte form is in the stream's order.
    const struct {
        std::int64_t range;
        bool little;
        std::int32_t value;
        std::int64_t consumed;
    } cases[] = {
        {1, true, 0x01, 1},
        {255, true, 0x01, 1},
        {256, true, 0x0102, 2},
        {256, false, 0x0102, 2},
        {65535, true, 0x0102, 2},
        {65536, true, 0x010203, 3},
        {65536, false, 0x010203, 3},
        {16777215, true, 0x010203, 3},
        {16777216, true, 0x04030201, 4},
        {16777216, false, 0x01020304, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        CgrTestCursor cursor({0x01, 0x02, 0x03, 0x04, 0x05}, 19, c.little);
        EXPECT_EQ(g5r_cgr_read_value(cursor.reader, c.range), c.value);
        EXPECT_EQ(cursor.reader.in.Offset(), c.consumed);
    }
    // A range of 0 or less reads nothing.
    CgrTestCursor empty({0x01});
    EXPECT_EQ(g5r_cgr_read_value(empty.reader, 0), -1);
    EXPECT_EQ(g5r_cgr_read_value(empty.reader, -5), -1);
    EXPECT_EQ(empty.reader.in.Offset(), 0);
}

TEST(CgrPrimitivesTest, RangedValuesAreBitFieldsWhenStream55IsThere)
{
    // Width 3 over the word 0x2C: bits 0-2, 3-5 and 6-8 give 4, 5 and 0,
    // whatever range the caller names.
    CgrTestCursor cursor({0x2C, 0x00, 0x00, 0x00}, 19, true, g5r_kCgrIndex, {{55, {}}});
    ASSERT_TRUE(cursor.reader.BitFields());
    g5r_cgr_set_bit_range(cursor.reader, 7);
    EXPECT_EQ(g5r_cgr_read_value(cursor.reader, 1000000), 4);
    EXPECT_EQ(g5r_cgr_read_value(cursor.reader, 0), 5);
    EXPECT_EQ(g5r_cgr_read_value(cursor.reader, 3), 0);
    EXPECT_EQ(cursor.reader.in.Offset(), 4);
}

TEST(CgrPrimitivesTest, BitWidthOfARange)
{
    const struct {
        std::int64_t range;
        std::uint32_t width, mask;
    } cases[] = {{-3, 1, 1}, {0, 1, 1}, {1, 1, 1}, {2, 2, 3}, {7, 3, 7}, {8, 4, 15},
                 {255, 8, 255}, {256, 9, 511}, {0xFFFFFFFFll, 32, 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        CgrTestCursor cursor({});
        g5r_cgr_set_bit_range(cursor.reader, c.range);
        EXPECT_EQ(cursor.reader.bits.width, c.width) << c.range;
        EXPECT_EQ(cursor.reader.bits.mask, c.mask) << c.range;
    }
}

TEST(CgrPrimitivesTest, BitReaderCarriesAValueAcrossWords)
{
    // A 5-bit value read when 30 bits of the word are used takes its low 2
    // bits from the top of that word and its high 3 from the next word,
    // which is read at the cursor: here behind a byte read in between.
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little);
        ByteWriter w(little);
        w.U32(0xC0000005u);  // top bits 11, low 30 bits 5
        w.U8(0x99);          // a byte field between two words
        w.U32(0x00000005u);  // low bits 101
        CgrTestCursor cursor(w.Take(), 19, little, g5r_kCgrIndex, {{55, {}}});
        g5r_cgr_set_bit_width(cursor.reader, 30);
        EXPECT_EQ(g5r_cgr_read_bits(cursor.reader), 5u);
        EXPECT_EQ(cursor.reader.in.ReadByte(), 0x99);
        g5r_cgr_set_bit_width(cursor.reader, 5);
        EXPECT_EQ(g5r_cgr_read_bits(cursor.reader), 0b10111u);
        EXPECT_EQ(cursor.reader.in.Offset(), 9);
        // The word's rest goes on: its next 3 bits are 0.
        g5r_cgr_set_bit_width(cursor.reader, 3);
        EXPECT_EQ(g5r_cgr_read_bits(cursor.reader), 0u);
        // Whole words take the next one entire.
        g5r_cgr_set_bit_width(cursor.reader, 32);
        EXPECT_THROW(g5r_cgr_read_bits(cursor.reader), Pcatiav5r::Binary::g5r_ReadError);
    }
    ByteWriter w(true);
    w.U32(0xDEADBEEFu);
    CgrTestCursor whole(w.Take(), 19, true, g5r_kCgrIndex, {{55, {}}});
    g5r_cgr_set_bit_width(whole.reader, 32);
    EXPECT_EQ(g5r_cgr_read_bits(whole.reader), 0xDEADBEEFu);
}

TEST(CgrPrimitivesTest, RecordMarkerFromRelease18Only)
{
    const struct {
        const char* what;
        std::int32_t release;
        bool little;
        Bytes bytes;
        int answer;
        std::int64_t offset;
    } cases[] = {
        {"release 17 leaves it", 17, true, {0x00, 0x00, 0x80, 0x3F, 0x07}, 0, 0},
        {"release 18 skips it", 18, true, {0x00, 0x00, 0x80, 0x3F, 0x07}, 0, 4},
        {"big-endian", 19, false, {0x3F, 0x80, 0x00, 0x00, 0x07}, 0, 4},
        {"the other order is no marker", 19, true, {0x3F, 0x80, 0x00, 0x00, 0x07}, 0, 0},
        {"last four bytes: the end", 19, true, {0x00, 0x00, 0x80, 0x3F}, 1, 4},
        {"no marker, bytes follow", 19, true, {0x00, 0x00, 0x80, 0x40}, 0, 0},
        {"fewer than four bytes", 19, true, {0x00, 0x00}, 0, 0},
        {"at the end", 19, true, {}, 1, 0},
    };
    for (const auto& c : cases) {
        CgrTestCursor cursor(c.bytes, c.release, c.little);
        EXPECT_EQ(g5r_cgr_skip_record_marker(cursor.reader), c.answer) << c.what;
        EXPECT_EQ(cursor.reader.in.Offset(), c.offset) << c.what;
    }
}

TEST(CgrPrimitivesTest, PaddingAndZeroRuns)
{
    const struct {
        const char* what;
        Bytes bytes;
        std::int64_t offset;
    } cases[] = {
        {"zeros", {0, 0, 0, 9}, 3},
        {"a pair led by 1", {0, 1, 7, 0, 9}, 4},
        {"1 and 255 take an int", {1, 0xFF, 1, 1, 1, 1, 0, 9}, 7},
        {"any other byte ends it", {2, 0}, 0},
        {"to the end", {0, 0}, 2},
    };
    for (const auto& c : cases) {
        CgrTestCursor cursor(c.bytes);
        EXPECT_EQ(g5r_cgr_skip_zero_bytes(cursor.reader), 0);
        EXPECT_EQ(cursor.reader.in.Offset(), c.offset) << c.what;
    }
    CgrTestCursor run({0, 0, 1, 0});
    g5r_cgr_skip_zero_run(run.reader);
    EXPECT_EQ(run.reader.in.Offset(), 2);
    // A pair cut by the end of the data is refused, not read past.
    CgrTestCursor cut({0, 1});
    EXPECT_THROW(g5r_cgr_skip_zero_bytes(cut.reader), Pcatiav5r::Binary::g5r_ReadError);
}

TEST(CgrPrimitivesTest, PaletteColoursAndColourRecords)
{
    const std::int32_t palette[8][3] = {{0, 255, 255}, {255, 0, 255}, {255, 255, 0}, {0, 0, 255},
                                        {0, 255, 0},   {255, 0, 0},   {255, 255, 255}, {0, 0, 0}};
    for (int i = 0; i < 8; ++i) {
        const auto tag = static_cast<std::uint8_t>(0xF2 + i);
        Kit_RGB colour;
        ASSERT_TRUE(g5r_cgr_decode_colour(tag, colour));
        EXPECT_EQ(colour, Kit_RGB(palette[i][0], palette[i][1], palette[i][2], -1)) << int(tag);
        // In a record the palette tag skips the RGBA word.
        for (const bool little : {true, false}) {
            ByteWriter w(little);
            rivu_test::CgrColour(w, 0x11223344, tag);
            CgrTestCursor cursor(w.Take(), 19, little);
            EXPECT_EQ(g5r_cgr_read_colour(cursor.reader), colour);
            EXPECT_EQ(cursor.reader.in.Offset(), 8);
        }
    }
    Kit_RGB untouched(1, 2, 3, 4);
    EXPECT_FALSE(g5r_cgr_decode_colour(0xF1, untouched));
    EXPECT_FALSE(g5r_cgr_decode_colour(0xFA, untouched));
    EXPECT_EQ(untouched, Kit_RGB(1, 2, 3, 4));
    // Any other tag: the RGBA word, red in its most significant byte.
    for (const bool little : {true, false}) {
        ByteWriter w(little);
        rivu_test::CgrColour(w, 0x11223344, 0x00);
        CgrTestCursor cursor(w.Take(), 19, little);
        EXPECT_EQ(g5r_cgr_read_colour(cursor.reader), Kit_RGB(0x11, 0x22, 0x33, 0x44));
    }
}

TEST(CgrPrimitivesTest, RecordPrefixKeysAndSkipEntries)
{
    ByteWriter w(true);
    w.U8(0);                         // optional zero
    w.U8(1).U8(7);                   // key 7
    w.U8(1).U8(0xFF).U32(70000);     // key 70000, escaped
    w.U8(0xFF).U32(2).U8(0x9B);      // a skip entry with a block run of 2
    w.Filler(2 * 1026 - 1);
    w.U8(0xFF).U32(0);               // a skip entry without run
    w.U8(0);                         // optional zero
    w.U8(98);                        // the next record
    CgrTestCursor cursor(w.Take());
    std::vector<std::int32_t> keys;
    EXPECT_EQ(g5r_cgr_read_record_prefix(cursor.reader, keys), 0);
    EXPECT_EQ(keys, (std::vector<std::int32_t>{7, 70000}));
    EXPECT_EQ(cursor.reader.in.PeekByte(), 98);
}

TEST(CgrPrimitivesTest, RecordPrefixEndingAtTheEndAnswers1)
{
    const struct {
        const char* what;
        Bytes bytes;
        std::size_t run;  // bytes of a block run after them
        std::vector<std::int32_t> keys;
    } cases[] = {
        {"nothing left", {}, 0, {}},
        {"a zero", {0}, 0, {}},
        {"a key", {0, 1, 5}, 0, {5}},
        {"a skip entry", {0xFF, 0, 0, 0, 0}, 0, {}},
        {"a block run to the end", {0xFF, 1, 0, 0, 0, 0x9B}, 1025, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = c.bytes;
        bytes.resize(bytes.size() + c.run, 0);
        CgrTestCursor cursor(bytes);
        std::vector<std::int32_t> keys;
        EXPECT_EQ(g5r_cgr_read_record_prefix(cursor.reader, keys), 1) << c.what;
        EXPECT_EQ(keys, c.keys) << c.what;
        EXPECT_EQ(cursor.reader.in.Remaining(), 0) << c.what;
    }
    // A block run longer than the data is refused.
    CgrTestCursor over({0xFF, 9, 0, 0, 0, 0x9B, 0});
    std::vector<std::int32_t> keys;
    EXPECT_THROW(g5r_cgr_read_record_prefix(over.reader, keys), Pcatiav5r::Binary::g5r_ReadError);
}

TEST(CgrPrimitivesTest, BlockRunFixedSubrecordAndEmbeddedRelease)
{
    std::vector<std::uint8_t> run(1 + 2 * 1026, 0);
    run[0] = 155;
    CgrTestCursor runs(run);
    EXPECT_EQ(g5r_cgr_skip_block_run(runs.reader, 2), 1);
    EXPECT_EQ(runs.reader.in.Offset(), 2 * 1026);
    CgrTestCursor none({154});
    EXPECT_EQ(g5r_cgr_skip_block_run(none.reader, 2), 0);
    EXPECT_EQ(none.reader.in.Offset(), 0);

    // 2 bytes, seven floats, a byte, c: 3 bytes, or 255 with an int and a
    // byte; then a colour record.
    for (const bool escaped : {false, true}) {
        ByteWriter w(true);
        w.Filler(2 + 28 + 1);
        if (escaped) {
            w.U8(0xFF).U32(0).U8(0);
        } else {
            w.U8(3).Filler(3);
        }
        rivu_test::CgrColour(w, 0x01020304, 0xF5);
        w.U8(42);
        CgrTestCursor cursor(w.Take());
        EXPECT_EQ(g5r_cgr_skip_fixed_subrecord(cursor.reader), 0);
        EXPECT_EQ(cursor.reader.in.PeekByte(), 42);
    }

    ByteWriter w(true);
    rivu_test::CgrEscaped(w, 1101910);
    CgrTestCursor release(w.Take());
    EXPECT_EQ(g5r_cgr_read_embedded_release(release.reader), 19);
}

}  // namespace
