// Surfaces: NURBS evaluation on the clamped and general paths, derivative
// tables, conversion of a revolution surface to NURBS, and the kernel's
// normal against the surface's own derivatives.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_revolution_surface.h"

namespace {

// A bicubic over an n x n net with uniform inner knots; clamped or not.
Kit_SmartPtr<Kit_NurbsSurface> Bicubic(int n, bool clamped)
{
    Kit_tab<double> knots;
    const int count = n + 4;
    for (int i = 0; i < count; ++i) {
        // For n = 8 the clamped knots are 0 0 0 0 1 2 3 4 5 5 5 5, with each end repeated four
        // times for degree 3. The unclamped ones are 0 to 11, of which a cubic can use only the
        // range 3 to 8.
        const double k = clamped ? std::clamp(i - 3, 0, n - 3) : i;
        knots.push_back(k);
    }
    Kit_tab<Kit_pnt> points;
    for (int i = 0; i < n; ++i) {
        // The second index runs fastest, so the net is laid out as n runs of n points.
        for (int j = 0; j < n; ++j) points.push_back(Kit_pnt(i, j, std::sin(i * 0.7 + j)));
    }
    return Kit_NurbsSurface::CreateFromStream(3, 3, knots, knots, points, {}, 4006);
}

void EvaluatePoints(benchmark::State& state, bool clamped)
{
    auto s = Bicubic(static_cast<int>(state.range(0)), clamped);
    double box[4];
    // The domain is asked of the surface because it differs between the two knot forms.
    s->GetDomain(box);
    int k = 0;
    for (auto _ : state) {
        // 37 and 61 share no factor with 100, so the first hundred passes take each hundredth of
        // the range once in either direction. The u fractions begin 0, 0.37, 0.74, 0.11, so
        // neighbouring passes usually land in different knot spans. The largest fraction is 0.99,
        // which keeps the upper bound itself out.
        const double u = box[0] + (box[1] - box[0]) * ((k * 37) % 100) / 100.0;
        const double v = box[2] + (box[3] - box[2]) * ((k * 61) % 100) / 100.0;
        Kit_pnt p;
        s->EvaluatePoint(u, v, p);
        benchmark::DoNotOptimize(p);
        ++k;
    }
}

void BM_NurbsPointClamped(benchmark::State& state) { EvaluatePoints(state, true); }
BENCHMARK(BM_NurbsPointClamped)->Arg(8)->Arg(64);

void BM_NurbsPointGeneral(benchmark::State& state) { EvaluatePoints(state, false); }
BENCHMARK(BM_NurbsPointGeneral)->Arg(8)->Arg(64);

void BM_NurbsSecondDerivatives(benchmark::State& state)
{
    auto s = Bicubic(16, true);
    // Derivative orders 0 to 2 in each of two directions need 3 x 3 vectors.
    Kit_vec table[9];
    for (auto _ : state) {
        // With n = 16 the domain is 0 to 13 both ways, so this point lies inside a knot span and
        // not on a knot.
        s->EvaluateDerivatives(3.3, 5.7, 2, 2, 2, table, 2);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_NurbsSecondDerivatives);

void BM_RevolutionToNurbs(benchmark::State& state)
{
    Kit_tab<double> knots;
    // Seven knots fit degree 2 and four points: 4 + 2 + 1.
    for (double k : {0.0, 0.0, 0.0, 0.5, 1.0, 1.0, 1.0}) knots.push_back(k);
    Kit_tab<Kit_pnt> points;
    // The control points lie in the plane y = 0 with x at least 1, so the profile stays clear of
    // the z axis it turns about.
    for (const Kit_pnt& p :
         {Kit_pnt(1, 0, 0), Kit_pnt(2, 0, 1), Kit_pnt(1, 0, 2), Kit_pnt(3, 0, 3)})
        points.push_back(p);
    Kit_SmartPtr<Kit_Curve> profile(Kit_NurbsCurve::createFromData(2, knots, points, {}));
    auto s = Kit_RevolutionSurface::Create(profile, Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1),
                                           Kit_vec(1, 0, 0), Kit_vec(0, 0, 0));
    // A full turn, then the whole parameter range of the profile.
    const double box[4] = {0.0, 6.283185307179586, 0.0, 1.0};
    for (auto _ : state) benchmark::DoNotOptimize(s->ToNurbs(box));
}
BENCHMARK(BM_RevolutionToNurbs);

void BM_KernelNormal(benchmark::State& state)
{
    Kit_SmartPtr<Kit_Surface> s(Bicubic(16, true));
    Kit_pnt n;
    for (auto _ : state) {
        // The surface and the parameters are those of the second derivative benchmark, so the two
        // times can be set side by side.
        kit_iwapi_surface_normal_at(s, 3.3, 5.7, n);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_KernelNormal);

}  // namespace

BENCHMARK_MAIN();
