/*
 * Checks a piecewise polynomial curve: a row of breaks, with x, y and z coefficients for the
 * segment between two neighbouring breaks, lowest power first. A parameter t picks a segment,
 * which is evaluated at s = t minus the segment's start. The helpers build curves with known
 * formulas, and the tests hold evaluation, trimming, cloning and the NURBS form against them. The
 * last tests cover the static steps that prepare a fit: finding the breaks around a range, placing
 * samples and building a knot vector of matching length.
 */
#include "kit/surfaces/kit_parametric_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "tests/kit/curves/curve_test_util.h"

using curve_test::Near;

namespace {

// Segments given as rows {x0.., y0.., z0..} of `order` coefficients each.
Kit_SmartPtr<Kit_ParametricCurve> Build(std::uint32_t order, const std::vector<double>& breaks,
                                        const std::vector<std::vector<double>>& rows)
{
    // Four breaks bound three segments. The breaks must not be empty, or the unsigned subtraction
    // wraps around.
    const auto count = static_cast<std::uint32_t>(breaks.size() - 1);
    Kit_SmartPtr<Kit_ParametricCurve> curve = Kit_ParametricCurve::create(order, count);
    EXPECT_EQ(curve->SetBreakParameters(breaks.data(), count + 1), kitNoError);
    for (std::uint32_t s = 0; s < count; ++s) {
        for (std::uint32_t c = 0; c < 3; ++c) {
            for (std::uint32_t k = 0; k < order; ++k) {
                // There are three rows per segment, so segment 1 takes x from row 3, y from row 4
                // and z from row 5.
                curve->SetSegmentValue(s, c, k, rows[s * 3 + c][k]);
            }
        }
    }
    return curve;
}

// A C0 cubic on [0, 2] and [2, 3]: the second segment starts where the first ends.
Kit_SmartPtr<Kit_ParametricCurve> TwoCubics()
{
    // First: x = s, y = s^2, z = s^3 / 4 on s in [0, 2]; ends at (2, 4, 2).
    // Second: x = 2 + s, y = 4 - s^2, z = 2 + s^3 on s in [0, 1].
    return Build(
        4, {0, 2, 3},
        {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0.25}, {2, 1, 0, 0}, {4, 0, -1, 0}, {2, 0, 0, 1}});
}

// Sets the coefficients to zero, for tests in which only the breaks matter.
Kit_SmartPtr<Kit_ParametricCurve> Breaks(const std::vector<double>& breaks, std::uint32_t order = 4)
{
    std::vector<std::vector<double>> rows(3 * (breaks.size() - 1), std::vector<double>(order, 0));
    return Build(order, breaks, rows);
}

}  // namespace

TEST(KitParametricCurve, EvaluatesSegmentsAndTheirBreaks)
{
    // x = 1 + 2s and y = 3s, so s = 0.5 gives (2, 1.5, 0).
    Kit_SmartPtr<Kit_ParametricCurve> line = Build(2, {0, 1}, {{1, 2}, {0, 3}, {0, 0}});
    Kit_pnt p;
    EXPECT_EQ(line->EvaluatePoint(0.5, p), kitNoError);
    EXPECT_TRUE(Near(p, Kit_pnt(2, 1.5, 0), 1e-12));
    // Just past the end still uses the last segment; further is refused.
    EXPECT_EQ(line->EvaluatePoint(1 + 0.5e-8, p), kitNoError);
    // A refused call must leave the point alone, which the sevens make visible. The end tolerance
    // lies between 0.5e-8 and 2e-8.
    p = Kit_pnt(7, 7, 7);
    EXPECT_EQ(line->EvaluatePoint(1 + 2e-8, p), kitErrorOutOfRange);
    EXPECT_TRUE(Near(p, Kit_pnt(7, 7, 7), 0));
    EXPECT_EQ(line->EvaluatePoint(-0.1, p), kitErrorOutOfRange);

    // The second segment is evaluated from its own start.
    Kit_SmartPtr<Kit_ParametricCurve> cubic = TwoCubics();
    // Here s = 2.5 - 2 = 0.5, so x = 2 + 0.5, y = 4 - 0.25 and z = 2 + 0.125.
    cubic->EvaluatePoint(2.5, p);
    EXPECT_TRUE(Near(p, Kit_pnt(2.5, 3.75, 2.125), 1e-12));
    // Both segments pass through this point, so the check holds whichever of them owns the break.
    cubic->EvaluatePoint(2.0, p);
    EXPECT_TRUE(Near(p, Kit_pnt(2, 4, 2), 1e-12));

    // A plane curve has no z.
    cubic->SetDimension(2);
    cubic->EvaluatePoint(2.5, p);
    EXPECT_EQ(p.z, 0.0);
}

