// Small services of the feature-tree builder: counts over an object's list
// of children, a membership test on result ids, a feature's three result
// ids, the name of the main document's root object and the inactive test.
#pragma once

#include <cstdint>

#include "kit/base/kit_string.h"
#include "kit/product/g5r_document_tree.h"

class g5r_TreeNode;
struct g5r_SpecObject;

// Children of the object (in the main document) that are topology-storage
// features, or sheet-metal walls; 0 when the object or its list cannot be
// reached.
int g5r_count_topo_storage_links(std::int32_t id);
int g5r_count_wall_links(std::int32_t id);
// The same for an object at hand (the builder's, in the reader current).
int g5r_count_topo_storage_links(const g5r_SpecObject& object);
int g5r_count_wall_links(const g5r_SpecObject& object);
// id is not -1 and equals a, b or c.
bool g5r_id_is_one_of(std::int32_t id, std::int32_t a, std::int32_t b, std::int32_t c);
// The ids "ResultOUT" (else "ShapeFeatureOut" when there is no "ResultOUT"),
// "ResultOUT_ShmFP" and "ResultOUT_ShmFD" link; -1 each when absent. 0.
int g5r_feature_result_out_ids(const g5r_SpecObject* feature, std::int32_t& result,
                               std::int32_t& flatPattern, std::int32_t& folded);
// The alias of the root object (the first flagged as root, else object 1)
// of the main document's part spec, or of its assembly spec (the product
// stream; a part read inside a product carries its instance's alias
// there): 0, or -1 with an empty name. The current spec reader is restored
// on every path.
int g5r_feature_tree_root_name(Kit_string& name);
int g5r_spec_features_info_asm(Kit_string& name);
bool g5r_tree_node_is_inactive(const g5r_TreeNode& node);
