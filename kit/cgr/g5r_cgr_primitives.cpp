/*
 * Decodes the small values that CGR records are made of, each read taking its bytes at the
 * reader's cursor and moving it on, so calls have to follow the order of the stream. Counts,
 * prefixes and skips rest on the escaped count, and points on the float read. Most multi-byte
 * values follow the stream's byte order, while a few are fixed as most significant byte first. The
 * bit reader alone keeps state between calls: reader.bits holds the width, the mask, the unread
 * bits and the number consumed, so the width has to be set before ranged values are read as bit
 * fields.
 */
#include "kit/cgr/g5r_cgr_primitives.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "kit/cgr/g5r_cgr_reader.h"

using Pcatiav5r::Binary::g5r_throw_read_error;

std::int32_t g5r_cgr_read_escaped(g5r_CgrReader& reader)
{
    const std::uint8_t first = reader.in.ReadByte();
    if (first != 0xFF) return first;
    // The long form can hold any 32-bit value, negatives included, so a caller that counts with it
    // has to test the sign.
    return static_cast<std::int32_t>(reader.in.ReadUInt32());
}

std::int32_t g5r_cgr_read_count(g5r_CgrReader& reader, std::uint64_t minBytes, const char* field)
{
    const std::int32_t count = g5r_cgr_read_escaped(reader);
    if (count <= 0) return 0;
    // Checked before the caller loops or allocates: a count of 100 with minBytes 12 needs 1200
    // bytes.
    reader.in.RequireCount(static_cast<std::uint64_t>(count), minBytes, field);
    return count;
}

double g5r_cgr_read_float(g5r_CgrReader& reader)
{
    const float value = reader.in.PeekFloat(reader.LittleEndian());
    reader.in.Skip(4);
    return static_cast<double>(value);
}

Kit_pnt g5r_cgr_read_point(g5r_CgrReader& reader)
{
    // Separate statements fix the order x, y, z; as constructor arguments the three reads could
    // run in any order.
    const double x = g5r_cgr_read_float(reader);
    const double y = g5r_cgr_read_float(reader);
    const double z = g5r_cgr_read_float(reader);
    return Kit_pnt(x, y, z);
}

double g5r_cgr_read_float_big(g5r_CgrReader& reader)
{
    const float value = reader.in.PeekFloat(false);
    reader.in.Skip(4);
    return static_cast<double>(value);
}

std::int32_t g5r_cgr_read_int(g5r_CgrReader& reader)
{
    return static_cast<std::int32_t>(reader.in.ReadUInt32());
}

std::int16_t g5r_cgr_read_short(g5r_CgrReader& reader)
{
    return static_cast<std::int16_t>(reader.in.ReadUInt16());
}

int g5r_cgr_skip_record_marker(g5r_CgrReader& reader)
{
    // Up to release 17 the answer is 0 even at the end of the data.
    if (reader.release <= 17) return 0;
    if (reader.in.Remaining() <= 0) return 1;
    if (reader.in.Remaining() >= 4) {
        // The float 1.0 in the stream's order.
        const std::int32_t word = reader.in.PeekInt32(reader.LittleEndian());
        // Any other word stays unread, as it belongs to what follows.
        if (word == 0x3F800000) reader.in.Skip(4);
    }
    return reader.in.Remaining() <= 0 ? 1 : 0;
}

int g5r_cgr_skip_zero_run(g5r_CgrReader& reader)
{
    while (reader.in.Remaining() > 0 && reader.in.PeekByte() == 0) reader.in.Skip(1);
    return 0;
}

int g5r_cgr_skip_zero_bytes(g5r_CgrReader& reader)
{
    while (reader.in.Remaining() > 0) {
        const std::uint8_t byte = reader.in.PeekByte();
        if (byte == 0) {
            reader.in.Skip(1);
        } else if (byte == 1) {
            reader.in.Skip(1);
            // Bytes 0, 1, 5, 0, 7 are skipped up to the 7; after 1, 255 four more bytes go.
            if (reader.in.ReadByte() == 0xFF) reader.in.Skip(4);
        } else {
            break;
        }
    }
    return 0;
}

int g5r_cgr_skip_block_run(g5r_CgrReader& reader, std::int32_t n)
{
    if (reader.in.Remaining() <= 0 || reader.in.PeekByte() != 155) return 0;
    // The 155 is part of the first block, so n = 2 moves 2052 bytes from it; n <= 0 still answers
    // 1 but moves nothing.
    if (n > 0) reader.in.Skip(static_cast<std::int64_t>(n) * 1026);
    return 1;
}

bool g5r_cgr_decode_colour(std::uint8_t tag, Kit_RGB& colour)
{
    static constexpr int kPalette[8][3] = {{0, 255, 255}, {255, 0, 255}, {255, 255, 0},
                                           {0, 0, 255},   {0, 255, 0},   {255, 0, 0},
                                           {255, 255, 255}, {0, 0, 0}};
    if (tag < 0xF2 || tag > 0xF9) return false;
    // The tag is the index after subtracting 0xF2: 0xF4 gives entry 2, (255, 255, 0).
    const int* rgb = kPalette[tag - 0xF2];
    colour = Kit_RGB(rgb[0], rgb[1], rgb[2], -1);
    return true;
}

namespace {

Kit_RGB FromRgbaWord(std::uint32_t word)
{
    // Red is the top byte: 0xFF800040 gives 255, 128, 0 and alpha 64.
    return Kit_RGB(static_cast<std::int32_t>(word >> 24), static_cast<std::int32_t>((word >> 16) & 0xFF),
                   static_cast<std::int32_t>((word >> 8) & 0xFF), static_cast<std::int32_t>(word & 0xFF));
}

}  // namespace

