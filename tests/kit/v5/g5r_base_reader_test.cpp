/*
 * Aims a BaseReader at small byte windows and checks what each read returns, how far it moves the
 * offset and what it throws. Init sets the window, and SetByteOrder and Seek then decide how and
 * where the next read works, so the order of calls within a test matters. A refused read throws
 * g5r_ReadError, and its exact message and the source line it names are checked too. The tests at
 * the end use the reader shared through g5r_reader() and clear the V5 state before and after,
 * since that reader outlives a single test.
 */
#include "kit/v5/g5r_base_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

using Pcatiav5r::Binary::BaseReader;
using Pcatiav5r::Binary::g5r_ReadError;

// The length stops at the first zero byte and leaves the terminator out. The view points at the
// literal itself, which lives as long as the program.
std::span<const std::uint8_t> View(const char* text)
{
    return {reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)};
}

// Byte order 1 is little-endian, 0 big-endian and -1 unset. The peeks take the order as an
// argument and do not move, so ReadUInt32 still starts at byte 0 and ends at offset 4.
TEST(BaseReaderTest, FixedSizeReadsFollowTheByteOrder)
{
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04};
    BaseReader reader;
    reader.Init(bytes, 4);
    EXPECT_EQ(reader.PeekInt32(true), 0x04030201);
    EXPECT_EQ(reader.PeekInt32(false), 0x01020304);
    EXPECT_EQ(reader.ByteOrder(), -1);  // unset reads little-endian
    EXPECT_EQ(reader.ReadUInt32(), 0x04030201u);
    EXPECT_EQ(reader.Offset(), 4);

    reader.Seek(0);
    // The swapped read reverses the order set: with 1, little-endian, the bytes 01 02 03 04 come
    // out as 0x01020304.
    reader.SetByteOrder(1);
    EXPECT_EQ(reader.ReadUInt32Swapped(), 0x01020304u);
    reader.Seek(0);
    reader.SetByteOrder(0);
    EXPECT_EQ(reader.ReadUInt16(), 0x0102);
    // The little-endian reads ignore the order set, and past the end they
    // throw without moving.
    reader.Seek(0);
    // The order is still 0 from above, under which ReadUInt16 gave 0x0102 for the same two bytes.
    EXPECT_EQ(reader.ReadUInt16LE(), 0x0201);
    EXPECT_EQ(reader.Offset(), 2);
    reader.Seek(0);
    EXPECT_EQ(reader.ReadInt32LE(), 0x04030201);
    // The offset is 4, the end of the window, so even two bytes are too many.
    EXPECT_THROW(reader.ReadUInt16LE(), g5r_ReadError);
    EXPECT_THROW(reader.ReadInt32LE(), g5r_ReadError);
    EXPECT_EQ(reader.Offset(), 4);
}

TEST(BaseReaderTest, DoublesAreAssembledInEitherOrder)
{
    // The leading 0x3ff is the exponent 1023, which stands for 2 to the power 0, and the 8 after
    // it sets the half bit of the fraction: 1 + 0.5.
    const std::uint8_t big[] = {0x3f, 0xf8, 0, 0, 0, 0, 0, 0};  // 1.5
    BaseReader reader;
    reader.Init(big, 8);
    reader.SetByteOrder(0);
    EXPECT_EQ(reader.ReadDouble(), 1.5);
    const std::uint8_t little[] = {0, 0, 0, 0, 0, 0, 0xf8, 0x3f};
    reader.Init(little, 8);
    // The argument alone decides the order here, whatever was set for the reads above.
    EXPECT_EQ(reader.PeekDouble(true), 1.5);
}

// The bytes of one encoded integer and what reading it must give. counted is the number of bytes
// taken, the tag included.
struct TaggedCase {
    std::vector<std::uint8_t> bytes;
    std::int32_t value;
    std::int32_t nullFlag;
    std::int32_t counted;
};

