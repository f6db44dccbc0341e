/*
 * Runs the two dialogs for selection groups from queued scripts: one asks for a name, the other
 * lists the groups of a tree to rename or delete them. Renaming opens the name dialog on top of
 * the list dialog, so two scripts are used up in that order. The results are checked both in the
 * shared tree, which the dialog changes in place, and in the copy read back from the file.
 */
#include "plugin/ui/catia_tree_group_dialogs.h"

#include <gtest/gtest.h>

#include "tests/plugin/shell/shell_test_fixture.h"

namespace {

using rivu::ui::DialogScript;
using Edit = CDlgCatiaTreeGroupEdit;
using NewGroup = CDlgCatiaTreeNewGroup;

class GroupDialogs : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        MakeTree();
    }

    // Part1 with the groups a, b and c, stored.
    void MakeTree()
    {
        tree = std::make_shared<CCat5ConsTree>(CCat5ConsTree::kPart);
        tree->root = std::make_shared<CCat5TreeItem>();
        tree->root->name = "Part1";
        for (const char* name : {"a", "b", "c"}) {
            auto group = std::make_shared<CCat5TreeGroup>();
            group->name = name;
            group->ids = {1};
            tree->groups.push_back(group);
        }
        // The tree is stored as well, because Stored() dereferences what LoadFromFile returns and
        // needs a tree to be there.
        tree->SaveToFile();
    }

    std::vector<std::string> Names(const CCat5ConsTree& of) const
    {
        std::vector<std::string> names;
        for (const auto& group : of.groups) names.push_back(group->name);
        return names;
    }
    std::vector<std::string> Stored() const { return Names(*CCat5ConsTree::LoadFromFile()); }

    std::shared_ptr<CCat5ConsTree> tree;
};

TEST_F(GroupDialogs, NameDialogTakesItsTitleAndTheTypedName)
{
    ui->QueueDialog(DialogScript{}.Type(NewGroup::kName, "front").Click(rivu::ui::IDOK));
    NewGroup ask("", "");
    EXPECT_EQ(ask.DoModal(), rivu::ui::IDOK);
    EXPECT_EQ(ask.Name(), "front");
    const rivu::ui::Record shown = FirstDialog();
    EXPECT_EQ(shown.caption, "New selection group");
    EXPECT_EQ(ControlOf(shown, NewGroup::kLabel).text, "Group name:");

    ui->QueueDialog(DialogScript{}.Type(NewGroup::kName, "x").Click(rivu::ui::IDCANCEL));
    // Typing changes only the field. Name() takes the text over on OK, so after a cancel it still
    // gives the name passed in.
    NewGroup cancelled("old", "Rename");
    EXPECT_EQ(cancelled.DoModal(), rivu::ui::IDCANCEL);
    EXPECT_EQ(cancelled.Name(), "old");
}

// Rename and delete act on the selected position and are stored at once;
// an empty or unchanged name, or no selection, changes nothing.
TEST_F(GroupDialogs, RenameAndDeleteTheSelectedGroup)
{
    struct Case {
        const char* name;
        DialogScript edit;
        std::optional<DialogScript> rename;
        std::vector<std::string> groups;
    };
    // Renaming c to a removes the old a and leaves the renamed group in its own place, so a, b, c
    // becomes b, a. In the delete case items 0 and 2 are both picked, but the later pick replaces
    // the earlier one and only c goes.
    const Case cases[] = {
        {"rename", DialogScript{}.CheckItem(Edit::kList, 1, true).Click(Edit::kRename),
         DialogScript{}.Type(NewGroup::kName, "z").Click(rivu::ui::IDOK),
         {"a", "z", "c"}},
        {"to another group's name", DialogScript{}.CheckItem(Edit::kList, 2, true).Click(Edit::kRename),
         DialogScript{}.Type(NewGroup::kName, "a").Click(rivu::ui::IDOK), {"b", "a"}},
        {"to its own name", DialogScript{}.CheckItem(Edit::kList, 0, true).Click(Edit::kRename),
         DialogScript{}.Click(rivu::ui::IDOK), {"a", "b", "c"}},
        {"to nothing", DialogScript{}.CheckItem(Edit::kList, 0, true).Click(Edit::kRename),
         DialogScript{}.Type(NewGroup::kName, "").Click(rivu::ui::IDOK), {"a", "b", "c"}},
        {"delete", DialogScript{}.CheckItem(Edit::kList, 0, true).CheckItem(Edit::kList, 2, true).Click(Edit::kDelete),
         std::nullopt, {"a", "b"}},
        {"nothing selected", DialogScript{}.Click(Edit::kDelete).Click(Edit::kRename),
         std::nullopt, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh stored tree, or the changes of one would show in the next.
        MakeTree();
        // The script is copied because the cases are const and the closing OK click is added to
        // it.
        DialogScript edit = c.edit;
        ui->QueueDialog(edit.Click(rivu::ui::IDOK));
        // The rename script is queued second since the name dialog opens while the list dialog is
        // running.
        if (c.rename) ui->QueueDialog(*c.rename);
        Edit dialog(tree);
        dialog.DoModal();
        EXPECT_EQ(Names(*tree), c.groups);
        EXPECT_EQ(Stored(), c.groups);
        EXPECT_EQ(dialog.Find(Edit::kList)->items.size(), c.groups.size());
    }
}

}  // namespace
