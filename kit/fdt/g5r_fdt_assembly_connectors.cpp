// Assembly connectors of annotations: what a product's annotations point at
// through connector objects owned by product instances, and the parts those
// instances stand for.
#include "kit/fdt/g5r_fdt_assembly_connectors.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/fdt/g5r_connector_list.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_read_options.h"
#include "kit/product/g5r_assembly_connector_resolution.h"
#include "kit/product/g5r_node_connector_ids.h"
#include "kit/product/g5r_product_structure.h"
#include "kit/product/g5r_spec_access.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_cst_infos.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_file_kind.h"

namespace {

// TTRS trees are a few levels deep; a damaged tree stops here.
constexpr int kMaxTtrsDepth = 32;
// Nor may a damaged tree whose TTRS name one another many times over be
// walked once per path: a search enters this many TTRS at most.
constexpr int kMaxTtrsVisits = 10000;
// An owner chain from a connector to its instance is short; a cycle of
// owners stops here.
constexpr int kMaxOwnerSteps = 64;
// Nor may the product walk or the component ids grow without bound.
constexpr int kMaxProductDepth = 64;
constexpr std::size_t kMaxComponentIds = 1000000;

// Null gives false, so callers may pass a link target without testing it first.
bool IsTtrs(const g5r_SpecObject* object)
{
    const char* early = nullptr;
    return object != nullptr && g5r_spec_object_get_early_type_name(object, early) == 1 &&
           early != nullptr && std::string_view(early) == "CATMmrTTRS";
}

// A value whose string is missing also gives null, so callers can follow value->string without
// another test.
const g5r_SpecValue* StringValue(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecValue* value = g5r_fdt_value(object, name, 0, g5r_kValueString);
    return value != nullptr && value->string ? value : nullptr;
}

Kit_string WideOf(const std::u16string& text) { return Kit_string(text.c_str()); }

// The id of the key (object id, document) in the table of document keys;
// -1 without the table.
int KeyId(std::int32_t objectId, std::int32_t document)
{
    Kit_string key;
    g5r_fdt_make_key(key, objectId, document);
    return g5r_fdt_document_name_index(key);
}

// The owner is taken from the object's last reference id; null when there is no such id or it
// names no object, which ends the climb in g5r_fdt_build_connector.
g5r_SpecObject* OwnerOf(const g5r_SpecObject* object)
{
    std::int32_t id = -1;
    if (object == nullptr || object->GetLastRefId(id) != 0) return nullptr;
    g5r_SpecObject* owner = nullptr;
    return g5r_spec_get_object(owner, id) == 1 ? owner : nullptr;
}

// A product instance: a product of the product model (or the root of a
// part used as a product), or an object the product lists among its
// components.
bool IsProductInstance(const g5r_SpecObject* object)
{
    if (object == nullptr) return false;
    std::string catalogue;
    std::int32_t type = -1;
    if (g5r_spec_object_get_type(object, catalogue, type) == 0 && type == 2) {
        // The suffix is compared with its case: a catalogue "Bolt.CATPart" qualifies,
        // "Bolt.catpart" does not.
        const std::size_t dot = catalogue.rfind('.');
        if (catalogue == "ProductModel.feat" ||
            (dot != std::string::npos && catalogue.substr(dot) == ".CATPart"))
            return true;
    }
    // This list is filled by g5r_fdt_read_component_ids and includes the root. Before that has run
    // it is empty, and the catalogue test above decides alone.
    const std::vector<std::int32_t>& ids = g5r_fdt_globals().componentIds;
    return std::find(ids.begin(), ids.end(), object->objectId) != ids.end();
}

// The annotations of the current document's first set, found in its
// container of role 4; false when there is none.
bool DocumentAnnotations(std::vector<g5r_SpecObject*>& out)
{
    out.clear();
    // Selecting the role 4 reader is meant for this search alone; the scope brings the caller's
    // reader back on every return.
    const g5r_FdtDocumentScope scope;
    const std::int32_t stream = g5r_spec_get_document_stream(4);
    if (stream < 0 || g5r_spec_select_reader(stream, 0) != 0) return false;
    g5r_SpecObject* set = nullptr;
    std::int32_t index = -1;
    if (g5r_spec_find_object_by_type_name(set, "CATTPSSet", index) != 1 || set == nullptr)
        return false;
    return g5r_spec_get_link_ids(set, "SetBloc", out) == 0 && !out.empty();
}

// Declared ahead because TtrsConnectors and ComponentConnectors call each other, one step per
// level of the tree.
Kit_StatusValue TtrsConnectors(const g5r_SpecObject* ttrs, g5r_FdtConnectors& out,
                               g5r_FdtConnectorMode mode, int depth, int& visits);

// visits: the TTRS entered so far in this search; past the budget the
// search fails as a broken chain does.
Kit_StatusValue ComponentConnectors(const g5r_SpecObject* ttrs, g5r_FdtConnectors& out,
                                    g5r_FdtConnectorMode mode, int depth, int& visits)
{
    if (!IsTtrs(ttrs)) return -1;
    for (const g5r_SpecObject* component : g5r_fdt_links(ttrs, "Components")) {
        // Each component collects into its own table, so a failing one adds nothing itself.
        // Connectors of the components before it are already in out when -1 is returned.
        g5r_FdtConnectors found;
        if (TtrsConnectors(component, found, mode, depth + 1, visits) != 0) return -1;
        for (const auto& connector : found) out.push_back(connector);
    }
    return 0;
}

Kit_StatusValue TtrsConnectors(const g5r_SpecObject* ttrs, g5r_FdtConnectors& out,
                               g5r_FdtConnectorMode mode, int depth, int& visits)
{
    // depth is passed by value and measures one path, while visits is a reference shared by all
    // branches. The increment stands last, so only a real TTRS within the depth limit uses up
    // budget; the 10000th is still entered, the next fails.
    if (!IsTtrs(ttrs) || depth > kMaxTtrsDepth || ++visits > kMaxTtrsVisits) return -1;
    // A TTRS without components is a leaf and is followed to its connectors; any other gets the
    // connectors of its components, in their order.
    const Kit_StatusValue status = g5r_fdt_links(ttrs, "Components").empty()
                                       ? g5r_fdt_ttrs_leaf_connectors(ttrs, out, mode)
                                       : ComponentConnectors(ttrs, out, mode, depth, visits);
    return status == 0 ? 0 : -1;
}

}  // namespace

