// The V5 import of every part of the corpus (when it is present beside the
// project): decoding and host database, one run per file, with seconds per
// MB and the process's peak memory as counters; then each part again as
// exact solids, with the solids built per second. Without the corpus
// nothing is registered.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/host_db.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The import's result of the last run.
int ImportEachIteration(benchmark::State& state, const fs::path& path)
{
    int result = 0;
    for (auto _ : state) {
        dbinit();
        cat5_ResetImportState();
        result = cat5_ImportFile(path.string(), 0);
        benchmark::DoNotOptimize(result);
    }
    return result;
}

void BM_ImportPart(benchmark::State& state, const fs::path& path)
{
    const double megabytes =
        std::max(1e-6, static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0));
    const int result = ImportEachIteration(state, path);
    state.counters["MB"] = megabytes;
    state.counters["s_per_MB"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * megabytes,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["surfaces"] = cat5_log_state().totals.GetImported(CAT5_FACES);
    if (result != 1) state.SetLabel("not imported (" + cat5_LastOpenError() + ")");
}

// The part as exact solids: the shells the host refuses come as surfaces.
void BM_ImportPartSolids(benchmark::State& state, const fs::path& path)
{
    ReadV5Settings& settings = *GetReadV5Settings();
    const ReadV5Settings saved = settings;
    settings.solid_mode = SM_SOLID;
    settings.solid_degraded_mode_ask_user = 0;
    settings.solid_degraded_mode = SDM_IMPORT_SOLID_FACES;
    const int result = ImportEachIteration(state, path);
    settings = saved;
    const Cat5ImportCounters& totals = cat5_log_state().totals;
    const double solids = totals.GetImported(CAT5_SOLIDS) + totals.GetSubCount(CAT5_SOLIDS, "withFaults");
    state.counters["solids"] = solids;
    state.counters["refused"] = totals.GetSubCount(CAT5_SOLIDS, "asFaces");
    state.counters["solids_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * solids, benchmark::Counter::kIsRate);
    if (result != 1) state.SetLabel("not imported (" + cat5_LastOpenError() + ")");
}

}  // namespace

int main(int argc, char** argv)
{
    char folder[] = "/tmp/rivu-import-bench-XXXXXX";
    if (mkdtemp(folder) != nullptr) ::setenv("RIVU_DATA_HOME", folder, 1);
    ResetSettings();
    mc_tools_Init();
    cat5_InitLogFiles(GetReadV5Settings());

    // Real files carry the extension in either case.
    const std::vector<fs::path> parts =
        rivu_test::CorpusFiles(rivu_test::CorpusDirectory(), {".catpart"});
    if (parts.empty()) std::fprintf(stderr, "import_bench: no corpus; nothing to measure\n");
    for (const fs::path& part : parts) {
        const std::string name = "BM_ImportPart/" + part.parent_path().filename().string() + "/" +
                                 part.filename().string();
        benchmark::RegisterBenchmark(name.c_str(), BM_ImportPart, part)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    for (const fs::path& part : parts) {
        const std::string name = "BM_ImportPartSolids/" + part.parent_path().filename().string() +
                                 "/" + part.filename().string();
        benchmark::RegisterBenchmark(name.c_str(), BM_ImportPartSolids, part)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fprintf(stderr, "import_bench: peak memory %.1f MB\n", PeakMegabytes());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
