// Geometrical tolerances whose compartments are rich-text strings
// ("DftGDT"): rows cut from one string list by their compartment counts,
// symbol cells sized from the stroke font's glyph, texts above and below.
#include <algorithm>
#include <cstdint>
#include <string>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/base/kit_rgb.h"
#include "kit/drawings/g5r_text_block.h"
#include "kit/fdt_builders/g5r_fdt_builder_support.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/fdt_builders/g5r_fdt_gdt_frame.h"
#include "kit/text/g5r_leaders.h"
#include "kit/text/g5r_rich_text.h"
#include "kit/text/g5r_stroke_fonts.h"
#include "kit/text/g5r_text_layout.h"
#include "kit/text/g5r_text_place.h"
#include "kit/text/g5r_text_placement.h"

using namespace g5r_fdt_support;

namespace {

// The template's buffer holds 100 characters with its terminator.
constexpr std::size_t kTemplateLimit = 99;

// Reads one entry of the string list as text. An index outside the int range, or an entry that
// does not come back as a string value, yields an empty string, so callers can ask for a
// compartment without checking the list first.
Kit_string StringAt(const g5r_SpecAttribute* strings, std::int64_t index)
{
    // The index is a 64-bit sum of compartment counts. It has to be tested before the cast below,
    // which would otherwise turn a large sum into some other index.
    if (index < 0 || index > INT32_MAX) return Kit_string("");
    const g5r_SpecValue* value = Value(strings, static_cast<int>(index), g5r_kValueString);
    return value != nullptr ? Kit_string(value->string->wide.c_str()) : Kit_string("");
}

// Takes the default text style that the rich-text parser derives from the string. The colour and
// justification it also returns are dropped, since callers here need just the style and its
// character height.
Kit_TextStyle StyleOf(const Kit_string& text)
{
    Kit_TextStyle style;
    Kit_RGB colour;
    int justification = 0;
    g5r_rtf_build_text_default(text, style, colour, justification);
    return style;
}

// Lays the string out at a copy of the placement (the layout moves it).
bool Layout(const Kit_string& text, const g5r_TextBlockPlacement& placement,
            Kit_AnnotationTextList& list)
{
    g5r_TextBlockPlacement at = placement;
    return g5r_ann_build_text_from_rtf(text, list, &at, nullptr).code() == 0;
}

// How much wider than its text a value compartment is, per character
// height: less when it ends with a symbol, least when it shows nothing.
double MarginRatio(const Kit_string& text)
{
    // The last group of the parsed string decides the ratio. At a character height of 3.5 the
    // extra width is 3.5 for plain text, 3.15 when the last group holds a symbol control and 1.75
    // when there are no groups.
    const std::unique_ptr<g5r_RtfText> parsed = g5r_rtf_parse_text(text.w_str());
    if (!parsed || parsed->groups.empty()) return 0.5;
    return parsed->groups.back()->HasSymbolControl() ? 0.9 : 1.0;
}

// The compartment count of a row (0 when it is not an integer).
int CountOf(const g5r_SpecAttribute* boxNumbers, int row)
{
    const g5r_SpecValue* count = Value(boxNumbers, row, g5r_kValueInteger);
    return count != nullptr ? count->integer : 0;
}

// Start of row `row` in the string list: the sum of the counts before it.
std::int64_t FirstString(const g5r_SpecAttribute* boxNumbers, int row)
{
    // With counts 2, 3 and 1, row 2 starts at string 5. The sum is 64-bit so that large counts
    // cannot overflow an int while adding up.
    std::int64_t first = 0;
    for (int i = 0; i < row; ++i) first += CountOf(boxNumbers, i);
    return first;
}

// Declared ahead of its body because g5r_fdt_build_gdt_string_row, which stands between the two
// unnamed namespace blocks, calls it.
int BuildStringRow(int row, std::int64_t first, const g5r_TextBlockPlacement& placement,
                   const g5r_SpecAttribute* strings, const g5r_SpecAttribute* boxNumbers,
                   const Kit_TextStyle& frame, int force,
                   Kit_SmartPtr<Kit_ToleranceSpecification>& out);

}  // namespace

