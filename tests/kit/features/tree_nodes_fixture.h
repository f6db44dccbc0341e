// Feature-tree elements built by hand for tests of the services that read
// the tree, and the text of a Kit_string for comparisons.
#pragma once

#include <cstdint>
#include <string>

#include "kit/features/g5r_feature_tree.h"

namespace features_test {

inline std::u16string Wide(const Kit_string& text)
{
    return text.w_str() != nullptr ? std::u16string(text.w_str()) : std::u16string();
}

// A node of the catalogue and type for an object id under parent (none for
// null), entered in the node index when the id has a slot there.
inline g5r_FeatureTree* NewElement(g5r_FeatureTree* parent, std::int32_t id,
                                   const char16_t* catalogue, int type, const char16_t* name,
                                   int key = -1, int resultKey = -1)
{
    auto* node = new g5r_TreeNode;
    node->SetCatalogName(Kit_string(catalogue));
    node->typeNumber = type;
    node->specObject = id;
    node->SetName(Kit_string(name));
    node->geometryTag = key;
    node->resultTag = resultKey;
    auto* element = new g5r_FeatureTree(node);
    if (parent != nullptr) parent->push(element);
    auto& index = g5r_feature_tree_build_state().nodeIndex;
    if (id > 0 && static_cast<std::size_t>(id) < index.size()) {
        index[static_cast<std::size_t>(id)] = element;
    }
    return element;
}

}  // namespace features_test
