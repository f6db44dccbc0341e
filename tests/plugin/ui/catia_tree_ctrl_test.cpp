/*
 * Tests the tree control by building a small CATIA tree over database points, handing it to the
 * control with SetTree and driving it through direct calls, menu commands or console text. Results
 * are read back from the flat item list, from the selection and visibility of the points, and from
 * the tree stored on disk. Items are addressed by their position in that list, so the numbers used
 * depend on the settings for properties and blanked geometry. Where a test alters the nodes it
 * does so before SetTree, which builds the items. The navigation helper is tested apart, on items
 * built by hand.
 */
#include "plugin/ui/catia_tree_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "platform/ui/scripted_ui.h"
#include "plugin/shell/entry_points.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "plugin/ui/catia_tree_console.h"
#include "tests/plugin/shell/shell_test_fixture.h"

namespace {

using Ctrl = CatiaTreeCtrl;

// Node ids, item positions and entity ids are three separate numberings. In the default tree Point
// has node id 7 but is item 10, and its geometry_ids hold whatever id the database gave its point.
std::shared_ptr<CCat5TreeItem> Node(const std::string& name, int id,
                                    std::vector<std::pair<std::string, std::string>> params = {},
                                    std::vector<std::int32_t> ids = {})
{
    auto node = std::make_shared<CCat5TreeItem>();
    node->name = name;
    node->id = id;
    node->parameters = std::move(params);
    node->geometry_ids = std::move(ids);
    return node;
}

// Part1
//   Body: Pad (a shown point), Hole (a blanked point)
//   Length (one parameter named like itself), Info (a leaf with parameters)
//   Material (a parameter): Point (a shown point)
class TreeCtrl : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        dbinit();
        const double p[3] = {1, 2, 3};
        // The points are created before the tree because a node refers to its geometry by entity
        // id, which is known only once the point exists. The last argument blanks a point, so Hole
        // starts out blanked.
        pad = mc_CreatePoint(p, 1, 1, false);
        hole = mc_CreatePoint(p, 1, 1, true);
        point = mc_CreatePoint(p, 1, 1, false);
        tree = std::make_shared<CCat5ConsTree>(CCat5ConsTree::kPart);
        auto body = Node("Body", 1);
        body->children = {Node("Pad", 2, {}, {mc_GetEntityId(pad)}),
                          Node("Hole", 3, {}, {mc_GetEntityId(hole)})};
        auto material = Node("Material", 6, {{"steel", "1"}});
        material->children = {Node("Point", 7, {}, {mc_GetEntityId(point)})};
        tree->root = Node("Part1", 0);
        tree->root->children = {body, Node("Length", 4, {{"Length", "10"}}),
                                Node("Info", 5, {{"a", "1"}, {"b", "2"}}), material};
    }
    void TearDown() override
    {
        // The console state is reached through a function and not held by the fixture, so it is
        // reset here to keep one test's output and control from reaching the next.
        catia_tree_console_state().reset();
        ShellTest::TearDown();
    }

    std::vector<std::string> Texts() const
    {
        // The list is in pre-order and includes items under closed branches, so a text can appear
        // here although its parent is collapsed.
        std::vector<std::string> texts;
        for (const TreeCtrlItem& item : control.Items()) texts.push_back(item.text);
        return texts;
    }
    static bool Selected(db_list_ent_type* entity)
    {
        ent e{};
        fill_in_ent(&e, entity);
        // The selection is bit 4 of sel. The copy is filled anew on each call, so it reflects the
        // entity as it is at that moment.
        return (e.sel & 4) != 0;
    }
    static bool Visible(db_list_ent_type* entity)
    {
        ent e{};
        fill_in_ent(&e, entity);
        return mc_GetEntityScreenVisibility(&e);
    }

    db_list_ent_type* pad = nullptr;
    db_list_ent_type* hole = nullptr;
    db_list_ent_type* point = nullptr;
    std::shared_ptr<CCat5ConsTree> tree;
    Ctrl control;
};

