// Free arrows of a drawing view: points stored tip first, markup arrows in
// thousandths turned about their tip, the records the view gets and the
// symbol the annotation dispatcher builds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "kit/annotations/kit_annotation_records.h"
#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/drawing_reader/g5r_drw_arrows.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_draughting_records.h"
#include "kit/spec/g5r_graphic_props.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;

constexpr double kTol = 1e-9;
constexpr double kPi = 3.14159265358979323846;

// Builds arrows of the different storage forms, all with the same catalogue number, so that only
// the late type name tells the reader how the points are kept.
class DrawingArrows : public testing::Test {
protected:
    void TearDown() override
    {
        // One test registers the arrow builder with the dispatcher. Clearing it here keeps that
        // registration from reaching other tests.
        g5r_drw_reset_annotation_builders();
        g5r_drawing_state().reset();
    }

    g5r_SpecObject& Arrow(const std::string& late)
    {
        g5r_SpecObject& arrow = store.Add("DraftCatalog.feat", 40);
        rivu_test::SetName(arrow, late);
        return arrow;
    }
    g5r_SpecObject& Parameter(double value)
    {
        g5r_SpecObject& parameter = store.Add();
        rivu_test::SetLiteralValue(parameter, 0, SpecReal(value));
        return parameter;
    }
    // The values sit behind links to parameter objects. YHead stays 0, so the arrow lies along the
    // x axis before it is turned, which keeps the expected points easy to work out.
    g5r_SpecObject& Markup(double xHead, double length, double angle)
    {
        g5r_SpecObject& arrow = Arrow("MarkupArrow");
        AddAttribute(arrow, "XHead", SpecLink(Parameter(xHead)));
        AddAttribute(arrow, "YHead", SpecLink(Parameter(0.0)));
        AddAttribute(arrow, "Length", SpecLink(Parameter(length)));
        AddAttribute(arrow, "Angle", SpecLink(Parameter(angle)));
        return arrow;
    }
    // Returns no points unless the entity is a symbol with exactly one leader, so a wrong build
    // shows up as a wrong size and is not read any further.
    static std::vector<Kit_pnt> LeaderPoints(const Kit_SmartPtr<Kit_2dEntity>& entity)
    {
        std::vector<Kit_pnt> points;
        const Kit_Symbol* symbol = Kit_Symbol::CheckedCast(entity.get());
        if (symbol == nullptr || symbol->GetNumLeaders() != 1) return points;
        // The polyline runs from the tip through the arrow's points.
        const St_polyline* polyline = symbol->GetLeader(0)->GetPolylineRecord();
        for (int i = 0; polyline != nullptr && i < polyline->count; ++i)
            points.push_back(kit_ann_polyline_point(polyline, i));
        return points;
    }

    rivu_test::SpecObjectStore store{256};
};

TEST_F(DrawingArrows, PointsStoredTipFirstComeTipLast)
{
    g5r_SpecObject& arrow = Arrow("DftArrow");
    // The tip is at (0, 0) and the other end at (10, 0). The reader must turn both lists round
    // together, giving x as {10, 0}.
    AddAttribute(arrow, "XList", SpecReal(0), SpecReal(10));
    AddAttribute(arrow, "YList", SpecReal(0), SpecReal(0));
    std::vector<double> x;
    std::vector<double> y;
    int n = 0;
    g5r_drw_read_arrow_points(&arrow, x, y, n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(x, (std::vector<double>{10, 0}));
    EXPECT_EQ(y, (std::vector<double>{0, 0}));

    Kit_pnt first;
    Kit_SmartPtr<Kit_2dEntity> built;
    ASSERT_EQ(g5r_drw_build_arrow(&arrow, built, &first).code(), 0);
    // The first point handed back is the end away from the tip, as it is taken after the order has
    // been turned round.
    EXPECT_NEAR(first.x, 10.0, kTol);
    const Kit_Symbol* symbol = Kit_Symbol::CheckedCast(built.get());
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->GetNumLeaders(), 1);
    // The tip carries the terminator.
    EXPECT_NEAR(symbol->GetLeader(0)->GetAnchorPoint().x, 0.0, kTol);
}

