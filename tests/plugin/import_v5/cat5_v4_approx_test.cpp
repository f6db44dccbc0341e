#include "plugin/import_v5/cat5_v4_approx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/host/host_eval.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A NURBS surface record over arrays the test keeps.
struct NurbsSurface {
    std::vector<double> knots;
    std::vector<double> pts;
    ent rec{};

    NurbsSurface(int du, int dv, std::vector<double> ku, std::vector<double> kv, int nu, int nv,
                 int dim, std::vector<double> poles)
    {
        zero_ent(rec);
        knots = ku;
        knots.insert(knots.end(), kv.begin(), kv.end());
        pts = std::move(poles);
        rec.kind = ENT_SURFACE;
        surf_type& s = rec.surf;
        s.type = SURF_NURBS;
        s.u0 = ku[du];
        s.u1 = ku[ku.size() - du - 1];
        s.v0 = kv[dv];
        s.v1 = kv[kv.size() - dv - 1];
        s.nurbs.n_u_knots = static_cast<uint16_t>(ku.size());
        s.nurbs.n_v_knots = static_cast<uint16_t>(kv.size());
        s.nurbs.n_u_pts = static_cast<uint16_t>(nu);
        s.nurbs.n_v_pts = static_cast<uint16_t>(nv);
        s.nurbs.dim = static_cast<uint8_t>(dim);
        s.nurbs.u_degree = static_cast<uint8_t>(du);
        s.nurbs.v_degree = static_cast<uint8_t>(dv);
        s.nurbs.rat_flags = dim == 3 ? 1 : 0;
        s.nurbs.knots = knots.data();
        s.nurbs.pts = pts.data();
        s.nurbs.one = 1;
    }
};

// A bilinear patch through four corners, over [0, 1]^2.
NurbsSurface Bilinear(const double c00[3], const double c10[3], const double c01[3],
                      const double c11[3])
{
    std::vector<double> p;
    for (const double* c : {c00, c10, c01, c11}) p.insert(p.end(), c, c + 3);
    return NurbsSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, 3, p);
}

// A quarter cylinder of radius r about z: u the exact rational quadratic
// arc from (r, 0) to (0, r), v the height 0 to h.
NurbsSurface QuarterCylinder(double r, double h)
{
    const double w = std::sqrt(0.5);
    const double arc[3][3] = {{r, 0, 1}, {r, r, w}, {0, r, 1}};  // x, y, weight
    std::vector<double> p;
    for (double z : {0.0, h})
        for (const auto& a : arc) p.insert(p.end(), {a[2], a[2] * a[0], a[2] * a[1], a[2] * z});
    return NurbsSurface(2, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, 3, 2, 4, p);
}

// Point of a patch surface record at host parameters.
std::vector<double> PatchPoint(const ent& e, double u, double v)
{
    std::vector<double> out(3);
    EXPECT_EQ(eval_surf(&e.surf, 0, u, v, out.data(), 0, 0), 0);
    return out;
}

const double* Coef(const ent& e, int i, int j, int a, int b)
{
    const auto& p = e.surf.patch;
    return p.coef + ((static_cast<size_t>(j) * p.n_u + i) * p.u_order * p.v_order +
                     static_cast<size_t>(b) * p.u_order + a) *
                        3;
}

void ExpectVec(const double* got, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(got[0], x, tol);
    EXPECT_NEAR(got[1], y, tol);
    EXPECT_NEAR(got[2], z, tol);
}

TEST(Cat4Approx, LeastSquaresMatrixOfOrderTwo)
{
    // Three samples at 0, 1/2, 1 fitted by a line.
    std::vector<double> p;
    ASSERT_TRUE(cat4_LeastSquaresMatrix(2, 3, &p));
    const double want[6] = {5.0 / 6, 1.0 / 3, -1.0 / 6, -1, 0, 1};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(p[i], want[i], 1e-12) << i;
    // Order 7 from 10 samples reproduces t^6 exactly.
    ASSERT_TRUE(cat4_LeastSquaresMatrix(7, 10, &p));
    for (int j = 0; j < 7; ++j) {
        double c = 0;
        for (int i = 0; i < 10; ++i) c += p[j * 10 + i] * std::pow(i / 9.0, 6);
        EXPECT_NEAR(c, j == 6 ? 1.0 : 0.0, 1e-7) << j;
    }
    EXPECT_FALSE(cat4_LeastSquaresMatrix(3, 2, &p));
}

