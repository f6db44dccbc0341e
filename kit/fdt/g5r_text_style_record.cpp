/*
 * Converts between Kit_TextStyle and the flat record: the constructor unpacks a style,
 * ToKitTextStyle packs one again. Bold and italic share one number in the style but are separate 0
 * or 1 bytes here, while subscript and superscript are single bits of the style's attributes.
 */
#include "kit/fdt/g5r_text_style_record.h"

#include "kit/annotations/kit_text_style.h"

namespace {

constexpr int kBold = 1;
constexpr int kItalic = 2;
constexpr int kSuperscript = 8;
constexpr int kSubscript = 16;

} // namespace

g5r_TextStyleRecord::g5r_TextStyleRecord(const Kit_TextStyle& style, int justificationCode,
                                         double subScale, double superScale,
                                         const std::uint8_t* fixedRatioFlag)
{
    // The accessors of the style hand out references; read a copy.
    Kit_TextStyle s(style);
    fontName = s.GetFont().Name();
    charHeight = s.GetCharHeight();
    charSpacing = s.GetCharSpacing();
    lineSpacing = s.GetLineSpacing();
    charWidth = s.GetCharWidth();
    slant = s.GetSlant();
    fixedRatio = fixedRatioFlag ? *fixedRatioFlag : 0;
    const int fontStyle = s.FontStyle();
    // The number is compared whole, not masked: 1 is bold, 2 italic, 3 both, and 4 or more gives
    // neither.
    bold = (fontStyle == 1 || fontStyle == 3) ? 1 : 0;
    italic = (fontStyle == 2 || fontStyle == 3) ? 1 : 0;
    widthRatio = s.GetRatio();
    justification = justificationCode;
    const int attributes = s.Attributes();
    subscript = (attributes & kSubscript) ? 1 : 0;
    if (subscript)
        subscriptScale = subScale;
    superscript = (attributes & kSuperscript) ? 1 : 0;
    if (superscript)
        superscriptScale = superScale;
}

Kit_TextStyle g5r_TextStyleRecord::ToKitTextStyle() const
{
    Kit_TextStyle style;
    style.GetFont().Name() = fontName;
    // The flags add back to the style's number: both set gives 1 + 2 = 3, which the constructor
    // reads as both again.
    style.FontStyle() = (bold ? kBold : 0) + (italic ? kItalic : 0);
    style.CharHeight() = charHeight;
    style.CharSpacing() = charSpacing;
    style.CharWidth() = charWidth;
    style.LineSpacing() = lineSpacing;
    style.Slant() = slant;
    style.Ratio() = widthRatio;
    if (subscript == 1)
        style.Attributes() |= kSubscript;
    if (superscript == 1)
        style.Attributes() |= kSuperscript;
    return style;
}
