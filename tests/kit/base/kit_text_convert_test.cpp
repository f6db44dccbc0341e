#include "kit/base/kit_text_convert.h"

#include <gtest/gtest.h>

#include <cstring>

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
    // Overlong form, encoded surrogate and a cut sequence all stop decoding.
    EXPECT_EQ(Kit_ConvertNarrowToWide(out, "a\xC0\xAF", 3), 1);
    EXPECT_EQ(Kit_ConvertNarrowToWide(out, "a\xED\xA0\x80", 4), 1);
    EXPECT_EQ(Kit_ConvertNarrowToWide(out, "ab\xE2\x82\xAC", 4), 2);
    EXPECT_EQ(out[2], 0);
}

}  // namespace
