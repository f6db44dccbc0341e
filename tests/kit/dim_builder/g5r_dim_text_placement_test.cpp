#include "kit/dim_builder/g5r_dim_text_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "dim_placement_fixture.h"
#include "kit/text/g5r_text_state.h"

using namespace dim_place_test;

namespace {

constexpr int kPrefix = kit_text_type_prefix;
constexpr int kSymbol = kit_text_type_symbol;
constexpr int kValue = kit_text_type_value;
constexpr int kTolerance = kit_text_type_tolerance;
constexpr int kLeft = kit_text_type_text_add_left;
constexpr int kRight = kit_text_type_text_add_right;
constexpr int kTop = kit_text_type_text_add_top;

// Bottom-left and top-right of the reference points.
struct Extent {
    Kit_pnt low;
    Kit_pnt high;
};

Extent ExtentOf(const Kit_pnt points[9]) { return {points[6], points[2]}; }

// ---- which texts the reference points take ---------------------------------

TEST(DimMainValueTextCount, EndsBeforeTheSecondOfExactlyTwoValueTexts)
{
    struct Case {
        std::vector<int> types;
        int expected;
    };
    const Case cases[] = {
        {{}, 0},
        {{kPrefix, kSymbol}, 2},
        {{kValue, kTolerance}, 2},
        {{kPrefix, kValue, kTolerance, kValue, kTolerance}, 3},
        // Three value texts: no split.
        {{kValue, kValue, kValue}, 3},
    };
    for (const Case& c : cases) {
        Kit_AnnotationTextList list;
        for (int type : c.types) list.AddText(Text(type, 0, 0, 1, 1));
        EXPECT_EQ(g5r_dim_main_value_text_count(list), c.expected) << c.types.size();
    }
}

TEST(DimTextsReferencePoints, ModeAndGroupChooseTheTexts)
{
    // Prefix, symbol, value, left text, then the dual value far to the right.
    const Kit_AnnotationTextList list =
        List({Text(kPrefix, 0, 0, 2, 3), Text(kSymbol, 2, 0, 2, 9), Text(kValue, 4, 0, 6, 3),
              Text(kLeft, -5, 0, 4, 3), Text(kValue, 50, -4, 6, 3)});
    struct Case {
        int mode;
        bool allTexts;
        Kit_pnt low;
        Kit_pnt high;
    };
    const Case cases[] = {
        {0, false, {0, 0, 0}, {10, 3, 0}},  {1, false, {-5, 0, 0}, {10, 9, 0}},
        {2, false, {-5, 0, 0}, {10, 3, 0}}, {0, true, {0, -4, 0}, {56, 3, 0}},
        {1, true, {-5, -4, 0}, {56, 9, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " all " << c.allTexts);
        Kit_pnt points[9];
        ASSERT_EQ(g5r_dim_texts_reference_points(list, points, c.mode, c.allTexts, false), 1);
        ExpectPoint(ExtentOf(points).low, c.low);
        ExpectPoint(ExtentOf(points).high, c.high);
        // The grid between the corners.
        ExpectPoint(points[4], (c.low + c.high) / 2.0);
        ExpectPoint(points[1], Kit_pnt((c.low.x + c.high.x) / 2, c.high.y, 0));
        ExpectPoint(points[3], Kit_pnt(c.low.x, (c.low.y + c.high.y) / 2, 0));
    }
}

TEST(DimTextsReferencePoints, InnerBoxesOnRequest)
{
    Kit_AnnotationText text = Text(kValue, 0, 0, 10, 4);
    text.GetInnerBox() = Box(1, 1, 8, 2);
    const Kit_AnnotationTextList list = List({text});
    Kit_pnt points[9];
    g5r_dim_texts_reference_points(list, points, 0, false, true);
    ExpectPoint(points[6], Kit_pnt(1, 1, 0));
    ExpectPoint(points[2], Kit_pnt(9, 3, 0));
}

TEST(DimTextsReferencePoints, NoTextTakenLeavesThePoints)
{
    const Kit_AnnotationTextList list = List({Text(kSymbol, 0, 0, 2, 2), Text(kTop, 0, 3, 2, 2)});
    Kit_pnt points[9];
    for (Kit_pnt& p : points) p.set(7, 7, 7);
    EXPECT_EQ(g5r_dim_texts_reference_points(list, points, 0, true, false), 0);
    for (const Kit_pnt& p : points) ExpectPoint(p, Kit_pnt(7, 7, 7));
}

// ---- union of boxes --------------------------------------------------------

Kit_tab<Kit_pnt> Triple(const Kit_pnt& origin, const Kit_pnt& xCorner, const Kit_pnt& yCorner)
{
    Kit_tab<Kit_pnt> t;
    t.push_back(origin);
    t.push_back(xCorner);
    t.push_back(yCorner);
    return t;
}

TEST(DimUnionTextBoxes, CasesWorkedByHand)
{
    struct Case {
        const char* name;
        std::vector<Kit_tab<Kit_pnt>> boxes;
        Kit_pnt origin, xCorner, yCorner;
    };
    const double r = std::sqrt(0.5);
    const Case cases[] = {
        {"single box", {Triple({1, 2, 0}, {5, 2, 0}, {1, 4, 0})}, {1, 2, 0}, {5, 2, 0}, {1, 4, 0}},
        // Y on the right of X: the origin corner still gives the minimum and
        // the opposite corner the maximum.
        {"mirrored box",
         {Triple({0, 0, 0}, {4, 0, 0}, {0, -2, 0})},
         {0, 0, 0},
         {4, 0, 0},
         {0, -2, 0}},
        {"side by side",
         {Triple({0, 0, 0}, {4, 0, 0}, {0, 2, 0}), Triple({5, -1, 0}, {8, -1, 0}, {5, 1, 0})},
         {0, -1, 0},
         {8, -1, 0},
         {0, 2, 0}},
        // Taken along the first box's turned X axis.
        {"turned",
         {Triple({0, 0, 0}, {2 * r, 2 * r, 0}, {-r, r, 0}),
          Triple({3 * r, 3 * r, 0}, {4 * r, 4 * r, 0}, {2 * r, 4 * r, 0})},
         {0, 0, 0},
         {4 * r, 4 * r, 0},
         {-r, r, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_tab<Kit_tab<Kit_pnt>> boxes;
        for (const Kit_tab<Kit_pnt>& b : c.boxes) boxes.push_back(b);
        Kit_tab<Kit_pnt> out;
        g5r_dim_union_text_boxes(out, boxes);
        ASSERT_EQ(out.size(), 3u);
        ExpectPoint(out[0], c.origin);
        ExpectPoint(out[1], c.xCorner);
        ExpectPoint(out[2], c.yCorner);
    }
}

TEST(DimUnionTextBoxes, FlatFirstBoxStaysFinite)
{
    // A text without width: the union still has a frame.
    Kit_tab<Kit_tab<Kit_pnt>> boxes;
    boxes.push_back(Triple({0, 0, 0}, {0, 0, 0}, {0, 3, 0}));
    boxes.push_back(Triple({1, 0, 0}, {4, 0, 0}, {1, 2, 0}));
    Kit_tab<Kit_pnt> out;
    g5r_dim_union_text_boxes(out, boxes);
    ASSERT_EQ(out.size(), 3u);
    for (const Kit_pnt& p : out) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    ExpectPoint(out[0], Kit_pnt(0, 0, 0));
    ExpectPoint(out[1], Kit_pnt(4, 0, 0));
    ExpectPoint(out[2], Kit_pnt(0, 3, 0));
}

TEST(DimBoxExtentAlong, SmallestAndLargestCoordinateAfterThePlacement)
{
    Kit_pnt points[9];
    const Kit_AnnotationTextList list = List({Text(kValue, 2, 1, 4, 3)});
    g5r_dim_texts_reference_points(list, points, 0, false, false);
    // Turned a quarter: x' = -y, y' = x.
    const Kit_transfo quarter(Kit_vec(0, 1, 0), Kit_vec(-1, 0, 0), Kit_vec(0, 0, 1), Kit_pnt(), 1);
    double lo = 0, hi = 0;
    g5r_dim_box_extent_along(points, quarter, 0, lo, hi);
    EXPECT_DOUBLE_EQ(lo, -4);
    EXPECT_DOUBLE_EQ(hi, -1);
    g5r_dim_box_extent_along(points, quarter, 1, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 2);
    EXPECT_DOUBLE_EQ(hi, 6);
}

// ---- frame value and indicator ---------------------------------------------

TEST(DimFrameFlag, FrameValueFromTheWorkKey)
{
    struct Case {
        const char* name;
        bool present;
        Kit_Val value;
        double expected;
        int indicator;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"absent", false, Kit_Val(), -1.0, 7},
        {"zero is half the height", true, Kit_Val(0.0), 2.5, 1},
        {"given distance", true, Kit_Val(1.5), 1.5, 1},
        {"negative", true, Kit_Val(-0.5), -0.5, 7},
        {"integer reads as zero", true, Kit_Val(3), 2.5, 1},
        // Read as 0: half the height.
        {"not a number", true, Kit_Val(nan), 2.5, 1},
    };
    const Kit_AnnotationTextList list = List({Text(kValue, 0, 0, 8, 5)});
    Kit_pnt points[9];
    g5r_dim_texts_reference_points(list, points, 0, false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
        dim->GetFrameType() = 7;
        if (c.present) Key(*dim, g5r_dim_key_frame, c.value);
        const double value = g5r_dim_get_frame_value(*dim, points);
        EXPECT_DOUBLE_EQ(value, c.expected);
        g5r_dim_apply_frame_flag(*dim, points);
        EXPECT_EQ(dim->GetFrameType(), c.indicator);
    }
}

// ---- work keys -------------------------------------------------------------

TEST(DimStripWorkKeys, DropsEveryKeyHoldingTheMark)
{
    Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
    dim->GetRecord()->info->SetId(42);
    Key(*dim, "__kitf_x", Kit_Val(Kit_vec(1, 0, 0)));
    Key(*dim, "prefix__kitf_inside", Kit_Val(1));
    Key(*dim, g5r_dim_key_merge, Kit_Val(1));
    Key(*dim, g5r_dim_key_vertical_offset, Kit_Val(1.5));
    Key(*dim, g5r_dim_key_text_ref_point, Kit_Val(Kit_pnt(1, 2, 0)));
    Key(*dim, "HasFakeDim", Kit_Val(1));
    Key(*dim, "__kitF_case", Kit_Val(1));
    const Kit_SmartPtr<Kit_Info> before = dim->GetRecord()->info;

    g5r_dim_strip_work_keys(*dim);

    EXPECT_EQ(CountKeysContaining(*dim, "__kitf_"), 0);
    EXPECT_EQ(dim->GetRecord()->info->GetCount(), 4);
    EXPECT_TRUE(HasKey(*dim, g5r_dim_key_vertical_offset));
    EXPECT_TRUE(HasKey(*dim, g5r_dim_key_text_ref_point));
    EXPECT_TRUE(HasKey(*dim, "HasFakeDim"));
    EXPECT_TRUE(HasKey(*dim, "__kitF_case"));
    EXPECT_EQ(dim->GetRecord()->info->GetId(), 42);
    // Whoever shared the old map keeps it whole.
    EXPECT_EQ(before->GetCount(), 7);
}

TEST(DimKeyReaders, OtherKindsReadAsZero)
{
    Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
    Key(*dim, "__kitf_a", Kit_Val(2.5));
    Key(*dim, "__kitf_b", Kit_Val(Kit_pnt(1, 2, 3)));
    EXPECT_TRUE(g5r_dim_has_key(*dim, "__kitf_a"));
    EXPECT_FALSE(g5r_dim_has_key(*dim, "__kitf_c"));
    EXPECT_EQ(g5r_dim_key_int(*dim, "__kitf_a"), 0);
    EXPECT_DOUBLE_EQ(g5r_dim_key_double(*dim, "__kitf_a"), 2.5);
    // Values that are not finite read as zero.
    const double inf = std::numeric_limits<double>::infinity();
    Key(*dim, "__kitf_nan", Kit_Val(std::numeric_limits<double>::quiet_NaN()));
    Key(*dim, "__kitf_far", Kit_Val(Kit_pnt(1, inf, 0)));
    Key(*dim, "__kitf_dir", Kit_Val(Kit_vec(-inf, 0, 0)));
    EXPECT_EQ(g5r_dim_key_double(*dim, "__kitf_nan"), 0.0);
    ExpectPoint(g5r_dim_key_point(*dim, "__kitf_far"), Kit_pnt());
    ExpectPoint(g5r_dim_key_direction(*dim, "__kitf_dir"), Kit_pnt());
    // A point is not a direction.
    ExpectPoint(g5r_dim_key_direction(*dim, "__kitf_b"), Kit_pnt());
    ExpectPoint(g5r_dim_key_point(*dim, "__kitf_b"), Kit_pnt(1, 2, 3));
    // No map at all holds nothing.
    dim->GetRecord()->info = Kit_SmartPtr<Kit_Info>();
    EXPECT_FALSE(g5r_dim_has_key(*dim, "__kitf_a"));
    g5r_dim_strip_work_keys(*dim);
}

// ---- the driver ------------------------------------------------------------

// A merged dimension with its anchor keys.
Kit_SmartPtr<Kit_Dimension> Merged(const Kit_pnt& centre, const Kit_vec& x, int code)
{
    Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
    Key(*dim, g5r_dim_key_merge, Kit_Val(1));
    Key(*dim, g5r_dim_key_center, Kit_Val(centre));
    Key(*dim, g5r_dim_key_xdir, Kit_Val(x));
    Key(*dim, g5r_dim_key_fpos, Kit_Val(code));
    Key(*dim, g5r_dim_key_vertical_offset, Kit_Val(1.0));
    return dim;
}

TEST(DimPlaceTexts, LeavesAloneWhatItShouldNotPlace)
{
    struct Case {
        const char* name;
        bool merged;
        bool hasTexts;
        bool emptyList;
    };
    const Case cases[] = {
        {"not merged", false, false, false},
        {"already has texts", true, true, false},
        {"nothing to place", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Dimension> dim = Merged(Kit_pnt(50, 50, 0), Kit_vec(1, 0, 0), 4);
        if (!c.merged) dim->GetRecord()->info->RemoveValue(Kit_string(g5r_dim_key_merge));
        if (c.hasTexts) dim->AppendText(Text(kValue, 0, 0, 1, 1));
        Kit_AnnotationTextList texts;
        if (!c.emptyList) texts = List({Text(kValue, 0, 0, 10, 4)});
        const int textsBefore = dim->GetTexts().GetNumTexts();

        const Kit_SmartPtr<Kit_Dimension> out = g5r_dim_place_texts(dim, texts);

        EXPECT_EQ(out.get(), dim.get());
        EXPECT_EQ(dim->GetTexts().GetNumTexts(), textsBefore);
        EXPECT_TRUE(HasKey(*dim, g5r_dim_key_center));
        if (!c.emptyList) ExpectPoint(Corner(texts, 0, 6), Kit_pnt(0, 0, 0));
    }
    // A null dimension comes back null.
    Kit_AnnotationTextList texts = List({Text(kValue, 0, 0, 10, 4)});
    EXPECT_TRUE(g5r_dim_place_texts(Kit_SmartPtr<Kit_Dimension>(), texts).IsNull());
}

TEST(DimPlaceTexts, AnchorCodePutsThatPointOfTheMainValueOnTheCentre)
{
    // The main value is a value 10 x 4 and a tolerance 4 x 2 beside it: its
    // box is 14 x 4. The right added text and the dual value follow the
    // move without shifting the anchor.
    struct Case {
        int code;
        double a;  // fraction of the width from the left
        double b;  // fraction of the height from the bottom
    };
    const Case cases[] = {{0, 0, 0}, {4, 0.5, 0.5}, {8, 1, 1}, {2, 1, 0},
                          {6, 0, 1}, {9, 0, 0},     {-1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Texts along Y: the box's width runs up, its height to the left.
        Kit_SmartPtr<Kit_Dimension> dim = Merged(Kit_pnt(50, 20, 0), Kit_vec(0, 1, 0), c.code);
        Kit_AnnotationTextList texts =
            List({Text(kValue, 100, 100, 10, 4), Text(kTolerance, 110, 100, 4, 2),
                  Text(kRight, 116, 100, 6, 4), Text(kValue, 100, 90, 20, 6)});

        g5r_dim_place_texts(dim, texts);

        ASSERT_EQ(dim->GetTexts().GetNumTexts(), 4);
        // Bottom-left corner of the main box: the point on the centre minus
        // a of the width (along +Y) and b of the height (along -X).
        const Kit_pnt corner(50 + c.b * 4, 20 - c.a * 14, 0);
        ExpectPoint(Corner(texts, 0, 6), corner, 1e-9);
        ExpectPoint(Corner(texts, 1, 6), corner + Kit_pnt(0, 10, 0), 1e-9);
        // Followers keep their place relative to the main value.
        ExpectPoint(Corner(texts, 2, 6), corner + Kit_pnt(0, 16, 0), 1e-9);
        ExpectPoint(Corner(dim->GetTexts(), 2, 6), Corner(texts, 2, 6), 1e-12);
    }
}

TEST(DimPlaceTexts, DualValueBelowAndTheBlockLifted)
{
    // Dual value below the main value (3.5 high, gap 2.5) with no vertical
    // offset: after anchoring the main value by its bottom-left corner the
    // block moves up by 1.75 + 1.25 along the main value's Y axis (-X here).
    g5r_drw_set_view_scale(1.0);
    Kit_SmartPtr<Kit_Dimension> dim = Merged(Kit_pnt(5, 5, 0), Kit_vec(0, 1, 0), 0);
    Key(*dim, g5r_dim_key_vertical_offset, Kit_Val(0.0));
    Key(*dim, g5r_dim_key_dual_position, Kit_Val(2));
    Kit_AnnotationTextList texts = List({Text(kValue, 0, 0, 10, 3.5), Text(kValue, 30, 9, 8, 3.5)});
    g5r_dim_place_texts(dim, texts);
    ExpectPoint(Corner(dim->GetTexts(), 0, 6), Kit_pnt(2, 5, 0), 1e-9);
    ExpectPoint(Corner(dim->GetTexts(), 1, 6), Kit_pnt(8, 5, 0), 1e-9);
}

TEST(DimPlaceTexts, ValuesThatAreNotFiniteLeaveFiniteTexts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Kit_SmartPtr<Kit_Dimension> dim = Merged(Kit_pnt(nan, 0, 0), Kit_vec(1, 0, 0), 4);
    AddLeader(*dim, Polyline(Kit_pnt(0, 0, 0), {Kit_pnt(10, 0, 0)}));
    AddLeader(*dim, Polyline(Kit_pnt(40, 0, 0), {Kit_pnt(10, 0, 0)}));
    Key(*dim, g5r_dim_key_too_small, Kit_Val(nan));
    Key(*dim, g5r_dim_key_too_small_side, Kit_Val(1));
    Key(*dim, g5r_dim_key_vertical_offset, Kit_Val(std::numeric_limits<double>::infinity()));
    Key(*dim, g5r_dim_key_normtype, Kit_Val(1));
    Key(*dim, g5r_dim_key_extend_leader, Kit_Val(0));
    Key(*dim, g5r_dim_key_frame, Kit_Val(nan));
    Key(*dim, g5r_dim_key_remove_lines, Kit_Val(1));
    Kit_AnnotationTextList texts = List({Text(kValue, 3, 3, 10, 4)});
    g5r_dim_place_texts(dim, texts);
    ASSERT_EQ(dim->GetTexts().GetNumTexts(), 1);
    Kit_pnt corners[9];
    dim->GetTexts().GetText(0).GetOuterBoxCorners(corners);
    for (const Kit_pnt& p : corners) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    for (int i = 0; i < dim->GetNumLeaders(); ++i)
        for (const Kit_pnt& p : Path(*dim, i))
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << i;
}

TEST(DimPlaceTexts, WorkKeysGoAndLastingOnesStay)
{
    Kit_SmartPtr<Kit_Dimension> dim = Merged(Kit_pnt(0, 0, 0), Kit_vec(1, 0, 0), 4);
    Key(*dim, g5r_dim_key_text_ref_point, Kit_Val(Kit_pnt(1, 1, 0)));
    Key(*dim, "SemanticCenterPoint", Kit_Val(Kit_pnt(2, 2, 0)));
    Key(*dim, g5r_dim_key_prolong, Kit_Val(1));
    Kit_AnnotationTextList texts = List({Text(kValue, 3, 3, 10, 4)});
    g5r_dim_place_texts(dim, texts);
    EXPECT_EQ(CountKeysContaining(*dim, "__kitf_"), 0);
    EXPECT_TRUE(HasKey(*dim, g5r_dim_key_vertical_offset));
    EXPECT_TRUE(HasKey(*dim, g5r_dim_key_text_ref_point));
    EXPECT_TRUE(HasKey(*dim, "SemanticCenterPoint"));
    // Placed once: a second call finds the dimension holding texts and no
    // merge key.
    Kit_AnnotationTextList again = List({Text(kValue, 3, 3, 10, 4)});
    g5r_dim_place_texts(dim, again);
    EXPECT_EQ(dim->GetTexts().GetNumTexts(), 1);
}

// A linear dimension from (0, 0) to (40, 0) whose two dimension-line
// leaders run from the ends to the text at the middle.
Kit_SmartPtr<Kit_Dimension> LinearWithLeaders()
{
    Kit_SmartPtr<Kit_Dimension> dim = Merged(Kit_pnt(20, 0, 0), Kit_vec(1, 0, 0), 4);
    AddLeader(*dim, Polyline(Kit_pnt(0, 0, 0), {Kit_pnt(20, 0, 0)}));
    AddLeader(*dim, Polyline(Kit_pnt(40, 0, 0), {Kit_pnt(20, 0, 0)}));
    return dim;
}

TEST(DimPlaceTexts, LinesStopBeforeThePlacedText)
{
    // The value's inner box 10 x 4 with an outer margin of 0.5 is anchored
    // by its outer box's centre on (20, 0): inner box x 15 to 25. The added
    // text on its left (inner box x 10 to 14) stops the lines too; both
    // inner boxes make the clip box, x 10 to 25, y -2 to 2.
    struct Case {
        const char* name;
        bool framed;
        double firstEnd;
        double secondEnd;
        int indicator;
    };
    const Case cases[] = {
        {"margin of 2", false, 8.0, 27.0, 0},
        // A frame of half the clip box's height (2): lines stop on the frame.
        {"framed", true, 10.0 - 1.99999, 25.0 + 1.99999, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Dimension> dim = LinearWithLeaders();
        Key(*dim, g5r_dim_key_remove_lines, Kit_Val(1));
        if (c.framed) Key(*dim, g5r_dim_key_frame, Kit_Val(0.0));
        Kit_AnnotationTextList texts =
            List({FramedText(kValue, 100, 100, 10, 4, 0.5), FramedText(kLeft, 95, 100, 4, 4, 0.5)});

        g5r_dim_place_texts(dim, texts);

        ExpectPoint(Corner(dim->GetTexts(), 0, 6), Kit_pnt(14.5, -2.5, 0), 1e-9);
        const Kit_tab<Kit_pnt> first = Path(*dim, 0);
        const Kit_tab<Kit_pnt> second = Path(*dim, 1);
        ASSERT_EQ(first.size(), 2u);
        ASSERT_EQ(second.size(), 2u);
        ExpectPoint(first[1], Kit_pnt(c.firstEnd, 0, 0), 1e-9);
        ExpectPoint(second[1], Kit_pnt(c.secondEnd, 0, 0), 1e-9);
        EXPECT_EQ(dim->GetFrameType(), c.indicator);
    }
}

TEST(DimPlaceTexts, LeaderProlongedUnderATextPutBeyondIt)
{
    // One leader from (0, 0) to (10, 0); the text is anchored by its
    // bottom-left corner at (12, 0.5), beyond the leader's end.
    Kit_SmartPtr<Kit_Dimension> dim = Merged(Kit_pnt(12, 0.5, 0), Kit_vec(1, 0, 0), 0);
    AddLeader(*dim, Polyline(Kit_pnt(0, 0, 0), {Kit_pnt(10, 0, 0)}));
    Key(*dim, g5r_dim_key_prolong, Kit_Val(1));
    Key(*dim, g5r_dim_key_extend_leader, Kit_Val(0));
    Kit_AnnotationTextList texts = List({Text(kValue, 0, 0, 8, 3)});
    g5r_dim_place_texts(dim, texts);
    const Kit_tab<Kit_pnt> path = Path(*dim, 0);
    ASSERT_EQ(path.size(), 3u);
    ExpectPoint(path[2], Kit_pnt(20, 0, 0));
}

// Texts placed on an angular dimension whose texts do not fit: the move
// around the arc replaces the offset from the leader.
TEST(DimPlaceTexts, AngularMoveOutSkipsTheNormalOffset)
{
    auto make = [](bool tooSmall, bool normal) {
        Kit_SmartPtr<Kit_Dimension> dim = Merged(Polar(10, 0.25 * std::numbers::pi),
                                                 Kit_vec(-std::sqrt(0.5), std::sqrt(0.5), 0), 1);
        // Two arc leaders of a right angle about the origin, radius 10.
        AddLeader(*dim, Arc(Kit_pnt(), 10, Polar(10, 0), Polar(10, 0.25 * std::numbers::pi), 1));
        AddLeader(*dim, Arc(Kit_pnt(), 10, Polar(10, 0.5 * std::numbers::pi),
                            Polar(10, 0.25 * std::numbers::pi), 0));
        if (tooSmall) {
            Key(*dim, g5r_dim_key_too_small, Kit_Val(1.0));
            Key(*dim, g5r_dim_key_too_small_side, Kit_Val(2));
        }
        if (normal) {
            Key(*dim, g5r_dim_key_normtype, Kit_Val(1));
            Key(*dim, g5r_dim_key_extend_arc_leader, Kit_Val(0));
        }
        return dim;
    };
    auto placed = [](const Kit_SmartPtr<Kit_Dimension>& dim, double width) {
        Kit_AnnotationTextList texts = List({Text(kValue, 0, 0, width, 3)});
        g5r_dim_place_texts(dim, texts);
        return Corner(texts, 0, 6);
    };
    // A text 14 wide does not fit in the quarter arc of length 15.7 with a
    // clearance of 1 on each side.
    const Kit_pnt moved = placed(make(true, true), 14);
    ExpectPoint(moved, placed(make(true, false), 14), 1e-9);
    EXPECT_GT((moved - placed(make(false, true), 14)).Norm(), 1.0);
    // A text 3 wide fits: the normal offset applies.
    const Kit_pnt fits = placed(make(true, true), 3);
    EXPECT_GT((fits - placed(make(true, false), 3)).Norm(), 0.5);
}

}  // namespace
