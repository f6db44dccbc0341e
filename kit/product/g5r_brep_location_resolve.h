// B-rep locations to cells: a location text ("(E,1A,Pad)", nested groups,
// "#" sections) names faces, edges or vertices of the current part through
// the naming data of its Corresp stream; the result is the CGM cell keys.
// Nothing is reported: a location that cannot be resolved names no cell.
#pragma once

#include <cstdint>
#include <string>

#include "kit/product/g5r_brep_name_tree.h"

// defaultId: the spec id of the feature the location belongs to; tag "148"
// names a set of equal-weight neighbours; wire set: an "E" location of
// another feature stands for the default feature's first geometry object.
g5r_IdList g5r_resolve_brep_location(std::int32_t defaultId, const std::u16string& location,
                                     const std::u16string& tag, int wire);

// Installs the resolver as the spec layer's B-rep location hook.
void g5r_brep_references_register_hooks();
