/*
 * Shared readers for attribute values, built on one checked lookup that finds the attribute by
 * name and then tests the kind of the value at an index. The link and integer readers go through
 * that lookup, so a missing or unsuitable value turns into null or false in one place.
 */
#include "kit/features/g5r_spec_values.h"

#include "kit/spec/g5r_spec_registry.h"

const g5r_SpecValue* g5r_spec_named_value(const g5r_SpecObject* object, const char* name, int kind,
                                          int index)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (g5r_spec_find_attribute(object, name, attribute) == 0) return nullptr;
    // The entry is fetched after this test, which covers both the index and the kind.
    if (g5r_spec_attribute_get_value(attribute, index, kind) == 0) return nullptr;
    return g5r_spec_attribute_get_entry(attribute, index);
}

g5r_SpecObject* g5r_spec_linked_object(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecValue* value = g5r_spec_named_value(object, name, g5r_kValueObjectLink);
    return value != nullptr ? value->object : nullptr;
}

bool g5r_spec_integer_is(const g5r_SpecObject* object, const char* name, int value)
{
    const g5r_SpecValue* entry = g5r_spec_named_value(object, name, g5r_kValueInteger);
    return entry != nullptr && entry->integer == value;
}

const g5r_SpecAttribute* g5r_spec_last_attribute(const g5r_SpecObject* object)
{
    if (object == nullptr || object->attributes.empty()) return nullptr;
    return object->attributes.back().get();
}

g5r_SpecObject* g5r_spec_owner_object(const g5r_SpecObject* object)
{
    std::int32_t id = -1;
    g5r_SpecObject* owner = nullptr;
    // Without an owner id the object table is not asked and the owner stays null.
    if (g5r_spec_object_has_ref_id(object, id) == 1) g5r_spec_get_object(owner, id);
    return owner;
}