TEST(KitParametricCurve, RefusesBadSizesAndIndexes)
{
    EXPECT_FALSE(Kit_ParametricCurve::create(0, 3));
    EXPECT_FALSE(Kit_ParametricCurve::create(3, 0));
    EXPECT_FALSE(Kit_ParametricCurve::create(Kit_ParametricCurve::kMaxOrder + 1, 1));
    EXPECT_FALSE(Kit_ParametricCurve::create(3, Kit_ParametricCurve::kMaxSegmentCount + 1));

    Kit_SmartPtr<Kit_ParametricCurve> curve = Kit_ParametricCurve::create(3, 3);
    const double three[] = {0, 1, 2};
    const double four[] = {0, 1, 2, 3};
    // Three segments need four breaks, so three values are refused.
    EXPECT_EQ(curve->SetBreakParameters(three, 3), kitErrorOutOfRange);
    EXPECT_EQ(curve->SetBreakParameters(four, 4), kitNoError);
    Kit_tab<double> breaks;
    curve->GetBreakParameters(breaks);
    ASSERT_EQ(breaks.size(), 4u);
    EXPECT_EQ(breaks[3], 3.0);

    struct Index {
        std::uint32_t segment, coordinate, power;
    };
    // Each entry puts one index just past its end: segments, coordinates and, for order 3, powers
    // all run from 0 to 2.
    for (const Index& bad : {Index{3, 0, 0}, Index{0, 3, 0}, Index{0, 0, 3}}) {
        EXPECT_THROW(curve->SetSegmentValue(bad.segment, bad.coordinate, bad.power, 1.0),
                     Kit_Exception);
        EXPECT_THROW(curve->GetSegmentValue(bad.segment, bad.coordinate, bad.power), Kit_Exception);
    }
    // The trim setters report a bad segment through the return code, while the coefficient access
    // above throws.
    EXPECT_EQ(curve->SetTrimBySegment(3, 0, false, 0, 0, false), kitErrorOutOfRange);
    EXPECT_EQ(curve->SetTrimBySegmentOffsets(0, 0, 5, 0), kitErrorOutOfRange);
    EXPECT_EQ(curve->Transform(Kit_transfo()), kitErrorNotYetImplemented);
}

TEST(KitParametricCurve, TrimsBySegmentAndOffsets)
{
    Kit_SmartPtr<Kit_ParametricCurve> curve = Breaks({0, 1, 2, 3});
    // The ends are given in reverse: 1 + 0.25 = 1.25 and 0 + 0.5 = 0.5. The curve sorts them, so
    // the smaller one becomes the start.
    EXPECT_EQ(curve->SetTrimBySegment(1, 0.25, false, 0, 0.5, true), kitNoError);
    EXPECT_DOUBLE_EQ(curve->GetStartParameter(), 0.5);
    EXPECT_DOUBLE_EQ(curve->GetEndParameter(), 1.25);
    // Reversed again: 2 + 0.5 = 2.5 becomes the end and 1 + 0.25 = 1.25 the start.
    EXPECT_EQ(curve->SetTrimBySegmentOffsets(2, 0.5, 1, 0.25), kitNoError);
    EXPECT_DOUBLE_EQ(curve->GetStartParameter(), 1.25);
    EXPECT_DOUBLE_EQ(curve->GetEndParameter(), 2.5);
}

