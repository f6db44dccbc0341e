#include "plugin/import_v5/cat5_face_trim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/model/kit_vertex.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_revolution_surface.h"
#include "platform/host/host_eval.h"
#include "plugin/import_v5/cat5_surface_translate.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/plugin/import_v5/kit_faces.h"
#include "tests/support/body_samples.h"

namespace {

using FaceTrim = ImportTest;

TEST_F(FaceTrim, EdgeSampleParameters)
{
    // A full circle of radius 10 at 0.001: 223 equal steps, then the end.
    const auto circle = cat5_SampleEdgeParams(
        Kit_Ellipse::createCircle(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 10.0),
        0.001);
    ASSERT_EQ(circle.size(), 224u);
    EXPECT_NEAR(circle[1] - circle[0], 2 * M_PI / 223, 1e-12);
    EXPECT_NEAR(circle.back(), 2 * M_PI, 1e-12);
    // A circle no larger than twice the tolerance: its ends.
    EXPECT_EQ(cat5_SampleEdgeParams(Kit_Ellipse::createCircle(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1),
                                                              Kit_vec(1, 0, 0), 0.002),
                                    0.001)
                  .size(),
              2u);
    EXPECT_EQ(
        cat5_SampleEdgeParams(Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(5, 0, 0)), 0.001).size(),
        2u);
    // A huge circle at a tiny tolerance is bounded.
    EXPECT_LE(cat5_SampleEdgeParams(Kit_Ellipse::createCircle(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1),
                                                              Kit_vec(1, 0, 0), 1e12),
                                    0.001)
                  .size(),
              static_cast<std::size_t>(kMaxCircleSteps + 1));
    // A NURBS curve keeps its ends.
    Kit_tab<Kit_pnt> poles;
    poles.push_back(Kit_pnt(0, 0, 0));
    poles.push_back(Kit_pnt(5, 5, 0));
    poles.push_back(Kit_pnt(10, 0, 0));
    const auto nurbs = cat5_SampleEdgeParams(Kit_NurbsCurve::createPolygon(poles), 0.001);
    ASSERT_GE(nurbs.size(), 2u);
    EXPECT_DOUBLE_EQ(nurbs.front(), 0.0);
    EXPECT_DOUBLE_EQ(nurbs.back(), 2.0);
}

TEST_F(FaceTrim, SquarePlaneKeepsItsCorners)
{
    const TestFace square = BuildSquareFace(10);
    db_list_ent_type* handle = cat5_TranslateFace(square.face, nullptr);
    ASSERT_NE(handle, nullptr) << PartLog();
    const ent e = HostRecord(handle);
    ASSERT_EQ(e.kind, ENT_SURFACE);
    ASSERT_EQ(e.surf.type, SURF_TRIMMED);
    EXPECT_EQ(e.surf.trim.n_bnd, 1);
    EXPECT_EQ(e.surf.trim.n_pts, 5) << "straight edges keep their two ends";
    EXPECT_EQ(e.surf.flags & SURF_FLAG_REVERSED, 0);
    const ent base = HostRecord(e.surf.trim.base);
    EXPECT_EQ(base.surf.type, SURF_NURBS);
    // The only top-level entity is the trimmed surface.
    EXPECT_EQ(HostEntities().size(), 1u);
}

TEST_F(FaceTrim, CylinderIsARevolutionWithExchangedNormalisedTrim)
{
    const TestFace face = BuildQuarterCylinderFace();
    mc::CDomain result;
    db_list_ent_type* handle = cat5_TranslateFace(face.face, &result);
    ASSERT_NE(handle, nullptr) << PartLog();
    EXPECT_TRUE(result.exchange);
    EXPECT_TRUE(result.normalise);
    EXPECT_TRUE(result.reference_filled);
    EXPECT_DOUBLE_EQ(result.reference.radius, 10.0);
    const ent e = HostRecord(handle);
    const ent base = HostRecord(e.surf.trim.base);
    ASSERT_EQ(base.surf.type, SURF_REVOLUTION);
    EXPECT_EQ(HostEntities().size(), 1u) << "profile, axis line and base belong to the surface";
    EXPECT_EQ(base.surf.u0, 0.0);
    EXPECT_EQ(base.surf.u1, 1.0);
    // Every trim point is (height / 5, angle) and lies on the cylinder where
    // the kit says the face is.
    const double* uv = reinterpret_cast<const double*>(e.surf.trim.trim);
    ASSERT_GT(e.surf.trim.n_pts, 8);  // the arcs are sampled
    for (int i = 0; i < e.surf.trim.n_pts; ++i) {
        const double h = uv[2 * i], angle = uv[2 * i + 1];
        ASSERT_GE(h, -1e-12);
        ASSERT_LE(h, 1 + 1e-12);
        ASSERT_GE(angle, -1e-12);
        ASSERT_LE(angle, M_PI / 2 + 1e-12);
        double p[9];
        ASSERT_EQ(eval_surf(&base.surf, 0, h, angle, p, 0, 0), 0);
        EXPECT_NEAR(p[0], 10 * std::cos(angle), 1e-9);
        EXPECT_NEAR(p[1], 10 * std::sin(angle), 1e-9);
        EXPECT_NEAR(p[2], 5 * h, 1e-9);
    }
}

