// Free-form curves and surfaces exported through the stand-in V4 plug-in
// and read back by the V4 import: polynomial splines and patch surfaces
// come back exactly (times the unit change), NURBS curves and surfaces as
// polynomial ones within the export's tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/plugin/catia_v4/cat4_export_roundtrip_fixture.h"

namespace {

using RoundTrip = Cat4FreeFormRoundTrip;

// The export converts to this tolerance in the writing host's unit, and the NURBS test allows the
// same error, times the scale, after the import.
constexpr double kTolerance = 0.001;

struct Case {
    bool metric_out, metric_in;
    double scale;  // lengths read back over lengths written
};
// A model written by an inch host is in inches: a millimetre host reads it
// 25.4 times larger.
const Case kCases[] = {{true, true, 1}, {false, false, 1}, {false, true, 25.4}};

// A cubic spline of two segments and a 2 x 1 bicubic patch surface, stored.
void StorePolynomials()
{
    // Each row is one segment of four vectors in rising powers of the local parameter, x, y and z
    // together. Segment 1 is (3t + t^3, t + 2t^2, t^2), which reaches (4, 3, 1) at t = 1, the
    // constant vector of segment 2.
    std::vector<double> sc = {0, 0, 0, 3, 1,  0, 0, 2, 1, 1, 0, 0,  //
                              4, 3, 1, 1, -1, 0, 0, 0, 2, 0, 0, 0};
    spline sp{};
    sp.t0 = 0;
    sp.t1 = 2;
    sp.n_segs = 2;
    sp.order = 4;
    sp.dim = 3;
    // The orders and counts are set first because the allocation takes its size from the struct. A
    // failed ASSERT returns from this helper alone, and the caller then stops at its own count of
    // entities.
    ASSERT_TRUE(alloc_spline_data_ptr(&sp, 0));
    for (size_t i = 0; i < sc.size(); ++i) sp.coef[i] = sc[i];
    db_list_ent_type* out = nullptr;
    // The 4 is the colour the test expects on the imported spline, as the 6 passed to
    // put_surf_in_db is for the surface.
    put_spline_in_db(&sp, 2, 4, 1, 0, 0, &out);
    ASSERT_NE(out, nullptr);

    surf_type s{};
    s.type = SURF_PATCHES;
    s.flags = SURF_FLAG_STANDARD;
    s.u1 = 2;
    s.v1 = 1;
    s.patch.n_u = 2;
    s.patch.n_v = 1;
    s.patch.u_order = 4;
    s.patch.v_order = 4;
    s.patch.dim = 3;
    s.patch.one = 1;
    ASSERT_TRUE(alloc_surf_data_ptr(&s, 0));
    for (int i = 0; i < 2; ++i) {
        // A patch takes 4 x 4 vectors of 3 doubles, 48 in all. A coefficient sits at (v power * 4
        // + u power) * 3 + coordinate, so 8 v in y is at (1 * 4 + 0) * 3 + 1 = 13.
        double* c = s.patch.coef + i * 48;
        for (int k = 0; k < 48; ++k) c[k] = 0;
        // x = 10 (i + u), y = 8 v, z = u^2 v + 0.5 v^3 - i
        c[0] = 10 * i;
        c[2] = -i;
        c[3] = 10;
        c[12 + 1] = 8;
        c[(1 * 4 + 2) * 3 + 2] = 1;
        c[(3 * 4 + 0) * 3 + 2] = 0.5;
    }
    // Cleared so that the check below cannot pass on the pointer left by the spline.
    out = nullptr;
    put_surf_in_db(&s, 6, 2, 0, &out);
    ASSERT_NE(out, nullptr);
}

// A half circle of radius 10 in z = 2 and a quarter cylinder of radius 10
// (axis z, height 20), both NURBS.
void StoreNurbs()
{
    // The cosine of 45 degrees, the middle weight that makes a quadratic quarter an exact circle:
    // halfway, x = (2.5 + 5w) / (0.5 + 0.5w) = 7.071, which is 10w.
    const double w = std::sqrt(0.5);
    const double xy[5][3] = {{10, 0, 1}, {10, 10, w}, {0, 10, 1}, {-10, 10, w}, {-10, 0, 1}};
    nb_type nb{};
    nb.degree = 2;
    nb.dim = 4;
    nb.n_knots = 8;
    nb.n_poles = 5;
    nb.t0 = 0;
    nb.t1 = 2;
    nb.one = 1;
    // The knots come first and the poles follow in the same array: 5 poles + degree 2 + 1 = 8
    // knots. The double knot at 1 is where the two quarters meet.
    std::vector<double> data = {0, 0, 0, 1, 1, 2, 2, 2};
    // A pole is stored weight first, then the coordinates already multiplied by it: the second one
    // becomes (w, 10w, 10w, 2w).
    for (const auto& p : xy) data.insert(data.end(), {p[2], p[2] * p[0], p[2] * p[1], 2 * p[2]});
    nb.data = data.data();
    db_list_ent_type* out = nullptr;
    put_nurbs_in_db(&nb, 3, 1, nullptr, 0, &out);
    ASSERT_NE(out, nullptr);

    surf_type s{};
    s.type = SURF_NURBS;
    s.flags = SURF_FLAG_STANDARD;
    s.u1 = 1;
    s.v1 = 1;
    s.nurbs.n_u_knots = 6;
    s.nurbs.n_v_knots = 4;
    s.nurbs.n_u_pts = 3;
    s.nurbs.n_v_pts = 2;
    s.nurbs.dim = 4;
    s.nurbs.u_degree = 2;
    s.nurbs.v_degree = 1;
    s.nurbs.one = 1;
    ASSERT_TRUE(alloc_surf_data_ptr(&s, 0));
    // The six u knots and then the four v knots share one array, each set being poles + degree + 1
    // long.
    const double knots[10] = {0, 0, 0, 1, 1, 1, 0, 0, 1, 1};
    for (int i = 0; i < 10; ++i) s.nurbs.knots[i] = knots[i];
    const double arc[3][3] = {{10, 0, 1}, {10, 10, w}, {0, 10, 1}};
    int k = 0;
    // The u index runs fastest: the three arc poles at z = 0, then the same three at z = 20, 6
    // poles of 4 values in all.
    for (double z : {0.0, 20.0})
        for (const auto& a : arc)
            for (double c : {a[2], a[2] * a[0], a[2] * a[1], a[2] * z}) s.nurbs.pts[k++] = c;
    out = nullptr;
    put_surf_in_db(&s, 7, 3, 0, &out);
    ASSERT_NE(out, nullptr);
}

TEST_F(RoundTrip, SplinesAndPatchSurfacesComeBackExactly)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.metric_out) + " to " + std::to_string(c.metric_in));
        // Each case starts from an empty database, so the exact entity counts below hold.
        dbinit();
        SetMetric(c.metric_out);
        StorePolynomials();
        const std::vector<ent> out = Entities(ENT_SPLINE | ENT_SURFACE);
        ASSERT_EQ(out.size(), 2u);
        std::vector<std::vector<Xyz>> curve_out, surface_out;
        // The samples are taken before the export, while the stored entities can still be
        // evaluated. The parameter runs from 0 to 2 and so covers both segments, their ends and
        // the joint at 1.
        for (int k = 0; k <= 8; ++k) curve_out.push_back({CurvePoint(out[0], k / 4.0)});
        for (int a = 0; a <= 8; ++a)
            for (int b = 0; b <= 4; ++b)
                surface_out.push_back({SurfacePoint(out[1].surf, a / 4.0, b / 4.0)});
        const std::string path = folder.File("poly.model");
        Export(path);
        // Changing the unit between export and import is what the scale measures: x = 10 written
        // by an inch host must read 254 in a millimetre host.
        SetMetric(c.metric_in);
        Import(path);
        const std::vector<ent> in = Entities(ENT_SPLINE | ENT_SURFACE);
        ASSERT_EQ(in.size(), 2u);
        ASSERT_EQ(in[0].kind, ENT_SPLINE);
        ASSERT_EQ(in[1].kind, ENT_SURFACE);
        EXPECT_EQ(in[0].color, 4);
        EXPECT_EQ(in[1].color, 6);
        for (int k = 0; k <= 8; ++k) {
            const Xyz p = CurvePoint(in[0], k / 4.0);
            for (int x = 0; x < 3; ++x) EXPECT_NEAR(p[x], curve_out[k][0][x] * c.scale, 1e-9);
        }
        // Runs through surface_out in the order it was filled, with b fastest, so both loop nests
        // must stay alike.
        size_t i = 0;
        for (int a = 0; a <= 8; ++a)
            for (int b = 0; b <= 4; ++b, ++i) {
                const Xyz p = SurfacePoint(in[1].surf, a / 4.0, b / 4.0);
                for (int x = 0; x < 3; ++x)
                    EXPECT_NEAR(p[x], surface_out[i][0][x] * c.scale, 1e-9) << a << "," << b;
            }
    }
}

