// Entity references from the objects an annotation or a capture points at:
// reference elements, assembly connections, links and references into
// other documents; the walks of TTRS trees and capture links that gather
// them, and the link tables that hold them per document.
#include "kit/fdt/g5r_fdt_links.h"

#include <string_view>
#include <unordered_set>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_fdt_set_package.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_trace.h"
#include "kit/product/g5r_node_connector_ids.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_cst_infos.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_v4_services.h"

namespace {

// TTRS trees are a few levels deep; a damaged tree stops here, and one
// annotation's walk visits at most so many objects whatever it fans into.
constexpr int kMaxTtrsDepth = 32;
// The depth limit alone would not be enough: a tree that names two components on each of 32 levels
// has more than four billion paths. The count is kept in ttrsVisits, which collect_ttrs_links sets
// back to zero at depth 0.
constexpr int kMaxTtrsVisits = 10000;
// Parent chains of instances are short; a chain that loops ends here.
constexpr int kMaxParentSteps = 256;
// References may share Corresp blocks; what one document's resolution
// attaches stays within this many ids whatever the blocks hold.
constexpr std::size_t kMaxAttachedIds = std::size_t{1} << 22;
// Nor may a set whose annotations name many TTRS each make the filling of
// its table of annotations visit more objects than this.
constexpr long kMaxFillVisits = 1000000;

// The link builders write these keys into the connectors, and later steps look them up again, so
// both sides must use the same constants. build_fdt_nodes puts the spec id and the file id on its
// nodes too.
const Kit_string kBlockUuid("V5_BlockUUID");
const Kit_string kSpecId("V5_SpecID");
const Kit_string kLogicalFileId("V5_LogicalFileID");
// A working value: g5r_fdt_read_pointing_path takes it out once the connector is bound to a node.
const Kit_string kPointingPath("V5PointingPath");
const Kit_string kConstructionNumber("V5ConstructionNumber");

// A null string becomes an empty one, so the comparisons of the path walk need no case for null.
std::u16string WideOf(const Kit_string& text)
{
    return text.IsNull() ? std::u16string() : std::u16string(text.w_str(), text.len());
}

// An object without an early type gives an empty view, which equals none of the type names tested
// here, so callers need no check for null. The view does not own its characters.
std::string_view EarlyType(const g5r_SpecObject* object)
{
    const char* early = nullptr;
    if (g5r_spec_object_get_early_type_name(object, early) != 1 || early == nullptr) return {};
    return early;
}

// The id is looked up in the current document, so the object's own document must be selected. Null
// stands both for a root and for a parent that cannot be read.
g5r_SpecObject* ParentOf(const g5r_SpecObject* object)
{
    std::int32_t id = -1;
    if (object == nullptr || object->GetLastRefId(id) != 0) return nullptr;
    g5r_SpecObject* parent = nullptr;
    if (g5r_spec_get_object(parent, id) != 1) return nullptr;
    return parent;
}

// A connector of the document being read (a free one outside a read), with
// an attribute map.
Kit_SmartPtr<Kit_NodeConnector> NewConnector()
{
    Kit_SmartPtr<Kit_NodeConnector> connector;
    Kit_ReadingContext* context = kit_reading_context_peek();
    if (context != nullptr && context->currentDocument)
        context->currentDocument->CreateNodeConnector(connector, 2);
    // Reached without a reading context, without a current document, and when the document made no
    // connector. Callers use the result without testing it.
    if (!connector) {
        connector = Kit_NodeConnector::Create();
        connector->SetType(1);
        connector->SetTag(2);
    }
    // Called for its effect, so the returned reference is dropped: readers further on go through
    // info() and pass over a connector that has none.
    g5r_fdt_info_of(*connector);
    return connector;
}

Kit_Info& InfoOf(const Kit_SmartPtr<Kit_NodeConnector>& connector)
{
    return g5r_fdt_info_of(*connector);
}

Kit_UUID BlockUuid(std::int32_t documentReference)
{
    Kit_UUID uuid;
    g5r_docref_get_name(documentReference, uuid);
    return uuid;
}

}  // namespace

