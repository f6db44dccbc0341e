#include "kit/base/kit_char16.h"

int Kit_WideLength(const char16_t* text)
{
    if (text == nullptr) return 0;
    int n = 0;
    while (text[n] != 0) ++n;
    return n;
}

int Kit_WideCompareN(const char16_t* a, const char16_t* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0) return 0;
    }
    return 0;
}

namespace {

// A run of letters whose upper case lies at a fixed distance.
struct UpperRange {
    char16_t first;
    char16_t last;
    int delta;
};

// Runs where lower and upper case alternate: each lower-case letter follows
// its upper-case one (odd offsets from `first` are lower case).
struct UpperPairs {
    char16_t first;
    char16_t last;
};

constexpr UpperRange kRanges[] = {
    {u'a', u'z', -32},     {0x00E0, 0x00F6, -32},  // Latin-1 à..ö
    {0x00F8, 0x00FE, -32},                         // ø..þ
    {0x03AC, 0x03AC, -38},                         // Greek ά
    {0x03AD, 0x03AF, -37},                         // έ ή ί
    {0x03B1, 0x03C1, -32},                         // α..ρ
    {0x03C2, 0x03C2, -31},                         // final sigma
    {0x03C3, 0x03CB, -32},                         // σ..ϋ
    {0x03CC, 0x03CC, -64},                         // ό
    {0x03CD, 0x03CE, -63},                         // ύ ώ
    {0x0430, 0x044F, -32},                         // Cyrillic а..я
    {0x0450, 0x045F, -80},                         // ѐ..џ
    {0xFF41, 0xFF5A, -32},                         // full-width a..z
};

constexpr UpperPairs kPairs[] = {
    {0x0100, 0x012F},  // Ā..į
    {0x0132, 0x0137},  // Ĳ..ķ
    {0x0139, 0x0148},  // Ĺ..ň
    {0x014A, 0x0177},  // Ŋ..ŷ
    {0x0179, 0x017E},  // Ź..ž
    {0x0460, 0x0481},  // Cyrillic Ѡ..ҁ
    {0x048A, 0x04BF},  // Ҋ..ҿ
    {0x04C1, 0x04CE},  // Ӂ..ӎ
    {0x04D0, 0x052F},  // Ӑ..ԯ
};

}  // namespace

char16_t Kit_WideToUpper(char16_t c)
{
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    if (c == 0x00FF) return 0x0178;
    if (c == 0x00B5) return 0x039C;
    if (c == 0x0131) return 0x0049;
    if (c == 0x017F) return 0x0053;
    if (c == 0x04CF) return 0x04C0;
    for (const UpperRange& r : kRanges) {
        if (c >= r.first && c <= r.last) return char16_t(c + r.delta);
    }
    for (const UpperPairs& p : kPairs) {
        if (c >= p.first && c <= p.last) return ((c - p.first) & 1) ? char16_t(c - 1) : c;
    }
    return c;
}