TEST(KitParametricCurve, NurbsFormIsExact)
{
    Kit_SmartPtr<Kit_ParametricCurve> line = Build(2, {0, 1}, {{1, 2}, {0, 3}, {0, 0}});
    Kit_SmartPtr<Kit_NurbsCurve> linear = line->ToNurbs();
    ASSERT_TRUE(linear);
    // The order counts coefficients, so order 2 is degree 1, and the two control points are the
    // curve's ends at s = 0 and s = 1.
    EXPECT_EQ(linear->GetDegree(), 1);
    ASSERT_EQ(linear->GetNumPoints(), 2);
    EXPECT_TRUE(Near(linear->ControlPoint(0), Kit_pnt(1, 0, 0), 1e-12));
    EXPECT_TRUE(Near(linear->ControlPoint(1), Kit_pnt(3, 3, 0), 1e-12));

    Kit_SmartPtr<Kit_ParametricCurve> cubic = TwoCubics();
    Kit_SmartPtr<Kit_NurbsCurve> nurbs = cubic->ToNurbs();
    ASSERT_TRUE(nurbs);
    EXPECT_EQ(nurbs->GetDegree(), 3);
    // Neighbouring segments share the control point at their break: 2 * 3 + 1 = 7.
    EXPECT_EQ(nurbs->GetNumPoints(), 7);
    // The step 0.125 is exact in binary, so t lands on the break 2 and on the end 3 without
    // rounding.
    for (double t = 0.0; t <= 3.0; t += 0.125) {
        Kit_pnt a, b;
        cubic->EvaluatePoint(t, a);
        ASSERT_EQ(nurbs->EvaluatePoint(t, b), kitNoError);
        EXPECT_TRUE(Near(a, b, 1e-9)) << "t = " << t;
    }

    // A trimmed curve converts only the segments of its trim.
    Kit_SmartPtr<Kit_ParametricCurve> trimmed = TwoCubics();
    // This range lies inside the second segment, so the result is one cubic with 3 + 1 = 4 control
    // points.
    ASSERT_EQ(trimmed->SetTrimParameters(2.25, 2.75), kitNoError);
    Kit_SmartPtr<Kit_NurbsCurve> part = trimmed->ToNurbs();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetNumPoints(), 4);
    Kit_pnt a, b;
    trimmed->EvaluatePoint(2.5, a);
    // The converted part keeps the curve's parameters, so both are asked at the same t.
    part->EvaluatePoint(2.5, b);
    EXPECT_TRUE(Near(a, b, 1e-9));
}

TEST(KitParametricCurve, CloneIsIndependent)
{
    Kit_SmartPtr<Kit_ParametricCurve> curve = TwoCubics();
    Kit_SmartPtr<Kit_ParametricCurve> copy(curve->Clone());
    // Raises the constant x term of the second segment from 2 to 100. With shared coefficients the
    // source would give x = 100.5 at t = 2.5.
    copy->SetSegmentValue(1, 0, 0, 100.0);
    Kit_pnt a;
    curve->EvaluatePoint(2.5, a);
    EXPECT_TRUE(Near(a, Kit_pnt(2.5, 3.75, 2.125), 1e-12));
    // The copy still has its own first segment: z = 0.5^3 / 4 = 0.03125.
    copy->EvaluatePoint(0.5, a);
    EXPECT_TRUE(Near(a, Kit_pnt(0.5, 0.25, 0.03125), 1e-12));
}

TEST(KitParametricCurveFit, SegmentRangeFindsTheBreaks)
{
    struct Case {
        std::vector<double> breaks;
        double t0, t1;
        // Indexes of breaks, not of segments: the ones that enclose the range, held to the first
        // and last break.
        int first, last;
    };
    // In the first case 2.0000001 counts as break 2, so a tiny overshoot does not pull in the
    // segment from 2 to 3.
    const Case cases[] = {
        {{0, 1, 2, 3}, 0.5, 2.0000001, 0, 2},
        {{0, 1, 2, 3}, 2.5, 0.5, 0, 3},  // given in reverse order
        {{0, 1, 2, 3}, 1.0, 3.0, 1, 3},
        {{0, 1, 2, 3}, -5.0, 1.5, 0, 2},  // below the first break
        {{0, 1, 2, 3}, 0.0, 9.0, 0, 3},   // beyond the last break
    };
    for (const Case& c : cases) {
        Kit_SmartPtr<Kit_ParametricCurve> curve = Breaks(c.breaks);
        // Works on copies, because the call puts the two ends in ascending order in place.
        double t0 = c.t0, t1 = c.t1;
        // No break has a negative index, so an output that is never set fails the comparison.
        int first = -7, last = -7;
        Kit_ParametricCurve::SegmentRange(curve, t0, t1, first, last);
        EXPECT_LE(t0, t1);
        EXPECT_EQ(first, c.first) << c.t0 << " " << c.t1;
        EXPECT_EQ(last, c.last) << c.t0 << " " << c.t1;
    }
}

