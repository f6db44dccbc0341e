// Reading the scenes of a product from its scene streams: new scenes with
// their camera, image, mode and per-component data, work scenes with their
// own product, names, version and stream refusals, and product data that
// loops or links what is not there.
#include "kit/assembly/g5r_scene_reading.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::SpecChar;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;
using rivu_test::SpecReals;
using rivu_test::SpecText;

// Makes a value that names an object by number only, without the object being at hand. Work scenes
// need this, since their root lies in another stream than the scene itself.
g5r_SpecValue Reference(std::int32_t object)
{
    g5r_SpecReference reference;
    reference.documentReference = 0;
    reference.objectNumber = object;
    return g5r_SpecValue::Reference(reference);
}

// Twelve position values: axes x, y, z, then the origin.
std::vector<g5r_SpecValue> Position(double x, double y, double z)
{
    return SpecReals({1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z});
}

// Sets up a main store and containers of scene streams for the reader to find. The reader works on
// global state, so TearDown clears that state after each test.
class SceneReadingTest : public ::testing::Test {
protected:
    // The version of this main store decides whether scenes are read at all:
    // VersionAndStreamRefusals sets it to 9 and gets none.
    SceneReadingTest() { main.SetVersion(20); }
    void TearDown() override
    {
        // TearDown runs once the test body is over, so the stores made in the body are already
        // gone while the scenes read from them are still held.
        g5r_scene_release();
        g5r_scene_free_maps();
        g5r_product_read_state().reset();
        g5r_v5_state().reset();
        kit_reading_diagnostics().Clear();
    }

    // A current container whose root holds a stream of each type given;
    // their ids in the same order.
    std::vector<std::int32_t> Container(const std::vector<std::int32_t>& types)
    {
        auto directory = g5r_container_new(0);
        g5r_ContainerStream& root = directory->AddStream("root", {});
        root.InitForType(1, 0, *directory);
        // From here on the root is reached by its id and looked up again for each stream, so the
        // loop does not rely on the reference staying good while streams are added.
        const std::int32_t rootId = root.id;
        std::vector<std::int32_t> ids;
        for (const std::int32_t type : types) {
            g5r_ContainerStream& stream = directory->AddStream("scenes", {});
            stream.InitForType(type, rootId, *directory);
            ids.push_back(stream.id);
            directory->FindById(rootId)->AddSubStream(stream.id);
        }
        // The container is handed over and directory is empty afterwards, so the ids are all a
        // test keeps. A further call makes a new container current.
        g5r_container_set_current(std::move(directory));
        return ids;
    }

    // A product data object of a scene; children when given (an empty list
    // still puts the component in the tree).
    static g5r_SpecObject& Data(rivu_test::SpecObjectStore& store, const std::string& name,
                                std::vector<g5r_SpecObject*> children)
    {
        // The attribute is added even when there are no children, because a component without any
        // "ChildPrdData" does not enter the tree.
        g5r_SpecObject& object = store.Add();
        rivu_test::SetName(object, name);
        std::vector<g5r_SpecValue> links;
        for (g5r_SpecObject* child : children) links.push_back(SpecLink(*child));
        AddAttributeValues(object, "ChildPrdData", std::move(links));
        return object;
    }

    // Makes an object that the reader takes for a new scene. The header number matters only for a
    // scene without "PersistentName", whose name is built from it.
    static g5r_SpecObject& NewScene(rivu_test::SpecObjectStore& store, std::int32_t number = -1)
    {
        g5r_SpecObject& scene = store.Add("CATObjectSceneStUp", 1);
        rivu_test::SetName(scene, "CATNewSceneFeat");
        scene.headerNumber = number;
        return scene;
    }

    // Sets the index back before reading, since caches are filed under the scene's index and the
    // tests look them up counting from 0.
    static int Read()
    {
        g5r_scene_state().currentIndex = -1;
        return g5r_scene_read_all("");
    }

    // The reference points into the scene list and is good only until the scenes are released; the
    // index must be below the scene count.
    static const g5r_NewScene& At(int index) { return *(*g5r_scene_get_list())[index]; }

    rivu_test::SpecObjectStore main;
};

