// The feature-tree state, its index of nodes and the build entry.
#include "kit/features/g5r_feature_tree.h"

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "kit/base/st_memory.h"
#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_feature_display_name.h"
#include "kit/features/g5r_feature_sheet_metal.h"
#include "kit/features/g5r_feature_tree_passes.h"
#include "kit/features/g5r_feature_tree_support.h"
#include "kit/features/g5r_input_collectors.h"
#include "kit/features/g5r_spec_alias.h"
#include "kit/features/g5r_spec_values.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"

void g5r_FeatureTreeBuildState::reset() { *this = g5r_FeatureTreeBuildState{}; }

g5r_FeatureTreeBuildState& g5r_feature_tree_build_state()
{
    static g5r_FeatureTreeBuildState state;
    return state;
}

void g5r_feature_tree_init(int language)
{
    g5r_FeatureTreeBuildState& state = g5r_feature_tree_build_state();
    state.reset();
    state.language = language;
    // A root without its own alias is named after the part's file.
    state.documentStem = Kit_string(g5r_doc_get_file_stem().c_str());
    state.parameterNamesPending = true;
    g5r_spec_link_state().faceColours.clear();
}

int g5r_feature_tree_free()
{
    g5r_FeatureTreeBuildState& state = g5r_feature_tree_build_state();
    state.parameterNames.clear();
    state.parameterNamesLoaded = false;
    state.parameterNamesPending = false;
    return 0;
}

int g5r_feature_tree_prepare_index()
{
    if (g5r_spec_current_reader() == nullptr) return -1001;
    g5r_FeatureTreeBuildState& state = g5r_feature_tree_build_state();
    const std::int32_t count = g5r_spec_get_object_count();
    state.objectCount = count > 0 ? count : 0;
    // Ids run from 1 to the count; slot 0 stays empty.
    state.nodeIndex.assign(static_cast<std::size_t>(state.objectCount) + 1, nullptr);
    state.onPath.assign(state.nodeIndex.size(), 0);
    return 0;
}

g5r_FeatureTree* g5r_feature_tree_node_of(std::int32_t id)
{
    const auto& index = g5r_feature_node_index();
    if (id < 0 || static_cast<std::size_t>(id) >= index.size()) return nullptr;
    return index[static_cast<std::size_t>(id)];
}

int g5r_tree_node_key(const g5r_TreeNode& node)
{
    return node.resultTag != -1 ? node.resultTag : node.geometryTag;
}

bool g5r_TreeNode::IsContainerNode() const
{
    return IsFeat_GSMTool_Type0() || IsFeat_GSMTool_Type1() || IsFeat_MechanicalTool() ||
           IsFeat_MechanicalPart() || IsFeat_GSMMultiSel() || IsFeat_HybridBody() ||
           IsFeat_CompEOPGroupFeature() || IsFeat_CATCompStacking() ||
           IsFeat_CompElementGeomFeature() || IsFeat_CompPDFeature();
}

bool g5r_TreeNode::IsFeat_SketchSupport() const { return typeNumber == 11 && IsOf(u"WF2D.feat"); }

bool g5r_TreeNode::IsFeat_2DAxis_HDirection() const
{
    return typeNumber == 8 && IsOf(u"WF2D.feat");
}

bool g5r_TreeNode::IsFeat_2DAxis_VDirection() const
{
    return typeNumber == 9 && IsOf(u"WF2D.feat");
}

bool g5r_TreeNode::IsFeat_Imported3DGeometry() const
{
    return (typeNumber == 27 || typeNumber == 43) && IsOf(u"WF2D.feat");
}

bool g5r_TreeNode::IsFeat_CompositesFeature() const
{
    static const char16_t* const kCatalogues[] = {
        u"CATCompositesFeaturesStartUps.feat", u"CATCoFeaturesStartUps.feat",
        u"CATCoAnalysisFeat.feat", u"CATCoFeaturesHF16SP4StartUps.feat"};
    for (const char16_t* catalogue : kCatalogues)
        if (IsOf(catalogue)) return true;
    return false;
}

