/*
 * Keeps the texts of a table's cells in place as the table changes. ComputeLayout finds the top
 * left corner from position and anchor, walks the grid by row heights, column widths and margin,
 * and moves each filled cell's texts to their alignment point. Changes of position, margin, angle
 * or texts store the new value first and then run it, because it reads the stored state; MoveTo
 * only shifts the texts. Sizes set directly on a cell take effect at the next layout.
 */
#include "kit/annotations/kit_table.h"

#include "kit/base/kit_status.h"
#include "kit/base/kit_transfo.h"

// Marks the cell as filled even when the list is empty; the flag, not the content, decides whether
// layout and moves touch it.
void Kit_TableCell::SetTexts(const Kit_AnnotationTextList& texts) {
    m_texts = texts;
    m_hasTexts = 1;
}

// Sizes, spans and alignment stay as they were.
void Kit_TableCell::Clear() {
    m_texts.Clear();
    m_hasTexts = 0;
}

Kit_Table::Kit_Table(std::uint32_t rowCount, std::uint32_t columnCount, const Kit_pnt& position,
                     double angle, const Kit_SmartPtr<Kit_Info>& info,
                     const Kit_tab<Kit_SmartPtr<Kit_Leader>>& leaders, double margin,
                     int anchorCode, int value)
    : Kit_Annotation(position, info, leaders, angle, margin, anchorCode, value),
      m_rowCount(rowCount),
      m_columnCount(columnCount) {
    // Every row starts with all columns and every column with all rows: a grid of 2 rows and 3
    // columns gets row counts 3, 3 and column counts 2, 2, 2.
    m_rowCellCounts.resize(rowCount, static_cast<int>(columnCount));
    m_columnCellCounts.resize(columnCount, static_cast<int>(rowCount));
    // If either count is zero no rows are created at all, which is the state GetAnchorPoints tests
    // for.
    if (rowCount != 0 && columnCount != 0)
        m_rows.assign(rowCount, std::vector<Kit_TableCell>(columnCount));
}

Kit_SmartPtr<Kit_Table> Kit_Table::Create(const std::uint32_t& rowCount,
                                          const std::uint32_t& columnCount,
                                          const Kit_pnt& position, const double& angle,
                                          const Kit_SmartPtr<Kit_Info>& info,
                                          const Kit_tab<Kit_SmartPtr<Kit_Leader>>& leaders,
                                          const double& margin, const int& anchorCode,
                                          const int& value) {
    return Kit_SmartPtr<Kit_Table>(new Kit_Table(rowCount, columnCount, position, angle, info,
                                                 leaders, margin, anchorCode, value));
}

Kit_Table::Kit_Table(const Kit_Table& other)
    : Kit_Annotation(other),
      m_rowCount(other.m_rowCount),
      m_columnCount(other.m_columnCount),
      m_rowCellCounts(other.m_rowCellCounts),
      m_columnCellCounts(other.m_columnCellCounts) {
    if (m_rowCount == 0 || m_columnCount == 0) return;
    // A copy keeps the texts and the cell sizes; every cell counts as filled.
    m_rows.assign(m_rowCount, std::vector<Kit_TableCell>(m_columnCount));
    for (std::uint32_t i = 0; i < m_rowCount; ++i) {
        for (std::uint32_t j = 0; j < m_columnCount; ++j) {
            const Kit_TableCell& from = other.m_rows[i][j];
            Kit_TableCell& to = m_rows[i][j];
            to.m_height = from.m_height;
            to.m_width = from.m_width;
            to.SetTexts(from.m_texts);
        }
    }
}

Kit_Table::~Kit_Table() = default;

Kit_Table* Kit_Table::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Kit_Table>(object); }

bool Kit_Table::IsKindOf(const int& classId) const {
    return classId == kClassId || Kit_Annotation::IsKindOf(classId);
}

Kit_Entity* Kit_Table::Clone() const { return new Kit_Table(*this); }

Kit_ErrorStatus Kit_Table::Transform(const Kit_transfo& transfo) {
    for (auto& row : m_rows)
        for (Kit_TableCell& cell : row)
            if (cell.HasTexts()) cell.m_texts.ApplyScale(transfo);
    // Shifts the already scaled texts by the way the position travels, and stores the new position
    // for the layout below.
    MoveTo(Kit_transfo::applyToPoint(transfo, GetPosition()));
    const double scale = transfo.GetScale();
    for (auto& row : m_rows) {
        for (Kit_TableCell& cell : row) {
            cell.m_rowHeight *= scale;
            cell.m_columnWidth *= scale;
            cell.m_height *= scale;
            cell.m_width *= scale;
        }
    }
    // The frame must be turned and the cell sizes scaled before the layout, which reads both.
    TransformFrame(transfo);
    ComputeLayout();
    return kitNoError;
}

int Kit_Table::GetAnchorPoints(Kit_pnt points[9]) {
    // An empty grid leaves the caller's array untouched, though the return value is 0 either way.
    // Without this exit the unsigned subtractions below would wrap around.
    if (m_rows.empty()) return 0;
    Kit_pnt corners[9];
    const std::uint32_t lastRow = m_rowCount - 1, lastColumn = m_columnCount - 1;
    // The outer corners come from the text boxes of the four corner cells, not from the grid
    // lines. The remaining points are midpoints: corners at x = 0 and x = 20 put point 1 at x =
    // 10.
    m_rows[0][0].m_texts.GetInnerBoxCorners(corners);
    points[0] = corners[0];
    m_rows[lastRow][0].m_texts.GetInnerBoxCorners(corners);
    points[6] = corners[6];
    m_rows[0][lastColumn].m_texts.GetInnerBoxCorners(corners);
    points[2] = corners[2];
    m_rows[lastRow][lastColumn].m_texts.GetInnerBoxCorners(corners);
    points[8] = corners[8];
    points[1] = (points[0] + points[2]) / 2.0;
    points[7] = (points[6] + points[8]) / 2.0;
    points[3] = (points[0] + points[6]) / 2.0;
    points[5] = (points[2] + points[8]) / 2.0;
    points[4] = (points[3] + points[5]) / 2.0;
    return 0;
}

