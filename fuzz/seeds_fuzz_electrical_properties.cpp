// Seeds of the electrical target: a connector's extension with its
// parameters, and an object without a product link.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/extension_stream_writer.h"
#include "tests/support/spec_stream_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    return WriteSeeds(argc, argv, {WriteExtensionStream(ElectricalExtensions(MakeSpecUuid(3)))});
}
