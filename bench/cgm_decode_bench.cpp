// The direct road over the corpus: every body of every CATPart's CGM stream
// that the stream does not hide becomes a Kit_Body.
// Reports the CGM bytes decoded per second and the process's peak resident
// memory; skipped when the corpus is absent.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_body.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgm_corpus.h"
#include "tests/support/corpus.h"

namespace {

std::vector<std::string> CorpusParts()
{
    std::vector<std::string> files;
    for (const auto& path : rivu_test::CorpusFiles(rivu_test::CorpusDirectory(), {".catpart"}))
        files.push_back(path.string());
    return files;
}

// Decodes every shown body of the part's readable CGM streams; the bytes
// of the streams decoded.
std::int64_t DecodePart(const std::string& path, int& faces)
{
    std::vector<std::unique_ptr<g5r_CgmReader>> readers;
    std::string error;
    if (!rivu_test::OpenCgmReaders(path, readers, error)) return 0;
    std::int64_t bytes = 0;
    for (const std::unique_ptr<g5r_CgmReader>& reader : readers) {
        if (!reader || reader->ReadInventory() != 0) continue;
        bytes += static_cast<std::int64_t>(reader->Bytes().size());
        for (std::int32_t key : rivu_test::UnhiddenBodyKeys(*reader)) {
            Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
            g5r_CgmConversionReport report;
            g5r_convert_cgm_body(*reader, key, *body, report);
            faces += report.facesDecoded;
        }
    }
    g5r_v5_state().reset();
    g5r_cgm_state().reset();
    return bytes;
}

void BM_DecodeCorpusBodies(benchmark::State& state)
{
    const std::vector<std::string> files = CorpusParts();
    if (files.empty()) {
        state.SkipWithError("corpus not present");
        return;
    }
    std::int64_t bytes = 0;
    int faces = 0;
    for (auto _ : state) {
        bytes = 0;
        faces = 0;
        for (const std::string& path : files) bytes += DecodePart(path, faces);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    state.counters["faces"] = faces;
    state.counters["MB"] = static_cast<double>(bytes) / (1 << 20);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}
BENCHMARK(BM_DecodeCorpusBodies)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
