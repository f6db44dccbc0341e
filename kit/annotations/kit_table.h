#pragma once
// Kit_Table: a drawing table, a grid of cells with texts, sizes, spans and an
// alignment. The table lays its cell texts out itself whenever its texts,
// position, angle or margin (the annotation's reference height) change.

#include <cstdint>
#include <vector>

#include "kit/annotations/kit_annotation.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/base/kit_tab.h"

class Kit_Leader;

class Kit_TableCell {
public:
    double GetCellHeight() const { return m_height; }
    void SetCellHeight(const double& value) { m_height = value; }
    double GetCellWidth() const { return m_width; }
    void SetCellWidth(const double& value) { m_width = value; }
    double GetRowHeight() const { return m_rowHeight; }
    void SetRowHeight(const double& value) { m_rowHeight = value; }
    double GetColumnWidth() const { return m_columnWidth; }
    void SetColumnWidth(const double& value) { m_columnWidth = value; }
    // 0-8: top, middle, bottom of the left column, then centre, then right.
    int GetAlignment() const { return m_alignment; }
    void SetAlignment(const int& value) { m_alignment = value; }
    // 0 left, 1 centre, 2 right: the alignment divided by 3.
    int GetAlignmentColumn() const { return m_alignmentColumn; }
    void SetAlignmentColumn(const int& value) { m_alignmentColumn = value; }
    int GetRowSpan() const { return m_rowSpan; }
    void SetRowSpan(const int& value) { m_rowSpan = value; }
    int GetColumnSpan() const { return m_columnSpan; }
    void SetColumnSpan(const int& value) { m_columnSpan = value; }
    bool HasTexts() const { return m_hasTexts != 0; }
    Kit_AnnotationTextList& GetTexts() { return m_texts; }
    const Kit_AnnotationTextList& GetTexts() const { return m_texts; }
    void SetTexts(const Kit_AnnotationTextList& texts);
    // Empties the cell (a cell hidden by a merge).
    void Clear();

private:
    friend class Kit_Table;
    double m_height = 0.0;
    double m_width = 0.0;
    double m_rowHeight = 0.0;
    double m_columnWidth = 0.0;
    unsigned char m_hasTexts = 0;
    Kit_AnnotationTextList m_texts;
    int m_alignment = 0;
    int m_rowSpan = 1;
    int m_columnSpan = 1;
    int m_alignmentColumn = 0;
};

class Kit_Table : public Kit_Annotation {
public:
    static constexpr int kClassId = 4000;

    static Kit_SmartPtr<Kit_Table> Create(const std::uint32_t& rowCount,
                                          const std::uint32_t& columnCount, const Kit_pnt& position,
                                          const double& angle, const Kit_SmartPtr<Kit_Info>& info,
                                          const Kit_tab<Kit_SmartPtr<Kit_Leader>>& leaders,
                                          const double& margin, const int& anchorCode,
                                          const int& value);
    Kit_Table(const Kit_Table& other);
    Kit_Table& operator=(const Kit_Table&) = delete;
    ~Kit_Table() override;

    static Kit_Table* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override;
    Kit_Entity* Clone() const override;
    int GetAnchorPoints(Kit_pnt points[9]) override;
    int SetPosition(const Kit_pnt& point, int anchorCode) override;
    int MoveTo(const Kit_pnt& point) override;
    // The reference height is the cell margin: the table is laid out again.
    int SetSymbolHeight(double margin) override;
    int SetAngle(double angle) override;

    std::uint32_t GetRowCount() const { return m_rowCount; }
    std::uint32_t GetColumnCount() const { return m_columnCount; }
    // No index is tested: callers stay within the grid.
    Kit_TableCell* GetRow(std::uint32_t row) { return m_rows[row].data(); }
    Kit_TableCell& GetCell(std::uint32_t row, std::uint32_t column) { return m_rows[row][column]; }
    const Kit_TableCell& GetCell(std::uint32_t row, std::uint32_t column) const {
        return m_rows[row][column];
    }
    Kit_AnnotationTextList& GetCellTexts(std::uint32_t row, std::uint32_t column) {
        return m_rows[row][column].m_texts;
    }
    int& GetRowPointer(std::uint32_t row) { return m_rowCellCounts[row]; }
    int& GetColumnPointer(std::uint32_t column) { return m_columnCellCounts[column]; }
    // Copies the texts into the cell, gives them the table's axes and lays
    // the table out.
    void SetCellTexts(std::uint32_t row, std::uint32_t column, const Kit_AnnotationTextList& texts);

    // Places every cell's texts by its alignment; -1001 for an empty grid.
    int ComputeLayout();

private:
    Kit_Table(std::uint32_t rowCount, std::uint32_t columnCount, const Kit_pnt& position,
              double angle, const Kit_SmartPtr<Kit_Info>& info,
              const Kit_tab<Kit_SmartPtr<Kit_Leader>>& leaders, double margin, int anchorCode,
              int value);

    std::vector<std::vector<Kit_TableCell>> m_rows;
    std::uint32_t m_rowCount = 0;
    std::uint32_t m_columnCount = 0;
    Kit_tab<int> m_rowCellCounts;
    Kit_tab<int> m_columnCellCounts;
};
