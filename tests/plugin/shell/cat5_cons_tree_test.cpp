/*
 * Builds small construction trees in memory and checks what becomes of them as XML text, as a
 * stream of the document, as text dumps and in their group list. WriteXml numbers the items that
 * lack an id, ReadXml rebuilds items, parameters and groups from the text, and SaveToFile and
 * LoadFromFile carry a tree through the host database. Expected strings are mostly compared
 * literally, so a change of order or spacing shows up here. The position dump finds its points by
 * id, so they must exist in the host first.
 */
#include "plugin/shell/cat5_cons_tree.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/host/host_db.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/named_streams.h"
#include "tests/plugin/shell/shell_test_fixture.h"

namespace {

using ConsTree = ShellTest;

// An id of -1 stands for "no id yet"; such an item gets its number when the tree is written.
std::shared_ptr<CCat5TreeItem> Item(const std::string& name, int id = -1)
{
    auto item = std::make_shared<CCat5TreeItem>();
    item->name = name;
    item->id = id;
    return item;
}

TEST_F(ConsTree, EmptyTreeAndBareItemXml)
{
    CCat5ConsTree empty;
    EXPECT_EQ(empty.WriteXml(),
              "<Root version=\"1.1\" type=\"UNKOWN\">\n  <Cat5ConsTree />\n"
              "  <SelectionGroups />\n</Root>\n");
    CCat5ConsTree one(CCat5ConsTree::kPart);
    one.root = Item("");
    const std::string xml = one.WriteXml();
    // With no id in use the largest counts as -1, so the first one handed out is 0.
    EXPECT_NE(xml.find("<Node name=\"\" id=\"0\" />"), std::string::npos) << xml;
    EXPECT_NE(xml.find("type=\"CATPART\""), std::string::npos);
}

TEST_F(ConsTree, RoundTripKeepsItemsParametersAndGroups)
{
    CCat5ConsTree tree(CCat5ConsTree::kProduct);
    tree.root = Item("Product <1> & \"x\"");
    auto part = Item("Part", 7);
    part->type = "Prototype";
    part->hidden = true;
    part->geometry_ids = {12, 13};
    part->parameters = {{"Mass", "1,5 kg"}, {"Ref", "A-1"}};
    tree.root->children.push_back(part);
    tree.root->children.push_back(Item("Other"));
    tree.groups.push_back(std::make_shared<CCat5TreeGroup>(CCat5TreeGroup{"G", {3, 7, 12}}));
    const std::string xml = tree.WriteXml();
    // The comma after the last number belongs to the format: the reader drops an entry that no
    // comma ends.
    EXPECT_NE(xml.find("<geom_ids>12,13,</geom_ids>"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">3,7,12,</SelectionGroup>"), std::string::npos) << xml;

    CCat5ConsTree back;
    back.ReadXml(xml.c_str());
    EXPECT_EQ(back.doc_type, CCat5ConsTree::kProduct);
    ASSERT_TRUE(back.root);
    EXPECT_EQ(back.root->name, "Product <1> & \"x\"");
    ASSERT_EQ(back.root->children.size(), 2u);
    const CCat5TreeItem& p = *back.root->children[0];
    EXPECT_EQ(p.type, "Prototype");
    EXPECT_TRUE(p.hidden);
    EXPECT_EQ(p.id, 7);
    EXPECT_EQ(p.geometry_ids, (std::vector<int>{12, 13}));
    EXPECT_EQ(p.parameters, part->parameters);
    ASSERT_EQ(back.groups.size(), 1u);
    EXPECT_EQ(back.groups[0]->ids, (std::vector<int>{3, 7, 12}));
    // Ids were given above the largest one: root 8, "Other" 9.
    EXPECT_EQ(back.root->id, 8);
    EXPECT_EQ(back.root->children[1]->id, 9);
}

TEST_F(ConsTree, ReaderRulesForHostileOrOddText)
{
    // The first text has a hidden flag in capitals, which reads as false, and a list "12,13" whose
    // 13 has no comma after it and is lost. In the second the lower-case type is not recognised
    // and gives 0, the groups standing before the tree are not read, and ",x,5," yields 0 for the
    // empty entry, 0 for "x" and then 5.
    const struct {
        const char* xml;
        int type;
        bool hidden;
        std::vector<int> ids;
        std::size_t groups;
    } cases[] = {
        {"<Root type=\"CATPART\"><Cat5ConsTree><Node name=\"a\" hidden=\"TRUE\">"
         "<geom_ids>12,13</geom_ids></Node></Cat5ConsTree></Root>",
         1,
         false,
         {12},
         0},
        {"<Root type=\"catpart\"><SelectionGroups><SelectionGroup name=\"g\">1,</SelectionGroup>"
         "</SelectionGroups><Cat5ConsTree><Node name=\"a\"><geom_ids>,x,5,</geom_ids></Node>"
         "</Cat5ConsTree></Root>",
         0,
         false,
         {0, 0, 5},
         0},
        {"not xml at all", 0, false, {}, 0},
    };
    for (const auto& c : cases) {
        CCat5ConsTree tree;
        tree.ReadXml(c.xml);
        EXPECT_EQ(tree.doc_type, c.type) << c.xml;
        EXPECT_EQ(tree.groups.size(), c.groups) << c.xml;
        // No expected ids marks the text that gives no tree, so there is no root to look into.
        if (c.ids.empty()) continue;
        ASSERT_TRUE(tree.root) << c.xml;
        EXPECT_EQ(tree.root->hidden, c.hidden);
        EXPECT_EQ(tree.root->geometry_ids, c.ids) << c.xml;
    }
}

TEST_F(ConsTree, DeeplyNestedNodesAreBounded)
{
    std::string xml = "<Root><Cat5ConsTree>";
    const int depth = 5000;
    for (int i = 0; i < depth; ++i) xml += "<Node name=\"n\">";
    for (int i = 0; i < depth; ++i) xml += "</Node>";
    xml += "</Cat5ConsTree></Root>";
    CCat5ConsTree tree;
    tree.ReadXml(xml.c_str());
    int levels = 0;
    // Each node has at most one child here, so following the first child measures the whole depth.
    for (CCat5TreeItem* item = tree.root.get(); item != nullptr;
         item = item->children.empty() ? nullptr : item->children[0].get()) {
        ++levels;
    }
    // The root is level 0 for the limit but counts as one here, hence the extra one. Nodes below
    // the limit are dropped while the upper part of the tree is kept.
    EXPECT_EQ(levels, kMaxTreeDepth + 1);
}

// A stored id at the top of the range: items without an id get none rather
// than an id past it.
TEST_F(ConsTree, StoredIdsAtTheTopOfTheRangeDoNotWrap)
{
    CCat5ConsTree tree;
    tree.ReadXml(
        "<Root><Cat5ConsTree><Node name=\"a\" id=\"2147483647\"><Node name=\"b\"/>"
        "</Node></Cat5ConsTree></Root>");
    ASSERT_TRUE(tree.root);
    ASSERT_EQ(tree.root->children.size(), 1u);
    EXPECT_EQ(tree.root->id, 2147483647);
    // The stored id is the largest 32-bit int, so adding one would overflow; the child keeps -1
    // instead.
    EXPECT_EQ(tree.root->children[0]->id, -1);
}

TEST_F(ConsTree, SavedInTheDocumentWithATerminatingZero)
{
    CCat5ConsTree tree(CCat5ConsTree::kPart);
    tree.root = Item("Part1");
    tree.SaveToFile();
    std::unique_ptr<CMCDBFile> stream(mc_OpenDBFile("CATIATree", 0));
    ASSERT_TRUE(stream);
    std::vector<uint8_t> bytes;
    stream->Read(bytes);
    ASSERT_FALSE(bytes.empty());
    // ReadXml takes a bare char pointer with no length, so the stored bytes must carry their own
    // end.
    EXPECT_EQ(bytes.back(), 0);
    const auto loaded = CCat5ConsTree::LoadFromFile();
    ASSERT_TRUE(loaded->root);
    EXPECT_EQ(loaded->root->name, "Part1");
    EXPECT_EQ(loaded->doc_type, CCat5ConsTree::kPart);
    dbinit();
    // After dbinit the stream is gone. Loading still returns a tree object, one without a root, so
    // callers test the root and not the pointer.
    EXPECT_FALSE(CCat5ConsTree::LoadFromFile()->root);
}

TEST_F(ConsTree, GroupsAreReplacedRenamedAndRefused)
{
    CCat5ConsTree tree;
    // A group needs both at least one id and a name; either one missing makes SetGroup return
    // false and leaves the list as it was.
    EXPECT_FALSE(tree.SetGroup(std::make_shared<CCat5TreeGroup>(CCat5TreeGroup{"g", {}})));
    EXPECT_FALSE(tree.SetGroup(std::make_shared<CCat5TreeGroup>(CCat5TreeGroup{"", {1}})));
    for (const char* name : {"a", "b", "c", "c2"}) {
        tree.SetGroup(std::make_shared<CCat5TreeGroup>(CCat5TreeGroup{name, {1}}));
    }
    // A known name replaces the group in its place: the count stays 4 and index 1 now holds {2}.
    tree.SetGroup(std::make_shared<CCat5TreeGroup>(CCat5TreeGroup{"b", {2}}));
    ASSERT_EQ(tree.groups.size(), 4u);
    EXPECT_EQ(tree.groups[1]->ids, (std::vector<int>{2}));
    // Writing the name directly skips the check for duplicates and leaves two groups called "c".
    // Renaming "a" to "c" then removes both of them, so the list a, b, c, c becomes c, b.
    tree.groups[3]->name = "c";
    tree.RenameGroup(0, "c");
    ASSERT_EQ(tree.groups.size(), 2u);
    EXPECT_EQ(tree.groups[0]->name, "c");
    EXPECT_EQ(tree.groups[1]->name, "b");
    EXPECT_FALSE(tree.GetGroup(-1));
    EXPECT_FALSE(tree.GetGroup(2));
}

TEST_F(ConsTree, TextDumpAndMarks)
{
    auto root = Item("Root");
    auto only = Item("Width");
    // A lone parameter with the item's own name is printed as a value on the item's line, while
    // the two of "Part" get "(P)" lines one step further in.
    only->parameters = {{"Width", "12"}};
    auto two = Item("Part");
    two->parameters = {{"A", "1"}, {"B", "2"}};
    root->children = {only, two};
    std::ostringstream out;
    root->DumpText(out, "");
    EXPECT_EQ(out.str(), "Root;\n    Width;12\n    Part;\n        (P) A;1\n        (P) B;2\n");
    root->SetHidden(true);
    root->SetMark(5);
    EXPECT_TRUE(two->hidden);
    EXPECT_EQ(only->mark, 5);
}

TEST_F(ConsTree, PositionDumpNamesTheItemsOfPoints)
{
    const double a[3] = {1, 2, 3}, b[3] = {4.5, 0, -1};
    const int pa = mc_GetEntityId(mc_CreatePoint(a, 1, 1, false));
    const int pb = mc_GetEntityId(mc_CreatePoint(b, 1, 1, false));
    const double l[6] = {0, 0, 0, 1, 0, 0};
    const int line = mc_GetEntityId(mc_CreateLine(l, l + 3, 1, 1, false));
    mc_FindEntityById(pa, false);  // the id index is built once here

    auto root = Item("Root");
    auto set = Item("Points");
    auto first = Item("A");
    first->geometry_ids = {pa};
    auto second = Item("B");
    second->geometry_ids = {pb};
    auto edge = Item("Edge");
    edge->geometry_ids = {line};
    auto both = Item("Both");
    both->geometry_ids = {pa, pb};  // not a single point
    auto lone = Item("Lone");
    lone->geometry_ids = {pb};
    set->children = {edge, first, both, second};
    root->children = {set, lone};
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(4);
    root->DumpPositions(out);
    // An item is listed only if it has exactly one geometry id and that id is a point, so "Edge"
    // and "Both" are left out. Items stand under their parent's name, and the deeper set "Points"
    // comes before "Root". The number format is the one set on the stream by the caller.
    EXPECT_EQ(out.str(),
              "Points\nA,1.0000,2.0000,3.0000\nB,4.5000,0.0000,-1.0000\n"
              "Root\nLone,4.5000,0.0000,-1.0000\n");
}

}  // namespace
