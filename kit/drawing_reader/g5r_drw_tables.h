#pragma once
// Tables of drawings and annotation sets: one spec object ("DrwTable") with
// its grid size, placement, one linked rich-text object per cell, optional
// column widths and row heights, margins and one attribute word per cell
// (merges and where the text sits). The builder turns it into a Kit_Table,
// sizing from the texts what the stored sizes leave open.
//
// Counts and indexes come from the file: the grid is built only when every
// list it indexes holds a value per cell, and every index is checked.

#include <cstdint>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_table.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

struct g5r_SpecObject;
struct g5r_TextStyleRecord;

// The table of the object. The result is set to null first, then to the
// new table. 0 when built; -1, with a null result, when the object has no
// "CellList", the grid has no cell, or "CellList" or "CellAttributeList"
// holds fewer values than the grid has cells.
Kit_StatusValue g5r_drw_build_table(const g5r_SpecObject* table, Kit_SmartPtr<Kit_Table>& result);

// Lays the cell object's "RTFString" out and appends its texts to the
// list. `style` (may be null) gives the wrapping width. 0, or -1 when the
// string is missing, is not a string, or does not lay out.
Kit_StatusValue g5r_drw_table_read_cell_text(const g5r_SpecObject* cell, double viewScale,
                                             const g5r_TextStyleRecord* style,
                                             Kit_AnnotationTextList& texts);

// The stored index of a cell: p the major index, q the minor index, n the
// count of minor positions, m the count of major positions, code the
// orientation code ("InvertAtt") 0-7. Codes 2 and 5 reverse the major order,
// 3 and 4 the minor order, 6 and 7 both; any other code keeps both.
std::int64_t g5r_drw_table_cell_index(std::int64_t p, std::int64_t q, std::int64_t n,
                                      std::int64_t m, std::int32_t code);
// The stored index of cell (row, column) of a built table of rows x columns
// (after the exchange bit value 1 of the code makes): with the bit set the
// roles of rows and columns are exchanged. -1 outside the grid.
std::int64_t g5r_drw_table_stored_index(std::int64_t row, std::int64_t column, std::int64_t rows,
                                        std::int64_t columns, std::int32_t code);

// Bit n (taken modulo 32) of a word.
bool kit_bit_is_set(std::int32_t word, int n);
std::uint32_t kit_bit_mask(int n);

// The cell attribute word: bit 4 starts a merged group, bit 2 the group
// goes on to the right, bit 3 it goes on below.
bool g5r_drw_table_cell_is_merged(std::int32_t word);
bool g5r_drw_table_cell_merges_right(std::int32_t word);
bool g5r_drw_table_cell_merges_down(std::int32_t word);
// Where the text sits, from bits 16-19: the first of the eight rows (tried
// in order 1 to 8) the word matches.
bool g5r_drw_table_cell_position_is_1(std::int32_t word);
bool g5r_drw_table_cell_position_is_2(std::int32_t word);
bool g5r_drw_table_cell_position_is_3(std::int32_t word);
bool g5r_drw_table_cell_position_is_4(std::int32_t word);
bool g5r_drw_table_cell_position_is_5(std::int32_t word);
bool g5r_drw_table_cell_position_is_6(std::int32_t word);
bool g5r_drw_table_cell_position_is_7(std::int32_t word);
bool g5r_drw_table_cell_position_is_8(std::int32_t word);
// The position code 1-8 and the row of the code (0, 1 or 2) of a word; false
// when the word matches no row (both left as they were).
bool g5r_drw_table_cell_position(std::int32_t word, int& code, int& codeRow);

// Writes the low 32 bits of the value to `low` and the high 32 bits to
// `high` when given. 1.
int g5r_drw_table_unpack_words(std::uint64_t value, std::uint32_t* low, std::uint32_t* high);