// Null until g5r_fdt_read_part_sets has made the list, so callers test it first.
g5r_ConnectorList* g5r_fdt_connector_list() { return g5r_fdt_globals().connectorList; }

// Collects the products that have components, takes as root the first one no product lists, and
// writes the ids in walking order. The order matters: g5r_fdt_build_connector_part turns a
// position in this list into a file index, and FillParts counts product components the same way.
Kit_StatusValue g5r_fdt_read_component_ids()
{
    const std::int32_t count = g5r_spec_get_object_count();
    std::set<std::int32_t> listed;
    std::vector<const g5r_SpecObject*> products;
    for (std::int32_t id = 0; id <= count; ++id) {
        const g5r_SpecObject* object = g5r_product_object(id);
        const std::vector<g5r_SpecObject*> components = g5r_fdt_links(object, "_Component");
        if (components.empty()) continue;
        products.push_back(object);
        for (const g5r_SpecObject* component : components) listed.insert(component->objectId);
    }
    const g5r_SpecObject* root = nullptr;
    // When every product is listed by some product, as in a closed cycle, there is no root and the
    // ids stay as they were.
    for (const g5r_SpecObject* product : products)
        if (listed.count(product->objectId) == 0) {
            root = product;
            break;
        }
    if (root == nullptr) return -1;
    std::vector<std::int32_t>& ids = g5r_fdt_globals().componentIds;
    ids.assign(1, root->objectId);
    // Depth first, each component before its own; the path guard cuts a
    // product that lists itself.
    std::vector<std::int32_t> path;
    // A lambda cannot name itself, so it gets itself as the first argument for the recursion.
    // Example: root A lists B and C, and B lists D; the ids become A, B, D, C at positions 0 to 3.
    // A product used in two places is listed and walked twice, since path holds only the
    // ancestors.
    const auto walk = [&](const auto& self, const g5r_SpecObject* object, int depth) -> void {
        if (depth > kMaxProductDepth) return;
        path.push_back(object->objectId);
        for (const g5r_SpecObject* component : g5r_fdt_links(object, "_Component")) {
            // Leaves the loop rather than the function, so that the pop_back below still balances
            // the push.
            if (ids.size() >= kMaxComponentIds) break;
            // The id is added before the path test: a product that lists itself appears once more
            // but is not entered again.
            ids.push_back(component->objectId);
            if (std::find(path.begin(), path.end(), component->objectId) == path.end())
                self(self, component, depth + 1);
        }
        path.pop_back();
    };
    walk(walk, root, 0);
    g5r_fdt_globals().haveComponentIds = true;
    return 0;
}

