// Drawing text in the stroke fonts: every glyph of the Latin fonts has a
// shape, each drawn glyph fills exactly its box in the glyph tables, lines
// keep the advances that measurement gives them, and characters without a
// shape are drawn as boxes and counted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/text/g5r_stroke_draw.h"
#include "kit/text/g5r_stroke_fonts.h"
#include "kit/text/g5r_stroke_glyphs.h"
#include "kit/text/g5r_stroke_shapes.h"
#include "kit/text/g5r_text_layout.h"
#include "kit/text/g5r_text_measure.h"
#include "kit/text/g5r_text_state.h"

namespace {

constexpr double kEps = 1e-9;

int IndexOf(const char* name)
{
    for (int i = 0; i < g5r_stroke_font_count; ++i)
        if (std::strcmp(g5r_stroke_font_table[i].name, name) == 0)
            return i;
    ADD_FAILURE() << "no font " << name;
    return 0;
}

std::vector<int> CodePoints(const g5r_StrokeGlyphTable& t)
{
    std::vector<int> all;
    for (int i = 0; i < t.runCount; ++i)
        for (int c = t.runs[i].first; c <= t.runs[i].last; ++c)
            all.push_back(c);
    return all;
}

Kit_string OneChar(int codePoint)
{
    const char16_t units[2] = {static_cast<char16_t>(codePoint), 0};
    return Kit_string(units);
}

g5r_TextStyleRecord Style(const char* font, double height, double ratio = 1.0)
{
    g5r_TextStyleRecord style;
    style.fontName = font;
    style.charHeight = height;
    style.widthRatio = ratio;
    return style;
}

struct Bounds {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    bool empty = true;
};

// Bounds in the frame of a point and a reading direction at an angle.
Bounds BoundsOf(const g5r_StrokeDrawing& d, const Kit_pnt& at = Kit_pnt(0, 0, 0),
                double angle = 0.0)
{
    Bounds b;
    for (const auto& line : d.polylines) {
        for (const Kit_pnt& p : line) {
            const double dx = p.x - at.x, dy = p.y - at.y;
            const double x = dx * std::cos(angle) + dy * std::sin(angle);
            const double y = -dx * std::sin(angle) + dy * std::cos(angle);
            b.x0 = std::min(b.x0, x);
            b.x1 = std::max(b.x1, x);
            b.y0 = std::min(b.y0, y);
            b.y1 = std::max(b.y1, y);
            b.empty = false;
        }
    }
    return b;
}

// A character box on the baseline from the origin, as wide as measured.
Kit_OrientedBox LineBox(const Kit_string& text, const g5r_TextStyleRecord& style)
{
    Kit_OrientedBox box;
    box.SetWidth(g5r_stroke_text_width(style.fontName, text, style, false) * style.widthRatio);
    box.SetHeight(style.charHeight);
    return box;
}

const char* const kLatinFonts[] = {"GOTH", "ROM1", "ROM2", "ROM3", "SSS3"};

} // namespace

TEST(StrokeShapes, EveryShapeParsesInOrder)
{
    int count = 0;
    const g5r_StrokeShape* shapes = g5r_stroke_shapes(count);
    ASSERT_GT(count, 90);
    std::vector<std::vector<g5r_ShapePoint>> lines;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(static_cast<int>(shapes[i].codePoint));
        if (i > 0) {
            EXPECT_LT(shapes[i - 1].codePoint, shapes[i].codePoint);
        }
        ASSERT_TRUE(g5r_stroke_shape_polylines(shapes[i].path, lines));
        for (const auto& line : lines) {
            EXPECT_GE(line.size(), 2u);
            for (const g5r_ShapePoint& p : line) {
                EXPECT_TRUE(p.x >= 0 && p.x <= 8 && p.y >= -3 && p.y <= 10) << p.x << "," << p.y;
            }
        }
        EXPECT_EQ(g5r_stroke_shape(shapes[i].codePoint), shapes[i].path);
    }
    EXPECT_EQ(g5r_stroke_shape(0x20), nullptr);
    EXPECT_EQ(g5r_stroke_shape(0xE000), nullptr);
}

