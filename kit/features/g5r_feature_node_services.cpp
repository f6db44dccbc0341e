/*
 * Answers questions about the node under the spec driver's cursor, fetching it anew on each call
 * so that the answers follow the cursor. Plain queries read the node itself; the axis line and
 * parameter queries go from its spec object number to the spec object in the main reader. Deletion
 * also maintains the feature node index. The feature names of CGM objects come from a map that is
 * filled from the whole tree at the first lookup and then reused.
 */
#include "kit/features/g5r_feature_node_services.h"

#include <utility>
#include <vector>

#include "kit/features/g5r_spec_params.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// Null both without a cursor element and for an element that holds no node, so callers need one
// test.
g5r_TreeNode* Current()
{
    const Kit_tree<g5r_TreeNode*>* element = g5r_spec_link_state().currentFeatureNode;
    return element != nullptr ? element->value : nullptr;
}

int Yes(int answer) { return answer == 1 ? 1 : 0; }

}  // namespace

int g5r_cur_node_get_index()
{
    const g5r_TreeNode* node = Current();
    return node != nullptr ? node->specObject : -1;
}

int g5r_cur_node_get_layer()
{
    const g5r_TreeNode* node = Current();
    return node != nullptr ? node->layer : -1;
}

Kit_string g5r_cur_node_get_name()
{
    const g5r_TreeNode* node = Current();
    return node != nullptr ? node->GetName() : Kit_string();
}

int g5r_cur_node_get_show_state()
{
    const g5r_TreeNode* node = Current();
    if (node == nullptr) return -1;
    return node->IsContainerNode() ? node->showState : node->visibilityClass;
}

int g5r_cur_node_is_axis_line()
{
    g5r_TreeNode* node = Current();
    return node != nullptr ? Yes(node->IsAxisLineKind()) : 0;
}

int g5r_cur_node_is_axis_system()
{
    g5r_TreeNode* node = Current();
    return node != nullptr ? Yes(node->IsAxisSystemKind()) : 0;
}

int g5r_cur_node_is_plane()
{
    g5r_TreeNode* node = Current();
    return node != nullptr ? Yes(node->IsPlaneKind()) : 0;
}

int g5r_cur_node_is_line()
{
    g5r_TreeNode* node = Current();
    return node != nullptr ? Yes(node->IsLineKind()) : 0;
}

int g5r_cur_node_get_geometry_key()
{
    const g5r_TreeNode* node = Current();
    return node != nullptr ? g5r_tree_node_key(*node) : -1;
}

int g5r_cur_node_key() { return g5r_cur_node_get_geometry_key(); }

int g5r_cur_node_get_axis_line_element(std::int32_t& id)
{
    g5r_TreeNode* node = Current();
    if (node == nullptr) return -1001;
    id = -1;
    if (node->IsAxisLineKind() != 1) return -1001;
    // The switch to the main reader is temporary: the document noted here is selected again at the
    // end, and no return lies in between, so a failed step cannot leave the caller on another
    // document.
    const std::int32_t noted = g5r_spec_get_current_document();
    g5r_spec_select_main_reader(0);
    g5r_SpecObject* object = nullptr;
    g5r_SpecAttribute* element = nullptr;
    // Each step supplies the argument of the next, and the link is followed only after it was
    // fetched with 1; if a step fails, id stays -1 and the answer is still 0.
    if (g5r_spec_get_object(object, node->specObject) == 1 &&
        g5r_spec_find_attribute(object, "Element", element) == 1 &&
        g5r_spec_attribute_get_value(element, 0, g5r_kValueObjectLink) == 1) {
        id = element->values.front().object->geometryId;
    }
    g5r_spec_select_reader(noted, 0);
    return 0;
}

int g5r_cur_node_get_parameter_properties(Kit_SmartPtr<Kit_Properties>& properties)
{
    if (g5r_spec_select_main_reader(0) != 0) return -1;
    const g5r_TreeNode* node = Current();
    if (node == nullptr || !node->IsFeatOf_Literals_or_CATCompMaterialType()) return -1;
    g5r_SpecObject* object = nullptr;
    // Cleared only after the checks that answer -1, so with -1 the caller's handle keeps its
    // former content.
    properties = Kit_SmartPtr<Kit_Properties>();
    if (g5r_spec_get_object(object, node->specObject) != 1) return 0;
    int status = 0;
    Kit_string name, value, type;
    g5r_spec_parameter_to_text(status, object, name, value, type);
    if (status != 0) return 0;
    properties = Kit_Properties::create();
    Kit_PropertiesRecord& record = *properties->GetRecord();
    record.type = type;
    record.name = node->GetName();
    record.value = value;
    return 0;
}

