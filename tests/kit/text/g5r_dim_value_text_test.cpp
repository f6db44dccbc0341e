// The value block of a dimension: its texts, their places worked out from
// the boxes, the dual block, and the display attributes on every text.
// Text is set in "ROM1".

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/drawings/g5r_dimension_records.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/text/g5r_dim_value_text.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v5/g5r_doc_context.h"
#include "tests/support/spec_objects_builder.h"

using namespace rivu_test;

namespace {

constexpr double kTol = 1e-9;

// What a text's attribute holds: "-" when absent, "()" when empty, else
// the value printed.
std::string Attribute(const Kit_AnnotationText& text, const char* key)
{
    // The result is a string so that one comparison can cover absent, empty and typed values. An
    // integer 0 and the string "0" therefore look alike, while a real prints with six decimals,
    // 0.05 as "0.050000".
    Kit_Val v;
    if (!text.GetInfo() || text.GetInfo()->GetValue(Kit_string(key), v) != 0)
        return "-";
    Kit_StatusValue status;
    // A nonzero status means the value is not held in the type asked for, so the next type is
    // tried. When all three fail the key exists but has no value, which callers must be able to
    // tell from a missing key.
    const int i = v.GetInt(status);
    if (status.code() == 0)
        return std::to_string(i);
    const double d = v.GetDouble(status);
    if (status.code() == 0)
        return std::to_string(d);
    const Kit_string s = v.GetString(status);
    if (status.code() == 0)
        return s.Utf8();
    return "()";
}

Kit_AnnotationText Typed(int textType)
{
    // Only the type matters to the attribute tests. The text starts with a null attribute pointer,
    // so attributes found on it later come from the call under test.
    Kit_AnnotationText text;
    text.Init(Kit_string("t"), Kit_OrientedBox(), Kit_OrientedBox(), 6, textType, 0,
              Kit_SmartPtr<Kit_Info>(), Kit_TextStyle(), 0);
    return text;
}

Kit_pnt Corner(const Kit_AnnotationText& text, int k)
{
    // Points are numbered from 0, row by row along the text's own axes: 0 to 2 on the top edge, 3
    // to 5 through the middle, 6 to 8 on the bottom. Thus 2 is top right and 4 the centre. For a
    // turned text "top" follows the rotation, not the drawing's y.
    Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
    text.GetOuterBoxCorners(corners);
    return corners[k];
}

void ExpectPoint(const Kit_pnt& a, const Kit_pnt& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, kTol) << what;
    EXPECT_NEAR(a.y, b.y, kTol) << what;
    EXPECT_NEAR(a.z, b.z, kTol) << what;
}

// Fixture for the value block. The functions under test take their settings from two places: the
// current dimension record, which SetUp points at m_record, and the spec object handed in, which
// Dimension() builds. The results arrive in a Kit_AnnotationTextList in a fixed order: value,
// tolerances, symbols, added texts, then the dual block. Tests pick texts by that index.
class DimValueText : public testing::Test {
protected:
    void SetUp() override
    {
        // A failure here skips the test body, so no test runs without a document context. TearDown
        // still runs.
        ASSERT_EQ(g5r_doc_context_create(), 0);
        g5r_dim_current_record() = &m_record;
        m_record.Value(0).fontName = Kit_string("ROM1");
        // Entry 0 serves the main block and entry 1 the dual one, and each has its own font.
        m_record.Value(1).fontName = Kit_string("ROM1");
        m_style.CharHeight() = 3.5;
    }
    void TearDown() override
    {
        g5r_doc_free();
        g5r_drawing_state().reset();
        g5r_text_state().reset();
    }
    // A dimension with its instance data and position attributes.
    g5r_SpecObject& Dimension(bool withY = true)
    {
        // Two objects are needed: the dimension links through "DimensionEarly" to a second one
        // that carries "DimInst". The reference to the first is used after the next Add(), so the
        // store must keep its objects in place as it grows.
        g5r_SpecObject& early = m_store.Add();
        AddAttribute(early, "DimInst", SpecInt(1));
        g5r_SpecObject& dimension = m_store.Add();
        AddAttribute(dimension, "DimensionEarly", SpecLink(early));
        AddAttribute(dimension, "AnnPositionX", SpecReal(0.0));
        // Leaving out Y gives a dimension with half a position, which the builder has to refuse.
        if (withY)
            AddAttribute(dimension, "AnnPositionY", SpecReal(0.0));
        return dimension;
    }
    // The settings a block would get, for the attribute tables.
    void Info(Kit_AnnotationTextList& list, int unit, int separator, int toleranceTrailing)
    {
        g5r_NumericalDisplay numerical;
        numerical.NDUnit = unit;
        numerical.separator = separator;
        // Final zeros are fixed at 0 here while the tolerance setting varies by argument, so a
        // test can tell which of the two a text took its value from.
        numerical.NDFinZer = 0;
        numerical.NDNulFac_2 = 1;
        g5r_TolDisplay tolerance;
        tolerance.TolTrailing = toleranceTrailing;
        EXPECT_EQ(g5r_dim_set_value_text_info(list, 0, numerical, tolerance), 0);
    }

