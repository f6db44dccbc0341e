// The parts of a dimension value: tolerances, symbols and added texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/annotations/kit_text_style.h"
#include "kit/drawings/g5r_dimension_records.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/text/g5r_dim_text_parts.h"
#include "kit/text/g5r_text_state.h"

namespace {

constexpr double kTol = 1e-9;

// The part builders take no record argument. They find it through g5r_dim_current_record(), which
// SetUp points at m_record, so a test prepares a case by changing m_record and then calls a
// builder with value index 0.
class DimTextParts : public testing::Test {
protected:
    void SetUp() override { g5r_dim_current_record() = &m_record; }
    void TearDown() override
    {
        // These states are reached through free functions and outlive the fixture, so a view scale
        // set in one test must not reach the next.
        g5r_drawing_state().reset();
        g5r_text_state().reset();
    }
    void Tolerance(double lower, double upper)
    {
        m_record.Tolerance(0).tolerance1 = lower;
        m_record.Tolerance(0).tolerance2 = upper;
    }
    Kit_tab<g5r_DimTextPart> Parts(int format)
    {
        // A new table per call keeps results from adding up across calls. A failing return is only
        // recorded, and the test goes on with what was built.
        Kit_tab<g5r_DimTextPart> parts;
        EXPECT_EQ(g5r_dim_build_tolerance_parts(0, format, parts), 0);
        return parts;
    }

    g5r_DimensionRecord m_record;
};

} // namespace

TEST_F(DimTextParts, NumericTolerances)
{
    struct Case {
        double lower;
        double upper;
        std::vector<std::u16string> texts;
        std::vector<int> corners;
    };
    // Limits of equal size give one centred text with a plus-minus sign, whatever the sign of the
    // lower one. Otherwise the upper text comes first, at corner 2, and the lower at corner 8. The
    // comparison follows rounding to two decimals: 0.0 and 0.004 both become 0 and merge, 0.126
    // becomes +0.13, and -0.001 keeps its sign as -0.
    const Case cases[] = {
        {-0.1, 0.1, {u"\u00B10.1"}, {5}},
        {0.1, 0.1, {u"\u00B10.1"}, {5}},
        {0.0, 0.05, {u"+0.05", u"+0"}, {2, 8}},
        {0.0, 0.004, {u"\u00B10"}, {5}},
        {-0.2, 0.126, {u"+0.13", u"-0.2"}, {2, 8}},
        {-0.001, 0.3, {u"+0.3", u"-0"}, {2, 8}},
    };
    for (const Case& c : cases) {
        Tolerance(c.lower, c.upper);
        const Kit_tab<g5r_DimTextPart> parts = Parts(1);
        // A wrong count must stop the test here, as the loop uses the part index on the expected
        // lists too.
        ASSERT_EQ(parts.size(), c.texts.size()) << c.lower << " " << c.upper;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(std::u16string(parts[i].text.w_str()), c.texts[i]) << c.lower << " " << c.upper;
            EXPECT_EQ(parts[i].attachCorner, c.corners[i]);
            EXPECT_EQ(parts[i].ownAnchor, 1);
            EXPECT_NEAR(parts[i].size, 0.6, kTol);
            EXPECT_EQ(parts[i].textType, 6);
        }
    }
    // Format 0 gives no parts although the record still holds the limits of the last case.
    EXPECT_EQ(Parts(0).size(), 0u);
    // Unknown formats are numeric; a precision of 0.001 gives 3 decimals.
    m_record.Value(0).precision = 0.001;
    Tolerance(0.0, 0.0125);
    const Kit_tab<g5r_DimTextPart> fine = Parts(99);
    ASSERT_EQ(fine.size(), 2u);
    EXPECT_EQ(fine[0].text.Utf8(), "+0.013");
}

