/*
 * Shows the progress of a file operation in a window fed by small records, each naming a bar and
 * what to change on it. Start chooses between two ways: if the service's progress calls return at
 * once, records are applied and drawn in the caller's thread; otherwise a window thread takes them
 * from a queue in a shared channel. Stop closes the window in either case and makes the interface
 * ready for another Start. Records posted without a channel are dropped.
 */
#include "plugin/ui/file_progress.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "plugin/shell/mc_messages.h"

namespace {

constexpr const char* kSection = "cat_rw5";
constexpr std::chrono::milliseconds kDefaultWaitLimit{5000};

struct FileProgressState {
    // Not owned: the interface constructed last, cleared by its destructor. An earlier interface
    // that is still alive does not become current again.
    CDlgFileProgressIntf* current = nullptr;
    std::chrono::milliseconds wait_limit = kDefaultWaitLimit;

    void reset()
    {
        current = nullptr;
        wait_limit = kDefaultWaitLimit;
    }
};

FileProgressState& State()
{
    static FileProgressState state;
    return state;
}

}  // namespace

// What the two threads share. The window thread holds it too, so it stays
// valid should the thread outlive the interface that started it.
struct ProgressChannel {
    // With a window thread running, guards the queue, the three flags and the window id.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<ProgressRecord> queue;
    bool close = false;
    bool up = false;
    bool ended = false;
    rivu::ui::WindowId window = rivu::ui::kNoWindow;
    // Set when the service's progress calls return at once: the window is
    // then kept in the caller's thread and no window thread runs.
    std::shared_ptr<rivu::ui::Service> service;
    // Being non-null is what tells Post and Stop that no window thread runs.
    std::unique_ptr<CDlgFileProgress> dialog;
};

namespace {

// The arguments are taken by value so that the thread owns all it uses. The dialog is local to the
// thread and needs no lock.
void RunWindow(std::shared_ptr<ProgressChannel> channel, std::shared_ptr<rivu::ui::Service> service,
               bool two_bars, std::string caption)
{
    CDlgFileProgress dialog(two_bars, std::move(caption));
    const rivu::ui::WindowId window = service->ProgressOpen(dialog.View());
    {
        std::lock_guard lock(channel->mutex);
        channel->window = window;
        channel->up = true;
    }
    channel->changed.notify_all();
    for (;;) {
        std::deque<ProgressRecord> records;
        bool close = false;
        {
            std::unique_lock lock(channel->mutex);
            // The condition is tested before sleeping, so a record or a close that arrived while
            // the thread was drawing is not missed.
            channel->changed.wait(lock, [&] { return !channel->queue.empty() || channel->close; });
            // Taking the whole queue at once lets the drawing run without the lock, so Post does
            // not wait for it. The close flag is read under the same lock, so records queued
            // before the close are in this batch.
            records.swap(channel->queue);
            close = channel->close;
        }
        // Reports posted before the close are shown before the window goes.
        for (const ProgressRecord& record : records) {
            dialog.Apply(record);
            service->ProgressUpdate(window, dialog.View());
        }
        if (close) break;
    }
    service->ProgressClose(window);
    {
        std::lock_guard lock(channel->mutex);
        // Set only after ProgressClose returns, so when Stop sees it the close call is done.
        channel->ended = true;
    }
    channel->changed.notify_all();
}

}  // namespace

CDlgFileProgress::CDlgFileProgress(bool two_bars, std::string caption) : two_bars_(two_bars)
{
    view_.caption = std::move(caption);
    view_.upper.visible = two_bars_;
    upper_.ShowIn(view_.upper);
    lower_.ShowIn(view_.lower);
}

// Bar 1 is the upper one, any other number the lower. The kinds are 0 text, 1 range and 2
// position, so {2, 1, {}, 40} sets the upper bar's position to 40; other kinds change nothing.
void CDlgFileProgress::Apply(const ProgressRecord& record)
{
    ProgressBar16& bar = record.bar == 1 ? upper_ : lower_;
    rivu::ui::ProgressBarView& shown = record.bar == 1 ? view_.upper : view_.lower;
    switch (record.what) {
        case 0:
            shown.text = record.text;
            return;
        case 1:
            bar.SetRange(record.value);
            break;
        case 2:
            bar.SetPos(record.value);
            break;
        default:
            return;
    }
    bar.ShowIn(shown);
}

CDlgFileProgressIntf::CDlgFileProgressIntf() { State().current = this; }

