#include "platform/host/nurbs_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/host/host_eval.h"

namespace {

using rivu::host::EvalNurbsCurve;
using rivu::host::EvalNurbsSurface;
using rivu::host::kMaxDegree;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One direction of a net: its degree, pole count and knots. The arrays are
// sized exactly, so that a read past them is seen by the sanitizer.
struct Direction {
    int degree;
    int n_poles;
    std::vector<double> knots;
};

// Clamped and uniform over [0, 1].
Direction Clamped(int degree, int n_poles)
{
    Direction d{degree, n_poles, {}};
    const int inner = n_poles - degree - 1;
    for (int i = 0; i <= degree; ++i) d.knots.push_back(0.0);
    for (int i = 1; i <= inner; ++i) d.knots.push_back(static_cast<double>(i) / (inner + 1));
    for (int i = 0; i <= degree; ++i) d.knots.push_back(1.0);
    return d;
}

// The damaged directions a record can bring, and the sound ones at their
// edges. `point` is the expected x (the u pole index blended), when evaluated.
struct Case {
    const char* name;
    Direction u;
    double t;
    int order;
    bool evaluates;
    double x;
};

std::vector<Case> Cases()
{
    const double nan = kNaN;
    return {
        {"sound cubic inside", Clamped(3, 5), 0.5, 1, true, 2.0},
        {"parameter at the first knot", Clamped(3, 5), 0.0, 1, true, 0.0},
        {"parameter at the last knot", Clamped(3, 5), 1.0, 1, true, 4.0},
        {"parameter below the knots", Clamped(3, 5), -7.0, 0, true, 0.0},
        {"parameter above the knots", Clamped(3, 5), 1e300, 0, true, 4.0},
        {"parameter NaN", Clamped(3, 5), nan, 0, false, 0},
        {"parameter infinite", Clamped(3, 5), kInf, 0, false, 0},
        {"parameter minus infinite", Clamped(3, 5), -kInf, 1, false, 0},
        // Fewer poles than degree + 1, the knot count matching them: the
        // span search used to fall below the domain and read before the knots.
        {"one pole for degree 3", {3, 1, {0, 0, 0, 1, 1}}, 0.5, 0, false, 0},
        {"two poles for degree 2", {2, 2, {0, 0, 0.5, 1, 1}}, 1.0, 1, false, 0},
        {"three poles for degree 3", {3, 3, {0, 0, 0, 0.5, 1, 1, 1}}, 0.2, 0, false, 0},
        {"knots one short", {2, 4, {0, 0, 0, 0.5, 1, 1}}, 0.5, 0, false, 0},
        {"knots one too many", {2, 4, {0, 0, 0, 0.3, 0.6, 1, 1, 1}}, 0.5, 0, false, 0},
        {"knots all equal", {1, 3, {2, 2, 2, 2, 2}}, 2.0, 0, false, 0},
        {"domain of no length", {1, 3, {0, 1, 1, 1, 2}}, 1.0, 0, false, 0},
        {"knots decreasing", {1, 3, {0, 0, 1, 0.5, 0.5}}, 0.7, 0, false, 0},
        {"knot NaN", {1, 3, {0, 0, nan, 1, 1}}, 0.5, 0, false, 0},
        {"knot infinite", {1, 3, {0, 0, 0.5, 1, kInf}}, 0.5, 0, false, 0},
        // End multiplicity above degree + 1: the outer poles weigh nothing,
        // the domain is still [0, 1].
        {"end multiplicity above degree + 1 at the last knot",
         {1, 4, {0, 0, 0, 1, 1, 1}},
         1.0,
         1,
         true,
         2.0},
        {"end multiplicity above degree + 1 at the first knot",
         {1, 4, {0, 0, 0, 1, 1, 1}},
         0.0,
         0,
         true,
         1.0},
        // Interior multiplicity above degree + 1: a span of no length inside.
        {"inner multiplicity above degree + 1",
         {1, 5, {0, 0, 0.5, 0.5, 0.5, 1, 1}},
         0.5,
         1,
         true,
         3.0},
        {"degree 0", {0, 2, {0, 0.5, 1}}, 0.2, 0, false, 0},
        {"degree above the limit", Clamped(kMaxDegree + 1, kMaxDegree + 2), 0.5, 0, false, 0},
        {"degree at the limit", Clamped(kMaxDegree, kMaxDegree + 1), 1.0, 1, true, kMaxDegree},
        {"derivative order 2", Clamped(3, 5), 0.5, 2, false, 0},
        {"derivative order -1", Clamped(3, 5), 0.5, -1, false, 0},
    };
}

// The damaged direction as u of a surface whose v is a sound bilinear
// direction; poles (i, j, i j), each as (w, w.x, w.y, w.z) with w = 2.
TEST(NurbsMath, SurfaceEvaluationStaysWithinTheRecord)
{
    const Direction v = Clamped(1, 2);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<double> knots = c.u.knots;
        knots.insert(knots.end(), v.knots.begin(), v.knots.end());
        std::vector<double> poles;
        for (int j = 0; j < v.n_poles; ++j) {
            for (int i = 0; i < c.u.n_poles; ++i)
                poles.insert(poles.end(), {2.0, 2.0 * i, 2.0 * j, 2.0 * i * j});
        }
        const int n_u_knots = static_cast<int>(c.u.knots.size());
        double out[9];
        ASSERT_EQ(EvalNurbsSurface(c.u.degree, v.degree, n_u_knots, 4, knots.data(), c.u.n_poles,
                                   v.n_poles, 4, poles.data(), c.t, 0.25, c.order, out),
                  c.evaluates);
        if (c.evaluates) {
            EXPECT_NEAR(out[0], c.x, 1e-9);
            EXPECT_NEAR(out[1], 0.25, 1e-12);
        }
        // The same direction as v, the sound one as u.
        std::vector<double> swapped = v.knots;
        swapped.insert(swapped.end(), c.u.knots.begin(), c.u.knots.end());
        std::vector<double> transposed;
        for (int j = 0; j < c.u.n_poles; ++j) {
            for (int i = 0; i < v.n_poles; ++i)
                transposed.insert(transposed.end(), {2.0, 2.0 * j, 2.0 * i, 2.0 * i * j});
        }
        ASSERT_EQ(EvalNurbsSurface(v.degree, c.u.degree, 4, n_u_knots, swapped.data(), v.n_poles,
                                   c.u.n_poles, 4, transposed.data(), 0.25, c.t, c.order, out),
                  c.evaluates);
        if (c.evaluates) {
            EXPECT_NEAR(out[0], c.x, 1e-9);
        }
    }
}