TEST(Cat4Approx, GridFitKeepsTheOrderOfPowers)
{
    // f(u, v) = (u + 2 u v^2, v - 3 u^2 v, 4 u^2 v^2) sampled on 4 x 5 points,
    // fitted with 3 x 3 coefficients: exact, u power fastest.
    const int cu = 4, cv = 5;
    std::vector<double> grid;
    for (int b = 0; b < cv; ++b)
        for (int a = 0; a < cu; ++a) {
            const double u = a / 3.0, v = b / 4.0;
            grid.insert(grid.end(), {u + 2 * u * v * v, v - 3 * u * u * v, 4 * u * u * v * v});
        }
    std::vector<double> c(27);
    ASSERT_TRUE(cat4_InterpolateGrid(cu, cv, grid.data(), 3, 3, c.data()));
    auto at = [&](int a, int b) { return c.data() + (b * 3 + a) * 3; };
    ExpectVec(at(1, 0), 1, 0, 0);
    ExpectVec(at(1, 2), 2, 0, 0);
    ExpectVec(at(0, 1), 0, 1, 0);
    ExpectVec(at(2, 1), 0, -3, 0);
    ExpectVec(at(2, 2), 0, 0, 4);
    ExpectVec(at(0, 0), 0, 0, 0);
    ExpectVec(at(2, 0), 0, 0, 0);
}

TEST(Cat4Approx, DegreeChoiceFollowsTheTable)
{
    struct Case {
        double r, degrees, t;
        int degree, subdivisions;
    } cases[] = {
        // 90 degrees at 4 digits: degree 4 gives 2.6, 5 3.67, 6 4.84.
        {10, 90, 0.001, 6, 0},
        {10, 90, 0.01, 5, 0},
        // 180 degrees at 6 digits: none up to 6 (2.94); halves give 4.84;
        // thirds (60 degrees) give 5.08 - 1.41/3 = 4.61 for 5 and
        // 6.9 - 2.06/3 = 6.21 for 6.
        {10, 180, 1e-5, 6, 2},
        // 7.5 degrees lies halfway between 5 (1.36) and 10 (1.06): 1.21.
        {10, 7.5, 10 / std::pow(10, 1.0), 1, 0},
        {10, 7.5, 10 / std::pow(10, 1.3), 2, 0},
        // Below 1 degree the 1 degree column holds.
        {10, 0.5, 10 / std::pow(10, 2.0), 1, 0},
        {10, 0.5, 10 / std::pow(10, 2.1), 2, 0},
        // A radius within the tolerance: a line does.
        {0.001, 120, 0.01, 1, 0},
        // Digits are capped at 15: degree 6 at 1 degree (16.9).
        {1e30, 1, 1e-30, 6, 0},
    };
    for (const auto& c : cases) {
        const Cat4DegreeChoice got = cat4_ChooseDegree(c.r, c.degrees * kPi / 180, 6, c.t);
        EXPECT_EQ(got.degree, c.degree) << c.degrees << " " << c.t;
        EXPECT_EQ(got.subdivisions, c.subdivisions) << c.degrees << " " << c.t;
    }
    // No number for a tolerance or a radius: bounded, and still a degree.
    const Cat4DegreeChoice nan = cat4_ChooseDegree(std::nan(""), std::nan(""), 6, 0.0);
    EXPECT_GE(nan.degree, 1);
    EXPECT_LE(nan.degree, 6);
}

