#include "kit/properties/g5r_properties_state.h"

g5r_PropertiesState& g5r_properties_state()
{
    static g5r_PropertiesState state;
    return state;
}

Kit_SmartPtr<Kit_MaterialLibrary> g5r_material_library_get()
{
    return g5r_properties_state().materialLibrary;
}

void g5r_material_library_set(const Kit_SmartPtr<Kit_MaterialLibrary>& library)
{
    g5r_properties_state().materialLibrary = library;
}
