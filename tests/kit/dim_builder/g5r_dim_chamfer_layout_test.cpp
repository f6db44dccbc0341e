// Chamfer layout: the main leader along the chamfer line for each arrow
// placement, text side and sense, the text off the line, the text on a
// leader of its own, and the chamfer laid out as a linear dimension.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/dim_builder/g5r_dim_v4_layout.h"
#include "tests/kit/dim_builder/g5r_dim_kind_layouts_support.h"

namespace dim_kinds_test {
namespace {

// A chamfer line from (0, 0) to (10, 0) with extension lines from measured
// points 6 below each end: [(0, -5), (0, 2)] and [(10, -5), (10, 2)].
Element Chamfer()
{
    Element e;
    g5r_DimV4View v(e);
    DistinctTerminators(e);
    v.dimKind = 6;
    v.textSide = 1;
    v.halfSense = 1;
    v.arrowPlacement = 1;
    v.lineEnd1 = P(0, 0);
    v.lineEnd2 = P(10, 0);
    v.extLine1Shown = v.extLine2Shown = 1;
    v.attachPoint1 = P(0, -6);
    v.attachPoint2 = P(10, -6);
    v.blanking1 = v.blanking2 = 1;
    v.overrun1 = v.overrun2 = 2;
    return e;
}

const std::vector<Kit_pnt> kFirstExtension{P(0, -5), P(0, 2)};
const std::vector<Kit_pnt> kSecondExtension{P(10, -5), P(10, 2)};

TEST_F(DimKindTest, ChamferTextOnTheLine)
{
    struct Case {
        const char* name;
        int arrowPlacement, textSide, halfSense;
        double outside;
        std::vector<Kit_pnt> leader;
        std::vector<Kit_pnt> extension;
        Kit_pnt centre;
    };
    const Case cases[] = {
        {"inside", 1, 1, 1, 3, {P(0, 0), P(4, 0)}, kFirstExtension, P(4, 0)},
        {"placement 4 is inside", 4, 1, 1, 3, {P(0, 0), P(4, 0)}, kFirstExtension, P(4, 0)},
        {"outside", 2, 1, 1, 3, {P(0, 0), P(-3, 0), P(4, 0)}, kFirstExtension, P(4, 0)},
        {"placement 3 is outside",
         3,
         1,
         1,
         3,
         {P(0, 0), P(-3, 0), P(4, 0)},
         kFirstExtension,
         P(4, 0)},
        {"placement 5 is outside",
         5,
         1,
         1,
         3,
         {P(0, 0), P(-3, 0), P(4, 0)},
         kFirstExtension,
         P(4, 0)},
        // Never on the end itself.
        {"outside, length 0",
         2,
         1,
         1,
         0,
         {P(0, 0), P(-1e-7, 0), P(4, 0)},
         kFirstExtension,
         P(4, 0)},
        {"text side 2", 1, 2, 1, 3, {P(10, 0), P(6, 0)}, kSecondExtension, P(6, 0)},
        {"half sense 2", 1, 1, 2, 3, {P(0, 0), P(-4, 0)}, kFirstExtension, P(-4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Element e = Chamfer();
        g5r_DimV4View v(e);
        v.arrowPlacement = c.arrowPlacement;
        v.textSide = c.textSide;
        v.halfSense = c.halfSense;
        v.outsideArrowLength = c.outside;
        v.leaderLength = 4;
        Dim dim;
        ASSERT_EQ(g5r_dim_layout_chamfer_entry(0, e, dim), 0);
        ASSERT_TRUE(dim);
        ASSERT_EQ(dim->GetNumLeaders(), 1);
        ExpectLeader(dim, 0, c.leader, TerminatorOf(0), 1e-12);
        ASSERT_EQ(dim->GetNumGeometryRecords(), 1);
        EXPECT_TRUE(NearAll(RecordPoints(dim->GetGeometryRecord(0)), c.extension));
        EXPECT_EQ(IntKey(dim, "__kitf_extendleader"), 0);
        EXPECT_TRUE(Near(PointKey(dim, "__kitf_center").value_or(P(99, 99)), c.centre));
        EXPECT_FALSE(Key(dim, "SemanticCenterPoint").has_value());
        // The element is only read.
        EXPECT_TRUE(Near(v.lineEnd1, P(0, 0)));
    }
}

TEST_F(DimKindTest, ChamferTextOffTheLine)
{
    // P = A + textShift H = (3, 0); the text turns a right angle from the
    // line: q = Z x H = (0, 1); Q = P + 2 q ends the main leader.
    for (int placement : {1, 2}) {
        SCOPED_TRACE(placement);
        Element e = Chamfer();
        g5r_DimV4View v(e);
        v.arrowPlacement = placement;
        v.outsideArrowLength = 1;
        v.textOffLine = 1;
        v.textShift = 3;
        v.leaderLength = 2;
        v.offLineOrientRef = 2;
        v.offLineOrientMode = 1;
        Dim dim;
        g5r_dim_layout_chamfer(e, dim);
        ASSERT_TRUE(dim);
        ASSERT_EQ(dim->GetNumLeaders(), 1);
        if (placement == 1)
            ExpectLeader(dim, 0, {P(0, 0), P(3, 0), P(3, 2)}, TerminatorOf(0));
        else
            ExpectLeader(dim, 0, {P(0, 0), P(-1, 0), P(3, 0), P(3, 2)}, TerminatorOf(0));
        EXPECT_EQ(IntKey(dim, "__kitf_extendleader"), 0);
        EXPECT_TRUE(Near(PointKey(dim, "__kitf_center").value_or(P(99, 99)), P(3, 2)));
    }
}

TEST_F(DimKindTest, ChamferTextOnLeader)
{
    // The main leader runs from lineEnd1 to lineEnd2 with the first
    // extension line, or the second one with text side 2. The text leader
    // starts at textPoint (5, 0) along K = cos a U + sin a D, U = (-1, 0),
    // D = Z x U = (0, -1), reversed unless it points away from the measured
    // point of the main leader's extension line.
    struct Case {
        const char* name;
        int textSide;
        bool extensions;
        Kit_pnt attach;  // of both extension lines, relative to their end
        double angle;
        bool two;
        std::vector<Kit_pnt> extension;
        std::vector<Kit_pnt> text;
    };
    const Case cases[] = {
        // Angle 0: parallel to the chamfer line, from lineEnd2 towards lineEnd1.
        {"along the line", 1, true, P(0, -6), 0, false, kFirstExtension, {P(5, 0), P(1, 0)}},
        {"across, measured below",
         1,
         true,
         P(0, -6),
         kPi / 2,
         false,
         kFirstExtension,
         {P(5, 0), P(5, 4)}},
        {"across, measured above",
         1,
         true,
         P(0, 6),
         kPi / 2,
         false,
         {P(0, 5), P(0, -2)},
         {P(5, 0), P(5, -4)}},
        {"across, no extension line", 1, false, P(0, 6), kPi / 2, false, {}, {P(5, 0), P(5, 4)}},
        {"text side 2", 2, true, P(0, -6), kPi / 2, false, kSecondExtension, {P(5, 0), P(5, 4)}},
        // M = I + 3 K, then along U (orientation reference 2: the line).
        {"two segments",
         1,
         true,
         P(0, -6),
         kPi / 2,
         true,
         kFirstExtension,
         {P(5, 0), P(5, 3), P(1, 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Element e = Chamfer();
        g5r_DimV4View v(e);
        v.onLeader = 1;
        v.textSide = c.textSide;
        v.extLine1Shown = v.extLine2Shown = c.extensions;
        v.attachPoint1 = P(0, 0) + c.attach;
        v.attachPoint2 = P(10, 0) + c.attach;
        v.textPoint = P(5, 0);
        v.leaderAngle = c.angle;
        v.twoSegmentLeader = c.two;
        v.leaderLength = 4;
        v.leaderFirstLength = 3;
        v.leaderOrientRef = 2;
        Dim dim;
        ASSERT_EQ(g5r_dim_layout_chamfer(e, dim), 0);
        ASSERT_TRUE(dim);
        ASSERT_EQ(dim->GetNumLeaders(), 2);
        ExpectLeader(dim, 0, {P(0, 0), P(10, 0)}, TerminatorOf(0));
        ExpectLeader(dim, 1, c.text, TerminatorOf(2));
        if (c.extension.empty()) {
            EXPECT_EQ(dim->GetNumGeometryRecords(), 0);
        } else {
            ASSERT_EQ(dim->GetNumGeometryRecords(), 1);
            EXPECT_TRUE(NearAll(RecordPoints(dim->GetGeometryRecord(0)), c.extension));
        }
        EXPECT_EQ(IntKey(dim, "__kitf_extendleader"), 1);
        EXPECT_TRUE(Near(PointKey(dim, "__kitf_center").value_or(P(99, 99)), c.text.back()));
    }
}

TEST_F(DimKindTest, ChamferOnLeaderWithArrowsOutsideStartsBehindTheEnd)
{
    Element e = Chamfer();
    g5r_DimV4View v(e);
    v.onLeader = 1;
    v.arrowPlacement = 2;
    v.outsideArrowLength = 2;
    v.textPoint = P(5, 0);
    v.leaderLength = 4;
    Dim dim;
    g5r_dim_layout_chamfer(e, dim);
    ASSERT_TRUE(dim);
    ExpectLeader(dim, 0, {P(0, 0), P(-2, 0), P(10, 0)}, TerminatorOf(0));
}

TEST_F(DimKindTest, ChamferPointsTable)
{
    // Outside placements put the point L behind E (away from P) first.
    struct Case {
        int placement;
        double length;
        std::vector<Kit_pnt> points;
    };
    const Case cases[] = {
        {0, 2, {P(3, 4)}},
        {1, 2, {P(3, 4)}},
        {4, 2, {P(3, 4)}},
        {2, 5, {P(-3, -4), P(3, 4)}},
        {3, 5, {P(-3, -4), P(3, 4)}},
        {7, 5, {P(-3, -4), P(3, 4)}},
        {2, -1, {P(-0.6e-7, -0.8e-7), P(3, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        Element e;
        g5r_DimV4View v(e);
        v.arrowPlacement = c.placement;
        v.outsideArrowLength = c.length;
        Kit_tab<Kit_pnt> table;
        table.push_back(P(7, 7));  // appended after what is there
        EXPECT_EQ(g5r_dim_chamfer_points(e, P(3, 4), P(0, 0), table), 0);
        std::vector<Kit_pnt> expected{P(7, 7)};
        expected.insert(expected.end(), c.points.begin(), c.points.end());
        EXPECT_TRUE(NearAll(std::vector<Kit_pnt>(table.begin(), table.end()), expected, 1e-15));
    }
}

TEST_F(DimKindTest, ChamferOfLinearVariantTwoIsTheLinearLayout)
{
    Element chamfer = Chamfer();
    g5r_DimV4View v(chamfer);
    v.linearVariant = 2;
    v.textPoint = P(5, 0);
    v.leaderLength = 4;
    Element linear = chamfer;
    Dim a, b;
    EXPECT_EQ(g5r_dim_layout_chamfer_entry(0, chamfer, a), g5r_dim_layout_linear(0, linear, b));
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->GetNumLeaders(), b->GetNumLeaders());
    for (int i = 0; i < a->GetNumLeaders(); ++i)
        EXPECT_TRUE(NearAll(LeaderPoints(a->GetLeader(i)), LeaderPoints(b->GetLeader(i))));
    EXPECT_TRUE(Near(PointKey(a, "__kitf_center").value_or(P(99, 99)),
                     PointKey(b, "__kitf_center").value_or(P(-99, -99))));
    // Not the chamfer layout: that one has a single leader here.
    EXPECT_EQ(a->GetNumLeaders(), 2);
}

}  // namespace
}  // namespace dim_kinds_test
