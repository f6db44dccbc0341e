// The small encodings of a spec stream: compressed integers and reals in
// both byte orders, spec strings, the header probe, flag bits and UTF-8.
#include "kit/spec/g5r_spec_encodings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/spec/g5r_spec_object.h"
#include "tests/support/spec_stream_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A byte order of 1 makes the reader little-endian and 0 makes it big-endian, and the cursor
// starts at offset 0. Callers keep the byte vector alive for as long as they use the reader.
SpecBaseReader Over(const Bytes& bytes, bool little)
{
    SpecBaseReader reader;
    reader.Init(bytes);
    reader.SetByteOrder(little ? 1 : 0);
    return reader;
}

// One encoded integer with the value and the number of bytes it should take. A size of 0 together
// with the value -1 means that the lead byte does not start an integer.
struct IntCase {
    Bytes bytes;
    bool little;
    std::int32_t value;
    int size;
};

TEST(SpecEncodingsTest, CompressedIntegersDecodeByTheirLeadByte)
{
    // The one-byte cases fit lead - 129, so 129 gives 0 and 208 gives 79. The two-byte cases fit
    // (lead - 209) * 256 + next, so 228, 255 gives 19 * 256 + 255 = 5119. Lead 0x80 is followed by
    // four bytes in the reader's order, where 0x12C is 300.
    const IntCase cases[] = {
        {{0x80, 0x00, 0x00, 0x01, 0x2C}, false, 300, 5},  // 5-byte form, big-endian
        {{0x80, 0x2C, 0x01, 0x00, 0x00}, true, 300, 5},   // the same little-endian
        {{0x80, 0xFF, 0xFF, 0xFF, 0xFF}, true, -1, 5},    // a negative 5-byte value
        {{129}, false, 0, 1},
        {{208}, false, 79, 1},
        {{209, 0}, false, 0, 2},
        {{228, 255}, false, 5119, 2},
        {{254}, false, 254, 1},  // the marker byte reads as itself
        {{229}, false, -1, 0},   // a tag: not an integer, nothing consumed
        {{127}, false, -1, 0},
        {{0}, false, -1, 0},
        {{255}, false, -1, 0},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.bytes[0]));
        SpecBaseReader reader = Over(c.bytes, c.little);
        // No case expects -7, so the size check also shows that the decoder writes its output when
        // it finds no integer.
        int size = -7;
        EXPECT_EQ(g5r_spec_decode_int(reader, size), c.value);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(reader.Offset(), 0);  // decoding does not move
        // The value -1 alone is ambiguous: it is both a real 5-byte value and the answer for a
        // byte that is no integer. Only the size, or here the distance the cursor moved, tells the
        // two apart.
        EXPECT_EQ(g5r_spec_read_int(reader), c.value);
        EXPECT_EQ(reader.Offset(), c.size);
    }
}

// The 5-byte form is read where the cursor stands, in the reader's order:
// little-endian while its flag is unset.
TEST(SpecEncodingsTest, FiveByteIntegersAreReadAtTheCursorInTheReadersOrder)
{
    // The leading 9 is filler that puts the integer at offset 1, so a decoder that looked at the
    // start of the stream would fail. Lead byte and payload take offsets 1 to 5, which leaves the
    // cursor at 6. The flag -1 is the unset one and reads in the same order as 1.
    const std::pair<Bytes, std::int32_t> cases[] = {
        {{9, 0x80, 0x2C, 0x01, 0x00, 0x00}, -1},
        {{9, 0x80, 0x2C, 0x01, 0x00, 0x00}, 1},
        {{9, 0x80, 0x00, 0x00, 0x01, 0x2C}, 0},
    };
    for (const auto& [bytes, flag] : cases) {
        SCOPED_TRACE(flag);
        SpecBaseReader reader;
        reader.Init(bytes);
        reader.SetByteOrder(flag);
        reader.Seek(1);
        EXPECT_EQ(g5r_spec_read_int(reader), 300);
        EXPECT_EQ(reader.Offset(), 6);
    }
}

