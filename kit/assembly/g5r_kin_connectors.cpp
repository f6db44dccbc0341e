#include "kit/assembly/g5r_kin_connectors.h"

#include <string>

#include "kit/assembly/g5r_kin_access.h"
#include "kit/assembly/g5r_kin_links.h"
#include "kit/assembly/g5r_kin_parts.h"
#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/model/kit_kinematic.h"
#include "kit/product/g5r_node_connector_ids.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// The product instance that owns a connector object, climbing its owners;
// null when the climb comes back on itself (reported), else the object
// reached, which need not be an instance.
const g5r_SpecObject* OwningInstance(const g5r_SpecObject* object, bool& looped)
{
    looped = false;
    const g5r_SpecObject* reached = g5r_climb_to_product(object);
    if (reached == nullptr || reached->ownerIds.empty() ||
        g5r_classify_product_spec(reached) == g5r_kProductKindProduct) {
        return reached;
    }
    // The climb stopped with an owner still to go to: the owners loop.
    if (g5r_spec_object_at(g5r_find_constraint_owner(reached)) != nullptr) {
        g5r_kin_report(object->objectId,
                       "the owners of the connector come back on themselves at object " +
                           std::to_string(reached->objectId));
        looped = true;
        return nullptr;
    }
    return reached;
}

bool IsEmpty(const Kit_string& text) { return text.len() == 0; }

// The publication path of a connector in hand, from the "_PubConnectors"
// entry of its instance that the object's id list numbers.
void SetPublicationPath(const g5r_SpecObject& object, const Kit_SmartPtr<Kit_Connector>& connector)
{
    if (object.ownerIds.size() <= 1) return;
    const Kit_SmartPtr<Kit_ConnectorPart> part = connector->GetPart();
    if (!part) return;
    int instanceId = -1;
    const Kit_string field = g5r_kin_key_object_id(part);
    if (IsEmpty(field) || field.ToInt(instanceId) != 0) return;
    const g5r_SpecObject* instance = g5r_spec_object_at(instanceId);
    const std::int64_t index =
        static_cast<std::int64_t>(object.ownerIds[object.ownerIds.size() - 2]) - 1;
    g5r_SpecAttribute* publications = nullptr;
    if (instance == nullptr ||
        g5r_spec_find_attribute(instance, "_PubConnectors", publications) != 1 ||
        publications == nullptr || index < 0 || index >= publications->ValueCount()) {
        return;
    }
    const g5r_SpecValue* entry =
        g5r_spec_attribute_get_entry(publications, static_cast<int>(index));
    if (entry == nullptr || entry->kind != g5r_kValueObjectLink || entry->object == nullptr) return;
    const g5r_SpecObject* publication = entry->object;
    const std::string name = publication->lateTypeName ? publication->lateTypeName->text : "";
    Kit_string path = part->GetInstanceName();
    if (path.IsNull()) path = Kit_string("");
    path.append(Kit_string("!"));
    path.append(Kit_string(name.c_str()));
    connector->SetPublicationPath(path);
}

// Puts the connector in the constraint slots whose placeholder waits for
// its publication path.
void ReplacePlaceholders(const Kit_SmartPtr<Kit_Kinematic>& kinematic,
                         const Kit_SmartPtr<Kit_Connector>& connector)
{
    const Kit_string path = connector->GetPublicationPath();
    // A connector without a path waits for nothing; nor may it take the
    // place of unattached connectors that have none either.
    if (IsEmpty(path)) return;
    for (int c = 0; c < kinematic->GetNumConstraints(); ++c) {
        const Kit_SmartPtr<Kit_KinConstraint> constraint = kinematic->GetConstraint(c);
        if (!constraint) continue;
        for (int i = 0; i < constraint->GetNumConnectors(); ++i) {
            const Kit_SmartPtr<Kit_Connector> slot = constraint->GetConnector(i);
            if (slot && !slot->GetPart() && slot->GetPublicationPath().compare(path) == 0) {
                constraint->SetConnector(i, connector);
            }
        }
    }
}

}  // namespace

