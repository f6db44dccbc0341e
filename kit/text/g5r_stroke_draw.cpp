#include "kit/text/g5r_stroke_draw.h"

#include <algorithm>
#include <cstring>

#include "kit/annotations/kit_annotation_text.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/text/g5r_stroke_fonts.h"
#include "kit/text/g5r_stroke_shapes.h"
#include "kit/text/g5r_text_measure.h"

namespace {

// The font that sets a name which is no stroke font (as measurement does
// without a face).
constexpr const char* kStandInFont = "ROM1";
// A borrowed shape in a font without a glyph for it takes this share of the
// pitch for a letter of the usual width.
constexpr double kBorrowedWidthShare = 0.75;

// One glyph's ink box in font units, from the left end of its advance and
// the baseline.
struct InkBox {
    double left;
    double bottom;
    double width;
    double height;
};

struct ShapeBounds {
    double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
};

ShapeBounds BoundsOf(const std::vector<std::vector<g5r_ShapePoint>>& lines)
{
    ShapeBounds b{lines[0][0].x, lines[0][0].x, lines[0][0].y, lines[0][0].y};
    for (const auto& line : lines) {
        for (const g5r_ShapePoint& p : line) {
            b.x0 = std::min(b.x0, p.x);
            b.x1 = std::max(b.x1, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.y1 = std::max(b.y1, p.y);
        }
    }
    return b;
}

// Maps font units (x from the line start, y from the baseline) into the box.
struct Placement {
    Kit_pnt origin;
    Kit_vec x;  // per font unit along the line
    Kit_vec y;  // per font unit up

    Kit_pnt At(double u, double v) const { return origin + x * u + y * v; }
};

void AddBox(const Placement& at, const InkBox& box, g5r_StrokeDrawing& out)
{
    const double l = box.left, r = box.left + box.width;
    const double b = box.bottom, t = box.bottom + box.height;
    out.polylines.push_back({at.At(l, b), at.At(r, b), at.At(r, t), at.At(l, t), at.At(l, b)});
}

// The shape stretched over the ink box; a flat side stays at the box's
// lower or left edge, centred when the box has room.
void AddShape(const Placement& at, const std::vector<std::vector<g5r_ShapePoint>>& lines,
              const InkBox& box, g5r_StrokeDrawing& out)
{
    const ShapeBounds b = BoundsOf(lines);
    const double sx = b.x1 > b.x0 ? box.width / (b.x1 - b.x0) : 0.0;
    const double sy = b.y1 > b.y0 ? box.height / (b.y1 - b.y0) : 0.0;
    const double cx = b.x1 > b.x0 ? 0.0 : box.width / 2;
    const double cy = b.y1 > b.y0 ? 0.0 : box.height / 2;
    for (const auto& line : lines) {
        std::vector<Kit_pnt> points;
        points.reserve(line.size());
        for (const g5r_ShapePoint& p : line)
            points.push_back(at.At(box.left + cx + (p.x - b.x0) * sx,
                                   box.bottom + cy + (p.y - b.y0) * sy));
        out.polylines.push_back(std::move(points));
    }
}

} // namespace

bool g5r_stroke_font_is_latin(int fontIndex)
{
    if (fontIndex < 0 || fontIndex >= g5r_stroke_font_count)
        return false;
    const char* name = g5r_stroke_font_table[fontIndex].name;
    for (const char* latin : {"GOTH", "ROM1", "ROM2", "ROM3", "SSS3"}) {
        if (std::strcmp(name, latin) == 0)
            return true;
    }
    return false;
}

int g5r_stroke_draw_in_box(const Kit_string& text, const g5r_TextStyleRecord& style, bool symbol,
                           const Kit_OrientedBox& characterBox, g5r_StrokeDrawing& out)
{
    const Kit_string fontName =
        g5r_font_is_stroke_font(style.fontName.c_str()) ? style.fontName : Kit_string(kStandInFont);
    const g5r_StrokeFontUse use = g5r_stroke_font_use(fontName, symbol);
    const g5r_StrokeFontDesc& font = g5r_stroke_font_table[use.index];
    const bool latin = g5r_stroke_font_is_latin(use.index);
    const double cell = font.CellHeight();
    const double pitch = font.DefaultWidth();
    const double widthRatio = style.widthRatio;
    const int n = text.len();

    // The line as measurement sets it, in font units across (width ratio
    // and spacing included); the box then scales it. Spacing is a factor of
    // the character height, which is one cell.
    const double spacingUnits = style.charSpacing * cell;
    double total = 0.0;
    for (int i = 0; i < n; ++i)
        total += g5r_stroke_char_advance(use, static_cast<int>(text.at(i))) * widthRatio;
    if (n >= 1)
        total += (n - 1) * spacingUnits;

    Placement at;
    at.origin = characterBox.GetOrigin();
    const double boxWidth = characterBox.GetWidth();
    const double boxHeight = characterBox.GetHeight();
    at.x = characterBox.GetXAxis() * (total > 0.0 ? boxWidth / total : 0.0);
    at.y = characterBox.GetYAxis() * (boxHeight / cell);

    std::vector<std::vector<g5r_ShapePoint>> lines;
    double x = 0.0;
    for (int i = 0; i < n; ++i) {
        const int codePoint = static_cast<int>(text.at(i));
        const double advance = g5r_stroke_char_advance(use, codePoint) * widthRatio;
        int glyphHeight = 0;
        int glyphWidth = 0;
        const bool covered = font.Lookup(codePoint, glyphHeight, glyphWidth) == 0;
        const char* shape = g5r_stroke_shape(codePoint);
        const bool drawn = shape && g5r_stroke_shape_polylines(shape, lines);
        InkBox box{};
        if (covered) {
            box.width = glyphWidth * widthRatio;
            box.height = glyphHeight;
        } else if (drawn) {
            const ShapeBounds b = BoundsOf(lines);
            box.width = std::min((b.x1 - b.x0) / g5r_stroke_shape_letter_width *
                                     kBorrowedWidthShare * pitch,
                                 pitch) *
                        widthRatio;
            box.height = (b.y1 - b.y0) * cell / g5r_stroke_shape_cap_height;
        } else {
            box.width = kBorrowedWidthShare * pitch * widthRatio;
            box.height = cell;
        }
        box.left = x + (advance - box.width) / 2;
        if (drawn) {
            box.bottom = BoundsOf(lines).y0 * cell / g5r_stroke_shape_cap_height;
            AddShape(at, lines, box, out);
            if (!latin || !covered)
                ++out.borrowed;
        } else if (box.width > 0.0 || box.height > 0.0) {
            // Blanks have no size and need no outline.
            AddBox(at, box, out);
            ++out.boxed;
        }
        x += advance + spacingUnits;
    }
    return 0;
}

int g5r_stroke_draw_line(const Kit_string& text, const g5r_TextStyleRecord& style, double angle,
                         const Kit_pnt& anchor, int anchorCode, bool symbol,
                         g5r_StrokeDrawing& out)
{
    Kit_OrientedBox characterBox;
    Kit_OrientedBox textBox;
    g5r_ann_text_extent(text, style, angle, characterBox, textBox, anchor, anchorCode, symbol);
    return g5r_stroke_draw_in_box(text, style, symbol, characterBox, out);
}

int g5r_stroke_draw_annotation_text(const Kit_AnnotationText& text, g5r_StrokeDrawing& out)
{
    const g5r_TextStyleRecord style(text.GetStyle(), 0, 1.0, 1.0, nullptr);
    // The layout keeps the characters' box as the outer one; the inner one
    // holds the margins and any frame.
    return g5r_stroke_draw_in_box(text.GetString(), style, false, text.GetOuterBox(), out);
}
