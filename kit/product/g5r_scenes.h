// Scenes of a product: named arrangements of its components, each with a
// camera and a picture. The kit does not read the scene stream yet, so a
// product has no scene, and every scene call answers as for none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 1 when the document being read holds scenes; 0 (never yet).
int g5r_scene_has_scenes();
// The scene names, in the document's order.
std::vector<std::string> g5r_scene_get_names();
// Makes scene index current: 0, -1 for an index no scene has.
int g5r_scene_select(std::int32_t index);
// Applies the current scene to the product tree: 0, -1 without one.
int g5r_scene_apply_current();
// The current scene's mode, -1 when no scene is current.
std::int32_t g5r_scene_get_mode();
