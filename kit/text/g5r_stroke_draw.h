#pragma once
// Drawing a line of text in a stroke font: each character becomes the
// polylines of its shape, stretched to the glyph's size in the font's
// tables and set at the advance that measurement gives it, so drawn and
// measured text agree. Points lie in the plane of the character box.

#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_string.h"

class Kit_AnnotationText;
class Kit_OrientedBox;
struct g5r_TextStyleRecord;

struct g5r_StrokeDrawing {
    std::vector<std::vector<Kit_pnt>> polylines;
    // Characters drawn with our Latin shapes in a font that has no strokes
    // of its own for them (another font, or a code point the font lacks).
    int borrowed = 0;
    // Characters without any shape: the outline of their box stands in.
    int boxed = 0;
};

// True for the fonts whose every glyph has a shape of ours: "GOTH",
// "ROM1", "ROM2", "ROM3" and "SSS3".
bool g5r_stroke_font_is_latin(int fontIndex);

// Draws the text in the style's font into the character box as
// g5r_ann_text_extent measures it (origin at the baseline's left end, X
// along the reading direction); the drawing is stretched to the box, so a
// box measured in another font still frames it. A name that is no stroke
// font draws in "ROM1", the font that measures it without a face. The
// polylines are appended to the drawing. Always 0.
int g5r_stroke_draw_in_box(const Kit_string& text, const g5r_TextStyleRecord& style, bool symbol,
                           const Kit_OrientedBox& characterBox, g5r_StrokeDrawing& out);

// Measures the line at the angle with its text box's anchor of the code
// (0 top left ... 8 bottom right) on the anchor point, as
// g5r_ann_text_extent does, and draws it. Always 0.
int g5r_stroke_draw_line(const Kit_string& text, const g5r_TextStyleRecord& style, double angle,
                         const Kit_pnt& anchor, int anchorCode, bool symbol,
                         g5r_StrokeDrawing& out);

// A laid-out annotation text: its string in its style, in the box of its
// characters (the layout's outer box).
int g5r_stroke_draw_annotation_text(const Kit_AnnotationText& text, g5r_StrokeDrawing& out);
