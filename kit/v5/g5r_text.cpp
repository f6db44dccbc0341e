#include "kit/v5/g5r_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstring>
#include <utility>

bool g5r_equal_nocase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

bool g5r_text_at(std::span<const std::uint8_t> data, std::size_t at, std::string_view text,
                 bool noCase)
{
    if (at > data.size() || text.size() > data.size() - at) {
        return false;
    }
    const std::string_view here = g5r_as_text(data.subspan(at, text.size()));
    return noCase ? g5r_equal_nocase(here, text) : here == text;
}

std::size_t g5r_find_text(std::span<const std::uint8_t> data, std::string_view text,
                          std::size_t from, bool noCase)
{
    for (std::size_t p = from; p + text.size() < data.size(); ++p) {
        if (g5r_text_at(data, p, text, noCase)) {
            return p;
        }
    }
    return g5r_kNotFound;
}

namespace {

#if defined(__GNUC__)
// Most bytes can start no mark. Where the compiler has vector types, the
// scan looks at a block of bytes at a time and visits only the offsets whose
// byte may start a mark and whose next byte may follow such a start: a byte
// or-ed with 0x20 puts both cases of a letter on one value, so a few
// compares against those values pass over a block.
constexpr std::size_t kBlock = 16;
typedef unsigned char Block __attribute__((vector_size(kBlock)));
typedef signed char BlockMask __attribute__((vector_size(kBlock)));
constexpr std::size_t kMaxKeys = 8;

// The or-ed values some bytes may take, each in every byte of a block.
struct Keys {
    std::size_t count = 0;
    bool usable = false;        // false when the bytes take too many values
    Block keys[kMaxKeys] = {};  // the unused ones 0, which no or-ed byte is

    explicit Keys(const bool (&bytes)[256])
    {
        bool seen[256] = {};
        for (int c = 0; c < 256; ++c) {
            const auto value = static_cast<unsigned char>(c | 0x20);
            if (!bytes[c] || seen[value]) {
                continue;
            }
            if (count == kMaxKeys) {
                return;
            }
            seen[value] = true;
            keys[count++] = Block{} + value;
        }
        usable = true;
    }
};

struct BlockScan;
// The first block from p on, before stop, with an offset to visit, and the
// offsets as 0x80 bits of its two halves; stop when there is none.
using NextBlock = std::size_t (*)(const std::uint8_t* data, std::size_t p, std::size_t stop,
                                  const BlockScan& scan, std::uint64_t (&bits)[2]);

struct BlockScan {
    Keys first;   // of the bytes that may start a mark
    Keys second;  // of the bytes that may follow them; unusable with a mark of one byte
    NextBlock next = nullptr;  // null where the blocks are not looked at whole
};

// The bytes of the block whose or-ed value is one of the keys, as 0xFF.
template <std::size_t... K>
BlockMask MatchKeys(const std::uint8_t* at, const Block (&keys)[sizeof...(K)],
                    std::index_sequence<K...>)
{
    Block bytes;
    std::memcpy(&bytes, at, kBlock);
    bytes |= 0x20;
    return ((bytes == keys[K]) | ...);
}

bool Any(BlockMask found)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &found, kBlock);
    return (halves[0] | halves[1]) != 0;
}

// Compares with N keys of each kind, kept in registers through the loop.
template <std::size_t N>
std::size_t NextBlockOf(const std::uint8_t* data, std::size_t p, std::size_t stop,
                        const BlockScan& scan, std::uint64_t (&bits)[2])
{
    Block first[N];
    Block second[N];
    std::copy_n(scan.first.keys, N, first);
    std::copy_n(scan.second.keys, N, second);
    constexpr auto kKeys = std::make_index_sequence<N>{};
    const bool pairs = scan.second.usable;
    for (; p < stop; p += kBlock) {
        BlockMask found = MatchKeys(data + p, first, kKeys);
        if (!Any(found)) {
            continue;
        }
        if (pairs) {
            found &= MatchKeys(data + p + 1, second, kKeys);
            if (!Any(found)) {
                continue;
            }
        }
        std::memcpy(bits, &found, kBlock);
        return p;
    }
    return stop;
}

template <std::size_t... N>
constexpr std::array<NextBlock, sizeof...(N)> NextBlocks(std::index_sequence<N...>)
{
    return {NextBlockOf<N + 1>...};
}

// How to look at blocks of the data for marks that start with the bytes of
// `starts`, followed by those of `follows` (when no mark is one byte long).
BlockScan BlockScanFor(const bool (&starts)[256], const bool (&follows)[256], bool oneByteMark)
{
    BlockScan scan{Keys(starts), Keys(follows)};
    scan.second.usable = scan.second.usable && !oneByteMark;
    if (scan.first.usable) {
        static constexpr auto kNext = NextBlocks(std::make_index_sequence<kMaxKeys>{});
        const std::size_t keys =
            std::max(scan.first.count, scan.second.usable ? scan.second.count : 0);
        scan.next = kNext[std::max<std::size_t>(keys, 1) - 1];
    }
    return scan;
}

