/*
 * Resolves stroke font names to rows of one constant table and measures text with the row found. A
 * name first becomes a g5r_StrokeFontUse, which pairs the row index with the choice between fixed
 * pitch and glyph widths; the advance of each character and the width of a whole string are then
 * computed from that pair. Unknown names end at the fallback row, so the indices produced here can
 * be used on the table unchecked.
 */
#include "kit/text/g5r_stroke_fonts.h"

#include <cstring>

#include "kit/fdt/g5r_text_style_record.h"
#include "kit/model/kit_read_options.h"

// The position of a row is its font index. The fallback index 11 must stay on "SYM1" and
// kSymbolFontIndex on "SYM2", so a row inserted or moved above them means changing both constants.
const g5r_StrokeFontDesc g5r_stroke_font_table[g5r_stroke_font_count] = {
    {"GOTH", &g5r_stroke_glyphs_goth, 42, 40, 8, 14},
    {"KANJ", &g5r_stroke_glyphs_kanj, 60, 60, 4, 5},
    {"LINE", &g5r_stroke_glyphs_line, 60, 60, 0, 21},
    {"ROM1", &g5r_stroke_glyphs_rom1, 42, 40, 8, 16},
    {"ROM2", &g5r_stroke_glyphs_rom2, 42, 40, 8, 16},
    {"ROM3", &g5r_stroke_glyphs_rom3, 42, 40, 8, 14},
    {"SICH", &g5r_stroke_glyphs_sich, 100, 64, 10, 12},
    {"SSS1", &g5r_stroke_glyphs_sss1, 60, 44, 26, 26},
    {"SSS2", &g5r_stroke_glyphs_sss2, 75, 66, 5, 20},
    {"SSS3", &g5r_stroke_glyphs_sss3, 14, 8, 0, 4},
    {"SSS4", &g5r_stroke_glyphs_sss4, 62, 60, 24, 23},
    {"SYM1", &g5r_stroke_glyphs_sym1, 60, 44, 15, 16},
    {"SYM2", &g5r_stroke_glyphs_sym2, 60, 60, 6, 16},
    {"SYM3", &g5r_stroke_glyphs_sym3, 60, 60, 8, 8},
    {"SYM4", &g5r_stroke_glyphs_sym4, 60, 44, 4, 8},
    {"TRCH", &g5r_stroke_glyphs_trch, 17, 16, 2, 4},
};

namespace {

constexpr const char* kSymbolFontName = "C5SYMBOLS";
constexpr int kSymbolFontIndex = 12;

} // namespace

int g5r_font_index_from_name(const char* name)
{
    if (!name)
        return g5r_stroke_font_fallback;
    // "SYM1" is deliberately not compared: it is the fallback anyway.
    for (int i = 0; i < g5r_stroke_font_count; ++i) {
        if (i != g5r_stroke_font_fallback && std::strcmp(name, g5r_stroke_font_table[i].name) == 0)
            return i;
    }
    // Reached only by callers that pass the name directly, since g5r_stroke_font_use has already
    // replaced it with "SYM2".
    if (std::strcmp(name, kSymbolFontName) == 0)
        return kSymbolFontIndex;
    return g5r_stroke_font_fallback;
}

bool g5r_font_is_stroke_font(const char* name)
{
    if (!name)
        return false;
    for (const g5r_StrokeFontDesc& font : g5r_stroke_font_table) {
        if (std::strcmp(name, font.name) == 0)
            return true;
    }
    return std::strcmp(name, kSymbolFontName) == 0;
}

g5r_StrokeFontUse g5r_stroke_font_use(Kit_string fontName, bool symbol)
{
    if (fontName == Kit_string(kSymbolFontName)) {
        // This must come before c_str() is taken below, because the assignment changes the string
        // which that pointer refers to.
        fontName = "SYM2";
        // A caller's true flag stands; the reading option is asked only when the flag is false.
        if (!symbol)
            symbol = Kit_ReadOptions::GetSymbolFontOption() != 0;
    }
    const char* name = fontName.c_str();
    // Only these two fonts measure every glyph by its own width.
    const bool proportional =
        name && (std::strcmp(name, "KANJ") == 0 || std::strcmp(name, "SICH") == 0);
    return {g5r_font_index_from_name(name), proportional || symbol};
}

int g5r_stroke_char_advance(const g5r_StrokeFontUse& use, int codePoint)
{
    const g5r_StrokeFontDesc& font = g5r_stroke_font_table[use.index];
    int height = 0;
    int width = 0;
    // With fixed pitch the glyph table is not consulted, so a character the font lacks advances
    // like any other.
    if (!use.ownWidths || font.Lookup(codePoint, height, width) != 0)
        return font.DefaultWidth();
    return width;
}

double g5r_stroke_text_width(Kit_string fontName, const Kit_string& text,
                             const g5r_TextStyleRecord& style, bool symbol)
{
    const g5r_StrokeFontUse use = g5r_stroke_font_use(fontName, symbol);
    const double height = style.charHeight;
    const double cell = g5r_stroke_font_table[use.index].CellHeight();
    double width = 0.0;
    // For "ROM1" (cell 42, pitch 40) at height 4.2 each character adds 40 * 4.2 / 42 = 4.0. The
    // style's width ratio and character spacing do not enter this sum.
    for (int i = 0; i < text.len(); ++i)
        width += g5r_stroke_char_advance(use, static_cast<int>(text.at(i))) * height / cell;
    return width;
}
