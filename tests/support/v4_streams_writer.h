// Builds the V4 header, index and data streams of a V5 document from a list
// of entities, with the offsets the V4 readers use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rivu_test {

struct V4TestEntity {
    std::int16_t kind = 46;
    std::vector<int> children;                          // positions in the entity list
    std::string className;                              // block 8321 when not empty
    std::optional<std::array<std::uint8_t, 16>> uuid;   // block 247
    std::optional<std::vector<std::uint8_t>> embedded;  // block 16380
};

struct V4TestStreams {
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> index;
    std::vector<std::uint8_t> data;
    std::vector<std::int32_t> keys;    // the key of each entity
    std::vector<std::size_t> records;  // index offset of each entity's record
};

V4TestStreams WriteV4Streams(const std::vector<V4TestEntity>& entities, bool littleEndian);

// A UUID whose four big-endian words are the given values.
std::array<std::uint8_t, 16> TestUuid(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                      std::uint32_t d);

}  // namespace rivu_test
