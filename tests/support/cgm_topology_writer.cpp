#include "tests/support/cgm_topology_writer.h"

#include <cstddef>

#include "tests/support/cgm_stream_writer.h"

namespace rivu_test {

namespace {

// Bits, least significant first, packed into whole bytes.
std::vector<std::uint8_t> PackBits(const std::vector<bool>& bits)
{
    std::vector<std::uint8_t> bytes((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (bits[i]) bytes[i / 8] = static_cast<std::uint8_t>(bytes[i / 8] | (1u << (i % 8)));
    }
    return bytes;
}

std::vector<bool> KindBits(int kind)
{
    std::vector<bool> bits;
    for (int i = 0; i < 4; ++i) bits.push_back(((kind >> i) & 1) != 0);
    return bits;
}

}  // namespace

std::vector<std::uint8_t> CgmLoopBitsData(bool outer, const std::vector<CgmCoedgeBits>& coedges,
                                          bool littleEndian, bool compact, int count)
{
    std::vector<bool> bits = KindBits(outer ? 1 : 0);
    bits.insert(bits.end(), {!outer, false, true, false});
    for (const CgmCoedgeBits& c : coedges) bits.insert(bits.end(), {c.first, c.coedge, c.along});
    CgmValues out(littleEndian, compact);
    out.Tagged(count >= 0 ? count : static_cast<int>(coedges.size()));
    for (const std::uint8_t byte : PackBits(bits)) out.Byte(byte);
    if (compact) {
        out.Compact(0);
    } else {
        out.Short(0);
    }
    return out.Take();
}

std::vector<std::uint8_t> CgmShellBitsData(int kind, const std::vector<bool>& faceBits,
                                           bool compact)
{
    std::vector<bool> bits = KindBits(kind);
    bits.insert(bits.end(), faceBits.begin(), faceBits.end());
    CgmValues out(true, compact);
    if (compact) out.Byte(0);
    for (const std::uint8_t byte : PackBits(bits)) out.Byte(byte);
    if (compact) {
        out.Compact(3);
    } else {
        out.Short(0xffff);
    }
    return out.Take();
}

}  // namespace rivu_test
