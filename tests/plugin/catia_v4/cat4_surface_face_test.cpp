// Faces from a model the stand-in V4 plug-in serves: boundaries sampled,
// refined, oriented and joined into host trimmed surfaces over plane and
// patch bases; volumes and skins; unreadable edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "plugin/catia_v4/cat4_block.h"
#include "plugin/shell/mc_colors.h"
#include "tests/plugin/catia_v4/cat4_surface_fixture.h"

namespace {

using rivu::test::v4_face;
using rivu::test::v4_polygon_edges;
using rivu::test::v4_straight_edge;
using rivu::test::V4EdgeCurve;
using rivu::test::V4EdgeSegment;
using rivu::test::V4ModelBuilder;
using rivu::test::V4PatchGrid;
using rivu::test::V4Point;

using Corners = std::vector<std::array<double, 2>>;

// A single bilinear patch: P(s, t) = (10 s, 10 t, 10 s t).
V4PatchGrid TwistedPatch()
{
    V4PatchGrid grid;
    grid.patches.push_back(
        rivu::test::v4_bilinear_patch({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 10}));
    return grid;
}

std::array<double, 3> Twisted(double s, double t) { return {10 * s, 10 * t, 10 * s * t}; }

void ExpectUV(const Cat4UV& got, double u, double v, const char* what, std::size_t k)
{
    EXPECT_NEAR(got.u, u, 1e-12) << what << " point " << k;
    EXPECT_NEAR(got.v, v, 1e-12) << what << " point " << k;
}

// --- faces on planes -----------------------------------------------------------------

struct PlaneFaceCase {
    const char* name;
    std::vector<Corners> loops;
    double model_unit;
    bool metric_host;
    double factor;
    double u_low, v_low, du, dv;  // the base patch's box
};

const PlaneFaceCase kPlaneFaces[] = {
    // A square with a square hole; the box starts at (0, 0).
    {"square_with_hole",
     {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{4, 4}, {4, 6}, {6, 6}, {6, 4}}},
     1.0,
     true,
     1.0,
     0,
     0,
     10,
     10},
    // A negative minimum goes one lower before it is cut to an integer:
    // -2.5 -> -3; 1.5 -> 1.
    {"negative_corner", {{{-2.5, 1.5}, {3, 1.5}, {3, 4}, {-2.5, 4}}}, 1.0, true, 1.0, -3, 1, 6, 3},
    {"inch_model_mm_host",
     {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{4, 4}, {4, 6}, {6, 6}, {6, 4}}},
     25.4,
     true,
     25.4,
     0,
     0,
     10,
     10},
    {"mm_model_inch_host",
     {{{-2.5, 1.5}, {3, 1.5}, {3, 4}, {-2.5, 4}}},
     1.0,
     false,
     1 / 25.4,
     -3,
     1,
     6,
     3},
};

class PlaneFace : public V4SurfaceTest, public ::testing::WithParamInterface<PlaneFaceCase> {};

