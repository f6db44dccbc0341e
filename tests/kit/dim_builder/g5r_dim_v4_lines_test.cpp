// Lines of a dimension laid out from a V4 element: extension lines
// (straight, hidden, jogged), terminators, the dimension-line leaders of a
// straight, curved and half dimension for texts on and beyond the line with
// inside and outside arrows, and the small rules they use.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "dim_layout_test_support.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/dim_builder/g5r_dim_v4_lines.h"

namespace {

using namespace dim_layout_test;
// Checks the builders that turn a V4 element into the drawn lines of a dimension. Each test fills
// an element through g5r_DimV4View, hands the element to a builder, and compares the resulting
// points, codes and leaders with values worked out by hand. The element is shared state: the
// extension-line builder may move the line ends or clear a shown flag, and the line builder may
// raise the outside arrow length, so tests read the view again after the call. Extension polylines
// are input to the line builders, which store them in the dimension together with the leaders.
constexpr double kPi = std::numbers::pi;

class DimV4Lines : public DrawingStateTest {};

// A horizontal linear element from (0, 0) to (100, 0): closed arrows of
// size 3 and opening 60 degrees at both ends, outside pieces of 5.
void Linear(g5r_V4Element& element)
{
    // The view writes through to the element it is made from. That is why it can be a local here,
    // and why tests can make a second view on the same element and still see these settings.
    g5r_DimV4View e(element);
    e.dimKind = 1;
    e.lineEnd1 = Kit_pnt(0, 0, 0);
    e.lineEnd2 = Kit_pnt(100, 0, 0);
    for (std::size_t i = 0; i < 3; ++i) {
        // The first two entries belong to the ends of the line; the third gets code 0, which means
        // no terminator.
        e.terminatorCode[i] = i < 2 ? 2 : 0;
        e.terminatorSize[i] = 3.0;
        // An opening of 60 degrees makes the arrow 3 * cos(30 degrees), about 2.598, long and 3
        // high; the leader tests below expect these sizes.
        e.terminatorAngle[i] = kPi / 3;
    }
    e.outsideArrowLength = 5.0;
}

// ---------------------------------------------------------------------------
// Extension lines.

TEST_F(DimV4Lines, ExtensionLines)
{
    struct Case {
        const char* name;
        std::function<void(g5r_DimV4View&)> set;
        // Expected points of the first and second extension line, from the measured point towards
        // the dimension line. An empty want1 also makes the test hide the second line.
        std::vector<Kit_pnt> want0;
        std::vector<Kit_pnt> want1;
        // Expected state after the call, not input: the builder may clear the first line's shown
        // flag and move both ends of the dimension line.
        bool shown1;
        Kit_pnt end1;
        Kit_pnt end2;
    };
    const std::vector<Case> cases = {
        {"straight, from the gap to the overrun",
         [](g5r_DimV4View& e) {
             // The line starts at the measured point plus the blanking and runs past the dimension
             // line by the overrun: -10 + 2 = -8 up to 3, and for the second end -20 + 1 = -19 up
             // to 4.
             e.attachPoint1 = Kit_pnt(0, -10, 0);
             e.attachPoint2 = Kit_pnt(100, -20, 0);
             e.blanking1 = 2;
             e.blanking2 = 1;
             e.overrun1 = 3;
             e.overrun2 = 4;
         },
         {{0, -8, 0}, {0, 3, 0}},
         {{100, -19, 0}, {100, 4, 0}},
         true,
         {0, 0, 0},
         {100, 0, 0}},
        {"measured point within the blanking",
         [](g5r_DimV4View& e) {
             // The point is 1 away from the dimension line but the gap takes 2, so nothing is left
             // to draw. The builder also clears extLine1Shown, which later code can rely on.
             e.attachPoint1 = Kit_pnt(0, -1, 0);
             e.blanking1 = 2;
         },
         {},
         {},
         false,
         {0, 0, 0},
         {100, 0, 0}},
        {"shorter than the overrun",
         [](g5r_DimV4View& e) {
             // The point is 2 away and the overrun is 3, so no points are made. Unlike the case
             // before, the shown flag stays set: an empty polyline does not imply a hidden line.
             e.attachPoint1 = Kit_pnt(0, -2, 0);
             e.blanking1 = 0.5;
             e.overrun1 = 3;
         },
         {},
         {},
         true,
         {0, 0, 0},
         {100, 0, 0}},
        // Shift 4 inwards (stored as -4), depth 3, slant 45 degrees: the
        // line runs up to 7 below the line, slants over to the shifted
        // end, and the dimension-line ends move inwards by 4.
        {"jogged",
         [](g5r_DimV4View& e) {
             e.lineEnd2 = Kit_pnt(20, 0, 0);
             e.attachPoint1 = Kit_pnt(0, -10, 0);
             e.attachPoint2 = Kit_pnt(20, -10, 0);
             e.blanking1 = e.blanking2 = 1;
             e.overrun1 = e.overrun2 = 2;
             e.extLine1Jogged = e.extLine2Jogged = true;
             // The slant ends 3 below the dimension line. At 45 degrees a sideways shift of 4 also
             // uses 4 of height, so the slant starts at -3 - 4 = -7, above the start of the line
             // at -9.
             e.jogDepth = 3;
             e.jogAngle = kPi / 4;
             e.jogShift = -4;
         },
         {{0, -9, 0}, {0, -7, 0}, {4, -3, 0}, {4, 2, 0}},
         {{20, -9, 0}, {20, -7, 0}, {16, -3, 0}, {16, 2, 0}},
         true,
         {4, 0, 0},
         {16, 0, 0}},
        {"jogged without shift",
         [](g5r_DimV4View& e) {
             e.attachPoint1 = Kit_pnt(0, -10, 0);
             e.blanking1 = 1;
             e.overrun1 = 2;
             // Without a shift both bends fall on (0, -3). The doubled point is kept, so a jogged
             // line has four points here too, and the dimension-line ends stay put.
             e.extLine1Jogged = true;
             e.jogDepth = 3;
             e.jogAngle = kPi / 4;
         },
         {{0, -9, 0}, {0, -3, 0}, {0, -3, 0}, {0, 2, 0}},
         {},
         true,
         {0, 0, 0},
         {100, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_V4Element element;
        Linear(element);
        g5r_DimV4View e(element);
        e.extLine1Shown = true;
        e.extLine2Shown = !c.want1.empty();
        // Runs last so that a case can override the common setup, such as the position of the
        // second end.
        c.set(e);
        Kit_tab<Kit_tab<Kit_pnt>> polylines;  // made by the builder
        g5r_dim_build_extension_lines(element, polylines);
        // There is one polyline per end even when a line is hidden or too short, so the index
        // tells which end it belongs to. Checked before indexing.
        ASSERT_EQ(polylines.size(), 2u);
        EXPECT_TRUE(SamePoints(polylines[0], c.want0));
        EXPECT_TRUE(SamePoints(polylines[1], c.want1));
        EXPECT_EQ(e.extLine1Shown, c.shown1);
        EXPECT_TRUE(Near(e.lineEnd1, c.end1));
        EXPECT_TRUE(Near(e.lineEnd2, c.end2));
    }
}

TEST_F(DimV4Lines, ExtensionLineHiddenNeitherDrawnNorChecked)
{
    g5r_V4Element element;
    Linear(element);
    g5r_DimV4View e(element);
    // The same short distance and gap as in the case that clears the flag, plus a jog that would
    // move the end by 4. With the line not shown neither may take effect.
    e.attachPoint1 = Kit_pnt(0, -1, 0);
    e.blanking1 = 2;
    e.extLine1Jogged = true;
    e.jogShift = -4;
    Kit_tab<Kit_tab<Kit_pnt>> polylines;
    g5r_dim_build_extension_lines(element, polylines);
    EXPECT_EQ(polylines[0].size(), 0u);
    EXPECT_TRUE(Near(e.lineEnd1, Kit_pnt(0, 0, 0)));  // no jog moved it
}

// ---------------------------------------------------------------------------
// Terminators.

TEST_F(DimV4Lines, TerminatorsFromV4Codes)
{
    struct Case {
        int code;
        // Size given to the function. The same variable comes back holding the width, so the
        // expected width below is compared with it.
        double size;
        double angle;
        int type;
        double width;
        double height;
    };
    // Codes 12 and 14 come out larger than the size by this factor in both directions: size 1
    // gives 1.414 and size 2 gives 2.828. The arrow-like codes 1, 4, 10 and 11 give size *
    // cos(angle / 2) by size. Codes 5 to 9 and 13 give a square that the opening does not shrink.
    // Codes 0 and 15 and those out of range, such as 99 and -3, give type 0, keep the size as
    // width and set the height to 0.
    const double r2 = std::sqrt(2.0);
    const std::vector<Case> cases = {
        {14, 2, kPi / 2, 20, 2 * r2, 2 * r2},
        {12, 1, 0.3, 14, r2, r2},
        {99, 2, 0.3, 0, 2, 0},
        {-3, 2, 0.3, 0, 2, 0},
        {0, 2, 0.3, 0, 2, 0},
        {1, 3, kPi / 3, 1, 3 * std::cos(kPi / 6), 3},
        {4, 3, kPi / 3, 4, 3 * std::cos(kPi / 6), 3},
        {5, 2, 0.3, 9, 2, 2},
        {6, 2, 0.3, 5, 2, 2},
        {7, 2, 0.3, 6, 2, 2},
        {8, 2, 0.3, 5, 2, 2},
        {9, 2, 0.3, 11, 2, 2},
        {10, 3, kPi / 3, 12, 3 * std::cos(kPi / 6), 3},
        {11, 3, kPi / 3, 13, 3 * std::cos(kPi / 6), 3},
        {13, 2, 0.3, 15, 2, 2},
        {15, 2, 0.3, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        double size = c.size;
        // No case expects -1, so a code for which the height is left unset would fail the check.
        double height = -1;
        EXPECT_EQ(g5r_dim_terminator_from_v4(c.code, size, c.angle, height), c.type);
        EXPECT_NEAR(size, c.width, kTol);
        EXPECT_NEAR(height, c.height, kTol);
    }
}

TEST_F(DimV4Lines, LeaderWithAndWithoutTerminator)
{
    g5r_V4Element element;
    Linear(element);
    Kit_SmartPtr<Kit_Leader> leader;
    // The points are given from the far end to the terminator end; the finished leader lists them
    // the other way round, starting at the terminator, as checked below.
    g5r_dim_make_leader3(leader, element, 1, Kit_pnt(3, 0, 0), Kit_pnt(2, 0, 0), Kit_pnt(1, 0, 0),
                         Kit_pnt(0, 0, 0), true);
    double w = 0;
    double h = 0;
    Kit_pnt anchor;
    int type = -1;
    leader->GetTerminatorInfo(w, h, anchor, type);
    EXPECT_EQ(type, 2);
    EXPECT_NEAR(w, 3 * std::cos(kPi / 6), kTol);
    EXPECT_NEAR(h, 3, kTol);

    Kit_AnnotationTextList texts;
    Kit_SmartPtr<Kit_Dimension> dimension = Kit_Dimension::Create(9, texts);
    // The leader is put into a dimension because its points are read back from there. The empty
    // polyline stands for having no extension line.
    dimension->AddPolyline(leader, Kit_tab<Kit_pnt>());
    EXPECT_TRUE(
        SamePoints(LeaderLine(*dimension, 0), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));

    // End 0 has code 2 as well, so the type 0 expected next comes from the last argument and not
    // from the element's code.
    g5r_dim_make_leader1(leader, element, 0, Kit_pnt(1, 0, 0), Kit_pnt(), false);
    leader->GetTerminatorInfo(w, h, anchor, type);
    EXPECT_EQ(type, 0);
    EXPECT_NEAR(w, 3 * std::cos(kPi / 6), kTol);  // sizes as computed
    EXPECT_NEAR(h, 3, kTol);
}

// ---------------------------------------------------------------------------
// Straight dimension lines.

struct LinesCase {
    const char* name;
    std::function<void(g5r_DimV4View&)> set;
    Kit_pnt text;
    // Return value of g5r_dim_build_lines: 0 for a text between the ends, 1 before the first end,
    // 2 at or beyond the second. A text exactly on the first end also gives 2.
    int wantSide;
    // Points of leader 0, which starts at the first end, and leader 1, which starts at the second.
    // With inside arrows and a text past one end, the leader of that end crosses to the other end
    // first and then goes to the text.
    std::vector<Kit_pnt> want0;
    std::vector<Kit_pnt> want1;
};

TEST_F(DimV4Lines, StraightDimensionLines)
{
    const Kit_pnt e1(0, 0, 0);
    const Kit_pnt e2(100, 0, 0);
    const Kit_pnt mid(50, 5, 0);
    const Kit_pnt before(-20, 5, 0);
    const Kit_pnt beyond(120, 5, 0);
    // An outside piece on a straight line is the outside length plus 0.00001, so 5 gives 5.00001
    // past the end.
    const Kit_pnt out1(-5.00001, 0, 0);
    const Kit_pnt out2(105.00001, 0, 0);
    auto mode = [](int m, int leaderMode = 0) {
        // The setter runs long after mode() has returned, so both numbers are captured by value.
        return [m, leaderMode](g5r_DimV4View& e) {
            // Codes 0 and 1 put both arrows inside, 2 and 3 both outside, 4 the first inside and
            // the second outside, and 5 the reverse. Codes 0 and 1 differ only when the room runs
            // out, as the cases below show.
            e.arrowPlacement = m;
            // With outside arrows, mode 2 carries the line on from the outside piece to the text;
            // mode 0 stops after the piece. The end the text lies beyond goes straight to the text
            // in both modes.
            e.outsideLeaderMode = leaderMode;
        };
    };
    const std::vector<LinesCase> cases = {
        {"inside, text between", mode(0), mid, 0, {e1, mid}, {e2, mid}},
        {"inside, text before the first end", mode(1), before, 1, {e1, e2, before}, {e2, e1}},
        {"inside, text beyond the second end", mode(0), beyond, 2, {e1, e2}, {e2, e1, beyond}},
        {"text on the first end counts as beyond", mode(0), e1, 2, {e1, e2}, {e2, e1, e1}},
        {"outside, text between", mode(2), mid, 0, {e1, out1}, {e2, out2}},
        {"outside on to the text", mode(3, 2), mid, 0, {e1, out1, mid}, {e2, out2, mid}},
        {"outside, text before the first end", mode(2), before, 1, {e1, before}, {e2, out2}},
        {"outside on to a text beyond", mode(2, 2), beyond, 2, {e1, out1, beyond}, {e2, beyond}},
        {"first inside, second outside", mode(4), mid, 0, {e1, mid}, {e2, out2}},
        {"first outside, second inside", mode(5), mid, 0, {e1, out1}, {e2, mid}},
        // Line 10 long, text 6: 4 left for 3 + 3 of terminators.
        {"no room: inside arrows turn outside",
         [](g5r_DimV4View& e) {
             e.lineEnd2 = Kit_pnt(10, 0, 0);
             e.textLength = 6;
             e.arrowPlacementAuto = 2;
             e.arrowPlacement = 1;
         },
         {5, 5, 0},
         0,
         {e1, out1},
         {{10, 0, 0}, {15.00001, 0, 0}}},
        {"no room, but arrows placed inside stay",
         [](g5r_DimV4View& e) {
             e.lineEnd2 = Kit_pnt(10, 0, 0);
             e.textLength = 6;
             e.arrowPlacementAuto = 2;
             // The lengths match the case before; placement 0 instead of 1 is what keeps the
             // arrows inside despite the lack of room.
             e.arrowPlacement = 0;
         },
         {5, 5, 0},
         0,
         {e1, {5, 5, 0}},
         {{10, 0, 0}, {5, 5, 0}}},
        // A diameter end without terminator, away from the text: a stub.
        {"bare diameter end",
         [](g5r_DimV4View& e) {
             e.dimKind = 5;
             // The first end has no arrow to carry, so its outside length drops to 0 and the fixed
             // 0.00001 is left. The second end still has code 2 and keeps its full piece.
             e.terminatorCode[0] = 0;
             e.arrowPlacement = 2;
         },
         mid,
         0,
         {e1, {-0.00001, 0, 0}},
         {e2, out2}},
        {"bare diameter end continued to the text keeps its length",
         [](g5r_DimV4View& e) {
             e.dimKind = 5;
             e.terminatorCode[0] = 0;
             e.arrowPlacement = 2;
             // Going on to the text cancels the shortening, so the bare end gets the full 5.00001
             // before it turns to the text.
             e.outsideLeaderMode = 2;
         },
         mid,
         0,
         {e1, out1, mid},
         {e2, out2, mid}},
        {"no outside length",
         [](g5r_DimV4View& e) {
             e.arrowPlacement = 2;
             // A zero length is raised to 1e-7, and with the fixed 0.00001 that makes 0.0000101.
             // The piece therefore keeps a length above zero.
             e.outsideArrowLength = 0;
         },
         mid,
         0,
         {e1, {-0.0000101, 0, 0}},
         {e2, {100.0000101, 0, 0}}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_V4Element element;
        Linear(element);
        g5r_DimV4View e(element);
        c.set(e);
        Kit_tab<Kit_tab<Kit_pnt>> polylines;
        polylines.push_back(Pts({{0, -10, 0}, {0, 3, 0}}));
        polylines.push_back(Kit_tab<Kit_pnt>());
        Kit_SmartPtr<Kit_Dimension> slot;
        EXPECT_EQ(g5r_dim_build_lines(element, c.text, slot, polylines, -1), c.wantSide);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->GetKind(), e.dimKind == 1 ? 9 : 4);
        ASSERT_EQ(slot->GetNumLeaders(), 2);
        // The tolerance has to be far below 1e-7, or the tiny end pieces in the last cases could
        // not be told from the ends themselves.
        EXPECT_TRUE(SamePoints(LeaderLine(*slot, 0), c.want0, 1e-12));
        EXPECT_TRUE(SamePoints(LeaderLine(*slot, 1), c.want1, 1e-12));
        // The first side's extension line goes with leader 0; the empty
        // second one makes no record.
        ASSERT_EQ(slot->GetNumGeometryRecords(), 1);
        EXPECT_EQ(slot->GetGeometryRecord(0)->count, 2);
        // The raised minimum is written back to the element, so the builder changes its input
        // here.
        EXPECT_GE(e.outsideArrowLength, 1e-7);
    }
}

TEST_F(DimV4Lines, DimensionLineLeadersCarryTheirEndsTerminators)
{
    g5r_V4Element element;
    Linear(element);
    g5r_DimV4View e(element);
    e.terminatorCode[1] = 5;  // a slash, square rule
    e.terminatorSize[1] = 2;
    Kit_SmartPtr<Kit_Dimension> slot;
    // A table without any polylines is accepted: the leaders are still made, and no geometry
    // record is added.
    g5r_dim_build_lines(element, Kit_pnt(50, 5, 0), slot, Kit_tab<Kit_tab<Kit_pnt>>(), -1);
    ASSERT_TRUE(slot);
    struct Want {
        int type;
        double width;
        double height;
    };
    const Want want[2] = {{2, 3 * std::cos(kPi / 6), 3}, {9, 2, 2}};
    for (int i = 0; i < 2; ++i) {
        double w = 0;
        double h = 0;
        int type = -1;
        // Outputs that are not wanted are passed as null; this call asks for width, height and
        // type alone.
        g5r_dim_get_leader_data(*slot, i, &w, &h, nullptr, &type, nullptr, nullptr, nullptr,
                                nullptr, nullptr);
        EXPECT_EQ(type, want[i].type) << i;
        EXPECT_NEAR(w, want[i].width, kTol) << i;
        EXPECT_NEAR(h, want[i].height, kTol) << i;
    }
    EXPECT_EQ(slot->GetNumGeometryRecords(), 0);
}

TEST_F(DimV4Lines, HalfDimension)
{
    const Kit_pnt e1(0, 0, 0);
    const Kit_pnt e2(100, 0, 0);
    const Kit_pnt t(50, 5, 0);
    struct Case {
        int halfSense;
        int arrowPlacement;
        // The single leader starts at the first end in every case. Sense 2 also brings in the
        // second end: with inside arrows the line goes to the text, on to the second end and back
        // to the text; with outside arrows it crosses to the second end and then goes to the text.
        std::vector<Kit_pnt> want;
    };
    const std::vector<Case> cases = {
        {1, 0, {e1, t}},
        {1, 2, {e1, {-5, 0, 0}, t}},
        {2, 0, {e1, t, e2, t}},
        {2, 2, {e1, e2, t}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sense " + std::to_string(c.halfSense) + " arrows " +
                     std::to_string(c.arrowPlacement));
        g5r_V4Element element;
        Linear(element);
        g5r_DimV4View e(element);
        e.halfSense = c.halfSense;
        e.arrowPlacement = c.arrowPlacement;
        Kit_SmartPtr<Kit_Dimension> slot;
        // Takes one polyline, not a table with one per end, since a half dimension has one leader
        // and one extension line.
        EXPECT_EQ(g5r_dim_build_half_lines(element, t, slot, Pts({{0, -9, 0}, {0, 2, 0}})), 0);
        ASSERT_TRUE(slot);
        ASSERT_EQ(slot->GetNumLeaders(), 1);
        EXPECT_TRUE(SamePoints(LeaderLine(*slot, 0), c.want));
        EXPECT_EQ(slot->GetNumGeometryRecords(), 1);
        int type = -1;
        g5r_dim_get_leader_data(*slot, 0, nullptr, nullptr, nullptr, &type, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
        EXPECT_EQ(type, 2);
    }
}

// ---------------------------------------------------------------------------
// Curved dimension lines: a guide curve through (0, 0), (30, 10), (70, 10),
// (100, 0).

const Kit_pnt kC0(0, 0, 0);
// The segments are about 31.62, 40 and 31.62 long and mirror each other about x = 50, which puts
// the middle of the curve at (50, 10).
const Kit_pnt kC1(30, 10, 0);
const Kit_pnt kC2(70, 10, 0);
const Kit_pnt kC3(100, 0, 0);

void Curved(g5r_V4Element& element)
{
    Linear(element);
    // The curve starts and ends on the line ends set by Linear, so both descriptions of the
    // dimension line agree.
    g5r_DimV4View(element).leaderCurve = Kit_NurbsCurve::createPolygon(Pts({kC0, kC1, kC2, kC3}));
}

TEST_F(DimV4Lines, CurvePoints)
{
    g5r_V4Element element;
    Curved(element);
    struct Case {
        // Index of the curve point at which the walk stops, with -1 for no limit. The starting
        // point itself is left out. Count 1 gives kC1 forwards and kC2, kC1 backwards, so walks
        // from both ends meet at the same point. Forwards, 5 is cut to the last point and 0 gives
        // nothing; backwards, 3 is the start itself and gives nothing.
        int count;
        bool backwards;
        std::vector<Kit_pnt> want;
    };
    const std::vector<Case> cases = {
        {-1, false, {kC1, kC2, kC3}},
        {-1, true, {kC2, kC1, kC0}},
        {1, false, {kC1}},
        {1, true, {kC2, kC1}},
        {2, false, {kC1, kC2}},
        {2, true, {kC2}},
        {5, false, {kC1, kC2, kC3}},
        {0, true, {kC2, kC1, kC0}},
        {3, true, {}},
        {0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.backwards ? " backwards" : " forwards"));
        Kit_tab<Kit_pnt> table;
        g5r_dim_curve_points(element, 0, Kit_pnt(), c.count, c.backwards, table);
        EXPECT_TRUE(SamePoints(table, c.want, 1e-6));
    }
    g5r_V4Element straight;
    Linear(straight);
    Kit_tab<Kit_pnt> table;
    // Without a guide curve the table stays empty even with no limit, so a caller gets no points
    // to add for a straight line.
    g5r_dim_curve_points(straight, 0, Kit_pnt(), -1, false, table);
    EXPECT_EQ(table.size(), 0u);
}

TEST_F(DimV4Lines, CurvedDimensionLines)
{
    const double n = std::hypot(30.0, 10.0);
    // Five units back along the first segment's direction (30, 10) / 31.62, which is about
    // (-4.743, -1.581). The piece follows the slope of the curve and not the line between the
    // ends.
    const Kit_pnt f1(-5 * 30 / n, -5 * 10 / n, 0);  // out along the first segment
    const Kit_pnt f2(100 + 5 * 30 / n, -5 * 10 / n, 0);
    const Kit_pnt before(-20, 5, 0);
    const Kit_pnt beyond(130, 5, 0);
    const Kit_pnt on(50, 10, 0);
    const std::vector<Kit_pnt> forwards = {kC0, kC1, kC2, kC3};
    const std::vector<Kit_pnt> backwards = {kC3, kC2, kC1, kC0};
    struct Case {
        const char* name;
        std::function<void(g5r_DimV4View&)> set;
        Kit_pnt text;
        // Passed on as the limit for both leaders: with 1 the first stops at kC1 and the second
        // comes back as far as kC1, while -1 lets each run the whole curve.
        int segment;
        int wantSide;
        std::vector<Kit_pnt> want0;
        std::vector<Kit_pnt> want1;
    };
    const std::vector<Case> cases = {
        {"inside, text on the line", [](g5r_DimV4View&) {}, on, -1, 0, forwards, backwards},
        {"inside, up to the text's segment",
         [](g5r_DimV4View&) {},
         on,
         1,
         0,
         {kC0, kC1},
         {kC3, kC2, kC1}},
        // Off the line, nearer the first end: that end runs over the first
        // segment, back and on to the text.
        {"inside, text off beyond the first end",
         [](g5r_DimV4View& e) { e.textOffLine = true; },
         before,
         -1,
         1,
         {kC0, kC1, kC0, before},
         backwards},
        {"inside, text off beyond the second end",
         [](g5r_DimV4View& e) { e.textOffLine = true; },
         beyond,
         -1,
         2,
         forwards,
         {kC3, kC2, kC3, beyond}},
        // The automatic switch does not apply to a curved line.
        {"auto arrows stay inside",
         [](g5r_DimV4View& e) {
             e.arrowPlacementAuto = 2;
             e.arrowPlacement = 1;
             // Far longer than the line, so a straight line with these settings would turn its
             // arrows outside.
             e.textLength = 1000;
         },
         on, -1, 0, forwards, backwards},
        {"outside",
         [](g5r_DimV4View& e) { e.arrowPlacement = 2; },
         on,
         -1,
         0,
         {kC0, f1, kC0, kC1, kC2, kC3},
         {kC3, f2, kC3, kC2, kC1, kC0}},
        {"outside up to the text's segment",
         [](g5r_DimV4View& e) { e.arrowPlacement = 3; },
         on,
         1,
         0,
         {kC0, f1, kC0, kC1},
         {kC3, f2, kC3, kC2, kC1}},
        {"outside, text off beyond the first end",
         [](g5r_DimV4View& e) {
             // The end next to the text goes straight to it with no outside piece. The other end
             // goes out to f2, returns through kC3 and then follows the curve.
             e.arrowPlacement = 2;
             e.textOffLine = true;
         },
         before,
         -1,
         1,
         {kC0, before},
         {kC3, f2, kC3, kC2, kC1, kC0}},
        // On a leader the text's end is not looked for.
        {"text on a leader",
         [](g5r_DimV4View& e) {
             e.textOffLine = true;
             // The text is off the line and beyond the first end, but the leader flag makes the
             // result 0 and leaves both lines as for a text on the line.
             e.onLeader = true;
         },
         before, -1, 0, forwards, backwards},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_V4Element element;
        Curved(element);
        g5r_DimV4View e(element);
        c.set(e);
        Kit_tab<Kit_tab<Kit_pnt>> polylines;
        Kit_SmartPtr<Kit_Dimension> slot;
        EXPECT_EQ(g5r_dim_build_lines(element, c.text, slot, polylines, c.segment), c.wantSide);
        ASSERT_TRUE(slot);
        ASSERT_EQ(slot->GetNumLeaders(), 2);
        EXPECT_TRUE(SamePoints(LeaderLine(*slot, 0), c.want0, 1e-6));
        EXPECT_TRUE(SamePoints(LeaderLine(*slot, 1), c.want1, 1e-6));
    }
}

// ---------------------------------------------------------------------------
// The small rules.

TEST_F(DimV4Lines, KindCodes)
{
    struct Case {
        int kind;
        int variant;
        int subKind;
        // Kind 2 gives 2 when the variant is 3 or the sub-kind is 4, otherwise 0 here. Kind 3 goes
        // by the sub-kind, kind 5 by the variant, and the unlisted kind 7 gives 0.
        int want;
    };
    const std::vector<Case> cases = {
        {1, 0, 0, 9}, {2, 3, 0, 2}, {2, 0, 4, 2}, {2, 1, 1, 0}, {3, 0, 2, 2},
        {3, 0, 1, 1}, {4, 0, 0, 5}, {5, 2, 0, 3}, {5, 1, 0, 4}, {7, 0, 0, 0},
    };
    for (const Case& c : cases) {
        g5r_V4Element element;
        g5r_DimV4View e(element);
        e.dimKind = c.kind;
        e.kindVariant = c.variant;
        e.subKind = c.subKind;
        EXPECT_EQ(g5r_dim_kind_from_v4(element), c.want)
            << c.kind << "/" << c.variant << "/" << c.subKind;
    }
}

TEST_F(DimV4Lines, PointSides)
{
    const Kit_pnt a(0, 0, 0);
    const Kit_pnt b(10, 0, 0);
    struct Case {
        Kit_pnt t;
        // The point is judged by its position along a to b; the height of 3 or 4 off the line does
        // not matter. Both ends themselves count as 2, so 0 means strictly between them.
        int want;
    };
    const std::vector<Case> cases = {
        {{5, 3, 0}, 0}, {{-1, 3, 0}, 1}, {{11, -3, 0}, 2}, {{0, 0, 0}, 2}, {{10, 4, 0}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(g5r_dim_point_side(c.t, a, b), c.want) << Str(c.t);
}

TEST_F(DimV4Lines, NearestEnd)
{
    struct Case {
        bool offLine;
        bool onLeader;
        Kit_pnt t;
        // The answer is 0 unless the text is off the line and not on a leader. Otherwise it is the
        // nearer end, and a tie goes to the second: (50, 9) is about 50.8 from both ends and gives
        // 2.
        int want;
    };
    const std::vector<Case> cases = {
        {false, false, {-5, 0, 0}, 0}, {true, true, {-5, 0, 0}, 0},  {true, false, {-5, 0, 0}, 1},
        {true, false, {90, 0, 0}, 2},  {true, false, {50, 9, 0}, 2},
    };
    for (const Case& c : cases) {
        g5r_V4Element element;
        Linear(element);
        g5r_DimV4View e(element);
        e.textOffLine = c.offLine;
        e.onLeader = c.onLeader;
        EXPECT_EQ(g5r_dim_nearest_end(element, c.t), c.want) << Str(c.t);
    }
}

TEST_F(DimV4Lines, EndWithoutTerminator)
{
    struct Case {
        int kind;
        int code;
        bool textHere;
        bool toText;
        // The result is 1 when all four conditions hold: kind 5, code 0, no text at this end and
        // no line going on to the text. Each of the other cases breaks one of them. This is the
        // rule behind the shortened end piece in the straight-line cases.
        int want;
    };
    const std::vector<Case> cases = {
        {5, 0, false, false, 1}, {5, 0, true, false, 0},  {5, 0, false, true, 0},
        {5, 2, false, false, 0}, {4, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        g5r_V4Element element;
        g5r_DimV4View e(element);
        e.dimKind = c.kind;
        e.terminatorCode[1] = c.code;
        EXPECT_EQ(g5r_dim_end_without_terminator(element, c.textHere, 1, c.toText), c.want)
            << c.kind << "/" << c.code << "/" << c.textHere << "/" << c.toText;
    }
}

}  // namespace
