// Text comparisons the container code shares: names and marks in V5 files
// are compared without regard to ASCII case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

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

// The offsets of several marks in the same data, found in one pass over it
// instead of one pass per mark. Find gives what g5r_find_text would.
class g5r_MarkScan {
public:
    struct Mark {
        std::string_view text;  // not empty
        bool noCase;
    };

    // Told, as the scan goes, the offset before which it needs no more byte.
    using Progress = std::function<void(std::size_t)>;

    // The marks must outlive the scan.
    g5r_MarkScan(std::span<const std::uint8_t> data, std::span<const Mark> marks,
                 const Progress& passed = {});

    // The first offset from `from` where mark `index` occurs and ends before
    // the last byte of the data; g5r_kNotFound when there is none.
    std::size_t Find(std::size_t index, std::size_t from) const;

private:
    // Offsets kept per mark; past them a mark is searched for directly, so
    // a file full of one mark costs no more memory than this.
    static constexpr std::size_t kMaxHits = 4096;

    std::span<const std::uint8_t> data_;
    std::span<const Mark> marks_;
    std::vector<std::vector<std::size_t>> hits_;
};
