#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace surface_test;

constexpr double kPi = std::numbers::pi;
const Kit_vec kZero(0, 0, 0);

TEST(ElementarySurfaces, FramesAreCheckedAndNormalised)
{
    struct Case {
        const char* name;
        bool made;
    };
    const Kit_pnt o(0, 0, 0);
    const Kit_vec z(0, 0, 1), x(1, 0, 0), tilted(1, 0, 0.1);
    const Case cases[] = {
        {"cylinder", bool(Kit_CylindricalSurface::Create(o, z, x, 2, kZero))},
        {"cylinder off axis", !Kit_CylindricalSurface::Create(o, z, tilted, 2, kZero)},
        {"cylinder radius 0", !Kit_CylindricalSurface::Create(o, z, x, 0, kZero)},
        {"cone off axis", !Kit_ConicalSurface::Create(o, z, tilted, 2, 0.3, kZero)},
        {"sphere radius 0", !Kit_SphericalSurface::Create(o, z, x, 1e-11, kZero)},
        {"torus major 0", !Kit_ToroidalSurface::Create(o, z, x, 0, 1, kZero)},
        {"torus minor 0", bool(Kit_ToroidalSurface::Create(o, z, x, 3, 0, kZero))},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.made) << c.name;

    // Y from axis x X, stored normalised; the axis keeps its length.
    auto cylinder = Kit_CylindricalSurface::Create(o, {0, 0, 3}, x, 2, kZero);
    EXPECT_EQ(cylinder->GetYDirection(), Kit_vec(0, 1, 0));
    Kit_pnt p;
    cylinder->EvaluatePoint(0, 1, p);
    EXPECT_TRUE(Near(p, Kit_pnt(2, 0, 3), 1e-14));
    Kit_vec n;
    cylinder->EvaluateNormal(kPi / 2, 5, n);
    EXPECT_TRUE(Near(n, Kit_vec(0, 2, 0), 1e-14));
    Kit_vec d(9, 9, 9);
    EXPECT_EQ(cylinder->EvaluatePartialDerivative(0, 0, 0, 2, d, 2), kitNoError);
    EXPECT_EQ(d, kZero);
    EXPECT_EQ(cylinder->EvaluatePartialDerivative(0, 0, 3, 0, d, 2), kitErrorNotYetImplemented);
    EXPECT_TRUE(cylinder->IsKindOf(kitClassRevolutionSurface));
    EXPECT_EQ(cylinder->GetType(), kitClassCylindricalSurface);
    EXPECT_FALSE(cylinder->ToNurbs(nullptr));

    auto cone = Kit_ConicalSurface::Create(o, z, {2, 0, 0}, 1, 0.3, kZero);
    EXPECT_DOUBLE_EQ(cone->GetZDirection().Norm(), 2.0);
    EXPECT_FALSE(cone->IsKindOf(kitClassCylindricalSurface));
}

TEST(ElementarySurfaces, SphereAndTorusDomains)
{
    auto sphere = Kit_SphericalSurface::Create({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, kZero);
    const double trim[4] = {0, 1, 0, 0.5};
    sphere->SetTrimUVBox(trim);
    double box[4];
    sphere->GetDomain(box);
    EXPECT_DOUBLE_EQ(box[2], -kPi / 2);
    EXPECT_DOUBLE_EQ(box[3], kPi / 2);
    EXPECT_TRUE(sphere->IsUClosed());
    EXPECT_FALSE(sphere->IsVClosed());

    auto torus = Kit_ToroidalSurface::Create({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3, 1, kZero);
    EXPECT_TRUE(torus->IsVClosed());
    torus->GetDomain(box);
    EXPECT_DOUBLE_EQ(box[3], 2 * kPi);
    Kit_vec d;
    ASSERT_EQ(torus->EvaluateExactPartialDerivative(0, 0, 1, 0, d), kitNoError);
    EXPECT_TRUE(Near(d, Kit_vec(0, 4, 0), 1e-14));
    EXPECT_EQ(torus->EvaluateExactPartialDerivative(0, 0, 2, 0, d), kitErrorNotYetImplemented);

    // Y opposite to axis x X: the tube term turns the other way.
    auto mirrored = Kit_ToroidalSurface::Create({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 3, 1, {0, -1, 0});
    Kit_pnt p;
    mirrored->EvaluatePoint(0, kPi / 2, p);
    EXPECT_TRUE(Near(p, Kit_pnt(3, 0, -1), 1e-14));
}

}  // namespace
