// Radius and diameter layouts: the sixteen leader shapes of a radius, its
// text on a leader and off the line, foreshortened radii, straight and
// arc-shaped extension lines, and the diameter's three text positions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/dim_builder/g5r_dim_v4_layout.h"
#include "tests/kit/dim_builder/g5r_dim_kind_layouts_support.h"

namespace dim_kinds_test {
namespace {

// A radius from the centre (0, 0) to the arc point (10, 0); text side 2
// keeps the ends in place (and exchanges the terminators of ends 0 and 1).
Element Radius()
{
    Element e;
    g5r_DimV4View v(e);
    DistinctTerminators(e);
    v.dimKind = 4;
    v.textSide = 2;
    v.lineEnd1 = P(0, 0);
    v.lineEnd2 = P(10, 0);
    v.auxLength2 = 2;
    v.radiusOutsideLength = 5;
    v.halfSense = 1;
    v.arrowPlacement = 1;
    return e;
}

// The sixteen cases of the leader of a radius whose text is on its line,
// i = sideCodeTwo + 2 arrowFlag + 4 s + 8 (d < 0), with E1 = (0, 0),
// E2 = (10, 0), g = (1, 0), a = 2 (auxLength2), c = 5 (radiusOutsideLength)
// and d = +-4: U = E2 + d t, t = g when s, else -g.
struct RadiusCase {
    int i;
    std::vector<Kit_pnt> points;  // after the anchor E2
};

TEST_F(DimKindTest, RadiusLeaderTakesOneOfSixteenShapes)
{
    const Kit_pnt E1 = P(0, 0), U6 = P(6, 0), U14 = P(14, 0);
    const Kit_pnt plusA = P(12, 0), minusA = P(8, 0), plusC = P(15, 0), minusC = P(5, 0);
    const RadiusCase cases[] = {
        {0, {plusA, U6}},        {1, {plusA, E1, U6}},  {2, {U6}},
        {3, {E1, U6}},           {4, {minusA, U14}},    {5, {E1, U14}},
        {6, {U14, minusA, U14}}, {7, {U14, E1, U14}},   {8, {U14, minusC, U14}},
        {9, {U14, E1, U14}},     {10, {minusC, U14}},   {11, {E1, U14}},
        {12, {U6, plusC, U6}},   {13, {E1, plusC, U6}}, {14, {plusC, U6}},
        {15, {plusC, E1, U6}},
    };
    for (const RadiusCase& c : cases) {
        SCOPED_TRACE("case " + std::to_string(c.i));
        const bool sideTwo = c.i & 1, arrowFlag = c.i & 2, s = c.i & 4, negative = c.i & 8;
        Element e = Radius();
        g5r_DimV4View v(e);
        v.halfSense = s ? 2 : 1;
        v.arrowPlacement = arrowFlag ? 1 : 2;
        v.leaderLength = negative ? -4 : 4;
        // The side code read is the second one for d >= 0, the first below.
        (negative ? v.sideCode1 : v.sideCode2) = sideTwo ? 2 : 0;
        Dim dim;
        ASSERT_EQ(g5r_dim_layout_radius(0, e, dim), 0);
        ASSERT_TRUE(dim);
        EXPECT_EQ(dim->GetKind(), 5);
        ASSERT_EQ(dim->GetNumLeaders(), 1);
        std::vector<Kit_pnt> expected{P(10, 0)};
        expected.insert(expected.end(), c.points.begin(), c.points.end());
        // Text side 2 exchanged the terminators: index 0 draws the second's.
        ExpectLeader(dim, 0, expected, TerminatorOf(1));
        EXPECT_EQ(dim->GetNumGeometryRecords(), 0);
        EXPECT_TRUE(Near(PointKey(dim, "SemanticCenterPoint").value_or(P(99, 99)), E1));
        EXPECT_EQ(IntKey(dim, "__kitf_extendleader"), 0);
        EXPECT_TRUE(Near(PointKey(dim, "__kitf_center").value_or(P(99, 99)), c.points.back()));
        EXPECT_EQ(IntKey(dim, "__kitf_active_ASME_radiusmove"), 0);
    }
}

TEST_F(DimKindTest, RadiusOutsideLengthIsNotScaledWithTheView)
{
    // Case 12 after the lengths were scaled by a view scale of 2: the text
    // distance -3 becomes -6 (U = (4, 0)), the outside length stays 5.
    g5r_drw_set_view_scale(2);
    Element e = Radius();
    g5r_DimV4View v(e);
    v.halfSense = 2;
    v.arrowPlacement = 2;
    v.leaderLength = -3;
    g5r_dim_scale_lengths(e, 2);
    Dim dim;
    g5r_dim_layout_radius(0, e, dim);
    ASSERT_TRUE(dim);
    // The terminator sizes are lengths too: 3 became 6.
    ExpectLeader(dim, 0, {P(10, 0), P(4, 0), P(15, 0), P(4, 0)},
                 Terminator{2, 6 * std::cos(kPi / 6), 6});
}

TEST_F(DimKindTest, RadiusTextSideOneExchangesTheEnds)
{
    // Side 1: the element's ends are swapped, the terminators are not.
    Element e = Radius();
    g5r_DimV4View v(e);
    v.textSide = 1;
    v.lineEnd1 = P(10, 0);
    v.lineEnd2 = P(0, 0);
    v.leaderLength = 4;
    Dim dim;
    g5r_dim_layout_radius(0, e, dim);
    ASSERT_TRUE(dim);
    ExpectLeader(dim, 0, {P(10, 0), P(6, 0)}, TerminatorOf(0));
    EXPECT_TRUE(Near(v.lineEnd1, P(0, 0)));
    EXPECT_TRUE(Near(v.lineEnd2, P(10, 0)));
    EXPECT_EQ(v.terminatorCode[0], 1);
}

TEST_F(DimKindTest, AsmeRadiusIsAHalfDimensionFromItsFirstEnd)
{
    // The ASME layout takes the radius's extension line as the first one:
    // the text sits at lineEnd1 + 4 unit(lineEnd2 - lineEnd1) = (4, 0), the
    // half dimension's leader runs there from (0, 0) and a leader without
    // terminator from (10, 0); then the ASME keys.
    Element e = Radius();
    g5r_DimV4View v(e);
    v.asme = 1;
    v.leaderLength = 4;
    v.extLine1Shown = 1;
    v.attachPoint1 = P(0, -6);
    v.blanking1 = 1;
    v.overrun1 = 2;
    Dim dim;
    ASSERT_EQ(g5r_dim_layout_radius(0, e, dim), 0);
    ASSERT_TRUE(dim);
    ASSERT_EQ(dim->GetNumLeaders(), 2);
    ExpectLeader(dim, 0, {P(0, 0), P(4, 0)}, TerminatorOf(1));
    ExpectLeader(dim, 1, {P(10, 0), P(4, 0)}, TerminatorOf(1, false));
    ASSERT_EQ(dim->GetNumGeometryRecords(), 1);
    EXPECT_TRUE(NearAll(RecordPoints(dim->GetGeometryRecord(0)), {P(0, -5), P(0, 2)}));
    EXPECT_EQ(IntKey(dim, "__kitf_active_ASME_radiusmove"), 0);
    EXPECT_EQ(IntKey(dim, "__kitf_active_halfdim_mul2"), 0);
    EXPECT_FALSE(Key(dim, "__kitf_active_iftoosmall_sensout").has_value());
    EXPECT_FALSE(Key(dim, "SemanticCenterPoint").has_value());
}

TEST_F(DimKindTest, RadiusVerticalOffsetKeepsTheTextWhereItIs)
{
    Element e = Radius();
    g5r_DimV4View v(e);
    v.leaderLength = 4;
    v.textVerticalOffset = 1;
    Dim dim;
    g5r_dim_layout_radius(0, e, dim);
    ASSERT_TRUE(dim);
    EXPECT_FALSE(Key(dim, "__kitf_active_ASME_radiusmove").has_value());
}

TEST_F(DimKindTest, RadiusTextOffTheLineEndsOnTheLeader)
{
    // s = 1: t = (1, 0), d = textShift = 3, U = (13, 0); arrows inside and
    // no side code: case 6, then the text point r = U + 4 w, w = t.
    Element e = Radius();
    g5r_DimV4View v(e);
    v.halfSense = 2;
    v.textOffLine = 1;
    v.textShift = 3;
    v.leaderLength = 4;
    v.offLineOrientRef = 2;  // the text runs along the line
    Dim dim;
    g5r_dim_layout_radius(0, e, dim);
    ASSERT_TRUE(dim);
    ASSERT_EQ(dim->GetNumLeaders(), 1);
    ExpectLeader(dim, 0, {P(10, 0), P(13, 0), P(8, 0), P(13, 0), P(17, 0)}, TerminatorOf(1));
    EXPECT_TRUE(Near(PointKey(dim, "__kitf_center").value_or(P(99, 99)), P(17, 0)));
}

TEST_F(DimKindTest, RadiusTextOffTheLineOfAnInwardRadiusIgnoresTheSideCode)
{
    // s = 0 with the text off the line: the second side code 2 does not
    // count (case 2 rather than 3). t = (-1, 0), U = (7, 0), r = (3, 0).
    for (int offLine : {0, 1}) {
        SCOPED_TRACE(offLine);
        Element e = Radius();
        g5r_DimV4View v(e);
        v.sideCode2 = 2;
        v.textOffLine = offLine;
        v.textShift = 3;
        v.leaderLength = offLine ? 4 : 3;
        v.offLineOrientRef = 2;
        Dim dim;
        g5r_dim_layout_radius(0, e, dim);
        ASSERT_TRUE(dim);
        if (offLine)
            ExpectLeader(dim, 0, {P(10, 0), P(7, 0), P(3, 0)}, TerminatorOf(1));
        else
            ExpectLeader(dim, 0, {P(10, 0), P(0, 0), P(7, 0)}, TerminatorOf(1));
    }
}

TEST_F(DimKindTest, RadiusTextOnLeader)
{
    // t = (1, 0) (s = 1); the dimension-line leader at E2 = (10, 0) runs to
    // l = E2 + 4 t, through f = E2 - 2 t when the arrows are outside; the
    // text leader starts at W = E2 + 2 t = (12, 0) and leaves at 90 degrees
    // from -t: D = Z x (-t) = (0, -1).
    struct Case {
        int arrowPlacement;
        bool twoSegments;
        std::vector<Kit_pnt> line;
        std::vector<Kit_pnt> text;
        Kit_pnt centre;
    };
    const Case cases[] = {
        {1, false, {P(10, 0), P(14, 0)}, {P(12, 0), P(12, -5)}, P(12, -5)},
        {2, false, {P(10, 0), P(8, 0), P(14, 0)}, {P(12, 0), P(12, -5)}, P(12, -5)},
        // Second segment along -t (orientation reference 2): K = W + 3 D,
        // F = K + 5 (-1, 0).
        {1, true, {P(10, 0), P(14, 0)}, {P(12, 0), P(12, -3), P(7, -3)}, P(7, -3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrowPlacement * 10 + c.twoSegments);
        Element e = Radius();
        g5r_DimV4View v(e);
        v.halfSense = 2;
        v.onLeader = 1;
        v.twoSegmentLeader = c.twoSegments;
        v.arrowPlacement = c.arrowPlacement;
        v.auxLength1 = 4;
        v.auxLength2 = 2;
        v.leaderAngle = kPi / 2;
        v.leaderLength = 5;
        v.leaderFirstLength = 3;
        v.leaderOrientRef = 2;
        Dim dim;
        ASSERT_EQ(g5r_dim_layout_radius(0, e, dim), 0);
        ASSERT_TRUE(dim);
        ASSERT_EQ(dim->GetNumLeaders(), 2);
        ExpectLeader(dim, 0, c.line, TerminatorOf(1), 1e-9);
        // Index 1 after the exchange of text side 2: the first's terminator.
        ExpectLeader(dim, 1, c.text, TerminatorOf(0), 1e-9);
        EXPECT_EQ(IntKey(dim, "__kitf_extendleader"), 1);
        EXPECT_TRUE(Near(PointKey(dim, "SemanticCenterPoint").value_or(P(99, 99)), P(0, 0)));
        EXPECT_TRUE(Near(PointKey(dim, "__kitf_center").value_or(P(99, 99)), c.centre));
    }
}

TEST_F(DimKindTest, RadiusStraightExtensionLineIsTheSecondOrElseTheFirst)
{
    // Measured points 6 below each end, gap 1, overrun 2.
    for (int second : {1, 0}) {
        SCOPED_TRACE(second);
        Element e = Radius();
        g5r_DimV4View v(e);
        v.leaderLength = 4;
        v.extLine1Shown = !second;
        v.extLine2Shown = second;
        v.attachPoint1 = P(0, -6);
        v.attachPoint2 = P(10, -6);
        v.blanking1 = v.blanking2 = 1;
        v.overrun1 = v.overrun2 = 2;
        Dim dim;
        g5r_dim_layout_radius(0, e, dim);
        ASSERT_TRUE(dim);
        ASSERT_EQ(dim->GetNumGeometryRecords(), 1);
        const double x = second ? 10 : 0;
        EXPECT_TRUE(NearAll(RecordPoints(dim->GetGeometryRecord(0)), {P(x, -5), P(x, 2)}));
    }
}

// An arc-shaped extension line: 30 points on the circle of radius R about
// K from the start angle phi0 to the end angle phi1, in the frame
// (K, X, Z x X).
void ExpectCircular(const std::vector<Kit_pnt>& points, const Kit_pnt& K, const Kit_vec& X,
                    double R, double phi0, double phi1)
{
    ASSERT_EQ(points.size(), 30u);
    const Kit_vec Y(-X.y, X.x, 0);
    for (int w = 0; w < 30; ++w) {
        const double phi = phi0 + (phi1 - phi0) * w / 29.0;
        const Kit_pnt expected = K + (X * std::cos(phi) + Y * std::sin(phi)) * R;
        EXPECT_TRUE(Near(points[static_cast<std::size_t>(w)], expected, 1e-9)) << "point " << w;
    }
}

TEST_F(DimKindTest, CircularExtensionLineRunsFromTheMeasuredPointPastTheLineEnd)
{
    // Ends (0, 0) and (10, 0), gap 1, overrun 2, R = 10: the gap and the
    // overrun are 0.1 and 0.2 radians.
    Element e;
    g5r_DimV4View v(e);
    v.lineEnd1 = P(0, 0);
    v.lineEnd2 = P(10, 0);
    v.blanking1 = v.blanking2 = 1;
    v.overrun1 = v.overrun2 = 2;
    struct Case {
        const char* name;
        bool second;
        Kit_pnt attach;
        std::optional<Kit_pnt> centre;
        Kit_pnt K;
        Kit_vec X;
        double R, phi0, phi1;
    };
    const Case cases[] = {
        // About the first end, measured point a quarter turn ahead: o = -1.
        {"second, ahead", true, P(0, 10), std::nullopt, P(0, 0), Kit_vec(1, 0, 0), 10,
         kPi / 2 - 0.1, -0.2},
        // A quarter turn behind: o = 1, 3 pi / 2 brought to -pi / 2.
        {"second, behind", true, P(0, -10), std::nullopt, P(0, 0), Kit_vec(1, 0, 0), 10,
         -kPi / 2 + 0.1, 0.2},
        // About the second end, towards the first end: X = (-1, 0).
        {"first, behind", false, P(10, 10), std::nullopt, P(10, 0), Kit_vec(-1, 0, 0), 10,
         -kPi / 2 + 0.1, 0.2},
        // A given centre (5, 0) replaces the other end: R = 5.
        {"first, centre", false, P(5, 5), P(5, 0), P(5, 0), Kit_vec(-1, 0, 0), 5, -kPi / 2 + 0.2,
         0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (c.second ? v.attachPoint2 : v.attachPoint1) = c.attach;
        Kit_tab<Kit_pnt> polyline;
        g5r_dim_circular_extension_line(e, polyline, c.second, c.centre ? &*c.centre : nullptr);
        ExpectCircular(std::vector<Kit_pnt>(polyline.begin(), polyline.end()), c.K, c.X, c.R,
                       c.phi0, c.phi1);
    }
}

TEST_F(DimKindTest, CircularExtensionLineAboutNoCircleHasNoPoints)
{
    // The end and the centre coincide: no radius to divide the angles by.
    Element e;
    g5r_DimV4View v(e);
    v.lineEnd1 = v.lineEnd2 = P(3, 4);
    v.attachPoint2 = P(0, 10);
    v.overrun2 = 2;
    Kit_tab<Kit_pnt> polyline;
    g5r_dim_circular_extension_line(e, polyline, true, nullptr);
    EXPECT_EQ(polyline.size(), 0u);
}

TEST_F(DimKindTest, RadiusOfKindVariantTwoHasAnArcExtensionLine)
{
    Element e = Radius();
    g5r_DimV4View v(e);
    v.kindVariant = 2;
    v.leaderLength = 4;
    v.extLine2Shown = 1;
    v.attachPoint2 = P(0, 10);
    v.blanking2 = 1;
    v.overrun2 = 2;
    Dim dim;
    g5r_dim_layout_radius(0, e, dim);
    ASSERT_TRUE(dim);
    ASSERT_EQ(dim->GetNumGeometryRecords(), 1);
    ExpectCircular(RecordPoints(dim->GetGeometryRecord(0)), P(0, 0), Kit_vec(1, 0, 0), 10,
                   kPi / 2 - 0.1, -0.2);
}

TEST_F(DimKindTest, ForeshortenedRadiusJogsTowardsTheTrueCentre)
{
    // Mode 1, k = 1, jog at 90 degrees: u1 = u2 = (1, 0), r = (0, 1),
    // lambda = cross((-30, -6), r) / 2 = -15: P2 = (-5, 0), P3 = (-5, -6),
    // each 15 from E2 and from the centre.
    Element e = Radius();
    g5r_DimV4View v(e);
    v.leaderLength = 4;
    v.joggedRadius = 1;
    v.radiusJogVariant = 1;
    v.radiusJogAngle = kPi / 2;
    g5r_dim_kind_steps::RadiusJogFactor(e) = 1;
    v.arcCentre = P(-20, -6);
    Dim dim;
    g5r_dim_layout_radius(0, e, dim);
    ASSERT_TRUE(dim);
    ASSERT_EQ(dim->GetNumLeaders(), 1);
    ExpectLeader(dim, 0, {P(10, 0), P(-5, 0), P(-5, -6), P(-20, -6)}, TerminatorOf(1));
    // A foreshortened radius names no centre point and no leader to extend.
    EXPECT_FALSE(Key(dim, "SemanticCenterPoint").has_value());
    EXPECT_FALSE(Key(dim, "__kitf_extendleader").has_value());
    EXPECT_TRUE(Near(PointKey(dim, "__kitf_center").value_or(P(99, 99)), P(6, 0)));
}

TEST_F(DimKindTest, ForeshortenedRadiusCornersMeetTheirConditions)
{
    // Any other mode: P2 on the line through E2 towards E1, P3 on the line
    // through the centre O towards E2, P3 -> P2 along the jog direction, and
    // |P3 - O| = k |P2 - E2|.
    const Kit_pnt E1 = P(4, 1), E2 = P(10, 0), O = P(-20, 3);
    for (double k : {0.5, 1.0, 2.0}) {
        for (double theta : {kPi / 4, kPi / 3, 2.0}) {
            SCOPED_TRACE(std::to_string(k) + " " + std::to_string(theta));
            Element e = Radius();
            g5r_DimV4View v(e);
            v.arcCentre = O;
            v.radiusJogVariant = 0;
            v.radiusJogAngle = theta;
            g5r_dim_kind_steps::RadiusJogFactor(e) = k;
            Dim dim = Kit_Dimension::Create(5, Kit_AnnotationTextList());
            g5r_dim_foreshortened_radius(e, dim, E1, E2, Kit_tab<Kit_pnt>(), 2);
            ASSERT_EQ(dim->GetNumLeaders(), 1);
            const std::vector<Kit_pnt> points = LeaderPoints(dim->GetLeader(0));
            ASSERT_EQ(points.size(), 4u);
            const Kit_pnt P2 = points[1], P3 = points[2];
            auto cross = [](const Kit_pnt& a, const Kit_pnt& b) { return a.x * b.y - a.y * b.x; };
            const Kit_pnt u1 = (E1 - E2) / (E1 - E2).Norm();
            const Kit_pnt u2 = (O - E2) / (O - E2).Norm();
            const Kit_pnt r = u2 * std::cos(theta) + Kit_pnt(-u2.y, u2.x, 0) * std::sin(theta);
            EXPECT_TRUE(Near(points[0], E2));
            EXPECT_NEAR(cross(P2 - E2, u1), 0, 1e-9);
            EXPECT_NEAR(cross(P3 - O, u2), 0, 1e-9);
            EXPECT_NEAR(cross(P3 - P2, r), 0, 1e-9);
            EXPECT_NEAR((P3 - O).Norm(), k * (P2 - E2).Norm(), 1e-9);
            EXPECT_TRUE(Near(points[3], O));
            ExpectTerminator(dim->GetLeader(0), TerminatorOf(2));
        }
    }
}

TEST_F(DimKindTest, ForeshortenedRadiusWithAJogAlongBothLinesRunsStraightToTheCentre)
{
    // Jog angle 0 in mode 1: r is parallel to both lines, no corner exists.
    Element e = Radius();
    g5r_DimV4View v(e);
    v.arcCentre = P(-20, 0);
    v.radiusJogVariant = 1;
    v.radiusJogAngle = 0;
    g5r_dim_kind_steps::RadiusJogFactor(e) = 1;
    Dim dim = Kit_Dimension::Create(5, Kit_AnnotationTextList());
    g5r_dim_foreshortened_radius(e, dim, P(0, 0), P(10, 0), Kit_tab<Kit_pnt>(), 0);
    ASSERT_EQ(dim->GetNumLeaders(), 1);
    ExpectLeader(dim, 0, {P(10, 0), P(-20, 0)}, TerminatorOf(0));
}

// A diameter across (-10, 0) to (10, 0), middle M = (0, 0), arrows inside,
// no extension lines.
Element Diameter()
{
    Element e;
    g5r_DimV4View v(e);
    DistinctTerminators(e);
    v.dimKind = 5;
    v.textSide = 2;
    v.halfSense = 1;
    v.arrowPlacement = 1;
    v.lineEnd1 = P(-10, 0);
    v.lineEnd2 = P(10, 0);
    return e;
}

TEST_F(DimKindTest, DiameterTextOnTheLine)
{
    // o = unit(E1 - E2) = (-1, 0) with text side 2, reversed by half sense 2;
    // T = M + (leaderLength / view scale) o.
    struct Case {
        const char* name;
        int halfSense;
        double leaderLength, scale;
        Kit_pnt T;
        std::vector<std::vector<Kit_pnt>> leaders;
        int extendLeader;
    };
    const Case cases[] = {
        {"between, scaled", 1, 4, 2, P(-2, 0), {{P(-10, 0), P(-2, 0)}, {P(10, 0), P(-2, 0)}}, 0},
        // The first leader spans the line and comes back to the text.
        {"before the first end",
         1,
         30,
         1,
         P(-30, 0),
         {{P(-10, 0), P(10, 0), P(-30, 0)}, {P(10, 0), P(-10, 0)}},
         0},
        {"beyond the second end",
         2,
         30,
         1,
         P(30, 0),
         {{P(-10, 0), P(10, 0)}, {P(10, 0), P(-10, 0), P(30, 0)}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_drw_set_view_scale(c.scale);
        Element e = Diameter();
        g5r_DimV4View v(e);
        v.halfSense = c.halfSense;
        v.leaderLength = c.leaderLength;
        Dim dim;
        ASSERT_EQ(g5r_dim_layout_diameter(0, e, dim), 0);
        ASSERT_TRUE(dim);
        EXPECT_EQ(dim->GetKind(), 4);
        ASSERT_EQ(dim->GetNumLeaders(), 2);
        ExpectLeader(dim, 0, c.leaders[0], TerminatorOf(0));
        ExpectLeader(dim, 1, c.leaders[1], TerminatorOf(1));
        EXPECT_EQ(IntKey(dim, "__kitf_extendleader"), c.extendLeader);
        EXPECT_TRUE(Near(PointKey(dim, "SemanticCenterPoint").value_or(P(99, 99)), P(0, 0)));
        EXPECT_TRUE(Near(PointKey(dim, "__kitf_center").value_or(P(99, 99)), c.T));
    }
}

TEST_F(DimKindTest, DiameterTextOffTheLine)
{
    // o = (-1, 0); S = textPoint - textShift o = (17, 0), beyond the second
    // end; q = Z x (-o) = (0, 1) (reference 2, a right angle). The text
    // point A = S + leaderLength q is appended to the second leader; with a
    // leader length of 0 it lies 1e-6 beyond S.
    for (double length : {3.0, 0.0}) {
        SCOPED_TRACE(length);
        Element e = Diameter();
        g5r_DimV4View v(e);
        v.textOffLine = 1;
        v.textPoint = P(15, 0);
        v.textShift = 2;
        v.offLineOrientRef = 2;
        v.offLineOrientMode = 1;
        v.leaderLength = length;
        Dim dim;
        g5r_dim_layout_diameter(0, e, dim);
        ASSERT_TRUE(dim);
        ASSERT_EQ(dim->GetNumLeaders(), 2);
        const Kit_pnt A = length != 0 ? P(17, 3) : P(17, 1e-6);
        ExpectLeader(dim, 0, {P(-10, 0), P(10, 0)}, TerminatorOf(0));
        ExpectLeader(dim, 1, {P(10, 0), P(-10, 0), P(17, 0), A}, TerminatorOf(1), 1e-12);
        EXPECT_EQ(IntKey(dim, "__kitf_extendleader"), 1);
        EXPECT_TRUE(Near(PointKey(dim, "__kitf_center").value_or(P(99, 99)), A, 1e-12));
    }
}

TEST_F(DimKindTest, DiameterTextOffTheLineBetweenTheEndsNamesNoLeader)
{
    Element e = Diameter();
    g5r_DimV4View v(e);
    v.textOffLine = 1;
    v.textPoint = P(3, 0);
    v.leaderLength = 2;
    v.offLineOrientRef = 2;
    Dim dim;
    g5r_dim_layout_diameter(0, e, dim);
    ASSERT_TRUE(dim);
    ExpectLeader(dim, 1, {P(10, 0), P(3, 0)}, TerminatorOf(1));
    EXPECT_FALSE(Key(dim, "__kitf_extendleader").has_value());
}

TEST_F(DimKindTest, DiameterTextOnLeader)
{
    // From M along D = Z x (-o) = (0, 1) (leader angle 90 degrees); a second
    // segment along -o (orientation reference 2).
    for (bool two : {false, true}) {
        SCOPED_TRACE(two);
        Element e = Diameter();
        g5r_DimV4View v(e);
        v.onLeader = 1;
        v.twoSegmentLeader = two;
        v.leaderAngle = kPi / 2;
        v.leaderLength = 5;
        v.leaderFirstLength = 3;
        v.leaderOrientRef = 2;
        Dim dim;
        g5r_dim_layout_diameter(0, e, dim);
        ASSERT_TRUE(dim);
        ASSERT_EQ(dim->GetNumLeaders(), 3);
        ExpectLeader(dim, 0, {P(-10, 0), P(0, 0)}, TerminatorOf(0));
        ExpectLeader(dim, 1, {P(10, 0), P(0, 0)}, TerminatorOf(1));
        if (two)
            ExpectLeader(dim, 2, {P(0, 0), P(0, 3), P(5, 3)}, TerminatorOf(2));
        else
            ExpectLeader(dim, 2, {P(0, 0), P(0, 5)}, TerminatorOf(2));
        EXPECT_EQ(IntKey(dim, "__kitf_extendleader"), 2);
        EXPECT_TRUE(Near(PointKey(dim, "SemanticCenterPoint").value_or(P(99, 99)), P(0, 0)));
    }
}

TEST_F(DimKindTest, DiameterOfModeFiveOrSixIsARadiusFromTheCentre)
{
    for (int mode : {5, 6}) {
        SCOPED_TRACE(mode);
        Element e = Diameter();
        g5r_DimV4View v(e);
        v.diameterMode = mode;
        v.leaderLength = 4;
        v.auxLength2 = 2;
        Dim dim;
        ASSERT_EQ(g5r_dim_layout_diameter(0, e, dim), 0);
        ASSERT_TRUE(dim);
        // Case 2 of the radius from the middle (0, 0) to (10, 0): t = (-1, 0).
        ASSERT_EQ(dim->GetNumLeaders(), 1);
        ExpectLeader(dim, 0, {P(10, 0), P(6, 0)}, TerminatorOf(1));
        EXPECT_TRUE(Near(v.lineEnd1, P(0, 0)));
        EXPECT_TRUE(Near(PointKey(dim, "SemanticCenterPoint").value_or(P(99, 99)), P(0, 0)));
    }
}

TEST_F(DimKindTest, DiameterOfKindVariantTwoHasArcExtensionLinesAboutItsMiddle)
{
    Element e = Diameter();
    g5r_DimV4View v(e);
    v.kindVariant = 2;
    v.leaderLength = 0;
    v.extLine1Shown = v.extLine2Shown = 1;
    v.attachPoint1 = P(0, 10);
    v.attachPoint2 = P(0, -10);
    v.blanking1 = v.blanking2 = 1;
    v.overrun1 = v.overrun2 = 2;
    Dim dim;
    g5r_dim_layout_diameter(0, e, dim);
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->GetKind(), 3);
    ASSERT_EQ(dim->GetNumGeometryRecords(), 2);
    // First: about M towards (-10, 0), X = (-1, 0), the measured point at
    // -pi/2 in that frame. Second: towards (10, 0), measured point at -pi/2.
    ExpectCircular(RecordPoints(dim->GetGeometryRecord(0)), P(0, 0), Kit_vec(-1, 0, 0), 10,
                   -kPi / 2 + 0.1, 0.2);
    ExpectCircular(RecordPoints(dim->GetGeometryRecord(1)), P(0, 0), Kit_vec(1, 0, 0), 10,
                   -kPi / 2 + 0.1, 0.2);
}

}  // namespace
}  // namespace dim_kinds_test
