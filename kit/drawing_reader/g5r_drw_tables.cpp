/*
 * Builds a Kit_Table from the attributes of a drawing table object. g5r_drw_build_table reads the
 * grid size, orientation code, position and angle, rejects lists shorter than the grid, and hands
 * the empty table to a TableBuild. The order of its steps is fixed: texts first, because column
 * widths and row heights are measured from their boxes, then sizes into the cells, merging, final
 * row heights, and one layout at the end. Merging, alignment and automatic sizes depend on bits of
 * each cell's attribute word, found through an index that follows the orientation code. The free
 * functions below the class decode those words and indices.
 */
#include "kit/drawing_reader/g5r_drw_tables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/text/g5r_text_layout.h"
#include "kit/text/g5r_text_place.h"
#include "kit/text/g5r_text_placement.h"
#include "kit/text/g5r_text_state.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Bits of a cell attribute word.
constexpr int kMergesRight = 2;
constexpr int kMergesDown = 3;
// These are bit positions for kit_bit_is_set, not masks. A word of 28 (4 + 8 + 16) has bits 2, 3
// and 4 set: it starts a group that runs both right and down.
constexpr int kStartsGroup = 4;

// The block kind the cell texts are placed with (an ordinary text block).
constexpr int kCellBlockKind = 6;

const g5r_SpecAttribute* Find(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    return g5r_spec_find_attribute(object, name, attribute) ? attribute : nullptr;
}

// Returns false and leaves `out` untouched when the list is null, the index is outside it or the
// value fails the integer check. IntOf counts on this to keep its fallback, and a stored index of
// -1 needs no test by the caller.
bool IntAt(const g5r_SpecAttribute* list, std::int64_t i, std::int32_t& out)
{
    if (list == nullptr || i < 0 || i >= list->ValueCount() ||
        !g5r_spec_attribute_get_value(list, static_cast<int>(i), g5r_kValueInteger))
        return false;
    out = list->values[static_cast<std::size_t>(i)].integer;
    return true;
}

