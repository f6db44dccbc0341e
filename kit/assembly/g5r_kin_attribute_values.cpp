#include "kit/assembly/g5r_kin_attribute_values.h"

#include "kit/assembly/g5r_kin_links.h"
#include "kit/spec/g5r_spec_object.h"

const g5r_SpecAttribute* g5r_kin_attribute(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    g5r_spec_find_attribute(object, name, attribute);
    return attribute;
}

const g5r_SpecValue* g5r_kin_value(const g5r_SpecAttribute* attribute, int index, std::int32_t kind)
{
    if (g5r_spec_attribute_get_value(attribute, index, kind) != 1) return nullptr;
    return g5r_spec_attribute_get_entry(attribute, index);
}

g5r_SpecObject* g5r_kin_link(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecValue* value = g5r_kin_value0(object, name, g5r_kValueObjectLink);
    return value != nullptr ? value->object : nullptr;
}

Kit_string g5r_kin_text(const g5r_SpecValue& value)
{
    if (!value.string) return Kit_string("");
    return Kit_string(value.string->wide.c_str());
}
