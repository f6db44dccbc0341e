/*
 * Builds text literals and annotation texts with leader lines, then checks the record trees and
 * the values read back from them. A literal goes through one builder and one reader, which must
 * agree on each value, including extreme numbers and texts longer than the caller's buffer. An
 * annotation record gets a symbol and a leader curve, whose form depends on the radius passed in,
 * and its copies must share no curve with the source. The tests end by releasing their trees and
 * checking that nothing is outstanding.
 */
#include "kit/records/st_text_literal.h"

#include <climits>
#include <cstring>
#include <string>

#include "kit/records/st_kind_table.h"
#include "kit/records/st_kinds.h"
#include "records_fixture.h"

namespace {

using TextLiteralTest = RecordsTest;

// Both direction and vertical start at 7, a value the tests never expect from a literal, so an
// output left untouched can be told from one set to 0.
struct ReadBack {
    char text[64] = {};
    double height = 0, width = 0, angle1 = 0, angle2 = 0, x = 0, y = 0, z = 0;
    int32_t font = 0, direction = 7, vertical = 7, colour = 0;

    void From(const St_select* select)
    {
        st_get_text_literal(select, text, sizeof text, &height, &width, &font, &angle1, &angle2,
                            &direction, &vertical, &x, &y, &z, &colour);
    }
};

TEST_F(TextLiteralTest, BuiltLiteralReadsBack)
{
    // The last field is what the reader returns for the mode: 0 and 1 come back as given, while -1
    // and 2 both read as -1.
    struct Case {
        int32_t mode;
        int32_t vertical;
        int32_t direction;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{-1, 0, -1}, Case{2, 1, -1}}) {
        SCOPED_TRACE(c.mode);
        St_select* select = nullptr;
        st_build_text_literal(&select, "Hello", 3.5, 2.5, 17, 0.1, 0.2, c.mode, c.vertical, 1.0,
                              2.0, 3.0, 42);
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->kind, 844);
        const auto* literal = static_cast<const St_styled_item*>(select->item);
        // A mode other than 0 adds a second style to the first assignment.
        EXPECT_EQ(literal->assignments[0]->count, c.mode != 0 ? 2 : 1);
        ReadBack r;
        r.From(select);
        EXPECT_STREQ(r.text, "Hello");
        EXPECT_EQ(r.height, 3.5);
        EXPECT_EQ(r.width, 2.5);
        EXPECT_EQ(r.font, 17);
        // Exact comparison holds even for 0.1, because the value must come back as stored, without
        // conversion or arithmetic on the way.
        EXPECT_EQ(r.angle1, 0.1);
        EXPECT_EQ(r.angle2, 0.2);
        EXPECT_EQ(r.direction, c.direction);
        EXPECT_EQ(r.vertical, c.vertical);
        EXPECT_EQ(r.x, 1.0);
        EXPECT_EQ(r.y, 2.0);
        EXPECT_EQ(r.z, 3.0);
        EXPECT_EQ(r.colour, 42);
        // Null outputs are skipped.
        st_get_text_literal(select, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        // The release returns null, so a caller can assign the result to its pointer.
        EXPECT_EQ(st_free_text_or_character(select), nullptr);
        EXPECT_EQ(Outstanding(), 0);
    }
    EXPECT_EQ(ErrorText(), "");
}

