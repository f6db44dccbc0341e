/*
 * Decodes a byte text in two passes: the first counts sequences to size the array, the second
 * writes one unit per sequence. Both passes step by the length taken from the lead byte alone,
 * which keeps the units written within the count.
 */
#include "kit/base/kit_utf8.h"

#include "kit/base/st_memory.h"

namespace {

int SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    return 3;
}

}  // namespace

char16_t* Kit_Utf8ToUtf16(const char* bytes, int length, int& nonAsciiFlag)
{
    nonAsciiFlag = 0;
    if (bytes == nullptr) return nullptr;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);

    int count = 0;
    for (int i = 0; i < length; i += SequenceLength(s[i])) ++count;
    // The extra unit stays zero from the allocator and terminates the text, even for length 0.
    auto* units = static_cast<char16_t*>(
        st_alloc_array(static_cast<std::size_t>(count) + 1, sizeof(char16_t)));
    if (units == nullptr) return nullptr;

    int out = 0;
    for (int i = 0; i < length;) {
        unsigned char b = s[i];
        int n = SequenceLength(b);
        if (b >= 0x80) nonAsciiFlag = 1;
        if (n > length - i) {
            units[out++] = 0xFFFD;
            break;
        }
        if (n == 1) {
            units[out++] = b;
        } else if (n == 2) {
            // Bytes C3 A9 give (3 << 6) | 0x29, which is 0xE9.
            units[out++] = static_cast<char16_t>(((b & 0x1F) << 6) | (s[i + 1] & 0x3F));
        } else {
            units[out++] = static_cast<char16_t>(((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) |
                                                 (s[i + 2] & 0x3F));
        }
        i += n;
    }
    return units;
}
