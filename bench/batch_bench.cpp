// The batch conversion over each folder of the corpus (when it is present
// beside the project), as the plug-in runs it: listing, classification,
// one import and one saved host document per part. Counters: files
// converted per second and seconds per MB of the folder's parts. Without
// the corpus nothing is registered.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/scripted_ui.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "plugin/ui/batch_conversion.h"
#include "plugin/ui/multi_read_select_dialog.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;

// Called through cat_SetBatchObserver; the second argument is the address of the benchmark's own
// counter, passed as void*.
void Count(const CatBatchFileReport* report, void* converted)
{
    if (report->converted != 0) ++*static_cast<int*>(converted);
}

// The parts directly in the folder, and their size in MB.
double PartMegabytes(const fs::path& folder, int* parts)
{
    double bytes = 0;
    *parts = 0;
    // Looks at this folder only, not below it; main registers subfolders as benchmarks of their
    // own.
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string extension = entry.path().extension().string();
        // Makes ".CATPart" and ".catpart" compare equal. The cast to unsigned char is needed
        // because tolower is undefined for negative values other than EOF.
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!entry.is_regular_file() || extension != ".catpart") continue;
        bytes += static_cast<double>(entry.file_size());
        ++*parts;
    }
    return bytes / (1024.0 * 1024.0);
}

void BM_BatchFolder(benchmark::State& state, const fs::path& folder, const fs::path& target)
{
    int parts = 0;
    // The lower limit keeps the inverted s_per_MB counter from dividing by zero when the parts are
    // all empty files.
    const double megabytes = std::max(1e-6, PartMegabytes(folder, &parts));
    int converted = 0;
    cat_SetBatchObserver(Count, &converted);
    for (auto _ : state) {
        auto ui = std::make_shared<rivu::ui::ScriptedService>();
        // The answers are queued in the order of the conversion: source folder, OK in the
        // selection dialog, target folder. Each iteration gets a new service with its own full
        // queue.
        ui->QueueFolder(folder.string());
        ui->QueueDialog(rivu::ui::DialogScript{"CDlgMultiReadSelect", {}}.Click(rivu::ui::IDOK));
        ui->QueueFolder(target.string());
        rivu::ui::SetCurrentService(ui);
        // Reset for each run, so after the loop it holds the last run's count, which the rate
        // below multiplies by the number of runs.
        converted = 0;
        cat_ReadMultiFiles();
    }
    // The observer holds the address of a local variable, so it must be removed before this
    // function returns.
    cat_SetBatchObserver(nullptr, nullptr);
    rivu::ui::ResetCurrentService();
    const double runs = static_cast<double>(state.iterations());
    state.counters["parts"] = parts;
    state.counters["converted"] = converted;
    state.counters["files_per_s"] = benchmark::Counter(runs * converted, benchmark::Counter::kIsRate);
    // A rate divides by the elapsed time and kInvert turns it over: 20 MB in 10 seconds is 2 MB
    // per second, shown as 0.5 seconds per MB.
    state.counters["s_per_MB"] = benchmark::Counter(
        runs * megabytes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv)
{
    char home[] = "/tmp/rivu-batch-bench-XXXXXX";
    // mkdtemp writes the chosen name into home, which is why it is an array and not a pointer to a
    // literal.
    if (mkdtemp(home) == nullptr) return 1;
    ::setenv("RIVU_DATA_HOME", home, 1);
    ResetSettings();
    mc_tools_Init();
    cat5_InitLogFiles(GetReadV5Settings());
    const fs::path target = fs::path(home) / "out";
    fs::create_directories(target);

    std::vector<fs::path> folders;
    const fs::path corpus = rivu_test::CorpusDirectory();
    std::error_code error;
    // With the error code, a missing corpus gives an iterator already at its end instead of an
    // exception, and folders stays empty.
    for (const auto& entry : fs::recursive_directory_iterator(corpus, error)) {
        int parts = 0;
        // The size is never negative, so the count left in parts decides: a folder with no part
        // directly inside is left out.
        if (entry.is_directory() && PartMegabytes(entry.path(), &parts) >= 0 && parts > 0) {
            folders.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the benchmarks run in the same order
    // each time.
    std::sort(folders.begin(), folders.end());
    if (folders.empty()) std::fprintf(stderr, "batch_bench: no corpus; nothing to measure\n");
    for (const fs::path& folder : folders) {
        const std::string name = "BM_BatchFolder/" + fs::relative(folder, corpus).string();
        benchmark::RegisterBenchmark(name.c_str(), BM_BatchFolder, folder, target)
            ->Iterations(1)
            ->UseRealTime()  // the saves wait on the disk
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(home, error);
    return 0;
}