TEST(SpecEncodingsTest, CompressedIntegerCutShortThrowsNamingTheOffset)
{
    // The first stream has two of the four payload bytes that lead 0x80 needs, and the second
    // lacks the second byte of the two-byte form. Both integers start at offset 0, which is the
    // offset looked for in the message.
    for (const Bytes& bytes : {Bytes{0x80, 1, 2}, Bytes{215}}) {
        SpecBaseReader reader = Over(bytes, true);
        try {
            g5r_spec_read_int(reader);
            FAIL() << "no error";
        } catch (const Pcatiav5r::Binary::g5r_ReadError& error) {
            EXPECT_NE(std::string(error.what()).find("0x0"), std::string::npos) << error.what();
        }
    }
}

// Each value is written twice, once through Int and once through Int5, and read back with the same
// call. The second read only starts on its own lead byte if the first consumed exactly its
// integer, and nothing may be left over.
TEST(SpecEncodingsTest, WrittenIntegersReadBackInBothByteOrders)
{
    for (const bool little : {true, false}) {
        // The values sit on both sides of the range ends: 79 is the largest one-byte value and
        // 5119 the largest two-byte one. 80 and 5120 are the first beyond them, while -5 and
        // 0x7FFFFFFF test the sign and the upper limit of the four-byte payload.
        for (const std::int32_t v : {0, 1, 79, 80, 255, 256, 5119, 5120, 70000, -5, 0x7FFFFFFF}) {
            rivu_test::SpecBytes out(little);
            out.Int(v).Int5(v);
            const Bytes bytes = out.Take();
            SpecBaseReader reader = Over(bytes, little);
            EXPECT_EQ(g5r_spec_read_int(reader), v);
            EXPECT_EQ(g5r_spec_read_int(reader), v);
            EXPECT_EQ(reader.Remaining(), 0);
        }
    }
}

// Tag 230 is followed by the eight bytes of a double in the reader's byte order, nine bytes in
// all. Tags 231 to 234 stand for a constant and have no payload.
TEST(SpecEncodingsTest, CompressedRealsByTag)
{
    struct Case {
        Bytes bytes;
        bool little;
        double value;
        std::int64_t size;
    };
    const Case cases[] = {
        {{230, 0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}, false, 3.141592653589793, 9},
        {{230, 0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 0x09, 0x40}, true, 3.141592653589793, 9},
        {{231}, false, 1.0, 1},
        {{232}, false, 0.0, 1},
        {{233}, false, -1.0, 1},
        {{234}, false, 0.0, 1},
        {{129}, false, 0.0, 0},  // any other byte: nothing consumed
    };
    for (const Case& c : cases) {
        SpecBaseReader reader = Over(c.bytes, c.little);
        EXPECT_DOUBLE_EQ(g5r_spec_read_real(reader), c.value);
        // A byte that is no real also returns 0.0, just like tags 232 and 234. The offset is what
        // separates them: it stays at 0 for 129 and becomes 1 for the tags.
        EXPECT_EQ(reader.Offset(), c.size);
    }
}

