// Builds the V4 header, index and data streams of a V5 document from a list
// of entities, with the offsets the V4 readers use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rivu_test {

struct V4TestEntity {
    std::int16_t kind = 46;
    std::vector<int> children;                          // positions in the entity list
    std::string className;                              // block 8321 when not empty
    std::optional<std::array<std::uint8_t, 16>> uuid;   // block 247
    std::optional<std::vector<std::uint8_t>> embedded;  // block 16380
};

// An entity with the further parts of its element.
struct V4TestElement {
    V4TestEntity entity;
    // The key at offset 12 of the element; its index key when not given.
    std::optional<std::int32_t> key;
    // Further blocks, after the entity's: type and data (padded to a word).
    std::vector<std::pair<std::int16_t, std::vector<std::uint8_t>>> blocks;
};

struct V4TestStreams {
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> index;
    std::vector<std::uint8_t> data;
    std::vector<std::int32_t> keys;    // the key of each entity
    std::vector<std::size_t> records;  // index offset of each entity's record
};

V4TestStreams WriteV4Streams(const std::vector<V4TestEntity>& entities, bool littleEndian);
V4TestStreams WriteV4Streams(const std::vector<V4TestElement>& elements, bool littleEndian);

// Makes a directory holding the three streams (and nothing else) current.
void MakeV4StreamsCurrent(const V4TestStreams& streams);

// The data of the blocks of a V4 annotation element, in a byte order.
// Block 160: the drafting standard.
std::vector<std::uint8_t> V4StandardBlock(std::int16_t standard, bool littleEndian);
// Block 161: one double and one 32-bit value ahead of `shorts` 16-bit
// values (the sixth the default terminator) and `characters` characters
// (the sixteenth the style byte).
std::vector<std::uint8_t> V4AttributesBlock(std::int16_t defaultTerminator, std::uint8_t style,
                                            bool littleEndian, std::int16_t shorts = 6,
                                            std::int16_t characters = 16);
struct V4TestLeader {
    double x = 0.0;
    double y = 0.0;
    std::int8_t parts = 1;  // k: parts of 24 bytes after the 16-byte head
};
// One terminator entry: `length` bytes, the code byte at 3 and, when
// `valueAt` is not 0, a 16-bit value there.
struct V4TestTerminator {
    std::int8_t code = 0;
    std::size_t length = 8;
    std::size_t valueAt = 0;
    std::int16_t value = 0;
};
// Block 163: the leader count (the number of leaders unless given), the
// leader entries, 8 bytes, the terminator entries.
std::vector<std::uint8_t> V4LeaderBlock(const std::vector<V4TestLeader>& leaders,
                                        const std::vector<V4TestTerminator>& terminators,
                                        bool littleEndian,
                                        std::optional<std::int16_t> count = std::nullopt);

// A UUID whose four big-endian words are the given values.
std::array<std::uint8_t, 16> TestUuid(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                      std::uint32_t d);

}  // namespace rivu_test
