// Geometrical tolerances of both presentation forms: rows grouped into
// containers by characteristic, value and datum compartments, compartment
// strings cut by their counts, symbol cells by standard, texts above and
// below, and the attributes each form needs.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "kit/fdt/g5r_text_style_record.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/fdt_builders/g5r_fdt_gdt_frame.h"
#include "kit/text/g5r_stroke_fonts.h"
#include "kit/text/g5r_text_placement.h"
#include "tests/kit/fdt_builders/fdt_builder_fixture.h"

using namespace rivu_test;

namespace {

// Builds the linked form of a tolerance: a DrwGDT object points to row objects, each row to one
// value object and to its datum references. The helpers nest in that order, and the objects they
// make are added to the fixture's m_store, so the links refer to objects held there.
class DrwGdtBuilder : public FdtBuilderTest {
protected:
    // Several strings become several values of one attribute. Type and modifier 0 give the bare
    // text; ValueTextPiecesAndMargins sets both to 1 to get a sign before it and a character after
    // it.
    g5r_SpecObject& ValueObject(const std::vector<std::string>& values, int type = 0,
                                int modifier = 0)
    {
        g5r_SpecObject& value = m_store.Add();
        std::vector<g5r_SpecValue> strings;
        for (const std::string& v : values) strings.push_back(SpecText(v));
        AddAttributeValues(value, "DrwGDTValue", std::move(strings));
        AddAttribute(value, "DrwGDTValueType", SpecInt(type));
        AddAttribute(value, "DrwGDTModifier", SpecInt(modifier));
        return value;
    }
    // The label is not stored on the reference itself but reached through a link to a subtext
    // object. An empty label is legal input and makes no datum block.
    g5r_SpecObject& Reference(const std::string& label, int modifier = 0)
    {
        g5r_SpecObject& reference = m_store.Add();
        AddAttribute(reference, "DrwGDTDatum", SpecLink(Subtext(label)));
        AddAttribute(reference, "DrwGDTModifier", SpecInt(modifier));
        return reference;
    }
    // With no references the "DrwGDTReference" attribute is still added, holding no values.
    // Leaving it out would make the row fail with -1003, as RowCodesAndMissingAttributes shows.
    g5r_SpecObject& Row(int code, const std::string& value,
                        const std::vector<std::string>& references = {})
    {
        g5r_SpecObject& row = m_store.Add();
        AddAttribute(row, "DrwGDTToleranceType", SpecInt(code));
        AddAttribute(row, "DrwGDTTolerance", SpecLink(ValueObject({value})));
        std::vector<g5r_SpecValue> links;
        for (const std::string& r : references) links.push_back(SpecLink(Reference(r)));
        AddAttributeValues(row, "DrwGDTReference", std::move(links));
        return row;
    }
    // Row order is kept, and it matters: rows are grouped into containers by their sequence, not
    // sorted by code. An empty list leaves the row attribute present but without values, which the
    // builder refuses.
    g5r_SpecObject& Gdt(const std::vector<g5r_SpecObject*>& rows)
    {
        g5r_SpecObject& gdt = Classed("DrwGDT");
        AddAttribute(gdt, "TextStyle", SpecLink(Style(5.0)));
        std::vector<g5r_SpecValue> links;
        for (g5r_SpecObject* row : rows) links.push_back(SpecLink(*row));
        AddAttributeValues(gdt, "DrwGDTRow", std::move(links));
        return gdt;
    }
    // For tests that call the value, reference and row builders directly. Its height of 5 matches
    // the Style(5.0) used in Gdt, so expected sizes in both kinds of test are multiples of the
    // same number.
    g5r_TextStyleRecord RowStyle() const
    {
        g5r_TextStyleRecord style;
        style.fontName = Kit_string("ROM1");
        style.charHeight = 5.0;
        return style;
    }
};

TEST_F(DrwGdtBuilder, RowsOfOneCharacteristicShareAContainer)
{
    // Codes 10, 10, 8 make two containers: the first holds both rows of code 10, the second the
    // single row of code 8.
    g5r_SpecObject& gdt =
        Gdt({&Row(10, "0.1", {"A"}), &Row(10, "0.2", {"B"}), &Row(8, "0.05", {"A"})});
    Kit_SmartPtr<Kit_GeometricalTolerance> tolerance;
    ASSERT_EQ(g5r_fdt_build_drw_gdt(&gdt, tolerance).code(), 0);
    ASSERT_EQ(tolerance->GetNumContainers(), 2);
    EXPECT_EQ(tolerance->GetContainer(0)->GetType(), 10);
    EXPECT_EQ(tolerance->GetContainer(0)->GetNumToleranceSpecifications(), 2);
    EXPECT_EQ(tolerance->GetContainer(1)->GetType(), 8);
    // The second container stands directly under the first, left-aligned.
    Kit_OrientedBox first;
    Kit_OrientedBox second;
    // Box corners are addressed by anchor number. As the checks use them, 0 is top left, 4 the
    // centre, 6 bottom left and 8 bottom right, so point 6 of one box meeting point 0 of the next
    // means stacked and left-aligned.
    ASSERT_EQ(tolerance->GetContainer(0)->GetBox(0, first), 0);
    ASSERT_EQ(tolerance->GetContainer(1)->GetBox(0, second), 0);
    EXPECT_NEAR(first.GetAnchorPoint(6).x, second.GetAnchorPoint(0).x, kBuilderTol);
    EXPECT_NEAR(first.GetAnchorPoint(6).y, second.GetAnchorPoint(0).y, kBuilderTol);
    // Rows of a container stand one under the other.
    const auto row0 = tolerance->GetContainer(0)->GetToleranceSpecification(0)->GetTextInnerBox();
    const auto row1 = tolerance->GetContainer(0)->GetToleranceSpecification(1)->GetTextInnerBox();
    EXPECT_NEAR(row0.GetAnchorPoint(6).y, row1.GetAnchorPoint(0).y, kBuilderTol);
    // The symbol cell is one row height wide, its symbol H square.
    const Kit_OrientedBox cell = tolerance->GetContainer(0)->GetInnerBox();
    // The inner box is the larger of the two: it takes in the margins, while the outer box
    // encloses the symbol alone. At height 5 the symbol is 5 wide inside a cell as wide as the row
    // is high.
    EXPECT_NEAR(cell.GetWidth(), row0.GetHeight(), kBuilderTol);
    EXPECT_NEAR(tolerance->GetContainer(0)->GetOuterBox().GetWidth(), 5.0, kBuilderTol);
}

// Code 0 marks a row without a characteristic of its own. It opens a new group that takes its code
// from the next coded row, so 10, 0, 10 gives one row of 10 and then two, not a single group of
// three.
TEST_F(DrwGdtBuilder, GroupingOfCharacteristicCodes)
{
    struct Case {
        std::vector<int> codes;
        std::vector<std::pair<int, int>> groups;  // code, rows
    };
    // In 0, 0, 7 both uncoded rows wait for the 7 and share its group of three. A lone 0 has no
    // later code to take and stays a group of code 0, and no rows give no groups.
    const std::vector<Case> cases = {
        {{10, 10, 8}, {{10, 2}, {8, 1}}},
        {{10, 0, 10}, {{10, 1}, {10, 2}}},
        {{0, 0, 7}, {{7, 3}}},
        {{0}, {{0, 1}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<g5r_fdt_gdt::Row> rows;
        // Null specifications are enough here, since the checks read just the code and the number
        // of rows in each group.
        for (int code : c.codes) rows.emplace_back(code, Kit_SmartPtr<Kit_ToleranceSpecification>());
        const std::vector<g5r_fdt_gdt::Group> groups = g5r_fdt_gdt::GroupRows(rows);
        ASSERT_EQ(groups.size(), c.groups.size());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i].code, c.groups[i].first);
            EXPECT_EQ(static_cast<int>(groups[i].rows.size()), c.groups[i].second);
        }
    }
}

