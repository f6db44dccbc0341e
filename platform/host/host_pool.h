// Memory the host hands out to callers until a record holding it is
// stored or released (private to platform/host).
#pragma once

#include <cstddef>

#include "platform/host/host_records.h"

namespace rivu::host {

double* PoolDoubles(size_t n);
char* PoolChars(size_t n);
ruled_data* PoolRuled();
// Releases a block the host handed out and clears the pointer; pointers the
// host did not hand out are left alone.
void PoolRelease(void* p);
template <class T>
void PoolReleaseField(T*& p)
{
    if (p == nullptr) return;
    void* q = p;
    PoolRelease(q);
    p = nullptr;
}
bool PoolOwns(const void* p);

}  // namespace rivu::host
