// The question what to do with a solid that could not be built
// (template 182): stitch its faces, import its faces, or skip it, and
// whether to ask again. It has no Cancel: its choice is always taken.
#pragma once

#include "platform/ui/dialog.h"
#include "plugin/ui/dialog_widgets.h"

class DlgSolidDegradedMode : public CTooltipDialog {
public:
    static constexpr int kContinue = 100;
    static constexpr int kFaces = 200;   // mode 1
    static constexpr int kSkip = 201;    // mode 2
    static constexpr int kStitch = 202;  // mode 0
    static constexpr int kDontAsk = 210;

    DlgSolidDegradedMode(int mode, bool ask_again);

    int Mode() const { return mode_; }
    bool AskAgain() const { return ask_again_; }
    int DefaultButton() const override { return kContinue; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    void ShowState();

    int mode_;
    bool ask_again_;
};
