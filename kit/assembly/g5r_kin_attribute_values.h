#pragma once
// How the mechanism, command and law readers take values from the spec
// objects they read: value 0 (or value i) of a named attribute, only when it
// holds the kind asked for; a link value counts only when its target is in
// the stream. Everything else reads as absent.

#include <cstdint>

#include "kit/base/kit_string.h"

struct g5r_SpecAttribute;
struct g5r_SpecObject;
struct g5r_SpecValue;

// The attribute of that name; null when the object or attribute is absent.
const g5r_SpecAttribute* g5r_kin_attribute(const g5r_SpecObject* object, const char* name);
// Value `index` of the attribute when it has the kind (and, for texts,
// links and references, its data); null otherwise.
const g5r_SpecValue* g5r_kin_value(const g5r_SpecAttribute* attribute, int index,
                                   std::int32_t kind);
const g5r_SpecValue* g5r_kin_value(const g5r_SpecObject* object, const char* name,
                                   std::int32_t kind);
// The target of value 0 of the attribute when it is an object link.
g5r_SpecObject* g5r_kin_link(const g5r_SpecObject* object, const char* name);
// The text of a text value (empty without data).
Kit_string g5r_kin_text(const g5r_SpecValue& value);