// Builds a rich-text string with no visible characters that still carries the frame's font name
// and character height. BuildStringRow uses it for a row without compartments, so that StyleOf can
// read a usable height from it like from a real value.
Kit_string g5r_fdt_empty_compartment(const Kit_TextStyle& frame)
{
    const std::u16string head = u"{{\\fonttbl{\\f1 ";
    // The size is written in thousandths and cut to an integer: a height of 3.5 becomes 3500.
    const std::string size =
        std::to_string(static_cast<int>(frame.GetCharHeight() * 1000.0));
    std::u16string tail = u";}}{\\colortbl\\red0\\green0\\blue0;}{\\ql\\fs";
    tail.append(size.begin(), size.end());
    tail += u"\\f1\\cf2\\expnd20000 }}";
    const Kit_string& name = frame.GetFont().Name();
    std::u16string font(name.w_str() != nullptr ? name.w_str() : u"");
    // Only the font name may be shortened, as cutting the tail would leave the braces unclosed.
    // With size 3500 the head takes 15 characters and the tail 65, which leaves 19 for the name.
    // The comparison comes first because the subtraction is unsigned and would wrap to a huge room
    // if head and tail exceeded the limit.
    const std::size_t room =
        kTemplateLimit > head.size() + tail.size() ? kTemplateLimit - head.size() - tail.size() : 0;
    if (font.size() > room) font.resize(room);
    return Kit_string((head + font + tail).c_str());
}

// Builds a single row on its own, finding its first string by summing the counts before it. A null
// count attribute or a row outside it gives -1001 with `out` cleared. The full builder below skips
// this entry and keeps a running sum, which avoids adding the counts up again for each row.
int g5r_fdt_build_gdt_string_row(int row, const g5r_TextBlockPlacement& placement,
                                 const g5r_SpecAttribute* strings,
                                 const g5r_SpecAttribute* boxNumbers, const Kit_TextStyle& frame,
                                 int force, Kit_SmartPtr<Kit_ToleranceSpecification>& out)
{
    out.Clear();
    if (boxNumbers == nullptr || row < 0 || row >= boxNumbers->ValueCount()) return -1001;
    return BuildStringRow(row, FirstString(boxNumbers, row), placement, strings, boxNumbers, frame,
                          force, out);
}