Kit_RGB g5r_cgr_read_colour(g5r_CgrReader& reader)
{
    const std::uint32_t tagWord = reader.in.ReadUInt32();
    const auto tag = static_cast<std::uint8_t>(tagWord >> 24);
    Kit_RGB colour;
    if (g5r_cgr_decode_colour(tag, colour)) {
        // The RGBA word is present but unused, and skipping it keeps the record at 8 bytes in both
        // branches.
        reader.in.Skip(4);
        return colour;
    }
    const std::uint32_t word = reader.in.ReadUInt32();
    // Counted here, judged later: g5r_cgr_read_node_for_query refuses a node's colours when this
    // is above 0.
    if (word == 0) ++reader.zeroColourWords;
    return FromRgbaWord(word);
}

int g5r_cgr_skip_fixed_subrecord(g5r_CgrReader& reader)
{
    reader.in.Skip(2 + 7 * 4 + 1);
    const std::uint8_t c = reader.in.ReadByte();
    // With c = 255 a 4-byte integer and one byte follow, otherwise three bytes, so the whole
    // subrecord takes 45 or 43 bytes.
    reader.in.Skip(c == 0xFF ? 4 + 1 : 3);
    g5r_cgr_read_colour(reader);
    return 0;
}

std::int32_t g5r_cgr_read_value(g5r_CgrReader& reader, std::int64_t n)
{
    // n plays no part here; the field's size is the width set beforehand.
    if (reader.BitFields()) return static_cast<std::int32_t>(g5r_cgr_read_bits(reader));
    if (n <= 0) return -1;
    if (n < 256) return reader.in.ReadByte();
    if (n < 65536) {
        // The first byte is the high one: n = 300 reads two bytes, and 0x01, 0x2C give 300.
        const std::uint32_t high = reader.in.ReadByte();
        return static_cast<std::int32_t>((high << 8) | reader.in.ReadByte());
    }
    if (n < 16777216) {
        std::uint32_t value = 0;
        for (int i = 0; i < 3; ++i) value = (value << 8) | reader.in.ReadByte();
        return static_cast<std::int32_t>(value);
    }
    return static_cast<std::int32_t>(reader.in.ReadUInt32());
}

void g5r_cgr_set_bit_width(g5r_CgrReader& reader, std::uint32_t width)
{
    if (width < 1) width = 1;
    if (width > 32) width = 32;
    reader.bits.width = width;
    // Width 32 has its own case because shifting a 32-bit value by 32 is undefined.
    reader.bits.mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
}

void g5r_cgr_set_bit_range(g5r_CgrReader& reader, std::int64_t n)
{
    if (n <= 1) {
        g5r_cgr_set_bit_width(reader, 1);
        return;
    }
    // n itself must fit: 7 needs 3 bits, 8 needs 4.
    g5r_cgr_set_bit_width(reader, static_cast<std::uint32_t>(std::bit_width(static_cast<std::uint64_t>(n))));
}

std::uint32_t g5r_cgr_read_bits(g5r_CgrReader& reader)
{
    auto& bits = reader.bits;
    if (bits.width == 0) g5r_cgr_set_bit_width(reader, 1);
    // The field crosses into the next word. With 30 bits consumed and width 5, left is 2 and used
    // is 3: the two buffered bits become the low bits, three low bits of the new word go above
    // them, and the buffer keeps word >> 3.
    if (bits.consumed + bits.width > 32) {
        const std::uint32_t word = reader.in.ReadUInt32();
        const std::uint32_t left = 32 - bits.consumed;  // bits still in the buffer
        const std::uint32_t used = bits.consumed + bits.width - 32;
        const std::uint64_t joined =
            (static_cast<std::uint64_t>(word) << left) | (left == 0 ? 0 : bits.buffer);
        const auto value = static_cast<std::uint32_t>(joined) & bits.mask;
        // used is 32 when a 32-bit field starts on an exhausted buffer; the whole word is then
        // taken and nothing remains.
        bits.buffer = used >= 32 ? 0 : word >> used;
        bits.consumed = used;
        return value;
    }
    const std::uint32_t value = bits.buffer & bits.mask;
    bits.buffer = bits.width >= 32 ? 0 : bits.buffer >> bits.width;
    bits.consumed += bits.width;
    return value;
}

int g5r_cgr_read_record_prefix(g5r_CgrReader& reader, std::vector<std::int32_t>& keys)
{
    auto& in = reader.in;
    if (in.Remaining() <= 0) return 1;
    if (in.PeekByte() == 0x00) {
        in.Skip(1);
        if (in.Remaining() <= 0) return 1;
    }
    while (in.PeekByte() == 0x01) {
        in.Skip(1);
        // Keys read before an early return stay in the list.
        keys.push_back(g5r_cgr_read_escaped(reader));
        if (in.Remaining() <= 0) return 1;
    }
    while (in.PeekByte() == 0xFF) {
        in.Skip(1);
        const std::int32_t k = g5r_cgr_read_int(reader);
        if (in.Remaining() <= 0) return 1;
        // The skip is taken only when a block really starts here; otherwise the integer alone is
        // consumed.
        if (in.PeekByte() == 0x9B && k > 0) in.Skip(static_cast<std::int64_t>(k) * 1026);
        if (in.Remaining() <= 0) return 1;
    }
    if (in.PeekByte() == 0x00) in.Skip(1);
    return 0;
}

std::int32_t g5r_cgr_read_embedded_release(g5r_CgrReader& reader)
{
    const std::int32_t v = g5r_cgr_read_escaped(reader);
    // 1803 gives 18: the last two digits are dropped, and the modulo removes anything above three
    // digits.
    return (v / 100) % 1000;
}
