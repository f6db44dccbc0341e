/*
 * Checks that the table hands out ids from 1 in order of first insertion and returns the existing
 * id when a colour is added again. A failed lookup must leave its output alone, and a reset must
 * restart the numbering.
 */
#include "kit/base/kit_color_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(KitColorTableTest, IdsAreUniqueAndStable)
{
    Kit_ColorTable table;
    EXPECT_EQ(table.Find(Kit_RGB(1, 2, 3, 4)), Kit_ColorTable::kNotFound);
    EXPECT_EQ(table.AddRGB(Kit_RGB(255, 0, 0, 255)), 1);
    EXPECT_EQ(table.AddRGB(Kit_RGB(0, 255, 0, 255)), 2);
    EXPECT_EQ(table.AddRGB(Kit_RGB(255, 0, 0, 255)), 1);
    EXPECT_EQ(table.GetCount(), 2);
    std::set<int> ids;
    // Alpha 0 keeps these greys distinct from the two opaque colours above, so 200 new ids are
    // expected.
    for (int i = 0; i < 200; ++i) ids.insert(table.AddRGB(Kit_RGB(i, i, i, 0)));
    EXPECT_EQ(ids.size(), 200u);
    EXPECT_EQ(table.AddRGB(Kit_RGB(0, 255, 0, 255)), 2);
}

TEST(KitColorTableTest, GetRGB)
{
    Kit_ColorTable table;
    Kit_RGB out(7, 7, 7, 7);
    EXPECT_EQ(table.GetRGB(1, out), kitErrorCannotCompute);
    EXPECT_TRUE(out.IsEqual(Kit_RGB(7, 7, 7, 7)));
    int id = table.AddRGB(Kit_RGB(9, 8, 7, 6));
    EXPECT_EQ(table.GetRGB(id, out), kitNoError);
    EXPECT_TRUE(out.IsEqual(Kit_RGB(9, 8, 7, 6)));
    EXPECT_EQ(table.GetRGB(id + 1, out), kitErrorCannotCompute);

    table.reset();
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.AddRGB(Kit_RGB(1, 1, 1, 1)), 1);
}

}  // namespace