// The object a reference element names: the first value of its first
// attribute that holds one. Files keep an empty link record in front of
// the one that names the element, so empty records are passed over.
const g5r_SpecObject* g5r_fdt_rge_element(const g5r_SpecObject* rge)
{
    if (rge == nullptr) return nullptr;
    // The link record of the lowest attribute number that leads somewhere,
    // unless an earlier attribute names the element by its id.
    const g5r_SpecObject* linked = nullptr;
    std::int32_t linkedNumber = 0;
    for (const auto& links : rge->linkAttributes) {
        // The records need not stand in the order of their numbers, so the lowest is searched for.
        // Numbers start at 1; anything below is no attribute.
        if (!links || links->number < 1 || (linked != nullptr && links->number >= linkedNumber))
            continue;
        const g5r_SpecValue* first = g5r_fdt_entry(links.get(), 0, g5r_kValueObjectLink);
        // Tested before linkedNumber is set, so an empty record with a low number cannot hide a
        // later one that names an object.
        if (first == nullptr || first->object == nullptr) continue;
        linked = first->object;
        linkedNumber = links->number;
    }
    // If the link records lead to an object at number 3 and plain attribute 2 holds a valid object
    // id, the object of attribute 2 is returned. If only attribute 4 holds an id, the loop stops
    // at 3 and the linked object is returned.
    for (std::size_t a = 0; a < rge->attributes.size(); ++a) {
        // The vector counts from 0 and attribute numbers from 1, hence the added one.
        if (linked != nullptr && static_cast<std::int32_t>(a) + 1 >= linkedNumber) break;
        const g5r_SpecValue* number =
            g5r_fdt_entry(rge->attributes[a].get(), 0, g5r_kValueObjectNumber);
        g5r_SpecObject* found = nullptr;
        if (number != nullptr && g5r_spec_get_object(found, number->integer) == 1 && found)
            return found;
    }
    return linked;
}

// Drops what the table held. ids and lists must keep the same length, because a row number found
// in one is used to index the other.
void g5r_FdtLinkTable::resize(std::size_t rows)
{
    ids.assign(rows, 0);
    lists.assign(rows, {});
}

