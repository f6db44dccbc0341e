// Tables of drawings and annotation sets: where each cell's values are
// stored (the orientation codes), the attribute words (merges, text
// position), the packed sizes, column widths and row heights from the
// stored sizes or from the texts, merged groups and blocks, and tables
// whose counts and words reach past their grid.
#include "kit/drawing_reader/g5r_drw_tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/annotations/kit_table.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v5_reader/g5r_annotation_builders.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;
using rivu_test::SpecReals;
using rivu_test::SpecText;

constexpr double kTol = 1e-9;

constexpr std::int32_t kRight = 1 << 2;
constexpr std::int32_t kDown = 1 << 3;
constexpr std::int32_t kStart = 1 << 4;

std::string Rtf(const std::string& text)
{
    return "{{\\fonttbl{\\f1 ROM1;}}{\\f1\\fs3500 " + text + "}}";
}

std::string StringOf(const Kit_AnnotationTextList& texts) { return texts.GetString().Utf8(); }

// A real whose 8 bytes hold a column width (low) and a row height (high).
double Packed(float width, float height)
{
    const auto low = std::bit_cast<std::uint32_t>(width);
    const auto high = std::bit_cast<std::uint32_t>(height);
    return std::bit_cast<double>((std::uint64_t{high} << 32) | low);
}

TEST(TableCellIndex, StoredIndexByOrientationCode)
{
    struct Case {
        std::int32_t code;
        std::int64_t rows, columns;  // of the built table
        std::int64_t r, c;
        std::int64_t stored;
    };
    // A stored grid of 2 rows and 3 columns; odd codes exchange rows and
    // columns, so the built table has 3 rows and 2 columns.
    const Case cases[] = {
        {0, 2, 3, 0, 0, 0},
        {0, 2, 3, 1, 2, 5},
        {0, 2, 3, 1, 0, 3},
        {2, 2, 3, 0, 0, 3},
        {2, 2, 3, 1, 2, 2},  // rows reversed
        {4, 2, 3, 0, 0, 2},
        {4, 2, 3, 1, 2, 3},  // columns reversed
        {6, 2, 3, 0, 0, 5},
        {6, 2, 3, 1, 2, 0},  // both
        {1, 3, 2, 0, 0, 0},
        {1, 3, 2, 2, 1, 5},
        {1, 3, 2, 1, 0, 1},
        {1, 3, 2, 0, 1, 3},
        {3, 3, 2, 0, 0, 2},
        {3, 3, 2, 2, 1, 3},
        {5, 3, 2, 0, 0, 3},
        {5, 3, 2, 2, 1, 2},
        {7, 3, 2, 0, 0, 5},
        {7, 3, 2, 2, 1, 0},
        // Any other code keeps the plain order.
        {8, 2, 3, 1, 1, 4},
        // Outside the grid: no index.
        {0, 2, 3, 2, 0, -1},
        {0, 2, 3, 0, 3, -1},
        {0, 2, 3, -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + " cell " + std::to_string(c.r) + "," +
                     std::to_string(c.c));
        EXPECT_EQ(g5r_drw_table_stored_index(c.r, c.c, c.rows, c.columns, c.code), c.stored);
    }
}

