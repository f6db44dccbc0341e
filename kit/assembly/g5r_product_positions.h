// Placements stored on product-level spec objects: instances, assembly
// constraints and joints keep a position as one attribute of twelve reals,
// the X, Y and Z directions and then the origin.
#pragma once

#include "kit/base/kit_transfo.h"

struct g5r_SpecAttribute;

// The placement of a twelve-value position attribute; the identity for a
// null attribute or any other count. A value that is not a finite real
// keeps the value the same component had in the previous triple (0 in the
// first).
Kit_transfo g5r_position_to_transfo(const g5r_SpecAttribute* attribute);
