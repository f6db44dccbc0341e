// Parabolas (153), hyperbolas (154) and degenerate fins' equations (155) as
// p-curves of the direct road: on their conic in their stored frame,
// trimmed to the edge's ends or their own range; sizes, frames and
// equations no kit curve takes are reported, never a curve elsewhere.
#include "kit/cgm/g5r_cgm_geom_pcurves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/model/kit_body.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "tests/support/cgm_body_writer.h"

namespace {

constexpr std::int32_t kCurve = 1;

struct Decoded {
    Kit_SmartPtr<Kit_Curve> curve;
    g5r_CgmConversionReport report;
};

Decoded DecodeFin(std::int32_t type, std::vector<std::uint8_t> data, const double* range)
{
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({{type, kCurve, {}, data}});
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Decoded out;
    g5r_CgmGeomDecoder decoder(*stream.reader, *body, out.report);
    out.curve = decoder.DecodePCurve(kCurve, range);
    return out;
}

// (x, y) of p in the frame at centre with first axis (c, s).
void InFrame(const Kit_pnt& p, const double centre[2], double angle, double& x, double& y)
{
    const double du = p.x - centre[0], dv = p.y - centre[1];
    x = du * std::cos(angle) + dv * std::sin(angle);
    y = -du * std::sin(angle) + dv * std::cos(angle);
}

TEST(CgmGeomPCurvesTest, PlaneConicsLieOnTheirConicInTheirFrame)
{
    const double centre[2] = {1, 2};
    const double edge[2] = {2, -1};
    struct Case {
        const char* name;
        bool parabola;
        double angle;  // of the first direction
        const double* range;
        double t0, t1;  // the trim expected
    };
    const Case cases[] = {
        {"parabola", true, 0, nullptr, -1, 3},
        {"parabola turned a quarter", true, std::acos(-1.0) / 2, nullptr, -1, 3},
        {"parabola over its edge's ends", true, 0, edge, -1, 2},
        {"hyperbola", false, 0, nullptr, -1, 3},
        {"hyperbola turned", false, 0.3, edge, -1, 2},
    };
    const double p = 2, q = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double first[2] = {std::cos(c.angle), std::sin(c.angle)};
        const double second[2] = {-first[1], first[0]};
        const Decoded d = DecodeFin(
            c.parabola ? 153 : 154,
            rivu_test::CgmPlaneConicData(c.parabola, centre, first, second, p, q, -1, 3), c.range);
        ASSERT_TRUE(d.curve) << (d.report.diagnostics.empty() ? ""
                                                              : d.report.diagnostics[0].reason);
        EXPECT_DOUBLE_EQ(d.curve->GetStartParameter(), c.t0);
        EXPECT_DOUBLE_EQ(d.curve->GetEndParameter(), c.t1);
        // Every point on y^2 = 2 p x, or x^2 / p^2 - y^2 / q^2 = 1 with x > 0.
        for (int i = 0; i <= 8; ++i) {
            Kit_pnt at;
            ASSERT_EQ(d.curve->EvaluatePoint(c.t0 + (c.t1 - c.t0) * i / 8, at), kitNoError);
            EXPECT_EQ(at.z, 0);
            double x = 0, y = 0;
            InFrame(at, centre, c.angle, x, y);
            if (c.parabola) {
                EXPECT_NEAR(y * y, 2 * p * x, 1e-9);
            } else {
                EXPECT_GT(x, 0);
                EXPECT_NEAR(x * x / (p * p) - y * y / (q * q), 1, 1e-9);
            }
        }
    }
}

