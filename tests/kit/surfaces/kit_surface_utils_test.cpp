#include <gtest/gtest.h>

#include <cmath>

#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_surface_utils.h"
#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace surface_test;

TEST(SurfaceUtils, MidNormal)
{
    Kit_vec n(5, 5, 5);
    Kit_SurfaceMidNormal(n, Kit_SmartPtr<Kit_Surface>(SphereOctant()));
    // The middle of the octant lies on the sphere; the normal is radial.
    Kit_pnt p;
    SphereOctant()->EvaluatePoint(0.5, 0.5, p);
    EXPECT_NEAR(std::fabs(n.Dot(p)), 1.0, 1e-9);

    // Not a NURBS surface, or no surface: the zero vector.
    n = Kit_vec(5, 5, 5);
    Kit_SurfaceMidNormal(n, Kit_SmartPtr<Kit_Surface>(Kit_PlaneSurface::Create(
                                {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0})));
    EXPECT_EQ(n, Kit_vec(0, 0, 0));
    n = Kit_vec(5, 5, 5);
    Kit_SurfaceMidNormal(n, nullptr);
    EXPECT_EQ(n, Kit_vec(0, 0, 0));
}

}  // namespace