// Begins with a complete arrow given by head and bottom to show what is needed, then takes
// incomplete ones through both build routes.
TEST_F(DrawingArrows, ArrowWithoutCompletePointsBuildsNothing)
{
    g5r_SpecObject& twoPoints = Arrow("DrwArrow");
    AddAttribute(twoPoints, "XHead", SpecReal(4));
    AddAttribute(twoPoints, "YHead", SpecReal(5));
    AddAttribute(twoPoints, "XBottom", SpecReal(1));
    AddAttribute(twoPoints, "YBottom", SpecReal(2));
    std::vector<double> x;
    std::vector<double> y;
    int n = 0;
    g5r_drw_read_arrow_points(&twoPoints, x, y, n);
    ASSERT_EQ(n, 2);
    // Bottom first and head last, the same tip-last order as the list form gives.
    EXPECT_EQ(x, (std::vector<double>{1, 4}));
    EXPECT_EQ(y, (std::vector<double>{2, 5}));

    // Each of the three lacks something different: the bottom point, the second y value, or a type
    // name that the arrow reader knows.
    g5r_SpecObject& noBottom = Arrow("DrwArrow");
    AddAttribute(noBottom, "XHead", SpecReal(4));
    AddAttribute(noBottom, "YHead", SpecReal(5));
    g5r_SpecObject& shortY = Arrow("DftArrow");
    AddAttribute(shortY, "XList", SpecReal(0), SpecReal(10));
    AddAttribute(shortY, "YList", SpecReal(0));
    g5r_SpecObject& other = Arrow("DrwText");
    for (const g5r_SpecObject* arrow : {&noBottom, &shortY, &other}) {
        Kit_SmartPtr<Kit_2dEntity> built;
        // Both routes must report failure and leave their output empty, but their codes differ: -1
        // for the symbol and 0 for the record.
        EXPECT_EQ(g5r_drw_build_arrow(arrow, built, nullptr).code(), -1);
        EXPECT_FALSE(built);
        St_kind_select* record = nullptr;
        EXPECT_EQ(g5r_drw_build_arrow_record(arrow, record, nullptr), 0);
        EXPECT_EQ(record, nullptr);
    }
}

TEST_F(DrawingArrows, MarkupArrowInThousandthsTurnsAboutItsTip)
{
    // Head 1000 and length 5000 thousandths; the angle 90 degrees stored
    // scaled once more by 180/pi, as the drawings keep it.
    g5r_SpecObject& arrow = Markup(1000, 5000, 90.0 * 180.0 / kPi);
    std::vector<double> x;
    std::vector<double> y;
    int n = 0;
    double angle = 0.0;
    g5r_drw_read_markup_arrow(&arrow, x, y, n, angle);
    ASSERT_EQ(n, 2);
    // 1000 thousandths give a head value of 1, and the length of 5 is added to it for the second
    // point, so the arrow runs from 1 to 6.
    EXPECT_NEAR(x[0], 1.0, kTol);
    EXPECT_NEAR(x[1], 6.0, kTol);
    // The stored number is about 5156.62. One factor of pi/180 brings it back to 90 degrees and a
    // second one to radians.
    EXPECT_NEAR(angle, kPi / 2, 1e-9);

    Kit_SmartPtr<Kit_2dEntity> built;
    ASSERT_EQ(g5r_drw_build_arrow(&arrow, built, nullptr).code(), 0);
    const std::vector<Kit_pnt> points = LeaderPoints(built);
    // The leader starts with the tip and then runs through both arrow points, so two points read
    // give three in the polyline.
    ASSERT_EQ(points.size(), 3u);
    // The tip stays; (1, 0) turned a quarter about it lands on (6, -5).
    EXPECT_NEAR(points[0].x, 6.0, 1e-9);
    EXPECT_NEAR(points[0].y, 0.0, 1e-9);
    EXPECT_NEAR(points[1].x, 6.0, 1e-9);
    // Seen from the tip (6, 0) the other end lies at (-5, 0). A quarter turn anticlockwise makes
    // that (0, -5), which is (6, -5) on the sheet.
    EXPECT_NEAR(points[1].y, -5.0, 1e-9);
}

