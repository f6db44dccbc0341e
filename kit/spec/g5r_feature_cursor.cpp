/*
 * Moves the current feature node, kept in the shared link state, to its parent, first child or
 * next sibling. MoveTo is the one place that stores the new node: 0 means moved, -1 means there
 * was nowhere to go and the cursor stayed put.
 */
#include "kit/spec/g5r_feature_cursor.h"

#include "kit/spec/g5r_spec_link_state.h"

namespace {

int MoveTo(Kit_tree<g5r_TreeNode*>* element)
{
    if (element == nullptr) {
        return -1;
    }
    g5r_spec_link_state().currentFeatureNode = element;
    return 0;
}

}  // namespace

int g5r_cur_node_to_parent()
{
    const Kit_tree<g5r_TreeNode*>* current = g5r_spec_link_state().currentFeatureNode;
    return current != nullptr ? MoveTo(current->GetParent()) : -1;
}

int g5r_cur_node_to_first_child()
{
    // An empty first slot is no child to stand on.
    const Kit_tree<g5r_TreeNode*>* current = g5r_spec_link_state().currentFeatureNode;
    return current != nullptr ? MoveTo(current->GetChild(0)) : -1;
}

int g5r_cur_node_to_next_sibling()
{
    const Kit_tree<g5r_TreeNode*>* current = g5r_spec_link_state().currentFeatureNode;
    const Kit_tree<g5r_TreeNode*>* parent = current != nullptr ? current->GetParent() : nullptr;
    if (parent == nullptr) {
        return -1;
    }
    const int index = parent->IndexOfChild(current);
    // The last of three children has index 2, so 2 + 1 >= 3 returns -1.
    if (index < 0 || index + 1 >= parent->GetNumChildren()) {
        return -1;
    }
    return MoveTo(parent->GetChild(index + 1));
}
