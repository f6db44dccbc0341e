/*
 * Pins the functions that turn tags in text, modifier codes and a diameter flag into symbol code
 * points, with 0 meaning no symbol. A tag must match in full, brackets and case included, but may
 * stand anywhere in the text. A null text or modifier also gives 0.
 */
#include <gtest/gtest.h>

#include "kit/text/g5r_symbol_tags.h"

TEST(SymbolTags, TagsInTextGiveTheirCodePoint)
{
    struct Case {
        const char16_t* text;
        int code;
    };
    const Case cases[] = {
        {u"<DIAMETER>12", 0x2300},
        {u"45 <DEGREE>", 0x00B0},
        // Table order decides, not the place in the text.
        {u"<PLUSMINUS>0.1<DEGREE>", 0x00B0},
        {u"<CIRCULARRUNOUT>", 0x2197},
        {u"<STRAIGHT>", 0x2500},
        {u"<ST>", 0xF055},
        {u"<CIRCULAR>", 0x25EF},
        {u"<ARROW>", 0xF056},
        {u"<ANGULAR>", 0x2220},
        {u"<THREADPREFIX>8", 0x004D},
        {u"<Unequally>", 0x24CA},
        {u"<UNEQUALLY>", 0},
        {u"<diameter>", 0},
        {u"<DIAMETER", 0},
        {u"DIAMETER>", 0},
        {u"", 0},
        {u"plain text", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case code " << c.code);
        EXPECT_EQ(g5r_symbol_tag_code(c.text), c.code);
    }
    EXPECT_EQ(g5r_symbol_tag_code(nullptr), 0);
}

TEST(SymbolTags, ModifiersAndDiameterFlag)
{
    // The entry at 7 is the first value past the known modifiers and expects 0. The loop also
    // tries -1, which cannot index the array and is handled apart.
    const int expected[] = {0, 0x24C2, 0x24C1, 0x24C5, 0x24BB, 0x24C8, 0x24C9, 0};
    for (int m = -1; m <= 7; ++m) {
        const int want = m < 0 ? 0 : expected[m];
        EXPECT_EQ(g5r_gdt_modifier_symbol_code(&m), want) << m;
    }
    EXPECT_EQ(g5r_gdt_modifier_symbol_code(nullptr), 0);
    for (int flag : {0, 2, -1})
        EXPECT_EQ(g5r_diameter_symbol_code(&flag), 0) << flag;
    const int one = 1;
    // Only a flag of exactly 1 gives the symbol here; 2 and -1 count as unset.
    EXPECT_EQ(g5r_diameter_symbol_code(&one), 0x2300);
    // The modifier symbols are the ones the tags name.
    const int mmc = 1;
    EXPECT_EQ(g5r_gdt_modifier_symbol_code(&mmc), g5r_symbol_tag_code(u"<MAXMATERIAL>"));
}