    g5r_DimensionRecord m_record;
    Kit_TextStyle m_style;
    // Holds the spec objects for the whole test, since Dimension() hands out references into it.
    SpecObjectStore m_store;
};

}  // namespace

TEST_F(DimValueText, AttributesByTextType)
{
    m_record.Value(0).precision = 0.05;
    m_record.Value(0).int1 = 2;
    m_record.geometry.value = 12.5;
    m_record.Tolerance(0).displayCode = 1;
    m_record.Tolerance(0).tolerance2 = 0.2;
    m_record.Tolerance(0).tolerance1 = -0.1;
    Kit_AnnotationTextList list;
    // One value (2), two tolerances (6), the two symbols (0 and 7) and two added texts (22 and
    // 25). The order of the two tolerance texts matters, because the first takes the upper limit
    // and the second the lower.
    for (const int type : {2, 6, 6, 0, 7, 22, 25}) list.AddText(Typed(type));
    // Unit 5 reads back as the inch name and separator 11 as a point. Trailing mode 1 differs from
    // the numerical display's 0.
    Info(list, 5, 11, 1);
    for (int i = 0; i < list.GetNumTexts(); ++i) {
        const Kit_AnnotationText& t = list.GetText(i);
        EXPECT_EQ(Attribute(t, "KitUnit"), "KIT_UNIT_INCH") << i;
        EXPECT_EQ(Attribute(t, "KitPrecision"), "0.050000") << i;
        EXPECT_EQ(Attribute(t, "KitSeparator"), ".") << i;
    }
    const Kit_AnnotationText& value = list.GetText(0);
    EXPECT_EQ(Attribute(value, "KitCatiaV5DimensionValueType"), "DimensionValueTypeFractional");
    EXPECT_EQ(Attribute(value, "KitDisplayFinalZeros"), "0");
    EXPECT_EQ(Attribute(value, "KitDisplayLeadingZeros"), "1");
    EXPECT_EQ(Attribute(value, "KitOriginalValue"), "12.500000");
    EXPECT_EQ(Attribute(value, "KitCatiaV5Tolerance"), "-");
    // Two tolerance texts: the upper value on the first, the lower on the second.
    const Kit_AnnotationText& upper = list.GetText(1);
    const Kit_AnnotationText& lower = list.GetText(2);
    EXPECT_EQ(Attribute(upper, "KitCatiaV5Tolerance"), "TOL_NUM2");
    EXPECT_EQ(Attribute(upper, "KitCatiaV5ToleranceDisplay"), "ToleranceDisplayTypeUnknown");
    // This comes from the tolerance's own trailing mode, 1, while the value text above shows the
    // numerical display's 0.
    EXPECT_EQ(Attribute(upper, "KitDisplayFinalZeros"), "1");
    EXPECT_EQ(Attribute(upper, "KitDisplayLeadingZeros"), "1");
    EXPECT_EQ(Attribute(upper, "KitOriginalTolMax"), "0.200000");
    EXPECT_EQ(Attribute(upper, "KitOriginalTolMin"), "-");
    EXPECT_EQ(Attribute(lower, "KitOriginalTolMax"), "-");
    EXPECT_EQ(Attribute(lower, "KitOriginalTolMin"), "-0.100000");
    EXPECT_EQ(Attribute(value, "KitOriginalTolMax"), "-");
    // Symbols and added texts get the three common ones only.
    for (const int i : {3, 4, 5, 6}) {
        for (const char* key : {"KitCatiaV5DimensionValueType", "KitDisplayFinalZeros",
                                "KitDisplayLeadingZeros", "KitOriginalValue",
                                "KitCatiaV5Tolerance", "KitOriginalTolMax"})
            EXPECT_EQ(Attribute(list.GetText(i), key), "-") << i << key;
    }
}