void g5r_feature_tree_delete(g5r_FeatureTree* root)
{
    if (root == nullptr) return;
    g5r_FeatureTreeBuildState& state = g5r_feature_tree_build_state();
    root->visit([&state](g5r_TreeNode** data) {
        if (*data == nullptr) return;
        const int id = (*data)->specObject;
        if (id >= 0 && static_cast<std::size_t>(id) < state.nodeIndex.size() &&
            state.nodeIndex[static_cast<std::size_t>(id)] != nullptr &&
            state.nodeIndex[static_cast<std::size_t>(id)]->value == *data) {
            state.nodeIndex[static_cast<std::size_t>(id)] = nullptr;
        }
        delete *data;
        *data = nullptr;
    });
    delete root;
}

namespace {

// The view mode that "CurView" names: through a link to an object whose
// first value is the view's name, or as that name itself (R25 to R29
// files). Objects without one leave it.
void ReadViewMode(const g5r_SpecObject* object)
{
    g5r_SpecAttribute* own = nullptr;
    if (g5r_spec_find_attribute(object, "CurView", own) != 1) return;
    const g5r_SpecValue* text = g5r_spec_attribute_get_entry(own, 0);
    if (text != nullptr && text->kind == g5r_kValueObjectLink) {
        const g5r_SpecObject* view = text->object;
        const g5r_SpecAttribute* first = nullptr;
        if (view != nullptr && !view->attributes.empty()) first = view->attributes.front().get();
        text = g5r_spec_attribute_get_entry(first, 0);
    }
    if (text == nullptr || text->kind != g5r_kValueString || text->string == nullptr) return;
    int& mode = g5r_feature_tree_build_state().viewMode;
    if (text->string->text == "MfUnfoldedView") {
        mode = 0;
    } else if (text->string->text == "MfDefault3DView") {
        mode = 1;
    } else {
        mode = -1;
    }
}

g5r_SpecAttribute* UnwrittenLink(const g5r_SpecObject* feature, const char* name)
{
    g5r_SpecAttribute* link = nullptr;
    if (g5r_spec_find_attribute(feature, name, link) != 1 || link == nullptr) return nullptr;
    return link->ValueCount() == 0 ? link : nullptr;
}

void WriteLink(g5r_SpecAttribute& attribute, g5r_SpecObject* target)
{
    attribute.kind = 2;
    attribute.values.push_back(g5r_SpecValue::Link(target));
}

// Solid bodies of R28 write "ResultOUT" and "ResultIN" of their later
// features without a value. The result is then the solid made right after
// the feature, which the body aggregates itself; the input is the feature
// of the same body whose "ResultOUT" carries the same link number.
void RestoreResultLinks(const g5r_SpecObject* body)
{
    g5r_SpecAttribute* list = nullptr;
    if (g5r_spec_find_attribute(body, "_FtrList", list) != 1 || list == nullptr) return;
    std::map<std::int32_t, g5r_SpecObject*> producers;
    std::vector<g5r_SpecObject*> members;
    for (const g5r_SpecValue& value : list->values) {
        if (value.kind != g5r_kValueObjectLink || value.object == nullptr) continue;
        g5r_SpecObject* feature = value.object;
        members.push_back(feature);
        g5r_SpecAttribute* out = nullptr;
        if (g5r_spec_find_attribute(feature, "ResultOUT", out) != 1 || out == nullptr) continue;
        if (out->number >= 0) producers.emplace(out->number, feature);
        // The id comes from the file: the next one must exist as a number.
        if (out->ValueCount() != 0 || feature->objectId < 0 ||
            feature->objectId == std::numeric_limits<std::int32_t>::max())
            continue;
        g5r_SpecObject* solid = nullptr;
        std::int32_t owner = -1;
        if (g5r_spec_get_object(solid, feature->objectId + 1) == 1 && g5r_is_Solid(solid) &&
            g5r_spec_object_get_last_ref_id(solid, owner) == 0 && owner == body->objectId) {
            WriteLink(*out, solid);
        }
    }
    for (g5r_SpecObject* feature : members) {
        g5r_SpecAttribute* in = UnwrittenLink(feature, "ResultIN");
        if (in == nullptr || in->number < 0) continue;
        const auto producer = producers.find(in->number);
        if (producer != producers.end() && producer->second != feature) {
            WriteLink(*in, producer->second);
        }
    }
}

}  // namespace

