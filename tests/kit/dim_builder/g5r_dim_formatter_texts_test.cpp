// A placed dimension text tree turned into annotation texts and the lines
// they need: text types by kind and place, the frame outlines, the bars of
// fractions and pairs, the box inside a frame's margins, and the texts,
// blanking, sub-types and frame entity lists that the conversion gives.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_text_type.h"
#include "kit/base/kit_info.h"
#include "kit/curves/kit_polyline.h"
#include "kit/text/g5r_dim_text_pieces.h"
#include "kit/text/g5r_dim_value_formatter.h"
#include "kit/text/g5r_text_state.h"

namespace {

using F = g5r_DimValueFormatter;
using Tree = Kit_GrDimTextTree;
constexpr double kTol = 1e-9;

Tree* Piece(int kind, double x, double y, double w, double h, const char* text = "")
{
    Kit_GrDimText p;
    p.kind = kind;
    p.text = Kit_string(text);
    p.x = x;
    p.y = y;
    p.width = w;
    p.height = h;
    return new Tree(p);
}

Tree* With(Tree* parent, std::initializer_list<Tree*> children)
{
    for (Tree* c : children) parent->push(c);
    return parent;
}

// Places the tree with its text frame as the drawing plane.
void Place(Tree* tree)
{
    g5r_dim_place_text_tree(Kit_pnt(), Kit_vec(1, 0, 0), Kit_vec(), tree, 1.0);
}

bool SamePoint(const Kit_pnt& a, const Kit_pnt& b) { return (a - b).Norm() < 1e-9; }

class DimTreeTexts : public testing::Test {
protected:
    void SetUp() override { g5r_text_state().reset(); }
    void TearDown() override { g5r_text_state().reset(); }
};

}  // namespace

TEST_F(DimTreeTexts, TextTypeByKindAndPlace)
{
    // root > 26 > [23 > [11 > [3 value "10" > [num, unit], 12 tolerance > [3 "0.1"]],
    //                   24 prefix, 25 suffix], 29 .. 28]
    Tree* value = With(Piece(kGrDimValue, 0, 0, 1, 1),
                       {Piece(kGrDimValue, 0, 0, 1, 1, "10"), Piece(kGrDimUnitSymbol, 0, 0, 1, 1)});
    Tree* tol = With(Piece(kGrDimToleranceBlock, 0, 0, 1, 1), {Piece(kGrDimValue, 0, 0, 1, 1)});
    Tree* withTol = With(Piece(kGrDimValueWithTolerance, 0, 0, 1, 1), {value, tol});
    Tree* block = With(Piece(kGrDimPrefixSuffixBlock, 0, 0, 1, 1),
                       {withTol, Piece(kGrDimPrefix, 0, 0, 1, 1), Piece(kGrDimSuffix, 0, 0, 1, 1)});
    Tree* around =
        With(Piece(kGrDimSurroundedBlock, 0, 0, 1, 1),
             {block, Piece(kGrDimUpperText, 0, 0, 1, 1), Piece(kGrDimLowerText, 0, 0, 1, 1),
              Piece(kGrDimLeftText, 0, 0, 1, 1), Piece(kGrDimRightText, 0, 0, 1, 1)});
    Tree* root = With(Piece(kGrDimRoot, 0, 0, 1, 1), {around});
    struct Case {
        const Tree* node;
        int type;
    };
    const Case cases[] = {
        {block->GetChild(1), 0},
        {block->GetChild(2), 7},
        {around->GetChild(3), 22},
        {around->GetChild(4), 23},
        {around->GetChild(1), 24},
        {around->GetChild(2), 25},
        {tol->GetChild(0), 6},
        {value->GetChild(0), 2},
        // A unit symbol, second child of its value group: a plain added text.
        {value->GetChild(1), 8},
        {root, 8},
    };
    for (const Case& c : cases) EXPECT_EQ(F::TextTypeOf(c.node), c.type) << c.node->value.kind;
    value->GetChild(0)->value.fake = 1;
    EXPECT_EQ(F::TextTypeOf(value->GetChild(0)), 4);
    // A leaf under a non-first child on the way up to its value: type 8.
    Tree* level = With(Piece(kGrDimValue, 0, 0, 1, 1),
                       {Piece(kGrDimValueLevel, 0, 0, 1, 1), Piece(kGrDimValueLevel, 0, 0, 1, 1)});
    With(level->GetChild(1), {Piece(kGrDimNumerator, 0, 0, 1, 1)});
    Tree* holder = With(Piece(kGrDimRoot, 0, 0, 1, 1), {level});
    EXPECT_EQ(F::TextTypeOf(level->GetChild(1)->GetChild(0)), 8);
    delete holder;
    delete root;
}

