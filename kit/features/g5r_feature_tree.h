// The feature tree of a part: one g5r_TreeNode per spec object that the
// tree shows, grouped under labels, with the names, kinds, graphic values
// and visibility the V5 reader puts on the document's nodes. Built once per
// document from the current spec reader's objects and their collected
// children (childIds).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/base/kit_tree.h"
#include "kit/features/g5r_tree_node.h"

struct g5r_SpecObject;

using g5r_FeatureTree = Kit_tree<g5r_TreeNode*>;

// Deepest chain of nested features the builder follows; a deeper child is
// kept as a reference node so hostile nesting cannot exhaust the stack.
inline constexpr int g5r_kFeatureTreeMaxDepth = 512;

// The state of the document whose tree is being built.
struct g5r_FeatureTreeBuildState {
    // Tree node of each object id; slot i is object id i.
    std::vector<g5r_FeatureTree*> nodeIndex;
    int objectCount = 0;
    // Display names of parameter types, by late type name.
    std::map<std::u16string, std::u16string> parameterNames;
    bool parameterNamesLoaded = false;
    // Most trees name no parameter by its type: the dictionary is filled on
    // its first look-up, not by every init.
    bool parameterNamesPending = false;
    int externalReferencesBodyId = 0;
    int isolatedExternalReferencesBodyId = 0;
    int mainToolId = 0;
    int viewMode = -1;
    int currentAxisSystemId = 0;
    int currentAxisSystemKey = 0;
    unsigned absoluteAxisSystemId = 0;
    int referencePlaneIds[3] = {0, 0, 0};
    std::uint8_t updateError = 0;
    std::uint8_t severalWalls = 0;
    // 0 English, 1 French, 2 Italian; any other value reads as English.
    int language = 0;
    // Names the root when neither spec gives an alias.
    Kit_string documentStem;
    // Object ids on the current build path (cycle guard), by id.
    std::vector<std::uint8_t> onPath;
    // Nodes built and children looked at by the current build: objects
    // shared by many parents are built once per path, so a damaged list
    // that names objects many times over would make the tree endless.
    std::int64_t buildSteps = 0;
    bool buildCut = false;

    void reset();
};

g5r_FeatureTreeBuildState& g5r_feature_tree_build_state();

// The tree element of each spec object id (null when it has none), sized
// to the main reader's object count by every visibility read.
inline std::vector<g5r_FeatureTree*>& g5r_feature_node_index()
{
    return g5r_feature_tree_build_state().nodeIndex;
}
inline std::uint32_t g5r_feature_node_count()
{
    return static_cast<std::uint32_t>(g5r_feature_node_index().size());
}

// Resets the state, loads the parameter names of the language.
void g5r_feature_tree_init(int language = 0);
// Releases the parameter names; 0.
int g5r_feature_tree_free();
// Sizes the node index from the current reader's object count (the slots
// are cleared). 0, or -1001 without a current reader.
int g5r_feature_tree_prepare_index();
// The view mode from "CurView" links and the sheet-metal children; -1001
// when the reader's version is below 7 (or none is current), else 0.
int g5r_feature_tree_collect_inputs();
// Builds the tree from object 2 into *root and runs the later passes.
int g5r_feature_tree_build(g5r_FeatureTree** root);
int g5r_feature_tree_build_node(std::int32_t id, g5r_FeatureTree** slot, const int resultIds[3],
                                int secondOperand, int currentFeature, int depth = 0);
int g5r_feature_read_activity(const g5r_SpecObject* object, int& activity, int& activity2,
                              int& newActivity);
// The node for an object id, null outside the index.
g5r_FeatureTree* g5r_feature_tree_node_of(std::int32_t id);
// The geometry key: the result key when set, else the own key.
int g5r_tree_node_key(const g5r_TreeNode& node);
// Deletes the tree with its node data; null does nothing.
void g5r_feature_tree_delete(g5r_FeatureTree* root);
