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
