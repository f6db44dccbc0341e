// Byte layout of the V5 container file: header, table of contents, directory
// entries and node child lists. All numbers are big-endian. The container
// reader decodes entries by walking these tables, and the test writer builds
// containers from the same tables, so the two cannot disagree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace g5r_layout {

// Header: the first 16 bytes of the file.
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr char kMagic[] = "V5_CFV";  // must occur within the header
inline constexpr std::size_t kMagicSize = 6;
inline constexpr std::size_t kVersionOffset = 6;      // "2", "3" or "4"
inline constexpr std::size_t kTocPositionOffset = 8;  // unsigned 32-bit
inline constexpr std::size_t kTocLengthOffset = 12;   // unsigned 32-bit

// Version 3 keeps a first segment of the table of contents at a fixed place.
inline constexpr std::uint32_t kV3FirstSegmentPosition = 64;
inline constexpr std::uint32_t kV3FirstSegmentLength = 448;

// Table of contents.
inline constexpr std::size_t kEntryCountOffset = 25;  // signed 16-bit
inline constexpr std::size_t kFirstEntryOffset = 27;

// The fields of a directory entry, in file order.
enum class EntryField : std::uint8_t {
    Unused,         // bytes not interpreted
    ParentId,       // signed 32-bit
    Length,         // signed 32-bit, replaced by the sum of the extent lengths
    NameByteCount,  // 32-bit, followed by the name (big-endian UTF-16)
    Id,             // signed 32-bit
    Kind,           // 16-bit, 1 marks a storage node
    ExtentCount,    // signed 32-bit, followed by the extents
};

// A field and its width in container versions 2, 3 and 4.
struct FieldLayout {
    EntryField field;
    std::array<std::uint8_t, 3> bytes;  // versions 2, 3, 4

    constexpr std::size_t Width(int version) const
    {
        return bytes[static_cast<std::size_t>(version - 2)];
    }
};

inline constexpr FieldLayout kNamedHead[] = {
    {EntryField::ParentId, {4, 4, 4}}, {EntryField::Unused, {4, 4, 4}},
    {EntryField::Length, {4, 4, 4}},   {EntryField::Unused, {4, 4, 4}},
    {EntryField::Unused, {60, 8, 60}}, {EntryField::NameByteCount, {4, 4, 4}},
};

inline constexpr FieldLayout kRootHead[] = {
    {EntryField::Unused, {37, 37, 37}},
};

inline constexpr FieldLayout kCommonPart[] = {
    {EntryField::Unused, {4, 4, 4}},   {EntryField::Id, {4, 4, 4}},
    {EntryField::Kind, {2, 2, 2}},     {EntryField::Unused, {12, 12, 12}},
    {EntryField::Unused, {60, 8, 60}}, {EntryField::ExtentCount, {4, 4, 4}},
};

inline constexpr FieldLayout kRootTrailer[] = {
    {EntryField::Unused, {8, 8, 12}},
};

inline constexpr std::uint16_t kNodeKind = 1;

// One extent: 20 bytes.
inline constexpr std::size_t kExtentSize = 20;
inline constexpr std::size_t kExtentOffsetAt = 0;     // unsigned 32-bit file offset
inline constexpr std::size_t kExtentLengthAt = 4;     // unsigned 32-bit
inline constexpr std::size_t kExtentSequenceAt = 16;  // 0: order read, else slot 1..k

// Node child list, in the payload of a node whose length is above 0.
inline constexpr std::size_t kChildListHeaderSize = 8;  // then the child count (32-bit)
inline constexpr std::size_t kChildLeadSize = 4;        // then the child id (32-bit)
inline constexpr std::size_t kChildGapSize = 2;         // then the name length (32-bit)
inline constexpr std::size_t kMinChildSize = 14;        // an entry with an empty name

constexpr std::size_t LayoutSize(std::span<const FieldLayout> fields, int version)
{
    std::size_t size = 0;
    for (const auto& field : fields) {
        size += field.Width(version);
    }
    return size;
}

// The fewest bytes an entry can take (empty name, no extent).
constexpr std::size_t MinEntrySize(bool root, int version)
{
    return root ? LayoutSize(kRootHead, version) + LayoutSize(kCommonPart, version) +
                      LayoutSize(kRootTrailer, version)
                : LayoutSize(kNamedHead, version) + LayoutSize(kCommonPart, version);
}

}  // namespace g5r_layout
