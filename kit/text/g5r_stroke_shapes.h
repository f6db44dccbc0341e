#pragma once
// Our own stroke shapes of the Latin characters: printable ASCII and the
// symbols of the Latin stroke fonts. The glyph tables give each glyph's
// size only; these give the lines, which the drawing stretches to that size.

#include <vector>

struct g5r_StrokeShape {
    char16_t codePoint;
    const char* path;  // polylines on the design grid, see the data
};

struct g5r_ShapePoint {
    double x;
    double y;
};

// Design grid: baseline at 0, capital height 9.
inline constexpr double g5r_stroke_shape_cap_height = 9.0;
// Width of a usual letter on the grid.
inline constexpr double g5r_stroke_shape_letter_width = 6.0;

// Every shape, ascending by code point.
const g5r_StrokeShape* g5r_stroke_shapes(int& count);
// The shape of a code point, or null when we draw none.
const char* g5r_stroke_shape(int codePoint);
// The polylines of a shape, each of two points or more; false (and the
// polylines read so far) when the text is not a shape.
bool g5r_stroke_shape_polylines(const char* path, std::vector<std::vector<g5r_ShapePoint>>& out);
