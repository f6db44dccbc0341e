// The style tables of a document's V4 data (block 282 of the style
// candidate the index marks): fonts with their character widths, value,
// coded-style and tolerance formats, in both byte orders, and what a
// failing record, an impossible count or a missing block give.
#include "kit/v4data/g5r_v4_style_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v4data/g5r_v4_part.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/v4_streams_writer.h"

namespace {

using namespace rivu_test;

// The parameter is the byte order, true for little-endian, so the tests written with TEST_P run
// once for each order with the same expected values.
class V4StyleTablesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        g5r_v5_state().reset();
        kit_reading_context_delete();
    }
    void TearDown() override
    {
        g5r_v5_state().reset();
        kit_reading_context_delete();
    }
    bool Little() const { return GetParam(); }
    // Loads the directory of a document with these elements.
    int Load(const std::vector<V4TestElement>& elements) const
    {
        // The streams must be current before the load, which takes no argument and reads whatever
        // is current. The result is 1 on success, -1 when a table fails and 1003 when a candidate
        // lacks the block.
        MakeV4StreamsCurrent(WriteV4Streams(elements, Little()));
        return g5r_v4_load_directory();
    }
    int Load(const V4TestStyleTables& tables) const
    {
        // The style block is encoded on its own before the streams are written, so both must be
        // given the same byte order.
        return Load({V4StyleElement(tables, Little())});
    }
    // A plain element that is no style candidate.
    static V4TestElement Plain()
    {
        V4TestElement element;
        // Kind 0 leaves the element unmarked. A later test sets only this field to 0x8f00 to turn
        // the same element into a candidate.
        element.entity.kind = 0;
        element.blocks = {{160, {0, 1, 0, 0, 0, 0, 0, 0}}};
        return element;
    }
};

TEST_P(V4StyleTablesTest, FontsTakeTheirCharacterWidthFromTheirSpacingAndWidthKind)
{
    struct Case {
        const char* why;
        V4TestFont font;
        double charWidth;
    };
    const double size = 4.2;
    // The possible sources of the width are given values that cannot be confused. With size 4.2,
    // ROM2 gives 4.2 x 20 / 21 = 4.0 by its ratio, 0.75 x 4.2 = 3.15 by its width value, 1.7 as
    // stored and 0.3 x 4.2 = 1.26 by its pitch.
    auto font = [&](std::string code, std::uint8_t spacing, std::uint8_t widthKind) {
        V4TestFont f;
        f.code = code;
        f.spacing = spacing;
        f.widthKind = widthKind;
        f.size = size;
        f.widthValue = 0.75;
        f.charWidth = 1.7;
        f.pitch = 0.3;
        return f;
    };
    const std::vector<Case> cases = {
        {"ROM2 by its ratio", font("ROM2", 1, 2), size * 20.0 / 21.0},
        {"codes are compared case-sensitive", font("rom2", 1, 2), size},
        {"DSUS", font("DSUS", 1, 2), size * 11.0 / 15.0},
        {"STDD", font("STDD", 1, 2), size * 4.0 / 7.0},
        {"an unknown code", font("ABCD", 1, 2), size},
        {"width kind 1: width value x size", font("ROM2", 1, 1), 0.75 * size},
        {"width kind 3: as stored", font("ROM2", 1, 3), 1.7},
        {"fixed pitch whatever its code", font("ROM2", 2, 9), 0.3 * size},
    };
    V4TestStyleTables tables;
    for (const Case& c : cases) tables.fonts.push_back(c.font);
    tables.fonts[0].name = "NAME";
    tables.fonts[0].widthFactor = 0.5;
    tables.fonts[0].valueA = -3.25;
    tables.fonts[0].flag1 = 'Y';
    tables.fonts[0].flag2 = 1;
    // Sixteen characters, all of which must come back, with nothing cut off for a terminator.
    tables.fonts[1].name = "SIXTEEN_LETTERS!";
    ASSERT_EQ(Load(tables), 1);
    const auto styles = g5r_v4_style_tables();
    ASSERT_NE(styles, nullptr);
    ASSERT_EQ(styles->fonts.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].why);
        // The product of size and ratio may round differently depending on the order of the
        // operations, so a few units in the last place are allowed. The size itself is only copied
        // and must match exactly.
        EXPECT_DOUBLE_EQ(styles->fonts[i].charWidth, cases[i].charWidth);
        EXPECT_EQ(styles->fonts[i].size, size);
        EXPECT_EQ(styles->fonts[i].proportional, cases[i].font.spacing == 1);
    }
    const g5r_V4TextFont& first = styles->fonts[0];
    EXPECT_EQ(first.name, "NAME");
    EXPECT_EQ(first.code, "ROM2");
    // The stored value is a factor: 0.5 times the size 4.2 gives 2.1.
    EXPECT_EQ(first.width, 0.5 * size);
    EXPECT_EQ(first.valueA, -3.25);
    EXPECT_TRUE(first.flag1);
    // The second flag was stored as 1 and still reads as false, while the first was stored as the
    // letter Y and reads as true.
    EXPECT_FALSE(first.flag2);
    EXPECT_EQ(first.widthKind, 2);
    EXPECT_EQ(styles->fonts[1].name, "SIXTEEN_LETTERS!");
    EXPECT_EQ(styles->fonts[7].pitch, 0.3);
    EXPECT_EQ(styles->fonts[7].widthKind, 0);
    EXPECT_EQ(kit_reading_diagnostics().Count(), 0u);
}

