/*
 * Small accessors that spare the material readers the registry's status codes: a failed lookup
 * becomes null, false, an empty text or an empty list. AttributeOf is the common step, joining the
 * search by name with a check of the first value's kind, and the typed getters and ListOf build on
 * it. Attribute and value pointers handed out lead into the spec objects themselves and are not
 * copies.
 */
#include "kit/properties/g5r_material_values.h"

#include "kit/spec/g5r_spec_registry.h"

namespace g5r_material_values {

const g5r_SpecObject* Object(std::int32_t id) { return g5r_spec_object_at(id); }

Kit_string LateTypeName(const g5r_SpecObject* object)
{
    const char* name = nullptr;
    if (g5r_spec_object_get_late_type_name(object, name) != 1 || name == nullptr)
        return Kit_string("");
    return Kit_string(name);
}

const g5r_SpecAttribute* Attribute(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    return g5r_spec_find_attribute(object, name, attribute) == 1 ? attribute : nullptr;
}

// A non-null result guarantees a first value of the kind, which is what lets callers use
// values.front() directly.
const g5r_SpecAttribute* AttributeOf(const g5r_SpecObject* object, const char* name, int kind)
{
    const g5r_SpecAttribute* attribute = Attribute(object, name);
    return attribute && g5r_spec_attribute_get_value(attribute, 0, kind) == 1 ? attribute : nullptr;
}

// On failure out keeps its value, so a caller can preset a default; Real and Text do the same.
bool Integer(const g5r_SpecObject* object, const char* name, std::int32_t& out)
{
    const g5r_SpecAttribute* a = AttributeOf(object, name, g5r_kValueInteger);
    if (a == nullptr) return false;
    out = a->values.front().integer;
    return true;
}

bool Real(const g5r_SpecObject* object, const char* name, double& out)
{
    const g5r_SpecAttribute* a = AttributeOf(object, name, g5r_kValueReal);
    if (a == nullptr) return false;
    out = a->values.front().real;
    return true;
}

bool Text(const g5r_SpecObject* object, const char* name, Kit_string& out)
{
    const g5r_SpecAttribute* a = AttributeOf(object, name, g5r_kValueString);
    if (a == nullptr) return false;
    out = TextOf(a->values.front());
    return true;
}

Kit_string TextOf(const g5r_SpecValue& value)
{
    return value.string ? Kit_string(value.string->text.c_str()) : Kit_string("");
}

std::vector<const g5r_SpecValue*> ListOf(const g5r_SpecObject* object, const char* name, int kind)
{
    std::vector<const g5r_SpecValue*> list;
    const g5r_SpecAttribute* a = AttributeOf(object, name, kind);
    // Asked for integers, the values 4, 7, a text and 9 give just 4 and 7.
    for (int i = 0; a != nullptr && g5r_spec_attribute_get_value(a, i, kind) == 1; ++i)
        list.push_back(&a->values[static_cast<std::size_t>(i)]);
    return list;
}

const g5r_SpecObject* Target(const g5r_SpecValue& link) { return link.object; }

g5r_MaterialParam Param(const char* name, Kit_Val value)
{
    g5r_MaterialParam param;
    param.name = Kit_string(name);
    param.values.push_back(std::move(value));
    return param;
}

}  // namespace g5r_material_values