TEST_F(DrawingArrows, MarkupArrowLengthAndAngleReplaceTheParameters)
{
    g5r_SpecObject& arrow = Markup(1000, 5000, 1234);
    AddAttribute(arrow, "ArrowLength", SpecReal(5));
    AddAttribute(arrow, "ArrowAngle", SpecReal(45));
    std::vector<double> x;
    std::vector<double> y;
    int n = 0;
    double angle = 0.0;
    g5r_drw_read_markup_arrow(&arrow, x, y, n, angle);
    // ArrowLength is taken as it stands: dividing it by 1000 like the parameter would give 0.005.
    EXPECT_NEAR(x[1] - x[0], 5.0, kTol);
    // The tolerance is tight enough to tell -3.14 from -pi, so the plain number is expected. The
    // parameter's 1234 must have no influence.
    EXPECT_NEAR(angle, -3.14, 1e-12);
}

// Of three listed arrows one is good, one is hidden and one has an unknown type name. Only the
// first may give a record and be counted.
TEST_F(DrawingArrows, ListAddsOneRecordPerShownArrowAndCountsIt)
{
    g5r_SpecObject& good = Arrow("DftArrow");
    AddAttribute(good, "XList", SpecReal(-20), SpecReal(-20));
    AddAttribute(good, "YList", SpecReal(-100), SpecReal(-260));
    AddAttribute(good, "SymbolType", SpecInt(-1));
    g5r_SpecObject& hidden = Arrow("DftArrow");
    AddAttribute(hidden, "XList", SpecReal(0), SpecReal(1));
    AddAttribute(hidden, "YList", SpecReal(0), SpecReal(1));
    hidden.graphicProps = std::make_shared<g5r_GraphicProps>();
    // The points of this arrow are complete, so being blanked is the only reason to leave it out.
    hidden.graphicProps->blanked = 1;
    g5r_SpecObject& unknown = Arrow("DrwBalloon");
    g5r_SpecObject& dressUp = store.Add();
    AddAttribute(dressUp, "DrwArrowList", SpecLink(good), SpecLink(hidden), SpecLink(unknown));

    // Arrows are counted under the view that is current during the read, so this must come before
    // it. The tally is looked up by the same number later.
    g5r_drw_set_current_view(7);
    Kit_SmartPtr<Kit_View> view = Kit_View::Create();
    // Skipped arrows are not an error: the list reports 0 although two of its three entries add no
    // record.
    EXPECT_EQ(g5r_drw_read_arrows(&dressUp, view).code(), 0);
    g5r_drw_set_current_view(-1);
    ASSERT_EQ(view->GetNumAnnotations(), 1);
    const St_kind_select* record = view->GetAnnotation(0);
    EXPECT_EQ(record->kind, 816);
    ASSERT_NE(record->item, nullptr);
    const g5r_DrwViewTally* tally = g5r_drw_view_tally(7);
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->Count(g5r_DrwElement::Arrow), 1);
}

TEST_F(DrawingArrows, DispatcherBuildsOneArrowThroughItsRow)
{
    // Has to come before the dispatch, as the dispatcher finds the arrow builder through this
    // registration.
    g5r_drw_register_arrow_builder();
    g5r_SpecObject& arrow = Arrow("DftArrow");
    AddAttribute(arrow, "XList", SpecReal(0), SpecReal(10));
    AddAttribute(arrow, "YList", SpecReal(0), SpecReal(0));
    Kit_SmartPtr<Kit_2dEntity> built;
    EXPECT_EQ(g5r_drw_build_annotation(&arrow, built, nullptr).code(), 0);
    // Tip plus the two stored points, so the dispatcher's result has the same leader form as a
    // direct build.
    EXPECT_EQ(LeaderPoints(built).size(), 3u);
}

}  // namespace
