// Applying a scene to the product tree: each scene component takes the data
// of the product component it stands for (keeping the scene's own position
// and display), and a scene that holds only its root gets copies of the
// product's subtrees grafted under it.
#pragma once

#include <cstdint>

#include "kit/assembly/g5r_scenes.h"

// Applies scene sceneIndex's cache to the product tree of holder; attach 1
// also grafts product subtrees. The new-scene flag changes nothing.
void g5r_scene_apply_to_product_tree(g5r_ProductTree* holder, std::int32_t sceneIndex, int attach,
                                     int newScene);
// Grafts copies of the product children of component's key under the scene
// node when that node has none yet: 0 when it grafted, 1 otherwise.
int g5r_scene_attach_children(g5r_ProductTree* holder, g5r_ProductTree* sceneNode,
                              g5r_SceneNameCache* cache, V5_Component* component);
// Applies the current scene to the product tree and makes the scene's
// component tree the product tree. 0.
int g5r_scene_apply_current();
