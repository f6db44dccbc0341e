/*
 * Tests the arithmetic of a progress bar limited to 16-bit values, using plain numbers and no
 * window. SetRange must come before SetPos, since it resets the position.
 */
#include "plugin/ui/progress_bar.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressBar16, RangesAboveSixteenBitsAreScaled)
{
    struct Case {
        int range;
        int pos;
        int shown_range;
        int shown_pos;
    };
    // Larger ranges are divided by a whole number, and positions by the same one: 70000 by 2 gives
    // 35000, and 2000000000 by 30519 gives 65532, with 1000000000 becoming 32766. A negative range
    // counts as 0.
    const Case cases[] = {
        {100, 50, 100, 50},
        {65535, 65535, 65535, 65535},
        {70000, 70000, 35000, 35000},  // not 4464, as a 16-bit cut would give
        {70000, 35000, 35000, 17500},
        {2000000000, 1000000000, 65532, 32766},
        {100, 500, 100, 100},  // positions stay within the range
        {100, -5, 100, 0},
        {-10, 3, 0, 0},
    };
    for (const Case& c : cases) {
        ProgressBar16 bar;
        bar.SetRange(c.range);
        bar.SetPos(c.pos);
        EXPECT_LE(bar.ShownRange(), ProgressBar16::kMaxRange);
        EXPECT_EQ(bar.ShownRange(), c.shown_range) << c.range;
        EXPECT_EQ(bar.ShownPos(), c.shown_pos) << c.range << " " << c.pos;
    }
}

TEST(ProgressBar16, NewRangeResetsThePosition)
{
    ProgressBar16 bar;
    bar.SetRange(10);
    bar.SetPos(7);
    bar.SetRange(20);
    EXPECT_EQ(bar.ShownPos(), 0);
}

}  // namespace
