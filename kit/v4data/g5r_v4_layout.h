// Byte layout of the V4 model data a V5 document may carry in three
// container streams: the header stream (type 30), the index stream (type 29)
// and the data stream (type 28). The V4 readers and the test writer that
// builds these streams both take their offsets from here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace g5r_v4_layout {

// The streams count in 8-byte words; word addresses start at 1.
inline constexpr std::size_t kWordSize = 8;

// Header stream: its counts are little-endian when byte 0 is a blank.
inline constexpr std::size_t kHeaderOrderMarkAt = 0;
inline constexpr std::uint8_t kHeaderLittleEndianMark = 0x20;
inline constexpr std::size_t kHeaderFirstCountAt = 12;  // 32-bit, not used
inline constexpr std::size_t kHeaderIndexCountAt = 16;  // 32-bit N: (N - 1) words of index
inline constexpr std::size_t kHeaderSize = 20;

// Index stream: byte 0 non-zero means the index and data streams are
// little-endian. Consecutive records; a record's key is its word address.
inline constexpr std::size_t kRecordLengthAt = 0;       // signed 16-bit, in words
inline constexpr std::size_t kRecordKindAt = 4;         // 16-bit
inline constexpr std::size_t kRecordAddressAt = 20;     // 32-bit word address W in the data stream
inline constexpr std::size_t kRecordChildCountAt = 32;  // signed 16-bit n
inline constexpr std::size_t kRecordChildrenAt = 40;    // n 32-bit references, padded to a word
inline constexpr std::size_t kChildReferenceSize = 4;
inline constexpr std::uint32_t kChildKeyMask = 0xFFFFFF;
inline constexpr std::int32_t kContainerEntityKind = 46;
inline constexpr std::uint16_t kStyleCandidateKind = 0x8f00;

// The size of an index record with n child references.
constexpr std::size_t RecordSize(std::size_t childCount)
{
    return kRecordChildrenAt + childCount * kChildReferenceSize + (childCount % 2 ? 4 : 0);
}

// Data stream: elements at word boundaries, each a chain of blocks.
inline constexpr std::size_t kElementLengthAt = 4;       // 32-bit, in words
inline constexpr std::size_t kElementBlockCountAt = 10;  // 16-bit
inline constexpr std::size_t kElementKeyAt = 12;         // 32-bit
inline constexpr std::size_t kElementFirstBlockAt = 16;

// Block: an 8-byte header, then (length - 1) words of data.
inline constexpr std::size_t kBlockTypeAt = 2;    // 16-bit
inline constexpr std::size_t kBlockLengthAt = 4;  // 32-bit, in words, the header included
inline constexpr std::size_t kBlockHeaderSize = 8;

inline constexpr std::int32_t kUuidBlock = 247;           // 16 UUID bytes
inline constexpr std::int32_t kClassNameBlock = 8321;     // container class name, NUL-ended
inline constexpr std::int32_t kStreamBytesBlock = 16380;  // an embedded container stream

}  // namespace g5r_v4_layout

// The blocks of a V4 annotation element. Offsets count from the block data.
namespace g5r_v4_layout {

inline constexpr std::int32_t kStandardBlock = 160;    // 16-bit drafting standard at 0
inline constexpr std::int32_t kTypedArrayBlock = 161;  // counts, then the typed arrays
inline constexpr std::int32_t kLeaderBlock = 163;      // leader entries, then terminators

// Block 161: six 16-bit counts (doubles of two groups, 32-bit values of two
// groups, 16-bit values, characters), 4 bytes not read, then the arrays in
// that order.
inline constexpr std::size_t kTypedCountsAt = 0;
inline constexpr std::size_t kTypedArraysAt = 16;
// The sixth 16-bit value is the default terminator; the sixteenth
// character the style flag (1 plain, 2 dashed).
inline constexpr std::size_t kDefaultTerminatorIndex = 5;
inline constexpr std::size_t kStyleCharacterIndex = 15;
inline constexpr std::uint8_t kStylePlain = 1;
inline constexpr std::uint8_t kStyleDashed = 2;

// Block 163: the signed 16-bit number of leader entries at 48, the entries
// from 56, 8 bytes not read, then one terminator entry per leader.
inline constexpr std::size_t kLeaderCountAt = 48;
inline constexpr std::size_t kLeaderEntriesAt = 56;
inline constexpr std::size_t kLeaderEntryHeadSize = 16;
inline constexpr std::size_t kLeaderPartCountAt = 8;  // signed byte k
inline constexpr std::size_t kLeaderPartSize = 24;
inline constexpr std::size_t kLeaderPartXAt = 8;   // double
inline constexpr std::size_t kLeaderPartYAt = 16;  // double
inline constexpr std::size_t kTerminatorGap = 8;
inline constexpr std::size_t kTerminatorCodeAt = 3;  // signed byte

// A leader entry spans at least one part whatever its part count says.
constexpr std::size_t LeaderEntrySize(std::int8_t parts)
{
    return kLeaderEntryHeadSize + kLeaderPartSize * static_cast<std::size_t>(parts > 1 ? parts : 1);
}

}  // namespace g5r_v4_layout

namespace g5r_v4_layout {

// A terminator entry of block 163 by its code byte: its length and where
// its terminator code comes from.
enum class TerminatorSource : std::uint8_t {
    Default,  // the default terminator of block 161
    None,     // 0
    Value     // the 16-bit value at valueAt
};
struct TerminatorForm {
    std::int8_t code;
    std::size_t length;
    TerminatorSource source;
    std::size_t valueAt;
};
inline constexpr TerminatorForm kTerminatorForms[] = {
    {0, 8, TerminatorSource::Default, 0},  {1, 16, TerminatorSource::Default, 0},
    {7, 32, TerminatorSource::None, 0},    {13, 32, TerminatorSource::None, 0},
    {8, 12, TerminatorSource::Value, 4},   {9, 16, TerminatorSource::Value, 8},
    {11, 16, TerminatorSource::Value, 12}, {12, 24, TerminatorSource::Value, 8},
};

}  // namespace g5r_v4_layout