TEST_F(DimValueText, AttributeCodesOutOfRangeAndSeparators)
{
    Kit_AnnotationTextList list;
    list.AddText(Typed(2));
    list.AddText(Typed(6));
    // Type code 3, like unit 11 below, has no name in its table. The attribute is then left out
    // instead of being written empty, so it reads back as "-". In the test above, code 2 gave the
    // fractional type.
    m_record.Value(0).int1 = 3;
    m_record.Tolerance(0).displayCode = 12;
    m_record.Tolerance(0).tolerance2 = 0.3;
    m_record.Tolerance(0).tolerance1 = 0.1;
    Info(list, 11, 0, 2);
    const Kit_AnnotationText& value = list.GetText(0);
    const Kit_AnnotationText& tolerance = list.GetText(1);
    EXPECT_EQ(Attribute(value, "KitUnit"), "-");
    EXPECT_EQ(Attribute(value, "KitSeparator"), ",");
    EXPECT_EQ(Attribute(value, "KitCatiaV5DimensionValueType"), "-");
    EXPECT_EQ(Attribute(tolerance, "KitCatiaV5Tolerance"), "ISONUM");
    EXPECT_EQ(Attribute(tolerance, "KitCatiaV5ToleranceDisplay"), "ToleranceDisplayTypeUnknown");
    // Mode 2 takes the numerical display's final zeros.
    EXPECT_EQ(Attribute(tolerance, "KitDisplayFinalZeros"), "0");
    // A single tolerance text carries both limits.
    EXPECT_EQ(Attribute(tolerance, "KitOriginalTolMax"), "0.300000");
    EXPECT_EQ(Attribute(tolerance, "KitOriginalTolMin"), "0.100000");
    // Other modes: 0 gives 0, anything else an empty value.
    Info(list, 1, 0, 0);
    // The list already carries attributes from the first call, so this also shows that a repeated
    // call replaces them. The trailing mode changes from 2 to 0.
    EXPECT_EQ(Attribute(list.GetText(1), "KitDisplayFinalZeros"), "0");
    // With mode -1 the key is present but empty, which Attribute() prints as "()". A reader that
    // only checks for the key would find it.
    Info(list, 1, 0, -1);
    EXPECT_EQ(Attribute(list.GetText(1), "KitDisplayFinalZeros"), "()");
    // The first call left the unit out for code 11. The later calls with unit 1 add it to the same
    // text.
    EXPECT_EQ(Attribute(list.GetText(0), "KitUnit"), "KIT_UNIT_MM");
}

TEST_F(DimValueText, TheDocumentsToleranceDisplays)
{
    g5r_TolDisplay custom;
    custom.name = Kit_string("Custom");
    custom.TolType = 3;
    custom.TolTrailing = 1;
    g5r_TolDisplay odd;
    odd.name = Kit_string("Odd");
    odd.TolType = 9;
    odd.TolTrailing = 0;
    // The document's own displays continue the format numbers after the built-in ones: format 23
    // is the first list entry and 24 the second. Format 30 lies past both, so it gets no name and
    // the unknown display type.
    g5r_doc_set_tolerance_display_list(std::vector<g5r_TolDisplay>{custom, odd});
    struct Case {
        int format;
        const char* name;
        const char* display;
        const char* finalZeros;
    };
    const Case cases[] = {
        {23, "Custom", "ToleranceDisplayTypeResolvedNumericalSideBySide", "1"},
        // A type without a name leaves the display out.
        {24, "Odd", "-", "0"},
        {30, "-", "ToleranceDisplayTypeUnknown", "()"},
    };
    for (const Case& c : cases) {
        m_record.Tolerance(0).displayCode = c.format;
        Kit_AnnotationTextList list;
        list.AddText(Typed(6));
        // The mode passed is -1, yet the first two cases read 1 and 0. A display found in the
        // document supplies its own TolTrailing, and the -1 shows through as an empty value for
        // format 30 only.
        Info(list, 1, 11, -1);
        EXPECT_EQ(Attribute(list.GetText(0), "KitCatiaV5Tolerance"), c.name) << c.format;
        EXPECT_EQ(Attribute(list.GetText(0), "KitCatiaV5ToleranceDisplay"), c.display)
            << c.format;
        EXPECT_EQ(Attribute(list.GetText(0), "KitDisplayFinalZeros"), c.finalZeros) << c.format;
    }
    // Without tolerance texts no tolerance attribute at all.
    Kit_AnnotationTextList plain;
    plain.AddText(Typed(2));
    Info(plain, 1, 11, 1);
    EXPECT_EQ(Attribute(plain.GetText(0), "KitCatiaV5ToleranceDisplay"), "-");
}

