/*
 * Pins down how the bit array sizes its storage, normalises stored values and refuses indexes
 * beyond its bit count.
 */
#include "kit/base/kit_bit_array.h"

#include <gtest/gtest.h>

#include "kit/base/kit_exception.h"

namespace {

TEST(KitBitArrayTest, PushBackGrowsByteByByte)
{
    Kit_BitArray bits;
    EXPECT_EQ(bits.byteCount(), 1u);
    const int pattern[20] = {1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1};
    for (int v : pattern) bits.push_back(v);
    EXPECT_EQ(bits.count(), 20u);
    EXPECT_EQ(bits.byteCount(), 3u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(bits.test(static_cast<unsigned>(i)), pattern[i]) << i;
}

TEST(KitBitArrayTest, SetClearAndResize)
{
    Kit_BitArray bits(10);
    EXPECT_EQ(bits.byteCount(), 2u);
    bits.set(9, 5);
    EXPECT_EQ(bits.test(9), 1);
    bits.set(9, 0);
    EXPECT_EQ(bits.test(9), 0);
    bits.set(3, 1);
    bits.resize(40);
    // Each expected size here equals count / 8 + 1: 40 bits give 6 bytes, 10 give 2, and an empty
    // array already has 1.
    EXPECT_EQ(bits.byteCount(), 6u);
    EXPECT_EQ(bits.test(3), 1);
    EXPECT_EQ(bits.test(39), 0);
}

TEST(KitBitArrayTest, OutOfRangeBitsAreRefused)
{
    Kit_BitArray bits(10);
    EXPECT_THROW(bits.test(10), Kit_Exception);
    // Bit 15 lies inside the second byte, yet it is refused: the limit is the bit count, 10, not
    // the storage.
    EXPECT_THROW(bits.set(15, 1), Kit_Exception);
    EXPECT_THROW(bits.test(0xFFFFFFFFu), Kit_Exception);
    Kit_BitArray empty;
    EXPECT_THROW(empty.test(0), Kit_Exception);
}

}  // namespace
