/*
 * Checks the NURBS kernels against two references, the kit's own surface and the host's eval_surf,
 * and checks how mc_EvalSurf chooses between kernel and host. A surface within the kernels' limits
 * gives the kernel's numbers, and one whose degree is too high for them gives the host's. The
 * other tests feed in records and knots that do not fit together and expect a status instead of a
 * value. Host records hold bare pointers to knots and poles, so the vectors behind them must stay
 * alive and unchanged while a record is in use.
 */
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
    // The host state is shared by the whole process, so it is reset on both sides of a test to
    // keep one from seeing what another left.
    void SetUp() override { host_state().reset(); }
    void TearDown() override { host_state().reset(); }

    // Turns the kit's distinct knots with multiplicities into the host's flat list, all u knots
    // first and then all v knots. Rational() gives 3 + 1 + 1 + 3 = 8 u knots, which is 5 poles +
    // degree 2 + 1, and 4 + 1 + 4 = 9 v knots. The record points into the fixture's two vectors,
    // so a second call makes the record of the first one invalid.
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
        // The u index runs fastest, and each pole is stored as its weight followed by the
        // coordinates already multiplied by that weight.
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
        // n_u counts the u knots with their repeats, so the last of them is at n_u - 1 and the v
        // knots begin at n_u.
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
        // The addresses are taken only after the last push_back, since a growing vector moves its
        // data.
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
            // The weights cycle through 1, 1.25 and 1.5; pole (1, 2) gets 1 + 0.25 * (5 % 3) =
            // 1.5. Equal weights would cancel out and hide a mistake in the division by the weight
            // sum, above all in the derivatives.
            w.push_back(1.0 + 0.25 * ((i + 2 * j) % 3));
        }
        net.push_back(row);
        weights.push_back(w);
    }
    Kit_tab<double> uk, vk;
    Kit_tab<std::uint8_t> um, vm;
    for (double t : {0.0, 0.3, 1.0, 2.5}) uk.push_back(t);
    // The end knots are repeated degree + 1 times, 3 in u and 4 in v, so the surface starts and
    // ends on its corner poles.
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
            // The result holds the point in d[0] to d[2], the u derivative in d[3] to d[5] and the
            // v derivative in d[6] to d[8]. The closing true says that the poles carry weights,
            // which is why dim is 4 and not 3.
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
            // With derivatives asked for, mc_EvalSurf has to return the kernel's own numbers to
            // within rounding of the last digits. The point-only call below gets a small tolerance
            // because it need not go through the same arithmetic.
            for (int c = 0; c < 9; ++c) EXPECT_DOUBLE_EQ(q[c], d[c]);
            ASSERT_EQ(mc_EvalSurf(&s, 0, u, v, q), 0);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(q[c], d[c], 1e-12);
        }
    }
    // Outside the domain: clamped to its edge.
    double out[3], edge[3];
    // u = 3.0 lies above the last u knot 2.5 and v = -2.0 below the first v knot -1.0, so both
    // directions are clamped in one call.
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
    // Each refused row changes one argument of the first row. The arrays hold only 8 knots and 12
    // numbers, so 2049 knots or degree 17 must be refused before any array is read to that length.
    // Three knots at degree 1 leave 3 - 1 - 1 = 1 pole, while a span needs two.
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
    // 18 zeros and 18 ones are the 17 + 18 + 1 = 36 knots that 18 poles of degree 17 need, and
    // they form a single span.
    for (int i = 0; i < 36; ++i) knots17[static_cast<size_t>(i)] = i < 18 ? 0.0 : 1.0;
    knots17[36] = knots17[37] = 0;
    knots17[38] = knots17[39] = 1;
    std::vector<double> poles17;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 18; ++i) {
            // Poles evenly spaced in x make x equal to u, whatever the degree. That is why the
            // check at u = 0.25 expects x = 0.25.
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
    // The kernel has just refused this degree, so equal values show that mc_EvalSurf handed the
    // surface on to the host.
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(ours[c], host[c]);
    EXPECT_NEAR(ours[0], 0.25, 1e-9);

    // A net smaller than its knots promise is not read by the kernels.
    s.nurbs.n_u_pts = 3;
    // 36 knots at degree 17 call for 18 poles, but the record now claims 3. Only the two statuses
    // are compared, since there need not be a value.
    EXPECT_EQ(mc_EvalSurf(&s, 0, 0.25, 0.5, ours), eval_surf(&s, 0, 0.25, 0.5, host, 0, 0));
}

}  // namespace

