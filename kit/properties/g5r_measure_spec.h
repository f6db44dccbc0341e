#pragma once
// Small readings of spec objects shared by the measure readers.

#include <cstdint>

#include "kit/base/kit_string.h"
#include "kit/spec/g5r_spec_object.h"

namespace g5r_measure_spec {

// The attribute of that exact name, or null.
const g5r_SpecAttribute* Attribute(const g5r_SpecObject* object, const char* name);
// Value i of the attribute, or null.
const g5r_SpecValue* Value(const g5r_SpecAttribute* attribute, int i);
// The text of a text value (or a magnitude's name); empty otherwise.
Kit_string Text(const g5r_SpecValue* value);
// The first value's text of the named attribute; empty when missing.
Kit_string FirstText(const g5r_SpecObject* object, const char* name);
// The number a value holds: a real, a magnitude's real or an integer; 0
// otherwise.
double Number(const g5r_SpecValue* value);
// The linked object of a link value, or null.
const g5r_SpecObject* Linked(const g5r_SpecValue* value);
// Late and early type names (empty when missing).
Kit_string LateName(const g5r_SpecObject* object);
Kit_string EarlyName(const g5r_SpecObject* object);
bool HasEarlyName(const g5r_SpecObject* object);
// The number the object carries beside its type, -1 when none.
std::int32_t Number(const g5r_SpecObject* object);
// Every "\" of the text made "/".
Kit_string Slashes(Kit_string text);
// Equal without regard to case.
bool Same(const Kit_string& a, const char* b);

}  // namespace g5r_measure_spec
