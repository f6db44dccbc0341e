/*
 * Exercises Kit_FilletSurface from creation through its domain, section building, conversion to a
 * NURBS form, transformation and streaming. Several cases start from QuarterRound, whose exact
 * shape is part of a cylinder of radius 2 about the x axis, so a point can be checked by its
 * distance from that axis and its angle in the yz plane. Evaluation depends on the fitted form:
 * where ToNurbs gives nothing, EvaluatePoint refuses as well. The form is kept once made, so a
 * trim box has to be set before the first evaluation to shape it.
 */
#include "kit/surfaces/kit_fillet_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "tests/kit/surfaces/surface_test_util.h"

using namespace surface_test;

namespace {

constexpr double kRadius = 2.0;

// A degree 1 curve over [0, 10] with both ends clamped, so t gives a + (b - a) * t / 10. For the
// segments that run from x = 0 to x = 10 the parameter therefore equals x, which later checks rely
// on.
Kit_SmartPtr<Kit_Curve> Segment(const Kit_pnt& a, const Kit_pnt& b)
{
    return Kit_SmartPtr<Kit_Curve>(curve_test::Nurbs(1, {0, 10}, {2, 2}, {a, b}));
}

// A quarter-round blend about the x axis between y = 2 (rail 0) and z = 2
// (rail 1), over x in [0, 10].
Kit_SmartPtr<Kit_FilletSurface> QuarterRound(double vExtent = 1e50)
{
    Kit_tab<Kit_SmartPtr<Kit_Curve>> rails;
    rails.push_back(Segment(Kit_pnt(0, kRadius, 0), Kit_pnt(10, kRadius, 0)));
    rails.push_back(Segment(Kit_pnt(0, 0, kRadius), Kit_pnt(10, 0, kRadius)));
    Kit_tab<double> parameters, knots;
    // Sample parameters and knots are made from the same arguments so that they suit each other; a
    // table of one sample against twelve knots yields no form, as RefusesTablesThatMakeNoFit
    // shows.
    Kit_AppendSampleParameters(2, 0, 10, 1, parameters);
    Kit_AppendSegmentKnots(2, 0, 10, 1, knots);
    Kit_tab<Kit_SmartPtr<Kit_Surface>> supports;
    // The one support is the plane z = 0, cut to x in [0, 10] and y in [0, 5]. Its parameters
    // equal x and y, so the transform test can name the point at (1, 1) directly.
    supports.push_back(Trimmed(Kit_PlaneSurface::Create(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1),
                                                        Kit_vec(1, 0, 0), Kit_vec(0, 1, 0)),
                               0, 10, 0, 5));
    return Kit_FilletSurface::create(Segment(Kit_pnt(0, 0, 0), Kit_pnt(10, 0, 0)), kRadius, kRadius,
                                     rails, supports, parameters, knots, vExtent, nullptr);
}

// Distance from the x axis, which is kRadius at every point of the exact blend.
double FromAxis(const Kit_pnt& p) { return std::hypot(p.y, p.z); }

}  // namespace

TEST(KitFilletSurface, CreateNeedsAFirstRadius)
{
    const Kit_tab<Kit_SmartPtr<Kit_Curve>> rails;
    const Kit_tab<Kit_SmartPtr<Kit_Surface>> supports;
    const Kit_tab<double> none;
    const Kit_SmartPtr<Kit_Curve> spine = Segment(Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0));
    // The first radius is held against a tolerance, not against zero alone: 1e-11 of either sign
    // is still refused.
    for (double r1 : {0.0, 1e-11, -1e-11}) {
        EXPECT_FALSE(
            Kit_FilletSurface::create(spine, r1, 1.0, rails, supports, none, none, 1e50, nullptr));
    }
    // A second radius of zero is accepted, and so are empty rails, supports and tables: creation
    // does not require them.
    EXPECT_TRUE(
        Kit_FilletSurface::create(spine, 5.0, 0.0, rails, supports, none, none, 1e50, nullptr));
    Kit_SmartPtr<Kit_FilletSurface> fillet = QuarterRound();
    // Rails are numbered 0 and 1; an index past either end gives a null pointer instead of
    // failing.
    EXPECT_FALSE(fillet->GetRail(2));
    EXPECT_FALSE(fillet->GetRail(-1));
    EXPECT_TRUE(fillet->GetRail(1));
}

