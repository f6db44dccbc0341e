// The small rules of the dimension presentation builder, in tables: the
// reading direction turned to the view, the text offset direction, anchor
// codes by alignment and direction, the mirrored anchor, text directions by
// reference and mode, the dimension direction and its reversal, placement
// flags, kind codes, the element's scaling and sub-kind, and the point and
// flag tests the layouts ask for.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "kit/dim_builder/g5r_dim_presentation.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/text/g5r_text_state.h"

namespace {

constexpr double kPi = std::numbers::pi;
// One component of a unit vector at 45 degrees, about 0.7071. It is const and not constexpr
// because std::sqrt is not portably usable in constant expressions.
const double kR = std::sqrt(0.5);

std::string Str(const Kit_pnt& p)
{
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

::testing::AssertionResult Near(const Kit_pnt& got, const Kit_pnt& want, double tol = 1e-12)
{
    // Compares the length of the difference, not each coordinate. A NaN coordinate makes the
    // comparison false, so a NaN result fails here and never passes unnoticed.
    if ((got - want).Norm() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Str(got) << ", want " << Str(want);
}

// The builder keeps the address of e, so a test sets the fields of e first and then calls a rule.
// Fields stay set between calls within one test, while googletest makes a new fixture, and so a
// new e, for each test.
class PresentationRules : public testing::Test {
protected:
    void SetUp() override
    {
        // The text state and the view angle are shared by the whole process, so both are put back
        // before and after each test. Otherwise a view turned in one test would change the reading
        // directions in the next.
        g5r_text_state().reset();
        g5r_drw_set_view_angle(0.0);
    }
    void TearDown() override
    {
        g5r_drw_set_view_angle(0.0);
        g5r_text_state().reset();
    }
    g5r_DimV4Fields e;
    Kit_SmartPtr<Kit_Entity> slot;
    g5r_DimPresentationBuilder b{&e, &slot, Kit_string("")};
};

}  // namespace

// A vector that reads backwards or downwards is negated and not normalised. An X component of
// 0.0005 still counts as vertical, so (0.0005, -1) is turned by its Y, while 0.002 already counts
// as reading to the right and (0.002, -1) stays.
TEST_F(PresentationRules, TextTurnedToReadInTheView)
{
    struct Case {
        double viewAngle;
        Kit_vec in;
        Kit_vec out;
    };
    const Case cases[] = {
        {0.0, {-1, 0, 0}, {1, 0, 0}},
        {0.0, {0, -1, 0}, {0, 1, 0}},
        {0.0, {0.0005, -1, 0}, {-0.0005, 1, 0}},
        {0.0, {0.002, -1, 0}, {0.002, -1, 0}},
        {0.0, {1, 0, 0}, {1, 0, 0}},
        {0.0, {0, 1, 0}, {0, 1, 0}},
        // Turned by the view: (0, 1) reads as (-1, 0) in a view turned by 90 degrees.
        {kPi / 2, {0, 1, 0}, {0, -1, 0}},
        {kPi / 2, {0, -1, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        g5r_drw_set_view_angle(c.viewAngle);
        Kit_vec x = c.in;
        // The result is 0 for turned and unturned vectors alike, so only the vector tells whether
        // a turn took place.
        EXPECT_EQ(b.TurnToViewReading(x), 0);
        EXPECT_TRUE(Near(x, c.out)) << Str(c.in) << " view " << c.viewAngle;
    }
}

// Reference 2 with mode 1 leaves the offset alone and returns 0. The other pairs here return 1
// even when the vector already points up and is not changed, so 1 means that the rule was applied,
// not that the vector was turned.
TEST_F(PresentationRules, OffsetTurnedUp)
{
    struct Case {
        int ref;
        int mode;
        Kit_vec in;
        Kit_vec out;
        int result;
    };
    const Case cases[] = {
        {2, 1, {0, -1, 0}, {0, -1, 0}, 0},
        {0, 0, {0, -1, 0}, {0, 1, 0}, 1},
        {0, 0, {0, 1, 0}, {0, 1, 0}, 1},
        {2, 2, {kR, -kR, 0}, {-kR, kR, 0}, 1},
        // Along the sheet's X: turned away from it.
        {0, 0, {1, 0, 0}, {-1, 0, 0}, 1},
        {0, 0, {-1, 0, 0}, {-1, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        e.orientRef = c.ref;
        e.orientMode = c.mode;
        Kit_vec n = c.in;
        EXPECT_EQ(b.OrientOffsetUp(n), c.result);
        EXPECT_TRUE(Near(n, c.out)) << Str(c.in);
    }
}

// The direction is both written to n and returned. For kind 4 and V along X, codes -1 and 1 give V
// turned left by 90 degrees, code 0 gives the opposite, and a code such as 5 gives the zero
// vector.
TEST_F(PresentationRules, OffsetDirections)
{
    const Kit_vec V(1, 0, 0);
    Kit_vec n;
    e.dimKind = 4;
    EXPECT_TRUE(Near(b.OffsetDirection(n, V, -1), Kit_vec(0, 1, 0)));
    EXPECT_TRUE(Near(b.OffsetDirection(n, V, 0), Kit_vec(0, -1, 0)));
    EXPECT_TRUE(Near(b.OffsetDirection(n, V, 1), Kit_vec(0, 1, 0)));
    EXPECT_TRUE(Near(b.OffsetDirection(n, V, 5), Kit_vec(0, 0, 0)));
    // A linear dimension: towards its line from the first measured point.
    e.dimKind = 1;
    // From the measured point to the line is (-3, -5). Only the part across V counts, (0, -5),
    // which becomes the unit vector (0, -1).
    e.lineEnd1 = Kit_pnt(0, -5, 0);
    e.attachPoint1 = Kit_pnt(3, 0, 0);
    EXPECT_TRUE(Near(b.OffsetDirection(n, V, -1), Kit_vec(0, -1, 0)));
    // Measured point on the line: no direction, and no NaN.
    e.attachPoint1 = e.lineEnd1;
    b.OffsetDirection(n, V, -1);
    EXPECT_TRUE(Near(n, Kit_vec(0, 0, 0)));
    // Once cumulated is set, the same coincident points still give a direction, and code 0 now
    // gives (0, 1), the opposite of what it gave for kind 4.
    e.cumulated = 1;
    EXPECT_TRUE(Near(b.OffsetDirection(n, V, 0), Kit_vec(0, 1, 0)));
}

// The codes number a grid of three columns and three rows from the bottom left, code = column + 3
// * row, so 0 is bottom left, 4 the centre and 8 top right. Position kind 3 with alignments 1 to 3
// gives the bottom row, kind 2 the middle row.
TEST_F(PresentationRules, AnchorCodes)
{
    struct Case {
        int positionKind;
        int alignment;
        Kit_vec V;
        int code;
    };
    // For position kind 0, alignment 2 gives the centre whatever the direction. Otherwise the
    // larger component of V decides: (1, 0.5) is mostly rightwards and gives 3, the middle of the
    // left side, while (0.5, -1) is mostly downwards and gives 7, the middle of the top.
    const Case cases[] = {
        {0, 2, {0, 1, 0}, 4}, {0, 2, {1, 0, 0}, 4},  {0, 0, {1, 0, 0}, 3},  {0, 0, {1, 0.5, 0}, 3},
        {0, 1, {0, 1, 0}, 1}, {0, 0, {-1, 0, 0}, 5}, {0, 0, {0, -1, 0}, 7}, {0, 3, {0.5, -1, 0}, 7},
        {3, 1, {0, 1, 0}, 0}, {3, 2, {0, 1, 0}, 1},  {3, 3, {0, 1, 0}, 2},  {3, 0, {0, 1, 0}, 4},
        {2, 1, {0, 1, 0}, 3}, {2, 3, {0, 1, 0}, 5},  {2, 2, {0, 1, 0}, 4},  {1, 1, {0, 1, 0}, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.TextAnchor(Kit_pnt(), c.V, Kit_vec(), c.alignment, c.positionKind), c.code)
            << c.positionKind << "/" << c.alignment << " " << Str(c.V);
    }
}

// Only a negative Z has an effect. The left column then moves to the right one by adding 2, as 0
// to 2 and 6 to 8, and the direction is reversed. Codes 1, 4, 5 and 7 keep their value but still
// reverse the direction, while 2 and 8 change neither, so code 5 does not behave like the rest of
// its column.
TEST_F(PresentationRules, MirroredAnchors)
{
    struct Case {
        double wz;
        int in;
        int out;
        bool reversed;
    };
    const Case cases[] = {
        {-1, 0, 2, true},  {-1, 3, 5, true}, {-1, 6, 8, true}, {-1, 1, 1, true},
        {-1, 4, 4, true},  {-1, 5, 5, true}, {-1, 7, 7, true}, {-1, 2, 2, false},
        {-1, 8, 8, false}, {1, 3, 3, false}, {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        int code = c.in;
        Kit_vec x(1, 0, 0);
        b.MirrorAnchor(Kit_vec(0, 0, c.wz), code, x);
        EXPECT_EQ(code, c.out) << c.in;
        EXPECT_TRUE(Near(x, Kit_vec(c.reversed ? -1 : 1, 0, 0))) << c.in;
    }
}

// The reference and the mode together choose the source of the direction. Reference 1 with mode 0
// ignores a slanted V and gives the sheet's X, with mode 4 it takes the given angle, and reference
// 2 with mode 0 takes Q. A reference such as 7 gives the zero vector.
TEST_F(PresentationRules, TextDirections)
{
    struct Case {
        int ref;
        int mode;
        double angle;
        Kit_vec V;
        Kit_vec Q;
        Kit_vec X;
    };
    const double c30 = std::cos(kPi / 6);
    const Case cases[] = {
        {0, 0, 0, {-1, 0, 0}, {}, {-1, 0, 0}},        {1, 0, 0, {kR, kR, 0}, {}, {1, 0, 0}},
        {2, 0, 0, {1, 0, 0}, {0, -1, 0}, {0, -1, 0}}, {2, 2, 0, {1, 0, 0}, {-1, 0, 0}, {1, 0, 0}},
        {1, 1, 0, {1, 0, 0}, {}, {0, 1, 0}},          {1, 3, 0, {1, 0, 0}, {}, {0, 1, 0}},
        {1, 3, 0, {0, -1, 0}, {}, {0, -1, 0}},        {1, 4, kPi / 6, {1, 0, 0}, {}, {c30, 0.5, 0}},
        {7, 0, 0, {1, 0, 0}, {}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Kit_vec x;
        b.TextDirection(x, c.V, c.Q, c.ref, c.mode, c.angle, 1);
        EXPECT_TRUE(Near(x, c.X, 1e-12)) << c.ref << "/" << c.mode;
    }
    // The sheet's X of a turned view.
    g5r_drw_set_view_angle(kPi / 2);
    Kit_vec x;
    b.TextDirection(x, Kit_vec(0, -1, 0), Kit_vec(), 0, 0, 0.0, 1);
    // A view turned by 90 degrees has its X at -90 degrees in the drawing, (cos(-90), sin(-90)).
    // The cosine is a tiny rounding value and not an exact 0, so it is written as computed.
    EXPECT_TRUE(Near(x, Kit_vec(std::cos(-kPi / 2), -1, 0), 1e-12));
}

TEST_F(PresentationRules, DimensionDirectionAndItsReversal)
{
    e.lineEnd1 = Kit_pnt(0, 0, 0);
    e.lineEnd2 = Kit_pnt(0, 4, 0);
    struct Case {
        int onLeader;
        int offLine;
        int halfSense;
        int textSide;
        int reversed;
    };
    // With the text on the line and no leader, halfSense 2 and textSide 2 each turn the direction
    // once, so both together cancel out. With just one of onLeader and textOffLine set, textSide 1
    // reverses it, and with both set it no longer does.
    const Case cases[] = {
        {0, 0, 0, 0, 0}, {0, 0, 2, 0, 1}, {0, 0, 0, 2, 1}, {0, 0, 2, 2, 0}, {0, 1, 0, 1, 1},
        {0, 1, 2, 2, 0}, {1, 0, 0, 1, 1}, {1, 0, 2, 2, 0}, {1, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        e.onLeader = c.onLeader;
        e.textOffLine = c.offLine;
        e.halfSense = c.halfSense;
        e.textSide = c.textSide;
        Kit_vec d;
        // Starts at a value that is neither answer, so a flag left unwritten fails the check.
        int reversed = -1;
        b.DimensionDirection(d, &reversed);
        EXPECT_EQ(reversed, c.reversed) << c.onLeader << c.offLine << c.halfSense << c.textSide;
        // The ends are 4 apart, but the direction has length 1.
        EXPECT_TRUE(Near(d, Kit_vec(0, c.reversed ? -1 : 1, 0)));
    }
    // Both ends in one point: the zero direction.
    e.lineEnd2 = e.lineEnd1;
    Kit_vec d;
    EXPECT_TRUE(Near(b.DimensionDirection(d), Kit_vec()));
}

TEST_F(PresentationRules, PlacementFlagsAndKindCodes)
{
    struct Flags {
        int removal;
        int norm;
        int in;
        int out;
    };
    // Bit 2 survives only with removal mode 2, and norm type 0 replaces bit 4 by bit 8. For
    // example 7 = 4 + 2 + 1 becomes 8 + 2 + 1 = 11 when the removal mode is 2, and 35 = 32 + 2 + 1
    // becomes 32 + 8 + 1 = 41 when it is 0.
    for (const Flags& f : {Flags{2, 5, 7, 7}, Flags{0, 5, 7, 5}, Flags{2, 0, 7, 11},
                           Flags{0, 0, 35, 41}, Flags{0, 0, 0, 8}}) {
        e.lineRemovalMode = f.removal;
        e.normType = f.norm;
        EXPECT_EQ(b.PlacementFlags(f.in), f.out) << f.removal << "/" << f.norm << "/" << f.in;
    }
    struct Kind {
        int dimKind;
        int cumulated;
        int variant;
        int subKindFlag;
        int code;
    };
    // The sub-kind flag wins over the kind and over cumulated: the last two rows give 2 where kind
    // 4 alone gives 5 and a cumulated kind 1 gives 7.
    const Kind kinds[] = {{1, 0, 0, 0, 9}, {1, 1, 0, 0, 7}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 1},
                          {4, 0, 0, 0, 5}, {5, 0, 0, 0, 4}, {5, 0, 2, 0, 3}, {6, 0, 0, 0, 8},
                          {7, 0, 0, 0, 0}, {4, 0, 0, 1, 2}, {1, 1, 0, 1, 2}};
    for (const Kind& k : kinds) {
        e.dimKind = k.dimKind;
        e.cumulated = k.cumulated;
        e.kindVariant = k.variant;
        e.subKindFlag = k.subKindFlag;
        EXPECT_EQ(b.DimensionKindCode(), k.code) << k.dimKind;
    }
    // ApplySubKind rewrites dimKind in the element and returns 1 when it did so. The kind code is
    // derived from dimKind, so it changes too: kind 2 gives code 0, kind 3 gives code 1.
    e.subKind = 2;
    e.dimKind = 2;
    EXPECT_EQ(b.ApplySubKind(), 1);
    EXPECT_EQ(e.dimKind, 3);
    e.subKind = 3;
    e.dimKind = 1;
    EXPECT_EQ(b.ApplySubKind(), 0);
    EXPECT_EQ(e.dimKind, 1);
}

TEST_F(PresentationRules, ScalingOfTheElement)
{
    g5r_drw_set_view_scale(2.0);
    double* scaled[] = {
        &e.blanking1,    &e.blanking2,          &e.overrun1,           &e.overrun2,
        &e.leaderLength, &e.textShift,          &e.textVerticalOffset, &e.jogShift,
        &e.jogDepth,     &e.outsideArrowLength, &e.leaderFirstLength,  &e.auxLength1,
        &e.auxLength2,   &e.terminatorSize[0],  &e.terminatorSize[1],  &e.terminatorSize[2]};
    // These fields keep their value under a view scale: the angles, but also three lengths and the
    // gap for cumulated texts.
    double* kept[] = {&e.minTextClearance, &e.textLength,  &e.radiusOutsideLength,
                      &e.jogAngle,         &e.leaderAngle, &e.cumulateTextGap};
    for (double* v : scaled) *v = 1.5;
    for (double* v : kept) *v = 1.5;
    e.lineEnd2 = Kit_pnt(3, 0, 0);
    b.ScaleElement();
    // Exact comparison is fine because 1.5 * 2 = 3 has no rounding in binary.
    for (double* v : scaled) EXPECT_EQ(*v, 3.0);
    for (double* v : kept) EXPECT_EQ(*v, 1.5);
    EXPECT_TRUE(Near(e.lineEnd2, Kit_pnt(3, 0, 0)));
    // TearDown restores the view angle but not the scale, so the scale is put back here. EXPECT
    // does not leave the test, so this line is reached after a failed check as well.
    g5r_drw_set_view_scale(1.0);
}

TEST_F(PresentationRules, PointAndFlagTests)
{
    e.lineEnd1 = Kit_pnt(0, 0, 0);
    e.lineEnd2 = Kit_pnt(10, 0, 0);
    // Nearer end, only for a text off the line and not on a leader.
    EXPECT_EQ(b.NearerAttachSide(Kit_pnt(1, 0, 0)), 0);
    e.textOffLine = 1;
    EXPECT_EQ(b.NearerAttachSide(Kit_pnt(1, 0, 0)), 1);
    // The point is 5 from both ends, and a tie goes to the second end.
    EXPECT_EQ(b.NearerAttachSide(Kit_pnt(5, 0, 0)), 2);
    e.onLeader = 1;
    EXPECT_EQ(b.NearerAttachSide(Kit_pnt(1, 0, 0)), 0);

    // The shifted text point from the second end.
    struct Shift {
        int offLine;
        int onLeader;
        double distance;
    };
    e.leaderLength = 4;
    e.textShift = 7;
    // The distance is leaderLength for a text on the line, textShift for one off it and 0 on a
    // leader. It is measured from lineEnd2 along the given direction, so the first case ends at
    // (10, 4).
    for (const Shift& s : {Shift{0, 0, 4}, Shift{1, 0, 7}, Shift{0, 1, 0}, Shift{1, 1, 0}}) {
        e.textOffLine = s.offLine;
        e.onLeader = s.onLeader;
        Kit_pnt p;
        double d = -1;
        b.ShiftedTextPoint(p, Kit_vec(0, 1, 0), d);
        EXPECT_EQ(d, s.distance);
        EXPECT_TRUE(Near(p, Kit_pnt(10, s.distance, 0)));
    }

    // The two codes differ so that the result shows which one was read: a negative argument reads
    // sideCode1, zero reads sideCode2.
    e.sideCode1 = 2;
    e.sideCode2 = 1;
    EXPECT_EQ(b.SideCodeIs2(-1.0), 1);
    EXPECT_EQ(b.SideCodeIs2(0.0), 0);

    // No terminator: only without a first point, for a code of 0, on a
    // diameter or without a second point.
    struct NoTerm {
        bool p;
        int code;
        int kind;
        bool q;
        int result;
    };
    // Only its address matters: it stands for a point that is present, against a null pointer for
    // one that is absent.
    const Kit_pnt any;
    for (const NoTerm& n :
         {NoTerm{true, 0, 5, false, 0}, NoTerm{false, 0, 1, false, 1}, NoTerm{false, 0, 1, true, 0},
          NoTerm{false, 0, 5, true, 1}, NoTerm{false, 3, 5, false, 0}}) {
        e.terminatorCode[1] = n.code;
        e.dimKind = n.kind;
        EXPECT_EQ(b.NoTerminator(n.p ? &any : nullptr, 1, n.q ? &any : nullptr), n.result);
    }
    // An index this far out is answered with 0, although both points are absent.
    EXPECT_EQ(b.NoTerminator(nullptr, 7, nullptr), 0);

    // The overrun end: past the end point, or the flag cleared when the
    // line is shorter than the overrun.
    std::uint8_t flag = 1;
    Kit_pnt end;
    b.OverrunEnd(end, Kit_pnt(0, 0, 0), Kit_pnt(0, 5, 0), 2.0, flag);
    EXPECT_TRUE(Near(end, Kit_pnt(0, 7, 0)));
    EXPECT_EQ(flag, 1);
    b.OverrunEnd(end, Kit_pnt(0, 0, 0), Kit_pnt(0, 1, 0), 2.0, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(Near(end, Kit_pnt()));
    // The flag is input as well as output. It is still 0 from the call before, so even a line of
    // length 5, long enough for the overrun of 2, gives no end point.
    b.OverrunEnd(end, Kit_pnt(0, 0, 0), Kit_pnt(0, 5, 0), 2.0, flag);
    EXPECT_TRUE(Near(end, Kit_pnt()));
}

TEST_F(PresentationRules, CollinearPointsSeparated)
{
    Kit_pnt a(0, 0, 0);
    // The three points lie on the X axis, so the first is moved 1e-7 across it. Code that later
    // needs a direction or a plane from the three points then has one.
    EXPECT_EQ(b.SeparateCollinear(a, Kit_pnt(10, 0, 0), Kit_pnt(-5, 0, 0)), 1);
    EXPECT_TRUE(Near(a, Kit_pnt(0, 1e-7, 0), 1e-15));
    Kit_pnt c(0, 0, 0);
    EXPECT_EQ(b.SeparateCollinear(c, Kit_pnt(10, 0, 0), Kit_pnt(0, 1, 0)), 0);
    // A tolerance of 0 demands that a point off the line is left exactly as it was.
    EXPECT_TRUE(Near(c, Kit_pnt(), 0.0));
}

TEST_F(PresentationRules, ArrowFitAndDualDisplay)
{
    e.lineEnd1 = Kit_pnt(0, 0, 0);
    e.lineEnd2 = Kit_pnt(5, 0, 0);
    e.terminatorSize[0] = 3;
    e.terminatorSize[1] = 3;
    int mode = 1;
    // The arrows need 3 + 3 = 6 and the line has only 5, but without arrowPlacementAuto set to 2
    // the mode is not touched.
    EXPECT_EQ(b.ArrowFitTest(mode), 0);
    EXPECT_EQ(mode, 1);
    e.arrowPlacementAuto = 2;
    EXPECT_EQ(b.ArrowFitTest(mode), 1);
    EXPECT_EQ(mode, 2);
    e.lineEnd2 = Kit_pnt(7, 0, 0);
    // The mode is read and written, and the call before left it at 2.
    mode = 1;
    b.ArrowFitTest(mode);
    EXPECT_EQ(mode, 1);
    // The text length counts as well: 6 + 1.5 = 7.5 is more than the 7 available, so the arrows go
    // outside.
    e.textLength = 1.5;
    b.ArrowFitTest(mode);
    EXPECT_EQ(mode, 2);
}

TEST_F(PresentationRules, TextReferenceOfALinearDimension)
{
    // A vertical line to the right of its measured points, text offset 2.
    e.dimKind = 1;
    // The measured points lie left of the line, so the direction from them to the line is (1, 0).
    // Turning it up the sheet makes it (-1, 0), which is why the reference point ends at x = -2.
    e.attachPoint1 = Kit_pnt(-10, 0, 0);
    e.lineEnd1 = Kit_pnt(0, 0, 0);
    e.lineEnd2 = Kit_pnt(0, 20, 0);
    e.textVerticalOffset = 2.0;
    e.textAlignment = 2;
    e.orientRef = 2;
    Kit_vec X;
    Kit_pnt O;
    int code = -1;
    EXPECT_EQ(b.TextReference(Kit_pnt(0, 10, 0), Kit_vec(0, 1, 0), X, O, code), 0);
    // The offset, across the line, is turned to the sheet's upper side (the
    // left of a vertical line); the text reads upwards along the line.
    EXPECT_TRUE(Near(O, Kit_pnt(-2, 10, 0)));
    EXPECT_TRUE(Near(X, Kit_vec(0, 1, 0)));
    EXPECT_EQ(code, 4);
    // Bottom-row anchor left-aligned on a downward line: mirrored to the
    // right end and the direction turned to read upwards.
    e.textPositionKind = 3;
    e.textAlignment = 1;
    b.TextReference(Kit_pnt(0, 10, 0), Kit_vec(0, -1, 0), X, O, code);
    EXPECT_TRUE(Near(X, Kit_vec(0, 1, 0)));
    // Position kind 3 with alignment 1 gives anchor 0, and mirroring adds 2 to it while the
    // direction (0, -1) is reversed, so both outputs change together.
    EXPECT_EQ(code, 2);
}
