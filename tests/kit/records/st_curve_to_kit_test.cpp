/*
 * Checks how curve records become kit curves through two entry points: Kit_CurveFromRecord takes a
 * reference holding a kind and an item, while Kit_CurveFromRecordOfKind takes the kind and the
 * bare record. The two differ in the curve class they give for a line and in whose attributes end
 * up on it. The records live on the stack and point at one another, so they have to stay in place
 * until the conversion returns. A failed conversion shows as an empty smart pointer.
 */
#include "kit/records/st_curve_to_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/base/kit_info.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_point.h"
#include "kit/curves/kit_polyline.h"
#include "kit/surfaces/kit_parametric_curve.h"
#include "tests/kit/curves/curve_test_util.h"

using curve_test::Near;

namespace {

// Records held on the stack: the conversion only reads them.
struct LineRecord {
    St_coords a{3, 0, 0, 1, 2, 3};
    St_coords b{3, 0, 0, 4, 6, 3};
    St_line line;
    St_select reference;
    // The line and its reference get different colours, 5 and 9, so a test can tell which header
    // the attributes came from. The members hold each other's addresses, so a copy of this struct
    // would still point into the original.
    LineRecord()
    {
        line.start = &a;
        line.end = &b;
        line.header.color_id = 5;
        reference.kind = 100;
        reference.item = &line;
        reference.header.color_id = 9;
        reference.header.layer = 4;
    }
};

// A circle of radius 2 about the origin, with its reference direction along x and its axis along
// z. The parabola test borrows only the position.
struct CircleRecord {
    St_coords centre{3, 0, 0, 0, 0, 0};
    St_cartesian_point x, z;
    St_axis2_placement_3d placement;
    St_kind_select position;
    St_conic conic;
    St_select reference;
    CircleRecord()
    {
        x.x = 1;
        z.z = 1;
        placement.location = &centre;
        placement.ref_direction = &x;
        placement.axis = &z;
        position.kind = 13;
        position.item = &placement;
        conic.position = &position;
        conic.first = 2.0;
        reference.kind = 111;
        reference.item = &conic;
    }
};

}  // namespace

TEST(StCurveToKit, LinesBecomeTwoPointPolylinesWithTheReferenceAttributes)
{
    LineRecord r;
    Kit_SmartPtr<Kit_Curve> curve = Kit_CurveFromRecord(&r.reference);
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->GetType(), kitClassPolyline);
    auto* polyline = Kit_Polyline::CheckedCast(curve.get());
    EXPECT_EQ(polyline->GetNumPoints(), 2);
    EXPECT_TRUE(Near(polyline->Point(1), Kit_pnt(4, 6, 3), 0));
    ASSERT_TRUE(curve->info());
    // 9 is the reference's colour; 5 would mean that the line's own header was used.
    EXPECT_EQ(curve->info()->GetColorId(), 9);
    EXPECT_EQ(curve->info()->GetLayer(), 4);
}

TEST(StCurveToKit, TrimmedCirclesWrapPastAFullTurn)
{
    CircleRecord c;
    St_trimmed_curve trimmed;
    trimmed.basis_curve = &c.reference;
    // The end parameter 0.5 lies below the start 5.5 with sense 1, so a full turn is added to it:
    // the arc runs from 5.5 to about 6.783 and keeps its direction.
    trimmed.trim1[0].set_parameter(5.5);
    trimmed.trim2[0].set_parameter(0.5);
    trimmed.sense = 1;
    St_select reference;
    reference.kind = 130;
    reference.item = &trimmed;
    Kit_SmartPtr<Kit_Curve> arc = Kit_CurveFromRecord(&reference);
    ASSERT_TRUE(arc);
    EXPECT_DOUBLE_EQ(arc->GetStartParameter(), 5.5);
    EXPECT_DOUBLE_EQ(arc->GetEndParameter(), 0.5 + 2 * std::numbers::pi);
    EXPECT_DOUBLE_EQ(Kit_Ellipse::CheckedCast(arc.get())->GetMajorRadius(), 2.0);
}

TEST(StCurveToKit, PolynomialCurvesKeepTheirSegmentsAndTrim)
{
    double x0[] = {0, 1}, y0[] = {0, 0}, z0[] = {0, 0};
    // Coefficients rise in power and apply to the parameter measured from the segment's start. At
    // 1.5 the second segment has s = 0.5, so x = 1 and y = 0.5 + 0.25 = 0.75, the point expected
    // below.
    double x1[] = {1, 0, 0}, y1[] = {0, 1, 1}, z1[] = {0, 0, 0};
    St_polynomial_segment first{x0, y0, z0, 2, 0.0, 1.0};
    St_polynomial_segment second{x1, y1, z1, 3, 1.0, 2.0};
    St_polynomial_segment* segments[] = {&first, &second};
    St_polynomial_curve record;
    record.count = 2;
    record.segments = segments;
    record.start = 0.5;
    record.end = 1.5;
    St_select reference;
    reference.kind = 151;
    reference.item = &record;
    Kit_SmartPtr<Kit_Curve> curve = Kit_CurveFromRecord(&reference);
    ASSERT_TRUE(curve);
    auto* parametric = Kit_ParametricCurve::CheckedCast(curve.get());
    ASSERT_NE(parametric, nullptr);
    // The order is that of the longer segment, 3. The first segment has only two coefficients, so
    // the place beyond them must read as zero.
    EXPECT_EQ(parametric->GetOrder(), 3u);
    EXPECT_EQ(parametric->GetSegmentValue(0, 0, 2), 0.0);
    Kit_pnt p;
    curve->EvaluatePoint(1.5, p);
    EXPECT_TRUE(Near(p, Kit_pnt(1, 0.75, 0), 1e-12));
    EXPECT_DOUBLE_EQ(curve->GetStartParameter(), 0.5);
    EXPECT_DOUBLE_EQ(curve->GetEndParameter(), 1.5);
}