TEST_F(DrwGdtBuilder, ValueTextPiecesAndMargins)
{
    const g5r_TextStyleRecord style = RowStyle();
    g5r_TextBlockPlacement placement;
    Kit_AnnotationText plain;
    ASSERT_EQ(g5r_fdt_build_gdt_value_text(&ValueObject({"0.1"}), style, placement, plain), 0);
    EXPECT_EQ(plain.GetString(), Kit_string("0.1"));
    // The margins add one character height to the width, 5 in total, and the box is two character
    // heights high, 10.
    EXPECT_NEAR(plain.GetInnerBox().GetWidth() - plain.GetOuterBox().GetWidth(), 5.0, kBuilderTol);
    EXPECT_NEAR(plain.GetInnerBox().GetHeight(), 10.0, kBuilderTol);

    Kit_AnnotationText full;
    // Type 1 puts the diameter sign U+2300 in front and modifier 1 adds one character behind, so
    // "0.1" grows from 3 to 5 characters. The margins then total 4.5 instead of 5.
    ASSERT_EQ(g5r_fdt_build_gdt_value_text(&ValueObject({"0.1"}, 1, 1), style, placement, full), 0);
    const Kit_string s = full.GetString();
    ASSERT_EQ(s.len(), 5);
    EXPECT_EQ(s.at(0), u'\u2300');
    EXPECT_EQ(s.Substring(1, 3), Kit_string("0.1"));
    // Checks that a modifier character is present without fixing which one it is.
    EXPECT_NE(s.at(4), 0);
    EXPECT_NEAR(full.GetInnerBox().GetWidth() - full.GetOuterBox().GetWidth(), 4.5, kBuilderTol);

    // Drops one attribute per pass. The two that remain hold plain zeros, even where text is
    // expected, so the failure has to come from the absence and not from a complete, well-formed
    // value.
    for (const char* missing : {"DrwGDTValue", "DrwGDTValueType", "DrwGDTModifier"}) {
        g5r_SpecObject& value = m_store.Add();
        for (const char* name : {"DrwGDTValue", "DrwGDTValueType", "DrwGDTModifier"})
            if (std::string(name) != missing) AddAttribute(value, name, SpecInt(0));
        Kit_AnnotationText text;
        EXPECT_EQ(g5r_fdt_build_gdt_value_text(&value, style, placement, text), -1003) << missing;
    }
}