namespace {

// A NURBS surface record as the import stores it: dim 4, poles (w, w.x,
// w.y, w.z) u fastest, knots u then v; every array sized exactly, so that a
// read past one is seen. Poles (i, j, i j), weights 1 + (i + j) / 4.
struct ImportedRecord {
    // The pole counts are given apart from the knots so that a case can make them disagree. A
    // consistent direction has degree + poles + 1 knots.
    int u_degree, v_degree, n_u, n_v;
    std::vector<double> u_knots, v_knots;
};

struct Stored {
    // Copies the counts and knots into the record as they are, without checking them, so that a
    // damaged case reaches the evaluator unchanged.
    explicit Stored(const ImportedRecord& r)
    {
        knots = r.u_knots;
        knots.insert(knots.end(), r.v_knots.begin(), r.v_knots.end());
        for (int j = 0; j < r.n_v; ++j) {
            for (int i = 0; i < r.n_u; ++i) {
                // Pole (2, 1) has weight 1 + 3 / 4 = 1.75 and is stored as 1.75, 3.5, 1.75, 3.5.
                const double w = 1.0 + (i + j) / 4.0;
                pts.insert(pts.end(), {w, w * i, w * j, w * i * j});
            }
        }
        s.type = SURF_NURBS;
        s.u0 = r.u_knots.front();
        s.u1 = r.u_knots.back();
        s.v0 = r.v_knots.front();
        s.v1 = r.v_knots.back();
        s.nurbs.n_u_knots = static_cast<uint16_t>(r.u_knots.size());
        s.nurbs.n_v_knots = static_cast<uint16_t>(r.v_knots.size());
        s.nurbs.n_u_pts = static_cast<uint16_t>(r.n_u);
        s.nurbs.n_v_pts = static_cast<uint16_t>(r.n_v);
        s.nurbs.dim = 4;
        s.nurbs.u_degree = static_cast<uint8_t>(r.u_degree);
        s.nurbs.v_degree = static_cast<uint8_t>(r.v_degree);
        s.nurbs.rat_flags = 0;
        s.nurbs.one = 1;
        s.nurbs.knots = knots.data();
        s.nurbs.pts = pts.data();
    }
    // The record points into this object's own vectors; a copy would still point into those of the
    // original.
    Stored(const Stored&) = delete;
    Stored& operator=(const Stored&) = delete;