TEST(Cat4Approx, PlaneStaysBilinear)
{
    const double c00[3] = {1, 2, 3}, c10[3] = {11, 2, 3}, c01[3] = {1, 7, 3}, c11[3] = {11, 7, 3};
    NurbsSurface plane = Bilinear(c00, c10, c01, c11);
    CCat4SurfApprox approx(plane.rec, 0.001);
    const ent* r = approx.ApproxSurface();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->surf.type, SURF_PATCHES);
    EXPECT_EQ(r->surf.patch.n_u, 1);
    EXPECT_EQ(r->surf.patch.n_v, 1);
    EXPECT_EQ(r->surf.patch.u_order, 2);
    EXPECT_EQ(r->surf.patch.v_order, 2);
    EXPECT_EQ(r->surf.patch.dim, 3);
    EXPECT_EQ(r->surf.patch.one, 1);
    ExpectVec(Coef(*r, 0, 0, 0, 0), 1, 2, 3);
    ExpectVec(Coef(*r, 0, 0, 1, 0), 10, 0, 0);
    ExpectVec(Coef(*r, 0, 0, 0, 1), 0, 5, 0);
    ExpectVec(Coef(*r, 0, 0, 1, 1), 0, 0, 0);
}

TEST(Cat4Approx, TwistedBilinearPatchKeepsItsTwist)
{
    const double c00[3] = {0, 0, 0}, c10[3] = {10, 0, 0}, c01[3] = {0, 5, 0}, c11[3] = {10, 5, 3};
    NurbsSurface twisted = Bilinear(c00, c10, c01, c11);
    twisted.rec.surf.flags = SURF_FLAG_REVERSED | SURF_FLAG_STANDARD;
    CCat4SurfApprox approx(twisted.rec, 0.001);
    const ent* r = approx.ApproxSurface();
    ASSERT_NE(r, nullptr);
    // A hyperbolic paraboloid: every iso line straight, degrees 1.
    EXPECT_EQ(r->surf.patch.u_order, 2);
    EXPECT_EQ(r->surf.patch.v_order, 2);
    ExpectVec(Coef(*r, 0, 0, 1, 1), 0, 0, 3);
    // Only the reversed flag comes over.
    EXPECT_EQ(r->surf.flags, SURF_FLAG_REVERSED);
}

TEST(Cat4Approx, QuarterCylinderGetsDegreeSix)
{
    // r = 10 at 0.01: the quarter arc asks for 4 digits, which degree 6
    // alone reaches at 90 degrees; the straight direction keeps degree 1.
    NurbsSurface cyl = QuarterCylinder(10, 20);
    CCat4SurfApprox approx(cyl.rec, 0.01);
    const ent* r = approx.ApproxSurface();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(approx.DegreeU(), 6);
    EXPECT_EQ(approx.DegreeV(), 1);
    EXPECT_EQ(r->surf.patch.n_u, 1);
    EXPECT_EQ(r->surf.patch.n_v, 1);
    EXPECT_EQ(r->surf.patch.u_order, 7);
    EXPECT_EQ(r->surf.patch.v_order, 2);
    // The fit stays within the tolerance of the cylinder.
    for (int a = 0; a <= 20; ++a)
        for (double v : {0.0, 0.5, 1.0}) {
            const auto p = PatchPoint(*r, a / 20.0, v);
            EXPECT_NEAR(std::hypot(p[0], p[1]), 10.0, 0.01) << a;
            EXPECT_NEAR(p[2], 20 * v, 1e-9);
        }
    // Corners land on the arc's ends.
    const auto p0 = PatchPoint(*r, 0, 0);
    const auto p1 = PatchPoint(*r, 1, 0);
    EXPECT_NEAR(p0[0], 10, 0.01);
    EXPECT_NEAR(p1[1], 10, 0.01);
}

