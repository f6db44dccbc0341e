/*
 * Checks allocation routines that count their calls in one shared state. Because the counters
 * outlive a test, the fixture resets them before and after each one, and the exact counts below
 * depend on that.
 */
#include "kit/base/st_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

class StMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { st_memory_state().reset(); }
    void TearDown() override { st_memory_state().reset(); }
};

TEST_F(StMemoryTest, AllocationsAreCountedAndZeroFilled)
{
    auto* block = static_cast<unsigned char*>(st_alloc(64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0);
    EXPECT_EQ(st_memory_state().st_alloc_count, 1);
    // The free counter runs downwards: one free gives -1, which cancels the one allocation in a
    // sum.
    EXPECT_EQ(st_free(block), nullptr);
    EXPECT_EQ(st_memory_state().st_free_count, -1);
}

TEST_F(StMemoryTest, ZeroSizesAndNullBlocks)
{
    EXPECT_EQ(st_alloc(0), nullptr);
    EXPECT_EQ(st_memory_state().st_alloc_count, 0);
    // Unlike st_alloc(0), this call is counted even for size zero. Its result may be freed whether
    // or not it is null.
    void* counted = st_calloc_counted(0);
    EXPECT_EQ(st_memory_state().st_alloc_count, 1);
    st_free(counted);

    st_memory_state().reset();
    EXPECT_EQ(st_free(nullptr), nullptr);
    EXPECT_EQ(st_memory_state().st_free_count, 0);
}

TEST_F(StMemoryTest, ArraysRefuseOverflowingSizes)
{
    void* array = st_alloc_array(10, 8);
    EXPECT_NE(array, nullptr);
    st_free(array);
    // The product exceeds SIZE_MAX, so it must be refused instead of wrapping to another size.
    EXPECT_EQ(st_alloc_array(SIZE_MAX / 2, 4), nullptr);
    EXPECT_EQ(st_alloc_array(0, 8), nullptr);
}

TEST_F(StMemoryTest, ReallocKeepsContentsAndCountsOnlyExistingBlocks)
{
    // With no block to resize, the call counts as an allocation and not as a reallocation.
    auto* block = static_cast<char*>(st_realloc(nullptr, 4));
    EXPECT_EQ(st_memory_state().st_alloc_count, 1);
    EXPECT_EQ(st_memory_state().st_realloc_count, 0);
    std::memcpy(block, "abc", 4);
    block = static_cast<char*>(st_realloc(block, 4096));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "abc");
    EXPECT_EQ(st_memory_state().st_realloc_count, 1);
    st_free(block);
}

}  // namespace
