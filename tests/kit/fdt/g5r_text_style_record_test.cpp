// The text style record and its conversions to and from the style of an
// annotation text.

#include <gtest/gtest.h>

#include <cstdint>

#include "kit/annotations/kit_text_style.h"
#include "kit/fdt/g5r_text_style_record.h"

// Checks the values a new record starts with, then builds records from a filled Kit_TextStyle and
// converts them back. Font style and attributes are bit sets in the style but separate flags in
// the record, so the round trip has to split and rejoin them. Sizes, spacing, slant and ratio pass
// through unchanged, while justification, script scales and the fixed-ratio flag come from the
// constructor's other arguments.
TEST(TextStyleRecord, NewRecordDefaults)
{
    const g5r_TextStyleRecord r;
    EXPECT_TRUE(r.fontName.IsNull());
    EXPECT_EQ(r.charHeight, 0.0);
    EXPECT_EQ(r.anchorMode, 3);
    EXPECT_EQ(r.textMode, 0);
    EXPECT_EQ(r.widthRatio, 1.0);
    // Both script flags start set, unlike a record made from a style without script bits, where
    // they are 0.
    EXPECT_EQ(r.subscript, 1);
    EXPECT_EQ(r.superscript, 1);
    EXPECT_EQ(r.subscriptScale, 1.0);
    EXPECT_EQ(r.superscriptScale, 1.0);
    EXPECT_EQ(r.justification, 0);
    EXPECT_TRUE(r.colour.IsUnset());
}

TEST(TextStyleRecord, FromStyleAndBack)
{
    // In fontStyle, 1 is bold and 2 is italic, so 3 sets both. In attributes, 16 is subscript and
    // 8 is superscript.
    struct Case {
        int fontStyle;
        int attributes;
        std::uint8_t bold, italic, sub, super;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 0}, {2, 0, 0, 1, 0, 0},
        {3, 0, 1, 1, 0, 0}, {0, 16, 0, 0, 1, 0}, {0, 8, 0, 0, 0, 1},
        {0, 24 | 1, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // The trace adds the row's two inputs to any failure message, since all rows share the
        // same checks.
        SCOPED_TRACE(testing::Message() << c.fontStyle << "/" << c.attributes);
        Kit_TextStyle style;
        style.GetFont().Name() = "ROM1";
        style.FontStyle() = c.fontStyle;
        style.Attributes() = c.attributes;
        style.CharHeight() = 5.0;
        style.CharSpacing() = 0.1;
        style.CharWidth() = 3.0;
        style.LineSpacing() = 2.0;
        style.Slant() = 0.25;
        style.Ratio() = 0.8;
        // The constructor takes this flag by address, which lets a caller pass null for it, so the
        // value needs a variable.
        const std::uint8_t fixed = 1;
        const g5r_TextStyleRecord r(style, 3, 0.604, 0.7, &fixed);
        EXPECT_EQ(r.fontName, Kit_string("ROM1"));
        EXPECT_EQ(r.bold, c.bold);
        EXPECT_EQ(r.italic, c.italic);
        EXPECT_EQ(r.subscript, c.sub);
        EXPECT_EQ(r.superscript, c.super);
        // A scale is taken only with its bit; otherwise it stays 1.
        EXPECT_EQ(r.subscriptScale, c.sub ? 0.604 : 1.0);
        EXPECT_EQ(r.superscriptScale, c.super ? 0.7 : 1.0);
        EXPECT_EQ(r.fixedRatio, 1);
        EXPECT_EQ(r.justification, 3);
        EXPECT_EQ(r.charHeight, 5.0);
        EXPECT_EQ(r.charSpacing, 0.1);
        EXPECT_EQ(r.charWidth, 3.0);
        EXPECT_EQ(r.lineSpacing, 2.0);
        EXPECT_EQ(r.slant, 0.25);
        EXPECT_EQ(r.widthRatio, 0.8);
        EXPECT_TRUE(r.colour.IsUnset());
        // The anchor mode keeps the value of a new record.
        EXPECT_EQ(r.anchorMode, 3);

        Kit_TextStyle back = r.ToKitTextStyle();
        // Rejoining the flags must give the original number, for example bold 1 and italic 1 give
        // 3.
        EXPECT_EQ(back.FontStyle(), c.fontStyle);
        // Only the two script bits come back.
        EXPECT_EQ(back.Attributes(), c.attributes & 24);
        EXPECT_EQ(back.GetFont().Name(), Kit_string("ROM1"));
        EXPECT_EQ(back.GetCharHeight(), 5.0);
        EXPECT_EQ(back.GetCharWidth(), 3.0);
        EXPECT_EQ(back.GetSlant(), 0.25);
        EXPECT_EQ(back.GetRatio(), 0.8);
        EXPECT_EQ(back.GetLineSpacing(), 2.0);
        EXPECT_EQ(back.GetCharSpacing(), 0.1);
    }
    // A null fixed-ratio byte reads 0.
    EXPECT_EQ(g5r_TextStyleRecord(Kit_TextStyle(), 1, 1.0, 1.0, nullptr).fixedRatio, 0);
    // A new record's script flags are both set: both bits come out.
    Kit_TextStyle both = g5r_TextStyleRecord().ToKitTextStyle();
    // Subscript 16 plus superscript 8 makes 24.
    EXPECT_EQ(both.Attributes(), 24);
}
