/*
 * Feeds hand-made CGR bytes to the reader in two ways. A cursor fills in the fields of its own
 * reader and points that reader's input at the bytes, while a stream set goes through the global
 * state, the current container and g5r_cgr_read. Both take their container from the same directory
 * builder.
 */
#include "tests/support/cgr_test_reader.h"

#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

namespace rivu_test {

CgrTestCursor::CgrTestCursor(std::vector<std::uint8_t> data, std::int32_t release,
                             bool littleEndian, int options,
                             std::map<std::int32_t, std::vector<std::uint8_t>> streams)
    : bytes(std::move(data)), container(CgrTestContainer(streams))
{
    reader.release = release;
    reader.byteOrder = littleEndian ? 1 : 0;
    reader.servicePack = 10;
    reader.options = options;
    // The reader gets a plain pointer; the cursor keeps ownership, and its member order destroys
    // the reader before the container.
    reader.container = container.get();
    reader.hasStream55 = streams.count(55) != 0;
    reader.in.Init(bytes);
    reader.in.SetByteOrder(reader.byteOrder);
}

std::unique_ptr<g5r_Container> CgrTestContainer(
    const std::map<std::int32_t, std::vector<std::uint8_t>>& streams)
{
    auto directory = g5r_container_new(0);
    g5r_ContainerStream& root = directory->AddStream("CGR", {});
    root.streamType = BLOCK_NODE;
    // The map iterates by ascending type, so stream 51 is added and linked before 53 whatever
    // order the caller filled them in.
    for (const auto& [type, payload] : streams) {
        g5r_ContainerStream& stream = directory->AddStream("stream", std::vector<std::uint8_t>(payload));
        stream.InitForType(type, root.id, *directory);
        directory->At(0)->AddSubStream(stream.id);
    }
    return directory;
}

CgrStreamSet CgrStreamSetOf(const CgrTestScene& scene)
{
    const CgrTestStreams written = WriteCgrStreams(scene);
    CgrStreamSet set;
    set.release = scene.release;
    set.littleEndian = scene.littleEndian;
    set.streams[51] = written.sceneGraph;
    set.streams[53] = written.faceRecords;
    return set;
}

int ReadCgrStreamSet(const CgrStreamSet& set, char options)
{
    // The resets come first, so that the container, release and byte order set below do not mix
    // with an earlier read.
    g5r_cgr_state().reset();
    g5r_v5_state().reset();
    g5r_doc_context_create();
    g5r_container_set_current(CgrTestContainer(set.streams));
    g5r_doc_set_file_release(set.release, set.littleEndian ? 1 : 0, set.servicePack);
    return g5r_cgr_read(-1, options);
}

}  // namespace rivu_test
