// Callouts of a drawing view: what a section callout draws by its
// visibility mode, its corner marks and arrows, the arrow shape, and the
// circle of a detail callout.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/annotations/kit_annotation_records.h"
#include "kit/annotations/kit_leader.h"
#include "kit/drawing_reader/g5r_drw_callouts.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/records/st_curve_records.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;

constexpr double kTol = 1e-9;
constexpr double kPi = 3.14159265358979323846;
// A right angle as the drawings keep arrow angles.
constexpr double kStoredRightAngle = 90.0 * 180.0 / kPi;

class DrawingCallouts : public testing::Test {
protected:
    void TearDown() override { g5r_drawing_state().reset(); }

    g5r_SpecObject& Named(const std::string& late)
    {
        g5r_SpecObject& object = store.Add("DraftCatalog.feat", 50);
        rivu_test::SetName(object, late);
        return object;
    }
    // An arrow's length and angle are links to parameter objects, not plain numbers, so each value
    // gets an object of its own with the literal at index 0.
    g5r_SpecObject& Parameter(double value)
    {
        g5r_SpecObject& parameter = store.Add();
        rivu_test::SetLiteralValue(parameter, 0, SpecReal(value));
        return parameter;
    }
    g5r_SpecObject& Arrow(double length, double angle)
    {
        g5r_SpecObject& arrow = Named("MarkupArrow");
        // These two describe the arrow head and are plain numbers, the angle in degrees. The
        // linked Length below is the leader's and is kept a thousand times larger, so 5000 is read
        // as 5.
        AddAttribute(arrow, "ArrowLength", SpecReal(3));
        AddAttribute(arrow, "ArrowAngle", SpecReal(15));
        AddAttribute(arrow, "Length", SpecLink(Parameter(length)));
        AddAttribute(arrow, "Angle", SpecLink(Parameter(angle)));
        return arrow;
    }
    // A section callout whose profile is the line (0, 0)-(10, 0).
    g5r_SpecObject& Section(int visibility, int attachment)
    {
        g5r_SpecObject& line = store.Add("WF2D.feat", 2);
        rivu_test::SetName(line, "Line");
        // Origin (0, 0), direction (1, 0) and the parameters 0 and 10 give the profile's ends (0,
        // 0) and (10, 0).
        AddAttribute(line, "DataBloc", SpecReal(0), SpecReal(0), SpecReal(1), SpecReal(0),
                     SpecReal(0), SpecReal(10), SpecReal(1));
        // The profile is reached through a chain of links: callout, FeatureDef, Sketch, _FtrList
        // and then the line. If a link is missing, the callout has no ends to put its marks and
        // arrows on.
        g5r_SpecObject& sketch = Named("View");
        AddAttribute(sketch, "_FtrList", SpecLink(line));
        g5r_SpecObject& definition = Named("Section");
        AddAttribute(definition, "Sketch", SpecLink(sketch));
        g5r_SpecObject& callout = Named("DrwSectionCallout");
        AddAttribute(callout, "VisibilityMode", SpecInt(visibility));
        AddAttribute(callout, "ArrowsAttachement", SpecInt(attachment));
        AddAttribute(callout, "CornerLength_double", SpecReal(2));
        AddAttribute(callout, "CornerThickness", SpecInt(4));
        AddAttribute(callout, "FeatureDef", SpecLink(definition));
        // The stored angle has the degree factor applied twice: 90 * 180 / pi is about 5156.62.
        // Converting back once gives 90 and once more gives pi / 2, so the arrow points along y.
        AddAttribute(callout, "StartArrow", SpecLink(Arrow(5000, kStoredRightAngle)));
        AddAttribute(callout, "EndArrow", SpecLink(Arrow(5000, kStoredRightAngle)));
        return callout;
    }
    static std::vector<std::pair<Kit_pnt, Kit_pnt>> Lines(const Kit_Symbol& symbol)
    {
        std::vector<std::pair<Kit_pnt, Kit_pnt>> lines;
        for (int i = 0; i < symbol.GetNumGeometries(); ++i) {
            const St_curve_entity* g = symbol.GetGeometry(i);
            // The corner marks are plain lines of kind 100. The profile is a wrapped curve of kind
            // 120, so this filter leaves it out.
            if (g == nullptr || g->kind != 100) continue;
            const auto* line = static_cast<const St_line*>(g->item);
            lines.emplace_back(Kit_pnt(line->start->x, line->start->y, 0),
                               Kit_pnt(line->end->x, line->end->y, 0));
        }
        return lines;
    }

