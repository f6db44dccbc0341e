#include "kit/v5/g5r_text.h"

#include <algorithm>
#include <cctype>

bool g5r_equal_nocase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

bool g5r_text_at(std::span<const std::uint8_t> data, std::size_t at, std::string_view text,
                 bool noCase)
{
    if (at > data.size() || text.size() > data.size() - at) {
        return false;
    }
    const std::string_view here = g5r_as_text(data.subspan(at, text.size()));
    return noCase ? g5r_equal_nocase(here, text) : here == text;
}

std::size_t g5r_find_text(std::span<const std::uint8_t> data, std::string_view text,
                          std::size_t from, bool noCase)
{
    for (std::size_t p = from; p + text.size() < data.size(); ++p) {
        if (g5r_text_at(data, p, text, noCase)) {
            return p;
        }
    }
    return g5r_kNotFound;
}

g5r_MarkScan::g5r_MarkScan(std::span<const std::uint8_t> data, std::span<const Mark> marks,
                           const Progress& passed)
    : data_(data), marks_(marks), hits_(marks.size())
{
    constexpr std::size_t kChunk = std::size_t{8} << 20;
    std::size_t longest = 0;
    for (const Mark& mark : marks) {
        longest = std::max(longest, mark.text.size());
    }
    // The marks that may start at a byte, by the byte's upper-case form.
    unsigned char upper[256];
    for (int c = 0; c < 256; ++c) {
        upper[c] = static_cast<unsigned char>(std::toupper(c));
    }
    // The marks that may start at a byte, by the byte's upper-case form.
    std::vector<std::size_t> byFirst[256];
    for (std::size_t i = 0; i < marks.size(); ++i) {
        byFirst[upper[static_cast<unsigned char>(marks[i].text.front())]].push_back(i);
    }
    auto matches = [&](const Mark& mark, std::size_t p) {
        for (std::size_t k = 1; k < mark.text.size(); ++k) {
            const auto want = static_cast<unsigned char>(mark.text[k]);
            const unsigned char have = data[p + k];
            if (mark.noCase ? upper[have] != upper[want] : have != want) {
                return false;
            }
        }
        return mark.noCase || data[p] == static_cast<unsigned char>(mark.text.front());
    };
    // Whether a byte may start a mark: most bytes start none, and are passed
    // over with one look-up.
    bool starts[256];
    for (int c = 0; c < 256; ++c) {
        starts[c] = !byFirst[upper[c]].empty();
    }
    for (std::size_t chunk = 0; chunk < data.size(); chunk += kChunk) {
        if (passed && chunk > longest) {
            passed(chunk - longest);
        }
        const std::size_t end = std::min(data.size(), chunk + kChunk);
        for (std::size_t p = chunk; p < end; ++p) {
            if (!starts[data[p]]) {
                continue;
            }
            for (std::size_t i : byFirst[upper[data[p]]]) {
                const Mark& mark = marks[i];
                if (hits_[i].size() < kMaxHits && p + mark.text.size() < data.size() &&
                    matches(mark, p)) {
                    hits_[i].push_back(p);
                }
            }
        }
    }
}

std::size_t g5r_MarkScan::Find(std::size_t index, std::size_t from) const
{
    if (index >= marks_.size()) {
        return g5r_kNotFound;
    }
    const std::vector<std::size_t>& hits = hits_[index];
    const auto found = std::lower_bound(hits.begin(), hits.end(), from);
    if (found != hits.end()) {
        return *found;
    }
    if (hits.size() < kMaxHits) {
        return g5r_kNotFound;  // every occurrence was kept
    }
    const Mark& mark = marks_[index];
    return g5r_find_text(data_, mark.text, std::max(from, hits.back() + 1), mark.noCase);
}
