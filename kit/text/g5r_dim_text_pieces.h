#pragma once
// What the presentation builder does with a finished dimension text tree:
// places its pieces in the dimension plane, derives each piece's annotation
// text sub-type bits, and gathers the pieces' attributes on the dimension.

#include <cstdint>

#include "kit/base/kit_pnt.h"
#include "kit/text/kit_gr_dim_text.h"

class Kit_Entity;
class Kit_Info;

// Every piece's oriented box: origin O + s (x X + y Y) + V with Y = Z x X,
// Z = (0, 0, 1), size s times the piece's, along X. Always 0.
int g5r_dim_place_text_tree(const Kit_pnt& origin, const Kit_vec& direction, const Kit_vec& offset,
                            Kit_GrDimTextTree* tree, double scale);

// ORs into bits (Kit_TextSubType bits) those of the node's kind and place
// among its parent's children; a root adds nothing. Callers pass the bits
// gathered from the root down, so pieces inside a tolerance block see
// TolBloc.
void g5r_dim_text_subtype_bits(const Kit_GrDimTextTree* node, std::uint32_t& bits);

// Writes every key of the pieces' maps that the target map lacks, the first
// piece pre-order winning.
void g5r_dim_collect_text_attributes(Kit_Info& target, Kit_GrDimTextTree* tree);
// The same into the entity's map; an entity without a map gets a new one.
void g5r_dim_collect_text_attributes(Kit_Entity& entity, Kit_GrDimTextTree* tree);