// Reads one fully equipped scene and checks each part: name, mode, image, camera, component tree
// and name cache.
TEST_F(SceneReadingTest, NewSceneWithCameraImageModeAndComponents)
{
    const std::int32_t stream = Container({g5r_kNewSceneStream})[0];
    // The store is tied to the stream by its id, which is how the reader gets from the container
    // to these objects.
    rivu_test::SpecObjectStore scenes(32, stream);
    // Two products, the second with two children; every object lists its
    // children.
    g5r_SpecObject& c3 = Data(scenes, "Wheel", {});
    g5r_SpecObject& c4 = Data(scenes, "Axle", {});
    g5r_SpecObject& c1 = Data(scenes, "Top", {});
    g5r_SpecObject& c2 = Data(scenes, "Carriage", {&c3, &c4});
    AddAttributeValues(c1, "Position", Position(0, 0, 10));
    AddAttributeValues(c2, "Position", Position(5, 6, 7));
    // An activation of 0 switches the component off, while -1 counts as on; both are checked on
    // the read components below.
    AddAttribute(c2, "NodeActivation", SpecInt(0));
    AddAttribute(c3, "NodeActivation", SpecInt(-1));
    g5r_SpecReference extension;
    extension.objectNumber = 57;
    // The number and UUID of this added reference must turn up on the Carriage component, as the
    // second part of its object key and as its document UUID.
    extension.uuid = Kit_UUID(0x11, 0x22, 0x33, 0x44);
    g5r_spec_object_add_reference(c2, extension);

    g5r_SpecObject& camera = scenes.Add();
    rivu_test::SetName(camera, "Camera 7");
    AddAttribute(camera, "zoom", SpecReal(2.5));
    g5r_SpecObject& scene = NewScene(scenes);
    AddAttribute(scene, "PersistentName", SpecText("Exploded"));
    AddAttribute(scene, "SceneCamera", SpecLink(camera));
    AddAttribute(scene, "SceneImage", SpecChar(0x89), SpecChar('P'), SpecChar('N'));
    AddAttribute(scene, "SceneMode", SpecChar(3));
    // The first link becomes the root of the tree and the second a child of it, although Top
    // itself lists no children.
    AddAttribute(scene, "ScenePrdData", SpecLink(c1), SpecLink(c2));

    // Reading scenes works on other streams, so the current reader is noted here and must be back
    // in place afterwards.
    G5r_SpecReader* const before = g5r_spec_current_reader();
    EXPECT_EQ(Read(), 0);
    EXPECT_EQ(g5r_spec_current_reader(), before);
    ASSERT_EQ(g5r_scene_count(), 1);
    const g5r_NewScene& read = At(0);
    EXPECT_EQ(read.name, Kit_string("Exploded"));
    EXPECT_EQ(read.IsNewScene(), 1);
    // The stored 3 comes out as mode 1; it is not passed through as it stands.
    EXPECT_EQ(read.mode, 1);
    ASSERT_EQ(read.imageSize, 3);
    // The model keeps one zero byte behind the image, while the size counts only the 3 bytes
    // stored.
    EXPECT_EQ(read.image, (std::vector<std::uint8_t>{0x89, 'P', 'N', 0}));
    ASSERT_NE(read.camera, nullptr);
    EXPECT_EQ(read.camera->zoom, 2.5);
    EXPECT_EQ(read.camera->name, Kit_string("Camera 7"));

    // Numbered 1 to 4 in reading order: 1 the root, 2 its child 1, 3 and
    // 4 the children of 2.
    const g5r_ProductTree* root = read.componentTree;
    ASSERT_NE(root->value, nullptr);
    EXPECT_EQ(root->value->keyName, "1");
    EXPECT_EQ(root->value->name, "Top");
    EXPECT_EQ(root->value->sceneMarked, 1);
    int status = -1;
    EXPECT_EQ(root->value->GetTransfo(status)->GetOrigin().z, 10);
    ASSERT_EQ(root->GetNumChildren(), 2);
    // Children keep the position of their link. Link 0 was Top, which is the root itself, so slot
    // 0 stays null and Carriage sits in slot 1. Code going through the children must allow for
    // null.
    EXPECT_EQ(root->get_child(0), nullptr);
    const g5r_ProductTree* carriage = root->get_child(1);
    ASSERT_NE(carriage, nullptr);
    const V5_Component& c = *carriage->value;
    EXPECT_EQ(c.keyName, "2");
    EXPECT_EQ(c.sceneMarked, 0);
    EXPECT_EQ(c.componentCount, 2);
    EXPECT_EQ(c.GetTransfo(status)->GetOrigin().y, 6);
    EXPECT_EQ(c.Graphics()->activated, 0);
    EXPECT_EQ(c.objectKey[0], -1);
    EXPECT_EQ(c.objectKey[1], 57);
    EXPECT_EQ(c.documentUuid, extension.uuid);
    ASSERT_EQ(carriage->GetNumChildren(), 2);
    EXPECT_EQ(carriage->get_child(0)->value->keyName, "3");
    EXPECT_EQ(carriage->get_child(0)->value->Graphics()->activated, 1);
    EXPECT_EQ(carriage->get_child(1)->value->keyName, "4");

    const g5r_SceneCacheMap& caches = *g5r_scene_state().caches;
    ASSERT_EQ(caches.count(0), 1u);
    // The cache leads from a component's key name to its node in the tree. The entries are the
    // tree's own nodes, as the pointer comparisons show, so they are of no use once the tree is
    // freed.
    const g5r_SceneNameCache& cache = *caches.at(0);
    EXPECT_EQ(cache.size(), 4u);
    EXPECT_EQ(cache.at("1"), root);
    EXPECT_EQ(cache.at("4"), carriage->get_child(1));
}