// A size, position or angle that is not a finite number reads as missing:
// its default applies rather than a NaN spreading through the layout.
bool RealAt(const g5r_SpecAttribute* list, std::int64_t i, double& out, bool finite = true)
{
    if (list == nullptr || i < 0 || i >= list->ValueCount() ||
        !g5r_spec_attribute_get_value(list, static_cast<int>(i), g5r_kValueReal))
        return false;
    const double value = list->values[static_cast<std::size_t>(i)].real;
    // Callers that pass finite = false want the raw 64 bits, for PackedFloat, and not a number.
    if (finite && !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Null stands for a missing list, an index out of range and a value that is not a link, so callers
// have one case to test.
const g5r_SpecObject* LinkAt(const g5r_SpecAttribute* list, std::int64_t i)
{
    if (list == nullptr || i < 0 || i >= list->ValueCount() ||
        !g5r_spec_attribute_get_value(list, static_cast<int>(i), g5r_kValueObjectLink))
        return nullptr;
    return list->values[static_cast<std::size_t>(i)].object;
}

std::int32_t IntOf(const g5r_SpecObject* object, const char* name, std::int32_t fallback)
{
    std::int32_t value = fallback;
    IntAt(Find(object, name), 0, value);
    return value;
}

double RealOf(const g5r_SpecObject* object, const char* name, double fallback)
{
    double value = fallback;
    RealAt(Find(object, name), 0, value);
    return value;
}

// The two single-precision floats packed into the 8 bytes of a real.
float PackedFloat(double packed, bool high)
{
    // The low word is a column's size and the high word a row's size, both from the same entry of
    // "SizeColRowList". Each half is tested on its own: the 64 bits may read as a NaN when only
    // the high half is bad, and the column's half is then still good. A bad half gives 0, which
    // the size rules take as "no size given".
    std::uint32_t low = 0, upper = 0;
    g5r_drw_table_unpack_words(std::bit_cast<std::uint64_t>(packed), &low, &upper);
    const float value = std::bit_cast<float>(high ? upper : low);
    return std::isfinite(value) ? value : 0.0f;
}

// A row's or column's count of visible cells, less the cells a group
// covers; never below 0 however groups overlap.
void Drop(int& visible, std::uint32_t covered)
{
    visible =
        visible > static_cast<std::int64_t>(covered) ? visible - static_cast<int>(covered) : 0;
}

double Width(const Kit_OrientedBox& box) { return box.GetWidth(); }
double Height(const Kit_OrientedBox& box) { return box.GetHeight(); }

// One build: the grid, the lists it reads and the table it fills. Every
// index into a list goes through a checked accessor; every cell index is
// inside the grid.
class TableBuild {
public:
    // Keeps references and pointers into the object and the table and owns neither, so both must
    // outlive the build. The object must not be null, and the grid must have at least one row and
    // one column, since the size rules start from row 0 and column 0.
    TableBuild(const g5r_SpecObject* object, Kit_Table& table, std::uint32_t rows,
               std::uint32_t columns, std::int32_t code, double scale)
        : m_table(table),
          m_rows(rows),
          m_columns(columns),
          m_code(code),
          m_scale(scale),
          m_cells(Find(object, "CellList")),
          m_words(Find(object, "CellAttributeList")),
          m_objectId(object->objectId)
    {
    }

    // Where the cell's entry lies in "CellList" and "CellAttributeList". The orientation code
    // decides which corner the list starts from and whether it runs along rows or columns.
    std::int64_t Stored(std::uint32_t r, std::uint32_t c) const
    {
        return g5r_drw_table_stored_index(r, c, m_rows, m_columns, m_code);
    }
    // The plain index, whatever the orientation code.
    std::int64_t Plain(std::uint32_t r, std::uint32_t c) const
    {
        // Equals Stored for code 0. For other codes the two can name different entries, so one
        // cannot stand in for the other. It also indexes the `covered` array in FinalHeights.
        return std::int64_t{r} * m_columns + c;
    }
    // The attribute word at an index of the list; 0 (no bit) when there is
    // no word there.
    bool Bit(std::int64_t index, int bit) const
    {
        std::int32_t word = 0;
        // A null word list reads as all bits clear, so a table without attribute words has no
        // merged cells.
        return IntAt(m_words, index, word) && kit_bit_is_set(word, bit);
    }

    // The cell goes on below: bit 3 of its word at its stored index.
    bool Below(std::uint32_t r, std::uint32_t c) const { return Bit(Stored(r, c), kMergesDown); }

    Kit_TableCell& Cell(std::uint32_t r, std::uint32_t c) { return m_table.GetCell(r, c); }
    // The box of the texts as they are laid out now. It changes when GiveTexts replaces them, so a
    // value taken before that is stale.
    Kit_OrientedBox Box(std::uint32_t r, std::uint32_t c)
    {
        return m_table.GetCellTexts(r, c).GetInnerBox();
    }
    Kit_OrientedBox OuterBox(std::uint32_t r, std::uint32_t c)
    {
        return m_table.GetCellTexts(r, c).GetOuterBox();
    }

    // Gives the cell its texts on the table's axes. The table is laid out
    // once at the end, not at each cell.
    void GiveTexts(std::uint32_t r, std::uint32_t c, const Kit_AnnotationTextList& texts)
    {
        // SetTexts comes first: the axes are set on the cell's own list, not on the `texts` passed
        // in.
        Kit_TableCell& cell = Cell(r, c);
        cell.SetTexts(texts);
        cell.GetTexts().SetOuterBoxAxes(m_table.GetXAxis(), m_table.GetYAxis());
        cell.GetTexts().SetInnerBoxAxes(m_table.GetXAxis(), m_table.GetYAxis());
    }

    void ReadTexts()
    {
        for (std::uint32_t r = 0; r < m_rows; ++r) {
            for (std::uint32_t c = 0; c < m_columns; ++c) {
                const g5r_SpecObject* linked = LinkAt(m_cells, Stored(r, c));
                Kit_AnnotationTextList texts;
                // The null style lays the text out without a wrap width. These natural widths are
                // what ColumnWidths measures; Merge reads a text again once its cell's width is
                // known. A cell whose text cannot be read stays empty and does not stop the table.
                if (linked != nullptr &&
                    g5r_drw_table_read_cell_text(linked, m_scale, nullptr, texts).code() == 0)
                    GiveTexts(r, c, texts);
            }
        }
    }

    // Fills w, which the caller has set to 0. "ColSize" wins over "SizeColRowList"; with neither,
    // the widths stay 0. A nonzero size is scaled and used as it is, while 0 asks for a width
    // taken from the texts. The margin comes in already scaled.
    void ColumnWidths(const g5r_SpecObject* object, double margin, std::vector<double>& w)
    {
        const g5r_SpecAttribute* given = Find(object, "ColSize");
        const g5r_SpecAttribute* packed = Find(object, "SizeColRowList");
        for (std::uint32_t c = 0; c < m_columns; ++c) {
            double entry = 0.0;
            if (given != nullptr) {
                if (m_words == nullptr || !RealAt(given, c, entry))
                    continue;  // no rule sizes the column: 0
                w[c] = 0.0;
                if (entry != 0.0) {
                    w[c] = entry * m_scale;
                } else if (!Bit(Plain(0, c), kStartsGroup)) {
                    // Cells that start a group are left out, because their text may spread over
                    // several columns and would make this one too wide.
                    for (std::uint32_t r = 0; r < m_rows; ++r)
                        if (!Bit(Plain(r, c), kStartsGroup))
                            w[c] = std::max(w[c], Width(OuterBox(r, c)) + margin);
                }
                if (w[c] == 0.0) {
                    // Reached when nothing above gave a width, for instance when row 0 starts a
                    // group. t only grows, so the first non-empty row below row 0 settles the
                    // minimum. With margin 2 and widths 50, 10 and 30, w starts at 52, becomes
                    // min(52, 14) = 14, and then stays at min(14, 34) = 14.
                    w[c] = Width(OuterBox(0, c)) + margin;
                    double t = 0.0;
                    for (std::uint32_t r = 1; r < m_rows; ++r) {
                        const double width = Width(OuterBox(r, c));
                        if (width == 0.0) continue;
                        t = std::max(t, width + 2.0 * margin);
                        w[c] = std::min(w[c], t);
                    }
                }
            } else if (packed != nullptr) {
                // The entry is taken even when its 64 bits are no finite number, as PackedFloat
                // tests the half it needs.
                if (!RealAt(packed, c, entry, false)) continue;
                w[c] = 0.0;
                const double f = PackedFloat(entry, false);
                if (f != 0.0) {
                    w[c] = f * m_scale;
                } else {
                    for (std::uint32_t r = 0; r < m_rows; ++r)
                        if (!Bit(Plain(r, c), kStartsGroup))
                            w[c] = std::max(w[c], Width(Box(r, c)) + margin);
                }
                if (w[c] == 0.0) {
                    // Unlike the "ColSize" rule, each non-empty row can lower the width and the
                    // margin counts once. With margin 2 and widths 20, 30 and 10, w goes 22, 22,
                    // 12.
                    w[c] = Width(Box(0, c)) + margin;
                    for (std::uint32_t r = 1; r < m_rows; ++r) {
                        const double width = Width(Box(r, c));
                        if (width != 0.0) w[c] = std::min(w[c], width + margin);
                    }
                }
            }
        }
    }

    // Fills h like ColumnWidths fills w, with the merge-down bit in place of the group bit.
    // `given` receives the scaled "RowSize" only where one is stored and not 0; FinalHeights uses
    // it for rows next to absorbed ones.
    void RowHeights(const g5r_SpecObject* object, double margin, std::vector<double>& h,
                    std::vector<double>& given)
    {
        const g5r_SpecAttribute* sizes = Find(object, "RowSize");
        const g5r_SpecAttribute* packed = Find(object, "SizeColRowList");
        for (std::uint32_t r = 0; r < m_rows; ++r) {
            double entry = 0.0;
            if (sizes != nullptr) {
                if (m_words == nullptr || !RealAt(sizes, r, entry)) continue;
                h[r] = 0.0;
                given[r] = 0.0;
                // When the first cell goes on below, its text belongs to several rows. A stored
                // height is then kept as it is, and a stored 0 falls through to the last rule.
                const bool firstBelow = Bit(Plain(r, 0), kMergesDown);
                if (entry != 0.0) {
                    h[r] = given[r] = entry * m_scale;
                    if (!firstBelow) {
                        h[r] = std::max(h[r], Height(Box(r, 0)));
                        for (std::uint32_t c = 1; c < m_columns; ++c) {
                            if (Bit(Plain(r, c), kMergesDown)) continue;
                            // Compared with the stored height, not the scaled one.
                            const double height = Height(Box(r, c));
                            // With an entry of 10, a scale of 0.5 and column 0 empty, h starts at
                            // 5, and a text 3 high in column 1 raises it to 10.
                            h[r] = std::max(h[r], height <= entry ? entry : height);
                        }
                    }
                } else if (!firstBelow) {
                    h[r] = Height(Box(r, 0)) + margin;
                    for (std::uint32_t c = 1; c < m_columns; ++c)
                        if (!Bit(Plain(r, c), kMergesDown))
                            h[r] = std::max(h[r], Height(Box(r, c)) + margin);
                }
                if (h[r] == 0.0) {
                    // Here an unmerged cell can raise the height and a cell that merges can only
                    // lower it, so the column order counts. With margin 1, column 0 at height 4
                    // gives 5, an unmerged cell of 8 raises it to 9, and a merging cell of 6 after
                    // it lowers it to 7.
                    h[r] = Height(Box(r, 0)) + margin;
                    for (std::uint32_t c = 1; c < m_columns; ++c) {
                        const double height = Height(Box(r, c));
                        const std::int64_t k = Stored(r, c);
                        if (height != 0.0 && !Bit(k, kMergesDown) && !Bit(k, kMergesRight))
                            h[r] = std::max(h[r], height + margin);
                        else if (height != 0.0)
                            h[r] = std::min(h[r], height + margin);
                    }
                }
            } else if (packed != nullptr) {
                if (!RealAt(packed, r, entry, false)) continue;
                h[r] = 0.0;
                // A bad high half comes back as 0 and the row is then sized from its texts.
                const double f = PackedFloat(entry, true);
                if (f != 0.0) {
                    h[r] = f * m_scale;
                } else {
                    for (std::uint32_t c = 0; c < m_columns; ++c)
                        if (!Bit(Plain(r, c), kMergesDown))
                            h[r] = std::max(h[r], Height(Box(r, c)) + margin);
                }
                if (h[r] == 0.0) {
                    h[r] = Height(Box(r, 0)) + margin;
                    for (std::uint32_t c = 1; c < m_columns; ++c) {
                        const double height = Height(Box(r, c));
                        if (height != 0.0) h[r] = std::min(h[r], height + margin);
                    }
                }
            }
        }
    }

    // Merges, text positions, and cell texts laid out again in
    // their cells' widths.
    void Merge(const std::vector<double>& w, const std::vector<double>& h)
    {
        // The runs of words that carry bit 2 from each stored index on, and
        // of bit 3 in steps of a row: counted once, so that no word is read
        // again for every cell of a long run.
        const std::size_t count = static_cast<std::size_t>(m_rows) * m_columns;
        // Filled from the last index back, so each run is one more than the run after it. If bit 2
        // is set at indices 0 and 1 and clear at 2, runRight is 2, 1, 0: the cell at 0 covers two
        // more cells. Runs follow the list and may cross the end of a row, which is why they are
        // cut to the grid where they are used.
        std::vector<std::uint32_t> runRight(count, 0), runDown(count, 0);
        for (std::size_t k = count; k-- > 0;) {
            const auto index = static_cast<std::int64_t>(k);
            if (Bit(index, kMergesRight)) runRight[k] = 1 + (k + 1 < count ? runRight[k + 1] : 0);
            if (Bit(index, kMergesDown))
                runDown[k] = 1 + (k + m_columns < count ? runDown[k + m_columns] : 0);
        }
        // What well-formed groups can cost at most (each cell is covered
        // once, and set once as a first row or column); groups that overlap
        // past it are not made.
        std::uint64_t budget = 4 * std::uint64_t{count};
        bool overlapped = false;
        std::vector<std::uint64_t> stamp(m_columns, 0);
        for (std::uint32_t r = 0; r < m_rows; ++r) {
            // Every height this step writes lies in row r. A height given to
            // the whole row is kept once and handed to its cells at the end
            // of the row, unless a cell was given its own afterwards.
            std::uint64_t seq = 0, rowSeq = 0;
            // seq numbers the height writes of this row, and the higher number is the newer write.
            // If column 2 is stamped 1 and the whole row gets number 2, column 2 reads rowHeight;
            // a column stamped 3 afterwards keeps its own height. With no write yet both numbers
            // are 0 and the cell's own height is read.
            double rowHeight = 0.0;
            std::fill(stamp.begin(), stamp.end(), 0);
            const auto setHeight = [&](std::uint32_t c, double value) {
                Cell(r, c).SetCellHeight(value);
                stamp[c] = ++seq;
            };
            const auto heightOf = [&](std::uint32_t c) {
                return rowSeq > stamp[c] ? rowHeight : Cell(r, c).GetCellHeight();
            };
            for (std::uint32_t c = 0; c < m_columns; ++c) {
                const std::int64_t k = Stored(r, c);
                std::int32_t word = 0;
                // A cell without a word is left as it is: no merge, no alignment and no second
                // layout of its text.
                if (!IntAt(m_words, k, word)) continue;
                // Safe to use as an array index only after IntAt has succeeded, since Stored can
                // give -1.
                const auto at = static_cast<std::size_t>(k);
                const bool right = g5r_drw_table_cell_merges_right(word);
                const bool down = g5r_drw_table_cell_merges_down(word);
                Kit_TableCell& cell = Cell(r, c);
                if (g5r_drw_table_cell_is_merged(word) && (right || down)) {
                    // A group never reaches past the grid's last row or
                    // column, whatever the words say.
                    const std::uint32_t nc =
                        right ? std::min({runRight[at], m_columns, m_columns - 1 - c}) : 0;
                    const std::uint32_t nr =
                        down ? std::min({runDown[at], m_rows, m_rows - 1 - r}) : 0;
                    // The group's area plus its rows and its columns. A group of 2 rows by 3
                    // columns has nr = 1 and nc = 2 and costs 6 + 1 + 2 + 2 = 11. Rows plus
                    // columns are at most area + 1, so a group costs at most three times its area,
                    // and groups that do not overlap stay within four times the cell count.
                    const std::uint64_t cost =
                        (std::uint64_t{nr} + 1) * (std::uint64_t{nc} + 1) + nr + nc + 2;
                    if (cost > budget) {
                        overlapped = true;
                    } else {
                        budget -= cost;
                        double width = 0.0, height = 0.0;
                        // The sums use the sizes passed in, not the cells' present heights, which
                        // wrapped texts in earlier rows may have changed.
                        for (std::uint32_t i = 0; i <= nc; ++i) width += w[c + i];
                        for (std::uint32_t i = 0; i <= nr; ++i) height += h[r + i];
                        for (std::uint32_t i = 0; i <= nr; ++i)
                            Drop(m_table.GetRowPointer(r + i), nc);
                        for (std::uint32_t i = 0; i <= nc; ++i)
                            Drop(m_table.GetColumnPointer(c + i), nr);
                        if (right && down) {
                            // In a group that runs both ways, the cells of its first row all get
                            // the full height and row span, and those of its first column the full
                            // width and column span, not just the corner cell.
                            for (std::uint32_t i = 0; i <= nc; ++i) {
                                setHeight(c + i, height);
                                Cell(r, c + i).SetRowSpan(static_cast<int>(nr + 1));
                            }
                            for (std::uint32_t i = 0; i <= nr; ++i) {
                                Cell(r + i, c).SetCellWidth(width);
                                Cell(r + i, c).SetColumnSpan(static_cast<int>(nc + 1));
                            }
                        }
                        if (right) cell.SetCellWidth(width);
                        if (down) setHeight(c, height);
                        cell.SetRowSpan(static_cast<int>(nr + 1));
                        cell.SetColumnSpan(static_cast<int>(nc + 1));
                        cell.SetAlignmentColumn(0);
                        // Clears the covered cells and keeps the first, which holds the group's
                        // text. This stays after the spans are set on the same cells.
                        for (std::uint32_t i = 0; i <= nr; ++i)
                            for (std::uint32_t j = 0; j <= nc; ++j)
                                if (i != 0 || j != 0) Cell(r + i, c + j).Clear();
                    }
                }
                int code = 0, codeRow = 0;
                // A word without a position code leaves the cell's alignment alone.
                if (g5r_drw_table_cell_position(word, code, codeRow)) {
                    cell.SetAlignmentColumn(codeRow);
                    cell.SetAlignment(code);
                }
                if (!cell.HasTexts()) continue;
                const g5r_SpecObject* linked = LinkAt(m_cells, k);
                // Must follow the merge step, so that a group's text is wrapped to the width of
                // the whole group. If the second reading fails, the texts from ReadTexts stay.
                if (cell.GetCellWidth() != Width(Box(r, c)) && linked != nullptr) {
                    g5r_TextStyleRecord wrap;
                    wrap.charWidth = cell.GetCellWidth();
                    Kit_AnnotationTextList texts;
                    if (g5r_drw_table_read_cell_text(linked, m_scale, &wrap, texts).code() == 0)
                        GiveTexts(r, c, texts);
                }
                // Texts wrapped in a cell narrower than they are set their
                // row's height.
                double wrapped = 0.0;
                // heightOf is needed here in place of GetCellHeight: a row height set by an
                // earlier column has not reached the cells yet.
                if (WrappedHeight(r, c, heightOf(c), wrapped)) {
                    rowHeight = wrapped;
                    rowSeq = ++seq;
                    Cell(r, 0).SetRowHeight(wrapped);
                }
            }
            // Hands the pending row height to the cells not written since. It must run before
            // FinalHeights, which reads the heights from the cells.
            for (std::uint32_t c = 0; c < m_columns; ++c)
                if (rowSeq > stamp[c]) Cell(r, c).SetCellHeight(rowHeight);
        }
        if (overlapped)
            kit_reading_diagnostics().Report(
                Kit_Severity::Warning, "drawing table", 0, m_objectId,
                "merged cell groups overlap more than the grid holds; the later ones are not made");
    }

    // The height of the row when the cell's texts were wrapped: the cell is
    // no higher than its texts' box (and 1) and narrower than its texts side
    // by side.
    bool WrappedHeight(std::uint32_t r, std::uint32_t c, double cellHeight, double& height)
    {
        const Kit_TableCell& cell = Cell(r, c);
        const Kit_AnnotationTextList& texts = cell.GetTexts();
        double sumWidth = 0.0, sumHeight = 0.0;
        for (int i = 0; i < texts.GetNumTexts(); ++i) {
            const double width = texts.GetText(i).GetWidth();
            sumWidth += width;
            // A text narrower than one unit adds no line.
            if (std::fabs(width) >= 1.0) sumHeight += texts.GetText(i).GetHeight();
        }
        const double boxHeight = Height(Box(r, c));
        // Written as a negated test so that a NaN in any of the sizes gives false. For a cell 20
        // wide and 4 high with a box height of 4 and texts 30 and 0.5 wide, each 5 high, the
        // widths sum to 30.5 and only the first adds height, so the row becomes max(5, 4) = 5.
        if (!(cellHeight <= boxHeight + 1.0 && cell.GetCellWidth() < sumWidth)) return false;
        height = std::max(sumHeight, boxHeight);
        return true;
    }

    // Final row heights: rows merged downwards take the heights of the rows they
    // cover; rows whose every cell goes on below are absorbed.
    void FinalHeights(const std::vector<double>& given)
    {
        // m is each row's own height: the greatest among its cells that do not go on below. A row
        // with no such cell is marked absorbed and takes the height of its first cell.
        std::vector<double> m(m_rows, 0.0);
        std::vector<char> absorbed(m_rows, 0);
        for (std::uint32_t r = 0; r < m_rows; ++r) {
            bool any = false;
            for (std::uint32_t c = 0; c < m_columns; ++c) {
                if (Below(r, c)) continue;
                m[r] =
                    any ? std::max(m[r], Cell(r, c).GetCellHeight()) : Cell(r, c).GetCellHeight();
                any = true;
            }
            if (!any) {
                m[r] = Cell(r, 0).GetCellHeight();
                absorbed[r] = 1;
            }
        }
        // For each cell, the heights of its row and of the rows below it down
        // to the first whose cell in the column no longer goes on below:
        // summed from the last row up, once.
        std::vector<double> covered(static_cast<std::size_t>(m_rows) * m_columns, 0.0);
        // For row heights 5, 6 and 7 in a column where rows 0 and 1 go on below and row 2 does
        // not, the sums from the top are 18, 13 and 7. The last row adds nothing below itself,
        // even if its word says it goes on.
        for (std::uint32_t c = 0; c < m_columns; ++c) {
            for (std::uint32_t r = m_rows; r-- > 0;) {
                const double next = r + 1 < m_rows && Below(r, c) ? covered[Plain(r + 1, c)] : 0.0;
                covered[Plain(r, c)] = m[r] + next;
            }
        }
        // r only moves down, so the walk ends.
        for (std::uint32_t r = 0; r < m_rows; ++r) {
            // The body also moves r, so after a walk over absorbed rows the next column is handled
            // in the row the walk ended on. Each step of r is guarded to keep it below m_rows.
            for (std::uint32_t c = 0; c < m_columns; ++c) {
                if (Below(r, c) && !absorbed[r]) {
                    Cell(r, c).SetCellHeight(covered[Plain(r, c)]);
                    Cell(r, c).SetRowHeight(covered[Plain(r, c)]);
                    continue;
                }
                Cell(r, 0).SetRowHeight(m[r]);
                if (!absorbed[r]) continue;
                // The last row ends the walk over absorbed rows.
                while (absorbed[r]) {
                    // `differs` is found for the row before the step, while given[r] and the cell
                    // written belong to the row after it, so these lines cannot be reordered. Row
                    // 0 has no row above it and counts as not different.
                    bool differs = false;
                    for (std::uint32_t j = 0; r >= 1 && j < m_columns && !differs; ++j)
                        differs =
                            Bit(Stored(r, j), kMergesRight) != Bit(Stored(r - 1, j), kMergesRight);
                    const bool last = r + 1 == m_rows;
                    if (!last) ++r;
                    const double height = differs ? given[r] : 0.0;
                    Cell(r, 0).SetCellHeight(height);
                    Cell(r, 0).SetRowHeight(height);
                    // In the last row r cannot move on, and without this break the loop would
                    // never end.
                    if (last) break;
                }
                if (r >= 1 && absorbed[r - 1] && r + 1 < m_rows) ++r;
            }
        }
    }

private:
    Kit_Table& m_table;
    std::uint32_t m_rows;
    std::uint32_t m_columns;
    std::int32_t m_code;
    double m_scale;
    const g5r_SpecAttribute* m_cells;
    const g5r_SpecAttribute* m_words;
    std::int32_t m_objectId;
};

}  // namespace

bool kit_bit_is_set(std::int32_t word, int n)
{
    return (static_cast<std::uint32_t>(word) & kit_bit_mask(n)) != 0;
}

std::uint32_t kit_bit_mask(int n)
{
    // The double remainder brings any n into 0 to 31, negative ones included, so the shift is
    // defined: 32 gives bit 0 and -1 gives bit 31.
    return std::uint32_t{1} << static_cast<unsigned>(((n % 32) + 32) % 32);
}

bool g5r_drw_table_cell_is_merged(std::int32_t word) { return kit_bit_is_set(word, kStartsGroup); }
bool g5r_drw_table_cell_merges_right(std::int32_t word)
{
    return kit_bit_is_set(word, kMergesRight);
}
bool g5r_drw_table_cell_merges_down(std::int32_t word) { return kit_bit_is_set(word, kMergesDown); }

// Bits 16 to 19 of the word: position codes 1 to 6 from bits 16-18 with
// bit 17 or 18 set, codes 7 and 8 from bit 19 with bit 18 clear.
bool g5r_drw_table_cell_position_is_1(std::int32_t w)
{
    return !kit_bit_is_set(w, 18) && kit_bit_is_set(w, 17) && !kit_bit_is_set(w, 16);
}
bool g5r_drw_table_cell_position_is_2(std::int32_t w)
{
    return !kit_bit_is_set(w, 18) && kit_bit_is_set(w, 17) && kit_bit_is_set(w, 16);
}
bool g5r_drw_table_cell_position_is_3(std::int32_t w)
{
    return kit_bit_is_set(w, 18) && !kit_bit_is_set(w, 17) && !kit_bit_is_set(w, 16);
}
bool g5r_drw_table_cell_position_is_4(std::int32_t w)
{
    return kit_bit_is_set(w, 18) && !kit_bit_is_set(w, 17) && kit_bit_is_set(w, 16);
}
bool g5r_drw_table_cell_position_is_5(std::int32_t w)
{
    return kit_bit_is_set(w, 18) && kit_bit_is_set(w, 17) && !kit_bit_is_set(w, 16);
}
bool g5r_drw_table_cell_position_is_6(std::int32_t w)
{
    return kit_bit_is_set(w, 18) && kit_bit_is_set(w, 17) && kit_bit_is_set(w, 16);
}
bool g5r_drw_table_cell_position_is_7(std::int32_t w)
{
    return kit_bit_is_set(w, 19) && !kit_bit_is_set(w, 18) && !kit_bit_is_set(w, 16);
}
bool g5r_drw_table_cell_position_is_8(std::int32_t w)
{
    return kit_bit_is_set(w, 19) && !kit_bit_is_set(w, 18) && kit_bit_is_set(w, 16);
}

// Leaves both outputs untouched when it returns false. The order of the tests matters: tests 7 and
// 8 do not look at bit 17, so a word with bits 17 and 19 set passes both 1 and 7, and the first
// match gives code 1. Bits 16 to 18 read as a number from 2 to 7 give that number less one: bits
// 18 and 16 make 5, which is code 4.
bool g5r_drw_table_cell_position(std::int32_t word, int& code, int& codeRow)
{
    using Test = bool (*)(std::int32_t);
    static constexpr Test kTests[] = {
        g5r_drw_table_cell_position_is_1, g5r_drw_table_cell_position_is_2,
        g5r_drw_table_cell_position_is_3, g5r_drw_table_cell_position_is_4,
        g5r_drw_table_cell_position_is_5, g5r_drw_table_cell_position_is_6,
        g5r_drw_table_cell_position_is_7, g5r_drw_table_cell_position_is_8};
    // The row (0 top, 1 middle, 2 bottom) each code places its text in.
    static constexpr int kRows[] = {0, 0, 1, 1, 1, 2, 2, 2};
    for (int i = 0; i < 8; ++i) {
        if (kTests[i](word)) {
            code = i + 1;
            codeRow = kRows[i];
            return true;
        }
    }
    return false;
}

// p counts the outer lines of the list, m in all, and q the n entries inside a line. Codes 2 and 5
// reverse the lines, 3 and 4 the entries in a line, 6 and 7 both. For p = q = 0, n = 3 and m = 2,
// the default gives 0, code 2 gives 3, code 4 gives 2 and code 6 gives 5. With p and q in range,
// the result lies in 0 to n * m - 1.
std::int64_t g5r_drw_table_cell_index(std::int64_t p, std::int64_t q, std::int64_t n,
                                      std::int64_t m, std::int32_t code)
{
    switch (code) {
        case 2:
        case 5:
            return (m - p - 1) * n + q;
        case 3:
        case 4:
            return (p + 1) * n - q - 1;
        case 6:
        case 7:
            return (m - p) * n - q - 1;
        default:
            return p * n + q;
    }
}

// Odd codes store the grid column by column, so row and column trade places, and their counts with
// them. In a grid of 2 rows and 3 columns, row 0 and column 1 give index 1 for code 0 and 1 * 2 +
// 0 = 2 for code 1. A cell outside the grid gives -1, which the list accessors treat as missing.
std::int64_t g5r_drw_table_stored_index(std::int64_t row, std::int64_t column, std::int64_t rows,
                                        std::int64_t columns, std::int32_t code)
{
    if (row < 0 || column < 0 || row >= rows || column >= columns) return -1;
    if ((code & 1) != 0) return g5r_drw_table_cell_index(column, row, rows, columns, code);
    return g5r_drw_table_cell_index(row, column, columns, rows, code);
}

// Either pointer may be null when that half is not wanted.
int g5r_drw_table_unpack_words(std::uint64_t value, std::uint32_t* low, std::uint32_t* high)
{
    if (low != nullptr) *low = static_cast<std::uint32_t>(value & 0xFFFFFFFFu);
    if (high != nullptr) *high = static_cast<std::uint32_t>(value >> 32);
    return 1;
}

// Works in a local list and appends to `texts` only when every step has succeeded, so a failure
// leaves the caller's list unchanged. A style, when given, carries the wrap width in charWidth.
Kit_StatusValue g5r_drw_table_read_cell_text(const g5r_SpecObject* cell, double,
                                             const g5r_TextStyleRecord* style,
                                             Kit_AnnotationTextList& texts)
{
    Kit_AnnotationTextList laidOut;
    g5r_TextBlockPlacement placement;
    if (g5r_ann_build_text_block(cell, &placement, kCellBlockKind).code() != 0)
        return Kit_StatusValue(-1);
    g5r_SpecAttribute* rich = nullptr;
    // The value check must come before values.front(), which needs a non-empty list.
    if (!g5r_spec_find_attribute(cell, "RTFString", rich) ||
        !g5r_spec_attribute_get_value(rich, 0, g5r_kValueString))
        return Kit_StatusValue(-1);
    const Kit_string text(rich->values.front().string->wide.c_str());
    if (g5r_ann_build_text_from_rtf(text, laidOut, &placement, style).code() != 0)
        return Kit_StatusValue(-1);
    Kit_AnnotationTextList::Append(texts, laidOut);
    return Kit_StatusValue(0);
}

Kit_StatusValue g5r_drw_build_table(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Table>& result)
{
    // Cleared first, so the caller never keeps an earlier table when this returns -1.
    result = Kit_SmartPtr<Kit_Table>();
    const std::int32_t reference = IntOf(object, "OrientationReference", 1);
    const Kit_pnt position(RealOf(object, "AnnPositionX", 0.0), RealOf(object, "AnnPositionY", 0.0),
                           0.0);
    // Unsigned, so that the shift below brings in zeros even when the stored integer is negative.
    // The low 16 bits are the rows and the high 16 the columns: 196610 is 3 * 65536 + 2, so 2 rows
    // and 3 columns, or 3 rows and 2 columns when the code is odd.
    const auto size = static_cast<std::uint32_t>(IntOf(object, "SizeColRowTable", 0));
    const std::int32_t code = IntOf(object, "InvertAtt", 0);
    std::uint32_t rows = size & 0xFFFFu;
    std::uint32_t columns = size >> 16;
    if ((code & 1) != 0) std::swap(rows, columns);
    double angle = RealOf(object, "AnnAngle", 0.0) * kPi / 180.0;
    int anchor = 0;
    g5r_ann_read_anchor(object, &anchor);

    // Every list the grid indexes holds a value per cell before the grid is
    // made: its size is then bounded by what the file holds.
    const g5r_SpecAttribute* cells = Find(object, "CellList");
    // In 64 bits, because 65535 * 65535 does not fit a signed 32-bit integer. A missing size reads
    // as 0 and is refused by the count test below.
    const std::int64_t count = std::int64_t{rows} * columns;
    const g5r_SpecAttribute* words = Find(object, "CellAttributeList");
    if (cells == nullptr || count == 0 || cells->ValueCount() < count ||
        (words != nullptr && words->ValueCount() < count))
        return Kit_StatusValue(-1);

    // For reference 0 the view's angle is taken off, after the conversion to radians above.
    // Without a current view the stored angle stands.
    if (reference == 0 && g5r_drw_present()) angle -= g5r_drw_view_angle();
    Kit_SmartPtr<Kit_Table> table =
        Kit_Table::Create(rows, columns, position, angle, Kit_SmartPtr<Kit_Info>(),
                          Kit_tab<Kit_SmartPtr<Kit_Leader>>(), 0.0, 6, 0);
    // Shares the table with the caller from here on; the steps below fill that same table.
    result = table;
    Kit_SmartPtr<Kit_Info>& info = table->GetRecord()->info;
    if (!info) info = Kit_Info::create();
    info->SetValue(Kit_string("_kit_refpos"), Kit_Val(static_cast<int>(reference)));
    const double scale = g5r_drw_get_view_scale();
    const double columnMargin = scale * RealOf(object, "ColMargin", 0.0);
    table->SetPosition(position, anchor);

    TableBuild build(object, *table, rows, columns, code, scale);
    build.ReadTexts();
    const double rowMargin = scale * RealOf(object, "RowMargin", 0.0);
    std::vector<double> w(columns, 0.0), h(rows, 0.0), given(rows, 0.0);
    build.ColumnWidths(object, columnMargin, w);
    build.RowHeights(object, rowMargin, h, given);
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < columns; ++c) {
            Kit_TableCell& cell = table->GetCell(r, c);
            // Each cell needs its plain size before Merge, which compares cell widths with text
            // widths and changes only the cells it has a reason to.
            cell.SetCellHeight(h[r]);
            cell.SetRowHeight(h[r]);
            cell.SetCellWidth(w[c]);
            cell.SetColumnWidth(w[c]);
        }
    }
    if (words != nullptr) build.Merge(w, h);
    // Runs even without attribute words: no cell then goes on below, and each row simply takes its
    // tallest cell.
    build.FinalHeights(given);
    // Comes after the last change to texts, spans and sizes, as the steps above leave the layout
    // to this one call.
    table->ComputeLayout();
    g5r_spec_read_status_attr(object, info);
    return Kit_StatusValue(0);
}
