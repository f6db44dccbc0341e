/*
 * Finds the size of a glyph in two steps, from code point to glyph index through sorted runs, then
 * from index to height and width through parallel arrays. The free functions do the same for a
 * font given by its index and treat an index outside the font table like a missing glyph.
 */
#include "kit/text/g5r_stroke_glyphs.h"

#include <algorithm>

#include "kit/text/g5r_stroke_fonts.h"

int g5r_StrokeGlyphTable::GlyphIndex(int codePoint) const
{
    if (codePoint < 0 || codePoint > 0xFFFF)
        return -1;
    const g5r_GlyphRun* end = runs + runCount;
    // The first run whose last code point is not below the code point.
    const g5r_GlyphRun* run = std::lower_bound(
        runs, end, codePoint, [](const g5r_GlyphRun& r, int cp) { return r.last < cp; });
    // The run found may begin above the code point, which then lies in a gap between runs.
    if (run == end || codePoint < run->first)
        return -1;
    // A run from 65 to 90 with first glyph 10 maps code point 67 to glyph 12.
    return run->glyph + (codePoint - run->first);
}

void g5r_StrokeGlyphTable::Metrics(int glyph, int& height, int& width) const
{
    height = 0;
    width = 0;
    if (glyph < 0 || glyph >= glyphCount)
        return;
    height = heights[glyph];
    width = widths[glyph];
}

int g5r_StrokeGlyphTable::Lookup(int codePoint, int& height, int& width) const
{
    height = 0;
    width = 0;
    const int glyph = GlyphIndex(codePoint);
    // Only a missing code point is a failure; a glyph with zero height and width still returns 0.
    if (glyph < 0)
        return -1;
    Metrics(glyph, height, width);
    return 0;
}

namespace {

const g5r_StrokeGlyphTable* TableOf(int font)
{
    if (font < 0 || font >= g5r_stroke_font_count)
        return nullptr;
    return g5r_stroke_font_table[font].glyphs;
}

} // namespace

int g5r_stroke_glyph_index(int font, const int& codePoint)
{
    const g5r_StrokeGlyphTable* table = TableOf(font);
    return table ? table->GlyphIndex(codePoint) : -1;
}

void g5r_stroke_glyph_metrics(int font, const int& glyph, int& height, int& width)
{
    height = 0;
    width = 0;
    if (const g5r_StrokeGlyphTable* table = TableOf(font))
        table->Metrics(glyph, height, width);
}

int g5r_stroke_glyph_lookup(int font, const int& codePoint, int& height, int& width)
{
    height = 0;
    width = 0;
    const g5r_StrokeGlyphTable* table = TableOf(font);
    return table ? table->Lookup(codePoint, height, width) : -1;
}
