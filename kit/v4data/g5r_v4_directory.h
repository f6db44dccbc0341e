// The element directory of a document's V4 data: from element keys to the
// offsets of the elements in the data stream, loaded once per document, and
// the opening of an element's blocks. The annotation and drawing readers
// reach V4 elements through it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/base/kit_byte_cursor.h"
#include "kit/base/kit_status.h"
#include "kit/v4data/g5r_v4_style_tables.h"

class g5r_Container;

struct g5r_V4DirectoryEntry {
    std::uint32_t offset = 0;  // of the element in the data stream
    std::int32_t key = 0;
};

struct g5r_V4Directory {
    bool loaded = false;
    // The document it was loaded for: compared, never followed (the
    // document may be gone by the time it is compared).
    const g5r_Container* container = nullptr;
    // In ascending offset order.
    std::vector<g5r_V4DirectoryEntry> entries;
    // Of the index and data streams.
    Kit_ByteOrder order = Kit_ByteOrder::Big;
    // Read from the style candidate with the longest block 282; null when
    // the index marks no candidate with a block 282 holding data. Shared so
    // that an element read keeps them while it uses them.
    std::shared_ptr<g5r_V4StyleTables> styleTables;

    void reset() { *this = g5r_V4Directory{}; }
};

// Loads the directory of the current document: 1 when it is loaded (now or
// before), 0 when there is nothing to load (no index records, or no data
// stream; a later call tries again without index records). A directory of
// another document is dropped first. Damaged index records and elements
// are reported to the reading diagnostics and left out. The style tables
// are loaded with it: 1003 when a style candidate of the index has no
// block 282 (the directory is complete, without style tables), -1 when
// the tables fail to read (the records read before the failure stay).
int g5r_v4_load_directory();

// The style tables of the current document's loaded directory, or null.
std::shared_ptr<const g5r_V4StyleTables> g5r_v4_style_tables();

// 0 and the offset of the first element (in offset order) with that key;
// -1001 when no element has it.
int g5r_v4_directory_find(std::int32_t key, std::uint32_t& offset);

// The data stream of the current document in the V4 byte order; false when
// the directory is not loaded for it or it has no data stream.
bool g5r_v4_data_cursor(Kit_ByteCursor& data);

// 1 and the offset of the header of the element's first block of that
// type; 0 when the element has none. Throws Kit_ReadError when the
// element's blocks run out of the data.
int g5r_v4_locate_block(const Kit_ByteCursor& data, std::uint32_t elementOffset, std::int32_t type,
                        std::uint64_t& blockOffset);

// Opens the element's block of that type: 0, its data length in words and
// `block` a cursor on its data; -1 when the element has no such block.
// Throws Kit_ReadError when the block does not lie inside the data.
Kit_StatusValue g5r_v4_seek_block(const Kit_ByteCursor& data, std::uint32_t elementOffset,
                                  std::int32_t type, std::int32_t& dataWords,
                                  Kit_ByteCursor& block);
