/*
 * Wraps the C heap and keeps one shared set of counters. Releases count downwards, so three
 * successful allocations and two frees leave 3 and -2, whose sum is the one block still held.
 */
#include "kit/base/st_memory.h"

#include <cstdio>
#include <cstdlib>

namespace {
St_MemoryState g_memoryState;
}

void St_MemoryState::reset() { *this = St_MemoryState(); }

St_MemoryState& st_memory_state() { return g_memoryState; }

void* st_calloc_counted(std::size_t size)
{
    ++g_memoryState.st_alloc_count;
    return std::calloc(size == 0 ? 1 : size, 1);
}

void* st_alloc(std::size_t size) { return size == 0 ? nullptr : st_calloc_counted(size); }

void* st_alloc_nonzero(std::size_t size) { return st_alloc(size); }

void* st_alloc_array(std::size_t count, std::size_t size)
{
    // Dividing detects overflow without forming the product; size 0 is tested first to avoid
    // dividing by it.
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    return st_alloc(count * size);
}

void* st_free(void* block)
{
    if (block != nullptr) {
        --g_memoryState.st_free_count;
        std::free(block);
    }
    return nullptr;
}

void* st_realloc(void* block, std::size_t size)
{
    if (block == nullptr) return st_alloc(size);
    ++g_memoryState.st_realloc_count;
    // Bytes gained by growing are not zeroed, unlike those of a new block.
    void* resized = std::realloc(block, size == 0 ? 1 : size);
    if (resized == nullptr) {
        std::fputs("> st_realloc : impossible d'allouer de la memoire\n", stderr);
    }
    return resized;
}
