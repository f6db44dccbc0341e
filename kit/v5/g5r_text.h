// Text comparisons the container code shares: names and marks in V5 files
// are compared without regard to ASCII case.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Whether two texts are equal ignoring ASCII case.
bool g5r_equal_nocase(std::string_view a, std::string_view b);

// The bytes as text, for comparing them with names and marks.
inline std::string_view g5r_as_text(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
