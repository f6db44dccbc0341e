// Typed access to the outside V4 plug-in's surface-family functions (see
// cat4_plugin.h for how the tables are bound).
#pragma once

#include "platform/v4plugin/v4p_api_surfaces.h"
#include "plugin/catia_v4/cat4_plugin.h"

struct Cat4SurfaceFunctions {
    decltype(&::rdentuse) rdentuse = nullptr;
    decltype(&::rdfacedg) rdfacedg = nullptr;
    decltype(&::rdvolfac) rdvolfac = nullptr;
    decltype(&::utsrfevl) utsrfevl = nullptr;
    decltype(&::utplnevl) utplnevl = nullptr;
    decltype(&::utedg2pt) utedg2pt = nullptr;
    decltype(&::utbcrdat) utbcrdat = nullptr;
    decltype(&::utbsrdat) utbsrdat = nullptr;

    // True when every member is bound.
    bool complete() const;
};

// The surface table of the library loaded now.
const Cat4SurfaceFunctions& cat4_fn_surfaces();
