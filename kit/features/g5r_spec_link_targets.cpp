/*
 * Reads an attribute's object links as a plain list and tests whether an attribute exists, both
 * through the same lookup by name.
 */
#include "kit/features/g5r_spec_link_targets.h"

std::vector<g5r_SpecObject*> g5r_spec_link_targets(const g5r_SpecObject* object, const char* name)
{
    std::vector<g5r_SpecObject*> out;
    g5r_SpecAttribute* attribute = nullptr;
    g5r_spec_find_attribute(object, name, attribute);
    if (attribute == nullptr) return out;
    for (const g5r_SpecValue& value : attribute->values) {
        // A link without an object is dropped too, so callers get no null pointers.
        if (value.kind == g5r_kValueObjectLink && value.object != nullptr) {
            out.push_back(value.object);
        }
    }
    return out;
}

bool g5r_spec_has_attribute(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    g5r_spec_find_attribute(object, name, attribute);
    return attribute != nullptr;
}
