// Evaluation of NURBS surface records on random nets against the definition.
#include "kit/records/st_surface_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "kit/records/st_constructors.h"
#include "kit/records/st_projection.h"
#include "kit/records/st_surface_bspline.h"
#include "nurbs_reference.h"
#include "records_fixture.h"

namespace {

using SurfaceGridTest = RecordsTest;

// Random surfaces of degrees 1 to 6 in each direction, rational or not: one
// evaluator for all parameters agrees with the definition within 1e-12
// (points and first partial derivatives), and with a fresh evaluation of the
// record to the last bit.
TEST_F(SurfaceGridTest, RandomSurfacesAgreeWithTheDefinition)
{
    // The fixed seed repeats the same engine values on each run, so the trial number printed with
    // a failure leads back to the same surface.
    std::mt19937 random(24);
    std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
    // Positive weights keep the denominator a[3] below away from zero: the basis values sum to 1
    // inside the knot range, so a[3] stays between 0.5 and 2.
    std::uniform_real_distribution<double> weight(0.5, 2.0);
    for (int trial = 0; trial < 24; ++trial) {
        // The two degrees advance at different rates so that they pair up unequally. Trial 7, for
        // example, gives pu = 2 and pv = 1 + 3 = 4.
        const int pu = 1 + trial % 6;
        const int pv = 1 + (trial / 2) % 6;
        // A degree p needs at least p + 1 poles, which is the single Bezier span. The random part
        // adds up to five more, and with them room for inner knots.
        const int nu = pu + 1 + static_cast<int>(random() % 6);
        const int nv = pv + 1 + static_cast<int>(random() % 6);
        const bool rational = trial % 3 != 0;
        const RandomKnots ku = MakeRandomKnots(random, pu, nu);
        const RandomKnots kv = MakeRandomKnots(random, pv, nv);
        St_bspline_surface* s = st_new_nurbs_surface();
        ASSERT_TRUE(st_nurbs_surface_alloc(s, nu, nv));
        s->u_degree = pu;
        s->v_degree = pv;
        // The record takes distinct knots with their multiplicities, while the reference basis
        // below works on the expanded vector of the same knots.
        st_nurbs_surface_set_knots(s, true, ku.knots.data(), ku.multiplicities.data(),
                                   static_cast<int32_t>(ku.knots.size()));
        st_nurbs_surface_set_knots(s, false, kv.knots.data(), kv.multiplicities.data(),
                                   static_cast<int32_t>(kv.knots.size()));
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j) {
                s->grid[i][j]->x = coordinate(random);
                s->grid[i][j]->y = coordinate(random);
                s->grid[i][j]->z = coordinate(random);
                // Unit weights let the rational formula below serve both kinds of surface, since
                // a[3] is then the sum of the basis values, 1 up to rounding.
                s->weights[i][j] = rational ? weight(random) : 1.0;
            }
        // Built once the degrees, knots, poles and weights are in place, then used for all
        // parameter pairs of this trial.
        const St_NurbsSurfaceEvaluator evaluator(s);
        ASSERT_TRUE(evaluator.valid()) << trial;
        std::vector<double> us = TestParameters(random, ku, 6);
        std::vector<double> vs = TestParameters(random, kv, 6);
        // With u jumping between spans in no order, a result that depended on the previous call
        // would differ from the fresh evaluation at the end of the loop.
        std::shuffle(us.begin(), us.end(), random);
        for (double u : us)
            for (double v : vs) {
                std::vector<double> bu, dbu, bv, dbv;
                ReferenceBasis(ku.expanded, pu, u, bu, dbu);
                ReferenceBasis(kv.expanded, pv, v, bv, dbv);
                // Homogeneous sums of the surface and its two partial derivatives; the fourth
                // component is the weight function.
                double a[4] = {}, au[4] = {}, av[4] = {};
                for (int i = 0; i < nu; ++i)
                    for (int j = 0; j < nv; ++j) {
                        const St_coords* q = s->grid[i][j];
                        const double w = s->weights[i][j];
                        const double xyzw[4] = {q->x * w, q->y * w, q->z * w, w};
                        for (int c = 0; c < 4; ++c) {
                            a[c] += bu[i] * bv[j] * xyzw[c];
                            au[c] += dbu[i] * bv[j] * xyzw[c];
                            av[c] += bu[i] * dbv[j] * xyzw[c];
                        }
                    }
                double point[3], su[3], sv[3];
                // The derivative call takes its parameters by pointer, so it gets copies and u and
                // v stay as they are for the calls that follow.
                double uu = u, vv = v;
                // Zero means success here, unlike point(), which returns true.
                ASSERT_EQ(evaluator.point_derivatives(&uu, &vv, point, su, sv), 0);
                double alone[3];
                ASSERT_TRUE(evaluator.point(u, v, alone));
                for (int c = 0; c < 3; ++c) {
                    const double x = a[c] / a[3];
                    // Quotient rule on S = A / w, giving Su = (Au - wu * S) / w. With A = 6, w =
                    // 2, Au = 5 and wu = 1, S is 3 and Su is (5 - 3) / 2 = 1.
                    const double xu = (au[c] - au[3] * x) / a[3];
                    const double xv = (av[c] - av[3] * x) / a[3];
                    EXPECT_NEAR(point[c], x, 1e-12) << trial << " " << u << " " << v;
                    EXPECT_NEAR(alone[c], x, 1e-12) << trial << " " << u << " " << v;
                    // The tolerance is absolute up to a derivative of 1 and relative beyond: a
                    // derivative of 200 may be off by 2e-10.
                    EXPECT_NEAR(su[c], xu, 1e-12 * std::max(1.0, std::fabs(xu))) << trial;
                    EXPECT_NEAR(sv[c], xv, 1e-12 * std::max(1.0, std::fabs(xv))) << trial;
                }
                double fresh[3], fu[3], fv[3];
                ASSERT_TRUE(st_nurbs_surface_eval_point(s, u, v, fresh));
                for (int c = 0; c < 3; ++c) EXPECT_EQ(fresh[c], alone[c]);
                // Set again because the earlier call had write access to both; an exact comparison
                // needs identical input.
                uu = u;
                vv = v;
                ASSERT_EQ(st_nurbs_surface_eval_derivs(s, &uu, &vv, fresh, fu, fv), 0);
                for (int c = 0; c < 3; ++c) {
                    EXPECT_EQ(fresh[c], point[c]);
                    EXPECT_EQ(fu[c], su[c]);
                    EXPECT_EQ(fv[c], sv[c]);
                }
            }
        st_free_bspline_surface(s);
    }
    EXPECT_EQ(Outstanding(), 0);
}