// Reads one document's share of the connectors: fixes the file index offset and the component ids,
// makes the shared list if needed, then builds the connectors of each annotation and adds them to
// the list. 0 is also the answer for a document without annotations.
Kit_StatusValue g5r_fdt_read_part_sets(const std::int32_t* count)
{
    int activated = 1;
    if (count == nullptr || !g5r_fdt_has_tps_set(activated)) return -1;
    g5r_FdtGlobals& globals = g5r_fdt_globals();
    const std::int32_t n = *count;
    // With a list already in place, a count of 0 returns before the offset or the ids are touched.
    if (n == 0 && globals.connectorList != nullptr) return 0;
    // Set before any part is built, because g5r_fdt_build_connector_part adds it to the part's
    // position among the component ids.
    globals.fileIndex = n;
    const g5r_FdtDocumentScope scope;
    if (g5r_spec_has_main_reader(2) == 0) return -1;
    // Has to come before the connectors are built: both the search for the owning instance and the
    // file indices use these ids.
    g5r_fdt_read_component_ids();
    scope.Restore();
    // The list is made once and then grows over later calls. Making it also clears contextRead, so
    // g5r_fdt_product_context with flag 0 reads the product again for the new list.
    if (n >= 0 && globals.connectorList == nullptr) {
        globals.connectorList = new g5r_ConnectorList;
        globals.connectorList->release_all();
        if (globals.documentNames == nullptr) globals.documentNames = new std::vector<Kit_string>;
        globals.contextRead = false;
    }
    std::vector<g5r_SpecObject*> annotations;
    if (!DocumentAnnotations(annotations)) return 0;
    for (const g5r_SpecObject* annotation : annotations) {
        if (annotation == nullptr) continue;
        g5r_FdtConnectors found;
        g5r_fdt_annotation_connectors(annotation, found, g5r_FdtConnectorMode::Build);
        // With no list (a negative first count) the connectors are dropped.
        if (globals.connectorList != nullptr)
            for (const auto& connector : found) globals.connectorList->add(connector);
    }
    return 0;
}

Kit_StatusValue g5r_fdt_read_part_sets_status(const std::int32_t* count)
{
    if (count == nullptr || *count <= 0) return -1;
    return g5r_fdt_read_part_sets(count);
}

// Joins the connectors of the annotation's TTRS in link order. The first TTRS that fails ends the
// search with -1, and what the earlier ones gave stays in out.
Kit_StatusValue g5r_fdt_annotation_connectors(const g5r_SpecObject* annotation,
                                              g5r_FdtConnectors& out, g5r_FdtConnectorMode mode)
{
    const g5r_FdtDocumentScope scope;
    std::vector<g5r_SpecObject*> ttrs;
    if (g5r_spec_get_link_ids(annotation, "TTRSBloc", ttrs) != 0) return -1;
    for (const g5r_SpecObject* one : ttrs) {
        g5r_FdtConnectors found;
        if (g5r_fdt_ttrs_connectors(one, found, mode) == -1) return -1;
        for (const auto& connector : found) out.push_back(connector);
    }
    return 0;
}

