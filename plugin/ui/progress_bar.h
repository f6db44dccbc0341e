// A progress bar of 16-bit range, as the windows show it. Ranges above
// 65535 are scaled down with their positions, so that a long run still
// fills the bar instead of wrapping round.
#pragma once

#include "platform/ui/ui_service.h"

class ProgressBar16 {
public:
    static constexpr int kMaxRange = 65535;

    // The bar runs from 0 to range and its position returns to 0.
    void SetRange(int range);
    void SetPos(int pos);

    // The range and position as shown.
    int ShownRange() const;
    int ShownPos() const;
    void ShowIn(rivu::ui::ProgressBarView& view) const;

private:
    int range_ = 100;
    int pos_ = 0;
    int scale_ = 1;
};
