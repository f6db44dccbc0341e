// The question whether a part in other units than the host's is scaled
// (template 203). It has no Cancel: its choice is always taken.
#pragma once

#include "platform/ui/dialog.h"

class CDlgScalingSelection : public rivu::ui::Dialog {
public:
    static constexpr int kText = 1069;
    static constexpr int kScale = 1070;        // choice 0: scale the part
    static constexpr int kNoScale = 1071;      // choice 1: import unscaled
    static constexpr int kSwitchUnits = 1072;  // choice 2: switch the host's units

    explicit CDlgScalingSelection(bool part_in_mm);

    int Choice() const { return choice_; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    void ShowChoice();

    bool part_in_mm_;
    int choice_ = 0;
};
