// Host surfaces measured as the yardstick measures imported ones: a plane
// patch and a trapezoid (whose |Su x Sv| varies across it), each whole or
// trimmed by loops given in either turn, with a hole, folded on itself, or
// broken; and the nearest point of a quarter cylinder, onto which the
// yardstick lays the triangles of a face; frames too narrow for the grid
// of inner samples.
#include "tests/plugin/import_v5/host_surface_measure.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/host/host_bytes.h"
#include "platform/host/host_db.h"
#include "tests/plugin/import_v5/host_entities.h"
#include "tests/plugin/import_v5/import_test_fixture.h"
#include "tests/support/host/host_store.h"

namespace {

using UV = std::array<double, 2>;
using Loops = std::vector<std::vector<UV>>;

class HostSurfaceMeasure : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        dbinit();
    }

    // A trimmed-surface record over the base, its buffer kept here.
    ent Trimmed(db_list_ent_type* base, const Loops& loops, std::uint16_t flags = 0)
    {
        std::size_t points = 0;
        for (const auto& loop : loops) points += loop.size();
        buffer_.assign(points * 16 + loops.size() * 4, 0);
        std::size_t at = 0;
        for (std::size_t l = 0; l < loops.size(); ++l) {
            rivu::host::PutU16(&buffer_[points * 16 + l * 4], static_cast<std::uint16_t>(at));
            rivu::host::PutU16(&buffer_[points * 16 + l * 4 + 2],
                               static_cast<std::uint16_t>(loops[l].size() - 1));
            for (const UV& p : loops[l]) {
                rivu::host::PutF64(&buffer_[at * 16], p[0]);
                rivu::host::PutF64(&buffer_[at * 16 + 8], p[1]);
                ++at;
            }
        }
        ent e = HostRecord(base);
        e.persistent_id = 77;
        e.surf.type = SURF_TRIMMED;
        e.surf.flags = flags;
        e.surf.trim = {};
        e.surf.trim.base = base;
        e.surf.trim.n_pts = static_cast<std::uint16_t>(points);
        e.surf.trim.trim = buffer_.data();
        e.surf.trim.n_bnd = static_cast<std::uint16_t>(loops.size());
        return e;
    }

    std::vector<std::uint8_t> buffer_;
};

// 10 x 20 in x and y: |Su x Sv| = 200 everywhere.
db_list_ent_type* Plane()
{
    const double c[4][3] = {{0, 0, 0}, {10, 0, 0}, {0, 20, 0}, {10, 20, 0}};
    return rivu_test::StorePlanePatch(c);
}

// x = 10 u (1 + v), y = 10 v: |Su x Sv| = 100 (1 + v).
db_list_ent_type* Trapezoid()
{
    const double c[4][3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {20, 10, 0}};
    return rivu_test::StorePlanePatch(c);
}

const std::vector<UV> kSquare{{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}};
const std::vector<UV> kSquareClockwise{{0.1, 0.1}, {0.1, 0.9}, {0.9, 0.9}, {0.9, 0.1}};
const std::vector<UV> kHole{{0.4, 0.4}, {0.6, 0.4}, {0.6, 0.6}, {0.4, 0.6}};
const std::vector<UV> kHoleClockwise{{0.4, 0.4}, {0.4, 0.6}, {0.6, 0.6}, {0.6, 0.4}};
const std::vector<UV> kTriangle{{0, 0}, {1, 0}, {0, 1}};

struct AreaCase {
    const char* name;
    db_list_ent_type* (*base)();
    Loops loops;
    double area;
};

TEST_F(HostSurfaceMeasure, AreaOfTheRegionTheLoopsBound)
{
    const AreaCase cases[] = {
        {"square", Plane, {kSquare}, 0.64 * 200},
        {"square turning clockwise", Plane, {kSquareClockwise}, 0.64 * 200},
        {"square less a hole", Plane, {kSquare, kHole}, 0.60 * 200},
        {"hole turning as the outer loop", Plane, {kSquare, kHoleClockwise}, 0.60 * 200},
        // Each loop's crossing parts cancel: the area shows the fold.
        {"outer loop folded on itself", Plane, {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}}, 0},
        {"trapezoid triangle", Trapezoid, {kTriangle}, 200.0 / 3},
        {"trapezoid square", Trapezoid, {kSquare}, 100 * 0.64 * 1.5},
    };
    for (const AreaCase& c : cases) {
        const rivu_test::SurfaceMeasure m =
            rivu_test::MeasureSurface(Trimmed(c.base(), c.loops), 1);
        ASSERT_TRUE(m.usable) << c.name << ": " << m.why;
        EXPECT_NEAR(m.area, c.area, 1e-6 * (1 + c.area)) << c.name;
        EXPECT_EQ(m.hostId, 77) << c.name;
    }
}

