// Seeds of the dimension presentation: one document per byte order with the
// style tables and one dimension element of each kind, with values, a
// tolerance pair and the line points of a measured distance.
#include "fuzz/fuzz_pieces.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/support/v4_streams_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const bool little : {true, false}) {
        // The style tables and the dimensions of one pass take the same byte order, since little
        // goes to each writer call; a document of mixed order would not be the seed meant here.
        V4TestStyleTables styles;
        styles.fonts = {V4TestFont{}};
        styles.valueFormats = {V4TestValueFormat{}};
        styles.toleranceFormats = {V4TestToleranceFormat{}};
        std::vector<V4TestElement> elements{V4StyleElement(styles, little)};
        // Each kind from 1 to 6 gets its own element, numbered 10 + kind: 11 for kind 1 up to 16
        // for kind 6, so no two dimensions in a document share a number.
        for (std::uint8_t kind = 1; kind <= 6; ++kind) {
            V4TestDimension dimension;
            dimension.options.variant = 1;
            dimension.options.kind = kind;
            dimension.options.dual = kind == 1 ? 2 : 1;
            dimension.arrays = V4IndexCodedArrays(24, 32, 8, 8);
            dimension.geometry.line[0] = 0.0;
            dimension.geometry.line[1] = 0.0;
            dimension.geometry.line[2] = 40.0;
            dimension.geometry.line[3] = 0.0;
            dimension.geometry.c2 = 2;
            dimension.geometry.ref[0] = 20.0;
            dimension.geometry.ref[1] = -10.0;
            dimension.geometry.symbols = {V4TestSymbol{1, 1, 3, 3.0F, 1.0F, 0},
                                          V4TestSymbol{2, 1, 3, 3.0F, 1.0F, 0}};
            // The first value matches the geometry above: the line runs from (0, 0) to (40, 0),
            // which is 40.0 long, and the reference (20, -10) sits below its middle. Change them
            // together.
            dimension.values = {V4TestValue{40.0, 0.01, 3.5F}, V4TestValue{1.57, 0.01, 3.5F}};
            dimension.valueFields = {V4TestValueField{1, 1, 0.1, ""},
                                     V4TestValueField{1, 2, -0.1, ""}};
            elements.push_back(V4DimensionElement(10 + kind, dimension, little));
        }
        const V4TestStreams streams = WriteV4Streams(elements, little);
        std::vector<std::uint8_t> seed;
        // Header, index and data go in as three pieces in this order for both seeds, so whatever
        // splits a seed has to take them in the same order.
        for (const auto* part : {&streams.header, &streams.index, &streams.data})
            AppendFuzzPiece(seed, *part);
        seeds.push_back(seed);
    }
    return WriteSeeds(argc, argv, seeds);
}