Kit_StatusValue g5r_fdt_find_annotation_connectors(const g5r_SpecObject* annotation,
                                                   g5r_FdtConnectors& out)
{
    return g5r_fdt_annotation_connectors(annotation, out, g5r_FdtConnectorMode::Lookup);
}

Kit_StatusValue g5r_fdt_ttrs_connectors(const g5r_SpecObject* ttrs, g5r_FdtConnectors& out,
                                        g5r_FdtConnectorMode mode)
{
    int visits = 0;
    return TtrsConnectors(ttrs, out, mode, 0, visits);
}

// Starts one level below the given TTRS, which is itself not counted as a visit. Without
// components the result is 0 and nothing is added, where g5r_fdt_ttrs_connectors would read it as
// a leaf.
Kit_StatusValue g5r_fdt_ttrs_component_connectors(const g5r_SpecObject* ttrs,
                                                  g5r_FdtConnectors& out,
                                                  g5r_FdtConnectorMode mode)
{
    int visits = 0;
    return ComponentConnectors(ttrs, out, mode, 0, visits);
}

Kit_StatusValue g5r_fdt_ttrs_leaf_connectors(const g5r_SpecObject* ttrs, g5r_FdtConnectors& out,
                                             g5r_FdtConnectorMode mode)
{
    const g5r_FdtDocumentScope scope;
    if (!IsTtrs(ttrs)) return 0;
    if (ttrs->references.empty()) return 0;
    int status = -1;
    const g5r_SpecObject* target = g5r_spec_get_linked_object_at(ttrs, 0, false, status);
    // Asked for after the link has been followed, so that the connector keys carry the document
    // that is current then; the scope above restores the caller's.
    const std::int32_t document = g5r_spec_get_current_document();
    // A null target with status 0 means there is simply nothing to add; any other status is a
    // failure.
    if (target == nullptr) return status != 0 ? -1 : 0;
    const std::vector<g5r_SpecObject*> families = g5r_fdt_links(target, "_ToConnectorsFamily");
    if (families.empty()) return -1;
    for (const g5r_SpecObject* family : families) {
        for (const g5r_SpecObject* object : g5r_fdt_links(family, "_ToConnectors")) {
            Kit_SmartPtr<Kit_Connector> connector;
            // Build makes the connector from its object. Lookup goes through the key's id to the
            // shared list: a key missing from the table fails the whole leaf, whereas a known id
            // without a listed connector is skipped.
            if (mode == g5r_FdtConnectorMode::Build) {
                g5r_fdt_build_connector(object, document, connector);
            } else {
                const int id = KeyId(object->objectId, document);
                if (id == -1) return -1;
                g5r_FdtEngine::find_connector(id, connector);
            }
            if (connector) out.push_back(connector);
        }
    }
    return 0;
}

// Makes a connector with id and name, climbs the owners to the product instance, and attaches the
// connector to that instance's part with its element name, shape and synchro values.
Kit_StatusValue g5r_fdt_build_connector(const g5r_SpecObject* object, std::int32_t document,
                                        Kit_SmartPtr<Kit_Connector>& out)
{
    out.Clear();
    if (object == nullptr) return 0;
    Kit_SmartPtr<Kit_Connector> connector = Kit_Connector::Create();
    connector->SetId(KeyId(object->objectId, document));
    connector->SetName(WideOf(g5r_spec_get_alias_text(object)));
    // Handed out already here: when no part is found below, the caller still gets a connector with
    // its id and name, and the answer is 0.
    out = connector;
    const g5r_FdtDocumentScope scope;
    g5r_spec_select_reader(document, 0);
    const g5r_SpecObject* instance = object;
    // The climb starts with the object itself and stops at the first product instance. If the
    // owners run out or the step limit is reached, the last object arrived at is used.
    for (int step = 0; step < kMaxOwnerSteps && !IsProductInstance(instance); ++step) {
        const g5r_SpecObject* owner = OwnerOf(instance);
        if (owner == nullptr) break;
        instance = owner;
    }
    Kit_SmartPtr<Kit_ConnectorPart> part;
    // An instance without owners gets no part, so the connector stays unattached.
    if (!instance->ownerIds.empty()) g5r_fdt_build_connector_part(instance, document, part);
    if (!part) return 0;
    // The part may come from the shared list and already hold this connector; the held one is
    // returned and the new one dropped.
    const int held = part->FindConnector(connector);
    if (held >= 0) {
        out = part->GetConnector(held);
        return 0;
    }
    connector->SetPart(part);
    if (const g5r_SpecValue* techno = StringValue(object, "_TechnoLinkAttr"))
        connector->SetElementName(g5r_parse_connector_path(WideOf(techno->string->wide)));
    // The shape is stored either as a plain integer or as a reference, whose object number then
    // serves as the id; the integer form is tried first.
    if (const g5r_SpecValue* shape = g5r_fdt_value(object, "_ShapeConnector", 0, g5r_kValueInteger))
        connector->SetShapeId(shape->integer);
    else if (const g5r_SpecValue* external =
                 g5r_fdt_value(object, "_ShapeConnector", 0, g5r_kValueReference);
             external != nullptr && external->reference)
        connector->SetShapeId(external->reference->objectNumber);
    if (const g5r_SpecValue* synchro =
            g5r_fdt_value(object, "_geosynchrots", 0, g5r_kValueInteger))
        connector->SetGeoSynchro(synchro->integer);
    part->AddConnector(connector);
    return 0;
}