namespace {

// The row's first string becomes the tolerance value and the strings after it become datum blocks,
// chained to the right of the value. `first` is the index of the row's first string and must equal
// the sum of all earlier counts.
int BuildStringRow(int row, std::int64_t first, const g5r_TextBlockPlacement& placement,
                   const g5r_SpecAttribute* strings, const g5r_SpecAttribute* boxNumbers,
                   const Kit_TextStyle& frame, int force,
                   Kit_SmartPtr<Kit_ToleranceSpecification>& out)
{
    out.Clear();
    const int count = CountOf(boxNumbers, row);

    // A row with a count of zero or less still gets a value compartment, made from the empty
    // string in the frame's style.
    const Kit_string value = count >= 1 ? StringAt(strings, first) : g5r_fdt_empty_compartment(frame);
    const Kit_TextStyle style = StyleOf(value);
    const double height = style.GetCharHeight();
    // A value flagged by the run check is refused unless `force` is set. The full builder passes
    // the characteristic code as `force`, so there a row can be refused here only when its code is
    // 0.
    if (g5r_rtf_check_runs(value.w_str()) && force == 0) return -1001;

    Kit_AnnotationTextList work;
    Layout(value, placement, work);
    const Kit_string joined = work.GetString();
    // The boxes are brought up to date before they are read, since the compartment sizes below
    // depend on them.
    g5r_ann_update_text_boxes(work);
    Kit_OrientedBox outer = work.GetOuterBox();
    Kit_OrientedBox inner = work.GetInnerBox();
    // The compartment is twice the character height high. At height 3.5, a plain text 12 wide gets
    // a compartment 7 high and 15.5 wide.
    inner.SetHeight(2.0 * height);
    inner.SetWidth(outer.GetWidth() + height * MarginRatio(value));
    // A value that lays out to nothing takes no width at all, which overrides the ratio just
    // applied.
    if (joined.len() == 0) inner.SetWidth(0.0);
    // Centring comes after both size changes, because it is the final size that has to sit evenly
    // around the text.
    inner.SetCenter(outer.GetAnchorPoint(4));
    Kit_AnnotationText text;
    text.Init(joined, outer, inner, 7, kit_text_type_value, 0, Kit_SmartPtr<Kit_Info>(), style, 1);
    // Anchor 8 is the bottom right corner. `end` marks where the next compartment begins and moves
    // on with each datum block added.
    Kit_pnt end = inner.GetAnchorPoint(8);

    Kit_SmartPtr<Kit_ReferenceFrame> references;
    // Rows with a single compartment keep a null reference frame. The loop below can use the
    // pointer unchecked, because its body runs only when `count` is above 1.
    if (count > 1) references = Kit_ReferenceFrame::Create();
    // Compartments past the end of the list would all read empty.
    const std::int64_t held = strings != nullptr ? strings->ValueCount() - first : 0;
    // With a count of 5, a list of 4 strings and `first` at 1, three strings are left, so k takes
    // the values 1 and 2. This also keeps an oversized count from running a very long loop.
    const std::int64_t last = std::min<std::int64_t>(count, held);
    for (std::int64_t k = 1; k < last; ++k) {
        Kit_AnnotationTextList labelTexts;
        // A compartment that cannot be laid out, or that turns out empty below, is passed over
        // without moving `end`, so the next one closes up and leaves no gap.
        if (!Layout(StringAt(strings, first + k), placement, labelTexts)) continue;
        const Kit_string label = labelTexts.GetString();
        if (label.len() == 0) continue;
        g5r_ann_update_text_boxes(labelTexts);
        Kit_OrientedBox labelOuter = labelTexts.GetOuterBox();
        Kit_OrientedBox labelInner = labelTexts.GetInnerBox();
        labelInner.SetHeight(2.0 * height);
        // Datum compartments get a margin of one full character height whatever their text ends
        // with; MarginRatio applies to the value alone.
        labelInner.SetWidth(labelOuter.GetWidth() + height);
        labelInner.SetCenter(labelOuter.GetAnchorPoint(4));
        // Puts the bottom left corner of this compartment on the bottom right corner of the
        // previous one. Both boxes move by the same shift, so the text stays centred.
        const Kit_vec shift = end - labelInner.GetAnchorPoint(6);
        labelInner.Translate(shift);
        labelOuter.Translate(shift);
        Kit_SmartPtr<Kit_ReferenceBlock> block = Kit_ReferenceBlock::Create(labelOuter, labelInner);
        // A compound datum such as "A-B" stays in one compartment, but its block receives two
        // labels, A and B.
        Kit_tab<Kit_string> parts;
        label.Split(Kit_string("-"), parts);
        for (const Kit_string& part : parts) block->AddDatumLabel(part, 9, Kit_SmartPtr<Kit_Object>());
        references->AddReferenceBlock(block);
        end = labelInner.GetAnchorPoint(8);
    }
    out = Kit_ToleranceSpecification::Create(text, references);
    return 0;
}

}  // namespace

