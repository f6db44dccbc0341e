// Fuzz target: the compound-document probe on arbitrary bytes. Any input
// must end in an answer, without a crash, a hang or an unbounded allocation.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "kit/base/kit_string.h"
#include "kit/model/kit_compound_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    FILE* file = size > 0 ? fmemopen(bytes.data(), bytes.size(), "rb") : nullptr;
    if (Pkit_OleOpenFile(file) == 1) Pkit_OleFindEntry(Kit_string("UG_PART"));
    Pkit_OleClose();
    return 0;
}
