// Record data of the topology objects whose senses the readers use, as
// streams of 2011Spring and later write them: a loop (521) and a shell (520)
// as bit strings.
#pragma once

#include <cstdint>
#include <vector>

namespace rivu_test {

// The three bits of one coedge in a loop record; `along` is 1 when the
// coedge runs along its edge.
struct CgmCoedgeBits {
    bool first = true;
    bool coedge = true;
    bool along = true;
};

// A loop record: the coedge count (tagged), then a little-endian bit string
// (bits 0-3 the kind, 1 for the outer loop and 0 for an inner one, with bit
// 4 set on inner loops and bit 6 on all as written; from bit 8 three bits
// per coedge) padded to whole bytes, then a closing integer 0 (two bytes,
// or one compact byte). count overrides the coedge count written.
std::vector<std::uint8_t> CgmLoopBitsData(bool outer, const std::vector<CgmCoedgeBits>& coedges,
                                          bool littleEndian = true, bool compact = false,
                                          int count = -1);

// A shell record: (compact streams: a leading zero byte) a little-endian
// bit string, bits 0-3 the kind and bit 4 + i face i's bit, padded to whole
// bytes, then the closing integer (-1, or compact 3).
std::vector<std::uint8_t> CgmShellBitsData(int kind, const std::vector<bool>& faceBits,
                                           bool compact = false);

}  // namespace rivu_test
