// Moves of the feature-tree cursor.
#include "kit/spec/g5r_feature_cursor.h"

#include <gtest/gtest.h>

#include "kit/spec/g5r_spec_link_state.h"

namespace {

using Tree = Kit_tree<g5r_TreeNode*>;

TEST(FeatureCursorTest, Moves)
{
    g5r_SpecLinkState& state = g5r_spec_link_state();
    // The link state is shared by the whole program, so a cursor left by another test has to go
    // before the moves without one are tried.
    state.reset();
    EXPECT_EQ(g5r_cur_node_to_parent(), -1);  // no cursor
    EXPECT_EQ(g5r_cur_node_to_first_child(), -1);
    EXPECT_EQ(g5r_cur_node_to_next_sibling(), -1);

    Tree root;
    auto* a = new Tree();
    auto* b = new Tree();
    auto* leaf = new Tree();
    root.push(a);
    root.push(b);
    a->push(leaf);
    state.featureTreeRoot = &root;
    state.currentFeatureNode = &root;
    // A move that cannot be made returns -1 and leaves the cursor where it stood, which the checks
    // of currentFeatureNode after the failed moves confirm.
    EXPECT_EQ(g5r_cur_node_to_parent(), -1);  // the root has none
    EXPECT_EQ(g5r_cur_node_to_next_sibling(), -1);
    EXPECT_EQ(state.currentFeatureNode, &root);
    EXPECT_EQ(g5r_cur_node_to_first_child(), 0);
    EXPECT_EQ(state.currentFeatureNode, a);
    EXPECT_EQ(g5r_cur_node_to_next_sibling(), 0);
    EXPECT_EQ(state.currentFeatureNode, b);
    EXPECT_EQ(g5r_cur_node_to_next_sibling(), -1);  // the last child stays
    EXPECT_EQ(state.currentFeatureNode, b);
    EXPECT_EQ(g5r_cur_node_to_first_child(), -1);  // no children
    EXPECT_EQ(g5r_cur_node_to_parent(), 0);
    EXPECT_EQ(state.currentFeatureNode, &root);

    // A child slot left empty is not stood on.
    Tree holder;
    // Filling slot 1 leaves slot 0 empty. The move looks at the first slot only and does not go on
    // to the child in slot 1.
    holder.set_child(1, new Tree());
    state.currentFeatureNode = &holder;
    EXPECT_EQ(g5r_cur_node_to_first_child(), -1);
    EXPECT_EQ(state.currentFeatureNode, &holder);
    // root and holder are locals of this test, so the shared state must drop its pointers to them
    // before they go out of scope.
    state.reset();
}

}  // namespace
