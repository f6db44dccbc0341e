/*
 * Builds loop and shell record data by collecting flags in a bit list, kind first, then packing
 * them and appending the closing integer through CgmValues, which applies the byte order and the
 * compact mode.
 */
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

// Only the low four bits of the kind are kept, lowest first.
std::vector<bool> KindBits(int kind)
{
    std::vector<bool> bits;
    for (int i = 0; i < 4; ++i) bits.push_back(((kind >> i) & 1) != 0);
    return bits;
}

// The bits as whole bytes, then the closing integer (compact, or two bytes).
std::vector<std::uint8_t> Finish(CgmValues& out, const std::vector<bool>& bits, bool compact,
                                 std::int32_t closing)
{
    for (const std::uint8_t byte : PackBits(bits)) out.Byte(byte);
    if (compact) {
        out.Compact(closing);
    } else {
        out.Short(static_cast<std::uint16_t>(closing));
    }
    return out.Take();
}

}  // namespace

std::vector<std::uint8_t> CgmLoopBitsData(bool outer, const std::vector<CgmCoedgeBits>& coedges,
                                          bool littleEndian, bool compact, int count)
{
    std::vector<bool> bits = KindBits(outer ? 1 : 0);
    // These four bits fill up the first byte, so the coedges start on a byte boundary. An outer
    // loop with one default coedge gives 129, 0x41, 0x07 and a two-byte 0; an inner loop has 0x50
    // in place of 0x41.
    bits.insert(bits.end(), {!outer, false, true, false});
    for (const CgmCoedgeBits& c : coedges) bits.insert(bits.end(), {c.first, c.coedge, c.along});
    CgmValues out(littleEndian, compact);
    out.Tagged(count >= 0 ? count : static_cast<int>(coedges.size()));
    return Finish(out, bits, compact, 0);
}

std::vector<std::uint8_t> CgmShellBitsData(int kind, const std::vector<bool>& faceBits,
                                           bool compact)
{
    std::vector<bool> bits = KindBits(kind);
    // No face count is written. Kind 0 with face bits 1, 0, 1 gives 0x50 0xFF 0xFF, or 0, 0x50, 13
    // when compact.
    bits.insert(bits.end(), faceBits.begin(), faceBits.end());
    CgmValues out(true, compact);
    if (compact) out.Byte(0);
    return Finish(out, bits, compact, compact ? 3 : -1);
}

}  // namespace rivu_test
