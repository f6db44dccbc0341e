#include "kit/v4data/g5r_v4_dimension_data.h"

#include <algorithm>
#include <span>
#include <string>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v4data/g5r_v4_layout.h"

namespace {

using namespace g5r_v4_layout;

// Block 163 as the dimension readers take it: after the head and the two
// points, two doubles more for geometry kinds 2 and 4, one double, the
// signed 16-bit leader count, 6 bytes, then 40-byte leader entries with
// their origin at 24.
constexpr std::size_t kGeomKindAt = kGeomCode2At;
constexpr std::size_t kLeaderEntrySize = 40;
constexpr std::size_t kLeaderOriginAt = 24;

// The value of the 32-bit values: its base position and the character
// count from which it moves on by pairs.
constexpr std::size_t kValueWordAt = 25;
constexpr std::int64_t kValueCharacterBase = 41;

// The data of the block at that offset when it is of that type.
bool OpenBlockAt(const Kit_ByteCursor& data, std::uint64_t offset, std::int32_t type,
                 Kit_ByteCursor& block)
{
    if (offset == 0) return false;
    if (static_cast<std::int16_t>(data.U16At(offset + kBlockTypeAt, "block type")) != type)
        return false;
    const auto words =
        static_cast<std::int32_t>(data.U32At(offset + kBlockLengthAt, "block length"));
    if (words < 1) data.Fail("block length", "of " + std::to_string(words) + " words");
    block = data.Slice(offset + kBlockHeaderSize, static_cast<std::uint64_t>(words - 1) * kWordSize,
                       "block data");
    return true;
}

// The header offset of the element's block of that type; 0 when it has none.
std::uint64_t Locate(const Kit_ByteCursor& data, std::uint32_t element, std::int32_t type)
{
    std::uint64_t at = 0;
    return g5r_v4_locate_block(data, element, type, at) == 1 ? at : 0;
}

}  // namespace

int g5r_v4_read_typed_arrays(const Kit_ByteCursor& data, std::uint64_t blockOffset,
                             g5r_V4TypedArrays* arrays)
{
    if (arrays == nullptr) return 0;
    *arrays = g5r_V4TypedArrays{};
    Kit_ByteCursor block;
    if (!OpenBlockAt(data, blockOffset, kTypedArrayBlock, block)) return 0;
    *arrays = g5r_V4Element::ReadLayoutArrays(block);
    return 1;
}

int g5r_v4_read_dimension_geometry(const Kit_ByteCursor& data, std::uint64_t blockOffset,
                                   g5r_V4DimensionGeometry* geometry)
{
    if (geometry == nullptr) return 0;
    *geometry = g5r_V4DimensionGeometry{};
    Kit_ByteCursor block;
    if (!OpenBlockAt(data, blockOffset, kLeaderBlock, block)) return 0;
    g5r_V4DimensionGeometry& g = *geometry;
    const std::span<const std::uint8_t> head = block.Bytes(g.head.size(), "geometry head");
    std::copy(head.begin(), head.end(), g.head.begin());
    const double ax = block.F64("point A");
    const double ay = block.F64("point A");
    const double bx = block.F64("point B");
    const double by = block.F64("point B");
    g.pointA = Kit_pnt(ax, ay, 0.0);
    g.pointB = Kit_pnt(bx, by, 0.0);
    const std::uint8_t kind = g.head[kGeomKindAt];
    if (kind == 2 || kind == 4) block.Skip(16, "reference point");
    block.Skip(8, "geometry real");
    const std::int16_t count = block.I16("leader count");
    block.Skip(6, "leader head");
    // Only entries that lie whole in the block are read, whatever the count.
    for (std::int16_t i = 0; i < count && block.Remaining() >= kLeaderEntrySize; ++i) {
        Kit_ByteCursor entry = block.Take(kLeaderEntrySize, "leader entry");
        entry.Seek(kLeaderOriginAt, "leader origin");
        const double x = entry.F64("leader origin");
        const double y = entry.F64("leader origin");
        if (i == 0) g.leader1 = Kit_pnt(x, y, 0.0);
        if (i == 1) g.leader2 = Kit_pnt(x, y, 0.0);
        ++g.leaderPoints;
    }
    return 1;
}

int g5r_v4_read_block_head8(const Kit_ByteCursor& data, std::uint64_t blockOffset,
                            std::array<std::uint8_t, 8>* head)
{
    if (head == nullptr) return 0;
    head->fill(0);
    Kit_ByteCursor block;
    if (!OpenBlockAt(data, blockOffset, kSymbolBlock, block)) return 0;
    const std::span<const std::uint8_t> bytes = block.Bytes(head->size(), "block head");
    std::copy(bytes.begin(), bytes.end(), head->begin());
    return 1;
}

double g5r_v4_dimension_value(const g5r_V4TypedArrays& arrays)
{
    if (arrays.words.size() <= kValueWordAt + 1) return 0.0;
    const std::int64_t i =
        (static_cast<std::int64_t>(arrays.bytes.size()) - kValueCharacterBase) / 2;
    const std::size_t at =
        i <= 0 ? kValueWordAt : kValueWordAt + 2 * static_cast<std::size_t>(i) + 1;
    // Many characters may put the position past the values: no value then.
    if (at >= arrays.words.size()) return 0.0;
    return static_cast<double>(arrays.words[at]);
}

int g5r_v4_read_dimension_data(std::int32_t key, g5r_V4DimensionData* record)
{
    if (record == nullptr) return 0;
    *record = g5r_V4DimensionData{};
    Kit_ByteCursor data;
    std::uint32_t element = 0;
    if (!g5r_v4_data_cursor(data) || g5r_v4_directory_find(key, element) != 0) return 0;
    try {
        if (g5r_v4_read_typed_arrays(data, Locate(data, element, kTypedArrayBlock),
                                     &record->arrays) != 1 ||
            g5r_v4_read_dimension_geometry(data, Locate(data, element, kLeaderBlock),
                                           &record->geometry) != 1 ||
            g5r_v4_read_block_head8(data, Locate(data, element, kSymbolBlock),
                                    &record->marksHead) != 1)
            return 0;
    } catch (const Kit_ReadError& error) {
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, data.What(), element, key,
            std::string(error.what()) + "; the dimension is read without its V4 data");
        return 0;
    }
    record->value = g5r_v4_dimension_value(record->arrays);
    record->flag = record->geometry.head[1] == 1;
    return 1;
}
