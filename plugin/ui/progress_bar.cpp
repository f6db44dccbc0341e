/*
 * Keeps a bar's range and position and divides both by one factor for display.
 */
#include "plugin/ui/progress_bar.h"

#include <algorithm>

void ProgressBar16::SetRange(int range)
{
    range_ = std::max(range, 0);
    // Rounds up: 100000 gives 165534 / 65535 = 2, so 50000 is shown.
    scale_ = range_ > kMaxRange ? (range_ + kMaxRange - 1) / kMaxRange : 1;
    pos_ = 0;
}

void ProgressBar16::SetPos(int pos) { pos_ = std::clamp(pos, 0, range_); }

int ProgressBar16::ShownRange() const { return range_ / scale_; }

int ProgressBar16::ShownPos() const { return pos_ / scale_; }

void ProgressBar16::ShowIn(rivu::ui::ProgressBarView& view) const
{
    view.range = ShownRange();
    view.pos = ShownPos();
}
