#pragma once
// Measuring a line of annotation text: stroke fonts from their glyph tables,
// every other font name as a TrueType face. One current face is kept from
// call to call under the font name it was loaded for.

#include <string>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_string.h"

class Kit_OrientedBox;
class Kit_ftfont;
struct g5r_TextStyleRecord;

// The character box (the characters themselves) and the text box (the whole
// line) of a text at an angle, both moved so that the text box's anchor
// point of the code (0 top left ... 8 bottom right) lies on the anchor
// point. Always 0.
int g5r_ann_text_extent(const Kit_string& text, const g5r_TextStyleRecord& style,
                        const double& angle, Kit_OrientedBox& characterBox,
                        Kit_OrientedBox& textBox, const Kit_pnt& anchor, const int& anchorCode,
                        bool symbol);

// Line height, width and the two bottom corners of a text's line box in its
// TrueType face, placed by a spec anchor code (column by column; any other
// code reads as 0). Always 1.
int g5r_ann_text_line_box(const Kit_string& text, const g5r_TextStyleRecord& style, int specCode,
                          Kit_pnt anchor, double angle, double& lineHeight, double& width,
                          Kit_pnt& bottomLeft, Kit_pnt& bottomRight);

// Sum of the face's advances over the text; 0 without a face.
double g5r_ttf_text_width(Kit_ftfont** face, const Kit_string& text);

// The font file that carries a face name; unknown names (and null) give
// "Monos.ttf" with the fallback flag, else an empty text.
Kit_string g5r_ttf_file_for_face(const char* faceName, int fallback);

// The store of font files, by file name, filled on demand from the font
// folder: a file of that name anywhere in it (in any case), else an
// installed font that stands in for it. A found file comes back as a new
// array (the caller owns it) and its length; null when neither the store
// nor the folder has it. g5r_ttf_store_add gives the store a file
// (replacing one of the same name) that no folder replaces;
// g5r_ttf_store_clear empties it and looks in the folder again.
unsigned char* g5r_ttf_store_find(const char* fileName, int& length);
void g5r_ttf_store_add(const char* fileName, std::vector<unsigned char> bytes);
void g5r_ttf_store_clear();
// The font file the store's file of that name was read from (its own name
// when it was added); empty when the store has no such file.
std::string g5r_ttf_store_origin(const char* fileName);

// The folder the store is filled from; none (empty) until the program sets
// one, and an empty one gives no file, so that every TrueType text is
// measured with a stroke font. Setting another folder forgets what came
// from the old one.
void g5r_ttf_set_font_folder(const std::string& folder);

// A warning of the fonts for the reading's report, given once.
void g5r_ttf_store_warn(const std::string& message);