TEST_F(DrwGdtBuilder, ReferenceBlocksSplitAtDashesAndFollowTheValue)
{
    const g5r_TextStyleRecord style = RowStyle();
    g5r_TextBlockPlacement placement;
    Kit_SmartPtr<Kit_ReferenceBlock> block;
    // A dash joins datums within one compartment: "A-B" is one block with two labels, not two
    // blocks.
    ASSERT_EQ(g5r_fdt_build_gdt_reference_block(&Reference("A-B"), style, placement, block), 0);
    ASSERT_TRUE(block);
    ASSERT_EQ(block->GetNumDatumLabels(), 2);
    EXPECT_EQ(block->GetDatumLabel(0), Kit_string("A"));
    EXPECT_EQ(block->GetDatumLabel(1), Kit_string("B"));

    // The pointer still holds the "A-B" block from the call above. An empty label returns 0 yet
    // clears it, so a caller has to test the pointer as well as the status.
    ASSERT_EQ(g5r_fdt_build_gdt_reference_block(&Reference(""), style, placement, block), 0);
    EXPECT_FALSE(block);

    // -5 is neither a code the row can yield here nor the fallback 0, so a builder that failed to
    // write the code would be noticed.
    int code = -5;
    Kit_SmartPtr<Kit_ToleranceSpecification> row;
    // The empty middle reference adds no block, so block numbers do not follow reference numbers:
    // "B" is the third reference but block 1, and it starts where the block of "A" ends, without a
    // gap.
    ASSERT_EQ(g5r_fdt_build_gdt_row(&Row(10, "0.1", {"A", "", "B"}), style, placement, code, row), 0);
    EXPECT_EQ(code, 10);
    ASSERT_EQ(row->GetNumReferenceBlocks(), 2);
    const Kit_pnt valueEnd = row->GetTextInnerBox().GetAnchorPoint(8);
    const Kit_pnt firstStart = row->GetReferenceBlock(0)->GetInnerBox().GetAnchorPoint(6);
    EXPECT_NEAR(valueEnd.x, firstStart.x, kBuilderTol);
    EXPECT_NEAR(valueEnd.y, firstStart.y, kBuilderTol);
    const Kit_pnt firstEnd = row->GetReferenceBlock(0)->GetInnerBox().GetAnchorPoint(8);
    const Kit_pnt secondStart = row->GetReferenceBlock(1)->GetInnerBox().GetAnchorPoint(6);
    EXPECT_NEAR(firstEnd.x, secondStart.x, kBuilderTol);
}

