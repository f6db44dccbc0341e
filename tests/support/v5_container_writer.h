// Builds V5 container files (versions 2, 3 and 4) from a list of directory
// entries, with the byte layout tables the container reader decodes, and
// reports where each field landed so that tests can break one at a time.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rivu_test {

// One extent of an entry: payload bytes [begin, begin + size) stored with a
// sequence number (0: the order written).
struct V5ExtentPlan {
    std::size_t begin = 0;
    std::size_t size = 0;
    std::uint32_t sequence = 0;
};

struct V5TestEntry {
    std::string name;  // stored as UTF-16 with a final NUL
    std::int32_t id = 0;
    std::int32_t parentId = 0;
    bool node = false;
    std::vector<std::uint8_t> payload;
    // Empty: one extent holding the whole payload (none for an empty one).
    std::vector<V5ExtentPlan> extents;
};

// File offsets of an entry's fields.
struct V5EntryPositions {
    std::size_t parentId = 0;
    std::size_t nameByteCount = 0;
    std::size_t id = 0;
    std::size_t kind = 0;
    std::size_t extentCount = 0;
    std::vector<std::size_t> extents;  // each extent record
};

struct V5Image {
    std::vector<std::uint8_t> bytes;
    std::size_t tocPosition = 0;  // of the segment named in the header
    std::size_t entryCount = 0;   // file offset of the entry count
    std::vector<V5EntryPositions> entries;
};

// entries[0] is the root; its name and payload are not written.
V5Image WriteV5Container(int version, const std::vector<V5TestEntry>& entries);

// The payload of a node that lists its children: (id, name) each.
std::vector<std::uint8_t> NodeChildList(
    const std::vector<std::pair<std::int32_t, std::string>>& children);

// Splits a payload into extents of the given sizes, stored in reverse order
// with sequence numbers that put them back.
std::vector<V5ExtentPlan> ReversedExtents(const std::vector<std::size_t>& sizes);

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace rivu_test
