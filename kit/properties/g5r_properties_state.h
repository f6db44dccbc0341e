#pragma once
// The process-wide state of the layers, materials and measures services,
// kept in one place so that the end of a document read (and every test)
// can clear it.

#include "kit/base/kit_smartptr.h"
#include "kit/properties/kit_material_library.h"

struct g5r_PropertiesState {
    // The material library of the document read last, until the end of the
    // read.
    Kit_SmartPtr<Kit_MaterialLibrary> materialLibrary;

    void reset() { materialLibrary.Clear(); }
};
g5r_PropertiesState& g5r_properties_state();

// A copy of the current library pointer (null when none is loaded).
Kit_SmartPtr<Kit_MaterialLibrary> g5r_material_library_get();
// Replaces the current library; a null pointer releases it. The materials
// stay alive as long as another holder keeps them.
void g5r_material_library_set(const Kit_SmartPtr<Kit_MaterialLibrary>& library);
