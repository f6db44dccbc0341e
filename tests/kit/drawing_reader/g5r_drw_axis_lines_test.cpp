// Axis lines, centre-line crosses and thread arcs of a view's dress-up:
// their extensions, the circle of a centre line with a radius, the hidden
// axis line, the extension of old documents and the thread's trims.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/annotations/kit_symbol.h"
#include "kit/drawing_reader/g5r_drw_axis_lines.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttributeValues;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReals;

// This tight tolerance also pins the builders' shortened angles: an end at full-precision pi
// differs from the expected 3.14159 by about 2.7e-6 and fails.
constexpr double kTol = 1e-9;

struct Segment {
    double x0, y0, x1, y1;
};

// The ends of a wrapped line.
Segment LineOf(const St_kind_select* record)
{
    // The function returns a value, so the fatal ASSERT macros cannot be used here. A wrong record
    // is reported as a failure and an all-zero segment goes back, so the caller's comparison still
    // runs.
    EXPECT_NE(record, nullptr);
    if (record == nullptr || record->kind != 100) {
        ADD_FAILURE() << "not a line";
        return {};
    }
    // The item pointer is cast on the strength of the kind alone, so the check for kind 100 has to
    // come first.
    const auto* line = static_cast<const St_line*>(record->item);
    return {line->start->x, line->start->y, line->end->x, line->end->y};
}

void ExpectSegment(const Segment& got, const Segment& want, const std::string& what,
                   double tolerance = kTol)
{
    EXPECT_NEAR(got.x0, want.x0, tolerance) << what;
    EXPECT_NEAR(got.y0, want.y0, tolerance) << what;
    EXPECT_NEAR(got.x1, want.x1, tolerance) << what;
    EXPECT_NEAR(got.y1, want.y1, tolerance) << what;
}

// The cross is turned by 1.570795, a little short of a quarter turn.
constexpr double kTurnTol = 1e-4;

class AxisLines : public testing::Test {
protected:
    // The drawing state is reached through a free function and is not a member of the fixture, so
    // it is reset after each test to keep view tallies from carrying over.
    void TearDown() override { g5r_drawing_state().reset(); }

    // The type is stored as the object's name, which the dress-up list goes by. For a centre line
    // the numbers are centre x and y, the half-length vector and a radius; for an axis line they
    // are origin, direction and the two end parameters.
    g5r_SpecObject& Element(const char* type, const std::vector<double>& coords)
    {
        g5r_SpecObject& element = store.Add();
        rivu_test::SetName(element, type);
        AddAttributeValues(element, "CoordVectList", SpecReals(coords));
        return element;
    }
    // An empty vector still adds the attribute, with no values in it. That differs from leaving
    // the attribute out, as the axis line tests do.
    static void OverRun(g5r_SpecObject& element, const std::vector<double>& values)
    {
        AddAttributeValues(element, "OverRunList", SpecReals(values));
    }

    rivu_test::SpecObjectStore store{256};
};

TEST_F(AxisLines, CentreLineCrossFollowsItsExtensions)
{
    struct Case {
        const char* what;
        std::vector<double> overrun;
        Segment along;
        Segment across;
    };
    // The half length is 5, from the vector (5, 0). An empty list adds 0.3 * 5 = 1.5, so the line
    // runs from 10 - 6.5 to 10 + 6.5. With {1, 2, 3, 4} the first value goes past the far end (15
    // + 1 = 16) and the third before the near end (5 - 3 = 2). Across, the second gives 25 + 2 =
    // 27 and the fourth 15 - 4 = 11.
    const Case cases[] = {
        {"empty list: 0.3 of the half length", {}, {3.5, 20, 16.5, 20}, {10, 13.5, 10, 26.5}},
        {"one value for all four", {1}, {4, 20, 16, 20}, {10, 14, 10, 26}},
        {"four values: before 3, after 1, across 4 and 2",
         {1, 2, 3, 4},
         {2, 20, 16, 20},
         {10, 11, 10, 27}},
    };
    for (const Case& c : cases) {
        g5r_SpecObject& centre = Element("DrwCenterLine", {10, 20, 5, 0, 0});
        OverRun(centre, c.overrun);
        St_kind_select* first = nullptr;
        St_kind_select* second = nullptr;
        ASSERT_EQ(g5r_drw_build_axis_line(&centre, first, second), 1) << c.what;
        ExpectSegment(LineOf(first), c.along, c.what);
        // The turn falls short by about 1.3e-6 radians, which moves the ends of an 8 long arm by
        // about 1e-5. That is too much for kTol but well inside kTurnTol.
        ExpectSegment(LineOf(second), c.across, c.what, kTurnTol);
        const auto* line = static_cast<const St_line*>(first->item);
        // The direction record carries the whole extended length as its magnitude, 13 in the first
        // case, beside a unit orientation. Start plus magnitude times orientation must give the
        // end.
        EXPECT_NEAR(line->direction->magnitude, c.along.x1 - c.along.x0, kTol) << c.what;
        EXPECT_NEAR(line->direction->orientation->x, 1.0, kTol) << c.what;
        // The caller owns both records and frees each one separately.
        st_free_entity(264, first);
        st_free_entity(264, second);
    }
}

