#pragma once
// The extent of a built annotation in the drawing plane, and its move by a
// placement (a detail's own frame into the view that shows it).

#include "kit/annotations/kit_symbol.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_transfo.h"

// The x and y extent of the symbol: its points (kind 30) and curve entities
// (kind 120; other geometry kinds are left out), the nine corners of its
// texts' joint inner box when they can be computed, and what its leaders
// draw. From x and y 1e8 (minimum) and -1e8 (maximum), so an empty symbol
// keeps them; z of both is left as the caller had it. Status 0.
void g5r_ann_bounding_box(int& status, const Kit_Symbol& symbol, Kit_pnt& minimum,
                          Kit_pnt& maximum);

// Moves the symbol in place: its geometry and leaders follow the placement;
// its texts are moved, not turned or scaled, so that the top-left corner of
// their joint inner (then outer) box lies where the placement takes it.
// Returns 0.
int g5r_drw_transform_annotation(Kit_Symbol& symbol, const Kit_transfo& placement);
