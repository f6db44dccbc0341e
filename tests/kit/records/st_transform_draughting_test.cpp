// Placing annotation records: what each kind moves, replicas folding their
// own placement once, meshes, and nesting that loops back on itself.
#include <gtest/gtest.h>

#include "curve_builders.h"
#include "kit/base/kit_pnt.h"
#include "kit/model/kit_mesh.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_records_state.h"
#include "kit/records/st_transform.h"
#include "records_fixture.h"

namespace {

using TransformDraughtingTest = RecordsTest;

St_transformation* Shift(double x, double y, double z)
{
    St_transformation* t = st_new_identity_transformation();
    t->origin->x = x;
    t->origin->y = y;
    t->origin->z = z;
    return t;
}

St_polyline* Polyline()
{
    auto* p = st_make<St_polyline>();
    p->count = 2;
    p->points = st_new_ptr_array<St_coords>(2);
    p->points[0] = st_new_coords_xyz(0, 0, 0);
    p->points[1] = st_new_coords_xyz(1, 0, 0);
    return p;
}

// A styled item presenting a polyline.
St_styled_item* StyledPolyline(St_polyline** polyline)
{
    auto* item = st_make<St_kind_select>();
    item->kind = 101;
    *polyline = Polyline();
    item->item = *polyline;
    auto* styled = st_make<St_styled_item>();
    styled->item = item;
    return styled;
}

TEST_F(TransformDraughtingTest, DrawingReplicaFoldsItsPlacementOnce)
{
    St_polyline* line = nullptr;
    auto* replica = st_make<St_drawing_replica>();
    replica->kind = 813;
    replica->item = StyledPolyline(&line);
    replica->transformation = Shift(1, 0, 0);
    St_transformation* t = Shift(0, 2, 0);
    EXPECT_EQ(st_transform_entity(t, 869, replica, 0), 0);
    EXPECT_EQ(line->points[1]->x, 2.0);
    EXPECT_EQ(line->points[1]->y, 2.0);
    EXPECT_EQ(replica->transformation, nullptr);
    // A second transform moves it by T alone.
    EXPECT_EQ(st_transform_entity(t, 869, replica, 0), 0);
    EXPECT_EQ(line->points[1]->x, 2.0);
    EXPECT_EQ(line->points[1]->y, 4.0);
    st_free_drawing_replica(replica);
    st_free_transformation(t);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(TransformDraughtingTest, CalloutsTextsAndGroupsMoveWhatTheyHold)
{
    St_transformation* t = Shift(0, 0, 5);
    // An element list with a location and a styled polyline element.
    St_polyline* in_list = nullptr;
    auto* element = st_make<St_select>();
    element->kind = 813;
    element->item = StyledPolyline(&in_list);
    auto* list = st_make<St_element_list>();
    list->count = 2;  // the second entry is empty
    list->elements = st_new_ptr_array<St_select>(2);
    list->elements[0] = element;
    list->location = st_new_coords_xyz(3, 3, 3);
    EXPECT_EQ(st_transform_entity(t, 854, list, 0), 0);
    EXPECT_EQ(list->location->z, 8.0);
    EXPECT_EQ(in_list->points[0]->z, 5.0);
    st_free_callout_element_list_point(list);

    // A group: its text's curve, its set members and its 816 records.
    auto* text = st_make<St_kind866>();
    text->curve = Wrap(100, MakeLine({0, 0, 0}, {1, 1, 0}));
    auto* member = st_make<St_kind_select>();
    member->kind = 30;
    auto* point = st_make<St_direction>();
    member->item = point;
    St_polyline* in_record = nullptr;
    auto* record = st_make<St_kind816>();
    St_styled_item* holder = StyledPolyline(&in_record);
    record->item = holder->item;
    holder->item = nullptr;
    st_free_kind813(holder);
    auto* group = st_new_kind870();
    group->text = text;
    group->member_count = 1;
    group->members = st_new_ptr_array<St_kind_select>(1);
    group->members[0] = member;
    group->record_count = 1;
    group->records = st_new_ptr_array<St_kind816>(1);
    group->records[0] = record;
    EXPECT_EQ(st_transform_entity(t, 870, group, 0), 0);
    EXPECT_EQ(static_cast<St_line*>(text->curve->item)->end->z, 5.0);
    EXPECT_EQ(point->z, 5.0);
    EXPECT_EQ(in_record->points[1]->z, 5.0);
    st_free_kind870(group);
    st_free_transformation(t);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(TransformDraughtingTest, StyledItemsMoveTheCurveTheyPresent)
{
    St_transformation* t = Shift(0, 0, 1);
    struct Case {
        int32_t kind;
        St_curve_entity* curve;  // moved as the item (its record) or by reference
    };
    const Case cases[] = {{100, Wrap(100, MakeLine({0, 0, 0}, {1, 0, 0}))},
                          {120, Wrap(100, MakeLine({0, 0, 0}, {1, 0, 0}))}};
    for (const Case& c : cases) {
        auto* item = st_make<St_kind_select>();
        item->kind = c.kind;
        auto* line = static_cast<St_line*>(c.curve->item);
        if (c.kind == 100) {
            item->item = line;
            c.curve->item = nullptr;
            st_free_curve_entity(c.curve);
        } else {
            item->item = c.curve;
        }
        auto* styled = st_make<St_styled_item>();
        styled->item = item;
        EXPECT_EQ(st_transform_entity(t, 813, styled, 0), 0);
        EXPECT_EQ(line->start->z, 1.0) << c.kind;
        EXPECT_EQ(line->end->z, 1.0) << c.kind;
        st_free_kind813(styled);
    }
    st_free_transformation(t);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(TransformDraughtingTest, MeshVerticesMove)
{
    Kit_mesh* mesh = new Kit_mesh(1, 0);
    const Kit_pnt p(1, 2, 3);
    mesh->AddVertex(&p, nullptr, nullptr, 0.0f, 0.0f);
    St_transformation* t = Shift(10, 0, 0);
    EXPECT_EQ(st_transform_entity(t, 1013, mesh, 0), 0);
    Kit_pnt q;
    ASSERT_EQ(mesh->GetVertexPosition(0, q), 0);
    EXPECT_EQ(q.x, 11.0);
    EXPECT_EQ(q.z, 3.0);
    st_free_entity(1013, mesh);
    st_free_transformation(t);
}

TEST_F(TransformDraughtingTest, ReplicaInsideItsOwnGroupStops)
{
    // group -> member select (869) -> replica -> the same group.
    auto* group = st_new_kind870();
    auto* replica = st_make<St_drawing_replica>();
    replica->kind = 870;
    replica->item = group;
    auto* member = st_make<St_kind_select>();
    member->kind = 869;
    member->item = replica;
    group->member_count = 1;
    group->members = st_new_ptr_array<St_kind_select>(1);
    group->members[0] = member;
    St_transformation* t = Shift(1, 0, 0);
    EXPECT_EQ(st_transform_entity(t, 870, group, 0), 0);
    EXPECT_EQ(st_records_state().transform_depth, 0);
    // Break the loop before releasing.
    replica->item = nullptr;
    replica->kind = 0;
    st_free_kind870(group);
    st_free_transformation(t);
}

}  // namespace
