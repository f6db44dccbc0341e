// Opening a V5 container from memory and walking what it holds: typed
// streams, nested containers, the last-save version, the stored type name,
// the stream sets, the release stamps, the preview and the PLM data stream.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_probes.h"
#include "kit/v5/g5r_document_kind.h"
#include "kit/v5/g5r_plm_complementary_data.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

void Walk()
{
    g5r_Container* directory = g5r_container_get_current();
    for (std::int32_t type = -2; type < 90; ++type) {
        g5r_container_find_stream(directory, type);
    }
    for (int i = 0; i < directory->Count(); ++i) {
        g5r_ContainerStream* stream = directory->At(i);
        if (!stream) {
            continue;
        }
        stream->FindSubStream("MainDataStream", directory);
        g5r_container_find_parent_stream(directory, stream);
    }
    g5r_doc_build_stream_sets(1);
    g5r_check_last_save_version();
    g5r_stored_document_type();
    std::int32_t release = 0, byteOrder = 0, servicePack = 0;
    g5r_probe_document_release(0, release, byteOrder, servicePack);
    g5r_probe_document_release(2, release, byteOrder, servicePack);
    std::vector<std::uint8_t> preview;
    g5r_read_preview(preview, release);
    if (g5r_ContainerStream* plm =
            g5r_container_find_stream(directory, BLOCK_PLM_COMPLEMENTARY_DATA)) {
        try {
            Pcatiav5r::Binary::PLMComplementaryData::Reader reader(*plm);
            std::map<std::int32_t, g5r_DocumentRef> references;
            reader.read_all(references);
        } catch (const Kit_Exception&) {
        }
    }
    // A nested container, as parts keep one in their tessellation stream.
    if (g5r_container_open(nullptr, BLOCK_CGR_CONT) == 0) {
        g5r_container_free_all();
        g5r_container_set_current(directory);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    g5r_doc_context_create();
    if (g5r_container_open_memory(bytes, g5r_kOpenFile) == 0) {
        Walk();
    }
    g5r_v5_state().reset();
    return 0;
}
