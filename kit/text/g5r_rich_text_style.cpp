// Applying a rich-text group to the style of an annotation text.
#include "kit/annotations/kit_text_style.h"
#include "kit/text/g5r_rich_text.h"
#include "kit/text/g5r_text_state.h"

int g5r_RtfText::ApplyGroupStyle(const g5r_RtfCursor& group, Kit_TextStyle& style,
                                 Kit_RGB& colour, int& justification, int& decorations) const
{
    // The group gives its size in thousandths: 3500 at view scale 2 makes a height of 7.0 and, by
    // the next line, a width of 4.2.
    style.CharHeight() = group.GetFontSize() / 1000.0 * g5r_drw_get_view_scale();
    style.CharWidth() = 0.6 * style.CharHeight();
    if (group.HasSymbolControl()) {
        // The symbol font keeps the group's font number.
        style.GetFont().Name() = "C5SYMBOLS";
    } else {
        const unsigned number = group.GetFontIndex();
        style.FontNumber() = static_cast<int>(number);
        style.GetFont().Name() = GetFontName(number);
    }
    colour = GetColour(group.GetColourIndex());
    // Bold and italic are separate bits, so a group with both gets 3.
    style.FontStyle() = (group.IsBold() ? 1 : 0) + (group.IsItalic() ? 2 : 0);
    style.CharSpacing() = group.GetExpand() / 100000.0;
    style.Ratio() = group.GetCharScale() / 1000.0;
    decorations = group.GetDecorations();
    justification = group.GetJustification();
    return 0;
}

void g5r_rtf_build_text(const Kit_string& text, const unsigned& index, Kit_TextStyle& style,
                        Kit_RGB& colour, int& justification)
{
    const std::unique_ptr<g5r_RtfText> parsed = g5r_rtf_parse_text(text.w_str());
    // An unparsable text or an index past the last group leaves the style, colour and
    // justification as the caller passed them.
    if (!parsed || index >= parsed->groups.size())
        return;
    // The decorations go straight into the style's attributes, so this caller needs no variable
    // for them.
    parsed->ApplyGroupStyle(*parsed->groups[index], style, colour, justification,
                            style.Attributes());
}

void g5r_rtf_build_text_default(const Kit_string& text, Kit_TextStyle& style, Kit_RGB& colour,
                                int& justification)
{
    const unsigned first = 0;
    g5r_rtf_build_text(text, first, style, colour, justification);
}

int g5r_rtf_adjust_narrow_font(Kit_TextStyle& style)
{
    // Each call divides again, turning 1.08 into 1.0 and then into about 0.93, so call it once
    // after ApplyGroupStyle has set the ratio afresh. The name must match exactly.
    if (style.GetFont().Name() == Kit_string("Arial Narrow (TrueType)"))
        style.Ratio() /= 1.08;
    return 0;
}
