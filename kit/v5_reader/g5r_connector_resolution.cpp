// The reader's registries and the resolution of node connectors. Records
// that point across documents (an annotation at a face of a part, a
// publication, an entity of embedded V4 data) are made before the node that
// will carry their target exists; they carry V5 identifiers instead, which
// the steps below turn into component and node ids once the tree is built
// and once each component has been read.
#include "kit/base/kit_info.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_data_set.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_node_connector.h"
#include "kit/model/kit_reading_context.h"
#include "kit/product/g5r_node_connector_ids.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"

namespace {

using Connectors = Kit_tab<Kit_SmartPtr<Kit_NodeConnector>>;

// These numbers serve two roles. ResolveConnectors compares 1 and 3 with a connector's type word,
// while the annotation and publication passes hand 3 and 5 to ConnectorsInto as categories.
// Changing a value therefore changes both the dispatch and the selection that use it.
constexpr std::int32_t kConnectorBody = 1;
constexpr std::int32_t kConnectorAnnotation = 3;
constexpr std::int32_t kConnectorPublication = 5;

// These keys also carry the state of the resolution. A connector holds a block UUID until its
// document is known, then a logical file beside its spec id, and ResolveConnector removes those
// last two once the entity is found.
const Kit_string kBlockUuid("V5_BlockUUID");
const Kit_string kSpecId("V5_SpecID");
const Kit_string kLogicalFile("V5_LogicalFileID");

// Yields a null pointer when no reading context is active, so each caller tests the result before
// using it.
Kit_SmartPtr<Kit_MainDoc> CurrentDocument()
{
    Kit_ReadingContext* context = kit_reading_context_peek();
    return context != nullptr ? context->GetMainDoc() : Kit_SmartPtr<Kit_MainDoc>();
}

// False when the key is absent or holds another type, and out is then left as the caller set it.
// The type is checked before the value is read, which is why the status of GetUuid is not looked
// at.
bool Uuid(const Kit_Info& info, const Kit_string& key, Kit_UUID& out)
{
    Kit_Val value;
    if (info.GetValue(key, value) != kitNoError || value.GetType() != Kit_Val::kUuid) return false;
    Kit_StatusValue status;
    out = value.GetUuid(status);
    return true;
}

// Same contract as Uuid: on failure out keeps its earlier value, so callers set it to 0 first
// where they go on without the key.
bool Integer(const Kit_Info& info, const Kit_string& key, std::int32_t& out)
{
    Kit_Val value;
    if (info.GetValue(key, value) != kitNoError || value.GetType() != Kit_Val::kInt) return false;
    Kit_StatusValue status;
    out = value.GetInt(status);
    return true;
}

// The passes pick connectors by the category their reader gave them (3
// selection sets, 5 publications, 2 annotation links), not by their type
// word: a selection set's connectors are of types 1 and 3 alike.
//
// The document's connectors into the component (through an instance of it
// too) of that category, all of them for 0.
Connectors ConnectorsInto(const Kit_MainDoc& document, const Kit_Component& component,
                          std::int32_t category)
{
    Connectors into;
    document.GetNodeConnectorsOfComponent(component.GetId(), into, category);
    return into;
}

// Every connector of the document of that category.
Connectors DocumentConnectors(const Kit_MainDoc& document, std::int32_t category)
{
    Connectors all;
    document.GetNodeConnectorsByValue(all, category);
    return all;
}

}  // namespace

// When the UUID is unknown, owner and file are left untouched. A found entry may still be tested
// for a null owner, as ResolveBlockUuids does.
int g5r_ReaderData::FindUuidOwner(const Kit_UUID& uuid, Kit_SmartPtr<Kit_Component>& owner,
                                  std::int16_t& file) const
{
    const auto found = uuidMap.find(uuid);
    if (found == uuidMap.end()) return kitErrorNotFound;
    owner = found->second.first;
    file = found->second.second;
    return kitNoError;
}

