/*
 * Writes two seeds, one in each byte order, each holding a style element followed by a dimension
 * element. Both elements pass through WriteV4Streams together, and the resulting header, index and
 * data are appended as separate pieces.
 */
#include "fuzz/fuzz_pieces.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/support/v4_streams_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const bool little : {true, false}) {
        V4TestStyleTables styles;
        // The first font and the first tolerance format keep their defaults and the second of each
        // is altered, so both tables hold two different entries.
        styles.fonts = {V4TestFont{}, V4TestFont{}};
        styles.fonts[1].spacing = 2;
        styles.valueFormats = {V4TestValueFormat{}};
        styles.valueFormats[0].sectionCount = 3;
        styles.codedStyles = {V4TestCodedStyle{}};
        styles.toleranceFormats = {V4TestToleranceFormat{}, V4TestToleranceFormat{}};
        styles.toleranceFormats[1].b = 3;
        styles.toleranceFormats[1].c = 0;
        V4TestDimension dimension;
        dimension.options.variant = 5;
        dimension.options.option12 = 2;
        // The arrays differ in length (1 real, 24 words, 2 shorts, 3 bytes), so no count can pass
        // for another.
        dimension.arrays.reals = {1.0};
        dimension.arrays.realGap = 1;
        dimension.arrays.words.assign(24, 1.5f);
        dimension.arrays.shorts = {3, 4};
        dimension.arrays.bytes = {1, 1, 1};
        dimension.geometry = {2, 2, 2, 2, 1};
        dimension.mask = 0x63;
        dimension.symbols = {{1, 137, 1, 1}, {0, 49, 2, 0}};
        const V4TestStreams streams = WriteV4Streams(
            std::vector{V4StyleElement(styles, little), V4DimensionElement(7, dimension, little)},
            little);
        std::vector<std::uint8_t> seed;
        for (const auto* part : {&streams.header, &streams.index, &streams.data})
            AppendFuzzPiece(seed, *part);
        seeds.push_back(seed);
    }
    return WriteSeeds(argc, argv, seeds);
}