// Knots that do not fit the net, or no net: the evaluator is invalid and
// every evaluation fails.
TEST_F(SurfaceGridTest, InvalidRecordsFail)
{
    const double knots[2] = {0, 1};
    const int32_t ends[2] = {2, 2};
    // Two poles of degree 1 need multiplicities summing to 2 + 1 + 1 = 4. The pair in ends does;
    // this one sums to 5.
    const int32_t too_many[2] = {3, 2};
    struct Case {
        const char* what;
        const int32_t* v_multiplicities;
        bool net;
    };
    // Each case breaks one thing: the first has a net but wrong v knots, the second has fitting
    // knots but no net.
    const Case cases[] = {{"multiplicities past the points", too_many, true},
                          {"no net", ends, false}};
    for (const Case& c : cases) {
        St_bspline_surface* s = st_new_nurbs_surface();
        if (c.net) {
            ASSERT_TRUE(st_nurbs_surface_alloc(s, 2, 2));
        }
        s->u_degree = s->v_degree = 1;
        st_nurbs_surface_set_knots(s, true, knots, ends, 2);
        st_nurbs_surface_set_knots(s, false, knots, c.v_multiplicities, 2);
        const St_NurbsSurfaceEvaluator evaluator(s);
        EXPECT_FALSE(evaluator.valid()) << c.what;
        double p[3], pu[3], pv[3];
        // The middle of the knot range, so that a failure comes from the record and not from the
        // parameter.
        double u = 0.5, v = 0.5;
        EXPECT_FALSE(evaluator.point(u, v, p)) << c.what;
        EXPECT_EQ(evaluator.point_derivatives(&u, &v, p, pu, pv), 1) << c.what;
        EXPECT_FALSE(st_nurbs_surface_eval_point(s, u, v, p)) << c.what;
        st_free_bspline_surface(s);
    }
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
