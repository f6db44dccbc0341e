// The V4 index streams of a document: the input holds the header, index and
// data streams, the first two preceded by their 16-bit lengths.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kit/base/kit_byte_cursor.h"
#include "kit/v4data/g5r_v4_part.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

// Cuts the next piece off the front of the input and moves data and size past it, so successive
// calls read successive pieces. With sized set, the bytes 00 02 AA BB CC give AA BB and leave CC
// with size 1; a length larger than what is left is cut to what is left.
std::vector<std::uint8_t> Take(const std::uint8_t*& data, std::size_t& size, bool sized)
{
    std::size_t count = size;
    if (sized) {
        if (size < 2) {
            // Too short for a length: the piece is empty and a single leftover byte stays for the
            // next call.
            count = 0;
        } else {
            count = std::min<std::size_t>(size - 2,
                                          kit_load_u16(std::span(data, 2), Kit_ByteOrder::Big));
            data += 2;
            size -= 2;
        }
    }
    std::vector<std::uint8_t> bytes(data, data + count);
    data += count;
    size -= count;
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto directory = g5r_container_new(0);
    g5r_ContainerStream& top = directory->AddStream("Top", {});
    top.id = 1;
    top.streamType = BLOCK_NODE;
    top.subStreams = {2, 3, 4, 5};
    const std::int32_t types[] = {BLOCK_GES_TOLER, BLOCK_INDEXE, BLOCK_DATA};
    for (int i = 0; i < 3; ++i) {
        // The third piece has no length and takes the rest.
        g5r_ContainerStream& stream = directory->AddStream("s", Take(data, size, i < 2));
        // Ids 2 to 4 must match the subStreams of the top node; 5 is the linked stream below.
        stream.id = 2 + i;
        stream.streamType = types[i];
    }
    g5r_ContainerStream& linked = directory->AddStream("Cont_123456_12c_5eb81c33_c1f", {1});
    linked.id = 5;
    g5r_doc_context_create();
    g5r_container_set_current(std::move(directory));
    try {
        g5r_v4_part_get();
        g5r_v4_entity_of({});
    } catch (const Kit_Exception&) {
    }
    g5r_v5_state().reset();
    return 0;
}
