// Byte fixtures of CGR records for the node-decoder tests: floats, points and
// escaped counts on top of ByteWriter, and a reader aimed at the bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_pnt.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "tests/support/v5_byte_writer.h"

namespace rivu_test {

class CgrBytes : public ByteWriter {
public:
    explicit CgrBytes(bool littleEndian = true) : ByteWriter(littleEndian) {}

    // The writer's own fields, chainable with the ones below.
    CgrBytes& U8(std::uint8_t value)
    {
        ByteWriter::U8(value);
        return *this;
    }
    CgrBytes& U16(std::uint16_t value)
    {
        ByteWriter::U16(value);
        return *this;
    }
    CgrBytes& U32(std::uint32_t value)
    {
        ByteWriter::U32(value);
        return *this;
    }
    CgrBytes& Filler(std::size_t count, std::uint8_t value = 0xA5)
    {
        ByteWriter::Filler(count, value);
        return *this;
    }
    CgrBytes& F32(float value)
    {
        U32(std::bit_cast<std::uint32_t>(value));
        return *this;
    }
    CgrBytes& F64(double value)
    {
        Uint(std::bit_cast<std::uint64_t>(value), 8);
        return *this;
    }
    CgrBytes& Point(const Kit_pnt& p)
    {
        F32(static_cast<float>(p.x)).F32(static_cast<float>(p.y)).F32(static_cast<float>(p.z));
        return *this;
    }
    // One byte below 255, else 255 and the 32-bit value.
    CgrBytes& Escaped(std::uint32_t value)
    {
        if (value < 255) {
            U8(static_cast<std::uint8_t>(value));
        } else {
            U8(0xFF);
            U32(value);
        }
        return *this;
    }
    // The float 1.0 that ends a record from release 18.
    CgrBytes& Marker() { return F32(1.0f); }
    // A colour record of RGBA values (tag 0: the RGBA word follows).
    CgrBytes& Colour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
    {
        U32(0);
        U32((std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) | a);
        return *this;
    }
};

// A reader of the bytes (which must outlive it) in the stream order given,
// at that release and with those options.
inline std::unique_ptr<g5r_CgrReader> CgrReaderOn(const std::vector<std::uint8_t>& bytes,
                                                  int release, int options,
                                                  bool littleEndian = true)
{
    auto reader = std::make_unique<g5r_CgrReader>();
    reader->release = release;
    reader->options = options;
    reader->byteOrder = littleEndian ? 1 : 0;
    reader->in.Init(bytes);
    reader->in.SetByteOrder(reader->byteOrder);
    return reader;
}

// An integer attribute of a record; -999 when it is absent or no integer.
inline int IntValue(const Kit_Info& info, const char* key)
{
    Kit_Val value;
    if (info.GetValue(key, value) != kitNoError) return -999;
    Kit_StatusValue status;
    const int result = value.GetInt(status);
    return status.code() == 0 ? result : -999;
}

}  // namespace rivu_test
