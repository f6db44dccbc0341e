/*
 * Checks the wide-character helpers: a one-to-one upper-case mapping over several scripts, a
 * length that accepts null, and a bounded comparison.
 */
#include "kit/base/kit_char16.h"

#include <gtest/gtest.h>

namespace {

TEST(KitChar16Test, UpperCaseMapping)
{
    struct Case {
        char16_t lower;
        char16_t upper;
    };
    const Case cases[] = {
        {u'a', u'A'},     {u'z', u'Z'},     {u'A', u'A'},
        {u'1', u'1'},     {0x00E9, 0x00C9}, {0x00F7, 0x00F7} /* ÷ */,
        {0x00FF, 0x0178}, {0x0101, 0x0100}, {0x0100, 0x0100},
        {0x0131, u'I'},   {0x013A, 0x0139}, {0x0148, 0x0147},
        {0x0149, 0x0149}, {0x017E, 0x017D}, {0x03C2, 0x03A3},
        {0x03C9, 0x03A9}, {0x03CE, 0x038F}, {0x0430, 0x0410},
        {0x0451, 0x0401}, {0x0463, 0x0462}, {0xFF41, 0xFF21},
        {0x4E2D, 0x4E2D},
    };
    // Characters without a single-unit capital, such as 0x0149, and caseless ones, such as 0x4E2D,
    // must come back unchanged.
    for (const Case& c : cases) {
        EXPECT_EQ(Kit_WideToUpper(c.lower), c.upper) << std::hex << int(c.lower);
    }
}

TEST(KitChar16Test, LengthAndBoundedCompare)
{
    EXPECT_EQ(Kit_WideLength(nullptr), 0);
    EXPECT_EQ(Kit_WideLength(u"abc"), 3);
    EXPECT_EQ(Kit_WideCompareN(u"abc", u"abd", 2), 0);
    EXPECT_EQ(Kit_WideCompareN(u"abc", u"abd", 3), -1);
    // The terminator ends the comparison before the limit of 5, and the shorter string sorts
    // first.
    EXPECT_EQ(Kit_WideCompareN(u"ab", u"abc", 5), -1);
    // Units compare as unsigned values; as a signed 16-bit number 0xFFFF would sort below 'a'.
    EXPECT_EQ(Kit_WideCompareN(u"\xFFFF", u"a", 1), 1);
}

}  // namespace
