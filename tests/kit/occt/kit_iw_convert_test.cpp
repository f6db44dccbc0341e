#include <gtest/gtest.h>

#include "tests/kit/occt/kit_iw_test_util.h"

namespace {

using namespace iw_test;

TEST(KernelConvert, SurfacesComeBackWithTheirKnotsAndWeights)
{
    for (auto source : {Wavy(false), Wavy(true), SphereOctant(), CylinderQuarter(2, 3)}) {
        const Handle(Geom_BSplineSurface) kernel = kit_iw_nurbs_surface_to_kernel(source);
        ASSERT_FALSE(kernel.IsNull());
        // The kernel evaluates the same points at the same parameters.
        for (double u : {0.0, 0.3, 1.0}) {
            for (double v : {0.0, 0.6, 1.0}) {
                Kit_pnt p;
                source->EvaluatePoint(u, v, p);
                const gp_Pnt q = kernel->Value(u, v);
                EXPECT_TRUE(Near(p, Kit_pnt(q.X(), q.Y(), q.Z()), 1e-12));
            }
        }
        auto back = kit_iw_kernel_surface_to_nurbs_surface(kernel);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->GetNumUKnots(), source->GetNumUKnots());
        ASSERT_EQ(back->GetNumVKnots(), source->GetNumVKnots());
        for (int i = 0; i < source->GetNumUKnots(); ++i) {
            EXPECT_EQ(back->GetUKnotValue(i), source->GetUKnotValue(i));
            EXPECT_EQ(back->GetUMultiplicity(i), source->GetUMultiplicity(i));
        }
        for (int i = 0; i < source->GetNumUPoints(); ++i) {
            for (int j = 0; j < source->GetNumVPoints(); ++j) {
                EXPECT_EQ(back->PointAt(i, j), source->PointAt(i, j));
                EXPECT_DOUBLE_EQ(back->GetWeight(i, j), source->GetWeight(i, j));
            }
        }
        EXPECT_EQ(back->IsRational(), source->IsRational());
    }
}

TEST(KernelConvert, CurvesComeBackWithTheirKnotsAndWeights)
{
    for (auto source : {curve_test::Cubic(), curve_test::QuarterCircle()}) {
        const Handle(Geom_BSplineCurve) kernel = kit_iw_nurbs_curve_to_kernel(source);
        ASSERT_FALSE(kernel.IsNull());
        auto back = kit_iw_kernel_curve_to_nurbs_curve(kernel);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->GetNumKnots(), source->GetNumKnots());
        for (int i = 0; i < source->GetNumKnots(); ++i) {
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
    const Case cases[] = {
        {"first of a close pair moves down", 0.5, 0.500005, 0.4999, 0.500005},
        {"move would pass its predecessor", 0.00005, 0.000055, 0.00005, 0.000055},
    };
    for (const Case& c : cases) {
        auto curve = curve_test::Nurbs(1, {0, c.second, c.third, 1}, {2, 1, 1, 2},
                                       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
        ASSERT_TRUE(curve) << c.name;
        const Handle(Geom_BSplineCurve) kernel = kit_iw_nurbs_curve_to_kernel(curve);
        ASSERT_FALSE(kernel.IsNull()) << c.name;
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
    ASSERT_TRUE(s);
    EXPECT_TRUE(kit_iw_nurbs_surface_to_kernel(s).IsNull());
    EXPECT_TRUE(kit_iw_nurbs_surface_to_kernel(nullptr).IsNull());
    // Degree above the kernel's limit.
    Kit_tab<Kit_pnt> tab;
    for (int i = 0; i < 27; ++i) tab.push_back(Kit_pnt(i, 0, 0));
    Kit_tab<std::uint8_t> mults;
    mults.push_back(27);
    mults.push_back(27);
    auto high = Kit_NurbsCurve::create(26, Tab<double>({0, 1}), mults, tab, {});
    ASSERT_TRUE(high);
    EXPECT_TRUE(kit_iw_nurbs_curve_to_kernel(high).IsNull());
}

}  // namespace
