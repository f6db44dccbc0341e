/*
 * Holds the process-wide list of scenes and the index of the current one, and answers queries
 * about them. Lookups of a single scene go through SceneAt, which gives null for a missing list,
 * an index outside it or a freed slot; the queries then return a default or leave their outputs
 * alone. Selecting a scene only records its index. Selecting and releasing first put the
 * document's own product tree back, because a scene's tree may be standing in its place.
 */
#include "kit/assembly/g5r_scenes.h"

#include <utility>

g5r_NewScene::g5r_NewScene() = default;

// The other members free themselves; only the tree is a raw pointer and needs the explicit
// release.
g5r_NewScene::~g5r_NewScene() { FreeComponentTree(); }

void g5r_NewScene::SetImage(std::vector<std::uint8_t> bytes) { image = std::move(bytes); }

void g5r_NewScene::FreeComponentTree()
{
    // Components copied in from the product tree carry one hold each, so
    // the product's own tree keeps them.
    g5r_asm_free_product_tree(componentTree);
}

void g5r_SceneState::reset()
{
    // The caches hold plain node pointers, so freeing them after the trees does not touch the
    // nodes.
    list.reset();
    currentIndex = 0;
    caches.reset();
    productCache.reset();
}

g5r_SceneState& g5r_scene_state()
{
    static g5r_SceneState state;
    return state;
}

namespace {

g5r_NewScene* SceneAt(std::int32_t index)
{
    const g5r_SceneList* list = g5r_scene_get_list();
    if (list == nullptr || index < 0 || static_cast<std::size_t>(index) >= list->size())
        return nullptr;
    return (*list)[static_cast<std::size_t>(index)].get();
}

// The stored index is not checked when it is set, so it is checked here on each use; -1 gives
// null.
g5r_NewScene* CurrentScene() { return SceneAt(g5r_scene_state().currentIndex); }

}  // namespace

void g5r_scene_set_list(std::unique_ptr<g5r_SceneList> list)
{
    // The former scenes are freed, while the current index and the caches stay as they were.
    g5r_scene_state().list = std::move(list);
}

g5r_SceneList* g5r_scene_get_list() { return g5r_scene_state().list.get(); }

int g5r_scene_set_current(std::int32_t index)
{
    if (g5r_ProductTree* own = g5r_asm_get_current_tree()) g5r_set_product_tree(own);
    g5r_scene_state().currentIndex = index;
    return 0;
}

int g5r_scene_select(std::int32_t index) { return g5r_scene_set_current(index); }

std::int32_t g5r_scene_get_current_index() { return g5r_scene_state().currentIndex; }

int g5r_scene_has_scenes() { return g5r_scene_count() > 0 ? 1 : 0; }

bool g5r_scene_has_scenes_b() { return g5r_scene_has_scenes() != 0; }

int g5r_scene_count()
{
    const g5r_SceneList* list = g5r_scene_get_list();
    return list != nullptr ? static_cast<int>(list->size()) : 0;
}

void g5r_scene_get_name(Kit_string& out, std::int32_t index)
{
    const g5r_NewScene* scene = SceneAt(index);
    out = scene != nullptr && !scene->name.IsNull() ? scene->name : Kit_string("");
}

int g5r_scene_get_names(std::vector<Kit_string>& table, std::int32_t& count)
{
    // Counts the slots, including freed and unnamed scenes. With 3 scenes, one unnamed, count is 3
    // but two names are appended, so a name's position need not be its scene index.
    count = g5r_scene_count();
    if (const g5r_SceneList* list = g5r_scene_get_list())
        for (const std::unique_ptr<g5r_NewScene>& scene : *list)
            if (scene && !scene->name.IsNull()) table.push_back(scene->name);
    return 0;
}

int g5r_scene_collect_names(std::int32_t& count, std::vector<Kit_string>& table)
{
    return g5r_scene_get_names(table, count);
}

int g5r_scene_get_entry(std::int32_t index, g5r_ProductTree*& tree, std::uint8_t& flag)
{
    const g5r_NewScene* scene = SceneAt(index);
    if (scene == nullptr) return -1;
    flag = scene->isNewScene;
    tree = scene->componentTree;
    return 0;
}

void g5r_scene_get_current_image(const std::uint8_t*& bytes, std::int32_t& size)
{
    const g5r_NewScene* scene = CurrentScene();
    if (scene == nullptr) return;
    // An image read from an attribute without values still holds its closing zero byte, so the
    // pointer can be non-null with size 0.
    bytes = scene->image.empty() ? nullptr : scene->image.data();
    size = scene->imageSize;
}

void g5r_scene_get_current_preview(const std::uint8_t*& bytes, std::int32_t& size)
{
    g5r_scene_get_current_image(bytes, size);
}

std::int32_t g5r_scene_get_mode()
{
    const g5r_NewScene* scene = CurrentScene();
    // A scene without a mode gives 255, which differs from the -1 for no scene.
    return scene != nullptr ? scene->mode : -1;
}

void g5r_scene_get_camera(int& status, Kit_pnt& origin, Kit_pnt& target, Kit_vec& zenith,
                          Kit_string& name, double& viewAngle, double& zoom, std::int32_t& type)
{
    // Stays 0 without a camera too, so status does not tell whether the outputs were filled.
    status = 0;
    const g5r_NewScene* scene = CurrentScene();
    if (scene == nullptr || !scene->camera) return;
    const g5r_CameraRecord& camera = *scene->camera;
    origin = camera.origin;
    target = Kit_pnt(camera.target.x, camera.target.y, camera.target.z);
    zenith = camera.zenith;
    name = camera.name;
    viewAngle = camera.viewAngle;
    zoom = camera.zoom;
    type = camera.type;
}

void g5r_scene_compute_view(int& status, Kit_pnt& origin, Kit_pnt& target, Kit_vec& zenith,
                            Kit_string& name, double& viewAngle, double& zoom, std::int32_t& type)
{
    g5r_scene_get_camera(status, origin, target, zenith, name, viewAngle, zoom, type);
}

int g5r_scene_free_list(g5r_SceneList* list, std::int32_t keptIndex, int freeAll)
{
    if (list == nullptr) return 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // A negative keptIndex matches no slot, so every scene is freed. Slots are cleared, not
        // erased, which keeps the index of the kept scene.
        if (freeAll != 1 && static_cast<std::int64_t>(i) == keptIndex) continue;
        (*list)[i].reset();
    }
    return 0;
}

void g5r_scene_release()
{
    // Must come before the scenes are freed, or the product tree could be left pointing at a freed
    // scene tree.
    if (g5r_ProductTree* own = g5r_asm_get_current_tree()) g5r_set_product_tree(own);
    g5r_SceneState& state = g5r_scene_state();
    g5r_scene_free_list(state.list.get(), 0, 1);
    state.reset();
}
