// Which geometry keys the finished feature tree shows and hides, and the
// blanked status written back into every node.
#include "kit/features/g5r_feature_tree_passes.h"

#include <string>

#include "kit/features/g5r_feature_tree_support.h"
#include "kit/model/kit_reading_context_diagnostics.h"

namespace {

// Walks the feature tree twice to gather keys, first those to show and then those to hide, and
// takes the hidden keys out of the shown set; a separate step then classes the nodes. Both
// collections are one recursion told apart by Collector. The inherited state goes down by value,
// so what a node changes reaches its subtree and not its siblings. A deactivated feature sends the
// recursion into the input it consumed. The shown pass must run first: it replaces a node's show
// state of -1 with the inherited one, which the hidden pass then reads.
struct Walk {
    int show;  // inherited show state
    // Once set it stays set for the whole subtree, where nodes that are not of a geometry kind
    // then add no key.
    std::uint8_t geometryOnly;
    std::uint8_t forced;
    int bodyKind;
    std::uint8_t inSketch;
};

enum class Collector { Shown, Hidden };

// Nodes still to be entered by one collection. A deactivated feature
// collects the subtree of its input again, so a node is entered once per
// path to it: a damaged tree whose features name each other's inputs many
// times over would take for ever. A tree read whole enters each node a few
// times.
struct Budget {
    std::int64_t left;
    bool cut = false;
};

Budget StartBudget()
{
    const auto slots = static_cast<std::int64_t>(g5r_feature_node_index().size());
    // With 1000 index slots this allows 64 * 1256 = 80384 units; an empty index still leaves
    // 16384.
    return Budget{64 * (slots + 256)};
}

// Tested before the casts to unsigned below, where -1 would turn into a huge key.
bool HasKey(const g5r_TreeNode& n) { return g5r_tree_node_key(n) != -1; }

void Collect(Collector which, g5r_FeatureTree* tree, g5r_KeySet& keys, Walk walk, int depth,
             Budget& budget);

// A deactivated feature shows through the input it consumed: follow the
// chain of consumed inputs (bounded: a cycle of ids ends the walk).
// The chain may stop at the deactivated feature itself (it consumed
// nothing): the collector then runs on it, forced.
void DeactivationStep(Collector which, g5r_FeatureTree* tree, g5r_KeySet& keys, Walk& walk,
                      int depth, Budget& budget)
{
    g5r_TreeNode& d = *tree->value;
    if (!g5r_tree_node_is_inactive(d)) return;
    g5r_TreeNode* current = &d;
    g5r_FeatureTree* currentTree = tree;
    int steps = 0;
    for (; steps < 4096; ++steps) {
        // Stops at an active node, at one that consumed nothing, or at an id that leads nowhere or
        // back to the same node. Two inactive features naming each other pass these tests and run
        // to the limit of 4096, and those steps are charged to the budget.
        if (!g5r_tree_node_is_inactive(*current) || current->relatedFeature == -1) break;
        g5r_FeatureTree* next = g5r_feature_tree_node_of(current->relatedFeature);
        if (next == nullptr || next->value == nullptr || next->value == current) break;
        currentTree = next;
        current = next->value;
    }
    budget.left -= steps;
    // The shown pass needs all three activity flags of the node reached, the hidden pass only the
    // first.
    const bool run =
        which == Collector::Shown
            ? current->activity != 0 && current->secondActivity != 0 && current->newActivity != 0
            : current->activity != 0;
    if (run && currentTree != nullptr && depth < g5r_kFeatureTreeMaxDepth * 2) {
        // Forcing keeps the entered node from coming back here, which matters when the chain ended
        // at the feature itself. Working on a copy leaves the caller's walk unforced.
        Walk forced = walk;
        forced.forced = 1;
        Collect(which, currentTree, keys, forced, depth + 1, budget);
    }
    walk.geometryOnly = 1;
}

// Below these features the children inherit the state from above the feature, not its own: a Split
// with state 1 under a parent with 0 still passes 0 down.
bool KeepsShowOnChildren(const g5r_TreeNode& d)
{
    return d.IsFeat_PRTSketch() || d.IsFeat_Split() || d.IsFeat_GSMSplit() || d.IsFeat_GSMBlend() ||
           d.IsFeat_GSMExtrapol() || d.IsFeat_BIWRidge() || d.IsFeat_GSMPlane() ||
           d.IsFeat_UdfFeature() || d.IsFeat_EdgeFillet() || d.IsFeat_GSMExtremum();
}

void Collect(Collector which, g5r_FeatureTree* tree, g5r_KeySet& keys, Walk walk, int depth,
             Budget& budget)
{
    if (tree == nullptr || tree->value == nullptr || depth > g5r_kFeatureTreeMaxDepth * 4) return;
    // Entering a node looks at each of its children.
    budget.left -= 1 + tree->GetNumChildren();
    // The allowance is never raised again, so after the cut every pending call returns here, and
    // the keys found so far remain.
    if (budget.left < 0) {
        if (!budget.cut) {
            budget.cut = true;
            kit_reading_diagnostics().Report(
                Kit_Severity::Warning, "feature tree", 0, tree->value->specObject,
                std::string("features naming each other's inputs over and over; the ") +
                    (which == Collector::Shown ? "shown" : "hidden") +
                    " geometry is collected in part");
        }
        return;
    }
    g5r_TreeNode& d = *tree->value;
    const bool shown = which == Collector::Shown;
    if (d.IsFeat_SketchSupport()) return;
    if (d.IsContainerNode()) {
        int k = 0;
        d.GetBodyKind(&k);
        if (k == 2 && d.inWorkState == 2) return;
        // The first container of kind 3 or 4 on a path fixes the kind for everything below it:
        // under a 3 another 3 is entered, while a 4 is skipped with its subtree.
        if (k == 3 || k == 4) {
            if (walk.bodyKind == 0) {
                walk.bodyKind = k;
            } else if (walk.bodyKind != k && (walk.bodyKind == 3 || walk.bodyKind == 4)) {
                return;
            }
        }
    }
    // In the shown pass this holds back the node's own key; in both passes it lets an only child
    // be entered as forced.
    bool after = false;
    if (walk.forced == 0) {
        const int state = d.inWorkState;
        switch (d.resultFlag) {
            case -1:
                DeactivationStep(which, tree, keys, walk, depth, budget);
                if (state == 3) after = true;
                if (shown && state == 2) walk.forced = 1, after = true;
                break;
            case 0:
                if (state == 2 || state == 3) {
                    after = true;
                } else if (state == 4) {
                    walk.forced = 1;
                } else if (state != 1 || !shown) {
                    walk.geometryOnly = 1;
                }
                break;
            case 1:
                DeactivationStep(which, tree, keys, walk, depth, budget);
                if (state == 2 || state == 3) after = true;
                break;
            default:
                break;
        }
    }
    int taken = d.showState;
    if (shown) {
        bool resultChild = false;
        for (int i = 0; i < tree->GetNumChildren(); ++i) {
            const g5r_FeatureTree* child = tree->GetChild(i);
            if (child != nullptr && child->value != nullptr && child->value->resultFlag == 1) {
                resultChild = true;
            }
        }
        const auto test = [&](bool consumedRule) {
            if (walk.geometryOnly != 0 && d.IsGeometryKind() == 0) return;
            if (!HasKey(d)) return;
            // With a result flag of 0, a node whose own state is 0 needs the forced mark, while
            // one that inherited its state needs work state 4.
            if (consumedRule ? (d.resultFlag == 0 && d.inWorkState != 4)
                             : (d.resultFlag == 0 && walk.forced == 0)) {
                return;
            }
            if (after) return;
            if (d.inWorkState == 3 && d.relatedFeature == -1) return;
            if (walk.inSketch != 0 && !d.IsFeat_2DOutput() && !d.IsFeat_2DOutputProfile()) return;
            keys.insert(static_cast<unsigned>(g5r_tree_node_key(d)));
        };
        if (d.showState == 0) {
            if (!resultChild) test(false);
        } else if (d.showState == -1) {
            // Written into the node itself, so a later visit by another path finds the state
            // settled. The key is tested even when the inherited state is 1;
            // g5r_feature_tree_visibility_sets erases it again if the hidden pass collects it too.
            d.showState = walk.show;
            if (!resultChild) test(true);
        } else if (d.showState == 1 || d.showState == -10) {
            if (!d.IsFeat_UdfFeature()) {
                if (d.IsContainerNode()) return;
                if (!d.IsFeat_PRTSketch() && !d.IsFeat_GSMSplit()) walk.geometryOnly = 1;
            }
        } else {
            return;
        }
        taken = d.showState;
    } else {
        // Only an inherited 1 overrides the node's state; below a node with -10, a child's own 0
        // still counts as 0.
        taken = walk.show == 1 ? 1 : d.showState;
        if (taken == 1 || taken == -10) {
            const bool skip = (walk.geometryOnly != 0 && d.IsGeometryKind() == 0) || !HasKey(d) ||
                              (d.resultFlag == 0 && walk.forced == 0) ||
                              (walk.inSketch != 0 && !d.IsFeat_2DOutput());
            if (!skip) keys.insert(static_cast<unsigned>(g5r_tree_node_key(d)));
        } else if (taken != 0 && taken != -1) {
            return;
        }
    }
    if (d.IsFeat_PRTSketch()) walk.inSketch = 1;
    if (!KeepsShowOnChildren(d)) walk.show = taken;
    // The inputs below these features are not collected; a GSMCircle ends only the shown pass.
    if (d.IsFeat_Hole() || d.IsFeat_CATCompMergeContours() || d.IsFeat_Draft() ||
        d.IsFeat_GSMScaling() || (shown && d.IsFeat_GSMCircle())) {
        return;
    }
    const int count = tree->GetNumChildren();
    for (int i = 0; i < count; ++i) {
        Walk child = walk;
        child.forced = after && count == 1 ? 1 : 0;
        Collect(which, tree->GetChild(i), keys, child, depth + 1, budget);
    }
}

}  // namespace

