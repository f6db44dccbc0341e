/*
 * Checks evaluation of B-spline curve records and the operations built around it: finding the
 * parameter of a point, cutting a range, sampling and conversion to a polyline. Most tests start
 * from one small cubic and alter its record where a special case is needed, while the random test
 * compares against basis functions computed separately by the reference helper. Evaluation and
 * point search return 0 for success and 1 for failure, but sampling returns 1 for success. Each
 * test ends by expecting no outstanding records, so whatever it creates or receives has to be
 * freed before that line.
 */
#include "kit/records/st_nurbs_eval.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "curve_builders.h"
#include "kit/records/st_nurbs_resample.h"
#include "nurbs_reference.h"
#include "records_fixture.h"

namespace {

using NurbsEvalTest = RecordsTest;

// A cubic over knots 0, 1, 2, 3 (multiplicities 4, 1, 1, 4).
St_bspline_curve* Cubic()
{
    // The end knots have multiplicity degree + 1 = 4, so the curve starts exactly at the first
    // point and ends exactly at the last. The end checks in the tests depend on that.
    return MakeNurbs(3, {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 3, 0}, {4, 0, 2}, {5, 1, 0}},
                     {0, 1, 2, 3}, {4, 1, 1, 4});
}

TEST_F(NurbsEvalTest, EndsDerivativesAndClamping)
{
    St_bspline_curve* curve = Cubic();
    struct Case {
        double t;
        double x, y, z;
    };
    // The last two parameters lie outside 0..3 and must give the same points as the nearer end: -2
    // acts as 0 and 7 as 3.
    const Case cases[] = {{0, 0, 0, 0}, {3, 5, 1, 0}, {-2, 0, 0, 0}, {7, 5, 1, 0}};
    for (const Case& c : cases) {
        St_coords p;
        ASSERT_EQ(st_nurbs_curve_eval_point_derivative(curve, c.t, &p, nullptr), 0);
        EXPECT_NEAR(p.x, c.x, 1e-12) << c.t;
        EXPECT_NEAR(p.y, c.y, 1e-12) << c.t;
        EXPECT_NEAR(p.z, c.z, 1e-12) << c.t;
    }
    // The derivative agrees with a central difference.
    for (double t : {0.3, 1.0, 1.7, 2.5}) {
        St_coords p;
        St_coords before;
        St_coords after;
        St_cartesian_point d;
        st_nurbs_curve_eval_point_derivative(curve, t, &p, &d);
        st_nurbs_curve_eval_point_derivative(curve, t - 1e-6, &before, nullptr);
        st_nurbs_curve_eval_point_derivative(curve, t + 1e-6, &after, nullptr);
        // The two samples are 2e-6 apart. At t = 1.0 they lie on either side of a knot, which is
        // harmless because a cubic keeps two continuous derivatives across a simple knot.
        EXPECT_NEAR(d.x, (after.x - before.x) / 2e-6, 1e-5) << t;
        EXPECT_NEAR(d.y, (after.y - before.y) / 2e-6, 1e-5) << t;
    }
    st_free_bspline_curve(curve);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(NurbsEvalTest, InconsistentRecordsFail)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing, and it lets the
        // loop below tell the cases apart by comparing pointers.
        void (*spoil)(St_bspline_curve*);
    };
    // Each case breaks one rule of the record. Raising a multiplicity to 3 makes the sum 12 where
    // 10 is needed, and cutting knot_count to 1 leaves a sum of 4. The evaluation at 1.5 uses
    // points 1 to 4, so the missing point 2 takes part in it.
    const Case cases[] = {
        {"multiplicities too many", [](St_bspline_curve* c) { c->multiplicities[1] = 3; }},
        {"decreasing knots", [](St_bspline_curve* c) { c->knots[2] = 0.5; }},
        {"missing point",
         [](St_bspline_curve* c) { c->points[2] = st_release_coords(c->points[2]); }},
        {"count beyond points", [](St_bspline_curve* c) { c->knot_count = 1; }},
        {"zero weights",
         [](St_bspline_curve* c) {
             // With all weights 0 the weighted sum that the point is divided by is 0 at every
             // parameter.
             for (int i = 0; i < c->count; ++i) c->weights[i] = 0;
         }},
    };
    for (const Case& c : cases) {
        St_bspline_curve* curve = Cubic();
        c.spoil(curve);
        St_coords p;
        double t = 0;
        EXPECT_EQ(st_nurbs_curve_eval_point_derivative(curve, 1.5, &p, nullptr), 1) << c.what;
        // Index 4 is the zero-weight case, which is left out of the point search. Adding or moving
        // a case ahead of it means changing this index.
        if (c.spoil != cases[4].spoil) {
            EXPECT_EQ(st_nurbs_curve_point_parameter(&p, curve, &t), 1) << c.what;
        }
        st_free_bspline_curve(curve);
    }
    EXPECT_EQ(Outstanding(), 0);
}

