// Builds PLM complementary data streams in either byte order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rivu_test {

struct PlmTestRecord {
    std::int32_t number = 0;  // not written for nested records
    std::uint8_t tag = 97;
    std::uint16_t subtype = 0;
    std::string name;
    std::optional<std::array<std::uint8_t, 16>> uuid;  // else a 4-byte identifier block
    std::vector<PlmTestRecord> nested;                 // tag 102
    std::uint8_t textMarker = 1;
};

// headerWords: how many header words precede the records (the last is the
// record count); 0 writes no record.
std::vector<std::uint8_t> WritePlmStream(const std::vector<PlmTestRecord>& records,
                                         bool littleEndian, int headerWords = 3);

}  // namespace rivu_test
