// The texts a decoded V4 element gives the value formatter: its text lines
// as the texts typed with the dimension (the radius and diameter symbols
// are prefixes), and its value formats' unit levels with their marks.
// Elements are built in memory the way the block readers fill them from
// real files.

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "kit/dim_builder/g5r_dim_v4_fields.h"
#include "kit/text/g5r_dim_value_formatter.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v4data/g5r_v4_element.h"
#include "kit/v4data/g5r_v4_style_tables.h"

namespace {

using Tree = Kit_GrDimTextTree;

// The leaf texts of a tree, pre-order, joined by '|'.
std::string Leaves(const Tree* tree)
{
    std::string out;
    if (tree == nullptr) return out;
    std::vector<const Tree*> stack{tree};
    while (!stack.empty()) {
        const Tree* node = stack.back();
        stack.pop_back();
        if (node->GetNumChildren() == 0) {
            if (!out.empty()) out += "|";
            out += node->value.text.Utf8();
            continue;
        }
        for (int i = node->GetNumChildren() - 1; i >= 0; --i) {
            if (node->GetChild(i) != nullptr) stack.push_back(node->GetChild(i));
        }
    }
    return out;
}

g5r_V4ValueSection Section(double size, const std::string& mark)
{
    g5r_V4ValueSection s;
    s.number1 = size;
    s.text = mark;
    return s;
}

// Style tables with two fonts (0 a plain page, 1 the "DSFT" page) and the
// value formats of a drawing standard as stored: millimetres, degrees in
// three levels, feet and inches.
std::shared_ptr<g5r_V4StyleTables> Tables()
{
    auto tables = std::make_shared<g5r_V4StyleTables>();
    tables->fonts.resize(2);
    tables->fonts[0].code = "49YB3DFD";
    tables->fonts[1].code = "DSFT";
    g5r_V4ValueFormat mm;
    mm.name = "NUM.DIMM";
    mm.codeA = 1;
    mm.codeB = 1;
    mm.factor = 1.0;
    mm.sectionCount = 1;
    mm.sections[0] = Section(1.0, "");
    g5r_V4ValueFormat dms;
    dms.name = "NUM.ADMS";
    dms.codeA = 2;
    dms.codeB = 4;
    dms.factor = 1.0;
    dms.sectionCount = 3;
    dms.sections[0] = Section(1.0 / 3600.0, "\"");
    dms.sections[1] = Section(1.0 / 60.0, "'");
    dms.sections[2] = Section(1.0, "\xB0");  // the degree sign as one byte
    g5r_V4ValueFormat feet;
    feet.name = "FEET-INC";
    feet.codeA = 1;
    feet.codeB = 2;
    feet.factor = 1.0;
    feet.sectionCount = 2;
    feet.sections[0] = Section(1.0, "\"");
    feet.sections[1] = Section(12.0, "'");
    tables->valueFormats = {mm, dms, feet};
    return tables;
}

class V4Texts : public testing::Test {
protected:
    void SetUp() override
    {
        g5r_text_state().reset();
        element.presentable = true;
        element.kind = 1;
        element.styleTables = Tables();
    }
    void TearDown() override { g5r_text_state().reset(); }

    void Value(double value, int format)
    {
        g5r_V4DimValue v;
        v.value = value;
        v.value2 = 0.01;
        v.height = 3.5;
        v.formatIndex = format;
        element.values = {v};
    }

    void Line(const Kit_string& text, int font, int code)
    {
        g5r_V4TextLine line;
        line.text = text;
        line.fontIndex = font;
        line.height = 3.5;
        line.lineCode = code;
        element.textLines.push_back(line);
    }

    // The leaves of the texts the formatter composes from the element.
    std::string Built(bool lengthsAsStored = true)
    {
        fields = g5r_dim_v4_fields_of(element, lengthsAsStored);
        g5r_DimValueFormatter formatter;
        formatter.BuildTexts(fields);
        return Leaves(formatter.root);
    }

    g5r_V4Element element;
    g5r_DimV4Fields fields;
};

}  // namespace

TEST_F(V4Texts, TextLinesArePrefixesOfTheValue)
{
    element.kind = 5;
    Value(50.0, 0);
    Line(Kit_string(u"\u2300"), 0, 0);
    EXPECT_EQ(Built(), "50|\u2300");
    ASSERT_EQ(fields.texts.size(), 1u);
    EXPECT_EQ(fields.texts[0].placementCode, 0);
    EXPECT_EQ(fields.texts[0].height, 3.5);

    element.kind = 4;
    element.textLines.clear();
    Line(Kit_string("R"), 0, 0);
    EXPECT_EQ(Built(), "50|R");

    // Without text lines the value stands alone.
    element.textLines.clear();
    EXPECT_EQ(Built(), "50");
}

TEST_F(V4Texts, DiameterByteOfTheDsftPage)
{
    element.kind = 5;
    Value(8.0, 0);
    // The block reader keeps a byte that is not UTF-8 as one character.
    Line(Kit_string(u"\u00F5"), 1, 0);
    EXPECT_EQ(Built(), "8|\u2300");
    // The same byte on another page is no symbol of ours.
    element.textLines.clear();
    Line(Kit_string(u"\u00F5"), 0, 0);
    EXPECT_NE(Built(), "8|\u2300");
    // A font index outside the table leaves the text as it is.
    element.textLines.clear();
    Line(Kit_string("M"), 7, 0);
    EXPECT_EQ(Built(), "8|M");
}

TEST_F(V4Texts, UnitLevelsOfTheValueFormats)
{
    const g5r_DimV4Fields f = g5r_dim_v4_fields_of(element, false);
    ASSERT_TRUE(f.settings);
    ASSERT_EQ(f.settings->formats.size(), 3u);
    const g5r_DimNumberFormat& dms = f.settings->formats[1];
    EXPECT_EQ(dms.unitKind, 2);
    EXPECT_EQ(dms.unitCode, 4);
    ASSERT_EQ(dms.levelCount, 3);
    EXPECT_DOUBLE_EQ(dms.levels[0].factor, 1.0 / 3600.0);
    EXPECT_DOUBLE_EQ(dms.levels[2].factor, 1.0);
    EXPECT_EQ(dms.levels[0].symbol, Kit_string("\""));
    EXPECT_EQ(dms.levels[2].symbol, Kit_string(u"\u00B0"));
    const g5r_DimNumberFormat& feet = f.settings->formats[2];
    EXPECT_EQ(feet.unitKind, 1);
    EXPECT_EQ(feet.unitCode, 2);
    ASSERT_EQ(feet.levelCount, 2);
    EXPECT_EQ(feet.levels[1].factor, 12.0);
}

TEST_F(V4Texts, AngleShowsTheDegreeSignNotTheSecondsMark)
{
    element.kind = 3;
    struct Case {
        double degrees;
        const char* leaves;
    };
    const Case cases[] = {
        {180.0, "180|\u00B0"},
        {12.0, "12|\u00B0"},
        {10.5, "10|\u00B0|30|'"},
    };
    for (const Case& c : cases) {
        Value(c.degrees * std::numbers::pi / 180.0, 1);
        EXPECT_EQ(Built(), c.leaves) << c.degrees;
    }
}

TEST_F(V4Texts, InchFormatOfLengthsKeptInModelUnits)
{
    Value(76.2, 2);
    // Kept as stored: millimetres, without the inch mark.
    EXPECT_EQ(Built(true), "76.2");
    // Converted: three inches, the zero feet hidden.
    EXPECT_EQ(Built(false), "3|\"");
    Value(330.2, 2);
    EXPECT_EQ(Built(false), "1|'|1|\"");
}