void g5r_asm_read_connector(int& status, const g5r_SpecObject* object,
                            const Kit_SmartPtr<Kit_Kinematic>& kinematic,
                            std::int32_t documentNumber, Kit_SmartPtr<Kit_Connector>& connector)
{
    connector.Clear();
    status = -1;
    if (object == nullptr || !kinematic) return;
    connector = Kit_Connector::Create();
    Kit_string name;
    int id = -1;
    g5r_kin_name_entity(object, documentNumber, name, id);
    connector->SetId(id);
    connector->SetName(name);
    g5r_spec_select_reader(documentNumber, 0);

    bool looped = false;
    const g5r_SpecObject* instance = OwningInstance(object, looped);
    Kit_SmartPtr<Kit_ConnectorPart> part;
    if (instance != nullptr && !instance->ownerIds.empty()) {
        g5r_asm_read_instance(status, instance, kinematic, documentNumber, part);
    }
    if (!part) {
        // Unattached: the caller attaches it nowhere.
        status = -1;
        if (!looped) {
            g5r_kin_report(object->objectId, "the connector's product instance cannot be reached");
        }
        return;
    }
    status = 0;
    const int held = part->FindConnector(connector);
    if (held >= 0) {
        if (Kit_SmartPtr<Kit_Connector> known = part->GetConnector(held)) {
            connector = known;
            return;
        }
    }
    connector->SetPart(part);

    if (const g5r_SpecValue* techno = g5r_kin_value0(object, "_TechnoLinkAttr", g5r_kValueString)) {
        connector->SetElementName(
            g5r_parse_connector_path(Kit_string(techno->string->wide.c_str())));
    }
    g5r_SpecAttribute* shape = nullptr;
    if (g5r_spec_find_attribute(object, "_ShapeConnector", shape) == 1 && shape != nullptr) {
        const g5r_SpecValue* value = g5r_spec_attribute_get_entry(shape, 0);
        if (value != nullptr && value->kind == g5r_kValueObjectNumber) {
            connector->SetShapeId(value->integer);
        } else if (value != nullptr && value->kind == g5r_kValueReference && value->reference) {
            connector->SetShapeId(value->reference->objectNumber);
        }
        g5r_kin_check_part_connector(connector, instance->objectId);
    }
    if (const g5r_SpecValue* synchro = g5r_kin_value0(object, "_geosynchrots", g5r_kValueInteger)) {
        connector->SetGeoSynchro(synchro->integer);
    }
    if (IsEmpty(connector->GetElementName()) && connector->GetShapeId() == -1) {
        // Points at nothing of its own: a publication of its instance.
        Kit_SmartPtr<Kit_Connector> self = connector;
        int published = 0;
        g5r_asm_read_publications(published, object, kinematic, 0, self, Kit_string(""));
    }
    part->AddConnector(connector);
}

void g5r_asm_read_publications(int& status, const g5r_SpecObject* object,
                               const Kit_SmartPtr<Kit_Kinematic>& kinematic, int familyPosition,
                               Kit_SmartPtr<Kit_Connector>& connector,
                               const Kit_string& publicationPath)
{
    status = -1;
    if (!kinematic) return;
    if (object != nullptr) {
        if (!connector) return;
        status = 0;
        SetPublicationPath(*object, connector);
        ReplacePlaceholders(kinematic, connector);
        if (!object->references.empty()) {
            connector->SetConnectorType(g5r_kConnectorFirstLink);
            connector->SetShapeId(object->references.front().objectNumber);
            connector->SetGeoSynchro(g5r_spec_link_document(object, 0));
        }
        return;
    }

    connector.Clear();
    const Kit_string path = publicationPath.IsNull() ? Kit_string("") : publicationPath;
    const int bang = path.find(u'!');
    const Kit_string instanceName = bang >= 0 ? path.left_excl(bang) : path;
    const Kit_SmartPtr<Kit_ConnectorPart> part = kinematic->FindPartByInstanceName(instanceName);
    if (part) {
        for (int i = 0; i < part->GetNumConnectors(); ++i) {
            const Kit_SmartPtr<Kit_Connector> held = part->GetConnector(i);
            if (held && held->GetPublicationPath().compare(path) == 0) {
                connector = held;
                status = 0;
                return;
            }
        }
        return;
    }
    // Not read yet: a placeholder that the connector's reading replaces.
    connector = Kit_Connector::Create();
    connector->SetId(familyPosition);
    connector->SetPublicationPath(path);
    status = 0;
}
