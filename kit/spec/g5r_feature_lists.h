// The child-id lists of the current spec reader's features: the members of
// "_FtrList", the operands a feature takes over from their previous owner,
// profile members and "OtherSide" links, with the feature's layer and mesh
// colour handed to the non-feature members. Runs once per part, after the
// Corresp stream is loaded and before the CST infos are read.
#pragma once

#include <cstdint>

struct g5r_SpecObject;

// 0 when the current reader's version is below 7 (or none is current);
// else 1 after the pass.
int g5r_spec_link_feature_lists();
// 0 for a null object, else 1 after the operand step.
int g5r_spec_collect_operand_children(g5r_SpecObject* object);
// Entries of the document-reference map.
std::int32_t g5r_docref_count();
