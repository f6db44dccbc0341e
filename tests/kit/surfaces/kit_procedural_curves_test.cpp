// Equation curves, helices and offset curves.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_polyline.h"
#include "kit/surfaces/kit_equation_curve.h"
#include "kit/surfaces/kit_helix.h"
#include "kit/surfaces/kit_offset_curve.h"
#include "kit/surfaces/kit_surface_kernel.h"
#include "tests/kit/curves/curve_test_util.h"

using curve_test::Near;

namespace {

constexpr double kPi = std::numbers::pi;

// Only the amplitude varies between tests. It drives the segment count of the fit: 5 takes one
// segment and 200 takes four.
Kit_SmartPtr<Kit_PCurveEquation> Wave(double amplitude)
{
    const double coefficients[5] = {amplitude, 1.0, 1.0, 0.2, 0.5};
    return Kit_PCurveEquation::create(coefficients);
}

// Axis z through the origin, starting toward x. The parameter of the curve is an angle; over one
// span the radius goes from r0 to r1 and the point climbs by height.
Kit_SmartPtr<Kit_Helix> Helix(std::uint8_t orientation, double r0, double r1, double span,
                              double height, double ts = 0.0, double te = 1.0)
{
    return Kit_Helix::create(Kit_pnt(0, 0, 0), Kit_pnt(0, 0, 1), Kit_pnt(1, 0, 0), orientation, r0,
                             r1, ts, te, span, height);
}

// Compares the two curves at equal parameters, not at nearest points, so the NURBS form must keep
// the parametrisation as well as the shape. The 41 samples include both ends. A failed ASSERT
// leaves this helper only, and the calling test goes on.
void ExpectNurbsFollows(Kit_Curve& curve, Kit_NurbsCurve& nurbs, double t0, double t1,
                        double tolerance)
{
    for (int i = 0; i <= 40; ++i) {
        const double t = t0 + (t1 - t0) * i / 40;
        Kit_pnt a, b;
        curve.EvaluatePoint(t, a);
        ASSERT_EQ(nurbs.EvaluatePoint(t, b), kitNoError);
        EXPECT_TRUE(Near(a, b, tolerance)) << "t = " << t;
    }
}

}  // namespace

TEST(KitPCurveEquation, EvaluatesAndFitsTheWave)
{
    const double flat[5] = {1, 1, 0, 0, 0};
    Kit_SmartPtr<Kit_PCurveEquation> simple = Kit_PCurveEquation::create(flat);
    Kit_pnt p;
    EXPECT_EQ(simple->EvaluatePoint(0.5, p), kitNoError);
    EXPECT_TRUE(Near(p, Kit_pnt(0.5, std::atan(1.0), 0), 1e-15));
    // Untrimmed: the origin stands for both ends.
    EXPECT_TRUE(Near(simple->GetStartPoint(), Kit_pnt(), 0));
    // The tolerance of 0 asks for exactly the origin, not a computed end that happens to be near
    // it.
    EXPECT_TRUE(Near(simple->GetEndPoint(), Kit_pnt(), 0));

    struct Case {
        double amplitude;
        int segments;
    };
    for (const Case& c : {Case{5, 1}, Case{200, 4}}) {
        Kit_SmartPtr<Kit_PCurveEquation> wave = Wave(c.amplitude);
        int n = -1;
        Kit_tab<double> parameters, knots;
        ASSERT_EQ(Kit_PCurveEquation::FitLayout(wave.get(), n, 0, 1, 1, parameters, knots),
                  kitNoError);
        EXPECT_EQ(n, c.segments);
        // One quintic segment needs six values and each further one adds three: 6 for one segment,
        // 15 for four.
        EXPECT_EQ(parameters.size(), static_cast<std::uint32_t>(3 * n + 3));
        Kit_SmartPtr<Kit_NurbsCurve> nurbs = wave->ToNurbs();
        ASSERT_TRUE(nurbs);
        EXPECT_EQ(nurbs->GetDegree(), 5);
        // The allowed error grows with the wave: 0.005 for amplitude 5 and 0.2 for 200.
        ExpectNurbsFollows(*wave, *nurbs, 0, 1, 1e-3 * c.amplitude);
    }
    int n = -1;
    Kit_tab<double> parameters, knots;
    // A null curve gives an error status instead of being dereferenced.
    EXPECT_EQ(Kit_PCurveEquation::FitLayout(nullptr, n, 0, 1, 1, parameters, knots),
              kitErrorNullPointer);

    Kit_SmartPtr<Kit_PCurveEquation> wave = Wave(5);
    Kit_SmartPtr<Kit_PCurveEquation> copy(wave->Clone());
    // Ten additions of 0.1 round to just under 1, so the loop still reaches the far end.
    for (double t = 0; t <= 1; t += 0.1) {
        Kit_pnt a, b;
        wave->EvaluatePoint(t, a);
        copy->EvaluatePoint(t, b);
        EXPECT_TRUE(Near(a, b, 0));
    }
    // Even the identity is refused, so callers cannot rely on moving an equation curve.
    EXPECT_EQ(wave->Transform(Kit_transfo()), kitErrorNotYetImplemented);
}

