#include <gtest/gtest.h>

#include <cmath>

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

// A zig-zag of degree 1 over [0, 1] with its corners at the given steps.
Kit_SmartPtr<Kit_Curve> ZigZag(int corners, double shift)
{
    Kit_tab<Kit_pnt> points;
    for (int i = 0; i <= corners; ++i) {
        points.push_back(Kit_pnt(i, (i + shift) - 2 * std::floor((i + shift) / 2), 0));
    }
    Kit_tab<double> knots;
    Kit_tab<std::uint8_t> multiplicities;
    for (int i = 0; i <= corners; ++i) {
        // The inner knots of the second curve fall between the first one's.
        const double inner = (i + (i == 0 || i == corners ? 0 : shift)) / corners;
        knots.push_back(inner);
        multiplicities.push_back(i == 0 || i == corners ? 2 : 1);
    }
    return Kit_NurbsCurve::create(1, knots, multiplicities, points, Kit_tab<double>());
}

// Two curves of many knots each, none shared: one basis for both is made in
// one pass, every knot of each curve in the other, and the shape is kept.
TEST(RuledSurface, CurvesOfManyKnotsConvertInOnePass)
{
    const int corners = 5000;
    Kit_SmartPtr<Kit_Curve> first = ZigZag(corners, 0.0), second = ZigZag(corners, 0.5);
    ASSERT_TRUE(first && second);
    auto s = Kit_RuledSurface::Create(first, second);
    const double trim[4] = {0, 1, 0, 1};
    s->SetTrimUVBox(trim);
    auto nurbs = s->ToNurbs(nullptr);
    ASSERT_TRUE(nurbs);
    EXPECT_EQ(nurbs->GetNumUPoints(), 2 * corners);
    for (double u : {0.0, 0.123456, 0.5, 0.987654, 1.0}) {
        for (double v : {0.0, 0.5, 1.0}) {
            Kit_pnt exact, converted;
            ASSERT_EQ(s->EvaluatePoint(u, v, exact), kitNoError);
            ASSERT_EQ(nurbs->EvaluatePoint(u, v, converted), kitNoError);
            EXPECT_TRUE(Near(exact, converted, 1e-9)) << u << ", " << v;
        }
    }
}

// A degree-1 curve of many spans ruled to a curve of high degree: raising
// the first to the second's degree would make millions of points. The
// conversion is refused and says why; the surface is left as it was.
TEST(RuledSurface, AConversionThatWouldExplodeIsRefusedAndReported)
{
    const int corners = 50000;
    Kit_SmartPtr<Kit_Curve> polyline = ZigZag(corners, 0.0);
    Kit_tab<double> knots;
    Kit_tab<std::uint8_t> multiplicities;
    knots.push_back(0);
    knots.push_back(1);
    multiplicities.push_back(26);
    multiplicities.push_back(26);
    Kit_tab<Kit_pnt> points;
    for (int i = 0; i < 26; ++i) points.push_back(Kit_pnt(i, 5, 0));
    Kit_SmartPtr<Kit_Curve> smooth(
        Kit_NurbsCurve::create(25, knots, multiplicities, points, Kit_tab<double>()));
    ASSERT_TRUE(polyline && smooth);
    auto s = Kit_RuledSurface::Create(polyline, smooth);
    const double trim[4] = {0, 1, 0, 1};
    s->SetTrimUVBox(trim);
    FailureReports refusals;
    EXPECT_FALSE(s->ToNurbs(nullptr));
    ASSERT_EQ(FailureReports::Lines().size(), 1u);
    EXPECT_EQ(FailureReports::Lines()[0],
              "conversion: degree raise of a curve of 50001 control points refused: it would "
              "make 1250001, more than the 1048576 allowed");
    EXPECT_EQ(Kit_NurbsCurve::CheckedCast(polyline.get())->GetDegree(), 1);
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
