// The linear line layout of a V4 element: its extension lines, and the
// text-position layout each option set leads to (on the line, off the line,
// on a straight or two-segment leader, the ASME forms, the cumulated
// layout), told apart by the text point, the leaders and the work keys.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "dim_layout_test_support.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/dim_builder/g5r_dim_v4_layout.h"

namespace {

using namespace dim_layout_test;

class DimV4Layout : public DrawingStateTest {};

// A horizontal dimension from (0, 0) to (100, 0) measured 20 below, text
// point in the middle; extension lines with gap 1 and overrun 2.
void Linear(g5r_V4Element& element)
{
    g5r_DimV4View e(element);
    e.validFlag = true;
    e.dimKind = 1;
    e.lineEnd1 = Kit_pnt(0, 0, 0);
    e.lineEnd2 = Kit_pnt(100, 0, 0);
    e.attachPoint1 = Kit_pnt(0, -20, 0);
    e.attachPoint2 = Kit_pnt(100, -20, 0);
    e.extLine1Shown = e.extLine2Shown = true;
    e.blanking1 = e.blanking2 = 1;
    e.overrun1 = e.overrun2 = 2;
    e.textPoint = Kit_pnt(50, 0, 0);
    e.textSide = 1;
    e.leaderLength = 10;
    e.textShift = 7;
    e.leaderFirstLength = 4;
    e.orientRef = 1;
    e.leaderOrientRef = 1;
    for (std::size_t i = 0; i < 3; ++i) {
        e.terminatorCode[i] = 2;
        e.terminatorSize[i] = 3;
        e.terminatorAngle[i] = 0.5;
    }
}

bool HasKey(const Kit_Dimension& d, const char* key)
{
    Kit_Val value;
    return d.info() && d.info()->GetValue(key, value) == 0;
}

int IntKey(const Kit_Dimension& d, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status;
    if (!d.info() || d.info()->GetValue(key, value) != 0) return -99;
    return value.GetInt(status);
}

Kit_pnt TextRefPoint(const Kit_Dimension& d)
{
    Kit_Val value;
    Kit_StatusValue status;
    if (!d.info() || d.info()->GetValue("SemanticTextRefPoint", value) != 0)
        return Kit_pnt(-999, -999, -999);
    return value.GetPnt(status);
}

TEST_F(DimV4Layout, OptionSetsChooseTheTextLayout)
{
    struct Case {
        const char* name;
        std::function<void(g5r_DimV4View&)> set;
        Kit_pnt wantText;      // where the text goes
        int wantLeaders;       // dimension lines, and the text leader
        int wantExtendLeader;  // -99: not written
        bool wantAsmeKeys;
        std::vector<Kit_pnt> firstExtensionLine;
    };
    const std::vector<Kit_pnt> left = {{0, -19, 0}, {0, 2, 0}};
    const std::vector<Kit_pnt> right = {{100, -19, 0}, {100, 2, 0}};
    const std::vector<Case> cases = {
        // leaderLength along the line from the text point.
        {"on the line", [](g5r_DimV4View&) {}, {60, 0, 0}, 2, 0, false, left},
        // Shifted 7 off towards the first end (text side 1), then 10 on.
        {"off the line",
         [](g5r_DimV4View& e) { e.textOffLine = true; },
         {33, 0, 0},
         2,
         -99,
         false,
         left},
        // The leader runs 10 along the line, away from the text side.
        {"straight leader",
         [](g5r_DimV4View& e) { e.onLeader = true; },
         {40, 0, 0},
         3,
         2,
         false,
         left},
        {"two-segment leader",
         [](g5r_DimV4View& e) {
             e.onLeader = true;
             e.twoSegmentLeader = true;
         },
         {36, 0, 0},
         3,
         2,
         false,
         left},
        // Drawn from the second end: the ends change places and the text
        // starts at the new first end.
        {"ASME on the line",
         [](g5r_DimV4View& e) {
             e.asme = true;
             e.asmeDirection = 2;
         },
         {90, 0, 0},
         2,
         0,
         true,
         right},
        {"ASME off the line",
         [](g5r_DimV4View& e) {
             e.asme = true;
             e.asmeDirection = 2;
             e.textOffLine = true;
         },
         {117, 0, 0},
         1,
         0,
         true,
         right},
        {"ASME on a leader",
         [](g5r_DimV4View& e) {
             e.asme = true;
             e.onLeader = true;
         },
         {40, 0, 0},
         3,
         2,
         true,
         left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_V4Element element;
        Linear(element);
        g5r_DimV4View e(element);
        c.set(e);
        Kit_SmartPtr<Kit_Dimension> slot;
        EXPECT_EQ(g5r_dim_layout_linear(0, element, slot), 0);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->GetKind(), 9);
        EXPECT_TRUE(Near(TextRefPoint(*slot), c.wantText));
        EXPECT_EQ(slot->GetNumLeaders(), c.wantLeaders);
        EXPECT_EQ(IntKey(*slot, "__kitf_extendleader"), c.wantExtendLeader);
        EXPECT_EQ(HasKey(*slot, "__kitf_active_ASME_radiusmove"), c.wantAsmeKeys);
        EXPECT_EQ(HasKey(*slot, "__kitf_active_halfdim_mul2"), c.wantAsmeKeys);
        // Only a text on the line may move out, and not an ASME one.
        EXPECT_EQ(HasKey(*slot, "__kitf_active_iftoosmall_sensout"),
                  !c.wantAsmeKeys && !e.onLeader && !e.textOffLine);
        ASSERT_GE(slot->GetNumGeometryRecords(), 1);
        const St_polyline* first = slot->GetGeometryRecord(0);
        ASSERT_EQ(first->count, 2);
        EXPECT_TRUE(
            Near(Kit_pnt(first->points[0]->x, first->points[0]->y, 0), c.firstExtensionLine[0]));
        EXPECT_TRUE(
            Near(Kit_pnt(first->points[1]->x, first->points[1]->y, 0), c.firstExtensionLine[1]));
    }
}

TEST_F(DimV4Layout, AsmeEndSwapBeforeTheLayout)
{
    g5r_V4Element element;
    Linear(element);
    g5r_DimV4View e(element);
    e.asme = true;
    e.asmeDirection = 2;
    e.terminatorCode[0] = 4;
    Kit_SmartPtr<Kit_Dimension> slot;
    g5r_dim_layout_linear(0, element, slot);
    EXPECT_TRUE(Near(e.lineEnd1, Kit_pnt(100, 0, 0)));
    EXPECT_TRUE(Near(e.lineEnd2, Kit_pnt(0, 0, 0)));
    EXPECT_TRUE(Near(e.attachPoint1, Kit_pnt(100, -20, 0)));
    EXPECT_EQ(e.terminatorCode[0], 2);
    EXPECT_EQ(e.terminatorCode[1], 0);
    EXPECT_TRUE(Near(e.textPoint, Kit_pnt(100, 0, 0)));
}

TEST_F(DimV4Layout, LeaderOfACurvedLineStartsAtItsMiddle)
{
    // Through (0, 0), (30, 10), (70, 10), (100, 0): the middle by length is
    // the middle of the flat segment.
    for (bool asme : {false, true}) {
        SCOPED_TRACE(asme ? "ASME" : "plain");
        g5r_V4Element element;
        Linear(element);
        g5r_DimV4View e(element);
        e.onLeader = true;
        e.asme = asme;
        e.leaderCurve =
            Kit_NurbsCurve::createPolygon(Pts({{0, 0, 0}, {30, 10, 0}, {70, 10, 0}, {100, 0, 0}}));
        Kit_SmartPtr<Kit_Dimension> slot;
        g5r_dim_layout_linear(0, element, slot);
        // An ASME text point is kept where it is.
        EXPECT_TRUE(Near(e.textPoint, asme ? Kit_pnt(50, 0, 0) : Kit_pnt(50, 10, 0), 1e-6));
    }
}

TEST_F(DimV4Layout, CumulatedElementTakesTheCumulatedLayout)
{
    g5r_V4Element element;
    Linear(element);
    g5r_DimV4View e(element);
    e.cumulated = true;
    e.cumulateMode = 1;
    Kit_SmartPtr<Kit_Dimension> slot;
    g5r_dim_layout_linear(0, element, slot);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->GetKind(), 7);
}

}  // namespace