// Returns the listed part with the instance's file index when there is one, and otherwise a new
// part, which also joins the list. Connectors of one instance thus meet on a single part.
Kit_StatusValue g5r_fdt_build_connector_part(const g5r_SpecObject* instance,
                                             std::int32_t document,
                                             Kit_SmartPtr<Kit_ConnectorPart>& out)
{
    out.Clear();
    if (instance == nullptr) return 0;
    const g5r_FdtGlobals& globals = g5r_fdt_globals();
    Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    const Kit_string alias = WideOf(g5r_spec_get_alias_text(instance));
    part->SetId(KeyId(instance->objectId, document));
    if (globals.haveComponentIds) {
        const auto& ids = globals.componentIds;
        const auto found = std::find(ids.begin(), ids.end(), instance->objectId);
        // With ids A, B, D, C and an offset of 10, instance D at position 2 gets file index 12. An
        // id that occurs more than once takes its first position.
        const int position = found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
        part->SetFileIndex(position + globals.fileIndex);
    }
    part->SetName(alias);
    const g5r_SpecValue* instanceName = StringValue(instance, "_InstanceName");
    // The alias stands in for a missing instance name.
    if (instanceName == nullptr) part->SetInstanceName(alias);
    g5r_ConnectorList* list = globals.connectorList;
    const Kit_SmartPtr<Kit_ConnectorPart> listed =
        list != nullptr ? list->find_part_by_file_index(part->GetFileIndex()) : nullptr;
    // A part already listed keeps its placement and file name; only a stored instance name is
    // written to it again.
    if (listed) {
        if (instanceName != nullptr) listed->SetInstanceName(WideOf(instanceName->string->wide));
        out = listed;
        return 0;
    }
    // The list and this function hold the same object, so the name, placement and file set below
    // show in the list too.
    if (list != nullptr) list->add_part(part);
    if (instanceName != nullptr) part->SetInstanceName(WideOf(instanceName->string->wide));
    Kit_transfo position;
    if (g5r_product_read_placement(instance, position) == 1) part->SetPosition(position);
    if (!instance->references.empty()) {
        Kit_UUID uuid;
        std::string file = g5r_docref_get_name(instance->references.front().documentReference, uuid);
        // 8 is the length of ".catpart"; a shorter name gives an empty extension and fails the
        // comparison.
        std::string extension = file.size() >= 8 ? file.substr(file.size() - 8) : std::string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // When the reference leads to a part file and the instance has more than one owner, the
        // file name is taken through the first owner id instead.
        if (extension == ".catpart" && instance->ownerIds.size() > 1)
            file = g5r_docref_get_name(instance->ownerIds.front(), uuid);
        part->SetFileName(Kit_string(file.c_str()));
    }
    out = part;
    return 0;
}

