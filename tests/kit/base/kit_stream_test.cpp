/*
 * Checks Kit_Stream, whose Serialize calls write a variable in write mode and fill it in read
 * mode. WriteStream runs a callback on a writing stream and returns the bytes produced; ReadStream
 * runs one on a stream over given bytes. The tests fix the byte layout, the reversed and offset
 * variants, and the refusal of lengths and counts that the remaining bytes cannot satisfy. A
 * failure is kept in the stream, to be read from Failed, Status and GetError.
 */
#include "kit/base/kit_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "stream_files.h"

namespace {

TEST(KitStreamTest, PrimitivesInMachineOrder)
{
    Bytes bytes = WriteStream([](Kit_Stream& s) {
        std::int32_t i = 0x01020304;
        double d = 1.0;
        char c = 'x';
        std::uint8_t b = 1;
        s.Serialize4(i);
        s.Serialize8(d);
        s.SerializeChar(c);
        s.Serialize1(b);
    });
    // The integer comes out lowest byte first and 1.0 is 0x3FF0000000000000, so its last two bytes
    // are F0 3F. Nothing is padded: 4 + 8 + 1 + 1 = 14 bytes. The expected bytes suppose a
    // little-endian machine.
    EXPECT_EQ(bytes, (Bytes{4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 'x', 1}));
}

TEST(KitStreamTest, ReversedFieldsRoundTripOnlyWithTheSameFlag)
{
    Bytes bytes = WriteStream(
        [](Kit_Stream& s) {
            std::int32_t i = 0x01020304;
            double d = 2.5;
            s.Serialize4(i);
            EXPECT_EQ(i, 0x01020304);  // the caller's variable keeps its value
            s.Serialize8(d);
        },
        Kit_Stream::kWrite | Kit_Stream::kReverseBytes);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 4);

    ReadStream(bytes, [](Kit_Stream& s) {
        std::int32_t i = 0;
        double d = 0;
        s.Serialize4(i);
        s.Serialize8(d);
        // Nothing in the bytes records the flag, so a reader without it gets 01 02 03 04 as
        // 0x04030201 and no error.
        EXPECT_EQ(i, 0x04030201);
        EXPECT_NE(d, 2.5);
    });
    ReadStream(
        bytes,
        [](Kit_Stream& s) {
            std::int32_t i = 0;
            double d = 0;
            s.Serialize4(i);
            s.Serialize8(d);
            EXPECT_EQ(i, 0x01020304);
            EXPECT_EQ(d, 2.5);
            EXPECT_FALSE(s.Failed());
        },
        Kit_Stream::kReverseBytes);
}

TEST(KitStreamTest, TextsWithAndWithoutTheOffsetOption)
{
    for (bool offset : {false, true}) {
        Bytes bytes = WriteStream([&](Kit_Stream& s) {
            // U+FFFF is the top of the 16-bit range, where adding an offset overflows; it must
            // still come back unchanged.
            Kit_string text(u"a\u00E9\uFFFF");
            Kit_string empty("");
            Kit_string null;
            s.SerializeText(text, offset);
            s.SerializeText(empty, offset);
            s.SerializeText(null, offset);
        });
        // A text is a 2-byte count of units and then 2 bytes per unit: 2 + 3*2 for the first, and
        // a bare zero count for the empty and the null one.
        ASSERT_EQ(bytes.size(), 2u + 6u + 2u + 2u);
        EXPECT_EQ(bytes[0], 3);
        EXPECT_EQ(bytes[2], offset ? 'a' + 17 : 'a');
        ReadStream(bytes, [&](Kit_Stream& s) {
            Kit_string text;
            Kit_string empty;
            Kit_string null("x");
            s.SerializeText(text, offset);
            s.SerializeText(empty, offset);
            s.SerializeText(null, offset);
            EXPECT_EQ(text, Kit_string(u"a\u00E9\uFFFF"));
            EXPECT_FALSE(empty.IsNull());
            EXPECT_EQ(empty.len(), 0);
            // A zero count cannot tell null from empty, so a null text comes back as an empty one.
            EXPECT_FALSE(null.IsNull());
            EXPECT_FALSE(s.Failed());
        });
    }
}

TEST(KitStreamTest, TooLongTextCannotBeWritten)
{
    // 65536 units are one more than the 16-bit count can hold.
    std::u16string longText(65536, u'a');
    Bytes bytes = WriteStream([&](Kit_Stream& s) {
        Kit_string text(longText.c_str());
        s.SerializeText(text, false);
        EXPECT_EQ(s.Status(), kitErrorOutOfRange);
        std::int32_t after = 5;
        s.Serialize4(after);  // nothing more is written once failed
    });
    // The length is refused before the count goes out, so no partial record is left behind.
    EXPECT_TRUE(bytes.empty());
}

TEST(KitStreamTest, ShortReadsFailAndLeaveValues)
{
    ReadStream(Bytes{1, 2, 3}, [](Kit_Stream& s) {
        std::int32_t i = 77;
        s.Serialize4(i);
        // Three bytes cannot fill four, and the variable keeps its value instead of a partial one.
        EXPECT_EQ(i, 77);
        EXPECT_EQ(s.Status(), kitErrorInputFile);
        EXPECT_NE(s.GetError().find("cut short"), std::string::npos);
    });
    // A text length beyond the bytes left is refused before anything is read.
    ReadStream(Bytes{0xFF, 0xFF, 'a', 0}, [](Kit_Stream& s) {
        Kit_string text("keep");
        s.SerializeText(text, false);
        EXPECT_TRUE(s.Failed());
        EXPECT_EQ(text, Kit_string("keep"));
        // The position 0x2 is the one just after the count, which has already been read.
        EXPECT_NE(s.GetError().find("text length 65535 at 0x2 exceeds the 2 bytes left"),
                  std::string::npos)
            << s.GetError();
    });
}

TEST(KitStreamTest, CheckCountAgainstBytesLeft)
{
    ReadStream(Bytes(12, 0), [](Kit_Stream& s) {
        // 2 records of 6 bytes use up the 12 bytes left exactly; 3 would need 18.
        EXPECT_TRUE(s.CheckCount(2, 6, "records"));
        EXPECT_TRUE(s.CheckCount(0, 6, "records"));
        EXPECT_FALSE(s.CheckCount(3, 6, "records"));
        EXPECT_EQ(s.Status(), kitErrorInputFile);
    });
    ReadStream(Bytes(12, 0), [](Kit_Stream& s) {
        // A count of 2^64 - 1 must be refused too. It gets a fresh stream because the one above
        // has already failed.
        EXPECT_FALSE(s.CheckCount(0xFFFFFFFFFFFFFFFFull, 1, "records"));
    });
    // A stream without a file is failed from the start.
    Kit_Stream none(nullptr, Kit_Stream::kRead);
    EXPECT_TRUE(none.Failed());
}

}  // namespace
