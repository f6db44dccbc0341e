#include "plugin/ui/browse_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

namespace fs = std::filesystem;
using rivu::ui::DialogScript;
using Item = CDirTreeCtrl::Item;

class BrowseDirectory : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        UseMessages(MessageFileWriter()
                        .Section("cat_rw5")
                        .Message(12000, "Choose a folder")
                        .Message(12001, "New folder...;Create a folder under the selected folder")
                        .Message(12100, "New folder")
                        .Message(12101, "Name of the new folder:")
                        .Message(12110, "OK")
                        .Message(12111, "Cancel"));
        desk = folder.Path() + "/desk";
        for (const char* sub : {"desk/beta", "desk/Alpha/inner", "desk/alpha2", "desk/Gamma"}) {
            fs::create_directories(folder.Path() + "/" + sub);
        }
        folder.Write("desk/file.txt", std::string("not a folder"));
    }

    CDirTreeCtrl Tree() const { return CDirTreeCtrl({"/"}, desk); }

    static std::vector<std::string> Texts(const CDirTreeCtrl& tree, Item item)
    {
        std::vector<std::string> texts;
        for (Item child : tree.Children(item)) texts.push_back(tree.Text(child));
        return texts;
    }

    static Item Child(const CDirTreeCtrl& tree, Item item, const std::string& text)
    {
        for (Item child : tree.Children(item)) {
            if (tree.Text(child) == text) return child;
        }
        return CDirTreeCtrl::kNoItem;
    }

    std::string desk;
};

TEST_F(BrowseDirectory, RootsAreDrivesAndTheDesktopEachShownAsExpandable)
{
    CDirTreeCtrl tree = Tree();
    tree.BuildRoots();
    const std::vector<Item> shown = tree.VisibleItems();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(tree.Text(shown[0]), "Drives");
    EXPECT_EQ(tree.Text(shown[1]), "desk");
    for (Item root : shown) {
        ASSERT_EQ(tree.Children(root).size(), 1u);
        EXPECT_TRUE(tree.IsPlaceholder(tree.Children(root)[0]));
    }
    EXPECT_EQ(tree.PathOf(tree.DrivesRoot()), "");
    EXPECT_EQ(tree.PathOf(tree.DesktopRoot()), desk + "/");
    EXPECT_EQ(tree.ImageCount(), 3u);  // blank, desktop, drives
}

// Only folders are listed, in name order without regard to case; a folder
// without sub-folders has no children and its path no final separator.
TEST_F(BrowseDirectory, ExpandListsSubFoldersSortedAndPathsFollowChildren)
{
    CDirTreeCtrl tree = Tree();
    tree.BuildRoots();
    tree.Expand(tree.DesktopRoot());
    EXPECT_EQ(Texts(tree, tree.DesktopRoot()),
              (std::vector<std::string>{"Alpha", "alpha2", "beta", "Gamma"}));
    const Item beta = Child(tree, tree.DesktopRoot(), "beta");
    EXPECT_EQ(tree.PathOf(beta), desk + "/beta/");  // not opened: a placeholder
    tree.Expand(beta);
    EXPECT_TRUE(tree.Children(beta).empty());
    EXPECT_EQ(tree.PathOf(beta), desk + "/beta");

    // Collapsing and expanding lists the folder again, with a new folder.
    fs::create_directories(desk + "/Beta2");
    tree.Collapse(tree.DesktopRoot());
    EXPECT_EQ(tree.VisibleItems().size(), 2u);
    tree.Expand(tree.DesktopRoot());
    EXPECT_EQ(Texts(tree, tree.DesktopRoot()),
              (std::vector<std::string>{"Alpha", "alpha2", "beta", "Beta2", "Gamma"}));

    // An unreadable folder lists nothing.
    CDirTreeCtrl missing({"/"}, folder.Path() + "/gone");
    missing.BuildRoots();
    missing.Expand(missing.DesktopRoot());
    EXPECT_TRUE(missing.Children(missing.DesktopRoot()).empty());
}