TEST_F(TreeCtrl, ItemsTextsImagesAndDataFollowTheNodes)
{
    control.SetTree(tree);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Part1", "Body", "Pad", "Length=10", "Info",
                                                 "a = 1", "b = 2", "Material", "Properties",
                                                 "steel = 1", "Point"}));
    const std::vector<int> images = {0, 4, 4, 1, 2, 1, 1, 4, 2, 1, 4};
    // The data number counts nodes and is neither the item position nor the node id. Hole is not
    // shown and takes no number, so Length has 3. The count then jumps to 5 at Material, while
    // Info itself carries -1 like the property lines.
    const std::vector<int> data = {0, 1, 2, 3, -1, -1, -1, 5, -1, -1, 6};
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(control.Items()[i].image, images[i]);
        EXPECT_EQ(control.Items()[i].data, data[i]);
    }
    // The blanked Hole is not shown; its flags still reach Body.
    EXPECT_EQ(tree->root->children[0]->mark, Ctrl::kHasShownEntity | Ctrl::kHasHiddenEntity);
    // A leaf with parameters is no node to the menu.
    EXPECT_EQ(control.GetItem(4), nullptr);
    EXPECT_EQ(control.NodeXml(4), "");
}

TEST_F(TreeCtrl, SettingsDecideWhichNodesAreShown)
{
    struct Case {
        int properties;
        int blanked;
        std::vector<std::string> texts;
    };
    // With properties off, Length and Info vanish because they have nothing else to show, while
    // Material stays for its child Point. The second case adds only Hole, the blanked one.
    const Case cases[] = {
        {0, 0, {"Part1", "Body", "Pad", "Material", "Point"}},
        {0, 1, {"Part1", "Body", "Pad", "Hole", "Material", "Point"}},
    };
    for (const Case& c : cases) {
        GetMainSettings()->catia_tree_show_properties = c.properties;
        GetMainSettings()->catia_tree_show_blanked_geom = c.blanked;
        control.SetTree(tree);
        EXPECT_EQ(Texts(), c.texts);
    }
}

TEST_F(TreeCtrl, PartOpensTwoLevelsDeepOtherTreesFully)
{
    struct Case {
        std::int32_t type;
        std::vector<bool> expanded;  // Part1, Body, Material
    };
    const Case cases[] = {
        {CCat5ConsTree::kPart, {true, true, true}},
        {CCat5ConsTree::kProduct, {true, true, true}},
        {CCat5ConsTree::kNone, {true, true, true}},
    };
    // One level more under Body shows the difference.
    tree->root->children[0]->children[0]->children = {Node("Sketch", 8, {}, {mc_GetEntityId(pad)})};
    for (const Case& c : cases) {
        tree->doc_type = c.type;
        control.SetTree(tree);
        ASSERT_EQ(control.Items()[2].text, "Pad");
        EXPECT_EQ(control.Items()[0].expanded, c.expanded[0]);
        EXPECT_EQ(control.Items()[1].expanded, c.expanded[1]);
        // Pad lies two levels below the root and has a child only in this test. A part opens the
        // root and its children, so Pad stays closed there and is open for the other two types.
        EXPECT_EQ(control.Items()[2].expanded, c.type != CCat5ConsTree::kPart);
        const std::vector<std::string> texts = Texts();
        // Info is looked up by its text because the added Sketch moves the items after Pad down by
        // one.
        const auto info = std::find(texts.begin(), texts.end(), "Info") - texts.begin();
        EXPECT_FALSE(control.Items()[static_cast<std::size_t>(info)].expanded)
            << "a leaf with parameters stays closed";
    }
}

TEST_F(TreeCtrl, SelectionSelectsDescendantsAndTheirEntities)
{
    control.SetTree(tree);
    // The second argument tells whether the click adds to the selection. With false the earlier
    // selection is replaced, with true it is kept.
    control.ClickItem(1, false);  // Body
    EXPECT_TRUE(control.Items()[2].selected) << "Pad follows Body";
    EXPECT_TRUE(Selected(pad));
    EXPECT_FALSE(Selected(point));
    control.ClickItem(7, true);  // and Material
    EXPECT_TRUE(Selected(point));
    EXPECT_TRUE(control.Items()[10].selected);

    // Collapsing a parent whose children were selected deselects them.
    control.ClickItem(2, false);  // Pad alone
    // Selection passes down to descendants but not up: clicking Pad alone drops Body and leaves it
    // unselected.
    EXPECT_FALSE(control.Items()[1].selected);
    control.Expand(1, false);
    EXPECT_FALSE(control.Items()[2].selected);
    EXPECT_FALSE(Selected(pad));

    // The entities' owner is found and focused, collapsed or not.
    control.SelectFromEntities({point});
    EXPECT_TRUE(control.Items()[10].selected);
    EXPECT_EQ(control.Focused(), 10);
}

