// A stand-alone tessellated document: the input opened as a V5 container in
// memory, its release stamp probed, read as the whole-file reader reads a
// .cgr; then every geometric node built into a mesh and the colour queries
// asked.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

#include "fuzz/fuzz_cgr.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_probes.h"
#include "kit/v5/g5r_v5_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kit_reading_diagnostics().Clear();
    g5r_doc_context_create();
    if (g5r_container_open_memory(std::span<const std::uint8_t>(data, size), g5r_kOpenFile) == 0) {
        std::int32_t release = 0, byteOrder = 0, servicePack = 0;
        g5r_probe_document_release(0, release, byteOrder, servicePack);
        g5r_doc_set_file_release(release, byteOrder, servicePack);
        try {
            g5r_cgr_read(-1, g5r_kCgrIndex);
        } catch (const std::exception&) {
            // Refused: what was read stays loaded, as for the part reader.
        }
        FuzzCgrQueries();
    }
    g5r_cgr_state().reset();
    g5r_v5_state().reset();
    return 0;
}
