// The text reference point and line direction of the per-type builders by
// type code, the frame rectangle and its codes, and the origin symbol of a
// cumulated dimension, against hand-worked points.

#include "kit/dim_builder/g5r_dim_text_frame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"
#include "kit/records/st_vector.h"
#include "tests/kit/dim_builder/dim_entry_support.h"

using namespace dim_entry_test;

namespace {

// A horizontal dimension line from (0, 10) to (20, 10) over the measured
// points (0, 0) and (20, 0); the text point and the annotation position
// off the line.
g5r_AnnotTextRecord Horizontal()
{
    // Fields not set here keep the record's defaults, and each case changes just what it needs.
    // The annotation position lies over x 7, between the line's ends at 0 and 20, so types 100 and
    // 102 centre the text unless a case moves it.
    g5r_AnnotTextRecord r;
    r.point0 = Kit_pnt(0, 0, 0);
    r.point1 = Kit_pnt(20, 0, 0);
    r.point3 = Kit_pnt(0, 10, 0);
    r.point4 = Kit_pnt(20, 10, 0);
    r.textPoint = Kit_pnt(4, 12, 0);
    r.annotationPosition = Kit_pnt(7, 15, 0);
    return r;
}

// Each case takes a fresh horizontal record, changes it, and compares the point written to the
// output argument. Expected points follow from a line along +X at y 10 whose middle is (10, 10).
TEST(DimTextPosition, ByTypeCode)
{
    struct Case {
        const char* what;
        int type;
        // A limit of -1 leaves the choice to the record's own offset. A positive limit acts as the
        // distance itself: 30 from the text point at x 4 gives 34, and 25 from the middle at x 10
        // gives 35.
        double limit;
        // A plain function pointer, so the lambdas in the table must stay without captures to
        // convert to it.
        void (*change)(g5r_AnnotTextRecord&);
        Kit_pnt expected;
    };
    const auto none = [](g5r_AnnotTextRecord&) {};
    const Case cases[] = {
        // Between the ends: the middle of the line.
        {"100 between the ends", 100, -1.0, none, Kit_pnt(10, 10, 0)},
        {"102 between the ends", 102, -1.0, none, Kit_pnt(10, 10, 0)},
        {"100 beyond the second end", 100, -1.0,
         [](g5r_AnnotTextRecord& r) { r.annotationPosition = Kit_pnt(25, 15, 0); },
         Kit_pnt(25, 15, 0)},
        {"100 before the first end", 100, -1.0,
         [](g5r_AnnotTextRecord& r) { r.annotationPosition = Kit_pnt(-1, 15, 0); },
         Kit_pnt(-1, 15, 0)},
        // A line style of its own keeps the annotation position.
        {"line style set", 100, -1.0, [](g5r_AnnotTextRecord& r) { r.lineStyleCode = 1; },
         Kit_pnt(7, 15, 0)},
        {"104 style 1", 104, -1.0, [](g5r_AnnotTextRecord& r) { r.dimStyleCode = 1; },
         Kit_pnt(4, 12, 0)},
        {"104 other style", 104, -1.0, none, Kit_pnt(7, 15, 0)},
        // 105: from the text point along the line by the offset.
        {"105 offset", 105, -1.0, [](g5r_AnnotTextRecord& r) { r.valueOffset = 2.0; },
         Kit_pnt(6, 12, 0)},
        {"105 offset toggled", 105, -1.0,
         [](g5r_AnnotTextRecord& r) {
             // The toggle reverses the direction of the offset: 4 - 2 = 2 where the case before
             // gives 4 + 2 = 6.
             r.valueOffset = 2.0;
             r.textSideToggle = 1;
         },
         Kit_pnt(2, 12, 0)},
        {"105 limit past the line", 105, 30.0, none, Kit_pnt(34, 12, 0)},
        {"105 no offset", 105, -1.0, none, Kit_pnt(10, 10, 0)},
        {"105 foreshortened", 105, -1.0,
         [](g5r_AnnotTextRecord& r) {
             // The offset is set as well, to show that the flag wins over it and the annotation
             // position comes back unchanged.
             r.valueOffset = 2.0;
             r.styleFlag4 = 1;
         },
         Kit_pnt(7, 15, 0)},
        // 109 and 114: from the middle away from the text point.
        {"109 offset", 109, -1.0,
         [](g5r_AnnotTextRecord& r) {
             // The text point sits on the line's extension, left of the middle, so "away" is +X:
             // 10 + 3 = 13.
             r.textPoint = Kit_pnt(-10, 10, 0);
             r.valueOffset = 3.0;
         },
         Kit_pnt(13, 10, 0)},
        {"114 offset toggled", 114, -1.0,
         [](g5r_AnnotTextRecord& r) {
             r.textPoint = Kit_pnt(-10, 10, 0);
             r.valueOffset = 3.0;
             // Toggled, the same offset runs towards the text point instead: 10 - 3 = 7.
             r.textSideToggle = 1;
         },
         Kit_pnt(7, 10, 0)},
        {"114 limit", 114, 25.0, [](g5r_AnnotTextRecord& r) { r.textPoint = Kit_pnt(-10, 10, 0); },
         Kit_pnt(35, 10, 0)},
        {"109 no offset", 109, -1.0, none, Kit_pnt(10, 10, 0)},
        // 200: 9.5 past the text point along the extension line.
        {"200 no offset", 200, -1.0, none, Kit_pnt(4, 21.5, 0)},
        {"200 offset", 200, -1.0, [](g5r_AnnotTextRecord& r) { r.valueOffset = 0.5; },
         Kit_pnt(4, 22, 0)},
        {"other type", 107, -1.0, none, Kit_pnt(7, 15, 0)},
    };
    for (const Case& c : cases) {
        g5r_AnnotTextRecord r = Horizontal();
        c.change(r);
        // Starts far from every expected point, so a call that returns 1 without writing its
        // output fails the comparison.
        Kit_pnt result(-99, -99, -99);
        EXPECT_EQ(g5r_dim_text_position(r, result, c.type, c.limit), 1) << c.what;
        EXPECT_TRUE(Near(result, c.expected)) << c.what;
    }
}

TEST(DimTextPosition, ZeroLineKeepsItsPoint)
{
    // Both ends on one point: no direction, no NaN.
    g5r_AnnotTextRecord r = Horizontal();
    // The offset of 2 set next would need a direction to act along. With both ends equal the
    // offset adds nothing and the text point is returned.
    r.point4 = r.point3;
    r.valueOffset = 2.0;
    Kit_pnt result;
    g5r_dim_text_position(r, result, 105, -1.0);
    EXPECT_TRUE(Near(result, Kit_pnt(4, 12, 0)));
}

// The directions are plain differences of points, not unit vectors, so the expected values carry
// the full lengths, such as 20 for the whole line.
TEST(DimLineDirection, ByTypeCode)
{
    const g5r_AnnotTextRecord r = Horizontal();
    struct Case {
        int type;
        Kit_pnt expected;
    };
    const Case cases[] = {
        {200, Kit_pnt(0, -10, 0)},  // point0 - point3
        {105, Kit_pnt(4, 2, 0)},    // textPoint - point3
        {100, Kit_pnt(-20, 0, 0)},  // point3 - point4
        {104, Kit_pnt(-20, 0, 0)},
    };
    for (const Case& c : cases) {
        Kit_pnt result;
        // The function returns a reference to its own output argument, which the address
        // comparison checks.
        EXPECT_EQ(&g5r_dim_line_direction(result, r, c.type), &result);
        EXPECT_TRUE(Near(result, c.expected)) << c.type;
    }
}

TEST(DimFrameCodes, Maps)
{
    // Just codes 1, 5, 6 and 7 have an indicator here; the other codes tried, -1 among them, fall
    // back to 0.
    const std::pair<int, int> frames[] = {{1, 2}, {5, 1}, {6, 4}, {7, 3}, {0, 0},
                                          {2, 0}, {3, 0}, {4, 0}, {8, 0}, {-1, 0}};
    for (const auto& [code, indicator] : frames)
        EXPECT_EQ(g5r_dim_frame_kind_code(code), indicator) << code;
    // Modes 0 to 3 pass through unchanged, and values on either side of that range become 0.
    const std::pair<int, int> duals[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}};
    for (const auto& [mode, indicator] : duals)
        EXPECT_EQ(g5r_dim_value_position_code(mode), indicator) << mode;
}

