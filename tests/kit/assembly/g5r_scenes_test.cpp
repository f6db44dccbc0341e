// The scene list and its queries, and applying a scene to the product tree:
// scene components take their product component's data and keep their own
// position; a bare scene root gets the product's subtrees.
#include "kit/assembly/g5r_scenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/assembly/g5r_scene_apply.h"
#include "kit/product/g5r_product_tree_queries.h"

namespace {

// A null name leaves the scene's name unset, which the name list test needs. The tree node starts
// without a component, so a test that needs one assigns it to componentTree->value.
std::unique_ptr<g5r_NewScene> Scene(const char* name)
{
    auto scene = std::make_unique<g5r_NewScene>();
    if (name != nullptr) scene->name = Kit_string(name);
    scene->componentTree = new g5r_ProductTree();
    return scene;
}

// The two numbers form the object key. Product components carry their own object number first,
// while scene components pass -1 there and put the object they link second: Component("1", -1, 57)
// links the root made as Component("R", 57, 5).
V5_Component* Component(const std::string& key, std::int32_t first, std::int32_t second)
{
    auto* component = new V5_Component();
    component->keyName = key;
    component->objectKey = {first, second};
    return component;
}

// Only x varies, so a single number tells whose placement survived: 100 for the product root, 5
// for a scene root.
Kit_transfo At(double x)
{
    Kit_transfo placement;
    placement.SetOrigin(x, 0, 0);
    return placement;
}

// The scene list, the caches and the current product tree are shared state reached through free
// functions, so each test installs what it needs and TearDown clears it. Scenes may hold
// components of the product tree, which makes the order of release matter.
class SceneTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Scenes are released while the product tree still exists, because their nodes can share
        // its components through use counts. In tests that skip MakeProduct the pointer freed next
        // is null.
        g5r_scene_release();
        g5r_asm_free_product_tree(product);
        g5r_product_read_state().reset();
    }

    // The document's own product tree: root "R" (object 57) with children
    // "A", "B", "C" (objects 60, 61, 62); "A" holds "A1".
    void MakeProduct()
    {
        product = new g5r_ProductTree(Component("R", 57, 5));
        product->value->linkPath = "C:\\work\\top.CATProduct";
        product->value->componentCount = 3;
        // This differs from the scene root's x of 5, so the apply test can see which position was
        // kept.
        product->value->SetTransfo(At(100));
        const char* keys[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            auto* child = new g5r_ProductTree(Component(keys[i], 60 + i, -1));
            child->value->instanceName = std::string(keys[i]) + ".1";
            product->push(child);
        }
        product->get_child(0)->push(new g5r_ProductTree(Component("A1", 70, -1)));
        // The component counts are set by hand to agree with the children pushed: three under "R",
        // one under "A".
        product->get_child(0)->value->componentCount = 1;
        g5r_set_product_tree(product);
        g5r_asm_set_current_tree(product);
    }

    // Installs the scenes; scene i's cache maps the keys given to its nodes.
    void Install(std::vector<std::unique_ptr<g5r_NewScene>> scenes)
    {
        auto list = std::make_unique<g5r_SceneList>();
        for (auto& scene : scenes) list->push_back(std::move(scene));
        g5r_scene_set_list(std::move(list));
        // The map starts empty and replaces any earlier one, so Cache must be called after
        // Install, and a scene has a cache only if a test gives it one.
        g5r_scene_state().caches = std::make_unique<g5r_SceneCacheMap>();
    }
    void Cache(std::int32_t index, const std::string& key, g5r_ProductTree* node)
    {
        // Indexing the map creates an empty slot for a scene seen for the first time, which is
        // then filled with its own name cache.
        auto& slot = (*g5r_scene_state().caches)[index];
        if (!slot) slot = std::make_unique<g5r_SceneNameCache>();
        (*slot)[key] = node;
    }

    // Stays null unless the test calls MakeProduct.
    g5r_ProductTree* product = nullptr;
};

