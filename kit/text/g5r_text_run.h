#pragma once
// A text run: one piece of text with one style, colour, justification and
// frame, measured into its boxes; and the frame shapes drawn around a run's
// text box.

#include <cstdint>

#include "kit/annotations/kit_indexed_tab.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/annotations/kit_text_style.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_string.h"

struct g5r_TextBlockPlacement;

class g5r_TextRun {
public:
    g5r_TextRun() = default;
    // Stores the parts and builds the frame of the type (a type without a
    // shape leaves the run unframed).
    g5r_TextRun(const double& charHeight, const Kit_OrientedBox& characterBox,
                const Kit_OrientedBox& textBox, const Kit_string& text, const Kit_TextStyle& style,
                const int& frameType, const Kit_RGB& colour, const double& angle,
                const std::uint8_t& subscript, const std::uint8_t& superscript,
                const int& justification);

    // Measures the text in the style (whose attribute bits become the
    // decorations) at the placement's angle, centred on the origin, and
    // makes the run of it with its frame.
    void Build(Kit_TextStyle& runStyle, const Kit_RGB& runColour, int decorations,
               const Kit_string& runText, int runFrameType,
               const g5r_TextBlockPlacement& placement, int justificationCode, bool symbol);

    // Splits the run where its text stops fitting the width from x0 on: at a
    // word break (mode 0) or any character (mode 1). 1 when split.
    int SplitToFit(double width, const double& x0, const int& mode, g5r_TextRun& left,
                   g5r_TextRun& right) const;
    // Splits before character k, trimming blanks at the cut. 0 for k = 0.
    int SplitAt(const int& k, g5r_TextRun& left, g5r_TextRun& right) const;

    Kit_OrientedBox GetCharacterBox() const { return characterBox; }
    Kit_OrientedBox GetTextBox() const { return textBox; }
    Kit_OrientedBox GetFrameBox() const { return frameBox; }

    // Builds the frame curves around the text box and the box that holds
    // them. 0 (type 0 changes nothing), or -1000 for a type without a shape.
    int BuildFrame(const int& type);

    std::uint8_t subscript = 0;
    std::uint8_t superscript = 0;
    Kit_OrientedBox characterBox;
    // The character box grown by the font's room above and below.
    Kit_OrientedBox textBox;
    double angle = 0.0;
    double charHeight = 0.0;
    Kit_RGB colour{0, 0, 0, 255};
    Kit_string text;
    int frameType = 0;
    // The built frame: its type and curves (shared between copies).
    Kit_IndexedTab frame;
    Kit_OrientedBox frameBox;
    Kit_TextStyle style;
    int justification = 1;
};

// Remove the blanks at the end or the start of the text. Return 0.
int g5r_string_trim_right(Kit_string& text);
int g5r_string_trim_left(Kit_string& text);
