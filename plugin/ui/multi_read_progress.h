// The window of a batch conversion: a bar over the files of the run and a
// bar over the current file, with an abort button that raises a cancel
// flag. It lives on the host thread.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/dialog.h"
#include "plugin/ui/dialog_widgets.h"
#include "plugin/ui/progress_bar.h"
#include "plugin/ui/progress_intf.h"

// Template 188: group boxes 41 and 42, static 200 over the file bar 1024,
// static 201 over the current-file bar 1025, abort button 100.
class CDlgMultiReadProgress : public CTooltipDialog {
public:
    CDlgMultiReadProgress();
    ~CDlgMultiReadProgress() override;

    void Open();
    void Close();
    bool IsCancelled();

    ProgressBar16& FileBar() { return file_bar_; }
    ProgressBar16& CurrentFileBar() { return current_bar_; }
    // Shows the controls' present state in the window.
    void Refresh();
    rivu::ui::ProgressView View() const;

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    ProgressBar16 file_bar_;
    ProgressBar16 current_bar_;
    bool cancelled_ = false;
    rivu::ui::WindowId window_ = rivu::ui::kNoWindow;
};

class CDlgMultiReadProgressIntf : public CProgressIntf {
public:
    CDlgMultiReadProgressIntf();
    ~CDlgMultiReadProgressIntf() override;

    void BeginBatch(int file_count);
    void SetFile(int index, const std::string& name);
    bool IsCancelled();
    void EndBatch();
    const CDlgMultiReadProgress* Window() const { return window_.get(); }

    // Start keeps the bar mode: the import's overall bar (upper with two
    // bars, lower with one) drives the current-file bar.
    void Start(int mode) override;
    void Stop() override {}
    void SetUpperText(const std::string&) override {}
    void SetUpperRange(int range) override;
    void SetUpperPos(int pos) override;
    void SetLowerText(const std::string&) override {}
    void SetLowerRange(int range) override;
    void SetLowerPos(int pos) override;

private:
    void CurrentRange(int range);
    void CurrentPos(int pos);

    std::unique_ptr<CDlgMultiReadProgress> window_;
    int file_count_ = 0;
    int mode_ = 0;
};
