// Containers of versions 3 and 4 written out byte by byte from the format's
// description, without the layout table the reader and the test writer
// share: a wrong width or offset in that table fails here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/v5_byte_writer.h"

namespace {

using rivu_test::ByteWriter;

constexpr std::uint8_t kPad = 0xA5;  // bytes the reader must not interpret

// The directory of one root node and one stream named `name` whose bytes
// lie at `payloadAt` (`payloadSize` bytes), as the table of contents holds it
// for container version 3 or 4. Every number is big-endian.
std::vector<std::uint8_t> TableOfContents(int version, const std::string& name,
                                          std::uint32_t payloadAt, std::uint32_t payloadSize)
{
    const bool v3 = version == 3;
    ByteWriter toc(false);
    toc.Filler(25, kPad);  // 0: not interpreted
    toc.U16(2);            // 25: entry count (root and one stream)

    // Entry 0, the root.
    toc.Filler(37, kPad);           // root head
    toc.Filler(4, kPad);            // not interpreted
    toc.U32(1);                     // id
    toc.U16(1);                     // kind: a storage node
    toc.Filler(12, kPad);           // not interpreted
    toc.Filler(v3 ? 8 : 60, kPad);  // not interpreted: eight bytes in version 3
    toc.U32(0);                     // extent count
    toc.Filler(v3 ? 8 : 12, kPad);  // root trailer: twelve bytes in version 4

    // Entry 1, a stream held by the root.
    toc.U32(1);                                            // parent id: the root
    toc.Filler(4, kPad);                                   // not interpreted
    toc.U32(0x7777);                                       // length, replaced by the extents' sum
    toc.Filler(4, kPad);                                   // not interpreted
    toc.Filler(v3 ? 8 : 60, kPad);                         // not interpreted
    toc.U32(static_cast<std::uint32_t>(2 * name.size()));  // name byte count
    for (char c : name) {
        toc.U8(0).U8(static_cast<std::uint8_t>(c));  // big-endian UTF-16
    }
    toc.Filler(4, kPad);            // not interpreted
    toc.U32(2);                     // id
    toc.U16(0);                     // kind: a stream
    toc.Filler(12, kPad);           // not interpreted
    toc.Filler(v3 ? 8 : 60, kPad);  // not interpreted
    toc.U32(1);                     // extent count
    toc.U32(payloadAt);             // extent: file offset
    toc.U32(payloadSize);           //         length
    toc.Filler(8, kPad);            //         not interpreted
    toc.U32(0);                     //         sequence number: in the order read
    return toc.Take();
}

std::vector<std::uint8_t> Header(int version, std::uint32_t tocAt, std::uint32_t tocSize)
{
    ByteWriter header(false);
    header.Text("V5_CFV");                                // 0: magic
    header.U8(static_cast<std::uint8_t>('0' + version));  // 6: version digit
    header.U8(0);                                         // 7: not interpreted
    header.U32(tocAt);                                    // 8: table position
    header.U32(tocSize);                                  // 12: table length
    return header.Take();
}

void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

class ContainerFixtureTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_v5_state().reset(); }
    void TearDown() override { g5r_v5_state().reset(); }

    static void ExpectOneStream(const std::string& name, const std::string& payload)
    {
        const g5r_Container* directory = g5r_container_get_current();
        ASSERT_NE(directory, nullptr);
        ASSERT_EQ(directory->Count(), 2);
        EXPECT_TRUE(directory->At(0)->node);
        EXPECT_EQ(directory->At(0)->length, 0);
        const g5r_ContainerStream* stream = directory->At(1);
        EXPECT_EQ(stream->name, name);
        EXPECT_EQ(stream->id, 2);
        EXPECT_EQ(stream->parentId, 1);
        EXPECT_EQ(directory->At(0)->subStreams, std::vector<std::int32_t>{2});
        EXPECT_FALSE(stream->node);
        EXPECT_EQ(stream->length, static_cast<std::int32_t>(payload.size()));
        EXPECT_EQ(std::string(stream->payload.begin(), stream->payload.end()), payload);
    }
};

TEST_F(ContainerFixtureTest, Version4HasSixtyByteFieldsAndATwelveByteRootTrailer)
{
    const std::string payload = "stream bytes";
    std::vector<std::uint8_t> file = Header(4, 0, 0);
    const auto payloadAt = static_cast<std::uint32_t>(file.size());
    Append(file, rivu_test::ToBytes(payload));
    const auto tocAt = static_cast<std::uint32_t>(file.size());
    const auto toc =
        TableOfContents(4, "Fixture", payloadAt, static_cast<std::uint32_t>(payload.size()));
    Append(file, toc);
    const auto patched = Header(4, tocAt, static_cast<std::uint32_t>(toc.size()));
    std::copy(patched.begin(), patched.end(), file.begin());

    ASSERT_EQ(g5r_container_open_memory(file, g5r_kOpenFile), 0) << g5r_container_last_error();
    ExpectOneStream("Fixture", payload);
}

TEST_F(ContainerFixtureTest, Version3ReadsTheFixedSegmentThenTheOneTheHeaderNames)
{
    // The table of contents starts in the fixed segment (file bytes 64 to
    // 511) and goes on in the segment the header names: a long name makes
    // the stream's entry cross from one into the other.
    const std::string name(200, 'N');
    const std::string payload = "payload of a version 3 stream";
    constexpr std::uint32_t kFixedAt = 64;
    constexpr std::uint32_t kFixedSize = 448;
    constexpr std::uint32_t kPayloadAt = 16;
    const auto toc =
        TableOfContents(3, name, kPayloadAt, static_cast<std::uint32_t>(payload.size()));
    ASSERT_GT(toc.size(), kFixedSize);
    const auto restSize = static_cast<std::uint32_t>(toc.size() - kFixedSize);
    const std::uint32_t restAt = kFixedAt + kFixedSize;

    std::vector<std::uint8_t> file = Header(3, restAt, restSize);
    Append(file, rivu_test::ToBytes(payload));  // 16: the stream's bytes
    file.resize(kFixedAt, kPad);                // up to the fixed segment
    file.insert(file.end(), toc.begin(), toc.begin() + kFixedSize);
    file.insert(file.end(), toc.begin() + kFixedSize, toc.end());

    ASSERT_EQ(g5r_container_open_memory(file, g5r_kOpenFile), 0) << g5r_container_last_error();
    ExpectOneStream(name, payload);
}

}  // namespace