TEST_P(V4StyleTablesTest, ValueFormatsReadTheSectionsTheirCountNames)
{
    V4TestValueFormat one;
    one.name = "ONE";
    one.factor = 25.4;
    one.codeA = -2;
    one.codeB = 7;
    one.sectionCount = 1;
    // All three sections are filled although the first format counts only one, so anything read
    // beyond the count would show up as a value other than zero or empty. Section s holds the
    // numbers from 1 + s, the integer 10 + s, the byte -1 - s and the text TXTs.
    for (int s = 0; s < 3; ++s) {
        one.sections[s] = {{1.0 + s, 2.0 + s, 3.0 + s, 4.0 + s},
                           10 + s,
                           static_cast<std::int8_t>(-1 - s),
                           "TXT" + std::to_string(s),
                           std::nullopt};
    }
    one.tailNumber = 9.5;
    // 0.25 and -8 are exact in single precision, so they can be compared with the widened values
    // without a tolerance.
    one.tailFloats[0] = 0.25f;
    one.tailFloats[1] = -8.0f;
    one.tailBytes[0] = -1;
    one.tailBytes[4] = 5;
    one.tailInteger = -77;
    one.lastNumber = 1e-3;
    // Copied once all fields are set, so the two formats differ only in the name, the section
    // count, the extra number and one text.
    V4TestValueFormat three = one;
    three.name = "THREE";
    three.sectionCount = 3;
    three.extraFlag = 2;
    three.extraNumber = -300;
    // A text longer than the field keeps eleven characters.
    three.sections[1].text = "ABCDEFGHIJKLMNOP";
    V4TestStyleTables tables;
    tables.valueFormats = {one, three};
    ASSERT_EQ(Load(tables), 1);
    const auto styles = g5r_v4_style_tables();
    ASSERT_EQ(styles->valueFormats.size(), 2u);
    const g5r_V4ValueFormat& a = styles->valueFormats[0];
    EXPECT_EQ(a.name, "ONE");
    EXPECT_EQ(a.factor, 25.4);
    EXPECT_EQ(a.codeA, -2);
    EXPECT_EQ(a.codeB, 7);
    // A format with one section carries no extra number; the format with three sections and extra
    // flag 2 does, and gives -300.
    EXPECT_FALSE(a.hasExtraNumber);
    EXPECT_EQ(a.extraNumber, 0);
    EXPECT_EQ(a.sections[0].number1, 1.0);
    EXPECT_EQ(a.sections[0].number2, 2.0);
    EXPECT_EQ(a.sections[0].number3, 3.0);
    EXPECT_EQ(a.sections[0].number4, 4.0);
    EXPECT_EQ(a.sections[0].integer, 10);
    EXPECT_EQ(a.sections[0].byte, -1);
    EXPECT_EQ(a.sections[0].text, "TXT0");
    // Section 2 is not read, but its byte is.
    EXPECT_EQ(a.sections[1].number1, 0.0);
    EXPECT_EQ(a.sections[1].text, "");
    EXPECT_EQ(a.sections[1].byte, -2);
    EXPECT_EQ(a.sections[2].integer, 0);
    EXPECT_EQ(a.tailNumber, 9.5);
    EXPECT_EQ(a.tailFloat1, 0.25);
    EXPECT_EQ(a.tailFloat2, -8.0);
    EXPECT_EQ(a.tailBytes[0], -1);
    EXPECT_EQ(a.tailBytes[4], 5);
    EXPECT_EQ(a.tailInteger, -77);
    EXPECT_EQ(a.lastNumber, 1e-3);
    const g5r_V4ValueFormat& b = styles->valueFormats[1];
    EXPECT_TRUE(b.hasExtraNumber);
    EXPECT_EQ(b.extraNumber, -300);
    // Section 1 was filled with s = 1, so its fourth number is 4 + 1 = 5. For section 2 the first
    // number is 1 + 2 = 3 and the integer 10 + 2 = 12.
    EXPECT_EQ(b.sections[1].number4, 5.0);
    EXPECT_EQ(b.sections[1].text, "ABCDEFGHIJK");
    EXPECT_EQ(b.sections[2].number1, 3.0);
    EXPECT_EQ(b.sections[2].integer, 12);
    EXPECT_EQ(b.sections[2].byte, 0);  // the third section has none
    EXPECT_EQ(b.sections[2].text, "TXT2");
}