// Attaches the still unattached connectors whose block UUID belongs to this component. With the
// UUID mapped to component 12 and file 3, and a spec id of 45, the connector gets node id 12 and
// logical file 3, and a type 1 connector also sets the entity key (3, 45). Here type is a
// category, passed on to DocumentConnectors.
int g5r_ReaderData::ResolveV4Connectors(const Kit_SmartPtr<Kit_Component>& component,
                                        std::int32_t type)
{
    const Kit_SmartPtr<Kit_MainDoc> document = CurrentDocument();
    if (!document) return kitErrorNullPointer;
    const Connectors connectors = DocumentConnectors(*document, type);
    for (std::uint32_t i = 0; i < connectors.size(); ++i) {
        Kit_NodeConnector& connector = *connectors[i];
        const Kit_SmartPtr<Kit_Info> info = connector.info();
        // Node id 0 means not yet attached; skipping the others keeps a repeated call from
        // attaching a connector twice.
        if (connector.GetNodeId() != 0 || !info) continue;
        Kit_UUID uuid;
        // A missing UUID ends the whole pass, and connectors handled earlier in the loop keep what
        // they were given.
        if (!Uuid(*info, kBlockUuid, uuid)) return kitErrorUnspecified;
        std::int32_t specId = 0;
        // The spec id is optional here: without it the key is set with 0.
        Integer(*info, kSpecId, specId);
        const auto found = uuidMap.find(uuid);
        // Components are compared by id, not by pointer. A connector owned by another component
        // keeps node id 0, so a call for that component can still take it.
        if (found == uuidMap.end() || !component || !found->second.first ||
            found->second.first->GetId() != component->GetId())
            continue;
        const std::int16_t file = found->second.second;
        connector.SetNodeId(component->GetId());
        info->SetValue(kLogicalFile, Kit_Val(static_cast<int>(file)));
        if (connector.IsType1()) SetEntityKey(file, specId);
    }
    return kitNoError;
}

// Sets the entity keys that the connectors refer to, so that ResolveConnector can look their
// values up by file and spec id. Connectors with a known block UUID take the first route; the
// others need a spec id and a logical file already in their info, as ResolveBlockUuids leaves
// them.
int g5r_ReaderData::RegisterSpecConnectors(const Kit_SmartPtr<Kit_Component>& component,
                                           std::int32_t type)
{
    const Kit_SmartPtr<Kit_MainDoc> document = CurrentDocument();
    if (!document) return kitErrorNullPointer;
    const Connectors connectors = DocumentConnectors(*document, type);
    for (std::uint32_t i = 0; i < connectors.size(); ++i) {
        Kit_NodeConnector& connector = *connectors[i];
        const Kit_SmartPtr<Kit_Info> info = connector.info();
        if (!info) continue;
        Kit_UUID uuid;
        std::int32_t specId = 0;
        const bool hasUuid = Uuid(*info, kBlockUuid, uuid);
        const bool hasSpec = Integer(*info, kSpecId, specId);
        const auto owner = hasUuid ? uuidMap.find(uuid) : uuidMap.end();
        if (hasUuid && hasSpec && owner != uuidMap.end()) {
            // A path names the element's feature and document; without one
            // (or when it names nothing) the block's document and the
            // connector's own spec id stand.
            std::int32_t pathSpecId = 0;
            std::int32_t pathFile = 0;
            const int status = g5r_set_v5_ids(connectors[i], pathSpecId, pathFile);
            // Success with both numbers at 0 counts as naming nothing. With a block in file 2 and
            // a spec id of 40, a path giving spec id 77 in file 5 sets the key (5, 77), while a
            // path giving 0 and 0 sets (2, 40).
            const bool named = status == 0 && (pathSpecId != 0 || pathFile != 0);
            const std::int16_t file =
                named ? static_cast<std::int16_t>(pathFile) : owner->second.second;
            if (!named) pathSpecId = specId;
            if (component) connector.SetNodeId(component->GetId());
            // Without its UUID the connector is passed over by ResolveBlockUuids, so the node id
            // set above stays.
            info->RemoveValue(kBlockUuid);
            SetEntityKey(file, pathSpecId);
            continue;
        }
        std::int32_t file = 0;
        if (hasSpec && Integer(*info, kLogicalFile, file))
            SetEntityKey(static_cast<std::int16_t>(file), specId);
    }
    return kitNoError;
}

