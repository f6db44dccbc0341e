// The passes over a finished feature tree: kind resolution, inherited
// colours, styles and layers, absorption of consumed inputs, current-feature
// states, and the visibility sets. Every walk is iterative or depth-bounded
// and visits each node once, so a hostile tree cannot loop.
#pragma once

#include <cstdint>
#include <set>

#include "kit/features/g5r_feature_tree.h"

using g5r_KeySet = std::set<unsigned>;

// Kind resolution; -1001 for a null tree or node data, else 0.
int g5r_feature_tree_resolve_kinds(g5r_FeatureTree* tree, int bodyKind);
int g5r_feature_resolve_geometry_kinds(g5r_TreeNode* node, int bodyKind);
int g5r_feature_resolve_plane_line(g5r_TreeNode* node);
int g5r_feature_resolve_axis_line(g5r_TreeNode* node);
int g5r_feature_resolve_axis_system(g5r_TreeNode* node);

// Inherited graphic values.
int g5r_feature_tree_push_values(g5r_FeatureTree* tree, int red, int green, int blue, int alpha);
int g5r_feature_tree_push_styles(g5r_FeatureTree* tree, int pointStyle, int lineType,
                                 int thickness);
// Flags: bit 0 in sketch, 1 in hybrid body, 2 in body, 3 in geometrical
// set, 4 in part.
int g5r_feature_tree_push_layers(g5r_FeatureTree* tree, int layer, unsigned flags);

// Absorption and current-feature states.
int g5r_feature_tree_absorb(g5r_FeatureTree* tree, int bodyKind);
int g5r_feature_tree_mark_current(g5r_FeatureTree* tree, std::uint8_t& holdsCurrent,
                                  std::uint8_t ordered);
int g5r_feature_tree_reference_set(g5r_FeatureTree* tree);

// Visibility.
int g5r_feature_tree_visibility_sets(g5r_FeatureTree* root, g5r_KeySet& shown, g5r_KeySet& hidden);
// The two collectors the sets come from, from one node down with the walk's
// inherited show state, geometry-only and forced flags, body kind and
// in-sketch flag; 0.
int g5r_feature_tree_collect_shown(g5r_FeatureTree* tree, g5r_KeySet& shown, int show,
                                   std::uint8_t geometryOnly, std::uint8_t forced, int bodyKind,
                                   std::uint8_t inSketch);
int g5r_feature_tree_collect_hidden(g5r_FeatureTree* tree, g5r_KeySet& hidden, int show,
                                    std::uint8_t geometryOnly, std::uint8_t forced, int bodyKind,
                                    std::uint8_t inSketch);
int g5r_feature_tree_apply_visibility(g5r_FeatureTree* tree, const g5r_KeySet& shown,
                                      const g5r_KeySet& hidden);