TEST_P(V4StyleTablesTest, CodedStylesTakeTheirCodeFromKindAndSubKind)
{
    struct Case {
        std::int8_t e;
        std::uint8_t f;
        std::uint8_t unit;
        std::int32_t code;
    };
    // Kinds 2 and 3 are split by sub-kind: 2 with 1, 2, 3 gives codes 10, 9, 2, and 3 with 1, 2, 3
    // gives 12, 11, 3. The other kinds here use the kind itself as the code and ignore the
    // sub-kind, as 1 with 7 shows.
    const Case cases[] = {{1, 7, 1, 1},  {2, 1, 2, 10}, {2, 2, 3, 9}, {2, 3, 1, 2}, {3, 1, 1, 12},
                          {3, 2, 2, 11}, {3, 3, 1, 3},  {4, 0, 1, 4}, {7, 0, 2, 7}, {8, 0, 3, 8}};
    V4TestStyleTables tables;
    for (const Case& c : cases) {
        V4TestCodedStyle style;
        style.e = c.e;
        style.f = c.f;
        style.unit = c.unit;
        style.pair[0] = 1.5;
        style.pair[1] = 2.5;
        style.extra = 3.5;
        style.single = 4.5;
        style.kind7 = 5.5;
        tables.codedStyles.push_back(style);
    }
    ASSERT_EQ(Load(tables), 1);
    const auto styles = g5r_v4_style_tables();
    ASSERT_EQ(styles->codedStyles.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const g5r_V4CodedStyle& style = styles->codedStyles[i];
        SCOPED_TRACE(std::to_string(c.e) + "/" + std::to_string(c.f));
        EXPECT_EQ(style.styleCode, c.code);
        EXPECT_EQ(style.unitSelector, c.unit);
        // Unit 1 puts the values into the first pair or single, and units 2 and 3 put them into
        // the second. The other one must stay 0.
        const bool first = c.unit == 1;
        // Kinds 1 to 3 store a pair and kinds 4, 7 and 8 a single value. Every style is written
        // with both set, so a reader that took the wrong layout would leave a non-zero value in a
        // field expected to be 0.
        if (c.e <= 3) {
            EXPECT_EQ(style.firstPair[1], first ? 2.5 : 0.0);
            EXPECT_EQ(style.secondPair[0], first ? 0.0 : 1.5);
            // Kind 2 alone has the extra value, and further down kind 7 alone has a value of its
            // own.
            EXPECT_EQ(style.extraValue, c.e == 2 ? 3.5 : 0.0);
            EXPECT_EQ(style.firstSingle, 0.0);
        } else {
            EXPECT_EQ(style.firstSingle, first ? 4.5 : 0.0);
            EXPECT_EQ(style.secondSingle, first ? 0.0 : 4.5);
            EXPECT_EQ(style.kind7Value, c.e == 7 ? 5.5 : 0.0);
            EXPECT_EQ(style.firstPair[0], 0.0);
        }
    }
}

