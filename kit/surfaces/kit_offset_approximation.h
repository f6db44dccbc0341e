#pragma once
// What an offset surface asks of the NURBS approximation library for its
// NURBS form. The library sits above this folder and registers its entry
// here when it is linked; without it an offset surface has no NURBS form.

#include "kit/base/kit_smartptr.h"

class Kit_NurbsSurface;
class Kit_OffsetSurface;

struct Kit_OffsetApproximationState {
    // The NURBS form of the offset over its trim box; empty when it cannot
    // be approximated.
    Kit_SmartPtr<Kit_NurbsSurface> (*approximate)(Kit_OffsetSurface& surface) = nullptr;
    void reset() { *this = Kit_OffsetApproximationState(); }
};

// Process-wide: the registered approximation.
Kit_OffsetApproximationState& Kit_OffsetApproximation();
