#include "plugin/shell/cat_nurbs_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/base/kit_tab.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "platform/host/host_db.h"
#include "platform/host/host_eval.h"
#include "platform/host/host_state.h"

namespace {

// A host NURBS record of a kit surface, its data kept by the fixture.
class NurbsEval : public ::testing::Test {
protected:
    void SetUp() override { host_state().reset(); }
    void TearDown() override { host_state().reset(); }

    surf_type HostOf(Kit_NurbsSurface& k)
    {
        knots.clear();
        points.clear();
        int n_u = 0, n_v = 0;
        for (int i = 0; i < k.GetNumUKnots(); ++i) {
            for (int m = 0; m < k.GetUMultiplicity(i); ++m, ++n_u)
                knots.push_back(k.GetUKnotValue(i));
        }
        for (int i = 0; i < k.GetNumVKnots(); ++i) {
            for (int m = 0; m < k.GetVMultiplicity(i); ++m, ++n_v)
                knots.push_back(k.GetVKnotValue(i));
        }
        for (int j = 0; j < k.GetNumVPoints(); ++j) {
            for (int i = 0; i < k.GetNumUPoints(); ++i) {
                const double w = k.GetWeight(i, j);
                points.push_back(w);
                for (int c = 0; c < 3; ++c) points.push_back(w * k.PointAt(i, j)[c]);
            }
        }
        surf_type s{};
        s.type = SURF_NURBS;
        s.u0 = knots.front();
        s.u1 = knots[static_cast<size_t>(n_u) - 1];
        s.v0 = knots[static_cast<size_t>(n_u)];
        s.v1 = knots.back();
        s.nurbs.n_u_knots = static_cast<uint16_t>(n_u);
        s.nurbs.n_v_knots = static_cast<uint16_t>(n_v);
        s.nurbs.n_u_pts = static_cast<uint16_t>(k.GetNumUPoints());
        s.nurbs.n_v_pts = static_cast<uint16_t>(k.GetNumVPoints());
        s.nurbs.dim = 4;
        s.nurbs.u_degree = static_cast<uint8_t>(k.GetUDegree());
        s.nurbs.v_degree = static_cast<uint8_t>(k.GetVDegree());
        s.nurbs.knots = knots.data();
        s.nurbs.pts = points.data();
        return s;
    }

    std::vector<double> knots, points;
};

// Degree 2 x 3, uneven inner knots, a twisted rational net.
Kit_SmartPtr<Kit_NurbsSurface> Rational()
{
    const int nu = 5, nv = 5;
    Kit_tab<Kit_tab<Kit_pnt>> net;
    Kit_tab<Kit_tab<double>> weights;
    for (int i = 0; i < nu; ++i) {
        Kit_tab<Kit_pnt> row;
        Kit_tab<double> w;
        for (int j = 0; j < nv; ++j) {
            row.push_back(Kit_pnt(i * 2.0 + 0.3 * j, j * 1.5 - 0.2 * i * i, std::sin(i + 2.0 * j)));
            w.push_back(1.0 + 0.25 * ((i + 2 * j) % 3));
        }
        net.push_back(row);
        weights.push_back(w);
    }
    Kit_tab<double> uk, vk;
    Kit_tab<std::uint8_t> um, vm;
    for (double t : {0.0, 0.3, 1.0, 2.5}) uk.push_back(t);
    for (std::uint8_t m : {3, 1, 1, 3}) um.push_back(m);
    for (double t : {-1.0, 0.4, 2.0}) vk.push_back(t);
    for (std::uint8_t m : {4, 1, 4}) vm.push_back(m);
    return Kit_NurbsSurface::Create(2, 3, uk, vk, um, vm, net, weights, kitClassNurbsSurface);
}

TEST_F(NurbsEval, PointsAndDerivativesAgreeWithTheKit)
{
    Kit_SmartPtr<Kit_NurbsSurface> k = Rational();
    ASSERT_TRUE(k);
    const surf_type s = HostOf(*k);
    // Inside, on inner knots and on the edges of the domain.
    for (double u : {0.0, 0.1, 0.3, 0.77, 1.0, 2.2, 2.5}) {
        for (double v : {-1.0, -0.3, 0.4, 1.3, 2.0}) {
            // The kernel itself, not the host behind it.
            double d[9];
            ASSERT_EQ(cat_NurbsSurfacePointDerivs(
                          d, u, v, 2, 3, 4, s.nurbs.n_u_knots, s.nurbs.n_v_knots, s.nurbs.knots,
                          s.nurbs.knots + s.nurbs.n_u_knots, s.nurbs.pts, true),
                      0);
            Kit_pnt p;
            Kit_vec du, dv;
            ASSERT_EQ(k->EvaluatePoint(u, v, p), kitNoError);
            ASSERT_EQ(k->EvaluateDerivativeU(u, v, du), kitNoError);
            ASSERT_EQ(k->EvaluateDerivativeV(u, v, dv), kitNoError);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(d[c], p[c], 1e-9) << u << " " << v;
                EXPECT_NEAR(d[3 + c], du[c], 1e-7) << u << " " << v;
                EXPECT_NEAR(d[6 + c], dv[c], 1e-7) << u << " " << v;
            }
            double q[9];
            ASSERT_EQ(mc_EvalSurf(&s, 1, u, v, q), 0);
            for (int c = 0; c < 9; ++c) EXPECT_DOUBLE_EQ(q[c], d[c]);
            ASSERT_EQ(mc_EvalSurf(&s, 0, u, v, q), 0);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(q[c], d[c], 1e-12);
        }
    }
    // Outside the domain: clamped to its edge.
    double out[3], edge[3];
    ASSERT_EQ(mc_EvalSurf(&s, 0, 3.0, -2.0, out), 0);
    ASSERT_EQ(mc_EvalSurf(&s, 0, 2.5, -1.0, edge), 0);
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(out[c], edge[c]);
}

