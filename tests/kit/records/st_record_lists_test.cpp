/*
 * Exercises composite curves, the boundary loops taken from curve bounded surfaces, interned
 * texts, model tables and point samples. Small helpers build the records from the inside out: a
 * curve goes into a segment, segments into a composite, and composites into a surface. Loops share
 * curve entities with the surface they come from through reference counts, so a test frees both
 * the loop and its source before expecting no outstanding allocations. The interned texts, the
 * current read options and the current document are shared state that outlives a single call, so
 * they are reset or restored.
 */
#include "kit/records/st_record_lists.h"

#include <string>
#include <vector>

#include "kit/model/kit_entry_list.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_session.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_record_tables.h"
#include "kit/records/st_surface_domain.h"
#include "record_samples.h"
#include "records_fixture.h"

namespace {

class RecordListsTest : public RecordsTest {
protected:
    void TearDown() override
    {
        // Ids are handed out by position in this shared list, so it is emptied after each test;
        // otherwise the first text interned in a later test would not get -1.
        kit_free_entry_list();
        RecordsTest::TearDown();
    }
};

// Takes over the caller's reference to the item without retaining it, so freeing the composite
// later releases the item too. The kind has to match the real type of the item, because readers
// cast the untyped pointer according to it.
St_composite_curve_segment* SegmentOf(int32_t kind, void* item)
{
    auto* segment = st_make<St_composite_curve_segment>();
    segment->parent = st_new_curve_entity();
    segment->parent->kind = kind;
    segment->parent->item = item;
    return segment;
}

St_composite_curve* CompositeOf(std::initializer_list<St_composite_curve_segment*> segments)
{
    auto* composite = st_make<St_composite_curve>();
    composite->segments = st_new_ptr_array<void>(static_cast<int32_t>(segments.size()));
    // The count doubles as the write index and relies on st_make returning a record whose count is
    // 0.
    for (St_composite_curve_segment* s : segments) composite->segments[composite->count++] = s;
    return composite;
}

// Pole i sits at x = i, so the x of a pole in a split piece tells which original pole it was.
// Color 5 is a marker for checking that attributes are carried over. No knots are set.
St_bspline_curve* Bezier122(int32_t degree, int32_t points)
{
    auto* curve = st_make<St_bspline_curve>();
    curve->degree = degree;
    curve->count = points;
    curve->points = st_new_ptr_array<St_coords>(points);
    for (int32_t i = 0; i < points; ++i) curve->points[i] = st_new_coords_xyz(i, 0, 0);
    curve->header.color_id = 5;
    return curve;
}

TEST_F(RecordListsTest, SegmentAccessorsStayInRange)
{
    St_composite_curve* composite = CompositeOf({SegmentOf(100, SampleRecord(100))});
    EXPECT_EQ(st_composite_curve_segment_count(composite), 1);
    // A null composite reports -1, which keeps it distinct from an empty one with 0 segments.
    EXPECT_EQ(st_composite_curve_segment_count(nullptr), -1);
    EXPECT_NE(st_composite_curve_segment_curve(composite, 0), nullptr);
    EXPECT_EQ(st_composite_curve_segment_curve(composite, 1), nullptr);
    EXPECT_EQ(st_composite_curve_segment_curve(composite, -1), nullptr);
    EXPECT_EQ(st_composite_curve_segment_curve(nullptr, 0), nullptr);
    st_free_composite_curve(composite);
    EXPECT_EQ(Outstanding(), 0);
}

// With 10 poles of degree 3 there are (10 - 1) / 3 = 3 pieces of 4 poles each, since neighbouring
// pieces share their end pole.
TEST_F(RecordListsTest, BezierSplitMakesOneSegmentPerPiece)
{
    St_composite_curve* composite = CompositeOf({SegmentOf(122, Bezier122(3, 10))});
    St_composite_curve* split = st_composite_split_bezier(composite);
    ASSERT_NE(split, composite);
    ASSERT_EQ(split->count, 3);
    for (int32_t i = 0; i < 3; ++i) {
        const St_curve_entity* parent = split->segment(i)->parent;
        ASSERT_EQ(parent->kind, 123);
        const auto* piece = static_cast<const St_bspline_curve*>(parent->item);
        EXPECT_EQ(piece->count, 4);
        // Piece i starts at original pole 3 * i, so the starts are at x = 0, 3 and 6.
        EXPECT_EQ(piece->points[0]->x, 3.0 * i);
        EXPECT_EQ(piece->header.color_id, 5);
    }
    st_free_composite_curve(split);
    // One piece only, or no kind 122: the composite itself comes back, retained.
    St_composite_curve* single = CompositeOf({SegmentOf(122, Bezier122(3, 4))});
    EXPECT_EQ(st_composite_split_bezier(single), single);
    // A count of 0 stands for one owner, so 1 means that the returned pointer is a second
    // reference. That is why the composite is freed twice below.
    EXPECT_EQ(single->header.ref_count, 1);
    EXPECT_EQ(st_composite_split_bezier(nullptr), nullptr);
    st_free_composite_curve(single);
    st_free_composite_curve(single);
    st_free_composite_curve(composite);
    EXPECT_EQ(Outstanding(), 0);
}

// The outer boundary is placed in the middle, at index 1, so that inner index 1 has to skip it and
// reach boundaries[2].
TEST_F(RecordListsTest, BoundaryLoopsOfACurveBoundedSurface)
{
    auto* surface = st_make<St_curve_bounded_surface>();
    surface->count = 3;
    surface->boundaries = st_new_ptr_array<St_composite_curve_162>(3);
    auto* surfaceCurve = st_make<St_surface_curve>();
    surfaceCurve->curve_3d = SampleCurveRef();
    auto* outer = st_make<St_composite_curve_163>();
    outer->count = 3;
    outer->segments = st_new_ptr_array<St_composite_curve_segment>(3);
    // The three segments cover the three treatments: a surface curve is replaced by its 3D curve,
    // a pcurve is left out, and an ordinary curve is kept.
    outer->segments[0] = SegmentOf(190, surfaceCurve);
    outer->segments[1] = SegmentOf(140, st_make<St_pcurve>());
    outer->segments[2] = SegmentOf(100, SampleRecord(100));
    surface->boundaries[0] = st_make<St_composite_curve_162>();
    surface->boundaries[1] = st_make<St_composite_curve_162>();
    surface->boundaries[1]->form = kStBoundaryOuter;
    surface->boundaries[1]->boundary = outer;
    surface->boundaries[2] = static_cast<St_composite_curve_162*>(SampleRecord(162));
    EXPECT_EQ(st_bounded_surface_inner_count(surface), 2);

    St_composite_curve* loop = st_bounded_surface_outer_loop_raw(surface);
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->count, 2);  // the pcurve segment is dropped
    EXPECT_EQ(loop->segment(0)->parent, surfaceCurve->curve_3d);
    // The loop refers to the same entity as the surface curve instead of copying it, which raises
    // the count from 0 to 1.
    EXPECT_EQ(surfaceCurve->curve_3d->header.ref_count, 1);
    EXPECT_EQ(st_bounded_surface_inner_loop_raw(surface, 0), nullptr);  // no segments
    St_composite_curve* inner = st_bounded_surface_inner_loop_raw(surface, 1);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->count, 2);
    // Only inner indices 0 and 1 exist, although the surface has three boundaries in total.
    EXPECT_EQ(st_bounded_surface_inner_loop_raw(surface, 2), nullptr);
    st_free_composite_curve(loop);
    st_free_composite_curve(inner);
    st_free_curve_bounded_surface(surface);
    EXPECT_EQ(Outstanding(), 0);
    EXPECT_EQ(st_bounded_surface_inner_count(nullptr), -1);
}