TEST_F(AxisLines, CentreLineWithRadiusAndExtensionsHasACircle)
{
    // The fifth number, 3, is the radius. It changes the second record from a line to a circle but
    // leaves the first alone, which still runs from 10 - 5 - 1 = 4 to 16.
    g5r_SpecObject& centre = Element("DrwCenterLine", {10, 20, 5, 0, 3});
    OverRun(centre, {1});
    St_kind_select* first = nullptr;
    St_kind_select* second = nullptr;
    ASSERT_EQ(g5r_drw_build_axis_line(&centre, first, second), 1);
    ExpectSegment(LineOf(first), {4, 20, 16, 20}, "along");
    ASSERT_NE(second, nullptr);
    // The kind tells the two shapes of the second record apart: 111 is the circle and 100 the
    // cross line. It is asserted before the item is cast to a conic.
    ASSERT_EQ(second->kind, 111);
    const auto* circle = static_cast<const St_conic*>(second->item);
    EXPECT_NEAR(circle->first, 3.0, kTol);
    const auto* placement = static_cast<const St_axis2_placement_3d*>(circle->position->item);
    EXPECT_NEAR(placement->location->x, 10.0, kTol);
    EXPECT_NEAR(placement->location->y, 20.0, kTol);
    st_free_entity(264, first);
    st_free_entity(264, second);

    // A radius with an empty extension list stays a cross; without any
    // numbers there is nothing.
    g5r_SpecObject& empty = Element("DrwCenterLine", {10, 20, 5, 0, 3});
    // The attribute is there but holds no values, so the radius of 3 is passed over and the second
    // record is a line again.
    OverRun(empty, {});
    ASSERT_EQ(g5r_drw_build_axis_line(&empty, first, second), 1);
    EXPECT_EQ(second->kind, 100);
    st_free_entity(264, first);
    st_free_entity(264, second);
    g5r_SpecObject& bare = store.Add();
    // A failed build returns 0 and hands back null in both outputs, so there is nothing left to
    // free.
    EXPECT_EQ(g5r_drw_build_axis_line(&bare, first, second), 0);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
}