// Tags with the top bit set hold the value in the rest: 0x97 is 0x80 + 23. In the multiples of 8
// listed, the tag shifted right by 3 is a mask of the byte places that follow: 0x28 gives binary
// 101, so AA goes to place 0 and BB to place 2, and 112 gives 1110, which leaves the lowest byte
// 0. Tag 23 means null, and tag 5 is its own value.
TEST(BaseReaderTest, TaggedIntegersDecodeEveryTagKind)
{
    const TaggedCase cases[] = {
        {{0x97}, 23, 0, 1},
        {{23}, 0, 1, 1},
        {{0x78, 1, 2, 3, 4}, 0x04030201, 0, 5},
        {{0x28, 0xAA, 0xBB}, 0x00BB00AA, 0, 3},
        {{8, 0xFE}, 0xFE, 0, 2},
        {{16, 0x12}, 0x1200, 0, 2},
        {{56, 1, 2, 3}, 0x030201, 0, 4},
        {{112, 1, 2, 3}, 0x03020100, 0, 4},
        {{5}, 5, 0, 1},
        {{0x80}, 0, 0, 1},
    };
    // Both orders must give the same results, since the tag alone places the value bytes.
    for (int flag : {0, 1}) {
        for (const TaggedCase& c : cases) {
            BaseReader reader;
            reader.Init(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
            reader.SetByteOrder(flag);
            std::int32_t counter = 0;
            // Starts at 7, which no case expects, so the check below shows that the reader writes
            // the flag in every case.
            std::int32_t nullFlag = 7;
            EXPECT_EQ(reader.ReadTaggedInt(counter, nullFlag), c.value) << int(c.bytes[0]);
            EXPECT_EQ(nullFlag, c.nullFlag);
            EXPECT_EQ(counter, c.counted);
            EXPECT_EQ(reader.Offset(), static_cast<std::int64_t>(c.bytes.size()));
        }
    }
}

// A tag announcing more value bytes than the window holds fails on the
// value, after the tag, and reads none of them.
TEST(BaseReaderTest, TaggedIntegersCutShortThrowAfterTheTag)
{
    // The value bytes are asked for in one piece: 0x28 needs 2, 112 needs 3 and 0x78 needs 4, all
    // from offset 1, just after the tag.
    const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
        {{8}, "binary reader: read of 1 bytes at 0x1 passes the end of the 1-byte window"},
        {{0x28, 0xAA}, "binary reader: read of 2 bytes at 0x1 passes the end of the 2-byte window"},
        {{112, 1, 2}, "binary reader: read of 3 bytes at 0x1 passes the end of the 3-byte window"},
        {{0x78, 1, 2, 3},
         "binary reader: read of 4 bytes at 0x1 passes the end of the 4-byte window"},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(int(bytes[0]));
        BaseReader reader;
        reader.Init(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        std::int32_t counter = 0;
        std::int32_t nullFlag = 0;
        try {
            reader.ReadTaggedInt(counter, nullFlag);
            // FAIL records the failure and returns from the test without throwing a g5r_ReadError,
            // so the handler below cannot hide it.
            FAIL() << "read accepted";
        } catch (const g5r_ReadError& error) {
            EXPECT_STREQ(error.what(), message);
        }
        // The tag stays consumed, unlike a failed fixed-size read, which leaves the offset where
        // it was.
        EXPECT_EQ(reader.Offset(), 1);
    }
}

// The three arguments say where each byte taken goes in the result, counted from the lowest, and 4
// means that no byte is taken. So (1, 4, 4) puts 0x12 in place 1 for 0x1200 and moves one byte on,
// while (2, 1, 0) gives 0x123456.
TEST(BaseReaderTest, PackedBytesLandInTheirPositionsWhateverTheFlag)
{
    const std::uint8_t bytes[] = {0x12, 0x34, 0x56};
    for (int flag : {0, 1}) {
        BaseReader reader;
        reader.Init(bytes, 3);
        reader.SetByteOrder(flag);
        EXPECT_EQ(reader.ReadPacked(1, 4, 4), 0x1200u);
        EXPECT_EQ(reader.Offset(), 1);
        reader.Seek(0);
        EXPECT_EQ(reader.ReadPacked(2, 1, 0), 0x123456u);
        reader.Seek(0);
        EXPECT_EQ(reader.ReadPacked(0, 1, 2), 0x563412u);
    }
}

// A match whose last byte is the window's last byte is not found: ABC at offset 2 of the five
// bytes xxABC gives -1001, and the same pattern at offset 1 of xABCx gives 0.
TEST(BaseReaderTest, PatternSearchesEndBeforeTheLastByte)
{
    BaseReader reader;
    reader.Init(View("xxABC"));
    // Starts at 5, so the -1 checked below must have been written by the failed search.
    std::int32_t offset = 5;
    const std::uint8_t abc[] = {'A', 'B', 'C'};
    EXPECT_EQ(reader.FindPattern(0, abc, offset), -1001);
    EXPECT_EQ(offset, -1);
    reader.Init(View("xABCx"));
    EXPECT_EQ(reader.FindPattern(0, abc, offset), 0);
    EXPECT_EQ(offset, 1);
    // The match begins at 1, so a search from 2 has passed its first byte.
    EXPECT_EQ(reader.FindPattern(2, abc, offset), -1001);

    const std::uint8_t window[] = {0x78, 0x41, 0x42, 0x00, 0x00};
    reader.Init(window, 5);
    const std::uint8_t ab[] = {0x41, 0x42};
    const std::uint8_t a[] = {0x41};
    // Both patterns match at offset 1, and index 0 shows that the one listed first is reported.
    const std::span<const std::uint8_t> patterns[] = {ab, a};
    std::int32_t index = -1;
    EXPECT_EQ(reader.FindAnyPattern(0, patterns, index, offset), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(offset, 1);
    // With no patterns there is nothing to match, and the result is the same -1001 as for a failed
    // search.
    EXPECT_EQ(reader.FindAnyPattern(0, {}, index, offset), -1001);
}

TEST(BaseReaderTest, ReadsPastTheWindowThrowWithTheOffset)
{
    const std::uint8_t bytes[] = {1, 2, 3};
    BaseReader reader;
    reader.Init(bytes, 3);
    EXPECT_THROW(reader.ReadUInt32(), g5r_ReadError);
    // Seek itself accepts a position outside the window; it is the read that refuses it.
    reader.Seek(-2);
    EXPECT_THROW(reader.ReadByte(), g5r_ReadError);
    reader.Seek(1);
    try {
        reader.ReadDouble();
        FAIL() << "read past the end";
    } catch (const g5r_ReadError& error) {
        EXPECT_STREQ(error.what(),
                     "binary reader: read of 8 bytes at 0x1 passes the end of the 3-byte window");
    }
    // From offset 1 this would end at 4, one past the end of the window.
    EXPECT_THROW(reader.Skip(3), g5r_ReadError);
    // Two bytes are left and only one would be taken, so it is the place that is refused: 5 is
    // neither a byte place from 0 to 3 nor the 4 for none.
    EXPECT_THROW(reader.ReadPacked(5, 4, 4), g5r_ReadError);
    // A failed read leaves the position where it was.
    EXPECT_EQ(reader.Offset(), 1);
}

// The single-byte reads and the checks they share, at every edge of the
// window: before it, its first and last byte, its end, past it, and a
// reader aimed at nothing.
TEST(BaseReaderTest, ByteReadsAndChecksHoldAtEveryEdgeOfTheWindow)
{
    const std::uint8_t bytes[] = {7, 8, 9};
    struct Case {
        const std::uint8_t* buffer;
        std::int64_t at;
        int byte;  // -1: the read throws
        std::int64_t remaining;
        const char* message;  // of the failed peek
    };
    // The message prints the offset as an unsigned 64-bit number, which is why -1 appears as
    // sixteen f digits.
    const Case cases[] = {
        {bytes, -1, -1, 0,
         "binary reader: read of 1 bytes at 0xffffffffffffffff passes the end of the 3-byte "
         "window"},
        {bytes, 0, 7, 3, nullptr},
        {bytes, 2, 9, 1, nullptr},
        {bytes, 3, -1, 0,
         "binary reader: read of 1 bytes at 0x3 passes the end of the 3-byte window"},
        {bytes, 4, -1, 0,
         "binary reader: read of 1 bytes at 0x4 passes the end of the 3-byte window"},
        {nullptr, 0, -1, 0,
         "binary reader: read of 1 bytes at 0x0 passes the end of the 0-byte window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        BaseReader reader;
        // The length passed is 3 even for the null buffer, yet the message expected there speaks
        // of a 0-byte window: a reader without a buffer counts as empty.
        reader.Init(c.buffer, 3);
        reader.Seek(c.at);
        EXPECT_EQ(reader.Remaining(), c.remaining);
        if (c.byte >= 0) {
            EXPECT_EQ(reader.PeekByte(), c.byte);
            EXPECT_EQ(reader.Offset(), c.at);
            EXPECT_EQ(reader.ReadByte(), c.byte);
            EXPECT_EQ(reader.Offset(), c.at + 1);
            reader.Seek(c.at);
            // Asking for exactly what remains passes and one byte more throws, which pins the
            // limit from both sides.
            EXPECT_NO_THROW(reader.Require(c.remaining));
            EXPECT_THROW(reader.Require(c.remaining + 1), g5r_ReadError);
            // Skipping to the end is allowed, since the offset may equal the length; only reading
            // there fails.
            reader.Skip(c.remaining);
            EXPECT_EQ(reader.Offset(), 3);
            continue;
        }
        try {
            reader.PeekByte();
            FAIL() << "peek accepted";
        } catch (const g5r_ReadError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_THROW(reader.ReadByte(), g5r_ReadError);
        EXPECT_THROW(reader.Require(1), g5r_ReadError);
        EXPECT_THROW(reader.Skip(1), g5r_ReadError);
        // Nothing to read is wrong only outside the window.
        if (c.at >= 0 && c.at <= reader.Length()) {
            // Reached at offset 3 of the real window and at offset 0 of the empty one, both of
            // them exactly at the end. Offsets -1 and 4 take the other branch.
            EXPECT_NO_THROW(reader.Require(0));
        } else {
            EXPECT_THROW(reader.Require(0), g5r_ReadError);
        }
        EXPECT_EQ(reader.Offset(), c.at);
    }
    BaseReader reader;
    reader.Init(bytes, 3);
    // A negative count is refused even though the window has bytes on offer, and Skip cannot be
    // used to step back.
    EXPECT_THROW(reader.Skip(-1), g5r_ReadError);
    EXPECT_THROW(reader.Require(-1), g5r_ReadError);
    EXPECT_EQ(reader.Offset(), 0);
}

// Regression: a none position before a taken one once made the reader
// index by the position's place, reading past a window it had only checked
// for the bytes it took.
TEST(BaseReaderTest, PackedReadsNeverLookPastTheBytesTheyTake)
{
    // a, b and c are the three places given to ReadPacked, and advance is the number of bytes it
    // may take, one for each place that is not 4.
    struct Case {
        int a, b, c;
        std::uint32_t value;
        std::int64_t advance;
    };
    const Case cases[] = {
        {4, 4, 0, 0x12u, 1},
        {4, 1, 4, 0x1200u, 1},
        {4, 4, 3, 0x12000000u, 1},
        {4, 4, 4, 0u, 0},
    };
    for (const Case& c : cases) {
        // A heap copy of exactly one byte, so that ASan sees any read past it.
        const std::vector<std::uint8_t> one{0x12};
        BaseReader reader;
        reader.Init(one);
        EXPECT_EQ(reader.ReadPacked(c.a, c.b, c.c), c.value) << c.a << c.b << c.c;
        EXPECT_EQ(reader.Offset(), c.advance);
    }
    const std::vector<std::uint8_t> one{0x12};
    BaseReader reader;
    reader.Init(one);
    // Two places need two bytes and there is one. The read fails before taking the first, so the
    // offset stays 0.
    EXPECT_THROW(reader.ReadPacked(0, 1, 4), g5r_ReadError);
    EXPECT_EQ(reader.Offset(), 0);
}

TEST(BaseReaderTest, SlicesKeepTheFlagAndStayInsideTheirParent)
{
    const std::uint8_t bytes[] = {0, 1, 2, 3, 4, 5, 6, 7};
    BaseReader reader;
    reader.Init(bytes, 8);
    reader.SetByteOrder(0);
    // The slice starts at the parent's byte 2 and counts its own offsets from 0, so its first two
    // reads cover the parent's bytes 2 to 5.
    BaseReader slice = reader.Slice(2, 4);
    EXPECT_EQ(slice.ByteOrder(), 0);
    EXPECT_EQ(slice.Length(), 4u);
    EXPECT_EQ(slice.ReadUInt16(), 0x0203);
    EXPECT_EQ(slice.ReadUInt16(), 0x0405);
    EXPECT_THROW(slice.ReadByte(), g5r_ReadError);  // byte 6 belongs to the parent only

    // In turn: an end at 9 past the 8 bytes, a negative start, a negative length, a start past the
    // end even with nothing to read, and a length that overflows a signed 64-bit sum if it is
    // added to the start.
    const std::int64_t bad[][2] = {{7, 2}, {-1, 2}, {2, -1}, {9, 0}, {1, INT64_MAX}};
    for (const auto& b : bad) {
        EXPECT_THROW(reader.Slice(b[0], b[1]), g5r_ReadError) << b[0] << "," << b[1];
    }
    // A start exactly at the end is allowed when the slice is empty.
    EXPECT_EQ(reader.Slice(8, 0).Length(), 0u);
}

TEST(BaseReaderTest, CountsAreCheckedAgainstTheBytesLeftBeforeAllocating)
{
    const std::uint8_t bytes[16] = {};
    BaseReader reader;
    reader.Init(bytes, 16);
    reader.Skip(4);
    // Skipping 4 of 16 bytes leaves 12, so 3 items of 4 bytes fit exactly. Items of size 0 need no
    // bytes, so any count of them passes.
    EXPECT_NO_THROW(reader.RequireCount(3, 4, "child count"));
    EXPECT_NO_THROW(reader.RequireCount(UINT64_MAX, 0, "child count"));
    try {
        reader.RequireCount(70000, 4, "child count");
        FAIL() << "count accepted";
    } catch (const g5r_ReadError& error) {
        EXPECT_STREQ(error.what(),
                     "binary reader: child count 70000 at 0x4 exceeds the 12 bytes left");
    }
    // The product of this count and 4 does not fit in 64 bits, and the count must be refused all
    // the same.
    EXPECT_THROW(reader.RequireCount(UINT64_MAX / 2, 4, "child count"), g5r_ReadError);
}

TEST(BaseReaderTest, ReadErrorsAreStandardExceptionsLocatedWhereTheDamageWasFound)
{
    int line = 0;
    try {
        // Names the line of the statement that follows, so the two must stay next to each other.
        line = __LINE__ + 1;
        Pcatiav5r::Binary::g5r_throw_read_error("record %d is damaged", 7);
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "record 7 is damaged");
        // Caught as a standard exception, the error must still be a Kit_Exception underneath,
        // because that type carries the file and line.
        const auto* located = dynamic_cast<const Kit_Exception*>(&error);
        ASSERT_NE(located, nullptr);
        EXPECT_EQ(located->GetLine(), line);
        EXPECT_NE(std::string(located->GetFile().c_str()).find("g5r_base_reader_test.cpp"),
                  std::string::npos);
    }
}

// A read that passes the window names the decoder that asked for it, not the
// reader's own code.
TEST(BaseReaderTest, ReadsPastTheWindowAreLocatedAtTheCaller)
{
    const std::uint8_t bytes[3] = {1, 2, 3};
    using Read = void (*)(BaseReader&, int& line);
    // Each lambda stores in line the number of the line its failing read stands on. They capture
    // nothing, so they convert to the plain function pointer Read. Every assignment of __LINE__ +
    // 1 must stay directly above its read, or the expected line is wrong.
    const std::pair<const char*, Read> reads[] = {
        {"ReadUInt32",
         [](BaseReader& r, int& line) {
             line = __LINE__ + 1;
             r.ReadUInt32();
         }},
        {"ReadDouble",
         [](BaseReader& r, int& line) {
             line = __LINE__ + 1;
             r.ReadDouble();
         }},
        {"ReadBytes",
         [](BaseReader& r, int& line) {
             line = __LINE__ + 1;
             r.ReadBytes(4);
         }},
        {"PeekByte",
         [](BaseReader& r, int& line) {
             // The end is a position Seek accepts, so the first failure comes from the peek on the
             // recorded line.
             r.Seek(3);
             line = __LINE__ + 1;
             r.PeekByte();
         }},
        {"ReadByte",
         [](BaseReader& r, int& line) {
             r.Skip(2);
             line = __LINE__ + 1;
             // After the skip one byte is left: the first read takes it and the second throws.
             // Both stand on one line so that a single line number covers them.
             r.ReadByte(), r.ReadByte();
         }},
        {"Require",
         [](BaseReader& r, int& line) {
             line = __LINE__ + 1;
             r.Require(4);
         }},
        {"Skip",
         [](BaseReader& r, int& line) {
             line = __LINE__ + 1;
             r.Skip(9);
         }},
        {"ReadPacked",
         [](BaseReader& r, int& line) {
             line = __LINE__ + 1;
             // The first call uses up all three bytes, so the second one fails.
             r.ReadPacked(0, 1, 2), r.ReadPacked(0, 1, 2);
         }},
        {"ReadTaggedInt",
         [](BaseReader& r, int& line) {
             std::int32_t counter = 0, null = 0;
             r.Skip(2);
             line = __LINE__ + 1;
             r.ReadTaggedInt(counter, null), r.ReadTaggedInt(counter, null);
         }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        BaseReader reader;
        reader.Init(bytes, 3);
        int line = 0;
        try {
            read(reader, line);
            FAIL() << "read accepted";
        } catch (const g5r_ReadError& error) {
            EXPECT_EQ(error.GetLine(), line);
            EXPECT_NE(std::string(error.GetFile().c_str()).find("g5r_base_reader_test.cpp"),
                      std::string::npos)
                << error.GetFile().c_str();
        }
    }
}

// The saved state brings back the window and the offset, here 4 bytes at offset 2. The byte order
// is not part of it: the 0 set after saving is still there after the restore.
TEST(BaseReaderTest, SavedStateComesBackWithoutTheFlag)
{
    const std::uint8_t first[] = {1, 2, 3, 4};
    const std::uint8_t second[] = {9};
    BaseReader reader;
    reader.Init(first, 4);
    reader.Skip(2);
    BaseReader::StateInfos saved;
    reader.SaveState(saved);
    reader.Init(second, 1);
    reader.SetByteOrder(0);
    reader.RestoreState(saved);
    EXPECT_EQ(reader.Offset(), 2);
    EXPECT_EQ(reader.Length(), 4u);
    EXPECT_EQ(reader.ByteOrder(), 0);
}

TEST(BaseReaderTest, UuidWordsAreBigEndianWhateverTheStream)
{
    // Four groups of four bytes, each read with its highest byte first: 00 12 34 56 gives
    // 0x123456. The third, d5 53 20 d9, is above the largest positive 32-bit integer, hence the
    // cast below.
    const std::uint8_t bytes[16] = {0x00, 0x12, 0x34, 0x56, 0, 0, 1,    0x2c,
                                    0xd5, 0x53, 0x20, 0xd9, 0, 0, 0x0c, 0x1b};
    const Kit_UUID uuid = g5r_uuid_from_bytes(bytes);
    EXPECT_EQ(uuid, Kit_UUID(0x123456, 0x12c, static_cast<std::int32_t>(0xd55320d9), 0xc1b));
}

TEST(BaseReaderTest, SharedReaderReadsLittleEndianAndKeepsItsFlag)
{
    g5r_v5_state().reset();
    const std::uint8_t bytes[] = {1, 0, 0, 0, 2, 0, 0, 0};
    for (int flag : {0, 1}) {
        g5r_reader().Init(bytes, 8);
        g5r_reader().SetByteOrder(flag);
        // The bytes 01 00 00 00 give 1 under either order, and the order the caller set must still
        // be there afterwards.
        EXPECT_EQ(g5r_read_int32_le(), 1);
        EXPECT_EQ(g5r_reader().ByteOrder(), flag);
        EXPECT_EQ(g5r_reader().Offset(), 4);
    }
    std::int32_t low = 0;
    std::int32_t high = 0;
    // The low 32 bits go to the first result and the high 32 bits to the second.
    g5r_unpack_int_pair(0x0000000200000001ull, low, high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 2);
    g5r_v5_state().reset();
}

// Regression: the shared reader stayed aimed into a payload after its
// directory was freed, and the next peek read freed memory.
TEST(BaseReaderTest, FreeingADirectoryResetsTheSharedReaderAimedIntoIt)
{
    g5r_v5_state().reset();
    const std::uint8_t kept[] = {7};
    auto outer = g5r_container_new(0);
    g5r_ContainerStream& outerStream = outer->AddStream("outer", {1, 2, 3});
    g5r_container_set_current(std::move(outer));
    // Ownership went to the shared state with the move above, so this pointer only serves to
    // recognise the directory later.
    g5r_Container* outerDirectory = g5r_container_get_current();
    {
        // When the scope ends, the inner directory is freed and the outer one is current again, as
        // checked below.
        g5r_DirectoryScope scope;
        auto inner = g5r_container_new(0);
        g5r_ContainerStream& stream = inner->AddStream("inner", {4, 5, 6, 7});
        g5r_container_set_current(std::move(inner));
        g5r_reader().InitFromStream(stream);
        // Moves the reader off the start of the stream, so the reset must also catch a reader
        // standing inside the payload.
        g5r_reader().Skip(1);
    }  // frees the inner directory
    EXPECT_EQ(g5r_container_get_current(), outerDirectory);
    EXPECT_EQ(g5r_reader().Length(), 0u);
    EXPECT_THROW(g5r_reader().PeekByte(), g5r_ReadError);

    // A reader aimed elsewhere is left alone.
    g5r_reader().Init(kept, 1);
    // The reader now points at a local array that belongs to no stream, so freeing the directories
    // must leave its window as it is.
    g5r_container_free_all();
    EXPECT_EQ(g5r_reader().PeekByte(), 7);
    // Aimed at the last stream of the directory, it is reset too.
    auto again = g5r_container_new(0);
    g5r_ContainerStream& last = again->AddStream("last", {9});
    g5r_container_set_current(std::move(again));
    g5r_reader().InitFromStream(last);
    // The payload goes away with its directory, and the reader aimed at it must end up with an
    // empty window.
    g5r_container_free_all();
    EXPECT_EQ(g5r_reader().Length(), 0u);
    (void)outerStream;
    g5r_v5_state().reset();
}

}  // namespace
