// Seeds of the piping and tubing target: a piping stream (an elbow and a
// straight pipe) in two versions of the stream.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/extension_stream_writer.h"
#include "tests/support/spec_stream_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    ExtensionStreamSpec older = PipingExtensions(MakeSpecUuid(3));
    older.version = 20;
    return WriteSeeds(argc, argv,
                      {WriteExtensionStream(PipingExtensions(MakeSpecUuid(3))),
                       WriteExtensionStream(older)});
}