TEST(KitHelix, EvaluatesHelicesAndSpirals)
{
    struct Case {
        std::uint8_t orientation;
        double t;
        Kit_pnt expected;
    };
    // With a rise of 10 per turn, a quarter turn climbs 2.5. Orientation 1 turns from x toward y;
    // 0 turns the other way and climbs the same.
    const Case cases[] = {
        {1, kPi / 2, Kit_pnt(0, 2, 2.5)},
        {1, 2 * kPi, Kit_pnt(2, 0, 10)},
        {0, kPi / 2, Kit_pnt(0, -2, 2.5)},
    };
    for (const Case& c : cases) {
        Kit_SmartPtr<Kit_Helix> helix = Helix(c.orientation, 2, 2, 2 * kPi, 10);
        Kit_pnt p;
        EXPECT_EQ(helix->EvaluatePoint(c.t, p), kitNoError);
        EXPECT_TRUE(Near(p, c.expected, 1e-12));
    }
    // Zero height makes a flat spiral. The radius goes evenly from 1 to 3 over 4 pi, so after one
    // turn, at 2 pi, it is 2 and the point is back on the x axis.
    Kit_SmartPtr<Kit_Helix> spiral = Helix(1, 1, 3, 4 * kPi, 0, 0, 4 * kPi);
    double t0 = 0, t1 = 0;
    spiral->GetDomain(t0, t1);
    EXPECT_DOUBLE_EQ(t1, 4 * kPi);
    Kit_pnt p;
    spiral->EvaluatePoint(2 * kPi, p);
    EXPECT_TRUE(Near(p, Kit_pnt(2, 0, 0), 1e-12));
    // A flat spiral is bounded without a trim, so it converts directly.
    Kit_SmartPtr<Kit_NurbsCurve> nurbs = spiral->ToNurbs();
    ASSERT_TRUE(nurbs);
    ExpectNurbsFollows(*spiral, *nurbs, 0, 4 * kPi, 1e-3);

    // Not flat and untrimmed: unbounded, with no NURBS form to make.
    Kit_SmartPtr<Kit_Helix> open = Helix(1, 2, 2, 2 * kPi, 10);
    open->GetDomain(t0, t1);
    EXPECT_EQ(t0, -kKitUnbounded);
    EXPECT_EQ(t1, kKitUnbounded);
    EXPECT_TRUE(Near(open->GetStartPoint(), Kit_pnt(), 0));
    EXPECT_FALSE(open->ToNurbs());
    // The trim supplies the bounds that ToNurbs needs. It runs to 4 pi although the span is 2 pi,
    // so the span does not limit the parameter.
    ASSERT_EQ(open->SetTrimParameters(0, 4 * kPi), kitNoError);
    Kit_SmartPtr<Kit_NurbsCurve> turns = open->ToNurbs();
    ASSERT_TRUE(turns);
    ExpectNurbsFollows(*open, *turns, 0, 4 * kPi, 1e-3);
}

TEST(KitHelix, RefusesWhatHasNoPointAndCountsSegments)
{
    const Kit_pnt o(0, 0, 0), z(0, 0, 1), x(1, 0, 0);
    const std::uint8_t one = 1;
    const double r = 1, ts = 0, te = 1, span = 1, h = 1, zero = 0, nan = std::nan("");
    // Each of these four calls spoils one argument: an x direction that is tiny and along the
    // axis, an empty parameter range, a zero span and a NaN span. NaN compares false with
    // everything, so a plain test against zero would let it through.
    EXPECT_FALSE(Kit_Helix::create(o, z, Kit_pnt(0, 0, 1e-9), one, r, r, ts, te, span, h));
    EXPECT_FALSE(Kit_Helix::create(o, z, x, one, r, r, ts, ts, span, h));
    EXPECT_FALSE(Kit_Helix::create(o, z, x, one, r, r, ts, te, zero, h));
    EXPECT_FALSE(Kit_Helix::create(o, z, x, one, r, r, ts, te, nan, h));

    struct Case {
        double radius, t1;
        int count;
    };
    // The count is not proportional to the angle: at radius 2, 4 pi takes 8 segments, 1.5 pi takes
    // 2 and pi takes 1. Ten times the radius doubles the 8 to 16.
    const Case cases[] = {{2, 4 * kPi, 8}, {2, 1.5 * kPi, 2}, {2, kPi, 1}, {20, 4 * kPi, 16}};
    for (const Case& c : cases) {
        int count = 0;
        Kit_HelixSegmentCount(c.radius, 0, c.t1, count);
        EXPECT_EQ(count, c.count) << c.radius << " " << c.t1;
        int doubled = -1;
        Kit_tab<double> parameters, knots;
        Kit_SmartPtr<Kit_Helix> helix = Helix(1, c.radius, c.radius, 2 * kPi, 1);
        ASSERT_EQ(Kit_Helix::FitLayout(helix.get(), doubled, 0, c.t1, 1, parameters, knots),
                  kitNoError);
        // The fit uses two segments for each one counted, so 8 becomes 16. Starting from -1 shows
        // that the value was written.
        EXPECT_EQ(doubled, 2 * c.count);
    }
    // A span from a file is bounded whatever its size.
    int count = 0;
    // Converting a double too large for int is undefined in C++, so the count has to be limited
    // before it becomes an integer.
    Kit_HelixSegmentCount(1e300, 0, 1e300, count);
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 1024);
}