TEST_P(V4StyleTablesTest, ToleranceFormatsTakeTheirKindAndLayoutFromBAndC)
{
    struct Case {
        std::int8_t b;
        std::int8_t c;
        std::int32_t kind;
    };
    // b = 3 without c 1 or 2 is a short record: the one after it is read
    // from its short end.
    const Case cases[] = {{0, 5, 0}, {1, 1, 1}, {1, 2, 2}, {2, 0, 0}, {2, 1, 3}, {2, 2, 4},
                          {3, 0, 5}, {3, 1, 5}, {4, 1, 6}, {4, 2, 7}, {9, 0, 1}};
    V4TestStyleTables tables;
    for (const Case& c : cases) {
        V4TestToleranceFormat format;
        format.b = c.b;
        format.c = c.c;
        format.values[0] = 1.0;
        format.values[3] = 4.0;
        format.mainValue = 0.5;
        format.optionByte = 6;
        format.integers[0] = 11;
        format.integers[2] = 33;
        format.integers[3] = 44;
        format.extraValue = 2.5;
        format.signBytes[0] = 1;
        format.signMode = 2;
        format.signModeB = 2;
        format.c2Byte = 8;
        tables.toleranceFormats.push_back(format);
    }
    ASSERT_EQ(Load(tables), 1);
    const auto styles = g5r_v4_style_tables();
    ASSERT_EQ(styles->toleranceFormats.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const g5r_V4ToleranceFormat& t = styles->toleranceFormats[i];
        SCOPED_TRACE(std::to_string(c.b) + "/" + std::to_string(c.c));
        EXPECT_EQ(t.name, "TOL");
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.values[0], 1.0);
        EXPECT_EQ(t.mainValue, 0.5);
        // A kind 0 record has a shorter layout: it gives the option byte and integers, but the
        // extra value stays 0 although 2.5 was set in the source. The checks for the full layout
        // must therefore be skipped.
        if (c.kind == 0) {
            EXPECT_EQ(t.optionByte, 6);
            EXPECT_EQ(t.integer1, 11);
            EXPECT_EQ(t.integer3, 33);
            EXPECT_EQ(t.extraValue, 0.0);
            continue;
        }
        EXPECT_EQ(t.values[3], 4.0);
        // The option byte survives for b = 1 and b = 4 with c = 2. Kind 4 also has c = 2 but
        // leaves it at 0.
        EXPECT_EQ(t.optionByte, c.kind == 2 || c.kind == 7 ? 6 : 0);
        EXPECT_EQ(t.integer4, 44);
        EXPECT_EQ(t.extraValue, 2.5);
        const bool signs = c.b == 1 || c.b == 2;
        EXPECT_EQ(t.signByte1, signs ? 1 : 0);
        // The mode is translated and not copied: a stored 2 becomes 3. Records whose b is neither
        // 1 nor 2 have no signs and keep 0.
        EXPECT_EQ(t.signMode, signs ? 3 : 0);
        // The value of c selects what follows: 1 brings the first integer, 2 brings the byte, and
        // 0 brings neither.
        EXPECT_EQ(t.integer1, c.c == 1 ? 11 : 0);
        EXPECT_EQ(t.c2Byte, c.c == 2 ? 8 : 0);
    }
}

