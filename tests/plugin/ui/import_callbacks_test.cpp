#include "plugin/ui/import_callbacks.h"

#include <gtest/gtest.h>

#include "plugin/shell/user_abort.h"
#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using rivu::ui::DialogScript;
using rivu::ui::RecordKind;

using ImportCallbacks = PluginTest;

// Every question of an import, answered in turn by the script.
TEST_F(ImportCallbacks, AnImportsQuestionsInTurn)
{
    ui->QueueDialog(DialogScript{"CDlgSelectImportLevel", {}}.Click(rivu::ui::IDOK));
    ui->QueueDialog(DialogScript{"CDlgSelectParts", {}}.Click(100));
    ui->QueueDialog(DialogScript{"CDlgScalingSelection", {}}.Click(1071).Click(rivu::ui::IDOK));
    ui->QueueDialog(DialogScript{"DlgSolidDegradedMode", {}}.Click(200).Click(100));
    ui->QueueDialog(DialogScript{"CDlgShowComment", {}}.Click(102));

    int level = 4;
    std::string name = "p";
    cat_AskImportLevel(level, name);
    std::vector<std::string> parts = {"a"};
    bool cancelled = true;
    cat_AskParts(parts, cancelled, {1});
    bool scale = true;
    cat_AskScaling(scale);
    cat_AskSolidDegradedMode();
    cat_ShowComment("c");

    EXPECT_EQ(level, 4);
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(scale);
    EXPECT_EQ(GetReadV5Settings()->solid_degraded_mode, SDM_IMPORT_SOLID_FACES);
    EXPECT_EQ(ui->PendingAnswers(), 0u);
    const auto dialogs = ui->RecordsOf(RecordKind::Dialog);
    ASSERT_EQ(dialogs.size(), 5u);
    for (const rivu::ui::Record& record : dialogs) EXPECT_TRUE(record.answered) << record.text;
}

TEST_F(ImportCallbacks, UnansweredLevelQuestionEndsTheImport)
{
    int level = 1;
    std::string name;
    EXPECT_THROW(cat_AskImportLevel(level, name), UserAbortException);
    EXPECT_FALSE(ui->RecordsOf(RecordKind::Dialog)[0].answered);
}

}  // namespace