TEST_F(DrwGdtBuilder, RowCodesAndMissingAttributes)
{
    const g5r_TextStyleRecord style = RowStyle();
    g5r_TextBlockPlacement placement;
    struct Case {
        g5r_SpecValue type;
        int code;
    };
    std::vector<Case> cases;
    // 14 is kept, while 15, -2 and the real number 10.0 become 0. A bad code is not an error: the
    // row is still built and grouping then treats it as uncoded.
    cases.push_back({SpecInt(14), 14});
    cases.push_back({SpecInt(15), 0});
    cases.push_back({SpecInt(-2), 0});
    cases.push_back({SpecReal(10.0), 0});
    // The loop variable is not const because the type value is moved into the row. After that,
    // c.code is the part of the case still used.
    for (Case& c : cases) {
        g5r_SpecObject& row = m_store.Add();
        AddAttribute(row, "DrwGDTToleranceType", std::move(c.type));
        AddAttribute(row, "DrwGDTTolerance", SpecLink(ValueObject({"1"})));
        // Present but without values: this satisfies the need for the attribute and yields a row
        // with no reference frame.
        AddAttribute(row, "DrwGDTReference");
        int code = -5;
        Kit_SmartPtr<Kit_ToleranceSpecification> built;
        ASSERT_EQ(g5r_fdt_build_gdt_row(&row, style, placement, code, built), 0);
        EXPECT_EQ(code, c.code);
        EXPECT_FALSE(built->GetReferenceFrame());
    }
    // Each pass leaves out one of the three attributes, and each absence alone is enough for
    // -1003, in contrast to the wrong values above, which are tolerated.
    for (int drop = 0; drop < 3; ++drop) {
        g5r_SpecObject& row = m_store.Add();
        if (drop != 0) AddAttribute(row, "DrwGDTToleranceType", SpecInt(1));
        if (drop != 1) AddAttribute(row, "DrwGDTTolerance", SpecLink(ValueObject({"1"})));
        if (drop != 2) AddAttribute(row, "DrwGDTReference");
        int code = 0;
        Kit_SmartPtr<Kit_ToleranceSpecification> built;
        EXPECT_EQ(g5r_fdt_build_gdt_row(&row, style, placement, code, built), -1003) << drop;
    }
}

TEST_F(DrwGdtBuilder, FrameFailuresAndSkippedRows)
{
    // Three ways to fail as a whole: no row attribute, a row attribute without values, and no
    // style attribute. The shared pointer starts null and has to stay null through all three.
    g5r_SpecObject& noRows = Classed("DrwGDT");
    AddAttribute(noRows, "TextStyle", SpecLink(Style(5.0)));
    g5r_SpecObject& emptyRows = Gdt({});
    g5r_SpecObject& noStyle = Classed("DrwGDT");
    AddAttribute(noStyle, "DrwGDTRow", SpecLink(Row(1, "1")));
    Kit_SmartPtr<Kit_GeometricalTolerance> tolerance;
    EXPECT_EQ(g5r_fdt_build_drw_gdt(&noRows, tolerance).code(), -1);
    EXPECT_EQ(g5r_fdt_build_drw_gdt(&emptyRows, tolerance).code(), -1);
    EXPECT_EQ(g5r_fdt_build_drw_gdt(&noStyle, tolerance).code(), -1);
    EXPECT_FALSE(tolerance);

    // A style that is no link keeps the defaults; broken rows drop out.
    g5r_SpecObject& broken = m_store.Add();
    g5r_SpecObject& gdt = Classed("DrwGDT");
    AddAttribute(gdt, "TextStyle", SpecInt(3));
    AddAttribute(gdt, "DrwGDTRow", SpecLink(broken), SpecInt(2));
    // The row list here has values, unlike emptyRows, so the build succeeds although neither of
    // them gives a row. A result of 0 therefore does not promise that there is a container.
    ASSERT_EQ(g5r_fdt_build_drw_gdt(&gdt, tolerance).code(), 0);
    EXPECT_EQ(tolerance->GetNumContainers(), 0);
}

