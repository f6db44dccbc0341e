#include "kit/occt/kit_pcurve_map.h"

#include <gtest/gtest.h>

#include "tests/kit/occt/kit_iw_test_util.h"

namespace {

using namespace iw_test;

// Both ends of the curve's domain.
void Ends(Kit_Curve& curve, Kit_pnt& a, Kit_pnt& b)
{
    a = curve.GetStartPoint();
    b = curve.GetEndPoint();
}

TEST_F(Bridge, PCurvesOnPlanesAreExact)
{
    struct Case {
        Kit_vec u, v;
        Kit_pnt start, end;
    };
    const Case cases[] = {
        {Kit_vec(2, 0, 0), Kit_vec(0, 2, 0), Kit_pnt(0, 0, 0), Kit_pnt(2, 0, 0)},
        // Vectors of unequal lengths still give the plane's own points.
        {Kit_vec(2, 0, 0), Kit_vec(0, 3, 0), Kit_pnt(0, 0, 0), Kit_pnt(2, 0, 0)},
    };
    for (const Case& c : cases) {
        Kit_SmartPtr<Kit_Surface> plane(
            Kit_PlaneSurface::Create(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), c.u, c.v));
        Kit_SmartPtr<Kit_Curve> mapped = Kit_MapPCurveOnSurface(plane, PLine(0, 0, 1, 0), false);
        ASSERT_TRUE(mapped);
        EXPECT_EQ(mapped->GetDimension(), 3);
        Kit_pnt a, b;
        Ends(*mapped, a, b);
        EXPECT_TRUE(Near(a, c.start, 1e-12));
        EXPECT_TRUE(Near(b, c.end, 1e-12));
        Kit_SmartPtr<Kit_Curve> across =
            Kit_MapPCurveOnSurface(plane, PLine(0.5, 0, 0.5, 1), false);
        Kit_pnt expected;
        plane->EvaluatePoint(0.5, 1, expected);
        Ends(*across, a, b);
        EXPECT_TRUE(Near(b, expected, 1e-12));
    }
    EXPECT_FALSE(Kit_MapPCurveOnSurface(nullptr, PLine(0, 0, 1, 0), false));
}

TEST_F(Bridge, IsoLinesOfExtrusionsAreExact)
{
    Kit_SmartPtr<Kit_Surface> extrusion(
        Kit_LinearExtrusionSurface::Create(Profile(), Kit_vec(0, 2, 0)));
    struct Case {
        double u0, v0, u1, v1;
    };
    for (const Case& c :
         {Case{0.5, 0, 0.5, 1}, Case{0.5, 1, 0.5, 0}, Case{0, 0.5, 2, 0.5}, Case{2, 0.5, 0, 0.5}}) {
        Kit_SmartPtr<Kit_Curve> mapped =
            Kit_MapPCurveOnSurface(extrusion, PLine(c.u0, c.v0, c.u1, c.v1), false);
        ASSERT_TRUE(mapped);
        Kit_pnt a, b, ea, eb;
        Ends(*mapped, a, b);
        extrusion->EvaluatePoint(c.u0, c.v0, ea);
        extrusion->EvaluatePoint(c.u1, c.v1, eb);
        EXPECT_TRUE(Near(a, ea, 1e-9)) << c.u0 << " " << c.v0;
        EXPECT_TRUE(Near(b, eb, 1e-9)) << c.u1 << " " << c.v1;
    }
}

TEST_F(Bridge, EndsJustOutsideANurbsDomainArePulledIn)
{
    Kit_SmartPtr<Kit_Surface> cylinder(CylinderQuarter(2, 3));
    Kit_SmartPtr<Kit_Curve> pcurve = PLine(-5e-6, 0.5, 1 + 5e-6, 0.5);
    Kit_SmartPtr<Kit_Curve> mapped = Kit_MapPCurveOnSurface(cylinder, pcurve, true);
    ASSERT_TRUE(mapped);
    Kit_pnt a, b;
    Ends(*mapped, a, b);
    EXPECT_TRUE(Near(a, Kit_pnt(2, 0, 1.5), 1e-6));
    EXPECT_TRUE(Near(b, Kit_pnt(0, 2, 1.5), 1e-6));
    // The caller's curve keeps its ends.
    EXPECT_DOUBLE_EQ(pcurve->StartPoint().x, -5e-6);
}

}  // namespace
