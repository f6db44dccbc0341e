#include "kit/surfaces/kit_nurbssurface_join.h"

#include <gtest/gtest.h>

#include "kit/curves/kit_nurbscurve.h"
#include "tests/kit/surfaces/surface_test_util.h"

using namespace surface_test;

namespace {

bool SameCurve(Kit_NurbsCurve& a, Kit_NurbsCurve& b, double t0, double t1, double tol)
{
    for (int k = 0; k <= 40; ++k) {
        const double t = t0 + (t1 - t0) * k / 40;
        Kit_pnt p, q;
        a.EvaluatePoint(t, p);
        b.EvaluatePoint(t, q);
        if ((p - q).Norm() > tol) return false;
    }
    return true;
}

// Degree 5 in U over one span, degree 1 in V; row j bends by bend * j at u = 0.5
// when kinked (a C0 corner that no knot removal can smooth away).
Kit_SmartPtr<Kit_NurbsSurface> Quintic()
{
    std::vector<Kit_pnt> points;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 2; ++j) points.emplace_back(i, j, (i * i) % 7 * 0.3 + j);
    }
    return Kit_NurbsSurface::Create(5, 1, Tab<double>({0, 1}), Tab<double>({0, 1}), Mults({6, 6}),
                                    Mults({2, 2}), Net(points, 6), {}, kitClassNurbsSurface);
}

}  // namespace

TEST(KitNurbsCurveRemoveKnot, RemovesOnlyWhatTheShapeAllows)
{
    // Knots inserted into a cubic come out again without moving it.
    Kit_SmartPtr<Kit_NurbsCurve> original = curve_test::Cubic();
    Kit_SmartPtr<Kit_NurbsCurve> curve = Kit_NurbsCurve::createCopy(*original);
    ASSERT_EQ(curve->InsertKnot(1.5, 2), kitNoError);
    EXPECT_EQ(curve->GetNumPoints(), 8);
    EXPECT_EQ(Kit_NurbsCurveRemoveKnot(curve, 1.5 + 5e-8, 3, 1e-9), 2);
    EXPECT_EQ(curve->GetNumPoints(), 6);
    EXPECT_EQ(curve->GetNumKnots(), 4);
    EXPECT_TRUE(SameCurve(*curve, *original, 0, 3, 1e-12));
    // An original knot of a curve that bends there stays; so does a value
    // that is no knot.
    Kit_NurbsCurve* before = curve.get();
    EXPECT_EQ(Kit_NurbsCurveRemoveKnot(curve, 1.0, 1, 1e-6), 0);
    EXPECT_EQ(Kit_NurbsCurveRemoveKnot(curve, 2.5, 1, 1e6), 0);
    EXPECT_EQ(Kit_NurbsCurveRemoveKnot(curve, 0.0, 1, 1e6), 0);
    EXPECT_EQ(curve.get(), before);
    // Rational: the weighted points are tested.
    Kit_SmartPtr<Kit_NurbsCurve> arc = curve_test::QuarterCircle();
    Kit_SmartPtr<Kit_NurbsCurve> refined = Kit_NurbsCurve::createCopy(*arc);
    ASSERT_EQ(refined->InsertKnot(0.3, 1), kitNoError);
    EXPECT_EQ(Kit_NurbsCurveRemoveKnot(refined, 0.3, 1, 1e-9), 1);
    EXPECT_EQ(refined->GetNumPoints(), 3);
    EXPECT_TRUE(SameCurve(*refined, *arc, 0, 1, 1e-12));
}

TEST(KitNurbsSurfaceJoin, JoinedPiecesAreTheSurfaceAndSmoothingLowersTheJoin)
{
    Kit_SmartPtr<Kit_NurbsSurface> whole = Quintic();
    Kit_SmartPtr<Kit_NurbsSurface> lower = Kit_NurbsSurface::CreateCopy(*whole), upper;
    ASSERT_EQ(lower->Split(0.5, 1, 1, upper), kitNoError);
    ASSERT_TRUE(upper);
    Kit_tab<Kit_SmartPtr<Kit_NurbsSurface>> pieces;
    pieces.push_back(lower);
    pieces.push_back(upper);
    Kit_SmartPtr<Kit_NurbsSurface> joined = Kit_JoinNurbsSurfacesU(pieces);
    ASSERT_TRUE(joined);
    EXPECT_FALSE(pieces[0]);
    EXPECT_EQ(joined->GetExtraInt(), 4006);
    ASSERT_EQ(joined->GetNumUKnots(), 3);
    EXPECT_EQ(joined->GetUMultiplicity(1), 5);
    EXPECT_EQ(joined->GetUMultiplicity(2), 6);
    EXPECT_EQ(joined->GetNumUPoints(), 11);
    EXPECT_TRUE(SameOnGrid(*whole, *joined, 1e-12, 8));

    Kit_SmartPtr<Kit_NurbsSurface> smooth = Kit_SmoothSurfaceJunctions(joined, true, 0.001);
    ASSERT_TRUE(smooth);
    EXPECT_EQ(smooth->GetExtraInt(), 244);
    EXPECT_EQ(smooth->GetUMultiplicity(1), 3);
    EXPECT_EQ(smooth->GetNumUPoints(), 9);
    EXPECT_TRUE(SameOnGrid(*whole, *smooth, 1e-9, 8));

    // A row with a corner at the join keeps its knot while the other row
    // loses it: no common net, the joined surface comes back.
    joined->GetPoint(5, 1) = joined->PointAt(5, 1) + Kit_pnt(0, 0, 1);
    Kit_SmartPtr<Kit_NurbsSurface> kept = Kit_SmoothSurfaceJunctions(joined, true, 0.001);
    EXPECT_EQ(kept.get(), joined.get());

    // Surfaces that do not share their V structure are not joined.
    Kit_tab<Kit_SmartPtr<Kit_NurbsSurface>> mismatched;
    mismatched.push_back(Quintic());
    mismatched.push_back(Wavy(false));
    EXPECT_FALSE(Kit_JoinNurbsSurfacesU(mismatched));
}
