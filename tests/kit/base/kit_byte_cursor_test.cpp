/*
 * Exercises a bounds-checked reader over a block of bytes, and a helper that reads one block from
 * an open file. Sequential reads move the cursor, the At variants take an offset and leave it
 * alone, and Slice and Take hand out narrower cursors that still report offsets from the outermost
 * window. A failing read throws Kit_ReadError with a message that the tests compare word for word,
 * so rewording a message in the cursor means changing the expected strings too.
 */
#include "kit/base/kit_byte_cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the action and returns the text of the Kit_ReadError it throws, or "no error" if it returns
// normally. Another exception type passes through and fails the calling test.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Kit_ReadError& error) {
        return error.what();
    }
    return "no error";
}

TEST(ByteCursorTest, FixedSizeReadsFollowTheByteOrder)
{
    const std::vector<std::uint8_t> bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    Kit_ByteCursor little(bytes, Kit_ByteOrder::Little, "test");
    EXPECT_EQ(little.U16("a"), 0x0201);
    EXPECT_EQ(little.U8("b"), 0x03);
    EXPECT_EQ(little.U8At(7, "c"), 0x08);
    EXPECT_EQ(little.U32At(4, "d"), 0x08070605u);
    // U16 and U8 moved the cursor by 2 + 1 bytes; the two At reads in between added nothing.
    EXPECT_EQ(little.Offset(), 3u);
    little.Seek(0, "start");
    EXPECT_EQ(little.U64("e"), 0x0807060504030201ull);
    EXPECT_TRUE(little.AtEnd());

    Kit_ByteCursor big(bytes, Kit_ByteOrder::Big, "test");
    EXPECT_EQ(big.U32("a"), 0x01020304u);
    EXPECT_EQ(big.I16("b"), 0x0506);
    EXPECT_EQ(big.U16At(0, "c"), 0x0102);

    std::uint8_t out[4] = {};
    // Only the low 3 bytes of the value are stored, so out[3] stays untouched.
    Kit_ByteCursor::Store(0x0A0B0C, out, 3, Kit_ByteOrder::Big);
    EXPECT_EQ(out[0], 0x0A);
    EXPECT_EQ(out[2], 0x0C);
    Kit_ByteCursor::Store(0x0A0B0C, out, 3, Kit_ByteOrder::Little);
    EXPECT_EQ(Kit_ByteCursor::Load(out, 3, Kit_ByteOrder::Little), 0x0A0B0Cu);
    EXPECT_THROW(Kit_ByteCursor::Load(out, 5, Kit_ByteOrder::Little), Kit_ReadError);
    EXPECT_THROW(Kit_ByteCursor::Store(1, out, 0, Kit_ByteOrder::Little), Kit_ReadError);
}

