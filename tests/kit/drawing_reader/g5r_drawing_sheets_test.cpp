// The drawing object and the placement of a drawing view on its sheet:
// layout entries that hold their values through parameters (as files keep
// them), operators, axis systems, 2D boxes and absolute axes, one case a
// rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/drawing_reader/g5r_drawing_sheets.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/spec/g5r_spec_object.h"
#include "tests/support/read_options_scope.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecObjectStore;
using rivu_test::SpecReal;

// Angle cases run through sine and cosine, where a quarter turn rarely comes out as an exact 0 or
// 1, so placements are compared with this tolerance.
constexpr double kTol = 1e-9;
// Lowest "DftGenVersion" that the cases below treat as new generation; kGenNew - 1 is used as the
// last old one, so the pair pins both sides of the limit.
constexpr int kGenNew = 50140040;

// Takes the one shared drawing object through create, fill, clear and free, and probes the indexes
// just inside and just outside each range.
TEST(DrawingObject, FollowsPresenceAndKeepsIndexesInBounds)
{
    // The drawing object outlives a single test, so freeing it first gives a known start whatever
    // ran before. The sheet count must then read 0 instead of needing a drawing.
    g5r_drw_free();
    EXPECT_FALSE(g5r_drw_present());
    EXPECT_EQ(g5r_drw_sheet_count(), 0);
    g5r_drw_create();
    EXPECT_TRUE(g5r_drw_present());
    // Taken only after the create call, because g5r_drawing_data() gives null while no drawing
    // exists. The reference must not be used after g5r_drw_free().
    g5r_DrawingData& data = *g5r_drawing_data();
    data.SetSheetCount(3);
    data.SetViewCount(1, 2);
    EXPECT_EQ(g5r_drw_sheet_count(), 3);
    EXPECT_EQ(data.GetViewCount(1), 2);
    // Indexes count from 0, so with three sheets 3 is the first one past the end. Both it and -1
    // give 0 views.
    EXPECT_EQ(data.GetViewCount(3), 0);
    EXPECT_EQ(data.GetViewCount(-1), 0);
    ASSERT_NE(data.GetViewRecord(1, 1), nullptr);
    // View 1 is the last of the two on sheet 1. Its record exists as soon as the count is set,
    // with -1 for a view object not yet assigned.
    EXPECT_EQ(data.GetViewRecord(1, 1)->viewObject, -1);
    EXPECT_EQ(data.GetViewRecord(1, 2), nullptr);
    // Sheet 0 is a valid sheet, but only sheet 1 was given views, so even view 0 is out of range
    // here.
    EXPECT_EQ(data.GetViewRecord(0, 0), nullptr);
    EXPECT_EQ(data.GetViewRecord(-1, 0), nullptr);
    EXPECT_EQ(data.SetViewAngle(0.5), 0);
    EXPECT_DOUBLE_EQ(g5r_drw_view_angle(), 0.5);
    data.Clear();
    EXPECT_EQ(g5r_drw_sheet_count(), 0);
    g5r_drw_free();
    EXPECT_FALSE(g5r_drw_present());
    EXPECT_EQ(g5r_drawing_data(), nullptr);
}

// A view, its layout entry and what the placement rules look at.
struct ViewCase {
    const char* what = "";
    int version = 2000;
    int type = 0;
    // An empty optional leaves the attribute off the view, which is not the same as writing 0: the
    // quick detail case depends on the attribute being there.
    std::optional<double> vector2Dx;
    std::optional<double> vector2Dy;
    // Operators by late type name, with a "DftGenVersion" when not 0 and a
    // section "Type".
    struct Operator {
        std::string name;
        // A negative number makes an operator object that belongs to no catalogue.
        int kind = -1;  // type number in the drafting catalogue
        int genVersion = 0;
        int sectionType = 0;
    };
    std::vector<Operator> operators;
    bool hasOperatorList = false;
    std::optional<std::array<double, 3>> axisOrigin;
    bool hlr = true;
    // Two corners as x, y, x, y: numbers 0 and 2 belong to x, 1 and 3 to y. The rules work with
    // their sums, so {2, 4, 10, 20} gives 12 and 24.
    std::optional<std::array<double, 4>> box;  // DrwBox2D; none: no DrwBox2D
    std::vector<double> absoluteAxis;          // DataBloc; empty: none
    // Resetting x or y leaves that entry out of the layout, which is how the case without X is
    // made.
    std::optional<double> x = 100.0;
    std::optional<double> y = 50.0;
    double scale = 1.0;
    double angle = 0.0;
    int algoPos = 0;
    // Expected.
    int result = 1;
    // Expected position on the sheet. The defaults equal the default x and y, so a case that sets
    // neither expects the view to stay where its layout entry puts it.
    double px = 100.0, py = 50.0;
    // Expected origin of the placement, held apart from the position because some rules move one
    // and leave the other alone.
    double ox = 0.0, oy = 0.0;
    double xDirX = 1.0, xDirY = 0.0;
};