// A linear search, where the first row wins if an id occurs twice. -1 means the id has no row.
int g5r_FdtLinkTable::row_of(std::int32_t id) const
{
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

// The caller gives up ownership, and pointers to the tables are dead afterwards. Null is accepted,
// as delete does nothing with it.
void g5r_fdt_free_link_tables(g5r_FdtEngine::FdtNodeConnectorsInfos* links) { delete links; }

Kit_string g5r_FdtEngine::instance_path(const g5r_SpecObject* object)
{
    std::u16string path;
    const g5r_SpecObject* current = object;
    for (int step = 0; current != nullptr && step < kMaxParentSteps; ++step) {
        const g5r_SpecObject* parent = ParentOf(current);
        if (parent == nullptr) break;
        std::u16string name;
        // The instance name is preferred; the alias is used when that attribute is missing or
        // holds no string.
        if (const g5r_SpecValue* value =
                g5r_fdt_value(current, "_InstanceName", 0, g5r_kValueString);
            value != nullptr && value->string)
            name = value->string->wide;
        else
            name = g5r_spec_get_alias_text(current);
        // A step without any name is passed over instead of leaving an empty piece in the path.
        if (!name.empty()) path = name + u"\\" + path;
        current = parent;
    }
    return Kit_string(path.c_str());
}

// The number must be that of the document the object was read from, because the spec id means
// nothing without it. correspBlockId is not set, so g5r_fdt_resolve_links looks for no B-rep ids
// unless the caller had filled it.
Kit_StatusValue g5r_FdtEngine::link_from_object(const g5r_SpecObject* object, int document,
                                                g5r_EntityRef& out) const
{
    if (object == nullptr) return -1001;
    out.connector = NewConnector();
    if (documentElement) out.connector->SetNodeId(documentElement->GetId());
    out.documentNumber = static_cast<std::int16_t>(document);
    out.specId = object->objectId;
    InfoOf(out.connector).SetValue(kSpecId, Kit_Val(static_cast<int>(object->objectId)));
    InfoOf(out.connector).SetValue(kLogicalFileId, Kit_Val(static_cast<int>(out.documentNumber)));
    return 0;
}

// Two ids are kept and may differ: the Corresp block goes by the element, the spec id by the
// element's support. Element 120 with support 45 gives block 120 and spec id 45; without a support
// both are 120.
Kit_StatusValue g5r_FdtEngine::link_from_rge(const g5r_SpecObject* rge, g5r_EntityRef& out) const
{
    if (rge == nullptr || rge->attributes.empty()) return -1001;
    const g5r_SpecObject* element = g5r_fdt_rge_element(rge);
    if (element == nullptr) return -1003;
    out.correspBlockId = element->objectId;
    out.connector = NewConnector();
    if (documentElement) out.connector->SetNodeId(documentElement->GetId());
    const std::vector<g5r_SpecObject*> support = g5r_fdt_links(element, "Support");
    const g5r_SpecObject* pointed = support.empty() ? element : support.front();
    // Takes whichever document is selected, so the reference element's document must be current
    // when this runs.
    out.documentNumber = static_cast<std::int16_t>(g5r_spec_get_current_document());
    out.specId = pointed->objectId;
    InfoOf(out.connector).SetValue(kSpecId, Kit_Val(static_cast<int>(out.specId)));
    InfoOf(out.connector).SetValue(kLogicalFileId, Kit_Val(static_cast<int>(out.documentNumber)));
    // Construction geometry has no B-rep: its number is what the link finds.
    int number = 0;
    // A number found here is enough for g5r_fdt_link_resolved to count the link as resolved.
    if (construction_number_of(element, number) == 0)
        InfoOf(out.connector).SetValue(kConstructionNumber, Kit_Val(number));
    return 0;
}

// Uses the first family and its first connector; further ones are not read. Unlike the other link
// builders it sets no node id, as the node is found later from the pointing path.
Kit_StatusValue g5r_FdtEngine::link_from_connection(const g5r_SpecObject* connection,
                                                    g5r_EntityRef& out) const
{
    if (connection == nullptr) return -1003;
    const std::vector<g5r_SpecObject*> families = g5r_fdt_links(connection, "_ToConnectorsFamily");
    if (families.empty()) return -1001;
    const g5r_SpecObject* family = families.front();
    const std::vector<g5r_SpecObject*> targets = g5r_fdt_links(family, "_ToConnectors");
    if (targets.empty()) return -1001;
    out.connector = NewConnector();
    const g5r_SpecValue* techno = g5r_fdt_value(family, "_TechnoLinkAttr", 0, g5r_kValueString);
    // From here on a failure leaves a reference that already has its connector. collect_ttrs_links
    // keeps it only on status 0, and other callers must do the same.
    if (techno == nullptr || !techno->string) return -1001;
    // The resolver of node connectors reads the shape part of the path (the
    // decoded "<feature> <name>" form), not the product and representation
    // steps in front of it.
    out.connector->SetPath(g5r_parse_connector_path(Kit_string(techno->string->wide.c_str())));
    const g5r_SpecObject* parent = ParentOf(family);
    // The UUID comes from the first owner id of the family's parent, so without an owner there is
    // no block to key the connector by.
    if (parent == nullptr || parent->ownerIds.empty()) return -1001;
    out.blockUuid = BlockUuid(parent->ownerIds.front());
    InfoOf(out.connector).SetValue(kBlockUuid, Kit_Val(out.blockUuid));
    InfoOf(out.connector).SetValue(kSpecId, Kit_Val(static_cast<int>(parent->objectId)));
    const Kit_string path = instance_path(targets.front());
    // An empty path is not stored, so g5r_fdt_read_pointing_path passes over such a connector.
    if (path.len() > 0) InfoOf(out.connector).SetValue(kPointingPath, Kit_Val(path));
    return 0;
}

namespace {

// The object a reference names in a loaded document, made current; null
// when the document cannot be selected or has no such object.
g5r_SpecObject* ReferencedObject(const g5r_SpecReference& reference, int document)
{
    g5r_SpecObject* object = nullptr;
    // The document must be selected first, as the object number is looked up in the current one.
    // The selection stays changed on return, so callers hold a g5r_FdtDocumentScope around the
    // call.
    if (g5r_spec_select_reader(document, 0) != 0 ||
        g5r_spec_get_object(object, reference.objectNumber) != 1)
        return nullptr;
    return object;
}

// A new connector found by the UUID of a document block and a spec id.
void KeyByBlock(g5r_EntityRef& out, const Kit_UUID& uuid, std::int32_t specId)
{
    out.connector = NewConnector();
    out.blockUuid = uuid;
    InfoOf(out.connector).SetValue(kBlockUuid, Kit_Val(uuid));
    InfoOf(out.connector).SetValue(kSpecId, Kit_Val(static_cast<int>(specId)));
}

}  // namespace

// If the document is not loaded, the block UUID is taken from the reference itself; if it is, from
// the first owner of the object found there. The spec id is the reference's object number in both
// cases.
Kit_StatusValue g5r_FdtEngine::link_from_reference(const g5r_SpecReference& reference,
                                                   g5r_EntityRef& out) const
{
    const g5r_FdtDocumentScope scope;
    const int document = g5r_v4_services_entity_of(reference.uuid);
    if (document == -1) {
        KeyByBlock(out, BlockUuid(reference.documentReference), reference.objectNumber);
    } else {
        const g5r_SpecObject* object = ReferencedObject(reference, document);
        // Answers 0 without making a connector, so the caller still adds the entry to its list.
        // This is why the loops over the lists test the connector before they use it.
        if (object == nullptr) return 0;
        KeyByBlock(out, object->ownerIds.empty() ? Kit_UUID() : BlockUuid(object->ownerIds.front()),
                   reference.objectNumber);
    }
    if (documentElement) out.connector->SetNodeId(documentElement->GetId());
    return 0;
}

// Where the document is loaded, a body is tied to an instance by its path instead of by block UUID
// and spec id. g5r_fdt_read_pointing_path has to run later to turn that path into a node id.
Kit_StatusValue g5r_FdtEngine::link_from_part_reference(const g5r_SpecReference& reference,
                                                        g5r_EntityRef& out) const
{
    const g5r_FdtDocumentScope scope;
    const int document = g5r_v4_services_entity_of(reference.uuid);
    if (document == -1) {
        KeyByBlock(out, BlockUuid(reference.documentReference), reference.objectNumber);
    } else {
        const g5r_SpecObject* object = ReferencedObject(reference, document);
        out.connector = NewConnector();
        // An object that is missing, or that is itself a root, gives an empty path. With no names
        // to match, the connector is then bound to the component at which the path walk starts.
        InfoOf(out.connector)
            .SetValue(kPointingPath,
                      Kit_Val(object != nullptr ? instance_path(object) : Kit_string("")));
    }
    if (documentElement) out.connector->SetNodeId(documentElement->GetId());
    return 0;
}

void g5r_FdtEngine::collect_ttrs_links(const g5r_SpecObject* object,
                                       std::vector<g5r_EntityRef>& list, int typeCode,
                                       int depth) const
{
    // Depth 0 marks the start of a walk and empties both the list and the count. A nested call
    // must pass at least 1, or it would wipe what its callers have gathered.
    if (depth == 0) {
        list.clear();
        ttrsVisits = 0;
    }
    // Reaching a limit ends this branch without an error, and the links gathered so far are kept.
    if (object == nullptr || depth > kMaxTtrsDepth || ++ttrsVisits > kMaxTtrsVisits) return;
    const std::string_view type = EarlyType(object);
    if (type == "CATMmrTTRS") {
        // The represented objects are entered at depth 1, so their own RepresentedTTRS are not
        // followed. The components of this object are walked afterwards as well.
        if (typeCode == 7 && depth == 0)
            for (const g5r_SpecObject* represented : g5r_fdt_links(object, "RepresentedTTRS"))
                collect_ttrs_links(represented, list, 7, 1);
        // Links that lead to objects directly are preferred. Only when there are none are the
        // attribute's references followed one by one.
        const std::vector<g5r_SpecObject*> components = g5r_fdt_links(object, "Components");
        if (!components.empty()) {
            for (const g5r_SpecObject* component : components)
                collect_ttrs_links(component, list, typeCode, depth + 1);
            return;
        }
        g5r_SpecAttribute* attribute = nullptr;
        if (g5r_spec_find_attribute(object, "Components", attribute) != 1 || attribute == nullptr)
            return;
        // Following a reference may leave another document current, and link_from_rge records the
        // current one as that of its link. The scope keeps such a change from reaching past this
        // loop.
        const g5r_FdtDocumentScope scope;
        for (std::size_t i = 0; i < attribute->references.size(); ++i) {
            g5r_SpecObject* target = nullptr;
            if (g5r_spec_get_linked_object(object, "Components", static_cast<int>(i), false,
                                           target) == 0 &&
                target != nullptr)
                collect_ttrs_links(target, list, typeCode, depth + 1);
        }
        return;
    }
    // Objects of other types end their branch and add nothing.
    g5r_EntityRef reference;
    if (type == "CATMmrRGE") {
        if (link_from_rge(object, reference) == 0) list.push_back(reference);
    } else if (type == "CONNECTION") {
        if (link_from_connection(object, reference) == 0) list.push_back(reference);
    }
}

// Handles the objects a capture links to directly; collect_capture_references handles those it
// names by reference. Both append to the same two lists, and neither empties them.
void g5r_FdtEngine::collect_capture_links(const g5r_SpecObject* capture,
                                          std::vector<g5r_EntityRef>& geometry,
                                          std::vector<g5r_EntityRef>& annotations) const
{
    const int document = g5r_spec_get_current_document();
    for (const g5r_SpecObject* object : g5r_fdt_links(capture, "CaptureBloc")) {
        const char* early = nullptr;
        g5r_spec_object_get_early_type_name(object, early);
        const int code = type_code(early);
        // Codes 0 and 16 make no reference; the reader table used by read_entity has no row for
        // them either.
        if (code == 0 || code == 16) continue;
        g5r_EntityRef reference;
        if (link_from_object(object, document, reference) == 0) annotations.push_back(reference);
    }
    for (const g5r_SpecObject* object : g5r_fdt_links(capture, "PartBodyBloc")) {
        g5r_EntityRef reference;
        if (link_from_object(object, document, reference) == 0) geometry.push_back(reference);
    }
}

namespace {

// Of a capture's body references, those whose object is a body of its
// document: the walk up through objects that are themselves referenced
// ends at the root. A reference into the inside of a body is left out.
bool KeepsBodyReference(const g5r_SpecReference& reference,
                        const std::unordered_set<std::int32_t>& referenced)
{
    const g5r_FdtDocumentScope scope;
    const int document = g5r_v4_services_entity_of(reference.uuid);
    // A reference into a document that is not loaded cannot be checked against its parents, so it
    // is left out.
    g5r_SpecObject* object = document < 0 ? nullptr : ReferencedObject(reference, document);
    if (object == nullptr) return false;
    // Let 10 and 12 be referenced, 12 lie under 10, and 10 under the root 1. From 12 the walk goes
    // to 10 and then to 1, which has no parent, so 12 is kept. If an unreferenced 11 stood between
    // 12 and 10, the walk would stop at 11, which has a parent, and 12 would be left out.
    for (int step = 0; object != nullptr && referenced.count(object->objectId) != 0; ++step) {
        // A chain this long is taken for a loop, and its reference is dropped.
        if (step >= kMaxParentSteps) return false;
        object = ParentOf(object);
    }
    return object == nullptr || ParentOf(object) == nullptr;
}

}  // namespace

void g5r_FdtEngine::collect_capture_references(const g5r_SpecObject* capture,
                                               std::vector<g5r_EntityRef>& geometry,
                                               std::vector<g5r_EntityRef>& annotations) const
{
    g5r_SpecAttribute* bodies = nullptr;
    if (g5r_spec_find_attribute(capture, "PartBodyBloc", bodies) == 1 && bodies != nullptr) {
        // All numbers are gathered before any reference is judged, because a child may stand in
        // front of its parent in the list.
        std::unordered_set<std::int32_t> referenced;
        for (const g5r_SpecReference& reference : bodies->references)
            referenced.insert(reference.objectNumber);
        // Holds pointers into bodies->references, so that vector must not change until the loop
        // below is done.
        std::vector<const g5r_SpecReference*> kept;
        for (const g5r_SpecReference& reference : bodies->references)
            if (KeepsBodyReference(reference, referenced)) kept.push_back(&reference);
        for (const g5r_SpecReference* reference : kept) {
            g5r_EntityRef made;
            if (link_from_part_reference(*reference, made) == 0) geometry.push_back(made);
        }
    }
    g5r_SpecAttribute* shown = nullptr;
    if (g5r_spec_find_attribute(capture, "CaptureBloc", shown) != 1 || shown == nullptr) return;
    for (const g5r_SpecReference& reference : shown->references) {
        g5r_EntityRef made;
        if (link_from_reference(reference, made) == 0) annotations.push_back(made);
    }
    // References also occur one level down, inside nested values, and are added after the direct
    // ones.
    for (const g5r_SpecValue& value : shown->values) {
        if (value.kind != g5r_kValueNested || !value.nested) continue;
        for (const g5r_SpecValue& entry : value.nested->values) {
            if (entry.kind != g5r_kValueReference || !entry.reference) continue;
            g5r_EntityRef made;
            if (link_from_reference(*entry.reference, made) == 0) annotations.push_back(made);
        }
    }
}

void g5r_FdtEngine::create_link_tables()
{
    // A second call changes nothing, so tables that are already filled are not lost. Without a set
    // there is nothing to make them from.
    if (connectorInfos != nullptr || set == nullptr) return;
    connectorInfos = new FdtNodeConnectorsInfos;
    const std::vector<g5r_SpecObject*> annotations = g5r_fdt_links(set, "SetBloc");
    g5r_FdtLinkTable& table0 = connectorInfos->tables[FdtNodeConnectorsInfos::kAnnotations];
    table0.resize(annotations.size());
    for (std::size_t i = 0; i < annotations.size(); ++i) table0.ids[i] = annotations[i]->objectId;
    const std::vector<g5r_SpecObject*> shots = g5r_fdt_links(set, "SetCaptureBloc");
    // Both capture tables get the same ids in the same order, so one row number means the same
    // capture in each. fill_capture_links relies on this.
    for (const int t : {FdtNodeConnectorsInfos::kCaptureBodies,
                        FdtNodeConnectorsInfos::kCaptureAnnotations}) {
        g5r_FdtLinkTable& table = connectorInfos->tables[t];
        table.resize(shots.size());
        for (std::size_t i = 0; i < shots.size(); ++i) table.ids[i] = shots[i]->objectId;
    }
}

// Needs create_link_tables first and gives null without it. Both fills append to the rows, so a
// second call on the same tables would enter the links twice. The returned pointer is the engine's
// own.
g5r_FdtEngine::FdtNodeConnectorsInfos* g5r_FdtEngine::fill_link_tables()
{
    if (connectorInfos == nullptr) return nullptr;
    fill_annotation_links();
    fill_capture_links();
    return connectorInfos;
}

void g5r_FdtEngine::fill_annotation_links()
{
    g5r_FdtLinkTable& table = connectorInfos->tables[FdtNodeConnectorsInfos::kAnnotations];
    long visits = 0;
    for (std::size_t i = 0; i < table.ids.size(); ++i) {
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, table.ids[i]) != 1 || object == nullptr) continue;
        const char* early = nullptr;
        g5r_spec_object_get_early_type_name(object, early);
        const int code = type_code(early);
        for (const g5r_SpecObject* ttrs : g5r_fdt_links(object, "TTRSBloc")) {
            // Tested before each walk, so the total can pass the limit by the size of the last
            // one. The rows filled so far stay, and fill_link_tables still goes on to the
            // captures.
            if (visits > kMaxFillVisits) {
                kit_trace_print("Error during FDT Reading: too many geometry links, the "
                                "others are not read\n");
                return;
            }
            // A fresh list for each TTRS, because a walk from depth 0 empties the list it is
            // given. Writing straight into the row would keep only the links of the last TTRS.
            std::vector<g5r_EntityRef> found;
            collect_ttrs_links(ttrs, found, code, 0);
            visits += ttrsVisits;
            table.lists[i].insert(table.lists[i].end(), found.begin(), found.end());
        }
    }
}

