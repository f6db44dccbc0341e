/*
 * Turns one constraint object into a Kit_KinConstraint. Its name and id are settled first, because
 * a constraint already registered under that id is handed out without reading further. Otherwise
 * value, orientation, reference, mode and placement come from the constraint object itself, and
 * the connectors from the families of the linked feature. Registration comes last, once the
 * constraint is filled in.
 */
#include "kit/assembly/g5r_asm_constraints.h"

#include <string>

#include "kit/assembly/g5r_kin_access.h"
#include "kit/assembly/g5r_kin_connectors.h"
#include "kit/assembly/g5r_kin_links.h"
#include "kit/assembly/g5r_kin_parts.h"
#include "kit/assembly/g5r_product_positions.h"
#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/model/kit_kinematic.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// A constraint value, orientation or reference: the parameter object value
// 0 of the attribute links to.
Kit_SmartPtr<Kit_KinParameter> ReadLinkedParameter(const g5r_SpecObject* object, const char* name)
{
    // Null covers every failure: no attribute, a value of another kind or a parameter that does
    // not read. The caller then leaves the member unset.
    const g5r_SpecValue* link = g5r_kin_value0(object, name, g5r_kValueObjectLink);
    if (link == nullptr) return nullptr;
    int status = -1;
    Kit_SmartPtr<Kit_KinParameter> parameter;
    g5r_kin_read_parameter(status, link->object, parameter);
    return status == 0 ? parameter : nullptr;
}

// "mode_integer" keeps its integer as the first stored record beside a
// text value.
void ReadMode(const g5r_SpecObject* object, Kit_KinConstraint& constraint)
{
    g5r_SpecAttribute* mode = nullptr;
    if (g5r_spec_find_attribute(object, "mode_integer", mode) != 1 || mode == nullptr) return;
    // Both parts have to fit, a text as value 0 and an integer as the first extra value; otherwise
    // the mode stays unset.
    if (g5r_kin_value0(object, "mode_integer", g5r_kValueString) == nullptr) return;
    if (mode->extraValues.empty() || mode->extraValues.front().kind != g5r_kValueInteger) return;
    constraint.SetModeInteger(mode->extraValues.front().integer);
}

// A placement is twelve reals; anything else is no placement.
void ReadPosition(const g5r_SpecObject* object, Kit_KinConstraint& constraint)
{
    g5r_SpecAttribute* position = nullptr;
    if (g5r_spec_find_attribute(object, "position", position) != 1 || position == nullptr) return;
    // With eleven values, for example, the placement stays unset instead of being filled in part.
    if (position->ValueCount() != 12 ||
        g5r_kin_value0(object, "position", g5r_kValueReal) == nullptr) {
        return;
    }
    constraint.SetPosition(g5r_position_to_transfo(position));
}

// A read can report success and still hand out no connector, so the pointer is tested apart from
// the status.
void Attach(Kit_KinConstraint& constraint, const Kit_SmartPtr<Kit_Connector>& connector)
{
    if (connector) constraint.AddConnector(connector);
}

// The connectors of one family of the constraint feature: its connector
// objects, read in the feature's document, and its public name.
void ReadFamily(const g5r_SpecObject* family, int position, std::int32_t document,
                const Kit_SmartPtr<Kit_Kinematic>& kinematic, Kit_KinConstraint& constraint)
{
    g5r_SpecAttribute* connectors = nullptr;
    if (g5r_spec_find_attribute(family, "_ToConnectors", connectors) == 1 &&
        connectors != nullptr) {
        for (int i = 0; i < connectors->ValueCount(); ++i) {
            const g5r_SpecValue* value = g5r_spec_attribute_get_entry(connectors, i);
            if (value == nullptr || value->kind != g5r_kValueObjectLink ||
                value->object == nullptr) {
                continue;
            }
            // Selected again for each connector, so that a read which switches readers cannot
            // affect the next one. A negative document means the link gave none, and the current
            // reader stays.
            if (document >= 0) g5r_spec_select_reader(document, 0);
            int status = -1;
            Kit_SmartPtr<Kit_Connector> connector;
            g5r_asm_read_connector(status, value->object, kinematic, document, connector);
            if (status == 0) Attach(constraint, connector);
        }
    }
    // Tried whether or not the family listed connector objects, so one family can attach
    // connectors from both sources.
    const g5r_SpecValue* name = g5r_kin_value0(family, "_ToPublicNames", g5r_kValueString);
    if (name == nullptr) return;
    const Kit_string path(name->string->wide.c_str());
    int status = -1;
    Kit_SmartPtr<Kit_Connector> connector;
    g5r_asm_read_publications(status, nullptr, kinematic, position, connector, path);
    if (status == 0) {
        Attach(constraint, connector);
    } else {
        // Reported under the family's object id, and reading goes on with the next family.
        g5r_kin_report(family->objectId, "the publication " + path.Utf8() +
                                             " of a constraint's connector family has no "
                                             "connector; nothing attached for it");
    }
}

