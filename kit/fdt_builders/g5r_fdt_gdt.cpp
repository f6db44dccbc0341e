// Geometrical tolerances whose rows are spec objects ("DrwGDT"), the
// dispatch of both tolerance forms by class, and the frame assembly they
// share.
#include <cmath>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/fdt_builders/g5r_fdt_builder_support.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/fdt_builders/g5r_fdt_gdt_frame.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/text/g5r_char_style.h"
#include "kit/text/g5r_leaders.h"
#include "kit/text/g5r_symbol_tags.h"
#include "kit/text/g5r_text_measure.h"
#include "kit/text/g5r_text_place.h"
#include "kit/text/g5r_text_placement.h"
#include "kit/text/g5r_text_readers.h"

using namespace g5r_fdt_support;

namespace {

// Builds a geometrical tolerance frame from spec objects. Each row object becomes a value
// compartment followed by its datum blocks, all measured from text boxes whose size follows the
// character height. Rows are then grouped by characteristic, stacked into containers beside a
// symbol cell, and the finished frame is moved to its anchor before leaders and display attributes
// are read. The sizes are settled from the inside out, so each stage relies on the boxes of the
// one before. The grouping, stacking and placing steps are kept apart from the row reading so that
// both tolerance forms can use them.
constexpr double kPi = 3.14159265358979323846;

// Indexed by characteristic, 0 to 14, with 0 giving no symbol; characteristic 10 gives 0x2316. The
// limit 14 is also written out in the two functions that check a code, so the table and both
// checks must change together.
constexpr int kSymbolCodes[] = {0,      0x2500, 0xF000, 0xF038, 0x232D, 0x2312, 0x2313, 0x2220,
                                0x22A5, 0x2225, 0x2316, 0x233E, 0x232F, 0x2197, 0x2330};

// A piece of a value or datum compartment and the style it is measured in.
struct Piece {
    Kit_string text;
    // Borrowed: the style has to outlive the list of pieces, which is why callers keep the symbol
    // style in a local variable declared before the list.
    const g5r_TextStyleRecord* style;
};

// The compartment's text from its pieces: boxes measured piece by piece
// and chained, the inner box 2·H high and wider than the text by H (0.9·H
// when it ends with a modifier).
Kit_AnnotationText Compartment(const std::vector<Piece>& pieces, const g5r_TextStyleRecord& style,
                               const g5r_TextBlockPlacement& placement, bool modifier,
                               Kit_OrientedBox& outer, Kit_OrientedBox& inner)
{
    Kit_AnnotationTextList work;
    Kit_string joined;
    for (const Piece& piece : pieces) {
        Kit_OrientedBox a;
        Kit_OrientedBox b;
        // Each piece is measured at the origin in its own style, because symbols and plain text
        // differ in font. The pieces overlap until the list's boxes are updated after the loop.
        g5r_ann_text_extent(piece.text, *piece.style, placement.angle, a, b,
                            Kit_pnt(0.0, 0.0, 0.0), 4, false);
        Kit_AnnotationText text;
        text.Init(piece.text, a, b, 4, kit_text_type_value, 0, Kit_SmartPtr<Kit_Info>(),
                  piece.style->ToKitTextStyle(), 1);
        work.AddText(text);
        joined += piece.text;
    }
    g5r_ann_update_text_boxes(work);
    outer = work.GetOuterBox();
    inner = work.GetInnerBox();
    const double height = style.charHeight;
    // The width comes from the chained outer box. With a character height of 3.5 and text 12 wide,
    // the inner box is 15.5 wide, or 15.15 with a modifier, and 7 high.
    inner.SetWidth(outer.GetWidth() + (modifier ? 0.9 * height : height));
    inner.SetHeight(2.0 * height);
    // Centred after the resizing, so the margin is spread evenly around the text.
    inner.SetCenter(outer.GetAnchorPoint(4));
    // An empty compartment must take no room in the row, so the margin added above is removed
    // again. Its height stays.
    if (joined.len() == 0) {
        outer.SetWidth(0.0);
        inner.SetWidth(0.0);
    }
    Kit_AnnotationText text;
    // The pieces end up as one text in the main style, while the boxes keep the widths measured
    // with each piece's own style.
    text.Init(joined, outer, inner, 4, kit_text_type_value, 0, Kit_SmartPtr<Kit_Info>(),
              style.ToKitTextStyle(), 1);
    return text;
}

g5r_TextStyleRecord SymbolStyle(const g5r_TextStyleRecord& style)
{
    // Works on a copy and changes the font name alone, so symbols are measured at the same height
    // as the text beside them.
    g5r_TextStyleRecord symbol = style;
    symbol.fontName = Kit_string("SYM2");
    return symbol;
}

// The modifier's symbol, when the attribute names one.
bool ModifierPiece(const g5r_SpecObject* object, Kit_string& symbol)
{
    const g5r_SpecValue* modifier = First(object, "DrwGDTModifier", g5r_kValueInteger);
    // A missing value and a code without a symbol are treated alike: the result is false and the
    // caller's string is left untouched.
    if (modifier == nullptr) return false;
    const int code = g5r_gdt_modifier_symbol_code(&modifier->integer);
    if (code == 0) return false;
    symbol = OneChar(static_cast<char16_t>(code));
    return true;
}

}  // namespace

