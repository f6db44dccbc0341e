/*
 * Gives fixed answers that depend on no state, so calls may come in any order.
 */
#include "kit/product/g5r_scenes.h"

int g5r_scene_has_scenes() { return 0; }

std::vector<std::string> g5r_scene_get_names() { return {}; }

int g5r_scene_select(std::int32_t /*index*/) { return -1; }

int g5r_scene_apply_current() { return -1; }

std::int32_t g5r_scene_get_mode() { return -1; }
