#include "tests/support/v4_streams_writer.h"

#include "kit/v4data/g5r_v4_layout.h"
#include "tests/support/v5_byte_writer.h"

namespace rivu_test {

using namespace g5r_v4_layout;

V4TestStreams WriteV4Streams(const std::vector<V4TestEntity>& entities, bool littleEndian)
{
    V4TestStreams streams;
    // Keys are word addresses of the index records.
    std::size_t offset = 0;
    for (const V4TestEntity& entity : entities) {
        streams.records.push_back(offset);
        streams.keys.push_back(static_cast<std::int32_t>(offset / kWordSize + 1));
        offset += RecordSize(entity.children.size());
    }

    ByteWriter data(littleEndian);
    std::vector<std::int32_t> addresses;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const V4TestEntity& entity = entities[i];
        ByteWriter blocks(littleEndian);
        std::uint16_t blockCount = 0;
        auto block = [&](std::int32_t type, const std::vector<std::uint8_t>& bytes) {
            ByteWriter body(littleEndian);
            body.Bytes(bytes).Align(kWordSize);
            blocks.Filler(2).U16(static_cast<std::uint16_t>(type));
            blocks.U32(static_cast<std::uint32_t>(body.Size() / kWordSize + 1)).Bytes(body.Data());
            ++blockCount;
        };
        if (entity.uuid) {
            block(kUuidBlock, {entity.uuid->begin(), entity.uuid->end()});
        }
        if (!entity.className.empty()) {
            std::vector<std::uint8_t> name = ToBytes(entity.className);
            name.push_back(0);
            block(kClassNameBlock, name);
        }
        if (entity.embedded) {
            block(kStreamBytesBlock, *entity.embedded);
        }
        addresses.push_back(static_cast<std::int32_t>(data.Size() / kWordSize + 1));
        data.Filler(4).U32(
            static_cast<std::uint32_t>((kElementFirstBlockAt + blocks.Size()) / kWordSize));
        data.Filler(2).U16(blockCount).U32(static_cast<std::uint32_t>(streams.keys[i]));
        data.Bytes(blocks.Data());
    }

    ByteWriter index(littleEndian);
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const V4TestEntity& entity = entities[i];
        const std::size_t size = RecordSize(entity.children.size());
        index.U16(static_cast<std::uint16_t>(size / kWordSize)).Filler(2);
        index.U16(static_cast<std::uint16_t>(entity.kind)).Filler(14);
        index.U32(static_cast<std::uint32_t>(addresses[i])).Filler(8);
        index.U16(static_cast<std::uint16_t>(entity.children.size())).Filler(6);
        for (int child : entity.children) {
            // The top byte is not part of the key.
            index.U32(0xAB000000u | static_cast<std::uint32_t>(streams.keys.at(child)));
        }
        index.Align(kWordSize);
    }

    ByteWriter header(true);
    header.U8(littleEndian ? kHeaderLittleEndianMark : 'X').Filler(11);
    ByteWriter counts(littleEndian);
    counts.U32(1).U32(static_cast<std::uint32_t>(index.Size() / kWordSize + 1));
    header.Bytes(counts.Data());

    streams.header = header.Take();
    streams.index = index.Take();
    streams.data = data.Take();
    return streams;
}

std::array<std::uint8_t, 16> TestUuid(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                      std::uint32_t d)
{
    std::array<std::uint8_t, 16> uuid{};
    const std::uint32_t words[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            uuid[4 * i + j] = static_cast<std::uint8_t>(words[i] >> (8 * (3 - j)));
        }
    }
    return uuid;
}

}  // namespace rivu_test
