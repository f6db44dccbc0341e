// The mass properties a part stores in the "_PartProperties" of its main
// spec object, published on its component as sixteen metadata entries.
#pragma once

#include <string>

#include "kit/base/kit_smartptr.h"

class Kit_DocElement;

struct g5r_PartInertia {
    double density = 0.0;
    double volume = 0.0;
    double mass = 0.0;
    double wetArea = 0.0;
    double center[3] = {0.0, 0.0, 0.0};
    // X, Y and Z directions, three values each; the identity by default.
    double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// 0 with the values read (absent ones keep theirs; volume, mass and wet
// area start at 0; the centre is read from 3 values or 4 with a weight, the
// axes from 9), -1 without a main spec reader, a main object or its
// "_PartProperties".
int g5r_spec_read_part_inertia(g5r_PartInertia& inertia);

// The text of one entry: the value with every digit it holds (the shortest
// text that reads back as the same double, C locale), a blank and the unit.
std::string g5r_mass_property_text(double value, const char* unit);

// Adds the sixteen entries to the element (a part's component), the density
// mass / volume unless the volume is zero (within 1e-15 m3): false
// when added, true when the part stores no mass properties (or there is no
// element).
bool g5r_add_mass_property_metadata(const Kit_SmartPtr<Kit_DocElement>& element);