TEST_F(DimValueText, MainBlockIsCentredOnThePositionAlongTheAngle)
{
    m_record.Value(0).color = Kit_RGB{10, 20, 30, 255};
    Kit_AnnotationTextList list;
    const Kit_pnt position(10, 20, 0);
    const double angle = M_PI / 6;
    // Position is the centre of the text, not a corner or the start of the baseline. The angle is
    // in radians: at 30 degrees the text's x axis is about (0.866, 0.5).
    ASSERT_EQ(g5r_dim_build_value_texts(&Dimension(), Kit_string("25"), position, m_style,
                                        angle, list),
              0);
    ASSERT_EQ(list.GetNumTexts(), 1);
    const Kit_AnnotationText& value = list.GetText(0);
    EXPECT_EQ(value.GetString().Utf8(), "25");
    EXPECT_EQ(value.GetTextType(), 2);
    EXPECT_EQ(value.GetAnchor(), 6);
    Kit_pnt inner[Kit_OrientedBox::kAnchorCount];
    value.GetInnerBoxCorners(inner);
    // The inner box, not the outer one, is centred on the position.
    ExpectPoint(inner[4], position, "text box centre");
    const Kit_vec x = value.GetOuterBoxXAxis();
    EXPECT_NEAR(x.x, std::cos(angle), kTol);
    EXPECT_NEAR(x.y, std::sin(angle), kTol);
    EXPECT_GT(value.GetWidth(), 0.0);
    // The colour goes into the text's attribute map as an id from the colour table, so the
    // expected id is looked up there and not written as a number.
    EXPECT_EQ(value.GetInfo()->GetColorId(), kit_color_table_get_id(Kit_RGB{10, 20, 30, 255}));
    EXPECT_EQ(Attribute(value, "KitUnit"), "KIT_UNIT_MM");
    // The builder writes the record's font into the caller's style, and it stays there after the
    // call.
    EXPECT_EQ(m_style.GetFont().Name().Utf8(), "ROM1");
}

TEST_F(DimValueText, TolerancesSitOnTheValuesRightCorners)
{
    // Limits of different size, -0.1 and 0.2, are needed to get two tolerance texts. Equal sizes
    // would merge into one and the list would hold two texts, not three.
    m_record.Tolerance(0).displayCode = 1;
    m_record.Tolerance(0).tolerance2 = 0.2;
    m_record.Tolerance(0).tolerance1 = -0.1;
    Kit_AnnotationTextList list;
    ASSERT_EQ(g5r_dim_build_value_texts(&Dimension(), Kit_string("40"), Kit_pnt(0, 0, 0),
                                        m_style, 0.0, list),
              0);
    ASSERT_EQ(list.GetNumTexts(), 3);
    const Kit_AnnotationText& value = list.GetText(0);
    const Kit_AnnotationText& upper = list.GetText(1);
    const Kit_AnnotationText& lower = list.GetText(2);
    EXPECT_EQ(upper.GetString().Utf8(), "+0.2");
    EXPECT_EQ(lower.GetString().Utf8(), "-0.1");
    EXPECT_EQ(upper.GetTextType(), 6);
    // Measured and styled at 0.6 of the height; the caller's style is back.
    EXPECT_NEAR(upper.GetStyle().GetCharHeight(), 2.1, kTol);
    EXPECT_NEAR(m_style.GetCharHeight(), 3.5, kTol);
    Kit_pnt upperText[Kit_OrientedBox::kAnchorCount];
    Kit_pnt lowerText[Kit_OrientedBox::kAnchorCount];
    upper.GetInnerBoxCorners(upperText);
    lower.GetInnerBoxCorners(lowerText);
    // The middle of the text's left edge is put on the value's corner, so each tolerance is
    // centred on the top or bottom edge line and half of it reaches beyond the value.
    ExpectPoint(upperText[3], Corner(value, 2), "upper on top right");
    ExpectPoint(lowerText[3], Corner(value, 8), "lower on bottom right");
    EXPECT_EQ(Attribute(upper, "KitOriginalTolMax"), "0.200000");
    EXPECT_EQ(Attribute(lower, "KitOriginalTolMin"), "-0.100000");
}