TEST(TableCellWord, BitsAndTextPositions)
{
    struct Case {
        std::int32_t word;
        bool matches;
        int code, row;
    };
    const Case cases[] = {
        {1 << 17, true, 1, 0},
        {(1 << 17) | (1 << 16), true, 2, 0},
        {1 << 18, true, 3, 1},
        {(1 << 18) | (1 << 16), true, 4, 1},
        {(1 << 18) | (1 << 17), true, 5, 1},
        {(1 << 18) | (1 << 17) | (1 << 16), true, 6, 2},
        {1 << 19, true, 7, 2},
        {(1 << 19) | (1 << 17), true, 1, 0},  // codes 1 to 6 are tried first
        {(1 << 19) | (1 << 16), true, 8, 2},
        // Codes 1 to 6 come before 7 and 8.
        {(1 << 19) | (1 << 18), true, 3, 1},
        {0, false, -5, -5},
        {1 << 16, false, -5, -5},
        {kStart | kRight | kDown, false, -5, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        int code = -5, row = -5;
        EXPECT_EQ(g5r_drw_table_cell_position(c.word, code, row), c.matches);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(row, c.row);
    }
    EXPECT_TRUE(g5r_drw_table_cell_is_merged(kStart));
    EXPECT_FALSE(g5r_drw_table_cell_is_merged(kRight | kDown));
    EXPECT_TRUE(g5r_drw_table_cell_merges_right(kRight));
    EXPECT_FALSE(g5r_drw_table_cell_merges_right(kDown));
    EXPECT_TRUE(g5r_drw_table_cell_merges_down(kDown));
    EXPECT_TRUE(kit_bit_is_set(-1, 31));
    EXPECT_EQ(kit_bit_mask(33), 2u);  // n modulo 32
    EXPECT_EQ(kit_bit_mask(-1), 0x80000000u);

    std::uint32_t low = 0, high = 0;
    EXPECT_EQ(g5r_drw_table_unpack_words(0x1122334455667788ull, &low, &high), 1);
    EXPECT_EQ(low, 0x55667788u);
    EXPECT_EQ(high, 0x11223344u);
    EXPECT_EQ(g5r_drw_table_unpack_words(7, nullptr, &high), 1);
    EXPECT_EQ(high, 0u);
}

class TableBuilder : public ::testing::Test {
protected:
    void TearDown() override
    {
        g5r_drawing_state().reset();
        g5r_text_state().reset();
    }

    // A cell object holding the text.
    g5r_SpecObject& CellText(const std::string& text)
    {
        g5r_SpecObject& cell = store.Add();
        AddAttribute(cell, "RTFString", SpecText(Rtf(text)));
        return cell;
    }

    // A table of the stored grid size with one cell object per cell, texts
    // "S0", "S1", ... in stored order (empty: no text object for that cell).
    g5r_SpecObject& Table(std::int32_t storedRows, std::int32_t storedColumns,
                          std::vector<std::string> texts = {})
    {
        g5r_SpecObject& table = store.Add();
        AddAttribute(table, "SizeColRowTable", SpecInt(storedRows | (storedColumns << 16)));
        std::vector<g5r_SpecValue> links;
        const int count = storedRows * storedColumns;
        for (int i = 0; i < count; ++i) {
            const std::string text =
                texts.empty() ? "S" + std::to_string(i) : texts[static_cast<std::size_t>(i)];
            links.push_back(text.empty() ? SpecInt(0) : SpecLink(CellText(text)));
        }
        AddAttributeValues(table, "CellList", std::move(links));
        return table;
    }

    static void Words(g5r_SpecObject& table, const std::vector<std::int32_t>& words)
    {
        std::vector<g5r_SpecValue> values;
        for (const std::int32_t w : words) values.push_back(SpecInt(w));
        AddAttributeValues(table, "CellAttributeList", std::move(values));
    }

    Kit_SmartPtr<Kit_Table> Build(const g5r_SpecObject& table)
    {
        Kit_SmartPtr<Kit_Table> out;
        EXPECT_EQ(g5r_drw_build_table(&table, out).code(), 0);
        return out;
    }

    // The width of a text laid out alone, as a cell holds it.
    double TextWidth(const std::string& text, bool outer)
    {
        Kit_AnnotationTextList texts;
        EXPECT_EQ(g5r_drw_table_read_cell_text(&CellText(text), 1.0, nullptr, texts).code(), 0);
        return outer ? texts.GetOuterBox().GetWidth() : texts.GetInnerBox().GetWidth();
    }

    rivu_test::SpecObjectStore store;
};

TEST_F(TableBuilder, GridSizeAndStoredOrder)
{
    struct Case {
        std::int32_t invert;
        std::uint32_t rows, columns;
        // The stored index of each built cell, row by row.
        std::vector<int> stored;
    };
    const Case cases[] = {
        {0, 2, 3, {0, 1, 2, 3, 4, 5}},
        {1, 3, 2, {0, 3, 1, 4, 2, 5}},  // cell (r, c) reads c * 3 + r
        {4, 2, 3, {2, 1, 0, 5, 4, 3}},
        {6, 2, 3, {5, 4, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invert);
        g5r_SpecObject& object = Table(2, 3);
        AddAttribute(object, "InvertAtt", SpecInt(c.invert));
        const Kit_SmartPtr<Kit_Table> table = Build(object);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->GetRowCount(), c.rows);
        ASSERT_EQ(table->GetColumnCount(), c.columns);
        for (std::uint32_t r = 0; r < c.rows; ++r) {
            for (std::uint32_t col = 0; col < c.columns; ++col) {
                const int k = c.stored[r * c.columns + col];
                EXPECT_EQ(StringOf(table->GetCellTexts(r, col)), "S" + std::to_string(k))
                    << r << "," << col;
                EXPECT_TRUE(table->GetCell(r, col).HasTexts());
            }
        }
    }
}

TEST_F(TableBuilder, PlacementAngleAndReference)
{
    g5r_SpecObject& object = Table(1, 1);
    AddAttribute(object, "AnnPositionX", SpecReal(40.0));
    AddAttribute(object, "AnnPositionY", SpecReal(-5.0));
    AddAttribute(object, "AnnAngle", SpecReal(90.0));
    Kit_SmartPtr<Kit_Table> table = Build(object);
    ASSERT_TRUE(table);
    EXPECT_NEAR(table->GetPosition().x, 40.0, kTol);
    EXPECT_NEAR(table->GetPosition().y, -5.0, kTol);
    EXPECT_NEAR(table->GetXAxis().x, 0.0, kTol);
    EXPECT_NEAR(table->GetXAxis().y, 1.0, kTol);
    Kit_Val value;
    ASSERT_EQ(table->info()->GetValue(Kit_string("_kit_refpos"), value), 0);
    Kit_StatusValue status;
    EXPECT_EQ(value.GetInt(status), 1);  // the default reference

    // Relative to a drawing view turned by 30 degrees: 90 - 30.
    g5r_drawing_state().present = true;
    g5r_drw_set_view_angle(M_PI / 6.0);
    AddAttribute(object, "OrientationReference", SpecInt(0));
    table = Build(object);
    ASSERT_TRUE(table);
    EXPECT_NEAR(table->GetXAxis().x, 0.5, kTol);
    EXPECT_NEAR(table->GetXAxis().y, std::sqrt(3.0) / 2.0, kTol);
    ASSERT_EQ(table->info()->GetValue(Kit_string("_kit_refpos"), value), 0);
    EXPECT_EQ(value.GetInt(status), 0);
}

TEST_F(TableBuilder, RefusedObjects)
{
    struct Case {
        const char* name;
        int rows, columns;
        int cellValues;  // -1: no "CellList"
        int words;       // -1: no "CellAttributeList"
    };
    const Case cases[] = {
        {"no CellList", 2, 2, -1, -1},
        {"CellList one short", 2, 2, 3, -1},
        {"CellAttributeList one short", 2, 2, 4, 3},
        {"no cell", 0, 5, 0, -1},
        // 65535 x 65535 cells announced over one value: refused before any
        // grid is made.
        {"huge grid", 0xFFFF, 0x7FFF, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& object = store.Add();
        AddAttribute(object, "SizeColRowTable", SpecInt(c.rows | (c.columns << 16)));
        if (c.cellValues >= 0) {
            std::vector<g5r_SpecValue> values;
            for (int i = 0; i < c.cellValues; ++i) values.push_back(SpecInt(0));
            AddAttributeValues(object, "CellList", std::move(values));
        }
        if (c.words >= 0)
            Words(object, std::vector<std::int32_t>(static_cast<std::size_t>(c.words), 0));
        Kit_SmartPtr<Kit_Table> out = Kit_Table::Create(1, 1, Kit_pnt(), 0.0, {}, {}, 0.0, 6, 0);
        EXPECT_EQ(g5r_drw_build_table(&object, out).code(), -1);
        EXPECT_FALSE(out);
    }
}

// A cell whose value links nothing, or whose object has no text, stays
// empty; the others are built.
TEST_F(TableBuilder, CellsWithoutText)
{
    g5r_SpecObject& bare = store.Add();
    AddAttribute(bare, "RTFString", SpecInt(3));
    g5r_SpecObject& table = store.Add();
    AddAttribute(table, "SizeColRowTable", SpecInt(1 | (3 << 16)));
    AddAttribute(table, "CellList", SpecLink(CellText("A")), SpecInt(0), SpecLink(bare));
    const Kit_SmartPtr<Kit_Table> built = Build(table);
    ASSERT_TRUE(built);
    EXPECT_TRUE(built->GetCell(0, 0).HasTexts());
    EXPECT_FALSE(built->GetCell(0, 1).HasTexts());
    EXPECT_FALSE(built->GetCell(0, 2).HasTexts());
    Kit_AnnotationTextList texts;
    EXPECT_EQ(g5r_drw_table_read_cell_text(&bare, 1.0, nullptr, texts).code(), -1);
    EXPECT_EQ(g5r_drw_table_read_cell_text(&store.Add(), 1.0, nullptr, texts).code(), -1);
    EXPECT_EQ(texts.GetNumTexts(), 0);
}

TEST_F(TableBuilder, ColumnWidthsFromTheStoredSizes)
{
    // "ColSize" at view scale 2: 10 and 0; the 0 takes the widest text of
    // its column plus the margin (2 x 1).
    g5r_drw_set_view_scale(2.0);
    g5r_SpecObject& object = Table(2, 2, {"A", "WWWW", "B", "WW"});
    AddAttributeValues(object, "ColSize", SpecReals({10.0, 0.0}));
    AddAttribute(object, "ColMargin", SpecReal(1.0));
    Words(object, {0, 0, 0, 0});
    // Measured as the cells are, at the view scale.
    const double widest = TextWidth("WWWW", true);
    ASSERT_GT(widest, TextWidth("WW", true));
    Kit_SmartPtr<Kit_Table> table = Build(object);
    ASSERT_TRUE(table);
    for (std::uint32_t r = 0; r < 2; ++r) {
        EXPECT_NEAR(table->GetCell(r, 0).GetCellWidth(), 20.0, kTol);
        EXPECT_NEAR(table->GetCell(r, 0).GetColumnWidth(), 20.0, kTol);
        EXPECT_NEAR(table->GetCell(r, 1).GetCellWidth(), widest + 2.0, 1e-6);
    }

    // The packed sizes (without "ColSize"): column 0 is 12 wide, row 1 is
    // 7 high; the zeros take the texts.
    g5r_drw_set_view_scale(1.0);
    g5r_SpecObject& packed = Table(2, 2, {"A", "WWWW", "B", "WW"});
    AddAttribute(packed, "SizeColRowList", SpecReal(Packed(12.0f, 0.0f)),
                 SpecReal(Packed(0.0f, 7.0f)));
    AddAttribute(packed, "ColMargin", SpecReal(1.0));
    table = Build(packed);
    ASSERT_TRUE(table);
    EXPECT_NEAR(table->GetCell(0, 0).GetCellWidth(), 12.0, kTol);
    EXPECT_NEAR(table->GetCell(0, 1).GetCellWidth(), TextWidth("WWWW", false) + 1.0, 1e-6);
    EXPECT_NEAR(table->GetCell(1, 0).GetCellHeight(), 7.0, kTol);
    EXPECT_GT(table->GetCell(0, 0).GetCellHeight(), 0.0);

    // "ColSize" without attribute words sizes nothing.
    g5r_SpecObject& wordless = Table(1, 1, {"WWWW"});
    AddAttribute(wordless, "ColSize", SpecReal(10.0));
    table = Build(wordless);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetCell(0, 0).GetCellWidth(), 0.0);
}

// Sizes, positions and angles that are not finite read as missing; a packed
// size that is not finite asks for the automatic size.
TEST_F(TableBuilder, NotFiniteNumbersReadAsMissing)
{
    const double nan = std::nan("");
    g5r_SpecObject& object = Table(1, 2, {"WWWW", "WW"});
    AddAttribute(object, "AnnPositionX", SpecReal(nan));
    AddAttribute(object, "AnnAngle", SpecReal(HUGE_VAL));
    AddAttribute(object, "SizeColRowList", SpecReal(Packed(std::nanf(""), 4.0f)),
                 SpecReal(Packed(HUGE_VALF, 0.0f)));
    const Kit_SmartPtr<Kit_Table> table = Build(object);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetPosition().x, 0.0);
    EXPECT_EQ(table->GetXAxis().x, 1.0);
    EXPECT_NEAR(table->GetCell(0, 0).GetCellWidth(), TextWidth("WWWW", false), 1e-6);
    EXPECT_NEAR(table->GetCell(0, 1).GetCellWidth(), TextWidth("WW", false), 1e-6);
    EXPECT_NEAR(table->GetCell(0, 0).GetCellHeight(), 4.0, kTol);
    for (std::uint32_t c = 0; c < 2; ++c) {
        Kit_pnt corners[9];
        ASSERT_EQ(table->GetCellTexts(0, c).GetInnerBoxCorners(corners), 0);
        EXPECT_TRUE(std::isfinite(corners[0].x) && std::isfinite(corners[0].y));
    }
}

