/*
 * Writes two seeds, one in each byte order, each holding a single annotation with three blocks.
 * The header, index and data streams are appended as separate pieces, in that order.
 */
#include "fuzz/fuzz_pieces.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/support/v4_streams_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const bool little : {true, false}) {
        V4TestElement annotation;
        annotation.entity.kind = 0;
        annotation.key = 7;
        // The block writers take the same flag as WriteV4Streams, so one seed never mixes byte
        // orders.
        annotation.blocks = {
            {160, V4StandardBlock(4, little)},
            {161, V4AttributesBlock(1, 2, little)},
            {163, V4LeaderBlock({{1.0, 2.0, 1}, {3.0, 4.0, 3}, {5.0, 6.0, 0}},
                                {{0, 8}, {8, 12, 4, 3}, {7, 32}}, little)}};
        const V4TestStreams streams = WriteV4Streams(std::vector{annotation}, little);
        std::vector<std::uint8_t> seed;
        for (const auto* part : {&streams.header, &streams.index, &streams.data})
            AppendFuzzPiece(seed, *part);
        seeds.push_back(seed);
    }
    return WriteSeeds(argc, argv, seeds);
}