// Stores in each annotation's entry the ids of its connectors. The search is by lookup, so
// g5r_fdt_read_part_sets must have filled the list before.
Kit_StatusValue g5r_FdtEngine::assign_connector_ids()
{
    std::vector<g5r_SpecObject*> annotations;
    if (!DocumentAnnotations(annotations)) return 0;
    for (const g5r_SpecObject* annotation : annotations) {
        if (annotation == nullptr) continue;
        g5r_FdtConnectors found;
        g5r_fdt_find_annotation_connectors(annotation, found);
        int index = -1;
        if (found.size() == 0 || find_entry_by_id(annotation->objectId, index) != 0) continue;
        Kit_tab<std::int32_t>& ids = entries[static_cast<std::size_t>(index)].linkedIds;
        // The ids are replaced rather than appended to, so a second run does not double them.
        ids = Kit_tab<std::int32_t>();
        for (const auto& connector : found) ids.push_back(connector->GetId());
    }
    return 0;
}

// Turns the entry's stored ids back into listed connectors. -1 means no entry or no linked ids; an
// empty list gives 0 with nothing added, and an id not found is passed over.
Kit_StatusValue g5r_FdtEngine::entity_connectors(int index, g5r_FdtConnectors& out) const
{
    g5r_FdtSetEntry entry;
    if (get_entry(index, entry) != 0 || entry.linkedIds.size() == 0) return -1;
    const g5r_ConnectorList* list = g5r_fdt_connector_list();
    if (list == nullptr || list->size() == 0) return 0;
    for (const std::int32_t id : entry.linkedIds) {
        Kit_SmartPtr<Kit_Connector> connector;
        if (find_connector(id, connector) == 0) out.push_back(connector);
    }
    return 0;
}

Kit_StatusValue g5r_FdtEngine::add_connectors_to_set(
    const Kit_SmartPtr<Kit_FdtAnnotationSet>& annotationSet)
{
    if (!annotationSet) return -1003;
    const g5r_ConnectorList* list = g5r_fdt_connector_list();
    if (list == nullptr || list->size() == 0) return 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        g5r_FdtConnectors connectors;
        // The status can be ignored: an entry without links leaves the table empty and the loop
        // below does nothing.
        entity_connectors(static_cast<int>(i), connectors);
        for (const auto& connector : connectors) {
            Kit_SmartPtr<Kit_Connector> clone;
            // The set receives a clone with a use of its own, not the listed connector. A
            // connector linked from two entries is cloned twice.
            connector.CloneFrom(clone);
            if (!clone) continue;
            clone->AddUse();
            annotationSet->AddConnector(clone);
        }
    }
    return 0;
}

namespace {

// -1 when the table of document names or the list is missing, or the id is
// not one of the table's.
bool IdUsable(int id)
{
    // Connector and part ids are positions in the table of document names. The sign is tested
    // before the cast, as -1 would become a huge index.
    const std::vector<Kit_string>* names = g5r_fdt_globals().documentNames;
    return names != nullptr && g5r_fdt_connector_list() != nullptr && id >= 0 &&
           static_cast<std::size_t>(id) < names->size();
}

}  // namespace

Kit_StatusValue g5r_FdtEngine::find_connector(int id, Kit_SmartPtr<Kit_Connector>& out)
{
    out.Clear();
    if (!IdUsable(id)) return -1;
    const g5r_ConnectorList* list = g5r_fdt_connector_list();
    // at(i) needs no null test, since the list takes in no null pointers.
    for (int i = 0; i < list->size(); ++i)
        if (list->at(i)->GetId() == id) {
            out = list->at(i);
            return 0;
        }
    return -1;
}

Kit_StatusValue g5r_FdtEngine::find_connector_part(int id, Kit_SmartPtr<Kit_ConnectorPart>& out)
{
    out.Clear();
    if (!IdUsable(id)) return -1;
    const g5r_ConnectorList* list = g5r_fdt_connector_list();
    for (int i = 0; i < list->part_count(); ++i)
        if (list->get_part(i)->GetId() == id) {
            out = list->get_part(i);
            return 0;
        }
    return -1;
}

