// Instance readers and removed documents: the names a product reads now
// against those a referencing product expected, and the structure walk's
// treatment of a child marked removed.
#include "kit/product/g5r_instance_readers.h"

#include <gtest/gtest.h>

#include "tests/support/spec_objects_builder.h"

namespace {

using namespace rivu_test;

// A tree node for a product read under key text "K" below node `node`
// (whose component has spec version nodeVersion), inside the document
// tree whose component has version treeVersion.
struct Products {
    // The outer tree is a member while the two nodes below it are allocated and pushed into it,
    // node first and product below node. The raw pointers are kept only so that tests can reach
    // them.
    g5r_ProductTree tree{new V5_Component()};
    g5r_ProductTree* node = new g5r_ProductTree(new V5_Component());
    g5r_ProductTree* product = new g5r_ProductTree(new V5_Component());

    Products(int treeVersion, int nodeVersion)
    {
        tree.value->specVersion = treeVersion;
        node->value->specVersion = nodeVersion;
        // The key by which the marking finds the product among the children of node. The names go
        // to that product, the state to node.
        product->value->keyName = "K";
        tree.push(node);
        node->push(product);
    }
    ~Products()
    {
        // Hands the component slot of each node to the freeing function, so tests must not free
        // these components themselves.
        tree.visit([](V5_Component** slot) { g5r_asm_free_component_node(slot); });
    }
};

TEST(RemovedFiles, NamesNoLongerExpectedAreMarkedWhenTheVersionsDiffer)
{
    struct Case {
        int treeVersion, nodeVersion;
        std::string expectedDocument;
        std::vector<std::string> read;
        std::vector<std::string> stored;
        int state;
    };
    // Marking needs two versions that differ and a document version other than 0: 5 and 6 mark, 5
    // and 5 do not, nor do 0 and 6. The state becomes 1 only in rows where a name was really
    // marked.
    const Case cases[] = {
        {5, 6, "", {"Nut", "Bolt", "Washer"}, {"Nut", "Bolt.REMOVED_FILE", "Washer"}, 1},
        {5, 5, "", {"Nut", "Bolt", "Washer"}, {"Nut", "Bolt", "Washer"}, 0},
        {0, 6, "", {"Nut", "Bolt", "Washer"}, {"Nut", "Bolt", "Washer"}, 0},
        // Bolt-7 read where Bolt-1 was expected: the same document renamed.
        {5, 6, "Bolt-1", {"Nut", "Bolt-7"}, {"Nut", "Bolt-7"}, 0},
        {5, 6, "Bolt-1", {"Nut", "Pin"}, {"Nut", "Pin.REMOVED_FILE"}, 1},
        {5, 6, "Screw", {"SCREW"}, {"SCREW"}, 0},  // expected names ignore case
    };
    for (const Case& c : cases) {
        Products p(c.treeVersion, c.nodeVersion);
        // Copied because the call changes the list in place, adding ".REMOVED_FILE" to a name and
        // keeping its position.
        std::vector<std::string> read = c.read;
        // The same list serves all rows. An expected name that was not read, such as "screw" in
        // the first row, is not reported; only names that were read can be marked.
        const std::vector<std::string> expected{"Nut", "Washer", "screw"};
        g5r_product_mark_removed_files(expected, read, 0, "K", &p.tree, p.node, c.expectedDocument);
        EXPECT_EQ(read, c.stored) << c.expectedDocument << " " << c.treeVersion;
        EXPECT_EQ(p.product->value->removedFiles, c.stored);
        EXPECT_EQ(p.node->value->removedFilesState, c.state);
    }
}

TEST(RemovedFiles, WithoutANodeTheDocumentsComponentHoldsTheList)
{
    // Versions that differ, so an unexpected name would be marked. "Nut" is expected and is stored
    // unchanged.
    Products p(5, 6);
    std::vector<std::string> read{"Nut"};
    g5r_product_mark_removed_files({"Nut"}, read, 0, "K", &p.tree, nullptr, "");
    EXPECT_EQ(p.tree.value->removedFiles, std::vector<std::string>{"Nut"});
    // A key that names no child below the node: nothing stored.
    std::vector<std::string> again{"Nut"};
    // Versions and names are the same as before, only the key is wrong. The list must not land on
    // some other component instead.
    g5r_product_mark_removed_files({"Nut"}, again, 0, "none", &p.tree, p.node, "");
    EXPECT_TRUE(p.node->value->removedFiles.empty());
    EXPECT_TRUE(p.product->value->removedFiles.empty());
}

// Instances Nut and Bolt listed by a product's "_Component", then, when
// asked, a reference value.
struct NutAndBolt {
    // Declared first because the initializers of the objects below add to it, and members are
    // initialized in the order they are declared.
    SpecObjectStore store;
    g5r_SpecObject& nut = Instance("Nut");
    g5r_SpecObject& bolt = Instance("Bolt");
    g5r_SpecObject& product = store.Add();
    // Points into the attributes of product, so it is valid only as long as this object lives.
    g5r_SpecAttribute* components = nullptr;

