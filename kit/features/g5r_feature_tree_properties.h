// What the finished feature tree gives the geometry: a default colour for a
// feature that has none (by its node's kinds) and the graphic values of the
// shown and hidden nodes put on their CGM objects.
#pragma once

#include <cstdint>

#include "kit/features/g5r_feature_tree.h"

// The default colour of the feature of an object id by its tree node: true
// and rgb for a surface-like node (176, 140, 185 in an assembly's context,
// else 243, 254, 177), a cloud tessellation (190, 155, 105), a node that is
// not geometry (210, 210, 255); false without a node or for geometry.
bool g5r_feature_default_colour(std::int32_t objectId, std::int32_t rgb[3]);

// Puts each node's graphic values (layer, style, line, line byte) on the
// CGM objects of its geometry key, for nodes whose visibility state is 0 or
// 1; a plane-like node gives no line values. 0.
int g5r_tree_apply_properties(g5r_FeatureTree* tree);
