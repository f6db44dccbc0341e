// Typed access to the outside V4 plug-in's wireframe-family functions (see
// cat4_plugin.h for how the tables are bound).
#pragma once

#include "platform/v4plugin/v4p_api_wire.h"
#include "plugin/catia_v4/cat4_plugin.h"

struct Cat4WireFunctions {
    decltype(&::con2cir) con2cir = nullptr;
    decltype(&::con2par) con2par = nullptr;
    decltype(&::con2ell) con2ell = nullptr;
    decltype(&::con2hyp) con2hyp = nullptr;
    decltype(&::utcir2cv) utcir2cv = nullptr;
    decltype(&::utpar2cv) utpar2cv = nullptr;
    decltype(&::utell2cv) utell2cv = nullptr;
    decltype(&::uthyp2cv) uthyp2cv = nullptr;
    decltype(&::utcrvstd) utcrvstd = nullptr;

    // True when every member is bound.
    bool complete() const;
};

// The wireframe table of the library loaded now.
const Cat4WireFunctions& cat4_fn_wire();