TEST_F(HostSurfaceMeasure, UntrimmedPatchBoxPointAndNormal)
{
    const ent plane = HostRecord(Plane());
    const rivu_test::SurfaceMeasure m = rivu_test::MeasureSurface(plane, 1);
    ASSERT_TRUE(m.usable) << m.why;
    EXPECT_NEAR(m.area, 200, 1e-9);
    EXPECT_NEAR((m.box.lo - Kit_pnt(0, 0, 0)).Norm(), 0, 1e-12);
    EXPECT_NEAR((m.box.hi - Kit_pnt(10, 20, 0)).Norm(), 0, 1e-12);
    ASSERT_TRUE(m.hasNormal);
    EXPECT_NEAR((m.normal - Kit_pnt(0, 0, 1)).Norm(), 0, 1e-12);
    EXPECT_NEAR((m.point - Kit_pnt(5, 10, 0)).Norm(), 0, 1.0) << "near the middle";
}

TEST_F(HostSurfaceMeasure, ReversedFlagAndHostUnits)
{
    const rivu_test::SurfaceMeasure m =
        rivu_test::MeasureSurface(Trimmed(Plane(), {kSquare, kHole}, SURF_FLAG_REVERSED), 25.4);
    ASSERT_TRUE(m.usable) << m.why;
    EXPECT_NEAR(m.area, 120 * 25.4 * 25.4, 1e-6);
    EXPECT_NEAR((m.box.lo - Kit_pnt(25.4, 50.8, 0)).Norm(), 0, 1e-9);
    EXPECT_NEAR((m.box.hi - Kit_pnt(228.6, 457.2, 0)).Norm(), 0, 1e-9);
    ASSERT_TRUE(m.hasNormal);
    EXPECT_NEAR((m.normal - Kit_pnt(0, 0, -1)).Norm(), 0, 1e-12);
    // The inner point is off the hole.
    EXPECT_FALSE(m.point.x > 0.4 * 254 && m.point.x < 0.6 * 254 && m.point.y > 0.4 * 508 &&
                 m.point.y < 0.6 * 508);
}

// Faces too narrow for the grid of inner samples (the bottom frame of a
// box-shaped part, 10 mm wide on 1170 x 2120 mm) still get an inner point
// with its normal: on the frame, off the hole.
TEST_F(HostSurfaceMeasure, NarrowFramesGetAnInnerPoint)
{
    const std::vector<UV> hole{{0.01, 0.01}, {0.99, 0.01}, {0.99, 0.99}, {0.01, 0.99}};
    // The same frame open at the top: one loop.
    const std::vector<UV> open{{0, 0},       {1, 0},       {1, 1},       {0.99, 1},
                               {0.99, 0.01}, {0.01, 0.01}, {0.01, 1},    {0, 1}};
    const struct {
        const char* name;
        Loops loops;
        double area;
    } cases[] = {
        {"closed frame", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, hole}, 200 - 0.98 * 0.98 * 200},
        {"frame open on one side", {open}, (1 - 0.98 * 0.99) * 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const rivu_test::SurfaceMeasure m = rivu_test::MeasureSurface(Trimmed(Plane(), c.loops), 1);
        ASSERT_TRUE(m.usable) << m.why;
        EXPECT_NEAR(m.area, c.area, 1e-6);
        ASSERT_TRUE(m.hasNormal);
        EXPECT_NEAR((m.normal - Kit_pnt(0, 0, 1)).Norm(), 0, 1e-12);
        // On the frame: within 0.1 of x = 0 or 10, or 0.2 of y = 0 or 20.
        const Kit_pnt& p = m.point;
        EXPECT_TRUE(p.x < 0.1 || p.x > 9.9 || p.y < 0.2 || p.y > 19.8) << p.x << " " << p.y;
        EXPECT_TRUE(p.x >= 0 && p.x <= 10 && p.y >= 0 && p.y <= 20) << p.x << " " << p.y;
    }
}

