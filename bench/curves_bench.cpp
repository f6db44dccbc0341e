// Converting conics to NURBS curves: a long chain of conics read from the
// kit's entity stream, each with the largest sampling (as a hostile or
// damaged document can hold), and the interpolation alone by segment count,
// whose cost should grow with the count, not with its cube.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "kit/base/kit_base_state.h"
#include "kit/base/kit_matrix.h"
#include "kit/base/kit_stream.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_hyperbola.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_parabola.h"

namespace {

// Parabolas, hyperbolas and circles large enough for 128 (64 for circles)
// segments each, written one after the other.
FILE* ConicChain(int count)
{
    FILE* file = std::tmpfile();
    if (file == nullptr) return nullptr;
    Kit_Stream writer(file, Kit_Stream::kWrite);
    for (int i = 0; i < count; ++i) {
        const double size = 1e9 * (i + 1);
        Kit_SmartPtr<Kit_Curve> curve;
        if (i % 3 == 0) {
            curve = Kit_Parabola::create({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, size);
            curve->SetTrimParameters(-10, 10);
        } else if (i % 3 == 1) {
            curve = Kit_Hyperbola::create({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, size, size / 2);
            curve->SetTrimParameters(-3, 3);
        } else {
            curve = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, size);
        }
        Kit_Curve::SerializeAny(writer, curve);
    }
    return file;
}

void BM_ConicChainToNurbs(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    FILE* file = ConicChain(count);
    if (file == nullptr) {
        state.SkipWithError("no temporary file");
        return;
    }
    for (auto _ : state) {
        std::rewind(file);
        Kit_Stream reader(file, Kit_Stream::kRead);
        int converted = 0;
        for (int i = 0; i < count; ++i) {
            Kit_SmartPtr<Kit_Curve> curve;
            if (Kit_Curve::SerializeAny(reader, curve) != kitNoError || !curve) break;
            if (curve->ToNurbs()) ++converted;
        }
        benchmark::DoNotOptimize(converted);
    }
    std::fclose(file);
    Kit_GetBaseState().reset();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_ConicChainToNurbs)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

// The circle of radius 50 fitted with n segments (3n + 3 samples).
struct Sampling {
    explicit Sampling(int n)
    {
        Kit_AppendSampleParameters(n, 0, 6.283185307179586, 1, parameters);
        Kit_AppendSegmentKnots(n, 0, 6.283185307179586, 1, knots);
    }
    Kit_tab<double> parameters, knots;
};

void BM_InterpolateBySegments(benchmark::State& state)
{
    const Sampling sampling(static_cast<int>(state.range(0)));
    auto circle = Kit_Ellipse::createCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 50);
    for (auto _ : state) {
        auto nurbs = Kit_NurbsInterpolateCurve(*circle, sampling.parameters, sampling.knots);
        benchmark::DoNotOptimize(nurbs.get());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InterpolateBySegments)->RangeMultiplier(4)->Range(4, 1024)->Complexity();

// The inverse of the basis matrix, as callers that keep it ask for: its
// entries alone make the cost grow with the square of the samples.
void BM_BasisMatrixInverse(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Sampling sampling(n);
    for (auto _ : state) {
        Kit_matrix inverse(1, 1);
        Kit_ErrorStatus status = kitErrorUnspecified;
        Kit_NurbsBasisMatrix(3 * n + 3, 5, sampling.parameters, sampling.knots, inverse, status);
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_BasisMatrixInverse)->Arg(16)->Arg(128);

}  // namespace

BENCHMARK_MAIN();