TEST(KitHelix, TransformMovesTheAxisFrame)
{
    Kit_SmartPtr<Kit_Helix> helix = Helix(1, 2, 2, 2 * kPi, 10);
    Kit_transfo shift;
    shift.SetOrigin(5, 0, 0);
    EXPECT_EQ(helix->Transform(shift), kitNoError);
    Kit_pnt p;
    // Before the shift a quarter turn lies at (0, 2, 2.5). Moving the axis by 5 in x changes
    // neither the radius nor the rise.
    helix->EvaluatePoint(kPi / 2, p);
    EXPECT_TRUE(Near(p, Kit_pnt(5, 2, 2.5), 1e-12));
}

TEST(KitOffsetCurve, KeepsItsBasisAndSide)
{
    Kit_SmartPtr<Kit_Curve> line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(10, 0, 0));
    const Kit_pnt up(0, 0, 1);
    // Refused in turn are a distance too close to zero, a direction too short to normalise and a
    // missing basis curve.
    EXPECT_FALSE(Kit_OffsetCurve::create(line, 5e-11, up));
    EXPECT_FALSE(Kit_OffsetCurve::create(line, 1.0, Kit_pnt(0, 0, 1e-9)));
    EXPECT_FALSE(Kit_OffsetCurve::create(Kit_SmartPtr<Kit_Curve>(), 1.0, up));

    Kit_SmartPtr<Kit_OffsetCurve> offset = Kit_OffsetCurve::create(line, 2.0, up);
    ASSERT_TRUE(offset);
    double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    // The offset has no parameter range of its own: it takes over that of its basis.
    offset->GetDomain(a0, a1);
    line->GetDomain(b0, b1);
    EXPECT_EQ(a0, b0);
    EXPECT_EQ(a1, b1);

    // Every point lies at the distance from the line, on one side.
    Kit_pnt p;
    ASSERT_EQ(offset->EvaluatePoint(0.5 * (a0 + a1), p), kitNoError);
    EXPECT_NEAR(std::fabs(p.y), 2.0, 1e-6);
    EXPECT_NEAR(p.z, 0.0, 1e-9);
    // The sign is kept, not prescribed, so that the reversed copy can be compared with the same
    // side at the end.
    const double side = p.y;

    // The clone has to own its basis. Trimming the copy to its first half would otherwise shorten
    // the line and the original offset too.
    Kit_SmartPtr<Kit_OffsetCurve> copy(offset->Clone());
    ASSERT_EQ(copy->SetTrimParameters(a0, 0.5 * (a0 + a1)), kitNoError);
    line->GetDomain(b0, b1);
    double c0 = 0, c1 = 0;
    copy->GetBasisCurve()->GetDomain(c0, c1);
    EXPECT_NE(copy->GetBasisCurve().get(), line.get());
    EXPECT_EQ(offset->GetBasisCurve()->GetEndParameter(), line->GetEndParameter());

    Kit_transfo doubled;
    doubled.SetScale(2.0);
    // Scaling by 2 takes the distance from 2 to 4. The copy was made earlier and keeps its 2,
    // which is why reversing it below gives -2.
    offset->Transform(doubled);
    EXPECT_DOUBLE_EQ(offset->GetDistance(), 4.0);

    // Turning the basis around flips its tangent, and with it the side given by tangent x
    // direction. Negating the distance cancels that flip.
    ASSERT_EQ(copy->Reverse(), kitNoError);
    EXPECT_DOUBLE_EQ(copy->GetDistance(), -2.0);
    EXPECT_EQ(copy->GetStartParameter(), copy->GetBasisCurve()->GetStartParameter());
    EXPECT_EQ(copy->GetEndParameter(), copy->GetBasisCurve()->GetEndParameter());
    // Reversed basis and opposite distance: the same side.
    double r0 = 0, r1 = 0;
    copy->GetDomain(r0, r1);
    ASSERT_EQ(copy->EvaluatePoint(0.5 * (r0 + r1), p), kitNoError);
    EXPECT_NEAR(p.y, side, 1e-6);
}