// Gathers the connectors of each listed part whose file is the given one. Several instances of one
// file are separate parts, so all of them contribute.
g5r_FdtConnectors g5r_fdt_connectors_of_document(const Kit_string& path)
{
    g5r_FdtConnectors out;
    const g5r_ConnectorList* list = g5r_fdt_connector_list();
    if (list == nullptr) return out;
    // Both paths are brought to forward slashes, so C:\a\b.CATPart equals C:/a/b.CATPart. Letter
    // case still counts.
    const auto slashes = [](const Kit_string& text) {
        std::u16string s(text.w_str());
        std::replace(s.begin(), s.end(), u'\\', u'/');
        return s;
    };
    const std::u16string wanted = slashes(path);
    for (int i = 0; i < list->part_count(); ++i) {
        const Kit_SmartPtr<Kit_ConnectorPart> part = list->get_part(i);
        if (slashes(part->GetFileName()) != wanted) continue;
        for (const auto& connector : part->GetConnectors()) out.push_back(connector);
    }
    return out;
}

// Resolves the geometry of the connectors that point into the current document. It needs the
// Corresp table loaded (-1 otherwise) and the shared list filled, as the connectors are found by
// the document's path.
Kit_StatusValue g5r_fdt_product_paths()
{
    if (g5r_corresp_is_loaded() == 0) return -1;
    const std::string path =
        g5r_doc_get_drive() + g5r_doc_get_directory() + g5r_doc_get_file_name();
    const g5r_FdtConnectors connectors = g5r_fdt_connectors_of_document(Kit_string(path.c_str()));
    // Every part of a product comes here: one no annotation points into
    // is left as it is.
    if (connectors.size() == 0) return 0;
    // Cells named by their Corresp numbers meanwhile; the option and the
    // spec reader current before come back on every way out (the part's
    // reading goes on with them).
    struct CorrespNumbers {
        Kit_ReadOptions* options = *Kit_ReadOptions::Current();
        // Members are initialised in this order and before the constructor's body, so kept holds
        // the old value when the body writes 1.
        std::uint8_t kept = options != nullptr ? options->correspIdentifier : 0;
        CorrespNumbers()
        {
            if (options != nullptr) options->correspIdentifier = 1;
        }
        ~CorrespNumbers()
        {
            if (options != nullptr) options->correspIdentifier = kept;
        }
        // Not copyable, because the destructor of a copy would put the option back while it is
        // still needed.
        CorrespNumbers(const CorrespNumbers&) = delete;
        CorrespNumbers& operator=(const CorrespNumbers&) = delete;
    } const numbers;
    // Declared after numbers and so destroyed first: the reader is restored before the option.
    const g5r_FdtDocumentScope scope;
    g5r_spec_select_stream5_reader();
    g5r_resolve_reference_geometry(connectors);
    return 0;
}

// Carries names, files and placements from the product tree into the listed parts. Flag 1 reads
// each time, flag 0 only while contextRead is unset, and any other flag does nothing and gives 0.
Kit_StatusValue g5r_fdt_product_context(const Kit_SmartPtr<Kit_DocElement>& element, int flag)
{
    g5r_FdtGlobals& globals = g5r_fdt_globals();
    if (globals.connectorList == nullptr || !element) return 0;
    if (flag != 1 && !(flag == 0 && !globals.contextRead)) return 0;
    const Kit_SmartPtr<Kit_Info> info = element->GetInfo();
    Kit_Val value;
    Kit_StatusValue status = 0;
    int fileType = -1;
    if (info && info->GetValue(Kit_string("FileType"), value) == 0 &&
        value.GetType() == Kit_Val::kInt)
        fileType = value.GetInt(status);
    const Kit_SmartPtr<Kit_Component> component = Kit_SmartPtr<Kit_Component>::CheckedCast(element);
    // The file name decides the type only when the info gave none.
    if (fileType < 0 && component)
        fileType = g5r_file_type_from_name(component->GetFullPathName().Utf8());
    if (fileType != 1 || !component) return -1;
    // Only the root component will do, because the numbering below has to start at the top of the
    // tree.
    if (!info || info->GetValue(Kit_string("V5IsRoot"), value) != 0 ||
        value.GetType() != Kit_Val::kChar || value.GetChar(status) == 0)
        return -1;
    // The root stands at position 0 and is not filled; its first child becomes number 1.
    int count = 0;
    g5r_fdt_fill_parts_from_product(component, count, Kit_transfo());
    globals.contextRead = true;
    return 0;
}

