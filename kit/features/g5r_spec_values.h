// Readers of attribute values shared by the feature helpers. Each accepts a
// null object and answers null or false for a missing attribute or a value
// of another kind.
#pragma once

#include "kit/spec/g5r_spec_object.h"

// Value `index` of the named attribute when it has the kind (and, for
// strings, links, nested attributes and references, its data).
const g5r_SpecValue* g5r_spec_named_value(const g5r_SpecObject* object, const char* name, int kind,
                                          int index = 0);
// The object that value 0 of the named attribute links to.
g5r_SpecObject* g5r_spec_linked_object(const g5r_SpecObject* object, const char* name);
// Whether value 0 of the named attribute is the integer `value`.
bool g5r_spec_integer_is(const g5r_SpecObject* object, const char* name, int value);
// The object's last attribute, null when it has none.
const g5r_SpecAttribute* g5r_spec_last_attribute(const g5r_SpecObject* object);
// The object that aggregates this one (last entry of its owner ids).
g5r_SpecObject* g5r_spec_owner_object(const g5r_SpecObject* object);
