// The caption band: its background against numbers worked by hand, built
// once, and a repaint for every new text.
#include "plugin/shell/prefs_static.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win/sys_colours.h"

namespace {

constexpr std::uint32_t kGrey240 = 0x00F0F0F0;

TEST(CaptionBandGradient, StripesDarkenQuadraticallyToBlackAtTheLeft)
{
    struct Column {
        int x;
        std::uint32_t colour;
    };
    struct Case {
        const char* name;
        int width;
        std::uint32_t face;
        std::vector<Column> columns;
    };
    const auto grey = [](std::uint32_t v) { return v | v << 8 | v << 16; };
    const Case cases[] = {
        // Stripes of 2: the last starts at 2 (t = 254: 240 - 254*254*240/65536
        // = 4), black left of it; the middle stripe has t = 128: 240 - 60.
        {"256 wide",
         256,
         kGrey240,
         {{0, 0},
          {1, 0},
          {2, grey(4)},
          {3, grey(4)},
          {128, grey(180)},
          {129, grey(180)},
          {254, grey(240)},
          {255, grey(240)}}},
        // Below 128 pixels a stripe is one column: t = 99 at x = 1 gives 5.
        {"100 wide", 100, kGrey240, {{0, 0}, {1, grey(5)}, {50, grey(180)}, {99, grey(240)}}},
        // 257 / 128 = 2: the stripes end at x = 1 (t = 256 gives 2), one
        // black column.
        {"257 wide", 257, kGrey240, {{0, 0}, {1, grey(2)}, {2, grey(2)}}},
        // Each component on its own, rounded down: 200 - 50, 100 - 25,
        // 50 - 12 at t = 50 of 100.
        {"coloured face", 100, 0x003264C8, {{50, 0x00264B96}}},
        {"one column", 1, kGrey240, {{0, 0}}},
        {"two columns", 2, kGrey240, {{0, 0}, {1, grey(180)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> background = CaptionBandGradient(c.width, c.face);
        ASSERT_EQ(background.size(), static_cast<std::size_t>(c.width));
        for (const Column& column : c.columns) {
            EXPECT_EQ(background[static_cast<std::size_t>(column.x)], column.colour)
                << "column " << column.x;
        }
    }
    EXPECT_TRUE(CaptionBandGradient(0, kGrey240).empty());
    EXPECT_TRUE(CaptionBandGradient(-5, kGrey240).empty());
}

TEST(CaptionBandGradient, NeverLightensTowardsTheLeft)
{
    for (const int width : {3, 127, 128, 129, 400, 1000, 4096}) {
        SCOPED_TRACE(width);
        const std::vector<std::uint32_t> background = CaptionBandGradient(width, kGrey240);
        for (std::size_t x = 1; x < background.size(); ++x) {
            ASSERT_LE(background[x - 1] & 0xFF, background[x] & 0xFF) << x;
        }
        EXPECT_EQ(background.front(), 0u);
    }
}

class Band : public ::testing::Test {
protected:
    Band() { dialog.AddControl(9, rivu::ui::ControlKind::Static).width = 256; }
    rivu::ui::Dialog dialog{1, "Host"};
};

TEST_F(Band, DefaultsAndTextRepaint)
{
    CPrefsStatic band(dialog, 9);
    EXPECT_EQ(band.FontHeight(), 12);
    EXPECT_EQ(band.FontWeight(), 400);
    EXPECT_EQ(band.TextColour(), rivu::win::GetSysColor(rivu::win::COLOR_BTNFACE));
    EXPECT_TRUE(band.FontName().empty());
    EXPECT_TRUE(band.Background().empty()) << "nothing built before the first paint";

    band.Paint();
    EXPECT_EQ(band.Background(), CaptionBandGradient(256, kGrey240));
    band.SetWindowText("Page");
    band.SetWindowText({});
    EXPECT_EQ(dialog.Text(9), "");
    band.SetWindowText("Other");
    EXPECT_EQ(band.WindowText(), "Other");
    EXPECT_EQ(band.PaintCount(), 4);
    // Built once: a later change of width does not rebuild it.
    dialog.Find(9)->width = 100;
    band.Paint();
    EXPECT_EQ(band.BackgroundBuilds(), 1);
    EXPECT_EQ(band.Background().size(), 256u);
}

}  // namespace
