/*
 * Runs the bridge's operations on kit surfaces and curves: normals, mapping of parameter-space
 * curves into 3D, planar offsets, and the context that keeps the tolerance. Much of it turns on
 * state shared between calls: a mapping holds its surface in kit_iw_state until a call asks for
 * release, and while one is held it wins over a plain surface passed in. The tolerance follows the
 * held surface and falls back to a default when the context is restarted. Results are checked
 * against simple formulas or direct evaluation, and the held slots are checked after success and
 * failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "kit/base/st_memory.h"
#include "kit/surfaces/kit_offset_surface.h"
#include "tests/kit/occt/kit_iw_test_util.h"

namespace {

using namespace iw_test;

TEST_F(Bridge, CylinderPatchNormalIsRadial)
{
    auto cylinder = CylinderQuarter(2, 3);
    for (double u : {0.0, 0.25, 0.5, 1.0}) {
        for (double v : {0.0, 0.5}) {
            Kit_pnt n;
            // The status is 0 on success and 1 on failure.
            ASSERT_EQ(kit_iwapi_surface_normal_at(Kit_SmartPtr<Kit_Surface>(cylinder), u, v, n), 0);
            Kit_pnt p;
            cylinder->EvaluatePoint(u, v, p);
            // Dropping z and dividing by the radius 2 gives the unit radial vector; at u = 0 that
            // is (2, 0, 0) / 2 = (1, 0, 0).
            const Kit_pnt radial = Kit_pnt(p.x, p.y, 0) / 2.0;
            // Two unit vectors have a dot product of 1 or -1 only when parallel. The absolute
            // value leaves open whether the normal points in or out.
            EXPECT_NEAR(std::fabs(n.Dot(radial)), 1.0, 1e-9) << u << ", " << v;
            // The surface's own normal goes through the registered kernel.
            Kit_vec m;
            ASSERT_EQ(cylinder->EvaluateNormal(u, v, m), kitNoError);
            EXPECT_TRUE(Near(m, n, 1e-12));
        }
    }
    // A failing call must leave its output argument alone, so it starts with a value that no
    // normal would have.
    Kit_pnt untouched(7, 7, 7);
    EXPECT_EQ(kit_iwapi_surface_normal_at(nullptr, 0.5, 0.5, untouched), 1);
    EXPECT_EQ(untouched, Kit_pnt(7, 7, 7));
}

TEST_F(Bridge, ParameterSpaceCurvesMapOntoTheirSurfaces)
{
    struct Case {
        const char* name;
        Kit_SmartPtr<Kit_NurbsSurface> surface;
        Kit_SmartPtr<Kit_Curve> pcurve;
        // Distance of a mapped point from the expected shape.
        double (*off)(const Kit_pnt&);
        Kit_pnt start, end;
    };
    // The plane maps (u, v) to (4u, 4v, 0), so (0.25, 0.25) lands on (1, 1, 0) and (0.75, 0.5) on
    // (3, 2, 0). On the cylinder of height 3, v = 0.5 is z = 1.5, and u from 0 to 1 turns from the
    // x axis to the y axis.
    const Case cases[] = {
        {"line on a plane gives a segment",
         Bilinear({0, 0, 0}, {0, 4, 0}, {4, 0, 0}, {4, 4, 0}),
         PLine(0.25, 0.25, 0.75, 0.5),
         [](const Kit_pnt& p) {
             // On the segment (1, 1, 0) - (3, 2, 0): y = 1 + (x - 1) / 2, z = 0.
             return std::fabs(p.y - (1 + (p.x - 1) / 2)) + std::fabs(p.z);
         },
         {1, 1, 0},
         {3, 2, 0}},
        {"iso-line on a cylinder gives an arc",
         CylinderQuarter(2, 3),
         PLine(0, 0.5, 1, 0.5),
         [](const Kit_pnt& p) {
             return std::fabs(std::hypot(p.x, p.y) - 2) + std::fabs(p.z - 1.5);
         },
         {2, 0, 1.5},
         {0, 2, 1.5}},
    };
    for (const Case& c : cases) {
        Kit_SmartPtr<Kit_Curve> mapped =
            kit_iwapi_map_pcurve_on_surface(Kit_SmartPtr<Kit_Surface>(c.surface), c.pcurve, true);
        ASSERT_TRUE(mapped) << c.name;
        // The last argument, true, asked for release, so the next case cannot pick up this one's
        // surface.
        EXPECT_TRUE(kit_iw_state().heldSurface.IsNull()) << c.name;
        double t0 = 0, t1 = 0;
        mapped->GetDomain(t0, t1);
        // Eleven samples test the shape between the ends; the ends themselves are held to the
        // tighter 1e-6 below.
        for (int i = 0; i <= 10; ++i) {
            Kit_pnt p;
            mapped->EvaluatePoint(t0 + (t1 - t0) * i / 10, p);
            EXPECT_LT(c.off(p), 1e-3) << c.name << " at " << i;
        }
        Kit_pnt a, b;
        mapped->EvaluatePoint(t0, a);
        mapped->EvaluatePoint(t1, b);
        EXPECT_TRUE(Near(a, c.start, 1e-6)) << c.name;
        EXPECT_TRUE(Near(b, c.end, 1e-6)) << c.name;
    }
}

TEST_F(Bridge, HeldSurfaceIsKeptUntilReleased)
{
    // The patches differ only in height, 0 and 5, so the z of a mapped point tells which surface
    // was used.
    auto low = Bilinear({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0});
    auto high = Bilinear({0, 0, 5}, {0, 1, 5}, {1, 0, 5}, {1, 1, 5});
    auto first =
        kit_iwapi_map_pcurve_on_surface(Kit_SmartPtr<Kit_Surface>(low), PLine(0, 0, 1, 1), false);
    ASSERT_TRUE(first);
    // With false as the last argument the surface stays in its slot for the next call.
    EXPECT_FALSE(kit_iw_state().heldSurface.IsNull());
    // The surface argument is ignored while one is held.
    auto second =
        kit_iwapi_map_pcurve_on_surface(Kit_SmartPtr<Kit_Surface>(high), PLine(0, 0, 1, 1), true);
    ASSERT_TRUE(second);
    Kit_pnt p;
    second->EvaluatePoint(second->GetStartParameter(), p);
    // A height of 0 means the held low patch was used, although the high one was passed.
    EXPECT_NEAR(p.z, 0.0, 1e-9);
    EXPECT_TRUE(kit_iw_state().heldSurface.IsNull());
    EXPECT_TRUE(kit_iw_state().heldCurve.IsNull());

    // Releasing happens on failure too (no pcurve to map).
    kit_iwapi_map_pcurve_on_surface(Kit_SmartPtr<Kit_Surface>(high), nullptr, true);
    EXPECT_TRUE(kit_iw_state().heldSurface.IsNull());
}

TEST_F(Bridge, ToleranceFollowsTheHeldSurface)
{
    struct Case {
        double size;       // edge of a square patch: diagonal size * sqrt(2)
        double tolerance;  // the mapping's starting tolerance
    };
    // The tolerance is a hundredth of the diagonal, capped at 0.01. A diagonal of 50 gives 0.5 and
    // is cut to 0.01; a diagonal of 0.2 gives 0.002 and stays.
    for (const Case& c : {Case{50 / std::sqrt(2.0), 0.01}, Case{0.2 / std::sqrt(2.0), 0.002}}) {
        // Empties the slot so that the tolerance comes from this case's patch, not from the one
        // before.
        kit_iw_release_held_surface();
        kit_iw_hold_surface(Kit_SmartPtr<Kit_Surface>(
            Bilinear({0, 0, 0}, {0, c.size, 0}, {c.size, 0, 0}, {c.size, c.size, 0})));
        kit_iw_hold_curve(PLine(0, 0, 1, 1));
        // The mapping has to run before the tolerance is read, because the cap is applied there
        // and not when the surface is held.
        ASSERT_TRUE(kit_iw_held_pcurve_to_3d());
        EXPECT_NEAR(kit_iw_curve_on_surface_tolerance(), c.tolerance, 1e-12) << c.size;
    }
    // Starting again keeps the same context object but puts back the default: the last case left
    // 0.002, so reading 0.01 shows the reset.
    Kit_IwContext* context = kit_iw_get_context();
    kit_iw_init_context();
    EXPECT_EQ(kit_iw_get_context(), context);
    EXPECT_EQ(kit_iw_curve_on_surface_tolerance(), 0.01);
}

TEST_F(Bridge, PlanarOffsetOfASegment)
{
    auto line =
        Kit_SmartPtr<Kit_Curve>(curve_test::Nurbs(1, {0, 1}, {2, 2}, {{0, 0, 0}, {2, 0, 0}}));
    for (double d : {1.0, -0.5}) {
        auto offset = kit_iwapi_offset_nurbs_curve_planar(line, d, Kit_pnt(0, 0, 1));
        ASSERT_TRUE(offset) << d;
        for (double t : {0.0, 0.5, 1.0}) {
            Kit_pnt p;
            offset->EvaluatePoint(t, p);
            // The segment lies along x, so the offset shows up as a change in y alone. The
            // absolute value leaves the side open; the curved test below fixes it.
            EXPECT_NEAR(std::fabs(p.y), std::fabs(d), 1e-6) << d;
            EXPECT_NEAR(p.z, 0.0, 1e-9);
        }
    }
    EXPECT_TRUE(kit_iw_state().heldCurve.IsNull());
    // No direction, or no distance: no offset, and the reason is said.
    for (const auto& [distance, direction] :
         {std::pair{1.0, Kit_pnt(0, 0, 0)}, std::pair{std::nan(""), Kit_pnt(0, 0, 1)}}) {
        // A new catcher each round, so the single line expected belongs to this refusal.
        FailureReports reports;
        EXPECT_FALSE(kit_iwapi_offset_nurbs_curve_planar(line, distance, direction));
        ASSERT_EQ(FailureReports::Lines().size(), 1u);
        EXPECT_NE(FailureReports::Lines()[0].find(" not asked of the kernel: no direction or no "
                                                  "finite distance"),
                  std::string::npos)
            << FailureReports::Lines()[0];
    }
}

// A curved basis: the offset keeps the basis's parameter, comes within the
// kernel's tolerance of P + d unit(T x direction), and is a quintic (no
// heavier to evaluate than the profiles it sits among); a polygon, whose
// corners have no offset, is refused with the kernel's reason.
TEST_F(Bridge, PlanarOffsetOfACurveFollowsItWithinTheTolerance)
{
    // A cubic S in the xy plane over [0, 2], C2 at its inner knot.
    auto basis = Kit_SmartPtr<Kit_Curve>(curve_test::Nurbs(
        3, {0, 1, 2}, {4, 1, 4}, {{0, 0, 0}, {2, 3, 0}, {4, -1, 0}, {6, 2, 0}, {8, 0, 0}}));
    for (double d : {0.5, -0.25}) {
        SCOPED_TRACE(d);
        auto offset = kit_iwapi_offset_nurbs_curve_planar(basis, d, Kit_pnt(0, 0, 1));
        ASSERT_TRUE(offset);
        // Bounds the cost of evaluation: following the basis closely must not be bought with a
        // higher degree.
        EXPECT_LE(offset->GetDegree(), 5);
        double t0 = 0, t1 = 0;
        offset->GetDomain(t0, t1);
        // The offset has the basis's domain, which lets the loop compare both curves at the same
        // t.
        EXPECT_NEAR(t0, 0, 1e-12);
        EXPECT_NEAR(t1, 2, 1e-12);
        for (int i = 0; i <= 100; ++i) {
            const double t = 2.0 * i / 100;
            Kit_pnt p, q;
            Kit_vec tangent;
            ASSERT_EQ(basis->EvaluatePoint(t, p), kitNoError);
            ASSERT_EQ(basis->EvaluateDerivative(t, tangent), kitNoError);
            // For a tangent along +x this gives (1, 0, 0) x (0, 0, 1) = (0, -1, 0), so a positive
            // distance lies to the right of the direction of travel, seen from +z.
            Kit_vec side = tangent.Cross(Kit_vec(0, 0, 1));
            side.Normalize();
            ASSERT_EQ(offset->EvaluatePoint(t, q), kitNoError);
            EXPECT_NEAR((q - (p + side * d)).Norm(), 0, 1e-5) << t;
        }
    }
    // The direction turns by 45 degrees at (2, 0, 0), so the side vector jumps there and no
    // continuous offset exists.
    auto polygon = Kit_SmartPtr<Kit_Curve>(
        curve_test::Nurbs(1, {0, 1, 2}, {2, 1, 2}, {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}}));
    FailureReports reports;
    EXPECT_FALSE(kit_iwapi_offset_nurbs_curve_planar(polygon, 0.5, Kit_pnt(0, 0, 1)));
    EXPECT_FALSE(FailureReports::Lines().empty());
    // A refusal must empty the curve slot too, or the next operation would find a stale curve.
    EXPECT_TRUE(kit_iw_state().heldCurve.IsNull());
}

}  // namespace

namespace {

using namespace iw_test;

TEST_F(Bridge, ContextKeepsItsToleranceInACountedBlock)
{
    // The fixture has already made a context, and starting again would only reuse it. It is
    // dropped first so that the start below really allocates.
    kit_iw_release_globals();
    const St_MemoryState before = st_memory_state();
    kit_iw_init_context();
    EXPECT_NE(kit_iw_get_context(), nullptr);
    // The counts are compared with the snapshot, not with fixed numbers, as other code may have
    // used the same allocator before.
    EXPECT_EQ(st_memory_state().st_alloc_count, before.st_alloc_count + 1);
    kit_iw_release_globals();
    EXPECT_EQ(kit_iw_get_context(), nullptr);
    // The expected free count is one lower than in the snapshot, so it moves down when the block
    // is returned.
    EXPECT_EQ(st_memory_state().st_free_count, before.st_free_count - 1);
    // Without a context the default tolerance stands.
    EXPECT_EQ(kit_iw_curve_on_surface_tolerance(), 0.01);
}

TEST_F(Bridge, ParameterSpaceCurveOnAnOffsetSurface)
{
    auto plane = Bilinear({0, 0, 0}, {0, 4, 0}, {4, 0, 0}, {4, 4, 0});
    auto pcurve = curve_test::Nurbs(1, {0, 1}, {2, 2}, {{0.25, 0.25, 0}, {0.75, 0.25, 0}});
    auto mapped = kit_iw_pcurve_to_3d_on_offset_surface(plane, 2.0, pcurve);
    ASSERT_TRUE(mapped);
    double t0 = 0, t1 = 0;
    mapped->GetDomain(t0, t1);
    Kit_pnt a, b;
    mapped->EvaluatePoint(t0, a);
    mapped->EvaluatePoint(t1, b);
    // The plane's normal is +z or -z: the segment lies 2 away from it.
    EXPECT_NEAR(std::fabs(a.z), 2.0, 1e-6);
    EXPECT_TRUE(Near(Kit_pnt(a.x, a.y, 0), Kit_pnt(1, 1, 0), 1e-6));
    EXPECT_TRUE(Near(Kit_pnt(b.x, b.y, 0), Kit_pnt(3, 1, 0), 1e-6));
    EXPECT_FALSE(kit_iw_pcurve_to_3d_on_offset_surface(nullptr, 2.0, pcurve));
}

TEST_F(Bridge, MappingOnAnOffsetFaceLeavesTheHeldSurface)
{
    // The cylinder is held first, so the offset mapping below runs while the slot is occupied.
    auto held = CylinderQuarter(2, 3);
    auto pcurve = curve_test::Nurbs(1, {0, 1}, {2, 2}, {{0.25, 0.25, 0}, {0.75, 0.25, 0}});
    Kit_SmartPtr<Kit_Curve> onHeld =
        kit_iwapi_map_pcurve_on_surface(Kit_SmartPtr<Kit_Surface>(held), pcurve, false);
    ASSERT_TRUE(onHeld);

    Kit_SmartPtr<Kit_Surface> plane(Bilinear({0, 0, 0}, {0, 4, 0}, {4, 0, 0}, {4, 4, 0}));
    // An offset surface is mapped on its own path: the held cylinder neither replaces it nor is
    // replaced by it.
    Kit_SmartPtr<Kit_Surface> offset(Kit_OffsetSurface::create(plane, 2.0));
    Kit_SmartPtr<Kit_Curve> mapped = kit_iwapi_map_pcurve_on_surface(offset, pcurve, false);
    ASSERT_TRUE(mapped);
    double t0 = 0, t1 = 0;
    mapped->GetDomain(t0, t1);
    Kit_pnt a, onOffset;
    mapped->EvaluatePoint(t0, a);
    offset->EvaluatePoint(0.25, 0.25, onOffset);
    // The start must lie on the offset at the pcurve's first point, (0.25, 0.25), and not on the
    // cylinder.
    EXPECT_TRUE(Near(a, onOffset, 1e-6));
    // An empty pcurve gives no curve, not a throw.
    EXPECT_FALSE(kit_iwapi_map_pcurve_on_surface(offset, Kit_SmartPtr<Kit_Curve>(), false));

    // The cylinder is still held: the next pcurve goes onto it whatever is passed.
    Kit_SmartPtr<Kit_Curve> again = kit_iwapi_map_pcurve_on_surface(plane, pcurve, true);
    ASSERT_TRUE(again);
    Kit_pnt b, c;
    again->GetDomain(t0, t1);
    again->EvaluatePoint(t0, b);
    onHeld->GetDomain(t0, t1);
    onHeld->EvaluatePoint(t0, c);
    // Both starts lie on the cylinder, at height 0.25 * 3 = 0.75; had the passed plane been used,
    // z would be 0.
    EXPECT_TRUE(Near(b, c, 1e-6));
}

}  // namespace
