#include "kit/text/g5r_text_measure.h"

#include <cmath>
#include <cstring>
#include <string>

#include "kit/annotations/kit_ftfont.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/text/g5r_stroke_fonts.h"
#include "kit/text/g5r_text_state.h"

namespace {

struct FaceFile {
    const char* face;
    const char* file;
};

constexpr FaceFile kFaceFiles[] = {
    {"Monos.ttf", "Monos.ttf"},
    {"Swis721 BT", "Swiss.ttf"},
    {"Swis721 BdOul BT", "SwiOuB.ttf"},
    {"Swis721 LtCn BT", "SwissCL.ttf"},
    {"Arial (TrueType)", "SwiOuB.ttf"},
    {"Arial Narrow (TrueType)", "SwiOuB.ttf"},
    {"Courier New (TrueType)", "Monos.ttf"},
    {"Times New Roman (TrueType)", "SwiOuB.ttf"},
    {"CATIA Symbols", "SwiOuB.ttf"},
    {"Dutch801 Rm BT (TrueType)", "Dutch.ttf"},
    {"KANJ", "SwiOuB.ttf"},
};

// Starts the font library for the first face (a read ends it with the
// document), unless it cannot be loaded.
void StartFontLibrary()
{
    Kit_ftfont_globals& g = kit_ftfont_globals();
    if (g.library || !g.libraryProblem.empty())
        return;
    Kit_ftfont_initlib();
    if (!g.library)
        g5r_ttf_store_warn("TrueType texts are measured with a stroke font: " +
                           (g.libraryProblem.empty() ? std::string("the font library does not start")
                                                     : g.libraryProblem));
}

// A face in memory from the store's copy of a file; null when it has none.
Kit_ftfont* FaceFromStore(const Kit_string& file)
{
    int length = 0;
    unsigned char* bytes = g5r_ttf_store_find(file.c_str(), length);
    if (!bytes)
        return nullptr;
    StartFontLibrary();
    auto* face = new Kit_ftfont(bytes, static_cast<std::size_t>(length));
    // With the library up, a face that does not open is a damaged file.
    if (face->HasError() && kit_ftfont_globals().library)
        g5r_ttf_store_warn("the font file " + g5r_ttf_store_origin(file.c_str()) +
                           " is no font the font library reads");
    return face;
}

// Makes the face for the font name current unless it already is.
void LoadFace(const Kit_string& name)
{
    Kit_ftfont** current = Kit_ftfont_current();
    g5r_TextState& state = g5r_text_state();
    if (state.faceName == name && *current)
        return;
    const Kit_string file = g5r_ttf_file_for_face(name.c_str(), 0);
    Kit_ftfont* face = FaceFromStore(file);
    state.faceName = name;
    delete *current;
    *current = nullptr;
    // Not in the store, or damaged: the monospaced face stands in, and
    // stays for this name. Font names come from documents and are never
    // opened as paths.
    const Kit_string monospaced = g5r_ttf_file_for_face("Monos.ttf", 1);
    if ((!face || face->HasError()) && !(file == monospaced)) {
        if (Kit_ftfont* fallback = FaceFromStore(monospaced)) {
            delete face;
            face = fallback;
        }
    }
    // A face that does not open either is kept all the same, so that the
    // name is not loaded again for every text; it measures nothing.
    *current = face;
}

// A face that can measure, or null.
Kit_ftfont* UsableFace()
{
    Kit_ftfont* face = *Kit_ftfont_current();
    return face && !face->HasError() ? face : nullptr;
}

// Without any usable face (no font file at all) a TrueType text measures as
// this fixed-pitch stroke font, so that it keeps a readable size.
constexpr const char* kNoFaceFont = "ROM1";

double NoFaceLineHeight(double height)
{
    const g5r_StrokeFontDesc& font =
        g5r_stroke_font_table[g5r_font_index_from_name(kNoFaceFont)];
    return height * (font.CellHeight() + font.topMargin + font.bottomMargin) / font.CellHeight();
}

} // namespace

Kit_string g5r_ttf_file_for_face(const char* faceName, int fallback)
{
    if (faceName) {
        for (const FaceFile& entry : kFaceFiles) {
            if (std::strcmp(faceName, entry.face) == 0)
                return Kit_string(entry.file);
        }
    }
    return Kit_string(fallback ? "Monos.ttf" : "");
}

double g5r_ttf_text_width(Kit_ftfont** face, const Kit_string& text)
{
    if (!face || !*face)
        return 0.0;
    double width = 0.0;
    for (int i = 0; i < text.len(); ++i)
        width += (*face)->GetCharWidth(text.at(i));
    return width;
}