TEST_F(DimValueText, SymbolsAndAddedTextsAroundTheValue)
{
    Kit_tab<Kit_string>& strings = m_record.Value(0).sideTexts;
    for (const char* s : {"L", "R", "T", "B"}) strings.push_back(Kit_string(s));
    strings.push_back(Kit_string("<DIAMETER>"));
    strings.push_back(Kit_string("mm"));
    // At scale 1 the offsets are plain units: 1 for symbols and 2 for added texts.
    g5r_drw_set_view_scale(1.0);
    Kit_AnnotationTextList list;
    ASSERT_EQ(g5r_dim_build_value_texts(&Dimension(), Kit_string("8"), Kit_pnt(0, 0, 0), m_style,
                                        0.0, list),
              0);
    std::vector<int> types;
    for (int i = 0; i < list.GetNumTexts(); ++i) types.push_back(list.GetText(i).GetTextType());
    // The record lists the added texts first, but the block places the symbols before them. The
    // order is needed because added texts keep clear of the box of everything placed so far. If
    // symbols came later, the left text would be spaced from the value alone and could run into
    // the prefix.
    EXPECT_EQ(types, (std::vector<int>{2, 0, 7, 22, 23, 24, 25}));
    const Kit_AnnotationText& value = list.GetText(0);
    Kit_pnt prefix[Kit_OrientedBox::kAnchorCount];
    list.GetText(1).GetInnerBoxCorners(prefix);
    // The prefix ends one unit before the value, the suffix starts one after.
    ExpectPoint(prefix[5], Corner(value, 3) + Kit_pnt(-1, 0, 0), "prefix");
    Kit_pnt suffix[Kit_OrientedBox::kAnchorCount];
    list.GetText(2).GetInnerBoxCorners(suffix);
    ExpectPoint(suffix[3], Corner(value, 5) + Kit_pnt(1, 0, 0), "suffix");
    EXPECT_NEAR(list.GetText(1).GetStyle().GetCharHeight(), 3.5, kTol);
    // The added texts go around everything before them, two units off.
    Kit_AnnotationTextList valueAndSymbols;
    // Rebuilds the box of the first three texts, value, prefix and suffix, from which the left and
    // top distances are measured.
    for (int i = 0; i < 3; ++i) valueAndSymbols.AddText(list.GetText(i));
    Kit_pnt around[Kit_OrientedBox::kAnchorCount];
    valueAndSymbols.GetOuterBoxCorners(around);
    Kit_pnt left[Kit_OrientedBox::kAnchorCount];
    list.GetText(3).GetInnerBoxCorners(left);
    ExpectPoint(left[5], around[3] + Kit_pnt(-2, 0, 0), "left");
    Kit_pnt top[Kit_OrientedBox::kAnchorCount];
    // Index 5 is the top text, type 24. The middle of its bottom edge stands two units above the
    // middle of the box's top edge.
    list.GetText(5).GetInnerBoxCorners(top);
    ExpectPoint(top[7], around[1] + Kit_pnt(0, 2, 0), "top");
    // The measured number belongs to the value text alone, so symbols and added texts must not
    // carry it.
    for (int i = 1; i < list.GetNumTexts(); ++i)
        EXPECT_EQ(Attribute(list.GetText(i), "KitOriginalValue"), "-") << i;
}

