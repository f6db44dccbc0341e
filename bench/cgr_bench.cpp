// Reading CATIA's tessellation: the index read of a whole document, then
// every geometric node built into a mesh. Over the corpus parts when the
// corpus is present, and over a large written scene (a hundred grids of
// 10,000 vertices) always. The counter s/MB is seconds per megabyte of the
// scene-graph and face-record streams; "triangles" those of one pass.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/cgr/g5r_cgr_summary.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgr_corpus.h"
#include "tests/support/cgr_test_reader.h"
#include "tests/support/corpus.h"

namespace {

// Bytes of the streams the reader decodes.
std::int64_t TessellationBytes()
{
    const g5r_CgrReader* reader = g5r_cgr_current();
    if (!reader) return 0;
    std::int64_t bytes = 0;
    for (const std::int32_t type : {51, 53}) {
        if (const g5r_ContainerStream* stream = reader->Stream(type)) bytes += stream->length;
    }
    return bytes;
}

// Builds every mesh; the triangles in them (strips and fans included) are
// counted only when asked, outside the timed part.
std::int64_t BuildAll(bool count)
{
    const g5r_CgrDocumentMeshes meshes = g5r_cgr_document_meshes();
    return count ? g5r_cgr_summarise(meshes).triangles : 0;
}

void Report(benchmark::State& state, std::int64_t bytes, std::int64_t triangles)
{
    state.SetBytesProcessed(bytes);
    state.counters["s/MB"] = benchmark::Counter(static_cast<double>(bytes) / 1e6,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_CgrCorpusParts(benchmark::State& state)
{
    std::vector<std::string> files;
    for (const auto& path : rivu_test::CorpusFiles(rivu_test::CorpusDirectory(), {".catpart"})) {
        files.push_back(path.string());
    }
    if (files.empty()) {
        state.SkipWithError("corpus not present");
        return;
    }
    std::int64_t bytes = 0, triangles = 0;
    bool first = true;
    for (auto _ : state) {
        for (const std::string& file : files) {
            int status = 0;
            std::string error;
            if (!rivu_test::ReadPartTessellation(file, status, error) || status != 0) continue;
            bytes += TessellationBytes();
            if (first) state.PauseTiming();
            triangles += BuildAll(first);
            if (first) state.ResumeTiming();
        }
        first = false;
        g5r_cgr_state().reset();
        g5r_v5_state().reset();
    }
    Report(state, bytes, triangles);
}
BENCHMARK(BM_CgrCorpusParts)->Unit(benchmark::kMillisecond);

// A grid of n x n vertices as one body of n - 1 strips.
rivu_test::CgrTestBody Grid(std::int32_t key, int n, float z)
{
    rivu_test::CgrTestBody body;
    body.key = key;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) body.vertices.push_back({static_cast<float>(i), static_cast<float>(j), z});
    }
    rivu_test::CgrTestFace face;
    face.id = key + 1;
    for (int i = 0; i + 1 < n; ++i) {
        std::vector<std::int32_t> strip;
        for (int j = 0; j < n; ++j) {
            strip.push_back(i * n + j);
            strip.push_back((i + 1) * n + j);
        }
        face.strips.push_back(strip);
    }
    body.faces.push_back(face);
    for (int i = 0; i < n; i += 10) {
        rivu_test::CgrTestPolyline line;
        line.id = key + 2 + i;
        for (int j = 0; j < n; ++j) line.indices.push_back(i * n + j);
        body.polylines.push_back(line);
    }
    return body;
}

void BM_CgrWrittenScene(benchmark::State& state)
{
    rivu_test::CgrTestScene scene;
    for (int b = 0; b < 100; ++b) scene.bodies.push_back(Grid(1000 * (b + 1), 100, static_cast<float>(b)));
    const rivu_test::CgrStreamSet set = rivu_test::CgrStreamSetOf(scene);
    std::int64_t bytes = 0, triangles = 0;
    for (auto _ : state) {
        if (rivu_test::ReadCgrStreamSet(set) != 0) {
            state.SkipWithError("the written scene does not read");
            return;
        }
        bytes += TessellationBytes();
        BuildAll(false);
    }
    triangles = BuildAll(true);
    g5r_cgr_state().reset();
    g5r_v5_state().reset();
    Report(state, bytes, triangles);
}
BENCHMARK(BM_CgrWrittenScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
