// Attribute maps for tests and fuzz seeds.
#pragma once

#include "kit/base/kit_info.h"
#include "kit/base/kit_smartptr.h"

namespace rivu_test {

// A map holding every kind of value: layer 3, the name "Pad é", the colour
// (10, 20, 30, 255) of the current colour table, and one entry per value
// kind ("char", "double", "rgb", "point", "dir", "uuid", "none").
Kit_SmartPtr<Kit_Info> RichInfo();

}  // namespace rivu_test