    std::vector<double> knots, pts;
    surf_type s{};
};

TEST_F(NurbsEval, DamagedRecordsFailWithinTheirArrays)
{
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    const std::vector<double> bilinear = {0, 0, 1, 1};
    std::vector<double> clamped17(18, 0.0);
    clamped17.resize(36, 1.0);
    struct Case {
        const char* name;
        ImportedRecord record;
        double u, v;
        bool evaluates;
    };
    // The sound u direction has 2 + 4 + 1 = 7 knots. The case named for its knot count has only 6,
    // whereas the cases with too few poles satisfy the sum, such as 3 + 1 + 1 = 5, and fail only
    // because a span needs degree + 1 poles. Values beyond the knots are clamped and evaluate, but
    // NaN and infinity do not. Too many repeats of a knot still evaluate, since they only add
    // empty spans.
    const std::vector<Case> cases = {
        {"sound", {2, 1, 4, 2, {0, 0, 0, 0.5, 1, 1, 1}, bilinear}, 0.3, 0.6, true},
        {"at the last knots", {2, 1, 4, 2, {0, 0, 0, 0.5, 1, 1, 1}, bilinear}, 1.0, 1.0, true},
        {"outside the knots", {2, 1, 4, 2, {0, 0, 0, 0.5, 1, 1, 1}, bilinear}, -3.0, 8.0, true},
        {"u NaN", {2, 1, 4, 2, {0, 0, 0, 0.5, 1, 1, 1}, bilinear}, nan, 0.5, false},
        {"v infinite", {2, 1, 4, 2, {0, 0, 0, 0.5, 1, 1, 1}, bilinear}, 0.5, -inf, false},
        // Fewer u poles than degree + 1 with as many knots as they promise:
        // refused by the kernel, then read before the knots by the host.
        {"one pole for degree 3", {3, 1, 1, 2, {0, 0, 0, 1, 1}, bilinear}, 0.5, 0.5, false},
        {"two poles for degree 2", {2, 1, 2, 2, {0, 0, 0.5, 1, 1}, bilinear}, 1.0, 0.5, false},
        {"v: one pole for degree 2", {1, 2, 2, 1, bilinear, {0, 0, 1, 1}}, 0.5, 0.0, false},
        {"knots not what degree + poles + 1 make",
         {2, 1, 4, 2, {0, 0, 0, 1, 1, 1}, bilinear},
         0.5,
         0.5,
         false},
        {"degenerate knots", {1, 1, 2, 2, {3, 3, 3, 3}, bilinear}, 3.0, 0.5, false},
        {"knots decreasing", {1, 1, 3, 2, {0, 0, 1, 0.4, 0.4}, bilinear}, 0.5, 0.5, false},
        {"knot NaN", {1, 1, 3, 2, {0, 0, nan, 1, 1}, bilinear}, 0.5, 0.5, false},
        {"end multiplicity above degree + 1",
         {1, 1, 4, 2, {0, 0, 0, 1, 1, 1}, bilinear},
         1.0,
         0.5,
         true},
        {"inner multiplicity above degree + 1",
         {1, 1, 5, 2, {0, 0, 0.5, 0.5, 0.5, 1, 1}, bilinear},
         0.7,
         0.5,
         true},
        // Above the kernel's limit, evaluated by the host.
        {"degree 17", {17, 1, 18, 2, clamped17, bilinear}, 0.5, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Stored stored(c.record);
        const surf_type& s = stored.s;
        for (int order : {0, 1}) {
            double ours[9], host[9];
            const int16_t status = mc_EvalSurf(&s, order, c.u, c.v, ours);
            // Kernel route and host must agree on whether a record evaluates at all, for the point
            // alone and with derivatives.
            EXPECT_EQ(status == 0, c.evaluates) << order;
            EXPECT_EQ(eval_surf(&s, order, c.u, c.v, host, 0, 0) == 0, c.evaluates) << order;
            // After a failure the output arrays may hold nothing, so values are compared only on
            // success.
            if (status != 0 || !c.evaluates) continue;
            for (int i = 0; i < (order == 0 ? 3 : 9); ++i) EXPECT_NEAR(ours[i], host[i], 1e-9) << i;
        }
    }
}

// The kernels' own refusals of what a record can bring.
TEST(NurbsEvalKernels, RefuseParametersAndKnotsThatCannotBeEvaluated)
{
    const std::vector<double> k = {0, 0, 1, 1, 0, 0, 1, 1};
    const std::vector<double> p = {0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 1, 0};
    // Only the u half, the first four knots, is spoiled here and in the next array; the v half
    // stays sound.
    const std::vector<double> decreasing = {0, 0, 1, 0.5, 0, 0, 1, 1};
    const std::vector<double> infinite = {0, 0, 1, HUGE_VAL, 0, 0, 1, 1};
    struct Case {
        const char* name;
        const std::vector<double>* knots;
        double u, v;
        int16_t status;
        bool u_usable;  // the u direction on its own
    };
    const double nan = std::nan("");
    for (const Case& c :
         std::vector<Case>{{"sound", &k, 0.5, 0.5, 0, true},
                           {"u NaN", &k, nan, 0.5, kCatNurbsBadParameter, false},
                           {"v infinite", &k, 0.5, HUGE_VAL, kCatNurbsBadParameter, true},
                           {"decreasing", &decreasing, 0.5, 0.5, kCatNurbsBadKnots, false},
                           {"infinite knot", &infinite, 0.5, 0.5, kCatNurbsBadKnots, false}}) {
        SCOPED_TRACE(c.name);
        double out[9];
        EXPECT_EQ(cat_NurbsSurfacePoint(out, c.u, c.v, 1, 1, 3, 4, 4, c.knots->data(),
                                        c.knots->data() + 4, p.data(), false),
                  c.status);
        EXPECT_EQ(cat_NurbsSurfacePointDerivs(out, c.u, c.v, 1, 1, 3, 4, 4, c.knots->data(),
                                              c.knots->data() + 4, p.data(), false),
                  c.status);
        // Degree 1 has two basis functions that are not zero on a span, so two entries each are
        // enough.
        double basis[2], derivs[2], t = c.u;
        int first = 0, span = 0;
        // These two return true on success, unlike the surface kernels, where 0 means success.
        // They see only the u direction, so the case with an infinite v passes here although the
        // surface calls refuse it.
        EXPECT_EQ(cat_BSplineFindSpan(4, basis, &t, &first, &span, c.knots->data(), 1), c.u_usable);
        // The parameter is passed by address, so it is set again to give the second call the same
        // start whatever the first left in it.
        t = c.u;
        EXPECT_EQ(cat_BSplineBasisDerivs(4, &t, &first, c.knots->data(), 1, basis, derivs),
                  c.u_usable);
    }
}

}  // namespace
