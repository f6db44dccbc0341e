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