// Turns a ViewCase into linked spec objects and runs the placement reader on them. References to
// earlier objects are kept while more are added, so the store must keep its objects in place.
class ViewPlacement : public testing::Test {
protected:
    SpecObjectStore store{256};

    g5r_SpecObject& Parameter(double value)
    {
        g5r_SpecObject& parameter = store.Add();
        rivu_test::SetLiteralValue(parameter, 1, SpecReal(value));
        return parameter;
    }
    // Stores the value one step away: the attribute links to a parameter object that holds the
    // number, so the reader has to follow the link to get it.
    void Linked(g5r_SpecObject& object, const char* name, double value)
    {
        AddAttribute(object, name, SpecLink(Parameter(value)));
    }

    // Builds the view, its helper objects and the layout entry, then returns the reader's result.
    // The record belongs to the caller, so it can be checked even when the reader stops early.
    int Place(const ViewCase& c, g5r_DrwViewRecord& record)
    {
        g5r_SpecObject& view = store.Add();
        rivu_test::SetName(view, "View");
        AddAttribute(view, "Version", SpecInt(c.version));
        AddAttribute(view, "Type", SpecInt(c.type));
        if (c.vector2Dx) AddAttribute(view, "vector2Dx", SpecReal(*c.vector2Dx));
        if (c.vector2Dy) AddAttribute(view, "vector2Dy", SpecReal(*c.vector2Dy));
        if (!c.operators.empty() || c.hasOperatorList) {
            std::vector<g5r_SpecValue> links;
            for (const ViewCase::Operator& o : c.operators) {
                g5r_SpecObject& op =
                    o.kind >= 0 ? store.Add("DraftCatalog.feat", o.kind) : store.Add();
                rivu_test::SetName(op, o.name);
                // A generation of 0 means the attribute is left out. "Type" below is written even
                // when it is 0, since a section of type 0 has a rule of its own.
                if (o.genVersion != 0) AddAttribute(op, "DftGenVersion", SpecInt(o.genVersion));
                AddAttribute(op, "Type", SpecInt(o.sectionType));
                links.push_back(SpecLink(op));
            }
            rivu_test::AddAttributeValues(view, "Operator", std::move(links));
        }
        if (c.axisOrigin) {
            g5r_SpecObject& axis = store.Add();
            Linked(axis, "X_Origin", (*c.axisOrigin)[0]);
            Linked(axis, "Y_Origin", (*c.axisOrigin)[1]);
            Linked(axis, "Z_Origin", (*c.axisOrigin)[2]);
            AddAttribute(view, "AxisSysteme", SpecLink(axis));
        }
        // There are three states: no "HlrViewattr", one without a box, and one with a box. The
        // cases for versions 1902 and 1903 use the middle one.
        if (c.hlr) {
            g5r_SpecObject& hlr = store.Add();
            if (c.box) {
                // As files keep it: the four numbers in a nested list.
                auto numbers = std::make_unique<g5r_SpecAttribute>();
                for (const double v : *c.box) numbers->values.push_back(SpecReal(v));
                g5r_SpecObject& box = store.Add();
                AddAttribute(box, "DrwBox2DData", g5r_SpecValue::Nested(std::move(numbers)));
                AddAttribute(hlr, "DrwBox2D", SpecLink(box));
            }
            AddAttribute(view, "HlrViewattr", SpecLink(hlr));
        }
        if (!c.absoluteAxis.empty()) {
            g5r_SpecObject& axis = store.Add();
            rivu_test::AddAttributeValues(axis, "DataBloc", rivu_test::SpecReals(c.absoluteAxis));
            AddAttribute(view, "AbsoluteAxis", SpecLink(axis));
        }
        g5r_SpecObject& layout = store.Add();
        if (c.x) Linked(layout, "X", *c.x);
        if (c.y) Linked(layout, "Y", *c.y);
        Linked(layout, "Scale", c.scale);
        Linked(layout, "Angle", c.angle);
        AddAttribute(layout, "DrwAlgoPos", SpecInt(c.algoPos));
        AddAttribute(layout, "View", SpecLink(view));
        // Called last, because the reader finds its input by following links from the view and the
        // layout, which must be complete by then.
        return g5r_drw_read_view_placement(&view, &layout, record);
    }
};

