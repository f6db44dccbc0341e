/*
 * Drives the progress window of one import and checks what reaches the UI service behind it. Each
 * test makes a CDlgFileProgressIntf, calls Start, the setters and Stop, then reads the open,
 * update and close records that a ScriptedService has kept. Derived services vary how the window
 * behaves: one returns at once in the caller's thread, the other hangs until it is released. A
 * service has to be made current before Start, and records written by a window thread are complete
 * only after Stop or an explicit wait.
 */
#include "plugin/ui/file_progress.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using rivu::ui::RecordKind;

class FileProgress : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        UseMessages(MessageFileWriter()
                        .Section("cat_rw5")
                        .Message(2050, "Importing")
                        .Message(2051, "File: ")
                        .Message(2052, "Step: ")
                        .Message(2053, "Starting"));
    }

    // Copies the progress records out of the service's full list in the order they were made, so
    // tests can index them without counting records of other kinds.
    std::vector<rivu::ui::Record> Progress() const
    {
        std::vector<rivu::ui::Record> found;
        for (const rivu::ui::Record& record : ui->Records()) {
            if (record.kind == RecordKind::ProgressOpen ||
                record.kind == RecordKind::ProgressUpdate ||
                record.kind == RecordKind::ProgressClose) {
                found.push_back(record);
            }
        }
        return found;
    }
};

// A service whose progress calls return at once; it notes the threads
// that call it.
class AtOnceService : public rivu::ui::ScriptedService {
public:
    // Returning true is what makes the progress code call this service directly from the thread
    // that sets the texts and positions; the callers list lets a test confirm it.
    bool ProgressReturnsAtOnce() const override { return true; }
    rivu::ui::WindowId ProgressOpen(const rivu::ui::ProgressView& view) override
    {
        Note();
        return ScriptedService::ProgressOpen(view);
    }
    void ProgressUpdate(rivu::ui::WindowId window, const rivu::ui::ProgressView& view) override
    {
        Note();
        ScriptedService::ProgressUpdate(window, view);
    }
    void ProgressClose(rivu::ui::WindowId window) override
    {
        Note();
        ScriptedService::ProgressClose(window);
    }
    std::vector<std::thread::id> callers;

private:
    // Takes the lock because a window with a thread of its own would call in from that thread. The
    // public list is read without the lock, so read it only after the progress calls are over.
    void Note()
    {
        std::lock_guard lock(mutex_);
        callers.push_back(std::this_thread::get_id());
    }
    std::mutex mutex_;
};

// The same records reach the window whether it has a thread of its own or
// is drawn in the caller's thread.
class FileProgressEitherWay : public FileProgress,
                              public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        FileProgress::SetUp();
        if (GetParam()) {
            at_once = std::make_shared<AtOnceService>();
            // Both assignments are needed: ui is where Progress() looks for records, while the
            // current service is the one the progress code calls. With only one of them changed,
            // the test would read the records of a service that was not used.
            ui = at_once;
            rivu::ui::SetCurrentService(ui);
        }
    }
    // Stays null in the OwnThread run, which is how the test knows to leave out the check on
    // calling threads.
    std::shared_ptr<AtOnceService> at_once;
};

INSTANTIATE_TEST_SUITE_P(WindowThread, FileProgressEitherWay, ::testing::Values(false, true),
                         [](const auto& param_info) { return param_info.param ? "AtOnce" : "OwnThread"; });

TEST_P(FileProgressEitherWay, RecordsBetweenStartAndStop)
{
    CDlgFileProgressIntf progress;
    // Must leave no trace: a record made here or after Stop would push the count past the nine
    // expected below.
    progress.SetLowerText("ignored before start");
    progress.Start(0);
    EXPECT_TRUE(progress.IsOpen());
    progress.SetUpperText("a.CATProduct");
    progress.SetUpperRange(3);
    progress.SetUpperPos(1);
    // This exact text is swapped for message 2053 and gets no step prefix, so it shows as
    // "Starting", while the next text, "faces", becomes "Step: faces".
    progress.SetLowerText("Initialization");
    progress.SetLowerText("faces");
    // 70000 does not fit in 16 bits, so the bar halves both numbers: range 70000 shows as 35000,
    // and position 70000 shows as 35000 too.
    progress.SetLowerRange(70000);
    progress.SetLowerPos(70000);
    progress.Stop();
    EXPECT_FALSE(progress.IsOpen());
    progress.SetLowerText("ignored after stop");

    const std::vector<rivu::ui::Record> records = Progress();
    // One open, seven updates (one for each setter called between Start and Stop) and one close.
    // Stops the test here if the count is off, since the checks below index up to 8.
    ASSERT_EQ(records.size(), 9u);
    EXPECT_EQ(records[0].kind, RecordKind::ProgressOpen);
    EXPECT_EQ(records[0].caption, "Importing");
    EXPECT_TRUE(records[0].progress.upper.visible);
    EXPECT_EQ(records[1].progress.upper.text, "File: a.CATProduct");
    EXPECT_EQ(records[2].progress.upper.range, 3);
    EXPECT_EQ(records[3].progress.upper.pos, 1);
    EXPECT_EQ(records[4].progress.lower.text, "Starting");
    EXPECT_EQ(records[5].progress.lower.text, "Step: faces");
    EXPECT_EQ(records[6].progress.lower.range, 35000);
    // Setting a range puts the position back to 0; the full position arrives only with the next
    // record.
    EXPECT_EQ(records[6].progress.lower.pos, 0);
    EXPECT_EQ(records[7].progress.lower.pos, 35000);
    EXPECT_EQ(records[8].kind, RecordKind::ProgressClose);
    // Records of one window carry the same window id as owner, from open to close.
    for (const rivu::ui::Record& record : records) EXPECT_EQ(record.owner, records[0].owner);
    if (at_once) {
        ASSERT_EQ(at_once->callers.size(), 9u);
        for (const std::thread::id caller : at_once->callers) {
            EXPECT_EQ(caller, std::this_thread::get_id());
        }
    }
}

