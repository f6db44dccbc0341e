// The visibility step of a part: builds the feature tree of the current
// spec reader, works out the geometry keys it shows and hides, and keeps
// the tree as the document's feature tree until the document ends.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kit/features/g5r_feature_tree_passes.h"

struct g5r_FeatureTreeDocument {
    g5r_FeatureTree* tree = nullptr;
    g5r_KeySet shown;
    g5r_KeySet hidden;

    g5r_FeatureTreeDocument() = default;
    g5r_FeatureTreeDocument(const g5r_FeatureTreeDocument&) = delete;
    g5r_FeatureTreeDocument& operator=(const g5r_FeatureTreeDocument&) = delete;
    ~g5r_FeatureTreeDocument() { reset(); }

    // Deletes the tree and empties the sets.
    void reset();
};

g5r_FeatureTreeDocument& g5r_feature_tree_document();

// What the visibility step takes from the readers above this folder; unset
// hooks give nothing.
struct g5r_VisibilityServices {
    // One tree element per technological-result body, each carrying the
    // spec object id of its feature (-1 when none); the step takes them.
    std::function<std::vector<g5r_FeatureTree*>()> technoResults;
    // The spec object ids of the part's annotation planes.
    std::function<std::vector<std::int32_t>()> annotationPlanes;

    void reset()
    {
        technoResults = nullptr;
        annotationPlanes = nullptr;
    }
};
g5r_VisibilityServices& g5r_visibility_services();

// The spec object ids of the part's annotation planes; none without a reader.
std::vector<std::int32_t> g5r_annotation_planes_read();

// 0 with the tree kept, -1 when no spec reader is current or the tree
// cannot be collected or built (the partial tree is deleted).
int g5r_spec_read_visibility(int language = 0);

// The visibility of the current part for the readers that need it after
// the spec driver: when it was read already, the tree cursor goes back to
// the root and the answer is 0; otherwise (a part without a Corresp
// stream) the step runs with the third CST pass and, when it succeeded,
// the graphic values of the tree. -1 without spec data, or when the spec
// load refused a tree. 0 or -1.
int g5r_spec_load_visibility();

// For a part whose bodies are read without its feature tree, before its
// body list is scanned: the bodies the show stream lists are shown and the
// others hidden. When the stream cannot say (absent, unreadable or listing
// nothing) every body will come, hidden ones too: said as a lost feature
// tree. Modeller versions below 7 read their show stream with the geometry
// and are left alone.
void g5r_feature_tree_show_without_tree(const char* why = "the feature tree was not read");

// Hands the step to the part's spec driver, and lends the spec layer the
// feature kind (the Corresp reader refuses pocket and hole parents) and the
// reference kind (the naming passes mark axis systems, planes and lines).
void g5r_feature_tree_register_hooks();
