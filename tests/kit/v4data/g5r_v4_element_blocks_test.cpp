// The blocks a V4 drawing element reads after its layout: the geometry
// (line points, anchor, extension lines, end symbols), the values and value
// fields, the text lines with the sizes their fonts give, the marks, and
// the curve of a curvilinear dimension; with blocks cut short refused.
#include "kit/v4data/g5r_v4_element_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v4data/g5r_v4_element.h"
#include "kit/v4data/g5r_v4_layout.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/v4_streams_writer.h"

namespace {

using namespace rivu_test;

constexpr std::int32_t kKey = 5151;

// The layout arrays hold zeros: the layout decoders, which run before the
// blocks, then leave every field the blocks fill at zero too.
V4TestDimension Dimension()
{
    V4TestDimension d;
    d.arrays.reals = {1.0};
    d.arrays.words.assign(30, 0.0F);
    d.arrays.shorts = {7};
    d.arrays.bytes = {1, 2, 0, 4};
    return d;
}

// Font 1: proportional, width kind 1; font 2: proportional, width kind 3;
// font 3: fixed pitch.
std::vector<V4TestFont> Fonts()
{
    V4TestFont one;
    one.valueA = 0.25;
    one.widthFactor = 0.5;
    one.size = 2.0;
    one.widthKind = 1;
    one.widthValue = 0.75;  // character width 1.5
    V4TestFont two = one;
    two.widthKind = 3;
    two.charWidth = 4.0;
    V4TestFont three = one;
    three.spacing = 2;
    three.pitch = 0.5;  // character width 1.0
    return {one, two, three};
}

std::string Text(const Kit_string& text) { return text.Utf8(); }

class V4ElementBlocksTest : public ::testing::TestWithParam<bool> {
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
    static bool Little() { return GetParam(); }
    // Reads the dimension as the only drawing element of a document.
    static Kit_StatusValue Read(const V4TestDimension& d, g5r_V4Element& element)
    {
        g5r_v5_state().reset();
        kit_reading_context_delete();
        V4TestStyleTables styles;
        styles.fonts = Fonts();
        const std::vector<V4TestElement> elements = {V4StyleElement(styles, Little()),
                                                     V4DimensionElement(kKey, d, Little())};
        MakeV4StreamsCurrent(WriteV4Streams(elements, Little()));
        EXPECT_EQ(g5r_v4_load_directory(), 1);
        return element.Read(kKey, true);
    }
};

TEST_P(V4ElementBlocksTest, GeometryGivesLinePointsAnchorAndExtensionLines)
{
    V4TestDimension d = Dimension();
    d.geometry.c2 = 4;
    d.geometry.c4 = 2;
    d.geometry.anchorEnd = 2;
    d.geometry.line[0] = 1.0;
    d.geometry.line[1] = 2.0;
    d.geometry.line[2] = 5.0;
    d.geometry.line[3] = 8.0;
    d.geometry.ref[0] = -3.0;
    d.geometry.ref[1] = -4.0;
    d.geometry.extensionReal = 0.125;
    // End 1 twice (the second is kept, its visibility code 3 leaves the
    // first's), end 2 with an extra point and both kinds of sub-entry, an
    // end 7 that stores nothing; then two 20-byte records.
    d.geometry.extensions = {{1.0F, 2.0F, 1, 1, 10.0, 11.0, 1, {}},
                             {1.5F, 2.5F, 1, 3, 12.0, 13.0, 1, {}},
                             {3.0F, 4.0F, 2, 2, 20.0, 21.0, 2, {2, 1}},
                             {9.0F, 9.0F, 7, 1, 90.0, 91.0, 1, {}}};
    d.geometry.extensionCount = 4;
    d.geometry.q = 2;
    d.geometry.symbols = {{1, 1, 1, 0.5F, 0.0F, 0}};
    g5r_V4Element e;
    ASSERT_EQ(Read(d, e), 0);
    EXPECT_EQ(e.linePoint1, Kit_pnt(1.0, 2.0, 0.0));
    EXPECT_EQ(e.linePoint2, Kit_pnt(5.0, 8.0, 0.0));
    EXPECT_EQ(e.refPoint, Kit_pnt(-3.0, -4.0, 0.0));
    EXPECT_EQ(e.anchorEnd, 2);
    EXPECT_EQ(e.anchorPoint, Kit_pnt(3.0, 5.0, 0.0));  // c5 1: the midpoint
    EXPECT_EQ(e.extensionReal, 0.125);
    EXPECT_EQ(e.extensionCount, 4);
    EXPECT_EQ(e.blanking1, 1.5);
    EXPECT_EQ(e.overrun1, 2.5);
    EXPECT_TRUE(e.extVisible1);
    EXPECT_EQ(e.extPoint1, Kit_pnt(12.0, 13.0, 0.0));
    EXPECT_EQ(e.blanking2, 3.0);
    EXPECT_EQ(e.overrun2, 4.0);
    EXPECT_FALSE(e.extVisible2);
    EXPECT_EQ(e.extPoint2, Kit_pnt(20.0, 21.0, 0.0));
    // The symbols come after all of it.
    EXPECT_EQ(e.symbolSize1, 0.5);
}

TEST_P(V4ElementBlocksTest, AnchorIsALineEndOnlyForAnchorEndsOneAndTwo)
{
    const struct {
        std::uint8_t c5, anchorEnd;
        Kit_pnt anchor;
    } cases[] = {{2, 1, Kit_pnt(1.0, 2.0, 0.0)},
                 {2, 2, Kit_pnt(5.0, 8.0, 0.0)},
                 {2, 3, Kit_pnt()},
                 {1, 3, Kit_pnt(3.0, 5.0, 0.0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.anchorEnd));
        V4TestDimension d = Dimension();
        d.geometry.c5 = c.c5;
        d.geometry.anchorEnd = c.anchorEnd;
        d.geometry.line[0] = 1.0;
        d.geometry.line[1] = 2.0;
        d.geometry.line[2] = 5.0;
        d.geometry.line[3] = 8.0;
        g5r_V4Element e;
        ASSERT_EQ(Read(d, e), 0);
        EXPECT_EQ(e.anchorPoint, c.anchor);
    }
}

TEST_P(V4ElementBlocksTest, SymbolRecordsFillTheSlotOfTheirEnd)
{
    struct Case {
        V4TestSymbol symbol;
        double size, width;
        std::int32_t type;
    };
    // Size 0.5, width 0.25, type 6 wherever the form holds them.
    const auto symbol = [](std::uint8_t kind, std::uint8_t form) {
        return V4TestSymbol{2, kind, form, 0.5F, 0.25F, 6};
    };
    const std::vector<Case> cases = {
        {symbol(1, 0), 0, 0, 0},     {symbol(1, 1), 0.5, 0, 0},     {symbol(1, 3), 0.5, 0.25, 0},
        {symbol(1, 4), 0, 0, 0},     {symbol(1, 8), 0, 0, 6},       {symbol(1, 9), 0.5, 0, 6},
        {symbol(1, 10), 0, 0.25, 6}, {symbol(1, 11), 0.5, 0.25, 6}, {symbol(1, 12), 0, 0, 6},
        {symbol(1, 13), 0.5, 0, 6},  {symbol(1, 14), 0, 0.25, 6},   {symbol(1, 15), 0.5, 0.25, 6},
        {symbol(0, 0), 0, 0, 0},     {symbol(0, 9), 0, 0, 0},       {symbol(7, 5), 0, 0, 0},
        {symbol(7, 12), 0, 0, 0},    {symbol(7, 13), 0, 0, 0},      {symbol(7, 1), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.symbol.kind) + " form " +
                     std::to_string(c.symbol.form));
        V4TestDimension d = Dimension();
        // The record under test, then one for end 3 that shows the first
        // was stepped over whole.
        d.geometry.symbols = {c.symbol, {3, 1, 11, 1.5F, 1.25F, 9}};
        g5r_V4Element e;
        ASSERT_EQ(Read(d, e), 0);
        EXPECT_EQ(e.symbolSize2, c.size);
        EXPECT_EQ(e.symbolWidth2, c.width);
        EXPECT_EQ(e.symbolType2, c.type);
        EXPECT_EQ(e.symbolSize3, 1.5);
        EXPECT_EQ(e.symbolWidth3, 1.25);
        EXPECT_EQ(e.symbolType3, 9);
        EXPECT_EQ(e.symbolType1, 0);
        // As the last record, in a block that files round down to whole
        // words: what the record holds still reads. (A record of its 4-byte
        // head alone would lose itself whole: no form of it is known.)
        V4TestGeometry last;
        last.symbols = {{3, 1, 11, 1.5F, 1.25F, 9}};
        const std::size_t before = V4GeometryBlock(last, Little()).size();
        last.symbols.push_back(c.symbol);
        std::vector<std::uint8_t> block = V4GeometryBlock(last, Little());
        if (block.size() - before == 4) continue;
        block.resize(block.size() / 8 * 8);
        d.rawBlocks = {{g5r_v4_layout::kLeaderBlock, block}};
        g5r_V4Element rounded;
        ASSERT_EQ(Read(d, rounded), 0);
        EXPECT_EQ(rounded.symbolSize2, c.size);
        EXPECT_EQ(rounded.symbolWidth2, c.width);
        EXPECT_EQ(rounded.symbolType2, c.type);
        EXPECT_EQ(rounded.symbolType3, 9);
    }
}

