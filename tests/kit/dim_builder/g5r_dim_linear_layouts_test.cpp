// Where the value text of a linear V4 dimension goes (on the line, off it,
// on straight and two-segment leaders, the half-dimension forms) and the
// cumulated layout, against hand-worked geometry on a horizontal dimension
// from (0, 0) to (40, 0) measuring (0, -10) and (40, -10); and the points
// found by arc length on the polyline of a curved line.
#include "kit/dim_builder/g5r_dim_linear_layouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "dim_layout_test_support.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/curves/kit_polyline.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"

namespace {

using namespace dim_layout_test;
// For angles in radians, as the element view holds them.
constexpr double kPi = std::numbers::pi;

// The horizontal dimension every test starts from: text in the middle of
// the line, arrows inside, text centred and reading along the model X
// axis.
g5r_V4Element Horizontal()
{
    // The view writes through to the element, which is then returned by value; a test makes a view
    // of its own on the copy it receives. The measured points lie below the line, so the extension
    // direction is +y.
    g5r_V4Element element;
    g5r_DimV4View e(element);
    e.validFlag = true;
    e.dimKind = 1;
    e.attachPoint1 = Kit_pnt(0, -10, 0);
    e.attachPoint2 = Kit_pnt(40, -10, 0);
    e.lineEnd1 = Kit_pnt(0, 0, 0);
    e.lineEnd2 = Kit_pnt(40, 0, 0);
    e.extLine1Shown = true;
    e.extLine2Shown = true;
    e.textPoint = Kit_pnt(20, 0, 0);
    e.textSide = 1;
    e.textAlignment = 2;
    e.orientRef = 1;
    e.arrowPlacement = 1;
    // Three sets of terminator values: one for each end of the line and one, index 2, for the
    // leader to the text.
    for (int i = 0; i < 3; ++i) {
        e.terminatorCode[i] = 1;
        e.terminatorSize[i] = 2.0;
        e.terminatorAngle[i] = kPi / 6;
    }
    return element;
}

// Finds an info key of the laid-out dimension. An empty slot, missing info and a missing key all
// give nullopt, so a test can check that a key was removed without first checking the slot.
std::optional<Kit_Val> Key(const Kit_SmartPtr<Kit_Dimension>& slot, const char* name)
{
    if (!slot || !slot->info()) return std::nullopt;
    Kit_Val value;
    if (slot->info()->GetValue(name, value) != 0) return std::nullopt;
    return value;
}

// A missing key reads as -99, which differs from the leader indices and flags that the tests
// expect.
int IntKey(const Kit_SmartPtr<Kit_Dimension>& slot, const char* name)
{
    Kit_StatusValue status;
    const std::optional<Kit_Val> value = Key(slot, name);
    return value ? value->GetInt(status) : -99;
}

// Like IntKey, a missing key gives a point that no expected position matches.
Kit_pnt PointKey(const Kit_SmartPtr<Kit_Dimension>& slot, const char* name)
{
    Kit_StatusValue status;
    const std::optional<Kit_Val> value = Key(slot, name);
    return value ? value->GetPnt(status) : Kit_pnt(-99, -99, -99);
}

// Where the options step was told the text goes.
Kit_pnt TextRef(const Kit_SmartPtr<Kit_Dimension>& slot)
{
    return PointKey(slot, "SemanticTextRefPoint");
}

int TerminatorType(const Kit_Dimension& dimension, int i)
{
    // The type starts at -1, so a leader without data is not taken for one with terminator 0. The
    // other outputs are not wanted and are passed as null.
    int type = -1;
    g5r_dim_get_leader_data(dimension, i, nullptr, nullptr, nullptr, &type, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
    return type;
}

// One entry for each extension line. The layouts fill the table, so each run gets a new one.
g5r_DimPolylines TwoPolylines()
{
    g5r_DimPolylines polylines;
    polylines.resize(2);
    return polylines;
}

Kit_SmartPtr<Kit_Curve> Curve(std::initializer_list<Kit_pnt> points)
{
    return Kit_Polyline::create(Pts(points));
}

// Each test starts from Horizontal, changes a few fields and runs one layout. The results are read
// from the leaders and info keys of the dimension made, and from the element where the layout
// rewrites it.
class DimLinearLayouts : public DrawingStateTest {};

// On the line, side 2 turns the direction round. With the text off the line or on a leader it is
// side 1 that does so, and with both at once neither side does.
TEST_F(DimLinearLayouts, EndToEndDirectionBySideAndMode)
{
    const struct {
        bool onLeader, offLine;
        int side;
        bool reversed;
    } cases[] = {
        {false, false, 1, false}, {false, false, 2, true}, {false, true, 1, true},
        {false, true, 2, false},  {true, false, 1, true},  {true, false, 2, false},
        {true, true, 1, false},   {true, true, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.onLeader << c.offLine << c.side);
        g5r_V4Element element = Horizontal();
        g5r_DimV4View e(element);
        e.onLeader = c.onLeader;
        e.textOffLine = c.offLine;
        e.textSide = c.side;
        // Starts as the opposite of the expected answer, so an output that is not written fails
        // the check.
        bool reversed = !c.reversed;
        const Kit_vec d = g5r_dim_end_to_end_direction(element, &reversed);
        EXPECT_EQ(reversed, c.reversed);
        EXPECT_TRUE(Near(d, Kit_vec(c.reversed ? -1 : 1, 0, 0)));
    }
}

// The sign comes from where the measured point lies and not from the direction passed in: (1, 0)
// and (-1, 0) both give (0, 1). A slanted extension line still gives a direction square to the
// line, (0, -1), not one along the slant.
TEST_F(DimLinearLayouts, ExtensionDirectionPointsFromTheMeasuredPointToTheLine)
{
    g5r_V4Element element = Horizontal();
    g5r_DimV4View e(element);
    EXPECT_TRUE(Near(g5r_dim_extension_direction(element, Kit_vec(1, 0, 0)), Kit_vec(0, 1, 0)));
    EXPECT_TRUE(Near(g5r_dim_extension_direction(element, Kit_vec(-1, 0, 0)), Kit_vec(0, 1, 0)));
    e.attachPoint1 = Kit_pnt(3, 7, 0);  // slanted, above the line
    EXPECT_TRUE(Near(g5r_dim_extension_direction(element, Kit_vec(1, 0, 0)), Kit_vec(0, -1, 0)));
    Kit_vec d(1, 0, 0);
    // Setting 1 turns the direction round and setting 2 leaves it as it is. The second call goes
    // on with the direction already turned, so it still reads (-1, 0).
    e.asmeDirection = 1;
    g5r_dim_asme_flip_direction(element, d);
    EXPECT_TRUE(Near(d, Kit_vec(-1, 0, 0)));
    e.asmeDirection = 2;
    g5r_dim_asme_flip_direction(element, d);
    EXPECT_TRUE(Near(d, Kit_vec(-1, 0, 0)));
}

// The place sought is a times the length plus b. For a = 0.5 and b = 5 on the corner of length 20
// that is 15, which is 5 up the second leg. A segment includes its end but not its start, so 10
// belongs to the first leg and 0 to none.
TEST_F(DimLinearLayouts, ParameterizeCurveByArcLength)
{
    // Two legs of 10: the middle is the corner.
    const Kit_SmartPtr<Kit_Polyline> corner =
        Kit_Polyline::create(Pts({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
    const Kit_SmartPtr<Kit_Polyline> straight = Kit_Polyline::create(Pts({{2, 2, 0}, {6, 2, 0}}));
    const struct {
        const Kit_SmartPtr<Kit_Polyline>* polyline;
        double a, b;
        Kit_pnt point;
        int segment;
        Kit_vec tangent;
        double length;
    } cases[] = {
        {&corner, 0.5, 0.0, {10, 0, 0}, 0, {1, 0, 0}, 20},
        {&corner, 0.5, 5.0, {10, 5, 0}, 1, {0, 1, 0}, 20},
        {&corner, 0.5, -5.0, {5, 0, 0}, 0, {1, 0, 0}, 20},
        {&corner, 1.0, 0.0, {10, 10, 0}, 1, {0, 1, 0}, 20},
        {&straight, 0.5, 0.0, {4, 2, 0}, 0, {1, 0, 0}, 4},
        // On no segment: the zero point, segment and tangent untouched.
        {&corner, 0.0, 0.0, {0, 0, 0}, -7, {7, 7, 7}, 20},
        {&corner, 0.5, -10.0, {0, 0, 0}, -7, {7, 7, 7}, 20},
        {&corner, 0.5, 10.001, {0, 0, 0}, -7, {7, 7, 7}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "a " << c.a << " b " << c.b);
        double length = -1.0;
        // Values that no case produces, to show whether the call wrote the segment and the
        // tangent. The length is written even when no segment matches.
        int segment = -7;
        Kit_vec tangent(7, 7, 7);
        const Kit_pnt p =
            g5r_dim_parameterize_curve(*c.polyline, c.a, c.b, &length, &segment, &tangent);
        EXPECT_TRUE(Near(p, c.point));
        EXPECT_EQ(segment, c.segment);
        EXPECT_TRUE(Near(tangent, c.tangent));
        EXPECT_DOUBLE_EQ(length, c.length);
        // Every output may be absent.
        EXPECT_TRUE(Near(g5r_dim_parameterize_curve(*c.polyline, c.a, c.b), c.point));
    }
}

// Covers one point, two equal points and no polyline. Each has length 0, which is reported, and a
// division by it must not reach the point.
TEST_F(DimLinearLayouts, ParameterizeCurveOfNoLengthGivesTheZeroPoint)
{
    for (const Kit_SmartPtr<Kit_Polyline>& polyline :
         {Kit_Polyline::create(Pts({{3, 3, 0}})), Kit_Polyline::create(Pts({{3, 3, 0}, {3, 3, 0}})),
          Kit_SmartPtr<Kit_Polyline>()}) {
        double length = -1.0;
        int segment = -7;
        const Kit_pnt p = g5r_dim_parameterize_curve(polyline, 0.5, 0.0, &length, &segment);
        EXPECT_TRUE(Near(p, Kit_pnt(0, 0, 0)));
        EXPECT_FALSE(std::isnan(p.x));
        EXPECT_EQ(segment, -7);
        EXPECT_EQ(length, 0.0);
    }
}

// The leader length is a drawing length: 10 at view scale 2 is 5 in the model, so the text moves
// from x = 20 to 25. Both halves of the line then end at the moved text.
TEST_F(DimLinearLayouts, OnLineTextMovesAlongTheLineUnscaled)
{
    g5r_drw_set_view_scale(2.0);
    g5r_V4Element element = Horizontal();
    g5r_DimV4View(element).leaderLength = 10.0;
    Kit_SmartPtr<Kit_Dimension> slot;
    g5r_DimPolylines polylines = TwoPolylines();
    EXPECT_EQ(g5r_dim_layout_on_line(element, slot, polylines, 0.01), 0);
    ASSERT_TRUE(slot);
    EXPECT_TRUE(Near(TextRef(slot), Kit_pnt(25, 0, 0)));
    EXPECT_EQ(slot->GetNumLeaders(), 2);
    EXPECT_TRUE(SamePoints(LeaderLine(*slot, 0), {{0, 0, 0}, {25, 0, 0}}));
    EXPECT_TRUE(SamePoints(LeaderLine(*slot, 1), {{40, 0, 0}, {25, 0, 0}}));
}

// The key holds the index of the leader that is carried on to the text. Text beyond the second end
// gives 1; text beyond the first end gives 0, and so does text between the ends.
TEST_F(DimLinearLayouts, OnLineLeaderOnTheTextSide)
{
    const struct {
        double x;
        int extend;
    } cases[] = {{20, 0}, {45, 1}, {-5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        g5r_V4Element element = Horizontal();
        g5r_DimV4View(element).textPoint = Kit_pnt(c.x, 0, 0);
        Kit_SmartPtr<Kit_Dimension> slot;
        g5r_DimPolylines polylines = TwoPolylines();
        g5r_dim_layout_on_line(element, slot, polylines, 0.01);
        EXPECT_EQ(IntKey(slot, "__kitf_extendleader"), c.extend);
        EXPECT_TRUE(Near(TextRef(slot), Kit_pnt(c.x, 0, 0)));
    }
}

TEST_F(DimLinearLayouts, OnLineAlongACurvedLine)
{
    // Two legs of sqrt(500): the middle is the apex (20, 10); half a leg on
    // lies (30, 5) on the falling leg.
    g5r_V4Element element = Horizontal();
    g5r_DimV4View e(element);
    // The curve takes the place of the straight line: the text point set by Horizontal, (20, 0),
    // is replaced by the curve's middle before the shift is added.
    e.leaderCurve = Curve({{0, 0, 0}, {20, 10, 0}, {40, 0, 0}});
    e.textPositionKind = 2;  // the options step writes "__kitf_active_prolonge"
    e.orientRef = 2;         // the text reads along the line's direction
    e.orientMode = 0;
    // Each leg is about 22.36 long, so this is half a leg, 11.18. Counted from the apex it ends
    // halfway down the falling leg.
    e.leaderLength = std::sqrt(125.0);
    Kit_SmartPtr<Kit_Dimension> slot;
    g5r_DimPolylines polylines = TwoPolylines();
    g5r_dim_layout_on_line(element, slot, polylines, 0.01);
    EXPECT_TRUE(Near(e.textPoint, Kit_pnt(20, 10, 0)));
    EXPECT_TRUE(Near(TextRef(slot), Kit_pnt(30, 5, 0)));
    Kit_StatusValue status;
    const std::optional<Kit_Val> x = Key(slot, "__kitf_x");
    ASSERT_TRUE(x);
    // The falling leg runs (20, -10), which as a unit vector is (2, -1) / sqrt(5). The text takes
    // the direction at its shifted place, not at the apex.
    EXPECT_TRUE(Near(x->GetVec(status), Kit_vec(2 / std::sqrt(5.0), -1 / std::sqrt(5.0), 0)));
    // The options step does write this key for position kind 2, so its absence shows that the
    // layout takes it out again.
    EXPECT_FALSE(Key(slot, "__kitf_active_prolonge"));

    // Beyond the end of the curve the text stops at that end.
    g5r_V4Element far = Horizontal();
    g5r_DimV4View f(far);
    f.leaderCurve = Curve({{0, 0, 0}, {20, 10, 0}, {40, 0, 0}});
    // The middle at 22.36 plus 100 is far past the total length of 44.72.
    f.leaderLength = 100.0;
    slot = Kit_SmartPtr<Kit_Dimension>();
    polylines = TwoPolylines();
    g5r_dim_layout_on_line(far, slot, polylines, 0.01);
    EXPECT_TRUE(Near(TextRef(slot), Kit_pnt(40, 0, 0)));
}

// Without a curve, or with one of no length, the call returns -1 and leaves the text point alone,
// so the caller can go on with the point it had.
TEST_F(DimLinearLayouts, CurveMidpointNeedsACurveOfSomeLength)
{
    g5r_V4Element element = Horizontal();
    g5r_DimV4View e(element);
    EXPECT_EQ(g5r_dim_curve_midpoint(element, 0.01), -1);
    EXPECT_TRUE(Near(e.textPoint, Kit_pnt(20, 0, 0)));
    e.leaderCurve = Curve({{5, 5, 0}, {5, 5, 0}});
    EXPECT_EQ(g5r_dim_curve_midpoint(element, 0.01), -1);
    EXPECT_TRUE(Near(e.textPoint, Kit_pnt(20, 0, 0)));
    e.leaderCurve = Curve({{0, 0, 0}, {0, 8, 0}});
    EXPECT_EQ(g5r_dim_curve_midpoint(element, 0.01), 0);
    EXPECT_TRUE(Near(e.textPoint, Kit_pnt(0, 4, 0)));
    int segment = -1;
    // The curve runs up; the flag asks for the reversed direction, so the tangent points down.
    EXPECT_TRUE(Near(g5r_dim_curve_mid_tangent(element, true, segment), Kit_vec(0, -1, 0)));
    EXPECT_EQ(segment, 0);
}

TEST_F(DimLinearLayouts, OutsideTextCarriesTheLeaderOnTheTextSide)
{
    // Off the line beyond the second end: shifted 5, then 8 along the model
    // X axis; the second leader runs on to the text.
    g5r_V4Element element = Horizontal();
    g5r_DimV4View e(element);
    e.textOffLine = true;
    e.textSide = 2;
    e.textPoint = e.lineEnd2;
    // The shift and the leader length add up along the line: 40 + 5 + 8 = 53.
    e.textShift = 5.0;
    e.offLineOrientRef = 1;
    e.offLineOrientMode = 0;
    e.leaderLength = 8.0;
    Kit_SmartPtr<Kit_Dimension> slot;
    g5r_DimPolylines polylines = TwoPolylines();
    EXPECT_EQ(g5r_dim_layout_outside(element, slot, polylines), 0);
    ASSERT_TRUE(slot);
    EXPECT_TRUE(Near(TextRef(slot), Kit_pnt(53, 0, 0)));
    EXPECT_EQ(IntKey(slot, "__kitf_extendleader"), 1);
    const Kit_tab<Kit_pnt> line = LeaderLine(*slot, 1);
    // The size is checked before size - 1 is used as an index, as an unsigned 0 would wrap round.
    ASSERT_GT(line.size(), 0U);
    EXPECT_TRUE(Near(line[line.size() - 1], Kit_pnt(53, 0, 0)));

    // Between the ends: no leader is carried on and no key written.
    g5r_V4Element between = Horizontal();
    g5r_DimV4View b(between);
    b.textOffLine = true;
    b.textSide = 2;
    b.offLineOrientRef = 1;
    // The text point stays at 20, in the middle, so the text goes to 28 while both leaders still
    // stop at 20. Nothing is drawn out to the text in this case.
    b.leaderLength = 8.0;
    slot = Kit_SmartPtr<Kit_Dimension>();
    polylines = TwoPolylines();
    g5r_dim_layout_outside(between, slot, polylines);
    EXPECT_FALSE(Key(slot, "__kitf_extendleader"));
    EXPECT_TRUE(Near(TextRef(slot), Kit_pnt(28, 0, 0)));
    EXPECT_TRUE(SamePoints(LeaderLine(*slot, 0), {{0, 0, 0}, {20, 0, 0}}));
    EXPECT_TRUE(SamePoints(LeaderLine(*slot, 1), {{40, 0, 0}, {20, 0, 0}}));
}

// The leader angle turns from the line direction towards the extension direction. A length of 10
// at 45 degrees gives 5 * sqrt(2) along each. The ASME turn reverses only the line direction, so
// it shows at angle 0 and makes no difference at 90 degrees.
TEST_F(DimLinearLayouts, StraightTextLeaderByAngle)
{
    const struct {
        double angle;
        bool asme;
        int asmeDirection;
        Kit_pnt end;
    } cases[] = {
        {0.0, false, 0, {30, 0, 0}},       // along the line direction
        {kPi / 2, false, 0, {20, 10, 0}},  // along the extension direction
        {kPi / 4, false, 0, {20 + 5 * std::sqrt(2.0), 5 * std::sqrt(2.0), 0}},
        {0.0, true, 1, {10, 0, 0}},       // an ASME leader turned back
        {kPi / 2, true, 1, {20, 10, 0}},  // the extension direction stays
        {0.0, true, 2, {30, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.asme << c.asmeDirection);
        g5r_V4Element element = Horizontal();
        g5r_DimV4View e(element);
        e.onLeader = true;
        // On a leader, side 2 keeps the direction from the first end to the second, so angle 0
        // points to +x. Side 1 would turn the expected points round.
        e.textSide = 2;
        e.leaderAngle = c.angle;
        e.leaderLength = 10.0;
        e.asme = c.asme;
        e.asmeDirection = c.asmeDirection;
        e.terminatorCode[2] = 0;  // a leader without terminator
        Kit_SmartPtr<Kit_Dimension> slot;
        g5r_DimPolylines polylines = TwoPolylines();
        EXPECT_EQ(g5r_dim_layout_leader(element, slot, polylines), 0);
        ASSERT_TRUE(slot);
        // The text leader comes third, after the two halves of the line, which is why the key
        // below holds 2.
        ASSERT_EQ(slot->GetNumLeaders(), 3);
        EXPECT_TRUE(SamePoints(LeaderLine(*slot, 2), {{20, 0, 0}, c.end}));
        EXPECT_EQ(TerminatorType(*slot, 2), 0);
        EXPECT_TRUE(Near(TextRef(slot), c.end));
        EXPECT_EQ(IntKey(slot, "__kitf_extendleader"), 2);
    }
}

TEST_F(DimLinearLayouts, TwoSegmentTextLeader)
{
    // Up 6 across the line, then 10 along the model X axis.
    g5r_V4Element element = Horizontal();
    g5r_DimV4View e(element);
    e.onLeader = true;
    e.twoSegmentLeader = true;
    e.textSide = 2;
    // The angle applies to the first segment only; the second takes its direction from the
    // orientation fields below.
    e.leaderAngle = kPi / 2;
    e.leaderFirstLength = 6.0;
    e.leaderOrientRef = 1;
    e.leaderOrientMode = 0;
    e.leaderLength = 10.0;
    Kit_SmartPtr<Kit_Dimension> slot;
    g5r_DimPolylines polylines = TwoPolylines();
    EXPECT_EQ(g5r_dim_layout_leader2(element, slot, polylines), 0);
    ASSERT_TRUE(slot);
    ASSERT_EQ(slot->GetNumLeaders(), 3);
    EXPECT_TRUE(SamePoints(LeaderLine(*slot, 2), {{20, 0, 0}, {20, 6, 0}, {30, 6, 0}}));
    // The element's third terminator code is left at the value the ends have, so the text leader
    // must look the same. StraightTextLeaderByAngle sets it to 0 instead.
    EXPECT_EQ(TerminatorType(*slot, 2), TerminatorType(*slot, 0));
    EXPECT_TRUE(Near(TextRef(slot), Kit_pnt(30, 6, 0)));
    EXPECT_EQ(IntKey(slot, "__kitf_extendleader"), 2);
}

// The sense chooses which way the text moves from the middle: 1 towards the second end, 2 towards
// the first. At view scale 2 the length 10 counts as 5, giving x = 25 and 15.
TEST_F(DimLinearLayouts, HalfDimensionOnTheLine)
{
    const struct {
        int sense;
        Kit_pnt text;
    } cases[] = {{1, {25, 0, 0}}, {2, {15, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sense);
        g5r_drw_set_view_scale(2.0);
        g5r_V4Element element = Horizontal();
        g5r_DimV4View e(element);
        e.asme = true;
        e.halfSense = c.sense;
        e.leaderLength = 10.0;
        // Set although Horizontal does so already, because the check below depends on it: the
        // second half has to come out bare in spite of this code.
        e.terminatorCode[1] = 1;
        Kit_SmartPtr<Kit_Dimension> slot;
        g5r_DimPolylines polylines = TwoPolylines();
        EXPECT_EQ(g5r_dim_layout_on_line_asme(element, slot, polylines), 0);
        ASSERT_TRUE(slot);
        ASSERT_EQ(slot->GetNumLeaders(), 2);
        EXPECT_TRUE(Near(TextRef(slot), c.text));
        // The second half of the line, bare whatever the element's code.
        EXPECT_TRUE(SamePoints(LeaderLine(*slot, 1), {{40, 0, 0}, c.text}));
        EXPECT_EQ(TerminatorType(*slot, 1), 0);
        EXPECT_NE(TerminatorType(*slot, 0), 0);
        EXPECT_EQ(IntKey(slot, "__kitf_extendleader"), 0);
    }
}

// Unlike the form on the line, only one leader is made. It carries both steps: from x = 0 out to
// -4 for the shift and on to -10 for the leader length.
TEST_F(DimLinearLayouts, HalfDimensionOffTheLine)
{
    // From the first end outwards: shifted 4, then 6 on along the model X
    // axis turned to the line direction.
    g5r_V4Element element = Horizontal();
    g5r_DimV4View e(element);
    e.asme = true;
    e.halfSense = 2;
    e.textOffLine = true;
    e.textPoint = e.lineEnd1;
    e.textShift = 4.0;
    e.offLineOrientRef = 1;
    e.leaderLength = 6.0;
    Kit_SmartPtr<Kit_Dimension> slot;
    g5r_DimPolylines polylines = TwoPolylines();
    EXPECT_EQ(g5r_dim_layout_outside_asme(element, slot, polylines), 0);
    ASSERT_TRUE(slot);
    ASSERT_EQ(slot->GetNumLeaders(), 1);
    const Kit_tab<Kit_pnt> line = LeaderLine(*slot, 0);
    // At least two points are needed, since the last two are read below.
    ASSERT_GT(line.size(), 1U);
    EXPECT_TRUE(Near(line[line.size() - 1], Kit_pnt(-10, 0, 0)));
    EXPECT_TRUE(Near(line[line.size() - 2], Kit_pnt(-4, 0, 0)));
    EXPECT_TRUE(Near(TextRef(slot), Kit_pnt(-10, 0, 0)));
    EXPECT_EQ(IntKey(slot, "__kitf_extendleader"), 0);
}

// The layouts on a half dimension need one polyline and must make room for it themselves. They may
// be called with an empty table, unlike the other tests here, which pass two entries.
TEST_F(DimLinearLayouts, HalfLayoutsGrowAShortPolylineTable)
{
    g5r_V4Element element = Horizontal();
    Kit_SmartPtr<Kit_Dimension> slot;
    g5r_DimPolylines none;
    EXPECT_EQ(g5r_dim_layout_on_line_asme(element, slot, none), 0);
    EXPECT_TRUE(slot);
    EXPECT_EQ(none.size(), 1U);
}

// The cumulated layout.
class DimCumulateLayout : public DrawingStateTest {
protected:
    // The cumulated settings differ from the plain ones on purpose: terminator 3 against 1 and
    // size 1.5 against 2. A test can then tell which of them the layout used.
    static g5r_V4Element Cumulated(int mode, int side)
    {
        g5r_V4Element element = Horizontal();
        g5r_DimV4View e(element);
        e.cumulated = true;
        e.cumulateMode = mode;
        e.cumulateTerminatorCode = 3;
        e.cumulateOrientMode = 1;
        e.textSide = side;
        e.textPositionKind = 0;
        // A second view on the same element, for the fields that only the cumulated layout needs.
        // Extension and text distance add up to 5 in mode 2; end shift and gap place the text and
        // the leader bend in mode 1.
        g5r_DimCumulateView c(element);
        c.terminatorSize = 1.5;
        c.extension = 3.0;
        c.textDistance = 2.0;
        c.endShift = 2.0;
        c.textGap = 4.0;
        return element;
    }
};

// In mode 2 the text stands 3 + 2 = 5 beyond the line, over the measured end. Side 1 measures at
// the second end; sides 2 and 0 both measure at the first.
TEST_F(DimCumulateLayout, TextBeyondTheExtensionLineOfTheMeasuredSide)
{
    const struct {
        int side;
        Kit_pnt text;
    } cases[] = {{1, {40, 5, 0}}, {2, {0, 5, 0}}, {0, {0, 5, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        g5r_V4Element element = Cumulated(2, c.side);
        Kit_SmartPtr<Kit_Dimension> slot;
        EXPECT_EQ(g5r_dim_layout_cumulate(0, element, slot), 0);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->GetKind(), 7);
        // The layout rewrites the element itself: the cumulated terminator replaces the plain one,
        // and position kind and orientation reference become 2. The view is made after the call to
        // read these back.
        g5r_DimV4View e(element);
        EXPECT_EQ(e.terminatorCode[0], 3);
        EXPECT_EQ(e.terminatorSize[0], 1.5);
        EXPECT_EQ(e.textPositionKind, 2);
        EXPECT_EQ(e.orientRef, 2);
        EXPECT_EQ(e.orientMode, 1);
        EXPECT_TRUE(Near(TextRef(slot), c.text));
        // The origin end's leader first, both to the text point.
        ASSERT_EQ(slot->GetNumLeaders(), 2);
        // The origin is the end that is not measured, so the two swap with the side.
        const Kit_pnt origin = c.side == 1 ? Kit_pnt(0, 0, 0) : Kit_pnt(40, 0, 0);
        const Kit_pnt measured = c.side == 1 ? Kit_pnt(40, 0, 0) : Kit_pnt(0, 0, 0);
        EXPECT_TRUE(SamePoints(LeaderLine(*slot, 0), {origin, {20, 0, 0}}));
        EXPECT_TRUE(SamePoints(LeaderLine(*slot, 1), {measured, {20, 0, 0}}));
        EXPECT_EQ(TerminatorType(*slot, 0), 3);
        // The replace keys stay, the too-small keys go.
        EXPECT_TRUE(Key(slot, "__kitf_active_cumulate_replace_xdir"));
        EXPECT_TRUE(Key(slot, "__kitf_active_cumulate_replace_ydir"));
        EXPECT_FALSE(Key(slot, "__kitf_active_prolonge"));
        EXPECT_FALSE(Key(slot, "__kitf_active_autotextiftoosmall"));
        EXPECT_FALSE(Key(slot, "__kitf_active_iftoosmall_sensout"));
        EXPECT_FALSE(Key(slot, "__kitf_cumulateclip"));
    }
}

// The origin goes 3 for the extension and 2 for the text distance past the line end, to y = 5. A
// polyline that was drawn grows by a point at y = 3, and an empty one must not gain any, or a
// hidden extension line would appear.
TEST_F(DimCumulateLayout, OriginCarriesADrawnExtensionLineOn)
{
    g5r_V4Element element = Cumulated(2, 1);
    Kit_vec n;
    Kit_tab<Kit_pnt> drawn = Pts({{40, -10, 0}, {40, 0, 0}});
    EXPECT_TRUE(Near(g5r_dim_cumulate_origin(element, drawn, 1, n), Kit_pnt(40, 5, 0)));
    EXPECT_TRUE(Near(n, Kit_vec(0, 1, 0)));
    EXPECT_TRUE(SamePoints(drawn, {{40, -10, 0}, {40, 0, 0}, {40, 3, 0}}));
    // A suppressed extension line stays suppressed.
    Kit_tab<Kit_pnt> suppressed;
    g5r_dim_cumulate_origin(element, suppressed, 0, n);
    EXPECT_EQ(suppressed.size(), 0U);
    // Measured points above the line turn the offset down.
    g5r_DimV4View(element).attachPoint1 = Kit_pnt(0, 10, 0);
    // The index 0 picks the first end, whose measured point now lies above the line, so the origin
    // goes 5 down instead of up.
    EXPECT_TRUE(Near(g5r_dim_cumulate_origin(element, suppressed, 0, n), Kit_pnt(0, -5, 0)));
    EXPECT_TRUE(Near(n, Kit_vec(0, -1, 0)));
}

// In mode 1 the text sits in the line near the measured end. The origin keeps only a tiny leader,
// long enough to give its terminator a direction.
TEST_F(DimCumulateLayout, InLineTextWithAStubAtTheOrigin)
{
    g5r_V4Element element = Cumulated(1, 1);
    Kit_SmartPtr<Kit_Dimension> slot;
    EXPECT_EQ(g5r_dim_layout_cumulate(0, element, slot), 0);
    ASSERT_TRUE(slot);
    ASSERT_EQ(slot->GetNumLeaders(), 2);
    // The origin terminator on a leader 0.00001 long.
    const Kit_tab<Kit_pnt> stub = LeaderLine(*slot, 0);
    // The tolerance lies far below the stub length of 0.00001, so a stub of no length would not
    // pass.
    EXPECT_TRUE(SamePoints(stub, {{0, 0, 0}, {0.00001, 0, 0}}, 1e-12));
    // The measured end, back by the gap, then to the text 2 inside the end.
    EXPECT_TRUE(SamePoints(LeaderLine(*slot, 1), {{40, 0, 0}, {36, 0, 0}, {38, 0, 0}}));
    EXPECT_TRUE(Near(TextRef(slot), Kit_pnt(38, 0, 0)));
    EXPECT_EQ(IntKey(slot, "__kitf_cumulateclip"), 1);
}

// With the text on a leader in mode 1, the text point is moved back from the measured end by the
// whole gap, 40 - 6 = 34. The leader starts at x = 37, halfway between that point and the end, and
// rises by its length of 5.
TEST_F(DimCumulateLayout, OneSegmentLeaderCarriesTheOffsetDirection)
{
    g5r_V4Element element = Cumulated(1, 1);
    g5r_DimV4View e(element);
    e.onLeader = true;
    e.leaderAngle = kPi / 2;
    e.leaderLength = 5.0;
    e.jogShift = 2.0;  // the gap is 4 + 2
    Kit_SmartPtr<Kit_Dimension> slot;
    EXPECT_EQ(g5r_dim_layout_cumulate(0, element, slot), 0);
    ASSERT_TRUE(slot);
    EXPECT_TRUE(Near(e.textPoint, Kit_pnt(34, 0, 0)));
    ASSERT_EQ(slot->GetNumLeaders(), 3);
    EXPECT_TRUE(SamePoints(LeaderLine(*slot, 2), {{37, 0, 0}, {37, 5, 0}}));
    EXPECT_TRUE(Near(TextRef(slot), Kit_pnt(37, 5, 0)));
    Kit_StatusValue status;
    // Holds a unit vector along the line, from the measured end back towards the origin. Only the
    // form with one segment writes it; TwoSegmentLeaderWritesNoOffsetKey checks the other.
    const std::optional<Kit_Val> move = Key(slot, "__kitf_active_ASME_radiusmove");
    ASSERT_TRUE(move);
    EXPECT_TRUE(Near(move->GetVec(status), Kit_vec(-1, 0, 0)));
    EXPECT_TRUE(status.isValid());
    EXPECT_EQ(IntKey(slot, "__kitf_extendleader"), 2);
    // The replace keys that mode 2 keeps for text without a leader have to be gone here, and so
    // has the clip key of the text in the line.
    EXPECT_FALSE(Key(slot, "__kitf_active_cumulate_replace_xdir"));
    EXPECT_FALSE(Key(slot, "__kitf_active_cumulate_replace_ydir"));
    EXPECT_FALSE(Key(slot, "__kitf_cumulateclip"));
}

TEST_F(DimCumulateLayout, TwoSegmentLeaderWritesNoOffsetKey)
{
    g5r_V4Element element = Cumulated(2, 1);
    g5r_DimV4View e(element);
    e.onLeader = true;
    e.twoSegmentLeader = true;
    // Mode 2 keeps this point as the start of the leader, whereas mode 1 works out a point of its
    // own.
    e.textPoint = Kit_pnt(44, 4, 0);
    e.leaderAngle = 0.0;
    e.leaderFirstLength = 3.0;
    e.leaderOrientRef = 1;
    e.leaderOrientMode = 1;  // a right angle to the model X axis
    e.leaderLength = 5.0;
    Kit_SmartPtr<Kit_Dimension> slot;
    EXPECT_EQ(g5r_dim_layout_cumulate(0, element, slot), 0);
    ASSERT_TRUE(slot);
    ASSERT_EQ(slot->GetNumLeaders(), 3);
    // From the text point along the line (it measures towards the second
    // end), then up.
    EXPECT_TRUE(SamePoints(LeaderLine(*slot, 2), {{44, 4, 0}, {47, 4, 0}, {47, 9, 0}}));
    EXPECT_TRUE(Near(TextRef(slot), Kit_pnt(47, 9, 0)));
    EXPECT_FALSE(Key(slot, "__kitf_active_ASME_radiusmove"));
    EXPECT_EQ(IntKey(slot, "__kitf_extendleader"), 2);
    EXPECT_FALSE(Key(slot, "__kitf_active_cumulate_replace_xdir"));
}

}  // namespace