// Calls visit with the offset of every 0x80 bit in the 8 bytes of `bits`
// that start at `at`, lowest offset first.
template <typename Visit>
void VisitBits(std::uint64_t bits, std::size_t at, Visit& visit)
{
    while (bits != 0) {
        if constexpr (std::endian::native == std::endian::little) {
            const int bit = std::countr_zero(bits);
            visit(at + static_cast<std::size_t>(bit >> 3));
            bits &= bits - 1;
        } else {
            const int lead = std::countl_zero(bits);
            visit(at + static_cast<std::size_t>(lead >> 3));
            bits &= ~(std::uint64_t{1} << (63 - lead));
        }
    }
}
#else
// Without vector types every byte is looked at.
struct BlockScan {};

BlockScan BlockScanFor(const bool (&)[256], const bool (&)[256], bool) { return {}; }
#endif

// Calls visit with every offset in [from, to) whose byte may start a mark
// and whose next byte may follow it, in order, and with some others.
template <typename Visit>
void ForEachCandidate(std::span<const std::uint8_t> data, std::size_t from, std::size_t to,
                      const BlockScan& scan, Visit& visit)
{
    std::size_t p = from;
#if defined(__GNUC__)
    // A block's next bytes are read with it: the blocks stop short of the
    // data's last byte, which starts no mark anyway.
    const std::size_t limit = std::min(to, data.size() - 1);
    if (scan.next && limit > from) {
        constexpr std::uint64_t kHigh = 0x8080808080808080u;
        const std::size_t stop = from + (limit - from) / kBlock * kBlock;
        std::uint64_t bits[2];
        while ((p = scan.next(data.data(), p, stop, scan, bits)) != stop) {
            VisitBits(bits[0] & kHigh, p, visit);
            VisitBits(bits[1] & kHigh, p + 8, visit);
            p += kBlock;
        }
    }
#endif
    for (; p < to; ++p) {
        visit(p);
    }
}

}  // namespace

g5r_MarkScan::g5r_MarkScan(std::span<const std::uint8_t> data, std::span<const Mark> marks,
                           const Progress& passed)
    : data_(data), marks_(marks), hits_(marks.size())
{
    constexpr std::size_t kChunk = std::size_t{8} << 20;
    std::size_t longest = 0;
    for (const Mark& mark : marks) {
        longest = std::max(longest, mark.text.size());
    }
    unsigned char upper[256];
    for (int c = 0; c < 256; ++c) {
        upper[c] = static_cast<unsigned char>(std::toupper(c));
    }
    // The marks that may start at a byte, by the byte's upper-case form.
    std::vector<std::size_t> byFirst[256];
    for (std::size_t i = 0; i < marks.size(); ++i) {
        byFirst[upper[static_cast<unsigned char>(marks[i].text.front())]].push_back(i);
    }
    auto matches = [&](const Mark& mark, std::size_t p) {
        for (std::size_t k = 1; k < mark.text.size(); ++k) {
            const auto want = static_cast<unsigned char>(mark.text[k]);
            const unsigned char have = data[p + k];
            if (mark.noCase ? upper[have] != upper[want] : have != want) {
                return false;
            }
        }
        return mark.noCase || data[p] == static_cast<unsigned char>(mark.text.front());
    };
    // Whether a byte may start a mark.
    bool starts[256];
    for (int c = 0; c < 256; ++c) {
        starts[c] = !byFirst[upper[c]].empty();
    }
    // Whether a byte may come second in a mark.
    bool follows[256] = {};
    bool followsUpper[256] = {};
    bool oneByteMark = false;
    for (const Mark& mark : marks) {
        if (mark.text.size() < 2) {
            oneByteMark = true;
            continue;
        }
        const auto second = static_cast<unsigned char>(mark.text[1]);
        (mark.noCase ? followsUpper[upper[second]] : follows[second]) = true;
    }
    for (int c = 0; c < 256; ++c) {
        follows[c] = follows[c] || followsUpper[upper[c]];
    }
    const BlockScan blocks = BlockScanFor(starts, follows, oneByteMark);
    auto visit = [&](std::size_t p) {
        if (!starts[data[p]]) {
            return;
        }
        for (std::size_t i : byFirst[upper[data[p]]]) {
            const Mark& mark = marks[i];
            if (hits_[i].size() < kMaxHits && p + mark.text.size() < data.size() &&
                matches(mark, p)) {
                hits_[i].push_back(p);
            }
        }
    };
    for (std::size_t chunk = 0; chunk < data.size(); chunk += kChunk) {
        if (passed && chunk > longest) {
            passed(chunk - longest);
        }
        ForEachCandidate(data, chunk, std::min(data.size(), chunk + kChunk), blocks, visit);
    }
}

std::size_t g5r_MarkScan::Find(std::size_t index, std::size_t from) const
{
    if (index >= marks_.size()) {
        return g5r_kNotFound;
    }
    const std::vector<std::size_t>& hits = hits_[index];
    const auto found = std::lower_bound(hits.begin(), hits.end(), from);
    if (found != hits.end()) {
        return *found;
    }
    if (hits.size() < kMaxHits) {
        return g5r_kNotFound;  // every occurrence was kept
    }
    const Mark& mark = marks_[index];
    return g5r_find_text(data_, mark.text, std::max(from, hits.back() + 1), mark.noCase);
}
