#pragma once
// g5r_TextStyleRecord: the working form of a character style while an
// annotation text is read and measured; also the layout options of a
// drawing text (its two mode bytes).

#include <cstdint>

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_string.h"

class Kit_TextStyle;

struct g5r_TextStyleRecord {
    g5r_TextStyleRecord() = default;
    // From an annotation text's style: the justification code, the scales of
    // subscript and superscript (kept only when the style has that bit) and
    // the fixed-ratio byte (null reads 0). Colour and mode bytes keep their
    // defaults.
    g5r_TextStyleRecord(const Kit_TextStyle& style, int justificationCode, double subScale,
                        double superScale, const std::uint8_t* fixedRatioFlag);

    // The style of an annotation text made from the record; the fixed-ratio
    // flag, the mode bytes, the scales, the justification and the colour are
    // not carried.
    Kit_TextStyle ToKitTextStyle() const;

    Kit_string fontName;
    double charHeight = 0.0;
    double charSpacing = 0.0;  // a factor of the character height
    double lineSpacing = 0.0;
    double charWidth = 0.0;
    double slant = 0.0;
    std::uint8_t fixedRatio = 0;
    std::uint8_t bold = 0;
    std::uint8_t italic = 0;
    // Anchor position and text parameter of a drawing text, set by the
    // drawing text builder and read by the rich-text layout.
    std::uint8_t anchorMode = 3;
    std::uint8_t textMode = 0;
    double widthRatio = 1.0;
    std::uint8_t subscript = 1;
    std::uint8_t superscript = 1;
    double subscriptScale = 1.0;
    double superscriptScale = 1.0;
    int justification = 0;
    Kit_RGB colour;
};