TEST_P(V4ElementBlocksTest, TheLastSymbolMayEndPastTheBlockInBytesNotRead)
{
    // Block 163 of a dimension with one arrow (kind 1, form 0), written by
    // hand as files hold it: the block's length is its records' rounded down
    // to whole 8-byte words, so 4 of the arrow's 8 unread bytes lie past it.
    const bool little = Little();
    const std::uint8_t count1[2] = {std::uint8_t(little ? 1 : 0), std::uint8_t(little ? 0 : 1)};
    std::vector<std::uint8_t> block = {0, 2, 1, 0, 1, 2, 0, 0};  // anchor end 2, c2, c4, c5 2
    block.insert(block.end(), 32, 0);                            // line points (origin)
    block.insert(block.end(), 8, 0);                             // extension real
    block.insert(block.end(), 8, 0);  // no extension lines, no 20-byte records, 4 unread
    block.insert(block.end(), count1, count1 + 2);  // one symbol record
    block.insert(block.end(), {4, 0, 0, 0, 0, 0});  // symbol mode 4, 5 unread
    block.insert(block.end(), {0, 1, 1, 0});        // end 1, kind 1, form 0
    block.insert(block.end(), {0, 0, 0, 0});        // the first 4 of its 8 unread bytes
    ASSERT_EQ(block.size(), 72u);
    V4TestDimension d = Dimension();
    d.rawBlocks = {{g5r_v4_layout::kLeaderBlock, block}};
    g5r_V4Element e;
    ASSERT_EQ(Read(d, e), 0);
    EXPECT_EQ(e.anchorEnd, 2);
    EXPECT_EQ(e.symbolMode, 4);
    EXPECT_EQ(kit_reading_diagnostics().Count(), 0u);
    // A whole word more is missing: the record itself is cut.
    block.resize(64);
    d.rawBlocks = {{g5r_v4_layout::kLeaderBlock, block}};
    EXPECT_EQ(Read(d, e), -1);
    // A cut into the type the record holds is damage, not rounding.
    V4TestGeometry geometry;
    geometry.symbols = {{1, 1, 12, 0.0F, 0.0F, 5}};
    block = V4GeometryBlock(geometry, Little());
    ASSERT_EQ(block.size(), 164u);
    block.resize(152);
    d.rawBlocks = {{g5r_v4_layout::kLeaderBlock, block}};
    EXPECT_EQ(Read(d, e), -1);
}

