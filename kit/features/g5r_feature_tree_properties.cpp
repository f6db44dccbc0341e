/*
 * Reads the finished tree in two ways. One function looks up a single node by object id and picks
 * a fallback colour from its kinds; the other visits the whole tree and passes node values to the
 * current CGM reader, doing nothing without one.
 */
#include "kit/features/g5r_feature_tree_properties.h"

#include "kit/cgm/g5r_cgm_graphics.h"
#include "kit/cgm/g5r_cgm_state.h"

bool g5r_feature_default_colour(std::int32_t objectId, std::int32_t rgb[3])
{
    const g5r_FeatureTree* tree = g5r_feature_tree_node_of(objectId);
    if (tree == nullptr || tree->value == nullptr) return false;
    g5r_TreeNode& node = *tree->value;
    const auto set = [rgb](std::int32_t r, std::int32_t g, std::int32_t b) {
        rgb[0] = r;
        rgb[1] = g;
        rgb[2] = b;
        return true;
    };
    // Tested before the non-geometry case, so a surface-like node gets its own colour first.
    // Planes and sketches fall through to the tests below.
    if (node.IsSurfaceKind() == 1 && node.IsPlaneKind() == 0 && !node.IsFeat_PRTSketch()) {
        return node.IsInContext() == 1 ? set(176, 140, 185) : set(243, 254, 177);
    }
    if (node.IsFeat_CldTessellate()) return set(190, 155, 105);
    if (node.IsGeometryKind() != 1) return set(210, 210, 255);
    return false;
}

int g5r_tree_apply_properties(g5r_FeatureTree* tree)
{
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (tree == nullptr || reader == nullptr) return 0;
    tree->visit([reader](g5r_TreeNode** data) {
        if (*data == nullptr) return;
        g5r_TreeNode& node = **data;
        const int key = g5r_tree_node_key(node);
        if (key == -1 || (node.visibilityClass != 0 && node.visibilityClass != 1)) return;
        const bool plane = node.IsPlaneKind() == 1;
        const std::int32_t layer = node.layer < 0 ? -1 : node.layer;
        const std::int32_t line = plane ? 0 : node.graphicValue2;
        // The value is narrowed to one signed byte in the call, where -1 stays -1.
        const std::int32_t lineByte = plane ? -1 : node.graphicValue3;
        g5r_cgm_apply_graphic_values(*reader, key, layer, node.graphicValue1, line,
                                     static_cast<std::int8_t>(lineByte));
    });
    return 0;
}