TEST_F(DrwGdtBuilder, ClassNameDecidesTheForm)
{
    Kit_SmartPtr<Kit_GeometricalTolerance> tolerance;
    EXPECT_EQ(g5r_fdt_gdt_class_name(nullptr, tolerance).code(), -1);
    // The name has to match exactly, including case and trailing blanks. These objects carry the
    // attributes a DrwGDT needs, so a looser match to that form would build a tolerance and show
    // up here.
    for (const char* name : {"DrwGDT ", "drwgdt", "DftGDTx", ""}) {
        g5r_SpecObject& other = Classed(name);
        AddAttribute(other, "TextStyle", SpecLink(Style(5.0)));
        AddAttribute(other, "DrwGDTRow", SpecLink(Row(1, "1")));
        EXPECT_EQ(g5r_fdt_gdt_class_name(&other, tolerance).code(), -1) << name;
    }
    EXPECT_EQ(g5r_fdt_gdt_class_name(&Gdt({&Row(1, "1")}), tolerance).code(), 0);
    EXPECT_EQ(tolerance->GetNumContainers(), 1);
}

// Builds the flat form: no row objects, but one list of strings for the whole frame, with a count
// and a characteristic code per row. The builder cuts the list by the counts, so a wrong count
// shifts the texts of later rows.
class DftGdtBuilder : public FdtBuilderTest {
protected:
    // Entry i of boxes and entry i of types describe the same row. Strings are wrapped as rich
    // text, unlike the plain text given to the linked form.
    g5r_SpecObject& Gdt(const std::vector<std::string>& strings, const std::vector<int>& boxes,
                        const std::vector<int>& types)
    {
        g5r_SpecObject& gdt = Classed("DftGDT");
        std::vector<g5r_SpecValue> s;
        for (const std::string& text : strings) s.push_back(SpecText(Rtf(text)));
        AddAttributeValues(gdt, "StringList", std::move(s));
        std::vector<g5r_SpecValue> b;
        for (int n : boxes) b.push_back(SpecInt(n));
        AddAttributeValues(gdt, "BoxNumber", std::move(b));
        std::vector<g5r_SpecValue> t;
        for (int n : types) t.push_back(SpecInt(n));
        AddAttributeValues(gdt, "ToleranceType", std::move(t));
        return gdt;
    }
};

TEST_F(DftGdtBuilder, CompartmentCountsCutTheStringList)
{
    // Count 2 gives row 0 the strings "0.1" and "A-B", the first as its value and the second as a
    // datum compartment. Count 1 leaves "0.2" for row 1, which has no references.
    g5r_SpecObject& gdt = Gdt({"0.1", "A-B", "0.2"}, {2, 1}, {10, 8});
    Kit_SmartPtr<Kit_GeometricalTolerance> tolerance;
    ASSERT_EQ(g5r_fdt_build_dft_gdt(&gdt, tolerance).code(), 0);
    ASSERT_EQ(tolerance->GetNumContainers(), 2);
    const auto row0 = tolerance->GetContainer(0)->GetToleranceSpecification(0);
    const auto row1 = tolerance->GetContainer(1)->GetToleranceSpecification(0);
    EXPECT_EQ(row0->GetText().GetString(), Kit_string("0.1"));
    ASSERT_EQ(row0->GetNumReferenceBlocks(), 1);
    EXPECT_EQ(row0->GetReferenceBlock(0)->GetNumDatumLabels(), 2);
    EXPECT_EQ(row1->GetText().GetString(), Kit_string("0.2"));
    EXPECT_EQ(row1->GetNumReferenceBlocks(), 0);
    EXPECT_NEAR(row0->GetTextInnerBox().GetHeight(), 7.0, kBuilderTol);
}