void ReadFamilies(const g5r_SpecObject* feature, std::int32_t document,
                  const Kit_SmartPtr<Kit_Kinematic>& kinematic, Kit_KinConstraint& constraint)
{
    g5r_SpecAttribute* families = nullptr;
    if (g5r_spec_find_attribute(feature, "_ToConnectorsFamily", families) != 1 ||
        families == nullptr) {
        return;
    }
    // The index passed on counts skipped entries too: if entry 1 is not a link, entries 0 and 2
    // still go in as positions 0 and 2.
    for (int i = 0; i < families->ValueCount(); ++i) {
        const g5r_SpecValue* value = g5r_spec_attribute_get_entry(families, i);
        if (value == nullptr || value->kind != g5r_kValueObjectLink || value->object == nullptr) {
            continue;
        }
        ReadFamily(value->object, i, document, kinematic, constraint);
    }
}

}  // namespace

// Beyond the null check the status stays 0, even when single attributes or connectors do not read.
void g5r_asm_read_constraint(int& status, const g5r_SpecObject* object, Kit_Kinematic& kinematic,
                             Kit_SmartPtr<Kit_KinConstraint>& out)
{
    out = nullptr;
    if (object == nullptr) {
        status = -1;
        return;
    }
    status = 0;
    // Lives until the function returns, on the early return as well, while the calls below select
    // other readers.
    const g5r_KinDocumentGuard guard;
    // ReadFamilies and the connector readers take a smart pointer, so the reference is wrapped
    // once here.
    const Kit_SmartPtr<Kit_Kinematic> held(&kinematic);
    Kit_SmartPtr<Kit_KinConstraint> constraint = Kit_KinConstraint::Create();
    out = constraint;

    // The identity is the product's constraint feature. A constraint object
    // without one is keyed by itself in the mechanisms container: left at
    // the default id it would pass for whatever entity holds id 0.
    g5r_SpecObject* feature = nullptr;
    // The index of the first reference to a connection feature, or -1. The document is taken from
    // that same reference, so feature and document belong together.
    const int link =
        g5r_spec_find_linked_object_of_kind(g5r_kProductKindConnection, 1, object, feature);
    const std::int32_t document = link >= 0 ? g5r_spec_link_document(object, link) : -1;
    Kit_string name;
    int id = -1;
    if (feature != nullptr) {
        g5r_kin_name_entity(feature, document, name, id);
    } else {
        g5r_kin_name_entity(object, g5r_kin_state().mechanismsStream, name, id);
    }
    constraint->SetName(name);
    constraint->SetId(id);
    // Without an id the constraint can be neither found again nor registered.
    const bool keyed = id >= 0;
    if (keyed) {
        // The lookup is given the new constraint, so its id must already be set.
        const int registered = kinematic.FindConstraint(constraint);
        if (registered >= 0) {
            // Hands out the registered constraint in place of the new one, which is dropped
            // unread; readers thus share one object.
            out = kinematic.GetConstraint(registered);
            return;
        }
    } else {
        g5r_kin_report(object->objectId,
                       "an assembly constraint got no entity id; read but "
                       "not registered");
    }

    if (auto value = ReadLinkedParameter(object, "values")) constraint->SetValue(value);
    if (auto orientation = ReadLinkedParameter(object, "CstAttr_Orientation")) {
        constraint->SetOrientation(orientation);
    }
    if (auto reference = ReadLinkedParameter(object, "CstAttr_Reference")) {
        constraint->SetReference(reference);
    }
    ReadMode(object, *constraint);
    ReadPosition(object, *constraint);

    // Families hang on the product's feature, so a constraint without a feature gets no
    // connectors.
    if (feature != nullptr) ReadFamilies(feature, document, held, *constraint);
    if (keyed) kinematic.AddConstraint(constraint);
}