// Random curves of degree 1 to 9, rational or not, with repeated inner knots:
// one evaluator used for all parameters (knots, ends and random values, in
// no order) agrees with the definition within 1e-12, and with a fresh
// evaluation of the record to the last bit.
TEST_F(NurbsEvalTest, RandomCurvesAgreeWithTheDefinition)
{
    // The fixed seed makes the engine produce the same sequence on each run, so a trial number
    // printed by a failure can be found again.
    std::mt19937 random(35);
    std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
    std::uniform_real_distribution<double> weight(0.5, 2.0);
    for (int trial = 0; trial < 60; ++trial) {
        const int p = 1 + trial % 9;
        // A curve of degree p needs at least p + 1 points; the random part adds 0 to 11 more.
        const int count = p + 1 + static_cast<int>(random() % 12);
        // Degrees repeat every 9 trials, an odd number, so each degree meets both kinds: trial 0
        // is a plain curve of degree 1 and trial 9 a rational one.
        const bool rational = trial % 2 == 1;
        const RandomKnots k = MakeRandomKnots(random, p, count);
        std::vector<std::vector<double>> points;
        std::vector<double> weights;
        for (int i = 0; i < count; ++i) {
            points.push_back({coordinate(random), coordinate(random), coordinate(random)});
            weights.push_back(rational ? weight(random) : 1.0);
        }
        St_bspline_curve* curve = MakeNurbs(p, points, k.knots, k.multiplicities, weights);
        const St_NurbsCurveEvaluator evaluator(curve);
        ASSERT_TRUE(evaluator.valid()) << trial;
        std::vector<double> parameters = TestParameters(random, k, 20);
        // Without the shuffle neighbouring parameters could follow each other, and a result that
        // wrongly depended on the previous call might go unnoticed.
        std::shuffle(parameters.begin(), parameters.end(), random);
        for (double t : parameters) {
            std::vector<double> n;
            std::vector<double> dn;
            ReferenceBasis(k.expanded, p, t, n, dn);
            double a[3] = {0, 0, 0};
            double da[3] = {0, 0, 0};
            double w = 0.0;
            double dw = 0.0;
            for (int i = 0; i < count; ++i) {
                for (int c = 0; c < 3; ++c) {
                    // The numerator and the weight sum are built up separately, together with
                    // their derivatives, over all basis functions instead of only those that are
                    // nonzero at t.
                    a[c] += n[i] * weights[i] * points[i][c];
                    da[c] += dn[i] * weights[i] * points[i][c];
                }
                w += n[i] * weights[i];
                dw += dn[i] * weights[i];
            }
            St_coords q;
            St_cartesian_point dq;
            ASSERT_EQ(evaluator.eval(t, &q, &dq), 0) << trial << " " << t;
            const double got[3] = {q.x, q.y, q.z};
            const double got_d[3] = {dq.x, dq.y, dq.z};
            for (int c = 0; c < 3; ++c) {
                const double point = a[c] / w;
                // This is the quotient rule with the point already divided out. For a = 4, w = 2,
                // da = 6 and dw = 1 the point is 2 and the derivative (6 - 1 * 2) / 2 = 2.
                const double derivative = (da[c] - dw * point) / w;
                EXPECT_NEAR(got[c], point, 1e-12) << trial << " " << t;
                // The tolerance grows with the derivative once that exceeds 1, since high degrees
                // and short spans give large values; a derivative of 50 is allowed an error of
                // 5e-11.
                EXPECT_NEAR(got_d[c], derivative, 1e-12 * std::max(1.0, std::fabs(derivative)))
                    << trial << " " << t;
            }
            St_coords fresh;
            St_cartesian_point fresh_d;
            ASSERT_EQ(st_nurbs_curve_eval_point_derivative(curve, t, &fresh, &fresh_d), 0);
            EXPECT_EQ(fresh.x, q.x);
            EXPECT_EQ(fresh.y, q.y);
            EXPECT_EQ(fresh.z, q.z);
            EXPECT_EQ(fresh_d.x, dq.x);
            EXPECT_EQ(fresh_d.y, dq.y);
            EXPECT_EQ(fresh_d.z, dq.z);
        }
        st_free_bspline_curve(curve);
    }
    // An invalid record makes an evaluator that fails every evaluation.
    St_bspline_curve* curve = Cubic();
    curve->multiplicities[1] = 3;
    const St_NurbsCurveEvaluator evaluator(curve);
    St_coords q;
    EXPECT_FALSE(evaluator.valid());
    EXPECT_EQ(evaluator.eval(1.0, &q, nullptr), 1);
    // A null record is handled like an inconsistent one: construction succeeds and the failure
    // only shows in the result of eval.
    EXPECT_EQ(St_NurbsCurveEvaluator(nullptr).eval(1.0, &q, nullptr), 1);
    st_free_bspline_curve(curve);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(NurbsEvalTest, PointParameterRoundTrip)
{
    St_bspline_curve* curve = Cubic();
    // The x coordinates of the control points increase steadily, so the curve never returns to the
    // same x and each point has just one parameter to find.
    for (double t : {0.0, 0.4, 1.0, 1.6, 2.2, 3.0}) {
        St_coords p;
        st_nurbs_curve_eval_point_derivative(curve, t, &p, nullptr);
        // The start value lies outside the curve's range, so a search that reports success without
        // storing a result fails the comparison.
        double found = -1;
        ASSERT_EQ(st_nurbs_curve_point_parameter(&p, curve, &found), 0) << t;
        EXPECT_NEAR(found, t, 1e-6);
    }
    st_free_bspline_curve(curve);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(NurbsEvalTest, ClosedSeamIsTheMeanOfBothSides)
{
    // Unclamped ends on a closed curve: the seam is averaged.
    St_bspline_curve* curve = MakeNurbs(2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                        {0, 1, 2, 3, 4, 5, 6}, {1, 1, 1, 1, 1, 1, 1});
    // The record has to be marked as closed for the averaging to apply; the points alone do not
    // repeat the first one at the end.
    curve->closed = 1;
    St_coords seam;
    St_coords a;
    St_coords b;
    // With single end knots every basis function is 0 at t = 0, so there is no weight sum to
    // divide by at that parameter. The samples taken just inside each end supply the expected
    // mean.
    ASSERT_EQ(st_nurbs_curve_eval_point_derivative(curve, 0, &seam, nullptr), 0);
    st_nurbs_curve_eval_point_derivative(curve, 0.0001, &a, nullptr);
    st_nurbs_curve_eval_point_derivative(curve, 6 - 0.0001, &b, nullptr);
    EXPECT_NEAR(seam.x, (a.x + b.x) / 2, 1e-12);
    EXPECT_NEAR(seam.y, (a.y + b.y) / 2, 1e-12);
    st_free_bspline_curve(curve);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(NurbsEvalTest, CutRanges)
{
    struct Case {
        const char* what;
        bool rational;
        double t0, t1;
        int32_t degree;
        int32_t count;
        double first_knot, last_knot;
    };
    // A resampled cut has degree 5 and 3 points per span plus 3. The range 0.5 to 2.5 touches
    // three spans, split at 1 and 2, giving 12 points; 0 to 1.5 touches two, giving 9. A start of
    // 0.00005 is close enough to 0 to count as the curve's own end, so that case stays a cubic
    // with 6 points.
    const Case cases[] = {
        {"own ends give a copy", false, 0.00005, 3, 3, 6, 0, 3},
        {"rational ends are resampled", true, 0, 3, 5, 3 * 3 + 3, 0, 3},
        {"one inner span", false, 1, 2, 5, 6, 1, 2},
        {"reversed range", false, 2.5, 0.5, 5, 3 * 3 + 3, 0.5, 2.5},
        // Below the first knot: cut at the curve's start, t1 kept.
        {"t0 below the curve", false, -5, 1.5, 5, 2 * 3 + 3, 0, 1.5},
    };
    for (const Case& c : cases) {
        St_bspline_curve* curve = Cubic();
        // One differing weight is enough to make the curve rational, and then even its full range
        // is resampled instead of copied.
        if (c.rational) curve->weights[2] = 2.0;
        St_bspline_curve* cut = st_nurbs_curve_cut_range(curve, c.t0, c.t1);
        ASSERT_NE(cut, nullptr) << c.what;
        EXPECT_EQ(cut->degree, c.degree) << c.what;
        EXPECT_EQ(cut->count, c.count) << c.what;
        EXPECT_NEAR(cut->knots[0], c.first_knot, 1e-12) << c.what;
        EXPECT_NEAR(cut->knots[cut->knot_count - 1], c.last_knot, 1e-12) << c.what;
        // The cut follows the source at its ends and inside.
        for (double s : {0.0, 0.3, 0.5, 1.0}) {
            // The cut keeps the source's parameter values, so both curves are evaluated at the
            // same t.
            const double t = c.first_knot + s * (c.last_knot - c.first_knot);
            St_coords p;
            St_coords q;
            st_nurbs_curve_eval_point_derivative(curve, t, &p, nullptr);
            st_nurbs_curve_eval_point_derivative(cut, t, &q, nullptr);
            // The inside of a resampled rational curve is only an approximation and gets the
            // looser 1e-2, but its ends must still match to 1e-9.
            const double tolerance = s == 0.0 || s == 1.0 || !c.rational ? 1e-9 : 1e-2;
            EXPECT_NEAR(p.x, q.x, tolerance) << c.what << " " << t;
            EXPECT_NEAR(p.y, q.y, tolerance) << c.what << " " << t;
        }
        st_free_bspline_curve(cut);
        st_free_bspline_curve(curve);
    }
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace

namespace {

TEST_F(NurbsEvalTest, WholeCurveSamplingAndPolylines)
{
    St_bspline_curve* curve = Cubic();
    std::vector<double> parameters;
    std::vector<double> knots;
    int32_t degree = 0;
    // The 2 asks for two pieces per span. Three spans give 6 pieces, and 6 * 3 + 3 = 21
    // parameters, with 21 + 5 + 1 = 27 knots for degree 5.
    ASSERT_EQ(st_nurbs_curve_sampling(curve, 2, &parameters, &knots, &degree), 1);
    EXPECT_EQ(degree, 5);
    EXPECT_EQ(parameters.size(), static_cast<size_t>(3 * 2 * 3 + 3));
    EXPECT_EQ(knots.size(), parameters.size() + degree + 1);
    EXPECT_EQ(parameters.front(), 0.0);
    EXPECT_EQ(parameters.back(), 3.0);
    St_polyline* polyline = st_nurbs_curve_to_polyline(curve);
    ASSERT_NE(polyline, nullptr);
    // The polyline has the point count of one piece per span, 3 * 3 + 3 = 12.
    EXPECT_EQ(polyline->count, 3 * 3 + 3);
    EXPECT_NEAR(polyline->points[polyline->count - 1]->x, 5.0, 1e-12);
    st_free_polyline(polyline);
    St_bspline_curve* segment = MakeNurbs(1, {{0, 0, 0}, {2, 0, 0}}, {0, 1}, {2, 2});
    segment->header.layer = 4;
    // A straight segment ignores the requested 3 pieces and keeps degree 1 with its two ends. The
    // vectors still hold the cubic's values here, so the size of 2 also shows that they are
    // replaced and not appended to.
    ASSERT_EQ(st_nurbs_curve_sampling(segment, 3, &parameters, &knots, &degree), 1);
    EXPECT_EQ(degree, 1);
    EXPECT_EQ(parameters.size(), 2u);
    polyline = st_nurbs_curve_to_polyline(segment);
    ASSERT_EQ(polyline->count, 2);
    // The polyline takes over the layer from the header of the curve it was made from.
    EXPECT_EQ(polyline->header.layer, 4);
    st_free_polyline(polyline);
    st_free_bspline_curve(segment);
    st_free_bspline_curve(curve);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
