#pragma once
// The listing of one sheet of a drawing: its name, format and scale, then
// each view with its kind, scale, angle, position and frame, what the view
// holds by kind and its stored tessellation.

#include <cstdio>

class Kit_Drawing;

void PrintDrawingSheet(const Kit_Drawing& sheet, int depth, std::FILE* out);
