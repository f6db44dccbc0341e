/*
 * Checks the conversion of conics to B-spline curves against the conics themselves. Circles and
 * ellipses become rational quadratic arcs, while hyperbolas and parabolas become either an exact
 * quadratic or a degree 5 interpolant, as the current read options choose. Results are compared by
 * their knots and counts and by the residual of curve points against the conic in its frame. The
 * sampling steps behind the interpolants are also called on their own. Tests that change the read
 * options swap a global pointer and have to put the old one back.
 */
#include "kit/records/st_conic_bspline.h"

#include <cmath>
#include <numbers>

#include "conic_checks.h"
#include "kit/model/kit_read_options.h"
#include "kit/records/st_conic_eval.h"
#include "kit/records/st_interpolation.h"
#include "records_fixture.h"

namespace {

using ConicBsplineTest = RecordsTest;
constexpr double kPi = std::numbers::pi;

// A frame away from the origin and turned about z, so that a conversion that ignored the placement
// would leave a large residual. The x direction (0.6, 0.8, 0) has unit length, as 0.36 + 0.64 = 1.
TestFrame Tilted()
{
    TestFrame f;
    f.origin[0] = -4;
    f.origin[1] = 2;
    f.origin[2] = 0.5;
    f.x[0] = 0.6;
    f.x[1] = 0.8;
    f.x[2] = 0;
    f.z[0] = 0;
    f.z[1] = 0;
    f.z[2] = 1;
    return f;
}

TEST_F(ConicBsplineTest, FullCircleIsFourRationalArcs)
{
    St_conic* circle = MakeConic(Tilted(), 3);
    // Without trims the whole turn is converted.
    St_bspline_curve* curve = st_circle_to_bspline(circle, nullptr, nullptr);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->degree, 2);
    EXPECT_EQ(curve->count, 9);
    ASSERT_EQ(curve->knot_count, 5);
    // Four quadratic arcs that share their ends need 2 * 4 + 1 = 9 points. The multiplicities must
    // add up to points + degree + 1, and 3 + 2 + 2 + 2 + 3 = 12 does.
    const int mult[5] = {3, 2, 2, 2, 3};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(curve->knots[k], k * kPi / 2, 1e-12);
        EXPECT_EQ(curve->multiplicities[k], mult[k]);
    }
    // The middle point of an arc has the cosine of half its angle as weight, here cos(pi / 4) for
    // a quarter turn.
    EXPECT_NEAR(curve->weights[1], std::sqrt(0.5), 1e-12);
    EXPECT_EQ(curve->closed, 1);
    EXPECT_EQ(curve->reserved, 1);
    EXPECT_LT(LargestResidual(curve, Tilted(), ConicKind::Ellipse, 3, 3), 1e-9);
    st_free_bspline_curve(curve);
    st_free_conic(circle);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(ConicBsplineTest, TrimmedCirclesAndEllipses)
{
    struct Case {
        bool ellipse;
        double start, end;
        double first_knot, last_knot;
        bool closed;
    };
    const Case cases[] = {
        // A circle's knots start at 0; an ellipse's are its angles.
        {false, kPi / 6, 2 * kPi / 3, 0, kPi / 2, false},
        {true, kPi / 6, 2 * kPi / 3, kPi / 6, 2 * kPi / 3, false},
        // Equal trims give a full turn from the trim.
        {false, 1.0, 1.0, 0, 2 * kPi, true},
        // An end before the start wraps by a turn.
        {true, 5.0, 1.0, 5.0, 1.0 + 2 * kPi, false},
    };
    for (const Case& c : cases) {
        St_conic* conic = c.ellipse ? MakeConic(Tilted(), 5, 2) : MakeConic(Tilted(), 2);
        St_trim_value trim1[2];
        St_trim_value trim2[2];
        SetTrimParameter(&trim1[0], c.start);
        SetTrimParameter(&trim2[0], c.end);
        St_bspline_curve* curve = c.ellipse ? st_ellipse_to_bspline(conic, trim1, trim2)
                                            : st_circle_to_bspline(conic, trim1, trim2);
        ASSERT_NE(curve, nullptr);
        EXPECT_NEAR(curve->knots[0], c.first_knot, 1e-12);
        // The last knot has index 4 for short sweeps too, so the arc is still cut into four
        // pieces: the quarter turn from pi / 6 to 2 * pi / 3 has pieces of pi / 8.
        EXPECT_NEAR(curve->knots[4], c.last_knot, 1e-12);
        EXPECT_EQ(curve->closed == 1, c.closed);
        EXPECT_LT(LargestResidual(curve, Tilted(), ConicKind::Ellipse, c.ellipse ? 5 : 2, 2), 1e-9);
        // The arc starts at the start trim's point.
        St_coords start;
        St_coords expected;
        // The curve is evaluated at its own first knot but the conic at the start trim, because a
        // circle's knots count from 0. In the first case knot 0 has to match the angle pi / 6.
        st_nurbs_curve_eval_point_derivative(curve, curve->knots[0], &start, nullptr);
        if (c.ellipse)
            st_ellipse_eval_point_derivative(conic, c.start, &expected, nullptr);
        else
            st_circle_eval_point_derivative(conic, c.start, &expected, nullptr);
        EXPECT_NEAR(start.x, expected.x, 1e-12);
        EXPECT_NEAR(start.y, expected.y, 1e-12);
        st_free_bspline_curve(curve);
        st_free_conic(conic);
    }
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(ConicBsplineTest, HyperbolaAndParabolaForms)
{
    Kit_ReadOptions options{};
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    // The options live on this function's stack, so the global pointer must not keep their address
    // after the test. The old pointer is kept here to be put back.
    Kit_ReadOptions* saved = *current;
    for (int exact = 0; exact < 2; ++exact) {
        // The value -2 selects the exact conversion and 0 the interpolated one, which the degrees
        // 2 and 5 below tell apart.
        options.conicExactConversion = exact ? -2 : 0;
        *current = &options;
        St_conic* hyperbola = MakeConic(Tilted(), 2, 1.5);
        St_parabola* parabola = MakeParabola(Tilted(), 0.75);
        St_trim_value trim1[2];
        St_trim_value trim2[2];
        // The trims are given in falling order on purpose. The knots still have to rise, from -0.8
        // to 1.2.
        SetTrimParameter(&trim1[0], 1.2);
        SetTrimParameter(&trim2[0], -0.8);
        St_bspline_curve* h = st_hyperbola_to_bspline(hyperbola, trim1, trim2);
        St_bspline_curve* p = st_parabola_to_bspline(parabola, trim1, trim2);
        ASSERT_NE(h, nullptr);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(h->degree, exact ? 2 : 5);
        EXPECT_NEAR(h->knots[0], -0.8, 1e-12);
        EXPECT_NEAR(h->knots[h->knot_count - 1], 1.2, 1e-12);
        if (exact) {
            // The exact forms must lie on the conic everywhere, so the tight limit holds for the
            // whole curve. The interpolants meet it only at their samples.
            EXPECT_LT(LargestResidual(h, Tilted(), ConicKind::Hyperbola, 2, 1.5), 1e-9);
            EXPECT_LT(LargestResidual(p, Tilted(), ConicKind::Parabola, 0.75, 0), 1e-9);
        } else {
            // The interpolant passes through its samples exactly and stays
            // close between them.
            const std::vector<double> samples = st_conic_sample_parameters(2, -0.8, 1.2, 1.0);
            for (double t : samples) {
                St_coords q;
                st_nurbs_curve_eval_point_derivative(h, t, &q, nullptr);
                EXPECT_LT(ConicResidual(Tilted(), ConicKind::Hyperbola, 2, 1.5, q), 1e-9) << t;
                st_nurbs_curve_eval_point_derivative(p, t, &q, nullptr);
                EXPECT_LT(ConicResidual(Tilted(), ConicKind::Parabola, 0.75, 0, q), 1e-9) << t;
            }
            EXPECT_LT(LargestResidual(h, Tilted(), ConicKind::Hyperbola, 2, 1.5), 1e-4);
            EXPECT_LT(LargestResidual(p, Tilted(), ConicKind::Parabola, 0.75, 0), 1e-4);
        }
        // No range without both trims.
        EXPECT_EQ(st_hyperbola_to_bspline(hyperbola, trim1, nullptr), nullptr);
        EXPECT_EQ(st_parabola_to_bspline(parabola, nullptr, nullptr), nullptr);
        st_free_bspline_curve(h);
        st_free_bspline_curve(p);
        st_free_conic(hyperbola);
        st_free_parabola(parabola);
    }
    *current = saved;
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(ConicBsplineTest, ExactHyperbolaKeepsTrimPoints)
{
    Kit_ReadOptions options{};
    options.conicExactConversion = -2;
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    Kit_ReadOptions* saved = *current;
    *current = &options;
    St_conic* hyperbola = MakeConic(TestFrame{}, 1, 1);
    St_trim_value trim1[2];
    St_trim_value trim2[2];
    // With both half axes 1 in the default frame the curve is (cosh t, sinh t), so these are the
    // points at t = -0.5 and t = 1.
    SetTrimPoint(&trim1[0], std::cosh(-0.5), std::sinh(-0.5), 0);
    SetTrimPoint(&trim2[0], std::cosh(1.0), std::sinh(1.0), 0);
    St_bspline_curve* h = st_hyperbola_to_bspline(hyperbola, trim1, trim2);
    ASSERT_NE(h, nullptr);
    // Compared for exact equality: the end points must be the trim points' own values, not ones
    // evaluated again from a parameter, which could differ in the last digits.
    EXPECT_EQ(h->points[0]->x, trim1[0].value.point->x);
    EXPECT_EQ(h->points[2]->y, trim2[0].value.point->y);
    // The coordinates are copied into a new record. A shared one would be released twice, once
    // with the curve and once with the trims.
    EXPECT_NE(h->points[0], trim1[0].value.point);
    st_free_bspline_curve(h);
    *current = saved;
    // The hyperbola and the two trim points have no owner yet. Placing them in one trimmed curve
    // lets a single call release all three.
    St_trimmed_curve* holder = st_new_trimmed_curve();
    holder->basis_curve = Wrap(113, hyperbola);
    holder->trim1[0] = trim1[0];
    holder->trim2[0] = trim2[0];
    st_free_trimmed_curve(holder);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(ConicBsplineTest, LargeHyperbolaSpanCount)
{
    St_conic* hyperbola = MakeConic(TestFrame{}, 500, 200);
    St_trim_value trim1[2];
    St_trim_value trim2[2];
    SetTrimParameter(&trim1[0], 0);
    SetTrimParameter(&trim2[0], 1);
    // The value -1 asks for the span count to be computed, and the result comes back through the
    // same variable.
    int32_t spans = -1;
    St_bspline_curve* h = st_hyperbola_approximate(hyperbola, trim1, trim2, &spans, 1.0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(spans, 8);
    // An interpolant over n spans has 3n + 3 points, so 8 spans give 27.
    EXPECT_EQ(h->count, 27);
    st_free_bspline_curve(h);
    st_free_conic(hyperbola);
    EXPECT_EQ(Outstanding(), 0);
}

// The sample sets on their own: 3n + 3 parameters from t0 to t1 (a half
// step in from each end), 3n + 9 knots, each times the scale; a span count of
// -1 comes from the larger size (the hyperbola's imaginary axis here), and
// the points lie on the conic at parameter / scale.
TEST_F(ConicBsplineTest, HyperbolaAndParabolaSampleSets)
{
    St_conic* hyperbola = MakeConic(Tilted(), 2, 150);
    St_parabola* parabola = MakeParabola(Tilted(), 0.75);
    struct Case {
        const char* what;
        bool is_hyperbola;
        int32_t spans_in;
        int32_t spans_out;
    };
    const Case cases[] = {
        {"hyperbola, spans computed from 150", true, -1, 4},
        {"hyperbola, spans given", true, 3, 3},
        {"parabola, spans computed from 0.75", false, -1, 1},
    };
    const double scale = 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t spans = c.spans_in;
        std::vector<double> parameters, knots;
        const int ok = c.is_hyperbola ? st_hyperbola_sampling(hyperbola, -0.5, 1.0, scale, &spans,
                                                              &parameters, &knots)
                                      : st_parabola_sampling(parabola, -0.5, 1.0, scale, &spans,
                                                             &parameters, &knots);
        ASSERT_EQ(ok, 1);
        ASSERT_EQ(spans, c.spans_out);
        ASSERT_EQ(parameters.size(), static_cast<size_t>(3 * spans + 3));
        ASSERT_EQ(knots.size(), static_cast<size_t>(3 * spans + 9));
        // The full step between samples. With 4 spans it is 1.5 / 12 = 0.125, so the second
        // parameter is (-0.5 + 0.0625) * 2 = -0.875.
        const double g = 1.5 / (3 * spans);
        EXPECT_NEAR(parameters.front(), -0.5 * scale, 1e-12);
        EXPECT_NEAR(parameters[1], (-0.5 + g / 2) * scale, 1e-12);
        EXPECT_NEAR(parameters.back(), 1.0 * scale, 1e-12);
        // The start knot still holds at index 5, as a degree 5 curve clamped at its start repeats
        // it six times. Index 6 is the next joint, for 4 spans at (-0.5 + 0.375) * 2 = -0.25. With
        // a single span it is already the end of the range.
        EXPECT_NEAR(knots[5], -0.5 * scale, 1e-12);
        EXPECT_NEAR(knots[6], (-0.5 + 1.5 / spans) * scale, 1e-12);
        std::vector<St_coords*> points =
            c.is_hyperbola ? st_hyperbola_sample_points(hyperbola, parameters, scale)
                           : st_parabola_sample_points(parabola, parameters, scale);
        ASSERT_EQ(points.size(), parameters.size());
        for (size_t i = 0; i < points.size(); ++i) {
            double expected[3];
            if (c.is_hyperbola) {
                // The parameters carry the scale but the conic does not know it, so it has to be
                // divided out before evaluating.
                st_hyperbola_eval_point(hyperbola, parameters[i] / scale, expected);
            } else {
                st_parabola_eval_point(parabola, parameters[i] / scale, expected);
            }
            EXPECT_NEAR(points[i]->x, expected[0], 1e-12);
            EXPECT_NEAR(points[i]->y, expected[1], 1e-12);
            EXPECT_NEAR(points[i]->z, expected[2], 1e-12);
        }
        // The vector holds plain pointers, so letting it go out of scope would not release the
        // points.
        st_free_sample_points(points);
    }
    int32_t spans = -1;
    // A null conic is refused with 0, and the output vectors may then be null as well.
    EXPECT_EQ(st_hyperbola_sampling(nullptr, 0, 1, 1, &spans, nullptr, nullptr), 0);
    EXPECT_TRUE(st_parabola_sample_points(nullptr, {0.0}, 1).empty());
    st_free_conic(hyperbola);
    st_free_parabola(parabola);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