TEST(StrokeShapes, MalformedShapesAreRefused)
{
    std::vector<std::vector<g5r_ShapePoint>> lines;
    for (const char* bad : {"", "1,2", "1,2 3", "1,2 / 3,4 5,6", "a,b c,d", "1;2 3,4"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(g5r_stroke_shape_polylines(bad, lines));
    }
    EXPECT_FALSE(g5r_stroke_shape_polylines(nullptr, lines));
    ASSERT_TRUE(g5r_stroke_shape_polylines("0,-1.5 2.25,3 / 1,1 1,2", lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0][0].y, -1.5);
    EXPECT_DOUBLE_EQ(lines[0][1].x, 2.25);
}

class LatinFont : public ::testing::TestWithParam<const char*> {};

// Each glyph alone: its ink is the glyph's box in the tables (width ratio
// included), centred in its advance, and nothing is borrowed or boxed.
TEST_P(LatinFont, EveryGlyphFillsItsTableBox)
{
    const int index = IndexOf(GetParam());
    const g5r_StrokeFontDesc& font = g5r_stroke_font_table[index];
    EXPECT_TRUE(g5r_stroke_font_is_latin(index));
    for (const double ratio : {1.0, 0.6}) {
        const g5r_TextStyleRecord style = Style(GetParam(), 7.0, ratio);
        const double unit = 7.0 / font.CellHeight();
        for (const int cp : CodePoints(*font.glyphs)) {
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << cp << " ratio " << ratio);
            int h = 0, w = 0;
            ASSERT_EQ(font.Lookup(cp, h, w), 0);
            const Kit_string text = OneChar(cp);
            g5r_StrokeDrawing d;
            g5r_stroke_draw_in_box(text, style, false, LineBox(text, style), d);
            EXPECT_EQ(d.borrowed, 0);
            EXPECT_EQ(d.boxed, 0);
            const Bounds b = BoundsOf(d);
            if (w == 0 && h == 0 && cp == 0x20) {
                EXPECT_TRUE(b.empty);
                continue;
            }
            ASSERT_FALSE(b.empty);
            EXPECT_NEAR(b.x1 - b.x0, w * unit * ratio, kEps);
            EXPECT_NEAR(b.y1 - b.y0, h * unit, kEps);
            EXPECT_NEAR((b.x0 + b.x1) / 2, font.DefaultWidth() * unit * ratio / 2, kEps);
            // Ink stays within a cell and its margins of the baseline.
            EXPECT_GE(b.y0, -font.CellHeight() * unit);
            EXPECT_LE(b.y1, 2 * font.CellHeight() * unit);
        }
    }
}

// A line of every glyph: it starts and ends where the tables put the first
// and last glyph's ink, and its height covers the tallest glyph.
TEST_P(LatinFont, LineOfEveryGlyphSpansTheTables)
{
    const int index = IndexOf(GetParam());
    const g5r_StrokeFontDesc& font = g5r_stroke_font_table[index];
    const std::vector<int> cps = CodePoints(*font.glyphs);
    std::u16string units;
    int tallest = 0;
    for (const int cp : cps) {
        units.push_back(static_cast<char16_t>(cp));
        int h = 0, w = 0;
        font.Lookup(cp, h, w);
        tallest = std::max(tallest, h);
    }
    const Kit_string text(units.c_str());
    g5r_TextStyleRecord style = Style(GetParam(), 5.0);
    style.charSpacing = 0.1;
    Kit_OrientedBox box = LineBox(text, style);
    const double unit = 5.0 / font.CellHeight();
    const double pitch = font.DefaultWidth() * unit;
    const double spacing = 0.1 * 5.0;
    box.SetWidth(box.GetWidth() + (cps.size() - 1) * spacing);
    g5r_StrokeDrawing d;
    g5r_stroke_draw_in_box(text, style, false, box, d);
    EXPECT_EQ(d.borrowed + d.boxed, 0);
    int h = 0, wFirst = 0, wLast = 0;
    font.Lookup(cps.front() == 0x20 ? cps[1] : cps.front(), h, wFirst);
    font.Lookup(cps.back(), h, wLast);
    const double firstLeft = (cps.front() == 0x20 ? pitch + spacing : 0.0) + (pitch - wFirst * unit) / 2;
    const Bounds b = BoundsOf(d);
    EXPECT_NEAR(b.x0, firstLeft, kEps);
    EXPECT_NEAR(b.x1, box.GetWidth() - (pitch - wLast * unit) / 2, kEps);
    EXPECT_GE(b.y1 - b.y0, tallest * unit - kEps);
}

