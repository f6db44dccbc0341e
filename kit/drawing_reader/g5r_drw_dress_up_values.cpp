/*
 * Small accessors that the dress-up readers share for getting typed values out of spec objects.
 * Most build on one lookup by name, then pick an entry and check its kind before using it. A
 * missing object, attribute or fitting value comes back as null, false, an empty string or the
 * given fallback, so callers can chain reads without testing each step.
 */
#include "kit/drawing_reader/g5r_drw_dress_up_values.h"

#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/spec/g5r_graphic_props.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5/g5r_doc_context.h"

namespace g5r_drw {

const g5r_SpecAttribute* Find(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (object == nullptr || g5r_spec_find_attribute(object, name, attribute) != 1) return nullptr;
    return attribute;
}

const g5r_SpecObject* LinkAt(const g5r_SpecAttribute* attribute, int index)
{
    const g5r_SpecValue* value = g5r_fdt_entry(attribute, index, g5r_kValueObjectLink);
    return value != nullptr ? value->object : nullptr;
}

const g5r_SpecObject* LinkOf(const g5r_SpecObject* object, const char* name, int index)
{
    return LinkAt(Find(object, name), index);
}

// A null object and a failed lookup both give the empty string, which callers can't tell apart.
std::string LateType(const g5r_SpecObject* object)
{
    const char* late = nullptr;
    if (object == nullptr || g5r_spec_object_get_late_type_name(object, late) != 1 ||
        late == nullptr)
        return std::string();
    return std::string(late);
}

bool IntOf(const g5r_SpecObject* object, const char* name, std::int32_t& value)
{
    const g5r_SpecValue* entry = g5r_spec_attribute_get_entry(Find(object, name), 0);
    if (entry == nullptr) return false;
    if (entry->kind == g5r_kValueInteger) {
        value = entry->integer;
        return true;
    }
    if (entry->kind == g5r_kValueCharacter) {
        // Only the low byte belongs to a character: a stored -1 reads as 255.
        value = entry->integer & 0xFF;
        return true;
    }
    return false;
}

std::int32_t IntOr(const g5r_SpecObject* object, const char* name, std::int32_t fallback)
{
    std::int32_t value = fallback;
    // The fallback is returned both for a missing attribute and for a value of another kind, such
    // as a real.
    return IntOf(object, name, value) ? value : fallback;
}

namespace {

bool RealValue(const g5r_SpecValue* entry, double& value)
{
    if (entry == nullptr) return false;
    if (entry->kind == g5r_kValueReal || entry->kind == g5r_kValueNamedReal) {
        value = entry->real;
        return true;
    }
    // Whole numbers are widened, so a stored 3 reads as 3.0. With any other kind `value` keeps
    // what the caller put there.
    if (entry->kind == g5r_kValueInteger) {
        value = entry->integer;
        return true;
    }
    return false;
}

}  // namespace

bool RealAt(const g5r_SpecAttribute* attribute, int index, double& value)
{
    return RealValue(g5r_spec_attribute_get_entry(attribute, index), value);
}

bool RealOf(const g5r_SpecObject* object, const char* name, double& value)
{
    return RealAt(Find(object, name), 0, value);
}

bool ParameterOf(const g5r_SpecObject* object, const char* name, double& value)
{
    const g5r_SpecValue* linked = nullptr;
    // Both tests must hold: a link that ends in something other than a number falls through to the
    // attribute's own value.
    if (g5r_spec_get_last_linked_value(object, name, linked) == 1 && RealValue(linked, value))
        return true;
    return RealOf(object, name, value);
}

bool Hidden(const g5r_SpecObject* object)
{
    // An object without display properties counts as shown.
    return object != nullptr && object->graphicProps != nullptr && g5r_fdt_object_hidden(object);
}

bool LayerVisible(const g5r_SpecObject* object)
{
    // A null object is also judged by layer 0, so the answer then depends on whether that layer is
    // visible.
    const int layer =
        object != nullptr && object->graphicProps != nullptr ? object->graphicProps->layer : 0;
    return g5r_doc_is_entity_visible(layer);
}

Kit_SmartPtr<Kit_Info>& InfoOf(Kit_Entity& entity)
{
    // Bound by reference, so a newly made map is stored in the entity's record and later calls
    // find the same one. The returned reference must not outlive that record.
    Kit_SmartPtr<Kit_Info>& info = entity.GetRecord()->info;
    if (!info) info = Kit_Info::create();
    return info;
}

}  // namespace g5r_drw