TEST_F(TreeCtrl, ShowOnlyModeShowsTheSelectedNodesAlone)
{
    control.SetTree(tree);
    // Switching the mode applies at once to the current selection, which is empty here, so both
    // points disappear before anything is clicked.
    control.SetSyncMode(Ctrl::kShowOnlyMode);
    EXPECT_FALSE(Visible(pad) || Visible(point)) << "nothing selected: nothing shown";
    control.ClickItem(2, false);
    EXPECT_TRUE(Visible(pad));
    EXPECT_FALSE(Visible(point));
    // Leaving the mode brings back Point too, although Pad is still the only node clicked.
    control.SetSyncMode(Ctrl::kSelectionMode);
    EXPECT_TRUE(Visible(pad) && Visible(point));
}

TEST_F(TreeCtrl, HiddenNodesGoWithTheirSubtreeAndComeBack)
{
    control.SetTree(tree);
    control.ClickItem(10, false);  // Point, then its parent hidden
    // Item 7 is Material. Its property lines and Point leave the list with it, and since Point had
    // the focus, the focus becomes -1 and does not pass to another item.
    control.HideNode(7);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Part1", "Body", "Pad", "Length=10", "Info",
                                                 "a = 1", "b = 2"}));
    EXPECT_EQ(control.Focused(), -1);
    // Material is the fourth child of the root, hence index 3. LoadFromFile gives the stored tree,
    // so the flag is checked on disk and not on the tree held by the test.
    EXPECT_TRUE(CCat5ConsTree::LoadFromFile()->root->children[3]->hidden) << "stored at once";
    control.ShowHiddenNodes();
    EXPECT_EQ(control.Items().size(), 11u);
    EXPECT_FALSE(CCat5ConsTree::LoadFromFile()->root->children[3]->hidden);
}

TEST_F(TreeCtrl, GroupsOfSelectedNodes)
{
    control.SetTree(tree);
    EXPECT_FALSE(control.NewGroup("empty")) << "no node selected";
    control.ClickItem(0, false);  // the root alone does not count
    EXPECT_FALSE(control.NewGroup("root"));
    control.ClickItem(1, false);
    ASSERT_TRUE(control.NewGroup("body"));
    // A group keeps node ids. Body brings in its selected child Pad, giving 1 and 2, while the
    // blanked Hole with id 3 has no item and stays out.
    EXPECT_EQ(tree->groups[0]->ids, (std::vector<std::int32_t>{1, 2}));
    control.ClickItem(10, false);
    // Replacing swaps the ids for those of the present selection and adds no group. Point is item
    // 10 but is kept as id 7.
    ASSERT_TRUE(control.ReplaceGroup(0));
    EXPECT_EQ(tree->groups[0]->ids, (std::vector<std::int32_t>{7}));
    EXPECT_EQ(CCat5ConsTree::LoadFromFile()->groups.size(), 1u);
    // Pad is selected first to show that SelectGroup replaces the selection and does not add to
    // it.
    control.ClickItem(2, false);
    ASSERT_TRUE(control.SelectGroup(0));
    EXPECT_TRUE(control.Items()[10].selected);
    EXPECT_FALSE(control.Items()[2].selected);
    // Only position 0 exists, so 1 is refused.
    EXPECT_FALSE(control.SelectGroup(1));
}

TEST_F(TreeCtrl, CopiesAndExportOfANode)
{
    control.SetTree(tree);
    // A node without geometry of its own gives just its name. Point adds the coordinates from
    // SetUp with four decimals, and each line ends in CR LF.
    EXPECT_EQ(control.NodePositions(7), "Material\r\nPoint,1.0000,2.0000,3.0000\r\n");
    EXPECT_NE(control.NodeXml(7).find("<Root version=\"1.1\">"), std::string::npos);
    const std::string path = folder.File("props.csv");
    ASSERT_TRUE(control.ExportProperties(7, path));
    // Binary mode keeps the CR LF pairs as written, so the comparison below sees the same line
    // ends on each platform.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A result of 0 from rfind with start 0 means that the text begins with the header and the
    // line of Material, whose value is empty.
    EXPECT_EQ(text.str().rfind("Node Name;Property Value\r\nMaterial;\r\n", 0), 0u) << text.str();
    EXPECT_FALSE(control.ExportProperties(7, folder.File("no/such/folder/p.csv")));
}

