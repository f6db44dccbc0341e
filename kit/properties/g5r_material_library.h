#pragma once
// A material library document (.CATMaterial): its families, each a list of
// materials with the family's label, read into the process-wide library
// (g5r_material_library_get), which the V5 reader turns into components.

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/properties/kit_material_library.h"

struct g5r_SpecObject;

// 0 when read or when there is nothing to read (no material stream, a
// release of 7 or less, no root object), 1 when the material stream's spec
// reader cannot be made current.
int g5r_read_material_library();
// The library's name, "CurrentTabPage" and families from its root object. 0.
int g5r_read_material_families(const g5r_SpecObject* root, Kit_MaterialLibrary& library);
// One family's materials by position, each marked with the family's label. 0.
int g5r_read_material_family(std::int32_t id, Kit_MaterialLibrary::Family& family);