// Texts 10 and 14 wide under "ColSize" 0 and margin 1 give 15: the widest
// plus the margin, not the sum nor the first.
TEST_F(TableBuilder, AutomaticWidthIsTheWidestTextPlusTheMargin)
{
    // Character heights chosen so that the widths differ; the rule is
    // checked on whatever the text layer measures.
    g5r_SpecObject& object = store.Add();
    AddAttribute(object, "SizeColRowTable", SpecInt(2 | (1 << 16)));
    g5r_SpecObject& narrow = store.Add();
    AddAttribute(narrow, "RTFString", SpecText("{{\\fonttbl{\\f1 ROM1;}}{\\f1\\fs2000 MMMM}}"));
    g5r_SpecObject& wide = store.Add();
    AddAttribute(wide, "RTFString", SpecText("{{\\fonttbl{\\f1 ROM1;}}{\\f1\\fs2800 MMMM}}"));
    AddAttribute(object, "CellList", SpecLink(narrow), SpecLink(wide));
    AddAttribute(object, "ColSize", SpecReal(0.0));
    AddAttribute(object, "ColMargin", SpecReal(1.0));
    Words(object, {0, 0});
    Kit_AnnotationTextList a, b;
    ASSERT_EQ(g5r_drw_table_read_cell_text(&narrow, 1.0, nullptr, a).code(), 0);
    ASSERT_EQ(g5r_drw_table_read_cell_text(&wide, 1.0, nullptr, b).code(), 0);
    const double wa = a.GetOuterBox().GetWidth(), wb = b.GetOuterBox().GetWidth();
    ASSERT_GT(wb, wa + 1.0);
    const Kit_SmartPtr<Kit_Table> table = Build(object);
    ASSERT_TRUE(table);
    EXPECT_NEAR(table->GetCell(0, 0).GetCellWidth(), wb + 1.0, 1e-6);
    EXPECT_NEAR(table->GetCell(1, 0).GetCellWidth(), wb + 1.0, 1e-6);
}