int Kit_Table::SetPosition(const Kit_pnt& point, int anchorCode) {
    SetPositionAndAnchor(point, anchorCode);
    ComputeLayout();
    return 0;
}

int Kit_Table::MoveTo(const Kit_pnt& point) {
    // Taken before the position is overwritten, since it needs the old one. A pure shift keeps
    // every text's place in its cell, so no new layout is needed.
    const Kit_vec v = point - GetPosition();
    SetPositionAndAnchor(point, GetAnchor());
    for (auto& row : m_rows)
        for (Kit_TableCell& cell : row)
            if (cell.HasTexts()) cell.m_texts.Translate(v);
    return 0;
}

int Kit_Table::SetSymbolHeight(double margin) {
    SetStoredSymbolHeight(margin);
    // Setting the unchanged position again is what runs the layout with the new margin.
    return SetPosition(GetPosition(), GetAnchor());
}

int Kit_Table::SetAngle(double angle) {
    // Comes first so that the axes read below are already the turned ones. The text boxes then get
    // them before the layout measures their corners.
    Kit_Annotation::SetAngle(angle);
    const Kit_vec x = GetXAxis(), y = GetYAxis();
    for (auto& row : m_rows) {
        for (Kit_TableCell& cell : row) {
            cell.m_texts.SetOuterBoxAxes(x, y);
            cell.m_texts.SetInnerBoxAxes(x, y);
        }
    }
    ComputeLayout();
    return 0;
}

void Kit_Table::SetCellTexts(std::uint32_t row, std::uint32_t column,
                             const Kit_AnnotationTextList& texts) {
    Kit_TableCell& cell = m_rows[row][column];
    cell.SetTexts(texts);
    cell.m_texts.SetOuterBoxAxes(GetXAxis(), GetYAxis());
    cell.m_texts.SetInnerBoxAxes(GetXAxis(), GetYAxis());
    ComputeLayout();
}

int Kit_Table::ComputeLayout() {
    if (m_rowCount == 0 || m_columnCount == 0) return kitErrorUnspecified;
    const Kit_vec x = GetXAxis(), y = GetYAxis();
    const double m = GetSymbolHeight();
    const int k = GetAnchor();

    std::vector<double> rowHeights(m_rowCount), columnWidths(m_columnCount);
    double totalHeight = 0.0, totalWidth = 0.0;
    for (std::uint32_t i = 0; i < m_rowCount; ++i) {
        rowHeights[i] = m_rows[i][0].m_rowHeight + 2.0 * m;
        totalHeight += rowHeights[i];
    }
    for (std::uint32_t j = 0; j < m_columnCount; ++j) {
        columnWidths[j] = m_rows[0][j].m_columnWidth + 2.0 * m;
        totalWidth += columnWidths[j];
    }

    // The top-left corner from the position and the anchor code.
    Kit_pnt g = GetPosition();
    // Up by half or all of the height, left by half or all of the width: code 5, the middle of the
    // right side, goes up half and left by the full width.
    if (k == 3 || k == 4 || k == 5) g += y * (totalHeight / 2.0);
    if (k == 6 || k == 7 || k == 8) g += y * totalHeight;
    if (k == 1 || k == 4 || k == 7) g -= x * (totalWidth / 2.0);
    if (k == 2 || k == 5 || k == 8) g -= x * totalWidth;

    for (std::uint32_t i = 0; i < m_rowCount; ++i) {
        Kit_pnt r = g;
        for (std::uint32_t j = 0; j < m_columnCount; ++j) {
            Kit_TableCell& cell = m_rows[i][j];
            if (cell.HasTexts()) {
                const int column = cell.m_alignmentColumn, alignment = cell.m_alignment;
                // Only the nine consistent pairs place the texts.
                if (column >= 0 && column <= 2 && alignment / 3 == column && alignment >= 0 &&
                    alignment <= 8) {
                    const int across = alignment % 3;  // 0 top, 1 middle, 2 bottom
                    const Kit_pnt q = r + x * m - y * m;
                    // Starts at the cell's corner inside the margin. Column 0, 1 or 2 adds none,
                    // half or all of the cell width, so a width of 30 gives 0, 15 or 30; the
                    // height works the same way downwards.
                    const Kit_pnt t = q + x * (cell.m_width * column / 2.0) -
                                      y * (cell.m_height * across / 2.0);
                    // Picks the corner of the text box that lands on the target, so the texts stay
                    // inside the cell. Alignment 5 is column 1, across 2, which gives corner 7,
                    // the middle of the bottom edge.
                    static constexpr int kBoxAnchor[3][3] = {{0, 3, 6}, {1, 4, 7}, {2, 5, 8}};
                    Kit_pnt corners[9];
                    cell.m_texts.GetInnerBoxCorners(corners);
                    // The shift is measured from where the box is now, so running the layout again
                    // without changes moves nothing.
                    cell.m_texts.Translate(t - corners[kBoxAnchor[column][across]]);
                }
            }
            // Advances for empty cells too, so the texts that follow keep their column.
            r += x * columnWidths[j];
        }
        g -= y * rowHeights[i];
    }
    return 0;
}
