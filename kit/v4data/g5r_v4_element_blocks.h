// The blocks of a V4 drawing (dimension) element read after its layout: the
// geometry (block 163: dimension line, anchor, extension lines, end
// symbols), the values (block 164: value records and value fields), the
// text lines (block 165), the marks (block 166) and, for a curvilinear
// dimension, its curve (blocks 3 and 2).
//
// Each block reader takes a cursor on the block's data and fills the
// element. Every count and offset is checked against the block: a block
// that runs out throws Kit_ReadError. Codes the layout does not know clear
// `presentable` and reading goes on with the layout the code table gives.
#pragma once

#include <cstdint>
#include <span>

#include "kit/base/kit_byte_cursor.h"
#include "kit/base/kit_smartptr.h"
#include "kit/curves/kit_curve.h"
#include "kit/v4data/g5r_v4_element.h"
#include "kit/v4data/g5r_v4_style_tables.h"

// Bytes of the file as a text, ending at a NUL. Later releases write UTF-8
// (the diameter sign as its three bytes); earlier ones one byte a
// character, taken as Latin-1.
Kit_string g5r_v4_text(std::span<const std::uint8_t> bytes);
// The font of that index in the style tables, or null (no tables, or an
// index outside them).
const g5r_V4TextFont* g5r_v4_font(const g5r_V4StyleTables* tables, std::int32_t index);

// Block 163: line points, anchor, reference point, extension lines and
// the symbols at the line ends.
void g5r_v4_read_geometry_block(g5r_V4Element& element, const Kit_ByteCursor& block);

// Block 164: `values` and `valueFields`, resized to the block's counts.
void g5r_v4_read_values_block(g5r_V4Element& element, const Kit_ByteCursor& block);
// One value record at the cursor's position; the cursor moves past it.
// Its height takes the height factor of its font; `fontFound` is false
// when the style tables have no font of its index (the height is then the
// stored one).
g5r_V4DimValue g5r_v4_read_value_record(Kit_ByteCursor& cursor, const g5r_V4StyleTables* tables,
                                        bool& fontFound);
// One value field at the cursor's position; the cursor moves past it.
g5r_V4ValueField g5r_v4_read_value_field(Kit_ByteCursor& cursor);

// Block 165: `textLines`, resized to the block's count (bounded by the
// lines the block can hold).
void g5r_v4_read_text_lines_block(g5r_V4Element& element, const Kit_ByteCursor& block);

// Block 166: the symbol set code, the entry codes and the mark value.
void g5r_v4_read_marks_block(g5r_V4Element& element, const Kit_ByteCursor& block);
// One entry of block 166 at `at`: its code, and the offset of the next
// entry (its length follows its count byte, its first word and its code; a
// mark code's entry ends with its 2-byte mark value and 2 bytes more).
// Reads past the block throw Kit_ReadError.
struct g5r_V4SymbolEntry {
    std::uint8_t code = 0;
    std::uint64_t next = 0;
};
g5r_V4SymbolEntry g5r_v4_symbol_entry(const Kit_ByteCursor& block, std::uint64_t at);
// The codes whose entries carry a mark value: 128, 136, 137, 138, 140.
bool g5r_v4_is_mark_code(std::uint8_t code);

// The curve of the element at that offset of the data stream, from its
// blocks 3 and 2: 0 with `curve` set when the blocks give one (`curve` may
// still be null when the segments make no valid curve), -1 when a block is
// missing, names no curve or its segment numbers lie outside what the
// blocks hold. A block that runs out throws Kit_ReadError.
int g5r_v4_read_curve(const Kit_ByteCursor& data, std::uint32_t elementOffset,
                      Kit_SmartPtr<Kit_Curve>& curve);

// The justification of a text line's code; -1 for a code the table lacks.
std::int32_t g5r_v4_text_justification(std::int32_t code);
