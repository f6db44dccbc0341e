// The V4 element directory of a document and the annotation elements read
// through it: the input holds the header, index and data streams, each
// preceded by its 16-bit big-endian length. Every key of the directory is
// read as an annotation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_v4_container.h"
#include "kit/base/kit_byte_cursor.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "kit/v4data/g5r_v4_annotation.h"
#include "kit/v4data/g5r_v4_part.h"
#include "kit/v5/g5r_v5_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSetV4Container(data, size);
    // Loading reports damage and never throws.
    g5r_v4_load_directory();
    const std::vector<std::int32_t> keys = FuzzV4Keys(64);
    for (const std::int32_t key : keys) {
        g5r_V4Annotation annotation;
        try {
            g5r_v4_read_annotation(key, annotation);
        } catch (const Kit_ReadError&) {
            // Damaged bytes give a failed read, never an exception.
            std::abort();
        } catch (const Kit_Exception&) {
            // An unknown terminator code: the one exception a read gives.
        }
    }
    g5r_v5_state().reset();
    return 0;
}
