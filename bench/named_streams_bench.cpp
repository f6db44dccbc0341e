// Named byte streams of the host document: streams whose chunks carry
// indexes spread over the whole 16-bit range, each opened and read, as a
// hostile document would have them; and a stream written and read back.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host_state.h"
#include "plugin/shell/mc_tools_state.h"
#include "plugin/shell/named_streams.h"
#include "tests/support/host/stream_chunk_writer.h"

namespace {

void ReadEveryStream(int streams)
{
    for (int s = 0; s < streams; ++s) {
        std::unique_ptr<CMCDBFile> file(mc_OpenDBFile(std::to_string(s).c_str(), 0));
        std::vector<std::uint8_t> out;
        if (file) benchmark::DoNotOptimize(file->Read(out));
    }
}

// range(0) chunks of 32 bytes, one stream each, at the highest indexes.
void BM_HostileChunkIndexes(benchmark::State& state)
{
    const int chunks = static_cast<int>(state.range(0));
    host_state().reset();
    mc_tools_state().reset();
    for (int i = 0; i < chunks; ++i) {
        StoreStreamChunk({std::to_string(i), static_cast<std::uint16_t>(0xFFFF - i),
                          std::vector<std::uint8_t>(32, 0x5A)});
    }
    for (auto _ : state) {
        // Every round starts from a cache that must be built again.
        mc_tools_state().reset();
        ReadEveryStream(chunks);
    }
    host_state().reset();
    mc_tools_state().reset();
}
BENCHMARK(BM_HostileChunkIndexes)->Arg(16)->Arg(64)->Arg(1024);

// A stream of range(0) bytes written into a fresh database and read back.
void BM_WriteAndReadStream(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.range(0)), 0x33);
    for (auto _ : state) {
        host_state().reset();
        mc_tools_state().reset();
        {
            std::unique_ptr<CMCDBFile> file(mc_OpenDBFile("CATIATree", 1));
            file->Write(bytes);
        }
        std::unique_ptr<CMCDBFile> file(mc_OpenDBFile("CATIATree", 0));
        std::vector<std::uint8_t> out;
        benchmark::DoNotOptimize(file->Read(out));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    host_state().reset();
    mc_tools_state().reset();
}
BENCHMARK(BM_WriteAndReadStream)->Arg(4096)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