// Items built by hand: A (collapsed) with B, C; B with D; a second root E.
TEST(TreeCtrlUtils, PreOrderNavigationCrossesCollapsedBranches)
{
    std::vector<TreeCtrlItem> items;
    CTreeCtrlUtils builder(items);
    // PushItem adds an item and makes it the parent of what follows, InsertItem adds one without
    // descending, and PopItem goes back up one level. The items become A 0, B 1, D 2, C 3, E 4 and
    // F 5.
    const int a = builder.PushItem("A", 0, 0);
    const int b = builder.PushItem("B", 1, 0);
    const int d = builder.InsertItem("D", 2, 0);
    builder.PopItem();
    const int c = builder.InsertItem("C", -1, 0);
    builder.PopItem();
    const int e = builder.InsertItem("E", 3, 0);
    builder.PopItem();  // an empty stack stays at the root level
    const int f = builder.InsertItem("F", 4, 0);
    ASSERT_EQ(items[static_cast<std::size_t>(f)].parent, -1);

    struct Case {
        int item;
        int next;
        int after_subtree;
    };
    // The next item is the first child if there is one, otherwise the next sibling of the item or
    // of its nearest ancestor that has one. From B the next is D, but past its subtree it is C.
    // From C the search climbs to A and gives E. The last item, -1 and an index out of range give
    // -1.
    const Case cases[] = {
        {a, b, e},   {b, d, c},    {d, c, c},    {c, e, e},
        {e, f, f},   {f, -1, -1},  {-1, -1, -1}, {99, -1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        EXPECT_EQ(builder.GetNextItem(k.item), k.next);
        EXPECT_EQ(builder.GetNextAfterSubtree(k.item), k.after_subtree);
    }

    // The predicate stops at an item it refuses; depth counts levels.
    builder.ExpandToDepth(a, 1, [](int) { return true; });
    EXPECT_TRUE(items[static_cast<std::size_t>(a)].expanded);
    EXPECT_FALSE(items[static_cast<std::size_t>(b)].expanded);
    items[static_cast<std::size_t>(a)].expanded = false;
    // A depth of -1 sets no limit, so only the predicate keeps B closed here. A was closed again
    // by hand so that its opening is due to this call.
    builder.ExpandToDepth(a, -1, [&](int item) { return item != b; });
    EXPECT_TRUE(items[static_cast<std::size_t>(a)].expanded);
    EXPECT_FALSE(items[static_cast<std::size_t>(b)].expanded);
}

TEST_F(TreeCtrl, WalkerGivesTheEntitiesOfSelectedNodesOnly)
{
    // Pad also names an id without an entity: it is skipped.
    tree->root->children[0]->children[0]->geometry_ids.insert(
        tree->root->children[0]->children[0]->geometry_ids.begin(), 987654);
    control.SetTree(tree);
    control.ClickItem(2, false);  // Pad
    control.ClickItem(10, true);  // and Point

    CatiaTreeWalker walker(control, true);
    std::vector<db_list_ent_type*> given;
    // The loop ends when NextEntity returns false. The entities come in tree order, Pad's before
    // Point's, and the unknown id in front of Pad's real one does not end the walk.
    for (db_list_ent_type* found = nullptr; walker.NextEntity(&found);) given.push_back(found);
    EXPECT_EQ(given, (std::vector<db_list_ent_type*>{pad, point}));

    // The first item is the root whatever its selection, then only
    // selected node items.
    CatiaTreeWalker items(control, true);
    std::vector<int> walked;
    // An item of -1 means before the first one, and each call moves it on. Body is passed over
    // because only its child Pad was clicked.
    for (int item = -1, data = 0; items.Next(&item, &data);) walked.push_back(item);
    EXPECT_EQ(walked, (std::vector<int>{0, 2, 10}));

    // Without the filter on selection every node item passes; property
    // lines and leaves with parameters never do.
    CatiaTreeWalker all(control, false);
    walked.clear();
    for (int item = -1; all.NextAfterSubtree(&item);) walked.push_back(item);
    EXPECT_EQ(walked, (std::vector<int>{0})) << "the root's subtree is the whole tree";
    CatiaTreeWalker nodes(control, false);
    walked.clear();
    // Items 4, 5, 6, 8 and 9 are left out: Info, its two lines, and the Properties of Material
    // with its line.
    for (int item = -1; nodes.Next(&item);) walked.push_back(item);
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 2, 3, 7, 10}));
}