TEST_F(BrowseDirectory, SelectPathFindsEachPartIgnoringCaseAndStopsAtTheFirstMissing)
{
    struct Case {
        std::string path;
        bool found;
        std::string selected_path;
    };
    const std::vector<Case> cases = {
        {desk + "/Alpha/inner", true, desk + "/Alpha/inner"},
        {desk + "/ALPHA/INNER/", true, desk + "/Alpha/inner"},
        {desk + "/alpha", true, desk + "/Alpha/"},  // opened: it holds "inner"
        {desk + "//beta", true, desk + "/beta"},
        {desk + "/nowhere/beta", false, ""},
        {"relative/path", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CDirTreeCtrl tree = Tree();
        tree.BuildRoots();
        EXPECT_EQ(tree.SelectPath(c.path), c.found);
        EXPECT_EQ(tree.PathOf(tree.Selected()), c.selected_path);
        EXPECT_EQ(tree.Selected() != CDirTreeCtrl::kNoItem, c.found);
    }
}

// Two folders whose names differ only in case: the exact one is taken.
TEST_F(BrowseDirectory, SelectPathPrefersTheExactName)
{
    fs::create_directories(desk + "/alpha");
    CDirTreeCtrl tree = Tree();
    tree.BuildRoots();
    ASSERT_TRUE(tree.SelectPath(desk + "/alpha"));
    EXPECT_EQ(tree.Text(tree.Selected()), "alpha");
    ASSERT_TRUE(tree.SelectPath(desk + "/Alpha"));
    EXPECT_EQ(tree.Text(tree.Selected()), "Alpha");
}

// Each folder owns two images, released when its parent is collapsed; the
// images of the items that stay are renumbered and stay distinct.
TEST_F(BrowseDirectory, CollapseReleasesImagesAndRenumbersTheRest)
{
    CDirTreeCtrl tree = Tree();
    tree.BuildRoots();
    ASSERT_TRUE(tree.SelectPath(desk + "/Alpha/inner"));
    tree.Expand(tree.DesktopRoot());
    const std::size_t before = tree.ImageCount();
    const Item drive = tree.Children(tree.DrivesRoot()).front();
    tree.Collapse(drive);  // everything under "/" goes
    EXPECT_LT(tree.ImageCount(), before);
    EXPECT_EQ(tree.Selected(), drive);  // the selection moves up to the collapsed item
    std::set<int> used;
    for (Item item : tree.VisibleItems()) {
        if (item == tree.DrivesRoot() || item == tree.DesktopRoot()) continue;
        for (int image : {tree.Image(item), tree.SelectedImage(item)}) {
            EXPECT_GE(image, 3);
            EXPECT_LT(static_cast<std::size_t>(image), tree.ImageCount());
            EXPECT_TRUE(used.insert(image).second) << tree.Text(item);
        }
    }
    EXPECT_EQ(used.size(), tree.ImageCount() - 3);
}

// The user opens the desktop, picks a folder and accepts: its path comes
// back; the caption comes from the message file unless a title is given.
TEST_F(BrowseDirectory, DialogReturnsThePickedFolder)
{
    for (const std::string title : {"", "Source folder"}) {
        SCOPED_TRACE(title);
        ui->QueueDialog(DialogScript{"CBrowseDirectory", {}}
                            // Drives, "/", the desktop: open the desktop, pick "beta"
                            .DoubleClickItem(CBrowseDirectory::kTree, 2)
                            .CheckItem(CBrowseDirectory::kTree, 5, true)
                            .Click(rivu::ui::IDOK));
        CBrowseDirectory browser(title, Tree());
        browser.SetPath("no such folder");
        ASSERT_EQ(browser.DoModal(), rivu::ui::IDOK);
        EXPECT_EQ(browser.Path(), desk + "/beta/");
        const rivu::ui::Record shown = ui->RecordsOf(rivu::ui::RecordKind::Dialog).back();
        EXPECT_EQ(shown.caption, title.empty() ? "Choose a folder" : title);
        // The start folder did not exist: the field shows it as given.
        EXPECT_EQ(ControlOf(shown, CBrowseDirectory::kPath).text, "no such folder");
        EXPECT_EQ(ControlOf(shown, CBrowseDirectory::kCreateDir).text, "New folder...");
        EXPECT_EQ(browser.TooltipText(CBrowseDirectory::kCreateDir),
                  "Create a folder under the selected folder");
    }
    // Cancel gives nothing.
    ui->QueueDialog(DialogScript{"CBrowseDirectory", {}}.Click(rivu::ui::IDCANCEL));
    EXPECT_FALSE(cat_BrowseForFolder("", desk).has_value());
}

// A start folder that exists is selected and shown with its path.
TEST_F(BrowseDirectory, DialogStartsOnTheStartFolder)
{
    ui->QueueDialog(DialogScript{"CBrowseDirectory", {}}.Click(rivu::ui::IDOK));
    CBrowseDirectory browser("", Tree());
    browser.SetPath(desk + "/gamma");
    ASSERT_EQ(browser.DoModal(), rivu::ui::IDOK);
    EXPECT_EQ(browser.Path(), desk + "/Gamma");
    const Item selected = browser.Tree().Selected();
    EXPECT_EQ(browser.Tree().Text(selected), "Gamma");
    EXPECT_GE(browser.RowOf(selected), 0);
}

// "Create Dir" makes the folder under the selected one and shows it; a
// folder without sub-folders (its path without a final separator) gets the
// new folder inside it, not beside it.
TEST_F(BrowseDirectory, CreateDirMakesTheFolderInsideTheSelection)
{
    ui->QueueDialog(DialogScript{"CBrowseDirectory", {}}
                        .Click(CBrowseDirectory::kCreateDir)
                        .Click(rivu::ui::IDOK));
    ui->QueueDialog(DialogScript{"CCreateFolder", {}}
                        .Type(CCreateFolder::kName, "made")
                        .Click(rivu::ui::IDOK));
    CBrowseDirectory browser("", Tree());
    browser.SetPath(desk + "/beta");
    ASSERT_EQ(browser.DoModal(), rivu::ui::IDOK);
    EXPECT_TRUE(fs::is_directory(desk + "/beta/made"));
    EXPECT_FALSE(fs::exists(desk + "/betamade"));
    const Item beta = browser.Tree().Selected();
    EXPECT_EQ(Texts(browser.Tree(), beta), std::vector<std::string>{"made"});
    EXPECT_GE(browser.RowOf(browser.Tree().Children(beta).front()), 0);
    const auto dialogs = ui->RecordsOf(rivu::ui::RecordKind::Dialog);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].caption, "New folder");
    EXPECT_EQ(ControlOf(dialogs[0], CCreateFolder::kFolder).text, desk + "/beta");
    EXPECT_EQ(ControlOf(dialogs[0], CCreateFolder::kLabel).text, "Name of the new folder:");
}

