/*
 * Answers lookups on the current product tree, from a component's key name down to its weld trees
 * and representations. Nothing is cached: each call walks the tree again through
 * g5r_asm_find_component, and weld queries then search the chosen weld tree by node key. Indices
 * are checked at each step, and a miss becomes null, 0, -1 or unchanged outputs instead of an
 * error. Components stay owned by the tree, so a returned pointer must not be used after
 * g5r_free_read_session.
 */
#include "kit/v5_reader/g5r_product_tree.h"

#include <algorithm>
#include <string>

#include "kit/base/kit_info.h"
#include "kit/product/g5r_connection_tree.h"
#include "kit/product/g5r_representations.h"
#include "kit/product/g5r_spec_access.h"
#include "kit/product/g5r_v5_component.h"
#include "kit/v5_reader/g5r_feature_builder.h"

namespace {

// The component whose instance path is the given one, both read with "/"
// for "\\", ignoring case; the paths visited keep the "/" form, as link
// paths do after a search by link path.
const V5_Component* FindByInstancePath(const std::string& path)
{
    g5r_ProductTree* tree = g5r_get_product_tree();
    if (tree == nullptr) return nullptr;
    // The visitor receives its argument as a non-const void*, so it gets a local copy and the
    // caller's path stays unchanged.
    std::string wanted = path;
    const g5r_ProductTree* node = tree->Visit(g5r_match_instance_name, &wanted, false);
    return node != nullptr ? node->value : nullptr;
}

// The node of weld tree `tree` of the component whose key is `id`.
const g5r_ConnectionTree* FindWeldNode(const Kit_string& name, std::int32_t tree, std::int32_t id)
{
    const V5_Component* component = g5r_asm_find_component(name);
    // The sign is tested before the cast to an unsigned size. With two weld trees, only 0 and 1
    // pass.
    if (component == nullptr || tree < 0 ||
        static_cast<std::size_t>(tree) >= component->ConnectionTrees().size())
        return nullptr;
    g5r_ConnectionTree* weldTree = component->ConnectionTrees()[static_cast<std::size_t>(tree)];
    if (weldTree == nullptr) return nullptr;
    std::int32_t key = id;
    // The callback returns 0 for a match and 1 otherwise. Nodes without a value never match, so
    // callers can read value of a found node unchecked.
    return weldTree->Visit(
        [](g5r_ConnectionNode* const* value, void* wanted) {
            return value != nullptr && *value != nullptr &&
                           (*value)->key == *static_cast<const std::int32_t*>(wanted)
                       ? 0
                       : 1;
        },
        &key, false);
}

}  // namespace

const V5_Component* g5r_asm_find_component(const Kit_string& name)
{
    g5r_ProductTree* tree = g5r_get_product_tree();
    // IsNull comes first because the next test reads the first character.
    if (tree == nullptr || name.IsNull() || name.c_str()[0] == '\0') return nullptr;
    std::string key = name.c_str();
    const g5r_ProductTree* node = tree->Visit(g5r_match_key_name, &key, false);
    return node != nullptr ? node->value : nullptr;
}

// 0 also stands for a component that was found but has no weld trees.
std::int32_t g5r_asm_get_weld_tree_count(const Kit_string& name)
{
    const V5_Component* component = g5r_asm_find_component(name);
    return component != nullptr ? static_cast<std::int32_t>(component->ConnectionTrees().size())
                                : 0;
}

std::int32_t g5r_asm_get_weld_child_id(const Kit_string& name, std::int32_t tree, std::int32_t id,
                                       std::int32_t child)
{
    const g5r_ConnectionTree* node = FindWeldNode(name, tree, id);
    // With three children, indices 0 to 2 pass.
    if (node == nullptr || child < 0 || child >= node->GetNumChildren()) return -1;
    const g5r_ConnectionTree* below = node->GetChild(child);
    return below != nullptr && below->value != nullptr ? below->value->key : -1;
}

void g5r_asm_read_weld_node(const Kit_string& name, std::int32_t id, std::int32_t tree,
                            std::int32_t& childCount, Kit_SmartPtr<Kit_Info>& record,
                            Kit_string& material)
{
    const g5r_ConnectionTree* found = FindWeldNode(name, tree, id);
    if (found == nullptr) return;
    const g5r_ConnectionNode* node = found->value;
    // Created only once the node is found, so a failed lookup leaves the caller's record in place.
    record = Kit_Info::create();
    // This is the count stored in the node, while g5r_asm_get_weld_child_id checks against
    // GetNumChildren().
    childCount = node->childCount;
    record->SetName(Kit_string((node->name.empty() ? node->alias : node->name).c_str()));
    if (node->graphics) {
        // The connection keeps its graphic record's blanked byte.
        record->SetBlankedStatus(node->graphics->shown);
        g5r_info_set_color(*record, node->graphics->colour);
    }
    // Each link names a component and the role it plays in the weld.
    const std::size_t links = std::min(node->componentPaths.size(), node->linkNames.size());
    // Paths and names pair up by index; with three paths and two names, only the first two links
    // are read.
    for (std::size_t i = 0; i < links; ++i) {
        const V5_Component* linked = FindByInstancePath(node->componentPaths[i]);
        if (linked == nullptr || linked->linkPath.empty()) continue;
        const Kit_string role(node->linkNames[i].c_str());
        // 13 is the length of the prefix, so a longer role still matches. The loop does not stop
        // at a match: the last one wins, and without one material keeps the caller's value.
        if (role.CompareNoCase(Kit_string("PrtR#Material"), 13) == 0)
            material = Kit_string(linked->linkPath.c_str());
    }
}

std::int32_t g5r_asm_get_representation_count(const Kit_string& name)
{
    const V5_Component* component = g5r_asm_find_component(name);
    return component != nullptr ? static_cast<std::int32_t>(component->Representations().size())
                                : 0;
}

void g5r_asm_get_representation(const Kit_string& name, std::int32_t index,
                                std::vector<std::vector<Kit_string>>& files, Kit_string& repName,
                                char& isDefault, char& activated, std::vector<Kit_UUID>& uuids)
{
    // An empty list alone does not prove a miss, since a found representation may have no shape
    // paths.
    files.clear();
    const V5_Component* component = g5r_asm_find_component(name);
    if (component == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= component->Representations().size())
        return;
    const g5r_Representation* r = component->Representations()[static_cast<std::size_t>(index)].get();
    if (r == nullptr) return;
    files = r->shapePaths;
    repName = r->name;
    isDefault = static_cast<char>(r->isDefault);
    activated = static_cast<char>(r->isActivated);
    uuids = r->uuids;
}