// A code outside 0 to 14 gives 0 with status -1: 15 becomes 0, and so does -1. Code 0 itself
// passes with status 0, so only the status tells the two cases apart.
void g5r_fdt_check_gdt_characteristic(int& status, int code, int& out)
{
    status = 0;
    out = code;
    if (code < 0 || code > 14) {
        out = 0;
        status = -1;
    }
}

int g5r_fdt_gdt_symbol_code(int code)
{
    if (code < 0 || code > 14) return 0;
    return kSymbolCodes[code];
}

// Despite its name it builds the tolerance, choosing the builder by class. A null object or
// another class gives -1 and leaves the result as it was.
Kit_StatusValue g5r_fdt_gdt_class_name(const g5r_SpecObject* object,
                                       Kit_SmartPtr<Kit_GeometricalTolerance>& out)
{
    if (object == nullptr) return -1;
    if (ClassIs(object, "DrwGDT")) return g5r_fdt_build_drw_gdt(object, out);
    if (ClassIs(object, "DftGDT")) return g5r_fdt_build_dft_gdt(object, out);
    return -1;
}

int g5r_fdt_build_gdt_value_text(const g5r_SpecObject* value, const g5r_TextStyleRecord& style,
                                 const g5r_TextBlockPlacement& placement, Kit_AnnotationText& out)
{
    const g5r_SpecAttribute* values = Find(value, "DrwGDTValue");
    const g5r_SpecAttribute* type = Find(value, "DrwGDTValueType");
    // The modifier attribute must be present even though it may name no modifier. The output text
    // is not touched on this return.
    if (values == nullptr || type == nullptr || Find(value, "DrwGDTModifier") == nullptr)
        return -1003;
    const g5r_TextStyleRecord symbolStyle = SymbolStyle(style);
    std::vector<Piece> pieces;
    // A non-zero type puts a symbol in front of the value. If no symbol is known for it, an empty
    // piece goes in instead, which adds no characters.
    if (const g5r_SpecValue* zone = Value(type, 0, g5r_kValueInteger); zone && zone->integer != 0) {
        const int code = g5r_diameter_symbol_code(&zone->integer);
        pieces.push_back({code != 0 ? OneChar(static_cast<char16_t>(code)) : Kit_string(""),
                          &symbolStyle});
    }
    // Values that are not strings are passed over, and the others are joined in list order without
    // a separator.
    for (int i = 0; i < values->ValueCount(); ++i)
        if (const g5r_SpecValue* piece = Value(values, i, g5r_kValueString))
            pieces.push_back({Kit_string(piece->string->wide.c_str()), &style});
    Kit_string modifier;
    const bool modified = ModifierPiece(value, modifier);
    // The modifier has to come last: the narrower margin in the compartment is meant for text that
    // ends with one.
    if (modified) pieces.push_back({modifier, &symbolStyle});
    Kit_OrientedBox outer;
    Kit_OrientedBox inner;
    out = Compartment(pieces, style, placement, modified, outer, inner);
    return 0;
}