// Reads the records from at_once itself, because the fixture's ui still points to the service it
// replaced.
TEST_F(FileProgress, AWindowDrawnAtOnceShowsEachRecordWhenPosted)
{
    auto at_once = std::make_shared<AtOnceService>();
    rivu::ui::SetCurrentService(at_once);
    {
        CDlgFileProgressIntf progress;
        progress.Start(1);
        EXPECT_NE(GetFileProgressWnd(), rivu::ui::kNoWindow);
        progress.SetLowerText("faces");
        // Read while the window is still open, with no Stop to wait for: the update has to be
        // there as soon as the setter returns. Start alone adds no update, hence exactly one.
        const std::vector<rivu::ui::Record> updates =
            at_once->RecordsOf(RecordKind::ProgressUpdate);
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0].progress.lower.text, "Step: faces");
        EXPECT_TRUE(at_once->RecordsOf(RecordKind::ProgressClose).empty());
    }
    // Going away with the window open closes it here too.
    EXPECT_EQ(at_once->RecordsOf(RecordKind::ProgressClose).size(), 1u);
    EXPECT_EQ(GetFileProgressWnd(), rivu::ui::kNoWindow);
}

// The first argument of CDlgFileProgress asks for the upper bar; without it the client area
// shrinks from 120 to 65. Start takes the opposite sense: 0 gives two bars and 1 gives one.
TEST_F(FileProgress, OneBarHidesTheUpperOne)
{
    const CDlgFileProgress two(true, "c");
    const CDlgFileProgress one(false, "c");
    EXPECT_EQ(two.ClientHeight(), 120);
    EXPECT_EQ(one.ClientHeight(), 65);
    EXPECT_FALSE(one.View().upper.visible);

    CDlgFileProgressIntf progress;
    progress.Start(1);
    // Stop comes before the read so that a window running in its own thread has made its records
    // by then.
    progress.Stop();
    EXPECT_FALSE(Progress().front().progress.upper.visible);
}

// The second Start must not open another window, even though it asks for a different number of
// bars, and the second Stop finds nothing left to close.
TEST_F(FileProgress, SecondStartAndSecondStopDoNothing)
{
    CDlgFileProgressIntf progress;
    progress.Start(0);
    progress.Start(1);
    progress.Stop();
    progress.Stop();
    EXPECT_EQ(ui->RecordsOf(RecordKind::ProgressOpen).size(), 1u);
    EXPECT_EQ(ui->RecordsOf(RecordKind::ProgressClose).size(), 1u);
}

TEST_F(FileProgress, WindowIsTheParentOfQuestionsWhileOpen)
{
    EXPECT_EQ(GetFileProgressWnd(), rivu::ui::kNoWindow);
    {
        CDlgFileProgressIntf progress;
        // Constructing the object is not enough: the window id exists only from Start until the
        // window closes.
        EXPECT_EQ(GetFileProgressWnd(), rivu::ui::kNoWindow);
        progress.Start(0);
        const rivu::ui::WindowId window = GetFileProgressWnd();
        EXPECT_NE(window, rivu::ui::kNoWindow);
        EXPECT_EQ(window, ui->RecordsOf(RecordKind::ProgressOpen).at(0).owner);
        // Going away with the window open closes it.
    }
    EXPECT_EQ(GetFileProgressWnd(), rivu::ui::kNoWindow);
    EXPECT_EQ(ui->RecordsOf(RecordKind::ProgressClose).size(), 1u);
}

// A service whose progress window hangs until released.
class StuckService : public rivu::ui::ScriptedService {
public:
    // Blocks the thread that opens the window. The wait gives up the mutex, so Release can take
    // it, and the predicate copes with stray wakeups and with a Release that came before the wait.
    rivu::ui::WindowId ProgressOpen(const rivu::ui::ProgressView& view) override
    {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return released_; });
        return ScriptedService::ProgressOpen(view);
    }

    void ProgressClose(rivu::ui::WindowId window) override
    {
        // Records the close before raising the flag, so whoever returns from WaitClosed finds the
        // record already there.
        ScriptedService::ProgressClose(window);
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

    void Release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    // Has no time limit, so Release must have been called or this never returns.
    void WaitClosed()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool released_ = false;
    bool closed_ = false;
};

TEST_F(FileProgress, WaitsForAStuckWindowOnlyAsLongAsTheLimit)
{
    auto stuck = std::make_shared<StuckService>();
    rivu::ui::SetCurrentService(stuck);
    // Set before Start, because both Start and Stop wait for the window thread up to this limit.
    // The short value keeps the test quick.
    SetProgressWaitLimit(std::chrono::milliseconds(50));
    {
        CDlgFileProgressIntf progress;
        progress.Start(0);  // returns although the window never came up
        EXPECT_EQ(GetFileProgressWnd(), rivu::ui::kNoWindow);
        progress.SetLowerText("queued");
        progress.Stop();  // returns although the window thread is stuck
        EXPECT_FALSE(progress.IsOpen());
    }
    // The let-go thread finishes on its own once the window answers.
    stuck->Release();
    // Needed before reading the records: the progress object is gone by now, but its thread may
    // still be working through what was queued.
    stuck->WaitClosed();
    // The text set while the window hung was kept and delivered once the window opened, so it is
    // neither lost nor doubled.
    EXPECT_EQ(stuck->RecordsOf(RecordKind::ProgressUpdate).size(), 1u);
}

}  // namespace
