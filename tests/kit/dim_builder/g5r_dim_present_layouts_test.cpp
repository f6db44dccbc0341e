// The layouts of the presentation builder by kind, each a table of cases on
// an element built in memory: the dimension-line branches (polylines and
// arcs with their terminator side and extension-line group), the extension
// lines, the text leaders and the dimension they end in. The value text is
// a box of no size at the text origin, so that the text placement adds
// nothing to the lines; every expected point is worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "kit/annotations/kit_annotation_records.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/dim_builder/g5r_dim_presentation.h"
#include "kit/records/st_curve_records.h"
#include "kit/text/g5r_text_state.h"

namespace {

// Declared ahead of the helpers because the terminator angles, the leader angles and the points on
// circles below are built from it.
constexpr double kPi = std::numbers::pi;

std::string Str(const Kit_pnt& p)
{
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

::testing::AssertionResult SamePoints(const Kit_tab<Kit_pnt>& got, const std::vector<Kit_pnt>& want,
                                      double tol)
{
    // The got points are collected up front, so that a failure names the full list and not just
    // the first point that is off.
    std::ostringstream all;
    for (const Kit_pnt& p : got) all << Str(p) << " ";
    // The sizes are compared before the loop, since the loop indexes the wanted points by the
    // count of the got ones. Two empty lists count as the same, which is how an extension line
    // that isn't drawn is expected.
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

Kit_pnt Polar(double radius, double angle)
{
    return Kit_pnt(radius * std::cos(angle), radius * std::sin(angle), 0.0);
}

// An expected branch: a polyline's points, or an arc's centre, far point and
// arrow point.
struct Branch {
    // 0 for a polyline and 1 for an arc. The meaning of the points depends on it.
    int kind;
    std::vector<Kit_pnt> points;
    // The side is 0 or 1 for a branch that starts at an end of the dimension line, 2 for the text
    // leader, and -1 for a piece that only carries the line on to the text.
    int side;
    // Index of the extension line that goes with the branch, or -1 for none. It counts after any
    // exchange of ends, so group 0 is the second end's line when a layout starts from there.
    int group;
    // For an arc, the way from the arrow point to the far point: 1 counter-clockwise, 0 clockwise.
    // From (10, 0) to the point at 45 degrees is 1, from (0, 10) to the same point is 0.
    int sense;
};
Branch Line(int side, int group, std::vector<Kit_pnt> points)
{
    // ExpectBranches compares the sense for both kinds, so a polyline needs a fixed value here,
    // and -1 keeps it apart from the two arc senses.
    return {0, std::move(points), side, group, -1};
}
Branch Arc(int side, int group, const Kit_pnt& centre, const Kit_pnt& farPoint,
           const Kit_pnt& arrowPoint, int sense)
{
    // The order centre, far point, arrow point must stay the one in which ExpectBranches gathers
    // the fields of an arc.
    return {1, {centre, farPoint, arrowPoint}, side, group, sense};
}

using Setup = std::function<void(g5r_DimV4Fields&)>;
using Layout = int (g5r_DimPresentationBuilder::*)();

// One row of a table. The setup changes a copy of the base element, so rows don't affect one
// another through it; the branches are listed in the order in which the layout adds them.
struct LayoutCase {
    const char* name;
    Setup setup;
    std::vector<Branch> branches;
    // The extension lines after the layout; not checked when empty.
    std::vector<std::vector<Kit_pnt>> extensionLines = {};
};

// A horizontal distance of 100 measured 20 below its dimension line, with
// open arrows of size 3 at both ends and outside pieces of 10.
g5r_DimV4Fields Distance()
{
    // The other base elements, for radius, diameter, chamfer and angle, start from this one and
    // overwrite fields, so a change here moves expected points in most tables.
    g5r_DimV4Fields e;
    e.validFlag = 1;
    e.dimKind = 1;
    e.attachPoint1 = Kit_pnt(0, -20, 0);
    e.attachPoint2 = Kit_pnt(100, -20, 0);
    e.lineEnd1 = Kit_pnt(0, 0, 0);
    e.lineEnd2 = Kit_pnt(100, 0, 0);
    e.textPoint = Kit_pnt(50, 0, 0);
    e.extLine1Shown = 1;
    e.extLine2Shown = 1;
    // Blanking shortens an extension line at the measured point and overrun carries it past the
    // dimension line. From y = -20 to y = 0 this gives -20 + 1 = -19 up to 0 + 2 = 2, the points
    // of kExt1 and kExt2.
    e.blanking1 = e.blanking2 = 1.0;
    e.overrun1 = e.overrun2 = 2.0;
    for (int i = 0; i < 3; ++i) {
        e.terminatorCode[i] = 1;
        e.terminatorSize[i] = 3.0;
        e.terminatorAngle[i] = kPi / 3;
    }
    e.arrowPlacement = 1;
    // Length of the piece drawn outside an end when arrowPlacement is 2; with the value 1 set
    // above it has no effect on the lines.
    e.outsideArrowLength = 10.0;
    e.textSide = 1;
    e.halfSense = 1;
    e.offLineOrientRef = 2;  // off-line branches and second leader segments
    e.leaderOrientRef = 2;   // run along the direction they are given
    return e;
}

// Holds one builder together with the element and the slot it points to. The view scale is global
// to the program, so it is reset before and after each test; a case that sets it to 2 would
// otherwise change the lengths in later tests.
class PresentLayouts : public ::testing::Test {
protected:
    void SetUp() override { g5r_drw_reset_view_scale(); }
    void TearDown() override { g5r_drw_reset_view_scale(); }

    // A builder over the element with a value text of no size.
    g5r_DimPresentationBuilder& Fresh(const g5r_DimV4Fields& element)
    {
        // The builder works on this copy through a pointer and the layouts write into it, so tests
        // read changed settings back from e_ while the caller's element stays as it was.
        e_ = element;
        slot = Kit_SmartPtr<Kit_Entity>();
        // Replacing the builder destroys the one before it, so a reference returned by an earlier
        // call must not be used after the next one.
        builder = std::make_unique<g5r_DimPresentationBuilder>(&e_, &slot, Kit_string());
        // The text tree is put in by hand, in place of one made from a value, to get a text
        // without extent. It must be in place before a layout is run.
        auto* root = new Kit_GrDimTextTree(Kit_GrDimText());
        root->value.kind = 31;
        builder->formatter.root = root;
        return *builder;
    }

    void ExpectBranches(const std::vector<Branch>& want, double tol = 1e-6)
    {
        const Kit_tab<g5r_DimPresElement>& got = builder->elements;
        // A failed assertion here leaves only this helper, not the test: RunCases still goes on to
        // the extension lines of the same case. It also keeps want[i] below within range.
        ASSERT_EQ(got.size(), want.size());
        for (std::uint32_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE("branch " + std::to_string(i));
            const g5r_DimPresElement& g = got[i];
            const Branch& w = want[i];
            EXPECT_EQ(g.kind, w.kind);
            EXPECT_EQ(g.side, w.side);
            EXPECT_EQ(g.group, w.group);
            EXPECT_EQ(g.sense, w.sense);
            // The kind that was built decides which fields are read. If it differs from the wanted
            // kind, that has been reported above and the points most likely fail as well.
            if (g.kind == 1) {
                Kit_tab<Kit_pnt> arc;
                arc.push_back(g.center);
                arc.push_back(g.farPoint);
                arc.push_back(g.arrowPoint);
                EXPECT_TRUE(SamePoints(arc, w.points, tol));
            } else {
                EXPECT_TRUE(SamePoints(g.points, w.points, tol));
            }
        }
    }

    void RunCases(const g5r_DimV4Fields& base, Layout layout, const std::vector<LayoutCase>& cases,
                  double tol = 1e-6)
    {
        for (const LayoutCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The reset has to come before the setup, as some setups set the scale themselves.
            // After it, it would undo them; without it, a scale of 2 would leak into the next row.
            g5r_drw_reset_view_scale();
            g5r_DimV4Fields element = base;
            // The setup must be done before Fresh, which copies the element; later changes to this
            // local would not reach the builder.
            c.setup(element);
            g5r_DimPresentationBuilder& b = Fresh(element);
            EXPECT_EQ((b.*layout)(), 0);
            // Every layout ends in the dimension.
            EXPECT_NE(b.Dimension(), nullptr);
            ExpectBranches(c.branches, tol);
            // An empty list means no statement about extension lines, not that there are none. To
            // expect a line that isn't drawn, a case gives an empty inner list at its place, as
            // the blanking case of the linear table does.
            if (c.extensionLines.empty()) continue;
            // Unlike in ExpectBranches, a failure here returns from RunCases itself, so the
            // remaining rows of the table are not run. The points are compared within 1e-9
            // whatever tolerance the caller gave for the branches.
            ASSERT_EQ(b.extensionLines.size(), c.extensionLines.size());
            for (std::uint32_t i = 0; i < b.extensionLines.size(); ++i)
                EXPECT_TRUE(SamePoints(b.extensionLines[i], c.extensionLines[i], 1e-9))
                    << "extension line " << i;
        }
    }

    // Declared, like the slot, ahead of the builder: members are destroyed in reverse order, so
    // the builder goes first and its pointers to both stay valid for its whole life.
    g5r_DimV4Fields e_;  // the element the builder works on
    Kit_SmartPtr<Kit_Entity> slot;
    std::unique_ptr<g5r_DimPresentationBuilder> builder;
};

const Kit_pnt A1(0, 0, 0), A2(100, 0, 0);
// Indexed like the branches' groups: kExt1 belongs to the end at x = 0 and kExt2 to the one at x =
// 100.
const std::vector<Kit_pnt> kExt1 = {{0, -19, 0}, {0, 2, 0}};
const std::vector<Kit_pnt> kExt2 = {{100, -19, 0}, {100, 2, 0}};

// ---- Distances.

TEST_F(PresentLayouts, Linear)
{
    const std::vector<LayoutCase> cases = {
        {"text on the line",
         [](g5r_DimV4Fields&) {},
         {Line(0, 0, {A1, {50, 0, 0}}), Line(1, 1, {A2, {50, 0, 0}})},
         {kExt1, kExt2}},
        {"text along the line by the unscaled leader length",
         [](g5r_DimV4Fields& e) {
             // At scale 2 the length of 20 counts as 20 / 2 = 10 in the drawing, which puts the
             // text at 50 + 10 = 60.
             g5r_drw_set_view_scale(2.0);
             e.leaderLength = 20.0;
         },
         {Line(0, 0, {A1, {60, 0, 0}}), Line(1, 1, {A2, {60, 0, 0}})}},
        {"text 1 from the first extension line is moved out before it",
         [](g5r_DimV4Fields& e) {
             // The text is 1 from the extension line at x = 0, less than the clearance of 3, so it
             // goes to 0 - 3 = -3. The first branch then covers the whole line to A2 before it
             // turns back to the text, and the second ends at A1.
             e.textPoint = Kit_pnt(1, 0, 0);
             e.minTextClearance = 3.0;
         },
         {Line(0, 0, {A1, A2, {-3, 0, 0}}), Line(1, 1, {A2, A1})}},
        {"with norm type 5 only a box across the extension line moves",
         [](g5r_DimV4Fields& e) {
             // The box has no size and sits at x = 1, so it doesn't touch the line at x = 0 and
             // the text stays.
             e.textPoint = Kit_pnt(1, 0, 0);
             e.normType = 5;
         },
         {Line(0, 0, {A1, {1, 0, 0}}), Line(1, 1, {A2, {1, 0, 0}})}},
        {"outside arrows continued to the text",
         [](g5r_DimV4Fields& e) {
             // Each outside piece is the length of 10 plus 0.00001: from 0 to -10.00001 and from
             // 100 to 110.00001. The table's tolerance of 1e-6 is fine enough to tell these from a
             // bare 10. Mode 2 then leads both branches back to the text at 50.
             e.arrowPlacement = 2;
             e.outsideLeaderMode = 2;
         },
         {Line(0, 0, {A1, {-10.00001, 0, 0}, {50, 0, 0}}),
          Line(1, 1, {A2, {110.00001, 0, 0}, {50, 0, 0}})}},
        {"text shifted off the line past the second end, with its branch",
         [](g5r_DimV4Fields& e) {
             // The shift counts from the text point: 50 + 70 = 120, beyond the end at 100. The
             // branch then adds the leader length of 15 and ends at 135. As the text lies past the
             // second end, it is the second branch that goes on to it.
             e.textSide = 2;
             e.textOffLine = 1;
             e.textShift = 70.0;
             e.leaderLength = 15.0;
         },
         {Line(0, 0, {A1, A2}), Line(1, 1, {A2, A1, {120, 0, 0}, {135, 0, 0}})}},
        {"text on a leader square off the line",
         [](g5r_DimV4Fields& e) {
             e.textSide = 2;
             e.onLeader = 1;
             e.leaderAngle = kPi / 2;
             e.leaderLength = 30.0;
         },
         {Line(0, 0, {A1, {50, 0, 0}}), Line(1, 1, {A2, {50, 0, 0}}),
          Line(2, -1, {{50, 0, 0}, {50, 30, 0}})}},
        {"text on a two-segment leader",
         [](g5r_DimV4Fields& e) {
             // The first segment of 30 at 60 degrees goes 15 across and 15 times the root of 3 up,
             // from x = 50 to 65. The second adds 20 along X and ends at 85, for which
             // leaderOrientRef must differ from the 2 of the base element.
             e.textSide = 2;
             e.onLeader = 1;
             e.twoSegmentLeader = 1;
             e.leaderAngle = kPi / 3;
             e.leaderFirstLength = 30.0;
             e.leaderLength = 20.0;
             e.leaderOrientRef = 1;  // the second segment along the sheet's X axis
         },
         {Line(0, 0, {A1, {50, 0, 0}}), Line(1, 1, {A2, {50, 0, 0}}),
          Line(2, -1, {{50, 0, 0}, {65, 15 * std::sqrt(3.0), 0}, {85, 15 * std::sqrt(3.0), 0}})}},
        {"jogged first extension line ends the dimension line at the jog",
         [](g5r_DimV4Fields& e) {
             // The shift of -5 moves the end of the line from x = 0 to x = 5. On the extension
             // line the slant ends 4 below the dimension line, at y = -4; at 45 degrees it is as
             // high as it is wide, 5, so it starts at y = -9.
             e.extLine1Jogged = 1;
             e.jogShift = -5.0;
             e.jogDepth = 4.0;
             e.jogAngle = kPi / 4;
         },
         {Line(0, 0, {{5, 0, 0}, {50, 0, 0}}), Line(1, 1, {A2, {50, 0, 0}})},
         {{{0, -19, 0}, {0, -9, 0}, {5, -4, 0}, {5, 2, 0}}, kExt2}},
        {"measured point within the blanking: no first extension line",
         [](g5r_DimV4Fields& e) { e.attachPoint1 = Kit_pnt(0, -0.5, 0); },
         {Line(0, 0, {A1, {50, 0, 0}}), Line(1, 1, {A2, {50, 0, 0}})},
         {{}, kExt2}},
    };
    // Run with the default tolerance of 1e-6, which has to stay below the 0.00001 that is added to
    // the outside pieces.
    RunCases(Distance(), &g5r_DimPresentationBuilder::BuildLinear, cases);
}

TEST_F(PresentLayouts, LinearDimensionCarriesBranchesWithTheirExtensionLines)
{
    g5r_DimPresentationBuilder& b = Fresh(Distance());
    b.BuildLinear();
    Kit_Dimension* dimension = b.Dimension();
    ASSERT_NE(dimension, nullptr);
    // The kind depends on the layout that was run: 9 for this plain distance, 7 for a cumulated
    // one and 1 for an angle.
    EXPECT_EQ(dimension->GetKind(), 9);
    ASSERT_EQ(dimension->GetNumLeaders(), 2);
    ASSERT_EQ(dimension->GetNumGeometryRecords(), 2);
    const std::vector<std::vector<Kit_pnt>> ext = {kExt1, kExt2};
    const Kit_pnt ends[2] = {A1, A2};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("leader " + std::to_string(i));
        double width = 0, height = 0;
        Kit_pnt anchor;
        int type = -1;
        dimension->GetLeader(i)->GetTerminatorInfo(width, height, anchor, type);
        // Open arrow of size 3 and opening pi/3.
        EXPECT_EQ(type, 1);
        // Half the opening is pi / 6, so an arrow with sides of 3 is 3 cos(pi / 6), about 2.598,
        // long and 2 * 3 sin(pi / 6) = 3 across.
        EXPECT_NEAR(width, 3 * std::cos(kPi / 6), 1e-12);
        EXPECT_NEAR(height, 3.0, 1e-12);
        const St_polyline* line = dimension->GetLeader(i)->GetPolylineRecord();
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->count, 2);
        EXPECT_TRUE((kit_ann_polyline_point(line, 0) - ends[i]).Norm() < 1e-12);
        EXPECT_TRUE((kit_ann_polyline_point(line, 1) - Kit_pnt(50, 0, 0)).Norm() < 1e-12);
        // Geometry record i belongs to leader i: the extension lines are written in the order of
        // the branches they go with.
        const St_polyline* extension = dimension->GetGeometryRecord(i);
        ASSERT_NE(extension, nullptr);
        ASSERT_EQ(extension->count, 2);
        for (int j = 0; j < 2; ++j)
            EXPECT_TRUE((kit_ann_polyline_point(extension, j) - ext[i][j]).Norm() < 1e-12);
    }

    // A symbol polyline of three points: two line records.
    Kit_tab<Kit_pnt> bar;
    bar.push_back(Kit_pnt(0, 0, 0));
    bar.push_back(Kit_pnt(1, 0, 0));
    bar.push_back(Kit_pnt(1, 1, 0));
    const int before = dimension->GetGeometricSetCount();
    // Each pair of neighbouring points becomes a line of its own, so a polyline of n points adds n
    // - 1 records; here 3 points add 2.
    b.AddPolylineAsLines(bar);
    ASSERT_EQ(dimension->GetGeometricSetCount(), before + 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(dimension->GetGeometricSetItem(i)->kind, 100);

    // A branch of one point makes no leader.
    b.AddPolyline(0, 0, Kit_tab<Kit_pnt>(), 1);
    // The argument is an index into the builder's elements. A return of -1 means no leader was
    // made, and the count checked at the end shows that the dimension was left as it was.
    EXPECT_EQ(b.AddElementToDimension(static_cast<int>(b.elements.size()) - 1), -1);
    EXPECT_EQ(b.AddElementToDimension(-1), -1);
    EXPECT_EQ(dimension->GetNumLeaders(), 2);
}

TEST_F(PresentLayouts, Cumulated)
{
    const Kit_pnt mid(50, 0, 0);
    const std::vector<LayoutCase> cases = {
        {"in line, in the middle: both branches to the text",
         [](g5r_DimV4Fields& e) {
             // The text point is at 50 and the offset of 3 takes the meeting point of both
             // branches back to 47.
             e.textSide = 1;
             e.cumulateMode = 1;
             e.cumulateTextPosition = 2;
             e.cumulateMidOffset = 3.0;
             e.cumulateTerminatorCode = 3;
             e.cumulateOriginExtLine = 1;
         },
         {Line(0, 0, {A1, {47, 0, 0}}), Line(1, 1, {A2, {47, 0, 0}})}},
        {"in line at the measured end: origin terminator alone, gap to the text",
         [](g5r_DimV4Fields& e) {
             // The branch at A2 is only a stub of 0.00001, long enough to give its terminator a
             // direction. The one at A1 has two points beyond the end: it reaches x = 8 and turns
             // back to x = 4.
             e.textSide = 2;
             e.cumulateMode = 1;
             e.cumulateTextPosition = 3;
             e.cumulateEndShift = 4.0;
             e.cumulateTextGap = 6.0;
             e.jogShift = 2.0;
             e.cumulateTerminatorCode = 3;
         },
         {Line(0, -1, {A2, {99.99999, 0, 0}}), Line(1, 0, {A1, {8, 0, 0}, {4, 0, 0}})}},
        {"no origin terminator code: terminator stubs only",
         [](g5r_DimV4Fields& e) {
             // Without a terminator code for the origin both ends get stubs of 0.0001, ten times
             // the one in the case above; the tolerance of 1e-6 keeps the two lengths apart.
             e.textSide = 2;
             e.cumulateMode = 1;
             e.cumulateTextPosition = 3;
             e.cumulateTextGap = 6.0;
         },
         {Line(0, -1, {A2, {99.9999, 0, 0}}), Line(1, 0, {A1, {0.0001, 0, 0}})}},
        {"in line, text position 4: no branch, text still placed",
         [](g5r_DimV4Fields& e) {
             // The layout still returns 0 and yields a dimension although it adds no branch, so an
             // empty element list is a valid result and not a failure.
             e.cumulateMode = 1;
             e.cumulateTextPosition = 4;
         },
         {}},
        {"beyond the extension line, which is carried on",
         [](g5r_DimV4Fields& e) {
             // The second extension line keeps its overrun point at y = 2 and gets a third point
             // at y = 5, the extension counted from the dimension line. The first line is still
             // built, but its branch has group -1 and doesn't refer to it.
             e.textSide = 1;
             e.cumulateMode = 2;
             e.cumulateExtension = 5.0;
             e.cumulateTextDistance = 3.0;
             e.cumulateTerminatorCode = 3;
         },
         {Line(0, -1, {A1, mid}), Line(1, 1, {A2, mid})},
         {kExt1, {{100, -19, 0}, {100, 2, 0}, {100, 5, 0}}}},
    };
    g5r_DimV4Fields base = Distance();
    base.cumulated = 1;
    RunCases(base, &g5r_DimPresentationBuilder::BuildLinear, cases);
}

TEST_F(PresentLayouts, CumulatedTextTakesTheCumulatedSettings)
{
    g5r_DimV4Fields base = Distance();
    base.cumulated = 1;
    base.cumulateMode = 2;
    base.cumulateExtVariant = 3;
    base.cumulateExtAlignment3 = 3;
    base.cumulateExtAlignment4 = 1;
    base.cumulateOrientMode = 4;
    base.cumulateOrientAngle = 0.25;
    base.cumulateTerminatorCode = 7;
    base.cumulateTerminatorSize = 1.5;
    g5r_DimPresentationBuilder& b = Fresh(base);
    // The layout overwrites the general text and terminator fields of the element with the
    // cumulated ones. The checks therefore read e_, the builder's copy, as base is not changed.
    b.BuildLinear();
    EXPECT_EQ(e_.textAlignment, 3);
    EXPECT_EQ(e_.textPositionKind, 2);
    EXPECT_EQ(e_.orientRef, 2);
    EXPECT_EQ(e_.orientMode, 4);
    EXPECT_EQ(e_.orientAngle, 0.25);
    // The 7 and the 1.5 take the place of the code 1 and the size 3.0 that the base element gives
    // its terminators.
    EXPECT_EQ(e_.terminatorCode[0], 7);
    EXPECT_EQ(e_.terminatorSize[0], 1.5);
    ASSERT_NE(b.Dimension(), nullptr);
    EXPECT_EQ(b.Dimension()->GetKind(), 7);
}

TEST_F(PresentLayouts, CurveDistance)
{
    // A guide curve of three segments; its middle lies on the second.
    const Kit_pnt c0(0, 0, 0), c1(30, 10, 0), c2(70, 10, 0), c3(100, 0, 0);
    // Unit vector along the last segment, from (70, 10) to (100, 0): the step (30, -10) divided by
    // its length, the root of 1000.
    const Kit_vec endTangent(30 / std::sqrt(1000.0), -10 / std::sqrt(1000.0), 0);
    // Counted from the text point itself. That point is slightly off the curve, whose last segment
    // passes y = 1.67 at x = 95, so a start from its foot on the curve would give another result.
    const Kit_pnt q = Kit_pnt(95, 2, 0) + endTangent * std::sqrt(1000.0);  // (125, -8)
    const std::vector<LayoutCase> cases = {
        {"text at the middle: each side runs along the curve to the text's segment",
         [](g5r_DimV4Fields&) {},
         {Line(0, 0, {c0, c1}), Line(1, 1, {c3, c2, c1})}},
        {"text shifted off past the second end along the end tangent",
         [](g5r_DimV4Fields& e) {
             // The shift of the root of 1000 moves the text by exactly (30, -10). The first branch
             // follows the whole curve; the second goes back one segment to c2, returns through c3
             // and then leaves the curve along the tangent.
             e.textOffLine = 1;
             e.textPoint = Kit_pnt(95, 2, 0);
             e.textShift = std::sqrt(1000.0);
             e.leaderLength = 10.0;
         },
         {Line(0, 0, {c0, c1, c2, c3}), Line(1, 1, {c3, c2, c3, q, q + endTangent * 10.0})}},
    };
    g5r_DimV4Fields base = Distance();
    base.textSide = 1;
    Kit_tab<Kit_pnt> poles;
    for (const Kit_pnt& p : {c0, c1, c2, c3}) poles.push_back(p);
    // A leader curve on the element is what makes the same BuildLinear follow the curve instead of
    // the straight line between the ends. The order of the poles matters: the first end is at c0
    // and the second at c3.
    base.leaderCurve = Kit_NurbsCurve::createPolygon(poles);
    RunCases(base, &g5r_DimPresentationBuilder::BuildLinear, cases);
}

TEST_F(PresentLayouts, HalfLinear)
{
    const std::vector<LayoutCase> cases = {
        {"text along the line from the first end, second end without terminator",
         [](g5r_DimV4Fields& e) { e.leaderLength = 30.0; },
         {Line(0, 0, {A1, {30, 0, 0}}), Line(1, -1, {A2, {30, 0, 0}})},
         {kExt1, kExt2}},
        {"drawn from the second end: ends and extension lines exchanged",
         [](g5r_DimV4Fields& e) {
             // Lengths now run from A2 backwards, 100 - 30 = 70. The extension lines change places
             // along with the ends, so the first branch keeps group 0, which now stands for the
             // line at x = 100.
             e.asmeDirection = 2;
             e.leaderLength = 30.0;
         },
         {Line(0, 0, {A2, {70, 0, 0}}), Line(1, -1, {A1, {70, 0, 0}})},
         {kExt2, kExt1}},
        {"turned back, arrows outside, text off the line with its branch",
         [](g5r_DimV4Fields& e) {
             // Turned back, the text lies before the first end: 0 - 10 = -10, and its branch of 15
             // ends at -25. A single branch does it all, running out to A2 and back through the
             // start.
             e.halfSense = 2;
             e.arrowPlacement = 2;
             e.textOffLine = 1;
             e.textShift = 10.0;
             e.leaderLength = 15.0;
         },
         {Line(0, 0, {A1, A2, {-10, 0, 0}, {-25, 0, 0}})}},
    };
    g5r_DimV4Fields base = Distance();
    // This flag alone switches BuildLinear to the half layout; the rest is the plain distance.
    base.asme = 1;
    RunCases(base, &g5r_DimPresentationBuilder::BuildLinear, cases);
}

TEST_F(PresentLayouts, HalfLinearKeepsOneTerminator)
{
    g5r_DimV4Fields base = Distance();
    base.asme = 1;
    g5r_DimPresentationBuilder& b = Fresh(base);
    b.BuildLinear();
    // The layout clears the second terminator code in the element, and that is why the second
    // leader below comes out with type 0 while the first keeps its open arrow.
    EXPECT_EQ(e_.terminatorCode[1], 0);
    ASSERT_NE(b.Dimension(), nullptr);
    ASSERT_EQ(b.Dimension()->GetNumLeaders(), 2);
    EXPECT_EQ(b.Dimension()->GetLeader(0)->GetTerminatorType(), 1);
    EXPECT_EQ(b.Dimension()->GetLeader(1)->GetTerminatorType(), 0);
}

// ---- Radius, diameter and chamfer.

// A radius of 10: the centre at the origin, measured at (10, 0); stored
// from the circle to the centre, so that the layout exchanges the ends.
g5r_DimV4Fields Radius()
{
    g5r_DimV4Fields e = Distance();
    e.dimKind = 4;
    e.lineEnd1 = Kit_pnt(10, 0, 0);
    e.lineEnd2 = Kit_pnt(0, 0, 0);
    // Without extension lines the branches of a radius carry group -1.
    e.extLine1Shown = e.extLine2Shown = 0;
    e.textSide = 1;
    // Measured from the circle towards the centre, which puts the text at 10 - 4 = 6. A negative
    // length puts it outside, at 10 + 4 = 14.
    e.leaderLength = 4.0;
    e.radiusOutsideLength = 3.0;
    return e;
}

TEST_F(PresentLayouts, Radius)
{
    const Kit_pnt O(0, 0, 0), R(10, 0, 0);
    // The case numbers in the names tell apart the combinations of arrow placement, side code,
    // sense and sign of the length. With arrows outside, for instance, the line first goes out by
    // 10 to x = 20 and then back in to 6.
    const std::vector<LayoutCase> cases = {
        {"case 2: arrow inside, text inward on the line",
         [](g5r_DimV4Fields&) {},
         {Line(0, -1, {R, {6, 0, 0}})}},
        {"case 0: arrows outside, outside piece inward",
         [](g5r_DimV4Fields& e) { e.arrowPlacement = 2; },
         {Line(0, -1, {R, {20, 0, 0}, {6, 0, 0}})}},
        {"case 3: text on the outer side code, line through the centre",
         [](g5r_DimV4Fields& e) { e.sideCode2 = 2; },
         {Line(0, -1, {R, O, {6, 0, 0}})}},
        {"case 7: turned outward, out to the text and back through the centre",
         [](g5r_DimV4Fields& e) {
             // The sense turns the length of 4 outward, to x = 14. The line goes there, back to
             // the centre and out to 14 again, so the same point is expected twice.
             e.halfSense = 2;
             e.sideCode2 = 2;
         },
         {Line(0, -1, {R, {14, 0, 0}, O, {14, 0, 0}})}},
        {"case 10: text on the other side of the end, outside piece of its own length",
         [](g5r_DimV4Fields& e) { e.leaderLength = -4.0; },
         {Line(0, -1, {R, {7, 0, 0}, {14, 0, 0}})}},
        {"jogged: the jog meets the line 3.5 from its end",
         [](g5r_DimV4Fields& e) {
             // With a factor of 1 the bend is midway between the end at x = 10 and the drawn
             // centre at x = 3, which is 6.5. The angle of pi / 2 sends the jog straight down to
             // the height of that centre, y = -4, and a last piece leads along to it.
             e.joggedRadius = 1;
             e.radiusJogVariant = 1;
             e.radiusJogAngle = kPi / 2;
             e.radiusJogFactor = 1.0;
             e.arcCentre = Kit_pnt(3, -4, 0);
         },
         {Line(0, -1, {R, {6.5, 0, 0}, {6.5, -4, 0}, {3, -4, 0}})}},
        {"jogged with factor 0: the jog ends at the centre",
         [](g5r_DimV4Fields& e) {
             // A factor of 0 moves the bend to the centre's own x = 3, so the last piece has no
             // length. Its end point is still added, and the repeated point is part of the
             // expected result.
             e.joggedRadius = 1;
             e.radiusJogVariant = 1;
             e.radiusJogAngle = kPi / 2;
             e.radiusJogFactor = 0.0;
             e.arcCentre = Kit_pnt(3, -4, 0);
         },
         {Line(0, -1, {R, {3, 0, 0}, {3, -4, 0}, {3, -4, 0}})}},
        {"jog along the line: straight to the centre",
         [](g5r_DimV4Fields& e) {
             // A jog parallel to the line can't cross over to the centre's height, so the bend is
             // left out and one straight piece remains.
             e.joggedRadius = 1;
             e.radiusJogVariant = 1;
             e.radiusJogAngle = 0.0;
             e.radiusJogFactor = 0.0;
             e.arcCentre = Kit_pnt(3, -4, 0);
         },
         {Line(0, -1, {R, {3, -4, 0}})}},
        {"on a leader through the end",
         [](g5r_DimV4Fields& e) {
             // The line ends 6 inside the circle, at 10 - 6 = 4. The leader is a branch of its own
             // with side 2 and covers its 20 from x = 7 to x = 27.
             e.onLeader = 1;
             e.auxLength1 = 6.0;
             e.auxLength2 = 2.0;
             e.leaderLength = 20.0;
         },
         {Line(0, -1, {R, {4, 0, 0}}), Line(2, -1, {{7, 0, 0}, {27, 0, 0}})}},
    };
    RunCases(Radius(), &g5r_DimPresentationBuilder::BuildRadius, cases);
}

TEST_F(PresentLayouts, RadiusTextOnTheOtherSideAndCentreKey)
{
    // The centre is written with the dimension.
    g5r_DimV4Fields base = Radius();
    base.leaderLength = -4.0;
    g5r_DimPresentationBuilder& b = Fresh(base);
    b.BuildRadius();
    // The sign of the leader length decides this: -4 puts the text beyond the end at (10, 0), away
    // from the centre.
    EXPECT_EQ(b.textOnOtherSide, 1);
    ASSERT_NE(b.Dimension(), nullptr);
    Kit_Val centre;
    ASSERT_EQ(
        b.Dimension()->GetRecord()->info->GetValue(Kit_string(u"SemanticCenterPoint"), centre), 0);
    Kit_StatusValue status = 0;
    EXPECT_TRUE((centre.GetPnt(status) - Kit_pnt(0, 0, 0)).Norm() < 1e-12);
}

TEST_F(PresentLayouts, Diameter)
{
    const Kit_pnt D1(-10, 0, 0), D2(10, 0, 0), M(0, 0, 0);
    const std::vector<LayoutCase> cases = {
        {"text at the centre", [](g5r_DimV4Fields&) {}, {Line(0, 0, {D1, M}), Line(1, 1, {D2, M})}},
        {"arrows outside; no first terminator on a diameter: no outside piece",
         [](g5r_DimV4Fields& e) {
             // The first side has no terminator, so it keeps only a stub of 0.00001, while the
             // second gets its full outside piece, 10 + 10.00001 = 20.00001.
             e.arrowPlacement = 2;
             e.terminatorCode[0] = 0;
         },
         {Line(0, 0, {D1, {-10.00001, 0, 0}}), Line(1, 1, {D2, {20.00001, 0, 0}})}},
        {"fit test distances scaled: 3 units inside at scale 2 moves the text out",
         [](g5r_DimV4Fields& e) {
             // At scale 2 the 14 becomes 7 units from the centre, the very place that the next
             // case reaches with 7 at scale 1. The two rows must be changed together: only the
             // scale differs, and here the text is moved to x = -12, beyond the first end.
             g5r_drw_set_view_scale(2.0);
             e.leaderLength = 14.0;
             e.minTextClearance = 1.0;
         },
         {Line(0, 0, {D1, D2, {-12, 0, 0}}), Line(1, 1, {D2, D1})}},
        {"the same at scale 1 stays",
         [](g5r_DimV4Fields& e) {
             e.leaderLength = 7.0;
             e.minTextClearance = 1.0;
         },
         {Line(0, 0, {D1, {7, 0, 0}}), Line(1, 1, {D2, {7, 0, 0}})}},
        {"on a leader from the centre",
         [](g5r_DimV4Fields& e) {
             // The leader starts at the centre and runs towards the first end, so its 20 end at x
             // = -20 and not at 20.
             e.onLeader = 1;
             e.leaderLength = 20.0;
         },
         {Line(0, 0, {D1, M}), Line(1, 1, {D2, M}), Line(2, -1, {M, {-20, 0, 0}})}},
        {"shifted off before the first end",
         [](g5r_DimV4Fields& e) {
             // The shift counts from the centre, 0 - 15 = -15, past the end at -10, and the branch
             // of 5 goes on to -20.
             e.textOffLine = 1;
             e.textShift = 15.0;
             e.leaderLength = 5.0;
         },
         {Line(0, 0, {D1, D2, {-15, 0, 0}, {-20, 0, 0}}), Line(1, 1, {D2, D1})}},
        {"laid out as a radius from the centre",
         [](g5r_DimV4Fields& e) {
             // One branch only, from D1 inwards: -10 + 4 = -6. With the extension lines switched
             // off its group is -1, as in the radius table.
             e.diameterMode = 5;
             e.extLine1Shown = e.extLine2Shown = 0;
             e.leaderLength = 4.0;
         },
         {Line(0, -1, {D1, {-6, 0, 0}})}},
    };
    g5r_DimV4Fields base = Distance();
    base.dimKind = 5;
    base.lineEnd1 = D1;
    base.lineEnd2 = D2;
    base.attachPoint1 = D1;
    base.attachPoint2 = D2;
    base.textPoint = M;
    RunCases(base, &g5r_DimPresentationBuilder::BuildDiameter, cases);
}

TEST_F(PresentLayouts, Chamfer)
{
    const Kit_pnt C1(0, 0, 0), C2(10, 0, 0);
    const std::vector<LayoutCase> cases = {
        {"text along the line from the first end",
         [](g5r_DimV4Fields& e) { e.leaderLength = 20.0; },
         {Line(0, 0, {C1, {20, 0, 0}})}},
        {"text on the second side: ends and extension lines exchanged",
         [](g5r_DimV4Fields& e) {
             // Everything starts from C2 now, 10 - 20 = -10, and the extension line at x = 10
             // becomes the first of the two.
             e.textSide = 2;
             e.leaderLength = 20.0;
         },
         {Line(0, 0, {C2, {-10, 0, 0}})},
         {{{10, -19, 0}, {10, 2, 0}}, {{0, -19, 0}, {0, 2, 0}}}},
        {"arrow outside, text off the line with its branch",
         [](g5r_DimV4Fields& e) {
             // One branch holds the outside piece of 10 to the left, the way back to the text at x
             // = 5 and the text's own branch, 5 + 15 = 20.
             e.arrowPlacement = 2;
             e.textOffLine = 1;
             e.textShift = 5.0;
             e.leaderLength = 15.0;
         },
         {Line(0, 0, {C1, {-10, 0, 0}, {5, 0, 0}, {20, 0, 0}})}},
        {"on a leader: the line between the ends, the leader off the text point",
         [](g5r_DimV4Fields& e) {
             // The line between the ends is a single branch here, as the text no longer divides
             // it. The leader rises from the text point at x = 3 and not from the middle of the
             // line.
             e.onLeader = 1;
             e.textPoint = Kit_pnt(3, 0, 0);
             e.leaderAngle = kPi / 2;
             e.leaderLength = 20.0;
         },
         {Line(0, 0, {C1, C2}), Line(2, -1, {{3, 0, 0}, {3, 20, 0}})}},
        {"laid out as a distance",
         [](g5r_DimV4Fields& e) {
             // Variant 2 gives the two branches of a distance, one from each end to the text,
             // instead of the single one.
             e.linearVariant = 2;
             e.textPoint = Kit_pnt(5, 0, 0);
         },
         {Line(0, 0, {C1, {5, 0, 0}}), Line(1, 1, {C2, {5, 0, 0}})}},
    };
    g5r_DimV4Fields base = Distance();
    base.dimKind = 6;
    base.textSide = 1;
    base.lineEnd2 = C2;
    // The measured point moves along with the shortened line, so that the second extension line
    // stays square to it at x = 10.
    base.attachPoint2 = Kit_pnt(10, -20, 0);
    RunCases(base, &g5r_DimPresentationBuilder::BuildChamfer, cases);
}

// ---- Angles.

// An angle of 90 degrees about the origin, from (10, 0) to (0, 10).
g5r_DimV4Fields Angle()
{
    g5r_DimV4Fields e = Distance();
    e.dimKind = 3;
    e.arcCentre = Kit_pnt(0, 0, 0);
    e.lineEnd1 = Kit_pnt(10, 0, 0);
    e.lineEnd2 = Kit_pnt(0, 10, 0);
    e.attachPoint1 = Kit_pnt(5, 0, 0);
    e.attachPoint2 = Kit_pnt(0, 5, 0);
    // Only the direction of this point matters for the arcs. It is about 9.9 from the centre, but
    // the branches end at 45 degrees on the circle of radius 10.
    e.textPoint = Kit_pnt(7, 7, 0);
    e.textSide = 1;
    return e;
}

TEST_F(PresentLayouts, Angular)
{
    const Kit_pnt K(0, 0, 0), B1(10, 0, 0), B2(0, 10, 0);
    const Kit_pnt Q45 = Polar(10, kPi / 4);
    // A piece of 0.001 on a radius of 10 is an angle of 0.0001. The points lie just outside the
    // sweep, before the first end and after the second.
    const Kit_pnt S0 = Polar(10, -0.0001), S1 = Polar(10, kPi / 2 + 0.0001);
    const Kit_pnt Q120 = Polar(10, 2 * kPi / 3);
    const Kit_pnt Qoff = Polar(10, -0.2);
    // Unit tangent at -0.2 radian in the clockwise sense, that is, (sin a, -cos a): the text is
    // shifted off past the first end, so its branch leads away from the arc.
    const Kit_vec toff(std::sin(-0.2), -std::cos(-0.2), 0);
    const std::vector<LayoutCase> cases = {
        {"arrows inside, text between: arcs from both ends to the text",
         [](g5r_DimV4Fields&) {},
         {Arc(0, 0, K, Q45, B1, 1), Arc(1, 1, K, Q45, B2, 0)}},
        {"arrows outside of no length: pieces of 0.001",
         [](g5r_DimV4Fields& e) {
             // The pieces turn away from the sweep, so their senses are the reverse of those in
             // the first case: 0 at the first end and 1 at the second.
             e.arrowPlacement = 2;
             e.outsideArrowLength = 0.0;
         },
         {Arc(0, 0, K, S0, B1, 0), Arc(1, 1, K, S1, B2, 1)}},
        {"arrows outside continued to the text",
         [](g5r_DimV4Fields& e) {
             // Each side gives two arcs. The one from the end of the outside piece to the text
             // comes first and has side and group -1, so that only the short piece at the end has
             // a terminator and an extension line.
             e.arrowPlacement = 2;
             e.outsideArrowLength = 0.0;
             e.outsideLeaderMode = 2;
         },
         {Arc(-1, -1, K, Q45, S0, 1), Arc(0, 0, K, S0, B1, 0), Arc(-1, -1, K, Q45, S1, 0),
          Arc(1, 1, K, S1, B2, 1)}},
        {"text past the second end: the whole arc, then on to the text",
         [Q120](g5r_DimV4Fields& e) { e.textPoint = Q120; },
         {Arc(0, 0, K, Q120, B1, 1), Arc(1, 1, K, B1, B2, 0), Arc(-1, -1, K, Q120, B1, 1)}},
        {"sweep beyond a half turn: the text mirrored through the centre",
         [](g5r_DimV4Fields& e) {
             // The sweep is now 270 degrees counter-clockwise. The text direction of 45 degrees
             // becomes 45 + 180 = 225, which is 5 pi / 4, and both arcs end there.
             e.lineEnd2 = Kit_pnt(0, -10, 0);
             e.attachPoint2 = Kit_pnt(0, -5, 0);
         },
         {Arc(0, 0, K, Polar(10, 5 * kPi / 4), B1, 1),
          Arc(1, 1, K, Polar(10, 5 * kPi / 4), {0, -10, 0}, 0)}},
        {"on a leader along the tangent",
         [](g5r_DimV4Fields& e) {
             e.onLeader = 1;
             e.leaderLength = 20.0;
         },
         {Arc(0, 0, K, Q45, B1, 1), Arc(1, 1, K, Q45, B2, 0),
          Line(2, -1, {Q45, Q45 + Kit_vec(1, -1, 0) * (20 / std::sqrt(2.0))})}},
        {"shifted off before the first end, with its branch",
         [](g5r_DimV4Fields& e) {
             // The shift is a length along the arc. The text point is at atan2(3, 9), about 0.32
             // radian, so 10 * (0.32 + 0.2) takes it back to -0.2 radian, which is Qoff.
             e.textOffLine = 1;
             e.textPoint = Kit_pnt(9, 3, 0);
             e.textShift = 10 * (std::atan2(3.0, 9.0) + 0.2);
             e.leaderLength = 10.0;
         },
         {Arc(0, 0, K, B2, B1, 1), Arc(-1, -1, K, Qoff, B2, 0), Arc(1, 1, K, Qoff, B2, 0),
          Line(-1, -1, {Qoff, Qoff + toff * 10.0})}},
    };
    // The tolerance of 1e-4 is a tenth of the 0.001 pieces, so a missing piece would still be
    // noticed.
    RunCases(Angle(), &g5r_DimPresentationBuilder::BuildAngular, cases, 1e-4);
}

TEST_F(PresentLayouts, AngularCentreAndCollinearEnds)
{
    // Ends on one line through the centre: the centre moves off it by 1e-7
    // before the text is placed, and is written with the dimension.
    g5r_DimV4Fields base = Angle();
    // Half a turn leaves the plane of the angle undetermined by the centre and the two ends alone.
    base.lineEnd2 = Kit_pnt(-10, 0, 0);
    g5r_DimPresentationBuilder& b = Fresh(base);
    b.BuildAngular();
    EXPECT_NEAR(e_.arcCentre.x, 0.0, 1e-15);
    // The layout writes the moved centre back into the element, so the builder's copy e_ holds it
    // afterwards and not base.
    EXPECT_NEAR(e_.arcCentre.y, 1e-7, 1e-15);
    ASSERT_NE(b.Dimension(), nullptr);
    EXPECT_EQ(b.Dimension()->GetKind(), 1);
    Kit_Val centre;
    ASSERT_EQ(
        b.Dimension()->GetRecord()->info->GetValue(Kit_string(u"SemanticCenterPoint"), centre), 0);
    Kit_StatusValue status = 0;
    // The tight tolerance matters: with anything above 1e-7 the unmoved centre at y = 0 would pass
    // too.
    EXPECT_NEAR(centre.GetPnt(status).y, 1e-7, 1e-15);
}

TEST_F(PresentLayouts, HalfAngular)
{
    const Kit_pnt K(0, 0, 0), B1(10, 0, 0), B2(0, 10, 0);
    // The leader length counts along the arc from the second end, so this value takes the text
    // from 90 degrees back to 60, or in the other sense on to 120.
    const double a30 = 10 * kPi / 6;  // 30 degrees of arc on the radius 10
    const Kit_pnt Q60 = Polar(10, kPi / 3), Q120 = Polar(10, 2 * kPi / 3);
    const std::vector<LayoutCase> cases = {
        {"terminator at the second end, back to the text, on to the first end",
         [a30](g5r_DimV4Fields& e) { e.leaderLength = a30; },
         {Arc(1, 1, K, Q60, B2, 0), Arc(-1, -1, K, Q60, B1, 1)}},
        {"the other sense: past the second end, the rest from the text",
         [a30](g5r_DimV4Fields& e) {
             // The text lies 30 degrees past the second end, at 120. The closing arc is then drawn
             // from the text to the first end, so its arrow point is Q120, its far point B1 and
             // its sense 0.
             e.halfSense = 2;
             e.leaderLength = a30;
         },
         {Arc(1, 1, K, Q120, B2, 1), Arc(-1, -1, K, B1, Q120, 0)}},
        {"arrow outside: a piece beyond the end",
         [a30](g5r_DimV4Fields& e) {
             // A length of 10 pi / 18 on the radius of 10 is 10 degrees, so the outside piece ends
             // at 100 degrees, which is 5 pi / 9.
             e.arrowPlacement = 2;
             e.outsideArrowLength = 10 * kPi / 18;
             e.leaderLength = a30;
         },
         {Arc(-1, -1, K, Q60, B2, 0), Arc(1, 1, K, Polar(10, 5 * kPi / 9), B2, 1),
          Arc(-1, -1, K, Q60, B1, 1)}},
        {"text off the arc: its branch, and nothing past the anchor",
         [a30](g5r_DimV4Fields& e) {
             // Here the shift and not the leader length places the anchor at 60 degrees, while the
             // leader length of 5 is that of the straight branch. It follows the clockwise tangent
             // there, (sin 60, -cos 60), and no arc goes on to the first end.
             e.textOffLine = 1;
             e.textShift = a30;
             e.leaderLength = 5.0;
         },
         {Arc(1, 1, K, Q60, B2, 0),
          Line(-1, -1, {Q60, Q60 + Kit_vec(std::sqrt(0.75), -0.5, 0) * 5.0})}},
    };
    g5r_DimV4Fields base = Angle();
    // As with distances, this flag makes the common entry BuildAngular choose the half layout.
    base.asme = 1;
    RunCases(base, &g5r_DimPresentationBuilder::BuildAngular, cases, 1e-9);
}

}  // namespace
