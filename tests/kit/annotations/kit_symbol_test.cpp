/*
 * Exercises a symbol as a container of texts, curve records, entities and leaders: its defaults,
 * growing and shrinking, cloning, appending and turning leaders into records. Ownership runs
 * through the tests: curve records are copied between symbols, while entities and appended leaders
 * are shared by pointer. The last two tests set the two ways of moving a symbol against each
 * other. MoveTo changes the position and carries the texts along, whereas Transform changes the
 * contents and leaves the stored position as it was.
 */
#include "kit/annotations/kit_symbol.h"

#include <gtest/gtest.h>

#include "kit/annotations/kit_annotation_records.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_polyline.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_vector.h"

namespace {

void ExpectPoint(const Kit_pnt& actual, double x, double y, double z)
{
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
    EXPECT_NEAR(actual.z, z, 1e-9);
}

// The item is cast without a type check, so the record must be non-null and a line, kind 100.
Kit_pnt LineStart(const St_curve_entity* record)
{
    EXPECT_EQ(record->kind, 100);
    const auto* line = static_cast<const St_line*>(record->item);
    return Kit_pnt(line->start->x, line->start->y, line->start->z);
}

// Makes a text whose box is 4 wide and 2 high with its origin at (x, y). The inner box equals the
// outer one, so there is no margin to allow for in the expected values.
Kit_AnnotationText TextAt(const char* string, double x, double y)
{
    Kit_AnnotationText text;
    text.GetString() = Kit_string(string);
    text.GetOuterBox().Set(Kit_pnt(x, y, 0), 4, 2, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    text.GetInnerBox() = text.GetOuterBox();
    return text;
}

// The leader has its anchor point at the origin and one further point at (10,0,0). The type
// selects the head and with it the number of records the leader turns into.
Kit_SmartPtr<Kit_Leader> LeaderOfType(int type)
{
    Kit_tab<Kit_pnt> points;
    points.push_back(Kit_pnt(10, 0, 0));
    return Kit_Leader::CreateFromPoints(2, 1, Kit_pnt(), type, points);
}

TEST(SymbolTest, DefaultSymbol)
{
    const auto symbol = Kit_Symbol::Create();
    EXPECT_EQ(symbol->GetKind(), kitSymbolPlain);
    EXPECT_EQ(symbol->GetTexts().GetNumTexts(), 0);
    EXPECT_EQ(symbol->GetNumGeometries(), 0);
    // An index outside the range, negative ones included, gives null, so callers can probe without
    // checking the count first.
    EXPECT_EQ(symbol->GetGeometry(0), nullptr);
    EXPECT_EQ(symbol->GetGeometry(-1), nullptr);
    EXPECT_EQ(symbol->GetAnchor(), 6);
    EXPECT_EQ(symbol->GetType(), 870);
    // IsKindOf accepts the symbol's own id 870 and further ids, but not 900, so it is a wider test
    // than comparing GetType.
    for (int id : {870, 903, 1007, 1002}) EXPECT_TRUE(symbol->IsKindOf(id)) << id;
    EXPECT_FALSE(symbol->IsKindOf(900));

    const auto placed = Kit_Symbol::CreateAt(Kit_pnt(1, 2, 3), 4);
    ExpectPoint(placed->GetPosition(), 1, 2, 3);
    EXPECT_EQ(placed->GetAnchor(), 4);
}

TEST(SymbolTest, PlacementOperationsAreRefused)
{
    const auto symbol = Kit_Symbol::CreateAt(Kit_pnt(1, 1, 1), 2);
    Kit_pnt points[9];
    // A marker value: the refused call below must leave the caller's array untouched as well as
    // return the error code.
    points[0] = Kit_pnt(7, 7, 7);
    EXPECT_EQ(symbol->GetAnchorPoints(points), -1006);
    ExpectPoint(points[0], 7, 7, 7);
    EXPECT_EQ(symbol->SetPosition(Kit_pnt(5, 5, 5), 0), -1006);
    EXPECT_EQ(symbol->SetAngle(1.0), -1006);
    // The refused setters must not have stored anything before returning, so position, anchor and
    // axis are compared with their starting values.
    ExpectPoint(symbol->GetPosition(), 1, 1, 1);
    EXPECT_EQ(symbol->GetAnchor(), 2);
    ExpectPoint(symbol->GetXAxis(), 1, 0, 0);
    // The symbol height is not part of the refusal: it returns 0 and keeps the new value.
    EXPECT_EQ(symbol->SetSymbolHeight(2.5), 0);
    EXPECT_DOUBLE_EQ(symbol->GetSymbolHeight(), 2.5);
}

TEST(SymbolTest, SetNumGeometriesReleasesAndGrows)
{
    const auto symbol = Kit_Symbol::Create();
    for (int i = 0; i < 3; ++i)
        symbol->AddGeometry(kit_ann_line_select(Kit_pnt(i, 0, 0), Kit_pnt(i, 1, 0)));
    EXPECT_EQ(symbol->GetNumGeometries(), 3);
    // Growing keeps the three records and adds null slots, so a null from GetGeometry can mean an
    // empty slot below the count as well as an index beyond it.
    symbol->SetNumGeometries(5);
    EXPECT_EQ(symbol->GetNumGeometries(), 5);
    EXPECT_EQ(symbol->GetGeometry(4), nullptr);
    ExpectPoint(LineStart(symbol->GetGeometry(2)), 2, 0, 0);
    // Shrinking drops the records from index 2 upwards.
    symbol->SetNumGeometries(2);
    EXPECT_EQ(symbol->GetNumGeometries(), 2);
    EXPECT_EQ(symbol->GetGeometry(2), nullptr);
    symbol->SetNumGeometries(0);
    EXPECT_EQ(symbol->GetNumGeometries(), 0);
    // After a reset to 0 the next record goes to index 0 again.
    symbol->AddGeometry(kit_ann_line_select(Kit_pnt(9, 0, 0), Kit_pnt(9, 1, 0)));
    ExpectPoint(LineStart(symbol->GetGeometry(0)), 9, 0, 0);
}

TEST(SymbolTest, CloneCopiesRecordsDeeply)
{
    auto symbol = Kit_Symbol::Create();
    symbol->GetKind() = kitSymbolFlagNote;
    symbol->GetTexts().AddText(TextAt("A", 0, 0));
    symbol->AddGeometry(kit_ann_line_select(Kit_pnt(1, 0, 0), Kit_pnt(2, 0, 0)));
    symbol->AddLeader(LeaderOfType(1));
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    entities.push_back(Kit_Line::create(Kit_pnt(), Kit_pnt(1, 0, 0)));
    symbol->SetEntityList(3, entities);

    Kit_SmartPtr<Kit_Symbol> clone(symbol->Clone());
    EXPECT_EQ(clone->GetKind(), kitSymbolFlagNote);
    EXPECT_STREQ(clone->GetTexts().GetString().c_str(), "A");
    EXPECT_EQ(clone->GetNumLeaders(), 1);
    EXPECT_EQ(clone->GetEntityList().kind, 3);
    // The entity pointers are shared with the source, unlike the curve records, whose addresses
    // differ below.
    EXPECT_EQ(clone->GetEntityList().entities[0].get(), entities[0].get());
    ASSERT_EQ(clone->GetNumGeometries(), 1);
    EXPECT_NE(clone->GetGeometry(0), symbol->GetGeometry(0));
    // The clone's texts are its own: changing "A" to "B" there does not reach the source.
    clone->GetTexts().GetText(0).GetString() = Kit_string("B");
    EXPECT_STREQ(symbol->GetTexts().GetString().c_str(), "A");
    // Releasing the clone leaves the source's records intact.
    clone.Clear();
    ExpectPoint(LineStart(symbol->GetGeometry(0)), 1, 0, 0);
}

TEST(SymbolTest, AppendMergesTextsRecordsEntitiesAndLeaders)
{
    const auto symbol = Kit_Symbol::Create();
    symbol->GetTexts().AddText(TextAt("A", 0, 0));
    symbol->AddGeometry(kit_ann_line_select(Kit_pnt(1, 0, 0), Kit_pnt(2, 0, 0)));

    const auto other = Kit_Symbol::Create();
    other->GetTexts().AddText(TextAt("B", 5, 0));
    other->AddGeometry(kit_ann_line_select(Kit_pnt(3, 0, 0), Kit_pnt(4, 0, 0)));
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    const auto line = Kit_Line::create(Kit_pnt(), Kit_pnt(1, 0, 0));
    // The info object has to exist before the next two lines write the colour and thickness
    // through info().
    line->GetRecord()->info = Kit_Info::create();
    line->info()->SetColorId(21);
    line->info()->SetCurveThickNess(2);
    entities.push_back(line);
    Kit_tab<Kit_pnt> corners;
    corners.push_back(Kit_pnt(0, 0, 0));
    corners.push_back(Kit_pnt(1, 1, 0));
    corners.push_back(Kit_pnt(2, 0, 0));
    entities.push_back(Kit_Polyline::create(corners));
    other->SetEntityList(0, entities);
    const auto leader = LeaderOfType(1);
    other->AddLeader(leader);

    EXPECT_EQ(symbol->Append(*other), 0);
    EXPECT_STREQ(symbol->GetTexts().GetString().c_str(), "AB");
    // One record of its own, one copied from the other symbol and two made from its entities: 1 +
    // 1 + 2 = 4, in that order.
    ASSERT_EQ(symbol->GetNumGeometries(), 4);
    ExpectPoint(LineStart(symbol->GetGeometry(1)), 3, 0, 0);
    EXPECT_NE(symbol->GetGeometry(1), other->GetGeometry(0));
    ASSERT_EQ(symbol->GetGeometry(2)->kind, 101);
    // A converted entity keeps its colour and thickness.
    const auto* converted = static_cast<const St_polyline*>(symbol->GetGeometry(2)->item);
    EXPECT_EQ(converted->header.color_id, 21);
    EXPECT_EQ(converted->header.thickness, 2);
    // A straight line becomes a polyline with at least two points, the exact number being left
    // open, while a polyline entity keeps its three corners.
    EXPECT_GE(converted->count, 2);
    ASSERT_EQ(symbol->GetGeometry(3)->kind, 101);
    EXPECT_EQ(static_cast<const St_polyline*>(symbol->GetGeometry(3)->item)->count, 3);
    EXPECT_EQ(symbol->GetNumLeaders(), 1);
    // The leader is the same object in both symbols, so moving it through one moves it for the
    // other.
    EXPECT_EQ(symbol->GetLeader(0).get(), leader.get());
    // The other symbol is unchanged.
    EXPECT_EQ(other->GetNumGeometries(), 1);
    EXPECT_EQ(other->GetTexts().GetNumTexts(), 1);

    // Appending a symbol to itself doubles it.
    symbol->Append(*symbol);
    // The 4 records become 8 and the 2 texts become 4. Source and target are the same object here,
    // so a copy loop bound to the growing count would never end.
    EXPECT_EQ(symbol->GetNumGeometries(), 8);
    EXPECT_EQ(symbol->GetTexts().GetNumTexts(), 4);
}

TEST(SymbolTest, ConvertLeadersToGeometry)
{
    const auto symbol = Kit_Symbol::Create();
    symbol->AddGeometry(kit_ann_line_select(Kit_pnt(), Kit_pnt(1, 0, 0)));
    symbol->AddLeader(LeaderOfType(2));  // its polyline and a closed arrow: 4 records
    symbol->AddLeader(LeaderOfType(9));  // its polyline and a slash: 2 records
    EXPECT_EQ(symbol->ConvertLeadersToGeometry(), 0);
    EXPECT_EQ(symbol->GetNumLeaders(), 0);
    // One existing record, then 4 and 2 from the leaders, makes 7. The first leader's polyline is
    // therefore at index 1 and the second's at 1 + 4 = 5.
    ASSERT_EQ(symbol->GetNumGeometries(), 7);
    for (int i = 0; i < 7; ++i) ASSERT_NE(symbol->GetGeometry(i), nullptr) << i;
    EXPECT_EQ(symbol->GetGeometry(1)->kind, 101);
    EXPECT_EQ(symbol->GetGeometry(5)->kind, 101);

    // Leaders without records are dropped as well.
    symbol->AddLeader(Kit_Leader::CreateSimple());
    symbol->ConvertLeadersToGeometry();
    EXPECT_EQ(symbol->GetNumLeaders(), 0);
    EXPECT_EQ(symbol->GetNumGeometries(), 7);
}

TEST(SymbolTest, MoveToCarriesTheTextsOnly)
{
    const auto symbol = Kit_Symbol::CreateAt(Kit_pnt(1, 1, 0), 6);
    for (const char* s : {"A", "B", "C"}) symbol->GetTexts().AddText(TextAt(s, 1, 1));
    symbol->AddGeometry(kit_ann_line_select(Kit_pnt(), Kit_pnt(1, 0, 0)));
    const auto leader = LeaderOfType(1);
    symbol->AddLeader(leader);
    // The position goes from (1,1,0) to (4,5,6), and the texts move by the difference (3,4,6).
    // They started at the old position, so they end exactly at the new one.
    EXPECT_EQ(symbol->MoveTo(Kit_pnt(4, 5, 6)), 0);
    ExpectPoint(symbol->GetPosition(), 4, 5, 6);
    for (int i = 0; i < 3; ++i)
        ExpectPoint(symbol->GetTexts().GetText(i).GetOuterBox().GetOrigin(), 4, 5, 6);
    ExpectPoint(LineStart(symbol->GetGeometry(0)), 0, 0, 0);
    ExpectPoint(leader->GetAnchorPoint(), 0, 0, 0);
}

TEST(SymbolTest, TransformMovesRecordsTextsAxesAndLeadersButNotThePosition)
{
    const auto symbol = Kit_Symbol::CreateAt(Kit_pnt(1, 0, 0), 6);
    symbol->GetTexts().AddText(TextAt("A", 1, 0));
    symbol->AddGeometry(kit_ann_line_select(Kit_pnt(1, 0, 0), Kit_pnt(2, 0, 0)));
    symbol->AddGeometry(kit_ann_circle_xy_select(1, 0, 3));
    const auto leader = LeaderOfType(1);
    symbol->AddLeader(leader);
    // A quarter turn about Z with axes of length 2 and scale 1: sizes double.
    const Kit_transfo t(Kit_vec(0, 2, 0), Kit_vec(-2, 0, 0), Kit_vec(0, 0, 2), Kit_pnt(0, 0, 1), 1);
    EXPECT_EQ(symbol->Transform(t), 0);
    // The stored position stays at (1,0,0) although the contents move away from it.
    ExpectPoint(symbol->GetPosition(), 1, 0, 0);
    // The point (1,0,0) goes to the first axis (0,2,0) plus the origin (0,0,1), which is (0,2,1).
    ExpectPoint(LineStart(symbol->GetGeometry(0)), 0, 2, 1);
    const auto* circle = static_cast<const St_conic*>(symbol->GetGeometry(1)->item);
    EXPECT_NEAR(circle->first, 6, 1e-12);
    St_frame frame;
    ASSERT_TRUE(st_placement_frame(circle->position, &frame));
    EXPECT_NEAR(frame.origin[1], 2, 1e-12);
    // The axis is turned but kept at unit length, although the transformation's axes have length
    // 2; the doubling shows in sizes, such as the radius from 3 to 6 and the text width from 4 to
    // 8.
    ExpectPoint(symbol->GetXAxis(), 0, 1, 0);
    ExpectPoint(symbol->GetTexts().GetText(0).GetOuterBox().GetOrigin(), 0, 2, 1);
    EXPECT_NEAR(symbol->GetTexts().GetText(0).GetWidth(), 8, 1e-12);
    // The leader is changed in place, so the pointer held by the test sees its anchor point move
    // from the origin to (0,0,1).
    ExpectPoint(leader->GetAnchorPoint(), 0, 0, 1);
}

}  // namespace
