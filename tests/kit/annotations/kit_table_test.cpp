#include "kit/annotations/kit_table.h"

#include <gtest/gtest.h>

#include "kit/base/kit_transfo.h"
#include "tests/kit/annotations/annotation_geometry_helpers.h"

namespace {

using annotation_test::ExpectPoint;
using annotation_test::List;
using annotation_test::Text;

Kit_SmartPtr<Kit_Table> NewTable(std::uint32_t rows, std::uint32_t columns, int anchor, double margin,
                                 const Kit_pnt& position = Kit_pnt()) {
    return Kit_Table::Create(rows, columns, position, 0.0, Kit_SmartPtr<Kit_Info>(),
                             Kit_tab<Kit_SmartPtr<Kit_Leader>>(), margin, anchor, 0);
}

// A cell's sizes and alignment, then a 2 x 1 text anywhere.
void FillCell(Kit_Table& table, std::uint32_t i, std::uint32_t j, double width, double height,
              int alignment) {
    Kit_TableCell& cell = table.GetCell(i, j);
    cell.SetRowHeight(height);
    cell.SetColumnWidth(width);
    cell.SetCellHeight(height);
    cell.SetCellWidth(width);
    cell.SetAlignment(alignment);
    cell.SetAlignmentColumn(alignment / 3);
    table.SetCellTexts(i, j, List(Text("x", 50, 50, 2, 1)));
}

Kit_pnt CellTextCentre(const Kit_Table& table, std::uint32_t i, std::uint32_t j) {
    return table.GetCell(i, j).GetTexts().GetInnerBox().GetAnchorPoint(4);
}

TEST(TableTest, OneCellByEveryAlignment) {
    // Cell (0,0)-(10,-4) below the position; text box 2 x 1.
    const Kit_pnt expected[9] = {Kit_pnt(1, -0.5, 0), Kit_pnt(1, -2, 0),   Kit_pnt(1, -3.5, 0),
                                 Kit_pnt(5, -0.5, 0), Kit_pnt(5, -2, 0),   Kit_pnt(5, -3.5, 0),
                                 Kit_pnt(9, -0.5, 0), Kit_pnt(9, -2, 0),   Kit_pnt(9, -3.5, 0)};
    for (int alignment = 0; alignment < 9; ++alignment) {
        SCOPED_TRACE(alignment);
        Kit_SmartPtr<Kit_Table> table = NewTable(1, 1, 0, 0.0);
        FillCell(*table, 0, 0, 10, 4, alignment);
        ExpectPoint(CellTextCentre(*table, 0, 0), expected[alignment]);
    }
}

TEST(TableTest, AnchorCodeAndMarginPlaceTheGrid) {
    struct Case {
        int anchor;
        double margin;
        Kit_pnt centre;
    };
    // Centred text of a 10 x 4 cell: the grid's top-left corner G gives the
    // centre G + (m + 5, -(m + 2)); the grid is (10 + 2m) x (4 + 2m).
    const Case cases[] = {
        {0, 0, Kit_pnt(5, -2, 0)},   {8, 0, Kit_pnt(-5, 2, 0)},   {4, 0, Kit_pnt(0, 0, 0)},
        {6, 0, Kit_pnt(5, 2, 0)},    {2, 0, Kit_pnt(-5, -2, 0)},  {0, 1, Kit_pnt(6, -3, 0)},
        {8, 1, Kit_pnt(-6, 3, 0)},   {4, 1.5, Kit_pnt(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor * 10 + c.margin);
        Kit_SmartPtr<Kit_Table> table = NewTable(1, 1, c.anchor, c.margin);
        FillCell(*table, 0, 0, 10, 4, 4);
        ExpectPoint(CellTextCentre(*table, 0, 0), c.centre);
    }
}

TEST(TableTest, GridStepsAndMergedCells) {
    // Two rows (3 and 5 high) and three columns (4, 6, 8 wide), margin 0.5;
    // cell (0,1) spans columns 1 and 2, cell (0,2) is hidden.
    Kit_SmartPtr<Kit_Table> table = NewTable(2, 3, 0, 0.5, Kit_pnt(100, 0, 0));
    const double widths[3] = {4, 6, 8}, heights[2] = {3, 5};
    for (std::uint32_t i = 0; i < 2; ++i)
        for (std::uint32_t j = 0; j < 3; ++j) FillCell(*table, i, j, widths[j], heights[i], 8);
    Kit_TableCell& merged = table->GetCell(0, 1);
    merged.SetCellWidth(6 + 1 + 8);  // both columns and the margins between them
    merged.SetColumnSpan(2);
    table->GetCell(0, 2).Clear();
    table->GetRowPointer(0) -= 1;
    table->SetPosition(Kit_pnt(100, 0, 0), 0);
    EXPECT_EQ(table->GetRowPointer(0), 2);
    EXPECT_EQ(table->GetColumnPointer(2), 2);
    EXPECT_EQ(table->GetCell(0, 2).GetTexts().GetNumTexts(), 0);
    // Bottom-right alignment: the text's bottom-right corner at the cell's
    // inner bottom-right. Row 0 starts at y 0, row 1 at y -4; columns at
    // x 100, 105, 112.
    const auto bottomRight = [&](std::uint32_t i, std::uint32_t j) {
        return table->GetCell(i, j).GetTexts().GetInnerBox().GetAnchorPoint(8);
    };
    ExpectPoint(bottomRight(0, 0), Kit_pnt(104.5, -3.5, 0));
    ExpectPoint(bottomRight(0, 1), Kit_pnt(120.5, -3.5, 0));
    ExpectPoint(bottomRight(1, 0), Kit_pnt(104.5, -9.5, 0));
    ExpectPoint(bottomRight(1, 2), Kit_pnt(120.5, -9.5, 0));
    // Corner rule over the corner cells' text boxes.
    Kit_pnt a[9];
    table->GetAnchorPoints(a);
    ExpectPoint(a[8], Kit_pnt(120.5, -9.5, 0));
    ExpectPoint(a[0], Kit_pnt(102.5, -2.5, 0));
    // The hidden top-right cell has the empty box at the origin.
    ExpectPoint(a[2], Kit_pnt(0, 0, 0));
    ExpectPoint(a[1], (a[0] + a[2]) / 2.0);
    ExpectPoint(a[4], (a[0] + a[2] + a[6] + a[8]) / 4.0);
}

TEST(TableTest, InconsistentAlignmentIsNotLaidOut) {
    Kit_SmartPtr<Kit_Table> table = NewTable(1, 1, 0, 0.0);
    Kit_TableCell& cell = table->GetCell(0, 0);
    cell.SetCellWidth(10);
    cell.SetCellHeight(4);
    cell.SetAlignment(0);
    cell.SetAlignmentColumn(1);
    table->SetCellTexts(0, 0, List(Text("x", 50, 50, 2, 1)));
    ExpectPoint(CellTextCentre(*table, 0, 0), Kit_pnt(51, 50.5, 0));
    EXPECT_EQ(NewTable(0, 3, 0, 0.0)->ComputeLayout(), -1001);
    EXPECT_EQ(NewTable(3, 0, 0, 0.0)->ComputeLayout(), -1001);
}

TEST(TableTest, MovingTurningScalingAndCloning) {
    Kit_SmartPtr<Kit_Table> table = NewTable(1, 1, 0, 0.0);
    FillCell(*table, 0, 0, 10, 4, 4);
    table->MoveTo(Kit_pnt(3, 3, 0));
    ExpectPoint(CellTextCentre(*table, 0, 0), Kit_pnt(8, 1, 0));
    table->ComputeLayout();
    ExpectPoint(CellTextCentre(*table, 0, 0), Kit_pnt(8, 1, 0));

    // The margin lays the table out again.
    table->SetSymbolHeight(1.0);
    ExpectPoint(CellTextCentre(*table, 0, 0), Kit_pnt(9, 0, 0));

    Kit_transfo scale;
    scale.SetScale(2.0);
    table->Transform(scale);
    ExpectPoint(table->GetPosition(), Kit_pnt(6, 6, 0));
    EXPECT_NEAR(table->GetCell(0, 0).GetCellWidth(), 20, 1e-9);
    ExpectPoint(CellTextCentre(*table, 0, 0), Kit_pnt(6 + 1 + 10, 6 - 1 - 4, 0));

    Kit_SmartPtr<Kit_Table> copy(static_cast<Kit_Table*>(table->Clone()));
    EXPECT_TRUE(copy->GetCell(0, 0).HasTexts());
    EXPECT_NEAR(copy->GetCell(0, 0).GetCellWidth(), 20, 1e-9);
    EXPECT_DOUBLE_EQ(copy->GetCell(0, 0).GetColumnWidth(), 0.0);
    EXPECT_EQ(copy->GetCell(0, 0).GetAlignment(), 0);
    ExpectPoint(CellTextCentre(*copy, 0, 0), CellTextCentre(*table, 0, 0));

    Kit_SmartPtr<Kit_Table> turned = NewTable(1, 1, 0, 0.0);
    FillCell(*turned, 0, 0, 10, 4, 4);
    turned->SetAngle(M_PI / 2);
    // X = (0,1), Y = (-1,0): the cell's centre is 5 along X and 2 against Y.
    ExpectPoint(CellTextCentre(*turned, 0, 0), Kit_pnt(2, 5, 0));
}

}  // namespace
