// Deep copy and release of neutral records: a B-spline surface of a grid of
// control points, and a closed shell of many faces, through the kind dispatchers.
#include <benchmark/benchmark.h>

#include "kit/records/st_kind_table.h"
#include "kit/records/st_topology_records.h"

namespace {

// Both benchmarks build a nested record and hand it to the dispatchers as an untyped pointer with
// a kind number: 232 for the surface, 344 for the shell. The number has to match the record, since
// the pointer carries no type. The surface source lives through the whole run and is copied on
// each pass, while a shell is used up by its release and must be built anew.
St_bspline_surface* SurfaceOf(int32_t u, int32_t v)
{
    auto* surface = st_make<St_bspline_surface>();
    surface->u_count = u;
    surface->v_count = v;
    // The grid is an array of u rows, each a separate array of v point pointers.
    surface->grid = st_new_ptr_array<St_coords*>(u);
    for (int32_t i = 0; i < u; ++i) {
        surface->grid[i] = st_new_ptr_array<St_coords>(v);
        for (int32_t j = 0; j < v; ++j) surface->grid[i][j] = st_new_coords_xyz(i, j, 0);
    }
    return surface;
}

void BM_CopyAndReleaseBsplineSurface(benchmark::State& state)
{
    const auto side = static_cast<int32_t>(state.range(0));
    St_bspline_surface* source = SurfaceOf(side, side);
    for (auto _ : state) {
        void* copy = st_new_entity(232);
        st_copy_entity(232, copy, source);
        benchmark::DoNotOptimize(copy);
        // The release is timed together with the allocation and the copy.
        st_free_entity(232, copy);
    }
    st_free_entity(232, source);
    // Items are control points: a side of 64 gives 4096 per pass.
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_CopyAndReleaseBsplineSurface)->Arg(8)->Arg(64);

void BM_ReleaseClosedShell(benchmark::State& state)
{
    const auto faces = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        // Building the shell is kept out of the timing, which leaves only the release.
        state.PauseTiming();
        auto* shell = st_new_topology<St_closed_shell>();
        shell->count = faces;
        shell->faces = st_new_ptr_array<St_face>(faces);
        for (int32_t i = 0; i < faces; ++i) {
            St_face* face = st_new_topology<St_face>();
            // The kind names the type of the record in item, so the two are set together.
            face->kind = 332;
            face->item = st_new_topology<St_face_surface>();
            shell->faces[i] = face;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(st_free_entity(344, shell));
    }
    state.SetItemsProcessed(state.iterations() * faces);
}
BENCHMARK(BM_ReleaseClosedShell)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