// A quarter of the cylinder of radius 10 about z, from z = 0 to 20, as a
// rational NURBS patch, in host units of `millimetres` mm.
db_list_ent_type* QuarterCylinder(double millimetres)
{
    surf_type s{};
    s.type = SURF_NURBS;
    s.flags = SURF_FLAG_STANDARD;
    s.u1 = s.v1 = 1;
    s.nurbs.n_u_knots = 6;
    s.nurbs.n_v_knots = 4;
    s.nurbs.n_u_pts = 3;
    s.nurbs.n_v_pts = 2;
    s.nurbs.dim = 4;
    s.nurbs.u_degree = 2;
    s.nurbs.v_degree = 1;
    s.nurbs.rat_flags = 0;
    s.nurbs.one = 1;
    if (!alloc_surf_data_ptr(&s, 0)) return nullptr;
    const double knots[10] = {0, 0, 0, 1, 1, 1, 0, 0, 1, 1};
    for (int i = 0; i < 10; ++i) s.nurbs.knots[i] = knots[i];
    const double w = std::sqrt(0.5);
    const double poles[3][3] = {{1, 10, 0}, {w, 10, 10}, {1, 0, 10}};  // weight, x, y
    for (int v = 0; v < 2; ++v) {
        for (int u = 0; u < 3; ++u) {
            double* p = &s.nurbs.pts[(v * 3 + u) * 4];
            p[0] = poles[u][0];
            p[1] = poles[u][0] * poles[u][1] / millimetres;
            p[2] = poles[u][0] * poles[u][2] / millimetres;
            p[3] = poles[u][0] * 20 * v / millimetres;
        }
    }
    db_list_ent_type* out = nullptr;
    put_surf_in_db(&s, 5, 2, 0, &out);
    return out;
}

TEST_F(HostSurfaceMeasure, NearestPointOfARoundSurface)
{
    const double pi = std::acos(-1.0);
    const auto at = [pi](double r, double degrees, double z) {
        return Kit_pnt(r * std::cos(degrees * pi / 180), r * std::sin(degrees * pi / 180), z);
    };
    const struct {
        const char* name;
        Kit_pnt p;
        Kit_pnt foot;
    } cases[] = {
        // Near it, as the midpoint of a triangle's side is.
        {"outside", at(11, 30, 5), at(10, 30, 5)},
        {"inside", at(9, 60, 12), at(10, 60, 12)},
        {"on it", at(10, 45, 0), at(10, 45, 0)},
        {"near the seam of the samples", at(10.5, 89.9, 19.99), at(10, 89.9, 19.99)},
        {"beyond its top", at(10, 20, 25), at(10, 20, 20)},
        {"beyond its turn", at(10, -30, 5), Kit_pnt(10, 0, 5)},
    };
    for (const double millimetres : {1.0, 25.4}) {
        dbinit();
        const rivu_test::SurfaceMeasure m =
            rivu_test::MeasureSurface(HostRecord(QuarterCylinder(millimetres)), millimetres);
        ASSERT_TRUE(m.usable) << m.why;
        EXPECT_NEAR(m.area, pi * 5 * 20, 1e-6);
        ASSERT_NE(m.exact, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in units of " + std::to_string(millimetres));
            Kit_pnt foot, normal;
            ASSERT_TRUE(m.exact->Foot(c.p, &foot, &normal));
            EXPECT_NEAR((foot - c.foot).Norm(), 0, 1e-9);
            EXPECT_NEAR(normal.Norm(), 1, 1e-12);
            const Kit_pnt radial = Kit_pnt(foot.x, foot.y, 0) / 10;
            EXPECT_NEAR(std::abs(normal.Dot(radial)), 1, 1e-9);
        }
    }
}

TEST_F(HostSurfaceMeasure, BrokenTrimsAreUnusableWithTheirReason)
{
    struct Broken {
        const char* name;
        void (*damage)(ent&);
        const char* why;
    };
    const Broken cases[] = {
        {"no boundary", [](ent& e) { e.surf.trim.n_bnd = 0; }, "no trim loop"},
        {"boundary past the points", [](ent& e) { e.surf.trim.n_pts = 2; }, "boundary points"},
        {"no buffer", [](ent& e) { e.surf.trim.trim = nullptr; }, "no trim loop"},
    };
    for (const Broken& c : cases) {
        ent e = Trimmed(Plane(), {kSquare});
        c.damage(e);
        const rivu_test::SurfaceMeasure m = rivu_test::MeasureSurface(e, 1);
        EXPECT_FALSE(m.usable) << c.name;
        EXPECT_NE(m.why.find(c.why), std::string::npos) << c.name << ": " << m.why;
    }
}

}  // namespace
