/*
 * Checks the unset state, the equality and the bounds-checked component access of Kit_RGB.
 */
#include "kit/base/kit_rgb.h"

#include <gtest/gtest.h>

#include "kit/base/kit_exception.h"

namespace {

TEST(KitRgbTest, DefaultIsTheUnsetColour)
{
    Kit_RGB none;
    EXPECT_TRUE(none.IsUnset());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(none[i], -1);
    // Alpha counts too: three components of -1 with an alpha of 0 are a set colour.
    EXPECT_FALSE(Kit_RGB(-1, -1, -1, 0).IsUnset());
}

TEST(KitRgbTest, EqualityAndAccess)
{
    Kit_RGB c(10, 20, 30, 255);
    EXPECT_TRUE(c.IsEqual(c));
    EXPECT_TRUE(c.IsEqual(Kit_RGB(10, 20, 30, 255)));
    EXPECT_FALSE(c.IsEqual(Kit_RGB(10, 20, 30, 254)));
    c[3] = 0;
    EXPECT_EQ(c.alpha(), 0);
    EXPECT_EQ(c.green(), 20);
}

TEST(KitRgbTest, OutOfRangeIndexesAreRefused)
{
    Kit_RGB c(1, 2, 3, 4);
    const Kit_RGB& constant = c;
    // Valid indexes are 0 to 3, and both the const and the non-const overload must refuse the
    // rest.
    for (int bad : {4, -1, 1000}) {
        EXPECT_THROW(c[bad], Kit_Exception) << bad;
        EXPECT_THROW(constant[bad], Kit_Exception) << bad;
    }
}

}  // namespace