    rivu_test::SpecObjectStore store{256};
};

TEST_F(DrawingCallouts, VisibilityModeSelectsProfileCornersAndArrows)
{
    struct Case {
        int visibility;
        int profiles;  // curve geometries
        int corners;
        int leaders;
    };
    // Mode 3 draws one corner mark and one arrow, mode 2 draws them at both ends, and modes 1 and
    // 0 add the profile curve to that.
    for (const Case c : {Case{3, 0, 1, 1}, Case{2, 0, 2, 2}, Case{1, 1, 2, 2}, Case{0, 1, 2, 2}}) {
        SCOPED_TRACE(c.visibility);
        Kit_SmartPtr<Kit_Symbol> symbol;
        ASSERT_EQ(g5r_drw_build_section_callout(&Section(c.visibility, 1), symbol).code(), 0);
        ASSERT_TRUE(symbol);
        int profiles = 0;
        // Profiles are told from corner marks by kind, since both lie in the same geometry list of
        // the symbol.
        for (int i = 0; i < symbol->GetNumGeometries(); ++i)
            if (symbol->GetGeometry(i)->kind == 120) ++profiles;
        EXPECT_EQ(profiles, c.profiles);
        EXPECT_EQ(static_cast<int>(Lines(*symbol).size()), c.corners);
        EXPECT_EQ(symbol->GetNumLeaders(), c.leaders);
    }
}

TEST_F(DrawingCallouts, CornerMarksRunInwardFromTheProfileEnds)
{
    Kit_SmartPtr<Kit_Symbol> symbol;
    g5r_drw_build_section_callout(&Section(1, 1), symbol);
    const auto lines = Lines(*symbol);
    ASSERT_EQ(lines.size(), 2u);
    // Each mark starts on a profile end and runs 2, the corner length, towards the other end: 0 to
    // 2 at the start and 10 to 8 at the end. The second mark therefore has its sign reversed.
    EXPECT_NEAR(lines[0].first.x, 0.0, kTol);
    EXPECT_NEAR(lines[0].second.x, 2.0, kTol);
    EXPECT_NEAR(lines[1].first.x, 10.0, kTol);
    EXPECT_NEAR(lines[1].second.x, 8.0, kTol);
    // In mode 1 the profile takes index 0, so index 1 is the first corner mark. The thickness is
    // kept in the entity's header.
    EXPECT_EQ(symbol->GetGeometry(1)->header.thickness, 4);
}

TEST_F(DrawingCallouts, ArrowTipAndTailFollowTheAttachment)
{
    struct Case {
        int attachment;
        double tipY;
        double tailY;
    };
    // The arrow is 5 long and points towards positive y in both cases. With attachment 0 its tail
    // sits on the profile end and the tip is at 5; with 1 the tip sits there and the tail is at
    // -5.
    for (const Case c : {Case{0, 5.0, 0.0}, Case{1, 0.0, -5.0}}) {
        SCOPED_TRACE(c.attachment);
        Kit_SmartPtr<Kit_Symbol> symbol;
        g5r_drw_build_section_callout(&Section(1, c.attachment), symbol);
        ASSERT_EQ(symbol->GetNumLeaders(), 2);
        const Kit_SmartPtr<Kit_Leader> start = symbol->GetLeader(0);
        // The leader's anchor point is the tip of the arrow.
        EXPECT_NEAR(start->GetAnchorPoint().x, 0.0, 1e-9);
        EXPECT_NEAR(start->GetAnchorPoint().y, c.tipY, 1e-9);
        const St_polyline* polyline = start->GetPolylineRecord();
        ASSERT_NE(polyline, nullptr);
        // The tail is the last point of the polyline, so the index is taken from the count and not
        // from a fixed number of points.
        const Kit_pnt tail = kit_ann_polyline_point(polyline, polyline->count - 1);
        EXPECT_NEAR(tail.x, 0.0, 1e-9);
        EXPECT_NEAR(tail.y, c.tailY, 1e-9);
        EXPECT_NEAR(symbol->GetLeader(1)->GetAnchorPoint().x, 10.0, 1e-9);
    }
}