TEST_P(PlaneFace, TrimsABasePatchOnIntegerCorners)
{
    const PlaneFaceCase& c = GetParam();
    const V4Point origin{100, 0, 0}, first{0, 1, 0}, second{0, 0, 1};
    V4ModelBuilder model;
    const int plane = rivu::test::v4_plane(model, model.master(), origin, first, second);
    std::vector<std::vector<V4EdgeCurve>> loops;
    for (const Corners& corners : c.loops) loops.push_back(v4_polygon_edges(corners));
    const int face = v4_face(model, model.master(), plane, loops);
    Serve(model);
    UseUnit(c.model_unit, c.metric_host);
    host_state().main_color = 5;

    db_list_ent_type* made = cat4_ImportFace(face, 11, 33, 1, 0);
    ASSERT_NE(made, nullptr);
    // Only the trimmed surface is left at the top: the plane's base belongs
    // to it.
    const std::vector<ent> top = Surfaces();
    ASSERT_EQ(top.size(), 1u);
    const ent t = Record(made);
    ASSERT_EQ(t.surf.type, SURF_TRIMMED);
    EXPECT_EQ(t.color, 11);
    EXPECT_EQ(t.level, 33);
    EXPECT_EQ(t.status & STATUS_BLANKED, 0);
    EXPECT_EQ(t.surf.flags & SURF_FLAG_STANDARD, SURF_FLAG_STANDARD);
    EXPECT_EQ(t.surf.flags & SURF_FLAG_REVERSED, 0);

    const ent base = Record(t.surf.trim.base);
    ASSERT_EQ(base.surf.type, SURF_PATCHES);
    EXPECT_EQ(base.color, 5);  // the host's main colour
    EXPECT_NE(base.status & STATUS_BLANKED, 0);
    const double* coef = base.surf.patch.coef;
    const double corner[3] = {origin[0] + c.u_low * first[0] + c.v_low * second[0],
                              origin[1] + c.u_low * first[1] + c.v_low * second[1],
                              origin[2] + c.u_low * first[2] + c.v_low * second[2]};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(coef[k], corner[k] * c.factor, 1e-9);
        EXPECT_NEAR(coef[3 + k], c.du * first[k] * c.factor, 1e-9);
        EXPECT_NEAR(coef[6 + k], c.dv * second[k] * c.factor, 1e-9);
        EXPECT_EQ(coef[9 + k], 0.0);
    }

    // Every loop comes back closed, its corners mapped into the unit square.
    const std::vector<Cat4UV> points = TrimPoints(t.surf);
    const std::vector<std::pair<int, int>> loops_made = TrimLoops(t.surf);
    ASSERT_EQ(loops_made.size(), c.loops.size());
    std::size_t at = 0;
    for (std::size_t l = 0; l < c.loops.size(); ++l) {
        const Corners& corners = c.loops[l];
        EXPECT_EQ(loops_made[l].first, static_cast<int>(at));
        EXPECT_EQ(loops_made[l].second, static_cast<int>(corners.size()) - 1);
        for (std::size_t k = 0; k <= corners.size(); ++k) {
            const auto& q = corners[k % corners.size()];
            ASSERT_LT(at + k, points.size());
            ExpectUV(points[at + k], (q[0] - c.u_low) / c.du, (q[1] - c.v_low) / c.dv, c.name, k);
            // And the trimmed surface puts it where the plane has it.
            const auto p = SurfacePoint(t.surf, points[at + k].u, points[at + k].v);
            EXPECT_NEAR(p[0], 100 * c.factor, 1e-9);
            EXPECT_NEAR(p[1], q[0] * c.factor, 1e-9);
            EXPECT_NEAR(p[2], q[1] * c.factor, 1e-9);
        }
        at += corners.size() + 1;
    }
    EXPECT_EQ(points.size(), at);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaneFace, ::testing::ValuesIn(kPlaneFaces),
                         [](const ::testing::TestParamInfo<PlaneFaceCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(V4SurfaceTest, ReversedFaceAndHiddenFace)
{
    V4ModelBuilder model;
    const int plane = rivu::test::v4_plane(model, model.master(), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const int face =
        v4_face(model, model.master(), plane, {v4_polygon_edges({{0, 0}, {1, 0}, {1, 1}})});
    Serve(model);
    const ent t = Record(cat4_ImportFace(face, 11, 33, 0, 1));
    ASSERT_EQ(t.surf.type, SURF_TRIMMED);
    EXPECT_EQ(t.surf.flags & SURF_FLAG_REVERSED, SURF_FLAG_REVERSED);
    EXPECT_NE(t.status & STATUS_BLANKED, 0);
}

// --- orientation and joining ----------------------------------------------------------

enum class Support { Plane, Twisted, Stretched };

// P(s, t) = (100 s, t, 0): (u, v) distances and distances in space disagree.
V4PatchGrid StretchedPatch()
{
    V4PatchGrid grid;
    grid.patches.push_back(
        rivu::test::v4_bilinear_patch({0, 0, 0}, {100, 0, 0}, {0, 1, 0}, {100, 1, 0}));
    return grid;
}

struct JoinCase {
    const char* name;
    Support support;
    std::vector<V4EdgeCurve> edges;
    std::vector<std::array<double, 2>> expected;  // the loop as built, closed
};

V4EdgeCurve Arch()
{
    V4EdgeCurve c;  // from (0, 0) to (3, 0) over (1.5, 2)
    c.segments.push_back(V4EdgeSegment{{0, 3}, {0, 8, -8}, 3, 1, 1});
    return c;
}

const JoinCase kJoins[] = {
    // Head to tail in alternating directions: one closed loop.
    {"alternating_on_plane",
     Support::Plane,
     {v4_straight_edge(0, 0, 5, 0), v4_straight_edge(5, 5, 5, 0), v4_straight_edge(5, 5, 0, 5),
      v4_straight_edge(0, 0, 0, 5)},
     {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}}},
    {"alternating_on_patch",
     Support::Twisted,
     {v4_straight_edge(0.2, 0.2, 0.8, 0.2), v4_straight_edge(0.8, 0.8, 0.8, 0.2),
      v4_straight_edge(0.8, 0.8, 0.2, 0.8), v4_straight_edge(0.2, 0.2, 0.2, 0.8)},
     {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}, {0.2, 0.2}}},
    // The first edge runs away from the second: it is turned round.
    {"first_edge_backwards",
     Support::Twisted,
     {v4_straight_edge(0.8, 0.2, 0.2, 0.2), v4_straight_edge(0.8, 0.2, 0.8, 0.8),
      v4_straight_edge(0.8, 0.8, 0.2, 0.2)},
     {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.2}}},
    // Both ends of the second edge lie away from the loop's end (0.5, 0.5):
    // on a parametric surface they are compared in space, where (0.5, 0.1)
    // is the nearer, though (0.52, 0.85) is in (u, v).
    {"far_ends_compared_in_space",
     Support::Stretched,
     {v4_straight_edge(0.1, 0.1, 0.5, 0.5), v4_straight_edge(0.5, 0.1, 0.52, 0.85),
      v4_straight_edge(0.52, 0.85, 0.1, 0.1)},
     {{0.1, 0.1}, {0.5, 0.5}, {0.5, 0.1}, {0.52, 0.85}, {0.1, 0.1}}},
    // On a plane the same edges are compared in (u, v): the second and the
    // third are turned round, and the loop is closed by a copy.
    {"far_ends_compared_in_uv",
     Support::Plane,
     {v4_straight_edge(0.1, 0.1, 0.5, 0.5), v4_straight_edge(0.5, 0.1, 0.52, 0.85),
      v4_straight_edge(0.52, 0.85, 0.1, 0.1)},
     {{0.1, 0.1}, {0.5, 0.5}, {0.52, 0.85}, {0.5, 0.1}, {0.1, 0.1}, {0.52, 0.85}, {0.1, 0.1}}},
    // A last point within 0.3 of the first (in u and v) is moved onto it.
    {"closed_by_moving",
     Support::Plane,
     {v4_straight_edge(0, 0, 4, 0), v4_straight_edge(4, 0, 4, 4),
      v4_straight_edge(4, 4, 0.2, 0.25)},
     {{0, 0}, {4, 0}, {4, 4}, {0, 0}}},
    // Farther than 0.3 in u: a copy of the first point closes it.
    {"closed_by_adding",
     Support::Plane,
     {v4_straight_edge(0, 0, 4, 0), v4_straight_edge(4, 0, 4, 4), v4_straight_edge(4, 4, 0.5, 0.1)},
     {{0, 0}, {4, 0}, {4, 4}, {0.5, 0.1}, {0, 0}}},
    // A junction that misses the loop's end by less than 0.3 is dropped.
    {"junction_dropped",
     Support::Plane,
     {v4_straight_edge(0, 0, 4, 0), v4_straight_edge(4.2, 0.1, 4, 4), v4_straight_edge(4, 4, 0, 0)},
     {{0, 0}, {4, 0}, {4, 4}, {0, 0}}},
    // Two edges: the first is taken as it stands.
    {"two_edges",
     Support::Plane,
     {v4_straight_edge(3, 0, 0, 0), Arch()},
     {{3, 0}, {0, 0}, {1.5, 2}, {3, 0}}},
};

