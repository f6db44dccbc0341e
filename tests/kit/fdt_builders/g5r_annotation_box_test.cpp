// The extent of a built annotation (points, curve entities, texts, leaders;
// z left to the caller) and its move by a placement (texts kept upright).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "kit/annotations/kit_annotation_records.h"
#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/drawings/g5r_annotation_box.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"

namespace {

// Checks how the extent of an annotation is gathered and how a placement moves its parts. Small
// helpers make a text, a wire line and a leader from plain coordinates, and the tests add them to
// a symbol one at a time, measuring after each step. The last test turns a symbol holding each
// kind of part and then measures it again, so it covers the move and the extent together.
constexpr double kTol = 1e-9;

// The box lies in the XY plane with its width along X and its height along Y. Inner and outer box
// are the same here, so a test can expect equal corners from both.
Kit_AnnotationText Text(const Kit_pnt& bottomLeft, double width, double height)
{
    Kit_OrientedBox box;
    box.Set(bottomLeft, width, height, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    Kit_AnnotationText text;
    text.Init(Kit_string("A"), box, box, 6, 2, 0, Kit_SmartPtr<Kit_Info>(), Kit_TextStyle(), 0);
    return text;
}

// A curve entity of drawn wireframe: a line inside a kind-120 select.
St_curve_entity* WireLine(const Kit_pnt& a, const Kit_pnt& b)
{
    return kit_ann_curve_select(120, kit_ann_line_select(a, b));
}

// The anchor is passed twice, as the leader's own anchor point and as the first point of its
// polyline. The transform test checks that both representations move.
Kit_SmartPtr<Kit_Leader> Leader(const Kit_pnt& anchor, const Kit_pnt& end)
{
    Kit_tab<Kit_pnt> points;
    points.push_back(anchor);
    points.push_back(end);
    return Kit_Leader::CreateFromPoints(1.0, 0.5, anchor, 0, points);
}

// The z values are markers: the minimum's is above the maximum's, which no measured extent would
// give, so Measure can tell whether the call wrote to them.
struct Box {
    Kit_pnt minimum{0.0, 0.0, 7.0};
    Kit_pnt maximum{0.0, 0.0, -3.0};
};

Box Measure(const Kit_Symbol& symbol)
{
    Box box;
    // Starting from -1 shows that the 0 expected below was written by the call.
    int status = -1;
    g5r_ann_bounding_box(status, symbol, box.minimum, box.maximum);
    EXPECT_EQ(status, 0);
    // z is the caller's.
    EXPECT_EQ(box.minimum.z, 7.0);
    EXPECT_EQ(box.maximum.z, -3.0);
    return box;
}

void ExpectBox(const Box& box, double x0, double y0, double x1, double y1)
{
    EXPECT_NEAR(box.minimum.x, x0, kTol);
    EXPECT_NEAR(box.minimum.y, y0, kTol);
    EXPECT_NEAR(box.maximum.x, x1, kTol);
    EXPECT_NEAR(box.maximum.y, y1, kTol);
}

TEST(AnnotationBoundingBox, EmptyAndOnePoint)
{
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
    // With nothing to measure the limits stay inverted. That lets the first point set both ends:
    // for x = 3, min(1e8, 3) and max(-1e8, 3) are both 3.
    ExpectBox(Measure(*symbol), 1e8, 1e8, -1e8, -1e8);
    symbol->AddGeometry(kit_ann_curve_select(30, st_new_coords_xyz(3.0, 4.0, 9.0)));
    ExpectBox(Measure(*symbol), 3.0, 4.0, 3.0, 4.0);
}

TEST(AnnotationBoundingBox, TextsAndLeadersWidenIt)
{
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
    symbol->AddGeometry(WireLine(Kit_pnt(0, 0, 0), Kit_pnt(10, 2, 0)));
    ExpectBox(Measure(*symbol), 0.0, 0.0, 10.0, 2.0);

    // A text whose box has no finite corner leaves the box as it was.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    symbol->GetTexts().AddText(Text(Kit_pnt(nan, 0, 0), 4.0, 2.0));
    Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
    // Confirms the premise: the text list itself reports failure for this text, so the unchanged
    // box below comes from a text that could not be measured.
    EXPECT_NE(symbol->GetTexts().GetInnerBoxCorners(corners), 0);
    ExpectBox(Measure(*symbol), 0.0, 0.0, 10.0, 2.0);

    // The leader runs from x = -5 to 0 at y = 1, so only the lower x limit moves; y = 1 is already
    // between 0 and 2.
    symbol->AddLeader(Leader(Kit_pnt(-5, 1, 0), Kit_pnt(0, 1, 0)));
    ExpectBox(Measure(*symbol), -5.0, 0.0, 10.0, 2.0);

    // Measured texts: the joint inner box of both reaches above the line.
    Kit_SmartPtr<Kit_Symbol> texts = Kit_Symbol::Create();
    texts->GetTexts().AddText(Text(Kit_pnt(2, 3, 0), 4.0, 2.0));
    texts->GetTexts().AddText(Text(Kit_pnt(1, 6, 0), 1.0, 1.0));
    // The first text covers x 2 to 6 and y 3 to 5, the second x 1 to 2 and y 6 to 7; together they
    // give 1 to 6 and 3 to 7.
    ExpectBox(Measure(*texts), 1.0, 3.0, 6.0, 7.0);
    // Curves of other kinds than points and curve entities stay out.
    texts->AddGeometry(kit_ann_line_select(Kit_pnt(-50, 0, 0), Kit_pnt(50, 0, 0)));
    ExpectBox(Measure(*texts), 1.0, 3.0, 6.0, 7.0);
}

TEST(AnnotationTransform, QuarterTurnMovesTextsUprightAndTurnsTheRest)
{
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
    symbol->AddGeometry(kit_ann_curve_select(30, st_new_coords_xyz(2.0, 0.0, 0.0)));
    symbol->AddGeometry(WireLine(Kit_pnt(0, 0, 0), Kit_pnt(3, 0, 0)));
    // A bare line, not wrapped in a curve entity, is ignored by the extent but must still be
    // turned: its start (0, 1) goes to (-1, 0).
    symbol->AddGeometry(kit_ann_line_select(Kit_pnt(0, 1, 0), Kit_pnt(1, 1, 0)));
    symbol->GetTexts().AddText(Text(Kit_pnt(4, 0, 0), 2.0, 1.0));  // top-left (4, 1)
    symbol->AddLeader(Leader(Kit_pnt(1, 0, 0), Kit_pnt(5, 0, 0)));

    Kit_transfo turn;
    turn.rotateZ(std::numbers::pi / 2);  // (x, y) -> (-y, x)
    EXPECT_EQ(g5r_drw_transform_annotation(*symbol, turn), 0);

    const auto* point = static_cast<const St_coords*>(symbol->GetGeometry(0)->item);
    EXPECT_NEAR(point->x, 0.0, kTol);
    EXPECT_NEAR(point->y, 2.0, kTol);
    const auto* wire = static_cast<const St_curve_entity*>(symbol->GetGeometry(1)->item);
    const auto* line = static_cast<const St_line*>(wire->item);
    EXPECT_NEAR(line->end->x, 0.0, kTol);
    EXPECT_NEAR(line->end->y, 3.0, kTol);
    const auto* plain = static_cast<const St_line*>(symbol->GetGeometry(2)->item);
    EXPECT_NEAR(plain->start->x, -1.0, kTol);
    EXPECT_NEAR(plain->start->y, 0.0, kTol);

    const Kit_AnnotationText& text = symbol->GetTexts().GetText(0);
    // Only the top-left corner is turned, (4, 1) to (-1, 4). The box then hangs from it unrotated,
    // 2 to the right and 1 down, and both boxes must agree.
    for (const Kit_OrientedBox* box : {&text.GetInnerBox(), &text.GetOuterBox()}) {
        const Kit_pnt topLeft = box->GetAnchorPoint(0);
        EXPECT_NEAR(topLeft.x, -1.0, kTol);
        EXPECT_NEAR(topLeft.y, 4.0, kTol);
        EXPECT_NEAR(box->GetXAxis().x, 1.0, kTol) << "upright";
        EXPECT_NEAR(box->GetWidth(), 2.0, kTol) << "not scaled";
    }

    Kit_SmartPtr<Kit_Leader> leader = symbol->GetLeader(0);
    EXPECT_NEAR(leader->GetAnchorPoint().x, 0.0, kTol);
    EXPECT_NEAR(leader->GetAnchorPoint().y, 1.0, kTol);
    const St_polyline* drawn = leader->GetPolylineRecord();
    ASSERT_NE(drawn, nullptr);
    // Guards the index below, which takes the last point however many the polyline holds.
    ASSERT_GE(drawn->count, 2);
    const St_coords* end = drawn->points[drawn->count - 1];
    EXPECT_NEAR(end->x, 0.0, kTol);
    EXPECT_NEAR(end->y, 5.0, kTol);

    // The box follows: point (0, 2), wire line up to (0, 3), the text from
    // (-1, 3) to (1, 4), the leader from (0, 1) to (0, 5).
    int status = -1;
    Kit_pnt minimum;
    Kit_pnt maximum;
    // The turned bare line runs from (-1, 0) to (-1, 1), inside the expected box, so this check
    // does not depend on whether it is counted.
    g5r_ann_bounding_box(status, *symbol, minimum, maximum);
    EXPECT_NEAR(minimum.x, -1.0, kTol);
    EXPECT_NEAR(minimum.y, 0.0, kTol);
    EXPECT_NEAR(maximum.x, 1.0, kTol);
    EXPECT_NEAR(maximum.y, 5.0, kTol);
}

}  // namespace
