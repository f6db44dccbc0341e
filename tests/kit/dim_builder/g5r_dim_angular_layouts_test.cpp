// Angular layouts: the arc leaders for every arrow placement and text side,
// texts off the arc and on leaders, and the ASME half layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/kit/dim_builder/g5r_dim_kind_layouts_support.h"

namespace dim_kinds_test {
namespace {

// A right angle about O = (0, 0): from E1 = (10, 0) (angle 0) to
// E2 = (0, 10) (angle pi/2); radius 10.
Element Angular()
{
    Element e;
    g5r_DimV4View v(e);
    DistinctTerminators(e);
    v.dimKind = 3;
    v.arcCentre = P(0, 0);
    v.lineEnd1 = P(10, 0);
    v.lineEnd2 = P(0, 10);
    v.textSide = 1;
    v.halfSense = 1;
    v.arrowPlacement = 1;
    return e;
}

// The point of the arc at the angle.
Kit_pnt At(double angle) { return P(10 * std::cos(angle), 10 * std::sin(angle)); }

struct ArcLeader {
    Kit_pnt anchor;
    Kit_pnt end;
    int sense;
    int index;
    bool terminator;
};

void ExpectArcs(const Dim& dim, const std::vector<ArcLeader>& arcs, int firstLeader = 0)
{
    for (std::size_t k = 0; k < arcs.size(); ++k) {
        const ArcLeader& a = arcs[k];
        ExpectArc(dim, firstLeader + static_cast<int>(k), a.anchor, a.end, P(0, 0), 10, a.sense,
                  TerminatorOf(a.index, a.terminator));
    }
}

TEST_F(DimKindTest, AngularTextOnTheArc)
{
    const Kit_pnt E1 = At(0), E2 = At(kPi / 2);
    // Text at pi/4 (between the ends), 3 pi/4 (beyond the second end) or
    // 7 pi/4 (beyond the first end); X0 and X1 the outside arrows' ends
    // 0.001 (the stand-in for a length of 0) or 2 beyond E1 and E2.
    const Kit_pnt Tin = At(kPi / 4), Tpast2 = At(3 * kPi / 4), Tpast1 = At(7 * kPi / 4);
    const Kit_pnt X0 = At(-0.0001), X1 = At(kPi / 2 + 0.0001);
    const Kit_pnt X0b = At(-0.2), X1b = At(kPi / 2 + 0.2);
    struct Case {
        const char* name;
        Kit_pnt textDirection;
        int arrowPlacement;
        double outside;
        Kit_pnt T;
        std::vector<ArcLeader> arcs;
        int extendLeader;  // -1: no key
    };
    const Case cases[] = {
        {"inside, between", P(5, 5), 1, 0, Tin, {{E1, Tin, 1, 0, true}, {E2, Tin, 0, 1, true}}, -1},
        {"inside, beyond the second end",
         P(-5, 5),
         1,
         0,
         Tpast2,
         {{E1, Tpast2, 1, 0, true}, {E2, E1, 0, 1, true}, {E1, Tpast2, 1, 1, false}},
         2},
        {"inside, beyond the first end",
         P(5, -5),
         1,
         0,
         Tpast1,
         {{E1, E2, 1, 0, true}, {E2, Tpast1, 0, 0, false}, {E2, Tpast1, 0, 1, true}},
         1},
        {"outside, length 0",
         P(5, 5),
         2,
         0,
         Tin,
         {{X0, Tin, 1, 0, false},
          {E1, X0, 0, 0, true},
          {X1, Tin, 0, 1, false},
          {E2, X1, 1, 1, true}},
         -1},
        {"outside, length 2",
         P(5, 5),
         2,
         2,
         Tin,
         {{X0b, Tin, 1, 0, false},
          {E1, X0b, 0, 0, true},
          {X1b, Tin, 0, 1, false},
          {E2, X1b, 1, 1, true}},
         -1},
        {"outside, beyond the second end",
         P(-5, 5),
         2,
         2,
         Tpast2,
         {{X0b, Tpast2, 1, 0, false}, {E1, X0b, 0, 0, true}, {E2, Tpast2, 1, 1, true}},
         2},
        {"first inside, second outside",
         P(5, 5),
         4,
         2,
         Tin,
         {{E1, Tin, 1, 0, true}, {X1b, Tin, 0, 1, false}, {E2, X1b, 1, 1, true}},
         -1},
        {"first outside, second inside",
         P(5, 5),
         5,
         2,
         Tin,
         {{X0b, Tin, 1, 0, false}, {E1, X0b, 0, 0, true}, {E2, Tin, 0, 1, true}},
         -1},
        // Placement 0 is not "inside" for an angular dimension.
        {"placement 0",
         P(5, 5),
         0,
         2,
         Tin,
         {{X0b, Tin, 1, 0, false},
          {E1, X0b, 0, 0, true},
          {X1b, Tin, 0, 1, false},
          {E2, X1b, 1, 1, true}},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Element e = Angular();
        g5r_DimV4View v(e);
        v.textPoint = c.textDirection;
        v.arrowPlacement = c.arrowPlacement;
        v.outsideArrowLength = c.outside;
        Dim dim;
        ASSERT_EQ(g5r_dim_layout_angular(0, e, dim), 0);
        ASSERT_TRUE(dim);
        EXPECT_EQ(dim->GetKind(), 1);
        ASSERT_EQ(dim->GetNumLeaders(), static_cast<int>(c.arcs.size()));
        ExpectArcs(dim, c.arcs);
        if (c.extendLeader < 0)
            EXPECT_FALSE(Key(dim, "__kitf_extendleader_angular").has_value());
        else
            EXPECT_EQ(IntKey(dim, "__kitf_extendleader_angular"), c.extendLeader);
        EXPECT_FALSE(Key(dim, "__kitf_extendleader").has_value());
        EXPECT_TRUE(Near(PointKey(dim, "SemanticCenterPoint").value_or(P(99, 99)), P(0, 0)));
        EXPECT_TRUE(Near(PointKey(dim, "__kitf_center").value_or(P(99, 99)), c.T));
    }
}

TEST_F(DimKindTest, AngularTextPointMovesAlongTheArcByTheUnscaledLeaderLength)
{
    // leaderLength 6 at view scale 2: 3 along the arc of radius 10 from the
    // direction of the text point (angle pi/4), i.e. 0.3 radians further.
    g5r_drw_set_view_scale(2);
    Element e = Angular();
    g5r_DimV4View v(e);
    v.textPoint = P(1, 1);
    v.leaderLength = 6;
    Dim dim;
    g5r_dim_layout_angular(0, e, dim);
    ASSERT_TRUE(dim);
    EXPECT_TRUE(Near(PointKey(dim, "__kitf_center").value_or(P(99, 99)), At(kPi / 4 + 0.3)));
}

TEST_F(DimKindTest, AngularExtensionLinesGoWithTheirEndsArcs)
{
    // Measured points on the two legs, 4 from the centre; gap 1, overrun 2.
    Element e = Angular();
    g5r_DimV4View v(e);
    v.textPoint = P(5, 5);
    v.extLine1Shown = v.extLine2Shown = 1;
    v.attachPoint1 = P(4, 0);
    v.attachPoint2 = P(0, 4);
    v.blanking1 = v.blanking2 = 1;
    v.overrun1 = v.overrun2 = 2;
    Dim dim;
    g5r_dim_layout_angular(0, e, dim);
    ASSERT_TRUE(dim);
    ASSERT_EQ(dim->GetNumGeometryRecords(), 2);
    EXPECT_TRUE(NearAll(RecordPoints(dim->GetGeometryRecord(0)), {P(5, 0), P(12, 0)}));
    EXPECT_TRUE(NearAll(RecordPoints(dim->GetGeometryRecord(1)), {P(0, 5), P(0, 12)}));
}

TEST_F(DimKindTest, AngularTextOffTheArc)
{
    // The text point's nearer end decides the side and the sign of the
    // shift (2, i.e. 0.2 radians); the text leader leaves the arc point P
    // along the arc's tangent e = unit(P - O) x Z, reversed for a positive
    // shift, and runs 3 long.
    const Kit_pnt E1 = At(0), E2 = At(kPi / 2);
    struct Case {
        const char* name;
        Kit_pnt textPoint;
        int orientMode;
        double angle;  // of P
        double sign;   // q = sign (sin a, -cos a)
        std::vector<ArcLeader> arcs;
    };
    const double a1 = std::atan2(1.0, 10.0) - 0.2;
    const double a2 = std::atan2(10.0, 1.0) + 0.2;
    const Case cases[] = {
        {"nearer the first end",
         P(10, 1),
         0,
         a1,
         1,
         {{E1, E2, 1, 0, true}, {E2, At(a1), 0, 0, false}, {E2, At(a1), 0, 1, true}}},
        // Mode 2 turns the text away from the centre: (O.x - P.x) q.x > 0.
        {"nearer the first end, mode 2",
         P(10, 1),
         2,
         a1,
         -1,
         {{E1, E2, 1, 0, true}, {E2, At(a1), 0, 0, false}, {E2, At(a1), 0, 1, true}}},
        {"nearer the second end",
         P(1, 10),
         0,
         a2,
         -1,
         {{E1, At(a2), 1, 0, true}, {E2, E1, 0, 1, true}, {E1, At(a2), 1, 1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Element e = Angular();
        g5r_DimV4View v(e);
        v.textOffLine = 1;
        v.textPoint = c.textPoint;
        v.textShift = 2;
        v.leaderLength = 3;
        v.offLineOrientRef = 2;
        v.offLineOrientMode = c.orientMode;
        Dim dim;
        g5r_dim_layout_angular(0, e, dim);
        ASSERT_TRUE(dim);
        ASSERT_EQ(dim->GetNumLeaders(), 4);
        ExpectArcs(dim, c.arcs);
        const Kit_pnt Pt = At(c.angle);
        const Kit_pnt q = P(std::sin(c.angle), -std::cos(c.angle)) * c.sign;
        ExpectLeader(dim, 3, {Pt, Pt + q * 3}, TerminatorOf(0, false));
        EXPECT_EQ(IntKey(dim, "__kitf_extendleader"), 3);
        EXPECT_FALSE(Key(dim, "__kitf_extendleader_angular").has_value());
        EXPECT_TRUE(Near(PointKey(dim, "__kitf_center").value_or(P(99, 99)), Pt + q * 3));
    }
}

TEST_F(DimKindTest, AngularTextOnLeader)
{
    // From A, the arc point towards (5, 5): f = unit(A), g = f x Z; angle 90
    // degrees runs along f, angle 0 along g, then along the model X axis.
    const double h = std::sqrt(0.5);
    const Kit_pnt A = At(kPi / 4);
    const Kit_pnt f = P(h, h), g = P(h, -h);
    struct Case {
        bool two;
        double angle;
        std::vector<Kit_pnt> text;
    };
    const Case cases[] = {
        {false, kPi / 2, {A, A + f * 3}},
        {true, 0, {A, A + g * 2, A + g * 2 + P(3, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.two);
        Element e = Angular();
        g5r_DimV4View v(e);
        v.onLeader = 1;
        v.twoSegmentLeader = c.two;
        v.textPoint = P(5, 5);
        v.leaderAngle = c.angle;
        v.leaderLength = 3;
        v.leaderFirstLength = 2;
        v.leaderOrientRef = 1;
        Dim dim;
        g5r_dim_layout_angular(0, e, dim);
        ASSERT_TRUE(dim);
        ASSERT_EQ(dim->GetNumLeaders(), 3);
        ExpectArcs(dim, {{At(0), A, 1, 0, true}, {At(kPi / 2), A, 0, 1, true}});
        ExpectLeader(dim, 2, c.text, TerminatorOf(2));
        EXPECT_EQ(IntKey(dim, "__kitf_extendleader"), 2);
        EXPECT_TRUE(Near(PointKey(dim, "SemanticCenterPoint").value_or(P(99, 99)), P(0, 0)));
    }
}

TEST_F(DimKindTest, AngularAsmeDrawsOneArrowEnd)
{
    const Kit_pnt E1 = At(0), E2 = At(kPi / 2);
    struct Case {
        const char* name;
        int textSide, halfSense, arrowPlacement;
        double leaderLength, outside, scale;
        double T;  // angle of the text point
        std::vector<ArcLeader> arcs;
    };
    const Case cases[] = {
        // Half sense = text side: the length counts backwards from E2 (g = -1).
        {"from E2 backwards",
         1,
         1,
         1,
         5,
         0,
         1,
         kPi / 2 - 0.5,
         {{E2, At(kPi / 2 - 0.5), 0, 1, true}, {E1, At(kPi / 2 - 0.5), 1, 1, false}}},
        {"from E2 forwards",
         1,
         2,
         1,
         5,
         0,
         1,
         kPi / 2 + 0.5,
         {{E2, At(kPi / 2 + 0.5), 1, 1, true}, {At(kPi / 2 + 0.5), E1, 0, 1, false}}},
        {"from E2 backwards, outside",
         1,
         1,
         2,
         5,
         2,
         1,
         kPi / 2 - 0.5,
         {{At(kPi / 2 + 0.2), At(kPi / 2 - 0.5), 0, 1, false},
          {E2, At(kPi / 2 + 0.2), 1, 1, true},
          {E1, At(kPi / 2 - 0.5), 1, 1, false}}},
        // Text side 2: the arrow is at E1. Lengths unscaled by the view scale.
        {"from E1 forwards, outside, scaled",
         2,
         1,
         2,
         10,
         4,
         2,
         0.5,
         {{At(-0.2), At(0.5), 1, 0, false},
          {E1, At(-0.2), 0, 0, true},
          {E2, At(0.5), 0, 0, false}}},
        {"from E1 backwards, outside",
         2,
         2,
         2,
         5,
         0,
         1,
         -0.5,
         {{E1, At(-0.5), 0, 0, false}, {E1, E2, 1, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_drw_set_view_scale(c.scale);
        Element e = Angular();
        g5r_DimV4View v(e);
        v.asme = 1;
        v.textSide = c.textSide;
        v.halfSense = c.halfSense;
        v.arrowPlacement = c.arrowPlacement;
        v.leaderLength = c.leaderLength;
        v.outsideArrowLength = c.outside;
        Dim dim;
        ASSERT_EQ(g5r_dim_layout_angular(0, e, dim), 0);
        ASSERT_TRUE(dim);
        ASSERT_EQ(dim->GetNumLeaders(), static_cast<int>(c.arcs.size()));
        ExpectArcs(dim, c.arcs);
        EXPECT_EQ(IntKey(dim, "__kitf_extendleader_angular"), 0);
        EXPECT_EQ(IntKey(dim, "__kitf_active_ASME_radiusmove"), 0);
        EXPECT_TRUE(Near(PointKey(dim, "SemanticCenterPoint").value_or(P(99, 99)), P(0, 0)));
        EXPECT_TRUE(Near(PointKey(dim, "__kitf_center").value_or(P(99, 99)), At(c.T)));
    }
}

TEST_F(DimKindTest, AngularAsmeTextReadsAsThePlainOneAtTheSamePoint)
{
    // Both give the layout options the arc's tangent at the text: the same
    // reading direction and anchor.
    const double angle = kPi / 2 - 0.5;
    Element asme = Angular();
    g5r_DimV4View va(asme);
    va.asme = 1;
    va.leaderLength = 5;
    Element plain = Angular();
    g5r_DimV4View(plain).textPoint = At(angle);
    Dim a, b;
    g5r_dim_layout_angular(0, asme, a);
    g5r_dim_layout_angular(0, plain, b);
    ASSERT_TRUE(a && b);
    const auto xa = Key(a, "__kitf_x"), xb = Key(b, "__kitf_x");
    ASSERT_TRUE(xa && xb);
    Kit_StatusValue status = 0;
    const Kit_vec xva = xa->GetVec(status), xvb = xb->GetVec(status);
    EXPECT_NEAR(xva.Norm(), 1.0, 1e-9);
    EXPECT_TRUE(Near(xva, xvb));
    EXPECT_EQ(IntKey(a, "__kitf_fpos"), IntKey(b, "__kitf_fpos"));
}

}  // namespace
}  // namespace dim_kinds_test