TEST_F(DimValueText, DualBlockBelowTheMainOne)
{
    m_record.style.showDual = 1;
    m_record.Value(1).fontName = Kit_string("ROM2");
    // Code 4 on the second entry makes the dual block's unit inch, while the main block stays in
    // millimetres. The font and colour differ as well, so a dual text that took its settings from
    // entry 0 would fail the checks below.
    m_record.Value(1).displayCode = 4;
    m_record.Value(1).color = Kit_RGB{0, 0, 255, 255};
    const Kit_pnt position(5, 5, 0);
    const double angle = M_PI / 2;
    for (const bool fake : {false, true}) {
        m_record.fakeMode = fake ? 1 : 0;
        // This text is set in both rounds but shown only when fakeMode is 1. With 0 the dual block
        // repeats the string passed in, "25.4".
        m_record.fakeDualText = Kit_string("(1.0)");
        Kit_AnnotationTextList list;
        ASSERT_EQ(g5r_dim_build_value_texts(&Dimension(), Kit_string("25.4"), position, m_style,
                                            angle, list),
                  0);
        ASSERT_EQ(list.GetNumTexts(), 2);
        const Kit_AnnotationText& main = list.GetText(0);
        const Kit_AnnotationText& dual = list.GetText(1);
        EXPECT_EQ(dual.GetString().Utf8(), fake ? "(1.0)" : "25.4");
        EXPECT_EQ(Attribute(dual, "KitUnit"), "KIT_UNIT_INCH");
        EXPECT_EQ(Attribute(main, "KitUnit"), "KIT_UNIT_MM");
        EXPECT_EQ(dual.GetInfo()->GetColorId(), kit_color_table_get_id(Kit_RGB{0, 0, 255, 255}));
        // The dual block's top edge is the line through the main centre
        // along the angle (here the line x = 5), the block lying below it
        // (towards +x once turned a quarter).
        Kit_pnt inner[Kit_OrientedBox::kAnchorCount];
        main.GetInnerBoxCorners(inner);
        ExpectPoint(inner[4], position, "main centre");
        EXPECT_NEAR(Corner(dual, 0).x, 5.0, kTol);
        EXPECT_NEAR(Corner(dual, 2).x, 5.0, kTol);
        EXPECT_GT(Corner(dual, 6).x, 5.0);
        // The dual block is set last, so its font is what remains in the caller's style. Code that
        // reuses the style afterwards has to set the font itself.
        EXPECT_EQ(m_style.GetFont().Name().Utf8(), "ROM2");
    }
}

TEST_F(DimValueText, MissingInstanceDataOrPosition)
{
    Kit_AnnotationTextList list;
    // The list starts with one text and the style with a known font, so the checks at the end can
    // show that a refused call leaves both as they were.
    list.AddText(Typed(12));
    m_style.GetFont().Name() = Kit_string("kept");
    EXPECT_EQ(g5r_dim_build_value_texts(&Dimension(false), Kit_string("1"), Kit_pnt(), m_style,
                                        0.0, list),
              -1);
    // This object has both positions but no "DimensionEarly" link, so the instance data is what is
    // missing.
    g5r_SpecObject& noInstance = m_store.Add();
    AddAttribute(noInstance, "AnnPositionX", SpecReal(0.0));
    AddAttribute(noInstance, "AnnPositionY", SpecReal(0.0));
    EXPECT_EQ(g5r_dim_build_value_texts(&noInstance, Kit_string("1"), Kit_pnt(), m_style, 0.0,
                                        list),
              -1);
    EXPECT_EQ(g5r_dim_build_value_texts(nullptr, Kit_string("1"), Kit_pnt(), m_style, 0.0, list),
              -1);
    // Still one text: the refusal comes before anything is added, and callers need not clean up
    // after -1.
    EXPECT_EQ(list.GetNumTexts(), 1);
    EXPECT_EQ(m_style.GetFont().Name().Utf8(), "kept");
    // The placers refuse an empty list.
    Kit_AnnotationTextList empty;
    // Symbols and added texts are placed against texts already in the list, so the value has to be
    // there first.
    EXPECT_EQ(g5r_dim_place_symbol_texts(0, Kit_vec(1, 0, 0), m_style, empty), -1);
    EXPECT_EQ(g5r_dim_place_added_texts(0, Kit_vec(1, 0, 0), m_style, empty), -1);
}

TEST_F(DimValueText, DualOffsetIsTheTopOfTheSecondList)
{
    Kit_AnnotationTextList first;
    Kit_AnnotationTextList second;
    Kit_AnnotationText text = Typed(2);
    // The box is built by hand so that the expected number does not depend on font measures. It is
    // 3 high and is moved down by 1, so it runs from y = -1 to y = 2.
    text.GetOuterBox() = Kit_OrientedBox();
    text.SetOuterBoxHeight(3.0);
    text.TranslateOuterBox(Kit_vec(0, -1, 0));
    second.AddText(text);
    // The second block's top lies at -1 + 3 = 2, and the offset of -2 brings that edge to y = 0.
    // The first list is empty here, so the result rests on the second list's box.
    const Kit_pnt offset = g5r_dim_dual_block_offset(first, second);
    ExpectPoint(offset, Kit_pnt(0, -2, 0), "offset");
}