TEST(Cat4Approx, PatchesCutAtDistinctKnotsWithinTheDomain)
{
    struct Case {
        std::vector<double> knots;
        double u0, u1;
        std::vector<double> want;
    } cases[] = {
        // Degree 1 over 0, 1, 2, 3 (the inner knots once each).
        {{0, 0, 1, 2, 3, 3}, 0, 3, {0, 1, 2, 3}},
        // A repeated inner knot cuts once.
        {{0, 0, 1, 1, 3, 3}, 0, 3, {0, 1, 3}},
        // A domain that starts inside the second span: the first patch
        // begins at the domain start, not at the knot.
        {{0, 0, 1, 2, 3, 3}, 1.5, 3, {1.5, 2, 3}},
        // Ends inside the spans at both sides.
        {{0, 0, 1, 2, 3, 3}, 0.25, 2.5, {0.25, 1, 2, 2.5}},
        // A domain start on a knot is not repeated.
        {{0, 0, 1, 2, 3, 3}, 1, 3, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.knots.size()) - 2;
        std::vector<double> poles;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < n; ++i) poles.insert(poles.end(), {double(i), double(j), 0});
        NurbsSurface s(1, 1, c.knots, {0, 0, 1, 1}, n, 2, 3, poles);
        s.rec.surf.u0 = c.u0;
        s.rec.surf.u1 = c.u1;
        Cat4KnotLists lists;
        ASSERT_TRUE(cat4_AnalyseSurfaceKnots(s.rec.surf, &lists));
        EXPECT_EQ(lists.u, c.want);
        EXPECT_EQ(lists.v, (std::vector<double>{0, 1}));
    }
}

TEST(Cat4Approx, CurvedSpansAreSubdividedEvenly)
{
    Cat4KnotLists lists{{0, 1, 4}, {0, 2}};
    Cat4PatchDensity density;
    density.u = {2, 0};
    density.v = {1};
    cat4_SubdivideSpans(&lists, density);
    EXPECT_EQ(lists.u, (std::vector<double>{0, 1.0 / 3, 2.0 / 3, 1, 4}));
    EXPECT_EQ(lists.v, (std::vector<double>{0, 1, 2}));
}

TEST(Cat4Approx, TrimmedSurfaceBeforeApproximationIsRefused)
{
    const double c00[3] = {0, 0, 0}, c10[3] = {1, 0, 0}, c01[3] = {0, 1, 0}, c11[3] = {1, 1, 0};
    NurbsSurface plane = Bilinear(c00, c10, c01, c11);
    CCat4SurfApprox approx(0.001);
    EXPECT_EQ(approx.BuildTrimmedSurface(plane.rec), nullptr);
    approx.SetSurface(plane.rec);
    EXPECT_EQ(approx.BuildTrimmedSurface(plane.rec), nullptr);
    EXPECT_NE(approx.ApproxSurface(), nullptr);
    EXPECT_NE(approx.BuildTrimmedSurface(plane.rec), nullptr);
}

// A trim buffer of boundaries (no repeats written by the test).
std::vector<uint8_t> TrimBuffer(const std::vector<std::vector<std::pair<double, double>>>& loops,
                                int* n_pts)
{
    size_t points = 0;
    for (const auto& l : loops) points += l.size();
    std::vector<uint8_t> buf(points * 16 + loops.size() * 4);
    size_t at = 0, first = 0;
    for (size_t b = 0; b < loops.size(); ++b) {
        const uint16_t entry[2] = {static_cast<uint16_t>(first),
                                   static_cast<uint16_t>(loops[b].size() - 1)};
        std::memcpy(buf.data() + points * 16 + b * 4, entry, 4);
        for (const auto& [u, v] : loops[b]) {
            std::memcpy(buf.data() + at, &u, 8);
            std::memcpy(buf.data() + at + 8, &v, 8);
            at += 16;
        }
        first += loops[b].size();
    }
    *n_pts = static_cast<int>(points);
    return buf;
}

ent Trimmed(std::vector<uint8_t>& buf, int n_pts, int n_bnd)
{
    ent t{};
    zero_ent(t);
    t.kind = ENT_SURFACE;
    t.surf.type = SURF_TRIMMED;
    t.surf.flags = SURF_FLAG_STANDARD | SURF_FLAG_REVERSED;
    t.surf.u0 = 0;
    t.surf.u1 = 4;
    t.surf.v0 = 0;
    t.surf.v1 = 10;
    t.surf.trim.one = 1;
    t.surf.trim.n_pts = static_cast<uint16_t>(n_pts);
    t.surf.trim.trim = buf.data();
    t.surf.trim.n_bnd = static_cast<uint16_t>(n_bnd);
    return t;
}

std::pair<double, double> TrimPoint(const ent& t, int i)
{
    double u, v;
    std::memcpy(&u, t.surf.trim.trim + i * 16, 8);
    std::memcpy(&v, t.surf.trim.trim + i * 16 + 8, 8);
    return {u, v};
}