// A surface whose outer boundary has the given skeleton segments; returns
// the parameter-space slot of each.
St_curve_bounded_surface* SurfaceWithOuterSlots(int32_t count, std::vector<St_kind_select*>& slots)
{
    // The builder fills the loop with segments that each hold a surface curve, whose first
    // geometry is a pcurve, whose reference holds the slot. The collected slots are borrowed
    // pointers into the surface and end with it.
    auto* loop = st_new_composite_curve_163();
    st_build_pcurve_boundary(count, loop);
    for (int32_t i = 0; i < count; ++i) {
        auto* sc = static_cast<St_surface_curve*>(loop->segments[i]->parent->item);
        slots.push_back(static_cast<St_pcurve*>(sc->geometry[0]->item)->reference->items[0]);
    }
    auto* surface = st_make<St_curve_bounded_surface>();
    surface->count = 1;
    surface->boundaries = st_new_ptr_array<St_composite_curve_162>(1);
    surface->boundaries[0] = st_make<St_composite_curve_162>();
    surface->boundaries[0]->form = kStBoundaryOuter;
    surface->boundaries[0]->boundary = loop;
    return surface;
}

// The option-aware loop: a single pcurve over a whole composite gives that
// composite (split into Bezier pieces when the option asks), and a segment
// leading to no curve gives no loop.
TEST_F(RecordListsTest, LoopsWithTheReadOptions)
{
    Kit_ReadOptions options{};
    // Current() gives the address of the options pointer itself, so a local object can be swapped
    // in. The earlier pointer is kept because the local one ends with the test.
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    Kit_ReadOptions* saved = *current;
    *current = &options;
    for (uint8_t split : {0, 1}) {
        SCOPED_TRACE(split);
        options.boundaryLoopSwitch = split;
        std::vector<St_kind_select*> slots;
        St_curve_bounded_surface* surface = SurfaceWithOuterSlots(1, slots);
        // Seven poles of degree 3 make (7 - 1) / 3 = 2 pieces, enough for the split to produce a
        // new composite.
        St_composite_curve* whole = CompositeOf({SegmentOf(122, Bezier122(3, 7))});
        St_curve_entity* reference = st_new_curve_entity();
        reference->kind = 160;
        reference->item = whole;
        // The slot keeps the kind set by the builder, under which its item is read as a curve
        // entity. The slots below that hold a line directly have their kind changed to 100.
        slots[0]->item = reference;
        St_composite_curve* loop = st_bounded_surface_outer_loop(surface);
        ASSERT_NE(loop, nullptr);
        if (split) {
            EXPECT_NE(loop, whole);
            ASSERT_EQ(loop->count, 2);
            EXPECT_EQ(loop->segment(1)->parent->kind, 123);
            EXPECT_EQ(whole->header.ref_count, 0) << "the split let the whole one go";
        } else {
            EXPECT_EQ(loop, whole);
            // The loop and the surface now both own the composite, so each of the two frees below
            // drops one reference.
            EXPECT_EQ(whole->header.ref_count, 1);
        }
        st_free_composite_curve(loop);
        st_free_curve_bounded_surface(surface);
        EXPECT_EQ(Outstanding(), 0);
    }
    options.boundaryLoopSwitch = 0;
    std::vector<St_kind_select*> slots;
    St_curve_bounded_surface* surface = SurfaceWithOuterSlots(3, slots);
    slots[0]->item = st_new_curve_entity();
    static_cast<St_curve_entity*>(slots[0]->item)->kind = 100;
    static_cast<St_curve_entity*>(slots[0]->item)->item = SampleRecord(100);
    slots[1]->kind = 100;  // a line held directly is wrapped
    slots[1]->item = SampleRecord(100);
    // Two segments have already been resolved when the empty slot is met, so the partial loop must
    // be released; the final check for outstanding allocations covers that.
    EXPECT_EQ(st_bounded_surface_outer_loop(surface), nullptr) << "the third slot is empty";
    slots[2]->kind = 100;
    slots[2]->item = SampleRecord(100);
    St_composite_curve* loop = st_bounded_surface_outer_loop(surface);
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->count, 3);
    // An entity found in a slot is shared as it is, while a line held directly gets a new entity
    // around it that shares the line.
    EXPECT_EQ(loop->segment(0)->parent, slots[0]->item);
    EXPECT_EQ(loop->segment(1)->parent->item, slots[1]->item);
    st_free_composite_curve(loop);
    st_free_curve_bounded_surface(surface);
    EXPECT_EQ(Outstanding(), 0);
    *current = saved;
}

