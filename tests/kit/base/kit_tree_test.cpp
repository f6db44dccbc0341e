/*
 * Tests Kit_tree, whose nodes hold a value, a parent link and an array of child slots that may be
 * null. MakeTree supplies a small shape with a null slot for the lookup, visiting and copying
 * tests. Parents own their children, so deleting a root or letting it leave scope frees the nodes
 * below it. The later tests cover detaching a child and chains too deep for recursion.
 */
#include "kit/base/kit_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/base/kit_string.h"

namespace {

using StringTree = Kit_tree<std::string>;

// root
// +- a
// |  +- a1
// |  +- (null)
// |  +- a2
// +- b
StringTree* MakeTree()
{
    // Children are allocated with new because the parent deletes them; the caller owns the
    // returned root and holds it in a unique_ptr.
    auto* root = new StringTree("root");
    auto* a = new StringTree("a");
    root->push(a);
    a->push(new StringTree("a1"));
    // A null child still takes a slot, so a2 gets index 2 and the node counts three children.
    a->push(nullptr);
    a->push(new StringTree("a2"));
    root->push(new StringTree("b"));
    return root;
}

std::vector<std::string> PreOrder(StringTree& tree)
{
    std::vector<std::string> order;
    tree.visit([&](std::string* value) { order.push_back(*value); });
    return order;
}

TEST(KitTreeTest, NewNodeIsAlone)
{
    StringTree node("n");
    EXPECT_EQ(node.GetNumChildren(), 0);
    EXPECT_EQ(node.get_child(0), nullptr);
    EXPECT_EQ(node.IndexOfChild(&node), -1);
    EXPECT_EQ(node.GetRoot(), &node);
}

TEST(KitTreeTest, SetChildGrowsWithNullSlots)
{
    StringTree node("n");
    auto* child = new StringTree("c");
    // Setting slot 3 of a childless node creates null slots 0 to 2 in front of it and also sets
    // the child's parent link.
    node.set_child(3, child);
    EXPECT_EQ(node.GetNumChildren(), 4);
    EXPECT_EQ(node.get_child(0), nullptr);
    EXPECT_EQ(node.get_child(3), child);
    EXPECT_EQ(child->GetParent(), &node);
    EXPECT_EQ(node.IndexOfChild(child), 3);
    EXPECT_EQ(child->GetRoot(), &node);
}

TEST(KitTreeTest, GetChildRefusesOutOfRangeIndexes)
{
    std::unique_ptr<StringTree> root(MakeTree());
    EXPECT_EQ(root->GetChild(1)->value, "b");
    EXPECT_EQ(root->GetChild(2), nullptr);
    EXPECT_EQ(root->GetChild(-1), nullptr);
    // A huge index must be turned down by the bounds check, without growing the array as set_child
    // would.
    EXPECT_EQ(root->get_child(1 << 30), nullptr);
}

TEST(KitTreeTest, VisitsArePreOrderAndSkipNullSlots)
{
    std::unique_ptr<StringTree> root(MakeTree());
    EXPECT_EQ(PreOrder(*root), (std::vector<std::string>{"root", "a", "a1", "a2", "b"}));

    std::vector<std::string> withData;
    int marker = 0;
    // The data pointer is handed unchanged to the callback on each call, which the address of
    // marker lets the lambda confirm.
    root->VisitAll(
        [&](std::string* v, void* data) {
            EXPECT_EQ(data, &marker);
            withData.push_back(*v);
        },
        &marker);
    EXPECT_EQ(withData.size(), 5u);

    int nodes = 0;
    root->VisitNodes([&](StringTree* n, void*) { nodes += n != nullptr; }, nullptr);
    EXPECT_EQ(nodes, 5);
}

TEST(KitTreeTest, VisitSearchesFromHereOrFromTheRoot)
{
    std::unique_ptr<StringTree> root(MakeTree());
    // Visit treats a return of 0 as a match and stops; any other result lets the search go on.
    auto is = [](std::string* v, void* wanted) {
        return *v == *static_cast<std::string*>(wanted) ? 0 : 1;
    };
    StringTree* a2 = root->GetChild(0)->GetChild(2);
    std::string b = "b";
    // With false the search covers only a2 and what lies below it, so b is not found. With true it
    // starts at the root and reaches b from the same node.
    EXPECT_EQ(a2->Visit(is, &b, false), nullptr);
    StringTree* found = a2->Visit(is, &b, true);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, "b");