TEST_F(DimTreeTexts, FrameOutlines)
{
    const Kit_pnt o(10, 20, 0);
    const Kit_vec w(20, 0, 0);
    const Kit_vec h(0, 5, 0);
    const Kit_pnt m(20, 22.5, 0);
    struct Case {
        int code;
        std::uint32_t count;
        int kind;
    };
    const Case cases[] = {{1, 5, 1},  {2, 21, 3}, {3, 6, 7}, {4, 43, 10}, {5, 5, 2},
                          {6, 22, 4}, {7, 5, 5},  {8, 4, 6}, {9, 0, 0},   {0, 0, 0}};
    for (const Case& c : cases) {
        Kit_tab<Kit_pnt> points;
        points.push_back(Kit_pnt(1, 1, 1));
        int kind = -1;
        F::FramePolyline(c.code, o, w, h, points, kind);
        EXPECT_EQ(points.size(), c.count) << c.code;
        EXPECT_EQ(kind, c.kind) << c.code;
        if (c.count > 0) {
            EXPECT_TRUE(SamePoint(points[0], points[c.count - (c.code == 6 ? 2 : 1)]));
        }
    }
    Kit_tab<Kit_pnt> p;
    int kind = 0;
    F::FramePolyline(1, o, w, h, p, kind);
    EXPECT_TRUE(SamePoint(p[1], Kit_pnt(30, 20, 0)));
    EXPECT_TRUE(SamePoint(p[2], Kit_pnt(30, 25, 0)));
    // Rounded ends: 2.5 (half the height) beyond each end, at mid height.
    F::FramePolyline(4, o, w, h, p, kind);
    EXPECT_TRUE(SamePoint(p[10], Kit_pnt(32.5, 22.5, 0)));
    EXPECT_TRUE(SamePoint(p[31], Kit_pnt(7.5, 22.5, 0)));
    // The pointed end lies 2.5 beyond the right edge.
    F::FramePolyline(3, o, w, h, p, kind);
    EXPECT_TRUE(SamePoint(p[2], Kit_pnt(32.5, 22.5, 0)));
    // Fixed sizes at the centre whatever the box: a diamond of diagonals 10,
    // a circle of diameter 5, a triangle pointing up.
    F::FramePolyline(7, o, w, h, p, kind);
    EXPECT_TRUE(SamePoint(p[0], m - Kit_vec(5, 0, 0)));
    EXPECT_TRUE(SamePoint(p[3], m + Kit_vec(0, 5, 0)));
    F::FramePolyline(6, o, w, h, p, kind);
    EXPECT_TRUE(SamePoint(p[5], m + Kit_vec(0, 2.5, 0)));
    EXPECT_TRUE(SamePoint(p[21], m - Kit_vec(2.5, 0, 0)));
    F::FramePolyline(8, o, w, h, p, kind);
    EXPECT_TRUE(SamePoint(p[0], m + Kit_vec(0, 6.666666666666667, 0)));
    // The circle of code 2 has the box's width as diameter.
    F::FramePolyline(2, o, w, h, p, kind);
    EXPECT_TRUE(SamePoint(p[5], m + Kit_vec(0, 10, 0)));
}

