// Exact solids built per second. On the corpus (when it is present beside
// the project): every closed shell of every part, read once through the
// kit, is described and built into a checked host solid again and again
// (the whole exact-solid road of one shell: its description, the host's
// build and check); the counters give the shells, the solids made and the
// solids built per second, per part and, at the end, over the corpus. On
// the host's own test bodies (a box of planes, a cylinder with its seam, a
// box with a B-spline face and edge, a box with a hole): the host's build
// and check alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <ctime>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/model/kit_api.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reader.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_volume.h"
#include "kit/surfaces/kit_surface.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "plugin/import_v5/cat5_brep_solid.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "tests/support/corpus.h"
#include "tests/support/host/sld_tables.h"

namespace {

namespace fs = std::filesystem;

// Solids made and seconds spent over the whole corpus.
struct CorpusTally {
    long solids = 0;
    double seconds = 0;
};

CorpusTally& tally()
{
    static CorpusTally t;
    return t;
}

// The closed shells of a node tree's bodies; a shell finds its faces
// through its body, kept in `bodies`.
void ClosedShells(const Kit_SmartPtr<Kit_DocElement>& element, int depth,
                  std::vector<Kit_SmartPtr<Kit_Body>>* bodies, std::vector<Kit_SmartPtr<Kit_Shell>>* out)
{
    Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(element);
    if (!node || depth > 64) return;
    if (Kit_SmartPtr<Kit_Body> body = node->GetBody()) {
        bodies->push_back(body);
        for (int i = 0; i < body->GetNumLumps(); ++i) {
            Kit_SmartPtr<Kit_Lump> lump;
            if (body->GetLump(i, lump) != kitNoError || !lump) continue;
            for (int v = 0; v < lump->GetNumChildren(); ++v) {
                Kit_SmartPtr<Kit_Volume> volume;
                if (lump->GetVolume(v, volume) != kitNoError || !volume) continue;
                for (int s = 0; s < volume->GetNumChildren(); ++s) {
                    Kit_SmartPtr<Kit_Shell> shell;
                    if (volume->GetShell(s, shell) == kitNoError && shell && shell->IsClosed() != 0 &&
                        shell->GetNumFaces(kitShellBoundedFaces) > 0)
                        out->push_back(shell);
                }
            }
        }
    }
    for (int i = 0; i < node->GetNumChildren(); ++i) ClosedShells(node->GetChild(i), depth + 1, bodies, out);
}

// The closed shells of every part component below `component`, read
// through the kit; the components read are kept in `read`.
void ReadShells(Kit_API& api, const Kit_SmartPtr<Kit_Component>& component, int depth,
                std::vector<Kit_SmartPtr<Kit_Component>>* read, std::vector<Kit_SmartPtr<Kit_Body>>* bodies,
                std::vector<Kit_SmartPtr<Kit_Shell>>* out)
{
    if (!component || depth > 32) return;
    if (component->GetKind() == kitComponentPrototype) {
        Kit_SmartPtr<Kit_Node> root;
        if (api.ReadComponent(component, root) == kitNoError && root) ClosedShells(root, 0, bodies, out);
        read->push_back(component);
    }
    for (int i = 0; i < component->GetNumChildren(); ++i) ReadShells(api, component->GetChild(i), depth + 1, read, bodies, out);
}

// A part read once for all the runs of its benchmark.
struct PartShells {
    Kit_SmartPtr<Kit_MainDoc> document;
    std::vector<Kit_SmartPtr<Kit_Component>> read;
    std::vector<Kit_SmartPtr<Kit_Body>> bodies;
    std::vector<Kit_SmartPtr<Kit_Shell>> shells;
};

struct CorpusParts {
    Kit_API* api = nullptr;
    std::map<fs::path, PartShells> parts;
};

CorpusParts& corpus()
{
    static CorpusParts c;
    return c;
}

const PartShells& Shells(const fs::path& path)
{
    CorpusParts& c = corpus();
    const auto known = c.parts.find(path);
    if (known != c.parts.end()) return known->second;
    PartShells& part = c.parts[path];
    if (c.api != nullptr && c.api->OpenDocument(Kit_string(path.string().c_str()), part.document) == kitNoError &&
        part.document)
        ReadShells(*c.api, part.document->GetRootComponent(), 0, &part.read, &part.bodies, &part.shells);
    return part;
}

void BM_SolidsOfPart(benchmark::State& state, const fs::path& path)
{
    const std::vector<Kit_SmartPtr<Kit_Shell>>& shells = Shells(path).shells;
    long made = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        dbinit();
        cat5_ResetImportState();
        for (const Kit_SmartPtr<Kit_Shell>& shell : shells) {
            BREPSolid solid;
            int32_t faults = 0;
            try {
                made += solid.translateKitShell(shell, &faults, 0) == BREPSolid::kSolidMade ? 1 : 0;
            } catch (const std::exception&) {
                // A kit fault fails the shell, as the import takes it.
            }
        }
    }
    // Processor time, as the counters' rate: the machine may be shared.
    tally().seconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    tally().solids += made;
    state.counters["shells"] = static_cast<double>(shells.size());
    state.counters["solids"] = static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["solids_per_s"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kIsRate);
}

