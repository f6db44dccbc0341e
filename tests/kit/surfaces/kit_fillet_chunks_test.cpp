/*
 * Tests the conversion of a fillet surface to NURBS when its rails are piecewise parametric
 * curves, a job done on runs of segments that are then joined. Chain makes a straight curve with
 * many short segments, and Round combines three of them, a centre line and two rails, into a
 * quarter cylinder whose exact shape is known. The tests first cut runs out of a chain, then
 * convert short and long rounds and measure the result against the cylinder, and finally convert a
 * trimmed round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/surfaces/kit_fillet_surface.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_parametric_curve.h"

namespace {

constexpr double kRadius = 2.0;

// x = t over [0, count / 100] in count linear segments of the given order,
// y and z fixed.
Kit_SmartPtr<Kit_ParametricCurve> Chain(std::uint32_t order, std::uint32_t count, double y,
                                        double z)
{
    Kit_SmartPtr<Kit_ParametricCurve> curve = Kit_ParametricCurve::create(order, count);
    std::vector<double> breaks;
    // count segments need count + 1 breaks, spaced 0.01 apart.
    for (std::uint32_t i = 0; i <= count; ++i) breaks.push_back(i / 100.0);
    curve->SetBreakParameters(breaks.data(), count + 1);
    for (std::uint32_t s = 0; s < count; ++s) {
        // The powers count from the segment's own start, so x = breaks[s] + 1.0 * (t - breaks[s])
        // = t. At t = 0.055, segment 5 gives 0.05 + 0.005.
        curve->SetSegmentValue(s, 0, 0, breaks[s]);
        curve->SetSegmentValue(s, 0, 1, 1.0);
        curve->SetSegmentValue(s, 1, 0, y);
        curve->SetSegmentValue(s, 2, 0, z);
    }
    return curve;
}

// A quarter round about the x axis between y = 2 (rail 0) and z = 2 (rail 1).
Kit_SmartPtr<Kit_FilletSurface> Round(std::uint32_t order, std::uint32_t count)
{
    Kit_tab<Kit_SmartPtr<Kit_Curve>> rails;
    // Rail order sets the direction of v: rail 0 lies at v's start and rail 1 at its end, which
    // the trimmed test relies on when it expects z = 2 there.
    rails.push_back(Kit_SmartPtr<Kit_Curve>(Chain(order, count, kRadius, 0)));
    rails.push_back(Kit_SmartPtr<Kit_Curve>(Chain(order, count, 0, kRadius)));
    const Kit_tab<Kit_SmartPtr<Kit_Surface>> supports;
    const Kit_tab<double> none;
    return Kit_FilletSurface::create(Kit_SmartPtr<Kit_Curve>(Chain(order, count, 0, 0)), kRadius,
                                     kRadius, rails, supports, none, none, 1e50, nullptr);
}

}  // namespace

TEST(KitFilletChunks, ExtractSegmentsKeepsTheirBreaksAndValues)
{
    Kit_SmartPtr<Kit_ParametricCurve> chain = Chain(4, 10, 1, 2);
    // Passed by reference: it carries the number of segments wanted in and the number delivered
    // out.
    int count = 3;
    Kit_SmartPtr<Kit_ParametricCurve> part =
        Kit_ParametricCurve::ExtractSegments(*chain, count, 4, 10);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetSegmentCount(), 3u);
    Kit_tab<double> breaks;
    part->GetBreakParameters(breaks);
    ASSERT_EQ(breaks.size(), 4u);
    // Segments 4, 5 and 6 keep the chain's parameters and don't restart at 0, so their four breaks
    // run from 0.04 to 0.07.
    EXPECT_DOUBLE_EQ(breaks[0], 0.04);
    EXPECT_DOUBLE_EQ(breaks[3], 0.07);
    Kit_pnt p;
    ASSERT_EQ(part->EvaluatePoint(0.055, p), kitNoError);
    EXPECT_NEAR(p.x, 0.055, 1e-15);
    EXPECT_EQ(p.z, 2.0);
    // Past the end: what is left, from first to last.
    count = 8;
    part = Kit_ParametricCurve::ExtractSegments(*chain, count, 7, 10);
    // The end index is exclusive: from 7 up to 10 only segments 7, 8 and 9 remain, so the request
    // for 8 is cut to 3 and written back.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(part->GetSegmentCount(), 3u);
    count = 5;
    // Starting at the end index leaves no segments, and the result is null instead of an empty
    // curve.
    EXPECT_FALSE(Kit_ParametricCurve::ExtractSegments(*chain, count, 10, 10));
}

TEST(KitFilletChunks, ParametricRailsAreSkinnedByChunksOnTheRound)
{
    struct Case {
        std::uint32_t segments;
        int joins;  // interior U knots left where chunks met
    };
    // One chunk, and three (500, 500, 20) joined at two knots.
    for (const Case& c : {Case{40, 0}, Case{1020, 2}}) {
        Kit_SmartPtr<Kit_FilletSurface> fillet = Round(6, c.segments);
        ASSERT_TRUE(fillet);
        Kit_SmartPtr<Kit_NurbsSurface> nurbs = fillet->ToNurbs(nullptr);
        ASSERT_TRUE(nurbs) << c.segments;
        // A repeated conversion with the same arguments returns the same object, not a fresh one.
        EXPECT_EQ(fillet->ToNurbs(nullptr).get(), nurbs.get());
        double domain[4];
        nurbs->GetDomain(domain);
        EXPECT_NEAR(domain[0], 0.0, 1e-12);
        EXPECT_NEAR(domain[1], c.segments / 100.0, 1e-12);
        for (int i = 0; i <= 20; ++i) {
            for (int j = 0; j <= 4; ++j) {
                // The samples include both ends of u and v, so the rails and the end sections are
                // measured as well as the interior.
                const double u = domain[0] + (domain[1] - domain[0]) * i / 20;
                const double v = domain[2] + (domain[3] - domain[2]) * j / 4;
                Kit_pnt p;
                ASSERT_EQ(nurbs->EvaluatePoint(u, v, p), kitNoError);
                // The round's axis is the x axis, so hypot(y, z) is the distance from it and must
                // equal the radius. The checks on y and z below confine the points to the right
                // quarter, and x must follow u because the chains were built with x = t.
                EXPECT_NEAR(std::hypot(p.y, p.z), kRadius, 1e-4)
                    << c.segments << " " << u << " " << v;
                EXPECT_NEAR(p.x, u, 1e-4);
                EXPECT_GE(p.y, -1e-6);
                EXPECT_GE(p.z, -1e-6);
            }
        }
        if (c.joins > 0) {
            // The joins are smoothed: no knot of the chunks' end multiplicity remains.
            EXPECT_EQ(nurbs->GetExtraInt(), 244);
            // Skips the first and last knots, since a clamped spline has high multiplicity there
            // by design. Inside, a multiplicity below the degree keeps the surface's first
            // derivative in u continuous across the knot.
            for (int k = 1; k + 1 < nurbs->GetNumUKnots(); ++k) {
                EXPECT_LT(nurbs->GetUMultiplicity(k), nurbs->GetUDegree())
                    << nurbs->GetUKnotValue(k);
            }
        }
    }
}

TEST(KitFilletChunks, ChunksOutsideTheTrimAreSkipped)
{
    Kit_SmartPtr<Kit_FilletSurface> fillet = Round(6, 60);
    // The 60 segments span u from 0 to 0.6, so this box needs only segments 10 to 29. It is set
    // before the conversion because a null argument leaves the trim to decide the range.
    const double box[4] = {0.1, 0.3, 0.0, kRadius};
    fillet->SetTrimUVBox(box);
    Kit_SmartPtr<Kit_NurbsSurface> nurbs = fillet->ToNurbs(nullptr);
    ASSERT_TRUE(nurbs);
    double domain[4];
    nurbs->GetDomain(domain);
    EXPECT_NEAR(domain[0], 0.1, 1e-12);
    EXPECT_NEAR(domain[1], 0.3, 1e-12);
    Kit_pnt p;
    ASSERT_EQ(nurbs->EvaluatePoint(0.2, domain[3], p), kitNoError);
    // The end of v is rail 1, which runs at z = 2.
    EXPECT_NEAR(p.z, kRadius, 1e-4);
}
