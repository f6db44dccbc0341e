// Text comparisons the container code shares: names and marks in V5 files
// are compared without regard to ASCII case.
#pragma once

#include <cstddef>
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

// No offset found.
inline constexpr std::size_t g5r_kNotFound = static_cast<std::size_t>(-1);

// Whether the text stands at offset `at` of the data (false when it would
// run past the end).
bool g5r_text_at(std::span<const std::uint8_t> data, std::size_t at, std::string_view text,
                 bool noCase);

// The first offset from `from` where the text occurs and ends before the
// last byte of the data; g5r_kNotFound when there is none.
std::size_t g5r_find_text(std::span<const std::uint8_t> data, std::string_view text,
                          std::size_t from, bool noCase);
