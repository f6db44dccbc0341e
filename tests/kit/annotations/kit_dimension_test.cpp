/*
 * Covers the dimension, which holds texts, leaders, polyline records and a set of geometric items.
 * The tests add these parts, join item sets, split a polyline at repeated points and transform the
 * whole. Much of what is checked is ownership: records are plain allocated structures that the
 * dimension takes over and deep-copies on Clone, whereas leaders are shared through smart
 * pointers.
 */
#include "kit/annotations/kit_dimension.h"

#include <gtest/gtest.h>

#include "kit/annotations/kit_annotation_records.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/st_memory.h"
#include "kit/records/st_constructors.h"
#include "tests/kit/annotations/annotation_geometry_helpers.h"

namespace {

using annotation_test::ExpectPoint;
using annotation_test::List;
using annotation_test::Text;

Kit_SmartPtr<Kit_Leader> SomeLeader() { return Kit_Leader::CreateSimple(); }

Kit_tab<Kit_pnt> Points(std::initializer_list<Kit_pnt> points) {
    Kit_tab<Kit_pnt> table;
    for (const Kit_pnt& p : points) table.push_back(p);
    return table;
}

// A set of n line items, each tagged by the x of its start.
St_kind262* SetOf(int n, double tag) {
    St_kind262* set = st_new_kind262();
    set->kind = 260;
    set->count = n;
    // The set is released by st_free_kind262, so its member table comes from the record allocator
    // and not from new.
    set->members = static_cast<St_kind_select**>(st_alloc(static_cast<std::size_t>(n) * sizeof(St_kind_select*)));
    for (int i = 0; i < n; ++i) {
        auto* select = st_make<St_kind_select>();
        select->kind = 100;
        // The start x doubles as a label: SetOf(3, 10) yields items tagged 10, 11 and 12, which
        // lets a test follow their order after a join.
        const double a[3] = {tag + i, 0, 0}, b[3] = {tag + i, 1, 0};
        select->item = st_new_line_from_points(a, b);
        set->members[i] = select;
    }
    return set;
}

// The cast is valid only for line items such as those made by SetOf.
double ItemTag(const St_kind_select* item) { return static_cast<const St_line*>(item->item)->start->x; }

TEST(DimensionTest, LeadersAndTheirPolylines) {
    Kit_SmartPtr<Kit_Dimension> d = Kit_Dimension::Create(3, List(Text("25", 0, 0, 6, 3)));
    EXPECT_EQ(d->GetKind(), 3);
    EXPECT_EQ(d->GetType(), 907);
    EXPECT_TRUE(d->IsKindOf(1007));
    EXPECT_FALSE(d->IsKindOf(903));
    EXPECT_EQ(d->GetTexts().GetNumTexts(), 1);

    // A null leader is refused with -1001, and nothing is stored, not even the points that came
    // with it.
    EXPECT_EQ(d->AddLeader(Kit_SmartPtr<Kit_Leader>(), nullptr), -1001);
    EXPECT_EQ(d->AddPolyline(Kit_SmartPtr<Kit_Leader>(), Points({Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0)})), -1001);
    EXPECT_EQ(d->GetNumLeaders(), 0);
    EXPECT_EQ(d->GetNumGeometryRecords(), 0);
    EXPECT_EQ(d->AddLeader(SomeLeader(), nullptr), 0);
    // With no points the leader is still added but no record is made. Leader and record numbers
    // can therefore differ: after the next call there are three leaders and one record.
    EXPECT_EQ(d->AddPolyline(SomeLeader(), Kit_tab<Kit_pnt>()), 0);
    EXPECT_EQ(d->GetNumLeaders(), 2);
    EXPECT_EQ(d->GetNumGeometryRecords(), 0);
    EXPECT_EQ(d->AddPolyline(SomeLeader(), Points({Kit_pnt(0, 0, 0), Kit_pnt(4, 0, 0), Kit_pnt(4, 2, 0)})), 0);
    ASSERT_EQ(d->GetNumGeometryRecords(), 1);
    EXPECT_EQ(d->GetGeometryRecord(0)->count, 3);

    d->SetFlag(1);
    // Setting the flag to 0 does not clear the bit, which stays at 1 from the call before.
    d->SetFlag(0);
    EXPECT_EQ(d->GetFlags() & 1, 1);
    d->GetFrameType() = 2;
    d->AppendText(Text("+0.1", 6, 0, 4, 2));
    EXPECT_EQ(d->GetTexts().GetString(), Kit_string("25+0.1"));
}