TEST_F(RoundTrip, NurbsCurvesAndSurfacesComeBackWithinTheTolerance)
{
    GetWriteV4Settings()->nurbs_conv_tol = kTolerance;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.metric_out) + " to " + std::to_string(c.metric_in));
        dbinit();
        SetMetric(c.metric_out);
        StoreNurbs();
        const std::string path = folder.File("nurbs.model");
        Export(path);
        SetMetric(c.metric_in);
        Import(path);
        // ENT_NURBS is in the mask so that a curve coming back unconverted is found and fails the
        // check of its kind.
        const std::vector<ent> in = Entities(ENT_SPLINE | ENT_NURBS | ENT_SURFACE);
        ASSERT_EQ(in.size(), 2u);
        ASSERT_EQ(in[0].kind, ENT_SPLINE);
        ASSERT_EQ(in[1].kind, ENT_SURFACE);
        // The error was made in the written unit and grows with the lengths: from inch to
        // millimetre the radius is 254 and the tolerance 0.0254.
        const double r = 10 * c.scale, tol = kTolerance * c.scale;
        double t0 = 0, t1 = 0;
        // The number of segments depends on the approximation, so the parameter range is asked of
        // the curve instead of assumed.
        curve_t1t2(&in[0], &t0, &t1);
        for (int k = 0; k <= 40; ++k) {
            const Xyz p = CurvePoint(in[0], t0 + (t1 - t0) * k / 40);
            EXPECT_NEAR(std::hypot(p[0], p[1]), r, tol) << k;
            EXPECT_NEAR(p[2], 2 * c.scale, 1e-9);
        }
        // The distance from the axis is the same for any arc of the circle; the two ends fix the
        // extent and the direction.
        EXPECT_NEAR(CurvePoint(in[0], t0)[0], r, tol);
        EXPECT_NEAR(CurvePoint(in[0], t1)[0], -r, tol);
        const surf_type& s = in[1].surf;
        EXPECT_EQ(s.type, SURF_PATCHES);
        for (int a = 0; a <= 20; ++a)
            for (int b = 0; b <= 2; ++b) {
                // The patch parameters run over the number of patches, one unit each, so the
                // samples span the whole surface however finely it was split. The three v values
                // must give heights 0, 10 and 20 before scaling.
                const double u = s.patch.n_u * a / 20.0, v = s.patch.n_v * b / 2.0;
                const Xyz p = SurfacePoint(s, u, v);
                EXPECT_NEAR(std::hypot(p[0], p[1]), r, tol) << a << "," << b;
                EXPECT_NEAR(p[2], 10 * b * c.scale, 1e-9);
            }
    }
}

}  // namespace
