// The container of a V4 model inside a V5 document, made from fuzz input:
// its three streams (tolerances, index, data) are the first three pieces
// of the input, under one node, made current with a fresh document context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "fuzz/fuzz_pieces.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v4data/g5r_v4_part.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"

inline void FuzzSetV4Container(const std::uint8_t* data, std::size_t size)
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
}

// The keys of the first `most` entries of the loaded V4 directory.
inline std::vector<std::int32_t> FuzzV4Keys(std::size_t most)
{
    std::vector<std::int32_t> keys;
    for (const g5r_V4DirectoryEntry& entry : g5r_v4_state().directory.entries) {
        if (keys.size() < most) keys.push_back(entry.key);
    }
    return keys;
}
