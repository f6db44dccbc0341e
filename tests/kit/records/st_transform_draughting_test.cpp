// Placing annotation records: what each kind moves, replicas folding their
// own placement once, meshes, and nesting that loops back on itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "curve_builders.h"
#include "kit/base/kit_pnt.h"
#include "kit/model/kit_mesh.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_drawing_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_records_state.h"
#include "kit/records/st_text_literal.h"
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

// Annotation set data: its placed sets and drawing replicas take the
// transformation into their own one (a copy when they have none) and keep
// their content where it is; other items move; the record's own
// transformation stays.
TEST_F(TransformDraughtingTest, AnnotationSetDataPlacesItsSetsAndReplicas)
{
    // A quarter turn about Z, then 10 along X.
    St_transformation* t = Shift(10, 0, 0);
    t->x_axis->x = 0;
    t->x_axis->y = 1;
    t->y_axis->x = -1;
    t->y_axis->y = 0;
    St_kind900* data = st_new_kind900();
    data->transformation = Shift(0, 0, 7);
    data->count = 5;
    data->items = st_new_ptr_array<St_kind_select>(5);
    auto item = [&](int i, int32_t kind, void* record) {
        data->items[i] = st_make<St_kind_select>();
        data->items[i]->kind = kind;
        data->items[i]->item = record;
    };
    // A placed set without a placement, and one placed 1 along X.
    auto* bare = st_make<St_kind261>();
    bare->set = st_make<St_kind262>();
    item(0, 261, bare);
    auto* placed = st_make<St_kind261>();
    placed->set = st_make<St_kind262>();
    placed->transformation = st_new_transformation_select();
    placed->transformation->kind = 22;
    placed->transformation->item = Shift(1, 0, 0);
    item(1, 261, placed);
    // A replica without a placement, and one placed 2 along Y, holding a
    // styled polyline that must not move.
    auto* loose = st_make<St_drawing_replica>();
    item(2, 869, loose);
    St_polyline* held = nullptr;
    auto* replica = st_make<St_drawing_replica>();
    replica->kind = 813;
    replica->item = StyledPolyline(&held);
    replica->transformation = Shift(0, 2, 0);
    item(3, 869, replica);
    // A polyline of its own: it moves.
    St_polyline* own = Polyline();
    item(4, 101, own);

    EXPECT_EQ(st_transform_entity(t, 900, data, 0), 0);

    ASSERT_NE(bare->transformation, nullptr);
    EXPECT_EQ(bare->transformation->kind, 22);
    const auto* copied = static_cast<const St_transformation*>(bare->transformation->item);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, t) << "a copy, not the transformation itself";
    EXPECT_EQ(copied->origin->x, 10.0);
    EXPECT_EQ(copied->x_axis->y, 1.0);
    const auto* moved = static_cast<const St_transformation*>(placed->transformation->item);
    EXPECT_DOUBLE_EQ(moved->origin->x, 10.0);  // (1, 0, 0) turned to (0, 1, 0), then + 10
    EXPECT_DOUBLE_EQ(moved->origin->y, 1.0);
    EXPECT_NEAR(moved->x_axis->x, 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(moved->x_axis->y, 1.0);
    ASSERT_NE(loose->transformation, nullptr);
    EXPECT_EQ(loose->transformation->origin->x, 10.0);
    EXPECT_DOUBLE_EQ(replica->transformation->origin->x, 8.0);  // (0, 2, 0) turned, + 10
    EXPECT_NEAR(replica->transformation->origin->y, 0.0, 1e-15);
    EXPECT_EQ(held->points[1]->x, 1.0) << "the replica's content stays";
    EXPECT_DOUBLE_EQ(own->points[1]->x, 10.0);  // (1, 0, 0) turned, + 10
    EXPECT_DOUBLE_EQ(own->points[1]->y, 1.0);
    EXPECT_EQ(data->transformation->origin->z, 7.0);
    EXPECT_EQ(data->transformation->origin->x, 0.0);

    st_free_kind900(data);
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

// A quarter turn about z (clockwise when `clockwise`), scale 2, then a shift
// by (1, 2, 3): p goes to 2 R p + (1, 2, 3).
St_transformation* TurnScaleShift(bool clockwise)
{
    St_transformation* t = Shift(1, 2, 3);
    const double sign = clockwise ? -1.0 : 1.0;
    t->x_axis->x = 0;
    t->x_axis->y = sign;
    t->y_axis->x = -sign;
    t->y_axis->y = 0;
    t->scale = 2.0;
    return t;
}

// The symbol of a kind-816 record keeps its target with the leader and
// scales with it; a kind-846 record moves every curve of its list.
TEST_F(TransformDraughtingTest, SymbolsAndCurveListsMoveWithTheirScales)
{
    St_transformation* t = TurnScaleShift(false);
    auto* symbol = st_make<St_kind816>();
    const double xs[2] = {3, 4};
    const double ys[2] = {0, 0};
    st_build_annotation_text(symbol, 1.5, 0.5, 1, 0, 0, 0.0, 2, 7, xs, ys, 0);
    ASSERT_EQ(symbol->item->kind, 821);
    EXPECT_EQ(st_transform_entity(t, 816, symbol, 0), 0);
    const St_symbol_target* target = static_cast<St_kind821*>(symbol->item->item)->target;
    EXPECT_DOUBLE_EQ(target->x_scale, 3.0);
    EXPECT_DOUBLE_EQ(target->y_scale, 1.0);
    const St_coords* at = static_cast<St_axis2_placement_2d*>(target->placement->item)->location;
    EXPECT_DOUBLE_EQ(at->x, 1.0);
    EXPECT_DOUBLE_EQ(at->y, 4.0);
    EXPECT_DOUBLE_EQ(at->z, 3.0);
    st_free_kind816(symbol);

    auto* list = st_make<St_kind847>();
    list->count = 2;  // the second entry is empty
    list->curves = st_new_ptr_array<St_curve_entity>(2);
    list->curves[0] = Wrap(100, MakeLine({0, 0, 0}, {1, 0, 0}));
    auto* callout = st_make<St_kind846>();
    callout->item = st_make<St_kind_select>();
    callout->item->kind = 847;
    callout->item->item = list;
    EXPECT_EQ(st_transform_entity(t, 846, callout, 0), 0);
    const auto* line = static_cast<St_line*>(list->curves[0]->item);
    EXPECT_DOUBLE_EQ(line->end->x, 1.0);
    EXPECT_DOUBLE_EQ(line->end->y, 4.0);
    st_free_kind846(callout);
    st_free_transformation(t);
    EXPECT_EQ(Outstanding(), 0);
}

// An annotation text turned and scaled: a text literal keeps its height and
// width in proportion and turns its angles with the placement; a text
// block turns its format and its own angle, scales its lengths and moves
// its point lists in the plane of the text.
TEST_F(TransformDraughtingTest, AnnotationTextsTurnAndScale)
{
    struct Case {
        bool clockwise;
        double turn;  // the angle added
    };
    for (const Case c : {Case{false, M_PI / 2}, Case{true, 3 * M_PI / 2}}) {
        SCOPED_TRACE(c.turn);
        St_transformation* t = TurnScaleShift(c.clockwise);
        St_select* literal = nullptr;
        st_build_text_literal(&literal, "A", 2.0, 1.0, 3, 0.1, 0.2, 0, 0, 1, 0, 0, 5);

        St_kind902* block = st_new_kind902();
        block->record = st_new_kind901();
        block->record->direction[0] = 1;
        const double format[7] = {1, 2, 0.5, 3, 4, 5, 9};
        std::copy(format, format + 7, block->record->values);
        block->position[0] = 1;
        block->angle = 0.25;
        block->entry_count = 1;
        block->entries =
            static_cast<St_kind902_entry*>(st_alloc_array(1, sizeof(St_kind902_entry)));
        new (block->entries) St_kind902_entry();
        for (int k = 0; k < 6; ++k) block->entries[0].values[k] = k + 1;
        block->item_count = 1;
        block->items = st_new_ptr_array<St_kind902_item>(1);
        auto* points = st_make<St_kind902_item>();
        points->count = 2;
        points->points = st_new_value_array<double>(6);
        const double xyz[6] = {1, 0, 7, 0, 1, 9};
        std::copy(xyz, xyz + 6, points->points);
        points->reference[0] = 2;
        block->items[0] = points;
        auto* blockSelect = st_make<St_select>();
        blockSelect->kind = 902;
        blockSelect->item = block;

        auto* text = st_make<St_kind866>();
        text->count = 2;
        text->items = st_new_ptr_array<St_select>(2);
        text->items[0] = literal;
        text->items[1] = blockSelect;
        EXPECT_EQ(st_transform_entity(t, 866, text, 0), 0);

        double height = 0, width = 0, angle1 = 0, angle2 = 0, x = 0, y = 0, z = 0;
        st_get_text_literal(literal, nullptr, 0, &height, &width, nullptr, &angle1, &angle2,
                            nullptr, nullptr, &x, &y, &z, nullptr);
        EXPECT_DOUBLE_EQ(height, 4.0);
        EXPECT_DOUBLE_EQ(width, 2.0);
        EXPECT_NEAR(angle1, 0.1 + c.turn, 1e-12);
        EXPECT_NEAR(angle2, 0.2 + c.turn, 1e-12);
        EXPECT_NEAR(x, 1.0, 1e-12);
        EXPECT_NEAR(y, c.clockwise ? 0.0 : 4.0, 1e-12);
        EXPECT_NEAR(z, 3.0, 1e-12);

        const double* f = block->record->values;
        for (const int k : {0, 1, 3, 4, 5}) EXPECT_DOUBLE_EQ(f[k], 2 * format[k]) << k;
        EXPECT_NEAR(f[2], 0.5 + c.turn, 1e-12);
        EXPECT_DOUBLE_EQ(f[6], 9) << "the spare value stays";
        EXPECT_NEAR(block->angle, 0.25 + c.turn, 1e-12);
        EXPECT_NEAR(block->position[1], c.clockwise ? 0.0 : 4.0, 1e-12);
        const double* e = block->entries[0].values;
        const double entry[6] = {1, 4, 3, 8, 10, 12};
        for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(e[k], entry[k]) << k;
        // (1, 0, 7) and (0, 1, 9) move as (1, 0, 0) and (0, 1, 0).
        const double sign = c.clockwise ? -1.0 : 1.0;
        const double moved[6] = {1, 2 + 2 * sign, 3, 1 - 2 * sign, 2, 3};
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(points->points[k], moved[k], 1e-12) << k;
        EXPECT_NEAR(points->reference[0], 1, 1e-12);
        EXPECT_NEAR(points->reference[1], 2 + 4 * sign, 1e-12);
        st_free_kind866(text);
        st_free_transformation(t);
    }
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
