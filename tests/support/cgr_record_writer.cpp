/*
 * Provides a chainable writer for the primitive values of CGR records, together with helpers that
 * point a g5r_CgrReader at the finished bytes and read back info values and index lists. A test
 * appends values in stream order, then gets a reader from CgrReaderOn(), or re-aims an existing
 * one with AimCgrReader().
 */
#include "tests/support/cgr_record_writer.h"

#include <bit>

#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_reader.h"

namespace rivu_test {

CgrWriter& CgrWriter::U8(std::uint8_t value)
{
    bytes_.U8(value);
    return *this;
}

CgrWriter& CgrWriter::I16(std::int16_t value)
{
    bytes_.U16(static_cast<std::uint16_t>(value));
    return *this;
}

CgrWriter& CgrWriter::I32(std::int32_t value)
{
    bytes_.U32(static_cast<std::uint32_t>(value));
    return *this;
}

CgrWriter& CgrWriter::Escaped(std::int32_t value)
{
    // 0xFF announces the long form, so 255 itself cannot be a single byte: 254 is written as FE,
    // while 255 and -1 take FF and four more bytes.
    if (value >= 0 && value < 255) return U8(static_cast<std::uint8_t>(value));
    return EscapedLong(value);
}

// Also usable directly, to write a small value in the long form.
CgrWriter& CgrWriter::EscapedLong(std::int32_t value) { return U8(0xFF).I32(value); }

CgrWriter& CgrWriter::Float(double value)
{
    bytes_.U32(std::bit_cast<std::uint32_t>(static_cast<float>(value)));
    return *this;
}

CgrWriter& CgrWriter::F64(double value)
{
    bytes_.Uint(std::bit_cast<std::uint64_t>(value), 8);
    return *this;
}

CgrWriter& CgrWriter::FloatBig(double value)
{
    const auto word = std::bit_cast<std::uint32_t>(static_cast<float>(value));
    // Emits the high byte first whatever the writer's byte order, so 1.0 is always 3F 80 00 00.
    // The shift must be signed for the loop to end below zero.
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.U8(static_cast<std::uint8_t>(word >> shift));
    return *this;
}

CgrWriter& CgrWriter::Point(double x, double y, double z) { return Float(x).Float(y).Float(z); }

CgrWriter& CgrWriter::Colour(int red, int green, int blue, int alpha)
{
    bytes_.U32(0xFF000000u);
    // Red sits in the top byte and alpha in the lowest: 255, 128, 0, 255 gives 0xFF8000FF.
    // Components must stay within 0 to 255, or they spill into their neighbours.
    bytes_.U32(static_cast<std::uint32_t>(red) << 24 | static_cast<std::uint32_t>(green) << 16 |
               static_cast<std::uint32_t>(blue) << 8 | static_cast<std::uint32_t>(alpha));
    return *this;
}

CgrWriter& CgrWriter::PaletteColour(std::uint8_t tag)
{
    // The tag takes the top byte, so a tag of 255 would produce the same first word as Colour().
    bytes_.U32(static_cast<std::uint32_t>(tag) << 24);
    bytes_.U32(0xA5A5A5A5u);
    return *this;
}

CgrWriter& CgrWriter::Text(std::string_view text)
{
    bytes_.Text(text);
    return *this;
}

CgrWriter& CgrWriter::Filler(std::size_t count, std::uint8_t value)
{
    bytes_.Filler(count, value);
    return *this;
}

CgrWriter& CgrWriter::Append(const std::vector<std::uint8_t>& bytes)
{
    bytes_.Bytes(bytes);
    return *this;
}

int InfoInt(const Kit_Info& info, const char* key, int otherwise)
{
    Kit_Val value;
    // A value of another type also gives the fallback; a double is not converted.
    if (info.GetValue(key, value) != 0 || value.GetType() != Kit_Val::kInt) return otherwise;
    Kit_StatusValue status;
    return value.GetInt(status);
}

double InfoDouble(const Kit_Info& info, const char* key, double otherwise)
{
    Kit_Val value;
    if (info.GetValue(key, value) != 0 || value.GetType() != Kit_Val::kDouble) return otherwise;
    Kit_StatusValue status;
    return value.GetDouble(status);
}

std::vector<int> IndexList(const Kit_tab<int>& indices) { return {indices.begin(), indices.end()}; }

void AimCgrReader(g5r_CgrReader& reader, const std::vector<std::uint8_t>& bytes, bool littleEndian)
{
    // The byte order is set both on the reader and on its input, and the two must agree.
    reader.byteOrder = littleEndian ? 1 : 0;
    reader.in.Init(bytes);
    reader.in.SetByteOrder(reader.byteOrder);
}

std::unique_ptr<g5r_CgrReader> CgrReaderOn(const std::vector<std::uint8_t>& bytes, int release,
                                           int options, bool littleEndian)
{
    auto reader = std::make_unique<g5r_CgrReader>();
    reader->release = release;
    reader->options = options;
    AimCgrReader(*reader, bytes, littleEndian);
    return reader;
}

}  // namespace rivu_test