TEST_F(TreeCtrl, PopupMenuOffersNodeCommandsOnNodesOnly)
{
    control.SetTree(tree);
    control.ClickItem(1, false);
    ASSERT_TRUE(control.NewGroup("body"));
    struct Case {
        int item;
        std::vector<int> ids;  // of the commands, in menu order
        std::vector<int> messages;
    };
    // Command ids are handed out from 190 in menu order, so the same id means different things on
    // different menus: 193 is message 23133 on Material but 23141 on Info. Info lacks the four
    // commands 23120, 23122, 23121 and 23133. The two entries with message 0 stand for the one
    // group, once in each group list.
    const Case cases[] = {
        {7,
         {190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200},
         {23120, 23122, 23121, 23133, 23134, 23131, 23132, 23141, 23142, 0, 0}},
        {4, {190, 191, 192, 193, 194, 195, 196}, {23134, 23131, 23132, 23141, 23142, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const std::vector<TreeMenuEntry> menu = control.BuildPopupMenu(c.item);
        std::vector<int> ids, messages;
        for (const TreeMenuEntry& entry : menu) {
            // Entries with id 0 are not commands and are left out of the comparison.
            if (entry.id == 0) continue;
            ids.push_back(entry.id);
            messages.push_back(entry.message);
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(menu.back().text, "body") << "the group lists name the groups";
    }
    EXPECT_TRUE(control.BuildPopupMenu(-1).empty());
    EXPECT_TRUE(control.BuildPopupMenu(99).empty());

    // Show properties carries its check mark and toggles the setting.
    GetMainSettings()->catia_tree_show_properties = 1;
    std::vector<TreeMenuEntry> menu = control.BuildPopupMenu(7);
    // Position 6 holds id 195, since five commands and one entry without an id come before it.
    EXPECT_EQ(menu[6].message, 23131);
    EXPECT_TRUE(menu[6].checked);
    EXPECT_EQ(menu[6].text, "Show properties");
    // OnMenuCommand resolves the id against the menu built last, so BuildPopupMenu has to come
    // first. Turning the properties off also rebuilds the items as Part1 0, Body 1, Pad 2,
    // Material 3 and Point 4.
    ASSERT_TRUE(control.OnMenuCommand(195));
    EXPECT_EQ(GetMainSettings()->catia_tree_show_properties, 0);
    EXPECT_FALSE(control.OnMenuCommand(201)) << "past the last command";

    // Hide through the menu of Material, then show the hidden nodes again.
    menu = control.BuildPopupMenu(3);  // Material once the properties are off
    ASSERT_EQ(control.Items()[3].text, "Material");
    ASSERT_TRUE(control.OnMenuCommand(193));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Part1", "Body", "Pad"}));
    // The menu is built anew on the root because Material has no item while it is hidden. Id 194,
    // message 23134, shows the hidden nodes again.
    control.BuildPopupMenu(0);
    ASSERT_TRUE(control.OnMenuCommand(194));
    EXPECT_EQ(Texts().size(), 5u);

    // Select group 0 (the last list: one group, id 200 on the root's menu).
    control.ClickItem(4, false);  // Point
    control.BuildPopupMenu(0);
    ASSERT_TRUE(control.OnMenuCommand(200));
    EXPECT_TRUE(control.Items()[1].selected && control.Items()[2].selected);
    EXPECT_FALSE(control.Items()[4].selected);
    EXPECT_TRUE(Selected(pad));
}

TEST_F(TreeCtrl, ExportAsksForTheProposedFileAndCopiesGoToTheClipboard)
{
    struct Case {
        std::string folder;
        std::string geo;
        std::string proposed;
    };
    // The name is the folder plus the base name of the geometry file, with its extension replaced
    // by .csv. A backslash is put between them unless the folder already ends in a separator,
    // which is why two empty strings give a lone backslash and .csv.
    const Case cases[] = {
        {"C:\\parts", "C:\\models\\bracket.mcx", "C:\\parts\\bracket.csv"},
        {"/data/", "/m/shaft.mcx", "/data/shaft.csv"},
        {"", "", "\\.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geo);
        GetMainSettings()->read_file_path = c.folder;
        std::snprintf(host_state().geo_filename, sizeof host_state().geo_filename, "%s",
                      c.geo.c_str());
        EXPECT_EQ(Ctrl::ProposedExportName(), c.proposed);
    }

    control.SetTree(tree);
    const std::string path = folder.File("asked.csv");
    ui->QueueSaveFile(path);
    control.BuildPopupMenu(7);
    // On the menu of Material, 190 copies the XML, 191 copies the positions and 192 exports the
    // properties to the file chosen in the dialog.
    ASSERT_TRUE(control.OnMenuCommand(192));
    std::ifstream in(path, std::ios::binary);
    std::string first;
    std::getline(in, first);
    // getline drops the LF but keeps the CR, which the binary stream has left in place.
    EXPECT_EQ(first, "Node Name;Property Value\r");
    ui->QueueSaveFile(std::nullopt);  // cancelled: nothing written, no fault
    // A cancelled dialog still gives true: the result tells that the command was known, not that a
    // file was written.
    EXPECT_TRUE(control.OnMenuCommand(192));

    ASSERT_TRUE(control.OnMenuCommand(191));
    EXPECT_EQ(ui->ClipboardText(), "Material\r\nPoint,1.0000,2.0000,3.0000\r\n");
    ASSERT_TRUE(control.OnMenuCommand(190));
    EXPECT_EQ(ui->ClipboardText().rfind("<Root version=\"1.1\">", 0), 0u);
}

// The console drives the control of the tree page, which shows the tree
// the host's notification read from the document: each command answers
// with the tree, a wrong one with why.
TEST_F(TreeCtrl, ConsoleCommandsDriveTheControl)
{
    // The tree is stored first because the control here gets no SetTree from the test; the
    // notification below has to find it in the document.
    tree->SaveToFile();
    // This is a reference to the console's text, so after each command it shows the new output
    // without being read again.
    const std::string& out = catia_tree_console_state().output;
    // Without the page (show_opmng_page off) there is no control to drive.
    EXPECT_FALSE(RunCatiaTreeCommand("show"));
    EXPECT_NE(out.find("readv5.show_opmng_page is off"), std::string::npos) << out;
    cat_AddCatiaTreePage();
    ASSERT_TRUE(RunCatiaTreeCommand("show"));
    EXPECT_EQ(out, "(no CATIA tree)\n");
    m_notify(6);
    ASSERT_TRUE(RunCatiaTreeCommand("select 1"));
    EXPECT_NE(out.find("mode: select\n"), std::string::npos) << out;
    // The star marks a selected item. Pad has it because selecting Body, item 1, takes its
    // descendants along.
    EXPECT_NE(out.find("* 2       Pad (image 4; 1 entities: 1 shown, 0 hidden, 0 blanked)\n"),
              std::string::npos)
        << out;
    ASSERT_TRUE(RunCatiaTreeCommand("mode show-only"));
    // Only Body and Pad are selected, so show-only mode hides the point of item 10.
    EXPECT_NE(out.find("10       Point (image 4; 1 entities: 0 shown, 1 hidden, 0 blanked)"),
              std::string::npos)
        << out;
    ASSERT_TRUE(RunCatiaTreeCommand("menu 7"));
    EXPECT_NE(out.find("190 Copy node as XML\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Display >\n  195 [x] Show properties\n"), std::string::npos) << out;
    // Id 193 hides the node of the menu just built, here Material, so its name is gone from the
    // printed tree.
    ASSERT_TRUE(RunCatiaTreeCommand("command 193"));
    EXPECT_EQ(out.find("Material"), std::string::npos) << out;
    // Item 99 does not exist, item 4 is Info, which is no node and cannot be hidden, and 7 is no
    // command id. A refused command also prints the list of commands.
    for (const char* wrong : {"select 99", "hide 4", "frobnicate", "mode sideways", "menu 99",
                              "command 7"}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(RunCatiaTreeCommand(wrong));
        EXPECT_NE(out.find("commands: show"), std::string::npos) << out;
    }
}

}  // namespace