TEST(CgmGeomPCurvesTest, UnusableConicsAreRefused)
{
    const double centre[2] = {0, 0}, x[2] = {1, 0}, y[2] = {0, 1}, none[2] = {0, 0};
    struct Case {
        const char* name;
        bool parabola;
        const double *first, *second;
        double p, q, t0, t1;
    };
    const Case cases[] = {
        {"parabola without parameter", true, x, y, 0, 0, 0, 1},
        {"parabola opening backwards", true, x, y, -2, 0, 0, 1},
        {"hyperbola without second axis", false, x, y, 1, 0, 0, 1},
        {"no first direction", true, none, y, 1, 0, 0, 1},
        {"parallel directions", false, x, x, 1, 1, 0, 1},
        {"empty range", false, x, y, 1, 1, 2, 2},
        {"range not finite", true, x, y, 1, 0, 0, INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = DecodeFin(c.parabola ? 153 : 154,
                                    rivu_test::CgmPlaneConicData(c.parabola, centre, c.first,
                                                                 c.second, c.p, c.q, c.t0, c.t1),
                                    nullptr);
        EXPECT_FALSE(d.curve);
        ASSERT_EQ(d.report.diagnostics.size(), 1u);
        EXPECT_EQ(d.report.diagnostics[0].kind, g5r_CgmFailure::refusedGeometry);
    }
    // A record cut short is unreadable.
    std::vector<std::uint8_t> data = rivu_test::CgmPlaneConicData(false, centre, x, y, 1, 1, 0, 1);
    data.resize(data.size() - 4);
    const Decoded d = DecodeFin(154, data, nullptr);
    EXPECT_FALSE(d.curve);
    ASSERT_EQ(d.report.diagnostics.size(), 1u);
    EXPECT_EQ(d.report.diagnostics[0].kind, g5r_CgmFailure::unreadable);
}

TEST(CgmGeomPCurvesTest, DegenerateFinFollowsItsEquation)
{
    const double unit[3] = {0, 1, 0}, skewed[3] = {0, 1, 1e-6}, nearly[3] = {1e-9, 1, 0};
    const double c[5] = {0.5, 2, 3, 0.25, 1};
    const auto v = [&](double t) {
        return c[0] * std::atan(c[1] * std::cos(c[2] * t + c[3])) + c[4];
    };
    const double edge[2] = {0.75, 0.25};
    struct Case {
        const char* name;
        std::int16_t kind;
        const double* unit;
        const double* range;
        bool made;
        double t0, t1;
    };
    const Case cases[] = {
        {"own range", 1, unit, nullptr, true, 0, 1},
        {"the edge's ends", 1, unit, edge, true, 0.25, 0.75},
        {"unit within its tolerance", 1, nearly, nullptr, true, 0, 1},
        {"unit off", 1, skewed, nullptr, false, 0, 0},
        {"first sub-record of another kind", 2, unit, nullptr, false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Decoded d =
            DecodeFin(155, rivu_test::CgmEquationPCurveData(0, 1, k.kind, k.unit, c), k.range);
        if (!k.made) {
            EXPECT_FALSE(d.curve);
            ASSERT_EQ(d.report.diagnostics.size(), 1u);
            EXPECT_EQ(d.report.diagnostics[0].kind, g5r_CgmFailure::refusedGeometry);
            continue;
        }
        ASSERT_TRUE(d.curve) << (d.report.diagnostics.empty() ? ""
                                                              : d.report.diagnostics[0].reason);
        for (const double f : {0.0, 0.37, 0.81, 1.0}) {
            const double t = k.t0 + (k.t1 - k.t0) * f;
            Kit_pnt at;
            ASSERT_EQ(d.curve->EvaluatePoint(t, at), kitNoError);
            EXPECT_NEAR(at.x, t, 1e-6) << t;
            EXPECT_NEAR(at.y, v(t), 1e-6) << t;
        }
        EXPECT_NEAR(d.curve->GetStartParameter(), k.t0, 1e-12);
        EXPECT_NEAR(d.curve->GetEndParameter(), k.t1, 1e-12);
    }
}

// A curve on surfaces whose first fin is degenerate is the image of the
// fin after it: the degenerate one only stands for a pole.
TEST(CgmGeomPCurvesTest, CurveOnSurfacesPassesOverALeadingDegenerateFin)
{
    constexpr std::int32_t plane = 1, pole = 2, line = 3, curve = 4;
    const double origin[3] = {0, 0, 2}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const double off[3] = {0, 1, 0.5}, c[5] = {0, 1, 0, 0, 0};
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({
        {200, plane, {}, rivu_test::CgmPlaneData(origin, u, v)},
        {155, pole, {plane}, rivu_test::CgmEquationPCurveData(0, 1, 1, off, c)},
        {150, line, {plane}, rivu_test::CgmLine2DData(1, 1, 1, 0, 0, 3)},
        {192, curve, {pole, line}, {}},
    });
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    g5r_CgmConversionReport report;
    g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
    Kit_SmartPtr<Kit_Curve> image = decoder.DecodeSpaceCurve(curve);
    ASSERT_TRUE(image) << (report.diagnostics.empty() ? "" : report.diagnostics[0].reason);
    EXPECT_NEAR((image->GetStartPoint() - Kit_pnt(1, 1, 2)).Norm(), 0, 1e-9);
    EXPECT_NEAR((image->GetEndPoint() - Kit_pnt(4, 1, 2)).Norm(), 0, 1e-9);
}

}  // namespace

namespace {

// A function of an equation record as written from R21 on: a lead byte 41,
// its kind, then its values; a compound (11) nests its outer function, one
// function per argument and the inner one.
struct EquationFunction {
    std::int16_t kind;
    std::vector<double> values;
    std::vector<EquationFunction> parts;
};

void WriteFunction(rivu_test::CgmValues& out, const EquationFunction& f)
{
    out.Byte(0x41).CgmShort(f.kind);
    if (f.kind == 1 || f.kind == 4) out.Tagged(f.kind == 1 ? 1 : 2);
    for (const double v : f.values) out.Double(v);
    for (const EquationFunction& part : f.parts) WriteFunction(out, part);
}

EquationFunction Linear(double scale) { return {1, {0, scale, 0}, {}}; }

}  // namespace

// Fins whose u and v are each a compound: a linear form a0 x + a1 y over
// (k x, the wave) of r t. Read as u = t, v = a1 wave(r t); any other shape
// is refused, never read as another curve.
TEST(CgmGeomPCurvesTest, DegenerateFinFollowsItsCompoundEquation)
{
    const double c[5] = {4, -1, -0.25, -1.5707963267948966, 0.3};
    const double s = 1.42;
    const EquationFunction wave{7, {c[0], c[1], c[2], c[3], c[4]}, {}};
    const auto compound = [&](double a0, double a1, double k, double r) {
        return EquationFunction{11, {}, {{4, {a0, a1, 0}, {}}, Linear(k), wave, Linear(r)}};
    };
    const EquationFunction u = compound(s, 0, 1, 1 / s), v = compound(0, s, 1, 1 / s);
    EquationFunction deep = u;
    for (int i = 0; i < 6; ++i) deep = EquationFunction{11, {}, {deep, Linear(1), wave, Linear(1)}};
    struct Case {
        const char* name;
        std::vector<EquationFunction> functions;
        bool made;
        double scale;  // of the wave in v (and of its parameter)
    };
    const Case cases[] = {
        {"compounds", {u, v}, true, s},
        {"u = t and the wave, each with its lead byte", {Linear(1), wave}, true, 1},
        {"u not at t's pace", {compound(2 * s, 0, 1, 1 / s), v}, false, 0},
        {"a wave in u", {compound(s, 0.5, 1, 1 / s), v}, false, 0},
        {"a linear term in v", {u, compound(0.5, s, 1, 1 / s)}, false, 0},
        {"an outer function of another kind",
         {EquationFunction{11, {}, {Linear(1), Linear(1), Linear(1)}}, v},
         false,
         0},
        {"compounds nested past the bound", {deep, v}, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rivu_test::CgmValues data;
        data.Doubles({0, 2, 0, 0});
        for (const EquationFunction& f : k.functions) WriteFunction(data, f);
        const Decoded d = DecodeFin(155, data.Take(), nullptr);
        if (!k.made) {
            EXPECT_FALSE(d.curve);
            ASSERT_EQ(d.report.diagnostics.size(), 1u);
            EXPECT_EQ(d.report.diagnostics[0].kind, g5r_CgmFailure::refusedGeometry);
            continue;
        }
        ASSERT_TRUE(d.curve) << (d.report.diagnostics.empty() ? ""
                                                              : d.report.diagnostics[0].reason);
        for (const double t : {0.0, 0.37, 1.2, 2.0}) {
            Kit_pnt at;
            ASSERT_EQ(d.curve->EvaluatePoint(t, at), kitNoError);
            const double r = t / k.scale;
            EXPECT_NEAR(at.x, t, 1e-6) << t;
            EXPECT_NEAR(at.y, k.scale * (c[0] * std::atan(c[1] * std::cos(c[2] * r + c[3])) + c[4]),
                        1e-6)
                << t;
        }
    }
}

// A compound equation cut short is a record that does not read.
TEST(CgmGeomPCurvesTest, CompoundEquationCutShortIsUnreadable)
{
    rivu_test::CgmValues data;
    data.Doubles({0, 1, 0, 0});
    WriteFunction(data, EquationFunction{11, {}, {{4, {1, 0, 0}, {}}, Linear(1)}});
    const Decoded d = DecodeFin(155, data.Take(), nullptr);
    EXPECT_FALSE(d.curve);
    ASSERT_EQ(d.report.diagnostics.size(), 1u);
    EXPECT_EQ(d.report.diagnostics[0].kind, g5r_CgmFailure::unreadable);
}

// A spline p-curve on a plane is carried there whole by the plane's frame,
// whatever the lengths of its vectors, at its own parameter; a conic fin or
// a surface other than a plane is left to the fit of its image.
TEST(CgmGeomPCurvesTest, SplinesOnPlanesAreCarriedWhole)
{
    const Kit_pnt origin(1, 2, 3);
    const Kit_vec u(2, 0, 0), v(0, 0, 3);
    Kit_SmartPtr<Kit_Surface> plane(Kit_PlaneSurface::Create(origin, Kit_vec(0, -1, 0), u, v));
    ASSERT_TRUE(plane);
    Kit_tab<Kit_pnt> poles;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 2.0}, {3.0, -1.0}, {4.0, 4.0}})
        poles.push_back(Kit_pnt(x, y, 0));
    Kit_tab<double> knots, weights;
    for (double k : {0.0, 0.0, 0.0, 0.0, 5.0, 5.0, 5.0, 5.0}) knots.push_back(k);
    Kit_SmartPtr<Kit_Curve> spline(Kit_NurbsCurve::createFromData(3, knots, poles, weights));
    ASSERT_TRUE(spline);
    spline->SetTrimParameters(1, 4);
    Kit_SmartPtr<Kit_Curve> carried = g5r_cgm_plane_image(plane, spline);
    ASSERT_TRUE(carried);
    EXPECT_DOUBLE_EQ(carried->GetStartParameter(), 1);
    EXPECT_DOUBLE_EQ(carried->GetEndParameter(), 4);
    for (int i = 0; i <= 30; ++i) {
        const double t = 1 + 3.0 * i / 30;
        Kit_pnt uv, p, q;
        ASSERT_EQ(spline->EvaluatePoint(t, uv), kitNoError);
        ASSERT_EQ(carried->EvaluatePoint(t, p), kitNoError);
        ASSERT_EQ(plane->EvaluatePoint(uv.x, uv.y, q), kitNoError);
        EXPECT_NEAR((p - q).Norm(), 0, 1e-12) << t;
    }

    Kit_SmartPtr<Kit_Curve> circle(
        Kit_Ellipse::createCircle(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 2));
    EXPECT_FALSE(g5r_cgm_plane_image(plane, circle));
    Kit_SmartPtr<Kit_Surface> cylinder(Kit_CylindricalSurface::Create(
        Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 5, Kit_vec(0, 1, 0)));
    EXPECT_FALSE(g5r_cgm_plane_image(cylinder, spline));
}

