// The few spec-object queries the product readers share: an attribute by
// name, the object a value links, an object's name and a comparison of
// names without regard to case.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>

#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

inline const g5r_SpecAttribute* g5r_product_attribute(const g5r_SpecObject* object,
                                                      const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    g5r_spec_find_attribute(object, name, attribute);
    return attribute;
}

// The object value `index` links; null when it is no link.
inline const g5r_SpecObject* g5r_product_linked(const g5r_SpecAttribute* attribute, int index)
{
    if (g5r_spec_attribute_get_value(attribute, index, g5r_kValueObjectLink) != 1) return nullptr;
    return g5r_spec_attribute_get_entry(attribute, index)->object;
}

inline g5r_SpecObject* g5r_product_object(std::int32_t id)
{
    g5r_SpecObject* object = nullptr;
    g5r_spec_get_object(object, id);
    return object;
}

// The object's name text (as the stream gives it); empty when none.
inline std::string g5r_product_object_name(const g5r_SpecObject* object)
{
    return object != nullptr && object->lateTypeName ? object->lateTypeName->text : std::string();
}

inline bool g5r_product_same_no_case(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
