/*
 * Tests the dialog that asks for the level and name of an import, partly through
 * cat_AskImportLevel and partly on the dialog itself. A script types into the edits and clicks
 * buttons; OK passes level and name back through the reference arguments, while Cancel throws
 * UserAbortException and leaves them alone. The recorded dialog shows the controls as they were
 * when it opened, so start values and results can be checked separately.
 */
#include "plugin/ui/import_level_dialog.h"

#include <gtest/gtest.h>

#include "plugin/shell/user_abort.h"
#include "plugin/ui/import_callbacks.h"
#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using rivu::ui::DialogScript;
using Level = CDlgSelectImportLevel;

class ImportLevel : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        UseMessages(MessageFileWriter()
                        .Section("cat_rw5")
                        .Message(6000, "Import level")
                        .Message(6001, "Level")
                        .Message(6002, "Name")
                        .Message(6003, "Hint")
                        .Message(6004, "Choose..."));
    }
};

TEST_F(ImportLevel, OkCopiesLevelAndNameBack)
{
    ui->QueueDialog(DialogScript{"CDlgSelectImportLevel", {}}
                        .Type(Level::kLevelEdit, "12")
                        .Type(Level::kNameEdit, "bracket")
                        .Click(rivu::ui::IDOK));
    int level = 5;
    std::string name = "part";
    cat_AskImportLevel(level, name);
    EXPECT_EQ(level, 12);
    EXPECT_EQ(name, "bracket");

    const auto shown = ui->RecordsOf(rivu::ui::RecordKind::Dialog);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Import level");
    EXPECT_EQ(shown[0].type, 205u);
    const auto text_of = [&](int id) { return ControlOf(shown[0], id).text; };
    EXPECT_EQ(text_of(100), "Level");
    EXPECT_EQ(text_of(1074), "Choose...");
    // The record holds the opening state, so the edits still show the values passed in, not the 12
    // and "bracket" typed by the script.
    EXPECT_EQ(text_of(Level::kLevelEdit), "5");
    EXPECT_EQ(text_of(Level::kNameEdit), "part");
}

TEST_F(ImportLevel, InvalidLevelsAreReplacedByThePreviousOne)
{
    // Zero, letters, a negative number, nothing, and a number above the largest 32-bit int. Each
    // is refused in the same way: OK still closes the dialog, but the level falls back to the 7 it
    // started with.
    for (const char* typed : {"0", "abc", "-3", "", "3000000000"}) {
        Level dialog(7, "n");
        ui->QueueDialog(DialogScript{}.Type(Level::kLevelEdit, typed).Click(rivu::ui::IDOK));
        EXPECT_EQ(dialog.DoModal(), rivu::ui::IDOK);
        EXPECT_EQ(dialog.Level(), 7) << typed;
        EXPECT_EQ(dialog.Text(Level::kLevelEdit), "7") << typed;
    }
}

TEST_F(ImportLevel, HostLevelChooser)
{
    // Answers for two clicks on the choose button: the first gives no level, so 3 stays, and the
    // second gives 42, which OK then returns.
    ui->QueueLevel(std::nullopt);
    ui->QueueLevel(42);
    ui->QueueDialog(
        DialogScript{}.Click(Level::kChooseLevel).Click(Level::kChooseLevel).Click(rivu::ui::IDOK));
    int level = 3;
    std::string name;
    cat_AskImportLevel(level, name);
    EXPECT_EQ(level, 42);
    // The chooser is handed the level current at the time, here the initial 3.
    EXPECT_EQ(ui->RecordsOf(rivu::ui::RecordKind::ChooseLevel)[0].type, 3u);
}

TEST_F(ImportLevel, CancelEndsTheImport)
{
    // The typed 99 must not leak out: the exception is thrown before either argument is written.
    ui->QueueDialog(DialogScript{}.Type(Level::kLevelEdit, "99").Click(Level::kCancel));
    int level = 3;
    std::string name = "kept";
    EXPECT_THROW(cat_AskImportLevel(level, name), UserAbortException);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(name, "kept");
}

TEST_F(ImportLevel, QuestionIsShownOverTheProgressWindow)
{
    CDlgFileProgressIntf progress;
    progress.Start(0);
    ui->QueueDialog(DialogScript{}.Click(rivu::ui::IDOK));
    int level = 1;
    std::string name;
    cat_AskImportLevel(level, name);
    progress.Stop();
    const auto shown = ui->RecordsOf(rivu::ui::RecordKind::Dialog);
    ASSERT_EQ(shown.size(), 1u);
    // Checked on its own because the comparison below would also hold if neither record had a
    // window.
    EXPECT_NE(shown[0].owner, rivu::ui::kNoWindow);
    EXPECT_EQ(shown[0].owner, ui->RecordsOf(rivu::ui::RecordKind::ProgressOpen)[0].owner);
}

}  // namespace