int g5r_feature_tree_collect_inputs()
{
    if (g5r_spec_current_reader() == nullptr || g5r_spec_get_current_version() < 7) return -1001;
    // Objects above id 1 in id order: the common collector, the
    // attribute-driven one with the view mode as it stands, then the
    // collector of the object's catalogue.
    std::int32_t id = 1;
    while (g5r_spec_first_object_id(id, id) == 1) {
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, id) == 1 &&
            (g5r_is_MechanicalTool(object) || g5r_is_HybridBody(object))) {
            RestoreResultLinks(object);
        }
    }
    id = 1;
    while (g5r_spec_first_object_id(id, id) == 1) {
        g5r_SpecObject* object = nullptr;
        if (id <= 1 || g5r_spec_get_object(object, id) != 1) continue;
        ReadViewMode(object);
        g5r_collect_inputs_common(object);
        g5r_collect_inputs_by_attribute(object, g5r_feature_tree_build_state().viewMode);
        g5r_collect_inputs_by_catalogue(object);
    }
    return 0;
}

namespace {

// Whether the document had a product stream that gives no name: there,
// typed but not read, or one of its containers untyped or of a type not
// known (its entry in the list of containers damaged, its type name among
// it). Documents built without one have none to lose.
bool ProductStreamLost()
{
    const g5r_Container* directory = g5r_container_get_current();
    if (directory == nullptr) return false;
    if (g5r_container_find_stream(directory, BLOCK_PROD_CONT) != nullptr) return true;
    for (int i = 0; i < directory->Count(); ++i) {
        const g5r_ContainerStream* stream = directory->At(i);
        if (stream != nullptr &&
            (stream->streamType == BLOCK_NULL || stream->streamType == BLOCK_UNKNOWN) &&
            stream->name.compare(0, 5, "Cont_") == 0)
            return true;
    }
    return false;
}

// The root's name: the assembly's root alias (a part read inside a product
// takes its instance's alias), else the part's unless it is
// "catalogManager", else the document's file stem. The part's alias is that
// of the object the tree is built from (object 2): the object the part's
// spec flags as its root may give no name where object 2 gives the part's.
Kit_string RootName(const g5r_SpecObject* root)
{
    Kit_string assembly;
    if (g5r_spec_features_info_asm(assembly) == 0 && assembly.len() > 0) return assembly;
    // Every part keeps the name it shows (its part number) in its product
    // stream; without it the name below is another object's, which is said.
    const bool lost = ProductStreamLost();
    const auto said = [lost](const Kit_string& name, const char* whose) {
        if (!lost) return name;
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "product stream", 0, -1,
            std::string("the part's name (its part number) does not read from its product "
                        "stream: the part is named after ") +
                whose + ", \"" + name.Utf8() + "\"");
        return name;
    };
    char16_t* text = nullptr;
    if (g5r_spec_get_alias_wide(root, text) != 0 && text != nullptr) {
        const std::u16string alias = text;
        st_free(text);
        if (!alias.empty() && alias != u"catalogManager")
            return said(Kit_string(alias.c_str()), "its part feature");
    }
    return said(g5r_feature_tree_build_state().documentStem, "its file");
}

}  // namespace

int g5r_feature_tree_build(g5r_FeatureTree** root)
{
    if (root == nullptr) return -1001;
    g5r_SpecObject* rootObject = nullptr;
    if (g5r_spec_get_object(rootObject, 2) == 0) return -1001;
    if (g5r_feature_tree_build_state().nodeIndex.empty() && g5r_feature_tree_prepare_index() != 0) {
        return -1001;
    }
    const int none[3] = {-1, -1, -1};
    g5r_feature_tree_build_state().buildSteps = 0;
    g5r_feature_tree_build_state().buildCut = false;
    if (g5r_feature_tree_build_node(2, root, none, -1, -1) != 0 || *root == nullptr) return -1001;
    g5r_TreeNode* data = (*root)->value;
    data->SetName(RootName(rootObject));
    if (data->showState == -10) data->showState = 0;
    if (g5r_feature_tree_resolve_kinds(*root, 0) == -1001) return -1001;
    if (g5r_feature_tree_push_styles(*root, 1, 1, 1) == -1001) return -1001;
    if (g5r_feature_tree_absorb(*root, 0) == -1001) return -1001;
    if (g5r_feature_tree_push_layers(*root, -1, 0) == -1001) return -1001;
    std::uint8_t holds = 0;
    if (g5r_feature_tree_mark_current(*root, holds, 0) == -1001) return -1001;
    return 0;
}
