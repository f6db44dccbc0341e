#include "kit/base/kit_text_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(KitTextConvertTest, MeasuresAndConverts)
{
    EXPECT_EQ(Kit_ConvertWideToNarrow(nullptr, nullptr, 0), -1);
    EXPECT_EQ(Kit_ConvertWideToNarrow(nullptr, u"", 0), 0);
    EXPECT_EQ(Kit_ConvertWideToNarrow(nullptr, u"a\u00E9\u20AC\U0001F600", 0), 1 + 2 + 3 + 4);
    const char16_t lone[] = {0xDFFF, u'x', 0};
    EXPECT_EQ(Kit_ConvertWideToNarrow(nullptr, lone, 0), 2);

    char out[8];
    EXPECT_EQ(Kit_ConvertWideToNarrow(out, lone, sizeof(out)), 0);
    EXPECT_STREQ(out, "_x");
    EXPECT_EQ(Kit_ConvertWideToNarrow(out, u"\u00E9t", sizeof(out)), 1);
    EXPECT_STREQ(out, "\xC3\xA9t");
}

TEST(KitTextConvertTest, NeverWritesPastTheCapacity)
{
    // A 3-byte character that does not fit whole is not started.
    char out[6];
    std::memset(out, '#', sizeof(out));
    Kit_ConvertWideToNarrow(out, u"ab\u20AC", 4);
    EXPECT_EQ(std::string(out, 2), "ab");
    EXPECT_EQ(out[2], '\0');
    EXPECT_EQ(out[4], '#');

    std::memset(out, '#', sizeof(out));
    Kit_ConvertWideToNarrow(out, u"abcdef", 3);
    EXPECT_EQ(std::string(out, 3), "abc");
    EXPECT_EQ(out[3], '#');
}

TEST(KitTextConvertTest, DecodesStrictUtf8)
{
    char16_t out[16];
    EXPECT_EQ(Kit_ConvertNarrowToWide(out, "\xF0\x9F\x98\x80!", 5), 3);
    EXPECT_EQ(out[0], 0xD83D);
    EXPECT_EQ(out[1], 0xDE00);
    EXPECT_EQ(out[2], u'!');
    // Overlong form, encoded surrogate and a cut sequence are never decoded
    // as characters: each of their bytes is kept as a unit of its own.
    EXPECT_EQ(Kit_ConvertNarrowToWide(out, "a\xC0\xAF", 3), 3);
    EXPECT_EQ(out[1], 0xDCC0);
    EXPECT_EQ(out[2], 0xDCAF);
    EXPECT_EQ(Kit_ConvertNarrowToWide(out, "a\xED\xA0\x80", 4), 4);
    EXPECT_EQ(out[1], 0xDCED);
    EXPECT_EQ(Kit_ConvertNarrowToWide(out, "ab\xE2\x82\xAC", 4), 4);
    EXPECT_EQ(out[2], 0xDCE2);
    EXPECT_EQ(out[3], 0xDC82);
    EXPECT_EQ(out[4], 0);
}

// File names are bytes: text that is not UTF-8 (a Latin-1 name from another
// system, stray continuation bytes, a lead byte before the end) goes through
// wide text and comes back byte for byte.
TEST(KitTextConvertTest, BytesThatAreNotUtf8ComeBackUnchanged)
{
    const char* const texts[] = {
        "Pi\350ce.CATPart",
        "\x80\xBF\xFF\xFE",
        "caf\xC3\xA9 \xC3",
        "\xF0\x9F\x98",
        "ok \xF0\x9F\x98\x80 \xF5\x80",
    };
    for (const char* text : texts) {
        const int bytes = static_cast<int>(std::strlen(text));
        std::vector<char16_t> wide(static_cast<std::size_t>(bytes) + 1);
        Kit_ConvertNarrowToWide(wide.data(), text, bytes);
        const int length = Kit_ConvertWideToNarrow(nullptr, wide.data(), 0);
        ASSERT_EQ(length, bytes) << text;
        std::string back(static_cast<std::size_t>(length) + 1, '#');
        EXPECT_EQ(Kit_ConvertWideToNarrow(back.data(), wide.data(), length + 1), 1) << text;
        EXPECT_EQ(back.c_str(), std::string(text));
    }
    // A lone surrogate outside the kept bytes still has no narrow form.
    const char16_t lone[] = {u'a', 0xDC7F, 0xDD00, 0};
    char out[8];
    EXPECT_EQ(Kit_ConvertWideToNarrow(out, lone, sizeof out), 0);
    EXPECT_STREQ(out, "a__");
}

}  // namespace