// A strip of a cylinder narrower in angle than the points the trim merges
// (0.0065 rad, 0.15 mm at radius 22.5, as on an R20 pulley's teeth), its
// loop its two long edges: it keeps its four corners and arrives.
TEST_F(FaceTrim, NarrowStripKeepsItsFourCorners)
{
    const double a = 0.0065, r = 22.5, h = 7;
    Kit_SmartPtr<Kit_CylindricalSurface> cylinder = Kit_CylindricalSurface::Create(
        Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), r, Kit_vec(0, 1, 0));
    const double box[4] = {0, a, 0, h};
    cylinder->SetTrimUVBox(box);
    const Kit_pnt near(r, 0, 0), far(r * std::cos(a), r * std::sin(a), 0);
    const TestFace strip = BuildTestFace(
        cylinder, {{Kit_Line::create(near + Kit_vec(0, 0, h), near), UVLine(0, h, 0, 0), 1},
                   {Kit_Line::create(far, far + Kit_vec(0, 0, h)), UVLine(a, 0, a, h), 1}});
    db_list_ent_type* handle = cat5_TranslateFace(strip.face, nullptr);
    ASSERT_NE(handle, nullptr) << PartLog();
    const ent e = HostRecord(handle);
    EXPECT_EQ(e.surf.trim.n_bnd, 1);
    ASSERT_EQ(e.surf.trim.n_pts, 5) << "four corners and the closing repeat";
    const double* uv = reinterpret_cast<const double*>(e.surf.trim.trim);
    double lo = 1, hi = 0;
    for (int i = 0; i < 4; ++i) {
        lo = std::min(lo, uv[2 * i + 1]);
        hi = std::max(hi, uv[2 * i + 1]);
    }
    EXPECT_NEAR(lo, 0, 1e-9);
    EXPECT_NEAR(hi, a, 1e-9);
}

TEST_F(FaceTrim, FailedTrimmingRemovesTheBaseSurface)
{
    // No p-curves: the loop cannot be sampled.
    TestFace face = BuildTestFace(SamplePlane(0, 10, 0, 10),
                                  {{Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0)), {}, 1}});
    cat5_ResetPartLog();
    EXPECT_EQ(cat5_TranslateFace(face.face, nullptr), nullptr);
    EXPECT_TRUE(cat5_ErrorLogged());
    EXPECT_NE(PartLog().find("Bad linearization end process face (face_id: 100)"),
              std::string::npos);
    EXPECT_TRUE(HostEntities().empty()) << "no untrimmed base surface is left behind";
}

// A builder with the face's base surface made, then built.
mc::CDomain Built(const TestFace& face)
{
    mc::CDomain builder;
    cat5_TranslateSurf(builder, face.face->GetSurface());
    builder.TryBuild(face.face, 0.001);
    return builder;
}

TEST_F(FaceTrim, StatusCodesOfBrokenLoops)
{
    // One straight coedge: two points and the closing repeat, fewer than 4.
    const TestFace one = BuildTestFace(
        SamplePlane(0, 10, 0, 10),
        {{Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0)), UVLine(0, 0, 1, 0), 1}});
    EXPECT_EQ(Built(one).status, 2);
    const TestFace no_pcurve = BuildTestFace(
        SamplePlane(0, 10, 0, 10), {{Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0)), {}, 1}});
    EXPECT_EQ(Built(no_pcurve).status, 6);
    std::vector<std::uint8_t> buffer;
    int n = 0, b = 0;
    EXPECT_FALSE(Built(no_pcurve).GetTrimData(&buffer, &n, &b));
}

TEST_F(FaceTrim, VertexLoopAddsNoBoundary)
{
    TestFace square = BuildSquareFace(10);
    Kit_SmartPtr<Kit_Vertex> vertex = Kit_Vertex::Create(square.body);
    vertex->SetPosition(Kit_pnt(5, 5, 0));
    square.face->AddVertexLoop(vertex);
    const mc::CDomain builder = Built(square);
    EXPECT_EQ(builder.status, 0);
    ASSERT_EQ(builder.Boundaries().size(), 1u);
    EXPECT_EQ(builder.Boundaries()[0].second, 3);
}

