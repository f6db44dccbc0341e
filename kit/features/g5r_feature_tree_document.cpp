#include "kit/features/g5r_feature_tree_document.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_show.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/features/g5r_face_colours.h"
#include "kit/features/g5r_feature_kind.h"
#include "kit/features/g5r_feature_node_services.h"
#include "kit/features/g5r_feature_tree_properties.h"
#include "kit/features/g5r_spec_alias.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_trace.h"
#include "kit/spec/g5r_cgm_table.h"
#include "kit/spec/g5r_spec_cst_load.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

void g5r_FeatureTreeDocument::reset()
{
    // The spec driver's cursor must not outlive the tree it points into.
    g5r_SpecLinkState& link = g5r_spec_link_state();
    if (tree != nullptr && link.featureTreeRoot == tree) {
        link.featureTreeRoot = nullptr;
        link.currentFeatureNode = nullptr;
    }
    g5r_feature_name_map().reset();
    g5r_feature_tree_delete(tree);
    tree = nullptr;
    shown.clear();
    hidden.clear();
}

g5r_FeatureTreeDocument& g5r_feature_tree_document()
{
    // The node index the tree's deletion clears must outlive the document.
    g5r_feature_tree_build_state();
    static g5r_FeatureTreeDocument document;
    return document;
}

g5r_VisibilityServices& g5r_visibility_services()
{
    static g5r_VisibilityServices services;
    return services;
}

namespace {

// Technological results hang under their feature's node; a result whose
// feature has no node is deleted with its subtree.
void HangTechnoResults()
{
    const auto& build = g5r_visibility_services().technoResults;
    if (!build) return;
    for (g5r_FeatureTree* result : build()) {
        if (result == nullptr) continue;
        const int id = result->value != nullptr ? result->value->specObject : -1;
        g5r_FeatureTree* feature = id != -1 ? g5r_feature_tree_node_of(id) : nullptr;
        if (feature != nullptr) {
            feature->push(result);
            continue;
        }
        result->visit([](g5r_TreeNode** node) { g5r_tree_node_delete(*node); });
        delete result;
    }
}

void MarkAnnotationPlanes()
{
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    for (const std::int32_t id : g5r_annotation_planes_read()) {
        g5r_FeatureTree* element = g5r_feature_tree_node_of(id);
        if (element == nullptr || element->value == nullptr) continue;
        element->value->annotationPlane = 1;
        const int key = g5r_tree_node_key(*element->value);
        if (reader != nullptr && key != -1) g5r_cgm_mark_object_tree(*reader, key);
    }
}

// The keys the document's show stream lists, which it also marks shown in
// the geometry table: 0, or 1 when the stream does not read.
int ReadShownKeys(g5r_KeySet& keys)
{
    std::vector<std::int32_t>& listed = g5r_cgm_state().shownKeys;
    listed.clear();
    if (g5r_cgm_read_show_stream() == 1) return 1;
    for (const std::int32_t key : listed) keys.insert(static_cast<unsigned>(key));
    return 0;
}

// The show stream names every object CATIA shows (the first list from R19
// on, the second in older parts). For the bodies with faces the tree
// names it decides over the tree's rules, which miss some states: the body
// as it stood before a feature whose sketch is the in-work object, or a
// body whose every feature carries the hidden state. Wireframe, which the
// list also names, keeps the tree's answer, as does every part whose list
// does not read. The number of keys whose answer changed.
int ShowListedBodies(g5r_FeatureTree* root, g5r_KeySet& shown, g5r_KeySet& hidden)
{
    const g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (root == nullptr || reader == nullptr || reader->versionNumber < 7) return 0;
    g5r_ShowLists lists;
    if (g5r_cgm_read_show_lists(lists) != 0) return 0;
    const std::vector<std::uint32_t> shownKeys = lists.Shown(reader->versionNumber);
    if (shownKeys.empty()) return 0;
    const g5r_KeySet listed(shownKeys.begin(), shownKeys.end());
    int changed = 0;
    root->visit([&](g5r_TreeNode** data) {
        if (*data == nullptr) return;
        const int key = g5r_tree_node_key(**data);
        if (key == -1 || !g5r_cgm_body_has_faces(*reader, key)) return;
        const auto body = static_cast<unsigned>(key);
        if (listed.count(body) != 0) {
            hidden.erase(body);
            changed += shown.insert(body).second ? 1 : 0;
        } else if (shown.erase(body) != 0) {
            hidden.insert(body);
            ++changed;
        }
    });
    return changed;
}

// A body with faces that the show stream's shown list names (CATIA shows
// it) and that no node of the tree holds: the tree lost the feature whose
// result it is, and the part cannot come as CATIA shows it. Said, whatever
// the update state.
void ReportShownBodiesOutsideTheTree(g5r_FeatureTree* root)
{
    const g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (root == nullptr || reader == nullptr || reader->versionNumber < 7) return;
    g5r_ShowLists lists;
    if (g5r_cgm_read_show_lists(lists) != 0) return;
    g5r_KeySet held;
    root->visit([&held](g5r_TreeNode** data) {
        if (*data == nullptr) return;
        const int key = g5r_tree_node_key(**data);
        if (key != -1) held.insert(static_cast<unsigned>(key));
    });
    // A tree that names no geometry at all (a part without its Corresp
    // stream) leaves every body to the stream: the reader brings them.
    if (held.empty()) return;
    for (const std::uint32_t body : lists.Shown(reader->versionNumber)) {
        if (held.count(body) != 0 ||
            !g5r_cgm_body_has_faces(*reader, static_cast<std::int32_t>(body))) {
            continue;
        }
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "show stream", 0, body,
            "a body CATIA shows is the result of no feature of the tree: it does not come");
    }
}

