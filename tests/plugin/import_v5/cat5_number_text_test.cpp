/*
 * Pins down how number texts are recognised, formatted, parsed and padded. One cat_NumberFormat
 * gathers the separator and the largest count of decimals from successive cat_IsNumberText calls,
 * and cat_FormatMbdNumber then writes values by it, so a test that needs a clean format declares
 * its own.
 */
#include "plugin/import_v5/cat5_number_text.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, RecordsSeparatorAndMostDecimals)
{
    cat_NumberFormat f;
    EXPECT_TRUE(cat_IsNumberText(f, "10,2"));
    EXPECT_TRUE(cat_IsNumberText(f, "10,25"));
    EXPECT_EQ(f.separator, ',');
    EXPECT_EQ(f.decimals, 2);
    // A third decimal survives although f.decimals is 2, while 10.23 below gets no extra zero.
    EXPECT_EQ(cat_FormatMbdNumber(f, 10.225), "10,225");
    EXPECT_EQ(cat_FormatMbdNumber(f, 10.23), "10,23");

    cat_NumberFormat g;
    EXPECT_TRUE(cat_IsNumberText(g, "10,5"));
    EXPECT_TRUE(cat_IsNumberText(g, "11"));
    EXPECT_EQ(g.separator, ',');
    EXPECT_EQ(g.decimals, 1);
}

TEST(NumberText, WhatCountsAsANumber)
{
    const struct {
        const char* text;
        bool number;
        int decimals;
    } cases[] = {
        {"12a", false, 0}, {"  -3.5 mm", true, 1}, {"1.2.3", false, 0},
        {"+", true, 0},    {"  ", true, 0},        {"7,125", true, 3},
    };
    for (const auto& c : cases) {
        cat_NumberFormat f;
        EXPECT_EQ(cat_IsNumberText(f, c.text), c.number) << c.text;
        // The decimals listed for refused texts are only fillers and stay unchecked.
        if (c.number) {
            EXPECT_EQ(f.decimals, c.decimals) << c.text;
        }
    }
}

TEST(NumberText, FormatsWithTheDefaultSeparator)
{
    // With decimals, a zero before the separator is dropped, so 0.05 gives ".05"; without them the
    // digit and sign stay, so -0.2 gives "-0".
    const struct {
        int decimals;
        double value;
        const char* text;
    } cases[] = {
        {1, 0.05, ".05"}, {1, -0.05, "-.05"}, {2, 2.0, "2.00"},
        {0, 7.4, "7"},    {0, -0.2, "-0"},    {3, 1.5, "1.500"},
    };
    for (const auto& c : cases) {
        cat_NumberFormat f;
        f.decimals = c.decimals;
        EXPECT_EQ(cat_FormatMbdNumber(f, c.value), c.text) << c.value;
    }
}

TEST(NumberText, ParsesBothSeparatorsAndOnly31Characters)
{
    EXPECT_DOUBLE_EQ(cat_ParseMbdNumber("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(cat_ParseMbdNumber("x1"), 0.0);
    // The 32nd character onwards is cut: 31 ones then "9".
    const std::string text = std::string(31, '1') + "999999999";
    EXPECT_DOUBLE_EQ(cat_ParseMbdNumber(text), std::atof(std::string(31, '1').c_str()));
    EXPECT_EQ(cat_PadWithZeros("5", 3), "005");
    // Padding stops at ten characters in total, whatever width is asked for.
    EXPECT_EQ(cat_PadWithZeros("5", 40), std::string(9, '0') + "5");
}

}  // namespace
