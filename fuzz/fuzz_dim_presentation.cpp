// The presentation of V4 dimension elements: the input holds the header,
// index and data streams of a document's V4 data, each preceded by its
// 16-bit big-endian length. Every key of the directory is read as an
// element and built into a dimension twice: as decoded, and taken as valid
// whatever its checks said, so that the layouts and the text composition
// meet every field the decoder can give. The view scale and angle change
// from key to key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_pieces.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_smartptr.h"
#include "kit/dim_builder/g5r_dim_presentation.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v4data/g5r_v4_element.h"
#include "kit/v4data/g5r_v4_part.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::vector<std::uint8_t>> pieces = FuzzPieces(data, size, 3);
    pieces.resize(3);
    auto directory = g5r_container_new(0);
    g5r_ContainerStream& root = directory->AddStream("Root", {});
    root.id = 0;
    root.streamType = BLOCK_NODE;
    root.subStreams = {1, 2, 3};
    const std::int32_t types[] = {BLOCK_GES_TOLER, BLOCK_INDEXE, BLOCK_DATA};
    for (int i = 0; i < 3; ++i) {
        g5r_ContainerStream& stream =
            directory->AddStream("s", std::move(pieces[static_cast<std::size_t>(i)]));
        stream.id = 1 + i;
        stream.streamType = types[i];
    }
    g5r_doc_context_create();
    g5r_container_set_current(std::move(directory));
    try {
        g5r_v4_load_directory();
        std::vector<std::int32_t> keys;
        for (const g5r_V4DirectoryEntry& entry : g5r_v4_state().directory.entries) {
            if (keys.size() < 16) keys.push_back(entry.key);
        }
        g5r_V4Element element;
        for (const std::int32_t key : keys) {
            if (element.Read(key, true) != 0) continue;
            g5r_drw_set_view_scale((key & 1) != 0 ? 0.5 : 1.0);
            g5r_drw_set_view_angle((key & 2) != 0 ? 0.7 : 0.0);
            Kit_SmartPtr<Kit_Entity> slot;
            g5r_dim_build_presentation(element, slot, Kit_string(""));
            g5r_DimV4Fields fields = g5r_dim_v4_fields_of(element);
            fields.validFlag = 1;
            Kit_SmartPtr<Kit_Entity> forced;
            g5r_dim_build_presentation(fields, forced, Kit_string(""));
        }
    } catch (...) {
        std::abort();
    }
    g5r_text_state().reset();
    g5r_drw_set_view_angle(0.0);
    g5r_v5_state().reset();
    return 0;
}
