/*
 * Checks surface evaluation on small bilinear patches whose points and derivatives can be worked
 * out by hand. Each test gives four corners to the fixture, which wraps them as a host surface,
 * then compares point, unit normal, derivatives and the returned length. That length is the size
 * of the cross product of the two derivatives, or -1 when the input is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/host/host_state.h"
#include "plugin/shell/mc_tools_surface_eval.h"

namespace {

// A host NURBS surface of degrees 1 x 1 over [0, 1]^2 whose data lives in
// the fixture.
class SurfaceEval : public ::testing::Test {
protected:
    void SetUp() override { host_state().reset(); }
    void TearDown() override { host_state().reset(); }

    // The returned surface points into the fixture's two vectors, so a second call replaces the
    // data under the first surface.
    surf_type Bilinear(const std::vector<double>& corners)
    {
        // The four u knots come first, then the four v knots, in one array.
        knots = {0, 0, 1, 1, 0, 0, 1, 1};
        points = corners;
        surf_type s{};
        s.type = SURF_NURBS;
        s.u1 = s.v1 = 1;
        s.nurbs.n_u_knots = s.nurbs.n_v_knots = 4;
        s.nurbs.n_u_pts = s.nurbs.n_v_pts = 2;
        s.nurbs.dim = 3;
        s.nurbs.u_degree = s.nurbs.v_degree = 1;
        s.nurbs.rat_flags = 1;
        s.nurbs.knots = knots.data();
        s.nurbs.pts = points.data();
        return s;
    }

    std::vector<double> knots, points;
};

TEST_F(SurfaceEval, PointNormalAndDerivatives)
{
    // Control points u fastest: (0,0) (1,0) (0,1) (1,1) scaled by 2 in x.
    surf_type s = Bilinear({0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 1, 0});
    const double uv[3] = {0.25, 0.5, 0};
    double p[3], n[3], d[6];
    // Here Su = (2, 0, 0) and Sv = (0, 1, 0), so the cross product has length 2. d holds Su in its
    // first three places and Sv in the next three, which puts Sv's y in d[4].
    const double length = mc_EvalSurfNormal(&s, uv, p, n, d);
    EXPECT_NEAR(length, 2.0, 1e-12);
    EXPECT_NEAR(p[0], 0.5, 1e-12);
    EXPECT_NEAR(p[1], 0.5, 1e-12);
    EXPECT_NEAR(n[2], 1.0, 1e-12);
    EXPECT_NEAR(d[0], 2.0, 1e-12);
    EXPECT_NEAR(d[4], 1.0, 1e-12);

    s.flags = SURF_FLAG_REVERSED;
    mc_EvalSurfNormal(&s, uv, p, n, nullptr);
    EXPECT_NEAR(n[2], -1.0, 1e-12);

    MCSurfEval eval(&s);
    double q[3] = {9, 9, 9};
    eval.Eval(uv, q);
    EXPECT_NEAR(q[0], 0.5, 1e-12);
}

TEST_F(SurfaceEval, DegenerateCornerTakesTheNormalNearby)
{
    // The edge v = 0 collapses to the origin: Su vanishes there.
    surf_type s = Bilinear({0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0});
    const double uv[3] = {0.0, 0.0, 0};
    double p[3] = {9, 9, 9}, n[3];
    // The surface is (uv, v), so Su = (v, 0) and the cross product has size v, which is 0 at the
    // point asked for.
    const double length = mc_EvalSurfNormal(&s, uv, p, n, nullptr);
    EXPECT_GT(length, 0.0);
    EXPECT_NEAR(std::fabs(n[2]), 1.0, 1e-9);
    // The point stays the one asked for: the collapsed edge's.
    EXPECT_EQ(p[0], 0.0);
    EXPECT_EQ(p[1], 0.0);
    EXPECT_EQ(p[2], 0.0);
}

TEST_F(SurfaceEval, UnusableParametersAreRefused)
{
    surf_type s = Bilinear({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
    const double uv[3] = {std::nan(""), 0.5, 0};
    // The nines show that a refused call leaves the output point alone.
    double p[3] = {9, 9, 9}, n[3] = {9, 9, 9};
    EXPECT_EQ(mc_EvalSurfNormal(&s, uv, p, n, nullptr), -1.0);
    EXPECT_EQ(p[0], 9.0);
    EXPECT_EQ(mc_EvalSurfNormal(nullptr, uv, p, n, nullptr), -1.0);
}

}  // namespace
