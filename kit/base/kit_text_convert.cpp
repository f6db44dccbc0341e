/*
 * Converts text between UTF-8 and 16-bit units so that bytes which are not valid UTF-8 survive the
 * way there and back. The decoder turns each such byte into a unit from U+DC80 to U+DCFF, and the
 * encoder, which works one character at a time, turns a lone unit of that range back into the
 * byte. Measuring and writing run the same encoder, so a caller can size its buffer first.
 */
#include "kit/base/kit_text_convert.h"

#include <cstdint>

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A byte that is no part of valid UTF-8 (a file name from another system)
// is kept as a lone surrogate of its own, U+DC80 to U+DCFF, and becomes the
// same byte again: a name goes through wide text and opens the same file.
constexpr char16_t kEscapedByteBase = 0xDC00;

bool IsEscapedByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// Encodes the character starting at text[i] into out (room for 4 bytes).
// Returns the bytes written (0 for a lone surrogate) and the units consumed.
int EncodeAt(const char16_t* text, int i, unsigned char* out, int& unitsUsed)
{
    char32_t c = text[i];
    unitsUsed = 1;
    // The pair test comes first, so a low half counts as an escaped byte only when no high half
    // precedes it. Reading text[i + 1] relies on the terminator after the last unit. D83D DE00
    // gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1])) {
        c = 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
        unitsUsed = 2;
    } else if (IsEscapedByte(text[i])) {
        out[0] = static_cast<unsigned char>(text[i] - kEscapedByteBase);
        return 1;
    } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
        return 0;
    }
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

}  // namespace

int Kit_ConvertWideToNarrow(char* dest, const char16_t* src, int capacity)
{
    if (src == nullptr) return -1;
    unsigned char bytes[4];
    int used = 0;
    if (dest == nullptr) {
        int total = 0;
        for (int i = 0; src[i] != 0; i += used) {
            int n = EncodeAt(src, i, bytes, used);
            // Counts one byte for the "_" that the writing pass puts in place of a lone surrogate,
            // so both passes agree on the length.
            total += n == 0 ? 1 : n;
        }
        return total;
    }
    int result = 1;
    int pos = 0;
    for (int i = 0; src[i] != 0 && pos < capacity; i += used) {
        int n = EncodeAt(src, i, bytes, used);
        if (n == 0) {
            bytes[0] = '_';
            n = 1;
            result = 0;
        }
        // Stops before a character that does not fit whole, so the output does not end inside a
        // sequence.
        if (n > capacity - pos) break;
        for (int k = 0; k < n; ++k) dest[pos++] = static_cast<char>(bytes[k]);
    }
    if (pos < capacity) dest[pos] = '\0';
    return result;
}

int Kit_ConvertNarrowToWide(char16_t* dest, const char* src, int byteLength)
{
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    int units = 0;
    int i = 0;
    while (i < byteLength && s[i] != 0) {
        unsigned char b = s[i];
        int extra = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, minimum = 0x10000;
        }
        bool valid = b < 0x80 || extra > 0;
        // Must precede the loop, which would otherwise read past byteLength.
        if (extra > byteLength - i - 1) valid = false;
        for (int k = 1; valid && k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        // The minimum rejects overlong forms: C0 AF decodes to 0x2F, below 0x80. Only the lead
        // byte is consumed, so E2 41 becomes DCE2 0041 and the valid character after a cut one is
        // kept.
        if (!valid || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            dest[units++] = static_cast<char16_t>(kEscapedByteBase + b);
            ++i;
            continue;
        }
        // Four bytes become two units here and other paths write one unit per step, so byteLength
        // + 1 units are enough.
        if (c >= 0x10000) {
            c -= 0x10000;
            dest[units++] = static_cast<char16_t>(0xD800 + (c >> 10));
            dest[units++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            dest[units++] = static_cast<char16_t>(c);
        }
        i += extra + 1;
    }
    dest[units] = 0;
    return units;
}