TEST_F(TextLiteralTest, NumbersOfAnySizeAndLongTextsStayInBounds)
{
    St_select* select = nullptr;
    const std::string longText(200, 'x');
    // INT_MIN takes 11 characters in decimal, sign included, the most an int32_t can need, so it
    // tests the space reserved wherever a number is written as text.
    st_build_text_literal(&select, longText.c_str(), 1, 1, INT_MIN, 0, 0, 0, 0, 0, 0, 0, INT_MAX);
    // Building again into the same slot releases the first tree.
    st_build_text_literal(&select, longText.c_str(), 1, 1, INT_MIN, 0, 0, 0, 0, 0, 0, 0, -123456);
    ReadBack r;
    r.From(select);
    // The 200 characters are cut to the 64-byte buffer: 63 of them and the terminator.
    EXPECT_EQ(std::strlen(r.text), sizeof r.text - 1);
    EXPECT_EQ(r.font, INT_MIN);
    // This is the number of the second build; the first one passed INT_MAX.
    EXPECT_EQ(r.colour, -123456);
    st_free_text_or_character(select);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(TextLiteralTest, ReaderIgnoresOtherKindsAndPartialTrees)
{
    // A select of another kind must leave the outputs as they were, hence the 7 below.
    auto* other = st_make<St_select>();
    other->kind = 864;
    ReadBack r;
    r.From(other);
    EXPECT_EQ(r.direction, 7);
    other->kind = 844;
    other->item = st_construct_kind(844);  // a literal without styles or text
    r.From(other);
    // Once the kind matches, direction and vertical are set to 0 even though the literal has no
    // styles to take them from.
    EXPECT_EQ(r.direction, 0);
    EXPECT_EQ(r.vertical, 0);
    EXPECT_STREQ(r.text, "");
    st_free_text_or_character(other);
    EXPECT_EQ(Outstanding(), 0);
}

// The cast is unchecked and holds while the record's item is of kind 821, which the polyline test
// asserts first.
const St_kind821* SymbolOf(const St_kind816* r)
{
    return static_cast<const St_kind821*>(r->item->item);
}

// The leader hangs under the record as a styled item, and the curve is what that item presents.
// Callers check the kind of the result before they cast its item.
const St_kind_select* LeaderCurve(const St_kind816* r)
{
    return static_cast<const St_styled_item*>(r->record->element)->item;
}

TEST_F(TextLiteralTest, AnnotationTextWithPolylineLeader)
{
    auto* record = static_cast<St_kind816*>(st_new_entity(816));
    // These header values have to be set before the build, which turns them into the leader's
    // style: the font name "3", the colour name "12345" and the width 2.
    record->header.line_type = 3;
    record->header.color_id = 12345;
    record->header.thickness = 2;
    const double xs[2] = {4.0, 5.0};
    const double ys[2] = {6.0, 7.0};
    // A radius of 0 asks for a polyline. It joins the start point (1, 2, 3) to the two points of
    // the arrays, three points in all.
    st_build_annotation_text(record, 1.5, 2.5, 1.0, 2.0, 3.0, 0.0, 2, 99, xs, ys, 9.0);
    ASSERT_EQ(record->item->kind, 821);
    const St_kind821* symbol = SymbolOf(record);
    EXPECT_EQ(static_cast<St_rec_int_text*>(symbol->symbol->item)->number, 99);
    EXPECT_STREQ(static_cast<St_rec_int_text*>(symbol->symbol->item)->text, "99");
    EXPECT_EQ(symbol->target->y_scale, 2.5);
    // The style sits on the leader's styled item, not on the record itself.
    EXPECT_EQ(record->style_count, 0);
    const St_kind_select* curve = LeaderCurve(record);
    ASSERT_EQ(curve->kind, 101);
    const auto* polyline = static_cast<const St_polyline*>(curve->item);
    ASSERT_EQ(polyline->count, 3);
    EXPECT_EQ(polyline->points[0]->z, 3.0);
    EXPECT_EQ(polyline->points[2]->x, 5.0);
    // The start keeps its own height of 3, while the points from the arrays take the separate
    // height 9.
    EXPECT_EQ(polyline->points[1]->z, 9.0);
    EXPECT_EQ(polyline->points[2]->z, 9.0);
    const auto* styled = static_cast<const St_styled_item*>(record->record->element);
    const auto* style = static_cast<const St_kind834*>(styled->assignments[0]->styles[0]->item);
    EXPECT_STREQ(style->font->name, "3");
    EXPECT_STREQ(style->colour->name, "12345");
    EXPECT_EQ(style->width, 2.0);

    void* copy = st_new_entity(816);
    EXPECT_EQ(st_copy_entity(816, copy, record), 0);
    auto* dst = static_cast<St_kind816*>(copy);
    EXPECT_EQ(static_cast<St_rec_int_text*>(SymbolOf(dst)->symbol->item)->number, 99);
    // The copy has a curve record of its own, so releasing the source and the copy below does not
    // free one curve twice.
    EXPECT_NE(LeaderCurve(dst)->item, curve->item);
    EXPECT_EQ(static_cast<const St_polyline*>(LeaderCurve(dst)->item)->count, 3);
    st_free_entity(816, record);
    st_free_entity(816, dst);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(TextLiteralTest, AnnotationTextWithArcLeader)
{
    auto* record = static_cast<St_kind816*>(st_new_entity(816));
    const double xs[1] = {4.0};
    const double ys[1] = {6.0};
    // A radius other than 0 gives an arc: a circle of radius 5 trimmed by points, from the start
    // (1, 2, 3) to the one point of the arrays.
    st_build_annotation_text(record, 1, 1, 1.0, 2.0, 3.0, 5.0, 1, 7, xs, ys, 9.0);
    const St_kind_select* curve = LeaderCurve(record);
    ASSERT_EQ(curve->kind, 130);
    const auto* trimmed = static_cast<const St_trimmed_curve*>(curve->item);
    ASSERT_EQ(trimmed->basis_curve->kind, 111);
    EXPECT_EQ(static_cast<const St_conic*>(trimmed->basis_curve->item)->first, 5.0);
    EXPECT_EQ(trimmed->trim1[0].point()->x, 1.0);
    EXPECT_EQ(trimmed->trim2[0].point()->x, 4.0);
    // The end of an arc takes the height of the start, 3; the 9 passed last does not reach it,
    // unlike in the polyline.
    EXPECT_EQ(trimmed->trim2[0].point()->z, 3.0);

    void* copy = st_new_entity(816);
    st_copy_entity(816, copy, record);
    const St_kind_select* copied = LeaderCurve(static_cast<St_kind816*>(copy));
    ASSERT_EQ(copied->kind, 130);
    EXPECT_EQ(static_cast<const St_trimmed_curve*>(copied->item)->trim2[0].point()->y, 6.0);
    // An arc without an end point ends where it starts rather than reading past the arrays.
    auto* bare = static_cast<St_kind816*>(st_new_entity(816));
    // With a count of 0 both arrays may be null, and the two trims fall on the start point, x = 1.
    st_build_annotation_text(bare, 1, 1, 1.0, 2.0, 3.0, 5.0, 0, 7, nullptr, nullptr, 0.0);
    EXPECT_EQ(static_cast<const St_trimmed_curve*>(LeaderCurve(bare)->item)->trim2[0].point()->x,
              1.0);
    st_free_entity(816, record);
    st_free_entity(816, copy);
    st_free_entity(816, bare);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
