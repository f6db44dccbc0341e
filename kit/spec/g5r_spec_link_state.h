// The process-wide state that ties the spec data to the geometry of the
// document being read: the current Corresp reader, the geometry stream's
// object table, the reading options these passes consult and the feature
// kind test they borrow from the feature layer. One struct, one accessor,
// reset().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_rgb.h"

#include "kit/base/kit_tree.h"

class g5r_CgmObjectTable;
class g5r_TreeNode;
class g5r_CorrespReader;
struct g5r_SpecObject;

struct g5r_SpecLinkState {
    g5r_SpecLinkState();
    g5r_SpecLinkState(const g5r_SpecLinkState&) = delete;
    g5r_SpecLinkState& operator=(const g5r_SpecLinkState&) = delete;
    ~g5r_SpecLinkState();

    std::unique_ptr<g5r_CorrespReader> corresp;
    g5r_CgmObjectTable* cgmTable = nullptr;
    // Reading option: give Corresp numbers in place of cell ids (off by
    // default).
    bool substituteNumbers = false;
    // The Kit feature kind of a spec object (2 pocket, 3 hole), from the
    // feature layer; unset answers "unknown" and every parent is accepted.
    std::function<int(const g5r_SpecObject*)> featureKind;
    // The reference kind of a feature's geometry (1 axis system, 2 plane,
    // 3 axis line), from the feature layer; unset gives 0.
    std::function<int(const g5r_SpecObject*)> referenceKind;

    // What the part's spec driver asks of the feature tree and the property
    // readers above this folder; an unset hook does nothing (the visibility
    // read then fails with -1, and no default colour is chosen).
    std::function<int()> readVisibility;
    std::function<void()> readDraftingStandards;
    std::function<void()> applyTreeProperties;
    // The default colour of a feature without one, by its tree node's kind:
    // false when the node gives none.
    std::function<bool(std::int32_t objectId, std::int32_t rgb[3])> defaultColour;

    // The CGM cell keys a B-rep location text names (feature id, location
    // text, tag, wire flag), from the product layer; unset names none.
    std::function<std::vector<std::uint32_t>(std::int32_t featureId, const std::u16string& text,
                                             const std::u16string& tag, int wire)>
        resolveBrepLocation;

    // Colours put on single faces, by CGM face key; a later colour of a
    // face replaces the earlier one.
    std::map<std::uint32_t, Kit_RGB> faceColours;

    // The feature tree the feature layer builds (not owned) and the cursor
    // through which the reader walks it.
    Kit_tree<g5r_TreeNode*>* featureTreeRoot = nullptr;
    Kit_tree<g5r_TreeNode*>* currentFeatureNode = nullptr;

    // Set once the part's spec data and CST infos are read.
    bool specLoaded = false;
    // Set once the part's visibility was read, whatever its status.
    bool visibilityRead = false;
    // Set when the spec load found the part's spec or Corresp data unfit
    // for a feature tree (and said why): its bodies are read alone.
    bool treeRefused = false;

    // Deletes the Corresp reader, forgets the table, empties the face
    // colours and clears the flags; options, the feature-layer tests and the
    // hooks are kept.
    void reset();
};

g5r_SpecLinkState& g5r_spec_link_state();

// The feature tree's root and the spec driver's cursor on it.
inline Kit_tree<g5r_TreeNode*>*& g5r_feature_tree_root()
{
    return g5r_spec_link_state().featureTreeRoot;
}
inline Kit_tree<g5r_TreeNode*>*& g5r_current_feature_node()
{
    return g5r_spec_link_state().currentFeatureNode;
}
