// The product tree's component records: placement, tree searches, the
// register of components read, copies between components (holds on shared
// connection nodes counted) and the read's process-wide state.
#include "kit/product/g5r_v5_component.h"

#include <gtest/gtest.h>

#include "kit/product/g5r_connection_tree.h"
#include "kit/product/g5r_representations.h"
#include "kit/spec/g5r_graphic_props.h"
#include "tests/support/spec_objects_builder.h"

namespace {

// Runs the component operations on small hand-built objects and compares what they leave behind
// with fixed values. The fixture resets the process-wide read state before and after a test,
// because the register, the current tree, the root directory and the read depth live outside the
// objects under test. Components come from Named and connection trees from TwoNodeTree, and both
// are handed on to the structure that will hold them. Several tests end by freeing through the
// product's own functions, so the order of those calls is part of what is checked.
class V5ComponentTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_product_read_state().reset(); }
    void TearDown() override { g5r_product_read_state().reset(); }
};

// The component is allocated here and released nowhere in this helper, so a caller has to put it
// in a tree and free it from there. Fields beyond the three texts, such as objectKey and
// referenceId, are set by the test that needs them.
V5_Component* Named(const std::string& key, const std::string& linkPath = "",
                    const std::string& instance = "")
{
    auto* component = new V5_Component();
    component->keyName = key;
    component->linkPath = linkPath;
    component->instanceName = instance;
    return component;
}

// A connection tree of a root and one child, each node counted by the test.
g5r_ConnectionTree* TwoNodeTree()
{
    // No node is freed by the test: the tree passes to the component that AddConnectionTree is
    // called on, and deleting the components must release both nodes.
    auto* root = new g5r_ConnectionNode();
    root->key = 0;
    auto* child = new g5r_ConnectionNode();
    child->key = 1;
    auto* tree = new g5r_ConnectionTree(root);
    tree->push(new g5r_ConnectionTree(child));
    return tree;
}

TEST_F(V5ComponentTest, PlacementIsAbsentUntilSetThenCopied)
{
    V5_Component component;
    // Starts at 0 so that the -1 below can only have been written by the call.
    int status = 0;
    EXPECT_EQ(component.GetTransfo(status), nullptr);
    EXPECT_EQ(status, -1);
    Kit_transfo at;
    at.SetOrigin(1, 2, 3);
    component.SetTransfo(at);
    at.SetOrigin(9, 9, 9);  // the component keeps its own copy
    // The status still holds -1 from the first call, so the 0 shows that a successful call writes
    // it too.
    const Kit_transfo* kept = component.GetTransfo(status);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(kept->GetOrigin().x, 1);
    EXPECT_DOUBLE_EQ(kept->GetOrigin().z, 3);
}

TEST_F(V5ComponentTest, SearchesIgnoreCaseAndSeparators)
{
    g5r_ProductTree tree(Named("PART1", "a\\b.CATPart", "Bolt.1"));
    auto* child = new g5r_ProductTree(Named("1203", "E:\\x\\Nut.CATPart", "Nut.2"));
    tree.push(child);
    // The two ids differ on purpose: 12 can match only through the object key and 7 only through
    // the reference id, while 8 matches neither.
    child->value->objectKey = {12, -1};
    child->value->referenceId = 7;

    EXPECT_EQ(g5r_asm_find_node(&tree, "part1"), &tree);
    EXPECT_EQ(g5r_asm_find_node(child, "PART1"), &tree) << "searched from the root";
    EXPECT_EQ(g5r_asm_find_node(&tree, "part"), nullptr) << "texts of another length never match";
    EXPECT_EQ(g5r_asm_find_node(&tree, ""), nullptr);

    // The matchers receive the address of the wanted value, a std::string for the text searches
    // and a std::int32_t for the numeric ones, so the variable's type has to fit the matcher and
    // it must outlive the visit.
    std::string path = "A/B.catpart";
    EXPECT_EQ(tree.Visit(g5r_match_link_path, &path, true), &tree);
    // The path was given as "a\b.CATPart". Only the separator has changed, and the capitals of the
    // extension are kept although the comparison ignores case.
    EXPECT_EQ(tree.value->linkPath, "a/b.CATPart") << "the stored path keeps the slash form";
    path = "e:/X/nut.catpart";
    EXPECT_EQ(tree.Visit(g5r_match_link_path, &path, true), child);
    std::string instance = "NUT.2";
    EXPECT_EQ(tree.Visit(g5r_match_instance_name, &instance, true), child);
    std::int32_t id = 12;
    EXPECT_EQ(tree.Visit(g5r_match_object_key, &id, true), child);
    id = 7;
    EXPECT_EQ(tree.Visit(g5r_match_reference_id, &id, true), child);
    id = 8;
    EXPECT_EQ(tree.Visit(g5r_match_reference_id, &id, true), nullptr);

    g5r_ProductTree* owned = &tree;
    // The tree on the stack: free only the components.
    owned->visit([](V5_Component** slot) { g5r_asm_free_component_node(slot); });
    // The free function gets the address of the slot and sets it to null, so the nodes that remain
    // hold no pointer to a released component.
    EXPECT_EQ(tree.value, nullptr);
    EXPECT_EQ(child->value, nullptr);
}

