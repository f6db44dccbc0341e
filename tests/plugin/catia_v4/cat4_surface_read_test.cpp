// Surface-family entities read through the V4 service end to end: the
// import loop gives the writers the unit factor of the model and the host,
// the surface map of each workspace walk, and the ditto placements.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/host/host_eval.h"
#include "plugin/catia_v4/cat4_surfaces.h"
#include "tests/plugin/catia_v4/cat4_read_fixture.h"
#include "tests/support/v4_model_surfaces.h"

namespace {

using rivu::test::v4_face;
using rivu::test::v4_polygon_edges;
using rivu::test::V4Attributes;
using rivu::test::V4ModelBuilder;
using rivu::test::V4NurbsCurve;
using rivu::test::V4PatchGrid;

const double kHalfRoot2 = std::sqrt(0.5);

V4PatchGrid TwistedPatch()
{
    V4PatchGrid grid;
    grid.patches.push_back(
        rivu::test::v4_bilinear_patch({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 10}));
    return grid;
}

// An inch model: a rational quarter circle of radius 2, a face on a plane,
// two faces on one parametric surface, a volume of one more face, and a
// ditto (turned 90 degrees about z, moved by (100, 0, 0)) of a detail
// holding a face on a plane.
V4ModelBuilder InchModel()
{
    V4ModelBuilder model;
    model.unit(25.4);
    const int master = model.master();
    const int set = model.set(master);
    rivu::test::v4_nurbs_curve(
        model, set,
        V4NurbsCurve{
            3, {0, 0, 0, 1, 1, 1}, {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {1, kHalfRoot2, 1}, 0, 1});
    const int plane = rivu::test::v4_plane(model, master, {0, 0, 5}, {1, 0, 0}, {0, 1, 0});
    v4_face(model, set, plane, {v4_polygon_edges({{0, 0}, {2, 0}, {2, 1}, {0, 1}})},
            V4Attributes{1, 0, 0, 0, "PLATE"});
    const int surface = rivu::test::v4_param_surface(model, master, TwistedPatch());
    v4_face(model, set, surface, {v4_polygon_edges({{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}})});
    v4_face(model, set, surface, {v4_polygon_edges({{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}})});
    const int loose = v4_face(model, master, plane, {v4_polygon_edges({{3, 0}, {4, 0}, {4, 1}})});
    rivu::test::v4_volume(model, set, 7, {loose});

    const int detail = model.detail();
    const int detail_set = model.set(detail);
    const int detail_plane = rivu::test::v4_plane(model, detail, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    v4_face(model, detail_set, detail_plane, {v4_polygon_edges({{1, 0}, {2, 0}, {2, 1}})});
    model.ditto(set, detail, rivu::test::v4_placement_z(90, {100, 0, 0}));
    return model;
}

struct HostCase {
    const char* name;
    bool metric;
    double factor;  // host units per inch of the model
};

class SurfaceRead : public Cat4ReadTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(SurfaceRead, EveryKindArrivesScaledAndPlaced)
{
    const HostCase& h = GetParam();
    SetMetric(h.metric);
    ASSERT_EQ(Read(InchModel()), 1);
    const Cat4ReadCounters& n = counters();
    EXPECT_EQ(n.curves, 1);
    EXPECT_EQ(n.trimmed_surfaces, 4);  // three in the master's set, one in the ditto
    EXPECT_EQ(n.volumes, 1);
    EXPECT_FALSE(cat4_read_state().stop);

    // The quarter circle keeps its radius, in host units.
    const std::vector<ent> curves = Entities(ENT_NURBS);
    ASSERT_EQ(curves.size(), 1u);
    for (const double t : {0.0, 0.3, 0.5, 1.0}) {
        double p[6] = {};
        ASSERT_EQ(eval_curve(&curves[0], t, 0, p), 0);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 2 * h.factor, 1e-9) << t;
    }

    std::vector<ent> trimmed, bases;
    for (const ent& e : Entities(ENT_SURFACE)) {
        if (e.surf.type == SURF_TRIMMED) trimmed.push_back(e);
        if (e.surf.type == SURF_PATCHES) bases.push_back(e);
    }
    // Five faces; the parametric surface both share stays as one hidden base.
    ASSERT_EQ(trimmed.size(), 5u);
    ASSERT_EQ(bases.size(), 1u);
    EXPECT_NE(bases[0].status & STATUS_BLANKED, 0);
    EXPECT_EQ(trimmed[1].surf.trim.base, trimmed[2].surf.trim.base);

    // Corners land where the model has them, in host units; the ditto's
    // face (1, 0) -> (100, 1), (2, 1) -> (99, 2).
    auto corner = [](const ent& e, std::size_t k) {
        double uv[2];
        std::memcpy(uv, e.surf.trim.trim + k * 16, 16);
        double out[9] = {};
        EXPECT_EQ(eval_surf(&e.surf, 0, uv[0], uv[1], out, 0, 0), 0);
        return std::array<double, 3>{out[0], out[1], out[2]};
    };
    struct Want {
        std::size_t face, point;
        std::array<double, 3> at;
    };
    const Want wants[] = {
        {0, 2, {2, 1, 5}},    // the plate's third corner
        {1, 2, {5, 10, 5}},   // (0.5, 1) on the twisted patch
        {2, 1, {10, 0, 0}},   // (1, 0)
        {3, 1, {4, 0, 5}},    // the volume's face
        {4, 0, {100, 1, 0}},  // inside the ditto
        {4, 2, {99, 2, 0}},
    };
    for (const Want& w : wants) {
        const auto p = corner(trimmed[w.face], w.point);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], w.at[c] * h.factor, 1e-9)
                << "face " << w.face << " point " << w.point;
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, SurfaceRead,
                         ::testing::Values(HostCase{"mm_host", true, 25.4},
                                           HostCase{"inch_host", false, 1.0}),
                         [](const ::testing::TestParamInfo<HostCase>& param) {
                             return std::string(param.param.name);
                         });

// An edge that cannot be read ends the walk: what follows in the set is not
// imported, and the read still finishes.
TEST_F(Cat4ReadTest, UnreadableEdgeStopsTheWalk)
{
    V4ModelBuilder model;
    const int set = model.set(model.master());
    const int plane = rivu::test::v4_plane(model, model.master(), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const int face = v4_face(model, set, plane, {v4_polygon_edges({{0, 0}, {1, 0}, {1, 1}})});
    model.entity(face).ints["edges"][2] = 9999;
    model.point(set, {1, 2, 3});
    ASSERT_EQ(Read(model), 1);
    EXPECT_TRUE(cat4_read_state().stop);
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(counters().trimmed_surfaces, 1);
    EXPECT_EQ(counters().points, 0);
}

}  // namespace
