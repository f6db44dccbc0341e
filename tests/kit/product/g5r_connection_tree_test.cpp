// Connection trees read from spec objects: which entries become nodes,
// their keys and places, the component paths their links name, and trees
// that a file makes circular.
#include "kit/product/g5r_connection_tree.h"

#include <gtest/gtest.h>

#include "tests/support/spec_objects_builder.h"

namespace {

using namespace rivu_test;

// The returned reference points into the store, and the tests go on using it after adding more
// objects, so the store has to keep earlier objects at their addresses.
g5r_SpecObject& Named(SpecObjectStore& store, const std::string& name)
{
    g5r_SpecObject& object = store.Add();
    SetName(object, name);
    return object;
}

// The prefix is matched without regard to case: both "CONNECTION1" and "connection_x" drop out of
// the root's "_hasConnections", yet the same two objects are read below Weld.1 from its
// "_Connections".
TEST(ConnectionTree, RootSkipsConnectionEntriesInnerNodesReadThemAll)
{
    SpecObjectStore store;
    g5r_SpecObject& root = Named(store, "Welds");
    g5r_SpecObject& skipped = Named(store, "CONNECTION1");
    g5r_SpecObject& skippedToo = Named(store, "connection_x");
    g5r_SpecObject& weld = Named(store, "Weld.1");
    g5r_SpecObject& part = Named(store, "Plate");
    AddAttribute(part, "_TechnoPath", SpecText("Product1/Components:Part1.1!Geometry"));
    g5r_SpecObject& unnamedPath = Named(store, "Other");
    AddAttribute(unnamedPath, "_TechnoPath", SpecText("Components:A.1"));
    // Weld.1 sits between the two skipped entries. An index taken from the raw list would place it
    // at 1, but it must become child 0.
    AddAttribute(root, "_hasConnections", SpecLink(skipped), SpecLink(weld), SpecLink(skippedToo));
    AddAttribute(weld, "_Connections", SpecLink(skipped), SpecLink(skippedToo));
    AddAttribute(weld, "_Links", SpecLink(part), SpecLink(unnamedPath));
    AddAttribute(weld, "_UserAlias", SpecText("Seam"));

    V5_Component component;
    EXPECT_EQ(g5r_conn_read_tree(&component, root.objectId), 0);
    ASSERT_EQ(component.ConnectionTrees().size(), 1u);
    g5r_ConnectionTree& tree = *component.ConnectionTrees()[0];
    ASSERT_NE(tree.value, nullptr);
    EXPECT_EQ(tree.value->key, 0);
    EXPECT_EQ(tree.value->childCount, 1) << "CONNECTION entries are not counted";
    ASSERT_EQ(tree.GetNumChildren(), 1) << "and use no child index";
    g5r_ConnectionNode* node = tree.get_child(0)->value;
    EXPECT_EQ(node->name, "Weld.1");
    // Keys count nodes in reading order, and skipped entries use none: root 0, Weld.1 1,
    // CONNECTION1 2, connection_x 3.
    EXPECT_EQ(node->key, 1);
    EXPECT_EQ(node->alias, "Seam");
    EXPECT_EQ(node->childCount, 2);
    EXPECT_EQ(node->linkNames, (std::vector<std::string>{"Plate", "Other"}));
    // Two links give two names but one path, because the text of "Other" has no "!" and so names
    // no component. The two lists cannot be paired by index.
    EXPECT_EQ(node->componentPaths, std::vector<std::string>{"Part1.1"});
    ASSERT_EQ(tree.get_child(0)->GetNumChildren(), 2) << "inner nodes read CONNECTION entries";
    EXPECT_EQ(tree.get_child(0)->get_child(0)->value->name, "CONNECTION1");
    EXPECT_EQ(tree.get_child(0)->get_child(1)->value->key, 3);
    EXPECT_EQ(g5r_conn_find_node(tree, 3)->name, "connection_x");
    EXPECT_EQ(g5r_conn_find_node(tree, 4), nullptr);
}

TEST(ConnectionTree, OneNodeWithoutConnectionsAndNothingForAMissingObject)
{
    SpecObjectStore store;
    g5r_SpecObject& root = Named(store, "Lonely");
    root.Graphics().blanked = 255;
    V5_Component component;
    g5r_conn_read_tree(&component, root.objectId);
    g5r_conn_read_tree(&component, 60);          // no such object
    g5r_conn_read_tree(nullptr, root.objectId);  // no component: the tree is dropped
    // The two calls with a component each add a tree, even the one for object 60, whose tree has a
    // null value. Callers must test the value before using it.
    ASSERT_EQ(component.ConnectionTrees().size(), 2u);
    const g5r_ConnectionTree& one = *component.ConnectionTrees()[0];
    EXPECT_EQ(one.GetNumChildren(), 0);
    EXPECT_EQ(one.value->childCount, 0);
    EXPECT_EQ(one.value->graphics->shown, 0) << "a show value of 255 leaves hidden";
    EXPECT_EQ(component.ConnectionTrees()[1]->value, nullptr);
}

TEST(ConnectionTree, ComponentPathsOfTechnoPaths)
{
    // The result runs from after the ":" that follows "Components" up to the "!". When the ":" is
    // absent it starts at "Components" itself, and without "Components" or "!" it is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Product1/Components:Part1.1!Geometry", "Part1.1"},
        {"X/Components:Part1.1!G", "Part1.1"},
        {"Components:A.1", ""},                        // no "!"
        {"Product1/Part1.1!G", ""},                    // no "Components"
        {"ComponentsPart2.1!G", "ComponentsPart2.1"},  // no ":": the whole text on
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(g5r_conn_component_path(text), expected) << text;
}

// Loop lists itself and the root, so each reading of Loop opens two more branches, and only a
// limit in the reader ends the tree.
TEST(ConnectionTree, CircularConnectionsEnd)
{
    SpecObjectStore store;
    g5r_SpecObject& root = Named(store, "Root");
    g5r_SpecObject& loop = Named(store, "Loop");
    AddAttribute(root, "_hasConnections", SpecLink(loop));
    AddAttribute(loop, "_Connections", SpecLink(loop), SpecLink(root));
    V5_Component component;
    g5r_conn_read_tree(&component, root.objectId);
    ASSERT_EQ(component.ConnectionTrees().size(), 1u);
    int nodes = 0;
    component.ConnectionTrees()[0]->visit(
        [&nodes](g5r_ConnectionNode** n) { nodes += *n != nullptr; });
    // More than two nodes means that repeated objects are read again, not just once each. The
    // upper bound is loose on purpose: it asks for an end, not for an exact limit.
    EXPECT_GT(nodes, 2);
    EXPECT_LT(nodes, 20000);
}

}  // namespace
