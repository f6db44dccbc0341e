/*
 * Checks operations on curves in the (u, v) plane of a surface: recognizing constant u or v, and
 * scaling, swapping or remapping the coordinates, along with swapping the two directions of a
 * surface. The curve operations leave their result in the smart pointer they are given, so the
 * tests cast from it again after a call. Parameters have to keep their meaning, which is checked
 * by evaluating before and after at matching values.
 */
#include "kit/surfaces/kit_pcurve_ops.h"

#include <gtest/gtest.h>

#include <numbers>

#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_polyline.h"
#include "tests/kit/surfaces/surface_test_util.h"

using namespace surface_test;

namespace {

Kit_SmartPtr<Kit_Curve> Pcurve(std::initializer_list<Kit_pnt> points)
{
    Kit_tab<Kit_pnt> table;
    for (const Kit_pnt& p : points) table.push_back(p);
    return Kit_SmartPtr<Kit_Curve>(Kit_Polyline::create(table));
}

}  // namespace

TEST(KitPCurveOps, TellsIsoParameterCurves)
{
    struct Case {
        Kit_SmartPtr<Kit_Curve> curve;
        // 1 for constant u, 2 for constant v, 0 for neither.
        int expected;
    };
    // The second curve drifts by 5e-9 in v and still counts as constant. The bent polyline starts
    // and ends at u = 0 but passes through u = 0.5, so comparing the ends is not enough. A null
    // curve gives 0.
    const Case cases[] = {
        {Kit_SmartPtr<Kit_Curve>(curve_test::Nurbs(1, {0, 1}, {2, 2}, {{0.5, 0, 0}, {0.5, 1, 0}})),
         1},
        {Kit_SmartPtr<Kit_Curve>(
             curve_test::Nurbs(1, {0, 1}, {2, 2}, {{0, 0.2, 0}, {1, 0.2 + 5e-9, 0}})),
         2},
        {Pcurve({{0, 0, 0}, {1, 1, 0}}), 0},
        {Pcurve({{0, 0, 0}, {0.5, 0.2, 0}, {0, 1, 0}}), 0},  // bent, ends at one u
        {Kit_SmartPtr<Kit_Curve>(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Kit_PCurveIsoDirection(c.curve), c.expected);
}

TEST(KitPCurveOps, ScalesLinesWithTheirTrim)
{
    Kit_SmartPtr<Kit_Curve> line(Kit_Line::create(Kit_pnt(0, 0, 0), Kit_vec(1, 0, 0)));
    line->SetTrimPoints(Kit_pnt(-1, 0, 0), Kit_pnt(2, 0, 0));
    ASSERT_EQ(Kit_ScaleCurveUV(line, 2, 1), kitNoError);
    ASSERT_EQ(line->GetType(), kitClassLine);
    // The direction keeps its length of 2 and is not normalized. That is why the trim can stay at
    // -1 and 2: parameter 2 now gives (4, 0, 0), the scaled end point.
    EXPECT_TRUE(Near(Kit_Line::CheckedCast(line.get())->GetDirection(), Kit_pnt(2, 0, 0), 1e-15));
    EXPECT_DOUBLE_EQ(line->GetStartParameter(), -1.0);
    EXPECT_DOUBLE_EQ(line->GetEndParameter(), 2.0);
    EXPECT_EQ(line->GetDimension(), 2);
}

TEST(KitPCurveOps, SwapsAndRemapsPointByPoint)
{
    Kit_SmartPtr<Kit_Curve> polyline = Pcurve({{0.1, 0.2, 0}, {0.3, 0.7, 0}, {0.9, 0.4, 0}});
    ASSERT_EQ(Kit_SwapCurveUV(polyline), kitNoError);
    EXPECT_TRUE(Near(Kit_Polyline::CheckedCast(polyline.get())->Point(1), Kit_pnt(0.7, 0.3, 0), 0));
    // A second swap must restore the exact values, hence the tolerance of 0.
    ASSERT_EQ(Kit_SwapCurveUV(polyline), kitNoError);
    EXPECT_TRUE(Near(Kit_Polyline::CheckedCast(polyline.get())->Point(1), Kit_pnt(0.3, 0.7, 0), 0));

    Kit_SmartPtr<Kit_Curve> none;
    EXPECT_EQ(Kit_SwapCurveUV(none), kitErrorNullPointer);
    Kit_SmartPtr<Kit_Curve> round(
        Kit_Ellipse::createCircle(Kit_pnt(), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 1));
    // Boxes hold the u range, then the v range. Both directions double here, so the circle stays a
    // circle and its radius goes from 1 to 2.
    const double unit[4] = {0, 1, 0, 1}, doubled[4] = {0, 2, 0, 2};
    ASSERT_EQ(Kit_RemapCurveUV(round, unit, doubled), kitNoError);
    auto* circle = Kit_Ellipse::CheckedCast(round.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetMajorRadius(), 2.0, 1e-12);
    EXPECT_NEAR(circle->GetMinorRadius(), 2.0, 1e-12);

    // A swapped arc passes through the swapped points at the same parameters.
    Kit_SmartPtr<Kit_Curve> arc(
        Kit_Ellipse::create(Kit_pnt(0.5, 0.4, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0), 0.3, 0.1));
    ASSERT_EQ(arc->SetTrimParameters(0.2, 1.4), kitNoError);
    Kit_pnt before;
    arc->EvaluatePoint(1.0, before);
    // Exchanging u and v is a reflection, which reverses the sense of rotation. Without matching
    // parameters the trim from 0.2 to 1.4 would cut out a different arc.
    ASSERT_EQ(Kit_SwapCurveUV(arc), kitNoError);
    Kit_pnt after;
    arc->EvaluatePoint(1.0, after);
    EXPECT_TRUE(Near(after, Kit_pnt(before.y, before.x, 0), 1e-12));
    EXPECT_TRUE(Near(arc->StartPoint(),
                     Kit_pnt(0.4 + 0.1 * std::sin(0.2), 0.5 + 0.3 * std::cos(0.2), 0), 1e-12));
}

TEST(KitPCurveOps, SwapsSurfaceDirections)
{
    // A rational surface, so its weights have to be turned together with its points.
    Kit_SmartPtr<Kit_Surface> wavy(Wavy(true));
    const double box[4] = {0.1, 0.9, 0.2, 0.8};
    wavy->SetTrimUVBox(box);
    Kit_SmartPtr<Kit_Surface> swapped = Kit_SwapSurfaceUV(wavy);
    // The source has to stay as it was, because it is evaluated again below.
    ASSERT_NE(swapped.get(), wavy.get());
    double turned[4];
    swapped->GetTrimUVBox(turned);
    // The box {0.1, 0.9, 0.2, 0.8} becomes {0.2, 0.8, 0.1, 0.9}.
    EXPECT_EQ(turned[0], 0.2);
    EXPECT_EQ(turned[2], 0.1);
    for (double u : {0.1, 0.5, 0.9}) {
        for (double v : {0.2, 0.6}) {
            Kit_pnt a, b;
            wavy->EvaluatePoint(u, v, a);
            swapped->EvaluatePoint(v, u, b);
            EXPECT_TRUE(Near(a, b, 1e-12));
        }
    }
    Kit_SmartPtr<Kit_Surface> plane(Kit_PlaneSurface::Create(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1),
                                                             Kit_vec(1, 0, 0), Kit_vec(0, 1, 0)));
    // Repeats the check on a plane, where the swap has no control net to turn.
    Kit_SmartPtr<Kit_Surface> flipped = Kit_SwapSurfaceUV(plane);
    Kit_pnt a, b;
    plane->EvaluatePoint(0.3, 0.7, a);
    flipped->EvaluatePoint(0.7, 0.3, b);
    EXPECT_TRUE(Near(a, b, 1e-12));
}