TEST_F(DftGdtBuilder, EmptyCompartmentKeepsACodedRowOnly)
{
    // A count of 0 with a real code still makes a container, whose row has empty text and a text
    // box of zero width.
    g5r_SpecObject& coded = Gdt({}, {0}, {10});
    Kit_SmartPtr<Kit_GeometricalTolerance> tolerance;
    ASSERT_EQ(g5r_fdt_build_dft_gdt(&coded, tolerance).code(), 0);
    ASSERT_EQ(tolerance->GetNumContainers(), 1);
    const auto row = tolerance->GetContainer(0)->GetToleranceSpecification(0);
    EXPECT_EQ(row->GetText().GetString().len(), 0);
    EXPECT_NEAR(row->GetTextInnerBox().GetWidth(), 0.0, kBuilderTol);

    // The first row has neither strings nor a code and makes no container of its own. The one
    // container comes from the second row, with code 3.
    g5r_SpecObject& uncoded = Gdt({"0.1"}, {0, 1}, {0, 3});
    ASSERT_EQ(g5r_fdt_build_dft_gdt(&uncoded, tolerance).code(), 0);
    ASSERT_EQ(tolerance->GetNumContainers(), 1);
    EXPECT_EQ(tolerance->GetContainer(0)->GetType(), 3);
}

TEST_F(DftGdtBuilder, EmptyCompartmentTemplateStaysInItsBuffer)
{
    Kit_TextStyle style;
    style.GetFont().Name() = Kit_string("SSS1");
    style.SetCharHeight(2.5);
    // The height is written in thousandths, so 2.5 becomes 2500 after \fs.
    EXPECT_EQ(g5r_fdt_empty_compartment(style),
              Kit_string("{{\\fonttbl{\\f1 SSS1;}}{\\colortbl\\red0\\green0\\blue0;}"
                         "{\\ql\\fs2500\\f1\\cf2\\expnd20000 }}"));
    // The result is held to 99 characters. The font name stands before the height in the template,
    // so finding the height in the result shows that the overlong name was shortened instead of
    // pushing the rest out.
    style.GetFont().Name() = Kit_string(std::string(300, 'F').c_str());
    const Kit_string cut = g5r_fdt_empty_compartment(style);
    EXPECT_EQ(cut.len(), 99);
    EXPECT_GE(cut.find(Kit_string("\\fs2500")), 0);
}

TEST_F(DftGdtBuilder, SymbolCellBySymbolFont)
{
    Kit_OrientedBox rows;
    rows.Set(Kit_pnt(10.0, 0.0, 0.0), 30.0, 7.0, Kit_vec(1.0, 0.0, 0.0), Kit_vec(0.0, 0.0, 1.0));
    for (const char* standard : {"ISO", "iso", "Jis"}) {
        Kit_OrientedBox symbol;
        // The cell argument works both ways: it enters as the box of the rows and leaves as the
        // symbol cell to their left. Each pass needs a fresh copy, or the next would start from
        // the moved box.
        Kit_OrientedBox cell = rows;
        g5r_fdt_build_gdt_symbol_cell(3.5, 10, Kit_string(standard), symbol, cell);
        // For ISO and JIS, in any of the cases tried, the cell is 7 wide, so its origin moves from
        // 10 to 3. The symbol is 3.5 wide, the character height, and centred in it.
        EXPECT_NEAR(cell.GetWidth(), 7.0, kBuilderTol) << standard;
        EXPECT_NEAR(cell.GetOrigin().x, 3.0, kBuilderTol) << standard;
        EXPECT_NEAR(symbol.GetWidth(), 3.5, kBuilderTol) << standard;
        EXPECT_NEAR(symbol.GetAnchorPoint(4).x, cell.GetAnchorPoint(4).x, kBuilderTol);
    }
    const g5r_StrokeFontDesc& font = g5r_stroke_font_table[g5r_font_index_from_name("SYM1")];
    int glyphHeight = 0;
    int glyphWidth = 0;
    // A nonzero result means the font has no such glyph, and the font's default width stands in.
    // The width is then scaled from the font's cell height to the character height of 3.5.
    if (font.Lookup(0x2316, glyphHeight, glyphWidth) != 0) glyphWidth = font.DefaultWidth();
    const double width = glyphWidth * 3.5 / font.CellHeight();
    Kit_OrientedBox symbol;
    Kit_OrientedBox cell = rows;
    g5r_fdt_build_gdt_symbol_cell(3.5, 10, Kit_string("ASME"), symbol, cell);
    EXPECT_NEAR(symbol.GetWidth(), width, kBuilderTol);
    // For ASME the cell follows the glyph rather than the row height: the symbol's width plus one
    // character height of margin.
    EXPECT_NEAR(cell.GetWidth(), width + 3.5, kBuilderTol);
}

