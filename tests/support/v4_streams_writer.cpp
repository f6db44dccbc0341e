#include "tests/support/v4_streams_writer.h"

#include <bit>

#include "kit/v4data/g5r_v4_layout.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_stream_types.h"
#include "tests/support/v5_byte_writer.h"

namespace rivu_test {

using namespace g5r_v4_layout;

V4TestStreams WriteV4Streams(const std::vector<V4TestEntity>& entities, bool littleEndian)
{
    std::vector<V4TestElement> elements;
    for (const V4TestEntity& entity : entities) {
        elements.push_back({entity, std::nullopt, {}});
    }
    return WriteV4Streams(elements, littleEndian);
}

V4TestStreams WriteV4Streams(const std::vector<V4TestElement>& elements, bool littleEndian)
{
    V4TestStreams streams;
    // Keys are word addresses of the index records.
    std::size_t offset = 0;
    for (const V4TestElement& element : elements) {
        const V4TestEntity& entity = element.entity;
        streams.records.push_back(offset);
        streams.keys.push_back(static_cast<std::int32_t>(offset / kWordSize + 1));
        offset += RecordSize(entity.children.size());
    }

    ByteWriter data(littleEndian);
    std::vector<std::int32_t> addresses;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const V4TestEntity& entity = elements[i].entity;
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
        for (const auto& [type, bytes] : elements[i].blocks) {
            block(type, bytes);
        }
        addresses.push_back(static_cast<std::int32_t>(data.Size() / kWordSize + 1));
        data.Filler(4).U32(
            static_cast<std::uint32_t>((kElementFirstBlockAt + blocks.Size()) / kWordSize));
        data.Filler(2).U16(blockCount).U32(
            static_cast<std::uint32_t>(elements[i].key.value_or(streams.keys[i])));
        data.Bytes(blocks.Data());
    }

    ByteWriter index(littleEndian);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const V4TestEntity& entity = elements[i].entity;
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

void MakeV4StreamsCurrent(const V4TestStreams& streams)
{
    auto directory = g5r_container_new(0);
    // Streams are found from the root node down.
    g5r_ContainerStream& root = directory->AddStream("Root", {});
    root.id = 0;
    root.streamType = BLOCK_NODE;
    root.subStreams = {1, 2, 3};
    const std::pair<std::int32_t, const std::vector<std::uint8_t>*> parts[] = {
        {BLOCK_GES_TOLER, &streams.header}, {BLOCK_INDEXE, &streams.index}, {BLOCK_DATA, &streams.data}};
    std::int32_t id = 1;
    for (const auto& [type, bytes] : parts) {
        g5r_ContainerStream& stream = directory->AddStream("V4", std::vector<std::uint8_t>(*bytes));
        stream.id = id++;
        stream.streamType = type;
    }
    g5r_container_set_current(std::move(directory));
}

std::vector<std::uint8_t> V4StandardBlock(std::int16_t standard, bool littleEndian)
{
    return ByteWriter(littleEndian).U16(static_cast<std::uint16_t>(standard)).Filler(6).Take();
}

std::vector<std::uint8_t> V4AttributesBlock(std::int16_t defaultTerminator, std::uint8_t style,
                                            bool littleEndian, std::int16_t shorts,
                                            std::int16_t characters)
{
    ByteWriter w(littleEndian);
    w.U16(1).U16(0).U16(0).U16(1).U16(static_cast<std::uint16_t>(shorts));
    w.U16(static_cast<std::uint16_t>(characters)).Filler(4);
    w.Uint(std::bit_cast<std::uint64_t>(-1.5), 8).U32(0xFFFFFFFF);
    for (std::int16_t i = 0; i < shorts; ++i) {
        w.U16(static_cast<std::uint16_t>(i == 5 ? defaultTerminator : 99));
    }
    for (std::int16_t i = 0; i < characters; ++i) {
        w.U8(i == 15 ? style : 'c');
    }
    return w.Take();
}

std::vector<std::uint8_t> V4LeaderBlock(const std::vector<V4TestLeader>& leaders,
                                        const std::vector<V4TestTerminator>& terminators,
                                        bool littleEndian, std::optional<std::int16_t> count)
{
    ByteWriter w(littleEndian);
    w.Filler(48).U16(static_cast<std::uint16_t>(count.value_or(
        static_cast<std::int16_t>(leaders.size()))));
    w.Filler(6);
    for (const V4TestLeader& leader : leaders) {
        w.Filler(8).U8(static_cast<std::uint8_t>(leader.parts)).Filler(7);
        const int parts = leader.parts > 1 ? leader.parts : 1;
        for (int p = 0; p < parts; ++p) {
            // Only the first part holds the point the readers take.
            const double x = p == 0 ? leader.x : 1e9;
            const double y = p == 0 ? leader.y : 1e9;
            w.Filler(8).Uint(std::bit_cast<std::uint64_t>(x), 8);
            w.Uint(std::bit_cast<std::uint64_t>(y), 8);
        }
    }
    w.Filler(8);
    for (const V4TestTerminator& terminator : terminators) {
        ByteWriter entry(littleEndian);
        entry.Filler(3).U8(static_cast<std::uint8_t>(terminator.code));
        entry.Filler(terminator.length > 4 ? terminator.length - 4 : 0);
        std::vector<std::uint8_t> bytes = entry.Take();
        if (terminator.valueAt != 0) {
            const std::vector<std::uint8_t> value =
                ByteWriter(littleEndian).U16(static_cast<std::uint16_t>(terminator.value)).Take();
            bytes[terminator.valueAt] = value[0];
            bytes[terminator.valueAt + 1] = value[1];
        }
        w.Bytes(bytes);
    }
    return w.Take();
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
