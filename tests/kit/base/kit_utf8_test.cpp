/*
 * Tests Kit_Utf8ToUtf16, which turns a counted run of UTF-8 bytes into a zero-terminated UTF-16
 * array and reports through a flag whether it met anything beyond plain ASCII. Most cases go
 * through Decode, which copies the result and frees the array. The last test calls the function
 * directly to watch the allocator's counters.
 */
#include "kit/base/kit_utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "kit/base/st_memory.h"

namespace {

// Null is recorded on its own because a null result and an empty text both leave units empty.
struct Decoded {
    std::u16string units;
    int flag;
    bool null;
};

Decoded Decode(const char* bytes, int length)
{
    // The flag starts at a value that no test expects, so a decoder that failed to set it would be
    // noticed.
    int flag = 7;
    char16_t* units = Kit_Utf8ToUtf16(bytes, length, flag);
    Decoded d{units != nullptr ? std::u16string(units) : std::u16string(), flag, units == nullptr};
    st_free(units);
    return d;
}

TEST(KitUtf8Test, DecodesOneTwoAndThreeByteSequences)
{
    struct Case {
        const char* bytes;
        std::u16string expected;
        int flag;
    };
    const Case cases[] = {
        {"abc", u"abc", 0},
        {"\xC3\xA9", u"\u00E9", 1},
        {"\xE2\x82\xAC", u"\u20AC", 1},
        {"x\xC3\xA9y\xE2\x82\xACz", u"x\u00E9y\u20ACz", 1},
        {"", u"", 0},
    };
    for (const Case& c : cases) {
        Decoded d = Decode(c.bytes, static_cast<int>(std::strlen(c.bytes)));
        EXPECT_EQ(d.units, c.expected) << c.bytes;
        EXPECT_EQ(d.flag, c.flag) << c.bytes;
    }
}

TEST(KitUtf8Test, NullInputGivesNullAndClearsTheFlag)
{
    Decoded d = Decode(nullptr, 5);
    EXPECT_TRUE(d.null);
    EXPECT_EQ(d.flag, 0);
}

TEST(KitUtf8Test, CutSequenceIsNotReadPastTheLength)
{
    // Each input is copied into a buffer of exactly `length` bytes, so a read
    // beyond it is caught by the address sanitizer.
    struct Case {
        std::string bytes;
        std::u16string expected;
    };
    // A cut sequence becomes a single U+FFFD however many of its bytes are present: E2 82 gives
    // one replacement, just like E2 alone.
    const Case cases[] = {
        {"ab\xC3", u"ab\uFFFD"},
        {"ab\xE2\x82", u"ab\uFFFD"},
        {"\xE2", u"\uFFFD"},
        {"a\xF0\x9F", u"a\uFFFD"},
    };
    for (const Case& c : cases) {
        auto exact = std::make_unique<char[]>(c.bytes.size());
        std::memcpy(exact.get(), c.bytes.data(), c.bytes.size());
        Decoded d = Decode(exact.get(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(d.flag, 1);
        EXPECT_EQ(d.units, c.expected);
    }
}

TEST(KitUtf8Test, ArrayComesFromTheCountedAllocator)
{
    St_MemoryState before = st_memory_state();
    int flag = 0;
    char16_t* units = Kit_Utf8ToUtf16("abc", 3, flag);
    EXPECT_EQ(st_memory_state().st_alloc_count, before.st_alloc_count + 1);
    st_free(units);
    // This counter runs downwards: one release leaves it one lower, while the allocation counter
    // goes up.
    EXPECT_EQ(st_memory_state().st_free_count, before.st_free_count - 1);
}

}  // namespace
