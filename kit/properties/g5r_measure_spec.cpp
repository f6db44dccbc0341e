/*
 * Reads spec objects, attributes and values for the measure readers, and turns a missing object or
 * an unsuitable value kind into an empty text, a null pointer, 0 or -1. FirstText chains
 * Attribute, Value and Text, so a caller gets from a name to its text in one call. Nothing here
 * keeps state.
 */
#include "kit/properties/g5r_measure_spec.h"

namespace g5r_measure_spec {

const g5r_SpecAttribute* Attribute(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    return g5r_spec_find_attribute(object, name, attribute) == 1 ? attribute : nullptr;
}

const g5r_SpecValue* Value(const g5r_SpecAttribute* attribute, int i)
{
    return g5r_spec_attribute_get_entry(attribute, i);
}

Kit_string Text(const g5r_SpecValue* value)
{
    // The string pointer is tested along with the kind, because it is followed right after.
    if (value == nullptr || !value->string ||
        (value->kind != g5r_kValueString && value->kind != g5r_kValueNamedReal))
        return Kit_string("");
    return Kit_string(value->string->wide.c_str());
}

Kit_string FirstText(const g5r_SpecObject* object, const char* name)
{
    return Text(Value(Attribute(object, name), 0));
}

double Number(const g5r_SpecValue* value)
{
    if (value == nullptr) return 0.0;
    switch (value->kind) {
        case g5r_kValueReal:
        case g5r_kValueNamedReal:
            return value->real;
        case g5r_kValueInteger:
            return value->integer;
        default:
            return 0.0;
    }
}

const g5r_SpecObject* Linked(const g5r_SpecValue* value)
{
    // The kind decides before the pointer does: a value of another kind gives null even if its
    // object is set.
    return value != nullptr && value->kind == g5r_kValueObjectLink ? value->object : nullptr;
}

Kit_string LateName(const g5r_SpecObject* object)
{
    return object != nullptr && object->lateTypeName
               ? Kit_string(object->lateTypeName->wide.c_str())
               : Kit_string("");
}

Kit_string EarlyName(const g5r_SpecObject* object)
{
    return HasEarlyName(object) ? Kit_string(object->earlyTypeName->wide.c_str()) : Kit_string("");
}

bool HasEarlyName(const g5r_SpecObject* object)
{
    return object != nullptr && object->earlyTypeName != nullptr;
}

std::int32_t Number(const g5r_SpecObject* object)
{
    // An instance number of 0 passes through; a negative one gives -1, the same as a null object.
    return object != nullptr && object->instanceNumber >= 0 ? object->instanceNumber : -1;
}

Kit_string Slashes(Kit_string text)
{
    text.replace(u'\\', u'/');
    return text;
}

bool Same(const Kit_string& a, const char* b) { return a.CompareNoCase(Kit_string(b)) == 0; }

}  // namespace g5r_measure_spec