TEST(Cat4Approx, TrimBoundariesMapIntoPatchParameters)
{
    // A flat degree 1 surface, u knots 0, 2, 4 (two patches), v 0 to 10.
    std::vector<double> poles;
    for (double y : {0.0, 10.0})
        for (double x : {0.0, 2.0, 4.0}) poles.insert(poles.end(), {x, y, 0});
    NurbsSurface base(1, 1, {0, 0, 2, 4, 4}, {0, 0, 10, 10}, 3, 2, 3, poles);
    CCat4SurfApprox approx(base.rec, 0.001);
    const ent* patches = approx.ApproxSurface();
    ASSERT_NE(patches, nullptr);
    EXPECT_EQ(patches->surf.patch.n_u, 2);
    EXPECT_EQ(patches->surf.patch.n_v, 1);

    // An outer square and a hole.
    int n_pts = 0;
    auto buf = TrimBuffer({{{1, 2.5}, {3, 2.5}, {3, 7.5}, {1, 7.5}}, {{2, 4}, {2.5, 4}, {2.5, 6}}},
                          &n_pts);
    const ent t = Trimmed(buf, n_pts, 2);
    const ent* r = approx.BuildTrimmedSurface(t);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->surf.type, SURF_TRIMMED);
    EXPECT_EQ(r->surf.flags, t.surf.flags);
    EXPECT_EQ(r->surf.trim.base, nullptr);
    EXPECT_EQ(r->surf.trim.one, 1);
    ASSERT_EQ(r->surf.trim.n_bnd, 2);
    // Each boundary with its first point repeated: 5 + 4.
    ASSERT_EQ(r->surf.trim.n_pts, 9);
    const std::pair<double, double> want[9] = {{0.5, 0.25}, {1.5, 0.25}, {1.5, 0.75},
                                               {0.5, 0.75}, {0.5, 0.25}, {1.0, 0.4},
                                               {1.25, 0.4}, {1.25, 0.6}, {1.0, 0.4}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(TrimPoint(*r, i).first, want[i].first, 1e-12) << i;
        EXPECT_NEAR(TrimPoint(*r, i).second, want[i].second, 1e-12) << i;
    }
    uint16_t entries[4];
    std::memcpy(entries, r->surf.trim.trim + 9 * 16, 8);
    EXPECT_EQ(entries[0], 0);
    EXPECT_EQ(entries[1], 3);
    EXPECT_EQ(entries[2], 5);
    EXPECT_EQ(entries[3], 2);
    // The box of the mapped points is the domain of both records.
    EXPECT_DOUBLE_EQ(r->surf.u0, 0.5);
    EXPECT_DOUBLE_EQ(r->surf.u1, 1.5);
    EXPECT_DOUBLE_EQ(r->surf.v0, 0.25);
    EXPECT_DOUBLE_EQ(r->surf.v1, 0.75);
    EXPECT_DOUBLE_EQ(patches->surf.u0, 0.5);
    EXPECT_DOUBLE_EQ(patches->surf.v1, 0.75);
    // The mapped points sit where the originals did.
    double p[3];
    ASSERT_EQ(eval_surf(&patches->surf, 0, 1.5, 0.75, p, 0, 0), 0);
    ExpectVec(p, 3, 7.5, 0);
}

TEST(Cat4Approx, UntrimmedSurfaceGivesItsDomainAsBoundary)
{
    std::vector<double> poles;
    for (double y : {0.0, 10.0})
        for (double x : {0.0, 2.0, 4.0}) poles.insert(poles.end(), {x, y, 0});
    NurbsSurface base(1, 1, {0, 0, 2, 4, 4}, {0, 0, 10, 10}, 3, 2, 3, poles);
    CCat4SurfApprox approx(base.rec, 0.001);
    ASSERT_NE(approx.ApproxSurface(), nullptr);
    const ent* r = approx.BuildTrimmedSurface(base.rec);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->surf.trim.n_bnd, 1);
    ASSERT_EQ(r->surf.trim.n_pts, 9);
    const std::pair<double, double> want[8] = {{0, 0}, {0, 0.5}, {0, 1}, {1, 1},
                                               {2, 1}, {2, 0.5}, {2, 0}, {1, 0}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(TrimPoint(*r, i).first, want[i].first, 1e-12) << i;
        EXPECT_NEAR(TrimPoint(*r, i).second, want[i].second, 1e-12) << i;
    }
}