TEST_F(DimTreeTexts, BarsAndInnerBox)
{
    // A stacked fraction 3 over 4 of height 2 each with a gap of 1.
    Tree* fraction =
        With(Piece(kGrDimFraction, 0, 0, 2, 5),
             {Piece(kGrDimNumerator, 0, 3, 2, 2, "3"), Piece(kGrDimDenominator, 0, 0, 2, 2, "4")});
    Place(fraction);
    Kit_AnnotationTextList none;
    Kit_tab<Kit_pnt> bar;
    F::BarPoints(none, fraction, bar);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_TRUE(SamePoint(bar[0], Kit_pnt(0, 2.5, 0)));
    EXPECT_TRUE(SamePoint(bar[1], Kit_pnt(2, 2.5, 0)));

    // A side-by-side pair of widths 3 and 4 in a group of width 10.
    Tree* pair =
        With(Piece(kGrDimTolerancePair, 0, 0, 10, 2),
             {Piece(kGrDimUpperTolerance, 0, 0, 3, 2), Piece(kGrDimLowerTolerance, 7, 0, 4, 2)});
    Place(pair);
    Kit_tab<Kit_pnt> slash;
    F::SlashPoints(none, pair, slash);
    ASSERT_EQ(slash.size(), 2u);
    EXPECT_TRUE(SamePoint(slash[0], Kit_pnt(4, 0, 0)));
    EXPECT_TRUE(SamePoint(slash[1], Kit_pnt(5, 2, 0)));

    Kit_GrDimText framed;
    framed.box.Set(Kit_pnt(1, 1, 0), 16, 9, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    framed.marginX = 3.0;
    framed.marginY = 2.0;
    Kit_OrientedBox inner;
    F::InnerBox(inner, framed, true);
    EXPECT_TRUE(SamePoint(inner.GetOrigin(), Kit_pnt(4, 3, 0)));
    EXPECT_NEAR(inner.GetWidth(), 10.0, kTol);
    EXPECT_NEAR(inner.GetHeight(), 5.0, kTol);
    F::InnerBox(inner, framed, false);
    EXPECT_NEAR(inner.GetWidth(), 16.0, kTol);
    delete fraction;
    delete pair;
}

TEST_F(DimTreeTexts, LeavesBecomeTexts)
{
    F f;
    f.defaultHeight = 2.5;
    g5r_drw_set_view_scale(2.0);
    // A single leaf: one text, no line; its map is the piece's own.
    Tree* leaf = With(Piece(kGrDimRoot, 0, 0, 6, 2.5), {Piece(kGrDimValue, 0, 0, 6, 2.5, "12")});
    leaf->GetChild(0)->value.info->SetValue(Kit_string("KitUnit"), Kit_Val(Kit_string("MM")));
    Place(leaf);
    Kit_AnnotationTextList texts;
    Kit_tab<Kit_tab<Kit_pnt>> lines;
    f.TreeToTexts(texts, leaf, lines, 1, 0);
    ASSERT_EQ(texts.GetNumTexts(), 1);
    EXPECT_EQ(lines.size(), 0u);
    const Kit_AnnotationText& t = texts.GetText(0);
    EXPECT_EQ(t.GetString(), Kit_string("12"));
    EXPECT_EQ(t.GetTextType(), 2);
    EXPECT_NEAR(t.GetStyle().GetCharHeight(), 5.0, kTol);
    EXPECT_EQ(t.GetInfo().get(), leaf->GetChild(0)->value.info.get());
    EXPECT_TRUE(const_cast<Kit_AnnotationText&>(t).GetSubType().IsBasisVal());
    delete leaf;
    g5r_drw_set_view_scale(1.0);

    // A stacked fraction: three texts, one two-point bar.
    Tree* fraction =
        With(Piece(kGrDimFraction, 2, 0, 2, 5),
             {Piece(kGrDimNumerator, 2, 3, 2, 2, "3"), Piece(kGrDimDenominator, 2, 0, 2, 2, "4")});
    fraction->value.hBar = 1;
    Tree* value = With(Piece(kGrDimValue, 0, 0, 4, 5),
                       {Piece(kGrDimFractionWhole, 0, 1, 2, 2, "1"), fraction});
    Tree* root = With(Piece(kGrDimRoot, 0, 0, 4, 5), {value});
    Place(root);
    Kit_AnnotationTextList list;
    Kit_tab<Kit_tab<Kit_pnt>> bars;
    f.TreeToTexts(list, root, bars, 0, 0);
    ASSERT_EQ(list.GetNumTexts(), 3);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].size(), 2u);
    EXPECT_TRUE(SamePoint(bars[0][0], Kit_pnt(2, 2.5, 0)));
    // Shown 0: every text blanked, also the ones whose piece had no map.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.GetText(i).GetInfo()->GetBlankedStatus(), 1) << i;
    EXPECT_EQ(list.GetText(1).GetEntityListKind(), 0);
    EXPECT_TRUE(const_cast<Kit_AnnotationText&>(list.GetText(1)).GetSubType().IsUpperFrac());
    delete root;

    // A slanted pair: one slash.
    Tree* pair = With(Piece(kGrDimTolerancePair, 0, 0, 10, 2),
                      {Piece(kGrDimValue, 0, 0, 3, 2, "a"), Piece(kGrDimValue, 7, 0, 4, 2, "b")});
    pair->value.slashBar = 1;
    Tree* top = With(Piece(kGrDimRoot, 0, 0, 10, 2), {pair});
    top->value.shown = 0;
    Place(top);
    Kit_AnnotationTextList two;
    Kit_tab<Kit_tab<Kit_pnt>> slash;
    f.TreeToTexts(two, top, slash, 1, 0);
    EXPECT_EQ(two.GetNumTexts(), 2);
    ASSERT_EQ(slash.size(), 1u);
    EXPECT_TRUE(SamePoint(slash[0][1], Kit_pnt(5, 2, 0)));
    EXPECT_EQ(two.GetText(0).GetInfo()->GetBlankedStatus(), 0);
    delete top;
}

