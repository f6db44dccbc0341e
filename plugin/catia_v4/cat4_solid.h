// Solid entities of a V4 model (V4 type 17, subtype 2): the exact boundary
// representation as a host solid, one trimmed surface per face, or one curve
// per edge.
#pragma once

#include <cstdint>

struct ReadV4Settings;

// Hands every body of the solid to the host's solid import, in the given
// colour and level (the host's current ones are restored after). Lengths are
// multiplied by `unit`; `tolerance` is kept for the caller and not used.
// 0 when the last body was made (or the solid has no body), -1 when the host
// refused it; the read's count of failed solids then grows.
int cat4_ImportExactSolid(int entity, std::uint8_t colour, int level, double unit,
                          double tolerance);

// One trimmed surface per face, through the face writer of free-standing V4
// faces; a face takes the colour the solid's face-colour list gives it, the
// colour staying current for the faces after it.
void cat4_ImportSolidFaces(int entity, std::uint8_t colour, int level, int show);

// One curve per edge (each edge written once per body), through the writers
// of free-standing V4 lines, curves, circles and conics.
void cat4_ImportSolidEdges(int entity, std::uint8_t colour, int level, int show);

// The solid modes as the read settings choose them: nothing when
// `load_solids` is off; the exact solid for "SM_SOLID", falling back to the
// faces when it fails; the faces for "SM_FACES"; the edges for "SM_EDGES" or
// when `solid_load_edges` is on. True when the solid counts as written (the
// exact solid made, or a mode ran).
bool cat4_ImportSolid(int entity, std::uint8_t colour, int level, int show, double unit,
                      double tolerance, const ReadV4Settings& settings);
