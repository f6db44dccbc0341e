#pragma once
// The process-wide state of the layers, materials and measures services,
// kept in one place so that the end of a document read (and every test)
// can clear it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/properties/g5r_extensions.h"
#include "kit/properties/g5r_selection_sets.h"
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
    // The materials of the part (first map) or product (second map) being
    // read, by the id of the element each is applied to.
    std::unique_ptr<std::map<int, Kit_SmartPtr<Kit_material>>> materialMap;
    std::unique_ptr<std::map<int, Kit_SmartPtr<Kit_material>>> materialMap2;
    // What the last read of selection sets and publications found.
    std::vector<g5r_SelectionSetRecord> selectionSets;
    std::vector<g5r_PublicationRecord> publications;
    // The piping and tubing extension map of the product being read, and
    // the electrical property maps (the document's, and the one made while
    // the main document's metadata is collected).
    std::unique_ptr<g5r_PropertyMap> propertyMap;
    std::unique_ptr<g5r_PropertyMap> propertyMap2;

    void reset()
    {
        materialLibrary.Clear();
        standardRoot.reset();
        standardRead = g5r_StdReadResult();
        materialMap.reset();
        materialMap2.reset();
        selectionSets.clear();
        publications.clear();
        propertyMap.reset();
        propertyMap2.reset();
    }
};
g5r_PropertiesState& g5r_properties_state();

// A copy of the current library pointer (null when none is loaded).
Kit_SmartPtr<Kit_MaterialLibrary> g5r_material_library_get();
// Replaces the current library; a null pointer releases it. The materials
// stay alive as long as another holder keeps them.
void g5r_material_library_set(const Kit_SmartPtr<Kit_MaterialLibrary>& library);