    // A match at the start node is returned without looking further.
    int calls = 0;
    auto first = [&](std::string*, void*) {
        ++calls;
        return 0;
    };
    EXPECT_EQ(root->Visit(first, nullptr, false), root.get());
    EXPECT_EQ(calls, 1);
}

TEST(KitTreeTest, DeepCopyKeepsShapeParentsAndNullSlots)
{
    std::unique_ptr<StringTree> root(MakeTree());
    // The copy is a root of its own: its nodes are new, and their parent links must point into the
    // copy, not back to the source.
    StringTree copy(*root);
    EXPECT_EQ(PreOrder(copy), PreOrder(*root));
    EXPECT_EQ(copy.GetParent(), nullptr);
    StringTree* a = copy.GetChild(0);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, root->GetChild(0));
    EXPECT_EQ(a->GetParent(), &copy);
    EXPECT_EQ(a->GetNumChildren(), 3);
    EXPECT_EQ(a->GetChild(1), nullptr);
    EXPECT_EQ(a->GetChild(2)->GetParent(), a);
    a->GetChild(0)->value = "changed";
    EXPECT_EQ(root->GetChild(0)->GetChild(0)->value, "a1");
}

TEST(KitTreeTest, DestroysEveryNodeOnceButNotPointedValues)
{
    // Pointer values point at stack objects: deleting one would be caught by
    // the address sanitizer, as would a node destroyed twice or never.
    int pointee = 0;
    Kit_tree<int*>* detached = nullptr;
    {
        Kit_tree<int*> root(&pointee);
        for (int i = 0; i < 3; ++i) {
            auto* child = new Kit_tree<int*>(&pointee);
            child->push(new Kit_tree<int*>(&pointee));
            root.push(child);
        }
        detached = root.GetChild(2);
        // Lowering the count lets go of the third child without deleting it, so it outlives root,
        // keeps its own child and must be deleted by the test.
        root.SetNumChildren(2);  // the third child is handed back to us
        EXPECT_EQ(root.GetNumChildren(), 2);
    }
    EXPECT_EQ(detached->GetNumChildren(), 1);
    delete detached;
}

TEST(KitTreeTest, VeryDeepTreesNeedNoRecursion)
{
    auto* root = new Kit_tree<int>(0);
    Kit_tree<int>* node = root;
    // Builds a single chain of 200000 nodes. One call frame per level could overflow the stack, so
    // walking, copying and deleting all have to work iteratively.
    for (int i = 1; i < 200000; ++i) {
        auto* child = new Kit_tree<int>(i);
        node->push(child);
        node = child;
    }
    EXPECT_EQ(node->GetRoot(), root);
    int count = 0;
    root->visit([&](int*) { ++count; });
    EXPECT_EQ(count, 200000);
    Kit_tree<int>* copy = new Kit_tree<int>(*root);
    // The original goes first, so deleting the copy afterwards also shows that the two chains
    // share no nodes.
    delete root;
    delete copy;
}

TEST(KitTreeTest, TreeOfStringsOwnsItsValues)
{
    Kit_tree<Kit_string> tree(Kit_string("top"), 8);
    tree.push(new Kit_tree<Kit_string>(Kit_string("leaf")));
    // Each tree holds its own strings and its own leaf, so both can be destroyed at the end of the
    // scope.
    Kit_tree<Kit_string> copy(tree);
    EXPECT_EQ(copy.GetChild(0)->value, Kit_string("leaf"));
}

}  // namespace