// Three ways to a scene name: no "PersistentName" gives "Scene." and the header number, one that
// is not text gives an empty name, and a text is taken as it is.
TEST_F(SceneReadingTest, NewSceneNames)
{
    const std::int32_t stream = Container({g5r_kNewSceneStream})[0];
    rivu_test::SpecObjectStore scenes(16, stream);
    NewScene(scenes, 12);
    AddAttribute(NewScene(scenes, 4), "PersistentName", SpecInt(3));
    AddAttribute(NewScene(scenes, 5), "PersistentName", SpecText("Service"));
    // Not a new scene.
    rivu_test::SetName(scenes.Add(), "CATWorkSceneFeat");
    EXPECT_EQ(Read(), 0);
    ASSERT_EQ(g5r_scene_count(), 3);
    EXPECT_EQ(At(0).name, Kit_string("Scene.12"));
    // The integer 3 does not fall back to "Scene.4": the name is set but empty, which is not the
    // same as null.
    EXPECT_FALSE(At(1).name.IsNull());
    EXPECT_EQ(At(1).name, Kit_string(""));
    EXPECT_EQ(At(2).name, Kit_string("Service"));
    // Without a "SceneMode" the mode is 255, and without a link there is no camera.
    EXPECT_EQ(At(0).mode, 255);
    EXPECT_EQ(At(0).camera, nullptr);
}

