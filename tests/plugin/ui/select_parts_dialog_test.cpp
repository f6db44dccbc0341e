/*
 * Tests the dialog that lets the user pick which parts or models to import. The callbacks take the
 * names by reference: OK leaves only the checked ones, and Cancel sets the cancelled flag and
 * keeps them all. A second list holds one byte for each name, with 0 marking a part that cannot be
 * read. The V4 callback has no such list.
 */
#include "plugin/ui/select_parts_dialog.h"

#include <gtest/gtest.h>

#include "plugin/ui/import_callbacks.h"
#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using rivu::ui::DialogScript;
using Parts = CDlgSelectParts;

class SelectParts : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        UseMessages(MessageFileWriter()
                        .Section("cat_rw5")
                        .Message(4001, "V4 parts")
                        .Message(4002, "V5 parts")
                        .Message(4005, "All")
                        .Message(4006, "None")
                        .Message(4010, "Some parts cannot be read.")
                        .Message(4011, "They are not imported."));
    }

    // Gives the list as it looked when the dialog opened, so ticks changed by a script are not in
    // it.
    rivu::ui::Control ShownList() const { return ControlOf(FirstDialog(), Parts::kList); }
};

TEST_F(SelectParts, UnreadablePartsAreDisabledAndUnchecked)
{
    ui->QueueDialog(DialogScript{"CDlgSelectParts", {}}.Click(Parts::kOk));
    std::vector<std::string> names = {"a", "b", "c"};
    bool cancelled = true;
    // The 0 belongs to "b", which is therefore shown but cannot be ticked; OK then returns "a" and
    // "c".
    cat_AskParts(names, cancelled, {1, 0, 1});
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));

    const rivu::ui::Record shown = FirstDialog();
    EXPECT_EQ(shown.caption, "V5 parts");
    const rivu::ui::Control list = ShownList();
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_FALSE(list.items[1].enabled);
    EXPECT_FALSE(list.items[1].checked);
    EXPECT_TRUE(list.items[2].checked);
    // The warning joins messages 4010 and 4011 with a line break, and appears because one part is
    // unreadable.
    EXPECT_EQ(ControlOf(shown, Parts::kWarning).text,
              "Some parts cannot be read.\nThey are not imported.");
}

TEST_F(SelectParts, UserChoosesParts)
{
    // Clears the ticks and sets only row 1, so "b" remains. Row 7 lies past the three entries and
    // must be ignored without disturbing the rest.
    ui->QueueDialog(DialogScript{}
                        .Click(Parts::kUncheckAll)
                        .CheckItem(Parts::kList, 1, true)
                        .CheckItem(Parts::kList, 7, true)  // no such entry
                        .Click(Parts::kOk));
    std::vector<std::string> names = {"a", "b", "c"};
    bool cancelled = true;
    cat_AskPartsV4(names, cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(names, (std::vector<std::string>{"b"}));
    EXPECT_EQ(FirstDialog().caption, "V4 parts");
    // Without bytes every part is readable: no warning.
    EXPECT_EQ(ControlOf(FirstDialog(), Parts::kWarning).text, "");
}

TEST_F(SelectParts, CheckAllAndCancel)
{
    std::vector<std::string> names = {"a", "b"};
    Parts dialog(names, std::vector<std::uint8_t>{1, 1}, 5);
    // Unticking and then ticking everything must end with both names selected, which the unchanged
    // size shows.
    ui->QueueDialog(
        DialogScript{}.Click(Parts::kUncheckAll).Click(Parts::kCheckAll).Click(Parts::kOk));
    EXPECT_EQ(dialog.DoModal(), rivu::ui::IDOK);
    EXPECT_TRUE(dialog.AllReadable());
    EXPECT_EQ(names.size(), 2u);

    ui->QueueDialog(DialogScript{}.Click(Parts::kUncheckAll).Click(Parts::kCancel));
    // Starts as false, the opposite of the tests above, so that true proves Cancel was reported.
    bool cancelled = false;
    cat_AskParts(names, cancelled, {1, 1});
    EXPECT_TRUE(cancelled);
    // Both names survive even though the script unticked them, because Cancel throws the ticks
    // away.
    EXPECT_EQ(names.size(), 2u);
}

}  // namespace