// Turns the pair of logical file and spec id into a node id, stored as the connector's sub-index.
// Both keys must be present, so this has to run after the steps that write the logical file, and a
// second call on a resolved connector returns kitErrorUnspecified because the keys are gone.
int g5r_ReaderData::ResolveConnector(const Kit_SmartPtr<Kit_Component>& component,
                                     const Kit_SmartPtr<Kit_NodeConnector>& connector)
{
    if (!connector) return kitErrorNullPointer;
    const Kit_SmartPtr<Kit_Info> info = connector->info();
    if (!info) return kitErrorNullPointer;
    std::int32_t specId = 0;
    std::int32_t file = 0;
    if (!Integer(*info, kSpecId, specId) || !Integer(*info, kLogicalFile, file))
        return kitErrorUnspecified;
    const std::intptr_t value = FindEntityValue(static_cast<std::int16_t>(file), specId);
    // No value for this pair yet: the keys stay in the info, so a later call can try again.
    if (value == 0) return kitNoError;
    const auto nodeId = static_cast<std::int32_t>(value);
    connector->SetSubIndex(nodeId);
    bool own = false;
    const Kit_SmartPtr<Kit_MainDoc> document = CurrentDocument();
    const Kit_SmartPtr<Kit_Component> target =
        document ? document->GetComponent(connector->GetNodeId()) : Kit_SmartPtr<Kit_Component>();
    // The node can be looked up in component only if the connector points at it, directly or
    // through an instance. For component 12, a connector at node id 12 qualifies, and so does one
    // at instance 20 whose first child is component 12.
    if (target && component) {
        if (target->GetId() == component->GetId()) {
            own = true;
        } else if (target->GetKind() == kitComponentInstance) {
            const Kit_SmartPtr<Kit_Component> prototype = target->GetChild(0);
            own = prototype && prototype->GetId() == component->GetId();
        }
    }
    Kit_SmartPtr<Kit_Node> node = own ? component->GetNode(nodeId) : Kit_SmartPtr<Kit_Node>();
    // The name falls back to a fixed word when the target is another component or has no such
    // node; the sub-index is set in either case.
    connector->SetName(node ? node->GetName() : Kit_string("dummy"));
    info->RemoveValue(kSpecId);
    info->RemoveValue(kLogicalFile);
    return kitNoError;
}

// Dispatches on the type word, so one category can mix both kinds. Other types are skipped without
// touching the status, a failure does not stop the loop, and the status returned is that of the
// last connector dispatched. An empty table is an error, so callers that want another answer test
// the size first.
int g5r_ReaderData::ResolveConnectors(const Kit_SmartPtr<Kit_Component>& component,
                                      const Kit_tab<Kit_SmartPtr<Kit_NodeConnector>>& connectors)
{
    if (!Kit_API::IsStarted()) return kitErrorAPINotStarted;
    if (connectors.size() == 0) return kitErrorInvalidRange;
    int status = kitNoError;
    for (std::uint32_t i = 0; i < connectors.size(); ++i) {
        if (!connectors[i]) continue;
        const std::int32_t type = connectors[i]->GetConnectorType();
        if (type == kConnectorBody)
            status = ResolveConnector(component, connectors[i]);
        else if (type == kConnectorAnnotation)
            status = g5r_resolve_entity_ids(connectors[i]);
    }
    return status;
}

// Here type is a category, and finding no connector of it is reported as kitErrorUnspecified.
int g5r_ReaderData::ResolveDocumentConnectors(const Kit_SmartPtr<Kit_Component>& component,
                                              int /*unused*/, std::int32_t type)
{
    const Kit_SmartPtr<Kit_MainDoc> document = CurrentDocument();
    if (!document) return kitErrorNullPointer;
    if (!component) return kitErrorUnspecified;
    const Connectors connectors = ConnectorsInto(*document, *component, type);
    if (connectors.size() == 0) return kitErrorUnspecified;
    return ResolveConnectors(component, connectors);
}