void g5r_FdtEngine::fill_capture_links()
{
    g5r_FdtLinkTable& shown = connectorInfos->tables[FdtNodeConnectorsInfos::kCaptureAnnotations];
    g5r_FdtLinkTable& bodies = connectorInfos->tables[FdtNodeConnectorsInfos::kCaptureBodies];
    for (std::size_t i = 0; i < shown.ids.size() && i < bodies.ids.size(); ++i) {
        g5r_SpecObject* capture = nullptr;
        if (g5r_spec_get_object(capture, bodies.ids[i]) != 1 || capture == nullptr) continue;
        std::vector<g5r_EntityRef> geometry;
        std::vector<g5r_EntityRef> annotations;
        // Links within the document come first in each row, references into other documents after
        // them.
        collect_capture_links(capture, geometry, annotations);
        collect_capture_references(capture, geometry, annotations);
        shown.lists[i].insert(shown.lists[i].end(), annotations.begin(), annotations.end());
        bodies.lists[i].insert(bodies.lists[i].end(), geometry.begin(), geometry.end());
    }
}

// Makes one node per readable entry of the set and hangs its links on it. The tables must exist,
// or the answer is -1003; if they were not filled, the nodes are made without links.
Kit_StatusValue g5r_FdtEngine::build_fdt_nodes(
    const Kit_SmartPtr<Kit_Component>& component, const Kit_SmartPtr<Kit_Node>& group,
    Kit_FdtSetPackage::Kit_FdtSet& fdtSet,
    const std::function<void(std::int16_t, std::int32_t, std::int32_t)>& recordNode)
{
    if (connectorInfos == nullptr) return -1003;
    if (!component || !group) return -1003;
    const g5r_FdtDocumentScope scope;
    if (dataDocument >= 0) g5r_spec_select_reader(dataDocument, 0);
    const g5r_FdtLinkTable& table = connectorInfos->tables[FdtNodeConnectorsInfos::kAnnotations];
    // One slot per entry, set before the loop, so an entry that is passed over leaves its slot
    // empty and the others keep their index.
    fdtInfos.assign(entries.size(), {});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        g5r_FdtSetEntry entry;
        g5r_SpecObject* object = nullptr;
        if (get_entry(static_cast<int>(i), entry) != 0 ||
            g5r_spec_get_object(object, entry.specId) != 1 || object == nullptr)
            continue;
        Kit_string name;
        read_alias_attributes(object, name);
        // The number handed over counts from 1: entry 0 of the set gets 1.
        const Kit_SmartPtr<Kit_Node> node =
            component->CreateFdtNode(name, static_cast<std::int32_t>(i) + 1);
        if (!node) continue;
        if (node->GetInfo()) {
            node->GetInfo()->SetValue(kSpecId, Kit_Val(static_cast<int>(object->objectId)));
            node->GetInfo()->SetValue(kLogicalFileId,
                                      Kit_Val(static_cast<int>(static_cast<std::int16_t>(
                                          dataDocument))));
        }
        const Kit_SmartPtr<Kit_FdtSetPackage::FdtInfos> infos =
            fdtSet.CreateFdtInfos(Kit_SmartPtr<Kit_Entity>());
        fdtInfos[i] = Kit_SmartPtr<Kit_Object>(infos);
        if (recordNode)
            recordNode(static_cast<std::int16_t>(dataDocument), object->objectId, node->GetId());
        // The row is looked up by spec id rather than taken as i, since the table was built from
        // the set's links and its order is not tied to that of the entries.
        const int row = table.row_of(object->objectId);
        if (row >= 0 && infos)
            for (const g5r_EntityRef& reference : table.lists[static_cast<std::size_t>(row)])
                if (reference.connector) infos->AddEntity(reference.connector);
        group->AddChild(Kit_SmartPtr<Kit_DocElement>(node));
    }
    return 0;
}

