/*
 * Pins a value type that holds one of eight payload kinds or nothing, and is read back through
 * typed getters that report success or failure in a status argument. The cases follow a value
 * through its life: the type number its constructor sets, reads by the matching getter, reads by a
 * wrong one, then copying and assignment.
 */
#include "kit/base/kit_val.h"

#include <gtest/gtest.h>

namespace {

TEST(KitValTest, KindsFollowTheConstructor)
{
    EXPECT_EQ(Kit_Val().GetType(), 0);
    EXPECT_EQ(Kit_Val(3).GetType(), 1);
    EXPECT_EQ(Kit_Val('c').GetType(), 2);
    EXPECT_EQ(Kit_Val(2.5).GetType(), 3);
    EXPECT_EQ(Kit_Val(Kit_string("s")).GetType(), 4);
    EXPECT_EQ(Kit_Val(Kit_RGB(1, 2, 3, 4)).GetType(), 5);
    EXPECT_EQ(Kit_Val(Kit_pnt(1, 2, 3)).GetType(), 6);
    EXPECT_EQ(Kit_Val(Kit_vec(1, 2, 3)).GetType(), 7);
    EXPECT_EQ(Kit_Val(Kit_UUID(1, 2, 3, 4)).GetType(), 8);
}

TEST(KitValTest, MatchingGettersSucceed)
{
    // Starts at -1, so the check after the first read proves that a matching getter resets the
    // status instead of leaving it alone.
    Kit_StatusValue status(-1);
    EXPECT_EQ(Kit_Val(-7).GetInt(status), -7);
    EXPECT_FALSE(status.isNotZero());
    EXPECT_EQ(Kit_Val('q').GetChar(status), 'q');
    EXPECT_EQ(Kit_Val(2.5).GetDouble(status), 2.5);
    EXPECT_EQ(Kit_Val(Kit_string("abc")).GetString(status), Kit_string("abc"));
    EXPECT_TRUE(Kit_Val(Kit_RGB(1, 2, 3, 4)).GetRGB(status).IsEqual(Kit_RGB(1, 2, 3, 4)));
    EXPECT_EQ(Kit_Val(Kit_pnt(1, 2, 3)).GetPnt(status), Kit_pnt(1, 2, 3));
    EXPECT_EQ(Kit_Val(Kit_vec(4, 5, 6)).GetVec(status), Kit_pnt(4, 5, 6));
    EXPECT_EQ(Kit_Val(Kit_UUID(1, 2, 3, 4)).GetUuid(status).compare(Kit_UUID(1, 2, 3, 4)), 0);
    EXPECT_TRUE(status.isValid());
}

TEST(KitValTest, MismatchedGettersGiveDefaultsWithStatusMinusOne)
{
    Kit_Val integer(5);
    Kit_StatusValue status;
    EXPECT_EQ(integer.GetDouble(status), 0.0);
    EXPECT_FALSE(status.isValid());
    // Cleared so that the next check sees the failure of GetChar and not the one left by
    // GetDouble.
    status.clear();
    EXPECT_EQ(integer.GetChar(status), '\0');
    EXPECT_FALSE(status.isValid());
    Kit_string text = integer.GetString(status);
    // A failed string read gives an empty string, which is not the same as a null one.
    EXPECT_FALSE(text.IsNull());
    EXPECT_EQ(text.len(), 0);
    EXPECT_EQ(integer.GetPnt(status), Kit_pnt());
    EXPECT_TRUE(integer.GetUuid(status).IsNull());
    EXPECT_TRUE(integer.GetRGB(status).IsUnset());
    // Points and vectors hold three coordinates alike but are separate kinds, so this read fails.
    EXPECT_EQ(Kit_Val(Kit_pnt(1, 1, 1)).GetVec(status), Kit_pnt());
    EXPECT_EQ(Kit_Val(1.0).GetInt(status), 0);
    EXPECT_FALSE(status.isValid());
}

TEST(KitValTest, CopiesAreDeep)
{
    Kit_Val a(Kit_string("text"));
    Kit_Val b(a);
    b = Kit_Val(Kit_string("other"));
    Kit_StatusValue status;
    EXPECT_EQ(a.GetString(status), Kit_string("text"));
    // An assignment that released the old text before copying would lose it here.
    Kit_Val& alias = a;
    a = alias;
    EXPECT_EQ(a.GetString(status), Kit_string("text"));
    EXPECT_TRUE(a.IsKindOf(1001));
    EXPECT_FALSE(a.IsKindOf(1003));
    EXPECT_EQ(Kit_Val::CheckedCast(&a), &a);
}

}  // namespace