// Hides the hidden keys, and shows the shown ones when the geometry stream
// is recent enough and no update is pending.
void MarkGeometry(const g5r_KeySet& shown, const g5r_KeySet& hidden, bool updatePending)
{
    g5r_CgmObjectTable* table = g5r_cgm_table();
    if (table == nullptr) return;
    for (const unsigned key : hidden) table->SetObjectHidden(static_cast<std::int32_t>(key), 1);
    if (table->GetModelerVersion() >= 7 && !updatePending) {
        for (const unsigned key : shown) table->SetObjectHidden(static_cast<std::int32_t>(key), 0);
    }
}

}  // namespace

std::vector<std::int32_t> g5r_annotation_planes_read()
{
    const auto& read = g5r_visibility_services().annotationPlanes;
    return read ? read() : std::vector<std::int32_t>();
}

int g5r_spec_read_visibility(int language)
{
    g5r_FeatureTreeDocument& document = g5r_feature_tree_document();
    document.reset();
    g5r_feature_tree_init(language);
    // The part's main reader; a reader made current without a document
    // (spec data built in memory) is used as it stands.
    // Spec data that was read and gives no tree is a tree not read: every
    // body then comes as the geometry stream lists it, which is said.
    const auto notBuilt = [](const char* why) {
        g5r_feature_tree_free();
        g5r_report_tree_not_read(std::string("the feature tree does not build: ") + why);
        return -1;
    };
    if (g5r_spec_select_main_reader(0) != 0 && g5r_spec_current_reader() == nullptr) {
        return notBuilt("no spec reader is current for the part");
    }
    // The input collectors fill every object's list of children anew.
    std::int32_t id = 0;
    while (g5r_spec_first_object_id(id, id) == 1) {
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, id) == 1) g5r_spec_object_reset_links(*object);
    }
    if (g5r_feature_tree_prepare_index() != 0 || g5r_feature_tree_collect_inputs() != 0) {
        return notBuilt("the features' inputs do not collect");
    }
    g5r_FeatureTree* root = nullptr;
    if (g5r_feature_tree_build(&root) != 0) {
        g5r_feature_tree_delete(root);
        g5r_SpecObject* top = nullptr;
        return notBuilt(g5r_spec_get_object(top, 2) == 0
                            ? "the spec stream holds no root feature (object 2)"
                            : "the features do not hang together from the root feature");
    }
    g5r_feature_tree_push_values(root, 255, 255, 255, 255);
    g5r_feature_tree_visibility_sets(root, document.shown, document.hidden);
    const g5r_FeatureTreeBuildState& state = g5r_feature_tree_build_state();
    const bool updatePending = state.updateError != 0 || state.severalWalls != 0;
    if (!updatePending) ShowListedBodies(root, document.shown, document.hidden);
    ReportShownBodiesOutsideTheTree(root);
    if (!updatePending) g5r_feature_tree_apply_visibility(root, document.shown, document.hidden);
    int colours = 0;
    g5r_face_colours_read(colours);
    MarkGeometry(document.shown, document.hidden, updatePending);
    // The tree stays the document's either way; the cursor moves onto it
    // only when the step succeeds.
    document.tree = root;
    g5r_feature_tree_root() = root;
    if (updatePending && g5r_current_cgm_reader() != nullptr) {
        // An update is pending: the features' states are not to be trusted
        // and the show stream alone says what is seen (usually the result of
        // the main body's last feature). Without a geometry stream there is
        // nothing to mark.
        g5r_KeySet listed;
        if (ReadShownKeys(listed) == 0) {
            document.shown = listed;
            for (const unsigned key : listed) document.hidden.erase(key);
        } else {
            kit_reading_diagnostics().Report(
                Kit_Severity::Warning, "show stream", 0, -1,
                "an update is pending and the show stream does not read; the features' own "
                "states say what is seen");
        }
        g5r_feature_tree_apply_visibility(root, document.shown, document.hidden);
    }
    HangTechnoResults();
    MarkAnnotationPlanes();
    g5r_current_feature_node() = root;
    g5r_feature_tree_free();
    return 0;
}

