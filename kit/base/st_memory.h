#pragma once
// The record layer's counted allocator. Every record, array and string of the
// layer is obtained and freed through it.

#include <cstddef>
#include <cstdint>

struct St_MemoryState {
    std::int64_t st_alloc_count = 0;    // raised by every st_calloc_counted
    std::int64_t st_free_count = 0;     // lowered by every st_free of a block
    std::int64_t st_realloc_count = 0;  // raised by every st_realloc of a block

    void reset();
};

St_MemoryState& st_memory_state();

// A zero-filled block, counted (also for size 0); null when the system has none.
void* st_calloc_counted(std::size_t size);
// As st_calloc_counted, but null for size 0 without counting.
void* st_alloc(std::size_t size);
void* st_alloc_nonzero(std::size_t size);
// A zero-filled block of count x size bytes; null when the product overflows.
void* st_alloc_array(std::size_t count, std::size_t size);
// Frees a block of this allocator (null is ignored). Returns null so callers
// can clear their pointer with the result.
void* st_free(void* block);
// Resizes a block keeping its contents; a null block gives st_alloc(size). On
// failure the block stays valid and null is returned.
void* st_realloc(void* block, std::size_t size);