TEST(KitParametricCurveFit, SampleParametersAndKnotsMatchInCount)
{
    struct Case {
        std::vector<double> breaks;
        int q, c;
        std::vector<double> parameters;
    };
    // Each span between breaks is cut into q - 2 equal parts, then the first and the last part are
    // halved. For q = 3 the breaks 0, 1, 3, 6 gain 0.5 and 4.5. For q = 4 the breaks 0, 2, 4 gain
    // 1 and 3, then 0.5 and 3.5.
    const Case cases[] = {
        {{0, 1, 3, 6}, 3, 3, {0, 0.5, 1, 3, 4.5, 6}},
        {{0, 2, 4}, 4, 2, {0, 0.5, 1, 2, 3, 3.5, 4}},
    };
    for (const Case& c : cases) {
        Kit_SmartPtr<Kit_ParametricCurve> curve = Breaks(c.breaks);
        const double t0 = c.breaks.front(), t1 = c.breaks.back();
        Kit_tab<double> parameters, knots;
        Kit_ParametricCurve::BuildSampleParameters(curve, c.q, t0, t1, 0, c.c, c.c, parameters);
        ASSERT_EQ(parameters.size(), c.parameters.size());
        for (std::size_t i = 0; i < c.parameters.size(); ++i) {
            EXPECT_DOUBLE_EQ(parameters[i], c.parameters[i]);
        }
        Kit_ParametricCurve::BuildKnotVector(curve, c.q, t0, t1, 0, c.c, knots);
        // As many control points as samples.
        EXPECT_EQ(knots.size(), parameters.size() + static_cast<std::uint32_t>(c.q) + 1);
    }
}

TEST(KitParametricCurveFit, PrepareFitSamplesAllThreeCurves)
{
    Kit_SmartPtr<Kit_ParametricCurve> curve = TwoCubics();
    Kit_SmartPtr<Kit_Curve> line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_vec(1, 0, 0));
    Kit_tab<double> parameters, knots;
    Kit_tab<Kit_pnt> points, second, third;
    int degree = 0;
    EXPECT_EQ(
        Kit_ParametricCurve::PrepareFit(Kit_SmartPtr<Kit_ParametricCurve>(), line, line, 0, 3, 0, 2,
                                        2, parameters, knots, degree, points, second, third),
        kitErrorNullPointer);
    // A range past the breaks is refused, not read beyond them.
    EXPECT_EQ(Kit_ParametricCurve::PrepareFit(curve, line, line, 0, 3, 1, 3, 2, parameters, knots,
                                              degree, points, second, third),
              kitErrorOutOfRange);
    ASSERT_EQ(Kit_ParametricCurve::PrepareFit(curve, line, line, 0, 3, 0, 2, 2, parameters, knots,
                                              degree, points, second, third),
              kitNoError);
    EXPECT_EQ(degree, 3);
    // c (q - 2) + 3 samples, 2 (q + 1) + (c - 1)(q - 2) knots.
    ASSERT_EQ(parameters.size(), 5u);
    ASSERT_EQ(points.size(), 5u);
    ASSERT_EQ(second.size(), 5u);
    EXPECT_EQ(knots.size(), 9u);
    // With the spacing of the test above, index 3 is t = 2.5, a sample inside the second segment.
    Kit_pnt expected;
    curve->EvaluatePoint(parameters[3], expected);
    EXPECT_TRUE(Near(points[3], expected, 1e-12));
    // The line starts at the origin with a unit direction, so its point at t is (t, 0, 0).
    EXPECT_TRUE(Near(second[3], Kit_pnt(parameters[3], 0, 0), 1e-12));
}
