/*
 * Maps straight lines in (u, v) onto planes, extrusions, surfaces of revolution and a NURBS patch
 * with Kit_MapPCurveOnSurface, and checks the 3D curves that come back. Most expected points are
 * taken from the surface itself at the pcurve's end parameters, so swapped directions or a
 * reversed run show up. The cases run lines both ways for that reason. A null surface, or a
 * parallel shrunk to a point, must give no curve.
 */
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
    // Parameters count in lengths of the plane's vectors: with u = (2, 0, 0), the pcurve from (0,
    // 0) to (1, 0) ends at (2, 0, 0), not at (1, 0, 0).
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
        // Runs along v at u = 0.5, so that the second vector counts as well; only here does its
        // length of 3 in the second case have an effect.
        Kit_SmartPtr<Kit_Curve> across =
            Kit_MapPCurveOnSurface(plane, PLine(0.5, 0, 0.5, 1), false);
        Kit_pnt expected;
        plane->EvaluatePoint(0.5, 1, expected);
        Ends(*across, a, b);
        EXPECT_TRUE(Near(b, expected, 1e-12));
    }
    // Without a surface there is no curve, and the call must return rather than crash.
    EXPECT_FALSE(Kit_MapPCurveOnSurface(nullptr, PLine(0, 0, 1, 0), false));
}

// Iso-lines keep u or v fixed. The four cases take one of each kind and run it in both directions.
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
        // The mapped curve must start at the pcurve's start, so a curve of the right shape but
        // running backwards fails here.
        extrusion->EvaluatePoint(c.u0, c.v0, ea);
        extrusion->EvaluatePoint(c.u1, c.v1, eb);
        EXPECT_TRUE(Near(a, ea, 1e-9)) << c.u0 << " " << c.v0;
        EXPECT_TRUE(Near(b, eb, 1e-9)) << c.u1 << " " << c.v1;
    }
}

TEST_F(Bridge, EndsJustOutsideANurbsDomainArePulledIn)
{
    Kit_SmartPtr<Kit_Surface> cylinder(CylinderQuarter(2, 3));
    // The ends lie 5e-6 outside the patch's domain of 0 to 1 in u. Evaluated as they stand they
    // would leave the patch, so the mapping moves them to 0 and 1.
    Kit_SmartPtr<Kit_Curve> pcurve = PLine(-5e-6, 0.5, 1 + 5e-6, 0.5);
    Kit_SmartPtr<Kit_Curve> mapped = Kit_MapPCurveOnSurface(cylinder, pcurve, true);
    ASSERT_TRUE(mapped);
    Kit_pnt a, b;
    Ends(*mapped, a, b);
    // The pulled-in ends are the patch's own corners in angle, 0 and 90 degrees, at height 0.5 * 3
    // = 1.5.
    EXPECT_TRUE(Near(a, Kit_pnt(2, 0, 1.5), 1e-6));
    EXPECT_TRUE(Near(b, Kit_pnt(0, 2, 1.5), 1e-6));
    // The caller's curve keeps its ends.
    EXPECT_DOUBLE_EQ(pcurve->StartPoint().x, -5e-6);
}

}  // namespace

namespace {

// A surface of revolution about z with a slanted line profile from (1, 0, 0)
// to (2, 0, 3) over [0, 1]: angle in U (or V for the standard kind).
Kit_SmartPtr<Kit_Surface> Turned(bool standard)
{
    // Radius and height both change along the line: parameter 0.2 gives radius 1.2 and height 0.6.
    // A mix-up of angle and profile therefore cannot pass unnoticed.
    Kit_SmartPtr<Kit_Curve> profile(Kit_Line::create(Kit_pnt(1, 0, 0), Kit_pnt(2, 0, 3)));
    if (standard) {
        return Kit_SmartPtr<Kit_Surface>(Kit_StandardRevolutionSurface::Create(
            profile, Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), Kit_vec(0, 1, 0)));
    }
    return Kit_SmartPtr<Kit_Surface>(Kit_RevolutionSurface::Create(
        profile, Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), Kit_vec(0, 1, 0)));
}

}  // namespace

