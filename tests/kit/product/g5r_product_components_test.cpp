// The component reader over products whose readings nest into the node of
// a reading still at work: a reference product kept in the document is
// read into its instance's node, and its own instances are read into that
// same node, each taking the place of the record (or the node) before it.
#include "kit/product/g5r_product_components.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/product/g5r_v5_component.h"
#include "kit/spec/g5r_spec_object.h"
#include "tests/kit/product/product_read_state.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using namespace rivu_test;

using ReadState = ProductReadState;

// An object below the reference product: a part instance (no list of its
// own) or a product listing parts.
struct Member {
    std::string name;
    std::vector<std::string> parts;
};

// The root product lists one instance of a product kept in the document:
// the instance's first id is the reference product, whose bag (named
// 3DIC) the instance's bag names first. The instance lists nothing itself
// (a damaged copy, or one whose list was lost), so the reference product's
// members are read into the instance's node one after another.
struct KeptProduct {
    explicit KeptProduct(SpecObjectStore& store, const std::vector<Member>& members)
    {
        g5r_SpecObject& top = store.Add();
        top.flagByte = 4;
        SetName(top, "Top");
        g5r_SpecObject& reference = store.Add();
        SetName(reference, "Reference");
        g5r_SpecObject& referenceBag = store.Add();
        SetName(referenceBag, "3DIC");
        SetOwners(referenceBag, {top.objectId, reference.objectId});
        AddAttribute(reference, "_BagRepsList", SpecLink(referenceBag));
        g5r_SpecObject& instance = store.Add();
        SetName(instance, "Instance", 1);
        SetOwners(instance, {reference.objectId, top.objectId});
        g5r_SpecObject& bag = store.Add();
        SetName(bag, "3DIC");
        SetOwners(bag, {referenceBag.objectId, instance.objectId});
        AddAttribute(instance, "_BagRepsList", SpecLink(bag));
        AddAttribute(top, "_Component", SpecLink(instance));
        g5r_SpecAttribute& listed = AddAttribute(reference, "_Component");
        for (const Member& member : members) {
            g5r_SpecObject& object = store.Add();
            SetName(object, member.name);
            if (!member.parts.empty()) {
                g5r_SpecAttribute& parts = AddAttribute(object, "_Component");
                for (const std::string& name : member.parts) {
                    g5r_SpecObject& part = store.Add();
                    SetName(part, name);
                    parts.values.push_back(SpecLink(part));
                }
            }
            listed.values.push_back(SpecLink(object));
        }
        root = top.objectId;
        instanceId = instance.objectId;
        referenceId = reference.objectId;
    }
    std::int32_t root = 0;
    std::int32_t instanceId = 0;
    std::int32_t referenceId = 0;
};

int NodeCount(g5r_ProductTree* tree)
{
    int count = 0;
    tree->VisitNodes([](g5r_ProductTree*, void* n) { ++*static_cast<int*>(n); }, &count);
    return count;
}

TEST(ProductComponents, ReadingsNestedIntoTheNodeOfAReadingAtWorkKeepTheLastRecord)
{
    struct Case {
        const char* what;
        std::vector<Member> members;
        // The record the instance's node ends up with, and the nodes of the
        // tree (the root's included).
        const char* kept;
        int nodes;
    };
    const Case cases[] = {
        // The part takes the reference product's record from the node.
        {"one part", {{"Bolt", {}}}, "Bolt", 2},
        // Each part takes the record of the one before.
        {"parts in turn", {{"Bolt", {}}, {"Nut", {}}, {"Washer", {}}}, "Washer", 2},
        // A product of another count takes a new node in place of the
        // reference product's node, its parts then its record.
        {"a product of another count", {{"Sub", {"Pin", "Clip"}}}, "Clip", 2},
        {"products in turn", {{"Sub", {"Pin"}}, {"Other", {"Key", "Ring", "Cap"}}}, "Cap", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFolder folder;
        // The reference product links the document it is read from, whose
        // instances are read only when the document is on disk.
        const std::string document = folder.Write("Top.CATProduct", "");
        ReadState read;
        SpecObjectStore store;
        const KeptProduct product(store, c.members);
        std::int32_t counter = -1;
        int merge = 0;
        std::string text;
        ASSERT_EQ(g5r_product_read_components(read.tree, document, "", product.root, "", -1,
                                              counter, merge, text),
                  0);
        EXPECT_EQ(g5r_product_read_state().componentNesting, 0);
        EXPECT_EQ(merge, 0);
        ASSERT_NE(read.tree->value, nullptr);
        EXPECT_EQ(read.tree->value->keyName, std::to_string(product.root) + "00");
        ASSERT_EQ(read.tree->GetNumChildren(), 1);
        const g5r_ProductTree* node = read.tree->get_child(0);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetParent(), read.tree);
        const V5_Component* kept = node->value;
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->name, c.kept);
        // Whatever was read into the node keeps the instance's key (its
        // object, depth 0, the first component below the root).
        EXPECT_EQ(kept->keyName, std::to_string(product.instanceId) + "01");
        EXPECT_EQ(kept->linkPath, document);
        EXPECT_EQ(NodeCount(read.tree), c.nodes);
    }
}

