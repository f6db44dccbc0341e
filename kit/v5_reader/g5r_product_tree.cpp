#include "kit/v5_reader/g5r_product_tree.h"

#include <algorithm>
#include <functional>
#include <string>

#include "kit/base/kit_info.h"
#include "kit/v5_reader/g5r_feature_builder.h"

namespace {

bool Empty(const Kit_string& text) { return text.IsNull() || text.c_str()[0] == '\0'; }

// Depth first, node before its children, children in order; the first node
// the test accepts. An explicit stack: trees read from files may be deep.
template <class Node, class Test>
const Node* FindDepthFirst(const Node* root, Test&& test)
{
    std::vector<const Node*> stack;
    if (root != nullptr) stack.push_back(root);
    while (!stack.empty()) {
        const Node* node = stack.back();
        stack.pop_back();
        if (test(*node)) return node;
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            if (*it) stack.push_back(it->get());
    }
    return nullptr;
}

const g5r_WeldNode* FindWeldNode(const Kit_string& name, std::int32_t tree, std::int32_t id)
{
    const g5r_ProductTreeComponent* component = g5r_asm_find_component(name);
    if (component == nullptr || tree < 0 ||
        static_cast<std::size_t>(tree) >= component->weldTrees.size())
        return nullptr;
    return FindDepthFirst(component->weldTrees[static_cast<std::size_t>(tree)].get(),
                          [id](const g5r_WeldNode& node) { return node.id == id; });
}

std::string Slashed(const Kit_string& path)
{
    std::string text = path.c_str();
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

}  // namespace

g5r_ProductTreeState& g5r_product_tree_state()
{
    static g5r_ProductTreeState state;
    return state;
}

const g5r_ProductTreeComponent* g5r_asm_find_component(const Kit_string& name)
{
    if (Empty(name)) return nullptr;
    return FindDepthFirst(
        g5r_product_tree_state().root.get(), [&name](const g5r_ProductTreeComponent& component) {
            return !component.name.IsNull() && component.name.CompareNoCase(name) == 0;
        });
}

std::int32_t g5r_asm_get_weld_tree_count(const Kit_string& name)
{
    const g5r_ProductTreeComponent* component = g5r_asm_find_component(name);
    return component != nullptr ? static_cast<std::int32_t>(component->weldTrees.size()) : 0;
}

std::int32_t g5r_asm_get_weld_child_id(const Kit_string& name, std::int32_t tree, std::int32_t id,
                                       std::int32_t child)
{
    const g5r_WeldNode* node = FindWeldNode(name, tree, id);
    if (node == nullptr || child < 0 || static_cast<std::size_t>(child) >= node->children.size() ||
        !node->children[static_cast<std::size_t>(child)])
        return -1;
    return node->children[static_cast<std::size_t>(child)]->id;
}

void g5r_asm_read_weld_node(const Kit_string& name, std::int32_t id, std::int32_t tree,
                            std::int32_t& childCount, Kit_SmartPtr<Kit_Info>& record,
                            Kit_string& material)
{
    const g5r_WeldNode* node = FindWeldNode(name, tree, id);
    if (node == nullptr) return;
    record = Kit_Info::create();
    childCount = node->childCount;
    record->SetName(node->name.IsNull() ? node->alternativeName : node->name);
    record->SetBlankedStatus(node->blanked);
    g5r_info_set_color(*record, node->colour);
    const Kit_string materialRole("PrtR#Material");
    for (std::size_t i = 0; i < node->linkedInstancePaths.size(); ++i) {
        const std::string wanted = Slashed(node->linkedInstancePaths[i]);
        const g5r_ProductTreeComponent* linked = FindDepthFirst(
            g5r_product_tree_state().root.get(), [&wanted](const g5r_ProductTreeComponent& c) {
                return !c.instancePath.IsNull() &&
                       Kit_string(Slashed(c.instancePath).c_str())
                               .CompareNoCase(Kit_string(wanted.c_str())) == 0;
            });
        if (linked == nullptr || linked->linkPath.IsNull() || i >= node->linkRoles.size()) continue;
        const Kit_string& role = node->linkRoles[i];
        if (!role.IsNull() && role.CompareNoCase(materialRole, 13) == 0)
            material = linked->linkPath;
    }
}

std::int32_t g5r_asm_get_representation_count(const Kit_string& name)
{
    const g5r_ProductTreeComponent* component = g5r_asm_find_component(name);
    return component != nullptr ? static_cast<std::int32_t>(component->representations.size()) : 0;
}

void g5r_asm_get_representation(const Kit_string& name, std::int32_t index,
                                std::vector<std::vector<Kit_string>>& files, Kit_string& repName,
                                char& isDefault, char& activated, std::vector<Kit_UUID>& uuids)
{
    files.clear();
    const g5r_ProductTreeComponent* component = g5r_asm_find_component(name);
    if (component == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= component->representations.size())
        return;
    const g5r_Representation& r = component->representations[static_cast<std::size_t>(index)];
    files = r.shapePaths;
    repName = r.name;
    isDefault = static_cast<char>(r.isDefault);
    activated = static_cast<char>(r.isActivated);
    uuids = r.uuids;
}