// A fin running along its surface's border strays past the domain by more
// than a rounding; its edge still gets a curve, on the border, as long as
// the surface moves no more than the modeller's resolution over the
// overshoot. Farther out there is no curve rather than a made-up one.
TEST(CgmGeomPCurvesTest, FinsStrayingPastTheirSurfaceBorderMapOntoIt)
{
    struct Case {
        double size;  // of the square patch, over parameters 0 .. 0.05
        double past;  // how far the fin's end runs past u = 0.05
        bool mapped;
    };
    const Case cases[] = {
        {0.05, 0.0, true},      // on the border
        {0.05, 0.0009, true},   // 1.8 % of the domain, 0.0009 mm: an R21 corner patch
        {0.05, 0.0012, false},  // 0.0012 mm
        {50.0, 0.0009, false},  // the same overshoot on a patch 1000 times larger: 0.9 mm
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << ", past " << c.past);
        Kit_tab<double> knots;
        knots.push_back(0);
        knots.push_back(0.05);
        Kit_tab<std::uint8_t> ends;
        ends.push_back(2);
        ends.push_back(2);
        Kit_tab<Kit_tab<Kit_pnt>> net;
        for (int i = 0; i < 2; ++i) {
            Kit_tab<Kit_pnt> row;
            for (int j = 0; j < 2; ++j) row.push_back(Kit_pnt(i * c.size, j * c.size, 0));
            net.push_back(row);
        }
        Kit_SmartPtr<Kit_Surface> patch(Kit_NurbsSurface::Create(
            1, 1, knots, knots, ends, ends, net, Kit_tab<Kit_tab<double>>(), kitClassNurbsSurface));
        ASSERT_TRUE(patch);
        Kit_SmartPtr<Kit_Curve> fin(
            Kit_Line::create(Kit_pnt(0.01, 0.03, 0), Kit_pnt(0.05 + c.past, 0.03, 0)));
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({});
        g5r_CgmConversionReport report;
        g5r_CgmGeomDecoder decoder(*stream.reader, *body, report);
        Kit_SmartPtr<Kit_Curve> edge = decoder.MapPCurve(patch, fin);
        ASSERT_EQ(static_cast<bool>(edge), c.mapped);
        if (!c.mapped) continue;
        Kit_pnt end, border;
        ASSERT_EQ(edge->EvaluatePoint(edge->GetEndParameter(), end), kitNoError);
        ASSERT_EQ(patch->EvaluatePoint(0.05, 0.03, border), kitNoError);
        EXPECT_NEAR((end - border).Norm(), 0, 1e-6);
    }
}
