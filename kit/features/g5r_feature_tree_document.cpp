#include "kit/features/g5r_feature_tree_document.h"

#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_registry.h"

void g5r_FeatureTreeDocument::reset()
{
    g5r_feature_tree_delete(tree);
    tree = nullptr;
    shown.clear();
    hidden.clear();
}

g5r_FeatureTreeDocument& g5r_feature_tree_document()
{
    // The node index the tree's deletion clears must outlive the document.
    g5r_feature_tree_build_state();
    static g5r_FeatureTreeDocument document;
    return document;
}

int g5r_feature_tree_read_visibility(int language)
{
    g5r_FeatureTreeDocument& document = g5r_feature_tree_document();
    document.reset();
    g5r_feature_tree_init(language);
    // The collected children are those the spec layer linked (feature
    // lists); they are kept, not reset, since no other collector refills them.
    if (g5r_spec_current_reader() == nullptr || g5r_feature_tree_prepare_index() != 0 ||
        g5r_feature_tree_collect_inputs() != 0) {
        g5r_feature_tree_free();
        return -1;
    }
    g5r_FeatureTree* root = nullptr;
    if (g5r_feature_tree_build(&root) != 0) {
        g5r_feature_tree_delete(root);
        g5r_feature_tree_free();
        return -1;
    }
    g5r_feature_tree_push_values(root, 255, 255, 255, 255);
    g5r_feature_tree_visibility_sets(root, document.shown, document.hidden);
    const g5r_FeatureTreeBuildState& state = g5r_feature_tree_build_state();
    if (state.updateError == 0 && state.severalWalls == 0) {
        g5r_feature_tree_apply_visibility(root, document.shown, document.hidden);
    }
    document.tree = root;
    g5r_feature_tree_free();
    return 0;
}

void g5r_feature_tree_register_hooks()
{
    g5r_spec_link_state().readVisibility = []() { return g5r_feature_tree_read_visibility(0); };
}
