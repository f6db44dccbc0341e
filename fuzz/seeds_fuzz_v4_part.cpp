/*
 * Writes four seeds, a typical part and a typical product in each byte order, with each document's
 * three streams packed into one buffer.
 */
#include "fuzz/fuzz_seeds.h"
#include "tests/support/v5_document_writer.h"

namespace {

// Header and index each get a two-byte length, high byte first whatever the stream's byte order:
// 300 becomes 0x01, 0x2C. Data needs none because it runs to the end.
std::vector<std::uint8_t> Packed(const rivu_test::V4TestStreams& streams)
{
    std::vector<std::uint8_t> bytes;
    for (const auto* part : {&streams.header, &streams.index}) {
        bytes.push_back(static_cast<std::uint8_t>(part->size() >> 8));
        bytes.push_back(static_cast<std::uint8_t>(part->size()));
        bytes.insert(bytes.end(), part->begin(), part->end());
    }
    bytes.insert(bytes.end(), streams.data.begin(), streams.data.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace rivu_test;
    std::vector<std::vector<std::uint8_t>> seeds;
    for (bool little : {true, false}) {
        seeds.push_back(Packed(WriteV4Streams(TypicalPart().entities, little)));
        seeds.push_back(Packed(WriteV4Streams(TypicalProduct().entities, little)));
    }
    return WriteSeeds(argc, argv, seeds);
}
