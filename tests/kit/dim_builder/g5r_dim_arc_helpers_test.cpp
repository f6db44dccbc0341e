// Arc and end-point helpers of the radial and angular layouts: points at an
// arc length, a point's place against an arc, the text point of an angular
// element in a scaled view, the text point beyond the second end, and the
// side-code test.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "dim_layout_test_support.h"
#include "kit/dim_builder/g5r_dim_arc_helpers.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"

namespace {

using namespace dim_layout_test;
constexpr double kPi = std::numbers::pi;

class DimArcHelpers : public DrawingStateTest {};

Kit_pnt OnCircle(double angle, double radius = 1.0)
{
    return Kit_pnt(radius * std::cos(angle), radius * std::sin(angle), 0);
}

TEST_F(DimArcHelpers, ArcSides)
{
    // The arc from angle 0 to pi/2 about the origin; the rest of the circle
    // is split at 5 pi/4.
    struct Case {
        double angle;
        int want;
    };
    const std::vector<Case> cases = {
        {kPi / 4, 0},   {0.0, 0},        {kPi / 2, 1},      {kPi, 1},
        {1.2 * kPi, 1}, {1.3 * kPi, -1}, {3 * kPi / 2, -1}, {1.99 * kPi, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(
            g5r_dim_arc_side(Kit_pnt(), OnCircle(0), OnCircle(kPi / 2, 2), OnCircle(c.angle, 3)),
            c.want);
    }
    // The same arc about (5, 5), starting at angle pi.
    const Kit_pnt m(5, 5, 0);
    EXPECT_EQ(
        g5r_dim_arc_side(m, m + OnCircle(kPi), m + OnCircle(3 * kPi / 2), m + OnCircle(1.2 * kPi)),
        0);
    EXPECT_EQ(
        g5r_dim_arc_side(m, m + OnCircle(kPi), m + OnCircle(3 * kPi / 2), m + OnCircle(0.5 * kPi)),
        -1);
}

TEST_F(DimArcHelpers, PointAtArcLength)
{
    // Circle about (1, 1) through (3, 1): radius 2.
    g5r_V4Element element;
    g5r_DimV4View e(element);
    e.arcCentre = Kit_pnt(1, 1, 0);
    e.lineEnd1 = Kit_pnt(3, 1, 0);
    struct Case {
        const char* name;
        Kit_pnt p;
        double s;
        Kit_pnt want;
    };
    const std::vector<Case> cases = {
        {"quarter counter-clockwise from up", {1, 5, 0}, kPi, {-1, 1, 0}},
        {"no length: the circle point towards P", {1, 5, 0}, 0.0, {1, 3, 0}},
        {"clockwise", {1, 5, 0}, -kPi, {3, 1, 0}},
        {"half turn", {4, 1, 0}, 2 * kPi, {-1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_pnt got;
        EXPECT_TRUE(Near(g5r_dim_arc_point_at_length(got, element, c.p, c.s), c.want));
        EXPECT_TRUE(Near(got, c.want));
    }
    // A circle without radius has only its centre.
    e.lineEnd1 = e.arcCentre;
    Kit_pnt got;
    g5r_dim_arc_point_at_length(got, element, Kit_pnt(1, 5, 0), 1.0);
    EXPECT_TRUE(Near(got, Kit_pnt(1, 1, 0)));
}

TEST_F(DimArcHelpers, AngularTextPointTakesTheArcLengthUnscaled)
{
    // Arc of radius 2 about the origin from (2, 0) to (0, 2). The leader
    // length was scaled by the view scale 2: a length of 2 pi is pi on the
    // sheet, a quarter turn from the text point's direction.
    g5r_drw_set_view_scale(2.0);
    struct Case {
        Kit_pnt textPoint;
        double leaderLength;
        Kit_pnt want;
        int side;
    };
    const std::vector<Case> cases = {
        {{3, -3, 0}, 2 * kPi, {std::sqrt(2.0), std::sqrt(2.0), 0}, 0},
        {{-1, 0, 0}, 0.0, {-2, 0, 0}, 1},
        {{-1, 0, 0}, 2 * kPi, {0, -2, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.textPoint));
        g5r_V4Element element;
        g5r_DimV4View e(element);
        e.arcCentre = Kit_pnt();
        e.lineEnd1 = Kit_pnt(2, 0, 0);
        e.lineEnd2 = Kit_pnt(0, 2, 0);
        e.textPoint = c.textPoint;
        e.leaderLength = c.leaderLength;
        int side = 7;
        Kit_pnt got;
        g5r_dim_arc_text_point(got, element, side);
        EXPECT_TRUE(Near(got, c.want));
        EXPECT_EQ(side, c.side);
    }
}

TEST_F(DimArcHelpers, TextPointFromEnd)
{
    struct Case {
        const char* name;
        bool offLine;
        bool onLeader;
        double want;
    };
    const std::vector<Case> cases = {
        {"on the line: the leader length", false, false, 7},
        {"off the line: the shift", true, false, 3},
        {"on a leader", false, true, 0},
        {"off the line on a leader", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_V4Element element;
        g5r_DimV4View e(element);
        e.lineEnd2 = Kit_pnt(10, 1, 0);
        e.leaderLength = 7;
        e.textShift = 3;
        e.textOffLine = c.offLine;
        e.onLeader = c.onLeader;
        double d = -1;
        Kit_pnt got;
        g5r_dim_text_point_from_end(got, element, Kit_vec(0, 1, 0), d);
        EXPECT_EQ(d, c.want);
        EXPECT_TRUE(Near(got, Kit_pnt(10, 1 + c.want, 0)));
    }
}

TEST_F(DimArcHelpers, SideCodeIsTwo)
{
    g5r_V4Element element;
    g5r_DimV4View e(element);
    e.sideCode1 = 2;
    e.sideCode2 = 1;
    EXPECT_TRUE(g5r_dim_side_code_is_two(element, -0.5));
    EXPECT_FALSE(g5r_dim_side_code_is_two(element, 0.0));
    EXPECT_FALSE(g5r_dim_side_code_is_two(element, 3.0));
    e.sideCode2 = 2;
    EXPECT_TRUE(g5r_dim_side_code_is_two(element, 0.0));
}

}  // namespace