TEST_F(AxisLines, AxisLineHiddenByBitZeroAndExtendedInOldDocuments)
{
    struct Case {
        int noShow;
        int built;
    };
    // Bit zero alone decides. 1536 has other bits set but is even, so the line is built; 1537 is
    // 1536 + 1 and hides it, just as 1 does.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{1536, 1}, Case{1537, 0}}) {
        g5r_SpecObject& axis = Element("DrwAxisLine", {0, 0, 1, 0, 0, 10});
        rivu_test::AddAttribute(axis, "AppNoShow", SpecInt(c.noShow));
        St_kind_select* record = nullptr;
        EXPECT_EQ(g5r_drw_build_axis_single(&axis, record), c.built) << c.noShow;
        EXPECT_EQ(record != nullptr, c.built == 1) << c.noShow;
        // In the store's default version a line without extensions ends exactly at its parameters,
        // 0 and 10 along (1, 0).
        if (record != nullptr) ExpectSegment(LineOf(record), {0, 0, 10, 0}, "plain");
        // For the two hidden cases the record is null here, so the release has to accept null.
        st_free_entity(264, record);
    }

    // The version belongs to the store, not to an element, so it applies to what is read from here
    // on. In version 14 a tenth of the length 10 is added at both ends, giving -1 and 11.
    store.SetVersion(14);
    g5r_SpecObject& old = Element("DrwAxisLine", {0, 0, 1, 0, 0, 10});
    St_kind_select* record = nullptr;
    ASSERT_EQ(g5r_drw_build_axis_single(&old, record), 1);
    ExpectSegment(LineOf(record), {-1, 0, 11, 0}, "version 14, no extensions");
    st_free_entity(264, record);
    // Extensions of its own replace the old documents' tenth.
    g5r_SpecObject& own = Element("DrwAxisLine", {0, 0, 1, 0, 0, 10});
    // With two values the first goes before the start and the second past the end: 0 - 2 = -2 and
    // 10 + 3 = 13. This is not the order of a centre line's four values, where the first one lies
    // past the far end.
    OverRun(own, {2, 3});
    ASSERT_EQ(g5r_drw_build_axis_single(&own, record), 1);
    ExpectSegment(LineOf(record), {-2, 0, 13, 0}, "version 14, own extensions");
    st_free_entity(264, record);

    // Numbers from "DataBloc" when there is no "CoordVectList".
    store.SetVersion(20);
    g5r_SpecObject& bloc = store.Add();
    // The direction (0, 2) is used without being normalised: from (1, 1) the end parameter 3 gives
    // y = 1 + 2 * 3 = 7. Version 20 is set first so that no tenth is added to this length.
    AddAttributeValues(bloc, "DataBloc", SpecReals({1, 1, 0, 2, 0, 3}));
    ASSERT_EQ(g5r_drw_build_axis_single(&bloc, record), 1);
    ExpectSegment(LineOf(record), {1, 1, 1, 7}, "data bloc");
    st_free_entity(264, record);
    // Three numbers stop short of a full direction and the end parameters, so nothing is built.
    g5r_SpecObject& few = Element("DrwAxisLine", {0, 0, 1});
    EXPECT_EQ(g5r_drw_build_axis_single(&few, record), 0);
}

TEST_F(AxisLines, ThreadArcTrimsByTypeAndVersion)
{
    struct Case {
        int version;
        int type;  // -1: no "ThreadType" (33)
        int quadrant;
        double first;
        double last;
    };
    // In version 20 the type decides: 0 is a full turn, while 1 or no type runs from 3.14159 to
    // 1.570795. The last trim is smaller than the first there, so the two must not be sorted. In
    // version 14 the quadrant decides instead: with the same type 1, 512 gives a partial arc and 0
    // the full turn.
    const Case cases[] = {
        {20, 0, 0, 0.0, 6.28318},       {20, 1, 0, 3.14159, 1.570795},
        {20, -1, 0, 3.14159, 1.570795}, {14, 1, 512, 1.570795, 6.28318},
        {14, 1, 0, 0.0, 6.28318},
    };
    for (const Case& c : cases) {
        store.SetVersion(c.version);
        g5r_SpecObject& thread = Element("DrwThread", {4, 5, 2, 0, 0, 1.5});
        if (c.type >= 0) rivu_test::AddAttribute(thread, "ThreadType", SpecInt(c.type));
        rivu_test::AddAttribute(thread, "Quadrant", SpecInt(c.quadrant));
        St_kind_select* record = nullptr;
        ASSERT_EQ(g5r_drw_build_thread_arc(&thread, record, nullptr), 1) << c.type;
        // The arc is nested: the outer record of kind 120 holds a curve entity of kind 130, whose
        // trimmed curve refers to the circle as its basis. Each kind is asserted before the cast
        // that depends on it.
        ASSERT_EQ(record->kind, 120);
        const auto* entity = static_cast<const St_curve_entity*>(record->item);
        ASSERT_EQ(entity->kind, 130);
        const auto* arc = static_cast<const St_trimmed_curve*>(entity->item);
        EXPECT_NEAR(arc->trim1[0].parameter(), c.first, kTol) << c.version << " " << c.type;
        EXPECT_NEAR(arc->trim2[0].parameter(), c.last, kTol) << c.version << " " << c.type;
        const auto* circle = static_cast<const St_conic*>(arc->basis_curve->item);
        // The radius is the sixth number of the list, and the centre is the first two.
        EXPECT_NEAR(circle->first, 1.5, kTol);
        const auto* placement = static_cast<const St_axis2_placement_3d*>(circle->position->item);
        EXPECT_NEAR(placement->location->x, 4.0, kTol);
        EXPECT_NEAR(placement->location->y, 5.0, kTol);
        st_free_entity(264, record);
    }
    // A single number does not even give a centre, so the builder returns 0 and the record stays
    // null.
    g5r_SpecObject& one = Element("DrwThread", {4});
    St_kind_select* record = nullptr;
    EXPECT_EQ(g5r_drw_build_thread_arc(&one, record, nullptr), 0);
    EXPECT_EQ(record, nullptr);
}