void ImportSolids(benchmark::State& state, const std::function<rivu_test::SldTables()>& make)
{
    host_state().reset();
    const rivu_test::SldTables tables = make();
    int stored = 0;
    for (auto _ : state) {
        const rivu_test::SldResult r = tables.Import(1);
        if (r.made == 0) {
            state.SkipWithError("the host refused the body");
            break;
        }
        // Keeps the database small; the solids made are not what is timed.
        if (++stored == 256) {
            state.PauseTiming();
            host_state().reset();
            stored = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    host_state().reset();
}

void BM_Box(benchmark::State& state)
{
    ImportSolids(state, [] { return rivu_test::BoxTables(10); });
}

void BM_Cylinder(benchmark::State& state)
{
    ImportSolids(state, [] { return rivu_test::CylinderTables(5, 10); });
}

void BM_BsplineBox(benchmark::State& state)
{
    ImportSolids(state, [] {
        rivu_test::BoxOptions o;
        o.bsurf_top = true;
        o.bcurve_edge = true;
        return rivu_test::BoxTables(10, o);
    });
}

void BM_BoxWithHole(benchmark::State& state)
{
    ImportSolids(state, [] {
        rivu_test::BoxOptions o;
        o.hole = 2;
        return rivu_test::BoxTables(10, o);
    });
}

BENCHMARK(BM_Box)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cylinder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BsplineBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxWithHole)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    char folder[] = "/tmp/rivu-solid-bench-XXXXXX";
    if (mkdtemp(folder) != nullptr) ::setenv("RIVU_DATA_HOME", folder, 1);
    ResetSettings();
    mc_tools_Init();
    cat5_InitLogFiles(GetReadV5Settings());
    g5r_catia_v5_reader_create();
    const fs::path work = fs::path(folder) / "kit";
    fs::create_directories(work);
    Kit_ErrorStatus started = kitNoError;
    corpus().api = Kit_API::StartAPI(Kit_string((work.string() + "/").c_str()), started);
    const std::vector<fs::path> parts = rivu_test::CorpusFiles(rivu_test::CorpusDirectory(), {".catpart"});
    if (parts.empty()) std::fprintf(stderr, "solid_import_bench: no corpus; only the test bodies\n");
    for (const fs::path& part : parts) {
        const std::string name = "BM_SolidsOfPart/" + part.parent_path().filename().string() + "/" +
                                 part.filename().string();
        benchmark::RegisterBenchmark(name.c_str(), BM_SolidsOfPart, part)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (tally().seconds > 0) {
        std::fprintf(stderr, "solid_import_bench: %ld solids built in %.2f s of processor time on the corpus: %.1f solids per second\n",
                     tally().solids, tally().seconds, static_cast<double>(tally().solids) / tally().seconds);
    }
    for (auto& [path, part] : corpus().parts) {
        part.shells.clear();
        part.bodies.clear();
        for (Kit_SmartPtr<Kit_Component>& component : part.read) corpus().api->EndComponent(component);
        if (part.document) corpus().api->EndDocument(part.document);
    }
    corpus().parts.clear();
    if (corpus().api != nullptr) Kit_API::EndAPI(corpus().api);
    kit_delete_registered_readers();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
