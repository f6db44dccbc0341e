/*
 * Looks up values in drawing spec objects and turns them into plain C++ values, with absence
 * carried along as null, false or a fallback. A read goes from the object to an attribute through
 * Find, then to one entry; Entry and its callers ask for one kind, while the numeric readers fetch
 * the entry as it is and let RealValue sort out its kind. The finite-number readers add one test
 * on top of RealValue. The visibility tests combine an object's display properties with the layer
 * state, and InfoOf alone writes to the entity it is given.
 */
#include "kit/drawings/g5r_drw_spec_values.h"

#include <cmath>

#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/spec/g5r_graphic_props.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_doc_context.h"

namespace g5r_drw {

const g5r_SpecObject* ObjectOf(std::int32_t id)
{
    g5r_SpecObject* object = nullptr;
    // A negative id means "no object" and is refused before the reader is asked.
    if (id < 0 || g5r_spec_get_object(object, id) != 1) return nullptr;
    return object;
}

const g5r_SpecAttribute* Find(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    // The null test lets calls be nested, as in Value or LinkOf on an object that was itself
    // looked up.
    if (object == nullptr || g5r_spec_find_attribute(object, name, attribute) != 1) return nullptr;
    return attribute;
}

const g5r_SpecValue* Entry(const g5r_SpecAttribute* attribute, int index, int kind)
{
    return g5r_fdt_entry(attribute, index, kind);
}

const g5r_SpecValue* Value(const g5r_SpecObject* object, const char* name, int index, int kind)
{
    return Entry(Find(object, name), index, kind);
}

const g5r_SpecObject* LinkAt(const g5r_SpecAttribute* attribute, int index)
{
    const g5r_SpecValue* value = Entry(attribute, index, g5r_kValueObjectLink);
    return value != nullptr ? value->object : nullptr;
}

const g5r_SpecObject* LinkOf(const g5r_SpecObject* object, const char* name, int index)
{
    return LinkAt(Find(object, name), index);
}

std::string_view LateType(const g5r_SpecObject* object)
{
    const char* late = nullptr;
    // The null test on the name matters as well as the result, since a string_view cannot be made
    // from a null pointer.
    if (object == nullptr || g5r_spec_object_get_late_type_name(object, late) != 1 ||
        late == nullptr)
        return {};
    return late;
}

bool LateTypeIs(const g5r_SpecObject* object, std::string_view name)
{
    const char* late = nullptr;
    // An object without a late type fails here even for an empty name, which comparing LateType's
    // result would not tell apart.
    return object != nullptr && g5r_spec_object_get_late_type_name(object, late) == 1 &&
           late != nullptr && std::string_view(late) == name;
}

bool IntOf(const g5r_SpecObject* object, const char* name, std::int32_t& value)
{
    const g5r_SpecValue* entry = Value(object, name, 0, g5r_kValueInteger);
    if (entry == nullptr) return false;
    value = entry->integer;
    return true;
}

std::int32_t IntOr(const g5r_SpecObject* object, const char* name, std::int32_t fallback)
{
    std::int32_t value = fallback;
    return IntOf(object, name, value) ? value : fallback;
}

bool IntOrCharOf(const g5r_SpecObject* object, const char* name, std::int32_t& value)
{
    const g5r_SpecValue* entry = g5r_spec_attribute_get_entry(Find(object, name), 0);
    if (entry == nullptr) return false;
    if (entry->kind == g5r_kValueInteger) {
        value = entry->integer;
        return true;
    }
    if (entry->kind == g5r_kValueCharacter) {
        // Keeps the low byte, so a character stored as -1 reads as 255.
        value = entry->integer & 0xFF;
        return true;
    }
    return false;
}

std::int32_t IntOrCharOr(const g5r_SpecObject* object, const char* name, std::int32_t fallback)
{
    std::int32_t value = fallback;
    return IntOrCharOf(object, name, value) ? value : fallback;
}

bool RealValue(const g5r_SpecValue* entry, double& value)
{
    if (entry == nullptr) return false;
    // The output is written just before each true return, which keeps the caller's number on
    // failure; an integer 3 reads as 3.0.
    switch (entry->kind) {
        case g5r_kValueReal:
        case g5r_kValueNamedReal:
            value = entry->real;
            return true;
        case g5r_kValueInteger:
            value = entry->integer;
            return true;
        default:
            return false;
    }
}

bool RealAt(const g5r_SpecAttribute* attribute, int index, double& value)
{
    return RealValue(g5r_spec_attribute_get_entry(attribute, index), value);
}

bool RealOf(const g5r_SpecObject* object, const char* name, double& value)
{
    return RealAt(Find(object, name), 0, value);
}

std::vector<double> Reals(const g5r_SpecAttribute* attribute)
{
    std::vector<double> values;
    if (attribute == nullptr) return values;
    double value = 0.0;
    // Stops at the first entry that is no real: 1.5, 2, a string, 4.0 gives {1.5, 2.0}.
    for (int i = 0; i < attribute->ValueCount() && RealAt(attribute, i, value); ++i)
        values.push_back(value);
    return values;
}

std::vector<double> Reals(const g5r_SpecObject* object, const char* name)
{
    return Reals(Find(object, name));
}

bool ParameterOf(const g5r_SpecObject* object, const char* name, double& value)
{
    const g5r_SpecValue* linked = nullptr;
    // A link that leads to no real falls through to the stored value, unlike in ParameterNumberOf.
    if (g5r_spec_get_last_linked_value(object, name, linked) == 1 && RealValue(linked, value))
        return true;
    return RealOf(object, name, value);
}

bool NumberValue(const g5r_SpecValue* entry, double& value)
{
    // Read into a local first, so a NaN or infinity is rejected without touching the caller's
    // number.
    double read = 0.0;
    if (!RealValue(entry, read) || !std::isfinite(read)) return false;
    value = read;
    return true;
}

bool NumberAt(const g5r_SpecAttribute* attribute, int index, double& value)
{
    return NumberValue(g5r_spec_attribute_get_entry(attribute, index), value);
}

bool NumberOf(const g5r_SpecObject* object, const char* name, double& value)
{
    return NumberAt(Find(object, name), 0, value);
}

bool ParameterNumberOf(const g5r_SpecObject* object, const char* name, double& value)
{
    const g5r_SpecValue* entry = g5r_spec_attribute_get_entry(Find(object, name), 0);
    if (entry == nullptr) return false;
    // The kind of value 0 settles the route: once it is a link, a failed lookup gives false and
    // the attribute itself is not tried.
    if (entry->kind == g5r_kValueObjectLink) {
        const g5r_SpecValue* linked = nullptr;
        if (g5r_spec_get_last_linked_value(object, name, linked) != 1) return false;
        return NumberValue(linked, value);
    }
    return NumberValue(entry, value);
}

double ParameterNumberOr(const g5r_SpecObject* object, const char* name, double fallback)
{
    double value = fallback;
    return ParameterNumberOf(object, name, value) ? value : fallback;
}

std::vector<double> NumbersOf(const g5r_SpecAttribute* attribute)
{
    std::vector<double> numbers;
    if (attribute == nullptr) return numbers;
    const g5r_SpecAttribute* list = attribute;
    // When value 0 is a nested list, the values after it in the outer attribute are ignored.
    if (const g5r_SpecValue* nested = Entry(attribute, 0, g5r_kValueNested))
        list = nested->nested.get();
    for (const g5r_SpecValue& value : list->values) {
        double number = 0.0;
        // Stopping rather than skipping keeps positions intact: numbers[i] is value i of the list.
        if (!NumberValue(&value, number)) break;
        numbers.push_back(number);
    }
    return numbers;
}

namespace {

bool Hidden(const g5r_SpecObject* object)
{
    return object != nullptr && object->graphicProps != nullptr && g5r_fdt_object_hidden(object);
}

bool LayerVisible(const g5r_SpecObject* object)
{
    // Null would also come out as layer 0, so both callers test for null first.
    const int layer =
        object != nullptr && object->graphicProps != nullptr ? object->graphicProps->layer : 0;
    return g5r_doc_is_entity_visible(layer);
}

}  // namespace

bool Shown(const g5r_SpecObject* object)
{
    return object != nullptr && !Hidden(object) && LayerVisible(object);
}

bool ShownOrUnstyled(const g5r_SpecObject* object)
{
    // Differs from Shown when layer 0 is switched off: an object without display properties still
    // counts as drawn here.
    return object != nullptr &&
           (object->graphicProps == nullptr || (!Hidden(object) && LayerVisible(object)));
}

Kit_SmartPtr<Kit_Info>& InfoOf(Kit_Entity& entity)
{
    // The reference is to the record's own slot, so the new map stays with the entity; it must not
    // be used after the record is gone.
    Kit_SmartPtr<Kit_Info>& info = entity.GetRecord()->info;
    if (!info) info = Kit_Info::create();
    return info;
}

}  // namespace g5r_drw
