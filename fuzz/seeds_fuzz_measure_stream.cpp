// Seeds of the measure-stream target: a distance and an inertia measure,
// with and without customisation, in two versions of the stream.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/measure_stream_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    return WriteSeeds(argc, argv,
                      {WriteMeasureStream({}),
                       WriteMeasureStream({.version = 20,
                                           .customisation = {1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1,
                                                             1, 1, 1, 1, 1, 1, 1},
                                           .withInertia = false})});
}