TEST(NurbsMath, CurveEvaluationStaysWithinTheRecord)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Knots, then the poles (i, 1, 0), as the host's NURBS curve holds them.
        std::vector<double> knots = c.u.knots;
        std::vector<double> poles;
        for (int i = 0; i < c.u.n_poles; ++i) poles.insert(poles.end(), {double(i), 1.0, 0.0});
        double out[6];
        ASSERT_EQ(EvalNurbsCurve(c.u.degree, static_cast<int>(knots.size()), knots.data(),
                                 c.u.n_poles, 3, poles.data(), c.t, c.order, out),
                  c.evaluates);
        if (c.evaluates) {
            EXPECT_NEAR(out[0], c.x, 1e-9);
            EXPECT_NEAR(out[1], 1.0, 1e-12);
        }
    }
}

// The span search on its own: t clamped into the domain, the last knot
// closing the last span of non-zero length, no span where there is none.
TEST(NurbsMath, SpanSearch)
{
    struct Span {
        const char* name;
        int degree;
        std::vector<double> knots;
        double t;
        int span;
        double clamped;
    };
    const std::vector<Span> spans = {
        {"inside", 2, {0, 0, 0, 0.5, 1, 1, 1}, 0.7, 3, 0.7},
        {"on an inner knot", 2, {0, 0, 0, 0.5, 1, 1, 1}, 0.5, 3, 0.5},
        {"last knot", 2, {0, 0, 0, 0.5, 1, 1, 1}, 1.0, 3, 1.0},
        {"above", 2, {0, 0, 0, 0.5, 1, 1, 1}, 9.0, 3, 1.0},
        {"below", 2, {0, 0, 0, 0.5, 1, 1, 1}, -9.0, 2, 0.0},
        {"last knot after an end multiplicity above degree + 1",
         1,
         {0, 0, 0, 1, 1, 1},
         1.0,
         2,
         1.0},
        {"fewer poles than degree + 1", 3, {0, 0, 0, 1, 1}, 0.5, -1, 0.5},
        {"no domain", 1, {1, 1, 1, 1}, 1.0, -1, 1.0},
        {"NaN", 1, {0, 0, 1, 1}, kNaN, -1, 0},
    };
    for (const Span& s : spans) {
        SCOPED_TRACE(s.name);
        double t = s.t;
        EXPECT_EQ(
            rivu::host::FindSpan(static_cast<int>(s.knots.size()), s.degree, s.knots.data(), &t),
            s.span);
        if (s.span >= 0) {
            EXPECT_EQ(t, s.clamped);
            double ders[2][kMaxDegree + 1];
            EXPECT_TRUE(rivu::host::BasisDerivs(static_cast<int>(s.knots.size()), s.span, t,
                                                s.degree, s.knots.data(), ders));
        }
    }
    // The basis refuses a span whose knots the array does not hold.
    const std::vector<double> knots = {0, 0, 0, 1, 1};
    double ders[2][kMaxDegree + 1];
    for (int span : {-1, 0, 1, 3, 4}) {
        EXPECT_FALSE(rivu::host::BasisDerivs(5, span, 0.5, 2, knots.data(), ders)) << span;
    }
}

// Through the host's entry, as the plug-in reaches it: a record with fewer
// u poles than its degree + 1 fails, at every parameter.
TEST(NurbsMath, HostRefusesANetSmallerThanItsDegree)
{
    std::vector<double> knots = {0, 0, 0, 1, 1, 0, 0, 1, 1};
    std::vector<double> pts = {1, 0, 0, 0, 1, 0, 1, 0};
    surf_type s{};
    s.type = SURF_NURBS;
    s.u1 = s.v1 = 1;
    s.nurbs.n_u_knots = 5;
    s.nurbs.n_v_knots = 4;
    s.nurbs.n_u_pts = 1;
    s.nurbs.n_v_pts = 2;
    s.nurbs.dim = 4;
    s.nurbs.u_degree = 3;
    s.nurbs.v_degree = 1;
    s.nurbs.knots = knots.data();
    s.nurbs.pts = pts.data();
    for (double u : {0.0, 0.5, 1.0}) {
        double out[9];
        EXPECT_NE(eval_surf(&s, 0, u, 0.5, out, 0, 0), 0) << u;
        EXPECT_NE(eval_surf(&s, 1, u, 0.5, out, 0, 0), 0) << u;
    }
}

}  // namespace
