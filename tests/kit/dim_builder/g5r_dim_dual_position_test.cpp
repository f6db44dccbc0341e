/*
 * Checks how a list of dimension texts is sorted into a tree of groups and how a dual value is
 * then arranged against the main one. Each test builds boxes of a type, corner, size and reading
 * direction, calls the arranging function, and reads the moved boxes back from the same list,
 * since the call changes it in place. The returned shift is separate: it is for the whole block
 * and is given in the first text's axes. Places are therefore mostly compared as differences from
 * the first text's corner 6, the point a text was built at.
 */
#include "kit/dim_builder/g5r_dim_dual_position.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dim_placement_fixture.h"
#include "kit/text/g5r_text_state.h"

using namespace dim_place_test;

namespace {

constexpr int kPrefix = kit_text_type_prefix;
constexpr int kValue = kit_text_type_value;
constexpr int kTolerance = kit_text_type_tolerance;
constexpr int kLeft = kit_text_type_text_add_left;
constexpr int kRight = kit_text_type_text_add_right;
constexpr int kTop = kit_text_type_text_add_top;
constexpr int kBottom = kit_text_type_text_add_bottom;

class DimDualPosition : public testing::Test {
protected:
    // The view scale is global and stretches the gaps between texts. The expected numbers hold for
    // scale 1, and the reset keeps the 2.0 of one test from reaching others.
    void SetUp() override { g5r_drw_set_view_scale(1.0); }
    void TearDown() override { g5r_drw_reset_view_scale(); }
};

// The kinds and texts of a tree, in pre-order; null children as -9.
void Shape(const g5r_DimTextTree* node, const Kit_AnnotationTextList& texts, std::vector<int>& out)
{
    if (node == nullptr) {
        out.push_back(-9);
        return;
    }
    out.push_back(node->value.kind);
    // Texts are recognised by address, so a node has to point into this very list; a copy would
    // add no number and the shapes would differ. Nodes without a text write their kind only.
    if (node->value.text != nullptr)
        for (int i = 0; i < texts.GetNumTexts(); ++i)
            if (&texts.GetText(i) == node->value.text) out.push_back(100 + i);
    for (int i = 0; i < node->GetNumChildren(); ++i) Shape(node->GetChild(i), texts, out);
}

TEST_F(DimDualPosition, TreeSortsTheTextsIntoGroups)
{
    struct Case {
        const char* name;
        std::vector<int> types;
        std::vector<int> shape;
    };
    const Case cases[] = {
        {"main value with its added texts",
         {kPrefix, kValue, kTolerance, kLeft, kRight, kTop, kBottom},
         {0, 1, 2, 4, 100, 4, 101, 4, 102, 3, 103, 3, 104, 3, 105, 3, 106, -9}},
        {"main and dual value",
         {kValue, kTop, kValue, kTolerance},
         {0, 1, 2, 4, 100, -9, -9, 3, 101, -9, 1, 2, 4, 102, 4, 103, -9, -9, -9, -9}},
        // Added texts out of order: none is also taken as a main text.
        {"right before left",
         {kValue, kRight, kLeft},
         {0, 1, 2, 4, 100, 3, 102, 3, 101, -9, -9, -9}},
        // The second value text starts the dual group, whatever follows.
        {"three values",
         {kValue, kValue, kValue},
         {0, 1, 2, 4, 100, -9, -9, -9, -9, 1, 2, 4, 101, 4, 102, -9, -9, -9, -9}},
    };
    // In the second shape, the root 0 has two groups of kind 1. In each, node 2 holds the main
    // texts as kind 4, followed by four fixed places for left, right, top and bottom. The top text
    // 101 therefore comes after two -9, and a missing dual group is a single -9 at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_AnnotationTextList texts;
        for (int type : c.types) texts.AddText(Text(type, 0, 0, 1, 1));
        // The nodes refer to texts in the list, so the list is declared first and outlives the
        // tree.
        std::unique_ptr<g5r_DimTextTree> root(
            g5r_dim_build_text_tree(texts, 0, texts.GetNumTexts() - 1, 0));
        std::vector<int> shape;
        Shape(root.get(), texts, shape);
        EXPECT_EQ(shape, c.shape);
    }
    Kit_AnnotationTextList texts = List({Text(kValue, 0, 0, 1, 1)});
    // A range that ends before it starts, one past the last text and one with a negative start all
    // give no tree.
    EXPECT_EQ(g5r_dim_build_text_tree(texts, 1, 0, 0), nullptr);
    EXPECT_EQ(g5r_dim_build_text_tree(texts, 1, 1, 4), nullptr);
    EXPECT_EQ(g5r_dim_build_text_tree(texts, -1, 0, 0), nullptr);
    // Asked for a second value text where there is one, the search answers 1, the index just past
    // the range, and not a negative number.
    EXPECT_EQ(g5r_dim_find_nth_text_of_type(texts, 0, 0, kValue, 2), 1);
}

