/*
 * Turns an attribute name on a spec object into something a feature reader can use: the attribute,
 * its value 0, the object linked there, a number, or that object's geometry as result groups. The
 * lookups build on each other, from attribute to value to link, and a miss travels up as null, 0
 * or false. The numeric readers that report success leave their output alone on failure, so a
 * caller's default survives a missing attribute.
 */
#include "kit/v5_reader/g5r_feature_read_support.h"

#include "kit/features/g5r_feature_results.h"
#include "kit/model/kit_feat_records.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_feature_params.h"

const g5r_SpecAttribute* g5r_feat_find(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    g5r_spec_find_attribute(object, name, attribute);
    return attribute;
}

int g5r_feat_value_count(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecAttribute* attribute = g5r_feat_find(object, name);
    return attribute != nullptr ? attribute->ValueCount() : 0;
}

const g5r_SpecObject* g5r_feat_linked(const g5r_SpecValue* value)
{
    return value != nullptr && value->kind == g5r_kValueObjectLink ? value->object : nullptr;
}

const g5r_SpecValue* g5r_feat_first_value(const g5r_SpecObject* object, const char* name)
{
    return g5r_spec_attribute_get_entry(g5r_feat_find(object, name), 0);
}

const g5r_SpecObject* g5r_feat_first_link(const g5r_SpecObject* object, const char* name)
{
    return g5r_feat_linked(g5r_feat_first_value(object, name));
}

bool g5r_feat_number(const g5r_SpecValue* value, double& out)
{
    if (value == nullptr) return false;
    switch (value->kind) {
        case g5r_kValueReal:
        case g5r_kValueNamedReal:
            out = value->real;
            return true;
        case g5r_kValueInteger:
        case g5r_kValueCharacter:
        case g5r_kValueBoolean:
            out = value->integer;
            return true;
        default:
            return false;
    }
}

bool g5r_feat_param(const g5r_SpecObject* object, const char* name, double& out)
{
    // Both steps must succeed: the link has to lead to a value, and that value has to be of a
    // numeric kind. Otherwise out keeps what the caller put there.
    const g5r_SpecValue* value = nullptr;
    return g5r_spec_get_last_linked_value(object, name, value) == 1 && g5r_feat_number(value, out);
}

bool g5r_feat_first_number(const g5r_SpecObject* object, const char* name, double& out)
{
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(g5r_feat_find(object, name), 0);
    // A linked value holds no number itself, so the lookup starts again by name through the
    // parameter path.
    if (value != nullptr && value->kind == g5r_kValueObjectLink)
        return g5r_feat_param(object, name, out);
    return g5r_feat_number(value, out);
}

bool g5r_feat_first_int(const g5r_SpecObject* object, const char* name, std::int32_t& out)
{
    double value = 0;
    if (!g5r_feat_first_number(object, name, value)) return false;
    // Enumerations and counts: anything outside 32 bits is no such value.
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) return false;
    // A NaN fails the range test too, so the cast is defined here. It drops the fraction: 2.9
    // gives 2 and -2.9 gives -2.
    out = static_cast<std::int32_t>(value);
    return true;
}

std::int32_t g5r_feat_int_or_zero(const g5r_SpecObject* object, const char* name)
{
    std::int32_t value = 0;
    return g5r_feat_first_int(object, name, value) ? value : 0;
}

std::uint8_t g5r_feat_first_byte(const g5r_SpecObject* object, const char* name)
{
    std::int32_t value = 0;
    // Masking wraps instead of clamping: -1 gives 255 and 256 gives 0.
    return g5r_feat_first_int(object, name, value) ? static_cast<std::uint8_t>(value & 0xFF) : 0;
}

void g5r_feat_param_tolerated(const g5r_SpecObject* object, const char* name, double& value,
                              std::unique_ptr<Kit_feat_tolerance>& tolerance)
{
    double read = 0;
    if (g5r_feat_param(object, name, read)) value = read;
    // The tolerance is read whether or not the value was.
    g5r_feature_read_tolerance(object, name, tolerance);
}

bool g5r_feat_collect(std::int32_t key, Kit_feat_list& list, int room)
{
    if (key == -1) return false;
    g5r_FeatEntityList entities;
    if (g5r_cgm_collect_result_entities(key, entities, room) == 0) return false;
    // The old groups are freed only once the new ones are collected, so a key of -1 or a failed
    // collection leaves the list as it was.
    list.FreeItems();
    for (auto& group : entities.groups) list.AddItem(std::move(group));
    return true;
}

const g5r_SpecObject* g5r_feat_first_element(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecObject* element = g5r_feat_first_link(object, name);
    return element != nullptr && element->geometryId != -1 ? element : nullptr;
}

bool g5r_feat_collect_first(const g5r_SpecObject* object, const char* name, Kit_feat_list& list)
{
    const g5r_SpecObject* element = g5r_feat_first_element(object, name);
    if (element == nullptr) return false;
    // The result is not passed on: true means that an element with geometry is linked, not that
    // the list was filled.
    g5r_feat_collect(element->geometryId, list, 1);
    return true;
}
