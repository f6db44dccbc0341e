// The bridge's plain B-spline data, offset surfaces as the kernel's own
// offsets, and the held slots and tolerance around a mapping.
#include <gtest/gtest.h>

#include <Geom_OffsetSurface.hxx>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kit/surfaces/kit_offset_surface.h"
#include "tests/kit/occt/kit_iw_test_util.h"

namespace {

using namespace iw_test;

// A quarter of the unit circle from (1, 0, 0) to (0, 1, 0). The middle weight is the cosine of
// half the angle, cos 45 degrees = sqrt(0.5), which makes the rational quadratic an exact arc.
Kit_IwCurveData Arc()
{
    Kit_IwCurveData d;
    d.degree = 2;
    d.poles = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    d.weights = {1, std::sqrt(0.5), 1};
    d.knots = {0, 1};
    d.multiplicities = {3, 3};
    return d;
}

// Sends plain data to the kernel and back. It uses TEST rather than the Bridge fixture, so it
// starts no context of its own: making and reading B-splines must work without one.
TEST(KernelData, CurveAndSurfaceDataMakeTheKernelsAndReadBack)
{
    const Kit_IwCurveData arc = Arc();
    // The Handle counts a reference of its own, so the curve outlives the temporary Kit_IwRef it
    // came from.
    const Handle(Geom_BSplineCurve) curve = KernelCurve(kit_iw_make_bspline_curve(arc));
    ASSERT_FALSE(curve.IsNull());
    for (double t : {0.0, 0.25, 0.5, 1.0}) {
        // Holds only if the weights reach the kernel: without them the point at 0.5 would be
        // (0.75, 0.75), about 1.06 from the centre.
        EXPECT_NEAR(curve->Value(t).Distance(gp_Pnt(0, 0, 0)), 1.0, 1e-12) << t;
    }
    Kit_IwCurveData back;
    ASSERT_TRUE(kit_iw_read_bspline_curve(Held(curve), back));
    EXPECT_EQ(back.dimension, 3);
    EXPECT_EQ(back.degree, 2);
    // Knots, poles and weights are compared exactly, as the round trip is to copy numbers, not
    // recompute them.
    EXPECT_EQ(back.knots, arc.knots);
    EXPECT_EQ(back.multiplicities, arc.multiplicities);
    EXPECT_EQ(back.poles, arc.poles);
    EXPECT_EQ(back.weights, arc.weights);
    // A polynomial curve reads back with weights 1.
    Kit_IwCurveData line;
    // The weights are left empty, which stands for a polynomial curve.
    line.degree = 1;
    line.poles = {{0, 0, 0}, {1, 0, 0}};
    line.knots = {0, 1};
    line.multiplicities = {2, 2};
    // Reads into the object that still holds the arc's data, so the three old weights must be
    // replaced by two new ones.
    ASSERT_TRUE(kit_iw_read_bspline_curve(kit_iw_make_bspline_curve(line), back));
    EXPECT_EQ(back.weights, (std::vector<double>{1, 1}));
    // Nothing to read is no failure of its own: whoever lost it said so.
    {
        FailureReports reports;
        EXPECT_FALSE(kit_iw_read_bspline_curve(nullptr, back));
        EXPECT_TRUE(FailureReports::Lines().empty());
    }

    Kit_IwSurfaceData patch;
    patch.uDegree = patch.vDegree = 1;
    patch.uCount = patch.vCount = 2;
    // Three corners lie at height 0 and one at 1, so the patch is twisted and a swapped pole order
    // would show.
    patch.poles = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
    patch.uKnots = patch.vKnots = {0, 2};
    patch.uMultiplicities = patch.vMultiplicities = {2, 2};
    const Handle(Geom_BSplineSurface) surface = KernelBSplineSurface(kit_iw_make_bspline_surface(patch));
    ASSERT_FALSE(surface.IsNull());
    // V runs fastest: pole (1, 0) is the third.
    EXPECT_LT(surface->Value(2, 0).Distance(gp_Pnt(1, 0, 0)), 1e-12);
    // The knots run from 0 to 2, so (1, 1) is the middle of the patch and the mean of its four
    // poles: z = 1 / 4 = 0.25.
    EXPECT_LT(surface->Value(1, 1).Distance(gp_Pnt(0.5, 0.5, 0.25)), 1e-12);
    Kit_IwSurfaceData read;
    ASSERT_TRUE(kit_iw_read_bspline_surface(Held(surface), read));
    EXPECT_EQ(read.poles, patch.poles);
    EXPECT_EQ(read.uKnots, patch.uKnots);
    // The patch was given no weights; four ones come back, as for the curve.
    EXPECT_EQ(read.weights, (std::vector<double>(4, 1.0)));
}

// Gives the bridge inconsistent data and expects a null reference and exactly one reported line,
// which names the object and the reason.
TEST(KernelData, DataThatDoesNotHangTogetherIsRefusedAndSaid)
{
    struct Case {
        const char* name;
        std::function<bool()> refused;
        const char* line;
    };
    const Case cases[] = {
        {"weights that are not one per pole",
         [] {
             Kit_IwCurveData d = Arc();
             // Leaves 2 weights for 3 poles.
             d.weights.pop_back();
             return kit_iw_make_bspline_curve(d).IsNull();
         },
         "kernel: B-spline curve of degree 2 with 3 poles not handed to the kernel: 2 weights for "
         "3 poles"},
        {"one control point",
         [] {
             Kit_IwCurveData d = Arc();
             // The weights are shortened along with the poles, so the weight count agrees and the
             // pole count is what gets reported. The knots no longer fit either, but only the
             // first reason found is said.
             d.poles.resize(1);
             d.weights.resize(1);
             return kit_iw_make_bspline_curve(d).IsNull();
         },
         "kernel: B-spline curve of degree 2 with 1 poles not handed to the kernel: 1 poles, "
         "fewer than 2"},
        {"a surface net shorter than its counts",
         [] {
             Kit_IwSurfaceData d;
             d.uDegree = d.vDegree = 1;
             d.uCount = d.vCount = 2;
             // Counts of 2 x 2 need four poles, and three are given.
             d.poles = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
             d.uKnots = d.vKnots = {0, 1};
             d.uMultiplicities = d.vMultiplicities = {2, 2};
             return kit_iw_make_bspline_surface(d).IsNull();
         },
         "kernel: B-spline surface of 2 x 2 poles not handed to the kernel: 3 poles given"},
        {"a circle of no size",
         [] {
             return kit_iw_make_circle(Kit_pnt(0, 0, 0), Kit_vec(1, 0, 0), Kit_vec(0, 1, 0), 0)
                 .IsNull();
         },
         "kernel: circle of radius 0 not handed to the kernel: the radius is below 1e-12"},
        {"a circle on one axis",
         [] {
             // The second axis is twice the first. Parallel axes have a zero cross product, so
             // they define no plane for the circle.
             return kit_iw_make_circle(Kit_pnt(0, 0, 0), Kit_vec(1, 0, 0), Kit_vec(2, 0, 0), 1)
                 .IsNull();
         },
         "kernel: circle of radius 1 not handed to the kernel: its axes span no plane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailureReports reports;
        EXPECT_TRUE(c.refused());
        // Comparing the whole list also rules out a second report for the same refusal.
        EXPECT_EQ(FailureReports::Lines(), (std::vector<std::string>{c.line}));
        // The state keeps the same text without the "kernel: " prefix.
        EXPECT_EQ("kernel: " + kit_iw_state().lastFailure, c.line);
    }
}

TEST(KernelOffset, OffsetSurfacesBecomeTheKernelsOffsetOfTheirBasis)
{
    auto basis = Kit_SmartPtr<Kit_Surface>(CylinderQuarter(2, 3));
    auto offset = Kit_OffsetSurface::create(basis, 0.5);
    ASSERT_TRUE(offset);
    const Handle(Geom_Surface) kernel =
        KernelSurface(kit_iw_surface_to_kernel(Kit_SmartPtr<Kit_Surface>(offset)));
    ASSERT_FALSE(kernel.IsNull());
    // The surface stays an offset of its basis in the kernel, and is not approximated by a
    // B-spline.
    EXPECT_TRUE(kernel->IsKind(STANDARD_TYPE(Geom_OffsetSurface)));
    for (double u : {0.0, 0.3, 1.0}) {
        for (double v : {0.0, 0.5, 1.0}) {
            Kit_pnt p;
            ASSERT_EQ(offset->EvaluatePoint(u, v, p), kitNoError);
            const gp_Pnt q = kernel->Value(u, v);
            // Evaluating both at the same (u, v) checks the direction of the offset and the
            // parameters as well as the shape.
            EXPECT_TRUE(Near(p, Kit_pnt(q.X(), q.Y(), q.Z()), 1e-9)) << u << ", " << v;
            // The cylinder of radius 2 moved out to 2.5 (or in to 1.5).
            EXPECT_NEAR(std::hypot(q.X(), q.Y()), std::hypot(p.x, p.y), 1e-9);
        }
    }
    // This entry takes the offset surface by its own type, without going through the general
    // surface conversion.
    EXPECT_FALSE(kit_iw_offset_surface_to_kernel(offset).IsNull());

    // Offsets of offsets: 16 deep are taken, 17 are a loop in the data.
    Kit_SmartPtr<Kit_Surface> nested = basis;
    // Each round wraps the surface of the round before, so depth is the number of offsets above
    // the cylinder. Rounds 1 to 16 must convert; round 17 must be refused.
    for (int depth = 1; depth <= 17; ++depth) {
        nested = Kit_SmartPtr<Kit_Surface>(Kit_OffsetSurface::create(nested, 0.01));
        ASSERT_TRUE(nested);
        // Made anew each round, so the one line expected at depth 17 is that round's alone.
        FailureReports reports;
        const bool made = !kit_iw_surface_to_kernel(nested).IsNull();
        EXPECT_EQ(made, depth <= 16) << depth;
        if (depth == 17) {
            ASSERT_EQ(FailureReports::Lines().size(), 1u);
            EXPECT_EQ(FailureReports::Lines()[0],
                      "kernel: offset surface at 0.01 not handed to the kernel: offsets nested "
                      "more than 16 deep");
        }
    }
}

// Follows the slots and the tolerance through one sequence: hold a surface, hold a curve, map,
// release each, then hold again and restart. The order matters, since the tolerance expected at a
// step depends on the calls before it.
TEST_F(Bridge, HeldSlotsLiveFromHoldToRelease)
{
    // Nothing to hold leaves the slots empty; no crash.
    kit_iw_hold_curve(nullptr);
    kit_iw_hold_surface(nullptr);
    EXPECT_TRUE(kit_iw_state().heldCurve.IsNull());
    EXPECT_TRUE(kit_iw_state().heldSurface.IsNull());
    Kit_IwRef out;
    // A status of 1 means nothing was mapped, and the output stays null.
    EXPECT_EQ(kit_iw_pcurve_to_3d(nullptr, nullptr, out), 1);
    EXPECT_TRUE(out.IsNull());

    // A big surface: the cell holds 1/100 of its net's diagonal until a
    // mapping clamps it to 0.01 and writes that back.
    const double edge = 50 / std::sqrt(2.0);
    kit_iw_hold_surface(Kit_SmartPtr<Kit_Surface>(
        Bilinear({0, 0, 0}, {0, edge, 0}, {edge, 0, 0}, {edge, edge, 0})));
    EXPECT_NEAR(kit_iw_curve_on_surface_tolerance(), 0.5, 1e-12);
    kit_iw_hold_curve(PLine(0, 0, 1, 1));
    EXPECT_FALSE(kit_iw_state().heldCurve.IsNull());
    // The slots are passed explicitly, and the result goes to out rather than into a slot.
    EXPECT_EQ(kit_iw_pcurve_to_3d(kit_iw_state().heldSurface, kit_iw_state().heldCurve, out), 0);
    EXPECT_FALSE(out.IsNull());
    // Compared exactly, since the clamp stores the limit itself.
    EXPECT_EQ(kit_iw_curve_on_surface_tolerance(), 0.01);
    // Mapping keeps both slots; releasing empties each alone.
    EXPECT_FALSE(kit_iw_state().heldSurface.IsNull());
    kit_iw_release_held_curve();
    EXPECT_TRUE(kit_iw_state().heldCurve.IsNull());
    EXPECT_FALSE(kit_iw_state().heldSurface.IsNull());
    kit_iw_release_held_surface();
    EXPECT_TRUE(kit_iw_state().heldSurface.IsNull());
    // A restart undoes the surface's tolerance and keeps the context.
    kit_iw_hold_surface(Kit_SmartPtr<Kit_Surface>(
        Bilinear({0, 0, 0}, {0, 0.1, 0}, {0.1, 0, 0}, {0.1, 0.1, 0})));
    // The diagonal is sqrt(0.1 * 0.1 + 0.1 * 0.1) = sqrt(0.02), about 0.141, so the tolerance is
    // about 0.0014 and lies below the limit.
    EXPECT_NEAR(kit_iw_curve_on_surface_tolerance(), std::sqrt(0.02) / 100, 1e-15);
    Kit_IwContext* context = kit_iw_get_context();
    kit_iw_init_context();
    EXPECT_EQ(kit_iw_get_context(), context);
    EXPECT_EQ(kit_iw_curve_on_surface_tolerance(), 0.01);
    kit_iw_release_held_surface();
}

}  // namespace
