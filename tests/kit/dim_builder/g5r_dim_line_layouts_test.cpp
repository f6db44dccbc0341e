// Extension lines with their funnels and the dimension-line leaders of a
// dimension built by type, against hand-worked geometry.

#include "kit/dim_builder/g5r_dim_line_layouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/drawings/g5r_dimension_records.h"
#include "kit/text/g5r_text_state.h"
#include "tests/kit/dim_builder/dim_entry_support.h"

using namespace dim_entry_test;

namespace {

// The layouts read the funnel from a global current record and lengths from the global view scale.
// The fixture points the first at a member of its own and resets the second around each test.
class LineLayouts : public testing::Test {
protected:
    void SetUp() override
    {
        g5r_dim_current_record() = &current;
        g5r_drw_reset_view_scale();
    }
    void TearDown() override
    {
        // The record dies with the fixture, so the global pointer must not outlive it.
        g5r_dim_current_record() = nullptr;
        g5r_drw_reset_view_scale();
    }

    // A funnel of depth 3 and height 1 on the lines `side` selects.
    void Funnel(int side, double angle = 0.0, std::uint32_t mode = 0)
    {
        // The flag switches funnels on for the extension lines. Side 0 picks the first line, 1 the
        // second and 2 both; other values pick neither. The angle is in degrees, and the mode
        // matters only to the ends of the dimension line.
        current.extLineFlag = 1;
        current.funnel.real1 = 3.0;
        current.funnel.real2 = 1.0;
        current.funnel.real0 = angle;
        current.funnel.int0 = mode;
        current.funnel.int1 = side;
    }

    // Vertical extension lines from (0, 0) and (20, 0) up to the dimension
    // line at y = 10, gaps 1 and 0.5, overruns 2 and 1.5.
    static g5r_AnnotTextRecord Vertical()
    {
        g5r_AnnotTextRecord r;
        r.point0 = Kit_pnt(0, 0, 0);
        r.point1 = Kit_pnt(20, 0, 0);
        r.point3 = Kit_pnt(0, 10, 0);
        r.point4 = Kit_pnt(20, 10, 0);
        r.showExtLine1 = 1;
        r.showExtLine2 = 1;
        // The gaps and overruns differ between the two lines, so a layout that mixed up the sides
        // would give other points.
        r.extLineLength3 = 1.0;
        r.extLineLength4 = 0.5;
        r.extLineLength5 = 2.0;
        r.extLineLength6 = 1.5;
        r.textPoint = Kit_pnt(10, 10, 0);
        return r;
    }

    // Must stay alive while a layout runs, since the global pointer set in SetUp leads here.
    g5r_DimensionRecord current;
    Kit_tab<Kit_pnt> first;
    Kit_tab<Kit_pnt> second;
};

// Each line has three points: the measured point, the end of the gap and the end of the overrun.
// The first runs from 0 + 1 to 10 + 2 = 12, the second from 0 + 0.5 to 10 + 1.5 = 11.5.
TEST_F(LineLayouts, ExtensionLinesFromGapToOverrun)
{
    ASSERT_EQ(g5r_dim_extension_line_layout(Vertical(), first, second).code(), 0);
    EXPECT_TRUE(NearAll(Of(first), {Kit_pnt(0, 0, 0), Kit_pnt(0, 1, 0), Kit_pnt(0, 12, 0)}));
    EXPECT_TRUE(
        NearAll(Of(second), {Kit_pnt(20, 0, 0), Kit_pnt(20, 0.5, 0), Kit_pnt(20, 11.5, 0)}));
}

// A line that is hidden or has no length comes back as an empty table and the other one is still
// laid out. The status is 0 either way, so a caller has to look at the sizes.
TEST_F(LineLayouts, ExtensionLinesLeftOut)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*change)(g5r_AnnotTextRecord&);
        std::size_t firstCount, secondCount;
    };
    const Case cases[] = {
        {"first hidden", [](g5r_AnnotTextRecord& r) { r.showExtLine1 = 0; }, 0, 3},
        {"second hidden", [](g5r_AnnotTextRecord& r) { r.showExtLine2 = 0; }, 3, 0},
        // No length: no line, and no NaN from its direction.
        {"first of no length", [](g5r_AnnotTextRecord& r) { r.point3 = r.point0; }, 0, 3},
        {"second within 1e-8",
         [](g5r_AnnotTextRecord& r) { r.point4 = r.point1 + Kit_pnt(5e-9, 0, 0); }, 3, 0},
    };
    for (const Case& c : cases) {
        g5r_AnnotTextRecord r = Vertical();
        c.change(r);
        first.push_back(Kit_pnt());  // emptied by the layout
        ASSERT_EQ(g5r_dim_extension_line_layout(r, first, second).code(), 0) << c.what;
        EXPECT_EQ(first.size(), c.firstCount) << c.what;
        EXPECT_EQ(second.size(), c.secondCount) << c.what;
    }
}

