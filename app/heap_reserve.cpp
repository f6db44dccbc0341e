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

#ifndef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = 23;  // Linux 5.14 and later
#else
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#endif

}  // namespace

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

void ReserveHeap(std::size_t bytes)
{
#if defined(__GLIBC__)
    bytes = std::min(bytes, kMostBytes);
    // Blocks below the cap come from the heap and go back to it, and a
    // freed top stays mapped: without this the block below would be a
    // mapping of its own, handed back when freed.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kMostBytes));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kMostBytes));
    void* block = std::malloc(bytes);
    if (block == nullptr) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) / page * page;
    // An older system refuses the advice; the pages are then taken as used.
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, kPopulateWrite);
    std::free(block);
#else
    (void)bytes;
#endif
}