TEST_F(DftGdtBuilder, TextsAboveAndBelowTheFrame)
{
    // Two different codes force two containers, so the first and the last are distinct and the
    // test can tell which one carries each text: the upper goes to the first, the lower to the
    // last.
    g5r_SpecObject& gdt = Gdt({"0.1", "0.2"}, {1, 1}, {10, 8});
    AddAttribute(gdt, "UpperText", SpecText(Rtf("UP")));
    AddAttribute(gdt, "LowerText", SpecText(Rtf("DOWN")));
    Kit_SmartPtr<Kit_GeometricalTolerance> tolerance;
    ASSERT_EQ(g5r_fdt_build_dft_gdt(&gdt, tolerance).code(), 0);
    ASSERT_EQ(tolerance->GetNumContainers(), 2);
    const auto first = tolerance->GetContainer(0);
    const auto last = tolerance->GetContainer(1);
    EXPECT_EQ(first->GetUpperText().GetString(), Kit_string("UP"));
    EXPECT_EQ(last->GetLowerText().GetString(), Kit_string("DOWN"));
    Kit_OrientedBox top;
    Kit_OrientedBox bottom;
    ASSERT_EQ(first->GetBox(0, top), 0);
    ASSERT_EQ(last->GetBox(0, bottom), 0);
    // The upper text rests with its bottom left corner on the top left corner of the first box;
    // the lower text below hangs from the bottom edge of the last one.
    EXPECT_NEAR(first->GetUpperText().GetInnerBox().GetAnchorPoint(6).y, top.GetAnchorPoint(0).y,
                kBuilderTol);
    EXPECT_NEAR(first->GetUpperText().GetInnerBox().GetAnchorPoint(6).x, top.GetAnchorPoint(0).x,
                kBuilderTol);
    EXPECT_NEAR(last->GetLowerText().GetInnerBox().GetAnchorPoint(0).y,
                bottom.GetAnchorPoint(6).y, kBuilderTol);
}

TEST_F(DftGdtBuilder, MissingAttributesAndHostileCounts)
{
    Kit_SmartPtr<Kit_GeometricalTolerance> tolerance;
    for (const char* missing : {"StringList", "BoxNumber", "ToleranceType"}) {
        g5r_SpecObject& gdt = Classed("DftGDT");
        for (const char* name : {"StringList", "BoxNumber", "ToleranceType"})
            if (std::string(name) != missing) AddAttribute(gdt, name, SpecInt(1));
        EXPECT_EQ(g5r_fdt_build_dft_gdt(&gdt, tolerance).code(), -1) << missing;
    }
    // Counts that call for strings the list does not hold, huge or
    // negative, and values of the wrong kind: those compartments read empty.
    g5r_SpecObject& gdt = Gdt({"0.1"}, {INT_MAX, INT_MAX, -7, 3}, {1, 2, 3, 4});
    // An integer in place of the upper text does not make the build fail.
    AddAttribute(gdt, "UpperText", SpecInt(4));
    ASSERT_EQ(g5r_fdt_build_dft_gdt(&gdt, tolerance).code(), 0);
    EXPECT_EQ(tolerance->GetNumContainers(), 4);
}

}  // namespace
