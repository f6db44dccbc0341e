#pragma once
// The side data the product structure walk keeps per component of the
// current product tree, looked up by component (key) name: weld trees (the
// connection trees of the component: the welds of a welded assembly, each
// made of a part) and representations (alternative contents: files or the
// component's own geometry).

#include <cstdint>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_uuid.h"

class Kit_Info;
class V5_Component;

// The component of that key name (ignoring case), first in a depth-first
// walk of the current product tree; null for an empty name, no current tree
// or no match.
const V5_Component* g5r_asm_find_component(const Kit_string& name);

// The number of weld trees of the component; 0 when it is not found.
std::int32_t g5r_asm_get_weld_tree_count(const Kit_string& name);
// The id of child `child` of node `id` of weld tree `tree`; -1 when any of
// them is missing.
std::int32_t g5r_asm_get_weld_child_id(const Kit_string& name, std::int32_t tree, std::int32_t id,
                                       std::int32_t child);
// Node `id` of weld tree `tree`: its child count, a new record with its name
// (else its alias), blanked status and colour, and the link path of the
// component one of its links names with a role beginning "PrtR#Material"
// (any case). Outputs untouched when it is not found.
void g5r_asm_read_weld_node(const Kit_string& name, std::int32_t id, std::int32_t tree,
                            std::int32_t& childCount, Kit_SmartPtr<Kit_Info>& record,
                            Kit_string& material);
std::int32_t g5r_asm_get_representation_count(const Kit_string& name);
// Files always cleared; the other outputs set only when found.
void g5r_asm_get_representation(const Kit_string& name, std::int32_t index,
                                std::vector<std::vector<Kit_string>>& files, Kit_string& repName,
                                char& isDefault, char& activated, std::vector<Kit_UUID>& uuids);
