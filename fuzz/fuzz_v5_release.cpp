// The release check: the summary-information probe, the tessellation-file
// probe and the last-save version of a container read from a file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_v5_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    g5r_read_summary_information(bytes);
    g5r_read_v5_release(bytes);
    if (size > 0) {
        // The probes take a handle of their own; the document's file is not theirs.
        std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
        g5r_probe_document_version(file, size);
        file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
        g5r_probe_summary_release(file, size);
        file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
        g5r_probe_v5_release(file, size);
    }
    g5r_v5_state().reset();
    return 0;
}