// Sizes the symbol's box and the cell around it. On entry `cell` supplies the position, axes and
// height; its width is discarded and rebuilt here, and `symbol` starts as a copy so that both
// share the same axes.
void g5r_fdt_build_gdt_symbol_cell(double height, int code, const Kit_string& standard,
                                   Kit_OrientedBox& symbol, Kit_OrientedBox& cell)
{
    cell.SetWidth(0.0);
    symbol = cell;
    const bool iso = standard.CompareNoCase(Kit_string("ISO")) == 0 ||
                     standard.CompareNoCase(Kit_string("JIS")) == 0;
    // For these standards the symbol is a square of one character height in a cell two heights
    // wide, and the font is not consulted.
    if (iso) {
        symbol.SetWidth(height);
        symbol.SetHeight(height);
        cell.AddMargins(0.0, 0.0, 2.0 * height, 0.0);
    } else {
        const g5r_StrokeFontDesc& font = g5r_stroke_font_table[g5r_font_index_from_name("SYM1")];
        int glyphHeight = 0;
        int glyphWidth = 0;
        // When the glyph is not found, the font's default width stands in, so the cell still gets
        // a width.
        if (font.Lookup(g5r_fdt_gdt_symbol_code(code), glyphHeight, glyphWidth) != 0)
            glyphWidth = font.DefaultWidth();
        // Glyph sizes are in font units and scale by character height over cell height. In a font
        // with a cell height of 20, a glyph 30 wide drawn at height 4 becomes 6 wide and its cell
        // 10. The fallback to 1 prevents a division by zero.
        const double unit = font.CellHeight() > 0 ? font.CellHeight() : 1.0;
        symbol.SetWidth(glyphWidth * height / unit);
        symbol.SetHeight(glyphHeight * height / unit);
        cell.AddMargins(0.0, 0.0, symbol.GetWidth() + height, 0.0);
    }
    // Must follow AddMargins, since the cell's centre moves as the cell widens.
    symbol.SetCenter(cell.GetAnchorPoint(4));
}

// Sets the text above the first container or below the last one. It needs the containers to exist
// already and returns -1003 when there are none.
int g5r_fdt_build_gdt_side_text(const g5r_SpecObject* object, bool upper,
                                const g5r_TextBlockPlacement& placement,
                                Kit_GeometricalTolerance& result)
{
    const int containers = result.GetNumContainers();
    if (containers == 0) return -1003;
    const Kit_SmartPtr<Kit_ToleranceSpecificationContainer> container =
        result.GetContainer(upper ? 0 : containers - 1);
    // The upper text rests its bottom left corner on the top left corner of the container's box;
    // the lower text hangs its top left corner from the bottom left one. If the container has no
    // box, the text is attached at the origin.
    const int anchor = upper ? 6 : 0;
    Kit_pnt attach(0.0, 0.0, 0.0);
    Kit_OrientedBox box;
    if (container->GetBox(0, box) == 0) attach = box.GetAnchorPoint(upper ? 0 : 6);

    const g5r_SpecValue* value = First(object, upper ? "UpperText" : "LowerText", g5r_kValueString);
    Kit_string text;
    Kit_OrientedBox outer;
    Kit_OrientedBox inner;
    Kit_TextStyle style;
    // Without a text value the strings and boxes stay at their defaults, and the empty text is
    // still set on the container below.
    if (value != nullptr) {
        const Kit_string rich(value->string->wide.c_str());
        style = StyleOf(rich);
        Kit_AnnotationTextList work;
        Layout(rich, placement, work);
        text = work.GetString();
        g5r_ann_update_text_boxes(work);
        outer = work.GetOuterBox();
        inner = work.GetInnerBox();
        // Alignment goes by the inner box, and the outer box follows by the same shift.
        const Kit_vec shift = attach - inner.GetAnchorPoint(anchor);
        outer.Translate(shift);
        inner.Translate(shift);
    }
    Kit_AnnotationText side;
    side.Init(text, outer, inner, 4, kit_text_type_text_add, 0, Kit_SmartPtr<Kit_Info>(), style, 0);
    if (upper)
        container->SetUpperText(side);
    else
        container->SetLowerText(side);
    return 0;
}