INSTANTIATE_TEST_SUITE_P(Fonts, LatinFont, ::testing::ValuesIn(kLatinFonts));

// A turned line, justified by the middle of its text box: drawn inside the
// box that measurement gives, and as wide as the first and last ink allow.
TEST(StrokeDraw, RotatedAndJustifiedLineKeepsToItsMeasuredBox)
{
    const g5r_TextStyleRecord style = Style("ROM1", 3.5);
    const Kit_string text("Ra 0.8 +/-");
    const double angle = 0.6;
    const Kit_pnt anchor(10.0, -4.0, 0.0);
    Kit_OrientedBox characterBox, textBox;
    g5r_ann_text_extent(text, style, angle, characterBox, textBox, anchor, 4, false);
    g5r_StrokeDrawing d;
    g5r_stroke_draw_line(text, style, angle, anchor, 4, false, d);
    ASSERT_FALSE(d.polylines.empty());
    // In the reading frame of the character box.
    const Bounds b = BoundsOf(d, characterBox.GetOrigin(), angle);
    const double unit = 3.5 / 42;
    int h = 0, wR = 0, wDash = 0;
    g5r_stroke_font_table[IndexOf("ROM1")].Lookup('R', h, wR);
    g5r_stroke_font_table[IndexOf("ROM1")].Lookup('-', h, wDash);
    EXPECT_NEAR(b.x0, (40 - wR) * unit / 2, kEps);
    EXPECT_NEAR(b.x1, characterBox.GetWidth() - (40 - wDash) * unit / 2, kEps);
    // Justified about the anchor: the box's centre lies on it, and the ink
    // stays between the text box's top and bottom.
    Kit_pnt centre = textBox.GetAnchorPoint(4);
    EXPECT_NEAR(centre.x, anchor.x, kEps);
    EXPECT_NEAR(centre.y, anchor.y, kEps);
    const Bounds inText = BoundsOf(d, textBox.GetOrigin(), angle);
    EXPECT_GE(inText.y0, -kEps);
    EXPECT_LE(inText.y1, textBox.GetHeight() + kEps);
    // The same line at angle 0 is the turned one turned back.
    g5r_StrokeDrawing flat;
    Kit_OrientedBox flatBox, flatText;
    g5r_ann_text_extent(text, style, 0.0, flatBox, flatText, anchor, 4, false);
    g5r_stroke_draw_line(text, style, 0.0, anchor, 4, false, flat);
    const Bounds f = BoundsOf(flat, flatBox.GetOrigin(), 0.0);
    EXPECT_NEAR(f.x1 - f.x0, b.x1 - b.x0, kEps);
    EXPECT_NEAR(f.y1 - f.y0, b.y1 - b.y0, kEps);
}

