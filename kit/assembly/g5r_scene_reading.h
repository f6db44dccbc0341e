// Reading the scenes of the open product: the new scenes of container
// stream 77 ("CATNewSceneFeat" objects with their per-component data) and
// the work scenes of stream 78, whose product structure is a product of its
// own in stream 79. Each scene becomes a g5r_NewScene of the process-wide
// list, with its own component tree and a name cache of that tree under
// the scene's index.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/assembly/g5r_scenes.h"

struct g5r_SpecAttribute;
struct g5r_SpecObject;

// Container stream types of the scenes.
inline constexpr std::int32_t g5r_kNewSceneStream = 77;          // BLOCK_NEW_SCENE_CONT
inline constexpr std::int32_t g5r_kWorkSceneStream = 78;         // BLOCK_WORK_SCENE_CONT
inline constexpr std::int32_t g5r_kWorkSceneProductStream = 79;  // BLOCK_WORK_SCENE_PROD_CONT

// Makes the cache map and reads the scenes of the current container into
// the process-wide list (the path is not read). 0.
int g5r_scene_read_all(const std::string& documentPath);
// Reads the scenes into a new list put in the slot and their caches into
// the map. 0, or 1 when a scene stream's spec reader cannot be selected
// (the scenes read so far stay). The current spec reader and the product
// read state are given back as they were.
int g5r_scene_read(std::unique_ptr<g5r_SceneList>& slot, g5r_SceneCacheMap& caches);
// One scene from its spec object (of container type 77 or 78). 0, or -1
// for a null object.
int g5r_scene_read_scene(const g5r_SpecObject* object, std::unique_ptr<g5r_NewScene>& out,
                         g5r_SceneNameCache* cache, std::int32_t containerType);
// The values of "ScenePrdData" or "ChildPrdData" into the tree below slot,
// numbered from counter. 0, or -1 when the links loop or nest too deep
// (what was read stays).
int g5r_scene_read_components(const g5r_SpecAttribute* attribute, g5r_ProductTree* slot,
                              g5r_SceneNameCache* cache, std::int32_t& counter);
// Work scene index of the list: its component tree from its product object
// (of the current spec reader), its name cache stored under cacheIndex
// when it has entries. 0, or -1 for an index outside the list.
int g5r_scene_read_work_product(const g5r_SpecObject* object, g5r_SceneList& work,
                                g5r_SceneCacheMap& caches, std::int32_t cacheIndex,
                                std::int32_t index);
// count := the attribute's value count; bytes := each value's byte, then
// one zero byte. 0.
int g5r_scene_copy_image_bytes(const g5r_SpecAttribute* attribute, std::vector<std::uint8_t>& bytes,
                               std::int32_t& count);
// Frees the scene caches and the product tree's name cache.
void g5r_scene_free_maps();