// Builds the tolerance in stages: placement, frame style, rows, containers, side texts, and a
// final move to the requested position. The three list attributes and a readable placement are
// required; otherwise -1 is returned and `out` keeps what it held.
Kit_StatusValue g5r_fdt_build_dft_gdt(const g5r_SpecObject* object,
                                      Kit_SmartPtr<Kit_GeometricalTolerance>& out)
{
    g5r_TextBlockPlacement placement;
    const Kit_string standard = g5r_drw_get_standard_parent_name();
    const g5r_SpecAttribute* strings = Find(object, "StringList");
    const g5r_SpecAttribute* boxNumbers = Find(object, "BoxNumber");
    const g5r_SpecAttribute* types = Find(object, "ToleranceType");
    if (strings == nullptr || boxNumbers == nullptr || types == nullptr) return -1;
    if (!g5r_ann_build_text_block(object, &placement, 5).isValid() ||
        !g5r_ann_apply_auto_flip(&placement).isValid())
        return -1;

    Kit_TextStyle frame;
    // The frame style comes from the first of these attributes that holds a value, in this order.
    // It gives the symbol cells their height and empty rows their font. If none holds a value, the
    // default style remains.
    for (const char* name : {"StringList", "UpperText", "LowerText"}) {
        const g5r_SpecAttribute* source = Find(object, name);
        if (source == nullptr || source->ValueCount() == 0) continue;
        frame = StyleOf(StringAt(source, 0));
        break;
    }

    Kit_SmartPtr<Kit_GeometricalTolerance> result = Kit_GeometricalTolerance::Create();
    result->SetPosition(placement.position, placement.anchor);

    std::vector<g5r_fdt_gdt::Row> built;
    std::int64_t first = 0;
    for (int i = 0; i < boxNumbers->ValueCount(); ++i) {
        // A row without an integer type is checked as type 0 and not skipped.
        const g5r_SpecValue* type = Value(types, i, g5r_kValueInteger);
        int status = 0;
        int code = 0;
        g5r_fdt_check_gdt_characteristic(status, type != nullptr ? type->integer : 0, code);
        Kit_SmartPtr<Kit_ToleranceSpecification> tolerance;
        if (BuildStringRow(i, first, placement, strings, boxNumbers, frame, code, tolerance) ==
            0)
            built.emplace_back(code, tolerance);
        // Added even when the row was refused, because its strings still occupy their places in
        // the list and later rows would otherwise read the wrong ones.
        first += CountOf(boxNumbers, i);
    }
    const double height = frame.GetCharHeight();
    g5r_fdt_gdt::AddContainers(
        g5r_fdt_gdt::GroupRows(built),
        [&](const g5r_fdt_gdt::Group& group, Kit_OrientedBox& symbol, Kit_OrientedBox& cell) {
            g5r_fdt_build_gdt_symbol_cell(height, group.code, standard, symbol, cell);
        },
        *result);
    // The side texts attach to containers, so they come after AddContainers, and they must be in
    // place before the overall box is extended below.
    g5r_fdt_build_gdt_side_text(object, true, placement, *result);
    g5r_fdt_build_gdt_side_text(object, false, placement, *result);

    Kit_OrientedBox box;
    if (result->GetBox(0, box) == 0) {
        const int containers = result->GetNumContainers();
        if (containers > 0) {
            // These are the corners of the side texts that lie along the frame's edge, at the far
            // right end. They widen the box for a text longer than the frame without making it
            // taller.
            box.ExtendToPoint(result->GetContainer(0)->GetUpperText().GetInnerBox().GetAnchorPoint(8));
            box.ExtendToPoint(
                result->GetContainer(containers - 1)->GetLowerText().GetInnerBox().GetAnchorPoint(2));
        }
        g5r_fdt_gdt::PlaceByBox(box, placement, *result);
    }
    g5r_fdt_gdt::Finish(object, kAnnotationKindTolerance, result);
    out = result;
    return 0;
}