int g5r_cur_node_material_name(const Kit_string& shared, Kit_string& name)
{
    name = Kit_string();
    const g5r_TreeNode* node = Current();
    if (node == nullptr || shared.IsNull()) return 0;
    name = shared;
    if (!node->IsFeat_String()) return 1;
    Kit_SmartPtr<Kit_Properties> properties;
    if (g5r_cur_node_get_parameter_properties(properties) != 0 || properties.get() == nullptr) {
        return 1;
    }
    const Kit_string& value = properties->GetRecord()->value;
    // With the shared name Steel, the value STEEL keeps Steel, the value Steel 2 replaces it, and
    // a null value changes nothing.
    if (!value.IsNull() && value.CompareNoCase(shared) != 0) name = value;
    return 1;
}

void g5r_tree_node_delete(g5r_TreeNode*& holder)
{
    if (holder == nullptr) return;
    const int id = holder->specObject;
    // Technological results share the spec object id of their feature.
    const bool result = holder->IsFeat_CATTRThread() || holder->IsFeat_CATTRHole() ||
                        holder->IsFeat_CATTechnoResultBody();
    // Only the entry that holds this very node: a reference node of the same
    // object must not take the real node's entry with it.
    auto& index = g5r_feature_node_index();
    if (id > 0 && !result && static_cast<std::size_t>(id) < index.size()) {
        // A reference into the index, so the assignment below clears the entry itself; this comes
        // before the delete, while the node's address can still be compared.
        g5r_FeatureTree*& entry = index[static_cast<std::size_t>(id)];
        if (entry != nullptr && entry->value == holder) entry = nullptr;
    }
    delete holder;
    holder = nullptr;
}

// A null pointer means not yet collected, unlike an empty map, which is a finished result;
// resetting the pointer makes the next lookup collect again.
std::unique_ptr<std::map<std::uint32_t, Kit_string>>& g5r_feature_name_map()
{
    static std::unique_ptr<std::map<std::uint32_t, Kit_string>> names;
    return names;
}

int g5r_feature_names_collect(g5r_FeatureTree* element, const Kit_string& inherited)
{
    auto& names = g5r_feature_name_map();
    if (names == nullptr) names = std::make_unique<std::map<std::uint32_t, Kit_string>>();
    // Pre-order with an explicit stack of (element, inherited name).
    std::vector<std::pair<g5r_FeatureTree*, Kit_string>> stack{{element, inherited}};
    while (!stack.empty()) {
        auto [at, held] = std::move(stack.back());
        stack.pop_back();
        if (at == nullptr || at->value == nullptr) continue;
        g5r_TreeNode& node = *at->value;
        // The outermost name wins: with set A around set B, nodes below B inherit A, because the
        // name is replaced only while it is empty. The change reaches this node and its
        // descendants but not its siblings, as each stack entry carries its own name.
        if (held.len() == 0 && (node.IsFeat_MechanicalTool() || node.IsFeat_HybridBody())) {
            held = node.GetName();
        }
        const int key = g5r_tree_node_key(node);
        if (key != -1) {
            (*names)[static_cast<std::uint32_t>(key)] =
                node.IsGeometryKind() != 0 || held.len() == 0 ? node.GetName() : held;
        }
        // Pushed from last to first so that the first child is popped first; when two nodes share
        // a key, the later one in tree order overwrites the name.
        for (int i = at->GetNumChildren(); i-- > 0;) stack.emplace_back(at->GetChild(i), held);
    }
    return -1001;
}

int g5r_cgm_object_feature_name(std::uint32_t key, Kit_string& name)
{
    g5r_FeatureTree* root = g5r_feature_tree_root();
    if (root == nullptr) return -1001;
    auto& names = g5r_feature_name_map();
    // names refers to the holder itself, so it sees the map the collector creates; a missing key
    // does not start another collection.
    if (names == nullptr) g5r_feature_names_collect(root, Kit_string());
    const auto found = names->find(key);
    if (found == names->end()) {
        name = Kit_string();
        return -1001;
    }
    name = found->second;
    return 0;
}
