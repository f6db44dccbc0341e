#pragma once
// A material library document (.CATMaterial) holds families of materials
// and no geometry; the import hands materials to no host entity, so such a
// document is described rather than imported.

#include <string>

#include "kit/base/kit_smartptr.h"

class Kit_Component;

bool cat5_IsMaterialLibrary(const std::string& path);
// "a material library of 2 families, 3 materials: Metal (Steel, Iron),
// Wood (Oak)" from the component tree the reader made of it.
std::string cat5_MaterialLibrarySummary(const Kit_SmartPtr<Kit_Component>& root);