TEST(Cat4Approx, DamagedSourcesAreRefused)
{
    std::vector<double> poles;
    for (double y : {0.0, 10.0})
        for (double x : {0.0, 2.0, 4.0}) poles.insert(poles.end(), {x, y, 0});
    {
        // Knots that go back.
        NurbsSurface s(1, 1, {0, 0, 3, 2, 2}, {0, 0, 10, 10}, 3, 2, 3, poles);
        EXPECT_EQ(CCat4SurfApprox(s.rec, 0.001).ApproxSurface(), nullptr);
    }
    {
        // Knot counts that do not match the poles.
        NurbsSurface s(1, 1, {0, 0, 2, 4, 4}, {0, 0, 10, 10}, 3, 2, 3, poles);
        s.rec.surf.nurbs.n_u_pts = 4;
        EXPECT_EQ(CCat4SurfApprox(s.rec, 0.001).ApproxSurface(), nullptr);
    }
    {
        // A boundary entry beyond the points.
        NurbsSurface s(1, 1, {0, 0, 2, 4, 4}, {0, 0, 10, 10}, 3, 2, 3, poles);
        CCat4SurfApprox approx(s.rec, 0.001);
        ASSERT_NE(approx.ApproxSurface(), nullptr);
        int n_pts = 0;
        auto buf = TrimBuffer({{{1, 2}, {3, 2}, {3, 7}}}, &n_pts);
        const uint16_t bad[2] = {2, 5};
        std::memcpy(buf.data() + n_pts * 16, bad, 4);
        EXPECT_EQ(approx.BuildTrimmedSurface(Trimmed(buf, n_pts, 1)), nullptr);
    }
}

// A NURBS curve record over arrays the test keeps.
struct NurbsCurve {
    std::vector<double> data;
    ent rec{};

    NurbsCurve(int degree, std::vector<double> knots, int dim, std::vector<double> poles)
    {
        zero_ent(rec);
        const int n_knots = static_cast<int>(knots.size());
        data = std::move(knots);
        data.insert(data.end(), poles.begin(), poles.end());
        rec.kind = ENT_NURBS;
        rec.nb.degree = static_cast<uint8_t>(degree);
        rec.nb.dim = static_cast<uint8_t>(dim);
        rec.nb.n_knots = static_cast<int16_t>(n_knots);
        rec.nb.n_poles = static_cast<int16_t>(poles.size() / dim);
        rec.nb.one = 1;
        rec.nb.data = data.data();
    }
};

TEST(Cat4Approx, CubicBezierIsReproducedExactly)
{
    // P0 (0,0), P1 (1,2), P2 (3,2), P3 (4,0): power coefficients P0,
    // 3 (P1 - P0) = (3, 6), 3 (P0 - 2 P1 + P2) = (3, -6), -P0 + 3 P1 - 3 P2 + P3
    // = (-2, 0). The thirds turn by g = 1.612 (145 degrees) on a chord of 4:
    // radius 2.10, so at 0.01 it asks for 2.32 digits, at 0.001 (tolerance
    // 0.01) 3.32: degree 5 (3.22 digits there) and degree 6 (3.68).
    struct Case {
        double tolerance;
        int order;
    } cases[] = {{0.1, 6}, {0.01, 7}};
    for (const auto& c : cases) {
        NurbsCurve bezier(3, {0, 0, 0, 0, 1, 1, 1, 1}, 3, {0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0});
        CCat4CurveApprox approx(bezier.rec, c.tolerance);
        const ent* r = approx.Approximate();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, ENT_SPLINE);
        EXPECT_EQ(r->sp.n_segs, 1);
        EXPECT_EQ(r->sp.dim, 3);
        EXPECT_DOUBLE_EQ(r->sp.t0, 0.0);
        EXPECT_DOUBLE_EQ(r->sp.t1, 1.0);
        ASSERT_EQ(r->sp.order, c.order) << c.tolerance;
        const double want[4][3] = {{0, 0, 0}, {3, 6, 0}, {3, -6, 0}, {-2, 0, 0}};
        for (int k = 0; k < r->sp.order; ++k) {
            if (k < 4)
                ExpectVec(r->sp.coef + k * 3, want[k][0], want[k][1], want[k][2], 1e-9);
            else
                ExpectVec(r->sp.coef + k * 3, 0, 0, 0, 1e-9);
        }
    }
}