class JoinLoop : public V4SurfaceTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinLoop, GivesOneClosedLoop)
{
    const JoinCase& c = GetParam();
    V4ModelBuilder model;
    const int support =
        c.support == Support::Plane
            ? rivu::test::v4_plane(model, model.master(), {0, 0, 0}, {1, 0, 0}, {0, 1, 0})
            : rivu::test::v4_param_surface(
                  model, model.master(),
                  c.support == Support::Twisted ? TwistedPatch() : StretchedPatch());
    const int face = v4_face(model, model.master(), support, {c.edges});
    Serve(model);
    Cat4FaceSupport on;
    on.type = c.support == Support::Plane ? 4 : 5;
    ASSERT_EQ(cat4_ReadBlock(support, on.block, Cat4BlockSize::kExact), 0);
    Cat4FaceBoundary boundary;
    ASSERT_EQ(cat4_BuildFaceBoundary(face, {static_cast<int>(c.edges.size())}, on, boundary),
              kCat4BoundaryOk);
    ASSERT_EQ(boundary.points.size(), c.expected.size());
    for (std::size_t k = 0; k < c.expected.size(); ++k)
        ExpectUV(boundary.points[k], c.expected[k][0], c.expected[k][1], c.name, k);
    ASSERT_EQ(boundary.loops.size(), 1u);
    EXPECT_EQ(boundary.loops[0], std::make_pair(0, static_cast<int>(c.expected.size()) - 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinLoop, ::testing::ValuesIn(kJoins),
                         [](const ::testing::TestParamInfo<JoinCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace

namespace {

using rivu::test::v4_face;
using rivu::test::v4_polygon_edges;
using rivu::test::v4_straight_edge;
using rivu::test::V4Attributes;
using rivu::test::V4EdgeCurve;
using rivu::test::V4EdgeSegment;
using rivu::test::V4ModelBuilder;

// --- faces on parametric surfaces ------------------------------------------------------

TEST_F(V4SurfaceTest, FaceOnAPatchSurfaceKeepsItsParameters)
{
    V4ModelBuilder model;
    const int surface = rivu::test::v4_param_surface(model, model.master(), TwistedPatch());
    const int face = v4_face(model, model.master(), surface,
                             {v4_polygon_edges({{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}})});
    Serve(model);
    UseUnit(25.4, true);
    db_list_ent_type* made = cat4_ImportFace(face, 11, 33, 1, 0);
    ASSERT_NE(made, nullptr);
    const ent t = Record(made);
    ASSERT_EQ(t.surf.type, SURF_TRIMMED);
    const ent base = Record(t.surf.trim.base);
    ASSERT_EQ(base.surf.type, SURF_PATCHES);
    EXPECT_NE(base.status & STATUS_BLANKED, 0);
    EXPECT_EQ(base.color, 11);  // a patch base keeps the face's colour
    // The boundary stays in the surface's own parameters.
    const std::vector<Cat4UV> points = TrimPoints(t.surf);
    const double corners[][2] = {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}, {0.2, 0.2}};
    ASSERT_EQ(points.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        ExpectUV(points[k], corners[k][0], corners[k][1], "patch face", k);
        const auto p = SurfacePoint(t.surf, points[k].u, points[k].v);
        const auto want = Twisted(corners[k][0], corners[k][1]);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], want[c] * 25.4, 1e-9);
    }
}

TEST_F(V4SurfaceTest, TwoFacesOnOneSurfaceShareOneHiddenBase)
{
    V4ModelBuilder model;
    const int surface = rivu::test::v4_param_surface(model, model.master(), TwistedPatch());
    const int left = v4_face(model, model.master(), surface,
                             {v4_polygon_edges({{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}})});
    const int right = v4_face(model, model.master(), surface,
                              {v4_polygon_edges({{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}})});
    Serve(model);
    db_list_ent_type* a = cat4_ImportFace(left, 11, 33, 1, 0);
    db_list_ent_type* b = cat4_ImportFace(right, 12, 33, 1, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Record(a).surf.trim.base, Record(b).surf.trim.base);
    int bases = 0, trimmed = 0;
    for (const ent& e : Surfaces()) {
        if (e.surf.type == SURF_PATCHES) {
            ++bases;
            EXPECT_NE(e.status & STATUS_BLANKED, 0);
        }
        if (e.surf.type == SURF_TRIMMED) ++trimmed;
    }
    EXPECT_EQ(bases, 1);
    EXPECT_EQ(trimmed, 2);
    EXPECT_EQ(surfaces.size(), 1u);
}

// The boundary on a curved surface is redistributed so that its chords lie
// within the chordal tolerance of the surface curve; when the samples are
// too coarse for that, they stand.
struct RefineCase {
    const char* name;
    double model_unit;
    bool metric_host;
    double tolerance_mm;
    bool refined;
};

class Refine : public V4SurfaceTest, public ::testing::WithParamInterface<RefineCase> {};

TEST_P(Refine, ChordsMeetTheTolerance)
{
    const RefineCase& c = GetParam();
    constexpr int kSamples = 33;
    V4ModelBuilder model;
    const int surface = rivu::test::v4_param_surface(model, model.master(), TwistedPatch());
    // The diagonal s = t is the parabola (10 s, 10 s, 10 s^2).
    const int face = v4_face(model, model.master(), surface,
                             {{v4_straight_edge(0, 0, 1, 0), v4_straight_edge(1, 0, 1, 1),
                               v4_straight_edge(1, 1, 0, 0, kSamples)}});
    Serve(model);
    UseUnit(c.model_unit, c.metric_host);
    settings.trim_chordal_tol = c.tolerance_mm;
    const double factor = cat4_read_state().unit;
    const double tolerance_host = c.metric_host ? c.tolerance_mm : c.tolerance_mm / 25.4;
    db_list_ent_type* made = cat4_ImportFace(face, 11, 33, 1, 0);
    ASSERT_NE(made, nullptr);
    const std::vector<Cat4UV> points = TrimPoints(Record(made).surf);
    // (0, 0), (1, 0), then the diagonal from (1, 1) back to (0, 0).
    ASSERT_GT(points.size(), 3u);
    ExpectUV(points[2], 1, 1, c.name, 2);
    ExpectUV(points.back(), 0, 0, c.name, points.size() - 1);
    const std::vector<Cat4UV> diagonal(points.begin() + 2, points.end());
    for (const Cat4UV& p : diagonal) EXPECT_NEAR(p.u, p.v, 1e-12);
    if (!c.refined) {
        EXPECT_EQ(diagonal.size(), static_cast<std::size_t>(kSamples));
        return;
    }
    EXPECT_LT(diagonal.size(), static_cast<std::size_t>(kSamples));
    for (std::size_t k = 0; k + 1 < diagonal.size(); ++k) {
        const double s1 = diagonal[k].u, s2 = diagonal[k + 1].u;
        // Distance of the curve's middle from its chord, in host units.
        std::array<double, 3> a = Twisted(s1, s1), b = Twisted(s2, s2);
        std::array<double, 3> m = Twisted((s1 + s2) / 2, (s1 + s2) / 2);
        for (auto* p : {&a, &b, &m})
            for (double& x : *p) x *= factor;
        const std::array<double, 3> ab{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const std::array<double, 3> am{m[0] - a[0], m[1] - a[1], m[2] - a[2]};
        const double len2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
        const double along = (am[0] * ab[0] + am[1] * ab[1] + am[2] * ab[2]) / len2;
        const std::array<double, 3> off{am[0] - along * ab[0], am[1] - along * ab[1],
                                        am[2] - along * ab[2]};
        EXPECT_LE(std::sqrt(off[0] * off[0] + off[1] * off[1] + off[2] * off[2]),
                  tolerance_host * 1.0001)
            << "chord " << k << " from s = " << s1 << " to " << s2;
    }
}

// The tolerance is kept in millimetres and taken into model units: 0.254 mm
// is 0.01 of an inch model, the same curve in its own units as 0.01 mm of a
// millimetre model.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refine,
    ::testing::Values(RefineCase{"mm_model_mm_host", 1.0, true, 0.01, true},
                      RefineCase{"inch_model_mm_host", 25.4, true, 0.254, true},
                      RefineCase{"mm_model_inch_host", 1.0, false, 0.01, true},
                      RefineCase{"coarse", 1.0, true, 0.1, true},
                      RefineCase{"finer_than_the_samples", 1.0, true, 0.0001, false}),
    [](const ::testing::TestParamInfo<RefineCase>& param) {
        return std::string(param.param.name);
    });

// --- faces that cannot be made ----------------------------------------------------------

enum class Break { MissingEdge, BrokenEdgeBlock, NotAnEdge, BrokenFirstEdge };

class UnreadableEdge : public V4SurfaceTest, public ::testing::WithParamInterface<Break> {};

TEST_P(UnreadableEdge, SetsTheStopFlagAndSaysSoOnce)
{
    V4ModelBuilder model;
    const int plane = rivu::test::v4_plane(model, model.master(), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const int face =
        v4_face(model, model.master(), plane, {v4_polygon_edges({{0, 0}, {1, 0}, {1, 1}})});
    const int point = model.point(model.master(), {0, 0, 0});
    std::vector<int>& edges = model.entity(face).ints["edges"];
    switch (GetParam()) {
        case Break::MissingEdge:
            edges[1] = 9999;
            break;
        case Break::BrokenEdgeBlock: {
            // Segment order 0.
            std::vector<double>& block = model.entity(edges[1]).block;
            const std::int16_t zero = 0;
            std::memcpy(reinterpret_cast<unsigned char*>(block.data()) + 4 * 8 + 2, &zero, 2);
            break;
        }
        case Break::NotAnEdge:
            edges[1] = point;
            break;
        case Break::BrokenFirstEdge:
            model.entity(edges[0]).block.resize(2);
            break;
    }
    Serve(model);
    EXPECT_EQ(cat4_ImportFace(face, 11, 33, 1, 0), nullptr);
    EXPECT_TRUE(cat4_read_state().stop);
    EXPECT_TRUE(Surfaces().empty());
    // The edge is said once, however often the face is retried; then the
    // face.
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "CATIA V4 import");
    EXPECT_EQ(boxes[0].text,
              "An edge of a face could not be read. The remaining entities of the model are not "
              "imported.");
    EXPECT_EQ(boxes[1].caption, "CATIA V4 import");
    EXPECT_EQ(boxes[1].text,
              "A face could not be trimmed and was not imported.\nIts boundary could not be read "
              "or has too many points.");
    EXPECT_EQ(cat4_read_state().losses["face"].count, 1);
    // The host's chord deviation is back as it was.
    EXPECT_EQ(host_state().curve_chord_dev, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableEdge,
                         ::testing::Values(Break::MissingEdge, Break::BrokenEdgeBlock,
                                           Break::NotAnEdge, Break::BrokenFirstEdge));

TEST_F(V4SurfaceTest, BoundaryOfTooManyPointsDropsTheFaceOnly)
{
    V4ModelBuilder model;
    const int plane = rivu::test::v4_plane(model, model.master(), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // A plane whose axes are zero gives every sample the same point: nothing
    // can be redistributed, and the samples stand.
    const int flat = rivu::test::v4_plane(model, model.master(), {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    std::vector<V4EdgeCurve> edges = v4_polygon_edges({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    for (V4EdgeCurve& e : edges) e.segments[0].samples = 9000;  // 36000 points
    const int face = v4_face(model, model.master(), flat, {edges});
    const int fine = v4_face(model, model.master(), plane, {edges});
    Serve(model);
    EXPECT_EQ(cat4_ImportFace(face, 11, 33, 1, 0), nullptr);
    EXPECT_FALSE(cat4_read_state().stop);
    // On a true plane the same edges come down to a few points.
    db_list_ent_type* made = cat4_ImportFace(fine, 11, 33, 1, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_LT(Record(made).surf.trim.n_pts, 100);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "A face could not be trimmed and was not imported.\nIts boundary could not be read "
              "or has too many points.");
}

TEST_F(V4SurfaceTest, FacesThatCannotBeMade)
{
    V4ModelBuilder model;
    rivu::test::V4NurbsSurface flat;
    flat.u_knots = {0, 0, 1, 1};
    flat.v_knots = {0, 0, 1, 1};
    flat.poles = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const int nurbs = rivu::test::v4_nurbs_surface(model, model.master(), flat);
    const int plane = rivu::test::v4_plane(model, model.master(), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const auto triangle = v4_polygon_edges({{0, 0}, {1, 0}, {1, 1}});
    // A face on a support of another kind, a face whose loop count is 0,
    // and a face whose one loop is a there-and-back line.
    const int on_nurbs = v4_face(model, model.master(), nurbs, {triangle});
    const int no_loops = v4_face(model, model.master(), plane, {triangle});
    const std::int16_t zero = 0;
    std::memcpy(model.entity(no_loops).block.data(), &zero, 2);
    const int flat_loop = v4_face(model, model.master(), plane,
                                  {{v4_straight_edge(0, 0, 1, 0), v4_straight_edge(1, 0, 0, 0)}});
    Serve(model);
    EXPECT_EQ(cat4_ImportFace(on_nurbs, 11, 33, 1, 0), nullptr);
    EXPECT_EQ(cat4_ImportFace(no_loops, 11, 33, 1, 0), nullptr);
    EXPECT_EQ(cat4_ImportFace(flat_loop, 11, 33, 1, 0), nullptr);
    EXPECT_TRUE(Surfaces().empty());
    EXPECT_EQ(cat4_read_state().losses["face"].count, 3);
    EXPECT_FALSE(cat4_read_state().stop);
}

TEST_F(V4SurfaceTest, AStoppedReadMakesNoFace)
{
    V4ModelBuilder model;
    const int plane = rivu::test::v4_plane(model, model.master(), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const int face =
        v4_face(model, model.master(), plane, {v4_polygon_edges({{0, 0}, {1, 0}, {1, 1}})});
    Serve(model);
    cat4_read_state().stop = true;
    EXPECT_EQ(cat4_ImportFace(face, 11, 33, 1, 0), nullptr);
    EXPECT_TRUE(Surfaces().empty());
    EXPECT_TRUE(Boxes().empty());
}

// --- volumes and skins --------------------------------------------------------------------

class VolumeFaces : public V4SurfaceTest, public ::testing::WithParamInterface<int> {};

TEST_P(VolumeFaces, EachFaceInItsOwnColourOnTheVolumesLevel)
{
    V4ModelBuilder model;
    model.colour(1, 100, 0, 0).colour(2, 0, 0, 100);
    const int set = model.set(model.master());
    const int plane = rivu::test::v4_plane(model, model.master(), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const int red =
        v4_face(model, model.master(), plane, {v4_polygon_edges({{0, 0}, {1, 0}, {1, 1}})},
                V4Attributes{1, 1, 0, 0, {}});
    const int blue =
        v4_face(model, model.master(), plane, {v4_polygon_edges({{0, 0}, {1, 1}, {0, 1}})},
                V4Attributes{1, 2, 0, 0, {}});
    const int volume = rivu::test::v4_volume(model, set, GetParam(), {red, blue});
    Serve(model);
    cat4_ImportVolumeFaces(volume, 3, 44, model.master(), set, 1);
    std::vector<ent> trimmed;
    for (const ent& e : Surfaces())
        if (e.surf.type == SURF_TRIMMED) trimmed.push_back(e);
    ASSERT_EQ(trimmed.size(), 2u);
    EXPECT_EQ(trimmed[0].color, mc_Rgb2MsColor(255, 0, 0));
    EXPECT_EQ(trimmed[1].color, mc_Rgb2MsColor(0, 0, 255));
    for (const ent& e : trimmed) {
        EXPECT_EQ(e.level, 44);
        EXPECT_EQ(e.status & STATUS_BLANKED, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(VolumeAndSkin, VolumeFaces, ::testing::Values(7, 13));

TEST_F(V4SurfaceTest, VolumeWithoutFacesOrUnreadable)
{
    V4ModelBuilder model;
    const int empty = rivu::test::v4_volume(model, model.master(), 7, {});
    const int plane = rivu::test::v4_plane(model, model.master(), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    Serve(model);
    cat4_ImportVolumeFaces(empty, 3, 44, model.master(), 0, 1);
    cat4_ImportVolumeFaces(plane, 3, 44, model.master(), 0, 1);  // not a volume
    EXPECT_TRUE(Surfaces().empty());
    EXPECT_EQ(cat4_read_state().losses["volume"].count, 1);
}

}  // namespace