TEST_F(BrowseDirectory, CreateDirFailuresSayImpossibleAndLeaveTheTree)
{
    struct Case {
        std::string name;
        std::string start;
    };
    const std::vector<Case> cases = {
        {"beta", desk},            // exists already
        {"a/b", desk},             // not one folder name
        {"..", desk},
        {"", desk},
        {"new", folder.Path() + "/nowhere"},  // nothing selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " in " + c.start);
        ui->ClearRecords();
        ui->QueueDialog(DialogScript{"CBrowseDirectory", {}}
                            .Click(CBrowseDirectory::kCreateDir)
                            .Click(rivu::ui::IDCANCEL));
        ui->QueueDialog(DialogScript{"CCreateFolder", {}}
                            .Type(CCreateFolder::kName, c.name)
                            .Click(rivu::ui::IDOK));
        ui->QueueMessageBoxAnswer(rivu::ui::IDOK);
        CBrowseDirectory browser("", Tree());
        browser.SetPath(c.start);
        browser.DoModal();
        const auto boxes = ui->RecordsOf(rivu::ui::RecordKind::MessageBox);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Create folder");
        EXPECT_EQ(boxes[0].text.rfind("impossible to create ", 0), 0u) << boxes[0].text;
    }
    EXPECT_FALSE(fs::exists(folder.Path() + "/new"));
    EXPECT_FALSE(fs::exists(desk + "/a"));
}

// The name field holds at most 200 characters (not bytes); Cancel creates
// nothing.
TEST_F(BrowseDirectory, NameFieldKeepsTwoHundredCharacters)
{
    std::string long_name;
    for (int i = 0; i < 150; ++i) long_name += "\xC3\xA9";  // e acute, two bytes
    long_name += std::string(100, 'x');
    ui->QueueDialog(DialogScript{"CCreateFolder", {}}
                        .Type(CCreateFolder::kName, long_name)
                        .Click(rivu::ui::IDOK));
    CCreateFolder ask(desk);
    ASSERT_EQ(ask.DoModal(), rivu::ui::IDOK);
    EXPECT_EQ(ask.Name().size(), 150u * 2 + 50);

    ui->QueueDialog(DialogScript{"CCreateFolder", {}}
                        .Type(CCreateFolder::kName, "x")
                        .Click(rivu::ui::IDCANCEL));
    CCreateFolder cancelled(desk);
    EXPECT_EQ(cancelled.DoModal(), rivu::ui::IDCANCEL);
    EXPECT_TRUE(cancelled.Name().empty());
}

}  // namespace
