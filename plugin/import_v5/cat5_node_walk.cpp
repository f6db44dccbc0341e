/*
 * Visits a node tree depth first and passes the nodes to overridable hooks, which count bodies or
 * bring geometry, axis systems, annotation sets and level names into the host. Visit fixes the
 * order of the hooks, and the building of the tree leans on it: OnNodeEnd attaches a node's item
 * before the children are entered, so OnChildrenBegin can take that item as the next parent. The
 * importer shares the import state with the translators and reads the ids of new entities from its
 * collector. Separate functions read the tree again without importing, to tell which shown bodies
 * did not come.
 */
#include "plugin/import_v5/cat5_node_walk.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_layers.h"
#include "kit/base/kit_properties.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_axis_system.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node.h"
#include "platform/host/host_levels.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/import_v5/cat5_hole_notes.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_mbd_addin.h"
#include "plugin/import_v5/cat5_mbd_import.h"
#include "plugin/import_v5/cat5_mesh_import.h"
#include "plugin/import_v5/cat5_shell_import.h"
#include "plugin/import_v5/cat5_text.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_axis_planes.h"
#include "plugin/shell/settings.h"

namespace {

// The distinct nodes below root, each counted once however many parents
// list it.
std::int64_t DistinctNodes(const Kit_SmartPtr<Kit_Node>& root)
{
    // The root counts from the start, so a tree that leads back to it neither counts it twice nor
    // loops. The explicit stack spares the call stack, as no depth limit applies here.
    std::unordered_set<const Kit_Node*> seen{root.get()};
    std::vector<const Kit_Node*> open{root.get()};
    while (!open.empty()) {
        const Kit_Node* node = open.back();
        open.pop_back();
        for (int i = 0; i < node->GetNumChildren(); ++i) {
            const Kit_SmartPtr<Kit_Node> child =
                Kit_SmartPtr<Kit_Node>::CheckedCast(node->GetChild(i));
            if (child && seen.insert(child.get()).second) open.push_back(child.get());
        }
    }
    return static_cast<std::int64_t>(seen.size());
}

}  // namespace

int Cat5NodeWalker::Walk(const Kit_SmartPtr<Kit_Node>& root)
{
    if (!root) return 0;
    // A tree read whole lists a few containers again; many times its own
    // size is a damaged one.
    visits_left_ = 64 * (DistinctNodes(root) + 256);
    cut_ = false;
    Visit(root, 0);
    return 0;
}

// The hook for the node's kind, the features and OnNodeEnd all run before the children, so
// OnNodeEnd closes the node itself and not its subtree. A node reached by two paths goes through
// the hooks twice; overrides that must act once keep their own set, as the two OnBody overrides
// do.
void Cat5NodeWalker::Visit(const Kit_SmartPtr<Kit_Node>& node, int depth)
{
    if (--visits_left_ < 0) {
        if (!cut_) {
            cut_ = true;
            cat5_LogError(
                "Cat5NodeWalker - nodes listed by many parents over and over, %s and "
                "the nodes after it left out",
                cat5_Text(node->GetName()).c_str());
        }
        return;
    }
    OnNodeBegin(node);
    switch (node->GetNodeType()) {
        case kitNodeBody:
            OnBody(node);
            break;
        case kitNodeMesh:
            OnMesh(node);
            break;
        case kitNodeAnnotationSet:
            OnAnnotationSet(node);
            break;
        case kitNodeFdt:
            OnFdt(node);
            break;
        case kitNodeDrawing:
            OnDrawing(node);
            break;
        case kitNodeKinematics:
            OnKinematics(node);
            break;
        case kitNodeAxisSystem:
            OnAxisSystem(node);
            break;
        case kitNodeLayerInfosSet:
            OnLayerInfos(node);
            break;
        case kitNodeMetaData:
            OnMetaData(node);
            break;
        case kitNodeGroup:
            OnGroupingNode(node);
            break;
        default:
            break;
    }
    if (WantsFeatures()) {
        // -1: the reader cannot tell the type without building the feature.
        const int type = node->GetFeatureType();
        // Type 0 is passed over. For -1 the feature is built and handed on unfiltered, so
        // OnFeatures can receive a type that WantsFeatureType would refuse.
        if (type < 0 || (type != 0 && WantsFeatureType(type))) {
            if (const Kit_SmartPtr<Kit_feat> feature = node->GetFeature()) OnFeatures(feature);
        }
    }
    OnNodeEnd(node);
    const int n = node->GetNumChildren();
    if (n <= 0) return;
    // The root has depth 0, so nodes at depth 512 are still visited and only their children are
    // dropped. Returning before OnChildrenBegin keeps the two child hooks paired.
    if (depth >= kMaxNodeDepth) {
        cat5_LogError("Cat5NodeWalker - node tree deeper than %d, children of %s left out",
                      kMaxNodeDepth, cat5_Text(node->GetName()).c_str());
        return;
    }
    OnChildrenBegin(node);
    // When the visits run out the loop ends, but OnChildrenEnd still runs, so an override that
    // pushes in one hook and pops in the other stays balanced.
    for (int i = 0; i < n && visits_left_ >= 0; ++i) {
        Kit_SmartPtr<Kit_Node> child = Kit_SmartPtr<Kit_Node>::CheckedCast(node->GetChild(i));
        if (child) Visit(child, depth + 1);
    }
    OnChildrenEnd(node);
}

