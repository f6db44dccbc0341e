/*
 * Checks the UI service that stands in for a user: answers are queued beforehand, then handed out
 * in order as questions of the same kind arrive. A question with nothing queued gets a default and
 * is recorded as not answered. Dialog scripts can be bound to a dialog name and wait until that
 * dialog runs. The records keep the calls in order, and PendingAnswers shows what was queued but
 * not used.
 */
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

using namespace rivu::ui;

TEST(ScriptedService, AnswersInOrderAndRecordsEverything)
{
    ScriptedService ui;
    ui.QueueMessageBoxAnswer(IDNO);
    ui.QueueOpenFile("/data/a.CATPart");
    // A queued nullopt is an answer in its own right, a user who cancels, and it uses up a place
    // in the queue.
    ui.QueueOpenFile(std::nullopt);
    ui.QueueFolder("/out");
    ui.QueueColour(3);
    ui.QueueLevel(12);
    ui.SetKeyHeld(0x11, true);

    EXPECT_EQ(ui.MessageBox({"Caption", "Text", MB_YESNO | MB_ICONWARNING, 5}), IDNO);
    // The message box queue is empty now, so the default follows the buttons: Yes for MB_YESNO, OK
    // for MB_OK. The file answers still queued are left alone.
    EXPECT_EQ(ui.MessageBox({"Caption", "Unqueued", MB_YESNO, 0}), IDYES);
    EXPECT_EQ(ui.MessageBox({"Caption", "Unqueued", MB_OK, 0}), IDOK);
    EXPECT_EQ(ui.OpenFile({"Open", {}, "/data", "", "", 0}), "/data/a.CATPart");
    EXPECT_EQ(ui.OpenFile({}), std::nullopt);
    EXPECT_EQ(ui.SaveFile({}), std::nullopt);  // unqueued: cancelled
    EXPECT_EQ(ui.BrowseFolder({}), "/out");
    EXPECT_EQ(ui.ChooseColour(9, 0), 3);
    EXPECT_EQ(ui.ChooseLevel(1, 0), 12);
    EXPECT_TRUE(ui.KeyHeld(0x11));
    EXPECT_FALSE(ui.KeyHeld(0x10));
    ui.Beep(0x40);
    ui.SetClipboardText("copied");
    EXPECT_EQ(ui.ClipboardText(), "copied");

    const std::vector<Record> records = ui.Records();
    // Three message boxes, three file questions, folder, colour, level and beep make ten. Key
    // queries and clipboard calls leave no record.
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records[0].text, "Text");
    EXPECT_EQ(records[0].owner, 5u);
    EXPECT_TRUE(records[0].answered);
    EXPECT_FALSE(records[1].answered);
    EXPECT_EQ(records[3].kind, RecordKind::OpenFile);
    // For a file question the record's text is the path given back, not the "Open" title.
    EXPECT_EQ(records[3].text, "/data/a.CATPart");
    EXPECT_EQ(records[5].kind, RecordKind::SaveFile);
    EXPECT_FALSE(records[5].answered);
    EXPECT_EQ(records[9].kind, RecordKind::Beep);
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    ui.ClearRecords();
    EXPECT_TRUE(ui.Records().empty());
}

// The name is what a script is matched against; the two buttons give scripts something to click.
class Named : public Dialog {
public:
    explicit Named(std::string name) : Dialog(1, std::move(name))
    {
        AddControl(IDOK, ControlKind::Button);
        AddControl(IDCANCEL, ControlKind::Button);
    }
};

TEST(ScriptedService, DialogScriptForAnotherDialogIsKept)
{
    ScriptedService ui;
    ui.QueueDialog(DialogScript{"Expected", {}}.Click(IDOK));
    Named other("Other");
    // The script names another dialog, so this run is cancelled and the script stays queued, as
    // the count of 1 shows.
    EXPECT_EQ(ui.RunDialog(other), IDCANCEL);
    EXPECT_EQ(ui.PendingAnswers(), 1u);
    Named expected("Expected");
    EXPECT_EQ(ui.RunDialog(expected), IDOK);
    Named ended("Any");
    // A script without a name fits whichever dialog runs next. End sets the result directly, so 42
    // needs no button with that id.
    ui.QueueDialog(DialogScript{}.End(42));
    EXPECT_EQ(ui.RunDialog(ended), 42);
    const auto dialogs = ui.RecordsOf(RecordKind::Dialog);
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_FALSE(dialogs[0].answered);
    EXPECT_EQ(dialogs[1].text, "Expected");
}

TEST(ScriptedService, ProgressWindows)
{
    ScriptedService ui;
    ProgressView view;
    view.caption = "Work";
    const WindowId window = ui.ProgressOpen(view);
    EXPECT_NE(window, kNoWindow);
    view.lower.pos = 5;
    ui.ProgressUpdate(window, view);
    EXPECT_FALSE(ui.ProgressCancelRequested(window));
    // The request names no window; the open one picks it up the next time it is polled.
    ui.RequestProgressCancel();
    EXPECT_TRUE(ui.ProgressCancelRequested(window));
    ui.ProgressClose(window);
    const auto records = ui.Records();
    // Opening, updating and closing leave one record each, and polling for cancel leaves none.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].progress.lower.pos, 5);
    EXPECT_EQ(records[2].owner, window);
}

TEST(ScriptedService, OpenDocumentShownUnlessRefused)
{
    ScriptedService ui;
    ui.QueueOpenDocument(false);
    EXPECT_FALSE(ui.OpenDocument("/a/help.html"));
    EXPECT_TRUE(ui.OpenDocument("/a/other.html"));
    const std::vector<Record> opened = ui.RecordsOf(RecordKind::OpenDocument);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].text, "/a/help.html");
    // The bool is recorded as a button id: false becomes IDCANCEL and true IDOK. The second record
    // holds IDOK although nothing was queued for it.
    EXPECT_EQ(opened[0].answer, IDCANCEL);
    EXPECT_FALSE(opened[1].answered);
    EXPECT_EQ(opened[1].answer, IDOK);
}

TEST(UiService, CurrentServiceIsSettable)
{
    const std::shared_ptr<Service> standard = CurrentService();
    ASSERT_NE(standard, nullptr);
    auto scripted = std::make_shared<ScriptedService>();
    SetCurrentService(scripted);
    EXPECT_EQ(CurrentService(), scripted);
    ResetCurrentService();
    EXPECT_NE(CurrentService(), scripted);
    // Two calls in a row must differ, since window ids are told apart by value.
    EXPECT_NE(NewWindowId(), NewWindowId());
}

}  // namespace
