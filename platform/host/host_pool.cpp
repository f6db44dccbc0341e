/*
 * Keeps each block in a map of the host's state under the address the caller gets, so that pointer
 * alone is enough to find or free it.
 */
#include "platform/host/host_pool.h"

#include <vector>

#include "platform/host/host_internals.h"
#include "platform/host/host_state.h"

namespace rivu::host {

namespace {

template <class T>
T* PoolNew(size_t n)
{
    auto block = std::make_unique<PoolOf<std::vector<T>>>();
    // At least one element, so data() is never null and each block has a key of its own.
    block->value.assign(n == 0 ? 1 : n, T{});
    T* p = block->value.data();
    // Moves only the owning pointer; p stays good.
    host_state().in().pool[p] = std::move(block);
    return p;
}

}  // namespace

double* PoolDoubles(size_t n)
{
    return PoolNew<double>(n);
}

char* PoolChars(size_t n)
{
    return PoolNew<char>(n);
}

ruled_data* PoolRuled()
{
    auto block = std::make_unique<PoolOf<ruled_data>>();
    ruled_data* p = &block->value;
    host_state().in().pool[p] = std::move(block);
    return p;
}

void PoolRelease(void* p)
{
    if (p != nullptr) host_state().in().pool.erase(p);
}

bool PoolOwns(const void* p)
{
    return p != nullptr && host_state().in().pool.count(p) != 0;
}

}  // namespace rivu::host
