// The small dialogs: the V4 model's comment, the V4 side's waiting bar and
// the question for a view name.
#pragma once

#include <string>

#include "platform/ui/dialog.h"
#include "plugin/ui/dialog_widgets.h"
#include "plugin/ui/progress_bar.h"

// Shows a model's comment (template 210); the answer is not used.
class CDlgShowComment : public CTooltipDialog {
public:
    static constexpr int kComment = 200;
    static constexpr int kOk = 102;

    explicit CDlgShowComment(std::string comment);
    int DefaultButton() const override { return kOk; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    std::string comment_;
};

// The V4 side's waiting bar (template 141).
class CDlgProgressBar {
public:
    explicit CDlgProgressBar(rivu::ui::WindowId parent = rivu::ui::kNoWindow);
    ~CDlgProgressBar();
    CDlgProgressBar(const CDlgProgressBar&) = delete;
    CDlgProgressBar& operator=(const CDlgProgressBar&) = delete;

    void SetRange(int range);
    void SetPos(int pos);

private:
    void Show();

    rivu::ui::WindowId window_ = rivu::ui::kNoWindow;
    rivu::ui::ProgressView view_;
    ProgressBar16 bar_;
};

// Asks for a name (template 139); the edit is taken only on OK.
class CDlgChangeViewName : public rivu::ui::Dialog {
public:
    static constexpr int kName = 1008;

    CDlgChangeViewName();
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    std::string name_;
};