TEST(KitFilletSurface, DomainComesFromTheSpineAndTheExtent)
{
    struct Case {
        double extent, vmax;
    };
    // V ends at the smaller of the radius and the extent in these cases: 1e50 leaves the radius 2
    // in force, while 1.5 cuts below it. U is the spine's own range, 0 to 10.
    for (const Case& c : {Case{1e50, kRadius}, Case{1.5, 1.5}}) {
        double box[4];
        QuarterRound(c.extent)->GetDomain(box);
        EXPECT_EQ(box[0], 0.0);
        EXPECT_EQ(box[1], 10.0);
        EXPECT_EQ(box[2], 0.0);
        EXPECT_EQ(box[3], c.vmax);
    }
}

TEST(KitFilletSurface, SectionsSpanTheAngleBetweenTheRails)
{
    Kit_SmartPtr<Kit_Curve> spine = Segment(Kit_pnt(0, 0, 0), Kit_pnt(10, 0, 0));
    Kit_SmartPtr<Kit_Curve> rail0 = Segment(Kit_pnt(0, 1, 0), Kit_pnt(10, 1, 0));
    Kit_SmartPtr<Kit_Curve> square = Segment(Kit_pnt(0, 0, 1), Kit_pnt(10, 0, 1));
    // Three units out on the other side of the spine, so at t = 5 the directions to the two rails
    // point exactly opposite ways.
    Kit_SmartPtr<Kit_Curve> opposite = Segment(Kit_pnt(0, -3, 0), Kit_pnt(10, -3, 0));
    Kit_tab<double> at;
    at.push_back(5.0);
    Kit_tab<Kit_FilletSection> sections;
    // BuildSections appends to its output, so three calls with one parameter each leave three
    // sections in call order. Here the spine point is (5, 0, 0) and the rail points are (5, 1, 0)
    // and (5, 0, 1): radius 1 and a right angle.
    Kit_FilletSurface::BuildSections(*rail0, *square, *spine, at, sections);
    Kit_FilletSurface::BuildSections(*rail0, *opposite, *spine, at, sections);
    Kit_FilletSurface::BuildSections(*rail0, *rail0, *spine, at, sections);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_NEAR(sections[0].endAngle, std::numbers::pi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(sections[0].radius, 1.0);
    // Rails in line with the spine point have no plane: a degenerate section.
    EXPECT_EQ(sections[1].endAngle, 0.0);
    EXPECT_EQ(sections[2].endAngle, 0.0);
}

TEST(KitFilletSurface, SkinsCircularSectionsBetweenTheRails)
{
    Kit_SmartPtr<Kit_FilletSurface> fillet = QuarterRound();
    Kit_SmartPtr<Kit_NurbsSurface> nurbs = fillet->ToNurbs(nullptr);
    ASSERT_TRUE(nurbs);
    // The second call must return the very same object, which shows that the form is kept and not
    // fitted again.
    EXPECT_EQ(nurbs.get(), fillet->ToNurbs(nullptr).get());
    for (double u : {0.0, 2.5, 7.0, 10.0}) {
        for (double v : {0.0, 0.5, 1.0, 1.5, 2.0}) {
            Kit_pnt p;
            ASSERT_EQ(fillet->EvaluatePoint(u, v, p), kitNoError);
            EXPECT_NEAR(FromAxis(p), kRadius, 1e-4) << u << " " << v;
            EXPECT_NEAR(p.x, u, 1e-6);
            // V runs evenly over the arc, from rail 0 to rail 1.
            const double angle = std::atan2(p.z, p.y);
            // For example v = 0.5 is a quarter of the V range 0 to 2, so the angle is a quarter of
            // 90 degrees, 22.5.
            EXPECT_NEAR(angle, std::numbers::pi / 2 * v / kRadius, 1e-4) << u << " " << v;
        }
    }

    // A V range of half the radius ends every arc half way.
    Kit_SmartPtr<Kit_FilletSurface> half = QuarterRound();
    // The box is set on a fresh fillet, before anything asks for its form. V then ends at 1, and
    // the angle there is 90 * 1 / 2 = 45 degrees.
    const double box[4] = {0, 10, 0, kRadius / 2};
    half->SetTrimUVBox(box);
    Kit_pnt end;
    ASSERT_EQ(half->EvaluatePoint(4.0, kRadius / 2, end), kitNoError);
    EXPECT_NEAR(std::atan2(end.z, end.y), std::numbers::pi / 4, 1e-4);

    // A new trim keeps the form already made.
    fillet->SetTrimUVBox(box);
    EXPECT_EQ(fillet->ToNurbs(nullptr).get(), nurbs.get());
}

TEST(KitFilletSurface, RefusesTablesThatMakeNoFit)
{
    Kit_tab<Kit_SmartPtr<Kit_Curve>> rails;
    rails.push_back(Segment(Kit_pnt(0, 1, 0), Kit_pnt(10, 1, 0)));
    rails.push_back(Segment(Kit_pnt(0, 0, 1), Kit_pnt(10, 0, 1)));
    const Kit_tab<Kit_SmartPtr<Kit_Surface>> supports;
    Kit_tab<double> one, knots;
    one.push_back(1.0);
    // Six zeros and six tens are the knots of a clamped degree 5 curve with six control points,
    // which a single sample cannot determine. Creation accepts the tables; the refusal shows up
    // only when the form is asked for.
    for (int i = 0; i < 12; ++i) knots.push_back(i < 6 ? 0.0 : 10.0);
    Kit_SmartPtr<Kit_FilletSurface> fillet =
        Kit_FilletSurface::create(Segment(Kit_pnt(0, 0, 0), Kit_pnt(10, 0, 0)), 1.0, 1.0, rails,
                                  supports, one, knots, 1e50, nullptr);
    EXPECT_FALSE(fillet->ToNurbs(nullptr));
    // The odd starting value and the zero tolerance below prove that a refused evaluation leaves
    // its output untouched.
    Kit_pnt p(7, 7, 7);
    EXPECT_EQ(fillet->EvaluatePoint(1, 0.5, p), kitTypeNotSupported);
    EXPECT_TRUE(Near(p, Kit_pnt(7, 7, 7), 0));
}

TEST(KitFilletSurface, TransformMovesTheFormAndScalesTheRadii)
{
    // An extent of 1.5 instead of the huge default gives the scaling a value that can be checked,
    // 3.0 afterwards.
    Kit_SmartPtr<Kit_FilletSurface> fillet = QuarterRound(1.5);
    Kit_transfo doubled;
    doubled.SetScale(2.0);
    doubled.SetOrigin(0, 0, 1);
    ASSERT_EQ(fillet->Transform(doubled), kitNoError);
    EXPECT_DOUBLE_EQ(fillet->GetRadius1(), 2 * kRadius);
    EXPECT_DOUBLE_EQ(fillet->GetRadius2(), 2 * kRadius);
    EXPECT_DOUBLE_EQ(fillet->GetVExtent(), 3.0);
    // The record keeps the radius given at creation, apart from the scaled one.
    EXPECT_DOUBLE_EQ(fillet->GetRecord().radius1AsCreated, kRadius);
    Kit_pnt p;
    ASSERT_EQ(fillet->EvaluatePoint(5, 0, p), kitNoError);
    // Parameters do not scale: u = 5 is still the middle of the spine. Its rail 0 point (5, 2, 0)
    // doubles to (10, 4, 0) and then moves up by 1 in z.
    EXPECT_TRUE(Near(p, Kit_pnt(10, 2 * kRadius, 1), 1e-4));
    // The supports stay where they were.
    Kit_pnt onSupport;
    fillet->GetRecord().supports[0]->EvaluatePoint(1, 1, onSupport);
    EXPECT_TRUE(Near(onSupport, Kit_pnt(1, 1, 0), 1e-12));
}

TEST(KitFilletSurface, StreamsBackItsData)
{
    Kit_SmartPtr<Kit_FilletSurface> fillet = QuarterRound();
    Kit_SmartPtr<Kit_Surface> back;
    ASSERT_EQ(AnyRoundTrip(Kit_SmartPtr<Kit_Surface>(fillet), back), kitNoError);
    // The cast result points into the surface held by back, so back has to outlive read.
    auto* read = Kit_FilletSurface::CheckedCast(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->GetRadius1(), kRadius);
    EXPECT_DOUBLE_EQ(read->GetRadius2(), kRadius);
    EXPECT_EQ(read->GetRecord().rails.size(), 2u);
    EXPECT_EQ(read->GetRecord().supports.size(), 1u);
    EXPECT_EQ(read->GetRecord().sampleParameters.size(),
              fillet->GetRecord().sampleParameters.size());
    EXPECT_EQ(read->GetRecord().knots.size(), fillet->GetRecord().knots.size());
    // The V extent is not streamed; radius1 stands in for it.
    const double box[4] = {0, 10, 0, kRadius};
    read->SetTrimUVBox(box);
    fillet->SetTrimUVBox(box);
    EXPECT_TRUE(SameOnGrid(*fillet, *read, 1e-9));
}