// Each case starts from the ViewCase defaults and changes just what its rule needs. An expected
// value that is not set therefore also checks that the rule leaves that part alone.
TEST_F(ViewPlacement, FollowsTheRulesOfEachKindOfView)
{
    const std::array<double, 4> box{2, 4, 10, 20};  // sums 12 and 24
    using Op = ViewCase::Operator;
    std::vector<ViewCase> cases;
    {
        // Without operators the box has no effect on the position. The two vector2D values go into
        // the placement's origin as they are.
        ViewCase c;
        c.what = "plain view: position and its own origin";
        c.vector2Dx = -45;
        c.vector2Dy = 3;
        c.box = box;
        c.ox = -45;
        c.oy = 3;
        cases.push_back(c);
    }
    {
        ViewCase c;
        c.what = "no X: stops with the identity";
        // Only x is expected to stay 0: py keeps its default of 50, so Y must reach the record
        // even though the missing X makes the reader return 0.
        c.x.reset();
        c.result = 0;
        c.px = 0;
        cases.push_back(c);
    }
    {
        ViewCase c;
        c.what = "new-generation detail moves by half the scaled box";
        c.operators = {Op{"Detail", 18, kGenNew}};
        c.box = box;
        c.scale = 3;
        // The box sums are 12 and 24, their halves 6 and 12. At scale 3 the view moves by 18 and
        // 36, from (100, 50) to (82, 14).
        c.px = 100 - 3 * 6;
        c.py = 50 - 3 * 12;
        cases.push_back(c);
    }
    {
        ViewCase c;
        c.what = "old-generation detail moves by the whole unscaled box";
        c.operators = {Op{"Detail", 18, kGenNew - 1}};
        c.box = box;
        c.scale = 3;
        // One below the limit the full sums 12 and 24 are taken and the scale of 3 plays no part,
        // which gives (88, 26).
        c.px = 100 - 12;
        c.py = 50 - 24;
        cases.push_back(c);
    }
    {
        ViewCase c;
        c.what = "quick detail with vector2Dx is no detail";
        c.operators = {Op{"QuickDetail", 118, kGenNew}};
        // Having this attribute is what switches the detail rule off: the position stays at (100,
        // 50) despite the box and the new generation. The value itself becomes the origin's x, and
        // the absent vector2Dy counts as 0.
        c.vector2Dx = 5;
        c.box = box;
        c.ox = 5;
        cases.push_back(c);
    }
    {
        ViewCase c;
        c.what = "version 1004 with an axis system: origin turned by the angle";
        c.version = 1004;
        c.axisOrigin = std::array<double, 3>{10, 0, 0};
        c.scale = 2;
        c.angle = 90;
        c.hlr = false;
        // The axis origin (10, 0) is scaled by 2 to (20, 0) and turned by 90 degrees to (0, 20).
        // Only the origin turns: the expected X direction stays (1, 0).
        c.ox = 0;
        c.oy = 20;
        cases.push_back(c);
    }
    {
        ViewCase c;
        c.what = "version 1902 without a box: no correction";
        // Same input as the next case but one version lower, so the two together fix where the
        // correction begins. Here the axis origin (10, 5) must leave no trace.
        c.version = 1902;
        c.axisOrigin = std::array<double, 3>{10, 5, 0};
        c.absoluteAxis = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        cases.push_back(c);
    }
    {
        ViewCase c;
        c.what = "version 1903 without a box: absolute-axis correction";
        c.version = 1903;
        c.axisOrigin = std::array<double, 3>{10, 5, 0};
        c.absoluteAxis = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // With unit axes and scale 1 the axis origin is added unchanged: 100 + 10 and 50 + 5.
        c.px = 110;
        c.py = 55;
        cases.push_back(c);
    }
    {
        ViewCase c;
        c.what = "section of type 0: corrected by the absolute axis's last row";
        c.operators = {Op{"Section", 19, 0, 0}};
        c.box = box;
        c.scale = 2;
        c.absoluteAxis = {1, 0, 0, 0, 1, 0, 3, 7, 0};
        // The last three numbers are 3, 7, 0. Scaled by 2, the first counts with its sign reversed
        // and the second as it is, giving (94, 64). The box adds no shift of its own.
        c.px = 100 + 2 * (-3);
        c.py = 50 + 2 * 7;
        cases.push_back(c);
    }
    {
        ViewCase c;
        c.what = "detail of type 4: centred on its box and turned";
        c.type = 4;
        c.operators = {Op{"Detail", 18}};
        c.box = box;
        c.angle = 90;
        // Minus half of the box sums 12 and 24. The angle goes into the X direction, which becomes
        // (0, 1), while the origin itself is not turned and the position stays put.
        c.ox = -6;
        c.oy = -12;
        c.xDirX = 0;
        c.xDirY = 1;
        cases.push_back(c);
    }
    {
        ViewCase c;
        c.what = "an origin that is not a number: the view keeps origin 0";
        // One value is NaN and the other infinite, so both kinds of non-finite number are covered.
        // The reader must still succeed, and a NaN let through would fail the EXPECT_NEAR checks.
        c.vector2Dx = std::numeric_limits<double>::quiet_NaN();
        c.vector2Dy = std::numeric_limits<double>::infinity();
        c.box = box;
        cases.push_back(c);
    }
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record for each case: the one that stops early is checked against the record's
        // initial values.
        g5r_DrwViewRecord record;
        EXPECT_EQ(Place(c, record), c.result);
        EXPECT_NEAR(record.position.x, c.px, kTol);
        EXPECT_NEAR(record.position.y, c.py, kTol);
        EXPECT_NEAR(record.placement.GetOrigin().x, c.ox, kTol);
        EXPECT_NEAR(record.placement.GetOrigin().y, c.oy, kTol);
        EXPECT_NEAR(record.placement.GetX().x, c.xDirX, kTol);
        EXPECT_NEAR(record.placement.GetX().y, c.xDirY, kTol);
        // When the reader stops early the scale is not part of what the case promises, so it is
        // compared only after a full read.
        if (c.result == 1) {
            EXPECT_NEAR(record.placement.GetScale(), c.scale, kTol);
        }
    }
}

