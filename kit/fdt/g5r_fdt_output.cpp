// The annotation set made from what the engine read: one numbered group
// per annotation, the views and the captures that refer to those numbers.
#include "kit/fdt/g5r_connector_list.h"
#include "kit/fdt/g5r_fdt_assembly_connectors.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_links.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/fdt/g5r_tps_construction.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_fdt_set_package.h"
#include "kit/model/kit_node.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/surfaces/kit_plane_surface.h"

namespace {

// Writes the engine's annotations, views, construction geometry and captures into an annotation
// set, or into a set package tied to component nodes. For the annotation set, build_groups has to
// run first: it fills groups with one number per entry, and build_views and build_captures
// translate their entries through it, where 0 or an index out of range means no group.
// build_construction_geometry must also come before build_captures, which searches the set for the
// entities it added. The package path uses no group numbers: its views take the objects in
// fdtInfos, and its captures take the connectors in the link tables.
int GroupOf(const Kit_tab<std::int32_t>& groups, std::int32_t entry)
{
    if (entry < 0 || static_cast<std::uint32_t>(entry) >= groups.size()) return 0;
    return groups[static_cast<std::size_t>(entry)];
}

// Capture i read, with its camera and the plane of the view it names (null
// when it names none); false when it cannot be read.
bool ReadCaptureOutput(g5r_FdtEngine& engine, std::uint32_t i, g5r_FdtCaptureRecord& record,
                       Kit_SmartPtr<Kit_Camera>& camera, Kit_SmartPtr<Kit_Object>& plane)
{
    // Only a failure here loses the capture. A view that cannot be found leaves the plane null,
    // and the capture is still written.
    if (engine.read_capture_at(static_cast<int>(i), record) != 0) return false;
    g5r_FdtViewRecord* view = nullptr;
    if (engine.get_view(record.viewIndex, view) == 0) {
        const Kit_transfo& p = view->placement;
        plane = Kit_PlaneSurface::Create(p.GetOrigin(), p.GetZ(), p.GetX(), p.GetY());
    }
    const g5r_CameraRecord& c = record.camera;
    // The camera record and Kit_Camera number their projections differently: type 0 becomes 2,
    // type 1 stays 1, and any other type becomes 0.
    const int projection = c.type == 0 ? 2 : (c.type == 1 ? 1 : 0);
    camera = Kit_Camera::Create(c.origin, Kit_pnt(c.target.x, c.target.y, c.target.z), c.zenith,
                                c.viewAngle, c.focus, c.zoom, projection);
    return true;
}

// A capture's name and blanked status; hidden captures carry 1 like hidden
// views and annotations.
Kit_SmartPtr<Kit_Info> CaptureInfo(const g5r_FdtCaptureRecord& record)
{
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    info->SetName(record.name);
    info->SetBlankedStatus(record.shown != 0 ? 0 : 1);
    return info;
}

}  // namespace

Kit_StatusValue g5r_FdtEngine::build_groups(const Kit_SmartPtr<Kit_FdtAnnotationSet>& out)
{
    if (!out) return -1003;
    // Started afresh, so that numbers from an earlier call do not shift the indexes of this one.
    groups = Kit_tab<std::int32_t>();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Kit_SmartPtr<Kit_Fdt> fdt;
        int group = 0;
        if (read_entity(static_cast<int>(i), fdt) == 0 && fdt) {
            out->AddGroupForEntity(fdt, group);
            // The number is known only once the set has taken the annotation, so the id is written
            // afterwards.
            g5r_fdt_info_of(*fdt).SetId(group);
        }
        // Pushed for failed entries too, as 0, because the position in groups must equal the
        // position in entries.
        groups.push_back(group);
    }
    // A second pass is needed because an entry may link to a later one: if entry 0 links to entry
    // 2, the group of entry 2 does not exist until the first pass is over.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int group = GroupOf(groups, static_cast<std::int32_t>(i));
        Kit_tab<std::int32_t> linked;
        collect_linked_entries(static_cast<int>(i), linked);
        Kit_tab<int> ids;
        for (const std::int32_t entry : linked) {
            const int other = GroupOf(groups, entry);
            // Linked entries that got no group are dropped: links to two entries with groups 7 and
            // 0 give the single id 7.
            if (other != 0) ids.push_back(other);
        }
        if (ids.size() > 0) out->AddGroupIds(group, ids);
        // These ids are passed on as they come, without being translated by GroupOf.
        Kit_tab<std::int32_t> linkedIds;
        if (entry_linked_ids(static_cast<int>(i), linkedIds) == 0 && linkedIds.size() > 0 &&
            group != 0)
            out->AddGroupIds2(group, linkedIds);
    }
    return 0;
}

