// Chunk blocks of named byte streams written from the byte layout (big-endian
// header: magic, format byte, header size, length, chunk index, name and its
// zero byte, CRC-32 of the data), and stored as host data entities, so that
// tests and benchmarks can put any chunk, hostile ones included, into the
// host database.
#pragma once

#include <boost/crc.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/host_db.h"

struct StreamChunkSpec {
    std::string name;
    std::uint16_t index = 0;
    std::vector<std::uint8_t> data;
    std::uint8_t format = 1;
};

inline std::vector<std::uint8_t> StreamChunkBlock(const StreamChunkSpec& spec)
{
    const std::size_t header = spec.name.size() + 20;
    std::vector<std::uint8_t> block = {0xB4, 0xC9, 0x3F, 0xD4, 0xF2, 0xAE, spec.format};
    const auto put = [&block](std::uint32_t value, int bytes) {
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
            block.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    put(static_cast<std::uint32_t>(header), 2);
    put(static_cast<std::uint32_t>(spec.data.size()), 4);
    put(spec.index, 2);
    block.insert(block.end(), spec.name.begin(), spec.name.end());
    block.push_back(0);
    boost::crc_32_type crc;
    crc.process_bytes(spec.data.data(), spec.data.size());
    put(crc.checksum(), 4);
    block.insert(block.end(), spec.data.begin(), spec.data.end());
    return block;
}

// Stores bytes as the block of a data entity, padded with zeros to whole
// 16-byte units; the handle, or null when refused.
inline db_list_ent_type* StoreDataBlock(std::vector<std::uint8_t> block)
{
    block.resize((block.size() + 15) / 16 * 16, 0);
    ent e;
    zero_ent(e);
    e.kind = ENT_DATA;
    e.data.n_units = static_cast<std::int32_t>(block.size() / 16);
    e.data.app = 200;
    e.data.version = 1;
    e.data.count = 1;
    e.data.block = block.data();
    db_list_ent_type* stored = nullptr;
    bool ok = false;
    store_ent(&e, &stored, STATUS_VISIBLE, 1, 1, nullptr, &ok);
    return ok ? stored : nullptr;
}

inline db_list_ent_type* StoreStreamChunk(const StreamChunkSpec& spec)
{
    return StoreDataBlock(StreamChunkBlock(spec));
}
