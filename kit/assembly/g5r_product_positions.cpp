#include "kit/assembly/g5r_product_positions.h"

Kit_transfo g5r_position_to_transfo(const g5r_SpecAttribute*) { return Kit_transfo(); }