Kit_StatusValue g5r_FdtEngine::build_views(const Kit_SmartPtr<Kit_FdtAnnotationSet>& out)
{
    if (!out) return -1003;
    for (const g5r_FdtViewRecord* record : views) {
        if (record == nullptr) continue;
        Kit_SmartPtr<Kit_FdtView> view = Kit_FdtView::Create(record->placement);
        for (const std::int32_t entry : record->entries) {
            const int group = GroupOf(groups, entry);
            // An entry that could not be read has no group to refer to, so the view is written
            // without it.
            if (group != 0) view->AddAnnotationRef(group);
        }
        view->GetRecord()->info = Kit_Info::create();
        // The hidden value goes in unchanged, whereas CaptureInfo has to invert its shown flag.
        g5r_fdt_info_of(*view).SetBlankedStatus(record->hidden);
        g5r_fdt_info_of(*view).SetName(record->name);
        out->AddView(view);
    }
    return 0;
}

Kit_StatusValue g5r_FdtEngine::build_construction_geometry(
    const Kit_SmartPtr<Kit_FdtAnnotationSet>& out)
{
    if (!out) return -1003;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    collect_construction_entities(entities);
    for (const Kit_SmartPtr<Kit_Entity>& entity : entities) {
        int index = 0;
        // The index is not kept, because build_captures finds the entity again by the number
        // stored as its id.
        out->AddEntry(entity, index);
    }
    return 0;
}

Kit_StatusValue g5r_FdtEngine::collect_construction_entities(
    Kit_tab<Kit_SmartPtr<Kit_Entity>>& out)
{
    out = Kit_tab<Kit_SmartPtr<Kit_Entity>>();
    const g5r_FdtDocumentScope scope;
    // The construction objects are looked up in the data document. A negative number leaves the
    // current document as it is.
    if (dataDocument >= 0) g5r_spec_select_reader(dataDocument, 0);
    const auto build = [&](const Kit_tab<g5r_SpecObject*>& objects,
                           const Kit_tab<std::int32_t>& numbers) {
        // Object and number are paired by index, so the shorter list sets the end. An object that
        // fails is passed over without shifting the numbers of those after it.
        for (std::uint32_t i = 0; i < objects.size() && i < numbers.size(); ++i) {
            Kit_SmartPtr<Kit_Entity> entity;
            if (g5r_tps_build_construction_geometry(*this, objects[i], entity) != 0 || !entity)
                continue;
            // An object id met again takes the later number, so the linked list, built second,
            // wins over the first one.
            if (objects[i] != nullptr) constructionNumberMap[objects[i]->objectId] = numbers[i];
            g5r_fdt_info_of(*entity).SetId(numbers[i]);
            out.push_back(entity);
        }
    };
    build(constructionObjects, constructionNumbers);
    build(linkedConstructionObjects, linkedConstructionNumbers);
    return 0;
}

Kit_StatusValue g5r_FdtEngine::build_captures(const Kit_SmartPtr<Kit_FdtAnnotationSet>& out)
{
    if (!out) return -1003;
    for (std::uint32_t i = 0; i < captures.size(); ++i) {
        g5r_FdtCaptureRecord record;
        Kit_SmartPtr<Kit_Object> plane;
        Kit_SmartPtr<Kit_Camera> camera;
        // A capture that cannot be read is left out, so a position in the set may differ from the
        // position in captures.
        if (!ReadCaptureOutput(*this, i, record, camera, plane)) continue;
        Kit_SmartPtr<Kit_FdtCapture> capture = Kit_FdtCapture::Create(camera, plane);
        capture->GetRecord()->info = CaptureInfo(record);
        for (const std::int32_t entry : record.annotations) {
            const int group = GroupOf(groups, entry);
            if (group == 0) continue;
            // The entry joins unless entry_may_join changes this value; the result of the call
            // itself is not looked at.
            bool mayJoin = true;
            entry_may_join(record, entry, mayJoin);
            if (mayJoin) capture->AddView(group);
        }
        for (const std::int32_t node : record.treeNodes) capture->AddEntry(node);
        for (const auto& [documentName, number] : record.documents) {
            const Kit_SmartPtr<Kit_Connector> connector = Kit_Connector::Create();
            // The id is one more than the connectors already held, so the first gets 1 and the
            // second 2. This relies on each connector being added before the next round starts.
            connector->SetId(static_cast<int>(capture->GetConnectors().size()) + 1);
            connector->SetConnectorType(14);
            const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
            part->SetFileName(documentName);
            connector->SetPartCopy(part);
            Kit_tab<int> ids;
            ids.push_back(number);
            connector->SetElementIds(ids);
            capture->AddConnector(connector);
        }
        for (const std::int32_t number : record.constructionNumbers) {
            // The capture stores the position in the set, not the number: if number 12 is the id
            // of the entity at position 3, then 3 is added. The first match ends the search, and a
            // number that no entity carries adds nothing.
            for (int e = 0; e < out->GetNumEntities(); ++e) {
                const Kit_SmartPtr<Kit_Entity> entity = out->GetEntity(e);
                if (entity && entity->info() && entity->info()->GetId() == number) {
                    capture->AddEntryIndex(e);
                    break;
                }
            }
        }
        const g5r_ConnectorList* list = g5r_fdt_connector_list();
        // Connector parts are added only in view mode 1, and only when the connector list exists
        // and has parts.
        if (record.viewMode == 1 && list != nullptr && list->part_count() > 0) {
            for (const std::int32_t id : record.connectors) {
                Kit_SmartPtr<Kit_ConnectorPart> part;
                if (find_connector_part(id, part) != 0) continue;
                // The use is counted once for each time a capture lists the part, so a part listed
                // by two captures gets two uses.
                part->AddUse();
                capture->AddUniqueObject(part);
            }
        }
        out->AddCapture(capture);
    }
    return 0;
}

