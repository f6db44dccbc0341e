#pragma once
// A tiny TrueType font made byte by byte, so that font measuring is tested
// against metrics known by hand rather than against whatever fonts a machine
// has. Each glyph is a rectangle; widths are advances in design units.

#include <cstdint>
#include <vector>

namespace rivu::test {

struct TtfGlyph {
    char16_t code = 0;
    int16_t advance = 0;
    // The outline rectangle; xMin == xMax gives a glyph without outline.
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct TtfFont {
    uint16_t unitsPerEm = 1000;
    int16_t ascender = 800;
    int16_t descender = -200;
    // Glyph 0 (.notdef, advance 500, no outline) comes first on its own.
    std::vector<TtfGlyph> glyphs;
};

std::vector<unsigned char> write_ttf(const TtfFont& font);

// 'H' 700 wide with a 700 high outline, 'I' 300 wide, 'W' 950 wide, space 250
// wide without outline; ascender 800, descender -200.
TtfFont sample_ttf_font();

}  // namespace rivu::test