TEST_P(V4ElementBlocksTest, CrossedSymbolsSwapModesFourAndFiveAndBadCodesClearPresentable)
{
    struct Case {
        const char* why;
        std::vector<V4TestSymbol> symbols;
        std::uint8_t mode;
        std::uint8_t option12;
        std::int32_t modeAfter, option12End;
        bool bad;
    };
    const std::vector<Case> cases = {
        {"end 2 then end 1: crossed", {{2, 1, 0}, {1, 1, 0}}, 4, 0, 5, 0, false},
        {"crossed, mode 5", {{2, 1, 0}, {1, 1, 0}}, 5, 0, 4, 0, false},
        {"end 1 then end 2", {{1, 1, 0}, {2, 1, 0}}, 4, 0, 4, 0, false},
        {"option 12 takes the first end", {{2, 1, 0}}, 4, 2, 4, 2, false},
        {"an end outside 1 to 3 stores nothing", {{4, 1, 9, 0.5F}}, 1, 0, 1, 0, false},
        {"four symbols", {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, 1, 0, 1, 0, true},
        {"kind 3", {{1, 3, 0}}, 1, 0, 1, 0, true},
        {"form 2", {{1, 1, 2}}, 1, 0, 1, 0, true},
        {"kind 1 form 5", {{1, 1, 5}}, 1, 0, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        V4TestDimension d = Dimension();
        d.geometry.symbols = c.symbols;
        d.geometry.symbolMode = c.mode;
        d.options.option12 = c.option12;
        g5r_V4Element e;
        ASSERT_EQ(Read(d, e), 0);
        EXPECT_EQ(e.symbolMode, c.modeAfter);
        EXPECT_EQ(e.option12End, c.option12End);
        EXPECT_EQ(e.symbolSize1, 0.0);
        // The layout is not decoded yet, so `presentable` is false anyway:
        // a bad code shows as a report-free false that a valid element
        // shares; what is checked is that reading went on past it.
        EXPECT_FALSE(e.presentable);
    }
}

TEST_P(V4ElementBlocksTest, ValuesTakeTheirFontsHeightFactorAndFieldsTheirCodes)
{
    V4TestDimension d = Dimension();
    d.values = {{12.5, 0.5, 1.75F, 3, 1, 6, 4, 5, 1, 0.125F, 0.25F},
                {-2.0, 0.0, 1.0F, 1, 3, 9, 0, 0, 0, 0.0F, 0.0F}};
    d.valueFields = {{1, 9, 0.0, "AB.CD EF"},
                     {2, 5, 7.25, ""},
                     {1, 20, 0.0, ""},
                     {2, 13, 0.0, "xyz"},
                     {1, 12, -1.5, ""}};
    g5r_V4Element e;
    ASSERT_EQ(Read(d, e), 0);
    ASSERT_EQ(e.values.size(), 2u);
    const g5r_V4DimValue& v = e.values[0];
    EXPECT_EQ(v.value, 12.5);
    EXPECT_EQ(v.value2, 0.5);
    EXPECT_EQ(v.height, 1.75 * 2.0);  // font 1's size
    EXPECT_EQ(v.formatIndex, 2);
    EXPECT_EQ(v.fontIndex, 0);
    EXPECT_FALSE(v.plainFlag);  // 6
    EXPECT_EQ(v.valueCode1, 4);
    EXPECT_EQ(v.valueCode2, 5);
    EXPECT_EQ(v.optReal1, 0.125);
    EXPECT_EQ(v.optReal2, 0.25);
    const g5r_V4DimValue& w = e.values[1];
    EXPECT_EQ(w.value, -2.0);
    EXPECT_EQ(w.fontIndex, 2);
    EXPECT_EQ(w.height, 2.0);
    EXPECT_TRUE(w.plainFlag);  // 9
    EXPECT_EQ(w.optReal1, 0.0);
    ASSERT_EQ(e.valueFields.size(), 5u);
    const g5r_V4ValueField& text = e.valueFields[0];
    EXPECT_EQ(Text(text.text), "AB.CD EF");
    EXPECT_EQ(text.valueIndex, 0);
    EXPECT_EQ(text.valueType, 2);
    EXPECT_EQ(text.group, 2);
    EXPECT_TRUE(text.plain);
    const g5r_V4ValueField& number = e.valueFields[1];
    EXPECT_EQ(number.number, 7.25);
    EXPECT_EQ(number.valueIndex, 1);
    EXPECT_EQ(number.valueType, 1);
    EXPECT_EQ(number.group, 1);
    EXPECT_FALSE(number.plain);
    // Code 20 has no payload: the fields behind it are read where they are.
    EXPECT_EQ(e.valueFields[2].valueType, 2);
    EXPECT_EQ(Text(e.valueFields[3].text), "xyz");
    EXPECT_EQ(e.valueFields[3].group, 1);
    EXPECT_EQ(e.valueFields[4].number, -1.5);
    EXPECT_EQ(e.valueFields[4].group, 2);
    EXPECT_FALSE(e.valueFields[4].plain);
    for (const std::uint8_t plain : {8, 11}) {
        d.values = {{1.0, 0.0, 1.0F, 1, 1, plain}};
        d.valueFields.clear();
        ASSERT_EQ(Read(d, e), 0);
        EXPECT_FALSE(e.values[0].plainFlag);
    }
    EXPECT_EQ(kit_reading_diagnostics().Count(), 0u);
}

TEST_P(V4ElementBlocksTest, TextLinesTakeTheirSizesFromTheirFonts)
{
    V4TestDimension d = Dimension();
    d.lines = std::vector<V4TestTextLine>{
        {2.0F, 0.5F, 1, 1, 0, "ABCDE", 0.0F, 0.0F},  // 28 + 5 + 3 bytes
        {3.0F, 0.5F, 2, 10, 3, "xy", 0.75F, 0.5F},   // mode 3: two singles
        {1.0F, 0.25F, 3, 17, 1, "", 0.0F, 0.0F},
        {1.0F, 0.25F, 2, 14, 1, "1234", 0.0F, 0.0F}};  // no padding
    g5r_V4Element e;
    ASSERT_EQ(Read(d, e), 0);
    ASSERT_EQ(e.textLines.size(), 4u);
    const g5r_V4TextLine& a = e.textLines[0];
    EXPECT_EQ(Text(a.text), "ABCDE");
    EXPECT_EQ(a.charCount, 5);
    EXPECT_EQ(a.fontIndex, 0);
    EXPECT_EQ(a.justification, 12);
    EXPECT_EQ(a.mode, 0);
    EXPECT_EQ(a.height, 4.0);            // 2 x size 2
    EXPECT_EQ(a.width, 1.5 * 2.0);       // character width x h
    EXPECT_EQ(a.fontValue1, 0.25);       // value a
    EXPECT_EQ(a.fontValue2, 2.0 * 1.0);  // h x (width factor x size)
    const g5r_V4TextLine& b = e.textLines[1];
    EXPECT_EQ(Text(b.text), "xy");
    EXPECT_EQ(b.justification, 0);
    EXPECT_EQ(b.height, 6.0);
    EXPECT_EQ(b.width, 4.0 * 0.5);  // width kind 3: character width x ratio
    EXPECT_EQ(b.fontValue1, 0.75);
    EXPECT_EQ(b.fontValue2, 3.0 * 0.5 * 6.0);  // h x f2 x height
    const g5r_V4TextLine& c = e.textLines[2];
    EXPECT_EQ(c.text.len(), 0);
    EXPECT_EQ(c.justification, 9);
    EXPECT_EQ(c.width, 1.0);  // fixed pitch: pitch x size x h
    EXPECT_EQ(Text(e.textLines[3].text), "1234");
    EXPECT_EQ(e.textLines[3].justification, 7);
    EXPECT_EQ(kit_reading_diagnostics().Count(), 0u);
}

TEST_P(V4ElementBlocksTest, JustificationCodesMapByTheTable)
{
    const std::int32_t table[][2] = {{1, 12}, {2, 5},  {3, 2},   {4, 3},   {5, 6},
                                     {6, 4},  {10, 0}, {11, 1},  {12, 13}, {13, 10},
                                     {14, 7}, {15, 8}, {16, 11}, {17, 9}};
    for (std::int32_t code = -1; code < 20; ++code) {
        std::int32_t expected = -1;
        for (const auto& row : table)
            if (row[0] == code) expected = row[1];
        EXPECT_EQ(g5r_v4_text_justification(code), expected) << code;
    }
    // An unknown code leaves the line's justification and reading goes on.
    V4TestDimension d = Dimension();
    d.lines = std::vector<V4TestTextLine>{{1.0F, 1.0F, 1, 7, 0, "Q"}, {1.0F, 1.0F, 1, 2, 0, "R"}};
    g5r_V4Element e;
    ASSERT_EQ(Read(d, e), 0);
    EXPECT_EQ(e.textLines[0].justification, 0);
    EXPECT_EQ(Text(e.textLines[1].text), "R");
    EXPECT_EQ(e.textLines[1].justification, 5);
}

TEST_P(V4ElementBlocksTest, AFontOutsideTheTableIsReportedAndNeverRead)
{
    V4TestDimension d = Dimension();
    d.values = {{1.0, 0.0, 2.5F, 1, 4}, {1.0, 0.0, 2.5F, 1, 0}};
    d.lines = std::vector<V4TestTextLine>{{2.0F, 1.0F, 9, 1, 0, "T"}, {2.0F, 1.0F, -3, 1, 0, "U"}};
    g5r_V4Element e;
    ASSERT_EQ(Read(d, e), 0);
    // The stored sizes, not scaled.
    EXPECT_EQ(e.values[0].height, 2.5);
    EXPECT_EQ(e.values[1].fontIndex, -1);
    EXPECT_EQ(e.values[1].height, 2.5);
    EXPECT_EQ(e.textLines[0].height, 2.0);
    EXPECT_EQ(e.textLines[0].fontValue1, 0.0);
    EXPECT_EQ(Text(e.textLines[1].text), "U");
    EXPECT_FALSE(e.presentable);
    // Values, then text lines.
    const Kit_Diagnostics& diagnostics = kit_reading_diagnostics();
    ASSERT_EQ(diagnostics.Count(), 2u);
    EXPECT_NE(diagnostics.Kept()[0].message.find("2 values name a font"), std::string::npos);
    EXPECT_NE(diagnostics.Kept()[1].message.find("2 text lines name a font"), std::string::npos);
    EXPECT_NE(diagnostics.Kept()[1].message.find("(3 fonts)"), std::string::npos);
}

TEST_P(V4ElementBlocksTest, TextsAreUtf8WhereTheyCanBeAndOneByteACharacterOtherwise)
{
    V4TestDimension d = Dimension();
    d.lines = std::vector<V4TestTextLine>{{1.0F, 1.0F, 1, 1, 0,
                                           "\xE2\x8C\x80"
                                           "20"},
                                          {1.0F, 1.0F, 1, 1, 0,
                                           "\xF5"
                                           "8"}};
    g5r_V4Element e;
    ASSERT_EQ(Read(d, e), 0);
    EXPECT_EQ(e.textLines[0].text.len(), 3);
    EXPECT_EQ(e.textLines[0].text.at(0), u'\u2300');
    EXPECT_EQ(e.textLines[0].charCount, 5);
    EXPECT_EQ(e.textLines[1].text.len(), 2);
    EXPECT_EQ(e.textLines[1].text.at(0), u'\u00F5');
}

TEST_P(V4ElementBlocksTest, MarksGiveTheSymbolSetAndTheMarkValue)
{
    struct Case {
        const char* why;
        std::uint8_t set;
        std::vector<V4TestSymbolEntry> entries;
        std::int32_t markValue;
    };
    const std::vector<Case> cases = {
        {"no entries", 2, {}, -1},
        {"a mark of code 136 after entries of every length",
         1,
         {{3, 49, 2, 0, 0}, {0, 12, 1, 1, 0}, {0, 136, 1, 0, 77}, {0, 2, 3, 0, 0}},
         77},
        {"the last mark wins", 1, {{0, 128, 0, 0, 5}, {1, 140, 0, 0, -6}}, -6},
        {"an unknown code", 1, {{0, 5, 0, 0, 0}, {0, 137, 0, 0, 8}}, 8},
        {"symbol set 3", 3, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        V4TestDimension d = Dimension();
        d.symbolArrayFlag = c.set;
        d.symbols = c.entries;
        g5r_V4Element e;
        ASSERT_EQ(Read(d, e), 0);
        EXPECT_EQ(e.symbolSetCode, c.set);
        EXPECT_EQ(e.markValue, c.markValue);
    }
}

TEST_P(V4ElementBlocksTest, CurveRunsOverItsSegmentsAndWrapsToTheStoredStart)
{
    // Stored segments 1 to 3 close a triangle: (0 0) to (10 0) to (0 10)
    // and back, each a straight line.
    V4TestCurve curve;
    curve.first = 2;
    curve.last = 4;
    curve.t0 = 0.0;
    curve.t1 = 1.0;
    const double corners[][2] = {{0.0, 0.0}, {10.0, 0.0}, {0.0, 10.0}, {0.0, 0.0}};
    for (int k = 0; k < 3; ++k) {
        const double* a = corners[k];
        const double* b = corners[k + 1];
        curve.segments.push_back({{a[0], b[0] - a[0]}, {a[1], b[1] - a[1]}, {}});
    }
    curve.segments[2].z = {0.0, 0.0};  // a segment of three coefficient arrays
    V4TestDimension d = Dimension();
    d.options.kind = 2;
    d.options.qualifier = 3;
    d.curve = curve;
    g5r_V4Element e;
    ASSERT_EQ(Read(d, e), 0);
    ASSERT_EQ(e.subKind, 3);
    ASSERT_TRUE(e.curve);
    double t0 = 0.0;
    double t1 = 0.0;
    ASSERT_EQ(e.curve->GetDomain(t0, t1), kitNoError) << t0;
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 3.0);  // t1 + (g - f)
    // Places 0, 1, 2 hold stored segments 2, 3 and a copy of 1.
    const double expected[][3] = {
        {0.0, 10.0, 0.0}, {0.5, 5.0, 5.0}, {1.5, 0.0, 5.0}, {2.5, 5.0, 0.0}, {3.0, 10.0, 0.0}};
    for (const auto& row : expected) {
        Kit_pnt point;
        ASSERT_EQ(e.curve->EvaluatePoint(row[0], point), kitNoError);
        EXPECT_NEAR(point.x, row[1], 1e-9) << row[0];
        EXPECT_NEAR(point.y, row[2], 1e-9) << row[0];
    }
}

TEST_P(V4ElementBlocksTest, CurvesTheBlocksCannotGiveAreLeftNull)
{
    V4TestCurve base;
    base.segments = {{{0.0, 1.0}, {0.0, 0.0}, {}}, {{1.0, 1.0}, {0.0, 0.0}, {}}};
    struct Case {
        const char* why;
        std::int16_t first, last;
        std::vector<std::int16_t> missing;
        std::size_t reports;
    };
    const std::vector<Case> cases = {
        {"first segment 0", 0, 1, {}, 0},   {"first past the stored ones and one", 4, 5, {}, 0},
        {"last before first", 2, 1, {}, 0}, {"no block 2", 1, 2, {2}, 0},
        {"no block 3", 1, 2, {3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        V4TestDimension d = Dimension();
        d.options.kind = 2;
        d.options.qualifier = 3;
        d.curve = base;
        d.curve->first = c.first;
        d.curve->last = c.last;
        d.missing = c.missing;
        g5r_V4Element e;
        ASSERT_EQ(Read(d, e), 0);
        EXPECT_FALSE(e.curve);
        EXPECT_EQ(kit_reading_diagnostics().Count(), 0u);
    }
    // Segments cut short: reported, the read still good.
    V4TestDimension d = Dimension();
    d.options.kind = 2;
    d.options.qualifier = 3;
    d.curve = base;
    std::vector<std::uint8_t> cut = V4CurveSegmentsBlock(base, Little());
    cut.resize(40);
    d.rawBlocks = {{g5r_v4_layout::kCurvePointsBlock, cut}};
    g5r_V4Element e;
    ASSERT_EQ(Read(d, e), 0);
    EXPECT_FALSE(e.curve);
    EXPECT_EQ(kit_reading_diagnostics().Count(), 1u);  // the cut curve
}

TEST_P(V4ElementBlocksTest, BlocksCutShortFailTheReadWithAReport)
{
    struct Case {
        const char* why;
        std::int16_t type;
        std::vector<std::uint8_t> bytes;
    };
    V4TestGeometry geometry;
    geometry.symbols = {{1, 1, 9}};
    std::vector<std::uint8_t> geometryCut = V4GeometryBlock(geometry, Little());
    geometryCut.resize(80);  // inside the first extension record
    std::vector<std::uint8_t> symbolCut = V4GeometryBlock(geometry, Little());
    symbolCut.resize(symbolCut.size() - 12);  // inside the symbol's size and type
    V4TestGeometry manyExtensions;
    std::vector<std::uint8_t> extensionCount = V4GeometryBlock(manyExtensions, Little());
    extensionCount[Little() ? 48 : 49] = 0x7F;  // 127 extension lines
    std::vector<std::uint8_t> negative = V4GeometryBlock(manyExtensions, Little());
    negative[48] = 0xFF;
    negative[49] = 0xFF;
    std::vector<std::uint8_t> values = V4ValuesBlock(Little(), {{1.0}});
    values[Little() ? 2 : 3] = 9;  // nine values
    std::vector<std::uint8_t> option = V4ValuesBlock(Little(), {{1.0}});
    option[8 + 27] = 1;  // two singles that are not there
    std::vector<std::uint8_t> fields = V4ValuesBlock(Little(), {}, {{1, 1, 2.0, ""}});
    fields.resize(fields.size() - 8);
    std::vector<std::uint8_t> lines = V4TextLinesBlock({{1.0F, 1.0F, 1, 1, 0, "ABC"}}, Little(), 3);
    std::vector<std::uint8_t> characters =
        V4TextLinesBlock({{1.0F, 1.0F, 1, 1, 0, "ABC"}}, Little());
    characters[16 + (Little() ? 26 : 27)] = 40;  // 40 characters
    std::vector<std::uint8_t> mode3 = V4TextLinesBlock({{1.0F, 1.0F, 1, 1, 3, "ABCD"}}, Little());
    mode3.resize(mode3.size() - 8);
    const std::vector<Case> cases = {
        {"geometry inside an extension line", 163, geometryCut},
        {"geometry inside a symbol", 163, symbolCut},
        {"more extension lines than the block holds", 163, extensionCount},
        {"a negative extension count", 163, negative},
        {"more values than the block holds", 164, values},
        {"a value's singles", 164, option},
        {"a value field's number", 164, fields},
        {"more text lines than the block holds", 165, lines},
        {"more characters than the block holds", 165, characters},
        {"a mode-3 line's singles", 165, mode3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        V4TestDimension d = Dimension();
        d.rawBlocks = {{c.type, c.bytes}};
        g5r_V4Element e;
        EXPECT_EQ(Read(d, e), -1);
        ASSERT_EQ(kit_reading_diagnostics().Count(), 1u);
        EXPECT_EQ(kit_reading_diagnostics().Kept()[0].severity, Kit_Severity::Error);
    }
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, V4ElementBlocksTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& order) {
                             return order.param ? "Little" : "Big";
                         });

}  // namespace