// In the short form the length byte counts itself, so 4 announces three characters and 1 an empty
// string. In the long form a 0 byte is followed by a four-byte length that counts the characters
// only, so "hi" has length 2 and takes 1 + 4 + 2 = 7 bytes.
TEST(SpecEncodingsTest, SpecStringFormsByLengthByte)
{
    struct Case {
        Bytes bytes;
        bool little;
        // A new string has reference 0 and its characters in text. A reference gives the index and
        // leaves text empty, because the raw reader does not look it up.
        std::int32_t reference;
        std::string text;
        std::int64_t size;
    };
    // A long reference stores the index less 51 in four bytes after lead 50. Stored 1 gives 1 + 51
    // = 52, and big-endian 0, 0, 1, 0 is 256, which gives 307. Zero bytes vanish from the text but
    // still count in the length and in the bytes consumed.
    const Case cases[] = {
        {{1}, true, 0, "", 1},                       // empty short string
        {{4, 'a', 'b', 'c'}, true, 0, "abc", 4},     // short new string
        {{4, 'a', 0, 'c'}, true, 0, "ac", 4},        // zero bytes dropped
        {{6, 0, 'a', 0, 0, 'b'}, true, 0, "ab", 6},  // wherever they stand
        {{4, 'a', 'b', 0}, true, 0, "ab", 4},
        {{3, 0, 0}, true, 0, "", 3},
        {{4, 'x', 0, 0xE9}, true, 0, "x\xE9", 4},        // bytes after a zero kept as they are
        {{0, 0, 0, 0, 2, 'h', 'i'}, false, 0, "hi", 7},  // long new string, big-endian
        {{0, 2, 0, 0, 0, 'h', 'i'}, true, 0, "hi", 7},   // long new string, little-endian
        {{51}, true, 51, "", 1},                         // short reference
        {{255}, true, 255, "", 1},
        {{50, 1, 0, 0, 0}, true, 52, "", 5},  // long reference: index - 51
        {{50, 0, 0, 1, 0}, false, 307, "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SpecBaseReader reader = Over(c.bytes, c.little);
        const g5r_RawSpecString s = g5r_spec_read_raw_string(reader);
        EXPECT_EQ(s.reference, c.reference);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(reader.Offset(), c.size);
        // Skipping runs on a fresh reader and must end at the same offset as reading, otherwise
        // whatever follows the string would be decoded from the wrong place.
        SpecBaseReader skipper = Over(c.bytes, c.little);
        g5r_spec_skip_string(skipper);
        EXPECT_EQ(skipper.Offset(), c.size);
    }
}

TEST(SpecEncodingsTest, LongStringLongerThanTheStreamIsRefused)
{
    // The string starts at offset 2, and its length bytes 0xFFFFFFF0 are taken as unsigned
    // 4294967280, not as -16. The lead and length end at offset 6, so of the eight bytes only the
    // 'x' is left. The message names the offset of the lead byte, not of the length.
    const Bytes bytes = {9, 9, 0, 0xFF, 0xFF, 0xFF, 0xF0, 'x'};
    SpecBaseReader reader = Over(bytes, false);
    reader.Seek(2);
    try {
        g5r_spec_read_raw_string(reader);
        FAIL() << "no error";
    } catch (const Pcatiav5r::Binary::g5r_ReadError& error) {
        EXPECT_STREQ(error.what(),
                     "spec stream: string length 4294967280 at 0x2 exceeds the 1 bytes left");
    }
}

TEST(SpecEncodingsTest, ProbeFindsTheEarliestMagicAndTheVersion)
{
    struct Case {
        std::string bytes;
        int kind;
        int version;
        int magic;
        int order;
    };
    // The two bytes after the magic are compressed integers: 0x94 is 148 - 129 = 19, the raw
    // version, and 0x81 or 0x82 gives byte order 0 or 1. What is taken off the raw version depends
    // on the magic: 7 for SPEC, 11 for OSMX (36 gives 25), and 9 for OSMB and OSMN (30 gives 21).
    // In the last case \x03 is the length byte of the string "ab", which stands before the
    // version.
    const Case cases[] = {
        {"SPEC\x94\x81", 1, 12, 0, 0},             // raw 19 in a SPEC stream: version 12
        {"OSMX\x94\x82", 4, 8, 0, 1},              // raw 19 in an OSMX stream: version 8
        {"xyzOSMX\xA5\x81", 4, 25, 3, 0},          // magic after other bytes; raw 36
        {"OSMX\x94\x81SPEC\x94\x81", 4, 8, 0, 0},  // the earliest magic wins
        {"abOSMB\x9F\x81", 3, 21, 2, 0},
        {"OSMN\x03"
         "ab\x9F\x81",
         2, 21, 0, 0},  // the header word list is stepped over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const Bytes bytes(c.bytes.begin(), c.bytes.end());
        SpecBaseReader reader;
        reader.OpenBytes(bytes);
        EXPECT_EQ(reader.kind, c.kind);
        EXPECT_EQ(reader.version, c.version);
        EXPECT_EQ(reader.magicOffset, c.magic);
        if (c.order >= 0) {
            EXPECT_EQ(reader.ByteOrder(), c.order);
        }
    }
}

TEST(SpecEncodingsTest, ProbeWithoutMagicLeavesNoKind)
{
    // "SPE" is only part of a magic, while "OSMX" is a whole one with no version or byte order
    // behind it. Both must end like plain text: status -1001, kind 0 and version -1.
    for (const std::string text : {"", "SPE", "OSMX", "hello world"}) {
        const Bytes bytes(text.begin(), text.end());
        SpecBaseReader reader;
        EXPECT_EQ(reader.OpenBytes(bytes), -1001);
        EXPECT_EQ(reader.kind, 0);
        EXPECT_EQ(reader.version, -1);
        EXPECT_EQ(g5r_spec_get_stream_version(bytes), -1);
    }
}

TEST(SpecEncodingsTest, FlagBits)
{
    std::uint8_t byte = 0;
    EXPECT_EQ(g5r_byte_set_bit(byte, 3, 1), 8);
    EXPECT_EQ(byte, 8);
    EXPECT_EQ(g5r_test_bit(byte, 3), 1);
    // The return value is the mask of the bit addressed and not the new byte: here it is 1
    // although the byte becomes 8 + 1 = 9.
    EXPECT_EQ(g5r_byte_set_bit(byte, -2, 1), 1);  // n of 0 or less: bit 0
    EXPECT_EQ(byte, 9);
    g5r_byte_set_bit(byte, 3, 0);
    EXPECT_EQ(byte, 1);
    EXPECT_EQ(g5r_flags_bit5(0x20), 1);
    // 0xC4 is 1100 0100 in binary. Bits 6 and 7 give 3, and they count only because bit 2 is set
    // as well.
    EXPECT_EQ(g5r_flags_bits6_7(0xC4), 3);
    EXPECT_EQ(g5r_flags_bits6_7(0xC0), -1);  // bit 2 clear
    // The names stand in one text separated by spaces, and each name found adds its own bit to the
    // result.
    EXPECT_EQ(g5r_spec_header_flags_from_text("UpdateVersion StrongEarly VIComponent"),
              0x0001 | 0x0008 | 0x0020);
    EXPECT_EQ(g5r_spec_header_flags_from_text("OmbLinkOnExternal OmbLinkOnEarlyReference"),
              0x0040 | 0x0100);
}

TEST(SpecEncodingsTest, Utf8DecodingChecksContinuationBytes)
{
    struct Case {
        std::string text;
        std::u16string wide;
        bool nonAscii;
    };
    // A broken sequence gives one U+FFFD for each byte that cannot be used, so the two bytes of a
    // cut or overlong form give two and the three bytes of an encoded surrogate give three. A good
    // byte after a broken one is kept, as the 'A' shows. The split literals stop a hex escape from
    // swallowing the letter after it, since A and b are hex digits too.
    const Case cases[] = {
        {"Pad.1", u"Pad.1", false},
        {"", u"", false},
        {"~\x7F", u"~\x7F", false},                     // the last ASCII code
        {"ab\xC3\xA9", u"ab\u00E9", true},              // ASCII, then a sequence
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9", true},  // two-byte sequences
        {"\xE2\x82\xAC", u"\u20AC", true},              // three bytes
        {"\xF0\x9F\x98\x80", u"\U0001F600", true},      // four bytes: a surrogate pair
        {"\xC3"
         "A",
         u"\uFFFD"
         "A",
         true},                               // missing continuation
        {"\xE2\x82", u"\uFFFD\uFFFD", true},  // cut short
        {"\x80"
         "b",
         u"\uFFFD"
         "b",
         true},                                         // stray continuation byte
        {"\xC0\x80", u"\uFFFD\uFFFD", true},            // overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", true},  // encoded surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool nonAscii = false;
        EXPECT_EQ(g5r_utf8_to_utf16(c.text, nonAscii), c.wide);
        // The flag tells that the input had a byte above 0x7F, so it is also true where nothing
        // but replacement characters came out.
        EXPECT_EQ(nonAscii, c.nonAscii);
    }
}

}  // namespace