int g5r_spec_load_visibility()
{
    g5r_SpecLinkState& link = g5r_spec_link_state();
    if (link.visibilityRead) {
        link.currentFeatureNode = link.featureTreeRoot;
        return 0;
    }
    // A part without spec data has no tree to read, and one whose spec load
    // refused a tree (it said why) keeps its bodies alone.
    if (link.treeRefused ||
        (g5r_spec_select_main_reader(0) != 0 && g5r_spec_current_reader() == nullptr))
        return -1;
    const int status = g5r_spec_read_visibility(Kit_ReadOptions::GetLanguage());
    g5r_cst_read_infos_pass3();
    if (status != -1) g5r_tree_apply_properties(g5r_feature_tree_document().tree);
    return status;
}

void g5r_feature_tree_show_without_tree(const char* why)
{
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (reader == nullptr || reader->versionNumber < 7) return;
    const bool bodies =
        std::any_of(reader->objects.begin(), reader->objects.end(),
                    [](const auto& o) { return o != nullptr && o->type == g5r_CgmType::Body; });
    if (!bodies || g5r_cgm_show_listed_bodies(*reader) > 0) return;
    // The reason the tree was lost, when one was given, stays the error.
    Kit_Diagnostics& reports = kit_reading_diagnostics();
    const bool said = std::any_of(reports.Kept().begin(), reports.Kept().end(), [](const auto& r) {
        return r.severity == Kit_Severity::Error && r.stream == "feature tree";
    });
    reports.Report(said ? Kit_Severity::Warning : Kit_Severity::Error, "feature tree", 0, -1,
                   std::string(why) +
                       " and the show stream does not say which bodies are shown: hidden bodies "
                       "may have come");
}

void g5r_feature_tree_register_hooks()
{
    g5r_SpecLinkState& link = g5r_spec_link_state();
    link.readVisibility = []() { return g5r_spec_read_visibility(Kit_ReadOptions::GetLanguage()); };
    link.defaultColour = g5r_feature_default_colour;
    link.applyTreeProperties = []() {
        g5r_tree_apply_properties(g5r_feature_tree_document().tree);
    };
    link.featureKind = [](const g5r_SpecObject* object) {
        int kind = 0;
        g5r_spec_object_feature_kind(object, &kind);
        return kind;
    };
    link.referenceKind = [](const g5r_SpecObject* object) {
        int kind = -1;
        g5r_spec_get_reference_kind(object, kind);
        return kind;
    };
}