TEST_F(NurbsEval, KernelLimitsLeaveTheSurfaceToTheHost)
{
    // Degree 1 x 1, poles (x, y, z): the bilinear square scaled by 2 in x.
    std::vector<double> k = {0, 0, 1, 1, 0, 0, 1, 1};
    std::vector<double> p = {0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 1, 0};
    double out[9];
    struct Case {
        int p, q, dim, n_u, n_v;
        int16_t status;
    };
    for (const Case& c : std::vector<Case>{{1, 1, 3, 4, 4, 0},
                                           {1, 1, 5, 4, 4, kCatNurbsBadDim},
                                           {17, 1, 3, 4, 4, kCatNurbsBadDegree},
                                           {1, 1, 3, 2049, 4, kCatNurbsBadKnots},
                                           {1, 1, 3, 3, 4, kCatNurbsNoSpan}}) {
        EXPECT_EQ(cat_NurbsSurfacePoint(out, 0.5, 0.5, c.p, c.q, c.dim, c.n_u, c.n_v, k.data(),
                                        k.data() + 4, p.data(), false),
                  c.status)
            << c.p << " " << c.dim << " " << c.n_u;
    }
    // Knots all equal: no span to evaluate on.
    std::vector<double> flat = {1, 1, 1, 1, 0, 0, 1, 1};
    EXPECT_EQ(cat_NurbsSurfacePointDerivs(out, 0.5, 0.5, 1, 1, 3, 4, 4, flat.data(),
                                          flat.data() + 4, p.data(), false),
              kCatNurbsNoSpan);

    // A degree-17 surface is refused by the kernel and evaluated by the host.
    std::vector<double> knots17(36 + 4);
    for (int i = 0; i < 36; ++i) knots17[static_cast<size_t>(i)] = i < 18 ? 0.0 : 1.0;
    knots17[36] = knots17[37] = 0;
    knots17[38] = knots17[39] = 1;
    std::vector<double> poles17;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 18; ++i) {
            poles17.insert(poles17.end(), {i / 17.0, static_cast<double>(j), 0});
        }
    }
    surf_type s{};
    s.type = SURF_NURBS;
    s.u1 = s.v1 = 1;
    s.nurbs.n_u_knots = 36;
    s.nurbs.n_v_knots = 4;
    s.nurbs.n_u_pts = 18;
    s.nurbs.n_v_pts = 2;
    s.nurbs.dim = 3;
    s.nurbs.u_degree = 17;
    s.nurbs.v_degree = 1;
    s.nurbs.rat_flags = 1;
    s.nurbs.knots = knots17.data();
    s.nurbs.pts = poles17.data();
    EXPECT_EQ(cat_NurbsSurfacePoint(out, 0.5, 0.5, 17, 1, 3, 36, 4, knots17.data(),
                                    knots17.data() + 36, poles17.data(), false),
              kCatNurbsBadDegree);
    double host[3], ours[3];
    ASSERT_EQ(eval_surf(&s, 0, 0.25, 0.5, host, 0, 0), 0);
    ASSERT_EQ(mc_EvalSurf(&s, 0, 0.25, 0.5, ours), 0);
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(ours[c], host[c]);
    EXPECT_NEAR(ours[0], 0.25, 1e-9);

    // A net smaller than its knots promise is not read by the kernels.
    s.nurbs.n_u_pts = 3;
    EXPECT_EQ(mc_EvalSurf(&s, 0, 0.25, 0.5, ours), eval_surf(&s, 0, 0.25, 0.5, host, 0, 0));
}

}  // namespace
