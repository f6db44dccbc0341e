/*
 * Converts dimensions, roughness signs, datum targets, geometrical tolerances and tables into
 * symbols and checks the curve records and texts that come out. Most tests build a source with
 * simple box coordinates, convert it, compare the list of record kinds, and then compare chosen
 * records by index, so the order of the output is part of what is fixed here. In these lists 100
 * is a line, 101 a polyline, 111 a circle and 130 a trimmed curve. The byte passed by pointer is a
 * switch that matters for mirrored texts; apart from one datum target case it is zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/annotations/kit_annotation_records.h"
#include "kit/annotations/kit_datum_target.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_geometrical_tolerance.h"
#include "kit/annotations/kit_roughness.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/annotations/kit_table.h"
#include "kit/annotations/kit_welding.h"
#include "kit/base/st_memory.h"
#include "kit/records/st_constructors.h"
#include "tests/kit/annotations/annotation_geometry_helpers.h"

namespace {

using annotation_test::Box;
using annotation_test::ExpectPoint;
using annotation_test::LineEnds;
using annotation_test::List;
using annotation_test::Text;

// Walks the indices until GetGeometry returns null, which it does past the end. An empty slot
// would end the list early too, so a gap shows up as a list that is too short.
std::vector<int> Kinds(const Kit_Symbol& symbol) {
    std::vector<int> kinds;
    for (int i = 0;; ++i) {
        const St_curve_entity* record = symbol.GetGeometry(i);
        if (record == nullptr) break;
        kinds.push_back(record->kind);
    }
    return kinds;
}

// The ASSERT macros return from this helper alone, so the calling test goes on to its next check.
// They stand first because LineEnds needs a record that exists and is a line. The trace adds the
// record index to a failure message.
void ExpectLine(const Kit_Symbol& symbol, int i, const Kit_pnt& from, const Kit_pnt& to) {
    SCOPED_TRACE(i);
    ASSERT_NE(symbol.GetGeometry(i), nullptr);
    ASSERT_EQ(symbol.GetGeometry(i)->kind, 100);
    const auto ends = LineEnds(symbol.GetGeometry(i));
    ExpectPoint(ends.first, from);
    ExpectPoint(ends.second, to);
}

// Centre and radius of a circle select.
std::pair<Kit_pnt, double> Circle(const St_curve_entity* record) {
    // The casts are unchecked: the record's item must be a conic whose position is a 3D axis
    // placement. For a trimmed curve, pass its basis curve and not the curve itself.
    const auto* conic = static_cast<const St_conic*>(record->item);
    const auto* placement = static_cast<const St_axis2_placement_3d*>(conic->position->item);
    const St_coords* c = placement->location;
    return {Kit_pnt(c->x, c->y, c->z), conic->first};
}

TEST(SymbolFromAnnotationTest, DispatchByClass) {
    const std::uint8_t zero = 0;
    // A null entity gives a null symbol instead of a failure.
    EXPECT_TRUE(Kit_Symbol::CreateFromAnnotation(Kit_SmartPtr<Kit_2dEntity>(), &zero).IsNull());
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
    // An entity that already is a symbol comes back as the same object, not as a copy.
    EXPECT_EQ(Kit_Symbol::CreateFromAnnotation(Kit_SmartPtr<Kit_2dEntity>(symbol), &zero).get(), symbol.get());
    // A welding annotation has no conversion on this path, so the result is null, just as for a
    // null entity.
    EXPECT_TRUE(Kit_Symbol::CreateFromAnnotation(Kit_SmartPtr<Kit_2dEntity>(Kit_Welding::Create()), &zero).IsNull());
    const struct {
        Kit_SmartPtr<Kit_2dEntity> entity;
        int kind;
    } cases[] = {
        {Kit_SmartPtr<Kit_2dEntity>(Kit_Dimension::Create(0, List(Text("1", 0, 0, 1, 1)))), kitSymbolDimension},
        {Kit_SmartPtr<Kit_2dEntity>(Kit_Roughness::Create()), kitSymbolRoughness},
        {Kit_SmartPtr<Kit_2dEntity>(Kit_DatumTarget::Create()), kitSymbolDatumTarget},
        {Kit_SmartPtr<Kit_2dEntity>(Kit_GeometricalTolerance::Create()), kitSymbolGeometricalTolerance},
    };
    for (const auto& c : cases) {
        Kit_SmartPtr<Kit_Symbol> made = Kit_Symbol::CreateFromAnnotation(c.entity, &zero);
        // Stops the test on a null result, because the next line dereferences it; the kind is
        // printed to tell the cases apart.
        ASSERT_FALSE(made.IsNull()) << c.kind;
        EXPECT_EQ(made->GetKind(), c.kind);
    }
}

TEST(SymbolFromAnnotationTest, DimensionRecordsInOrder) {
    Kit_SmartPtr<Kit_Dimension> d = Kit_Dimension::Create(0, List(Text("1", 0, 0, 1, 1)));
    Kit_tab<Kit_pnt> end;
    end.push_back(Kit_pnt(-5, 0, 0));
    // Open arrow: its polyline and two arms.
    Kit_SmartPtr<Kit_Leader> leader = Kit_Leader::Create(1, 0.5, Kit_pnt(-1, 0, 0), 1, end);
    // The repeated point (1,-1,0) marks a break: the four points become two polylines,
    // (0,-1)-(1,-1) and (1,-1)-(2,-1), which are records 3 and 4 below.
    Kit_tab<Kit_pnt> broken;
    for (const Kit_pnt& p : {Kit_pnt(0, -1, 0), Kit_pnt(1, -1, 0), Kit_pnt(1, -1, 0), Kit_pnt(2, -1, 0)})
        broken.push_back(p);
    d->AddPolyline(leader, broken);
    St_kind262* set = st_new_kind262();
    set->count = 2;
    // The array must hold as many pointers as count says, and the loop below fills both slots
    // before the set is handed over.
    set->members = static_cast<St_kind_select**>(st_alloc(2 * sizeof(St_kind_select*)));
    for (int i = 0; i < 2; ++i) {
        auto* item = st_make<St_kind_select>();
        item->kind = 100;
        // The two lines stand at x = 10 and x = 11, so the check on record 10 can tell the second
        // member from the first.
        const double a[3] = {10.0 + i, 0, 0}, b[3] = {10.0 + i, 1, 0};
        item->item = st_new_line_from_points(a, b);
        set->members[i] = item;
    }
    d->AddGeometricSet(set);
    d->GetFrameType() = 1;
    const std::uint8_t zero = 0;
    Kit_SmartPtr<Kit_Symbol> s = Kit_Symbol::CreateFromAnnotation(Kit_SmartPtr<Kit_2dEntity>(d), &zero);
    // Leader first (0 to 2), then the broken polyline (3 and 4), the four frame lines (5 to 8) and
    // last the geometric set (9 and 10).
    const std::vector<int> expected = {101, 100, 100, 101, 101, 100, 100, 100, 100, 100, 100};
    EXPECT_EQ(Kinds(*s), expected);
    // The frame around the unit square, from the top left clockwise.
    ExpectLine(*s, 5, Kit_pnt(0, 1, 0), Kit_pnt(1, 1, 0));
    ExpectLine(*s, 6, Kit_pnt(1, 1, 0), Kit_pnt(1, 0, 0));
    ExpectLine(*s, 7, Kit_pnt(1, 0, 0), Kit_pnt(0, 0, 0));
    ExpectLine(*s, 8, Kit_pnt(0, 0, 0), Kit_pnt(0, 1, 0));
    ExpectLine(*s, 10, Kit_pnt(11, 0, 0), Kit_pnt(11, 1, 0));
    EXPECT_EQ(s->GetTexts().GetString(), Kit_string("1"));
    // The symbol shares the dimension's info object, so a change made through one is seen through
    // the other.
    EXPECT_EQ(s->info().get(), d->info().get());
    // The dimension keeps its own set.
    EXPECT_EQ(d->GetGeometricSetCount(), 2);
}

TEST(SymbolFromAnnotationTest, DimensionFrameShapes) {
    // Texts' box (0,0)-(6,2): C5 = (6,1), height 2.
    const std::uint8_t zero = 0;
    struct Case {
        int frameType;
        std::vector<int> kinds;
    };
    // Types 0 and 9 draw no frame, so a frame type without a shape leaves the symbol without
    // records and is not an error.
    for (const Case& c : {Case{2, {111}}, Case{3, {100, 100, 100, 100, 100}}, Case{4, {100, 130, 100, 130}},
                          Case{0, {}}, Case{9, {}}}) {
        SCOPED_TRACE(c.frameType);
        Kit_SmartPtr<Kit_Dimension> d = Kit_Dimension::Create(0, List(Text("12", 0, 0, 6, 2)));
        d->GetFrameType() = c.frameType;
        Kit_SmartPtr<Kit_Symbol> s = Kit_Symbol::CreateFromAnnotation(Kit_SmartPtr<Kit_2dEntity>(d), &zero);
        EXPECT_EQ(Kinds(*s), c.kinds);
        if (c.frameType == 3) {
            // Type 3 replaces the right edge by two lines that meet in a tip at half height, y =
            // 1, and 0.8 to the right of the box edge at x = 6.
            ExpectLine(*s, 1, Kit_pnt(6, 2, 0), Kit_pnt(6.8, 1, 0));
            ExpectLine(*s, 2, Kit_pnt(6.8, 1, 0), Kit_pnt(6, 0, 0));
        }
        if (c.frameType == 2) {
            const auto circle = Circle(s->GetGeometry(0));
            ExpectPoint(circle.first, Kit_pnt(3, 1, 0));
            // The circle passes through the box corners: from the centre (3,1) to (6,2) is 3
            // across and 1 up, so the radius is sqrt(9 + 1).
            EXPECT_NEAR(circle.second, std::sqrt(10.0), 1e-9);
        }
        if (c.frameType == 4) {
            // Record 1 is the right-hand arc: centre in the middle of the right edge, radius 1 as
            // half the height of 2, starting at the bottom right corner (6,0).
            const auto* arc = static_cast<const St_trimmed_curve*>(s->GetGeometry(1)->item);
            const auto circle = Circle(arc->basis_curve);
            ExpectPoint(circle.first, Kit_pnt(6, 1, 0));
            EXPECT_NEAR(circle.second, 1.0, 1e-9);
            const St_coords* from = arc->trim1[0].point();
            ASSERT_NE(from, nullptr);
            ExpectPoint(Kit_pnt(from->x, from->y, from->z), Kit_pnt(6, 0, 0));
            // The start is read from the first entry of trim1 as a point, while the second entry
            // of trim2 holds a parameter.
            EXPECT_EQ(arc->trim2[1].kind, kStTrimParameter);
        }
    }
}

TEST(SymbolFromAnnotationTest, RoughnessSign) {
    Kit_SmartPtr<Kit_Roughness> r = Kit_Roughness::Create();
    r->SetText3(Text("3", -4, -3, 4, 3));
    r->SetText5(Text("5", 10, 2, 6, 3));
    r->SetText1(Text("", 0, 0, 1, 1));
    r->SetMode(2);
    r->SetType(3);
    const std::uint8_t zero = 0;
    Kit_SmartPtr<Kit_Symbol> s = Kit_Symbol::CreateFromRoughness(r, &zero);
    EXPECT_EQ(Kinds(*s), (std::vector<int>{100, 100, 111, 100, 111}));
    // The empty mode text stays first; the empty text1 is left out.
    ASSERT_EQ(s->GetTexts().GetNumTexts(), 3);
    EXPECT_EQ(s->GetTexts().GetText(0).GetString().len(), 0);
    // Index 1 shows that the empty mode text takes up an index of its own, so code that looks up
    // texts by position must count it.
    EXPECT_EQ(s->GetTexts().GetText(1).GetString(), Kit_string("3"));
    Kit_tab<Kit_pnt> p;
    double radius = 0.0;
    // The expected points come from the roughness itself, so the checks below fix which points
    // each record joins and not where those points lie. The radius is filled in by the same call.
    r->BuildSymbolPoints(p, radius);
    ExpectLine(*s, 0, p[1], p[0]);
    ExpectLine(*s, 1, p[1], p[2]);
    ExpectLine(*s, 3, p[2], p[3]);
    const auto junction = Circle(s->GetGeometry(4));
    ExpectPoint(junction.first, p[2]);
    EXPECT_NEAR(junction.second, radius, 1e-9);

    // A bar instead of the circle, no extension line.
    r->SetMode(1);
    r->SetType(2);
    s = Kit_Symbol::CreateFromRoughness(r, &zero);
    EXPECT_EQ(Kinds(*s), (std::vector<int>{100, 100, 100}));
    // p still holds the points built before the mode and type were changed, so this check also
    // needs p[4] and p[0] to be the same for both settings.
    ExpectLine(*s, 2, p[4], p[0]);
}

TEST(SymbolFromAnnotationTest, DatumTargetCircleAndDiameter) {
    Kit_SmartPtr<Kit_DatumTarget> t = Kit_DatumTarget::Create();
    t->GetUpperTexts() = List(Text("20", 0, 3, 10, 3));
    t->GetTexts() = List(Text("A1", 2, 0, 6, 3));
    const std::uint8_t zero = 0, one = 1;
    Kit_SmartPtr<Kit_Symbol> s = Kit_Symbol::CreateFromDatumTarget(t, &zero);
    // Without the flag there are no records at all, but the texts are still taken over, the upper
    // ones before the lower ones.
    EXPECT_TRUE(Kinds(*s).empty());
    EXPECT_EQ(s->GetTexts().GetString(), Kit_string("20A1"));

    t->SetFlag();
    s = Kit_Symbol::CreateFromDatumTarget(t, &zero);
    EXPECT_EQ(Kinds(*s), (std::vector<int>{111, 100}));
    const auto circle = Circle(s->GetGeometry(0));
    // The upper box spans (0,3)-(10,6) and the lower (2,0)-(8,3). The centre lies on their common
    // edge at y = 3, midway at x = 5, and the dividing line is the full diameter from x = 0 to x =
    // 10.
    ExpectPoint(circle.first, Kit_pnt(5, 3, 0));
    EXPECT_NEAR(circle.second, 5, 1e-9);
    ExpectLine(*s, 1, Kit_pnt(0, 3, 0), Kit_pnt(10, 3, 0));

    // Facing against the world X axis: the symbol's texts are mirrored, the
    // datum target's are not.
    t->MirrorAnchor();
    // Read after MirrorAnchor, so it is the anchor the target has just before the conversion.
    const int before = t->GetTexts().GetText(0).GetAnchor();
    s = Kit_Symbol::CreateFromDatumTarget(t, &one);
    EXPECT_EQ(t->GetTexts().GetText(0).GetAnchor(), before);
    // Anchor codes run from 0 to 8, and 8 - code is the opposite place, for example 2 becomes 6.
    // Index 1 is the lower text, since the upper one comes first.
    EXPECT_EQ(s->GetTexts().GetText(1).GetAnchor(), 8 - before);
}

TEST(SymbolFromAnnotationTest, ToleranceContainersInOrder) {
    Kit_SmartPtr<Kit_GeometricalTolerance> t = Kit_GeometricalTolerance::Create();
    for (double y : {0.0, -4.0}) {
        // The containers are 4 high at y = 0 and y = -4, so the second one hangs directly below
        // the first.
        Kit_SmartPtr<Kit_ToleranceSpecificationContainer> c =
            Kit_ToleranceSpecificationContainer::Create(y == 0.0 ? 2 : 10, Box(-3, y, 2, 4), Box(-4, y, 4, 4));
        c->AddToleranceSpecification(
            Kit_ToleranceSpecification::Create(Text("0.1", 0, y, 10, 4), Kit_SmartPtr<Kit_ReferenceFrame>()));
        t->AddContainer(c);
    }
    const std::uint8_t zero = 0;
    Kit_SmartPtr<Kit_Symbol> s = Kit_Symbol::CreateFromGeometricalTolerance(t, &zero);
    // Each container gives eight records, so the second one starts at index 8, where its left edge
    // continues that of the first.
    EXPECT_EQ(Kinds(*s).size(), 16u);
    ExpectLine(*s, 0, Kit_pnt(0, 4, 0), Kit_pnt(0, 0, 0));
    ExpectLine(*s, 8, Kit_pnt(0, 0, 0), Kit_pnt(0, -4, 0));
    ASSERT_EQ(s->GetTexts().GetNumTexts(), 4);
    // Each container adds two texts, with the character for its type in second place: type 2 gives
    // U+25B1 and type 10 gives U+2316.
    EXPECT_EQ(s->GetTexts().GetText(1).GetString(), Kit_string(u"\u25B1"));
    EXPECT_EQ(s->GetTexts().GetText(3).GetString(), Kit_string(u"\u2316"));
}

TEST(SymbolFromAnnotationTest, TableGrid) {
    // 2 x 2 grid of 10 x 4 cells at the origin, anchor 0, no margin.
    Kit_SmartPtr<Kit_Table> t = Kit_Table::Create(2, 2, Kit_pnt(), 0.0, Kit_SmartPtr<Kit_Info>(),
                                                  Kit_tab<Kit_SmartPtr<Kit_Leader>>(), 0.0, 0, 0);
    for (std::uint32_t i = 0; i < 2; ++i) {
        for (std::uint32_t j = 0; j < 2; ++j) {
            Kit_TableCell& cell = t->GetCell(i, j);
            cell.SetRowHeight(4);
            cell.SetColumnWidth(10);
            cell.SetCellHeight(4);
            cell.SetCellWidth(10);
        }
    }
    t->SetCellTexts(1, 1, List(Text("x", 0, 0, 1, 1)));
    const std::uint8_t zero = 0;
    Kit_SmartPtr<Kit_Symbol> s = Kit_Symbol::CreateFromTable(t, &zero);
    EXPECT_EQ(s->GetKind(), kitSymbolTable);
    EXPECT_EQ(s->GetTexts().GetNumTexts(), 1);
    // Two columns with three horizontal lines each make records 0 to 5, and two rows with three
    // vertical lines each make records 6 to 11.
    ASSERT_EQ(Kinds(*s).size(), 12u);
    // Column 0: rows' tops and the closing bottom; then column 1.
    ExpectLine(*s, 0, Kit_pnt(0, 0, 0), Kit_pnt(10, 0, 0));
    ExpectLine(*s, 1, Kit_pnt(0, -4, 0), Kit_pnt(10, -4, 0));
    ExpectLine(*s, 2, Kit_pnt(0, -8, 0), Kit_pnt(10, -8, 0));
    ExpectLine(*s, 3, Kit_pnt(10, 0, 0), Kit_pnt(20, 0, 0));
    // Row 0: left edges and the closing right edge.
    ExpectLine(*s, 6, Kit_pnt(0, 0, 0), Kit_pnt(0, -4, 0));
    ExpectLine(*s, 8, Kit_pnt(20, 0, 0), Kit_pnt(20, -4, 0));
    ExpectLine(*s, 11, Kit_pnt(20, -4, 0), Kit_pnt(20, -8, 0));

    // Cells (0,0) and (0,1) merged: row 0 has one inner edge less.
    t->GetCell(0, 0).SetColumnSpan(2);
    t->GetCell(0, 0).SetCellWidth(20);
    t->GetCell(0, 1).Clear();
    // A merge takes several steps that must agree: the span, the width of both columns, the
    // cleared hidden cell and this count of cells left in the row.
    t->GetRowPointer(0) = 1;
    s = Kit_Symbol::CreateFromTable(t, &zero);
    ASSERT_EQ(Kinds(*s).size(), 11u);
    ExpectLine(*s, 0, Kit_pnt(0, 0, 0), Kit_pnt(20, 0, 0));
    // The six horizontal records remain, so row 0 still starts at index 6; its right edge moves up
    // from index 8 to 7.
    ExpectLine(*s, 6, Kit_pnt(0, 0, 0), Kit_pnt(0, -4, 0));
    ExpectLine(*s, 7, Kit_pnt(20, 0, 0), Kit_pnt(20, -4, 0));

    // A table without rows still gives a symbol that can be dereferenced, but with kind 0 instead
    // of the table kind and with no records.
    Kit_SmartPtr<Kit_Table> empty = Kit_Table::Create(0, 2, Kit_pnt(), 0.0, Kit_SmartPtr<Kit_Info>(),
                                                      Kit_tab<Kit_SmartPtr<Kit_Leader>>(), 0.0, 0, 0);
    s = Kit_Symbol::CreateFromTable(empty, &zero);
    EXPECT_EQ(s->GetKind(), 0);
    EXPECT_TRUE(Kinds(*s).empty());
}

}  // namespace
