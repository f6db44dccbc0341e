/*
 * Tests how cylinders, cones, spheres and tori are built from a frame and evaluated over (u, v).
 * The first test covers which frames and radii Create accepts and what the frame's vector lengths
 * do to the results. The second compares full domains, closure and exact derivatives. The last
 * builds a mirrored surface in two ways and checks both, along with their NURBS forms, against the
 * mirrored points of an untouched original.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "kit/base/kit_transfo.h"
#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace surface_test;

constexpr double kPi = std::numbers::pi;
const Kit_vec kZero(0, 0, 0);

TEST(ElementarySurfaces, FramesAreCheckedAndNormalised)
{
    struct Case {
        const char* name;
        // True when the row came out as expected: rows for input that Create must refuse store the
        // negated result, so one EXPECT_TRUE serves them all.
        bool made;
    };
    const Kit_pnt o(0, 0, 0);
    // The tilted vector has a dot product of 0.1 with z, so it isn't perpendicular to the axis and
    // can't serve as the X direction.
    const Kit_vec z(0, 0, 1), x(1, 0, 0), tilted(1, 0, 0.1);
    // The limits differ by argument. A sphere radius of 1e-11 is refused although it is positive,
    // so the check uses a tolerance and not plain zero; a torus needs a major radius but may have
    // a minor radius of 0.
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
    // (0, 0, 3) x (1, 0, 0) is (0, 3, 0), which becomes (0, 1, 0) once normalised.
    EXPECT_EQ(cylinder->GetYDirection(), Kit_vec(0, 1, 0));
    Kit_pnt p;
    cylinder->EvaluatePoint(0, 1, p);
    // v multiplies the axis as given, so v = 1 climbs 3 and not 1, while u = 0 puts the point at
    // radius 2 along X.
    EXPECT_TRUE(Near(p, Kit_pnt(2, 0, 3), 1e-14));
    Kit_vec n;
    cylinder->EvaluateNormal(kPi / 2, 5, n);
    // The normal isn't a unit vector: at a quarter turn it points along Y with the radius, 2, as
    // its length.
    EXPECT_TRUE(Near(n, Kit_vec(0, 2, 0), 1e-14));
    // Starts non-zero so that the zero second derivative in v, along a straight ruling, proves the
    // output was written.
    Kit_vec d(9, 9, 9);
    EXPECT_EQ(cylinder->EvaluatePartialDerivative(0, 0, 0, 2, d, 2), kitNoError);
    EXPECT_EQ(d, kZero);
    EXPECT_EQ(cylinder->EvaluatePartialDerivative(0, 0, 3, 0, d, 2), kitErrorNotYetImplemented);
    EXPECT_TRUE(cylinder->IsKindOf(kitClassRevolutionSurface));
    EXPECT_EQ(cylinder->GetType(), kitClassCylindricalSurface);
    // Neither a box nor a trim bounds this cylinder, and the conversion then gives null.
    EXPECT_FALSE(cylinder->ToNurbs(nullptr));

    auto cone = Kit_ConicalSurface::Create(o, z, {2, 0, 0}, 1, 0.3, kZero);
    // The axis has length 1 here, so the 2.0 comes from the X vector (2, 0, 0), whose length is
    // kept.
    EXPECT_DOUBLE_EQ(cone->GetZDirection().Norm(), 2.0);
    EXPECT_FALSE(cone->IsKindOf(kitClassCylindricalSurface));
}

TEST(ElementarySurfaces, SphereAndTorusDomains)
{
    auto sphere = Kit_SphericalSurface::Create({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, kZero);
    // The trim covers only v from 0 to 0.5, yet GetDomain must still report the full range from
    // pole to pole.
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
    // At u = v = 0 the point lies on the outer equator, at 3 + 1 = 4 from the axis, so the first u
    // derivative has length 4 along Y.
    EXPECT_TRUE(Near(d, Kit_vec(0, 4, 0), 1e-14));
    EXPECT_EQ(torus->EvaluateExactPartialDerivative(0, 0, 2, 0, d), kitErrorNotYetImplemented);
}

// The mirror image of each elementary surface, made either from the
// mirrored frame (left-handed: Y opposite to axis x X, as a mirrored part
// stores it) or by a mirroring Transform: its points are the mirror images
// of the original's at the same (u, v), and its NURBS form agrees.
TEST(ElementarySurfaces, MirrorImagesKeepTheirParameters)
{
    // The mirror in the plane through (1, 0, 2) normal to (1, 2, 2) / 3.
    const Kit_vec mx(7. / 9, -4. / 9, -4. / 9), my(-4. / 9, 1. / 9, -8. / 9),
        mz(-4. / 9, -8. / 9, 1. / 9);
    // The offset is twice the plane's distance from the origin along its normal: (1, 0, 2) . (1,
    // 2, 2) / 3 = 5/3, and 2 * 5/3 * (1, 2, 2) / 3 = (10/9, 20/9, 20/9).
    const Kit_pnt mo(2. / 9 * 5, 4. / 9 * 5, 4. / 9 * 5);
    const Kit_transfo mirror(mx, my, mz, mo, 1.0);
    const Kit_pnt o(1, 2, 3);
    const Kit_vec axis(0, 0.6, 0.8), x(1, 0, 0), y = axis.Cross(x);
    const auto image = [&](const Kit_pnt& p) { return Kit_transfo::applyToPoint(mirror, p); };
    // Directions are mapped separately from points because the offset mo applies to positions
    // only.
    const auto turn = [&](const Kit_vec& v) { return Kit_transfo::applyToDir(mirror, v); };
    using Maker = std::function<Kit_SmartPtr<Kit_Surface>(const Kit_pnt&, const Kit_vec&,
                                                          const Kit_vec&, const Kit_vec&)>;
    // The makers pass an explicit Y direction last, where the tests above pass kZero and leave Y
    // to be derived from axis x X.
    const std::pair<const char*, Maker> makers[] = {
        {"cylinder",
         [](const Kit_pnt& p, const Kit_vec& a, const Kit_vec& u, const Kit_vec& v) {
             return Kit_CylindricalSurface::Create(p, a, u, 2, v);
         }},
        {"cone", [](const Kit_pnt& p, const Kit_vec& a, const Kit_vec& u,
                    const Kit_vec& v) { return Kit_ConicalSurface::Create(p, a, u, 2, 0.4, v); }},
        {"sphere", [](const Kit_pnt& p, const Kit_vec& a, const Kit_vec& u,
                      const Kit_vec& v) { return Kit_SphericalSurface::Create(p, a, u, 2, v); }},
        {"torus", [](const Kit_pnt& p, const Kit_vec& a, const Kit_vec& u,
                     const Kit_vec& v) { return Kit_ToroidalSurface::Create(p, a, u, 3, 1, v); }},
    };
    // Ordered u min, u max, v min, v max. It encloses the sample parameters below and stays inside
    // the sphere's v range of -pi/2 to pi/2.
    const double box[4] = {0, 6, -1, 1};
    for (const auto& [name, make] : makers) {
        SCOPED_TRACE(name);
        Kit_SmartPtr<Kit_Surface> original = make(o, axis, x, y);
        // A second surface from the same frame, because Transform works in place and the original
        // is needed unmoved for the comparison.
        Kit_SmartPtr<Kit_Surface> transformed = make(o, axis, x, y);
        ASSERT_TRUE(original && transformed);
        ASSERT_EQ(transformed->Transform(mirror), kitNoError);
        // Y has to be handed over: derived from the mirrored axis and X it would come out
        // reversed, and a point at u would land where -u belongs.
        Kit_SmartPtr<Kit_Surface> stored = make(image(o), turn(axis), turn(x), turn(y));
        ASSERT_TRUE(stored);
        for (const Kit_SmartPtr<Kit_Surface>& mirrored : {transformed, stored}) {
            Kit_SmartPtr<Kit_NurbsSurface> nurbs = mirrored->ToNurbs(box);
            ASSERT_TRUE(nurbs);
            for (const double u : {0.5, 2.0, 5.0}) {
                for (const double v : {-0.8, 0.1, 0.9}) {
                    Kit_pnt p, q, n;
                    original->EvaluatePoint(u, v, p);
                    mirrored->EvaluatePoint(u, v, q);
                    nurbs->EvaluatePoint(u, v, n);
                    EXPECT_TRUE(Near(q, image(p), 1e-12)) << "at (" << u << ", " << v << ")";
                    // The NURBS form is fitted: within a few millionths.
                    EXPECT_TRUE(Near(n, q, 1e-4)) << "NURBS form at (" << u << ", " << v << ")";
                }
            }
        }
    }
}

}  // namespace
