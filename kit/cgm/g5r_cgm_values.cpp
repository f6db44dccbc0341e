/*
 * Reads the primitive values of CGM records, in compact or fixed-width form as the stream's flags
 * say. The helpers take a plain BaseReader, so the reads they make are the base class's
 * fixed-width ones, not the compact-aware ones of the same name.
 */
#include "kit/cgm/g5r_cgm_values.h"

using Pcatiav5r::Binary::BaseReader;

std::int32_t g5r_cgm_decode_compact_int(BaseReader& reader)
{
    const std::uint8_t tag = reader.ReadByte();
    std::int32_t value = 0;
    // An odd tag holds the whole value in its upper six bits, 0 to 63: 0x15 gives 5, and 0x17,
    // with bit 1 set, gives -6.
    if (tag & 0x01) {
        value = tag >> 2;
    } else {
        if (tag & 0x04) {
            value = reader.ReadByte();
        }
        if (tag & 0x08) {
            const std::int32_t order = reader.ByteOrder();
            reader.SetByteOrder(1);
            const std::uint16_t word = reader.ReadUInt16();
            reader.SetByteOrder(order);
            value = (tag & 0x04) ? value + word * 256 : word;
        }
        // In an even tag the upper four bits add to the bytes read: 0x14 followed by byte 5 gives
        // 261.
        if (tag & 0x10) value += 256;
        if (tag & 0x20) value += 512;
        if (tag & 0x40) value += 1024;
        if (tag & 0x80) value += 2048;
    }
    return (tag & 0x02) ? -1 - value : value;
}

namespace {

std::uint16_t ShortOn(BaseReader& reader, bool compact)
{
    if (compact) {
        return static_cast<std::uint16_t>(g5r_cgm_decode_compact_int(reader));
    }
    return reader.ReadUInt16();
}

std::int32_t IntOn(BaseReader& reader, bool compact)
{
    if (compact) {
        return g5r_cgm_decode_compact_int(reader);
    }
    return static_cast<std::int32_t>(reader.ReadUInt32());
}

double DoubleOn(BaseReader& reader, bool compact)
{
    if (compact) {
        return static_cast<std::int16_t>(reader.ReadUInt16());
    }
    return reader.ReadDouble();
}

}  // namespace

bool CgmBaseReader::ReadBool() { return ReadUInt16() == 1; }
std::uint16_t CgmBaseReader::ReadUInt16() { return ShortOn(*this, IsCompact()); }
std::int32_t CgmBaseReader::ReadInt32() { return IntOn(*this, IsCompact()); }
double CgmBaseReader::ReadDouble() { return DoubleOn(*this, IsCompact()); }