// Success does not imply a block: a reference with neither label nor modifier returns 0 and leaves
// the result null, which the row builder tests for.
int g5r_fdt_build_gdt_reference_block(const g5r_SpecObject* reference,
                                      const g5r_TextStyleRecord& style,
                                      const g5r_TextBlockPlacement& placement,
                                      Kit_SmartPtr<Kit_ReferenceBlock>& out)
{
    out.Clear();
    const g5r_TextStyleRecord symbolStyle = SymbolStyle(style);
    std::vector<Piece> pieces;
    if (const g5r_SpecValue* datum = First(reference, "DrwGDTDatum", g5r_kValueObjectLink)) {
        Kit_AnnotationTextList texts;
        g5r_ann_read_text_string(datum->object, texts, &placement, &style);
        // The datum is an object with its own texts. They are read and reduced to one string, and
        // an empty label adds no piece.
        const Kit_string label = texts.GetString();
        if (label.len() > 0) pieces.push_back({label, &style});
    }
    Kit_string modifier;
    const bool modified = ModifierPiece(reference, modifier);
    if (modified) pieces.push_back({modifier, &symbolStyle});
    Kit_OrientedBox outer;
    Kit_OrientedBox inner;
    const Kit_AnnotationText text = Compartment(pieces, style, placement, modified, outer, inner);
    if (text.GetString().len() == 0) return 0;
    out = Kit_ReferenceBlock::Create(outer, inner);
    Kit_tab<Kit_string> labels;
    // A common datum such as "A-B" stays one block with the two labels A and B. A modifier was
    // joined on before the split, so it ends up in the last label.
    text.GetString().Split(Kit_string("-"), labels);
    for (const Kit_string& label : labels) out->AddDatumLabel(label, 9, Kit_SmartPtr<Kit_Object>());
    return 0;
}

int g5r_fdt_build_gdt_row(const g5r_SpecObject* row, const g5r_TextStyleRecord& style,
                          const g5r_TextBlockPlacement& placement, int& code,
                          Kit_SmartPtr<Kit_ToleranceSpecification>& out)
{
    out.Clear();
    const g5r_SpecAttribute* type = Find(row, "DrwGDTToleranceType");
    const g5r_SpecValue* value = First(row, "DrwGDTTolerance", g5r_kValueObjectLink);
    const g5r_SpecAttribute* references = Find(row, "DrwGDTReference");
    // The reference attribute has to exist but may be empty, which gives a row with a value and no
    // datum blocks.
    if (type == nullptr || value == nullptr || references == nullptr) return -1003;
    const g5r_SpecValue* typeValue = Value(type, 0, g5r_kValueInteger);
    int status = 0;
    // The status is not used: a missing or out-of-range characteristic turns into code 0 and the
    // row is still built. That 0 matters later, when rows are grouped.
    g5r_fdt_check_gdt_characteristic(status, typeValue != nullptr ? typeValue->integer : 0, code);

    Kit_AnnotationText text;
    if (g5r_fdt_build_gdt_value_text(value->object, style, placement, text) != 0) return -1003;
    // The running end of the row. Each block's anchor 6 is put on anchor 8 of what stands before
    // it, so the compartments touch without a gap.
    Kit_pnt end = text.GetInnerBox().GetAnchorPoint(8);

    Kit_SmartPtr<Kit_ReferenceFrame> frame;
    if (references->ValueCount() > 0) frame = Kit_ReferenceFrame::Create();
    for (int i = 0; i < references->ValueCount(); ++i) {
        const g5r_SpecObject* reference = Link(references, i);
        if (reference == nullptr) continue;
        Kit_SmartPtr<Kit_ReferenceBlock> block;
        g5r_fdt_build_gdt_reference_block(reference, style, placement, block);
        // A reference without content is skipped and the end stays where it is, so the next block
        // closes up.
        if (!block) continue;
        block->Translate(end - block->GetInnerBox().GetAnchorPoint(6));
        end = block->GetInnerBox().GetAnchorPoint(8);
        frame->AddReferenceBlock(block);
    }
    out = Kit_ToleranceSpecification::Create(text, frame);
    return 0;
}

