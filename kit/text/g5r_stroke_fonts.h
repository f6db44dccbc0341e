#pragma once
// The registry of the sixteen built-in stroke fonts: font names to font
// indices, the descriptor of each font, and the width of a string set in one.

#include "kit/base/kit_string.h"
#include "kit/text/g5r_stroke_glyphs.h"

struct g5r_TextStyleRecord;

inline constexpr int g5r_stroke_font_count = 16;
// The index that every unknown name falls back to ("SYM1").
inline constexpr int g5r_stroke_font_fallback = 11;

// One stroke font. Lengths in font units become model lengths when
// multiplied by the character height and divided by the cell height.
struct g5r_StrokeFontDesc {
    const char* name;
    const g5r_StrokeGlyphTable* glyphs;
    int cellHeight;
    int defaultWidth;  // fixed pitch, and the width of a missing glyph
    int topMargin;     // room above and below the characters of a line
    int bottomMargin;

    int Lookup(int codePoint, int& height, int& width) const
    {
        return glyphs->Lookup(codePoint, height, width);
    }
    int CellHeight() const { return cellHeight; }
    int DefaultWidth() const { return defaultWidth; }
};

extern const g5r_StrokeFontDesc g5r_stroke_font_table[g5r_stroke_font_count];

// Font index of a name (may be null); unknown names give the fallback.
int g5r_font_index_from_name(const char* name);
// True when the name (may be null) is one of the stroke fonts or "C5SYMBOLS".
bool g5r_font_is_stroke_font(const char* name);
// How a stroke font name sets text: the font it draws with ("C5SYMBOLS" is
// "SYM2", measured glyph by glyph when the reading options say so) and
// whether each character advances by its glyph's own width.
struct g5r_StrokeFontUse {
    int index;
    bool ownWidths;
};
g5r_StrokeFontUse g5r_stroke_font_use(Kit_string fontName, bool symbol);
// Advance of one character in font units; a glyph the font lacks advances
// by the fixed pitch.
int g5r_stroke_char_advance(const g5r_StrokeFontUse& use, int codePoint);

// Width of a text set in a stroke font at the style's character height.
// Fonts other than "KANJ" and "SICH" measure at their fixed pitch unless
// the symbol flag is set; "C5SYMBOLS" is "SYM2" with the symbol flag taken
// from the reading options.
double g5r_stroke_text_width(Kit_string fontName, const Kit_string& text,
                             const g5r_TextStyleRecord& style, bool symbol);
