/*
 * Turns a host note into polylines by drawing its text line by line in a stroke font. The lines
 * share one style and one drawing, which is flattened at the end into point counts and a single
 * run of coordinates.
 */
#include "plugin/shell/mc_note_strokes.h"

#include <cmath>
#include <string>

#include "kit/annotations/kit_oriented_box.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/text/g5r_stroke_draw.h"
#include "kit/text/g5r_stroke_fonts.h"

namespace {

// Line pitch of a note in character heights, as the host lays notes out.
constexpr double kLinePitch = 1.5;

}  // namespace

const char* mc_NoteFontName(int font)
{
    const int index = font >= 1 && font <= g5r_stroke_font_count ? font - 1 : 0;
    return g5r_stroke_font_table[index].name;
}

McNoteStrokes mc_DrawNoteText(const note_type& note)
{
    McNoteStrokes result;
    if (note.text == nullptr) return result;
    g5r_TextStyleRecord style;
    style.fontName = mc_NoteFontName(note.fa.font);
    // A height or width ratio that is zero, negative or not a number fails the test and becomes 1.
    style.charHeight = note.fa.height > 0 ? note.fa.height : 1.0;
    style.widthRatio = note.fa.width_ratio > 0 ? note.fa.width_ratio : 1.0;
    const double angle = std::isfinite(note.fa.angle) ? note.fa.angle : 0.0;
    const Kit_vec along(std::cos(angle), std::sin(angle), 0.0);
    const Kit_vec up(-std::sin(angle), std::cos(angle), 0.0);
    const std::string all(note.text);
    g5r_StrokeDrawing drawing;
    size_t start = 0;
    for (int line = 0; start <= all.size(); ++line) {
        // The last line has no '\n', so its end is the text's size and start then passes it,
        // ending the loop. "a\n" gives two lines, the second empty.
        const size_t end = std::min(all.find('\n', start), all.size());
        const Kit_string text(all.substr(start, end - start).c_str());
        start = end + 1;
        const double width =
            g5r_stroke_text_width(style.fontName, text, style, false) * style.widthRatio;
        const double back = note.fa.justification == 1 ? width / 2
                            : note.fa.justification == 2 ? width
                                                         : 0.0;
        Kit_OrientedBox box;
        box.SetWidth(width);
        box.SetHeight(style.charHeight);
        box.Rotate(angle);
        box.Origin() = Kit_pnt(note.pos[0], note.pos[1], note.pos[2]) - along * back -
                       up * (line * kLinePitch * style.charHeight);
        g5r_stroke_draw_in_box(text, style, false, box, drawing);
    }
    result.borrowed = drawing.borrowed;
    result.boxed = drawing.boxed;
    for (const auto& polyline : drawing.polylines) {
        result.counts.push_back(static_cast<int>(polyline.size()));
        for (const Kit_pnt& p : polyline) result.points.insert(result.points.end(), {p.x, p.y, p.z});
    }
    return result;
}