bool cat5_NodeImported(const Kit_SmartPtr<Kit_Node>& node)
{
    const Kit_SmartPtr<Kit_Info> info = node->GetInfo();
    // A node without info counts as status 0. Status 1 comes only with load_hidden_ents, and any
    // other value, such as 2, is refused whatever the setting.
    const int status = info ? info->GetBlankedStatus() : 0;
    return status == 0 || (status == 1 && cat5_Settings().load_hidden_ents != 0);
}

namespace {

// Whether the body holds a face, curve or point the settings take.
bool HoldsWhatTheImportTakes(const Kit_Body& body)
{
    const ReadV5Settings& s = cat5_Settings();
    const auto& entities = body.GetEntities();
    for (std::uint32_t i = 0; i < entities.size(); ++i) {
        if (!entities[i]) continue;
        if ((s.load_solids != 0 && entities[i]->IsKindOf(kitClassFace)) ||
            (s.load_curves != 0 && entities[i]->IsKindOf(kitClassEdge)) ||
            (s.load_points != 0 && entities[i]->IsKindOf(kitClassVertex))) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<Cat5ShownBody> cat5_ShownBodies(const Kit_SmartPtr<Kit_Node>& root)
{
    std::vector<Cat5ShownBody> shown;
    if (!root) return shown;
    const bool hiddenToo = cat5_Settings().load_hidden_ents != 0;
    // Each node once however many parents list it; the stack holds each
    // node at most once, so a damaged tree ends.
    std::unordered_set<const Kit_Node*> seen{root.get()};
    // The depth travels with the node, as there is no recursion to carry it; it is that of the
    // path that listed the node first.
    std::vector<std::pair<Kit_SmartPtr<Kit_Node>, int>> open{{root, 0}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        const Kit_SmartPtr<Kit_Info> info = node->GetInfo();
        const int status = info ? info->GetBlankedStatus() : 0;
        // This drops the children too, so a body below a hidden node is not reported. They are not
        // yet in seen and can still be reached through a shown parent.
        if (status == 1 && !hiddenToo) continue;
        if (node->GetNodeType() == kitNodeBody) {
            const Kit_SmartPtr<Kit_Body> body = node->GetBody();
            const std::string name = cat5_Text(node->GetName());
            if (!body) {
                if (status != 2) shown.push_back({name, "geometry not read"});
            } else if (!cat5_IsInfinitePlaneBody(body) && HoldsWhatTheImportTakes(*body)) {
                shown.push_back({name, status == 2 ? "neither shown nor hidden by the feature tree"
                                                   : "none of its geometry came"});
            }
        }
        if (depth >= kMaxNodeDepth) continue;
        // Pushed last to first, so that the first child is popped first and the bodies are listed
        // in tree order.
        for (int i = node->GetNumChildren() - 1; i >= 0; --i) {
            Kit_SmartPtr<Kit_Node> child = Kit_SmartPtr<Kit_Node>::CheckedCast(node->GetChild(i));
            if (child && seen.insert(child.get()).second) open.emplace_back(child, depth + 1);
        }
    }
    return shown;
}

// Reasons keep the order in which they first appear: bodies A (x), B (y), C (x) give "A, C (x); B
// (y)".
std::string cat5_ShownBodiesText(const std::vector<Cat5ShownBody>& bodies)
{
    constexpr std::size_t kNamed = 5;
    std::vector<std::pair<std::string, std::string>> groups;  // reason, names
    std::size_t named = 0;
    for (const Cat5ShownBody& body : bodies) {
        // The limit counts names over all groups, not per reason: of 7 bodies the first 5 are
        // named and the text ends in " and 2 more".
        if (named == kNamed) break;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return g.first == body.why; });
        if (group == groups.end()) group = groups.insert(groups.end(), {body.why, ""});
        group->second += (group->second.empty() ? "" : ", ") + body.name;
        ++named;
    }
    std::string text;
    for (const auto& [why, names] : groups)
        text += (text.empty() ? "" : "; ") + names + " (" + why + ")";
    if (bodies.size() > named) text += " and " + std::to_string(bodies.size() - named) + " more";
    return text;
}

Cat5BodyIdentity cat5_BodyIdentity(const Kit_SmartPtr<Kit_Node>& node)
{
    const Kit_SmartPtr<Kit_Info> info = node->GetInfo();
    Kit_Val value;
    Kit_StatusValue status = 0;
    int techno = 0;
    // A value that is missing or not readable as an integer counts as 0, so such nodes are told
    // apart by data id alone.
    if (info && info->GetValue(Kit_string("Kit_TechnoResult"), value) == kitNoError) {
        techno = value.GetInt(status);
        if (status != 0) techno = 0;
    }
    return {node->GetDataId(), techno};
}

int Cat5NodeStats::Walk(const Kit_SmartPtr<Kit_Node>& root)
{
    body_count = 0;
    counted_.clear();
    return Cat5NodeWalker::Walk(root);
}

void Cat5NodeStats::OnBody(const Kit_SmartPtr<Kit_Node>& node)
{
    // The status test comes first: a refused node must not claim the identity, or an accepted node
    // with the same one would go uncounted. The importer's OnBody tests in the same order, which
    // keeps both counts alike.
    if (cat5_NodeImported(node) && counted_.insert(cat5_BodyIdentity(node)).second) ++body_count;
}

void cat5_AddMetaDataToItem(CCat5TreeItem& item, const Kit_SmartPtr<Kit_MetaData>& meta)
{
    if (!meta) return;
    Kit_SmartPtr<Kit_Properties> properties;
    if (meta->GetKind() == 1) {
        properties = meta->GetProperties();
    } else if (meta->GetKind() == 2) {
        properties = meta->GetParameterProperties();
    }
    if (!properties) return;
    const Kit_PropertiesRecord* record = properties->GetRecord();
    if (record->name.len() == 0 || record->value.len() == 0) return;
    item.parameters.emplace_back(cat5_Text(record->name), cat5_Text(record->value));
}

// Works from the leaves up: each child is pruned before it is judged, so a chain of empty items
// disappears whole, while an empty item above one with parameters stays. The result tells the
// caller whether to keep the item.
bool cat5_PruneItem(CCat5TreeItem& item)
{
    std::vector<std::shared_ptr<CCat5TreeItem>> kept;
    for (const auto& child : item.children) {
        if (child && cat5_PruneItem(*child)) kept.push_back(child);
    }
    item.children = std::move(kept);
    return !item.children.empty() || !item.geometry_ids.empty() || !item.parameters.empty();
}

int Cat5NodeImporter::Walk(const Kit_SmartPtr<Kit_Node>& root)
{
    body_count = 0;
    imported_.clear();
    Cat5ImportState& state = cat5_import_state();
    std::shared_ptr<CEntityInfoCollector> set_aside;
    std::shared_ptr<CCat5TreeItem> dummy;
    if (build_tree) {
        tree = std::make_shared<CCat5ConsTree>(CCat5ConsTree::kPart);
        dummy = std::make_shared<CCat5TreeItem>();
        dummy->name = "!!!DummyRoot!!!";
        tree->root = dummy;
        parents = {dummy};
        // The ids of this walk must not mix with those gathered before it, so a new collector
        // stands in until the walk is over. A return added before the restore below would leave it
        // in the shared state.
        set_aside = state.collector;
        state.collector = std::make_shared<CEntityInfoCollector>();
    } else {
        tree.reset();
    }
    // Hole features are gathered over the whole walk and noted after it, so leftovers of an
    // earlier walk are cleared first.
    cat5_ClearHoleFeatures();
    const int result = Cat5NodeWalker::Walk(root);
    cat5_CreateHoleNotes();
    if (build_tree) {
        // The root's item takes the place of the dummy; with a null root the dummy stays. The
        // result of the pruning is not used, so the root item remains even when it is empty.
        if (dummy->children.size() == 1) tree->root = dummy->children[0];
        cat5_PruneItem(*tree->root);
        state.collector = set_aside;
    }
    return result;
}

bool Cat5NodeImporter::WantsFeatures() const { return cat5_Settings().load_features != 0; }

bool Cat5NodeImporter::WantsFeatureType(int type) const { return cat5_HoleNoteFeatureType(type); }

void Cat5NodeImporter::OnFeatures(const Kit_SmartPtr<Kit_feat>& feature)
{
    cat5_AddHoleFeature(feature);
}

void Cat5NodeImporter::OnNodeEnd(const Kit_SmartPtr<Kit_Node>& node)
{
    if (!build_tree || parents.empty()) return;
    Cat5ImportState& state = cat5_import_state();
    auto item = std::make_shared<CCat5TreeItem>();
    item->name = cat5_Text(node->GetName());
    // The collector holds what was made since the last OnNodeEnd, thus this node's entities.
    // Reading the ids before Clear, and clearing before the children are visited, keeps them out
    // of the next item.
    item->geometry_ids = state.collector->Ids();
    parents.back()->children.push_back(item);
    state.collector->Clear();
    for (int i = 0; i < node->GetNumMetaData(); ++i) {
        cat5_AddMetaDataToItem(*item, node->GetMetaData(i));
    }
    if (node->GetNodeType() == kitNodeMetaData)
        cat5_AddMetaDataToItem(*item, node->GetNodeMetaData());
}

void Cat5NodeImporter::OnBody(const Kit_SmartPtr<Kit_Node>& node)
{
    if (!cat5_NodeImported(node)) return;
    if (!imported_.insert(cat5_BodyIdentity(node)).second) {
        cat5_LogWarning("body %s: its faces came already with another node of the part",
                        cat5_Text(node->GetName()).c_str());
        return;
    }
    cat5_ImportBodies(node, body_name);
    ++body_count;
    cat5_ProgressLowerPos(body_count);
}

void Cat5NodeImporter::OnMesh(const Kit_SmartPtr<Kit_Node>& node) { cat5_ImportMesh(node); }

void Cat5NodeImporter::OnAxisSystem(const Kit_SmartPtr<Kit_Node>& node)
{
    if (cat5_Settings().load_axis == 0) return;
    Kit_SmartPtr<Kit_AxisSystem> axis = node->GetAxisSystem();
    if (!axis) return;
    const Cat5ImportState& state = cat5_import_state();
    const Kit_transfo placed = state.placement * axis->GetMatrix();
    const std::string name = cat5_Text(node->GetName());
    const Kit_pnt& o = placed.GetOrigin();
    Kit_vec x = placed.GetX(), y = placed.GetY(), z = placed.GetZ();
    // Only the origin carries a length: at a unit_scale of 0.1 an origin x of 50 becomes 5, while
    // the axes are directions and stay unscaled.
    const double origin[3] = {o.x * state.unit_scale, o.y * state.unit_scale,
                              o.z * state.unit_scale};
    const double dx[3] = {x.x, x.y, x.z}, dy[3] = {y.x, y.y, y.z}, dz[3] = {z.x, z.y, z.z};
    unsigned char colour = 0;
    int level = 0;
    bool hidden = false;
    cat5_GetEntAttributes(CAT5_ENT_AXIS, nullptr, &colour, &level, &hidden);
    mc_AxisAdd(name.c_str(), origin, dx, dy, dz, colour, level, hidden);
}

void Cat5NodeImporter::OnAnnotationSet(const Kit_SmartPtr<Kit_Node>& node)
{
    const Kit_SmartPtr<Kit_FdtAnnotationSet> set = node->GetAnnotationSet();
    const std::string name = set ? cat5_Text(set->GetName()) : cat5_Text(node->GetName());
    const int annotations = set ? set->GetNumGroups() : 0;
    const MbdAddinFunctionTable* table = mbd_LoadedTable();
    std::string reason;
    if (cat5_Settings().load_mbd == 0) {
        // What the user turned off is no shortfall: the log says it was
        // passed over, and the import's line does not count it.
        cat5_LogPrintf("V5 import - annotation set %s (%d %s) passed over: model-based-definition "
                       "import is off (load_mbd)",
                       name.c_str(), annotations, annotations == 1 ? "annotation" : "annotations");
        return;
    }
    if (!set) {
        reason = "its annotations could not be read";
    } else if (table == nullptr) {
        reason = mbd_ReasonText(mbd_InitReason());
    } else {
        cat5_ImportAnnotationSet(set);
        // Only a table with CreateMbd leaves here; the other branches set a reason and meet at the
        // note below.
        if (table->CreateMbd != nullptr) return;
        // Forced in without a usable add-in: the items' host entities are
        // made, but nothing takes the items.
        reason = "the model-based-definition add-in takes no items (import forced)";
    }
    cat5_NoteAnnotationSetNotImported(name, annotations, reason);
}

void Cat5NodeImporter::OnLayerInfos(const Kit_SmartPtr<Kit_Node>& node)
{
    if (!layer_names) return;
    Kit_SmartPtr<Kit_LayerInfosSet> layers = node->GetLayerInfosSet();
    if (!layers) return;
    for (int i = 0; i < layers->GetLayerCount(); ++i) {
        Kit_string name;
        if (layers->GetLayerName(i, name) != kitNoError) continue;
        const int level = cat5_LayerToLevel(i);
        char existing[260] = {};
        get_levname(level, existing, 259);
        const std::string text = existing;
        // A level that already has a name keeps it; one of blanks and tabs counts as unnamed.
        if (text.find_first_not_of(" \t") != std::string::npos) continue;
        set_levname(level, cat5_ShownText(cat5_Text(name), "the level name").c_str());
    }
}

void Cat5NodeImporter::OnChildrenBegin(const Kit_SmartPtr<Kit_Node>&)
{
    if (!build_tree || parents.empty() || parents.back()->children.empty()) return;
    // The last child of the current parent is this node's own item, just added by OnNodeEnd;
    // another order of the hooks would hang the children under the wrong item.
    parents.push_back(parents.back()->children.back());
}

void Cat5NodeImporter::OnChildrenEnd(const Kit_SmartPtr<Kit_Node>&)
{
    if (build_tree && parents.size() > 1) parents.pop_back();
}