TEST(DimensionTest, GeometricSetsJoinNewItemsFirst) {
    Kit_SmartPtr<Kit_Dimension> d = Kit_Dimension::Create(0, Kit_AnnotationTextList());
    EXPECT_EQ(d->GetGeometricSetCount(), 0);
    EXPECT_EQ(d->GetGeometricSetItem(0), nullptr);
    // A null set is ignored.
    d->AddGeometricSet(nullptr);
    d->AddGeometricSet(SetOf(3, 10));
    // An empty newcomer is not taken: it stays the caller's.
    St_kind262* empty = SetOf(0, 0);
    d->AddGeometricSet(empty);
    // The test must free the empty set itself. The sets with items now belong to the dimension and
    // must not be freed here.
    st_free_kind262(empty);
    EXPECT_EQ(d->GetGeometricSetCount(), 3);
    d->AddGeometricSet(SetOf(2, 20));
    ASSERT_EQ(d->GetGeometricSetCount(), 5);
    // The two new items come first, then the three older ones, each group in its own order.
    const double tags[5] = {20, 21, 10, 11, 12};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(ItemTag(d->GetGeometricSetItem(i)), tags[i]);
    EXPECT_EQ(d->GetGeometricSetItem(5), nullptr);
    EXPECT_EQ(d->GetGeometricSetItem(-1), nullptr);

    // A clone holds its own records: the source can go first.
    d->AddPolyline(SomeLeader(), Points({Kit_pnt(0, 0, 0), Kit_pnt(1, 0, 0)}));
    Kit_SmartPtr<Kit_Dimension> copy(static_cast<Kit_Dimension*>(d->Clone()));
    EXPECT_NE(copy->GetGeometryRecord(0), d->GetGeometryRecord(0));
    // Drops the source before the clone is read, so any record shared between them would be used
    // after being freed.
    d = Kit_SmartPtr<Kit_Dimension>();
    EXPECT_EQ(copy->GetGeometricSetCount(), 5);
    EXPECT_DOUBLE_EQ(ItemTag(copy->GetGeometricSetItem(4)), 12);
    ExpectPoint(kit_ann_polyline_point(copy->GetGeometryRecord(0), 1), Kit_pnt(1, 0, 0));
}

// Two equal neighbours mark a break: the first ends one piece and the second starts the next.
// Pieces with fewer than two points are dropped, so p1 p2 p2 p2 p3 gives p1 p2 and p2 p3, and
// three equal points give nothing.
TEST(DimensionTest, SplittingAtRepeatedPoints) {
    const Kit_pnt p1(0, 0, 0), p2(1, 0, 0), p3(1, 1, 0), p4(2, 1, 0);
    struct Case {
        const char* name;
        std::vector<Kit_pnt> points;
        std::vector<std::vector<Kit_pnt>> pieces;
    };
    const std::vector<Case> cases = {
        {"one break", {p1, p2, p2, p3, p4}, {{p1, p2}, {p2, p3, p4}}},
        {"a lone middle point is dropped", {p1, p2, p2, p2, p3}, {{p1, p2}, {p2, p3}}},
        {"no break", {p1, p2, p3}, {{p1, p2, p3}}},
        {"break at the end", {p1, p2, p2}, {{p1, p2}}},
        {"all equal", {p1, p1, p1}, {}},
        {"one point", {p1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Dimension> d = Kit_Dimension::Create(0, Kit_AnnotationTextList());
        Kit_tab<Kit_pnt> table;
        for (const Kit_pnt& p : c.points) table.push_back(p);
        d->AddPolyline(SomeLeader(), table);
        // Marks the record so that the loop can see its header carried over to each piece.
        d->GetGeometryRecord(0)->header.color_id = 7;
        std::vector<St_polyline*> pieces;
        ASSERT_EQ(d->SplitPolylineRecord(0, pieces), 0);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            ASSERT_EQ(pieces[i]->count, static_cast<int32_t>(c.pieces[i].size()));
            EXPECT_EQ(pieces[i]->header.color_id, 7);
            for (std::size_t j = 0; j < c.pieces[i].size(); ++j)
                ExpectPoint(kit_ann_polyline_point(pieces[i], static_cast<int32_t>(j)), c.pieces[i][j]);
            // The pieces are new records that belong to the caller, who has to free them one by
            // one.
            st_free_polyline(pieces[i]);
        }
    }
    Kit_SmartPtr<Kit_Dimension> d = Kit_Dimension::Create(0, Kit_AnnotationTextList());
    std::vector<St_polyline*> none;
    // This dimension has no records, so even index 0 is out of range.
    EXPECT_EQ(d->SplitPolylineRecord(0, none), -1001);
    EXPECT_EQ(d->SplitPolylineRecord(-1, none), -1001);
}

TEST(DimensionTest, TransformCarriesTextsLeadersAndRecords) {
    Kit_SmartPtr<Kit_Dimension> d = Kit_Dimension::Create(0, List(Text("25", 1, 0, 6, 3)));
    Kit_SmartPtr<Kit_Leader> leader = Kit_Leader::Create(2, 1, Kit_pnt(1, 1, 0), 1, Points({Kit_pnt(3, 1, 0)}));
    d->AddPolyline(leader, Points({Kit_pnt(1, 0, 0), Kit_pnt(2, 0, 0)}));
    d->AddGeometricSet(SetOf(1, 5));
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    d->SetEntityList(4, entities);
    Kit_transfo t;
    t.SetScale(2.0);
    // The transformation doubles a point and then adds 1 to y. The text at (1, 0) goes to (2, 1),
    // the leader anchor (1, 1) to (2, 3), the record point (2, 0) to (4, 1), and the item tag 5 to
    // 10.
    t.SetOrigin(0, 1, 0);
    d->Transform(t);
    ExpectPoint(d->GetTexts().GetText(0).GetInnerBox().GetOrigin(), Kit_pnt(2, 1, 0));
    ExpectPoint(leader->GetAnchorPoint(), Kit_pnt(2, 3, 0));
    ExpectPoint(kit_ann_polyline_point(d->GetGeometryRecord(0), 1), Kit_pnt(4, 1, 0));
    EXPECT_DOUBLE_EQ(ItemTag(d->GetGeometricSetItem(0)), 10);
    Kit_IndexedTab list;
    d->GetEntityList(list);
    // The entity table is empty, yet its kind survives the transformation.
    EXPECT_EQ(list.kind, 4);
}

}  // namespace