TEST_F(DimTreeTexts, FramedGroupsAndTheirEntityLists)
{
    F f;
    f.defaultHeight = 2.5;
    auto framedTree = [] {
        Tree* group =
            With(Piece(kGrDimPrefixSuffixBlock, -3, -2, 16, 6.5),
                 {Piece(kGrDimValue, 0, 0, 6, 2.5, "10"), Piece(kGrDimSuffix, 7, 0, 3, 2.5, "H")});
        group->value.frameCode = 1;
        group->value.marginX = 3;
        group->value.marginY = 2;
        Tree* root = With(Piece(kGrDimRoot, -3, -2, 16, 6.5), {group});
        Place(root);
        return root;
    };
    Tree* root = framedTree();
    Kit_AnnotationTextList texts;
    Kit_tab<Kit_tab<Kit_pnt>> lines;
    f.TreeToTexts(texts, root, lines, 1, 0);
    ASSERT_EQ(texts.GetNumTexts(), 2);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 5u);
    // The outline around the group's box with its margins.
    EXPECT_TRUE(SamePoint(lines[0][0], Kit_pnt(-3, -2, 0)));
    EXPECT_TRUE(SamePoint(lines[0][2], Kit_pnt(13, 4.5, 0)));
    // Only the first text carries the frame curve; both carry its kind.
    EXPECT_EQ(texts.GetText(0).GetEntityListKind(), 1);
    EXPECT_EQ(texts.GetText(1).GetEntityListKind(), 1);
    Kit_tab<Kit_SmartPtr<Kit_Entity>> first;
    texts.GetText(0).EntityList().CopyTo(first);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(Kit_Polyline::CheckedCast(first[0].get()), nullptr);
    Kit_tab<Kit_SmartPtr<Kit_Entity>> second;
    texts.GetText(1).EntityList().CopyTo(second);
    EXPECT_EQ(second.size(), 0u);
    delete root;

    // A first text that already has an entity list: no outline, and the
    // later texts get kind 0.
    root = framedTree();
    Kit_AnnotationTextList before;
    Kit_AnnotationText held;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    entities.push_back(Kit_SmartPtr<Kit_Entity>(Kit_Polyline::create(Kit_pnt(), Kit_pnt(1, 0, 0))));
    held.SetEntityList(9, entities);
    Kit_tab<Kit_pnt> points;
    Kit_AnnotationText plain;
    before.AddText(held);
    before.AddText(plain);
    f.FrameTexts(before, root->GetChild(0), points, 0, 1);
    EXPECT_EQ(points.size(), 0u);
    EXPECT_EQ(before.GetText(0).GetEntityListKind(), 9);
    EXPECT_EQ(before.GetText(1).GetEntityListKind(), 0);
    delete root;
}
