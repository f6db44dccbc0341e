// The V4 element directory of a document with its style tables, and the
// drawing elements read through it: the input holds the header, index and
// data streams, each preceded by its 16-bit big-endian length. Every key of
// the directory is read as a drawing element, with and without the view
// scale.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_v4_container.h"
#include "kit/base/kit_byte_cursor.h"
#include "kit/v4data/g5r_v4_element.h"
#include "kit/v4data/g5r_v4_part.h"
#include "kit/v5/g5r_v5_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSetV4Container(data, size);
    try {
        // Loading, style tables included, reports damage and never throws.
        g5r_v4_load_directory();
        const std::vector<std::int32_t> keys = FuzzV4Keys(64);
        g5r_V4Element element;
        for (const std::int32_t key : keys) {
            element.Read(key, (key & 1) != 0);
        }
    } catch (...) {
        std::abort();
    }
    g5r_v5_state().reset();
    return 0;
}
