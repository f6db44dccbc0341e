/*
 * Tests the progress window of a batch run, which has an upper bar for the files and a lower bar
 * for the current file. BeginBatch opens the window, SetFile moves to a file and EndBatch closes
 * it. In between, an import uses the same object through Start and the bar setters, and its
 * overall progress is sent to the lower bar. The user's abort is only a flag, which the caller
 * polls with IsCancelled.
 */
#include "plugin/ui/multi_read_progress.h"

#include <gtest/gtest.h>

#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using rivu::ui::RecordKind;

class MultiReadProgress : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        // A semicolon splits a message into the control's text and its tooltip, so 13100 gives the
        // button "Abort" and the tip after it.
        UseMessages(MessageFileWriter()
                        .Section("cat_rw5")
                        .Message(13000, "Batch")
                        .Message(13020, "Files")
                        .Message(13041, "All files")
                        .Message(13042, "This file")
                        .Message(13100, "Abort;Stops after the current file"));
    }

    // Needs at least one record, since back() on an empty list is undefined; call it only after
    // BeginBatch.
    rivu::ui::Record Last() const { return ui->Records().back(); }
};

TEST_F(MultiReadProgress, FilesOfTheRun)
{
    CDlgMultiReadProgressIntf progress;
    EXPECT_FALSE(progress.IsCancelled());
    progress.BeginBatch(3);
    const auto opened = ui->RecordsOf(RecordKind::ProgressOpen);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].caption, "Batch");
    EXPECT_EQ(Last().progress.upper.text, "Files 0 / 3");
    EXPECT_EQ(Last().progress.upper.range, 3);

    // The reference is good only while the batch is open; after EndBatch, Window() returns null.
    const CDlgMultiReadProgress& window = *progress.Window();
    EXPECT_EQ(window.Text(41), "All files");
    EXPECT_EQ(window.Text(100), "Abort");
    EXPECT_EQ(window.Tooltips().at(100), "Stops after the current file");

    progress.SetFile(2, "b.CATPart");
    EXPECT_EQ(Last().progress.upper.text, "Files 2 / 3");
    EXPECT_EQ(Last().progress.upper.pos, 2);
    EXPECT_EQ(Last().progress.lower.text, "b.CATPart");
    // Moving to another file starts its bar from 0 again.
    EXPECT_EQ(Last().progress.lower.pos, 0);

    progress.BeginBatch(9);  // a window is open: nothing
    EXPECT_EQ(ui->RecordsOf(RecordKind::ProgressOpen).size(), 1u);
    progress.EndBatch();
    EXPECT_EQ(ui->RecordsOf(RecordKind::ProgressClose).size(), 1u);
    EXPECT_EQ(progress.Window(), nullptr);
}

TEST_F(MultiReadProgress, ImportsOverallBarDrivesTheCurrentFileBar)
{
    CDlgMultiReadProgressIntf progress;
    progress.BeginBatch(2);

    progress.Start(1);  // the import uses one bar
    // With one bar, the import's lower bar is its overall progress. The upper setters must
    // therefore add no record at all, which the unchanged count shows.
    const std::size_t before = ui->Records().size();
    progress.SetUpperRange(10);
    progress.SetUpperPos(5);
    progress.SetUpperText("x");
    EXPECT_EQ(ui->Records().size(), before);
    progress.SetLowerRange(10);
    progress.SetLowerPos(4);
    EXPECT_EQ(Last().progress.lower.range, 10);
    EXPECT_EQ(Last().progress.lower.pos, 4);

    progress.Start(0);  // two bars: the upper one is the overall bar
    // Now that the upper bar counts, the lower one is ignored, and the position stays at the 4 set
    // earlier instead of becoming 9.
    progress.SetLowerPos(9);
    EXPECT_EQ(Last().progress.lower.pos, 4);
    progress.SetUpperRange(70000);
    progress.SetUpperPos(70000);
    // The import's upper bar appears in the window's lower one, halved from 70000 to fit 16 bits.
    EXPECT_EQ(Last().progress.lower.range, 35000);
    EXPECT_EQ(Last().progress.lower.pos, 35000);
}

TEST_F(MultiReadProgress, AbortRaisesTheCancelFlag)
{
    CDlgMultiReadProgressIntf progress;
    progress.BeginBatch(2);
    EXPECT_FALSE(progress.IsCancelled());
    ui->RequestProgressCancel();
    EXPECT_TRUE(progress.IsCancelled());
    progress.EndBatch();
    // Ending the batch clears the request, so an abort does not carry over into the next run.
    EXPECT_FALSE(progress.IsCancelled());
}

}  // namespace