// The depth is measured back from the end of the overrun, not from the dimension line: 12 - 3 = 9.
// There the line steps 1 sideways and then runs on to its old height.
TEST_F(LineLayouts, FunnelStepsSidewaysAtTheEnd)
{
    Funnel(0);
    ASSERT_EQ(g5r_dim_extension_line_layout(Vertical(), first, second).code(), 0);
    // The first line steps to the left of its direction (up): towards -x.
    EXPECT_TRUE(NearAll(Of(first), {Kit_pnt(0, 0, 0), Kit_pnt(0, 1, 0), Kit_pnt(0, 9, 0),
                                    Kit_pnt(-1, 9, 0), Kit_pnt(-1, 12, 0)}));
    EXPECT_EQ(second.size(), 3u);
}

// The second line steps the other way, from x = 20 to 21, so the two funnels spread apart. It
// leaves at 11.5 - 3 = 8.5.
TEST_F(LineLayouts, FunnelOnTheSecondLineStepsRight)
{
    Funnel(1);
    ASSERT_EQ(g5r_dim_extension_line_layout(Vertical(), first, second).code(), 0);
    EXPECT_EQ(first.size(), 3u);
    EXPECT_TRUE(NearAll(Of(second), {Kit_pnt(20, 0, 0), Kit_pnt(20, 0.5, 0), Kit_pnt(20, 8.5, 0),
                                     Kit_pnt(21, 8.5, 0), Kit_pnt(21, 11.5, 0)}));
}

TEST_F(LineLayouts, FunnelSidesAndFlag)
{
    struct Case {
        int side;
        std::uint8_t flag;
        std::size_t firstCount, secondCount;
    };
    const Case cases[] = {{2, 1, 5, 5},
                          {0, 1, 5, 3},
                          {1, 1, 3, 5},
                          {3, 1, 3, 3},
                          // No funnel without the flag, whatever the side.
                          {2, 0, 3, 3}};
    for (const Case& c : cases) {
        // A funnel adds two points to its line, so 5 points mean a funnel and 3 mean none.
        Funnel(c.side);
        current.extLineFlag = c.flag;
        ASSERT_EQ(g5r_dim_extension_line_layout(Vertical(), first, second).code(), 0);
        EXPECT_EQ(first.size(), c.firstCount) << c.side << " " << int(c.flag);
        EXPECT_EQ(second.size(), c.secondCount) << c.side << " " << int(c.flag);
    }
}

// Calls the funnel step directly on a line of two points. An angle makes the sideways step slant,
// which moves the leaving point back by height times tangent: 12 - 3 - 0.577 = 8.423. The sign +1
// steps to the left, as on the first extension line.
TEST_F(LineLayouts, FunnelAngleAndScale)
{
    // 30 degrees: the line leaves 3 + tan 30 before its end.
    Funnel(0, 30.0);
    Kit_tab<Kit_pnt> line = Tab({Kit_pnt(0, 0, 0), Kit_pnt(0, 12, 0)});
    ASSERT_EQ(g5r_dim_add_funnel(line, +1), 0);
    ASSERT_EQ(line.size(), 4u);
    EXPECT_TRUE(Near(line[1], Kit_pnt(0, 12 - 3 - std::tan(std::numbers::pi / 6), 0), 1e-12));
    EXPECT_TRUE(Near(line[2], Kit_pnt(-1, 9, 0)));
    EXPECT_TRUE(Near(line[3], Kit_pnt(-1, 12, 0)));

    // At a view scale of 2 every length doubles.
    Funnel(0);
    // Depth 3 becomes 6 and height 1 becomes 2, so the line leaves at 12 - 6 = 6 and steps to x =
    // -2. The line's own points are not scaled.
    g5r_drw_set_view_scale(2.0);
    line = Tab({Kit_pnt(0, 0, 0), Kit_pnt(0, 12, 0)});
    ASSERT_EQ(g5r_dim_add_funnel(line, +1), 0);
    EXPECT_TRUE(NearAll(
        Of(line), {Kit_pnt(0, 0, 0), Kit_pnt(0, 6, 0), Kit_pnt(-2, 6, 0), Kit_pnt(-2, 12, 0)}));
}