// Main value 10 x 3.5 at (0, 0); dual value 8 x 3.5 somewhere to the right.
Kit_AnnotationTextList MainAndDual(const Kit_vec& direction = Kit_vec(1, 0, 0))
{
    // The dual corner is laid out in the reading direction: (12, 1) for texts along +X, but (-1,
    // 12) for texts along +Y, where up is -X.
    const Kit_vec up = Kit_vec(0, 0, 1).Cross(direction);
    const Kit_pnt dual = direction * 12 + up * 1;
    return List(
        {Text(kValue, 0, 0, 10, 3.5, direction), Text(kValue, dual.x, dual.y, 8, 3.5, direction)});
}

TEST_F(DimDualPosition, PositionPutsTheDualValueBelowOrBeside)
{
    struct Case {
        const char* name;
        int position;
        double offset;
        Kit_pnt dualCorner;  // relative to the main value's corner
        Kit_vec shift;
    };
    const Case cases[] = {
        {"below, no shift", 1, 0, {0, -6, 0}, {0, 0, 0}},
        {"below, block up by half of both", 2, 0, {0, -6, 0}, {0, 3, 0}},
        {"a negative offset counts as none", 2, -1, {0, -6, 0}, {0, 3, 0}},
        {"with an offset the block stays", 2, 1, {0, -6, 0}, {0, 0, 0}},
        {"beside, 2.5 apart", 3, 0, {12.5, 0, 0}, {0, 3, 0}},
        {"over each other", 0, 1, {0, 0, 0}, {0, 0, 0}},
    };
    // The drop of 6 is the dual height 3.5 plus a gap of 2.5, and 12.5 is the main width 10 plus
    // the same gap. The block shift of 3 is half of 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_AnnotationTextList texts = MainAndDual();
        const Kit_vec shift = g5r_dim_dual_value_offset(texts, c.offset, c.position);
        ExpectPoint(shift, c.shift, 1e-12);
        ExpectPoint(Corner(texts, 1, 6) - Corner(texts, 0, 6), c.dualCorner, 1e-12);
    }
}

TEST_F(DimDualPosition, ArrangedInTheFirstTextsAxes)
{
    // The same as "below" with the texts reading up the page: below is +X.
    Kit_AnnotationTextList texts = MainAndDual(Kit_vec(0, 1, 0));
    const Kit_vec shift = g5r_dim_dual_value_offset(texts, 0, 2);
    // The second component counts along the text's own up direction, so the shift reads (0, 3)
    // just as for horizontal texts.
    ExpectPoint(shift, Kit_vec(0, 3, 0), 1e-12);
    ExpectPoint(Corner(texts, 1, 6) - Corner(texts, 0, 6), Kit_pnt(6, 0, 0), 1e-12);
    // The shift is along the main value's axes in the world.
    const Kit_vec world = g5r_dim_dual_offset_to_world(*NewDimension(), Kit_pnt(), texts, shift);
    // Up is Z x (0, 1, 0) = (-1, 0, 0), so 3 along it becomes -3 in X.
    ExpectPoint(world, Kit_vec(-3, 0, 0), 1e-12);
}

TEST_F(DimDualPosition, GapsFollowTheViewScale)
{
    g5r_drw_set_view_scale(2.0);
    Kit_AnnotationTextList texts = MainAndDual();
    g5r_dim_dual_value_offset(texts, 1, 1);
    // Only the gap is scaled, not the text height: 3.5 + 2 * 2.5 = 8.5.
    ExpectPoint(Corner(texts, 1, 6) - Corner(texts, 0, 6), Kit_pnt(0, -8.5, 0), 1e-12);
}

