/*
 * Checks the conversion between RGB values and the 256 palette entries in both directions. The
 * search for the nearest entry keeps its answers in a shared cache, which each test resets.
 */
#include "plugin/shell/mc_colors.h"

#include <gtest/gtest.h>

#include "plugin/shell/mc_tools_state.h"

namespace {

TEST(McColors, NearestPaletteEntry)
{
    mc_tools_state().reset();
    struct Case {
        int r, g, b;
        unsigned char want;
    };
    // On a tie the lower index wins. Components outside 0 to 255 act like the nearest limit: -50
    // as 0, 999 as 255.
    const Case cases[] = {
        {255, 255, 255, 15}, {0, 0, 0, 0}, {0, 0, 255, 9}, {83, 0, 0, 240},  // 240 and 241 tie at 19
        {250, 5, 3, 12},     {-50, -50, -50, 0}, {999, 999, 999, 15},
    };
    for (const Case& c : cases) EXPECT_EQ(mc_Rgb2MsColor(c.r, c.g, c.b), c.want) << c.r << "," << c.g << "," << c.b;
    // Seven entries show that the cache is keyed by the values as given; -50 and 0 are stored
    // apart.
    EXPECT_EQ(mc_tools_state().colour_cache.size(), std::size(cases));
    // A second call is answered from the cache.
    mc_tools_state().colour_cache[{255, 255, 255}] = 3;
    EXPECT_EQ(mc_Rgb2MsColor(255, 255, 255), 3);
    // Removes the false entry for white.
    mc_tools_state().reset();
}

TEST(McColors, PaletteEntries)
{
    int r = 1, g = 1, b = 1;
    mc_MsColor2Rgb(12, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    mc_MsColor2Rgb(255, &r, &g, &b);
    EXPECT_EQ(b, 0x33);
    // A bad index gives black and overwrites the earlier values.
    for (int bad : {256, -1}) {
        mc_MsColor2Rgb(bad, &r, &g, &b);
        EXPECT_EQ(r + g + b, 0) << bad;
    }
    // Every entry is its own nearest colour except repeated ones.
    for (int i = 0; i < 256; ++i) {
        mc_MsColor2Rgb(i, &r, &g, &b);
        int r2, g2, b2;
        mc_MsColor2Rgb(mc_Rgb2MsColor(r, g, b), &r2, &g2, &b2);
        EXPECT_EQ(r, r2);
        EXPECT_EQ(g, g2);
        EXPECT_EQ(b, b2);
    }
    mc_tools_state().reset();
}

}  // namespace
