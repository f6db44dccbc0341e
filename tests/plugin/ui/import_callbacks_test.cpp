/*
 * Runs the questions an import can ask through their callback functions, with dialogs answered by
 * scripts queued beforehand. Each cat_ function shows a dialog, takes the next script and writes
 * the answer back through its reference arguments or into the read settings. The V4 test goes
 * through the table of function pointers from cat_V4ReadCallbacks, where a null entry means the
 * question is not asked. Scripts must be queued in the order the questions come.
 */
#include "plugin/ui/import_callbacks.h"

#include <gtest/gtest.h>

#include "plugin/shell/mc_axis_planes.h"
#include "plugin/shell/read_drivers.h"
#include "plugin/shell/user_abort.h"
#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using rivu::ui::DialogScript;
using rivu::ui::RecordKind;

using ImportCallbacks = PluginTest;

// Every question of an import, answered in turn by the script.
TEST_F(ImportCallbacks, AnImportsQuestionsInTurn)
{
    // The queue order has to match the calls below; the dialog name in each script says which
    // question it belongs to.
    ui->QueueDialog(DialogScript{"CDlgSelectImportLevel", {}}.Click(rivu::ui::IDOK));
    ui->QueueDialog(DialogScript{"CDlgSelectParts", {}}.Click(100));
    ui->QueueDialog(DialogScript{"CDlgScalingSelection", {}}.Click(1071).Click(rivu::ui::IDOK));
    ui->QueueDialog(DialogScript{"DlgSolidDegradedMode", {}}.Click(200).Click(100));
    ui->QueueDialog(DialogScript{"CDlgShowComment", {}}.Click(102));

    int level = 4;
    std::string name = "p";
    cat_AskImportLevel(level, name);
    std::vector<std::string> parts = {"a"};
    // Starts as true so that the false expected later proves the callback wrote it; scale is set
    // up the same way.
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
    // No script may be left over, which would mean a question was never shown.
    EXPECT_EQ(ui->PendingAnswers(), 0u);
    const auto dialogs = ui->RecordsOf(RecordKind::Dialog);
    ASSERT_EQ(dialogs.size(), 5u);
    for (const rivu::ui::Record& record : dialogs) EXPECT_TRUE(record.answered) << record.text;
}

TEST_F(ImportCallbacks, UnansweredLevelQuestionEndsTheImport)
{
    int level = 1;
    std::string name;
    // With no script queued the dialog comes back unanswered, and that counts as giving up: the
    // callback throws instead of going on with level 1.
    EXPECT_THROW(cat_AskImportLevel(level, name), UserAbortException);
    EXPECT_FALSE(ui->RecordsOf(RecordKind::Dialog)[0].answered);
}

// The read driver hands the V4 service the same questions in its own form.
TEST_F(ImportCallbacks, V4ReadQuestionsThroughTheDriversRecord)
{
    // Passing true asks for the batch form, where nobody is there to answer, so the entries are
    // null.
    const Cat4ReadCallbacks batch = cat_V4ReadCallbacks(true);
    EXPECT_EQ(batch.SelectModels, nullptr);
    EXPECT_EQ(batch.AskScaling, nullptr);
    EXPECT_EQ(batch.ShowComment, nullptr);
    EXPECT_EQ(batch.AskAxes, nullptr);
    // Automatic scaling settles the question beforehand, so only AskScaling drops out. It is set
    // back to 0 because the table fetched next must contain the entry.
    GetMainSettings()->auto_scale_to_inches = 1;
    EXPECT_EQ(cat_V4ReadCallbacks(false).AskScaling, nullptr);
    GetMainSettings()->auto_scale_to_inches = 0;

    const Cat4ReadCallbacks read = cat_V4ReadCallbacks(false);
    ASSERT_NE(read.SelectModels, nullptr);
    ASSERT_NE(read.AskScaling, nullptr);
    ASSERT_NE(read.ShowComment, nullptr);
    ASSERT_NE(read.AskAxes, nullptr);

    // Model selection: unticking one drops it; cancelling reports it.
    ui->QueueDialog(DialogScript{"CDlgSelectParts", {}}.CheckItem(1048, 0, false).Click(100));
    std::vector<std::string> models = {"m1", "m2"};
    bool cancelled = true;
    read.SelectModels(models, &cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(models, (std::vector<std::string>{"m2"}));
    ui->QueueDialog(DialogScript{"CDlgSelectParts", {}}.Click(103));
    read.SelectModels(models, &cancelled);
    EXPECT_TRUE(cancelled);

    // Scaling is asked for the first model only; the later ones reuse it.
    ui->QueueDialog(DialogScript{"CDlgScalingSelection", {}}.Click(1070).Click(rivu::ui::IDOK));
    bool scale = false;
    read.AskScaling(&scale, true, 0);
    EXPECT_TRUE(scale);
    // Cleared so that the true below can only come from the kept answer. The last argument is the
    // model's index: 0 asks, 1 reuses.
    scale = false;
    read.AskScaling(&scale, true, 1);
    EXPECT_TRUE(scale);
    // Two model selections and one scaling question; a second scaling dialog would make it four.
    EXPECT_EQ(ui->RecordsOf(RecordKind::Dialog).size(), 3u);

    // Axis systems: the axis dialog over the stored ones.
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    mc_AxisAdd("V4 axis", o, x, y, z, 1, 1, false);
    ui->QueueDialog(DialogScript{"CDlgAxisSelect", {}}.Type(1010, "33").Click(rivu::ui::IDOK));
    int level = 5;
    std::uint8_t colour = 3;
    double size = 1;
    read.AskAxes(&level, &colour, &size);
    EXPECT_EQ(level, 33);
    EXPECT_EQ(ui->PendingAnswers(), 0u);
    // The axis added above lives in shared state that outlasts this test, so it is cleared for the
    // tests that follow.
    axis_plane_state().reset();
}

}  // namespace
