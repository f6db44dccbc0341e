// Seeds of the named streams: chunk blocks written by the streams' own
// writer into the host database, taken back out as pieces.
#include <string>
#include <vector>

#include "fuzz/fuzz_pieces.h"
#include "fuzz/fuzz_seeds.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "plugin/shell/mc_tools_state.h"
#include "plugin/shell/named_streams.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Pattern(std::size_t n, std::uint8_t step)
{
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * step);
    return bytes;
}

// The blocks of every data entity, as one input.
Bytes Blocks()
{
    Bytes input;
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* found = nullptr;
    ent e;
    while (get_ent(&pos, &e, &found, SEL_ALIVE, ENT_DATA)) {
        if (e.data.block == nullptr || e.data.n_units < 0) continue;
        AppendFuzzPiece(input, Bytes(e.data.block, e.data.block + e.data.n_units * 16));
    }
    return input;
}

Bytes Streams(const std::vector<std::pair<std::string, Bytes>>& streams)
{
    host_state().reset();
    mc_tools_state().reset();
    for (const auto& [name, bytes] : streams) {
        std::unique_ptr<CMCDBFile> file(mc_OpenDBFile(name.c_str(), 1));
        if (file) file->Write(bytes);
    }
    Bytes input = Blocks();
    host_state().reset();
    mc_tools_state().reset();
    return input;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<Bytes> seeds;
    seeds.push_back(Streams({{"CATIATree", Pattern(100, 7)}}));
    seeds.push_back(Streams({{"CATIATree", Pattern(300, 3)}, {"Levels", Pattern(20, 1)}}));
    seeds.push_back(Streams({{"", Pattern(1, 1)}, {"x", {}}}));
    return WriteSeeds(argc, argv, seeds);
}
