/*
 * Tests Kit_UUID, an identifier of four signed integers, for its ordering, its indexing and its
 * null state.
 */
#include "kit/base/kit_uuid.h"

#include <gtest/gtest.h>

namespace {

TEST(KitUuidTest, ComparesComponentsInOrderAsSignedIntegers)
{
    struct Case {
        Kit_UUID a;
        Kit_UUID b;
        int expected;
    };
    // The first differing component decides, and -1 sorts below 0, which an unsigned comparison
    // would reverse.
    const Case cases[] = {
        {{1, 0, 0, 0}, {0, 9, 9, 9}, 1}, {{-1, 0, 0, 0}, {0, 0, 0, 0}, -1},
        {{5, 5, 5, 5}, {5, 5, 5, 5}, 0}, {{5, 5, 5, -2}, {5, 5, 5, 1}, -1},
        {{0, 2, 0, 0}, {0, 1, 7, 7}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.compare(c.b), c.expected);
        EXPECT_EQ(c.b.compare(c.a), -c.expected);
        EXPECT_EQ(c.a < c.b, c.expected < 0);
    }
}

TEST(KitUuidTest, IndexAboveThreeGivesTheFourthComponent)
{
    Kit_UUID id(1, 2, 3, 4);
    EXPECT_EQ(id[0], 1);
    EXPECT_EQ(id[3], 4);
    EXPECT_EQ(id[7], 4);
    // Negative indexes reach the fourth component too, and the write through id[9] below changes
    // that same component.
    EXPECT_EQ(id[-1], 4);
    id[9] = 8;
    EXPECT_EQ(id[3], 8);
}

TEST(KitUuidTest, NullIdentifier)
{
    Kit_UUID id;
    EXPECT_TRUE(id.IsNull());
    Kit_UUID set(0, 0, 0, 1);
    EXPECT_FALSE(set.IsNull());
    // SetNull returns 0 and clears all four components.
    EXPECT_EQ(set.SetNull(), 0);
    EXPECT_TRUE(set.IsNull());
}

}  // namespace