TEST_F(TableBuilder, MergedGroups)
{
    struct Span {
        std::uint32_t r, c;
        int rowSpan, columnSpan;
        double width, height;
    };
    struct Case {
        const char* name;
        int rows, columns;
        std::vector<std::int32_t> words;
        std::vector<int> rowCounts, columnCounts;  // visible cells
        std::vector<Span> spans;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> emptied;
    };
    // Column widths 10, 20, 30, 40 and row heights 8, 9, 10 as stored (the
    // texts are lower).
    const Case cases[] = {
        {"three columns to the right",
         2,
         4,
         {kStart | kRight, kRight, 0, 0, 0, 0, 0, 0},
         {2, 4},
         {2, 2, 2, 2},
         {{0, 0, 1, 3, 60, 8}},
         {{0, 1}, {0, 2}}},
        {"two rows down",
         3,
         2,
         {kStart | kDown, 0, 0, 0, 0, 0},
         {2, 2, 2},
         {2, 3},
         {{0, 0, 2, 1, 10, 17}},
         {{1, 0}}},
        {"a block of two by two",
         3,
         3,
         {kStart | kDown | kRight, kDown, 0, kRight, 0, 0, 0, 0, 0},
         {2, 2, 3},
         {2, 2, 3},
         {{0, 0, 2, 2, 30, 17}, {0, 1, 2, 1, 20, 17}, {1, 0, 1, 2, 30, 9}},
         {{0, 1}, {1, 0}, {1, 1}}},
        // Words that run on past the grid: the group stops at its edge.
        {"run past the last column",
         1,
         3,
         {0, kStart | kRight, kRight},
         {2},
         {1, 1, 1},
         {{0, 1, 1, 2, 50, 8}},
         {{0, 2}}},
        {"run past the last row",
         2,
         1,
         {kStart | kDown, kDown},
         {1, 1},
         {1},
         {{0, 0, 2, 1, 10, 17}},
         {{1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts(static_cast<std::size_t>(c.rows * c.columns), "X");
        g5r_SpecObject& object = Table(c.rows, c.columns, texts);
        Words(object, c.words);
        AddAttributeValues(object, "ColSize", SpecReals({10.0, 20.0, 30.0, 40.0}));
        AddAttributeValues(object, "RowSize", SpecReals({8.0, 9.0, 10.0}));
        const Kit_SmartPtr<Kit_Table> table = Build(object);
        ASSERT_TRUE(table);
        ASSERT_LT(table->GetCellTexts(c.rows - 1, c.columns - 1).GetInnerBox().GetHeight(), 8.0);
        for (std::uint32_t r = 0; r < c.rowCounts.size(); ++r)
            EXPECT_EQ(table->GetRowPointer(r), c.rowCounts[r]) << "row " << r;
        for (std::uint32_t col = 0; col < c.columnCounts.size(); ++col)
            EXPECT_EQ(table->GetColumnPointer(col), c.columnCounts[col]) << "column " << col;
        for (const Span& s : c.spans) {
            SCOPED_TRACE("cell " + std::to_string(s.r) + "," + std::to_string(s.c));
            const Kit_TableCell& cell = table->GetCell(s.r, s.c);
            EXPECT_EQ(cell.GetRowSpan(), s.rowSpan);
            EXPECT_EQ(cell.GetColumnSpan(), s.columnSpan);
            EXPECT_NEAR(cell.GetCellWidth(), s.width, kTol);
            EXPECT_NEAR(cell.GetCellHeight(), s.height, kTol);
        }
        for (const auto& [r, col] : c.emptied) {
            EXPECT_FALSE(table->GetCell(r, col).HasTexts()) << r << "," << col;
            EXPECT_EQ(table->GetCellTexts(r, col).GetNumTexts(), 0);
        }
    }
}

// Every word of a long row starts a group that runs to the row's end: the
// first group spans the row, the groups inside it that would cover its
// cells again are not all made, the visible count stays at 0 and the
// overlap is reported.
TEST_F(TableBuilder, OverlappingGroupsAreBounded)
{
    constexpr int kColumns = 2000;
    g5r_SpecObject& object = store.Add();
    AddAttribute(object, "SizeColRowTable", SpecInt(1 | (kColumns << 16)));
    std::vector<g5r_SpecValue> cells;
    for (int i = 0; i < kColumns; ++i) cells.push_back(SpecInt(0));
    AddAttributeValues(object, "CellList", std::move(cells));
    Words(object, std::vector<std::int32_t>(kColumns, kStart | kRight | kDown));
    kit_reading_diagnostics().Clear();
    const Kit_SmartPtr<Kit_Table> table = Build(object);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetCell(0, 0).GetColumnSpan(), kColumns);
    EXPECT_EQ(table->GetCell(0, 0).GetRowSpan(), 1);
    EXPECT_EQ(table->GetRowPointer(0), 0);
    bool reported = false;
    for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
        reported = reported || d.message.find("overlap") != std::string::npos;
    EXPECT_TRUE(reported);
    kit_reading_diagnostics().Clear();
}

TEST_F(TableBuilder, TextPositionFromTheWord)
{
    g5r_SpecObject& object = Table(1, 2);
    Words(object, {(1 << 18) | (1 << 16), 1 << 16});
    AddAttributeValues(object, "ColSize", SpecReals({30.0, 30.0}));
    const Kit_SmartPtr<Kit_Table> table = Build(object);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetCell(0, 0).GetAlignment(), 4);
    EXPECT_EQ(table->GetCell(0, 0).GetAlignmentColumn(), 1);
    // A word that names no position leaves the cell's.
    EXPECT_EQ(table->GetCell(0, 1).GetAlignment(), 0);
    EXPECT_EQ(table->GetCell(0, 1).GetAlignmentColumn(), 0);
    // Code 4 centres the text in its 30-wide cell.
    Kit_pnt corners[9];
    ASSERT_EQ(table->GetCellTexts(0, 0).GetInnerBoxCorners(corners), 0);
    EXPECT_NEAR(corners[4].x - table->GetPosition().x, 15.0, 1e-6);
}

// Rows whose every cell goes on below are absorbed by the row above; when
// the last row is one of them the walk still ends.
TEST_F(TableBuilder, AbsorbedRowsEndTheWalk)
{
    g5r_SpecObject& object = Table(3, 1, {"A", "B", "C"});
    Words(object, {kDown, kDown, kDown});
    AddAttributeValues(object, "RowSize", SpecReals({5.0, 6.0, 7.0}));
    AddAttribute(object, "ColSize", SpecReal(30.0));
    const Kit_SmartPtr<Kit_Table> table = Build(object);
    ASSERT_TRUE(table);
    // Row 0 keeps its own height as its layout height; the rows it absorbs
    // were given no different merge to the right: 0.
    EXPECT_NEAR(table->GetCell(0, 0).GetRowHeight(), 5.0, kTol);
    EXPECT_EQ(table->GetCell(1, 0).GetCellHeight(), 0.0);
    EXPECT_EQ(table->GetCell(2, 0).GetCellHeight(), 0.0);
}

// A cell narrower than its text lays the text out again in its width; the
// wrapped lines set the height of every cell of the row.
TEST_F(TableBuilder, WrappedTextSetsTheRowHeight)
{
    g5r_SpecObject& object = Table(1, 2, {"ABC DEF GHI JKL", "X"});
    Words(object, {0, 0});
    AddAttributeValues(object, "ColSize", SpecReals({12.0, 30.0}));
    AddAttributeValues(object, "RowSize", SpecReals({1.0}));
    const double oneLine = TextWidth("ABC DEF GHI JKL", true);
    ASSERT_GT(oneLine, 12.0);
    const Kit_SmartPtr<Kit_Table> table = Build(object);
    ASSERT_TRUE(table);
    const Kit_AnnotationTextList& texts = table->GetCellTexts(0, 0);
    ASSERT_GT(texts.GetNumTexts(), 1);
    double sumHeight = 0.0;
    for (int i = 0; i < texts.GetNumTexts(); ++i)
        if (std::fabs(texts.GetText(i).GetWidth()) >= 1.0)
            sumHeight += texts.GetText(i).GetHeight();
    const double expected = std::max(sumHeight, texts.GetInnerBox().GetHeight());
    EXPECT_GT(expected, 3.0);
    EXPECT_NEAR(table->GetCell(0, 0).GetCellHeight(), expected, 1e-9);
    EXPECT_NEAR(table->GetCell(0, 1).GetCellHeight(), expected, 1e-9);
}

TEST_F(TableBuilder, DispatcherBuildsTheTableRow)
{
    g5r_drw_reset_annotation_builders();
    g5r_register_annotation_builders();
    g5r_SpecObject& object = Table(1, 2);
    rivu_test::SetName(object, "DrwTable");
    Kit_SmartPtr<Kit_2dEntity> out;
    EXPECT_EQ(g5r_drw_build_annotation(&object, out, nullptr).code(), 0);
    ASSERT_TRUE(out);
    EXPECT_NE(Kit_Table::CheckedCast(out.get()), nullptr);
    // A table the builder refuses is no entity.
    g5r_SpecObject& broken = store.Add();
    rivu_test::SetName(broken, "DrwTable");
    out = Kit_SmartPtr<Kit_2dEntity>();
    EXPECT_EQ(g5r_drw_build_annotation(&broken, out, nullptr).code(), -1);
    EXPECT_FALSE(out);
    g5r_drw_reset_annotation_builders();
}

}  // namespace