// Moves connectors from the component being read to the one that owns their block, replacing the
// UUID with a logical file. This gives ResolveConnector the second key it needs.
void CatiaV5Reader::ResolveBlockUuids(const Kit_SmartPtr<Kit_Component>& component)
{
    const Kit_SmartPtr<Kit_MainDoc> document = CurrentDocument();
    if (!document || !component) return;
    const Connectors connectors = ConnectorsInto(*document, *component, 0);
    for (std::uint32_t i = 0; i < connectors.size(); ++i) {
        const Kit_SmartPtr<Kit_Info> info = connectors[i] ? connectors[i]->info()
                                                          : Kit_SmartPtr<Kit_Info>();
        Kit_UUID uuid;
        if (!info || !Uuid(*info, kBlockUuid, uuid)) continue;
        Kit_SmartPtr<Kit_Component> owner;
        std::int16_t file = 0;
        // An unknown UUID stays in the info, so the connector can be picked up again once its
        // block is registered.
        if (m_data->FindUuidOwner(uuid, owner, file) != kitNoError) continue;
        info->SetValue(kLogicalFile, Kit_Val(static_cast<int>(file)));
        // An owner that is null leaves the connector at 0, the unattached state.
        connectors[i]->SetNodeId(owner ? owner->GetId() : 0);
        info->RemoveValue(kBlockUuid);
    }
}

// Category 0 takes in every connector into the component. One with none yields
// kitErrorInvalidRange from ResolveConnectors.
int CatiaV5Reader::ResolveComponentConnectors(const Kit_SmartPtr<Kit_Component>& component)
{
    const Kit_SmartPtr<Kit_MainDoc> document = CurrentDocument();
    if (!document || !component) return kitErrorNullPointer;
    return m_data->ResolveConnectors(component, ConnectorsInto(*document, *component, 0));
}

// A product goes straight to its connectors, whatever data sets it has. A part is first checked
// for an FDT data set: without one there is nothing to resolve and the call succeeds, but with
// one, having no connectors is an error.
int CatiaV5Reader::ResolveAnnotationConnectors(const Kit_SmartPtr<Kit_Component>& component,
                                               const Kit_string& /*asmIdCounter*/)
{
    if (m_data->isProduct != 0)
        return m_data->ResolveDocumentConnectors(component, 0, kConnectorAnnotation);
    const Kit_SmartPtr<Kit_MainDoc> document = CurrentDocument();
    if (!component || !document) return kitErrorNullPointer;
    const Kit_SmartPtr<Kit_GlobalDataSet> global = component->GetGlobalDataSet();
    if (!global || !global->GetFdtDataSet()) return kitNoError;
    const Connectors into = ConnectorsInto(*document, *component, kConnectorAnnotation);
    if (into.size() == 0) return kitErrorUnspecified;
    // Our annotations keep no connectors of their own: those into the
    // component are resolved once, for the whole set.
    return m_data->ResolveConnectors(component, into);
}

// Follows the same two routes as ResolveAnnotationConnectors, except that a part without a global
// data set is an error here; only a missing publication data set counts as nothing to do.
int CatiaV5Reader::ResolvePublicationConnectors(const Kit_SmartPtr<Kit_Component>& component,
                                                const Kit_string& /*asmIdCounter*/)
{
    if (m_data->isProduct != 0)
        return m_data->ResolveDocumentConnectors(component, 0, kConnectorPublication);
    const Kit_SmartPtr<Kit_MainDoc> document = CurrentDocument();
    if (!component || !document) return kitErrorNullPointer;
    const Kit_SmartPtr<Kit_GlobalDataSet> global = component->GetGlobalDataSet();
    if (!global) return kitErrorNullPointer;
    if (!global->GetPublicationDataSet()) return kitNoError;
    const Connectors into = ConnectorsInto(*document, *component, kConnectorPublication);
    if (into.size() == 0) return kitErrorUnspecified;
    return m_data->ResolveConnectors(component, into);
}