// The result is assigned only at the end, so each -1 leaves the caller's pointer unchanged. A row
// that cannot be built is dropped without failing the whole tolerance.
Kit_StatusValue g5r_fdt_build_drw_gdt(const g5r_SpecObject* object,
                                      Kit_SmartPtr<Kit_GeometricalTolerance>& out)
{
    g5r_TextStyleRecord style;
    g5r_TextBlockPlacement placement;
    const g5r_SpecAttribute* rows = Find(object, "DrwGDTRow");
    if (rows == nullptr || rows->ValueCount() == 0) return -1;
    const g5r_SpecAttribute* styleAttribute = Find(object, "TextStyle");
    if (styleAttribute == nullptr) return -1;
    // The style attribute is required but its link is not: without a linked object the default
    // style is used. A linked style that does not read is a failure.
    if (const g5r_SpecObject* linked = Link(styleAttribute, 0)) {
        if (!g5r_ann_read_text_style(linked, style).isValid()) return -1;
        ApplyStyleColour(object, style, false);
    }
    // These two settings override or shift whatever style was read, and apply to the default style
    // as well. They must come before any row is measured.
    style.charSpacing = 0.2;
    style.slant += kPi / 2.0;
    if (!g5r_ann_build_text_block(object, &placement, 5).isValid() ||
        !g5r_ann_apply_auto_flip(&placement).isValid())
        return -1;

    Kit_SmartPtr<Kit_GeometricalTolerance> result = Kit_GeometricalTolerance::Create();
    result->SetPosition(placement.position, placement.anchor);

    std::vector<g5r_fdt_gdt::Row> built;
    for (int i = 0; i < rows->ValueCount(); ++i) {
        const g5r_SpecObject* row = Link(rows, i);
        if (row == nullptr) continue;
        int code = 0;
        Kit_SmartPtr<Kit_ToleranceSpecification> tolerance;
        if (g5r_fdt_build_gdt_row(row, style, placement, code, tolerance) == 0)
            built.emplace_back(code, tolerance);
    }
    const double height = style.charHeight;
    g5r_fdt_gdt::AddContainers(
        g5r_fdt_gdt::GroupRows(built),
        [height](const g5r_fdt_gdt::Group& group, Kit_OrientedBox& symbol, Kit_OrientedBox& cell) {
            // On entry the cell is the box around all rows of the group, so this is the mean row
            // height. Three rows of height 7 give 21 / 3 = 7.
            const double rowHeight = cell.GetHeight() / static_cast<double>(group.rows.size());
            // The cell keeps the full height of the group but loses its width, and then gets a
            // margin of one row height. The row height must be taken before this.
            cell.SetWidth(0.0);
            cell.AddMargins(0.0, 0.0, rowHeight, 0.0);
            symbol = cell;
            symbol.SetWidth(height);
            symbol.SetHeight(height);
            // The symbol box is a square of one character height, centred on the cell after
            // sizing, so it sits midway down a group of several rows.
            symbol.SetCenter(cell.GetAnchorPoint(4));
        },
        *result);
    Kit_OrientedBox box;
    // The frame was stacked from the origin. It is moved as a whole now that its full box is
    // known, and stays there if it has no box.
    if (result->GetBox(0, box) == 0) g5r_fdt_gdt::PlaceByBox(box, placement, *result);
    // Runs after the move, so leaders are read against the frame in its final position.
    g5r_fdt_gdt::Finish(object, kAnnotationKindDrawingTolerance, result);
    out = result;
    return 0;
}