TEST_P(V4StyleTablesTest, AFailingRecordStopsTheTablesKeepingTheRecordsBefore)
{
    struct Case {
        const char* why;
        V4TestStyleTables tables;
    };
    V4TestFont badFlag;
    badFlag.flag1 = 'N';
    V4TestFont badSpacing;
    badSpacing.spacing = 3;
    V4TestFont badWidth;
    badWidth.widthKind = 4;
    V4TestValueFormat badExtra;
    badExtra.extraFlag = 0;
    V4TestCodedStyle badKind;
    badKind.e = 9;
    V4TestCodedStyle badSub;
    badSub.e = 2;
    badSub.f = 4;
    V4TestCodedStyle badUnit;
    badUnit.e = 5;
    badUnit.unit = 4;
    V4TestToleranceFormat badC;
    badC.b = 4;
    badC.c = 3;
    const V4TestFont good;
    // The braces list fonts, value formats, coded styles and tolerance formats in that order. Good
    // records placed after a bad one show that reading does not resume, not even with the next
    // table.
    const std::vector<Case> cases = {
        {"font flag N", {{good, badFlag, good}, {V4TestValueFormat{}}, {}, {}, {}}},
        {"font spacing 3", {{good, badSpacing}, {V4TestValueFormat{}}, {}, {}, {}}},
        {"font width kind 4", {{good, badWidth}, {V4TestValueFormat{}}, {}, {}, {}}},
        {"value extra flag 0", {{good}, {badExtra}, {}, {}, {}}},
        {"coded kind 9", {{good}, {}, {badKind}, {}, {}}},
        {"coded 2 with f 4", {{good}, {}, {V4TestCodedStyle{}, badSub}, {}, {}}},
        {"coded unit 4", {{good}, {}, {badUnit}, {V4TestToleranceFormat{}}, {}}},
        {"tolerance b 4 c 3", {{good}, {}, {}, {badC}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both resets are needed in each round: the first lets the directory load again, the
        // second brings the diagnostics count back to zero for the check at the end.
        g5r_v5_state().reset();
        kit_reading_context_delete();
        // The load reports failure, yet the tables stay available with what was read up to that
        // point.
        EXPECT_EQ(Load(c.tables), -1);
        const auto styles = g5r_v4_style_tables();
        ASSERT_NE(styles, nullptr);
        // The record before the failure is whole, the rest are cleared.
        ASSERT_EQ(styles->fonts.size(), c.tables.fonts.size());
        EXPECT_EQ(styles->fonts[0].name, "FONT");
        EXPECT_EQ(styles->fonts[0].charWidth, 0.8 * 2.5);
        // In the first case the third font is good but comes after the failing one, so it must be
        // blank too. The arrays keep their full counted size.
        for (std::size_t i = 1; i < styles->fonts.size(); ++i) EXPECT_EQ(styles->fonts[i].name, "");
        for (const auto& format : styles->valueFormats) EXPECT_EQ(format.name, "");
        // A good coded style before the failing one stays; the failing one is cleared.
        if (!styles->codedStyles.empty()) {
            EXPECT_EQ(styles->codedStyles.back().name, "");
        }
        // A cleared tolerance format has kind 1 and not 0, so the kind alone does not tell whether
        // a record was read.
        for (const auto& format : styles->toleranceFormats) {
            EXPECT_EQ(format.name, "");
            EXPECT_EQ(format.kind, 1);
        }
        EXPECT_EQ(kit_reading_diagnostics().Count(), 1u);
    }
    // The tables read directly say 1000.
    Kit_ByteCursor data;
    // Works on what the last case of the loop left loaded, so no reset may come in between.
    // Reading through the class gives 1000 where the load turned the same failure into -1.
    ASSERT_TRUE(g5r_v4_data_cursor(data));
    g5r_V4StyleTables tables;
    EXPECT_EQ(tables.Read(data, g5r_v4_state().directory.entries[0].offset), 1000);
}

TEST_P(V4StyleTablesTest, CountsTheBlockCannotHoldFailBeforeAnyArrayIsSized)
{
    struct Case {
        const char* why;
        // The counts stand in the order of the tables: fonts, value formats, coded styles,
        // tolerance formats.
        std::array<std::int32_t, 4> counts;
    };
    const Case cases[] = {
        {"two billion fonts", {0x7FFFFFFF, 0, 0, 0}},
        {"a negative count", {0, -1, 0, 0}},
        {"one record more than written", {1, 0, 0, 1}},
        {"huge counts whose sizes would overflow 32 bits",
         {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        g5r_v5_state().reset();
        V4TestStyleTables tables;
        tables.fonts = {V4TestFont{}};
        // Replaces the counts that would match the records. The block itself holds one font, so
        // {1, 0, 0, 1} announces a tolerance format that has no bytes behind it.
        tables.counts = c.counts;
        EXPECT_EQ(Load(tables), -1);
        const auto styles = g5r_v4_style_tables();
        ASSERT_NE(styles, nullptr);
        // Even the one font that is really there is not kept: the counts are checked against the
        // block as a whole before a record is read.
        EXPECT_TRUE(styles->fonts.empty());
        EXPECT_TRUE(styles->toleranceFormats.empty());
    }
}

TEST_P(V4StyleTablesTest, TheLongestCandidateIsReadAndACandidateWithoutTheBlockStopsTheLoad)
{
    V4TestStyleTables one;
    one.fonts = {V4TestFont{}};
    one.fonts[0].name = "ONE";
    V4TestStyleTables two = one;
    two.fonts.push_back(V4TestFont{});
    two.fonts[0].name = "TWO";
    // Has the same number of fonts as the element before it, so the two candidates are equally
    // long. The expected name TWO shows that the first of them wins, while the shorter ONE loses
    // although it comes earlier.
    V4TestStyleTables twoAgain = two;
    twoAgain.fonts[0].name = "LATER";
    ASSERT_EQ(Load({Plain(), V4StyleElement(one, Little()), V4StyleElement(two, Little()),
                    V4StyleElement(twoAgain, Little())}),
              1);
    ASSERT_NE(g5r_v4_style_tables(), nullptr);
    EXPECT_EQ(g5r_v4_style_tables()->fonts[0].name, "TWO");

    // Four empty tables read fine.
    g5r_v5_state().reset();
    ASSERT_EQ(Load(V4TestStyleTables{}), 1);
    ASSERT_NE(g5r_v4_style_tables(), nullptr);
    EXPECT_TRUE(g5r_v4_style_tables()->fonts.empty());

    // A candidate without block 282: 1003, the directory whole, no tables.
    g5r_v5_state().reset();
    V4TestElement bare = Plain();
    // 0x8f00 does not fit a signed 16-bit value as it stands; the cast keeps its bits and gives
    // -28928.
    bare.entity.kind = static_cast<std::int16_t>(0x8f00);
    // The first candidate is complete, but the bare one after it ends the search for tables, so
    // its tables are not offered either. The directory still holds all three elements.
    EXPECT_EQ(Load({V4StyleElement(one, Little()), bare, Plain()}), 1003);
    EXPECT_EQ(g5r_v4_style_tables(), nullptr);
    EXPECT_EQ(g5r_v4_state().directory.entries.size(), 3u);
    // A second call finds the directory already loaded and returns 1, so the 1003 is seen only by
    // the call that did the loading.
    EXPECT_EQ(g5r_v4_load_directory(), 1);

    // No candidate at all: no tables, and nothing to say.
    g5r_v5_state().reset();
    // The diagnostics must be dropped here as well, because the check below expects none at all
    // and the previous load may have left some.
    kit_reading_context_delete();
    EXPECT_EQ(Load({Plain()}), 1);
    EXPECT_EQ(g5r_v4_style_tables(), nullptr);
    EXPECT_EQ(kit_reading_diagnostics().Count(), 0u);

    // Freeing the V4 data drops the tables.
    g5r_v5_state().reset();
    ASSERT_EQ(Load(one), 1);
    ASSERT_NE(g5r_v4_style_tables(), nullptr);
    g5r_v4_free();
    // Looks at the stored pointer in the state, so the check shows what g5r_v4_free left behind
    // without going through the accessor.
    EXPECT_EQ(g5r_v4_state().directory.styleTables, nullptr);
}

TEST(V4FontWidthRatio, WholeCodesCaseSensitive)
{
    EXPECT_EQ(g5r_v4_font_width_ratio("GOTH"), 20.0 / 21.0);
    EXPECT_EQ(g5r_v4_font_width_ratio("DGT7"), 0.5);
    EXPECT_EQ(g5r_v4_font_width_ratio("ISO5"), 0.88);
    EXPECT_EQ(g5r_v4_font_width_ratio("ISOW"), 0.9677428571428571);
    EXPECT_EQ(g5r_v4_font_width_ratio("SF03"), 11.0 / 15.0);
    // Codes that match no narrower ratio give 1.0, which leaves the width equal to the size. ROM
    // and ROM22 show that neither a shorter nor a longer form of ROM2 matches, and iso1 that lower
    // case does not.
    for (const char* code : {"LINE", "DSES", "DSIS", "ROM", "ROM22", "iso1", ""})
        EXPECT_EQ(g5r_v4_font_width_ratio(code), 1.0) << code;
}

// The prefix is left empty, so the byte order is the only addition to the test names and a failure
// shows at once which order broke.
INSTANTIATE_TEST_SUITE_P(, V4StyleTablesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "LittleEndian" : "BigEndian";
                         });

}  // namespace