TEST_F(FaceTrim, EdgeWithEqualEndParametersDoesNotDivideByZero)
{
    // The fourth edge's curve has one parameter at both ends.
    Kit_SmartPtr<Kit_Curve> collapsed = Kit_Line::create(Kit_pnt(0, 10, 0), Kit_pnt(0, 0, 0));
    collapsed->SetTrimParameters(0.5, 0.5);
    const std::vector<TestCoedge> coedges = {
        {Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(10, 0, 0)), UVLine(0, 0, 10, 0), 1},
        {Kit_Line::create(Kit_pnt(10, 0, 0), Kit_pnt(10, 10, 0)), UVLine(10, 0, 10, 10), 1},
        {Kit_Line::create(Kit_pnt(10, 10, 0), Kit_pnt(0, 10, 0)), UVLine(10, 10, 0, 10), 1},
        {collapsed, UVLine(0, 10, 0, 0), 1},
    };
    const mc::CDomain builder = Built(BuildTestFace(SamplePlane(0, 10, 0, 10), coedges));
    ASSERT_EQ(builder.status, 0);
    for (const auto& [u, v] : builder.TrimPoints()) {
        EXPECT_TRUE(std::isfinite(u) && std::isfinite(v));
    }
    EXPECT_EQ(builder.TrimPoints().front(), builder.TrimPoints().back());
}

TEST_F(FaceTrim, SurfaceWithoutNurbsFormFailsCleanly)
{
    // A revolution of an unbounded line has no NURBS form.
    Kit_SmartPtr<Kit_Surface> revolution = Kit_RevolutionSurface::Create(
        Kit_Line::create(Kit_pnt(5, 0, 0), Kit_vec(0, 0, 1)), Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1),
        Kit_vec(1, 0, 0), Kit_vec(0, 1, 0));
    ASSERT_TRUE(revolution);
    ASSERT_FALSE(revolution->ToNurbs(nullptr));
    const TestFace face = BuildTestFace(
        revolution,
        {{Kit_Line::create(Kit_pnt(5, 0, 0), Kit_pnt(5, 0, 1)), UVLine(0, 0, 0, 1), 1}});
    cat5_ResetPartLog();
    EXPECT_EQ(cat5_TranslateFace(face.face, nullptr), nullptr);
    EXPECT_TRUE(cat5_ErrorLogged());
    EXPECT_NE(PartLog().find("cat5_TranslateSurfAsNURBS - Unknown surf type: 4007"),
              std::string::npos)
        << PartLog();
    EXPECT_TRUE(HostEntities().empty());
}

}  // namespace

// The signed area a closed run of trim points encloses.
double SignedArea(const Cat5TrimPoints& points)
{
    double twice = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        twice += points[i].first * points[i + 1].second - points[i + 1].first * points[i].second;
    }
    return twice / 2;
}

// A half circle of radius 5 about the origin from angle `from` to `from`
// + pi, turning anticlockwise or not; 3D on z = 0 or 2D alike.
Kit_SmartPtr<Kit_Curve> HalfCircle(double from, bool anticlockwise)
{
    Kit_SmartPtr<Kit_Ellipse> circle =
        Kit_Ellipse::createCircle(Kit_pnt(0, 0, 0), Kit_vec(0, 0, anticlockwise ? 1 : -1),
                                  Kit_vec(std::cos(from), std::sin(from), 0), 5.0);
    circle->SetTrimParameters(0, M_PI);
    return circle;
}

TEST_F(FaceTrim, DiscOfTwoHalfCirclesFollowsItsEdgesWhateverItsPCurvesRun)
{
    // Edge 1 runs over the top from (5, 0) to (-5, 0); edge 2 back under the
    // bottom, or the other way on an edge curve turned round. Each p-curve
    // runs along or against its loop, and the second coedge's sense may be
    // wrong: two edges meeting at both ends chain either way round, so
    // neither the p-curves nor the senses can be taken as they come.
    struct Case {
        const char* what;
        bool first_pcurve_along, second_pcurve_along, second_edge_reversed;
        std::uint8_t second_sense;
    };
    const Case cases[] = {
        {"both along", true, true, false, 1},
        {"second p-curve against", true, false, false, 1},
        {"first p-curve against", false, true, false, 1},
        {"second edge reversed, p-curve along the coedge", true, true, true, 0},
        {"second edge reversed, p-curve along the edge", true, false, true, 0},
        {"second sense wrong, p-curve along the loop", true, true, true, 1},
        {"second sense wrong, p-curve along the edge", true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCoedge first{HalfCircle(0, true),
                         c.first_pcurve_along ? HalfCircle(0, true) : HalfCircle(M_PI, false), 1};
        TestCoedge second{c.second_edge_reversed ? HalfCircle(0, false) : HalfCircle(M_PI, true),
                          c.second_pcurve_along ? HalfCircle(M_PI, true) : HalfCircle(0, false),
                          c.second_sense};
        const mc::CDomain builder =
            Built(BuildTestFace(SamplePlane(-5, 5, -5, 5), {first, second}));
        EXPECT_EQ(builder.status, 0);
        const Cat5TrimPoints& points = builder.TrimPoints();
        EXPECT_GT(points.size(), 8u);
        // The whole disc, never a bow tie crossing its diameter.
        EXPECT_NEAR(SignedArea(points), 25 * M_PI, 0.1);
        double longest = 0;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            longest = std::max(longest, std::hypot(points[i + 1].first - points[i].first,
                                                   points[i + 1].second - points[i].second));
        }
        EXPECT_LT(longest, 1.0);
    }
}