// Keys are added to the set as it stands, and 0 is returned even when the budget cut the walk
// short.
int g5r_feature_tree_collect_shown(g5r_FeatureTree* tree, g5r_KeySet& shown, int show,
                                   std::uint8_t geometryOnly, std::uint8_t forced, int bodyKind,
                                   std::uint8_t inSketch)
{
    Budget budget = StartBudget();
    Collect(Collector::Shown, tree, shown, Walk{show, geometryOnly, forced, bodyKind, inSketch}, 0,
            budget);
    return 0;
}

int g5r_feature_tree_collect_hidden(g5r_FeatureTree* tree, g5r_KeySet& hidden, int show,
                                    std::uint8_t geometryOnly, std::uint8_t forced, int bodyKind,
                                    std::uint8_t inSketch)
{
    Budget budget = StartBudget();
    Collect(Collector::Hidden, tree, hidden, Walk{show, geometryOnly, forced, bodyKind, inSketch},
            0, budget);
    return 0;
}

int g5r_feature_tree_visibility_sets(g5r_FeatureTree* root, g5r_KeySet& shown, g5r_KeySet& hidden)
{
    g5r_feature_tree_collect_shown(root, shown, 0, 0, 0, 0, 0);
    g5r_feature_tree_collect_hidden(root, hidden, 0, 0, 0, 0, 0);
    // A key met in both passes counts as hidden.
    for (const unsigned key : hidden) shown.erase(key);
    return 0;
}

int g5r_feature_tree_apply_visibility(g5r_FeatureTree* tree, const g5r_KeySet& shown,
                                      const g5r_KeySet& hidden)
{
    if (tree == nullptr) return 0;
    tree->visit([&](g5r_TreeNode** data) {
        // Nodes without a key keep the class they had. The others get 0 for shown, 1 for hidden
        // and 2 for a key in neither set.
        if (*data == nullptr || !HasKey(**data)) return;
        const unsigned key = static_cast<unsigned>(g5r_tree_node_key(**data));
        (*data)->visibilityClass = shown.count(key) != 0 ? 0 : hidden.count(key) != 0 ? 1 : 2;
    });
    return 0;
}