namespace {

// Numbers the children depth first, each before its own children, as g5r_fdt_read_component_ids
// does. With root A, its children B and C, and D below B, the counts are B 1, D 2, C 3, which are
// the parts' file indices when the offset is 0. A change of order on one side would give parts the
// data of others.
void FillParts(const Kit_SmartPtr<Kit_Component>& component, int& count,
               const Kit_transfo& parentPlacement, int depth)
{
    if (!component || depth > kMaxProductDepth) return;
    const Kit_transfo placement = parentPlacement * component->GetTransfo();
    // A component of kind 1 holds its children directly; for any other kind they hang below its
    // first child.
    const bool instance = component->GetKind() != 1;
    const Kit_SmartPtr<Kit_Component> holder = instance ? component->GetChild(0) : component;
    if (!holder) return;
    for (int i = 0; i < holder->GetNumChildren(); ++i) {
        const Kit_SmartPtr<Kit_Component> child = holder->GetChild(i);
        if (!child) continue;
        const Kit_SmartPtr<Kit_Component> content = instance ? child->GetChild(0) : child;
        // count is a reference shared by all levels, so numbering goes on across branches; a null
        // child uses up no number.
        ++count;
        g5r_fdt_fill_part_from_component(child, count, placement);
        // The child itself is passed on, not its content: the next level finds the holder again
        // and needs the child's own placement.
        if (content && content->GetNumChildren() > 0) FillParts(child, count, placement, depth + 1);
    }
}

}  // namespace

namespace {

// Null until a reader registers itself; g5r_fdt_reader_product_context then answers
// kitErrorNullPointer.
g5r_FdtReaderProductContext g_readerProductContext = nullptr;

}  // namespace

g5r_FdtReaderProductContext g5r_fdt_register_reader_product_context(
    g5r_FdtReaderProductContext read)
{
    const g5r_FdtReaderProductContext before = g_readerProductContext;
    g_readerProductContext = read;
    // The previous function is returned so that a caller can put it back later.
    return before;
}

int g5r_fdt_reader_product_context(int flag)
{
    return g_readerProductContext != nullptr ? g_readerProductContext(flag) : kitErrorNullPointer;
}

void g5r_fdt_fill_parts_from_product(const Kit_SmartPtr<Kit_Component>& component, int& count,
                                     const Kit_transfo& parentPlacement)
{
    FillParts(component, count, parentPlacement, 0);
}

// Writes the component's data to the part whose file index is count. No part there means no
// connector led to that instance, and the component is passed over.
void g5r_fdt_fill_part_from_component(const Kit_SmartPtr<Kit_Component>& component, int count,
                                      const Kit_transfo& placement)
{
    const g5r_ConnectorList* list = g5r_fdt_connector_list();
    if (list == nullptr || !component) return;
    const Kit_SmartPtr<Kit_ConnectorPart> part = list->find_part_by_file_index(count);
    if (!part) return;
    const Kit_SmartPtr<Kit_Info> info = component->GetInfo();
    Kit_Val value;
    Kit_StatusValue status = 0;
    // The part keeps its earlier name when the info holds no part number as a string.
    if (info && info->GetValue(Kit_string("V5PartNumber"), value) == 0 &&
        value.GetType() == Kit_Val::kString)
        part->SetName(value.GetString(status));
    part->SetInstanceName(component->GetInstanceName());
    // The instance name has to be set before this line, as the new id is looked up by it.
    if (part->GetId() == -2) part->SetId(g5r_fdt_document_name_index(part->GetInstanceName()));
    part->SetFileName(component->GetFullPathName());
    // placement is that of the parent level, so the component's own transformation is applied
    // here, once.
    part->SetPosition(placement * component->GetTransfo());
}
