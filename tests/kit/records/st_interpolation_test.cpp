/*
 * Tests the fitting of B-spline records through sampled points: parameters and knots are derived,
 * a linear system is solved for the control points, and the finished curve is evaluated and
 * compared with the samples. Worked numbers check the parameter, knot and matrix helpers on their
 * own, and the same path is then followed for circle arcs. Lines and polylines are checked against
 * the poles and knots expected of them. The approximation context is global state in
 * st_records_state(), so the tests that may leave one behind free it.
 */
#include "kit/records/st_interpolation.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "curve_builders.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_records_state.h"
#include "records_fixture.h"

namespace {

using InterpolationTest = RecordsTest;
constexpr double kPi = std::numbers::pi;

// Makes one coordinate block per row. Each row must have three numbers, since they are read
// unchecked. The caller owns the blocks and gives them back with st_free_sample_points.
std::vector<St_coords*> Points(const std::vector<std::vector<double>>& xyz)
{
    std::vector<St_coords*> points;
    for (const auto& p : xyz) points.push_back(st_new_coords_xyz(p[0], p[1], p[2]));
    return points;
}

TEST_F(InterpolationTest, WorkedSampleSets)
{
    struct SpanCase {
        double size, a, b;
        int32_t count;
    };
    // Each row is size, start, end and expected count. Size 5 gets a quarter turn per span, 50 an
    // eighth and 500 a sixteenth, so larger sizes are cut finer; size 0 still gives one span.
    const SpanCase spans[] = {
        {5, 0, kPi, 2}, {50, 0, 2 * kPi, 8}, {500, 0, kPi / 2, 4}, {0, 0, 1, 1}};
    for (const SpanCase& c : spans) {
        int32_t count = 0;
        st_conic_span_count(c.size, c.a, c.b, &count);
        EXPECT_EQ(count, c.count) << c.size;
    }
    // One span from 0 to 3 is sampled at its thirds, 0, 1, 2 and 3, and also halfway into the
    // first and the last third, at 0.5 and 2.5. In general n spans give 3n + 3 samples.
    EXPECT_EQ(st_conic_sample_parameters(1, 0, 3, 1.0),
              (std::vector<double>{0, 0.5, 1, 2, 2.5, 3}));
    // Two spans have 9 samples, and degree 5 then needs 9 + 5 + 1 = 15 knots: six at each end and
    // three at the inner break.
    EXPECT_EQ(st_conic_knots(2, 0, 2, 3, 1.0),
              (std::vector<double>{0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
    // The chords are 1 and 2 long, 3 in all, so the middle point gets the parameter 1/3.
    std::vector<St_coords*> points = Points({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    int32_t status = 0;
    const std::vector<double> t = st_chord_length_parameters(points.data(), 3, &status);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_DOUBLE_EQ(t[1], 1.0 / 3);
    // Four parameters at degree 2 need 4 + 2 + 1 = 7 knots. The ends take three each, and the
    // inner one is the mean of 0.25 and 0.5, which is 0.375.
    EXPECT_EQ(st_averaged_knots({0, 0.25, 0.5, 1}, 2, &status),
              (std::vector<double>{0, 0, 0, 0.375, 1, 1, 1}));
    st_free_sample_points(points);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(InterpolationTest, InterpolantsPassThroughTheirPoints)
{
    struct Case {
        std::vector<std::vector<double>> points;
        int32_t degree;
        // The degree is cut to the number of points less one: three points asked for degree 5 get
        // 2, while six points keep the 3 they asked for.
        int32_t expected_degree;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {1, 2, 0}, {3, 1, 1}}, 5, 2},
        {{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 2}, {5, 3, 1}}, 3, 3},
        {{{1, 1, 1}, {2, 2, 2}}, 1, 1},
    };
    for (const Case& c : cases) {
        std::vector<St_coords*> points = Points(c.points);
        int32_t status = 0;
        St_bspline_curve* curve = st_bspline_interpolate_points(
            points.data(), static_cast<int32_t>(points.size()), c.degree, &status);
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(curve->degree, c.expected_degree);
        // The curve is bound to meet the samples at these chord-length parameters only, so they
        // are computed again from the same points.
        const std::vector<double> t =
            st_chord_length_parameters(points.data(), static_cast<int32_t>(points.size()), &status);
        for (size_t i = 0; i < points.size(); ++i) {
            St_coords q;
            ASSERT_EQ(st_nurbs_curve_eval_point_derivative(curve, t[i], &q, nullptr), 0);
            EXPECT_NEAR(q.x, points[i]->x, 1e-9);
            EXPECT_NEAR(q.y, points[i]->y, 1e-9);
            EXPECT_NEAR(q.z, points[i]->z, 1e-9);
        }
        st_free_bspline_curve(curve);
        st_free_sample_points(points);
    }
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(InterpolationTest, DegenerateSamplesAreReportedNotDividedBy)
{
    // All points coincide: no chord length to share out.
    std::vector<St_coords*> same = Points({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    int32_t status = 0;
    EXPECT_EQ(st_bspline_interpolate_points(same.data(), 3, 2, &status), nullptr);
    EXPECT_EQ(status, -1);
    // Two equal parameters make the collocation matrix singular.
    std::vector<St_coords*> repeated = Points({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // The chords 1, 0 and 1 give the parameters 0, 0.5, 0.5 and 1, so two rows of the matrix are
    // equal.
    EXPECT_EQ(st_bspline_interpolate_points(repeated.data(), 4, 3, &status), nullptr);
    EXPECT_EQ(status, -1);
    // A failed call leaves the samples with the caller, who still has to free them.
    st_free_sample_points(same);
    st_free_sample_points(repeated);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(InterpolationTest, InversionPivotsAndReportsSingularMatrices)
{
    struct Case {
        std::vector<std::vector<double>> a;
        int ok;
        std::vector<std::vector<double>> inverse;
    };
    const Case cases[] = {
        // A zero first pivot needs a row exchange.
        {{{0, 1}, {1, 0}}, 1, {{0, 1}, {1, 0}}},
        {{{0, 2, 0}, {1, 0, 0}, {0, 0, 4}}, 1, {{0, 1, 0}, {0.5, 0, 0}, {0, 0, 0.25}}},
        {{{1, 2}, {2, 4}}, 0, {}},
    };
    for (const Case& c : cases) {
        const auto n = static_cast<int32_t>(c.a.size());
        std::vector<std::vector<double>> a = c.a;
        std::vector<std::vector<double>> inverse(n, std::vector<double>(n, 0.0));
        // The function takes arrays of row pointers. These point into the vectors above, which
        // must not be resized while the pointers are in use.
        std::vector<double*> a_rows;
        std::vector<double*> inverse_rows;
        for (int32_t i = 0; i < n; ++i) {
            a_rows.push_back(a[i].data());
            inverse_rows.push_back(inverse[i].data());
        }
        EXPECT_EQ(st_invert_matrix(inverse_rows.data(), a_rows.data(), n), c.ok);
        // For a singular matrix only the return value counts; there is no inverse to compare.
        if (!c.ok) continue;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) EXPECT_NEAR(inverse[i][j], c.inverse[i][j], 1e-12);
    }
}

TEST_F(InterpolationTest, ContextReplacedWithoutLeakAndGrown)
{
    St_approx_context* first = st_approx_context_new(4);
    ASSERT_NE(first, nullptr);
    // The second context takes the place of the first in the global state, so the first pointer is
    // not used after this.
    St_approx_context* second = st_approx_context_new(3);
    EXPECT_EQ(st_records_state().approx_context, second);
    EXPECT_EQ(st_approx_context_reserve(10)->size, 10);
    // Asking for less than is there keeps the size at 10; the context grows but does not shrink on
    // a reserve.
    EXPECT_EQ(st_approx_context_reserve(2)->size, 10);
    double** a = st_approx_context_matrix_a(5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[4][4], 0.0);
    EXPECT_EQ(st_approx_context_reserve(-1), nullptr);
    st_approx_context_free();
    EXPECT_EQ(st_records_state().approx_context, nullptr);
    // A second free is allowed, as the first one left null in the state.
    st_approx_context_free();
}

TEST_F(InterpolationTest, StraightConversions)
{
    St_line* line = st_new_line();
    line->start = st_new_coords_xyz(1, 2, 3);
    line->direction = st_make<St_vector>();
    line->direction->orientation = st_new_cartesian_point_xyz(0, 0, 2);
    line->direction->magnitude = 4;
    St_bspline_curve* curve = st_new_nurbs_curve();
    st_line_to_bspline(line, curve);
    ASSERT_EQ(curve->count, 2);
    // The direction (0, 0, 2) is brought to unit length before the magnitude is applied, so the
    // end lies at 3 + 4 = 7. Used as it stands it would give 11.
    EXPECT_DOUBLE_EQ(curve->points[1]->z, 7.0);
    EXPECT_EQ(curve->form, 6);
    st_free_bspline_curve(curve);
    St_polyline* polyline = st_make<St_polyline>();
    polyline->count = 3;
    polyline->points = st_new_ptr_array<St_coords>(3);
    for (int i = 0; i < 3; ++i) polyline->points[i] = st_new_coords_xyz(i, i * i, 0);
    curve = st_new_nurbs_curve();
    st_polyline_to_bspline(polyline, curve);
    ASSERT_EQ(curve->knot_count, 3);
    // The multiplicities 2, 1 and 2 add up to 5, which is three points plus degree 1 plus 1.
    EXPECT_EQ(curve->multiplicities[0], 2);
    EXPECT_EQ(curve->multiplicities[1], 1);
    EXPECT_EQ(curve->multiplicities[2], 2);
    // The curve has its own copies of the points, so the curve and the polyline can each be freed.
    EXPECT_NE(curve->points[1], polyline->points[1]);
    st_free_bspline_curve(curve);
    st_free_polyline(polyline);
    st_free_line(line);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(InterpolationTest, SampledCircleArcs)
{
    TestFrame frame;
    frame.origin[2] = 2;
    St_conic* circle = MakeConic(frame, 50);
    // A value of -1 has the function choose the span count and write it back; 50 over a full turn
    // gives 8, as in the worked table.
    int32_t spans = -1;
    St_bspline_curve* full = st_conic_arc_to_bspline(circle, &spans, 1.0, nullptr, nullptr);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(spans, 8);
    EXPECT_EQ(full->count, 3 * 8 + 3);
    EXPECT_EQ(full->degree, 5);
    EXPECT_EQ(full->closed, 1);
    // The 27 poles at degree 5 need 33 knots: six at each end and three at each of the seven inner
    // breaks.
    EXPECT_EQ(full->multiplicities[0], 6);
    EXPECT_EQ(full->multiplicities[1], 3);
    EXPECT_NEAR(full->knots[full->knot_count - 1], 2 * kPi, 1e-12);
    // The fit is exact at its own sample parameters and approximate between them, so the tight
    // tolerance is asked for only here.
    for (double t : st_conic_sample_parameters(8, 0, 2 * kPi, 1.0)) {
        St_coords p;
        st_nurbs_curve_eval_point_derivative(full, t, &p, nullptr);
        EXPECT_NEAR(std::hypot(p.x, p.y), 50, 1e-9);
        EXPECT_NEAR(p.z, 2, 1e-9);
    }
    // Trims with the start after the end wrap the end by a turn; the scale
    // stretches the parameter range.
    St_trim_value trim1[2];
    St_trim_value trim2[2];
    SetTrimParameter(&trim1[0], 5);
    SetTrimParameter(&trim2[0], 1);
    // The first call left 8 here, so the request for an automatic count has to be made again.
    spans = -1;
    St_bspline_curve* arc = st_conic_arc_to_bspline(circle, &spans, 2.0, trim1, trim2);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->knots[0], 10, 1e-12);
    // The start 5 lies after the end 1, so the end becomes 1 + 2 pi, about 7.283. The scale of 2
    // then turns 5 into 10 and 7.283 into about 14.566.
    EXPECT_NEAR(arc->knots[arc->knot_count - 1], 2 * (1 + 2 * kPi), 1e-12);
    st_free_bspline_curve(full);
    st_free_bspline_curve(arc);
    st_free_conic(circle);
    // The context outlives the calls that use it, so it goes before the blocks are counted.
    st_approx_context_free();
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace

namespace {

// The band solve and the dense inverse of the same system agree.
TEST_F(InterpolationTest, BandSolveMatchesTheDenseInverse)
{
    // Three spans give 12 samples and 18 knots, which is 12 + 5 + 1. Both lists must come from the
    // same span count, range and scale, or they do not form one system.
    const std::vector<double> parameters = st_conic_sample_parameters(3, 0.0, 2.0, 1.0);
    const std::vector<double> knots = st_conic_knots(3, 0.0, 2.0, 3, 1.0);
    std::vector<St_coords*> points;
    for (double t : parameters)
        points.push_back(st_new_coords_xyz(std::cos(3 * t), t * t, std::sin(t)));
    const auto n = static_cast<int32_t>(points.size());
    St_bspline_curve* banded = st_interpolate_samples(points, parameters, knots, 5);
    ASSERT_NE(banded, nullptr);
    int32_t status = 0;
    double** inverse = st_interpolation_inverse(n, 5, parameters, knots, &status);
    ASSERT_EQ(status, 1);
    St_bspline_curve* dense = st_nurbs_from_samples(points.data(), n, 5, knots, inverse);
    ASSERT_EQ(dense->count, banded->count);
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_NEAR(dense->points[i]->x, banded->points[i]->x, 1e-9);
        EXPECT_NEAR(dense->points[i]->y, banded->points[i]->y, 1e-9);
        EXPECT_NEAR(dense->points[i]->z, banded->points[i]->z, 1e-9);
    }
    // A parameter outside its row's support makes no system.
    std::vector<double> shifted = parameters;
    // The second basis function reaches from 0 to 2/3, while the parameter moved into its row is
    // 17/9. Its diagonal entry would be 0, so the solve has to give null instead of a curve.
    shifted[1] = shifted[n - 2];
    EXPECT_EQ(st_interpolate_samples(points, shifted, knots, 5), nullptr);
    st_free_bspline_curve(banded);
    st_free_bspline_curve(dense);
    st_free_sample_points(points);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