TEST(DimFrameRectangle, FourSidesForKindOne)
{
    // AB = (4, 1) and AC = (-1, 3) are not perpendicular, so the fourth corner has to come from
    // adding vectors, not from assuming an upright rectangle.
    const Kit_pnt A(1, 1, 0), B(5, 2, 0), C(0, 4, 0);
    for (const int kind : {0, 2, -1}) EXPECT_EQ(g5r_dim_frame_rectangle(A, B, C, kind), nullptr);

    St_kind262* set = g5r_dim_frame_rectangle(A, B, C, 1);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->count, 4);
    const Kit_pnt D(4, 5, 0);  // B + (C - A)
    // The order matters to callers that pick a side by index: two sides leave A, then two end in
    // D. They do not run head to tail around the outline.
    const Segment expected[] = {{A, B}, {A, C}, {C, D}, {B, D}};
    for (int i = 0; i < 4; ++i) {
        const auto line = LineItem(set, i);
        ASSERT_TRUE(line.has_value()) << i;
        EXPECT_TRUE(Near(line->from, expected[i].from)) << i;
        EXPECT_TRUE(Near(line->to, expected[i].to)) << i;
    }
    st_free_kind262(set);
}

TEST(DimTextFrame, RectangleAroundTheTexts)
{
    // The box spans (2, 3) to (8, 5).
    const Kit_AnnotationTextList texts = TextBox(Kit_pnt(2, 3, 0), 6, 2);
    g5r_DimFrameRequest request;
    request.kind = 1;
    ASSERT_EQ(g5r_dim_build_text_frame(texts, request).code(), 0);
    ASSERT_NE(request.geometricSet, nullptr);
    ASSERT_EQ(request.geometricSet->count, 4);
    const auto bottom = LineItem(request.geometricSet, 0);
    // Item 3 is the side from B to D, so its end is the corner opposite the box's origin, (8, 5).
    const auto right = LineItem(request.geometricSet, 3);
    EXPECT_TRUE(Near(bottom->from, Kit_pnt(2, 3, 0)));
    EXPECT_TRUE(Near(bottom->to, Kit_pnt(8, 3, 0)));
    EXPECT_TRUE(Near(right->to, Kit_pnt(8, 5, 0)));

    // Built again with kind 0: the earlier set goes, none comes.
    request.kind = 0;
    // The request still holds the set from the first build, so this checks that a kind without a
    // frame clears it instead of leaving the old sides in place.
    ASSERT_EQ(g5r_dim_build_text_frame(texts, request).code(), 0);
    EXPECT_EQ(request.geometricSet, nullptr);
}

