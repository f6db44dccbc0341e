// Curve algorithms of the record layer: the degree-5 interpolation of circle
// arcs as their span count grows, and the cut of a long NURBS curve to an
// inner range (sampling, collocation inverse and control points).
#include <benchmark/benchmark.h>

#include <cmath>

#include "kit/records/st_constructors.h"
#include "kit/records/st_interpolation.h"
#include "kit/records/st_nurbs_resample.h"

namespace {

// Each benchmark builds its source record once, ahead of the loop, and on every pass makes a new
// curve from it and frees that curve again, so the release counts in the measured time. The source
// records are only read from the callers' side: a circle of radius 10 in the xy plane, or a wave
// whose length follows the argument. After the loop the source is freed, and
// st_approx_context_free runs last, outside the timing.
St_conic* Circle(double radius)
{
    auto* placement = st_make<St_axis2_placement_3d>();
    placement->location = st_new_coords_xyz(0, 0, 0);
    placement->ref_direction = st_new_cartesian_point_xyz(1, 0, 0);
    placement->axis = st_new_cartesian_point_xyz(0, 0, 1);
    auto* select = st_make<St_kind_select>();
    select->kind = 13;
    select->item = placement;
    St_conic* circle = st_new_circle();
    circle->position = select;
    circle->first = radius;
    return circle;
}

// A cubic of `spans` unit knot spans along a wave.
St_bspline_curve* Wave(int32_t spans)
{
    St_bspline_curve* curve = st_new_nurbs_curve();
    curve->degree = 3;
    // A clamped cubic with simple inner knots has three more control points than spans. For 8
    // spans that is 11 points, and the multiplicities sum to 4 + 7 + 4 = 15, which is points +
    // degree + 1.
    curve->count = spans + 3;
    curve->points = st_new_ptr_array<St_coords>(curve->count);
    curve->weights = st_new_value_array<double>(curve->count);
    for (int32_t i = 0; i < curve->count; ++i) {
        curve->points[i] = st_new_coords_xyz(i, std::sin(i * 0.7), 0);
        curve->weights[i] = 1.0;
    }
    curve->knot_count = spans + 1;
    curve->knots = st_new_value_array<double>(curve->knot_count);
    curve->multiplicities = st_new_value_array<int32_t>(curve->knot_count);
    for (int32_t k = 0; k <= spans; ++k) {
        curve->knots[k] = k;
        // The end knots repeat degree + 1 times, so the curve starts and ends on its outer control
        // points.
        curve->multiplicities[k] = (k == 0 || k == spans) ? 4 : 1;
    }
    return curve;
}

void BM_CircleArcInterpolation(benchmark::State& state)
{
    St_conic* circle = Circle(10);
    for (auto _ : state) {
        // The count is passed by address, so it is set afresh on each pass and nothing written to
        // it can carry over.
        int32_t spans = static_cast<int32_t>(state.range(0));
        St_bspline_curve* curve = st_conic_arc_to_bspline(circle, &spans, 1.0, nullptr, nullptr);
        benchmark::DoNotOptimize(curve ? curve->count : 0);
        st_free_bspline_curve(curve);
    }
    st_free_conic(circle);
    st_approx_context_free();
}
BENCHMARK(BM_CircleArcInterpolation)->Arg(4)->Arg(16)->Arg(64);

void BM_NurbsCutRange(benchmark::State& state)
{
    const auto spans = static_cast<int32_t>(state.range(0));
    St_bspline_curve* curve = Wave(spans);
    for (auto _ : state) {
        // Both limits fall in the middle of a knot span, 0.5 and 7.5 for 8 spans, so neither end
        // of the cut coincides with an existing knot.
        St_bspline_curve* cut = st_nurbs_curve_cut_range(curve, 0.5, spans - 0.5);
        benchmark::DoNotOptimize(cut ? cut->count : 0);
        st_free_bspline_curve(cut);
    }
    st_free_bspline_curve(curve);
    st_approx_context_free();
}
BENCHMARK(BM_NurbsCutRange)->Arg(8)->Arg(32)->Arg(128);

}  // namespace

BENCHMARK_MAIN();
