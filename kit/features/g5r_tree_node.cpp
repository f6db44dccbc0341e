/*
 * Keeps the catalogue names in one table shared by all nodes, so that a node stores only an index
 * into it.
 */
#include "kit/features/g5r_tree_node.h"

void g5r_FeatureTreeState::reset() { catalogNames.clear(); }

g5r_FeatureTreeState& g5r_feature_tree_state()
{
    static g5r_FeatureTreeState state;
    return state;
}

void g5r_TreeNode::SetCatalogName(Kit_string catalogue)
{
    std::vector<Kit_string>& names = g5r_feature_tree_state().catalogNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == catalogue) {
            catalogIndex = static_cast<int>(i);
            return;
        }
    }
    // With two names stored, the third goes in at index 2. Entries keep their place until reset(),
    // so older indexes stay right.
    names.push_back(std::move(catalogue));
    catalogIndex = static_cast<int>(names.size()) - 1;
}

Kit_string g5r_TreeNode::GetCatalogName() const
{
    const std::vector<Kit_string>& names = g5r_feature_tree_state().catalogNames;
    // Covers -1 and also an index left over after reset() emptied the table.
    if (catalogIndex < 0 || static_cast<std::size_t>(catalogIndex) >= names.size()) {
        return Kit_string("");
    }
    return names[static_cast<std::size_t>(catalogIndex)];
}
