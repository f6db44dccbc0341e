#pragma once
// The secondary texts of a dimension value described as parts before they
// are laid out: tolerances, the prefix and suffix symbols and the four
// added texts, made from the current dimension record.

#include <cstdint>
#include <vector>

#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/fdt/g5r_text_style_record.h"

class Kit_TextStyle;

struct g5r_DimTextPart {
    Kit_string text;
    // Box anchor on the texts already laid out.
    std::int8_t attachCorner = 0;
    // Spec anchor of the part's own box put there.
    std::int32_t ownAnchor = -1;
    double yOffset = 0.0;
    double xOffset = 0.0;
    std::int32_t fontCode = 0;
    // A tolerance's factor on the block's sizes; a symbol's height.
    double size = 1.0;
    double charWidth = 0.0;
    std::int32_t textType = 2;
    g5r_TextStyleRecord style;
};

enum class g5r_ToleranceKind { Numeric, Alphanumeric };

// The name of a tolerance format 0-24 ("(no tolerance)", "TOL_NUM2", ...);
// null for any other.
const char* g5r_dim_tolerance_format_name(int format);

// Empties the parts and fills them with the value's tolerance parts
// (which: 0 main, 1 dual). Always 0.
int g5r_dim_build_tolerance_parts(int which, int format, Kit_tab<g5r_DimTextPart>& parts);
// Appends the parts of one tolerance; true when it made one.
bool g5r_dim_make_tolerance_parts(double unitFactor, const char* numberFormat,
                                  g5r_ToleranceKind kind, int which, double size,
                                  Kit_tab<g5r_DimTextPart>& parts);
// The prefix then the suffix part (0 to 2). Always 0.
int g5r_dim_make_symbol_parts(int which, const Kit_TextStyle& style,
                              std::vector<g5r_DimTextPart>& parts);
// Left, right, top, bottom (0 to 4). Always 0.
int g5r_dim_make_added_text_parts(int which, std::vector<g5r_DimTextPart>& parts);
