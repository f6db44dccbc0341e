#include <gtest/gtest.h>

#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace surface_test;

TEST(LinearExtrusion, TrimmedConversionIsExact)
{
    EXPECT_FALSE(Kit_LinearExtrusionSurface::Create(Profile(), Kit_vec(0, 0, 1e-9)));
    Kit_SmartPtr<Kit_Curve> arc(curve_test::QuarterCircle());
    auto s = Kit_LinearExtrusionSurface::Create(arc, Kit_vec(0, 0, 2));
    double box[4];
    s->GetDomain(box);
    EXPECT_EQ(box[2], -1e50);
    EXPECT_FALSE(s->ToNurbs(nullptr));

    const double trim[4] = {0, 0.5, 0, 10};
    s->SetTrimUVBox(trim);
    auto nurbs = s->ToNurbs(nullptr);
    ASSERT_TRUE(nurbs);
    EXPECT_EQ(nurbs->GetVDegree(), 1);
    EXPECT_EQ(nurbs->GetVKnotValue(1), 10.0);
    EXPECT_EQ(nurbs->GetExtraInt(), kitClassLinearExtrusionSurface);
    // The arc's weights in both columns.
    EXPECT_TRUE(nurbs->IsRational());
    for (int i = 0; i < nurbs->GetNumUPoints(); ++i) {
        EXPECT_EQ(nurbs->GetWeight(i, 0), nurbs->GetWeight(i, 1));
    }
    EXPECT_TRUE(SameOnGrid(*s, *nurbs, 1e-12));
    // The shared curve is not trimmed by the conversion.
    EXPECT_FALSE(arc->IsTrimmed());

    Kit_pnt p;
    s->EvaluatePoint(0, 1, p);
    EXPECT_TRUE(Near(p, Kit_pnt(1, 0, 2), 1e-14));
    struct Case {
        int i, j;
        Kit_vec expected;
    };
    Kit_vec second;
    arc->EvaluateNthDerivative(0.25, 2, second);
    const Case cases[] = {{0, 1, {0, 0, 2}}, {0, 2, {0, 0, 0}}, {1, 1, {0, 0, 0}}, {2, 0, second}};
    for (const Case& c : cases) {
        Kit_vec d(9, 9, 9);
        ASSERT_EQ(s->EvaluatePartialDerivative(0.25, 3, c.i, c.j, d, 2), kitNoError);
        EXPECT_TRUE(Near(d, c.expected, 1e-12)) << c.i << c.j;
    }

    // Rescaled, V is a distance: the same point at twice the parameter.
    s->RescaleFrame();
    s->GetTrimUVBox(box);
    EXPECT_EQ(box[3], 20.0);
    s->EvaluatePoint(0, 2, p);
    EXPECT_TRUE(Near(p, Kit_pnt(1, 0, 2), 1e-14));
}

TEST(RuledSurface, ConversionKeepsTheSurfaceCurves)
{
    EXPECT_FALSE(Kit_RuledSurface::Create(Profile(), nullptr));
    Kit_SmartPtr<Kit_Curve> line(Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(4, 0, 0)));
    Kit_SmartPtr<Kit_Curve> cubic(curve_test::Cubic());
    auto s = Kit_RuledSurface::Create(line, cubic);
    double box[4];
    s->GetDomain(box);
    EXPECT_EQ(box[0], 0.0);
    EXPECT_EQ(box[1], 1.0);
    EXPECT_EQ(box[3], 1.0);
    const double trim[4] = {0, 1, 0.2, 0.8};
    s->SetTrimUVBox(trim);
    auto nurbs = s->ToNurbs(nullptr);
    ASSERT_TRUE(nurbs);
    EXPECT_EQ(nurbs->GetUDegree(), 3);
    EXPECT_EQ(nurbs->GetVDegree(), 1);
    double nbox[4];
    nurbs->GetTrimUVBox(nbox);
    EXPECT_EQ(nbox[2], 0.0);
    EXPECT_EQ(nbox[3], 1.0);
    // The surface still holds the curves it was built with.
    EXPECT_EQ(s->GetFirstCurve().get(), line.get());
    EXPECT_EQ(s->GetSecondCurve().get(), cubic.get());
    EXPECT_TRUE(SameOnGrid(*nurbs, *s, 1e-9));

    // The midpoint of the two curve points, the second read over its range.
    Kit_pnt mid, a, b;
    s->EvaluatePoint(0.5, 0.5, mid);
    line->EvaluatePoint(0.5, a);
    cubic->EvaluatePoint(1.5, b);
    EXPECT_TRUE(Near(mid, (a + b) / 2, 1e-14));
    Kit_vec d;
    EXPECT_EQ(s->EvaluatePartialDerivative(0.5, 0.5, 1, 0, d, 2), kitErrorNotYetImplemented);
}

}  // namespace

TEST(KitMakeNurbsCurvesCompatible, DegreesAndKnotsMeetWithoutMovingTheCurves)
{
    Kit_SmartPtr<Kit_NurbsCurve> arc = curve_test::QuarterCircle();
    Kit_SmartPtr<Kit_NurbsCurve> cubic = curve_test::Cubic();
    Kit_SmartPtr<Kit_NurbsCurve> a = Kit_NurbsCurve::createCopy(*arc);
    Kit_SmartPtr<Kit_NurbsCurve> b = Kit_NurbsCurve::createCopy(*cubic);
    ASSERT_TRUE(Kit_MakeNurbsCurvesCompatible(a, b));
    EXPECT_EQ(a->GetDegree(), 3);
    EXPECT_EQ(b->GetDegree(), 3);
    ASSERT_EQ(a->GetNumKnots(), b->GetNumKnots());
    for (int i = 0; i < a->GetNumKnots(); ++i) {
        EXPECT_NEAR(a->GetKnotValue(i), b->GetKnotValue(i), 1e-12);
        EXPECT_EQ(a->GetMultiplicity(i), b->GetMultiplicity(i));
    }
    // b now runs over a's domain [0, 1]: its point at t is the cubic's at 3 t.
    for (double t = 0; t <= 1.0; t += 0.125) {
        Kit_pnt p, q;
        a->EvaluatePoint(t, p);
        arc->EvaluatePoint(t, q);
        EXPECT_LT((p - q).Norm(), 1e-10) << t;
        b->EvaluatePoint(t, p);
        cubic->EvaluatePoint(3 * t, q);
        EXPECT_LT((p - q).Norm(), 1e-10) << t;
    }
    // Already compatible: nothing changes.
    Kit_NurbsCurve* before = a.get();
    const int points = a->GetNumPoints();
    EXPECT_TRUE(Kit_MakeNurbsCurvesCompatible(a, b));
    EXPECT_EQ(a.get(), before);
    EXPECT_EQ(a->GetNumPoints(), points);
}