// -1 means the counts are not known, for want of tables, entry or row. 0 means they are valid,
// even if both are zero. Entries without a connector count in neither.
Kit_StatusValue g5r_FdtEngine::entity_link_counts(int index, int& links, int& resolved) const
{
    links = 0;
    resolved = 0;
    g5r_FdtSetEntry entry;
    if (connectorInfos == nullptr || get_entry(index, entry) != 0) return -1;
    const g5r_FdtLinkTable& table = connectorInfos->tables[FdtNodeConnectorsInfos::kAnnotations];
    const int row = table.row_of(entry.specId);
    if (row < 0) return -1;
    for (const g5r_EntityRef& reference : table.lists[static_cast<std::size_t>(row)]) {
        if (!reference.connector) continue;
        ++links;
        if (g5r_fdt_link_resolved(reference)) ++resolved;
    }
    return 0;
}

// Attaches the B-rep ids to the connectors and reports each document and spec id to registerKey. A
// reference that finds no ids is no error, so the answer is 0 whenever there are tables.
int g5r_fdt_resolve_links(g5r_FdtEngine::FdtNodeConnectorsInfos* links,
                          const g5r_FdtKeyRegistrar& registerKey)
{
    if (links == nullptr) return -1003;
    std::size_t attached = 0;
    for (g5r_FdtLinkTable& table : links->tables) {
        for (g5r_EntityRefList& list : table.lists) {
            for (g5r_EntityRef& reference : list) {
                if (!reference.connector) continue;
                if (reference.correspBlockId != 0) {
                    std::vector<std::uint32_t> cells;
                    // The limit applies to whole blocks, so a connector never gets part of its
                    // ids. With 4194300 ids attached, a block of 6 is passed over, while a later
                    // block of 4 still fits and reaches 4194304 exactly.
                    if (g5r_corresp_get_ids_of_block(reference.correspBlockId, cells) == 0 &&
                        !cells.empty() && attached + cells.size() <= kMaxAttachedIds) {
                        attached += cells.size();
                        Kit_tab<std::int32_t> ids;
                        // The three tables run side by side: each cell id has a zero and an empty
                        // entity at the same index.
                        Kit_tab<std::int32_t> zeros;
                        Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
                        for (const std::uint32_t cell : cells) {
                            ids.push_back(static_cast<std::int32_t>(cell));
                            zeros.push_back(0);
                            entities.push_back(Kit_SmartPtr<Kit_Entity>());
                        }
                        reference.connector->SetAdditionalEntities(ids, zeros, entities);
                    }
                }
                // -1 marks a reference without a document number, for which there is no key to
                // register. The callback may be empty.
                if (reference.documentNumber != -1 && registerKey)
                    registerKey(reference.documentNumber, reference.specId);
            }
        }
    }
    return 0;
}