// A reference product's member that is itself an instance of a product
// kept in the document ends the merged reading: members after it are read
// as children of the node, and so are the members of the reference product
// read before them. Each child place then holds the one read last; the one
// it replaced is freed (the leak checker finds any left).
TEST(ProductComponents, AChildPlaceReadTwiceKeepsTheLastChild)
{
    const ScratchFolder folder;
    const std::string document = folder.Write("Top.CATProduct", "");
    ReadState read;
    SpecObjectStore store;
    g5r_SpecObject& top = store.Add();
    top.flagByte = 4;
    SetName(top, "Top");
    // An instance of a product kept in the document: its bag names the
    // reference product's (3DIC) bag first.
    const auto keptInstance = [&](g5r_SpecObject& reference, const std::string& name) {
        g5r_SpecObject& referenceBag = store.Add();
        SetName(referenceBag, "3DIC");
        SetOwners(referenceBag, {top.objectId, reference.objectId});
        AddAttribute(reference, "_BagRepsList", SpecLink(referenceBag));
        g5r_SpecObject& instance = store.Add();
        SetName(instance, name);
        SetOwners(instance, {reference.objectId, top.objectId});
        g5r_SpecObject& bag = store.Add();
        SetName(bag, "3DIC");
        SetOwners(bag, {referenceBag.objectId, instance.objectId});
        AddAttribute(instance, "_BagRepsList", SpecLink(bag));
        return &instance;
    };
    g5r_SpecObject& inner = store.Add();
    SetName(inner, "Inner");
    g5r_SpecObject& middle = store.Add();
    SetName(middle, "Middle");
    g5r_SpecObject& outer = store.Add();
    SetName(outer, "Outer");
    g5r_SpecObject* innerUse = keptInstance(inner, "InnerUse");
    g5r_SpecObject& screw = store.Add();
    SetName(screw, "Screw");
    AddAttribute(middle, "_Component", SpecLink(*innerUse), SpecLink(screw));
    g5r_SpecObject* middleUse = keptInstance(middle, "MiddleUse");
    g5r_SpecObject& bolt = store.Add();
    SetName(bolt, "Bolt");
    AddAttribute(outer, "_Component", SpecLink(*middleUse), SpecLink(bolt));
    g5r_SpecObject* outerUse = keptInstance(outer, "OuterUse");
    AddAttribute(top, "_Component", SpecLink(*outerUse));

    std::int32_t counter = -1;
    int merge = 0;
    std::string text;
    ASSERT_EQ(g5r_product_read_components(read.tree, document, "", top.objectId, "", -1, counter,
                                          merge, text),
              0);
    EXPECT_EQ(g5r_product_read_state().componentNesting, 0);
    ASSERT_EQ(read.tree->GetNumChildren(), 1);
    g5r_ProductTree* node = read.tree->get_child(0);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->value, nullptr);
    EXPECT_EQ(node->value->keyName, std::to_string(outerUse->objectId) + "01");
    // The screw took place 1 first, then the bolt.
    ASSERT_EQ(node->GetNumChildren(), 2);
    const g5r_ProductTree* child = node->get_child(1);
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->value, nullptr);
    EXPECT_EQ(child->value->name, "Bolt");
    EXPECT_EQ(child->GetParent(), node);
}

}  // namespace