// Other fonts borrow the Latin shapes for the code points we draw; a glyph
// without a shape becomes its table box, and a code point no font covers
// the box of a pitch-wide cell. Both are counted.
TEST(StrokeDraw, CharactersWithoutShapesAreBoxedAndCounted)
{
    const int kanj = IndexOf("KANJ");
    EXPECT_FALSE(g5r_stroke_font_is_latin(kanj));
    const g5r_StrokeFontDesc& font = g5r_stroke_font_table[kanj];
    const double unit = 6.0 / font.CellHeight();
    int h = 0, w = 0;
    ASSERT_EQ(font.Lookup(0x4E00, h, w), 0) << "KANJ covers U+4E00";
    ASSERT_GT(w + h, 0);

    struct Case {
        const char* font;
        char16_t cp;
        int borrowed;
        int boxed;
        double width;   // of the ink, 0 = not checked
        double height;
    };
    int hA = 0, wA = 0;
    font.Lookup('A', hA, wA);
    const Case cases[] = {
        {"KANJ", u'A', 1, 0, wA * unit, hA * unit},
        {"KANJ", u'\u4E00', 0, 1, w * unit, h * unit},
        // GOTH lacks '#', which we draw: borrowed at its own size.
        {"GOTH", u'#', 1, 0, 0, 0},
        {"GOTH", u'\uE000', 0, 1, 0.75 * 40 * 6.0 / 42, 6.0},
        {"SSS3", u'\uE000', 0, 1, 0.75 * 8 * 6.0 / 14, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.font << " U+" << std::hex << int(c.cp));
        const g5r_TextStyleRecord style = Style(c.font, 6.0);
        const char16_t units[2] = {c.cp, 0};
        const Kit_string text(units);
        g5r_StrokeDrawing d;
        g5r_stroke_draw_in_box(text, style, false, LineBox(text, style), d);
        EXPECT_EQ(d.borrowed, c.borrowed);
        EXPECT_EQ(d.boxed, c.boxed);
        const Bounds b = BoundsOf(d);
        ASSERT_FALSE(b.empty);
        if (c.width > 0 || c.height > 0) {
            EXPECT_NEAR(b.x1 - b.x0, c.width, kEps);
            EXPECT_NEAR(b.y1 - b.y0, c.height, kEps);
        }
    }
    // A name that is no stroke font draws in ROM1 and stretches to its box.
    const g5r_TextStyleRecord style = Style("Some TrueType Face", 2.0);
    Kit_OrientedBox box;
    box.SetWidth(30.0);
    box.SetHeight(2.0);
    g5r_StrokeDrawing d;
    g5r_stroke_draw_in_box(Kit_string("MM"), style, false, box, d);
    const Bounds b = BoundsOf(d);
    EXPECT_EQ(d.borrowed + d.boxed, 0);
    EXPECT_GT(b.x1 - b.x0, 15.0);
    EXPECT_LT(b.x1, 30.0 + kEps);
}

// Texts the rich-text layout placed (turned, anchored by their middle) are
// drawn in their character boxes: capitals from the baseline to the character
// height, the ink of the first and last letters where their advances put it.
TEST(StrokeDraw, LaidOutTextsDrawInTheirCharacterBoxes)
{
    const Kit_string rtf(u"{{\\fonttbl{\\f1 ROM1;}}{\\f1\\fs4200 HELLO}}");
    Kit_AnnotationTextList list;
    g5r_TextBlockPlacement placement;
    placement.anchor = 4;
    placement.angle = 0.3;
    placement.position = Kit_pnt(5.0, 7.0, 0.0);
    ASSERT_TRUE(g5r_ann_build_text_from_rtf(rtf, list, &placement, nullptr).isValid());
    ASSERT_EQ(list.GetNumTexts(), 1);
    const Kit_AnnotationText& text = list.GetText(0);
    g5r_StrokeDrawing d;
    g5r_stroke_draw_annotation_text(text, d);
    const Kit_OrientedBox& chars = text.GetOuterBox();
    const Bounds b = BoundsOf(d, chars.GetOrigin(), 0.3);
    const double unit = 4.2 / 42;
    int h = 0, wH = 0, wO = 0;
    g5r_stroke_font_table[IndexOf("ROM1")].Lookup('H', h, wH);
    g5r_stroke_font_table[IndexOf("ROM1")].Lookup('O', h, wO);
    EXPECT_NEAR(chars.GetWidth(), 5 * 40 * unit, kEps);
    EXPECT_NEAR(b.x0, (40 - wH) * unit / 2, kEps);
    EXPECT_NEAR(b.x1, chars.GetWidth() - (40 - wO) * unit / 2, kEps);
    EXPECT_NEAR(b.y0, 0.0, kEps);
    EXPECT_NEAR(b.y1, 4.2, kEps);
    g5r_text_state().reset();
}