// B-rep ids, a construction number or a bound path each suffice. Ids come from
// g5r_fdt_resolve_links and bindings from g5r_fdt_read_pointing_path, so asking before those have
// run gives too low a count.
bool g5r_fdt_link_resolved(const g5r_EntityRef& reference)
{
    if (!reference.connector) return false;
    if (reference.connector->GetNumAdditionalEntities() > 0) return true;
    const Kit_SmartPtr<Kit_Info> info = reference.connector->info();
    if (!info) return false;
    Kit_Val value;
    if (info->GetValue(kConstructionNumber, value) == 0) return true;
    return reference.pathBound;
}

namespace {

// The names of a path, without the empty pieces between backslashes.
std::vector<std::u16string> PathNames(const std::u16string& path)
{
    std::vector<std::u16string> names;
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t at = path.find(u'\\', from);
        const std::size_t end = at == std::u16string::npos ? path.size() : at;
        if (end > from) names.push_back(path.substr(from, end - from));
        if (at == std::u16string::npos) break;
        from = at + 1;
    }
    return names;
}

}  // namespace

// Follows each stored path down the component tree by instance names and binds the connector to
// the node it ends at. The answer is 0 in any case; success shows in pathBound of each reference.
int g5r_fdt_read_pointing_path(g5r_FdtEngine::FdtNodeConnectorsInfos* links,
                               const Kit_SmartPtr<Kit_Component>& component)
{
    if (links == nullptr || !component) return 0;
    for (g5r_FdtLinkTable& table : links->tables) {
        for (g5r_EntityRefList& list : table.lists) {
            for (g5r_EntityRef& reference : list) {
                if (!reference.connector || !reference.connector->info()) continue;
                Kit_Info& info = *reference.connector->info();
                Kit_Val value;
                Kit_StatusValue status = 0;
                if (info.GetValue(kPointingPath, value) != 0) continue;
                const Kit_string path = value.GetString(status);
                if (status != 0) continue;
                const std::vector<std::u16string> names = PathNames(WideOf(path));
                // Two positions are kept: found is the node matched last, current the component
                // whose children are searched next. They part at an instance, whose children hang
                // under its first child.
                Kit_SmartPtr<Kit_Component> current = component;
                Kit_SmartPtr<Kit_Component> found = component;
                bool failed = false;
                for (const std::u16string& name : names) {
                    Kit_SmartPtr<Kit_Component> match;
                    for (int c = 0; current && c < current->GetNumChildren(); ++c) {
                        const Kit_SmartPtr<Kit_Component> child = current->GetChild(c);
                        // The first child with the name is taken, so of two siblings with equal
                        // names the second is not reached.
                        if (child && WideOf(child->GetInstanceName()) == name) {
                            match = child;
                            break;
                        }
                    }
                    if (!match) {
                        failed = true;
                        continue;
                    }
                    found = match;
                    current = match;
                    // For Sub.1\Bolt.2 the first match is the instance Sub.1, and Bolt.2 is then
                    // sought under the first child of Sub.1. The connector gets the id of the
                    // instance Bolt.2 itself.
                    if (match->GetKind() == kitComponentInstance) current = match->GetChild(0);
                }
                // One name without a match spoils the whole path. The connector keeps its stored
                // path and its old node id, and pathBound is not set.
                if (failed) continue;
                reference.connector->SetNodeId(found->GetId());
                // A name the connector already has is kept; otherwise it takes the last name of
                // the path.
                if (reference.connector->GetName().len() == 0 && !names.empty())
                    reference.connector->SetName(Kit_string(names.back().c_str()));
                // With the path gone, a second run passes over this connector at the GetValue test
                // above. pathBound is then what still tells that it was found.
                info.RemoveValue(kPointingPath);
                reference.pathBound = true;
            }
        }
    }
    return 0;
}