TEST(StCurveToKit, IncompleteOrUnknownRecordsGiveNoCurve)
{
    LineRecord broken;
    broken.line.end = nullptr;
    St_polyline lonely;
    // The count alone must not be relied on: the conversion has to notice the absent array before
    // reading five points.
    lonely.count = 5;  // no point array
    St_select polyline;
    polyline.kind = 101;
    polyline.item = &lonely;
    St_select unknown;
    unknown.kind = 999;
    unknown.item = &lonely;
    // A trimmed curve whose basis is itself: the nesting is bounded.
    St_trimmed_curve loop;
    St_select self;
    self.kind = 130;
    self.item = &loop;
    loop.basis_curve = &self;
    const St_select* none = nullptr;
    const St_select* references[] = {&broken.reference, &polyline, &unknown, &self, none};
    for (const St_select* reference : references) {
        EXPECT_FALSE(Kit_CurveFromRecord(reference));
    }
    St_cartesian_point point;
    point.x = 1;
    point.y = 2;
    Kit_SmartPtr<Kit_Point> made = Kit_PointFromRecord(&point);
    ASSERT_TRUE(made);
    // A null point record gives an empty pointer, as a null curve reference does.
    EXPECT_FALSE(Kit_PointFromRecord(nullptr));
}

TEST(StCurveToKit, ForTranslationLinesStayLinesAndOtherKindsComeAsNurbs)
{
    // A line: a kit line over [0, 1] with the line record's own attributes.
    LineRecord r;
    // Here the line record is passed without a reference around it, so the colour expected below
    // is the line's own 5.
    Kit_SmartPtr<Kit_Curve> line = Kit_CurveFromRecordOfKind(100, &r.line);
    ASSERT_TRUE(line);
    ASSERT_EQ(line->GetType(), Kit_Line::kClassId);
    EXPECT_TRUE(Near(line->GetEndPoint(), Kit_pnt(4, 6, 3), 0));
    ASSERT_TRUE(line->info());
    EXPECT_EQ(line->info()->GetColorId(), 5);

    // A parabola has no kit class: the trimmed curve takes its exact NURBS
    // form.
    CircleRecord c;
    St_parabola parabola;
    parabola.position = &c.position;
    parabola.focal_distance = 1.0;
    parabola.header.layer = 7;
    St_trimmed_curve trimmed;
    St_select basis;
    basis.kind = 114;
    basis.item = &parabola;
    trimmed.basis_curve = &basis;
    // With focal distance 1 these trims give (1, -2) at t = -1 and (4, 4) at t = 2, the end points
    // checked below.
    trimmed.trim1[0].set_parameter(-1.0);
    trimmed.trim2[0].set_parameter(2.0);
    trimmed.header.layer = 3;
    Kit_SmartPtr<Kit_Curve> arc = Kit_CurveFromRecordOfKind(130, &trimmed);
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->GetType(), kitClassNurbsCurve);
    // The trimmed curve's own layer, not its basis's.
    EXPECT_EQ(arc->info()->GetLayer(), 3);
    // The parabola (f t^2, 2 f t) from t = -1 to 2.
    EXPECT_TRUE(Near(arc->GetStartPoint(), Kit_pnt(1, -2, 0), 1e-9));
    EXPECT_TRUE(Near(arc->GetEndPoint(), Kit_pnt(4, 4, 0), 1e-9));

    // A NURBS record: the kit NURBS curve of its poles and knots.
    St_coords p0{3, 0, 0, 0, 0, 0}, p1{3, 0, 0, 1, 1, 0};
    St_coords* points[] = {&p0, &p1};
    double knots[] = {0, 2};
    // The multiplicities add up to 4, which is count + degree + 1 for two poles of degree 1. Both
    // end knots are clamped, so the curve covers [0, 2].
    int32_t mult[] = {2, 2};
    St_bspline_curve nurbs;
    nurbs.degree = 1;
    nurbs.count = 2;
    nurbs.points = points;
    nurbs.knot_count = 2;
    nurbs.knots = knots;
    nurbs.multiplicities = mult;
    Kit_SmartPtr<Kit_Curve> spline = Kit_CurveFromRecordOfKind(126, &nurbs);
    ASSERT_TRUE(spline);
    EXPECT_DOUBLE_EQ(spline->GetEndParameter(), 2.0);
    // The poles, knots and multiplicities are local arrays, so the record lets go of them once the
    // conversion is done.
    nurbs.points = nullptr;
    nurbs.count = 0;
    nurbs.knots = nullptr;
    nurbs.multiplicities = nullptr;

    // Incomplete records, unknown kinds and a trimmed curve on itself give
    // nothing, as for the plain conversion.
    r.line.end = nullptr;
    St_trimmed_curve loop;
    St_select self;
    self.kind = 130;
    self.item = &loop;
    loop.basis_curve = &self;
    EXPECT_FALSE(Kit_CurveFromRecordOfKind(100, &r.line));
    EXPECT_FALSE(Kit_CurveFromRecordOfKind(999, &parabola));
    EXPECT_FALSE(Kit_CurveFromRecordOfKind(130, &loop));
    EXPECT_FALSE(Kit_CurveFromRecordOfKind(111, nullptr));
    r.line.end = &r.b;
}