TEST_F(AxisLines, DressUpListAddsEachElementAndCountsIt)
{
    g5r_SpecObject& axis = Element("DrwAxisLine", {0, 0, 1, 0, 0, 10});
    g5r_SpecObject& hidden = Element("DrwAxisLine", {0, 0, 1, 0, 0, 10});
    rivu_test::AddAttribute(hidden, "AppNoShow", SpecInt(1));
    g5r_SpecObject& centre = Element("DrwCenterLine", {10, 20, 5, 0, 0});
    OverRun(centre, {});
    g5r_SpecObject& thread = Element("DrwThread", {4, 5, 2, 0, 0, 1.5});
    OverRun(thread, {});
    // Its numbers equal those of the visible axis line, so its unknown name is what keeps it out
    // of the view.
    g5r_SpecObject& other = Element("DrwSomethingElse", {0, 0, 1, 0, 0, 10});
    g5r_SpecObject& dressUp = store.Add();
    std::vector<g5r_SpecValue> links;
    for (g5r_SpecObject* element : {&axis, &hidden, &centre, &thread, &other})
        links.push_back(SpecLink(*element));
    AddAttributeValues(dressUp, "CenterAxisLine", std::move(links));

    // Elements are counted under the current view, so the index has to be set before the read.
    // Setting it back to -1 afterwards ends the counting for view 7.
    g5r_drw_set_current_view(7);
    Kit_SmartPtr<Kit_View> view = Kit_View::Create();
    EXPECT_EQ(g5r_drw_read_axis_lines(&dressUp, view, -1).code(), 0);
    g5r_drw_set_current_view(-1);
    // 1 axis line, 2 lines of the cross, the thread's arc and its cross.
    EXPECT_EQ(view->GetNumAnnotations(), 6);
    const g5r_DrwViewTally* tally = g5r_drw_view_tally(7);
    ASSERT_NE(tally, nullptr);
    // The tally counts elements, not the records they turn into: the centre line adds two
    // annotations and the thread three, yet each counts once. The hidden axis line is not counted.
    EXPECT_EQ(tally->Count(g5r_DrwElement::AxisLine), 1);
    EXPECT_EQ(tally->Count(g5r_DrwElement::CentreLine), 1);
    EXPECT_EQ(tally->Count(g5r_DrwElement::Thread), 1);

    g5r_SpecObject& empty = store.Add();
    // An empty list and a null dress-up both succeed with code 0 and add nothing.
    AddAttributeValues(empty, "CenterAxisLine", {});
    Kit_SmartPtr<Kit_View> none = Kit_View::Create();
    EXPECT_EQ(g5r_drw_read_axis_lines(&empty, none, -1).code(), 0);
    EXPECT_EQ(g5r_drw_read_axis_lines(nullptr, none, -1).code(), 0);
    EXPECT_EQ(none->GetNumAnnotations(), 0);
}

TEST_F(AxisLines, SingleCentreLineAnnotationHoldsItsCross)
{
    g5r_SpecObject& centre = Element("DrwCenterLine", {10, 20, 5, 0, 3});
    OverRun(centre, {1});
    Kit_SmartPtr<Kit_2dEntity> built;
    // This builder gathers both records into one symbol, whereas the list reader adds them to the
    // view as separate annotations.
    ASSERT_EQ(g5r_drw_build_center_line_annotation(&centre, built, nullptr), 1);
    // The output has the base entity type, so the symbol is reached through a checked cast. The
    // raw pointer is borrowed from the smart pointer and is used before that is filled again
    // below.
    Kit_Symbol* symbol = Kit_Symbol::CheckedCast(built.get());
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->GetNumGeometries(), 2);
    // The order is fixed: the line along the axis comes first, then the circle or the crossing
    // line.
    EXPECT_EQ(symbol->GetGeometry(0)->kind, 100);
    EXPECT_EQ(symbol->GetGeometry(1)->kind, 111);
    g5r_SpecObject& bare = store.Add();
    // The output still holds the symbol built above, so the failed build has to clear it as well
    // as return 0.
    EXPECT_EQ(g5r_drw_build_center_line_annotation(&bare, built, nullptr), 0);
    EXPECT_FALSE(built);
}

}  // namespace