TEST(DimTextFrame, ResetClearsTheOptionOnly)
{
    g5r_DimFrameRequest request;
    request.kind = 1;
    request.option = 7;
    request.extra = 9;
    // A set is attached so that the test can tell a reset of the option from a reset of the whole
    // request.
    request.geometricSet =
        g5r_dim_frame_rectangle(Kit_pnt(), Kit_pnt(1, 0, 0), Kit_pnt(0, 1, 0), 1);
    ASSERT_EQ(g5r_dim_reset_frame_request(nullptr, request).code(), 0);
    EXPECT_EQ(request.option, 0);
    EXPECT_EQ(request.kind, 1);
    EXPECT_EQ(request.extra, 9);
    EXPECT_NE(request.geometricSet, nullptr);
    // Released, the set is the caller's.
    St_kind262* set = request.Release();
    EXPECT_EQ(request.geometricSet, nullptr);
    st_free_kind262(set);
}

TEST(DimOriginSymbol, CircleCrossedAtFortyFiveDegrees)
{
    const Kit_pnt centre(1, 2, 0);
    St_kind262* set = g5r_dim_cumulate_origin_symbol(centre, 2.0, Kit_pnt(0, 1, 0));
    ASSERT_NE(set, nullptr);
    // The circle comes first, then the two diameters; the indices below rely on that order.
    ASSERT_EQ(set->count, 3);

    // The kind is checked before the cast, because static_cast does not verify what the item
    // really is.
    ASSERT_EQ(set->members[0]->kind, 111);
    const auto* circle = static_cast<const St_conic*>(set->members[0]->item);
    EXPECT_DOUBLE_EQ(circle->first, 2.0);
    ASSERT_EQ(circle->position->kind, 13);
    St_frame frame;
    ASSERT_TRUE(st_placement_frame(circle->position, &frame));
    EXPECT_TRUE(Near(Kit_pnt(frame.origin[0], frame.origin[1], frame.origin[2]), centre));
    // The circle's X axis follows the direction passed in, not the global X axis.
    EXPECT_TRUE(Near(Kit_pnt(frame.x[0], frame.x[1], frame.x[2]), Kit_pnt(0, 1, 0)));
    EXPECT_TRUE(Near(Kit_pnt(frame.z[0], frame.z[1], frame.z[2]), Kit_pnt(0, 0, 1)));

    // d = (0, 1), u = Z x d = (-1, 0): diameters along d + u and u - d.
    const double h = 2.0 / std::sqrt(2.0);
    const auto first = LineItem(set, 1);
    const auto second = LineItem(set, 2);
    // Both must hold a line before they are dereferenced below.
    ASSERT_TRUE(first && second);
    // h is the radius over the square root of 2, about 1.414, so each end lies on the circle: the
    // root of h² + h² is 2. Here d + u = (-1, 1) gives the start, and the end is its mirror
    // through the centre.
    EXPECT_TRUE(Near(first->from, Kit_pnt(1 - h, 2 + h, 0)));
    EXPECT_TRUE(Near(first->to, Kit_pnt(1 + h, 2 - h, 0)));
    EXPECT_TRUE(Near(second->from, Kit_pnt(1 - h, 2 - h, 0)));
    EXPECT_TRUE(Near(second->to, Kit_pnt(1 + h, 2 + h, 0)));
    st_free_kind262(set);
}

}  // namespace
