#pragma once
// The typed values of spec attributes as the text readers take them: a
// value counts only when its kind matches.

#include <cstdint>
#include <cstring>

#include "kit/spec/g5r_spec_object.h"

// Value `index` of the attribute (-1: its last value) when it has the kind;
// else null.
inline const g5r_SpecValue* g5r_text_spec_value(const g5r_SpecObject* object, const char* name,
                                                int index, int kind)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (!g5r_spec_find_attribute(object, name, attribute))
        return nullptr;
    if (index < 0)
        index = attribute->ValueCount() - 1;
    if (!g5r_spec_attribute_get_value(attribute, index, kind))
        return nullptr;
    return g5r_spec_attribute_get_entry(attribute, index);
}

inline const g5r_SpecValue* g5r_text_spec_first(const g5r_SpecObject* object, const char* name,
                                                int kind)
{
    return g5r_text_spec_value(object, name, 0, kind);
}

// The 32-bit float some owners ("DftGDT") keep in the upper half of a real.
inline double g5r_text_packed_float(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto upper = static_cast<std::uint32_t>(bits >> 32);
    float f = 0.0f;
    std::memcpy(&f, &upper, sizeof f);
    return static_cast<double>(f);
}
