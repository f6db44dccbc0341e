// The progress window of one import: a window with one or two bars that
// lives in a thread of its own, so it keeps up while the host thread
// imports. The import thread never touches the window: it posts records,
// which the window thread applies in order. A service whose progress calls
// return at once (the console) is drawn in the caller's thread instead.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/ui/ui_service.h"
#include "plugin/ui/progress_bar.h"
#include "plugin/ui/progress_intf.h"

// One report for the window: what 0 text, 1 range, 2 position; bar 1 the
// upper bar, 0 the lower one.
struct ProgressRecord {
    int what = 0;
    int bar = 0;
    std::string text;
    int value = 0;
};

// The window's contents (template 181): static 200 over bar 1024 (upper),
// static 201 over bar 1025 (lower).
class CDlgFileProgress {
public:
    static constexpr int kClientWidth = 520;

    CDlgFileProgress(bool two_bars, std::string caption);

    void Apply(const ProgressRecord& record);
    const rivu::ui::ProgressView& View() const { return view_; }
    bool TwoBars() const { return two_bars_; }
    int ClientHeight() const { return two_bars_ ? 120 : 65; }

private:
    bool two_bars_;
    rivu::ui::ProgressView view_;
    ProgressBar16 upper_;
    ProgressBar16 lower_;
};

struct ProgressChannel;

class CDlgFileProgressIntf : public CProgressIntf {
public:
    CDlgFileProgressIntf();
    // Closes a window still open: its thread cannot outlive the object.
    ~CDlgFileProgressIntf() override;
    CDlgFileProgressIntf(const CDlgFileProgressIntf&) = delete;
    CDlgFileProgressIntf& operator=(const CDlgFileProgressIntf&) = delete;

    void Start(int single_bar) override;
    void Stop() override;
    void SetUpperText(const std::string& text) override;
    void SetUpperRange(int range) override;
    void SetUpperPos(int pos) override;
    void SetLowerText(const std::string& text) override;
    void SetLowerRange(int range) override;
    void SetLowerPos(int pos) override;

    bool IsOpen() const { return channel_ != nullptr; }
    // The window, once its thread has shown it.
    rivu::ui::WindowId Window() const;

private:
    void Post(ProgressRecord record);

    std::shared_ptr<ProgressChannel> channel_;
    std::thread thread_;
};

// The window of the running import's progress, kNoWindow when none is open;
// question dialogs take it as their parent.
rivu::ui::WindowId GetFileProgressWnd();

// How long Start waits for the window to come up and Stop for its thread
// to end; past it the caller goes on.
void SetProgressWaitLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds ProgressWaitLimit();
void ResetFileProgress();