TEST(Cat4Approx, CurveSegmentsAtDistinctKnots)
{
    // Degree 3 over 0, 0, 0, 0, 1, 2, 2, 2, 2 with its poles at the knot
    // averages 0, 1/3, 1, 5/3, 2 along a line: C(t) = t (1, 2, 3), straight
    // segments, cut at 1 only.
    const double g[5] = {0, 1.0 / 3, 1, 5.0 / 3, 2};
    std::vector<double> poles;
    for (double x : g) poles.insert(poles.end(), {x, 2 * x, 3 * x});
    NurbsCurve line(3, {0, 0, 0, 0, 1, 2, 2, 2, 2}, 3, poles);
    CCat4CurveApprox approx(line.rec, 0.001);
    const ent* r = approx.Approximate();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(approx.Boundaries(), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(r->sp.n_segs, 2);
    EXPECT_EQ(r->sp.order, 2);
    for (int s = 0; s < 2; ++s) {
        ExpectVec(r->sp.coef + s * 6, s, 2.0 * s, 3.0 * s);
        ExpectVec(r->sp.coef + s * 6 + 3, 1, 2, 3);
    }
}

TEST(Cat4Approx, CircleStaysWithinTheTolerance)
{
    // A full circle of radius 10 as four rational quadratic quarters.
    const double w = std::sqrt(0.5);
    const double xy[9][3] = {{10, 0, 1},    {10, 10, w}, {0, 10, 1},   {-10, 10, w}, {-10, 0, 1},
                             {-10, -10, w}, {0, -10, 1}, {10, -10, w}, {10, 0, 1}};
    std::vector<double> poles;
    for (const auto& p : xy) poles.insert(poles.end(), {p[2], p[2] * p[0], p[2] * p[1], 5 * p[2]});
    NurbsCurve circle(2, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}, 4, poles);
    for (double tol : {0.01, 0.001, 1e-5}) {
        CCat4CurveApprox approx(circle.rec, tol);
        const ent* r = approx.Approximate();
        ASSERT_NE(r, nullptr);
        EXPECT_GE(r->sp.n_segs, 4);
        EXPECT_LE(r->sp.order, 7);
        for (int k = 0; k <= 50 * r->sp.n_segs; ++k) {
            double p[3];
            ASSERT_EQ(eval_curve(r, k / 50.0, 0, p), 0);
            EXPECT_NEAR(std::hypot(p[0], p[1]), 10.0, tol) << tol << " " << k;
            EXPECT_NEAR(p[2], 5.0, 1e-9);
        }
    }
}

TEST(Cat4Approx, DamagedCurvesAreRefused)
{
    // Too few knots; decreasing knots; no data.
    NurbsCurve short_knots(3, {0, 0, 1, 1}, 3, {0, 0, 0, 1, 0, 0});
    EXPECT_EQ(CCat4CurveApprox(short_knots.rec, 0.01).Approximate(), nullptr);
    NurbsCurve back(1, {0, 0, 2, 1, 1}, 3, {0, 0, 0, 1, 0, 0, 2, 0, 0});
    EXPECT_EQ(CCat4CurveApprox(back.rec, 0.01).Approximate(), nullptr);
    NurbsCurve none(1, {0, 0, 1, 1}, 3, {0, 0, 0, 1, 0, 0});
    none.rec.nb.data = nullptr;
    EXPECT_EQ(CCat4CurveApprox(none.rec, 0.01).Approximate(), nullptr);
}

}  // namespace
