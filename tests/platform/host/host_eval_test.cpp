/*
 * Checks evaluation against results reached another way: curves against their NURBS forms, surface
 * derivatives against the geometry and central differences, and view transforms against their
 * inverse. Curve and surface records are built in memory and go straight to the evaluators without
 * being stored. Views do live in the host state, and find_view_k can add to them, so the fixture
 * resets that state around each test.
 */
#include "platform/host/host_eval.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "platform/host/host_views.h"

namespace {

class HostEvalTest : public ::testing::Test {
protected:
    void SetUp() override { host_state().reset(); }
    void TearDown() override { host_state().reset(); }
};

// The sweep is in radians and may be negative: the length expected below is its absolute value
// times the radius 3, so -4.0 gives 12.
ent Arc(int16_t view, double sa, double sweep)
{
    ent e;
    zero_ent(e);
    e.kind = ENT_ARC;
    e.arc.view = view;
    e.arc.c[0] = 1;
    e.arc.c[1] = 2;
    e.arc.r = 3;
    e.arc.sa = sa;
    e.arc.sweep = sweep;
    return e;
}

TEST_F(HostEvalTest, CurvesAndTheirNurbsFormsAgree)
{
    int16_t view = 0;
    bool found = false;
    const double n[3] = {1, 1, 1};
    find_view_k(n, &view, 1, &found);
    ASSERT_TRUE(found);

    // Coefficients run by segment, then by power from the constant up, then x, y, z. Segment 1
    // starts at (1, 1, 0) with tangent (1, 2, 0), just where (t, t^2, 0) ends at t = 1, so the
    // curve is smooth at the joint.
    double coef[2 * 3 * 3] = {0, 0, 0, 1, 0, 0, 0, 1, 0,   // seg 0: (t, t^2, 0)
                              1, 1, 0, 1, 2, 0, 0, 0, 1};  // seg 1
    ent sp;
    zero_ent(sp);
    sp.kind = ENT_SPLINE;
    sp.sp.n_segs = 2;
    sp.sp.order = 3;
    sp.sp.dim = 3;
    sp.sp.t1 = 2;
    sp.sp.coef = coef;

    const ent curves[] = {Arc(view, 0.3, 2.5), Arc(1, 1.0, -4.0), sp};
    for (const ent& c : curves) {
        ent nb;
        ASSERT_EQ(convert_entity_to_nurbs(&c, &nb), 0);
        double t1, t2, n1, n2;
        curve_t1t2(&c, &t1, &t2);
        curve_t1t2(&nb, &n1, &n2);
        for (double f : {0.0, 1.0}) {  // the ends agree; arcs differ inside only in speed
            double a[3], b[3];
            ASSERT_EQ(eval_curve(&c, t1 + f * (t2 - t1), 0, a), 0);
            ASSERT_EQ(eval_curve(&nb, n1 + f * (n2 - n1), 0, b), 0);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-9) << c.kind << " " << f;
        }
        if (c.kind == ENT_SPLINE) {
            // A spline keeps its parameter when converted, so inner points must match too; 1.0 is
            // the joint of the two segments.
            for (double t : {0.3, 1.0, 1.7}) {
                double a[3], b[3];
                eval_curve(&c, t, 0, a);
                eval_curve(&nb, t, 0, b);
                for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-12) << t;
            }
        } else {
            double len = 0, nlen = 0;
            length_ent(&c, &len);
            length_ent(&nb, &nlen);
            EXPECT_NEAR(len, std::fabs(c.arc.sweep) * 3, 1e-12);
            EXPECT_NEAR(nlen, len, 1e-4 * len);
        }
        // The conversion gave nb data of its own to release. The source curves are not released,
        // as the spline's coefficients lie on the stack.
        release_ent_data(&nb);
    }
}

TEST_F(HostEvalTest, RationalSurfaceDerivatives)
{
    // A quarter cylinder of radius 2 as a rational surface: (w, w.x, w.y, w.z).
    const double w = std::sqrt(0.5);
    // The u knots come first, 3 + 2 + 1 = 6 of them, then 2 + 1 + 1 = 4 for v. Among the points u
    // runs fastest, and the second row repeats the first at z = 5.
    double knots[6 + 4] = {0, 0, 0, 1, 1, 1, 0, 0, 1, 1};
    double pts[3 * 2 * 4] = {1, 2, 0, 0, w, w * 2, w * 2, 0, 1, 0, 2, 0,
                             1, 2, 0, 5, w, w * 2, w * 2, w * 5, 1, 0, 2, 5};
    surf_type s{};
    s.type = SURF_NURBS;
    s.u1 = s.v1 = 1;
    s.nurbs.n_u_knots = 6;
    s.nurbs.n_v_knots = 4;
    s.nurbs.n_u_pts = 3;
    s.nurbs.n_v_pts = 2;
    s.nurbs.dim = 4;
    s.nurbs.u_degree = 2;
    s.nurbs.v_degree = 1;
    s.nurbs.knots = knots;
    s.nurbs.pts = pts;
    for (double u : {0.0, 0.25, 0.5, 1.0}) {
        double out[9];
        ASSERT_EQ(eval_surf(&s, 1, u, 0.5, out, 0, 0), 0);
        EXPECT_NEAR(std::hypot(out[0], out[1]), 2, 1e-12);
        EXPECT_NEAR(out[2], 2.5, 1e-12);
        // d/du is tangent to the circle, d/dv along z.
        EXPECT_NEAR(out[0] * out[3] + out[1] * out[4], 0, 1e-9);
        EXPECT_NEAR(out[8], 5, 1e-12);
        // Against a central difference.
        double a[3], b[3];
        const double h = 1e-6;
        // At the ends of the range the step is clamped, which makes the difference one-sided and
        // shrinks the span from 2h to h.
        eval_surf(&s, 0, std::min(1.0, u + h), 0.5, a, 0, 0);
        eval_surf(&s, 0, std::max(0.0, u - h), 0.5, b, 0, 0);
        const double span = std::min(1.0, u + h) - std::max(0.0, u - h);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[3 + i], (a[i] - b[i]) / span, 1e-5);
    }
    double out[3];
    EXPECT_NE(eval_surf(&s, 0, NAN, 0, out, 0, 0), 0);
}

TEST_F(HostEvalTest, ViewsFoundEitherWayAndRoundTrip)
{
    int16_t view = 0;
    bool found = false;
    const double down[3] = {0, 0, -5};
    find_view_k(down, &view, 0, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(view, 1);  // the top view's depth axis is parallel
    const double odd[3] = {0.2, -0.3, 0.9};
    // With 0 as the third argument a view that does not exist is reported as not found; with 1 it
    // is made.
    find_view_k(odd, &view, 0, &found);
    EXPECT_FALSE(found);
    find_view_k(odd, &view, 1, &found);
    ASSERT_TRUE(found);
    const double p[3] = {1, 2, 3};
    double v[3], back[3];
    world_to_view(p, view, v);
    view_to_world(v, view, back);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], p[i], 1e-12);
    // A view number that does not exist is refused.
    EXPECT_FALSE(world_to_view(p, 999, v));
}

}  // namespace