TEST_F(DimTextParts, AlphanumericTolerances)
{
    m_record.Tolerance(0).texts.push_back(Kit_string("g6"));
    // Entry 0 is written before the slash and entry 1 after it. When one is unset the slash goes
    // too.
    m_record.Tolerance(0).texts.push_back(Kit_string("H7"));
    Kit_tab<g5r_DimTextPart> parts = Parts(7);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].text.Utf8(), "g6/H7");
    EXPECT_NEAR(parts[0].size, 1.0, kTol);
    EXPECT_EQ(parts[0].attachCorner, 5);
    // Only the upper text set.
    m_record.Tolerance(0).texts[0] = Kit_string();
    parts = Parts(13);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].text.Utf8(), "H7");
    // Both empty: nothing.
    m_record.Tolerance(0).texts[1] = Kit_string("");
    EXPECT_EQ(Parts(14).size(), 0u);
    // Alphanumeric then numeric.
    m_record.Tolerance(0).texts[1] = Kit_string("H7");
    Tolerance(0.0, 0.05);
    parts = Parts(21);
    // One alphanumeric part, as entry 0 is still unset, plus two numeric ones for 0.0 and 0.05.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].text.Utf8(), "H7");
    EXPECT_EQ(parts[1].text.Utf8(), "+0.05");
    EXPECT_STREQ(g5r_dim_tolerance_format_name(12), "ISONUM");
    EXPECT_STREQ(g5r_dim_tolerance_format_name(0), "(no tolerance)");
    // A format without a name gives a null pointer, which callers must test before printing.
    EXPECT_EQ(g5r_dim_tolerance_format_name(25), nullptr);
}

TEST_F(DimTextParts, SymbolAndAddedTexts)
{
    Kit_TextStyle style;
    style.CharHeight() = 3.5;
    std::vector<g5r_DimTextPart> parts;
    EXPECT_EQ(g5r_dim_make_symbol_parts(0, style, parts), 0);
    EXPECT_TRUE(parts.empty());
    EXPECT_EQ(g5r_dim_make_added_text_parts(0, parts), 0);
    EXPECT_TRUE(parts.empty());

    // Entries 0 to 3 become the added texts, types 22 to 25. Entries 4 and 5 become the symbols
    // before and after the value, types 0 and 7.
    Kit_tab<Kit_string>& strings = m_record.Value(0).sideTexts;
    strings.push_back(Kit_string("L"));
    strings.push_back(Kit_string());
    strings.push_back(Kit_string(""));
    strings.push_back(Kit_string("B"));
    strings.push_back(Kit_string("<DIAMETER>"));
    strings.push_back(Kit_string("mm"));
    // Offsets grow with the view scale: added texts stand 2 * 2 = 4 away and symbols 1 * 2 = 2.
    g5r_drw_set_view_scale(2.0);
    g5r_dim_make_added_text_parts(0, parts);
    // A text never set and an empty one (the spec's stand-in for a missing
    // entry) both show nothing.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].textType, 22);
    EXPECT_NEAR(parts[0].xOffset, -4.0, kTol);
    EXPECT_EQ(parts[0].ownAnchor, 7);
    EXPECT_EQ(parts[1].textType, 25);
    EXPECT_NEAR(parts[1].yOffset, -4.0, kTol);
    EXPECT_EQ(parts[1].text.Utf8(), "B");

    // The vector still holds the two added texts. Two parts afterwards show that the builder
    // replaces the contents instead of appending.
    g5r_dim_make_symbol_parts(0, style, parts);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].textType, 0);
    EXPECT_EQ(parts[0].attachCorner, 3);
    EXPECT_NEAR(parts[0].xOffset, -2.0, kTol);
    EXPECT_NEAR(parts[0].size, 3.5, kTol);
    EXPECT_EQ(parts[1].textType, 7);
    EXPECT_EQ(parts[1].text.Utf8(), "mm");
    EXPECT_NEAR(parts[1].xOffset, 2.0, kTol);
    // A tag becomes its one character in the symbol font.
    EXPECT_EQ(parts[0].text.len(), 1);
    EXPECT_EQ(parts[0].style.fontName.Utf8(), "SYM2");
    // The record itself is not changed.
    EXPECT_EQ(strings[4].Utf8(), "<DIAMETER>");
}