// Maps parallels (fixed profile parameter) and meridians (fixed angle) on four surfaces of
// revolution, then checks type, domain, ends, points between and the sense of rotation.
TEST_F(Bridge, IsoLinesOfRevolutionsAreExact)
{
    struct Case {
        const char* name;
        Kit_SmartPtr<Kit_Surface> surface;
        // Tells which parameter is the angle: only the standard revolution has it in v.
        bool angleInU;
        double profile0, profile1;  // profile parameters to use
        double cx, cy;              // the axis, parallel to z
    };
    // The sphere's profile values are latitudes in radians and stay inside the poles at plus and
    // minus pi / 2. Its centre is off the origin, so its axis passes through (1, 2) and the checks
    // must subtract it.
    const Case cases[] = {
        {"revolution", Turned(false), true, 0.2, 0.9, 0, 0},
        {"standard", Turned(true), false, 0.2, 0.9, 0, 0},
        {"sphere",
         Kit_SmartPtr<Kit_Surface>(Kit_SphericalSurface::Create(
             Kit_pnt(1, 2, 3), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 2.0, Kit_vec(0, 1, 0))),
         true, -1.0, 1.2, 1, 2},
        {"cylinder",
         Kit_SmartPtr<Kit_Surface>(Kit_CylindricalSurface::Create(
             Kit_pnt(0, 0, 0), Kit_vec(0, 0, 2), Kit_vec(1, 0, 0), 1.5, Kit_vec(0, 1, 0))),
         true, 0.0, 1.0, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.surface) << c.name;
        struct Iso {
            double a0, a1, p0, p1;
            bool meridian;
        };
        // The first parallel runs at the middle of the profile range and the second at its start;
        // for the revolution these are 0.55 and 0.2.
        const double p0 = c.profile0, p1 = c.profile1, pm = 0.5 * (p0 + p1);
        // Parallels both ways round, meridians both ways along.
        for (const Iso& iso : {Iso{0.3, 2.5, pm, pm, false}, Iso{2.5, 0.3, p0, p0, false},
                               Iso{1.1, 1.1, p0, p1, true}, Iso{4.0, 4.0, p1, p0, true}}) {
            // Evaluates the surface from an angle and a profile parameter, whichever way round the
            // surface takes them.
            const auto at = [&c](double angle, double profile) {
                Kit_pnt p;
                c.surface->EvaluatePoint(c.angleInU ? angle : profile, c.angleInU ? profile : angle,
                                         p);
                return p;
            };
            // The pcurve is built in the same order of parameters that the lambda above uses.
            Kit_SmartPtr<Kit_Curve> pcurve = c.angleInU ? PLine(iso.a0, iso.p0, iso.a1, iso.p1)
                                                        : PLine(iso.p0, iso.a0, iso.p1, iso.a1);
            Kit_SmartPtr<Kit_Curve> mapped = Kit_MapPCurveOnSurface(c.surface, pcurve, false);
            ASSERT_TRUE(mapped) << c.name;
            // The result is a NURBS curve in all these cases, including those where it is a
            // straight line or a circle.
            EXPECT_EQ(mapped->GetType(), kitClassNurbsCurve);
            EXPECT_EQ(mapped->GetDimension(), 3);
            double t0 = 0, t1 = 0;
            mapped->GetDomain(t0, t1);
            // The curve takes over the pcurve's domain of 0 to 1, on which the sampling below
            // relies.
            EXPECT_NEAR(t0, 0.0, 1e-12);
            EXPECT_NEAR(t1, 1.0, 1e-12);
            Kit_pnt a, b;
            Ends(*mapped, a, b);
            const Kit_pnt sa = at(iso.a0, iso.p0), sb = at(iso.a1, iso.p1);
            EXPECT_TRUE(Near(a, sa, 1e-9)) << c.name << " " << iso.a0 << " " << iso.p0;
            EXPECT_TRUE(Near(b, sb, 1e-9)) << c.name << " " << iso.a1 << " " << iso.p1;
            // Every point on the parallel (its height and radius) or on the
            // meridian (the half plane of its angle); circles take the kit's
            // quintic NURBS form, within a few millionths.
            const double rx = sa.x - c.cx, ry = sa.y - c.cy;
            // The step is a power of two, so the sum is exact and the ninth sample falls on t = 1.
            for (double t = 0; t <= 1.0; t += 0.125) {
                Kit_pnt p;
                mapped->EvaluatePoint(t, p);
                const double px = p.x - c.cx, py = p.y - c.cy;
                if (iso.meridian) {
                    // A zero cross product puts the point on the line through the axis and the
                    // start, seen along z.
                    EXPECT_NEAR(px * ry - py * rx, 0.0, 1e-5) << c.name << " " << t;
                    // The cross product is also zero on the opposite side of the axis; the sign of
                    // the dot product rules that out.
                    EXPECT_GE(px * rx + py * ry, -1e-9) << c.name << " " << t;
                } else {
                    EXPECT_NEAR(p.z, sa.z, 1e-9) << c.name << " " << t;
                    EXPECT_NEAR(std::hypot(px, py), std::hypot(rx, ry), 1e-5) << c.name << " " << t;
                }
            }
            if (!iso.meridian) {
                // The middle of the arc is the middle angle: the way round is right.
                Kit_pnt mid;
                mapped->EvaluatePoint(0.5, mid);
                // From 0.3 to 2.5 the middle angle is 1.4. An arc going the other way round has
                // the same ends and radius, but its middle lies half a turn away.
                EXPECT_TRUE(Near(mid, at(0.5 * (iso.a0 + iso.a1), iso.p0), 1e-5)) << c.name;
            }
        }
    }
    // A parallel through a profile point on the axis (the sphere's pole) is empty.
    Kit_SmartPtr<Kit_Surface> sphere(Kit_SphericalSurface::Create(
        Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 1.0, Kit_vec(0, 1, 0)));
    // At latitude pi / 2 the parallel's radius vanishes. In doubles cos(M_PI / 2) is about 6e-17
    // and not 0, so comparing the radius with exactly zero may miss this case.
    EXPECT_FALSE(Kit_MapIsoCurveOnRevolution(sphere, PLine(0, M_PI / 2, 1, M_PI / 2), false));
}
