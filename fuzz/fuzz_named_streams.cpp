// The named byte streams of the host database: the input is cut into pieces
// (see fuzz_pieces.h), each stored as the block of one data entity. Every
// piece goes through the chunk-header parser on its exact bytes; then each
// stream named by a chunk is read back, and the first one is replaced, which
// drops its hostile chunks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_pieces.h"
#include "platform/host/host_state.h"
#include "plugin/shell/mc_tools_state.h"
#include "plugin/shell/named_streams.h"
#include "tests/support/host/stream_chunk_writer.h"

namespace {

constexpr std::size_t kMaxChunks = 64;

std::vector<std::uint8_t> ReadAll(const std::string& name)
{
    std::vector<std::uint8_t> out;
    std::unique_ptr<CMCDBFile> file(mc_OpenDBFile(name.c_str(), 0));
    if (file) file->Read(out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    host_state().reset();
    mc_tools_state().reset();
    std::set<std::string> names;
    for (const std::vector<std::uint8_t>& piece : FuzzPieces(data, size, kMaxChunks)) {
        // A copy of exactly the piece's bytes, so that a read past it is seen.
        std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[piece.size()]);
        std::copy(piece.begin(), piece.end(), exact.get());
        ChunkHeader header;
        if (ParseChunkHeader(exact.get(), piece.size(), &header)) names.insert(header.name);
        StoreDataBlock(piece);
    }
    for (const std::string& name : names) ReadAll(name);
    if (!names.empty()) {
        const std::string& name = *names.begin();
        {
            std::unique_ptr<CMCDBFile> file(mc_OpenDBFile(name.c_str(), 1));
            if (file) file->Write(std::vector<std::uint8_t>(40, 0x5A));
        }
        ReadAll(name);
    }
    host_state().reset();
    mc_tools_state().reset();
    return 0;
}