TEST_F(LineLayouts, FunnelRefusesShortLinesAndStraightAngles)
{
    Funnel(0);
    Kit_tab<Kit_pnt> one = Tab({Kit_pnt(1, 2, 0)});
    // A single point has no direction to step from, so the call reports an error and leaves the
    // table as it was.
    EXPECT_EQ(g5r_dim_add_funnel(one, +1), -1001);
    EXPECT_TRUE(NearAll(Of(one), {Kit_pnt(1, 2, 0)}));

    // -90 degrees gives the slant no run: the line stays, with no NaN.
    Funnel(0, -90.0);
    Kit_tab<Kit_pnt> line = Tab({Kit_pnt(0, 0, 0), Kit_pnt(0, 12, 0)});
    // The status is not looked at here; what counts is that no coordinate becomes infinite or NaN.
    g5r_dim_add_funnel(line, +1);
    for (std::uint32_t i = 0; i < line.size(); ++i)
        EXPECT_TRUE(std::isfinite(line[i].x) && std::isfinite(line[i].y)) << i;
}

// The text width 4 opens a gap of 2 to either side of the foot at x = 12, from 10 to 14. Both
// leaders run from their own end through the gap to the same last point.
TEST_F(LineLayouts, StraightDimensionLineThroughTheTextGap)
{
    g5r_AnnotTextRecord r = Vertical();
    r.lineInt0 = 14;  // terminator 1
    r.lineInt2 = 16;  // terminator 2
    Kit_SmartPtr<Kit_Leader> one, two;
    // The text reference point above the line; direction from point4 to
    // point3, as the builders pass it.
    ASSERT_EQ(
        g5r_dim_dimension_line_layout(r, Kit_pnt(12, 14, 0), Kit_pnt(-1, 0, 0), 4.0, 100, one, two)
            .code(),
        0);
    ASSERT_TRUE(one && two);
    // o = (12, 10), the foot of the reference point on the line.
    EXPECT_TRUE(NearAll(LeaderPoints(one), {Kit_pnt(0, 10, 0), Kit_pnt(10, 10, 0),
                                            Kit_pnt(10, 10, 0), Kit_pnt(14, 10, 0)}));
    EXPECT_TRUE(NearAll(LeaderPoints(two), {Kit_pnt(20, 10, 0), Kit_pnt(10, 10, 0),
                                            Kit_pnt(10, 10, 0), Kit_pnt(14, 10, 0)}));
    EXPECT_EQ(TerminatorOf(one), 1);
    EXPECT_EQ(TerminatorOf(two), 2);
}

// In mode 0 a funnel moves the chosen end outwards by its height, from 0 to -1 or from 20 to 21.
// In mode 1 the end moves inwards instead, to 1 or 19. Side 5 picks neither end.
TEST_F(LineLayouts, DimensionLineEndsMoveWithTheFunnel)
{
    struct Case {
        std::uint32_t mode;
        int side;
        double a, b;  // x of the anchors
    };
    // delta = 1 along the direction (-1, 0).
    const Case cases[] = {{0, 0, -1, 20}, {0, 1, 0, 21}, {0, 2, -1, 21}, {0, 5, 0, 20},
                          {1, 0, 1, 20},  {1, 1, 0, 19}, {1, 2, 1, 19}};
    for (const Case& c : cases) {
        // Funnel also raises the extension line flag, so the flag has to be lowered after this
        // call, not before it.
        Funnel(c.side, 0.0, c.mode);
        // The flag does not matter here.
        current.extLineFlag = 0;
        Kit_SmartPtr<Kit_Leader> one, two;
        ASSERT_EQ(g5r_dim_dimension_line_layout(Vertical(), Kit_pnt(12, 14, 0), Kit_pnt(-1, 0, 0),
                                                4.0, 103, one, two)
                      .code(),
                  0);
        EXPECT_TRUE(Near(one->GetAnchorPoint(), Kit_pnt(c.a, 10, 0))) << c.mode << " " << c.side;
        EXPECT_TRUE(Near(two->GetAnchorPoint(), Kit_pnt(c.b, 10, 0))) << c.mode << " " << c.side;
    }
}