// The flags byte says which parts of the graphic record replace the component's own display. The
// record itself changes only in its blanked value, so the differences come from the flags.
TEST_F(SceneReadingTest, OverloadedDisplayTakesWhatItsFlagsSelect)
{
    // Flag 0x20 takes the visibility and turns it round, since blanked 1 means shown 0. Row 0x21
    // adds 0x01, which brings the colour. Row 0x0C takes line type 3 as it is and thickness 255 as
    // -1. With no flags, shown is 0 even though the record is not blanked.
    const struct {
        std::uint8_t flags;
        std::uint8_t blanked;  // of the graphic record: 1 hidden, 0 shown
        std::uint8_t shown;    // 0 when not taken
        std::int32_t valueA, valueB;
        bool red;
    } cases[] = {
        {0x21, 1, 0, -1, -1, true},  // visibility and colour; the line values stay
        {0x20, 0, 1, -1, -1, false},
        {0x0C, 0, 0, 3, -1, false},  // the two line values; a second value 255 is -1
        {0x00, 0, 0, -1, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        const std::int32_t stream = Container({g5r_kNewSceneStream})[0];
        rivu_test::SpecObjectStore scenes(16, stream);
        g5r_SpecObject& data = Data(scenes, "Top", {});
        g5r_GraphicProps& record = data.Graphics();
        record.blanked = c.blanked;
        record.red = 255;
        record.green = 0;
        record.blue = 0;
        record.alpha = 128;
        record.lineType = 3;
        record.thickness = 255;
        AddAttribute(data, "OverloadedVisProp", SpecChar(c.flags));
        AddAttribute(NewScene(scenes), "ScenePrdData", SpecLink(data));
        EXPECT_EQ(Read(), 0);
        const g5r_ComponentGraphics& graphics = *At(0).componentTree->value->Graphics();
        EXPECT_EQ(graphics.shown, c.shown);
        EXPECT_EQ(graphics.graphicValueA, c.valueA);
        EXPECT_EQ(graphics.graphicValueB, c.valueB);
        // True only when red, green, blue and alpha 128 all arrive, so a colour taken without its
        // alpha would not count.
        EXPECT_EQ(graphics.colour == Kit_RGB(255, 0, 0, 128), c.red);
        // Drops this case's scene before the next pass builds its container, so that At(0) is the
        // scene of the case in hand.
        g5r_scene_release();
    }
}

// Checks that damaged product data costs only the branch concerned: the scene is kept with the
// components that could be read, and the loop is reported.
TEST_F(SceneReadingTest, ProductDataThatLoopsOrLinksNothingIsRefused)
{
    const std::int32_t stream = Container({g5r_kNewSceneStream})[0];
    rivu_test::SpecObjectStore scenes(16, stream);
    g5r_SpecObject& top = Data(scenes, "Top", {});
    g5r_SpecObject& middle = Data(scenes, "Middle", {&top});
    // Top lists Middle, which lists Top again; a text value and a leaf
    // without "ChildPrdData" each use a number but make no component.
    g5r_SpecObject& leaf = scenes.Add();
    // Top had to exist before Middle could link to it, and Data already gave it an empty child
    // list. That list is removed so that the one added next is the one found.
    top.attributes.clear();
    AddAttribute(top, "ChildPrdData", SpecLink(middle), SpecText("x"), SpecLink(leaf));
    AddAttribute(NewScene(scenes), "ScenePrdData", SpecLink(top));

    EXPECT_EQ(Read(), 0);
    const g5r_ProductTree* root = At(0).componentTree;
    ASSERT_NE(root->value, nullptr);
    ASSERT_EQ(root->GetNumChildren(), 1);
    const g5r_ProductTree* second = root->get_child(0);
    EXPECT_EQ(second->value->keyName, "2");
    EXPECT_EQ(second->GetNumChildren(), 0);  // the link back to Top is not followed
    // Only Top and Middle have a cache entry; the text value and the leaf used up numbers but left
    // nothing behind.
    EXPECT_EQ(g5r_scene_state().caches->at(0)->size(), 2u);
    // The report is recognised by part of its wording, so changing that message means changing
    // this search too.
    bool reported = false;
    for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
        reported |= d.message.find("links back") != std::string::npos;
    EXPECT_TRUE(reported);

    // Read directly: the loop says so.
    g5r_ProductTree tree;
    std::int32_t counter = 1;
    g5r_SpecAttribute* data = nullptr;
    g5r_spec_find_attribute(&top, "ChildPrdData", data);
    g5r_SceneNameCache cache;
    // Here the walk starts from Top's own list, goes to Middle and from there back to Top. The
    // function itself answers -1, whereas the scene read above still returned 0.
    EXPECT_EQ(g5r_scene_read_components(data, &tree, &cache, counter), -1);
    // This tree is a local that belongs to no scene, so its components are freed by hand, node by
    // node.
    tree.visit([](V5_Component** slot) { g5r_asm_free_component_node(slot); });
}

// Tells apart the reads that find nothing: an old version and a missing scene stream are no error
// and give 0, while a scene stream without data gives 1.
TEST_F(SceneReadingTest, VersionAndStreamRefusals)
{
    {
        SCOPED_TRACE("spec version below 10: nothing read");
        main.SetVersion(9);
        const std::int32_t stream = Container({g5r_kNewSceneStream})[0];
        rivu_test::SpecObjectStore scenes(8, stream);
        NewScene(scenes, 1);
        EXPECT_EQ(Read(), 0);
        EXPECT_EQ(g5r_scene_count(), 0);
        // The version goes back to 20, or the blocks below would stop at the version check and
        // never reach their own case.
        main.SetVersion(20);
    }
    {
        SCOPED_TRACE("a scene stream without spec data");
        // No store is attached to the stream, so it is listed in the container but has nothing to
        // read. The scene list exists all the same, and is empty.
        Container({g5r_kNewSceneStream});
        EXPECT_EQ(Read(), 1);
        EXPECT_EQ(g5r_scene_has_scenes(), 0);
        EXPECT_NE(g5r_scene_get_list(), nullptr);
    }
    {
        SCOPED_TRACE("no scene stream");
        Container({});
        EXPECT_EQ(Read(), 0);
        EXPECT_EQ(g5r_scene_count(), 0);
    }
}

// Mixes new scenes with work scenes, whose components come from a separate product stream, and
// checks that reading that product does not disturb the one already being read.
TEST_F(SceneReadingTest, WorkScenesReadTheirOwnProduct)
{
    const std::vector<std::int32_t> ids =
        Container({g5r_kNewSceneStream, g5r_kWorkSceneStream, g5r_kWorkSceneProductStream});
    rivu_test::SpecObjectStore news(8, ids[0]);
    NewScene(news, 1);
    NewScene(news, 2);
    rivu_test::SpecObjectStore works(8, ids[1]);
    g5r_SpecObject& work = works.Add();
    rivu_test::SetName(work, "Maintenance");
    // Object 5 is the product added under that id in the product stream, not an object of the work
    // scene stream.
    AddAttribute(work, "SceneRoot", Reference(5));
    AddAttribute(works.Add(), "SceneMode", SpecChar(0));  // no "SceneRoot": no scene
    g5r_SpecObject& stray = works.Add();
    rivu_test::SetName(stray, "Nowhere");
    AddAttribute(stray, "SceneRoot", Reference(40));  // outside the product stream
    rivu_test::SpecObjectStore products(8, ids[2]);
    rivu_test::SetName(products.AddWithId(5), "Product1");

    // The read that asked keeps its own product state.
    g5r_ProductTree own;
    // Stands in for a product read already under way: its tree, root directory and component map
    // must be the same after the scenes are read.
    g5r_set_product_tree(&own);
    g5r_asm_set_current_tree(&own);
    g5r_root_dir_create();
    *g5r_root_dir_get() = "/work/";
    g5r_asm_component_map_create();
    g5r_asm_register_component("k", "/work/top.CATProduct", 3);

    EXPECT_EQ(Read(), 0);
    EXPECT_EQ(g5r_get_product_tree(), &own);
    EXPECT_EQ(g5r_asm_get_current_tree(), &own);
    EXPECT_EQ(*g5r_root_dir_get(), "/work/");
    EXPECT_EQ(g5r_asm_register_component("k", "/work/top.CATProduct", 3), 1);

    // Two new scenes come first, then the two work objects that have a "SceneRoot". The one
    // without it is passed over and takes no index.
    ASSERT_EQ(g5r_scene_count(), 4);
    EXPECT_EQ(At(0).name, Kit_string("Scene.1"));
    const g5r_NewScene& maintenance = At(2);
    EXPECT_EQ(maintenance.name, Kit_string("Maintenance"));
    EXPECT_EQ(maintenance.IsNewScene(), 0);
    EXPECT_EQ(maintenance.rootObjectId, 5);
    const V5_Component* root = maintenance.componentTree->value;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->sceneMarked, 1);
    EXPECT_EQ(root->objectId, 5);
    EXPECT_EQ(root->name, "Product1");
    // The scene whose product is missing stays, with an empty tree and no
    // cache; caches are kept under their scene's index.
    EXPECT_EQ(At(3).componentTree->value, nullptr);
    const g5r_SceneCacheMap& caches = *g5r_scene_state().caches;
    // Scenes 0, 1 and 2 have a cache and scene 3 has none, so a lookup must allow for a missing
    // index.
    EXPECT_EQ(caches.size(), 3u);
    EXPECT_EQ(caches.count(2), 1u);
    EXPECT_EQ(caches.count(3), 0u);
    EXPECT_EQ(caches.at(2)->at(root->keyName), maintenance.componentTree);
    // The product state was given the address of own, a local of this test, so it is reset here
    // before that tree goes out of scope.
    g5r_product_read_state().reset();
}

// Objects without a "SceneRoot" make no scene whatever their name. The cache map must still exist,
// because the last check looks inside it.
TEST_F(SceneReadingTest, WorkSceneStreamWithoutSceneRoots)
{
    const std::vector<std::int32_t> ids =
        Container({g5r_kWorkSceneStream, g5r_kWorkSceneProductStream});
    rivu_test::SpecObjectStore works(8, ids[0]);
    rivu_test::SetName(works.Add(), "Anything");
    EXPECT_EQ(Read(), 0);
    EXPECT_EQ(g5r_scene_count(), 0);
    EXPECT_TRUE(g5r_scene_state().caches->empty());
}

}  // namespace
