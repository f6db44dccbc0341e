/*
 * Turns product instances into connector parts and parameter objects into kinematic parameters. An
 * instance is first given its id, name and key, then looked up in the kinematics object; if it is
 * new it is registered and filled with instance name, position and file name. A parameter takes
 * its value through the separate value reader and its range from its own attribute. Missing
 * attributes do not fail a reading.
 */
#include "kit/assembly/g5r_kin_parts.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "kit/assembly/g5r_kin_access.h"
#include "kit/assembly/g5r_kin_links.h"
#include "kit/assembly/g5r_product_positions.h"
#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/model/kit_kinematic.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// The document an instance stands for: the catalogue name of its document
// reference, or, when that names no part (no reference included), the name
// the first entry of its id list numbers.
Kit_string InstanceFileName(const g5r_SpecObject& object)
{
    std::string name;
    if (!object.references.empty()) {
        name = g5r_spec_type_name(object.references.front().documentReference);
    }
    const Kit_string extension = Kit_string(name.c_str()).FileExtension();
    // The comparison ignores case, so "Bolt.CATPart" is kept. "Frame.CATProduct", or no name at
    // all, gives way to the first id's name, but just when the list has two ids or more; otherwise
    // the name found above stays, even if empty.
    if (extension.CompareNoCase(Kit_string(".catpart")) != 0 && object.ownerIds.size() > 1) {
        name = g5r_spec_type_name(object.ownerIds.front());
    }
    return Kit_string(name.c_str());
}

}  // namespace

int g5r_asm_instance_part_key(const g5r_SpecObject* object)
{
    int position = -1;
    const std::vector<std::int32_t>* ids = g5r_product_component_ids();
    if (object != nullptr && ids != nullptr) {
        const auto found = std::find(ids->begin(), ids->end(), object->objectId);
        if (found != ids->end()) position = static_cast<int>(found - ids->begin());
    }
    // With component index 10, the third id in the table gives 2 + 10 = 12, and an object not in
    // the table gives 9. The product tree reader looks parts up by its own walk counter, so both
    // numberings must agree or it makes a second part.
    return position + g5r_kin_state().componentIndex;
}

void g5r_asm_read_instance(int& status, const g5r_SpecObject* object,
                           const Kit_SmartPtr<Kit_Kinematic>& kinematic,
                           std::int32_t documentNumber, Kit_SmartPtr<Kit_ConnectorPart>& part)
{
    part.Clear();
    status = -1;
    if (object == nullptr || !kinematic) return;
    status = 0;
    part = Kit_ConnectorPart::Create();
    Kit_string name;
    int id = -1;
    g5r_kin_name_entity(object, documentNumber, name, id);
    part->SetId(id);
    part->SetName(name);
    part->Key() = g5r_asm_instance_part_key(object);

    // One part per instance: a later reading shares the registered one.
    const int registered = kinematic->FindPart(part);
    if (registered >= 0) {
        if (Kit_SmartPtr<Kit_ConnectorPart> known = kinematic->GetPart(registered)) {
            part = known;
            return;
        }
    }
    kinematic->AddPart(part);

    // The value reader has already turned away a value without its string or linked object, so
    // neither is tested again here or below.
    if (const g5r_SpecValue* instance = g5r_kin_value0(object, "_InstanceName", g5r_kValueString)) {
        part->SetInstanceName(Kit_string(instance->string->wide.c_str()));
    }
    if (const g5r_SpecValue* bag = g5r_kin_value0(object, "_BagRepsList", g5r_kValueObjectLink)) {
        // The position is not on the instance itself but on the object this link leads to. Without
        // it, the part keeps the position it was created with.
        g5r_SpecAttribute* position = nullptr;
        if (g5r_spec_find_attribute(bag->object, "_Position", position) == 1 &&
            position != nullptr) {
            part->SetPosition(g5r_position_to_transfo(position));
        }
    }
    part->SetFileName(InstanceFileName(*object));
}

void g5r_kin_read_parameter_value(int& status, const g5r_SpecObject* parameter,
                                  Kit_SmartPtr<Kit_KinNamedValue>& value)
{
    value.Clear();
    status = -1;
    if (parameter == nullptr) return;
    status = 0;
    value = Kit_KinNamedValue::Create();
    g5r_SpecAttribute* last = nullptr;
    // The value is taken from the last attribute, whatever its name, so the order of attributes
    // matters. With no attributes the index is -1, and the value is returned as created provided
    // the lookup does not answer 1.
    const int count = static_cast<int>(parameter->attributes.size());
    if (g5r_SpecObject::GetAttribute(parameter, count - 1, last) != 1 || last == nullptr) return;
    const g5r_SpecValue* stored = g5r_spec_attribute_get_entry(last, 0);
    if (stored == nullptr) return;
    // Numbers are taken as stored: no unit conversion.
    switch (stored->kind) {
        case g5r_kValueNamedReal:
            // This entry did not pass through the checking value reader, so the string may be
            // missing; the number is kept all the same, under an empty name.
            value->SetName(stored->string ? Kit_string(stored->string->wide.c_str())
                                          : Kit_string(""));
            value->SetValue(stored->real);
            break;
        case g5r_kValueReal:
            value->SetName(Kit_string(""));
            value->SetValue(stored->real);
            break;
        case g5r_kValueBoolean:
            value->SetName(Kit_string(""));
            // The low eight bits are read as a signed byte: 1 gives 1.0, 0xFF gives -1.0, and
            // 0x101 gives 1.0 because higher bits are dropped.
            value->SetValue(static_cast<double>(static_cast<std::int8_t>(stored->integer & 0xff)));
            break;
        default:
            break;
    }
}

void g5r_kin_read_parameter(int& status, const g5r_SpecObject* parameter,
                            Kit_SmartPtr<Kit_KinParameter>& out)
{
    out.Clear();
    status = -1;
    if (parameter == nullptr) return;
    status = 0;
    out = Kit_KinParameter::Create();
    Kit_string name;
    int id = -1;
    // Keyed in the mechanisms stream, unlike an instance, which is keyed with the document number
    // its caller gives.
    g5r_kin_name_entity(parameter, g5r_kin_state().mechanismsStream, name, id);
    out->SetId(id);
    out->SetName(name);
    int valueStatus = 0;
    Kit_SmartPtr<Kit_KinNamedValue> value;
    // The parameter is not null here, so a value object is made even when its kind is not one of
    // those handled.
    g5r_kin_read_parameter_value(valueStatus, parameter, value);
    out->SetValue(value);

    g5r_SpecAttribute* range = nullptr;
    if (g5r_spec_find_attribute(parameter, "Range", range) == 1 && range != nullptr) {
        // Four entries; values beyond are ignored, entries not given stay 0.
        std::array<double, 4> entries{0.0, 0.0, 0.0, 0.0};
        const int count = std::min(range->ValueCount(), 4);
        for (int i = 0; i < count; ++i) {
            const g5r_SpecValue* entry = g5r_spec_attribute_get_entry(range, i);
            // An entry of another kind leaves 0 in its own place: a real 2, a string and a real 5
            // give 2, 0, 5, 0.
            if (entry != nullptr && entry->kind == g5r_kValueReal) {
                entries[static_cast<std::size_t>(i)] = entry->real;
            }
        }
        // Without the attribute this is not called, so the parameter keeps the range it was
        // created with.
        out->SetRange(entries);
    }
}
