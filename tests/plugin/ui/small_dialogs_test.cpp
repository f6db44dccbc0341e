/*
 * Runs three small dialogs against scripted user input and compares what they show and return with
 * a message file made for the test. Each test queues its script before the dialog runs, because
 * the run takes its clicks and typing from the queue. Results are then read from the dialog object
 * itself or from the records the test interface keeps.
 */
#include "plugin/ui/small_dialogs.h"

#include <gtest/gtest.h>

#include "plugin/ui/import_callbacks.h"
#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using rivu::ui::DialogScript;
using rivu::ui::RecordKind;

class SmallDialogs : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        // A semicolon splits a message into the control's text and its tooltip, so 21102 gives the
        // button "Close" with the tooltip "Closes the comment".
        UseMessages(MessageFileWriter()
                        .Section("cat_rw5")
                        .Message(21000, "Comment")
                        .Message(21102, "Close;Closes the comment")
                        .Message(22100, "View name")
                        .Message(22101, "OK")
                        .Message(22102, "Cancel")
                        .Section("readv4")
                        .Message(12200, "Reading V4"));
    }
};

TEST_F(SmallDialogs, ShowComment)
{
    ui->QueueDialog(DialogScript{"CDlgShowComment", {}}.Click(CDlgShowComment::kOk));
    cat_ShowComment("model comment");
    const rivu::ui::Record shown = FirstDialog();
    EXPECT_EQ(shown.caption, "Comment");
    EXPECT_EQ(shown.answer, rivu::ui::IDOK);
    EXPECT_EQ(ControlOf(shown, CDlgShowComment::kComment).text, "model comment");
    EXPECT_EQ(ControlOf(shown, CDlgShowComment::kOk).text, "Close");
    EXPECT_EQ(ControlOf(shown, CDlgShowComment::kOk).tooltip, "Closes the comment");
}

TEST_F(SmallDialogs, ChangeViewNameTakesTheEditOnlyOnOk)
{
    CDlgChangeViewName dialog;
    dialog.SetName("old");
    ui->QueueDialog(
        DialogScript{}.Type(CDlgChangeViewName::kName, "new").Click(rivu::ui::IDCANCEL));
    EXPECT_EQ(dialog.DoModal(), rivu::ui::IDCANCEL);
    EXPECT_EQ(dialog.Name(), "old");

    // A new object without SetName takes the second script, so "Top" can only come from the typed
    // entry.
    CDlgChangeViewName second;
    ui->QueueDialog(DialogScript{}.Type(CDlgChangeViewName::kName, "Top").Click(rivu::ui::IDOK));
    EXPECT_EQ(second.DoModal(), rivu::ui::IDOK);
    EXPECT_EQ(second.Name(), "Top");
    EXPECT_EQ(second.Caption(), "View name");
    EXPECT_EQ(second.Text(rivu::ui::IDCANCEL), "Cancel");
}

TEST_F(SmallDialogs, V4ProgressBar)
{
    {
        // The bar lives in its own scope because its destruction produces the ProgressClose
        // record, which must exist before the records are read.
        CDlgProgressBar bar;
        bar.SetRange(200);
        bar.SetPos(50);
    }
    const auto records = ui->Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, RecordKind::ProgressOpen);
    EXPECT_EQ(records[0].caption, "Reading V4");
    EXPECT_FALSE(records[0].progress.upper.visible);
    // This record carries the range 200 as well as the position 50, so a later update keeps what
    // an earlier one set.
    EXPECT_EQ(records[2].progress.lower.pos, 50);
    EXPECT_EQ(records[2].progress.lower.range, 200);
    EXPECT_EQ(records[3].kind, RecordKind::ProgressClose);
}

}  // namespace
