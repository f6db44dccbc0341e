// Exact V4 solids into the host: a cube, a cylinder and a block with a hole
// through it, in millimetre and inch hosts, against hand-worked volumes and
// boxes; bodies that fail and bodies that follow them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "tests/plugin/catia_v4/cat4_solid_fixture.h"

namespace {

using rivu::test::V4BrepBuilder;
using rivu::test::V4ModelBuilder;

constexpr double kPi = 3.14159265358979323846;

// The area the standard cubic quarter arcs enclose for a unit circle:
// Green's theorem on one quarter (control points (1, 0), (1, k), (k, 1),
// (0, 1)) gives 1/2 + 3k/5 - 3k^2/20.
double CubicDiscArea()
{
    const double k = 4.0 / 3.0 * std::tan(kPi / 8);
    return 4 * (0.5 + 3 * k / 5 - 3 * k * k / 20);
}

struct Shape {
    std::string name;
    std::function<void(V4BrepBuilder&)> build;
    int faces;
    double volume;  // in model units
    double box[6];  // in model units
    // Relative, of the volume: what the host's integration misses over
    // B-spline faces (the adaptive integration gives the hand-worked value
    // within 1e-9).
    double tolerance;
};

std::vector<Shape> Shapes()
{
    return {
        {"cube",
         [](V4BrepBuilder& b) {
             rivu::test::v4_brep_cube(b, 10, {1, 2, 3});
         },
         6,
         1000,
         {1, 2, 3, 11, 12, 13},
         1e-9},
        {"cylinder, discs first",
         [](V4BrepBuilder& b) { rivu::test::v4_brep_cylinder(b, 5, 8); },
         3,
         8 * 25 * CubicDiscArea(),
         {-5, -5, 0, 5, 5, 8},
         2e-3},
        {"cylinder, side first",
         [](V4BrepBuilder& b) { rivu::test::v4_brep_cylinder(b, 5, 8, true); },
         3,
         8 * 25 * CubicDiscArea(),
         {-5, -5, 0, 5, 5, 8},
         2e-3},
        // Eight cubic arcs round the hole enclose pi r^2 within 5e-6 of it.
        {"block with a hole",
         [](V4BrepBuilder& b) { rivu::test::v4_brep_holed_block(b, 20, 16, 10, 8, 7, 4); },
         8,
         20 * 16 * 10 - kPi * 16 * 10,
         {0, 0, 0, 20, 16, 10},
         2e-4},
    };
}

struct Units {
    const char* name;
    double model_unit;
    bool metric_host;
};

const Units kUnits[] = {
    {"mm model, mm host", 1, true},
    {"mm model, inch host", 1, false},
    {"inch model, mm host", 25.4, true},
};

class V4ExactSolidTest : public V4SolidTest {};

TEST_F(V4ExactSolidTest, SolidsArriveWithTheirVolumeAndBox)
{
    for (const Shape& shape : Shapes()) {
        for (const Units& u : kUnits) {
            SCOPED_TRACE(shape.name + std::string(", ") + u.name);
            host_state().reset();
            V4ModelBuilder model;
            model.unit(u.model_unit);
            const int set = model.set(model.master());
            V4BrepBuilder brep(model, model.master());
            shape.build(brep);
            const int solid = brep.solid(set);
            Serve(model);
            const double unit = UseUnit(u.model_unit, u.metric_host);
            host_state().main_level = 7;
            host_state().main_color = 3;

            ASSERT_EQ(cat4_ImportExactSolid(solid, 12, 40, unit, 0.001), 0);
            EXPECT_EQ(cat4_read_state().counters.failed_solids, 0);
            // The host's current level and colour come back.
            EXPECT_EQ(host_state().main_level, 7);
            EXPECT_EQ(host_state().main_color, 3);
            const auto solids = Solids();
            ASSERT_EQ(solids.size(), 1u);
            const std::vector<ent> records = Entities(ENT_SOLID);
            EXPECT_EQ(records[0].color, 12);
            EXPECT_EQ(records[0].level, 40);
            rivu::host::SolidSummary s;
            ASSERT_TRUE(rivu::host::DescribeSolid(solids[0], &s));
            EXPECT_TRUE(s.valid);
            EXPECT_TRUE(s.closed);
            EXPECT_EQ(s.faces, shape.faces);
            const double volume = shape.volume * unit * unit * unit;
            EXPECT_NEAR(s.volume, volume, volume * shape.tolerance);
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(s.box[i], shape.box[i] * unit, 1e-5 * unit) << "box " << i;
        }
    }
}

}  // namespace
