// Seeds of the kinematics target: a spec stream written by the test writer
// and, where the shared corpus is present, the mechanisms containers of
// its real products (never committed as seeds).
#include <cstdio>
#include <filesystem>
#include <vector>

#include "fuzz/fuzz_seeds.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_stream_types.h"
#include "tests/support/corpus.h"
#include "tests/support/spec_stream_writer.h"

namespace {

using rivu_test::SpecBytes;
using rivu_test::SpecKind;
using rivu_test::SpecStreamWriter;

// A mechanism-like object linking a joint list, with a parameter literal.
std::vector<std::uint8_t> Written()
{
    SpecStreamWriter w(SpecKind::OSMX, 24, true);
    // Set by hand, so it has to agree with the two object blocks given to Build below.
    w.objectCount = 2;
    SpecBytes link = w.NewBytes();
    // The 2 is the id of the TIME object below. In the other direction, the second ObjectLines
    // entry lists 1, the id of the mechanism that holds this link.
    link.Int(2);
    SpecStreamWriter::Block mechanism;
    mechanism.id = 1;
    mechanism.earlyType = "MechanismFeat";
    mechanism.lateType = "Mechanism";
    mechanism.names = {"Mechanism.1"};
    mechanism.attributes = {w.Attribute("_jointList", 1, 0, 24, link.Data())};
    SpecStreamWriter::Block time;
    time.kind = 2;
    time.id = 2;
    time.earlyType = "TIME";
    SpecBytes literal = w.NewBytes();
    literal.Int(0).Int(7).Byte(0);
    w.Name(literal, "TIME");
    literal.Real(0.0);
    time.literal = literal.Take();
    return w.Build({w.ObjectBlock(mechanism), w.ObjectBlock(time)},
                   {w.ObjectLines({}, {}), w.ObjectLines({1}, {})}, {});
}

// Adds to the seeds already there and reports nothing: without the corpus folder the list stays as
// it was.
void AddCorpus(std::vector<std::vector<std::uint8_t>>& seeds)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = rivu_test::CorpusDirectory();
    if (!fs::is_directory(folder, error)) return;
    // The error_code forms do not throw, so a folder that cannot be read ends the walk and keeps
    // the seeds gathered so far.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() != ".CATProduct") continue;
        std::FILE* file = std::fopen(it->path().string().c_str(), "rb");
        if (file == nullptr) continue;
        // Opening makes the file the current container, which the next call asks for; a file that
        // does not open is skipped, but still reaches the clean-up below.
        if (g5r_container_open(file, g5r_kOpenFile) == 0) {
            std::vector<g5r_ContainerStream*> streams;
            g5r_container_collect_streams_of_type(g5r_container_get_current(),
                                                  BLOCK_MECHANISMS_CONT, streams);
            // Each payload is copied into the seeds, so they do not depend on the streams once the
            // containers are freed. A stream that loads nothing adds no seed.
            for (g5r_ContainerStream* stream : streams)
                if (const std::vector<std::uint8_t>* payload = stream->load())
                    seeds.push_back(*payload);
        }
        // Frees the library's containers after each file, opened or not, so that none carries over
        // into the next one.
        g5r_container_free_all();
        std::fclose(file);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The written stream comes first, so there is one seed even on a machine without the corpus.
    std::vector<std::vector<std::uint8_t>> seeds{Written()};
    AddCorpus(seeds);
    return WriteSeeds(argc, argv, seeds);
}
