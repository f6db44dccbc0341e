/*
 * Copies records through st_dup_kind and checks both what the copy keeps and what it deliberately
 * changes or drops. Sources mostly come from SampleRecord, are altered where a test needs a
 * particular value, and are then copied by kind number. Source and copy are freed separately and
 * Outstanding() must then be 0, so a copy has to own its nested records instead of sharing them.
 * One test is about headers instead: it pushes a curve reference's header down to the curve it
 * holds.
 */
#include <cstring>
#include <string>

#include "kit/records/st_draughting_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_kinds.h"
#include "record_samples.h"
#include "records_fixture.h"

namespace {

using CopyTest = RecordsTest;

// The cast is unchecked: kind has to be the number of the record type T, or the result is read as
// the wrong struct.
template <class T>
T* Copied(int32_t kind, const T* src)
{
    return static_cast<T*>(st_dup_kind(kind, src));
}

// A patch grid's break values: u + 1 and v + 1 of each, all copied.
TEST_F(CopyTest, PatchGridKeepsEveryBreakValue)
{
    // The counts are asserted before the writes because they fix the array lengths: 1 and 2 give
    // two u values and three v values, which the loops below rely on.
    auto* grid = static_cast<St_kind245*>(SampleRecord(245));
    ASSERT_EQ(grid->u_count, 1);
    ASSERT_EQ(grid->v_count, 2);
    for (int32_t k = 0; k < 2; ++k) {
        grid->u_ints[k] = 10 + k;
        grid->u_doubles[k] = 0.5 * k;
    }
    for (int32_t k = 0; k < 3; ++k) {
        grid->v_ints[k] = 20 + k;
        grid->v_doubles[k] = 1.5 + k;
    }
    St_kind245* copy = Copied(245, grid);
    ASSERT_NE(copy, nullptr);
    for (int32_t k = 0; k < 2; ++k) {
        EXPECT_EQ(copy->u_ints[k], 10 + k);
        EXPECT_EQ(copy->u_doubles[k], 0.5 * k);
    }
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(copy->v_ints[k], 20 + k) << k;
        EXPECT_EQ(copy->v_doubles[k], 1.5 + k) << k;
    }
    st_free_kind245(copy);
    st_free_kind245(grid);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CopyTest, CompositeKeepsOnlySegmentsWithAParent)
{
    auto* src = static_cast<St_composite_curve*>(SampleRecord(160));
    // This segment never gets a parent, which is what makes the copy leave it out. Placed in the
    // middle, it also shows that the later segment moves up from index 2 to 1.
    auto* middle = st_make<St_composite_curve_segment>();
    void** segments = st_new_ptr_array<void>(3);
    segments[0] = src->segments[0];
    segments[1] = middle;
    segments[2] = src->segments[1];
    // Only the old pointer array goes; its two segments now belong to the new array.
    st_free(src->segments);
    src->segments = segments;
    src->count = 3;
    src->list_form = kStSegmentRecords;
    src->self_intersect = 4;
    St_composite_curve* dst = Copied(160, src);
    EXPECT_EQ(dst->count, 2);
    // The source's 4 is not carried over; the copy holds -1.
    EXPECT_EQ(dst->self_intersect, -1);
    ASSERT_NE(dst->segment(1), nullptr);
    EXPECT_NE(dst->segment(1)->parent, nullptr);
    st_free_composite_curve(src);
    st_free_composite_curve(dst);
    EXPECT_EQ(Outstanding(), 0);
}

// Selects copy only the kinds their copy knows; the source stays as it was.
TEST_F(CopyTest, SelectsOfKindsWithoutACopyBecomeEmpty)
{
    struct Case {
        int32_t selectKind;
        int32_t itemKind;
    };
    for (const Case c :
         {Case{120, 125}, Case{14, 11}, Case{264, 351}, Case{264, 202}, Case{237, 244}}) {
        // The trace number joins both kinds, so the pair 120 and 125 reads 120125.
        SCOPED_TRACE(c.selectKind * 1000 + c.itemKind);
        void* src = st_construct_kind(c.selectKind);
        void* item = SampleRecord(c.itemKind);
        // The two select structs are different types, so this pointer lets the later lines set and
        // recheck the source's kind without branching again.
        int32_t* kind = nullptr;
        if (c.selectKind == 120) {
            auto* s = static_cast<St_select*>(src);
            s->item = item;
            kind = &s->kind;
        } else {
            auto* s = static_cast<St_kind_select*>(src);
            s->item = item;
            kind = &s->kind;
        }
        *kind = c.itemKind;
        void* dst = st_dup_kind(c.selectKind, src);
        if (c.selectKind == 120) {
            EXPECT_EQ(static_cast<St_select*>(dst)->kind, 0);
            EXPECT_EQ(static_cast<St_select*>(dst)->item, nullptr);
        } else {
            EXPECT_EQ(static_cast<St_kind_select*>(dst)->kind, 0);
            EXPECT_EQ(static_cast<St_kind_select*>(dst)->item, nullptr);
        }
        // Emptying the copy must not touch the source, which still needs its kind and item when it
        // is released below.
        EXPECT_EQ(*kind, c.itemKind);
        st_release_kind(c.selectKind, src);
        st_release_kind(c.selectKind, dst);
        EXPECT_EQ(Outstanding(), 0);
    }
}