// With both ends on one point the line has no direction of its own, so it is taken across the
// first extension line. Width 2 around o gives x = 4 and 6, and the two leaders pass these in
// opposite order.
TEST_F(LineLayouts, Code103OnOnePointRunsAcross)
{
    g5r_AnnotTextRecord r = Vertical();
    r.point4 = r.point3;
    Kit_SmartPtr<Kit_Leader> one, two;
    ASSERT_EQ(
        g5r_dim_dimension_line_layout(r, Kit_pnt(5, 14, 0), Kit_pnt(1, 0, 0), 2.0, 103, one, two)
            .code(),
        0);
    // m = (0, 1), F' = m x Z = (1, 0); o = (5, 10).
    EXPECT_TRUE(
        NearAll(LeaderPoints(one), {Kit_pnt(0, 10, 0), Kit_pnt(6, 10, 0), Kit_pnt(4, 10, 0)}));
    EXPECT_TRUE(
        NearAll(LeaderPoints(two), {Kit_pnt(0, 10, 0), Kit_pnt(4, 10, 0), Kit_pnt(6, 10, 0)}));
}

// The extension lines run along the X and Y axes and meet at the origin, which becomes the centre;
// the radius is the distance from there to the line ends, 5. The text point lies on that circle at
// 45 degrees, where both arcs end.
TEST_F(LineLayouts, AngularArcsMeetAtTheTextPoint)
{
    g5r_AnnotTextRecord r;
    r.point0 = Kit_pnt(1, 0, 0);
    r.point3 = Kit_pnt(5, 0, 0);
    r.point1 = Kit_pnt(0, 1, 0);
    r.point4 = Kit_pnt(0, 5, 0);
    r.textPoint = Kit_pnt(5 / std::sqrt(2.0), 5 / std::sqrt(2.0), 0);
    r.lineInt0 = 14;
    r.lineInt2 = 15;
    Kit_SmartPtr<Kit_Leader> one, two;
    ASSERT_EQ(
        g5r_dim_dimension_line_layout(r, Kit_pnt(), Kit_pnt(1, 0, 0), 1.0, 104, one, two).code(),
        0);
    const auto a = ArcOf(one);
    const auto b = ArcOf(two);
    // Both must be arcs before they are dereferenced below.
    ASSERT_TRUE(a && b);
    // The first slot belongs to the second end.
    EXPECT_TRUE(Near(a->anchor, r.point4));
    EXPECT_TRUE(Near(b->anchor, r.point3));
    for (const Arc& arc : {*a, *b}) {
        EXPECT_TRUE(Near(arc.centre, Kit_pnt(0, 0, 0)));
        EXPECT_DOUBLE_EQ(arc.radius, 5.0);
        EXPECT_TRUE(Near(arc.end, r.textPoint));
    }
    // One arc goes from 90 degrees down to 45 and the other from 0 up to 45, so their senses
    // differ.
    EXPECT_EQ(a->sense, 0);
    EXPECT_EQ(b->sense, 1);
    EXPECT_EQ(TerminatorOf(one), 4);  // from lineInt2
    EXPECT_EQ(TerminatorOf(two), 1);
}

// For code 200 a leader is left out when the text point falls on its end, and 0.000001 away still
// counts as on it. In the rows for code 109 both leaders are made.
TEST_F(LineLayouts, LeadersToTheTextPoint)
{
    struct Case {
        int code;
        Kit_pnt textPoint;
        bool first, second;
    };
    const Case cases[] = {
        {200, Kit_pnt(0, 10, 0), false, true},  // on point3
        {200, Kit_pnt(20, 10.000001, 0), true, false},
        {109, Kit_pnt(10, 10, 0), true, true},
        {109, Kit_pnt(20, 10.00002, 0), true, true},
    };
    for (const Case& c : cases) {
        g5r_AnnotTextRecord r = Vertical();
        r.textPoint = c.textPoint;
        Kit_SmartPtr<Kit_Leader> one, two;
        ASSERT_EQ(
            g5r_dim_dimension_line_layout(r, Kit_pnt(), Kit_pnt(1, 0, 0), 1.0, c.code, one, two)
                .code(),
            0);
        EXPECT_EQ(bool(one), c.first) << c.code;
        EXPECT_EQ(bool(two), c.second) << c.code;
        if (two) {
            EXPECT_TRUE(NearAll(LeaderPoints(two), {r.point4, c.textPoint}));
        }
    }
}

TEST_F(LineLayouts, UnknownCodeEmptiesBothSlots)
{
    // The slots are filled beforehand to show that an unknown code clears them. The status is
    // still 0, so only the empty slots tell the caller that nothing was laid out.
    Kit_SmartPtr<Kit_Leader> one = Kit_Leader::CreateSimple();
    Kit_SmartPtr<Kit_Leader> two = Kit_Leader::CreateSimple();
    ASSERT_EQ(
        g5r_dim_dimension_line_layout(Vertical(), Kit_pnt(), Kit_pnt(1, 0, 0), 1.0, 105, one, two)
            .code(),
        0);
    EXPECT_FALSE(one);
    EXPECT_FALSE(two);
}

}  // namespace
