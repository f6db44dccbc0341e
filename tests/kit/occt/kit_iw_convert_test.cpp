/*
 * Checks the bridge between the Kit's NURBS classes and the geometry kernel in both directions. A
 * Kit curve or surface is converted, the result is unpacked to a Geom object, and that is
 * evaluated at the same parameters or converted back and compared with its source. Data that
 * cannot cross gives a null result, and the refusal tests also read the lines this leaves in
 * FailureReports and the text in kit_iw_state().lastFailure. They create the FailureReports object
 * before the conversions whose lines they read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kit/base/kit_failure_report.h"
#include "tests/kit/occt/kit_iw_test_util.h"

namespace {

using namespace iw_test;

TEST(KernelConvert, SurfacesComeBackWithTheirKnotsAndWeights)
{
    for (auto source : {Wavy(false), Wavy(true), SphereOctant(), CylinderQuarter(2, 3)}) {
        const Handle(Geom_BSplineSurface) kernel = KernelBSplineSurface(kit_iw_nurbs_surface_to_kernel(source));
        ASSERT_FALSE(kernel.IsNull());
        // The kernel evaluates the same points at the same parameters.
        for (double u : {0.0, 0.3, 1.0}) {
            for (double v : {0.0, 0.6, 1.0}) {
                Kit_pnt p;
                source->EvaluatePoint(u, v, p);
                const gp_Pnt q = kernel->Value(u, v);
                // Equal points at equal parameters show that the parametrisation survives, not
                // just the shape.
                EXPECT_TRUE(Near(p, Kit_pnt(q.X(), q.Y(), q.Z()), 1e-12));
            }
        }
        auto back = kit_iw_kernel_surface_to_nurbs_surface(Held(kernel));
        ASSERT_TRUE(back);
        EXPECT_TRUE(SameNurbsData(*back, *source, 1e-15));
    }
}

TEST(KernelConvert, CurvesComeBackWithTheirKnotsAndWeights)
{
    for (auto source : {curve_test::Cubic(), curve_test::QuarterCircle()}) {
        const Handle(Geom_BSplineCurve) kernel = KernelCurve(kit_iw_nurbs_curve_to_kernel(source));
        ASSERT_FALSE(kernel.IsNull());
        auto back = kit_iw_kernel_curve_to_nurbs_curve(Held(kernel));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->GetNumKnots(), source->GetNumKnots());
        for (int i = 0; i < source->GetNumKnots(); ++i) {
            // Knots must come back exactly; the weights below may differ by the few units in the
            // last place that EXPECT_DOUBLE_EQ allows.
            EXPECT_EQ(back->GetKnotValue(i), source->GetKnotValue(i));
            EXPECT_EQ(back->GetMultiplicity(i), source->GetMultiplicity(i));
        }
        for (int i = 0; i < source->GetNumPoints(); ++i) {
            EXPECT_EQ(back->GetControlPoints()[i], source->GetControlPoints()[i]);
            EXPECT_DOUBLE_EQ(back->GetWeight(i), source->GetWeight(i));
        }
    }
}

TEST(KernelConvert, CloseKnotsArePulledApart)
{
    struct Case {
        const char* name;
        double second, third;  // inner knots of a degree-1 curve over [0, 1]
        double expectSecond, expectThird;
    };
    // In the first case the gap is 5e-6, and the lower knot moves down by 1e-4, from 0.5 to
    // 0.4999. In the second the same move would take 0.00005 to -0.00005, below the knot at 0, so
    // both knots stay as they are.
    const Case cases[] = {
        {"first of a close pair moves down", 0.5, 0.500005, 0.4999, 0.500005},
        {"move would pass its predecessor", 0.00005, 0.000055, 0.00005, 0.000055},
    };
    for (const Case& c : cases) {
        // The multiplicities add up to 6, which is 4 poles + degree 1 + 1, as a B-spline requires.
        auto curve = curve_test::Nurbs(1, {0, c.second, c.third, 1}, {2, 1, 1, 2},
                                       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
        ASSERT_TRUE(curve) << c.name;
        const Handle(Geom_BSplineCurve) kernel = KernelCurve(kit_iw_nurbs_curve_to_kernel(curve));
        ASSERT_FALSE(kernel.IsNull()) << c.name;
        // The kernel counts knots from 1, so Knot(2) and Knot(3) are the two inner ones.
        EXPECT_NEAR(kernel->Knot(2), c.expectSecond, 1e-15) << c.name;
        EXPECT_NEAR(kernel->Knot(3), c.expectThird, 1e-15) << c.name;
    }
}

TEST(KernelConvert, DataTheKernelCannotTakeIsRefused)
{
    // A surface with an inner knot of full multiplicity (degree + 1).
    auto s = Kit_NurbsSurface::Create(1, 1, Tab<double>({0, 0.5, 1}), Tab<double>({0, 1}),
                                      Mults({2, 2, 2}), Mults({2, 2}),
                                      Net({{0, 0, 0},
                                           {0, 1, 0},
                                           {1, 0, 0},
                                           {1, 1, 0},
                                           {1, 0, 1},
                                           {1, 1, 1},
                                           {2, 0, 1},
                                           {2, 1, 1}},
                                          4),
                                      {}, 4006);
    // The Kit class accepts this knot vector, so the null result below comes from the conversion.
    // Multiplicity 2 at degree 1 lets the surface jump at u = 0.5, from z = 0 to z = 1.
    ASSERT_TRUE(s);
    // Created before the conversions, so that the lines compared at the end are exactly theirs, in
    // call order.
    FailureReports reports;
    EXPECT_TRUE(kit_iw_nurbs_surface_to_kernel(s).IsNull());
    EXPECT_TRUE(kit_iw_nurbs_surface_to_kernel(nullptr).IsNull());
    // Degree above the kernel's limit.
    Kit_tab<Kit_pnt> tab;
    // 27 poles with multiplicity 27 at both ends make one span of degree 26, a valid curve that is
    // one degree above the kernel's limit of 25.
    for (int i = 0; i < 27; ++i) tab.push_back(Kit_pnt(i, 0, 0));
    Kit_tab<std::uint8_t> mults;
    mults.push_back(27);
    mults.push_back(27);
    auto high = Kit_NurbsCurve::create(26, Tab<double>({0, 1}), mults, tab, {});
    ASSERT_TRUE(high);
    EXPECT_TRUE(kit_iw_nurbs_curve_to_kernel(high).IsNull());
    // Each is lost as a kernel refusal would lose it, and said so; no
    // surface at all is nothing to say.
    EXPECT_EQ(FailureReports::Lines(),
              (std::vector<std::string>{
                  "kernel: B-spline surface of 4 x 2 poles not handed to the kernel: u: "
                  "multiplicity 2 of knot 1 outside 1..1",
                  "kernel: B-spline curve of degree 26 with 27 poles not handed to the kernel: "
                  "degree 26 outside 1..25"}));
}

// What the kernel refuses is reported in its own words; what the bridge
// keeps from the kernel (data it would refuse or take wrongly) is lost the
// same way, and reported with the bridge's reason.
TEST(KernelConvert, WhatTheKernelRefusesIsReportedInItsOwnWords)
{
    // Passes the bridge's own checks (knots increase, weights are positive
    // and finite), which the kernel's are stricter than.
    const double touching = std::nextafter(1.0, 2.0);
    // The last two u knots are neighbouring doubles: they do increase, but by far less than the
    // kernel's own check wants.
    auto closeKnots = Kit_NurbsSurface::Create(
        1, 1, Tab<double>({0, 1, touching}), Tab<double>({0, 1}), Mults({2, 1, 2}), Mults({2, 2}),
        Net({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}}, 3), {},
        kitClassNurbsSurface);
    ASSERT_TRUE(closeKnots);
    // 1e-310 is below the smallest normal double: still positive, so the bridge lets it pass, but
    // too small for the kernel.
    auto tinyWeight = curve_test::Nurbs(1, {0, 1}, {2, 2}, {{0, 0, 0}, {1, 0, 0}}, {1, 1e-310});
    ASSERT_TRUE(tinyWeight);
    // Refused by the bridge's own checks, before the kernel sees them.
    auto notFinite = curve_test::Nurbs(1, {0, 1}, {2, 2}, {{0, 0, 0}, {std::nan(""), 0, 0}});
    auto negativeWeight = curve_test::Nurbs(1, {0, 1}, {2, 2}, {{0, 0, 0}, {1, 0, 0}}, {1, -2});
    Kit_SmartPtr<Kit_Curve> arc(curve_test::QuarterCircle());
    auto longVector =
        Kit_SmartPtr<Kit_Surface>(Kit_LinearExtrusionSurface::Create(arc, Kit_vec(0, 0, 2)));
    // refused is a function so that the conversion runs inside the loop, once the case's
    // FailureReports exists. what is the start of the expected line, or all of it when kernel is
    // false.
    struct Case {
        const char* name;
        std::function<bool()> refused;  // the conversion gave nothing
        const char* what;
        bool kernel = true;  // the kernel's message follows; else what is the whole line
    };
    const Case cases[] = {
        {"surface with touching knots",
         [&] { return kit_iw_nurbs_surface_to_kernel(closeKnots).IsNull(); },
         "kernel: B-spline surface of 3 x 2 poles refused by the kernel: "
         "Standard_ConstructionError: "},
        {"curve with a vanishing weight",
         [&] { return kit_iw_nurbs_curve_to_kernel(tinyWeight).IsNull(); },
         "kernel: B-spline curve of degree 1 with 2 poles refused by the kernel: "
         "Standard_ConstructionError: "},
        {"pole that is not a number",
         [&] { return kit_iw_nurbs_curve_to_kernel(notFinite).IsNull(); },
         "kernel: B-spline curve of degree 1 with 2 poles not handed to the kernel: pole 1 is "
         "not finite",
         false},
        {"negative weight", [&] { return kit_iw_nurbs_curve_to_kernel(negativeWeight).IsNull(); },
         "kernel: B-spline curve of degree 1 with 2 poles not handed to the kernel: weight -2 of "
         "pole 1 is not positive",
         false},
        {"extrusion along a vector that is not unit",
         [&] { return kit_iw_surface_to_kernel(longVector).IsNull(); },
         "kernel: surface of linear extrusion not handed to the kernel: its vector has length "
         "2, not 1",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that the last check of this pass cannot match text left by the case before.
        kit_iw_state().lastFailure.clear();
        FailureReports reports;
        EXPECT_TRUE(c.refused());
        // An ASSERT, because the next statement reads the first line and needs it to exist.
        ASSERT_EQ(FailureReports::Lines().size(), 1u);
        const std::string& line = FailureReports::Lines()[0];
        // rfind with position 0 can only match at the start, so this tests for a prefix.
        EXPECT_EQ(line.rfind(c.what, 0), 0u) << line;
        // The kernel's own message follows its exception's type.
        if (c.kernel) {
            // The wording after the prefix belongs to the kernel, so the test only asks that there
            // is some.
            EXPECT_GT(line.size(), std::string(c.what).size()) << line;
        }
        if (!c.kernel) {
            EXPECT_EQ(line, c.what);
        }
        // The state keeps the same message as the report, without the leading "kernel: ".
        EXPECT_EQ("kernel: " + kit_iw_state().lastFailure, line);
    }
}

}  // namespace

namespace {

TEST(KernelConvert, SurfacesOfEveryClassKeepTheirParameters)
{
    for (const NamedSurface& c : AllSurfaces()) {
        const Handle(Geom_Surface) kernel = KernelSurface(kit_iw_surface_to_kernel(c.surface));
        ASSERT_FALSE(kernel.IsNull()) << c.name;
        // The surface's NURBS form serves as the reference, and its domain supplies parameters
        // that are valid for both sides.
        auto nurbs = c.surface->ToNurbs(nullptr);
        double box[4];
        nurbs->GetDomain(box);
        for (double fu : {0.0, 0.5, 1.0}) {
            // box holds the u range and then the v range. fu is a fraction of the u range, so 0.5
            // over 0..2 would give u = 1, while v stays in the middle.
            const double u = box[0] + (box[1] - box[0]) * fu, v = (box[2] + box[3]) / 2;
            Kit_pnt p;
            nurbs->EvaluatePoint(u, v, p);
            const gp_Pnt q = kernel->Value(u, v);
            EXPECT_TRUE(Near(p, Kit_pnt(q.X(), q.Y(), q.Z()), 1e-12)) << c.name;
        }
    }
}

TEST(KernelConvert, ExtrusionRouteIsTakenByTheExtrusionClass)
{
    Kit_SmartPtr<Kit_Curve> arc(curve_test::QuarterCircle());
    auto unit = Kit_LinearExtrusionSurface::Create(arc, Kit_vec(0, 0, 1));
    // Untrimmed: no NURBS form, yet the kernel surface keeps u and v.
    const Handle(Geom_Surface) kernel = KernelSurface(kit_iw_surface_to_kernel(Kit_SmartPtr<Kit_Surface>(unit)));
    ASSERT_FALSE(kernel.IsNull());
    Kit_pnt p;
    // v = 3 lies well beyond the length of the vector, which an untrimmed extrusion allows; with a
    // unit vector v is also the distance moved.
    unit->EvaluatePoint(0.5, 3.0, p);
    const gp_Pnt q = kernel->Value(0.5, 3.0);
    EXPECT_TRUE(Near(p, Kit_pnt(q.X(), q.Y(), q.Z()), 1e-12));
    // A vector that is not unit would change V's scale: refused.
    auto longer = Kit_LinearExtrusionSurface::Create(arc, Kit_vec(0, 0, 2));
    // The kernel keeps a unit direction, so v = 1 would mean a distance of 1 there but 2 along
    // this vector.
    EXPECT_TRUE(kit_iw_surface_to_kernel(Kit_SmartPtr<Kit_Surface>(longer)).IsNull());
}

}  // namespace
