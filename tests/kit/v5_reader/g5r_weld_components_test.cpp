// Welds and representations of product components, from a product tree
// built in memory: the accessors by component name, the "Weld Link"
// components with their shared part prototypes, and the instances of the
// default representations' files.
#include <gtest/gtest.h>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/product/g5r_connection_tree.h"
#include "kit/product/g5r_representations.h"
#include "kit/product/g5r_v5_component.h"
#include "kit/v5_reader/g5r_component_attributes.h"
#include "kit/v5_reader/g5r_product_tree.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"

namespace {

using v5_reader_test::IntAttribute;

// A weld node as the connection reader leaves it: its graphic record's
// blanked byte, one link naming a component by instance path, with a role.
g5r_ConnectionNode* Weld(std::int32_t key, const char* name, const char* linkedPath,
                         const char* role, std::uint8_t blanked = 0)
{
    auto* node = new g5r_ConnectionNode();
    node->key = key;
    node->name = name;
    node->graphics->shown = blanked;
    node->graphics->colour = Kit_RGB(255, 0, 0, -1);
    node->componentPaths.push_back(linkedPath);
    node->linkNames.push_back(role);
    return node;
}

g5r_ConnectionTree* WeldTree(g5r_ConnectionNode* root) { return new g5r_ConnectionTree(root); }

V5_Component* Component(const char* key)
{
    auto* component = new V5_Component();
    component->keyName = key;
    return component;
}

class WeldComponentsTest : public v5_reader_test::V5SessionTest {
protected:
    void SetUp() override
    {
        V5SessionTest::SetUp();
        document = Kit_MainDoc::Create();
        reader = g5r_catia_v5_reader();
        ASSERT_NE(reader, nullptr);
        // Assembly "Frame" with a plate part (instance path with slashes)
        // and a welded sub-assembly.
        tree = new g5r_ProductTree(Component("Frame"));
        plate = Component("Plate");
        plate->instanceName = "Frame/Plate.1";
        plate->linkPath = "/parts/Plate.CATPart";
        welded = Component("Welded");
        // Two welds of the plate (roles in any case), one of another role,
        // one hidden, and an empty entry.
        welded->AddConnectionTree(WeldTree(Weld(0, "Seam.1", "Frame\\Plate.1", "PRTR#MATERIAL.2")));
        welded->AddConnectionTree(WeldTree(Weld(0, "Seam.2", "Frame/Plate.1", "PrtR#Material", 1)));
        welded->AddConnectionTree(WeldTree(Weld(0, "Spot.1", "Frame/Plate.1", "PrtR#Joint")));
        welded->AddConnectionTree(nullptr);
        tree->push(new g5r_ProductTree(plate));
        tree->push(new g5r_ProductTree(welded));
        g5r_set_product_tree(tree);
    }
    void TearDown() override
    {
        g5r_set_product_tree(nullptr);
        g5r_asm_free_product_tree(tree);
        V5SessionTest::TearDown();
    }

    CatiaV5Reader* reader = nullptr;
    g5r_ProductTree* tree = nullptr;
    V5_Component* plate = nullptr;
    V5_Component* welded = nullptr;
};

TEST_F(WeldComponentsTest, AccessorsByName)
{
    EXPECT_EQ(g5r_asm_get_weld_tree_count(Kit_string("WELDED")), 4);
    EXPECT_EQ(g5r_asm_get_weld_tree_count(Kit_string("Missing")), 0);
    EXPECT_EQ(g5r_asm_get_weld_tree_count(Kit_string("")), 0);
    std::int32_t count = -7;
    Kit_SmartPtr<Kit_Info> record;
    Kit_string material;
    g5r_asm_read_weld_node(Kit_string("Welded"), 0, 0, count, record, material);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetName(), Kit_string("Seam.1"));
    EXPECT_EQ(material, Kit_string("/parts/Plate.CATPart"));
    Kit_string none;
    g5r_asm_read_weld_node(Kit_string("Welded"), 0, 2, count, record, none);
    EXPECT_TRUE(none.IsNull());  // another role is no material
    // Missing node, tree entry or child: -1, outputs untouched.
    EXPECT_EQ(g5r_asm_get_weld_child_id(Kit_string("Welded"), 0, 0, 0), -1);
    EXPECT_EQ(g5r_asm_get_weld_child_id(Kit_string("Welded"), 3, 0, 0), -1);
    EXPECT_EQ(g5r_asm_get_weld_child_id(Kit_string("Missing"), 0, 0, 0), -1);
    Kit_SmartPtr<Kit_Info> untouched;
    g5r_asm_read_weld_node(Kit_string("Welded"), 5, 0, count, untouched, material);
    EXPECT_FALSE(untouched);
}

