// Builds CGR record bytes for tests: the stream primitives of the CGR reader
// (escaped counts, floats in stream order or big-endian whatever the stream
// order, colour records) in a chosen stream order, a reader aimed at such
// bytes, and the attributes read back from what a decoder built.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_tab.h"
#include "tests/support/v5_byte_writer.h"

class Kit_Info;
class g5r_CgrReader;

namespace rivu_test {

class CgrWriter {
public:
    explicit CgrWriter(bool littleEndian = true) : bytes_(littleEndian) {}

    CgrWriter& U8(std::uint8_t value);
    CgrWriter& U16(std::uint16_t value) { return I16(static_cast<std::int16_t>(value)); }
    CgrWriter& U32(std::uint32_t value) { return I32(static_cast<std::int32_t>(value)); }
    CgrWriter& I16(std::int16_t value);
    CgrWriter& I32(std::int32_t value);
    // One byte below 255, else 255 and the value as a 32-bit integer.
    CgrWriter& Escaped(std::int32_t value);
    // The 255 form whatever the value.
    CgrWriter& EscapedLong(std::int32_t value);
    CgrWriter& Float(double value);
    CgrWriter& FloatBig(double value);
    CgrWriter& F32(float value) { return Float(value); }
    // A double in stream order.
    CgrWriter& F64(double value);
    CgrWriter& Point(double x, double y, double z);
    CgrWriter& Point(const Kit_pnt& p) { return Point(p.x, p.y, p.z); }
    // The float 1.0 that ends a record from release 18.
    CgrWriter& Marker() { return Float(1.0); }
    // A colour record: a tag word (tag 0xFF, no palette code), then the RGBA
    // word 0xRRGGBBAA.
    CgrWriter& Colour(int red, int green, int blue, int alpha = 255);
    // A palette colour record: the tag (0xF2 to 0xF9) and a word not read.
    CgrWriter& PaletteColour(std::uint8_t tag);
    CgrWriter& Text(std::string_view text);
    CgrWriter& Filler(std::size_t count, std::uint8_t value = 0xA5);
    CgrWriter& Zeros(std::size_t count) { return Filler(count, 0); }
    CgrWriter& Append(const std::vector<std::uint8_t>& bytes);
    CgrWriter& Bytes(const std::vector<std::uint8_t>& bytes) { return Append(bytes); }

    std::size_t Size() const { return bytes_.Size(); }
    const std::vector<std::uint8_t>& Data() const { return bytes_.Data(); }
    std::vector<std::uint8_t> Take() { return bytes_.Take(); }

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
// A new reader of the bytes (which must outlive it) at that release, with
// those options, in that stream order.
std::unique_ptr<g5r_CgrReader> CgrReaderOn(const std::vector<std::uint8_t>& bytes, int release,
                                           int options, bool littleEndian = true);

}  // namespace rivu_test