// A run of trim points on the plane z = 0, where (u, v) is (x, y).
Cat5TrimRun FlatRun(Cat5TrimPoints uv)
{
    Cat5TrimRun run;
    run.uv = std::move(uv);
    run.first = {run.uv.front().first, run.uv.front().second, 0};
    run.last = {run.uv.back().first, run.uv.back().second, 0};
    return run;
}

std::vector<Cat5TrimPoints> Points(const std::vector<Cat5TrimRun>& runs)
{
    std::vector<Cat5TrimPoints> out;
    for (const Cat5TrimRun& run : runs) out.push_back(run.uv);
    return out;
}

TEST(TrimRuns, EachRunBeginsWhereTheOneBeforeEnds)
{
    // The sides of the unit square, anticlockwise from (0, 0); `turned`
    // marks the sides given the other way round.
    const Cat5TrimPoints sides[4] = {
        {{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 1}}, {{0, 1}, {0, 0}}};
    struct Case {
        const char* what;
        std::vector<bool> turned;
    };
    const Case cases[] = {
        {"in order", {false, false, false, false}},
        {"one side turned", {false, false, true, false}},
        {"first side turned", {true, false, false, false}},
        {"every other side turned", {false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Cat5TrimRun> runs;
        for (int k = 0; k < 4; ++k) {
            Cat5TrimPoints run = sides[k];
            if (c.turned[k]) std::reverse(run.begin(), run.end());
            runs.push_back(FlatRun(run));
        }
        cat5_ChainTrimRuns(runs);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(runs[k].uv, sides[k]) << "side " << k;
    }
    // Runs whose ends meet neither way (a loop across a seam given in two
    // periods) and ends a rounding apart stay as they are.
    for (const std::vector<Cat5TrimRun>& given : {
             std::vector<Cat5TrimRun>{FlatRun({{0, 0}, {1, 0}}), FlatRun({{7, 0}, {8, 0}})},
             std::vector<Cat5TrimRun>{FlatRun({{5, 0}, {-5, 1e-15}}),
                                      FlatRun({{-5, -1e-15}, {5, 0}})}}) {
        std::vector<Cat5TrimRun> runs = given;
        cat5_ChainTrimRuns(runs);
        EXPECT_EQ(Points(runs), Points(given));
    }
}

TEST(TrimRuns, EndsMeetingOnTheSurfaceChainAcrossTheParameters)
{
    // A cone's face between two generators: u = 0 is the apex, v the angle.
    // The runs to and from the apex end at different angles, so only the
    // surface says that the third run starts there.
    const std::array<double, 3> apex = {0, 0, 0}, a = {1, 0, 1}, b = {0, 1, 1}, m = {0.7, 0.7, 1};
    std::vector<Cat5TrimRun> runs(4);
    runs[0] = {{{1, 0.5}, {1, 0}}, m, a};
    runs[1] = {{{1, 0}, {0, 0}}, a, apex};
    runs[2] = {{{1, 1.5}, {0, 1.5}}, b, apex};  // given from the base
    runs[3] = {{{1, 1.5}, {1, 0.5}}, b, m};
    cat5_ChainTrimRuns(runs);
    EXPECT_EQ(runs[2].uv, (Cat5TrimPoints{{0, 1.5}, {1, 1.5}}));
    EXPECT_EQ(runs[2].first, apex);
    EXPECT_EQ(runs[3].uv, (Cat5TrimPoints{{1, 1.5}, {1, 0.5}}));
    // A run along a pole, where the surface cannot tell its ends apart,
    // follows the parameters.
    const std::array<double, 3> pole = {0, 0, 5};
    std::vector<Cat5TrimRun> sphere(3);
    sphere[0] = {{{0, 0}, {0, 1}}, {1, 0, 0}, pole};
    sphere[1] = {{{1, 1}, {0, 1}}, pole, pole};  // given the wrong way
    sphere[2] = {{{1, 1}, {0, 0}}, pole, {1, 0, 0}};
    cat5_ChainTrimRuns(sphere);
    EXPECT_EQ(sphere[1].uv, (Cat5TrimPoints{{0, 1}, {1, 1}}));
}