Kit_StatusValue g5r_FdtEngine::build_set_package(
    const Kit_SmartPtr<Kit_Component>& component, const Kit_SmartPtr<Kit_Node>& parent,
    Kit_SmartPtr<Kit_Object>& out,
    const std::function<void(std::int16_t, std::int32_t, std::int32_t)>& recordNode)
{
    // Without a component there is nothing to attach nodes to. This counts as success, and out is
    // left untouched.
    if (!component) return 0;
    const Kit_SmartPtr<Kit_Node> group = component->CreateGroupNode(Kit_string("Annotation Sets"));
    const Kit_SmartPtr<Kit_FdtSetPackage::Kit_FdtSet> fdtSet =
        Kit_FdtSetPackage::Kit_FdtSet::Create();
    out = Kit_SmartPtr<Kit_Object>(fdtSet);
    build_fdt_nodes(component, group, *fdtSet, recordNode);
    build_package_views(component, *fdtSet);
    build_package_captures(component, *fdtSet);
    // The group node is attached only once it has children, so an empty "Annotation Sets" node
    // does not appear under the parent. The set in out is handed back either way.
    if (group && parent && group->GetNumChildren() > 0)
        parent->AddChild(Kit_SmartPtr<Kit_DocElement>(group));
    return 0;
}

Kit_StatusValue g5r_FdtEngine::build_package_views(const Kit_SmartPtr<Kit_Component>&,
                                                   Kit_FdtSetPackage::Kit_FdtSet& fdtSet)
{
    for (const g5r_FdtViewRecord* record : views) {
        if (record == nullptr) continue;
        const Kit_SmartPtr<Kit_FdtSetPackage::View> view =
            fdtSet.CreateView(record->name, record->placement);
        if (!view) continue;
        for (const std::int32_t entry : record->entries) {
            // The negative test has to come before the conversion, which would turn -1 into a huge
            // index. Entries beyond the end of fdtInfos are skipped as well.
            if (entry < 0 || static_cast<std::size_t>(entry) >= fdtInfos.size()) continue;
            Kit_FdtSetPackage::FdtInfos* infos = Kit_FdtSetPackage::FdtInfos::CheckedCast(
                fdtInfos[static_cast<std::size_t>(entry)].get());
            // The cast gives null for an entry without a usable annotation object; the view then
            // goes without it.
            if (infos != nullptr) view->AddAnnotation(infos);
        }
        const Kit_SmartPtr<Kit_Info>& info = view->GetAttributes();
        if (info) {
            info->SetBlankedStatus(record->hidden);
            info->SetName(record->name);
        }
    }
    return 0;
}

Kit_StatusValue g5r_FdtEngine::build_package_captures(const Kit_SmartPtr<Kit_Component>&,
                                                      Kit_FdtSetPackage::Kit_FdtSet& fdtSet)
{
    for (std::uint32_t i = 0; i < captures.size(); ++i) {
        g5r_FdtCaptureRecord record;
        Kit_SmartPtr<Kit_Object> plane;
        Kit_SmartPtr<Kit_Camera> camera;
        if (!ReadCaptureOutput(*this, i, record, camera, plane)) continue;
        const Kit_SmartPtr<Kit_FdtSetPackage::Capture> capture =
            fdtSet.CreateCapture(Kit_SmartPtr<Kit_Entity>(camera),
                                 Kit_SmartPtr<Kit_Entity>::CheckedCast(plane));
        if (!capture) continue;
        // Set before the test for link tables, so that a capture keeps its name and blanked status
        // even when there are no links to add.
        capture->GetAttributes() = CaptureInfo(record);
        if (connectorInfos == nullptr) continue;
        // Finds the capture's row by its spec id and adds the connectors of that row's references.
        // A capture without a row gets nothing from that table, and references without a connector
        // are skipped.
        const auto addRow = [&](int table, bool first) {
            const g5r_FdtLinkTable& links = connectorInfos->tables[table];
            const int row = links.row_of(record.specId);
            if (row < 0) return;
            for (const g5r_EntityRef& reference : links.lists[static_cast<std::size_t>(row)]) {
                if (!reference.connector) continue;
                if (first)
                    capture->AddView(reference.connector);
                else
                    capture->AddCapture(reference.connector);
            }
        };
        // Both tables have rows for the same captures, so one spec id serves for both. The flag
        // sends annotations to AddView and bodies to AddCapture.
        addRow(FdtNodeConnectorsInfos::kCaptureAnnotations, true);
        addRow(FdtNodeConnectorsInfos::kCaptureBodies, false);
    }
    return 0;
}