CDlgFileProgressIntf::~CDlgFileProgressIntf()
{
    // Has to come first: destroying a std::thread that is neither joined nor detached ends the
    // program.
    Stop();
    if (State().current == this) State().current = nullptr;
}

void CDlgFileProgressIntf::Start(int single_bar)
{
    // A second Start before Stop does nothing, even with a different single_bar.
    if (channel_) return;
    channel_ = std::make_shared<ProgressChannel>();
    std::shared_ptr<rivu::ui::Service> service = rivu::ui::CurrentService();
    if (service->ProgressReturnsAtOnce()) {
        // A thread would only hand the records over; the window is drawn
        // here, in the order they come, as the window thread would.
        channel_->dialog =
            std::make_unique<CDlgFileProgress>(single_bar == 0, mc_GetMsg(kSection, 2050));
        channel_->window = service->ProgressOpen(channel_->dialog->View());
        channel_->service = std::move(service);
        channel_->up = true;
        return;
    }
    thread_ = std::thread(RunWindow, channel_, std::move(service), single_bar == 0,
                          mc_GetMsg(kSection, 2050));
    std::unique_lock lock(channel_->mutex);
    // Normally Window() has its id once Start returns. If the limit runs out first, Start returns
    // all the same and records collect in the queue until the thread reads them.
    channel_->changed.wait_for(lock, State().wait_limit, [&] { return channel_->up; });
}

void CDlgFileProgressIntf::Stop()
{
    if (!channel_) return;
    if (channel_->dialog) {
        channel_->service->ProgressClose(channel_->window);
        channel_.reset();
        return;
    }
    bool ended = false;
    {
        std::unique_lock lock(channel_->mutex);
        // Set under the lock, so the window thread cannot check its condition and fall asleep
        // between this change and the notification.
        channel_->close = true;
        channel_->changed.notify_all();
        ended =
            channel_->changed.wait_for(lock, State().wait_limit, [&] { return channel_->ended; });
    }
    // A window thread that does not end in time is let go; it holds its
    // own share of the channel and the service.
    if (ended) {
        // The thread has already set its last flag, so this wait is short.
        thread_.join();
    } else {
        thread_.detach();
    }
    channel_.reset();
}

rivu::ui::WindowId CDlgFileProgressIntf::Window() const
{
    if (!channel_) return rivu::ui::kNoWindow;
    // Needed because the window thread writes the id, possibly after Start has given up waiting.
    std::lock_guard lock(channel_->mutex);
    return channel_->window;
}

void CDlgFileProgressIntf::Post(ProgressRecord record)
{
    if (!channel_) return;
    if (channel_->dialog) {
        channel_->dialog->Apply(record);
        channel_->service->ProgressUpdate(channel_->window, channel_->dialog->View());
        return;
    }
    {
        std::lock_guard lock(channel_->mutex);
        channel_->queue.push_back(std::move(record));
    }
    channel_->changed.notify_all();
}

void CDlgFileProgressIntf::SetUpperText(const std::string& text)
{
    // Saves the message lookup when there is no window; Post would drop the record anyway.
    if (!channel_) return;
    Post({0, 1, mc_GetMsg(kSection, 2051) + text, 0});
}

void CDlgFileProgressIntf::SetUpperRange(int range) { Post({1, 1, {}, range}); }

void CDlgFileProgressIntf::SetUpperPos(int pos) { Post({2, 1, {}, pos}); }

void CDlgFileProgressIntf::SetLowerText(const std::string& text)
{
    if (!channel_) return;
    Post({0, 0,
          text == "Initialization" ? mc_GetMsg(kSection, 2053) : mc_GetMsg(kSection, 2052) + text,
          0});
}

void CDlgFileProgressIntf::SetLowerRange(int range) { Post({1, 0, {}, range}); }

void CDlgFileProgressIntf::SetLowerPos(int pos) { Post({2, 0, {}, pos}); }

rivu::ui::WindowId GetFileProgressWnd()
{
    const CDlgFileProgressIntf* current = State().current;
    return current != nullptr ? current->Window() : rivu::ui::kNoWindow;
}

// The limit holds separately for the wait in Start and the one in Stop, so at the default each can
// block the caller for up to 5 seconds.
void SetProgressWaitLimit(std::chrono::milliseconds limit) { State().wait_limit = limit; }

std::chrono::milliseconds ProgressWaitLimit() { return State().wait_limit; }

void ResetFileProgress() { State().reset(); }
