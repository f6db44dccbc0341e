// Builds CGR record bytes for tests: the stream primitives of the CGR reader
// (escaped counts, floats in stream order or big-endian whatever the stream
// order, colour records) in a chosen stream order, a reader aimed at such
// bytes, and the attributes read back from what a decoder built.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "kit/base/kit_tab.h"
#include "tests/support/v5_byte_writer.h"

class Kit_Info;
class g5r_CgrReader;

namespace rivu_test {

class CgrWriter {
public:
    explicit CgrWriter(bool littleEndian = true) : bytes_(littleEndian) {}

    CgrWriter& U8(std::uint8_t value);
    CgrWriter& I16(std::int16_t value);
    CgrWriter& I32(std::int32_t value);
    // One byte below 255, else 255 and the value as a 32-bit integer.
    CgrWriter& Escaped(std::int32_t value);
    // The 255 form whatever the value.
    CgrWriter& EscapedLong(std::int32_t value);
    CgrWriter& Float(double value);
    CgrWriter& FloatBig(double value);
    CgrWriter& Point(double x, double y, double z);
    // A colour record: a tag word (tag 0xFF, no palette code), then the RGBA
    // word 0xRRGGBBAA.
    CgrWriter& Colour(int red, int green, int blue, int alpha);
    // A palette colour record: the tag (0xF2 to 0xF9) and a word not read.
    CgrWriter& PaletteColour(std::uint8_t tag);
    CgrWriter& Text(std::string_view text);
    CgrWriter& Filler(std::size_t count, std::uint8_t value = 0xA5);
    CgrWriter& Zeros(std::size_t count) { return Filler(count, 0); }
    CgrWriter& Append(const std::vector<std::uint8_t>& bytes);

    std::size_t Size() const { return bytes_.Size(); }
    const std::vector<std::uint8_t>& Data() const { return bytes_.Data(); }

private:
    ByteWriter bytes_;
};

// An attribute of a record a decoder built: the value, or `otherwise` when the
// key is absent or of another kind.
int InfoInt(const Kit_Info& info, const char* key, int otherwise = -999);
double InfoDouble(const Kit_Info& info, const char* key, double otherwise = -999.0);

// The indices of a mesh element, for comparisons.
std::vector<int> IndexList(const Kit_tab<int>& indices);

// Aims the reader's cursor at the bytes (kept alive by the caller) in that
// stream order.
void AimCgrReader(g5r_CgrReader& reader, const std::vector<std::uint8_t>& bytes, bool littleEndian);

}  // namespace rivu_test
