// Link values of spec attributes, as the feature-tree passes read them.
#pragma once

#include <vector>

#include "kit/spec/g5r_spec_object.h"

// The objects that the link values of the named attribute designate, in
// order; values of other kinds are skipped. Empty for a missing attribute.
std::vector<g5r_SpecObject*> g5r_spec_link_targets(const g5r_SpecObject* object, const char* name);
// Whether the object has the named attribute, whatever its values.
bool g5r_spec_has_attribute(const g5r_SpecObject* object, const char* name);
