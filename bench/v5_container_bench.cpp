// Opening V5 containers: a generated container of many streams from memory,
// and the release check plus a full open of every real file in the corpus
// (when it is present beside the project).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/v5_container_writer.h"

namespace {

std::vector<std::uint8_t> ContainerOfStreams(int streams, std::size_t payloadBytes)
{
    using rivu_test::V5TestEntry;
    std::vector<V5TestEntry> entries = {{"", 1, 0, false, {}, {}}};
    for (int i = 0; i < streams; ++i) {
        entries.push_back({"Stream" + std::to_string(i),
                           i + 2,
                           0,
                           false,
                           std::vector<std::uint8_t>(payloadBytes, 0x5a),
                           {}});
    }
    return rivu_test::WriteV5Container(2, entries).bytes;
}

void BM_OpenContainerFromMemory(benchmark::State& state)
{
    const auto bytes = ContainerOfStreams(static_cast<int>(state.range(0)), 4096);
    for (auto _ : state) {
        g5r_doc_context_create();
        const int status = g5r_container_open_memory(bytes, g5r_kOpenFile);
        benchmark::DoNotOptimize(status);
        g5r_v5_state().reset();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_OpenContainerFromMemory)->Arg(16)->Arg(256)->Arg(4096);

// A summary record put 4 KB before the end of the bytes.
void PutSummaryNearTheEnd(std::vector<std::uint8_t>& bytes)
{
    const std::string record = std::string(1, '\x01') + "......." + "CATSummaryInformation" +
                               "..LastSaveVersion..<Version><Release>28/<Release>..";
    std::copy(record.begin(), record.end(), bytes.end() - static_cast<std::ptrdiff_t>(4096));
}

void SummaryReleaseOf(benchmark::State& state, const std::vector<std::uint8_t>& bytes)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(g5r_read_summary_information(bytes));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The release probe of a large file with its summary record near the end:
// every mark is found in one pass over the bytes.
void BM_SummaryReleaseOfALargeFile(benchmark::State& state)
{
    // Text-like filler in which the marks' first letters are common.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.range(0)));
    const std::string filler = "Cv5 <a> Lc cD Vr catpart ";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(filler[i % filler.size()]);
    }
    PutSummaryNearTheEnd(bytes);
    SummaryReleaseOf(state, bytes);
}
BENCHMARK(BM_SummaryReleaseOfALargeFile)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// The same over bytes like most of a part's: geometry, where few bytes may
// start a mark.
void BM_SummaryReleaseOfBinaryBytes(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.range(0)));
    std::mt19937 random(35);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random() & 0xFF);
    }
    PutSummaryNearTheEnd(bytes);
    SummaryReleaseOf(state, bytes);
}
BENCHMARK(BM_SummaryReleaseOfBinaryBytes)
    ->Arg(1 << 20)
    ->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond);

std::vector<std::string> CorpusFiles()
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    const fs::path corpus = fs::path(RIVU_SOURCE_DIR) / ".." / "shared" / "corpus";
    std::error_code error;
    for (fs::recursive_directory_iterator it(corpus, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file() &&
            g5r_FileTypeFromV5Extension(it->path().filename().string()) != 0) {
            files.push_back(it->path().string());
        }
    }
    return files;
}

void BM_ProbeCorpus(benchmark::State& state)
{
    const auto files = CorpusFiles();
    if (files.empty()) {
        state.SkipWithError("corpus not present");
        return;
    }
    for (auto _ : state) {
        for (const std::string& path : files) {
            std::int32_t release = 0;
            g5r_file_get_release(path, release);
            if (g5r_doc_file_open(path) == 0) {
                g5r_doc_context_create();
                benchmark::DoNotOptimize(g5r_container_open(g5r_doc_file(), g5r_kOpenFile));
            }
            g5r_v5_state().reset();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * files.size()));
}
BENCHMARK(BM_ProbeCorpus)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
