#include "app/heap_reserve.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
// The plug-in's settings, messages, catalogues and the host document's
// statements, whatever the file.
constexpr std::size_t kBaseBytes = 1 * kMiB;
// Geometry read, converted and written: eight to ten bytes of heap to a
// byte of file in the real parts measured.
constexpr std::size_t kBytesPerFileByte = 8;
// Mapping more than this ahead would show as memory held, not as time saved.
constexpr std::size_t kMostBytes = 16 * kMiB;

// Where the system backs a range with huge pages, one trap maps this much.
constexpr std::uintptr_t kHugePage = 2 * kMiB;

#ifndef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = 23;  // Linux 5.14 and later
#else
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#endif

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlainMalloc = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kPlainMalloc = false;
#else
constexpr bool kPlainMalloc = true;
#endif
#else
constexpr bool kPlainMalloc = true;
#endif

std::uintptr_t RoundUp(std::uintptr_t value, std::uintptr_t unit)
{
    return (value + unit - 1) / unit * unit;
}

// Whether the break moved from `from` by `gap`.
bool MoveBreak(std::uintptr_t from, std::uintptr_t gap)
{
    return gap == 0 || sbrk(static_cast<std::intptr_t>(gap)) == reinterpret_cast<void*>(from);
}

}  // namespace

HeapPlan PlanHeap(std::uintptr_t brk, std::size_t bytes, std::uintptr_t page, std::uintptr_t huge)
{
    // malloc takes a gap it did not make as another's (it stays unmapped),
    // keeps what it had, and starts the heap it grows next at the new
    // break. One page below a boundary, the headers it writes for the
    // block lie below it, and no page above is touched before the range is
    // marked for huge pages.
    const std::uintptr_t boundary = RoundUp(brk + page, huge);
    HeapPlan plan;
    plan.gap = boundary - page - brk;
    plan.huge_first = boundary;
    plan.huge_end = boundary + RoundUp(bytes, huge);
    // Past the last huge page by a page, so that the header of the block
    // after this one lies beyond it.
    plan.request = static_cast<std::size_t>(plan.huge_end - boundary + page);
    return plan;
}

std::size_t ImportHeapEstimate(const std::vector<std::string>& files)
{
    std::uint64_t largest = 0;
    for (const std::string& file : files) {
        struct stat status {};
        if (stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
            largest = std::max(largest, static_cast<std::uint64_t>(status.st_size));
        }
    }
    const std::uint64_t room = (kMostBytes - kBaseBytes) / kBytesPerFileByte;
    return kBaseBytes + static_cast<std::size_t>(std::min(largest, room)) * kBytesPerFileByte;
}

void KeepMemory()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(4 * kMostBytes));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(16 * kMostBytes));
    mallopt(M_ARENA_MAX, 1);
#endif
}

void ReserveHeap(std::size_t bytes)
{
#if defined(__GLIBC__)
    bytes = std::min(bytes, kMostBytes);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // On a virtual machine one trap that maps a huge page costs less than
    // the traps of a few small pages.
    HeapPlan plan;
    std::uintptr_t brk = 0;
    if (kPlainMalloc && page > 0 && page < kHugePage) {
        if (void* end = sbrk(0); end != reinterpret_cast<void*>(-1)) {
            const auto from = reinterpret_cast<std::uintptr_t>(end);
            plan = PlanHeap(from, bytes, page, kHugePage);
            if (MoveBreak(from, plan.gap)) {
                brk = from + plan.gap;
                bytes = plan.request;
            }
        }
    }
    void* block = std::malloc(bytes);
    if (block == nullptr) return;
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    std::uintptr_t first = RoundUp(at, page);
    const std::uintptr_t end = (at + bytes) / page * page;
    // Only where malloc put the block at the new break.
    if (brk != 0 && at >= brk && at - brk < page && end >= plan.huge_end) {
        first = plan.huge_first;
        // Refused where huge pages are off: small pages then.
        madvise(reinterpret_cast<void*>(first), plan.huge_end - first, MADV_HUGEPAGE);
    }
    // An older system refuses the advice; the pages are then taken as used.
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, kPopulateWrite);
    std::free(block);
#else
    (void)bytes;
#endif
}
