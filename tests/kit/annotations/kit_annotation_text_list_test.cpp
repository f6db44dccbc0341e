/*
 * Checks a list of annotation texts that is measured and moved as one block. Most tests start from
 * the same three texts, whose boxes give simple unions, and work out the expected positions by
 * hand. The outer box is the plain union of the texts' outer boxes, while the inner box may also
 * be widened to a minimum width and shifted by a justification kept in a text's info. Placing
 * measures the whole list first and then moves the chosen texts by that one shift. The remaining
 * tests cover copying, appending and the operations that reach every text.
 */
#include "kit/annotations/kit_annotation_text_list.h"

#include <gtest/gtest.h>

#include "kit/base/kit_transfo.h"

namespace {

void ExpectPoint(const Kit_pnt& actual, double x, double y, double z)
{
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
    EXPECT_NEAR(actual.z, z, 1e-9);
}

// The rectangle given is the outer box, and the inner box lies 0.5 inside it on each side. A 10 by
// 4 text at (0, 0) thus has a 9 by 3 inner box at (0.5, 0.5).
Kit_AnnotationText TextAt(const char* string, double x, double y, double width, double height)
{
    Kit_OrientedBox box;
    box.Set(Kit_pnt(x, y, 0), width, height, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    Kit_OrientedBox inner = box;
    inner.AddMargins(-0.5, -0.5, -0.5, -0.5);
    Kit_AnnotationText text;
    text.Init(Kit_string(string), box, inner, 6, kit_text_type_value, 0, Kit_SmartPtr<Kit_Info>(),
              Kit_TextStyle(), 0);
    return text;
}

// A covers x 0 to 10 and y 0 to 4, B x 0 to 6 and y 5 to 9, C x 12 to 15 and y 0 to 4. The union
// is 15 by 9, gaps included; many numbers below depend on it.
Kit_AnnotationTextList ThreeTexts()
{
    Kit_AnnotationTextList list;
    list.AddText(TextAt("A", 0, 0, 10, 4));
    list.AddText(TextAt("B", 0, 5, 6, 4));
    list.AddText(TextAt("C", 12, 0, 3, 4));
    return list;
}

TEST(AnnotationTextListTest, EmptyListHasTheDefaultBoxesAndRefusesPlacing)
{
    Kit_AnnotationTextList list;
    EXPECT_EQ(list.GetNumTexts(), 0);
    EXPECT_EQ(list.GetString().len(), 0);
    // With no texts the string is empty but not null, so it can be used without a check.
    EXPECT_FALSE(list.GetString().IsNull());
    EXPECT_EQ(list.GetOuterBox().GetWidth(), 0);
    EXPECT_EQ(list.GetInnerBox().GetHeight(), 0);
    // With no text to move, both placing calls return an error code instead of 0.
    EXPECT_EQ(list.PlaceOuterBoxes(Kit_pnt(1, 1, 1), 4, 0, -1), -1001);
    EXPECT_EQ(list.PlaceInnerBoxes(Kit_pnt(1, 1, 1), 4, 0, -1), -1001);
}

TEST(AnnotationTextListTest, StringJoinsTheTextsInOrder)
{
    const Kit_AnnotationTextList list = ThreeTexts();
    EXPECT_STREQ(list.GetString().c_str(), "ABC");
    const Kit_AnnotationTextList one(TextAt("Z", 0, 0, 1, 1));
    EXPECT_EQ(one.GetNumTexts(), 1);
}

TEST(AnnotationTextListTest, OuterBoxIsTheUnionOfTheTexts)
{
    const Kit_AnnotationTextList list = ThreeTexts();
    const Kit_OrientedBox box = list.GetOuterBox();
    ExpectPoint(box.GetOrigin(), 0, 0, 0);
    EXPECT_DOUBLE_EQ(box.GetWidth(), 15);
    EXPECT_DOUBLE_EQ(box.GetHeight(), 9);
    EXPECT_DOUBLE_EQ(list.GetOuterWidth(), 15);
    EXPECT_DOUBLE_EQ(list.GetOuterHeight(), 9);
    Kit_pnt corners[9];
    list.GetOuterBoxCorners(corners);
    // Index 2 is the corner diagonally opposite the origin, at 0 + 15 and 0 + 9.
    ExpectPoint(corners[2], 15, 9, 0);
}

TEST(AnnotationTextListTest, InnerBoxIsWidenedAndJustified)
{
    // Two texts whose inner boxes are 10 wide (x 0 to 10), minWidth 30.
    struct Case {
        int justification;
        // Index of the one text that carries the justification. -1 matches no text, so none is
        // set. The cases use both indexes, as the list must find the value on either text.
        int textWithIt;
        double originX;
    };
    const Case cases[] = {
        {0, -1, 0},     // no justification: widened from the origin
        {1, 1, 0},      // left
        {2, 0, -20},    // right: the middle-right point stays at x 10
        {3, 1, -10},    // centre: the centre stays at x 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.justification);
        Kit_AnnotationTextList list;
        for (int i = 0; i < 2; ++i) {
            Kit_OrientedBox box;
            // The boxes span y 0 to 2 and y 3 to 5, so the union is 5 high; widening must leave
            // that alone.
            box.Set(Kit_pnt(0, 3.0 * i, 0), 10, 2, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
            Kit_AnnotationText text;
            text.GetInnerBox() = box;
            text.GetOuterBox() = box;
            if (i == c.textWithIt)
                text.GetInfo()->SetValue(Kit_string("Justification"), Kit_Val(c.justification));
            list.AddText(text);
        }
        list.MinWidth() = 30;
        const Kit_OrientedBox inner = list.GetInnerBox();
        EXPECT_DOUBLE_EQ(inner.GetWidth(), 30);
        EXPECT_DOUBLE_EQ(inner.GetHeight(), 5);
        // Right keeps the edge at 10, so the origin is 10 - 30 = -20. Centre keeps 5, so it is 5 -
        // 15 = -10.
        ExpectPoint(inner.GetOrigin(), c.originX, 0, 0);
    }
}

TEST(AnnotationTextListTest, LeftJustificationAnywhereWinsOverTheOthers)
{
    Kit_AnnotationTextList list;
    // Left (1) stands in the middle, so neither a rule of first text wins nor one of last text
    // wins would pass. Centre would put the origin at 5.5 - 10 = -4.5 and right at 11 - 20 = -9.
    for (int justification : {3, 1, 2}) {
        Kit_AnnotationText text = TextAt("x", 0, 0, 11, 3);
        // Drops the 0.5 inset, so that the inner box is the full 11 wide.
        text.GetInnerBox() = text.GetOuterBox();
        text.GetInfo()->SetValue(Kit_string("Justification"), Kit_Val(justification));
        list.AddText(text);
    }
    list.MinWidth() = 20;
    ExpectPoint(list.GetInnerBox().GetOrigin(), 0, 0, 0);
    // A list already wider than minWidth is not moved.
    list.MinWidth() = 5;
    EXPECT_DOUBLE_EQ(list.GetInnerBox().GetWidth(), 11);
}

TEST(AnnotationTextListTest, PlaceOuterBoxesMovesTheChosenTexts)
{
    struct Case {
        int first;
        int count;
        bool moved[3];
    };
    // A negative count takes every text from the first one on, and a negative first starts at 0.
    const Case cases[] = {
        {0, -1, {true, true, true}},
        {5, -1, {true, true, true}},   // first past the end starts at 0
        {1, 1, {false, true, false}},  // count 1: only text first
        {1, 2, {false, true, true}},
        {1, 9, {false, true, true}},   // a count past the end takes the rest
        {-4, 1, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.count);
        // Placing changes the list, so each case needs a fresh one.
        Kit_AnnotationTextList list = ThreeTexts();
        // The list box's centre (7.5, 4.5) goes to (0, 0).
        EXPECT_EQ(list.PlaceOuterBoxes(Kit_pnt(0, 0, 0), 4, c.first, c.count), 0);
        // An untouched list supplies the starting positions to compare with.
        const Kit_AnnotationTextList before = ThreeTexts();
        for (int i = 0; i < 3; ++i) {
            // The shift is (-7.5, -4.5) even when one text is chosen, because it comes from the
            // box of the whole list. B alone goes from (0, 5) to (-7.5, 0.5), so its own centre
            // does not land on the target.
            const Kit_pnt was = before.GetText(i).GetOuterBox().GetOrigin();
            const Kit_pnt now = list.GetText(i).GetOuterBox().GetOrigin();
            if (c.moved[i])
                ExpectPoint(now, was.x - 7.5, was.y - 4.5, 0);
            else
                ExpectPoint(now, was.x, was.y, 0);
            // Inner boxes stay.
            ExpectPoint(list.GetText(i).GetInnerBox().GetOrigin(),
                        before.GetText(i).GetInnerBox().GetOrigin().x,
                        before.GetText(i).GetInnerBox().GetOrigin().y, 0);
        }
    }
}

TEST(AnnotationTextListTest, PlaceInnerBoxesUsesTheJustifiedInnerBox)
{
    Kit_AnnotationTextList list = ThreeTexts();
    // Inner union: (0.5, 0.5) to (14.5, 8.5).
    EXPECT_EQ(list.PlaceInnerBoxes(Kit_pnt(0, 0, 0), 6, 0, -1), 0);
    ExpectPoint(list.GetText(0).GetInnerBox().GetOrigin(), 0, 0, 0);
    ExpectPoint(list.GetText(0).GetOuterBox().GetOrigin(), 0, 0, 0);
}

TEST(AnnotationTextListTest, CopiesShareTheMapButNotTheTexts)
{
    Kit_AnnotationTextList list = ThreeTexts();
    list.MinWidth() = 4;
    // The copy has its own texts and minimum width but points to the same info, so a value set in
    // that info through one list is seen through the other.
    Kit_AnnotationTextList copy = list;
    copy.GetText(0).GetString() = Kit_string("Q");
    copy.MinWidth() = 8;
    EXPECT_STREQ(list.GetString().c_str(), "ABC");
    EXPECT_DOUBLE_EQ(list.MinWidth(), 4);
    EXPECT_EQ(copy.GetInfo().get(), list.GetInfo().get());

    Kit_AnnotationTextList target = ThreeTexts();
    // Append changes its first argument and also returns the joined list. The second argument
    // contributes Q, B, C, since its first text was renamed above.
    const Kit_AnnotationTextList joined = Kit_AnnotationTextList::Append(target, copy);
    EXPECT_STREQ(target.GetString().c_str(), "ABCQBC");
    EXPECT_STREQ(joined.GetString().c_str(), "ABCQBC");
    // Appending a list to itself doubles it.
    Kit_AnnotationTextList::Append(target, target);
    // Six texts become twelve: the append takes the texts present at the start and does not chase
    // those it adds.
    EXPECT_EQ(target.GetNumTexts(), 12);

    target.Clear();
    EXPECT_EQ(target.GetNumTexts(), 0);
    EXPECT_NE(target.GetInfo().get(), list.GetInfo().get());
}

TEST(AnnotationTextListTest, BulkOperationsReachEveryText)
{
    Kit_AnnotationTextList list = ThreeTexts();
    list.GetText(0).GetAnchor() = 0;
    list.MirrorAnchors();
    // Mirroring maps a code to 8 minus it: the 0 set above becomes 8, and the 6 given by TextAt
    // becomes 2.
    EXPECT_EQ(list.GetText(0).GetAnchor(), 8);
    EXPECT_EQ(list.GetText(2).GetAnchor(), 2);
    list.SetOuterBoxAxes(Kit_vec(0, 2, 0), Kit_vec(-2, 0, 0));
    ExpectPoint(list.GetText(1).GetOuterBoxXAxis(), 0, 2, 0);  // stored as given
    list.SetInnerYAxis(Kit_vec(0, 0, 1));
    ExpectPoint(list.GetText(2).GetInnerBoxYAxis(), 0, 0, 1);

    Kit_AnnotationTextList moved = ThreeTexts();
    moved.Translate(Kit_vec(1, 1, 1));
    // C starts at (12, 0, 0), and the shift applies in all three directions.
    ExpectPoint(moved.GetText(2).GetOuterBox().GetOrigin(), 13, 1, 1);

    Kit_AnnotationTextList scaled = ThreeTexts();
    scaled.MinWidth() = 10;
    // The axes have length 2 and the scale is 3, so texts grow by 6: the width 10 becomes 60. The
    // minimum width takes the 3 only, so 10 becomes 30.
    Kit_transfo t(Kit_vec(2, 0, 0), Kit_vec(0, 2, 0), Kit_vec(0, 0, 2), Kit_pnt(), 3.0);
    scaled.ApplyScale(t);
    // minWidth follows the scale alone; the texts follow |X| x scale.
    EXPECT_DOUBLE_EQ(scaled.MinWidth(), 30);
    EXPECT_NEAR(scaled.GetText(0).GetWidth(), 60, 1e-9);
    EXPECT_NEAR(scaled.GetText(0).GetStyle().GetCharHeight(), 21, 1e-9);
}

}  // namespace
