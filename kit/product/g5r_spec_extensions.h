// The spec extension map of the document being read: for a product object
// that carries piping or tubing design data, the objects that describe it,
// by the object's id. The product readers link each component to its
// entry. The design-data readers (kit/properties, g5r_spec_extensions_load)
// fill it through g5r_spec_extensions_set.
#pragma once

#include <cstdint>
#include <map>

#include "kit/product/g5r_v5_component.h"

using g5r_SpecExtensionMap = std::map<std::int32_t, g5r_PtrTabRecord>;

// The loaded map with status 0; null with status -1 when none is loaded.
const g5r_SpecExtensionMap* g5r_spec_extensions_get(int& status);
// Installs the map of the document being read (the design-data reader's
// side of the call).
void g5r_spec_extensions_set(g5r_SpecExtensionMap map);
void g5r_spec_extensions_free();
// A linked document's component takes, as its link, the first entry of the
// loaded map that holds objects; later entries are not looked at. True
// when an entry was taken.
bool g5r_spec_extensions_link_first(V5_Component& component);
