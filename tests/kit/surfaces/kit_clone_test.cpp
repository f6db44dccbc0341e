/*
 * Checks that cloning a surface or curve gives a separate object of the same class, shape and
 * trim, by comparing the two and then changing the copy and reading the source again.
 */
#include <gtest/gtest.h>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/surfaces/kit_clone.h"
#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace surface_test;

TEST(Clone, SurfacesKeepTheirClassAndBox)
{
    for (const NamedSurface& c : AllSurfaces()) {
        // The comparisons must come before the Transform below, which moves the copy in place.
        Kit_SmartPtr<Kit_Surface> copy = Kit_CloneSurface(c.surface);
        ASSERT_TRUE(copy) << c.name;
        EXPECT_NE(copy.get(), c.surface.get());
        EXPECT_EQ(copy->GetType(), c.surface->GetType()) << c.name;
        EXPECT_EQ(copy->IsTrimmed(), c.surface->IsTrimmed()) << c.name;
        double a[4], b[4];
        c.surface->GetTrimUVBox(a);
        copy->GetTrimUVBox(b);
        // Trim bounds are compared exactly, while points on the grid may differ by 1e-12.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k], b[k]) << c.name;
        EXPECT_TRUE(SameOnGrid(*c.surface, *copy, 1e-12)) << c.name;
        // The copy is independent: moving it leaves the source in place.
        Kit_pnt before;
        c.surface->EvaluatePoint(a[0], a[2], before);
        copy->Transform(Kit_transfo(Kit_vec(1, 0, 0), Kit_vec(0, 1, 0), Kit_vec(0, 0, 1),
                                    Kit_pnt(0, 0, 7), 1.0));
        Kit_pnt after;
        c.surface->EvaluatePoint(a[0], a[2], after);
        // The copy moved by 7 along z, so shared geometry would show here; the tolerance is 0
        // because the source must not change at all.
        EXPECT_TRUE(Near(before, after, 0.0)) << c.name;
    }
    // A null surface gives a null clone, whereas a null curve throws, as the next test checks.
    EXPECT_FALSE(Kit_CloneSurface(nullptr));
}

TEST(Clone, CurvesKeepTheirClassAndTrim)
{
    Kit_SmartPtr<Kit_Curve> ellipse(
        Kit_Ellipse::create(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 3, 2));
    ellipse->SetTrimParameters(0.5, 2.0);
    Kit_SmartPtr<Kit_Curve> copy = Kit_CloneCurve(ellipse);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetType(), kitClassEllipse);
    EXPECT_EQ(copy->GetStartParameter(), 0.5);
    // Retrimming the copy to 1.0..1.5 must leave the ellipse starting at 0.5.
    copy->SetTrimParameters(1.0, 1.5);
    EXPECT_EQ(ellipse->GetStartParameter(), 0.5);
    EXPECT_THROW(Kit_CloneCurve(nullptr), Kit_Exception);
}

}  // namespace
