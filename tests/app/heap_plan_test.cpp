// Where the heap reserve moves the break and takes its block: the range
// marked for huge pages must lie on whole huge pages, above every header
// malloc writes for the block, and inside the block.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/heap_reserve.h"

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kHuge = 2u << 20;
constexpr std::uintptr_t kBase = std::uintptr_t{0x5555} << 32;  // a boundary
// malloc's header before a block, and the one it writes after it.
constexpr std::uintptr_t kHeader = 16;

struct Case {
    const char* what;
    std::uintptr_t brk;
    std::size_t bytes;
    std::uintptr_t huge_first;
    std::uintptr_t huge_pages;
};

TEST(HeapPlan, MarkedRangeLiesOnWholeHugePagesInsideTheBlock)
{
    const Case cases[] = {
        {"break far below a boundary", kBase + 5 * kPage, 1600 << 10, kBase + kHuge, 1},
        {"break a page below a boundary", kBase + kHuge - kPage, 1 << 20, kBase + kHuge, 1},
        {"break less than a page below", kBase + kHuge - kPage + 64, 1 << 20, kBase + 2 * kHuge, 1},
        {"break on a boundary", kBase, 1 << 20, kBase + kHuge, 1},
        {"exactly one huge page wanted", kBase + 7 * kPage, kHuge, kBase + kHuge, 1},
        {"a byte more", kBase + 7 * kPage, kHuge + 1, kBase + kHuge, 2},
        {"the largest reserve", kBase + 300 * kPage, 16u << 20, kBase + kHuge, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HeapPlan plan = PlanHeap(c.brk, c.bytes, kPage, kHuge);
        EXPECT_EQ(plan.huge_first, c.huge_first);
        EXPECT_EQ(plan.huge_end - plan.huge_first, c.huge_pages * kHuge);
        EXPECT_GE(plan.huge_end - plan.huge_first, c.bytes);
        // The break moves forward, to one page below the first huge page:
        // the block's header and the top's lie in that page.
        EXPECT_LT(plan.gap, kHuge);
        const std::uintptr_t block_start = c.brk + plan.gap;
        EXPECT_EQ(block_start + kPage, plan.huge_first);
        // The block covers the marked range, and the header after it lies
        // beyond the range.
        const std::uintptr_t block_end = block_start + kHeader + plan.request;
        EXPECT_GE(block_end, plan.huge_end + kHeader);
        EXPECT_LT(block_end, plan.huge_end + kPage + kHeader);
    }
}

}  // namespace