// The ends of the trim are the offset's own points, and a placement moves
// the offset as it moves its points: turned with the basis, and mirrored
// where the placement mirrors (the side is tangent x direction, which a
// mirror turns over).
TEST(KitOffsetCurve, EndsAndPlacementsFollowTheOffset)
{
    const struct {
        const char* name;
        Kit_transfo placement;
    } cases[] = {
        {"unmoved", Kit_transfo()},
        {"turned about x",
         Kit_transfo(Kit_vec(1, 0, 0), Kit_vec(0, 0, 1), Kit_vec(0, -1, 0), Kit_pnt(1, 2, 3), 1.0)},
        {"mirrored in y",
         Kit_transfo(Kit_vec(1, 0, 0), Kit_vec(0, -1, 0), Kit_vec(0, 0, 1), Kit_pnt(0, 0, 0), 1.0)},
        {"turned about z and scaled",
         Kit_transfo(Kit_vec(0, 1, 0), Kit_vec(-1, 0, 0), Kit_vec(0, 0, 1), Kit_pnt(0, 0, 0), 2.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Curve> line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(10, 0, 0));
        Kit_SmartPtr<Kit_OffsetCurve> offset = Kit_OffsetCurve::create(line, 2.0, Kit_pnt(0, 0, 1));
        ASSERT_TRUE(offset);
        // x cross z is -y: the offset runs along y = -2.
        const double t0 = offset->GetStartParameter(), t1 = offset->GetEndParameter();
        // Transform changes the offset in place, so the points to compare with are taken first.
        Kit_pnt before[3];
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(offset->EvaluatePoint(t0 + (t1 - t0) * i / 2, before[i]), kitNoError);
            EXPECT_NEAR(before[i].y, -2, 1e-6);
        }
        EXPECT_TRUE(Near(offset->GetStartPoint(), Kit_pnt(0, -2, 0), 1e-6));
        EXPECT_TRUE(Near(offset->GetEndPoint(), Kit_pnt(10, -2, 0), 1e-6));
        EXPECT_FALSE(offset->IsClosed(1e-3));
        // In the mirrored case the line stays on the x axis while the points must cross from y =
        // -2 to y = 2. Moving only the basis and the direction would leave them at -2, so the side
        // has to be turned over as well.
        ASSERT_EQ(offset->Transform(c.placement), kitNoError);
        for (int i = 0; i < 3; ++i) {
            Kit_pnt after;
            // The parameters taken before the placement are used again, so Transform must also
            // keep the parametrisation, even when it scales by 2.
            ASSERT_EQ(offset->EvaluatePoint(t0 + (t1 - t0) * i / 2, after), kitNoError);
            EXPECT_TRUE(Near(after, Kit_transfo::applyToPoint(c.placement, before[i]), 1e-6)) << i;
        }
    }
}

// Without an offset from the kernel nothing is evaluated and nothing breaks.
TEST(KitOffsetCurve, OffsetTheKernelRefusesGivesNoPoints)
{
    // The kernel state is shared by the whole process. It is copied here and put back at the end,
    // since later tests would otherwise get the refusing service.
    const Kit_SurfaceKernelState saved = Kit_SurfaceKernel();
    Kit_SurfaceKernel().services.offsetCurvePlanar = [](const Kit_SmartPtr<Kit_Curve>&, double,
                                                        const Kit_pnt&) {
        return Kit_SmartPtr<Kit_NurbsCurve>();
    };
    Kit_SmartPtr<Kit_Curve> line = Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(10, 0, 0));
    Kit_SmartPtr<Kit_OffsetCurve> offset = Kit_OffsetCurve::create(line, 2.0, Kit_pnt(0, 0, 1));
    // Creation succeeds even so: a refusal shows only when the offset is converted or evaluated.
    ASSERT_TRUE(offset);
    EXPECT_FALSE(offset->ToNurbs());
    Kit_pnt p(7, 7, 7);
    EXPECT_NE(offset->EvaluatePoint(5, p), kitNoError);
    // A failed evaluation leaves the caller's point as it was, so the status has to be checked
    // before the point is used.
    EXPECT_EQ(p, Kit_pnt(7, 7, 7));
    EXPECT_EQ(offset->GetStartPoint(), Kit_pnt());
    EXPECT_FALSE(offset->IsClosed(1e-3));
    // The polyline pointer is null here, not an empty polyline.
    EXPECT_FALSE(offset->GetPolyline(10, 0.1).get());
    Kit_SurfaceKernel() = saved;
}
