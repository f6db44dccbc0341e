/*
 * Checks surfaces made by turning a profile curve about an axis. In the plain form u is the angle
 * and v the profile parameter; the standard form swaps them. The tests go from frame and domain
 * through evaluation to the fitted NURBS form. Conversion must not touch the profile, because the
 * surface shares it with its caller, and a profile without bounds needs a box first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace surface_test;

constexpr double kPi = std::numbers::pi;

// A zero y lets Create derive the third axis for a right-handed frame; a y is passed only to get a
// left-handed one.
Kit_SmartPtr<Kit_RevolutionSurface> Revolution(Kit_SmartPtr<Kit_Curve> profile,
                                               const Kit_vec& y = Kit_vec(0, 0, 0))
{
    return Kit_RevolutionSurface::Create(profile, Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1),
                                         Kit_vec(1, 0, 0), y);
}

TEST(RevolutionSurface, FrameDomainAndClosedness)
{
    EXPECT_FALSE(Revolution(nullptr));
    // An x direction that leans 0.1 along the axis is refused.
    EXPECT_FALSE(Kit_RevolutionSurface::Create(Profile(), Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1),
                                               Kit_vec(1, 0, 0.1), Kit_vec(0, 0, 0)));
    auto s = Revolution(Profile());
    double box[4];
    s->GetDomain(box);
    EXPECT_EQ(box[0], 0.0);
    EXPECT_DOUBLE_EQ(box[1], 2 * kPi);
    EXPECT_EQ(box[2], 0.0);
    EXPECT_EQ(box[3], 2.0);
    EXPECT_TRUE(s->IsUClosed());
    EXPECT_FALSE(s->IsVClosed());
    // Here the angle runs in v, so the closed direction changes from u to v. This form does not
    // count as a kitClassRevolutionSurface, so a check for that kind misses it.
    auto t = Kit_StandardRevolutionSurface::Create(Profile(), Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1),
                                                   Kit_vec(1, 0, 0), Kit_vec(0, 0, 0));
    EXPECT_FALSE(t->IsUClosed());
    EXPECT_TRUE(t->IsVClosed());
    EXPECT_FALSE(t->IsKindOf(kitClassRevolutionSurface));
    // The same point at (u, v) and, for the standard form, at (v, u).
    Kit_pnt a, b;
    s->EvaluatePoint(1.0, 0.7, a);
    t->EvaluatePoint(0.7, 1.0, b);
    EXPECT_TRUE(Near(a, b, 1e-14));
}

TEST(RevolutionSurface, LeftHandedFrameTurnsTowardY)
{
    // With y reversed, a quarter turn takes the start of the profile to (0, -1, -1); a
    // right-handed turn about z would give (0, 1, -1).
    auto s = Revolution(Profile(), Kit_vec(0, -1, 0));
    Kit_pnt p;
    ASSERT_EQ(s->EvaluatePoint(kPi / 2, 0.0, p), kitNoError);
    EXPECT_TRUE(Near(p, Kit_pnt(0, -1, -1), 1e-14));
    // The stored axis stays as it was: evaluation does not change the frame.
    EXPECT_EQ(s->GetZDirection(), Kit_vec(0, 0, 1));
    ASSERT_EQ(s->EvaluatePoint(kPi / 2, 0.0, p), kitNoError);
    EXPECT_TRUE(Near(p, Kit_pnt(0, -1, -1), 1e-14));
    Kit_vec table[4];
    // Derivatives must turn the same way as points; entry 0 of the table is the point itself.
    ASSERT_EQ(s->EvaluateDerivatives(kPi / 2, 0.0, 1, 1, 1, table, 2), kitNoError);
    EXPECT_TRUE(Near(table[0], p, 1e-14));
}

TEST(RevolutionSurface, ConversionLeavesTheSharedProfileAlone)
{
    Kit_SmartPtr<Kit_Curve> profile = Profile();
    auto s = Revolution(profile);
    const double box[4] = {0, kPi / 2, 0.5, 1.5};
    // The box cuts the profile to 0.5..1.5. Trimming the shared curve in place would change it for
    // each of its holders, so both it and the surface must stay untrimmed.
    auto patch = s->ToNurbs(box);
    ASSERT_TRUE(patch);
    EXPECT_FALSE(profile->IsTrimmed());
    EXPECT_FALSE(s->IsTrimmed());
    double domain[4];
    patch->GetDomain(domain);
    EXPECT_DOUBLE_EQ(domain[1], kPi / 2);
    EXPECT_DOUBLE_EQ(domain[2], 0.5);
    EXPECT_EQ(patch->GetUDegree(), 5);
    // A quarter turn of radius below 10 takes one segment.
    EXPECT_EQ(patch->GetNumUKnots(), 2);
    EXPECT_EQ(patch->GetExtraInt(), kitClassRevolutionSurface);
    // A box given makes a surface of its own: nothing is cached.
    EXPECT_NE(s->ToNurbs(box).get(), patch.get());

    s->GetRecord()->info = Kit_Info::create();
    s->info()->SetValue(Kit_string("IsNonLinearTransfoSurface"), Kit_Val(1));
    auto dense = s->ToNurbs(box);
    ASSERT_TRUE(dense);
    // 17 distinct knots bound 16 segments, where the plain conversion took one.
    EXPECT_EQ(dense->GetNumUKnots(), 17);
}

TEST(RevolutionSurface, ProfileStartingOnTheAxis)
{
    // The profile starts at radius zero, so the whole first row of control points collapses onto
    // the origin.
    Kit_SmartPtr<Kit_Curve> profile(curve_test::Nurbs(1, {0, 1}, {2, 2}, {{0, 0, 0}, {1, 0, 1}}));
    auto s = Revolution(profile);
    const double box[4] = {0, 2 * kPi, 0, 1};
    s->SetTrimUVBox(box);
    auto nurbs = s->ToNurbs(nullptr);
    ASSERT_TRUE(nurbs);
    for (int i = 0; i < nurbs->GetNumUPoints(); ++i) {
        EXPECT_TRUE(Near(nurbs->PointAt(i, 0), Kit_pnt(0, 0, 0), 1e-12)) << i;
    }
}

TEST(RevolutionSurface, UntrimmedLineHasNoNurbsForm)
{
    // A line given by point and direction has no ends. The box below bounds it to 0..2.
    auto s = Revolution(Kit_Line::create(Kit_pnt(1, 0, 0), Kit_vec(0, 0, 1)));
    EXPECT_FALSE(s->ToNurbs(nullptr));
    const double box[4] = {0, kPi, 0, 2};
    auto patch = s->ToNurbs(box);
    ASSERT_TRUE(patch);
    Kit_pnt p;
    patch->EvaluatePoint(kPi / 2, 1, p);
    // The arc is fitted, not exact, hence the loose tolerance.
    EXPECT_TRUE(Near(p, Kit_pnt(0, 1, 1), 1e-4));
}

}  // namespace
