// The V4 element directory of a document with its style tables, and the
// drawing elements read through it: the input holds the header, index and
// data streams, each preceded by its 16-bit big-endian length. Every key of
// the directory is read as a drawing element, with and without the view
// scale.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_pieces.h"
#include "kit/base/kit_byte_cursor.h"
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
        // Loading, style tables included, reports damage and never throws.
        g5r_v4_load_directory();
        std::vector<std::int32_t> keys;
        for (const g5r_V4DirectoryEntry& entry : g5r_v4_state().directory.entries) {
            if (keys.size() < 64) keys.push_back(entry.key);
        }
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
