// The CGR node decoders without the container's checks: the input becomes
// the scene graph of a one-stream container. Its first byte picks the
// release (bit 0: 19, else 18) and the byte order (bit 1: big-endian); a
// 16-bit length after it (little-endian) cuts the scene graph, and what
// follows becomes stream 53, the face and edge records.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "fuzz/fuzz_cgr.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgr_test_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) return 0;
    rivu_test::CgrStreamSet set;
    set.release = (data[0] & 1) ? 19 : 18;
    set.littleEndian = (data[0] & 2) == 0;
    const std::size_t length = data[1] | static_cast<std::size_t>(data[2]) << 8;
    const std::uint8_t* graph = data + 3;
    const std::size_t left = size - 3;
    const std::size_t cut = length < left ? length : left;
    set.streams[51].assign(graph, graph + cut);
    if (cut < left) set.streams[53].assign(graph + cut, graph + left);
    kit_reading_diagnostics().Clear();
    try {
        rivu_test::ReadCgrStreamSet(set);
    } catch (const std::exception&) {
    }
    FuzzCgrQueries();
    g5r_cgr_state().reset();
    g5r_v5_state().reset();
    return 0;
}
