/*
 * Checks the small status holder Kit_StatusValue and the numeric values of some error codes.
 */
#include "kit/base/kit_status.h"

#include <gtest/gtest.h>

namespace {

TEST(KitStatusValueTest, OnlyMinusOneIsInvalid)
{
    Kit_StatusValue fresh;
    EXPECT_TRUE(fresh.isValid());
    EXPECT_FALSE(fresh.isNotZero());
    fresh.invalidate();
    EXPECT_FALSE(fresh.isValid());
    EXPECT_TRUE(fresh.isNotZero());
    fresh.clear();
    EXPECT_EQ(fresh, Kit_StatusValue(0));

    // Being valid does not mean success: -1003 is an error code, yet it is valid, so callers
    // looking for failure need isNotZero.
    Kit_StatusValue nullPointer(kitErrorNullPointer);
    EXPECT_TRUE(nullPointer.isValid());
    EXPECT_TRUE(nullPointer.isNotZero());
    EXPECT_EQ(nullPointer.code(), -1003);
}

TEST(KitStatusValueTest, SharedSuccessCellStaysZero)
{
    for (int i = 0; i < 100; ++i) {
        // Changing a copy, or assigning over a variable that took the shared value, must not write
        // through to the shared cell.
        Kit_StatusValue copy = Kit_StatusValue::ok();
        copy.invalidate();
        Kit_StatusValue assigned;
        assigned = Kit_StatusValue::ok();
        assigned = Kit_StatusValue(i);
    }
    EXPECT_EQ(Kit_StatusValue::ok().code(), 0);
    EXPECT_EQ(&Kit_StatusValue::ok(), &Kit_StatusValue::ok());
}

TEST(KitErrorStatusTest, PositiveAndNegativeCodesAreDistinct)
{
    // These two differ in sign alone, so dropping the sign would mix them up.
    EXPECT_NE(int(kitCatiaV4_3dReadErrorFileInvalid), int(kitErrorUnspecified));
    EXPECT_EQ(int(kitCatiaV4_3dReadErrorFileInvalid), 1001);
    EXPECT_EQ(int(kitErrorUnspecified), -1001);
    EXPECT_EQ(int(kitErrorOutsideDomain), 216);
}

}  // namespace