// Asks directly whether a view keeps its origin (1) or is centred (0). Rows come in near pairs
// that differ in one input, such as version 1401 against 1402, so a failing row points at one
// condition.
TEST_F(ViewPlacement, CentresByOperatorsTypeVersionAndPositioning)
{
    struct Case {
        const char* what;
        // Order matters, as the first operator decides: with type 1, {18, 19} is centred while
        // {19, 18} keeps its origin. With the option set, {118, 18} is centred and {18, 118} is
        // not.
        std::vector<int> kinds;
        int type;
        int algoPos;
        int version;
        int keeps;
        std::uint8_t centring = 0;  // the read option drawingReaderSwitch
    } cases[] = {
        {"no operator", {}, 1, 0, 2000, 1},
        {"detail then section, type 1", {18, 19}, 1, 0, 2000, 0},
        {"section then detail, type 11", {19, 18}, 11, 0, 2000, 0},
        {"section then detail, type 1", {19, 18}, 1, 0, 2000, 1},
        {"detail, type 8", {18}, 8, 0, 2000, 0},
        {"detail, type 2", {18}, 2, 0, 2000, 1},
        {"quick detail, type 8, positioned, version 1401", {118}, 8, 1, 1401, 0},
        {"quick detail, type 8, positioned, version 1402", {118}, 8, 1, 1402, 1},
        {"quick detail, type 7, positioned", {118}, 7, 1, 2000, 0},
        {"quick detail, type 1, not positioned", {118}, 1, 0, 2000, 0},
        {"quick detail, type 1, positioned", {118}, 1, 1, 2000, 1},
        {"quick detail, type 1, positioned, centred by the option", {118}, 1, 1, 2000, 0, 1},
        {"quick detail then detail, type 1, centred by the option", {118, 18}, 1, 1, 2000, 0, 1},
        {"detail then quick detail, type 1, the option set", {18, 118}, 1, 1, 2000, 1, 1},
        {"an operator of another catalogue", {-1}, 8, 0, 2000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rivu_test::ReadOptionsScope options;
        // Written for each row, also when it is 0, so no row depends on the value a former one
        // used.
        options->drawingReaderSwitch = c.centring;
        g5r_SpecObject& view = store.Add();
        AddAttribute(view, "Version", SpecInt(c.version));
        if (!c.kinds.empty()) {
            std::vector<g5r_SpecValue> links;
            // A negative kind gives an object numbered 18 in another catalogue. The number alone
            // would make it a detail, so the row proves that the catalogue is checked too.
            for (const int kind : c.kinds)
                links.push_back(SpecLink(kind >= 0 ? store.Add("DraftCatalog.feat", kind)
                                                   : store.Add("Other.feat", 18)));
            rivu_test::AddAttributeValues(view, "Operator", std::move(links));
        }
        // Type and positioning are passed as arguments here, so the view object needs only its
        // version and operators.
        EXPECT_EQ(g5r_drw_view_keeps_origin(&view, nullptr, c.type, c.algoPos), c.keeps);
    }
    // Three ways to have no kind: a null object, a number in the right catalogue that is not an
    // operator, and an object without a catalogue. They share the answer -1.
    EXPECT_EQ(g5r_drw_operator_kind(nullptr), -1);
    EXPECT_EQ(g5r_drw_operator_kind(&store.Add("DraftCatalog.feat", 17)), -1);
    EXPECT_EQ(g5r_drw_operator_kind(&store.Add()), -1);
}

}  // namespace