// Without a list the queries answer 0, false or -1. The flag and size start at 7 and 9 to show
// that those outputs are left alone, whereas the name is overwritten and does not stay "x".
TEST_F(SceneTest, NoListAnswersNothing)
{
    EXPECT_EQ(g5r_scene_has_scenes(), 0);
    EXPECT_FALSE(g5r_scene_has_scenes_b());
    EXPECT_EQ(g5r_scene_count(), 0);
    EXPECT_EQ(g5r_scene_get_mode(), -1);
    g5r_ProductTree* tree = product;
    std::uint8_t flag = 7;
    EXPECT_EQ(g5r_scene_get_entry(0, tree, flag), -1);
    EXPECT_EQ(flag, 7);
    const std::uint8_t* bytes = nullptr;
    std::int32_t size = 9;
    g5r_scene_get_current_image(bytes, size);
    EXPECT_EQ(size, 9);
    Kit_string name("x");
    g5r_scene_get_name(name, 0);
    EXPECT_EQ(name, Kit_string(""));
    EXPECT_EQ(g5r_scene_apply_current(), 0);
}

// Positions in the returned names are not scene indexes: "Closed" comes second in the list but is
// scene 2. The count is 3 although two names are returned, and index 3 is already past the end.
TEST_F(SceneTest, NamesSkipNullNamesButCountEveryScene)
{
    std::vector<std::unique_ptr<g5r_NewScene>> scenes;
    scenes.push_back(Scene("Open"));
    scenes.push_back(Scene(nullptr));
    scenes.push_back(Scene("Closed"));
    Install(std::move(scenes));
    std::vector<Kit_string> names;
    std::int32_t count = 0;
    EXPECT_EQ(g5r_scene_get_names(names, count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(names, (std::vector<Kit_string>{Kit_string("Open"), Kit_string("Closed")}));
    Kit_string name;
    g5r_scene_get_name(name, 2);
    EXPECT_EQ(name, Kit_string("Closed"));
    g5r_scene_get_name(name, 3);
    EXPECT_EQ(name, Kit_string(""));
}

TEST_F(SceneTest, CurrentSceneValues)
{
    std::vector<std::unique_ptr<g5r_NewScene>> scenes;
    scenes.push_back(Scene("bare"));
    scenes.push_back(Scene("viewed"));
    g5r_NewScene& viewed = *scenes[1];
    viewed.mode = 1;
    // Four bytes are stored but imageSize says 3, so the size of 3 expected below shows that the
    // preview reports imageSize and not the length of the buffer.
    viewed.SetImage({1, 2, 3, 0});
    viewed.imageSize = 3;
    viewed.camera = std::make_unique<g5r_CameraRecord>();
    viewed.camera->origin = Kit_pnt(1, 2, 3);
    viewed.camera->target = Kit_vec(4, 5, 6);
    viewed.camera->zenith = Kit_vec(0, 0, 1);
    viewed.camera->name = Kit_string("Camera 1");
    viewed.camera->viewAngle = 30;
    viewed.camera->zoom = 2;
    viewed.camera->type = 1;
    Install(std::move(scenes));

    // A scene without a camera: success, every output as it was.
    g5r_scene_select(0);
    // Each output starts at a value that the camera query would not plausibly produce, so an
    // untouched output can be told from a written one. Only the status is expected to change, from
    // -5 to 0.
    int status = -5;
    Kit_pnt origin(9, 9, 9), target(8, 8, 8);
    Kit_vec zenith(7, 7, 7);
    Kit_string name("before");
    double angle = -1, zoom = -1;
    std::int32_t type = -7;
    g5r_scene_get_camera(status, origin, target, zenith, name, angle, zoom, type);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(origin.x, 9);
    EXPECT_EQ(target.y, 8);
    EXPECT_EQ(zenith.z, 7);
    EXPECT_EQ(name, Kit_string("before"));
    EXPECT_EQ(angle, -1);
    EXPECT_EQ(type, -7);
    // A scene whose mode was not set reads 255, which is distinct from the -1 given when there is
    // no scene at all.
    EXPECT_EQ(g5r_scene_get_mode(), 255);

    g5r_scene_select(1);
    g5r_scene_compute_view(status, origin, target, zenith, name, angle, zoom, type);
    EXPECT_EQ(origin.z, 3);
    EXPECT_EQ(target.x, 4);
    EXPECT_EQ(zenith.z, 1);
    EXPECT_EQ(name, Kit_string("Camera 1"));
    EXPECT_EQ(angle, 30);
    EXPECT_EQ(zoom, 2);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(g5r_scene_get_mode(), 1);
    const std::uint8_t* bytes = nullptr;
    std::int32_t size = 0;
    g5r_scene_get_current_preview(bytes, size);
    ASSERT_EQ(size, 3);
    EXPECT_EQ(bytes[2], 3);
    g5r_scene_select(2);  // no scene there
    EXPECT_EQ(g5r_scene_get_mode(), -1);
}

TEST_F(SceneTest, FreeListKeepsTheKeptScene)
{
    std::vector<std::unique_ptr<g5r_NewScene>> scenes;
    for (const char* name : {"0", "1", "2", "3"}) scenes.push_back(Scene(name));
    // A product component shared into a scene survives the scene.
    MakeProduct();
    // Scene 0 now holds the product root as a second owner. AddUse records that hold, so freeing
    // the scene gives back one use instead of destroying the component.
    scenes[0]->componentTree->value = product->value;
    product->value->AddUse();
    Install(std::move(scenes));
    g5r_SceneList& list = *g5r_scene_get_list();
    // The 2 is the index to keep and the 0 asks for it to be kept. The list keeps its length of
    // four with emptied slots, so the index of the surviving scene stays valid.
    EXPECT_EQ(g5r_scene_free_list(&list, 2, 0), 0);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(list[1], nullptr);
    ASSERT_NE(list[2], nullptr);
    EXPECT_EQ(list[2]->name, Kit_string("2"));
    EXPECT_EQ(list[3], nullptr);
    // The count holds the extra owners: 0 for the product tree alone, 1 while scene 0 shared the
    // root, and 0 again once that scene is freed.
    EXPECT_EQ(product->value->GetUseCount(), 0);
    EXPECT_EQ(product->value->keyName, "R");
    // With the last argument 1 the scene at the kept index is freed as well.
    g5r_scene_free_list(&list, 2, 1);
    EXPECT_EQ(list[2], nullptr);
}

TEST_F(SceneTest, SelectingBringsBackTheOwnTree)
{
    MakeProduct();
    std::vector<std::unique_ptr<g5r_NewScene>> scenes;
    scenes.push_back(Scene("s"));
    g5r_ProductTree* sceneTree = scenes[0]->componentTree;
    sceneTree->value = Component("1", -1, 57);
    // A marked root is applied without attaching product subtrees, so this test sees only the
    // switch of trees.
    sceneTree->value->sceneMarked = 1;
    Install(std::move(scenes));
    Cache(0, "1", sceneTree);
    g5r_scene_select(0);
    EXPECT_EQ(g5r_scene_apply_current(), 0);
    EXPECT_EQ(g5r_get_product_tree(), sceneTree);
    EXPECT_EQ(g5r_scene_get_current_index(), 0);
    // Index -1 means no scene, and it puts the document's own tree back in place of the scene's.
    g5r_scene_set_current(-1);
    EXPECT_EQ(g5r_get_product_tree(), product);
    EXPECT_EQ(g5r_scene_get_current_index(), -1);
    // No scene in force: applying changes nothing.
    EXPECT_EQ(g5r_scene_apply_current(), 0);
    EXPECT_EQ(g5r_get_product_tree(), product);
}

TEST_F(SceneTest, ApplyTakesProductDataAndKeepsOwnPosition)
{
    MakeProduct();
    std::vector<std::unique_ptr<g5r_NewScene>> scenes;
    scenes.push_back(Scene("s"));
    g5r_ProductTree* sceneTree = scenes[0]->componentTree;
    sceneTree->value = Component("1", -1, 57);
    sceneTree->value->SetTransfo(At(5));
    sceneTree->value->sceneMarked = 1;
    // A component linking object 1 and one linking nothing present.
    auto* one = new g5r_ProductTree(Component("2", -1, 1));
    auto* stray = new g5r_ProductTree(Component("3", -1, 99));
    sceneTree->push(one);
    sceneTree->push(stray);
    // "B" is renumbered from 61 to 1 so that the product really has an object 1. Component "2"
    // staying unchanged then shows that number 1 itself is refused, not that its target was
    // absent.
    product->get_child(1)->value->objectKey = {1, -1};
    Install(std::move(scenes));
    Cache(0, "1", sceneTree);
    Cache(0, "2", one);
    Cache(0, "3", stray);

    // Scene 0 is applied with attach off.
    g5r_scene_apply_to_product_tree(product, 0, 0, 1);
    const V5_Component& root = *sceneTree->value;
    EXPECT_EQ(root.linkPath, "C:\\work\\top.CATProduct");
    EXPECT_EQ(root.keyName, "R");
    int status = -1;
    EXPECT_EQ(root.GetTransfo(status)->GetOrigin().x, 5);
    // The link to the product object survives the copy: it remains 57 and does not become the 5 of
    // the product root's own key.
    EXPECT_EQ(root.objectKey[1], 57);
    // Object key 1 never links; an unknown object takes nothing.
    EXPECT_EQ(one->value->keyName, "2");
    EXPECT_EQ(stray->value->keyName, "3");
    EXPECT_TRUE(stray->value->instanceName.empty());
    // Without attach no subtree is grafted.
    EXPECT_EQ(sceneTree->GetNumChildren(), 2);
}

TEST_F(SceneTest, AttachGraftsTheProductChildrenOnce)
{
    MakeProduct();
    std::vector<std::unique_ptr<g5r_NewScene>> scenes;
    scenes.push_back(Scene("s"));
    g5r_ProductTree* sceneTree = scenes[0]->componentTree;
    sceneTree->value = Component("1", -1, 57);
    Install(std::move(scenes));
    Cache(0, "1", sceneTree);
    g5r_scene_select(0);
    g5r_scene_apply_current();  // root not scene-marked: attach

    ASSERT_EQ(sceneTree->GetNumChildren(), 3);
    // The count comes over with the grafted children; the scene root was built without setting it.
    EXPECT_EQ(sceneTree->value->componentCount, 3);
    for (int i = 0; i < 3; ++i) {
        const g5r_ProductTree* copy = sceneTree->get_child(i);
        ASSERT_NE(copy, nullptr);
        // The same component, one more hold on it.
        EXPECT_EQ(copy->value, product->get_child(i)->value);
        EXPECT_NE(copy, product->get_child(i));
        EXPECT_EQ(copy->value->GetUseCount(), 1);
    }
    // The graft goes deeper than the first level: "A" brings its child "A1" along.
    ASSERT_EQ(sceneTree->get_child(0)->GetNumChildren(), 1);
    EXPECT_EQ(sceneTree->get_child(0)->get_child(0)->value->keyName, "A1");
    EXPECT_EQ(g5r_get_product_tree(), sceneTree);
    // The scene goes first, the product tree after: each frees its own.
}

TEST_F(SceneTest, SceneWithoutCacheAppliesNothing)
{
    MakeProduct();
    std::vector<std::unique_ptr<g5r_NewScene>> scenes;
    scenes.push_back(Scene("s"));
    scenes.push_back(Scene("t"));
    g5r_ProductTree* sceneTree = scenes[1]->componentTree;
    sceneTree->value = Component("1", -1, 57);
    Install(std::move(scenes));
    // The key "1" matches the component of scene 1 but is stored under scene 0. Since that
    // component links object 57, a lookup in the wrong cache would show up as a changed key or
    // grafted children.
    Cache(0, "1", product);  // another scene's
    g5r_scene_apply_to_product_tree(product, 1, 1, 1);
    EXPECT_EQ(sceneTree->value->keyName, "1");
    EXPECT_EQ(sceneTree->GetNumChildren(), 0);
}

}  // namespace
