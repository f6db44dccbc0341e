#pragma once
// The process-wide state of the layers, materials and measures services,
// kept in one place so that the end of a document read (and every test)
// can clear it.

#include <memory>

#include "kit/base/kit_smartptr.h"
#include "kit/properties/g5r_std_stream.h"
#include "kit/properties/g5r_std_tree.h"
#include "kit/properties/kit_material_library.h"

struct g5r_PropertiesState {
    // The material library of the document read last, until the end of the
    // read.
    Kit_SmartPtr<Kit_MaterialLibrary> materialLibrary;
    // The drafting standard's parameter tree of the document being read,
    // and what its read found.
    std::unique_ptr<g5r_StdNode> standardRoot;
    g5r_StdReadResult standardRead;

    void reset()
    {
        materialLibrary.Clear();
        standardRoot.reset();
        standardRead = g5r_StdReadResult();
    }
};
g5r_PropertiesState& g5r_properties_state();

// A copy of the current library pointer (null when none is loaded).
Kit_SmartPtr<Kit_MaterialLibrary> g5r_material_library_get();
// Replaces the current library; a null pointer releases it. The materials
// stay alive as long as another holder keeps them.
void g5r_material_library_set(const Kit_SmartPtr<Kit_MaterialLibrary>& library);
