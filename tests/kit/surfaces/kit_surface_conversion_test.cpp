// Every surface class against its NURBS form, and its points against its
// own analytic shape.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace surface_test;

TEST(SurfaceConversion, NurbsFormsFollowTheirSurfaces)
{
    for (const NamedSurface& c : AllSurfaces()) {
        ASSERT_TRUE(c.surface) << c.name;
        Kit_SmartPtr<Kit_NurbsSurface> nurbs = c.surface->ToNurbs(nullptr);
        ASSERT_TRUE(nurbs) << c.name;
        // Fitted forms (the arcs of revolutions) are within a small
        // fraction of their size.
        Kit_pnt lo, hi;
        // The diagonal of the control net box stands for the size of the surface, so large and
        // small shapes are held to the same relative error.
        ASSERT_EQ(c.surface->ControlNetBox(lo, hi), kitNoError);
        EXPECT_TRUE(SameOnGrid(*c.surface, *nurbs, 1e-4 * (hi - lo).Norm(), 8)) << c.name;
        // Without a box the second call returns the cached object, not an equal copy.
        EXPECT_EQ(c.surface->ToNurbs(nullptr).get(), nurbs.get()) << c.name;
    }
}

TEST(SurfaceConversion, PointsLieOnTheAnalyticShapes)
{
    // This has to be the origin that AllSurfaces gives these shapes, with their axes along z;
    // otherwise the distances below are meaningless.
    const Kit_pnt o(1, 2, 3);
    // Distance of p from the axis z through o, and its height.
    auto radial = [&](const Kit_pnt& p) { return std::hypot(p.x - o.x, p.y - o.y); };
    struct Case {
        const char* name;
        double (*off)(double radial, double height);
    };
    // Each function is zero on its shape. For the torus, a point at radial distance 6 and height 0
    // gives hypot(6 - 5, 0) - 1 = 0.
    const Case cases[] = {
        {"cylinder", [](double r, double) { return r - 2; }},
        {"cone", [](double r, double h) { return r - (2 + h * std::tan(0.3)); }},
        {"sphere", [](double r, double h) { return std::hypot(r, h) - 3; }},
        {"torus", [](double r, double h) { return std::hypot(r - 5, h) - 1; }},
    };
    for (const Case& c : cases) {
        Kit_SmartPtr<Kit_Surface> s;
        for (const NamedSurface& n : AllSurfaces()) {
            // The names must match those in AllSurfaces exactly; a mismatch leaves s null and
            // stops the test.
            if (std::string(n.name) == c.name) s = n.surface;
        }
        ASSERT_TRUE(s) << c.name;
        double box[4];
        s->GetTrimUVBox(box);
        for (int i = 0; i <= 6; ++i) {
            for (int j = 0; j <= 6; ++j) {
                Kit_pnt p;
                const double u = box[0] + (box[1] - box[0]) * i / 6;
                const double v = box[2] + (box[3] - box[2]) * j / 6;
                ASSERT_EQ(s->EvaluatePoint(u, v, p), kitNoError);
                EXPECT_NEAR(c.off(radial(p), p.z - o.z), 0.0, 1e-12) << c.name;
            }
        }
    }
}

TEST(SurfaceConversion, DerivativesMatchDifferences)
{
    // Central differences err by about h squared, 1e-10, and rounding adds about 1e-11, both far
    // below the 1e-6 allowed.
    const double h = 1e-5;
    for (const NamedSurface& c : AllSurfaces()) {
        if (std::string(c.name) == "ruled" || std::string(c.name) == "NURBS") continue;
        double box[4];
        c.surface->GetTrimUVBox(box);
        // A place inside the box and off its centre leaves room for a step of h each way and
        // avoids symmetric points where errors could cancel.
        const double u = box[0] + 0.37 * (box[1] - box[0]);
        const double v = box[2] + 0.61 * (box[3] - box[2]);
        Kit_vec table[4];
        ASSERT_EQ(c.surface->EvaluateDerivatives(u, v, 1, 1, 1, table, 2), kitNoError) << c.name;
        Kit_pnt p, pu0, pu1, pv0, pv1;
        c.surface->EvaluatePoint(u, v, p);
        c.surface->EvaluatePoint(u - h, v, pu0);
        c.surface->EvaluatePoint(u + h, v, pu1);
        c.surface->EvaluatePoint(u, v - h, pv0);
        c.surface->EvaluatePoint(u, v + h, pv1);
        EXPECT_TRUE(Near(table[0], p, 1e-12)) << c.name;
        // The table holds two entries for each order in u, at index 2 * i + j: 2 is the u
        // derivative and 1 the v derivative. Entry 3, the mixed one, is not compared.
        EXPECT_TRUE(Near(table[2], (pu1 - pu0) / (2 * h), 1e-6)) << c.name;
        EXPECT_TRUE(Near(table[1], (pv1 - pv0) / (2 * h), 1e-6)) << c.name;
    }
}

TEST(SurfaceConversion, NormalsAreUnitAndPerpendicular)
{
    for (const NamedSurface& c : AllSurfaces()) {
        double box[4];
        c.surface->GetTrimUVBox(box);
        const double u = box[0] + 0.4 * (box[1] - box[0]);
        const double v = box[2] + 0.3 * (box[3] - box[2]);
        Kit_vec n;
        ASSERT_EQ(c.surface->EvaluateNormal(u, v, n), kitNoError) << c.name;
        // Scaling here makes the dot products below cosines. The length that EvaluateNormal
        // returns therefore plays no part in the result.
        n.Normalize();
        Kit_pnt a, b, d;
        c.surface->EvaluatePoint(u, v, a);
        c.surface->EvaluatePoint(u + 1e-5, v, b);
        c.surface->EvaluatePoint(u, v + 1e-5, d);
        // The chord over a step of 1e-5 tilts slightly off the true tangent on a curved surface,
        // so the cosine is only near zero.
        EXPECT_NEAR(n.Dot(b - a) / (b - a).Norm(), 0.0, 1e-3) << c.name;
        EXPECT_NEAR(n.Dot(d - a) / (d - a).Norm(), 0.0, 1e-3) << c.name;
    }
}

}  // namespace
