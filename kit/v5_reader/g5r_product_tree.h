#pragma once
// The side data a product structure keeps per component, looked up by
// component name: weld trees (the welds of a welded assembly, each made of a
// part) and representations (alternative contents: files or the component's
// own geometry). The current product tree is process-wide, one per read.

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_uuid.h"
#include "kit/product/g5r_representations.h"

class Kit_Info;

struct g5r_WeldNode {
    std::int32_t id = 0;
    std::int32_t childCount = 0;
    Kit_string name;
    Kit_string alternativeName;
    std::uint8_t blanked = 0;
    Kit_RGB colour{-1, -1, -1, -1};
    std::vector<Kit_string> linkedInstancePaths;
    std::vector<Kit_string> linkRoles;  // one per linked path
    std::vector<std::unique_ptr<g5r_WeldNode>> children;
};

struct g5r_ProductTreeComponent {
    Kit_string name;
    Kit_string linkPath;
    Kit_string instancePath;
    std::vector<std::unique_ptr<g5r_WeldNode>> weldTrees;  // an entry may be null
    std::vector<g5r_Representation> representations;
    std::vector<std::unique_ptr<g5r_ProductTreeComponent>> children;
};

struct g5r_ProductTreeState {
    std::unique_ptr<g5r_ProductTreeComponent> root;
    void reset() { root.reset(); }
};
g5r_ProductTreeState& g5r_product_tree_state();

// The component of that name (ignoring case), first in a depth-first walk;
// null for an empty name, no current tree or no match.
const g5r_ProductTreeComponent* g5r_asm_find_component(const Kit_string& name);

// The number of weld trees of the component; 0 when it is not found.
std::int32_t g5r_asm_get_weld_tree_count(const Kit_string& name);
// The id of child `child` of node `id` of weld tree `tree`; -1 when any of
// them is missing.
std::int32_t g5r_asm_get_weld_child_id(const Kit_string& name, std::int32_t tree, std::int32_t id,
                                       std::int32_t child);
// Node `id` of weld tree `tree`: its child count, a new record with its name
// (else its alternative name), blanked status and colour, and the link path
// of the component one of its links names with a role beginning
// "PrtR#Material" (any case). Outputs untouched when it is not found.
void g5r_asm_read_weld_node(const Kit_string& name, std::int32_t id, std::int32_t tree,
                            std::int32_t& childCount, Kit_SmartPtr<Kit_Info>& record,
                            Kit_string& material);
std::int32_t g5r_asm_get_representation_count(const Kit_string& name);
// Files always cleared; the other outputs set only when found.
void g5r_asm_get_representation(const Kit_string& name, std::int32_t index,
                                std::vector<std::vector<Kit_string>>& files, Kit_string& repName,
                                char& isDefault, char& activated, std::vector<Kit_UUID>& uuids);