TEST_F(DimDualPosition, BottomTextOfTheMainValueLiftsTheBlock)
{
    // Position 2 with a bottom text 2.5 high: 3.5 + 2.5 more than without;
    // position 3 ignores it.
    struct Case {
        int position;
        Kit_vec shift;
    };
    const Case cases[] = {{2, {0, 9, 0}}, {3, {0, 3, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Kit_AnnotationTextList texts =
            List({Text(kValue, 0, 0, 10, 3.5), Text(kBottom, 40, 40, 4, 2.5),
                  Text(kValue, 12, 1, 8, 3.5)});
        // For position 2 the shift is 3 + 3.5 + 2.5 = 9. The bottom text's own place follows from
        // the sizes, not from the (40, 40) it was read at: x = (10 - 4) / 2 and y = -(3.5 + 2.5).
        ExpectPoint(g5r_dim_dual_value_offset(texts, 0, c.position), c.shift, 1e-12);
        // Centred 3.5 below the main value.
        ExpectPoint(Corner(texts, 1, 6) - Corner(texts, 0, 6), Kit_pnt(3, -6, 0), 1e-12);
    }
}

TEST_F(DimDualPosition, AddedTextsAroundTheMainTexts)
{
    // A top text wider than the main texts sticks out equally on both
    // sides; left and right texts stay where they were read.
    Kit_AnnotationTextList texts = List({Text(kValue, 0, 0, 10, 3.5), Text(kTolerance, 10, 1, 4, 2),
                                         Text(kLeft, -5, 0, 4, 3), Text(kTop, 50, 50, 18, 3)});
    // A zero shift does not mean an untouched list: the same call has brought the top text in from
    // (50, 50). The corners are read after it for that reason.
    EXPECT_TRUE(g5r_dim_dual_value_offset(texts, 0, 2) == Kit_pnt());
    const Kit_pnt origin = Corner(texts, 0, 6);
    ExpectPoint(Corner(texts, 1, 6) - origin, Kit_pnt(10, 1, 0), 1e-12);
    ExpectPoint(Corner(texts, 2, 6) - origin, Kit_pnt(-5, 0, 0), 1e-12);
    // Main texts 14 wide and 3.5 high: the top text from x -2, 3.5 above.
    ExpectPoint(Corner(texts, 3, 6) - origin, Kit_pnt(-2, 7, 0), 1e-12);
}

TEST_F(DimDualPosition, ListsLeftAlone)
{
    struct Case {
        const char* name;
        std::vector<int> types;
    };
    const Case cases[] = {{"one text", {kValue}}, {"three values", {kValue, kValue, kValue}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_AnnotationTextList texts;
        double x = 0;
        // Each box starts 7 further along both axes, so a moved text would show in either
        // coordinate.
        for (int type : c.types) {
            texts.AddText(Text(type, x, x, 5, 3));
            x += 7;
        }
        ExpectPoint(g5r_dim_dual_value_offset(texts, 0, 2), Kit_pnt());
        for (int i = 0; i < texts.GetNumTexts(); ++i)
            ExpectPoint(Corner(texts, i, 6), Kit_pnt(7.0 * i, 7.0 * i, 0));
    }
    // A first text without width gives no axes: nothing moves.
    Kit_AnnotationTextList flat = List({Text(kValue, 0, 0, 0, 3), Text(kValue, 9, 9, 5, 3)});
    ExpectPoint(g5r_dim_dual_value_offset(flat, 0, 2), Kit_pnt());
    ExpectPoint(Corner(flat, 1, 6), Kit_pnt(9, 9, 0));
}

TEST_F(DimDualPosition, OneValueKeepsItsLayoutAndGivesNoShift)
{
    Kit_AnnotationTextList texts =
        List({Text(kValue, 3, 4, 10, 3.5), Text(kTolerance, 13, 5, 4, 2)});
    // There is no second value to make room for, so position 2 gives no shift here. The tolerance
    // keeps its distance (13 - 3, 5 - 4) from the value.
    ExpectPoint(g5r_dim_dual_value_offset(texts, 0, 2), Kit_pnt());
    ExpectPoint(Corner(texts, 1, 6) - Corner(texts, 0, 6), Kit_pnt(10, 1, 0), 1e-12);
}

}  // namespace
