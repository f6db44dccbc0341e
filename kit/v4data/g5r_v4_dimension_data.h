// The V4 data a drawing dimension made from a V4 element reads by the
// element's key: the dimension's V4 value (from the typed arrays of block
// 161), the points of block 163 that decide on which side its parts lie,
// and the head of block 166. The element directory must be loaded for the
// current document (the drawing reader loads it with its inventory).
#pragma once

#include <array>
#include <cstdint>

#include "kit/base/kit_byte_cursor.h"
#include "kit/base/kit_pnt.h"
#include "kit/v4data/g5r_v4_element.h"

// Block 161's arrays: the first groups of doubles and of 32-bit values (the
// latter as singles), the 16-bit values and the characters. The same
// arrays the drawing element's layout decoders take, read by the same
// reader.
using g5r_V4TypedArrays = g5r_V4LayoutArrays;

// Block 163 as the dimension readers use it.
struct g5r_V4DimensionGeometry {
    // The first 8 data bytes: byte 1 the dimension flag, byte 2 the
    // geometry kind.
    std::array<std::uint8_t, 8> head{};
    Kit_pnt pointA;
    Kit_pnt pointB;
    // The origins of the first two leader entries; the origin when absent.
    Kit_pnt leader1;
    Kit_pnt leader2;
    // The number of leader entries read (those that lie in the block).
    std::int32_t leaderPoints = 0;
};

struct g5r_V4DimensionData {
    double value = 0.0;
    // Byte 1 of block 163 is 1.
    bool flag = false;
    g5r_V4TypedArrays arrays;
    g5r_V4DimensionGeometry geometry;
    // The first 8 data bytes of block 166.
    std::array<std::uint8_t, 8> marksHead{};
};

// Reads the element of that key of the loaded directory into the record:
// 1 when blocks 161, 163 and 166 were all read; 0 for a null record, a
// directory not loaded for the current document, a key it lacks, a
// missing block or a damaged one (reported to the reading diagnostics).
// The record keeps what the blocks before a failure gave.
int g5r_v4_read_dimension_data(std::int32_t key, g5r_V4DimensionData* record);

// The block readers, on the block whose header lies at that offset of the
// data stream. Each clears its output first; 1, or 0 when the offset is 0,
// the output is null or the block there is not of its type. A block that
// runs out of the data, or whose counts run out of the block, throws
// Kit_ReadError.
int g5r_v4_read_typed_arrays(const Kit_ByteCursor& data, std::uint64_t blockOffset,
                             g5r_V4TypedArrays* arrays);
int g5r_v4_read_dimension_geometry(const Kit_ByteCursor& data, std::uint64_t blockOffset,
                                   g5r_V4DimensionGeometry* geometry);
int g5r_v4_read_block_head8(const Kit_ByteCursor& data, std::uint64_t blockOffset,
                            std::array<std::uint8_t, 8>* head);

// The dimension's V4 value in the 32-bit values: at 25, or 25 + 2i + 1 for
// i = (characters - 41) / 2 above 0; 0 with 26 values or fewer, or when
// the position lies beyond the values.
double g5r_v4_dimension_value(const g5r_V4TypedArrays& arrays);
