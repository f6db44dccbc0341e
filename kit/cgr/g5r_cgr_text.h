// Texts of CGR nodes ('Y' sub-records): a string at an anchor point with a
// colour, kept as a one-point face of the node's mesh whose attribute record
// holds the string.
#pragma once

#include "kit/cgr/g5r_cgr_reader.h"

// Reads one text record at the cursor; with a mesh, adds its face. 0.
int g5r_cgr_read_text_subrecord(g5r_CgrReader& reader, Kit_mesh* mesh);
