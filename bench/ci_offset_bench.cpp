// The offset approximation of NURBS surfaces: the whole offset of a wavy
// bicubic of n x n control points, and the library's patch evaluation that
// the approximation samples with, against the kit's own evaluation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "kit/base/kit_tab.h"
#include "kit/nurbs_approx/ci_offset.h"
#include "kit/nurbs_approx/ci_surface.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

// Times the offset of a generated cubic surface and two ways of evaluating such a surface point by
// point. Every benchmark takes its input from the same generator, so the figures differ by routine
// and size, not by shape. The two point benchmarks walk the same parameter path over the 16 x 16
// surface, which makes them comparable.
Kit_SmartPtr<Kit_NurbsSurface> Wavy(int n)
{
    Kit_tab<double> knots;
    // Clamped uniform knots with n - 3 spans, so n must be at least 4: n = 4 gives 0 0 0 0 1 1 1
    // 1, and n = 16 runs from four 0s to four 13s.
    for (int i = 0; i < n + 4; ++i) knots.push_back(std::clamp(i - 3, 0, n - 3));
    Kit_tab<Kit_pnt> points;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) points.push_back(Kit_pnt(i, j, 0.3 * std::sin(i * 0.7 + j)));
    }
    return Kit_NurbsSurface::CreateFromStream(3, 3, knots, knots, points, {}, 4006);
}

void BM_OffsetNurbs(benchmark::State& state)
{
    Kit_SmartPtr<Kit_NurbsSurface> surface = Wavy(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Kit_CiOffsetResult result = Kit_CiOffsetNurbs(*surface, 0.5);
        benchmark::DoNotOptimize(result.surface.get());
    }
}
BENCHMARK(BM_OffsetNurbs)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_LibraryPointAndNormal(benchmark::State& state)
{
    std::unique_ptr<Kit_Ci_S_NURBS> s = Kit_Ci_FromNurbsSurface(*Wavy(16));
    Kit_Ci_POINT p;
    Kit_Ci_L_VECTEUR du, dv;
    Kit_Ci_U_VECTEUR n;
    Kit_Ci_PatchOutputs out;
    out.du = &du;
    out.dv = &dv;
    out.normal = &n;
    double u = 0;
    for (auto _ : state) {
        // The domain for n = 16 is 0 to 13. Steps of 0.37 reach 12.95 before u returns to 0, so u
        // and 13 - u both stay inside it.
        u = u > 12.9 ? 0.0 : u + 0.37;
        s->evalue_param(u, 13 - u, p, out);
        benchmark::DoNotOptimize(n.z);
    }
}
BENCHMARK(BM_LibraryPointAndNormal);

// The first evaluation analyses the surface and builds its patches.
void BM_LibraryFirstEvaluation(benchmark::State& state)
{
    Kit_SmartPtr<Kit_NurbsSurface> kit = Wavy(static_cast<int>(state.range(0)));
    Kit_Ci_POINT p;
    for (auto _ : state) {
        // Each iteration needs a surface not yet evaluated; converting it is kept out of the
        // timing.
        state.PauseTiming();
        std::unique_ptr<Kit_Ci_S_NURBS> s = Kit_Ci_FromNurbsSurface(*kit);
        state.ResumeTiming();
        s->evalue_param(0.5, 0.5, p, {});
        benchmark::DoNotOptimize(p.z);
    }
}
BENCHMARK(BM_LibraryFirstEvaluation)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_KitPointAndDerivatives(benchmark::State& state)
{
    Kit_SmartPtr<Kit_NurbsSurface> s = Wavy(16);
    Kit_vec d[4];
    double u = 0;
    for (auto _ : state) {
        u = u > 12.9 ? 0.0 : u + 0.37;
        s->EvaluateDerivatives(u, 13 - u, 1, 1, 1, d, 2);
        benchmark::DoNotOptimize(d[1].z);
    }
}
BENCHMARK(BM_KitPointAndDerivatives);

}  // namespace

BENCHMARK_MAIN();