TEST_F(CopyTest, SetMemberOfKind37KeepsItsRatios)
{
    // The sample select holds an item of kind 37, one its copy does know, so the item is
    // duplicated and not dropped as in the test above.
    auto* src = static_cast<St_kind_select*>(SampleRecord(264));
    St_kind_select* dst = Copied(264, src);
    ASSERT_EQ(dst->kind, 37);
    auto* direction = static_cast<St_direction*>(dst->item);
    EXPECT_NE(direction, src->item);
    EXPECT_EQ(direction->z, 1.0);
    EXPECT_EQ(direction->dimension, 3);
    st_free_geometric_set_select(src);
    st_free_geometric_set_select(dst);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CopyTest, TrimPointsAndAttributesAreOwnedByTheCopy)
{
    auto* src = static_cast<St_trimmed_curve*>(SampleRecord(130));
    src->header.attribute = st_new_header_attribute();
    src->header.attribute->text = st_copy_text("12;13;");
    St_trimmed_curve* dst = Copied(130, src);
    // The sample mixes the forms a trim can take: a point in the first slot, the parameter 0.25 in
    // the second, and an unset slot, kind 0, in the other pair. Each has to arrive in its own
    // slot.
    ASSERT_EQ(dst->trim1[0].kind, kStTrimPoint);
    // Different pointers matter here because both curves are freed below, each with its own trim
    // point.
    EXPECT_NE(dst->trim1[0].point(), src->trim1[0].point());
    EXPECT_EQ(dst->trim1[0].point()->x, 1.0);
    EXPECT_EQ(dst->trim1[1].parameter(), 0.25);
    EXPECT_EQ(dst->trim2[1].kind, 0);
    ASSERT_NE(dst->header.attribute, nullptr);
    EXPECT_NE(dst->header.attribute->text, src->header.attribute->text);
    EXPECT_STREQ(dst->header.attribute->text, "12;13;");
    st_free_trimmed_curve(src);
    st_free_trimmed_curve(dst);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CopyTest, LineAlwaysGetsAFurtherPoint)
{
    auto* src = static_cast<St_line*>(SampleRecord(100));
    // Storing the result replaces the pointer to the released point, which src would otherwise
    // still hold when it is freed.
    src->further_point = st_release_coords(src->further_point);
    St_line* dst = Copied(100, src);
    ASSERT_NE(dst->further_point, nullptr);
    // With nothing to copy from, the copy makes a point of its own, with x at 0.
    EXPECT_EQ(dst->further_point->x, 0.0);
    st_free_line(src);
    st_free_line(dst);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CopyTest, TextRecordCopiesBothTextsAtTheirOwnLevel)
{
    auto* src = static_cast<St_kind864*>(st_construct_kind(864));
    src->text = st_copy_text("Note");
    // The accented letters lie outside ASCII, so a copy that narrowed the text to plain characters
    // would not compare equal.
    const std::u16string wide = u"long second text \u00e9\u00e8";
    src->second_text = st_copy_wide_text(wide.c_str());
    St_kind864* dst = Copied(864, src);
    EXPECT_STREQ(dst->text, "Note");
    ASSERT_NE(dst->second_text, nullptr);
    EXPECT_NE(dst->second_text, src->second_text);
    // Building the string from the bare pointer reads up to the terminator, so a missing
    // terminator or a shortened copy shows up as a difference.
    EXPECT_EQ(std::u16string(dst->second_text), wide);
    st_free_kind864(src);
    st_free_kind864(dst);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(CopyTest, PropagatedHeaderReachesTheCurve)
{
    St_curve_entity* ref = SampleCurveRef();
    ref->header.color_id = 7;
    st_set_header_name(&ref->header, "edge");
    EXPECT_EQ(st_curve_entity_propagate_header(ref), 0);
    EXPECT_EQ(static_cast<St_line*>(ref->item)->header.color_id, 7);

    // A trimmed curve passes the header on twice: layer 3 goes from the outer reference to the
    // trimmed curve and from there to the line that is its basis.
    auto* trimmed = static_cast<St_trimmed_curve*>(SampleRecord(130));
    auto* outer = st_new_curve_entity();
    outer->kind = 130;
    outer->item = trimmed;
    outer->header.layer = 3;
    EXPECT_EQ(st_curve_entity_propagate_header(outer), 0);
    EXPECT_EQ(trimmed->header.layer, 3);
    ASSERT_NE(trimmed->basis_curve, nullptr);
    EXPECT_EQ(static_cast<St_line*>(trimmed->basis_curve->item)->header.layer, 3);

    // Kind 201 with no item is not a curve the header can be passed to, and the call answers 1
    // instead of 0.
    auto* other = st_new_curve_entity();
    other->kind = 201;
    EXPECT_EQ(st_curve_entity_propagate_header(other), 1);
    st_free_curve_entity(ref);
    st_free_curve_entity(outer);
    st_free_curve_entity(other);
    EXPECT_EQ(Outstanding(), 0);
}

// An elementary surface's three values go with it: radius, semi-angle and
// the cone's height.
TEST_F(CopyTest, ConeKeepsItsRadiusAngleAndHeight)
{
    auto* src = static_cast<St_elementary_surface*>(SampleRecord(203));
    // Three different values, so that a copy which swapped two of the fields would fail too.
    src->radius = 3;
    src->second = 0.25;
    src->height = 7;
    auto* dst = Copied(203, src);
    ASSERT_NE(dst, nullptr);
    EXPECT_EQ(dst->radius, 3);
    EXPECT_EQ(dst->second, 0.25);
    EXPECT_EQ(dst->height, 7);
    st_free_entity(203, src);
    st_free_entity(203, dst);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
