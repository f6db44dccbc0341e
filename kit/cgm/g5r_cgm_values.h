// The primitive values of CGM records: fixed-width integers and doubles in
// the stream's byte order, and, in streams whose flags say so, the compact
// variable-length integer. CgmBaseReader is the cursor that knows both.
#pragma once

#include <cstdint>

#include "kit/v5/g5r_base_reader.h"

// Stream flag: integers of the records are compact.
inline constexpr std::int32_t g5r_kCgmCompactFlag = 2;
// Stream flag of 2011Spring streams whose edges store four keys, no curve.
inline constexpr std::int32_t g5r_kCgmSpringFourKeyEdgesFlag = 0x0200;

// One compact integer at the reader's position: a tag byte, then 0 to 3
// value bytes; the 16-bit word inside is little-endian whatever the reader's
// byte order, which is left as it was.
std::int32_t g5r_cgm_decode_compact_int(Pcatiav5r::Binary::BaseReader& reader);

class CgmBaseReader : public Pcatiav5r::Binary::BaseReader {
public:
    explicit CgmBaseReader(std::int32_t flags = 0) : flags_(flags) {}

    int SetFlags(std::int32_t flags)
    {
        flags_ = flags;
        return 0;
    }
    std::int32_t Flags() const { return flags_; }
    bool IsCompact() const { return (flags_ & g5r_kCgmCompactFlag) != 0; }

    // True only for exactly 1.
    bool ReadBool();
    // Compact integer truncated to 16 bits, else two bytes.
    std::uint16_t ReadUInt16();
    // Compact integer, else four bytes.
    std::int32_t ReadInt32();
    // A signed 16-bit whole value when compact, else an 8-byte double.
    double ReadDouble();
    // Eight bytes whatever the flags: coordinates, radii, parameters and
    // knots are always stored so.
    double ReadRawDouble() { return BaseReader::ReadDouble(); }
    std::int32_t ReadCompactInt() { return g5r_cgm_decode_compact_int(*this); }

private:
    std::int32_t flags_ = 0;
};
