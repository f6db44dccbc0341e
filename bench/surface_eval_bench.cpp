// Evaluation of a host NURBS surface with its derivatives, as the trimming
// does at every sample: the plug-in's kernels against the host's evaluator.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/host/host_eval.h"
#include "plugin/shell/cat_nurbs_eval.h"

namespace {

// A rational bicubic surface of n x n poles over [0, 1]^2.
struct Surface {
    // The record s points into these vectors and does not own the data, so they must outlive it
    // and must not grow once the pointers are taken.
    std::vector<double> knots, poles;
    surf_type s{};

    explicit Surface(int n)
    {
        // Both knot vectors share one array, u first and then v. For n = 10 each has 14 values, 0
        // 0 0 0 1/7 ... 6/7 1 1 1 1, so n must be greater than 3.
        for (int dir = 0; dir < 2; ++dir) {
            for (int i = 0; i < n + 4; ++i) {
                const int inner = std::min(std::max(i - 3, 0), n - 3);
                knots.push_back(static_cast<double>(inner) / (n - 3));
            }
        }
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const double w = 1.0 + 0.1 * ((i + j) % 3);
                // Poles are stored in homogeneous form, the weight first and the coordinates
                // already multiplied by it.
                poles.insert(poles.end(), {w, w * i, w * j, w * std::sin(0.3 * i * j)});
            }
        }
        s.type = SURF_NURBS;
        // The lower bounds stay 0 from the value initialisation of s.
        s.u1 = s.v1 = 1;
        s.nurbs.n_u_knots = s.nurbs.n_v_knots = static_cast<uint16_t>(n + 4);
        s.nurbs.n_u_pts = s.nurbs.n_v_pts = static_cast<uint16_t>(n);
        s.nurbs.dim = 4;
        s.nurbs.u_degree = s.nurbs.v_degree = 3;
        s.nurbs.knots = knots.data();
        s.nurbs.pts = poles.data();
    }
};

template <bool Plugin>
void Evaluate(benchmark::State& state)
{
    const Surface surface(static_cast<int>(state.range(0)));
    // Room for a point and its two first derivatives, three doubles each.
    double out[9];
    double u = 0.0;
    for (auto _ : state) {
        // The step wraps within the unit range, giving about 0.618, 0.236, 0.854, so the samples
        // spread over the surface without a random generator in the timed loop.
        u += 0.618034;
        if (u > 1.0) u -= 1.0;
        // Plugin is a compile-time constant, so choosing the evaluator costs nothing in the loop.
        const int16_t status = Plugin ? mc_EvalSurf(&surface.s, 1, u, 1.0 - u, out)
                                      : eval_surf(&surface.s, 1, u, 1.0 - u, out, 0, 0);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(out);
    }
}

BENCHMARK(Evaluate<true>)->Name("plugin_kernels")->Arg(10)->Arg(100);
BENCHMARK(Evaluate<false>)->Name("host_eval_surf")->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
