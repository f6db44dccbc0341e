// Typed access to the outside V4 plug-in's writers of free-form geometry
// (curves, parametric surfaces, planes, face edges and faces). A null member
// means the library lacks that function.
#pragma once

#include "platform/v4plugin/v4p_api_write_surf.h"
#include "plugin/catia_v4/cat4_plugin.h"

struct Cat4WriteSurfFunctions {
    decltype(&::wrcrv3D) wrcrv3D = nullptr;
    decltype(&::wrsurf) wrsurf = nullptr;
    decltype(&::wrpln) wrpln = nullptr;
    decltype(&::wredge) wredge = nullptr;
    decltype(&::wrface) wrface = nullptr;
    decltype(&::wrplface) wrplface = nullptr;
};

// The table of the library loaded now.
const Cat4WriteSurfFunctions& cat4_fn_write_surf();
