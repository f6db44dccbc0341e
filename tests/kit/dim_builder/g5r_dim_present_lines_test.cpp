// The lines of the presentation builder, member by member, on an element
// built in memory: terminator sizes, straight, jogged and arc extension
// lines, the text origin of a cumulated dimension, the branches of straight
// dimension lines for every anchor side and arrow placement, radial and
// leader lines, the cut of branches behind a text box and their lengthening
// to it. Every expected point is worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "kit/curves/kit_nurbscurve.h"
#include "kit/dim_builder/g5r_dim_presentation.h"
#include "kit/text/g5r_text_state.h"

namespace {

constexpr double kPi = std::numbers::pi;
// The builder lengthens some outside pieces by 0.00001, so this bound must stay well below that
// for the comparisons to tell such a point from one without the excess.
constexpr double kTol = 1e-9;

std::string Str(const Kit_pnt& p)
{
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

::testing::AssertionResult SamePoints(const Kit_tab<Kit_pnt>& got, const std::vector<Kit_pnt>& want,
                                      double tol = kTol)
{
    std::ostringstream all;
    for (const Kit_pnt& p : got) all << Str(p) << " ";
    // The counts are compared before the points because the loop below indexes want by got's size.
    if (got.size() != want.size())
        return ::testing::AssertionFailure()
               << "got " << got.size() << " points " << all.str() << "want " << want.size();
    for (std::uint32_t i = 0; i < got.size(); ++i)
        if ((got[i] - want[i]).Norm() > tol)
            return ::testing::AssertionFailure()
                   << "point " << i << " got " << Str(got[i]) << " want " << Str(want[i])
                   << " (all: " << all.str() << ")";
    return ::testing::AssertionSuccess();
}

// A horizontal distance of 100 measured 20 below its dimension line, with
// open arrows of size 3 at both ends.
g5r_DimV4Fields LinearElement()
{
    // The shared starting element. Its numbers are chosen so that the parts of a result can be
    // told apart: blanking 1, overrun 2, terminators 3, outside arrows 10. Changing one of them
    // shifts expected points in many of the tests below.
    g5r_DimV4Fields e;
    e.validFlag = 1;
    e.dimKind = 1;
    e.attachPoint1 = Kit_pnt(0, -20, 0);
    e.attachPoint2 = Kit_pnt(100, -20, 0);
    e.lineEnd1 = Kit_pnt(0, 0, 0);
    e.lineEnd2 = Kit_pnt(100, 0, 0);
    e.extLine1Shown = 1;
    e.extLine2Shown = 1;
    e.blanking1 = e.blanking2 = 1.0;
    e.overrun1 = e.overrun2 = 2.0;
    // Entries 0 and 1 belong to the two ends of the dimension line, entry 2 to the text leader.
    for (int i = 0; i < 3; ++i) {
        e.terminatorCode[i] = 1;
        e.terminatorSize[i] = 3.0;
        e.terminatorAngle[i] = kPi / 3;
    }
    e.arrowPlacement = 1;
    e.outsideArrowLength = 10.0;
    e.textSide = 1;
    e.halfSense = 1;
    return e;
}

// Holds the element, the slot and one builder working on both. The builder gets the element's
// address, and the tests rely on that in both directions: they change e between calls and expect
// the new values to count, and they read back from e what the builder has written.
class PresentLines : public ::testing::Test {
protected:
    // The view scale is state outside the fixture, so it is reset before a test, against what ran
    // earlier, and again afterwards, so that nothing leaks into the next one.
    void SetUp() override { g5r_drw_reset_view_scale(); }
    void TearDown() override { g5r_drw_reset_view_scale(); }

    g5r_DimPresentationBuilder& Builder()
    {
        // Created on first use, so a test can fill e beforehand. After builder.reset() the next
        // call makes a fresh builder on the same element, with no branches or lines left from the
        // previous case.
        if (!builder)
            builder = std::make_unique<g5r_DimPresentationBuilder>(&e, &slot, Kit_string());
        return *builder;
    }
    // Two empty extension lines, as after a layout's first step.
    g5r_DimPresentationBuilder& WithTwoLines()
    {
        // Branches name their extension line by index, and an index outside this list is turned
        // into -1. The two empty entries make groups 0 and 1 valid without drawing anything.
        g5r_DimPresentationBuilder& b = Builder();
        b.extensionLines.clear();
        b.extensionLines.push_back(Kit_tab<Kit_pnt>());
        b.extensionLines.push_back(Kit_tab<Kit_pnt>());
        return b;
    }
    // The value text's box, as the text placement leaves it on the root.
    void TextBox(double x0, double y0, double x1, double y1)
    {
        auto* root = new Kit_GrDimTextTree(Kit_GrDimText());
        root->value.kind = 31;
        // The box is given by its lower left corner, width, height, direction of the width and
        // normal. With X and Z for the last two, the height runs along Y.
        root->value.box.Set(Kit_pnt(x0, y0, 0), x1 - x0, y1 - y0, Kit_vec(1, 0, 0),
                            Kit_vec(0, 0, 1));
        // The formatter's previous root is freed before it is replaced, which is harmless when it
        // is null. A test may therefore call this twice on one builder, as the one on lengthening
        // does. After builder.reset() the box has to be set again.
        delete Builder().formatter.root;
        Builder().formatter.root = root;
    }

    // The order of these members matters: they are destroyed from last to first, so the builder
    // goes while the element and the slot it points to still exist.
    g5r_DimV4Fields e = LinearElement();
    Kit_SmartPtr<Kit_Entity> slot;
    std::unique_ptr<g5r_DimPresentationBuilder> builder;
};

// Turns a braced list into the kit's own table type, which SamePoints and the builder take. It
// also wraps a single point, so that points and vectors can be compared with the same tolerance
// and message.
Kit_tab<Kit_pnt> Tab(std::initializer_list<Kit_pnt> points)
{
    Kit_tab<Kit_pnt> out;
    for (const Kit_pnt& p : points) out.push_back(p);
    return out;
}

// ---- Terminators.

TEST_F(PresentLines, TerminatorSizesByCode)
{
    struct Case {
        int code;
        int type;
        double length;
        double width;
    };
    // For the open forms the length is 2 * cos(pi/4) = r2 and the width 2 * 2 * sin(pi/4) = 2 *
    // r2. Codes 12 and 14 are twice as long, and codes 5, 6 and 8 take the size for both. Codes
    // without a form of their own, such as 15, 20 and -3, give type 0 but keep the size as length,
    // with no width.
    const double r2 = std::numbers::sqrt2;
    // Size 2, opening angle pi/2: cos and sin of the half angle are r2/2.
    const std::vector<Case> cases = {
        {0, 0, 2, 0},
        {1, 1, r2, 2 * r2},
        {4, 4, r2, 2 * r2},
        {5, 9, 2, 2},
        {6, 5, 2, 2},
        {8, 10, 2, 2},
        {11, 13, r2, 2 * r2},
        {12, 14, 2 * r2, 2 * r2},
        {14, 20, 2 * r2, 2 * r2},
        {15, 0, 2, 0},
        {20, 0, 2, 0},
        {-3, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        e.terminatorCode[1] = c.code;
        e.terminatorSize[1] = 2.0;
        e.terminatorAngle[1] = kPi / 2;
        // Starting from -1, a value no case expects, shows up an output that was left unset.
        double length = -1, width = -1;
        EXPECT_EQ(Builder().TerminatorOf(1, length, width), c.type);
        EXPECT_NEAR(length, c.length, kTol);
        EXPECT_NEAR(width, c.width, kTol);
    }
    // The text leader's terminator is the third; no side, no terminator.
    e.terminatorCode[2] = 6;
    e.terminatorSize[2] = 4.0;
    double length = -1, width = -1;
    EXPECT_EQ(Builder().TerminatorOf(2, length, width), 5);
    EXPECT_EQ(length, 4.0);
    // Side -1 differs from an unknown code: the length is zeroed too, instead of staying at the
    // terminator's size.
    EXPECT_EQ(Builder().TerminatorOf(-1, length, width), 0);
    EXPECT_EQ(length, 0.0);
    EXPECT_EQ(width, 0.0);
}

// ---- Extension lines.

TEST_F(PresentLines, StraightExtensionLinesFromBlankingToOverrun)
{
    EXPECT_EQ(Builder().BuildExtensionLines(), 0);
    ASSERT_EQ(Builder().extensionLines.size(), 2u);
    // The attachment is at y = -20 and blanking takes 1 off, giving -19. The line end is at y = 0
    // and the overrun adds 2.
    EXPECT_TRUE(SamePoints(Builder().extensionLines[0], {{0, -19, 0}, {0, 2, 0}}));
    EXPECT_TRUE(SamePoints(Builder().extensionLines[1], {{100, -19, 0}, {100, 2, 0}}));
}

TEST_F(PresentLines, ExtensionLineWithinBlankingIsSwitchedOff)
{
    // Only 0.5 lies between the attachment and the line end, less than the blanking of 1. The
    // builder clears the flag in the element itself, yet keeps an empty entry so that side 1 is
    // still found at index 1.
    e.attachPoint1 = Kit_pnt(0, -0.5, 0);
    Builder().BuildExtensionLines();
    EXPECT_EQ(e.extLine1Shown, 0);
    EXPECT_EQ(Builder().extensionLines[0].size(), 0u);
    EXPECT_EQ(e.extLine2Shown, 1);
    EXPECT_EQ(Builder().extensionLines[1].size(), 2u);
}

TEST_F(PresentLines, ExtensionLineShorterThanItsOverrunIsNotDrawnButStaysShown)
{
    // The distance of 1.5 is more than the blanking of 1 but less than the overrun of 2. Unlike in
    // the case above, only the points are missing and the flag stays set.
    e.attachPoint2 = Kit_pnt(100, -1.5, 0);
    Builder().BuildExtensionLines();
    EXPECT_EQ(Builder().extensionLines[1].size(), 0u);
    EXPECT_EQ(e.extLine2Shown, 1);
}

TEST_F(PresentLines, JoggedExtensionLineMovesTheLineEnd)
{
    // Shift 5 along the line (stored with the opposite sign), depth 4,
    // slanted at 45 degrees.
    e.extLine1Jogged = 1;
    e.jogShift = -5.0;
    e.jogDepth = 4.0;
    e.jogAngle = kPi / 4;
    Builder().BuildExtensionLines();
    // The upper bend lies the depth of 4 below the line end, at y = -4. At 45 degrees a shift of 5
    // also takes 5 of height, so the lower bend is at y = -9. Blanking and overrun apply as on a
    // straight line.
    EXPECT_TRUE(
        SamePoints(Builder().extensionLines[0], {{0, -19, 0}, {0, -9, 0}, {5, -4, 0}, {5, 2, 0}}));
    // The moved end is written back to the element, so whatever reads lineEnd1 after this call
    // starts from the jogged position.
    EXPECT_TRUE(SamePoints(Tab({e.lineEnd1}), {{5, 0, 0}}));
    // The second side is straight, from the other end.
    EXPECT_TRUE(SamePoints(Builder().extensionLines[1], {{100, -19, 0}, {100, 2, 0}}));
}

TEST_F(PresentLines, FirstFilledMovesALoneSecondLineToEntryZero)
{
    // With the first line off, the second one's points go to entry 0. From then on the index no
    // longer tells the side, but the list keeps its two entries.
    e.extLine1Shown = 0;
    Builder().BuildExtensionLinesFirstFilled();
    ASSERT_EQ(Builder().extensionLines.size(), 2u);
    EXPECT_TRUE(SamePoints(Builder().extensionLines[0], {{100, -19, 0}, {100, 2, 0}}));
    EXPECT_EQ(Builder().extensionLines[1].size(), 0u);
}

TEST_F(PresentLines, ArcExtensionLineRunsFromBlankingToPastTheFarEnd)
{
    // The radius is 10, so blanking 1 and overrun 2 become angles of 0.1 and 0.2. In the first
    // case the arc starts at pi/2 - 0.1, runs clockwise to the far end at angle 0 and stops at
    // -0.2. The second case is its mirror image.
    struct Case {
        const char* name;
        Kit_pnt attach;
        double startAngle;  // attachment angle less the blanking (1/10 rad)
        double endAngle;    // past the far end by the overrun (2/10 rad)
    };
    const std::vector<Case> cases = {
        {"measured point on the left of the radius", {0, 10, 0}, kPi / 2 - 0.1, -0.2},
        {"measured point on the right", {0, -10, 0}, -kPi / 2 + 0.1, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Side 0: about the second end, towards the first.
        e.lineEnd2 = Kit_pnt(0, 0, 0);
        e.lineEnd1 = Kit_pnt(10, 0, 0);
        e.attachPoint1 = c.attach;
        builder.reset();
        // The arc is appended to the list, so the list must be empty for it to be found at index
        // 0.
        Builder().extensionLines.clear();
        EXPECT_EQ(Builder().BuildArcExtensionLine(0), 0);
        ASSERT_EQ(Builder().extensionLines.size(), 1u);
        const Kit_tab<Kit_pnt>& arc = Builder().extensionLines[0];
        ASSERT_EQ(arc.size(), 30u);
        for (const Kit_pnt& p : arc) EXPECT_NEAR(p.Norm(), 10.0, 1e-9);
        EXPECT_TRUE(SamePoints(Tab({arc[0], arc[29]}),
                               {{10 * std::cos(c.startAngle), 10 * std::sin(c.startAngle), 0},
                                {10 * std::cos(c.endAngle), 10 * std::sin(c.endAngle), 0}}));
    }
    // A given centre replaces the dimension-line end.
    const Kit_pnt centre(5, 0, 0);
    // This point is 5 from the given centre but sqrt(50) from lineEnd2, so the radius checked
    // below shows which of the two was used.
    e.attachPoint1 = Kit_pnt(5, 5, 0);
    builder.reset();
    Builder().BuildArcExtensionLine(0, &centre);
    for (const Kit_pnt& p : Builder().extensionLines[0])
        EXPECT_NEAR((p - centre).Norm(), 5.0, 1e-9);
}

TEST_F(PresentLines, DiameterArcExtensionLinesAreTwoPolylines)
{
    // A circle of radius 10 about the origin, measured at its top and
    // bottom; each arc stays a line of its own.
    e.kindVariant = 2;
    e.lineEnd1 = Kit_pnt(-10, 0, 0);
    e.lineEnd2 = Kit_pnt(10, 0, 0);
    e.attachPoint1 = Kit_pnt(0, 10, 0);
    e.attachPoint2 = Kit_pnt(0, -10, 0);
    const Kit_pnt centre(0, 0, 0);
    Builder().DiameterExtensionLines(&centre);
    ASSERT_EQ(Builder().extensionLines.size(), 2u);
    ASSERT_EQ(Builder().extensionLines[0].size(), 30u);
    ASSERT_EQ(Builder().extensionLines[1].size(), 30u);
    // Side 0 ends past the first end, side 1 past the second.
    EXPECT_LT(Builder().extensionLines[0][29].x, -9.7);
    // The overrun of 2 on radius 10 carries the arc 0.2 rad past the end, where x is 10 *
    // cos(0.2), about 9.80. The bound of 9.7 leaves a little room.
    EXPECT_GT(Builder().extensionLines[1][29].x, 9.7);
    EXPECT_NEAR(Builder().extensionLines[1][0].y, -10 * std::cos(0.1), 1e-9);
}

TEST_F(PresentLines, RadiusExtensionLinesSwapTerminatorsForTextOnTheSecondSide)
{
    // One differing value is set in each of the three terminator arrays, so an array left out of
    // the swap would be noticed. The swap is made in the element and happens even though no
    // extension line is shown.
    e.textSide = 2;
    e.terminatorCode[0] = 3;
    e.terminatorSize[1] = 7.0;
    e.terminatorAngle[0] = 0.5;
    e.extLine1Shown = e.extLine2Shown = 0;
    Builder().RadiusExtensionLines();
    EXPECT_EQ(e.terminatorCode[0], 1);
    EXPECT_EQ(e.terminatorCode[1], 3);
    EXPECT_EQ(e.terminatorSize[0], 7.0);
    EXPECT_EQ(e.terminatorAngle[1], 0.5);
    // Neither line shown: none built.
    EXPECT_EQ(Builder().extensionLines.size(), 0u);
}

TEST_F(PresentLines, CumulateOrigin)
{
    struct Case {
        const char* name;
        int mode;
        int position;
        bool onLeader;
        Kit_pnt X;
        Kit_vec N;
        Kit_pnt textPoint;
        std::vector<Kit_pnt> extension;  // side 1's extension line after
    };
    const Kit_pnt t0(30, 30, 0);
    const std::vector<Kit_pnt> straight = {{100, -19, 0}, {100, 2, 0}};
    std::vector<Kit_pnt> extended = straight;
    extended.push_back(Kit_pnt(100, 5, 0));
    // Side 1 ends at x = 100. In the middle, the origin is 50 less the offset of 3, which gives
    // 47; at the end it is 100 less the shift of 4, which gives 96. Beyond the line, the extension
    // line gains a point at y = 5 and the text starts 3 further on, at y = 8. On a leader beyond
    // the line, the text point itself is the origin.
    const std::vector<Case> cases = {
        {"in line, in the middle", 1, 2, false, {47, 0, 0}, {-1, 0, 0}, t0, straight},
        {"in line, at the end", 1, 3, false, {96, 0, 0}, {-1, 0, 0}, t0, straight},
        {"in line, on a leader", 1, 3, true, {96, 0, 0}, {-1, 0, 0}, {92, 0, 0}, straight},
        {"beyond the extension line", 2, 0, false, {100, 8, 0}, {0, 1, 0}, t0, extended},
        {"beyond, on a leader", 2, 0, true, t0, {0, 1, 0}, t0, extended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The element is refilled for each case because CumulateOrigin can move textPoint, as the
        // third case shows.
        e = LinearElement();
        e.textPoint = t0;
        e.cumulateMode = c.mode;
        e.cumulateTextPosition = c.position;
        e.onLeader = c.onLeader;
        e.cumulateMidOffset = 3.0;
        e.cumulateEndShift = 4.0;
        e.cumulateTextGap = 6.0;
        e.jogShift = 2.0;
        e.cumulateExtension = 5.0;
        e.cumulateTextDistance = 3.0;
        builder.reset();
        // The extension lines must exist first: in mode 2 CumulateOrigin adds its point to the one
        // already built.
        Builder().BuildExtensionLines();
        Kit_pnt X;
        Kit_vec N;
        Builder().CumulateOrigin(X, 1, N);
        EXPECT_TRUE(SamePoints(Tab({X, N, e.textPoint}), {c.X, c.N, c.textPoint}));
        EXPECT_TRUE(SamePoints(Builder().extensionLines[1], c.extension));
    }
}

TEST_F(PresentLines, SlideBoxOntoLineAlongItsHeight)
{
    // The line y = 0 along X; a box above it.
    struct Case {
        const char* name;
        Kit_vec xAxis;
        Kit_vec shift;
        Kit_vec want;
    };
    const double h = std::sqrt(0.5);
    const double top = 5 + 2 * std::sqrt(2.0);  // the upper corner of the turned box
    // The square box spans y from 5 to 7, and it is its far side that must land on the line, hence
    // -7. With the offset the top is at 8, and the result is the slide from that moved position.
    // Turned by 45 degrees, the box can move only along (1, -1), so coming down by top also
    // carries it sideways by top. In the last case the height is parallel to the line and the
    // result is zero.
    const std::vector<Case> cases = {
        {"square to the line: straight down by its top", {1, 0, 0}, {0, 0, 0}, {0, -7, 0}},
        {"moved first by the offset", {1, 0, 0}, {0, 1, 0}, {0, -8, 0}},
        {"turned by 45 degrees: along its own height", {h, h, 0}, {0, 0, 0}, {top, -top, 0}},
        {"height along the line: cannot slide", {0, 1, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_OrientedBox box;
        box.Set(Kit_pnt(0, 5, 0), 2, 2, c.xAxis, Kit_vec(0, 0, 1));
        Kit_vec out;
        Builder().SlideBoxOntoLine(out, Kit_pnt(0, 0, 0), Kit_vec(1, 0, 0), box, c.shift);
        EXPECT_TRUE(SamePoints(Tab({out}), {c.want}, 1e-9));
    }
}

// ---- Branches.

TEST_F(PresentLines, AddPolylineStubAndGroups)
{
    g5r_DimPresentationBuilder& b = WithTwoLines();
    // The arguments are side, group, points and a flag for drawing the line. With the flag at 0
    // the branch shrinks to a stub of 0.0001, just enough to give the terminator a direction.
    b.AddPolyline(0, 1, Tab({{0, 0, 0}, {10, 0, 0}}), 0);
    b.AddPolyline(1, 2, Tab({{0, 0, 0}, {10, 0, 0}}), 1);
    b.AddPolyline(1, -5, Tab({{0, 0, 0}, {10, 0, 0}}), 1);
    b.AddPolyline3(2, 0, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 1);
    b.AddArc(0, 2, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1);
    ASSERT_EQ(b.elements.size(), 5u);
    // A terminator with a vanishing line, pointing to the second point.
    EXPECT_TRUE(SamePoints(b.elements[0].points, {{0, 0, 0}, {0.0001, 0, 0}}));
    EXPECT_EQ(b.elements[0].group, 1);
    EXPECT_EQ(b.elements[0].sense, -1);
    // A group naming no extension line (there are two) draws none.
    EXPECT_EQ(b.elements[1].group, -1);
    EXPECT_EQ(b.elements[2].group, -1);
    // The points come in the reverse order of the arguments.
    EXPECT_TRUE(SamePoints(b.elements[3].points, {{3, 0, 0}, {2, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(b.elements[3].side, 2);
    EXPECT_EQ(b.elements[4].kind, 1);
    EXPECT_EQ(b.elements[4].group, -1);
    EXPECT_EQ(b.elements[4].sense, 1);
}

TEST_F(PresentLines, StraightDimensionLineBranches)
{
    struct Case {
        const char* name;
        int arrows;
        int leaderMode;
        int firstCode;
        Kit_pnt T;
        int side;
        std::vector<Kit_pnt> first;
        std::vector<Kit_pnt> second;
    };
    const Kit_pnt A1(0, 0, 0), A2(100, 0, 0);
    const Kit_pnt mid(50, 5, 0), past2(120, 5, 0), before1(-20, 5, 0);
    // Outside pieces: the outside arrow length 10 and 0.00001 more.
    const Kit_pnt E1(-10.00001, 0, 0), E2(110.00001, 0, 0);
    // The returned side is 0 for text between the ends, 1 before the first and 2 past the second.
    // With arrows inside, the branch next to the text goes back over the whole line before
    // reaching it: A2, A1, then 120. With both arrows outside, a branch stops at its outside piece
    // unless leader mode 2 continues it. With only one outside, that one goes on to the text even
    // in mode 0.
    const std::vector<Case> cases = {
        {"inside, text between", 1, 0, 1, mid, 0, {A1, mid}, {A2, mid}},
        {"inside, text past the second end", 1, 0, 1, past2, 2, {A1, A2}, {A2, A1, past2}},
        {"inside, text before the first end", 0, 0, 1, before1, 1, {A1, A2, before1}, {A2, A1}},
        {"inside, text on the first end counts as past the second",
         1,
         0,
         1,
         A1,
         2,
         {A1, A2},
         {A2, A1, A1}},
        {"outside, text between", 2, 0, 1, mid, 0, {A1, E1}, {A2, E2}},
        {"outside, continued to the text", 2, 2, 1, mid, 0, {A1, E1, mid}, {A2, E2, mid}},
        {"outside, text past the second end", 3, 0, 1, past2, 2, {A1, E1}, {A2, past2}},
        {"first inside, second outside", 4, 0, 1, mid, 0, {A1, mid}, {A2, E2, mid}},
        {"first outside, second inside", 5, 0, 1, mid, 0, {A1, E1, mid}, {A2, mid}},
        {"outside without a first terminator: a piece of nothing",
         2,
         0,
         0,
         mid,
         0,
         {A1, {-0.00001, 0, 0}},
         {A2, E2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e = LinearElement();
        e.arrowPlacement = c.arrows;
        e.outsideLeaderMode = c.leaderMode;
        e.terminatorCode[0] = c.firstCode;
        builder.reset();
        g5r_DimPresentationBuilder& b = WithTwoLines();
        EXPECT_EQ(b.AddDimensionLines(c.T), c.side);
        ASSERT_EQ(b.elements.size(), 2u);
        EXPECT_TRUE(SamePoints(b.elements[0].points, c.first));
        EXPECT_TRUE(SamePoints(b.elements[1].points, c.second));
        // Each branch carries its own side for the terminator and the matching group for the
        // extension line.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(b.elements[i].side, i);
            EXPECT_EQ(b.elements[i].group, i);
            EXPECT_EQ(b.elements[i].kind, 0);
        }
    }
}

TEST_F(PresentLines, ArrowsGoOutsideWhenTheTerminatorsLeaveNoRoom)
{
    // 5 long, two square terminators of 3: no room inside.
    e.lineEnd2 = Kit_pnt(5, 0, 0);
    // Code 5 is as long as its size, so the two terminators need 6 where only 5 is available, even
    // with a text length of 0. The pieces then run 10.00001 outwards from 0 and from 5.
    e.terminatorCode[0] = e.terminatorCode[1] = 5;
    e.arrowPlacementAuto = 2;
    e.textLength = 0.0;
    g5r_DimPresentationBuilder& b = WithTwoLines();
    b.AddDimensionLines(Kit_pnt(2.5, 1, 0));
    ASSERT_EQ(b.elements.size(), 2u);
    EXPECT_TRUE(SamePoints(b.elements[0].points, {{0, 0, 0}, {-10.00001, 0, 0}}));
    EXPECT_TRUE(SamePoints(b.elements[1].points, {{5, 0, 0}, {15.00001, 0, 0}}));
    // The element keeps its placement.
    EXPECT_EQ(e.arrowPlacement, 1);
}

TEST_F(PresentLines, RadialLineByHalfSenseAndArrows)
{
    struct Case {
        int halfSense;
        int arrows;
        std::vector<Kit_pnt> points;
    };
    const Kit_pnt A1(0, 0, 0), A2(100, 0, 0), T(30, 10, 0);
    // The radial line is a single element in every case. With half sense 2 and arrows inside, it
    // touches the text point twice, once from each end. The outside piece here is exactly 10 long,
    // without the excess that straight dimension lines have.
    const std::vector<Case> cases = {
        {1, 1, {A1, T}},
        {1, 2, {A1, {-10, 0, 0}, T}},
        {2, 1, {A1, T, A2, T}},
        {2, 2, {A1, A2, T}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("half sense " + std::to_string(c.halfSense) + ", arrows " +
                     std::to_string(c.arrows));
        e.halfSense = c.halfSense;
        e.arrowPlacement = c.arrows;
        builder.reset();
        g5r_DimPresentationBuilder& b = WithTwoLines();
        b.AddRadialLine(T);
        ASSERT_EQ(b.elements.size(), 1u);
        EXPECT_TRUE(SamePoints(b.elements[0].points, c.points));
        EXPECT_EQ(b.elements[0].side, 0);
        EXPECT_EQ(b.elements[0].group, 0);
    }
}

TEST_F(PresentLines, ExtentLeaderAndLeaderLine)
{
    g5r_DimPresentationBuilder& b = WithTwoLines();
    Kit_pnt T;
    // T comes back as the middle of the extent: half of 6 along Y from (10, 0) is (10, 3). The
    // last argument tells whether the arrow is inside; if it is 0, the line first steps back by 2
    // to y = -2 and then runs to y = 6.
    b.AddExtentLeader(T, {10, 0, 0}, {0, 1, 0}, 6, 2, 1);
    EXPECT_TRUE(SamePoints(Tab({T}), {{10, 3, 0}}));
    b.AddExtentLeader(T, {10, 0, 0}, {0, 1, 0}, 6, 2, 0);
    ASSERT_EQ(b.elements.size(), 2u);
    EXPECT_TRUE(SamePoints(b.elements[0].points, {{10, 0, 0}, {10, 6, 0}}));
    EXPECT_TRUE(SamePoints(b.elements[1].points, {{10, 0, 0}, {10, -2, 0}, {10, 6, 0}}));
    EXPECT_EQ(b.elements[1].group, -1);

    // A leader line gets an outside piece unless the arrows are inside or
    // only the first is.
    for (int arrows : {1, 4, 2, 5}) {
        SCOPED_TRACE("arrows " + std::to_string(arrows));
        e.arrowPlacement = arrows;
        // Without clearing, elements[0] would still be the leader of the previous placement.
        b.elements.clear();
        b.AddLeaderLine({0, 0, 0}, {20, 0, 0});
        if (arrows == 1 || arrows == 4)
            EXPECT_TRUE(SamePoints(b.elements[0].points, {{0, 0, 0}, {20, 0, 0}}));
        else
            EXPECT_TRUE(SamePoints(b.elements[0].points, {{0, 0, 0}, {-10, 0, 0}, {20, 0, 0}}));
    }
}

TEST_F(PresentLines, CurveBranchesFollowTheGuideCurve)
{
    // A bent guide curve from the first end to the second.
    e.leaderCurve = Kit_NurbsCurve::createPolygon(Tab({{0, 0, 0}, {50, 10, 0}, {100, 0, 0}}));
    e.textOffLine = 0;
    g5r_DimPresentationBuilder& b = WithTwoLines();
    // The first argument is the last vertex to include, or -1 for the whole curve, and the second
    // reverses the direction. Index 1 taken from the far end therefore gives (100, 0) and (50,
    // 10).
    Kit_tab<Kit_pnt> all, back, upTo1;
    b.CurveVertices(-1, 0, all);
    b.CurveVertices(-1, 1, back);
    b.CurveVertices(1, 1, upTo1);
    EXPECT_TRUE(SamePoints(all, {{0, 0, 0}, {50, 10, 0}, {100, 0, 0}}));
    EXPECT_TRUE(SamePoints(back, {{100, 0, 0}, {50, 10, 0}, {0, 0, 0}}));
    EXPECT_TRUE(SamePoints(upTo1, {{100, 0, 0}, {50, 10, 0}}));

    // Text on the line (anchor side 0), arrows inside: each side runs
    // along the curve up to the text's segment.
    const Kit_pnt T(25, 5, 0);
    // T is the middle of the first segment. Both branches stop at that segment's end vertex (50,
    // 10), so together they cover the whole curve.
    EXPECT_EQ(b.AddCurveDimensionLines(T, 1), 0);
    ASSERT_EQ(b.elements.size(), 2u);
    EXPECT_TRUE(SamePoints(b.elements[0].points, {{0, 0, 0}, {50, 10, 0}}));
    EXPECT_TRUE(SamePoints(b.elements[1].points, {{100, 0, 0}, {50, 10, 0}}));

    // Arrows outside: the terminator at the end, a piece out along the
    // end tangent, then back along the curve.
    e.arrowPlacement = 2;
    e.outsideArrowLength = std::sqrt(26.0);  // the tangent at the first end is -(5, 1)/sqrt(26)
    b.elements.clear();
    b.AddCurveDimensionLines(T, 1);
    ASSERT_EQ(b.elements.size(), 2u);
    // The outside length sqrt(26) times the unit tangent gives exactly (-5, -1). The end point
    // appears twice because the branch goes out and returns through it before following the curve.
    EXPECT_TRUE(
        SamePoints(b.elements[0].points, {{0, 0, 0}, {-5, -1, 0}, {0, 0, 0}, {50, 10, 0}}, 1e-6));
}

// ---- Lines and the text.

TEST_F(PresentLines, CutLinesBehindText)
{
    struct Case {
        const char* name;
        std::vector<Kit_pnt> line;
        int keepCut;
        std::vector<std::vector<Kit_pnt>> pieces;  // element 0, then the new ones
    };
    // The text covers [40, 60] x [-5, 5]; the cut is made at the box grown by
    // 2 on every side.
    const std::vector<Case> cases = {
        {"through the text, cuts kept",
         {{0, 0, 0}, {100, 0, 0}},
         1,
         {{{0, 0, 0}, {38, 0, 0}}, {{62, 0, 0}, {100, 0, 0}}}},
        {"through the text: what follows it is dropped",
         {{0, 0, 0}, {100, 0, 0}},
         0,
         {{{0, 0, 0}, {38, 0, 0}}}},
        {"ending in the text", {{0, 0, 0}, {50, 0, 0}}, 0, {{{0, 0, 0}, {38, 0, 0}}}},
        {"beside the text", {{0, 20, 0}, {100, 20, 0}}, 0, {{{0, 20, 0}, {100, 20, 0}}}},
        {"through the margin only: kept whole past the gap",
         {{0, 6, 0}, {100, 6, 0}},
         0,
         {{{0, 6, 0}, {38, 6, 0}}, {{62, 6, 0}, {100, 6, 0}}}},
        {"starting in the text: its terminator kept",
         {{50, 0, 0}, {100, 0, 0}},
         1,
         {{{50, 0, 0}, {50.00001, 0, 0}}, {{62, 0, 0}, {100, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder.reset();
        g5r_DimPresentationBuilder& b = WithTwoLines();
        // The box sits on the current builder's formatter, so it has to be set after the reset.
        TextBox(40, -5, 60, 5);
        Kit_tab<Kit_pnt> line;
        for (const Kit_pnt& p : c.line) line.push_back(p);
        b.AddPolyline(0, 0, line, 1);
        EXPECT_EQ(b.CutLinesBehindText(c.keepCut), 0);
        ASSERT_EQ(b.elements.size(), c.pieces.size());
        for (std::uint32_t i = 0; i < b.elements.size(); ++i) {
            EXPECT_TRUE(SamePoints(b.elements[i].points, c.pieces[i], 1e-6)) << "element " << i;
            // The first piece keeps its side and group. The pieces added by the cut have -1 for
            // both, so they bring neither a second terminator nor a second extension line.
            EXPECT_EQ(b.elements[i].side, i == 0 ? 0 : -1);
            EXPECT_EQ(b.elements[i].group, i == 0 ? 0 : -1);
        }
    }
}

TEST_F(PresentLines, CutArcsBehindText)
{
    // A quarter circle of radius 10 from (10, 0) to (0, 10); the text
    // covers [6, 8] x [6, 8], grown to [4, 10] x [4, 10]: the arc enters it
    // at (sqrt 84, 4) and leaves at (4, sqrt 84).
    const double r84 = std::sqrt(84.0);
    for (int keepCut : {1, 0}) {
        SCOPED_TRACE(keepCut ? "cuts kept" : "past the text dropped");
        builder.reset();
        g5r_DimPresentationBuilder& b = WithTwoLines();
        TextBox(6, 6, 8, 8);
        // The points are passed as centre, far point, arrow point, so the arc begins at (10, 0)
        // although that comes last.
        b.AddArc(0, 0, {0, 0, 0}, {0, 10, 0}, {10, 0, 0}, 1);
        b.CutLinesBehindText(keepCut);
        ASSERT_EQ(b.elements.size(), keepCut ? 2u : 1u);
        // The crossings follow from 84 + 16 = 100, the squared radius. They are compared to 0.011
        // only, so the test does not ask for an exact cut.
        EXPECT_TRUE(SamePoints(Tab({b.elements[0].arrowPoint, b.elements[0].farPoint}),
                               {{10, 0, 0}, {r84, 4, 0}}, 0.011));
        if (!keepCut) continue;
        const g5r_DimPresElement& rest = b.elements[1];
        EXPECT_EQ(rest.kind, 1);
        EXPECT_EQ(rest.sense, 1);
        EXPECT_EQ(rest.side, -1);
        EXPECT_EQ(rest.group, -1);
        // The rest keeps the centre and the far point of the original arc, and its arrow point
        // becomes the place where the arc leaves the grown box.
        EXPECT_TRUE(SamePoints(Tab({rest.center, rest.arrowPoint, rest.farPoint}),
                               {{0, 0, 0}, {4, r84, 0}, {0, 10, 0}}, 0.011));
    }
}

TEST_F(PresentLines, ExtendElementToText)
{
    g5r_DimPresentationBuilder& b = WithTwoLines();
    TextBox(40, -5, 60, 5);
    b.AddPolyline(0, 0, Tab({{0, 0, 0}, {30, 0, 0}}), 1);
    b.AddArc(1, 1, {0, 0, 0}, {10 * std::cos(0.5), 10 * std::sin(0.5), 0}, {10, 0, 0}, 1);
    // Two elements exist, so -1 and 2 are the indices just outside the list. Both are refused with
    // -1.
    EXPECT_EQ(b.ExtendElementToText(-1), -1);
    EXPECT_EQ(b.ExtendElementToText(2), -1);
    EXPECT_EQ(b.ExtendElementToText(0), 0);
    // The line gets a new point at the far edge of the text box, x = 60, and keeps its old end at
    // 30. The margin of 2 used for cutting plays no part here.
    EXPECT_TRUE(SamePoints(b.elements[0].points, {{0, 0, 0}, {30, 0, 0}, {60, 0, 0}}));
    // The arc reaches round to the box's farthest corner, (6, 8).
    TextBox(6, 6, 8, 8);
    // The arc ended at 0.5 rad. The corner (6, 8) is at about 0.93 rad, the largest angle among
    // the box's corners, and it lies on the circle because 36 + 64 = 100, so the far point falls
    // exactly on it.
    EXPECT_EQ(b.ExtendElementToText(1), 0);
    EXPECT_TRUE(SamePoints(Tab({b.elements[1].farPoint}), {{6, 8, 0}}));
}

}  // namespace
