#pragma once
// The orderings of the kit's maps and sets.

#include "kit/base/kit_char16.h"
#include "kit/base/kit_string.h"

// The key type's own less-than (UUIDs compare their four integers in order).
template <class T>
struct Kit_less {
    bool operator()(const T& a, const T& b) const { return a < b; }
};

// Narrow zero-terminated strings, bytes compared as unsigned values; a prefix
// goes before every longer string that begins with it.
struct Kit_less_char {
    bool operator()(const char* a, const char* b) const;
};

// Wide zero-terminated strings, units compared as unsigned 16-bit values.
struct Kit_less_wchar {
    bool operator()(const char16_t* a, const char16_t* b) const;
};

inline bool Kit_less_char::operator()(const char* a, const char* b) const
{
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    while (*x != 0 && *x == *y) ++x, ++y;
    return *x < *y;
}

inline bool Kit_less_wchar::operator()(const char16_t* a, const char16_t* b) const
{
    return Kit_WideCompareN(a, b, static_cast<std::size_t>(-1)) < 0;
}