    // The reference goes last, after the two links, since it is the value at the end of the list
    // that affects the count.
    explicit NutAndBolt(bool endWithReference)
    {
        g5r_SpecReference reference;
        reference.objectNumber = 3;
        components = endWithReference
                         ? &AddAttribute(product, "_Component", SpecLink(nut), SpecLink(bolt),
                                         g5r_SpecValue::Reference(reference))
                         : &AddAttribute(product, "_Component", SpecLink(nut), SpecLink(bolt));
    }
    g5r_SpecObject& Instance(const std::string& name)
    {
        g5r_SpecObject& object = store.Add();
        SetName(object, name);
        return object;
    }
};

TEST(RemovedFiles, InstancesAreReadInOrderAndALastReferenceSetsTheCount)
{
    NutAndBolt objects(true);
    const g5r_SpecObject& nut = objects.nut;
    const g5r_SpecObject& bolt = objects.bolt;
    g5r_SpecAttribute& components = *objects.components;
    Products p(5, 6);
    // A value the read has to replace; the check for 0 below would prove nothing if the count
    // began there.
    p.node->value->componentCount = 9;
    std::vector<std::pair<std::int32_t, int>> calls;
    int merge = 0;
    g5r_InstanceRead read;
    read.tree = &p.tree;
    read.node = p.node;
    read.keyText = "K";
    // Only a pointer is stored, so merge has to outlive the read.
    read.mergeIntoNode = &merge;
    read.expectedNames = {"Nut"};
    // Stands in for the component reader and records what it is asked for. The third value of the
    // attribute, the reference, must not reach it, so two calls are expected.
    read.readComponent = [&calls](std::int32_t id, const std::string& key, int index, int&) {
        EXPECT_EQ(key, "K");
        calls.emplace_back(id, index);
        return 0;
    };
    // Any level other than 0 would do; reading the instances has to put it back to 0.
    g5r_asm_set_merge_level(4);
    EXPECT_EQ(g5r_product_read_instances(&components, read), 0);
    EXPECT_EQ(g5r_product_read_state().mergeLevel, 0);
    EXPECT_EQ(calls,
              (std::vector<std::pair<std::int32_t, int>>{{nut.objectId, 0}, {bolt.objectId, 1}}));
    EXPECT_EQ(p.node->value->componentCount, 0) << "the countdown at the last value";
    // Both names are stored, but only "Nut" is expected and the versions 5 and 6 differ, so Bolt
    // gets the mark.
    EXPECT_EQ(p.product->value->removedFiles,
              (std::vector<std::string>{"Nut", "Bolt.REMOVED_FILE"}));
}

TEST(RemovedFiles, RereadSkipsChildrenTheNodeDoesNotHave)
{
    NutAndBolt objects(false);
    g5r_SpecAttribute& components = *objects.components;
    g5r_ProductTree node(new V5_Component());
    // Two children are announced while only the second exists, so the count alone does not say
    // that a child is there.
    node.value->componentCount = 2;
    auto* second = new g5r_ProductTree(new V5_Component());
    second->value->keyName = "B1";
    // Index 1 belongs to Bolt, the second link. Nut at index 0 has no node, so its reading is
    // skipped, and the index must still move on for Bolt to get key "B1".
    node.set_child(1, second);  // no child 0
    std::vector<std::string> keys;
    int merge = 1;
    g5r_InstanceRead read;
    read.tree = &node;
    read.node = &node;
    read.mergeIntoNode = &merge;
    read.readComponent = [&keys](std::int32_t, const std::string& key, int, int& m) {
        keys.push_back(key);
        m = 0;  // the reader may change it; it is put back
        return 0;
    };
    g5r_product_reread_instances(&components, read);
    EXPECT_EQ(keys, std::vector<std::string>{"B1"});
    // The reader set the flag to 0 during the call. The value from before is needed again for the
    // next child and for the caller.
    EXPECT_EQ(merge, 1);
    // Nothing removed yet: each name read is recorded at once.
    EXPECT_EQ(node.value->removedFiles, std::vector<std::string>{"Bolt"});
    node.visit([](V5_Component** slot) { g5r_asm_free_component_node(slot); });
}

TEST(RemovedFiles, MarkedChildTakesTheRemovedExtensionAndIsNotRead)
{
    // The position in the list of removed files is the index of the child, so entry 1 speaks of
    // the second child.
    V5_Component product;
    product.AddRemovedFile("Nut");
    product.AddRemovedFile("Bolt.REMOVED_FILE");
    V5_Component bolt;
    bolt.linkPath = "E:\\dir\\Bolt.CATPart";
    bolt.filePath = "/local/dir/Bolt.CATPart";
    bolt.name = "Bolt";
    bolt.instanceNumber = 3;
    // Entry 1 already carries the mark, but without the state on the product the list is not acted
    // on, and bolt must stay as it is for the later call.
    EXPECT_FALSE(g5r_asm_mark_removed_child(product, 1, bolt)) << "state not set";
    product.removedFilesState = 1;
    V5_Component nut;
    EXPECT_FALSE(g5r_asm_mark_removed_child(product, 0, nut));
    // Index 2 is past the end of the list and counts as not removed.
    EXPECT_FALSE(g5r_asm_mark_removed_child(product, 2, nut)) << "no entry";
    ASSERT_TRUE(g5r_asm_mark_removed_child(product, 1, bolt));
    // Only the extension is replaced. Directory and separators stay, in the link path with
    // backslashes and in the local path with slashes alike.
    EXPECT_EQ(bolt.linkPath, "E:\\dir\\Bolt.REMOVED_FILE");
    EXPECT_EQ(bolt.filePath, "/local/dir/Bolt.REMOVED_FILE");
    // This is the file name from before the change, so it has to be taken before the extension is
    // replaced.
    EXPECT_EQ(bolt.referenceProductName, "Bolt.CATPart");
    // Made from the component's name and its instance number, "Bolt" and 3.
    EXPECT_EQ(bolt.instanceName, "Bolt.3");
}

}  // namespace