TEST_F(WeldComponentsTest, WeldLinkWithSharedPartPrototype)
{
    g5r_PrototypeCache cache;
    Kit_SmartPtr<Kit_Component> link;
    EXPECT_EQ(reader->AddWeldComponents(*document, link, Kit_string("Welded"), 0, cache), 0);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetInstanceName(), Kit_string("Weld Link"));
    // The container is the link's prototype: two welds made of the plate.
    const Kit_SmartPtr<Kit_Component> container =
        Kit_SmartPtr<Kit_Component>::CheckedCast(link->GetChild(0));
    ASSERT_TRUE(container);
    ASSERT_EQ(container->GetNumChildren(), 2);
    const Kit_SmartPtr<Kit_Component> first = container->GetChild(0);
    const Kit_SmartPtr<Kit_Component> second = container->GetChild(1);
    EXPECT_EQ(first->GetInstanceName(), Kit_string("Seam.1"));
    EXPECT_EQ(first->GetInfo()->GetBlankedStatus(), 0);
    EXPECT_EQ(second->GetInfo()->GetBlankedStatus(), 1);
    // Each weld prototype holds an instance of one shared plate prototype.
    const auto partOf = [](const Kit_SmartPtr<Kit_Component>& weld) {
        const Kit_SmartPtr<Kit_Component> prototype =
            Kit_SmartPtr<Kit_Component>::CheckedCast(weld->GetChild(0));
        const Kit_SmartPtr<Kit_Component> part = prototype->GetChild(0);
        return Kit_SmartPtr<Kit_Component>::CheckedCast(part->GetChild(0));
    };
    EXPECT_EQ(partOf(first).get(), partOf(second).get());

    // A hidden component hides every weld; one without welds makes nothing.
    Kit_SmartPtr<Kit_Component> hidden;
    reader->AddWeldComponents(*document, hidden, Kit_string("Welded"), 1, cache);
    const Kit_SmartPtr<Kit_Component> hiddenContainer =
        Kit_SmartPtr<Kit_Component>::CheckedCast(hidden->GetChild(0));
    EXPECT_EQ(hiddenContainer->GetChild(0)->GetInfo()->GetBlankedStatus(), 1);
    Kit_SmartPtr<Kit_Component> kept = link;
    reader->AddWeldComponents(*document, kept, Kit_string("Plate"), 0, cache);
    EXPECT_EQ(kept.get(), link.get());
}

TEST_F(WeldComponentsTest, WeldsNamingTheSameNodesAgainEnd)
{
    // Every node has two children that both carry the key of the node
    // itself: each build would start two more without end.
    g5r_ConnectionTree* loop = WeldTree(Weld(0, "Loop", "Frame/Plate.1", "PrtR#Material"));
    loop->value->childCount = 2;
    for (int i = 0; i < 2; ++i)
        loop->push(new g5r_ConnectionTree(Weld(0, "Loop", "Frame/Plate.1", "x")));
    welded->ReleaseMembers();
    welded->AddConnectionTree(loop);
    g5r_PrototypeCache cache;
    Kit_SmartPtr<Kit_Component> link;
    EXPECT_EQ(reader->AddWeldComponents(*document, link, Kit_string("Welded"), 0, cache), 0);
    EXPECT_TRUE(link);
    // At most a part prototype and instance, a weld prototype and instance
    // per node built.
    EXPECT_LE(document->GetNumComponents(), 4 * 4096 + 16);
}

TEST_F(WeldComponentsTest, DefaultRepresentationsBringTheirFiles)
{
    g5r_Representation shown;
    shown.isDefault = 1;
    shown.isActivated = 1;
    shown.name = Kit_string("Light");
    shown.shapePaths = {{Kit_string("/rep/light.cgr"), Kit_string("light")},
                        {Kit_string("/rep/light.cgr"), Kit_string("light again")}};
    shown.uuids = {Kit_UUID(1, 2, 3, 4), Kit_UUID(1, 2, 3, 4)};
    g5r_Representation other = shown;
    other.isDefault = 0;  // not the default: read no file
    other.shapePaths = {{Kit_string("/rep/other.cgr"), Kit_string("other")}};
    g5r_Representation own;  // after a shown file: no hidden value carried over
    own.isDefault = 1;
    own.isActivated = 0;
    own.name = Kit_string("Own");
    for (const g5r_Representation* r : {&other, &shown, &own}) plate->AddRepresentation(new g5r_Representation(*r));

    Kit_SmartPtr<Kit_Component> prototype = document->CreatePrototypeComponent(
        Kit_string("/parts/Plate.CATPart"), Kit_string("Plate"), 0);
    g5r_PrototypeCache cache;
    EXPECT_EQ(reader->ReadRepresentations(*document, *prototype, Kit_string("Plate"), 0, cache), 0);
    ASSERT_EQ(prototype->GetNumChildren(), 2);
    const Kit_SmartPtr<Kit_Component> a = prototype->GetChild(0);
    const Kit_SmartPtr<Kit_Component> b = prototype->GetChild(1);
    // The same file twice is one prototype with two instances.
    EXPECT_EQ(a->GetChild(0).get(), b->GetChild(0).get());
    // Each is named after its file, extension included.
    EXPECT_EQ(a->GetName(), Kit_string("light.cgr"));
    EXPECT_EQ(a->GetChild(0)->GetName(), Kit_string("light.cgr"));
    EXPECT_EQ(a->GetInfo()->GetBlankedStatus(), 0);
    // The representation without files names itself on the component.
    Kit_Val name;
    ASSERT_EQ(prototype->GetInfo()->GetValue(Kit_string("V5NameManageRep"), name), kitNoError);
    Kit_StatusValue status = 0;
    EXPECT_EQ(name.GetString(status), Kit_string("Own"));
    // Not active itself: hidden, although the files before it were shown.
    EXPECT_EQ(prototype->GetInfo()->GetBlankedStatus(), 1);

    // A component that is not active hides every file it brings in.
    Kit_SmartPtr<Kit_Component> inactive = document->CreatePrototypeComponent(
        Kit_string("/parts/Plate2.CATPart"), Kit_string("Plate"), 0);
    reader->ReadRepresentations(*document, *inactive, Kit_string("Plate"), 1, cache);
    ASSERT_GE(inactive->GetNumChildren(), 1);
    EXPECT_EQ(inactive->GetChild(0)->GetInfo()->GetBlankedStatus(), 1);
}

}  // namespace