TEST_F(DrawingCallouts, ArrowShapeByStyleAndDegrees)
{
    struct Case {
        int style;
        int terminator;
    };
    // Styles 15 and 16 share terminator 2. Style 13 falls back to 1, the same value an arrow
    // without a style gets below.
    for (const Case c : {Case{14, 1}, Case{15, 2}, Case{16, 2}, Case{17, 3}, Case{13, 1}}) {
        g5r_SpecObject& arrow = Arrow(20000, 0);
        AddAttribute(arrow, "ArrowStyle", SpecInt(c.style));
        g5r_DrwArrowShape shape;
        g5r_drw_read_arrow_shape(&arrow, shape);
        EXPECT_EQ(shape.terminator, c.terminator) << c.style;
        EXPECT_NEAR(shape.headLength, 3.0, kTol);
        // The head's angle is converted from degrees once, unlike the linked arrow angle: 3 *
        // sin(15 degrees) is about 0.776.
        EXPECT_NEAR(shape.headWidth, 3.0 * std::sin(15.0 * kPi / 180.0), kTol);
        EXPECT_NEAR(shape.leaderLength, 20.0, kTol);
    }
    g5r_DrwArrowShape bare;
    // With no attributes at all the reader still gives a terminator, while the head length stays
    // 0.
    g5r_drw_read_arrow_shape(&Named("MarkupArrow"), bare);
    EXPECT_EQ(bare.terminator, 1);
    EXPECT_EQ(bare.headLength, 0.0);
}

TEST_F(DrawingCallouts, DetailCircleNeedsMoreThanSixValues)
{
    g5r_SpecObject& six = Named("Circle");
    // The six values equal the first six of the longer list below, so the count is the sole reason
    // for the null result.
    AddAttribute(six, "DataBloc", SpecReal(1), SpecReal(2), SpecReal(0), SpecReal(3), SpecReal(0),
                 SpecReal(6));
    EXPECT_EQ(g5r_drw_build_circle_from_databloc(&six), nullptr);
    g5r_SpecObject& seven = Named("Circle");
    AddAttribute(seven, "DataBloc", SpecReal(1), SpecReal(2), SpecReal(0), SpecReal(3), SpecReal(0),
                 SpecReal(6), SpecReal(1));
    // The result is a bare curve entity that the caller owns, so it is released with the curve
    // function and not with the general one. The radius checked is the fourth value, 3.
    St_curve_entity* circle = g5r_drw_build_circle_from_databloc(&seven);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->kind, 111);
    EXPECT_NEAR(static_cast<const St_conic*>(circle->item)->first, 3.0, kTol);
    st_free_curve_entity(circle);
}

TEST_F(DrawingCallouts, ListAddsSectionCalloutsAndLeavesOthers)
{
    g5r_SpecObject& view = Named("View");
    Kit_SmartPtr<Kit_View> target = Kit_View::Create();
    // A view without a callout list gives -1. The same view gives 0 once the list is added, even
    // though some of its elements are left out.
    EXPECT_EQ(g5r_drw_read_callouts(&view, target).code(), -1);

    g5r_SpecObject& textless = Named("DrwDetailCallout");
    // The projection callout and the detail callout with no attributes come before the section
    // callout, so the read has to go on past them to reach the one it adds.
    AddAttribute(view, "DrwCalloutList", SpecLink(Named("DrwProjectionCallout")),
                 SpecLink(textless), SpecLink(Section(1, 1)));
    g5r_drw_set_current_view(3);
    EXPECT_EQ(g5r_drw_read_callouts(&view, target).code(), 0);
    g5r_drw_set_current_view(-1);
    EXPECT_EQ(target->GetNumEntities(), 1);
    // The tally agrees with the view: the two callouts left out are not counted.
    EXPECT_EQ(g5r_drw_view_tally(3)->Count(g5r_DrwElement::Callout), 1);
}

}  // namespace
