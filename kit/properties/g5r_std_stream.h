#pragma once
// The value section of a drafting-standard stream (container stream 18):
// "_VAL", a record count, then one record per parameter, each inserted into
// the parameter tree under its dotted name.

#include <cstdint>
#include <span>
#include <string>

#include "kit/properties/g5r_std_tree.h"

// A dotted name of more components than this is refused: the tree walks
// recurse as deep as the names go.
inline constexpr int g5r_kStdMaxDepth = 64;

struct g5r_StdReadResult {
    std::int32_t declared = 0;  // the record count the stream gives
    std::int32_t read = 0;      // records read whole and inserted
    std::int32_t refused = 0;   // records read whole but not inserted
    // Empty unless the read stopped short of the declared count: the record,
    // the field and the offset where it broke.
    std::string failure;
    // Empty when the declared records end where the stream's closing "_END"
    // stands; else where they end instead. Records have no length of their
    // own: one read through damaged bytes reads on with the bytes shifted,
    // and ends elsewhere.
    std::string misplacedEnd;
};

// The offset of the value section: where "_VAL" starts, else 0 (the first
// four bytes are then taken as the tag).
std::size_t g5r_std_seek_values(std::span<const std::uint8_t> stream);

// Reads the records of the value section at `start` into the tree under
// root. A record is inserted only when it was read whole; a cut record ends
// the read (records have no length of their own), keeping what came before.
// Every real stream ends with "_END" right after its last record.
g5r_StdReadResult g5r_std_read_records(std::span<const std::uint8_t> stream, std::size_t start,
                                       g5r_StdNode& root);
