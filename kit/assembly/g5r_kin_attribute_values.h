#pragma once
// Further readers of attribute values for the mechanism, command and law
// readers, beside those of g5r_kin_links.h: value i of an attribute, the
// target of a link, the text of a text value. A value counts only when it
// holds the kind asked for (and, for texts, links and references, its
// data): a link to an object that is not in the stream reads as absent.

#include <cstdint>

#include "kit/base/kit_string.h"

struct g5r_SpecAttribute;
struct g5r_SpecObject;
struct g5r_SpecValue;

// The attribute of that name; null when the object or attribute is absent.
const g5r_SpecAttribute* g5r_kin_attribute(const g5r_SpecObject* object, const char* name);
// Value `index` of the attribute when it has the kind; null otherwise.
const g5r_SpecValue* g5r_kin_value(const g5r_SpecAttribute* attribute, int index,
                                   std::int32_t kind);
// The target of value 0 of the attribute when it is an object link.
g5r_SpecObject* g5r_kin_link(const g5r_SpecObject* object, const char* name);
// The text of a text value (empty without data).
Kit_string g5r_kin_text(const g5r_SpecValue& value);