// Ids are the negated one-based position in the list. A null text gets id 1 and adds no entry, so
// "A" still becomes -1 afterwards, and a repeated text returns its earlier id.
TEST_F(RecordListsTest, InternedTextsKeepTheirIds)
{
    int32_t id = 0;
    EXPECT_EQ(st_intern_string(nullptr, &id), -1);
    EXPECT_EQ(id, 1);
    int32_t a = 0, b = 0, again = 0;
    st_intern_string("A", &a);
    st_intern_string("B", &b);
    st_intern_string("A", &again);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(again, -1);
    EXPECT_EQ(kit_entry_list()->entries.size(), 2u);
    // These eight texts bring the list to 10 entries, exactly its capacity. The eleventh forces it
    // to grow to 20, and the lookup of "B" shows that older ids survive the growth.
    for (int i = 0; i < 8; ++i) st_intern_string(("t" + std::to_string(i)).c_str(), &id);
    EXPECT_EQ(st_intern_capacity(), 10);
    st_intern_string("eleventh", &id);
    EXPECT_EQ(id, -11);
    EXPECT_EQ(st_intern_capacity(), 20);
    st_intern_string("B", &id);
    EXPECT_EQ(id, -2);
}

TEST_F(RecordListsTest, ModelTablesAndPointSamples)
{
    St_model_tables* tables = st_new_model_tables();
    EXPECT_STREQ(tables->text5, "2");
    EXPECT_STREQ(tables->unit, "MM");
    EXPECT_EQ(tables->scale2, 1.0);
    EXPECT_EQ(tables->table_a->first, 12);
    EXPECT_EQ(tables->table_b->second, 24);
    EXPECT_EQ(tables->table_a->values->values[6], 1.0);
    // Block 0 stays null while block 1 is set, so freeing has to step over gaps in the list.
    tables->list2.count = 2;
    tables->list2.blocks = st_new_ptr_array<void>(2);
    tables->list2.blocks[1] = st_alloc(8);
    tables->blocks2[0] = st_alloc(8);
    // The address is passed so that the caller's pointer can be cleared, which makes the repeated
    // call below a harmless no-op.
    st_free_model_tables(&tables);
    EXPECT_EQ(tables, nullptr);
    st_free_model_tables(&tables);

    St_point_samples* samples = st_new_point_samples(2, 3, true);
    EXPECT_EQ(samples->points[2]->dimension, 2);
    EXPECT_EQ(samples->points[3], nullptr);
    EXPECT_NE(samples->values[0], nullptr);
    // This slot lies beyond the count of 3 and behind a null slot, yet its point must be released
    // as well, so freeing cannot stop at the count or at the first null.
    samples->points[4] = st_new_coords();
    EXPECT_EQ(st_free_point_samples(samples), nullptr);
    EXPECT_EQ(Outstanding(), 0);
}

// Passing false only looks the tables up, and passing true creates them when there are none. The
// tables made are themselves the current document.
TEST_F(RecordListsTest, CurrentModelTablesAreMadeOnceAndFreedWithTheDocument)
{
    EXPECT_EQ(st_current_model_tables(false), nullptr);
    St_model_tables* made = st_current_model_tables(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(kit_current_document(), made);
    // An arbitrary marker value, read back below to show that later calls return the same tables
    // with their contents intact.
    made->values[0] = 420.0;
    EXPECT_EQ(st_current_model_tables(true), made) << "kept, not made again";
    EXPECT_EQ(st_current_model_tables(false)->values[0], 420.0);
    st_free_current_model_tables();
    EXPECT_EQ(kit_current_document(), nullptr);
    // With no current tables left, a second free does nothing.
    st_free_current_model_tables();
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