int g5r_ann_text_extent(const Kit_string& text, const g5r_TextStyleRecord& style,
                        const double& angle, Kit_OrientedBox& characterBox,
                        Kit_OrientedBox& textBox, const Kit_pnt& anchor, const int& anchorCode,
                        bool symbol)
{
    characterBox = Kit_OrientedBox();
    textBox = Kit_OrientedBox();
    const Kit_string& name = style.fontName;
    const double height = style.charHeight;
    LoadFace(name);
    Kit_ftfont* face = UsableFace();
    if (face)
        face->SetSize(height);

    const bool stroke = g5r_font_is_stroke_font(name.c_str());
    double width0 = 0.0;
    double boxHeight = height;
    if (stroke) {
        width0 = g5r_stroke_text_width(name, text, style, symbol);
    } else if (face) {
        boxHeight = face->GetCapHeight();
        width0 = g5r_ttf_text_width(Kit_ftfont_current(), text);
    } else {
        width0 = g5r_stroke_text_width(kNoFaceFont, text, style, symbol);
    }
    const int n = text.len();
    double width = width0 * style.widthRatio;
    if (n >= 1)
        width += (n - 1) * style.charSpacing * height;

    Kit_pnt centre(0.0, 0.0, 0.0);
    const Kit_vec up(-std::sin(angle), std::cos(angle), 0.0);
    if (style.subscript == 1) {
        centre = centre - up * (boxHeight / 2);
        width *= style.subscriptScale;
        boxHeight *= style.subscriptScale;
    }
    if (style.superscript == 1) {
        centre = centre + up * (boxHeight / 2);
        width *= style.superscriptScale;
        boxHeight *= style.superscriptScale;
    }
    const double lineHeight =
        face ? face->GetLineHeight() : NoFaceLineHeight(height);

    characterBox.SetWidth(width);
    characterBox.SetHeight(boxHeight);
    characterBox.Rotate(angle);
    characterBox.SetCenter(centre);

    if (stroke) {
        textBox = characterBox;
        const g5r_StrokeFontDesc& font = g5r_stroke_font_table[g5r_font_index_from_name(name.c_str())];
        const double cell = font.CellHeight();
        // The room above and below follows the full height, not the script's.
        textBox.AddMargins(font.topMargin * height / cell, font.bottomMargin * height / cell, 0.0,
                           0.0);
    } else {
        textBox.SetWidth(width);
        textBox.SetHeight(lineHeight);
        textBox.Rotate(angle);
        textBox.SetCenter(Kit_pnt(0.0, 0.0, 0.0));
    }
    const Kit_vec shift = anchor - textBox.GetAnchorPoint(anchorCode);
    characterBox.Translate(shift);
    textBox.Translate(shift);
    return 0;
}

int g5r_ann_text_line_box(const Kit_string& text, const g5r_TextStyleRecord& style, int specCode,
                          Kit_pnt anchor, double angle, double& lineHeight, double& width,
                          Kit_pnt& bottomLeft, Kit_pnt& bottomRight)
{
    const Kit_vec x(std::cos(angle), std::sin(angle), 0.0);
    const Kit_vec y(-std::sin(angle), std::cos(angle), 0.0);
    int& flag = *kit_text_font_state();
    Kit_ftfont** current = Kit_ftfont_current();
    g5r_TextState& state = g5r_text_state();
    if (flag == 1) {
        delete *current;
        *current = nullptr;
        state.faceName = "- NONE -";
    }
    if (!(state.faceName == style.fontName) || !*current) {
        flag = 0;
        LoadFace(style.fontName);
    }
    const double height = style.charHeight;
    Kit_ftfont* face = UsableFace();
    double w0 = 0.0;
    if (face) {
        face->SetSize(height);
        lineHeight = face->GetLineHeight();
        w0 = face->GetStringWidth(text);
    } else {
        lineHeight = NoFaceLineHeight(height);
        w0 = g5r_stroke_text_width(kNoFaceFont, text, style, false);
    }
    const int n = text.len();
    width = w0 * style.widthRatio;
    if (n >= 1)
        width += (n - 1) * style.charSpacing * height;
    const double l = lineHeight;
    const double w = width;
    // Down the columns: left (0 top, 1 middle, 2 bottom), centre, right.
    const int code = specCode >= 0 && specCode <= 8 ? specCode : 0;
    const double down[3] = {l, l / 2, 0.0};
    const double back[3] = {0.0, w / 2, w};
    bottomLeft = anchor - y * down[code % 3] - x * back[code / 3];
    bottomRight = bottomLeft + x * w;
    return 1;
}
