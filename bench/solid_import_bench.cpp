// The host's solid import: solids built, checked and stored per second for
// a few bodies (a box of planes, a cylinder with its seam, a box with a
// B-spline face and edge, a box with a hole).
#include <benchmark/benchmark.h>

#include <functional>

#include "platform/host/host_state.h"
#include "tests/support/host/sld_tables.h"

namespace {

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

BENCHMARK_MAIN();