TEST_F(V5ComponentTest, RegisterAnswersWhetherTheTripleWasReadBefore)
{
    struct Case {
        const char* key;
        const char* path;
        std::int32_t id;
        int expected;
    };
    // The rows share one register and run in order, so an expected value depends on the rows above
    // it. Row three gives 0 because id 13 is new under key 12, although key and path are already
    // known.
    const Case cases[] = {
        {"12", "/a/top.CATProduct", 12, 0},
        {"12", "/a/top.CATProduct", 12, 1},    // the same triple again
        {"12", "/a/top.CATProduct", 13, 0},    // a known key, a new id
        {"12", "/b/other.CATProduct", 12, 0},  // known key and id, another document
        {"12", "/b/other.CATProduct", 12, 0},  // ... never added, so never "read"
        {"", "/a/top.CATProduct", 12, 0},      // empty texts and id 0 are not registered
        {"", "/a/top.CATProduct", 12, 0},
        {"5", "/a/top.CATProduct", 0, 0},
        {"5", "/a/top.CATProduct", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g5r_asm_register_component(c.key, c.path, c.id), c.expected)
            << c.key << " " << c.path << " " << c.id;
    // No create call comes before the register is used, neither at the start nor after this free.
    g5r_asm_component_map_free();
    EXPECT_EQ(g5r_asm_register_component("12", "/a/top.CATProduct", 12), 0) << "a fresh register";
}

TEST_F(V5ComponentTest, CopyWithKeepLeavesTheTargetsOwnPlacementAndDisplay)
{
    // The checked fields get values that a new component does not have, for example a
    // componentCount of 4 against 0, so that copied and kept can be told apart.
    V5_Component source;
    source.keyName = "77";
    source.name = "Source";
    source.componentCount = 4;
    source.objectKey = {3, 4};
    source.materialId = 3;
    source.AddUserProperty("Mass=2kg");
    source.AddRemovedFile("Bolt.REMOVED_FILE");
    Kit_transfo sourceAt;
    sourceAt.SetOrigin(5, 0, 0);
    source.SetTransfo(sourceAt);
    source.Graphics()->colour = Kit_RGB(1, 2, 3, 255);
    source.Graphics()->shown = 1;
    source.Graphics()->bomActive = 1;
    auto* representation = new g5r_Representation();
    representation->name = Kit_string("Light");
    representation->uuids = {Kit_UUID(1, 2, 3, 4)};
    source.AddRepresentation(representation);

    V5_Component placed;  // has its own placement and display
    // Source and target are moved along different axes, x by 5 and y by 7, so one coordinate tells
    // whose placement survived.
    Kit_transfo targetAt;
    targetAt.SetOrigin(0, 7, 0);
    placed.SetTransfo(targetAt);
    placed.name = "Scene";
    placed.Graphics()->shown = 0;
    source.CopyInto(placed, true);
    // The second identical copy separates appending from replacing: properties and representations
    // grow to two, while the removed files stay at one.
    source.CopyInto(placed, true);
    int status = 0;
    EXPECT_DOUBLE_EQ(placed.GetTransfo(status)->GetOrigin().y, 7);
    EXPECT_EQ(placed.name, "Scene");
    EXPECT_EQ(placed.componentCount, 0);
    EXPECT_EQ(placed.materialId, 0) << "a kept target keeps its material";
    EXPECT_EQ(placed.Graphics()->shown, 0);
    // No colour was set on the target, and an unset one reads -1. The source's red is 1, so a
    // copied colour would show.
    EXPECT_EQ(placed.Graphics()->colour.red(), -1);
    EXPECT_EQ(placed.Graphics()->bomActive, 1) << "the BOM flag is always copied";
    EXPECT_EQ(placed.keyName, "77");
    EXPECT_EQ(placed.GetUserPropertyCount(), 2) << "copying twice appends the properties twice";
    EXPECT_EQ(placed.removedFiles.size(), 1u) << "removed files are replaced, not appended";
    ASSERT_EQ(placed.Representations().size(), 2u);
    EXPECT_TRUE(placed.Representations()[0]->uuids.empty()) << "uuids are not copied";
    EXPECT_EQ(placed.Representations()[0]->name, Kit_string("Light"));

    V5_Component bare;  // no placement: takes the source's
    source.CopyInto(bare, true);
    ASSERT_NE(bare.GetTransfo(status), nullptr);
    EXPECT_DOUBLE_EQ(bare.GetTransfo(status)->GetOrigin().x, 5);

    V5_Component whole;
    // Without keep, the name, count, material and display that stayed put in the first target are
    // taken from the source.
    source.CopyInto(whole, false);
    EXPECT_EQ(whole.name, "Source");
    EXPECT_EQ(whole.componentCount, 4);
    EXPECT_EQ(whole.objectKey[1], 4);
    EXPECT_EQ(whole.materialId, 3);
    EXPECT_EQ(whole.Graphics()->shown, 1);
    EXPECT_EQ(whole.Graphics()->colour.blue(), 3);
}

TEST_F(V5ComponentTest, SharedConnectionNodesAreFreedOnceWhateverTheOrder)
{
    // Run under the address sanitizer: a node freed twice or never fails.
    for (const bool targetFirst : {true, false}) {
        auto* source = new V5_Component();
        source->AddConnectionTree(TwoNodeTree());
        auto* target = new V5_Component();
        source->CopyInto(*target, false);
        ASSERT_EQ(target->ConnectionTrees().size(), 1u);
        // The count is of extra holds: 1 while two components share the node, 0 when one is left.
        // The pointer is saved because the tree it was read through may be the first to go.
        g5r_ConnectionNode* root = target->ConnectionTrees()[0]->value;
        EXPECT_EQ(root, source->ConnectionTrees()[0]->value) << "the copy shares the nodes";
        EXPECT_EQ(root->useCount, 1);
        delete (targetFirst ? target : source);
        // Reading the node is still valid here, since the other component holds it until the next
        // delete.
        EXPECT_EQ(root->useCount, 0) << "the first release only drops the copy's hold";
        delete (targetFirst ? source : target);
    }
}

TEST_F(V5ComponentTest, RemovedFileEntriesOutsideTheListAreNull)
{
    V5_Component component;
    // Index 0 is already outside an empty list. With one entry added, 1 and -1 try both ends.
    EXPECT_EQ(component.GetRemovedFile(0), nullptr);
    component.AddRemovedFile("Nut");
    ASSERT_NE(component.GetRemovedFile(0), nullptr);
    EXPECT_EQ(*component.GetRemovedFile(0), "Nut");
    EXPECT_EQ(component.GetRemovedFile(1), nullptr);
    EXPECT_EQ(component.GetRemovedFile(-1), nullptr);
}

TEST_F(V5ComponentTest, HeldComponentsSurviveOneFreeOfTheirTree)
{
    auto* shared = Named("1");
    auto* tree = new g5r_ProductTree(shared);
    // The second tree needs this hold before it shares the component. A tree's free gives up one
    // hold, so without it the first free would destroy the component and leave the other tree with
    // a dangling pointer.
    g5r_asm_add_use_to_node(&tree->value);
    auto* other = new g5r_ProductTree(shared);
    g5r_set_product_tree(tree);
    g5r_asm_free_product_tree(tree);
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(g5r_get_product_tree(), nullptr) << "the freed tree is no longer current";
    // A count of 0 means one holder is left, not that the component is gone.
    EXPECT_EQ(shared->GetUseCount(), 0) << "alive with its hold dropped";
    // No extra hold remains, so this free destroys the component and the shared pointer must not
    // be read afterwards.
    g5r_asm_free_product_tree(other);
    g5r_asm_free_product_tree(other);  // an empty slot: nothing
}

TEST_F(V5ComponentTest, GraphicsFromTheRecordElseFromTheParent)
{
    rivu_test::SpecObjectStore store;
    g5r_SpecObject& coloured = store.Add();
    coloured.Graphics().red = 200;
    coloured.Graphics().green = 10;
    coloured.Graphics().blue = 20;
    coloured.Graphics().lineType = 3;
    // The first record is used again after this Add, so the test relies on the store keeping
    // earlier records in place.
    g5r_SpecObject& plain = store.Add();

    g5r_ProductTree parent(new V5_Component());
    SetGraphicsFromSpec(*parent.value, &coloured, nullptr);
    EXPECT_EQ(parent.value->Graphics()->hasColour, 1);
    EXPECT_EQ(parent.value->Graphics()->colour.red(), 200);
    EXPECT_EQ(parent.value->Graphics()->graphicValueA, 3);

    V5_Component child;
    // The plain record has no colour of its own, so the values come from the parent node's
    // component: green 10 and line type 3.
    SetGraphicsFromSpec(child, &plain, &parent);
    EXPECT_EQ(child.Graphics()->hasColour, 1);
    EXPECT_EQ(child.Graphics()->colour.green(), 10);
    EXPECT_EQ(child.Graphics()->graphicValueA, 3);
    V5_Component orphan;
    SetGraphicsFromSpec(orphan, &plain, nullptr);
    EXPECT_EQ(orphan.Graphics()->hasColour, 0);
    // The node is on the stack but its component is on the heap, so the component is released by
    // hand.
    delete parent.value;
}

TEST_F(V5ComponentTest, ReferenceFromTheIdListAndTheFirstExtensionRecord)
{
    rivu_test::SpecObjectStore store;
    g5r_SpecObject& object = store.Add();
    V5_Component component;
    SetReferenceFromSpec(component, &object);
    EXPECT_EQ(component.referenceId, -1) << "no id list: unchanged";
    rivu_test::SetOwners(object, {4, 9, object.objectId});
    g5r_SpecReference record;
    record.objectNumber = 1;
    record.uuid = Kit_UUID(5, 6, 7, 8);
    g5r_spec_object_add_reference(object, record);
    SetReferenceFromSpec(component, &object);
    // Of the ids 4, 9 and the object's own, the middle one is taken.
    EXPECT_EQ(component.referenceId, 9);
    EXPECT_EQ(component.documentUuid, Kit_UUID(5, 6, 7, 8));
}

TEST_F(V5ComponentTest, RootDirectoryIsCreatedOnceAndFreedToNull)
{
    EXPECT_EQ(g5r_root_dir_get(), nullptr);
    g5r_root_dir_create();
    ASSERT_NE(g5r_root_dir_get(), nullptr);
    *g5r_root_dir_get() = "/work/asm/";
    // Create does nothing when the text exists, so a path set earlier in a read survives a second
    // create.
    g5r_root_dir_create();
    EXPECT_EQ(*g5r_root_dir_get(), "/work/asm/") << "a second create keeps the text";
    g5r_root_dir_free();
    EXPECT_EQ(g5r_root_dir_get(), nullptr);
    // Freeing twice is allowed. The create after it starts again with an empty text, not the old
    // path.
    g5r_root_dir_free();
    g5r_root_dir_create();
    EXPECT_EQ(*g5r_root_dir_get(), "");

    g5r_asm_set_read_depth(3);
    g5r_asm_reset_read_depth();
    EXPECT_EQ(g5r_product_read_state().readDepth, 0);
    g5r_asm_set_root_path("D:", "/copy/asm/");
    // The two parts are joined as they are, with no separator added, so the second has to bring
    // its own leading slash.
    EXPECT_EQ(*g5r_product_read_state().assemblyRootPath, "D:/copy/asm/");
}

}  // namespace