namespace g5r_fdt_gdt {

// Codes 3, 3, 0, 5 give two groups: the first two rows under 3, then the last two under 5. The 0
// closes the first group, and the 5 joins it because the code before it is 0.
std::vector<Group> GroupRows(const std::vector<Row>& rows)
{
    std::vector<Group> groups;
    Group current;
    int previous = 0;
    for (const Row& row : rows) {
        // Starting with a previous code of 0 also keeps the first row from closing a group that is
        // still empty.
        if (previous != 0 && row.first != previous) {
            current.code = previous;
            groups.push_back(current);
            current = Group{};
        }
        current.rows.push_back(row.second);
        previous = row.first;
    }
    // The loop closes a group only when the next one starts, so the last is added here. No rows
    // give no groups.
    if (!current.rows.empty()) {
        current.code = previous;
        groups.push_back(current);
    }
    return groups;
}

void AddContainers(const std::vector<Group>& groups, const CellBuilder& cellBuilder,
                   Kit_GeometricalTolerance& result)
{
    Kit_pnt next(0.0, 0.0, 0.0);
    for (const Group& group : groups) {
        // Each group must have at least one row, which GroupRows ensures. The first row stays in
        // place and the others are hung below it.
        Kit_OrientedBox rowsBox = group.rows.front()->GetTextInnerBox();
        Kit_pnt below = rowsBox.GetAnchorPoint(6);
        for (std::size_t i = 1; i < group.rows.size(); ++i) {
            const Kit_SmartPtr<Kit_ToleranceSpecification>& row = group.rows[i];
            // Anchor 0 of this row goes onto anchor 6 of the row before. With rows 7 high, the
            // third starts 14 below the top of the first.
            row->Translate(below - row->GetTextInnerBox().GetAnchorPoint(0));
            const Kit_OrientedBox moved = row->GetTextInnerBox();
            below = moved.GetAnchorPoint(6);
            // The enclosing box grows with the moved row, because the cell builder derives the
            // cell from it.
            rowsBox.ExtendToBox(moved);
        }
        Kit_OrientedBox symbol;
        Kit_OrientedBox cell = rowsBox;
        cellBuilder(group, symbol, cell);
        Kit_SmartPtr<Kit_ToleranceSpecificationContainer> container =
            Kit_ToleranceSpecificationContainer::Create(group.code, symbol, cell);
        for (const Kit_SmartPtr<Kit_ToleranceSpecification>& row : group.rows)
            container->AddToleranceSpecification(row);
        Kit_OrientedBox box;
        // A container without a box is still added, but it is not moved and does not shift the
        // ones after it.
        if (container->GetBox(0, box) == 0) {
            container->Translate(next - box.GetAnchorPoint(0));
            // The box is read again after the move, since the next container hangs from its new
            // anchor 6.
            container->GetBox(0, box);
            next = box.GetAnchorPoint(6);
        }
        result.AddContainer(container);
    }
}

void PlaceByBox(const Kit_OrientedBox& box, const g5r_TextBlockPlacement& placement,
                Kit_GeometricalTolerance& result)
{
    // The box must be the result's current one: the shift is the difference between the wanted
    // position and where that anchor lies now.
    result.Translate(placement.position - box.GetAnchorPoint(placement.anchor));
}

void Finish(const g5r_SpecObject* object, int leaderKind,
            const Kit_SmartPtr<Kit_GeometricalTolerance>& result)
{
    // The annotation pointer shares the result, so leaders read into it land on the tolerance
    // itself.
    Kit_SmartPtr<Kit_Annotation> annotation(result);
    ForEachLeader(object, [&](const g5r_SpecObject* leader) {
        g5r_ann_read_leaders(leader, leaderKind, nullptr, annotation);
    });
    g5r_spec_read_status_attr(object, InfoOf(*result));
}

}  // namespace g5r_fdt_gdt
