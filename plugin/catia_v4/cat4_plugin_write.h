// Typed access to the outside V4 plug-in's model writers (wrinimd2 ..
// wrfremod): the table of the export of points, lines, arcs, attributes and
// the comment. A null member means the library lacks that function.
#pragma once

#include "platform/v4plugin/v4p_api_write.h"
#include "plugin/catia_v4/cat4_plugin.h"

struct Cat4WriteFunctions {
    decltype(&::wrinimd2) wrinimd2 = nullptr;
    decltype(&::wrinimod) wrinimod = nullptr;
    decltype(&::wrset) wrset = nullptr;
    decltype(&::wrmwsp) wrmwsp = nullptr;
    decltype(&::wrpt3D) wrpt3D = nullptr;
    decltype(&::wrln3D) wrln3D = nullptr;
    decltype(&::wrcon3D) wrcon3D = nullptr;
    decltype(&::wrentcol) wrentcol = nullptr;
    decltype(&::wrentlay) wrentlay = nullptr;
    decltype(&::wrentlty) wrentlty = nullptr;
    decltype(&::wrentsho) wrentsho = nullptr;
    decltype(&::wrmodcom) wrmodcom = nullptr;
    decltype(&::wrV4mdl) wrV4mdl = nullptr;
    decltype(&::wrV4mdl2) wrV4mdl2 = nullptr;
    decltype(&::wrfremod) wrfremod = nullptr;

    // True when every member is bound.
    bool complete() const;
};

// The writers' table of the library loaded now.
const Cat4WriteFunctions& cat4_fn_write();
