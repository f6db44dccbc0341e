// Scenes of a product: saved states of the assembly, each with its camera,
// preview image, display mode and its own component tree carrying the
// positions, activation and visibility it overrides. The scene reader fills
// a process-wide list; the reader frame converts the product once more per
// scene, selecting it and applying it to the product tree first.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_string.h"
#include "kit/features/g5r_camera.h"
#include "kit/product/g5r_v5_component.h"

// One scene. The list owns it; its component tree and the components in it
// go with it (each component by one hold).
class g5r_NewScene {
public:
    g5r_NewScene();
    virtual ~g5r_NewScene();
    g5r_NewScene(const g5r_NewScene&) = delete;
    g5r_NewScene& operator=(const g5r_NewScene&) = delete;

    // Null when the scene has no name; empty when its name was no text.
    Kit_string name;
    std::vector<std::uint8_t> image;  // the preview image's bytes
    std::int32_t imageSize = 0;
    std::uint8_t mode = 255;  // 1 or 0; 255 when the scene has none
    std::unique_ptr<g5r_CameraRecord> camera;
    std::int32_t rootObjectId = -1;  // the product object a work scene belongs to
    std::uint8_t isNewScene = 1;     // 0 for work scenes
    g5r_ProductTree* componentTree = nullptr;

    void SetIsNewScene(std::uint8_t flag) { isNewScene = flag; }
    void SetImage(std::vector<std::uint8_t> bytes);
    std::uint8_t IsNewScene() const { return isNewScene; }
    // Releases the component tree (each component by one hold).
    void FreeComponentTree();
};

// The scenes in reading order; a slot is null once its scene was freed.
using g5r_SceneList = std::vector<std::unique_ptr<g5r_NewScene>>;
// Component key name -> node of a scene's or the product's tree.
using g5r_SceneNameCache = std::map<std::string, g5r_ProductTree*>;
// Scene index -> the name cache of that scene's component tree.
using g5r_SceneCacheMap = std::map<std::int32_t, std::unique_ptr<g5r_SceneNameCache>>;

// The process-wide scene state of one document read.
struct g5r_SceneState {
    std::unique_ptr<g5r_SceneList> list;  // null when no scenes were read
    std::int32_t currentIndex = 0;        // -1 for none
    std::unique_ptr<g5r_SceneCacheMap> caches;
    std::unique_ptr<g5r_SceneNameCache> productCache;

    // Frees the scenes and the caches; no scene, index 0.
    void reset();
};
g5r_SceneState& g5r_scene_state();

void g5r_scene_set_list(std::unique_ptr<g5r_SceneList> list);
g5r_SceneList* g5r_scene_get_list();

// Brings back the document's own product tree (the current tree) when there
// is one, then makes index current. 0.
int g5r_scene_set_current(std::int32_t index);
// The same, under the name the reader frame calls.
int g5r_scene_select(std::int32_t index);
std::int32_t g5r_scene_get_current_index();

// 1 when the list exists and is not empty.
int g5r_scene_has_scenes();
bool g5r_scene_has_scenes_b();
int g5r_scene_count();
// The name of scene index; an empty text without a list or outside it.
void g5r_scene_get_name(Kit_string& out, std::int32_t index);
// count := the number of scenes; appends every scene name that is not null.
int g5r_scene_get_names(std::vector<Kit_string>& table, std::int32_t& count);
int g5r_scene_collect_names(std::int32_t& count, std::vector<Kit_string>& table);
// The scene's tree and new-scene flag: 0, or -1 (outputs unchanged) without
// a list or for an index outside it.
int g5r_scene_get_entry(std::int32_t index, g5r_ProductTree*& tree, std::uint8_t& flag);
// The current scene's image bytes (owned by the scene) and their count;
// outputs unchanged without a current scene.
void g5r_scene_get_current_image(const std::uint8_t*& bytes, std::int32_t& size);
void g5r_scene_get_current_preview(const std::uint8_t*& bytes, std::int32_t& size);
// The current scene's mode, -1 when no scene is current.
std::int32_t g5r_scene_get_mode();
// status := 0; the current scene's camera values when it has a camera,
// else the outputs stay as they are.
void g5r_scene_get_camera(int& status, Kit_pnt& origin, Kit_pnt& target, Kit_vec& zenith,
                          Kit_string& name, double& viewAngle, double& zoom, std::int32_t& type);
void g5r_scene_compute_view(int& status, Kit_pnt& origin, Kit_pnt& target, Kit_vec& zenith,
                            Kit_string& name, double& viewAngle, double& zoom, std::int32_t& type);

// Frees every scene of the list but the one at keptIndex (unless freeAll is
// 1): its camera, image and component tree; its slot is cleared. 0.
int g5r_scene_free_list(g5r_SceneList* list, std::int32_t keptIndex, int freeAll);

// The end of a read: the document's own product tree comes back, every
// scene and scene cache is freed, no scene is current.
void g5r_scene_release();