// Every failure names the bytes, the field, the offset in hex and the limit,
// and leaves the position where it was.
TEST(ByteCursorTest, ReadsPastTheWindowFailWithFieldOffsetAndLimit)
{
    const std::vector<std::uint8_t> bytes(0x20, 0);
    Kit_ByteCursor cursor(bytes, Kit_ByteOrder::Little, "PLM stream");
    // 0x1c of 0x20 bytes are consumed, which leaves the 4 bytes that the expected messages count.
    cursor.Skip(0x1c, "lead");
    struct Case {
        std::function<void()> action;
        const char* message;
    };
    const Case cases[] = {
        {[&] { cursor.U64("record number"); },
         "PLM stream: record number at 0x1c needs 8 bytes, only 4 are left"},
        {[&] { cursor.RequireCount(70000, 4, "group count"); },
         "PLM stream: group count 70000 at 0x1c exceeds the 4 bytes left"},
        {[&] { cursor.Skip(5, "trailer"); },
         "PLM stream: trailer at 0x1c needs 5 bytes, only 4 are left"},
        {[&] { cursor.Seek(0x21, "record"); },
         "PLM stream: record at 0x1c cannot move to 0x21, past the end of the 32-byte window"},
        {[&] { (void)cursor.U32At(0x1e, "word"); },
         "PLM stream: word at 0x1e needs 4 bytes, the window ends at 0x20"},
        {[&] { (void)cursor.Slice(0x10, 0x11, "block"); },
         "PLM stream: block of 17 bytes at 0x10 passes the end of the 32-byte window at 0x0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageOf(c.action), c.message);
        // The same cursor serves all the cases, so a failed call that moved it would also spoil
        // the offsets in the messages that follow.
        EXPECT_EQ(cursor.Offset(), 0x1cu);
    }
    EXPECT_NO_THROW(cursor.RequireCount(1, 4, "group count"));
    // Elements of size 0 take no room, so even the largest count fits; a check that divides the
    // bytes left by the element size has to handle this case apart.
    EXPECT_NO_THROW(cursor.RequireCount(UINT64_MAX, 0, "empty records"));
    EXPECT_THROW(cursor.RequireCount(UINT64_MAX, 2, "huge count"), Kit_ReadError);
}

TEST(ByteCursorTest, SlicesKeepTheOrderCountOffsetsFromTheOuterWindowAndStayInside)
{
    std::vector<std::uint8_t> bytes(64);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
    Kit_ByteCursor outer(bytes, Kit_ByteOrder::Big, "stream");
    outer.Skip(8, "lead");
    Kit_ByteCursor record = outer.Take(16, "record");
    // Take moves the outer cursor past the record, 8 + 16 = 24, whereas Slice below leaves its
    // parent where it is.
    EXPECT_EQ(outer.Offset(), 24u);
    EXPECT_EQ(record.Base(), 8u);
    EXPECT_EQ(record.Order(), Kit_ByteOrder::Big);
    EXPECT_EQ(record.U16("first"), 0x0809);
    Kit_ByteCursor inner = record.Slice(4, 8, "inner");
    // Slice offsets count from the start of the record, not from its read position: 8 + 4 = 12,
    // although 2 bytes were already read. Each byte holds its own index, so the value read next is
    // 12 as well.
    EXPECT_EQ(inner.Base(), 12u);
    EXPECT_EQ(inner.U8("byte"), 12);
    inner.Skip(7, "rest");
    // The parent's bytes after the slice are out of its reach.
    EXPECT_EQ(MessageOf([&] { inner.U8("past"); }),
              "stream: past at 0x14 needs 1 bytes, only 0 are left");

    // Offsets and lengths that would wrap around are refused.
    const std::uint64_t bad[][2] = {{17, 0}, {0, 17}, {8, 9}, {1, UINT64_MAX}, {UINT64_MAX, 2}};
    // In the last two pairs offset + length wraps in 64 bits: 1 + UINT64_MAX gives 0 and
    // UINT64_MAX + 2 gives 1, both of which would pass a plain check of the sum against 16.
    for (const auto& b : bad) {
        EXPECT_THROW((void)record.Slice(b[0], b[1], "bad"), Kit_ReadError) << b[0] << "," << b[1];
    }
    // An empty slice may start exactly at the end; offset 17 with length 0 is refused above.
    EXPECT_EQ(record.Slice(16, 0, "empty").Size(), 0u);
}

TEST(ByteCursorTest, ReadErrorsAreStandardExceptionsWithTheCallersPlace)
{
    const std::vector<std::uint8_t> bytes(2);
    Kit_ByteCursor cursor(bytes, Kit_ByteOrder::Little, "bytes");
    try {
        cursor.Fail("field", "is damaged");
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "bytes: field at 0x0 is damaged");
        // A cast to a reference throws std::bad_cast on a mismatch, so this line also proves that
        // the error is a Kit_Exception.
        const auto& located = dynamic_cast<const Kit_Exception&>(error);
        EXPECT_NE(std::string(located.GetFile().c_str()).find("kit_byte_cursor_test.cpp"),
                  std::string::npos);
    }
    // Bytes quoted from a file stay as they were, UTF-8 or not.
    const Kit_ReadError latin("entry 3 (Caf\xe9) is damaged");
    EXPECT_STREQ(latin.what(), "entry 3 (Caf\xe9) is damaged");
}

TEST(ByteCursorTest, FileBlocksFollowTheirShortReadPolicy)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::uint8_t content[] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(std::fwrite(content, 1, sizeof content, file), sizeof content);
    struct Case {
        std::uint64_t offset;
        std::size_t size;
        Kit_TailPolicy tail;
        bool read;
        std::vector<std::uint8_t> bytes;
    };
    // With 6 bytes in the file, a block at 4 of size 4 is short by two: Error refuses it and
    // ZeroFill accepts 5, 6, 0, 0. ZeroFill still needs at least one real byte, so offsets 6 and
    // 100 fail. A block of size 0 at the end succeeds.
    const Case cases[] = {
        {0, 4, Kit_TailPolicy::Error, true, {1, 2, 3, 4}},
        {4, 4, Kit_TailPolicy::Error, false, {0, 0, 0, 0}},
        {4, 4, Kit_TailPolicy::ZeroFill, true, {5, 6, 0, 0}},
        {6, 2, Kit_TailPolicy::ZeroFill, false, {0, 0}},
        {100, 2, Kit_TailPolicy::ZeroFill, false, {0, 0}},
        {6, 0, Kit_TailPolicy::Error, true, {}},
    };
    for (const Case& c : cases) {
        // The 0xEE filling shows that the zeros expected after a failed read were really written,
        // not left over.
        std::vector<std::uint8_t> buffer(c.size, 0xEE);
        EXPECT_EQ(kit_read_file_block(file, sizeof content, c.offset, buffer, c.tail), c.read)
            << c.offset << "+" << c.size;
        EXPECT_EQ(buffer, c.bytes) << c.offset << "+" << c.size;
    }
    std::uint8_t one[1];
    EXPECT_FALSE(kit_read_file_block(nullptr, 6, 0, one, Kit_TailPolicy::ZeroFill));
    std::fclose(file);
}

}  // namespace
