// The pieces of a dimension's text and their tree: creating and measuring
// pieces, the twelve arrangement codes, appending beside a node, searching,
// comparing and re-boxing trees, placing them in the dimension plane, the
// annotation sub-type bits of each kind, and the pieces' attributes.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_text_type.h"
#include "kit/base/kit_info.h"
#include "kit/text/g5r_dim_text_pieces.h"
#include "kit/text/g5r_dim_value_formatter.h"
#include "kit/text/g5r_text_state.h"
#include "kit/text/kit_gr_dim_text.h"

namespace {

constexpr double kTol = 1e-9;
using F = g5r_DimValueFormatter;
using Tree = Kit_GrDimTextTree;
using Bits = Kit_TextSubType;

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

struct Box {
    double x, y, w, h;
};

void ExpectBox(const Kit_GrDimText& p, Box b)
{
    EXPECT_NEAR(p.x, b.x, kTol);
    EXPECT_NEAR(p.y, b.y, kTol);
    EXPECT_NEAR(p.width, b.w, kTol);
    EXPECT_NEAR(p.height, b.h, kTol);
}

std::uint32_t Bit(Bits::Bit b) { return 1u << b; }

class DimTextPieces : public testing::Test {
protected:
    void SetUp() override { g5r_text_state().reset(); }
    void TearDown() override { g5r_text_state().reset(); }
};

}  // namespace

TEST_F(DimTextPieces, PieceDefaultsAndSharedAttributes)
{
    Kit_GrDimText p;
    EXPECT_EQ(p.widthRatio, 0.0);
    EXPECT_EQ(p.scaleRatio, 1.0);
    EXPECT_NEAR(p.slant, 1.5707963267948966, kTol);
    EXPECT_EQ(p.shown, 1);
    EXPECT_EQ(p.kind, 0);
    ASSERT_FALSE(p.info.IsNull());
    EXPECT_EQ(p.info->GetCount(), 0);

    // A copy shares the map; Reset gives a new one.
    Kit_GrDimText q(p);
    EXPECT_EQ(q.info.get(), p.info.get());
    q.Reset();
    EXPECT_NE(q.info.get(), p.info.get());

    const Kit_GrDimText v(kGrDimValue, Kit_string("12"), 3.5, 0.8, Kit_string("ROM1"), 2.0);
    EXPECT_EQ(v.kind, kGrDimValue);
    EXPECT_EQ(v.height, 3.5);
    EXPECT_EQ(v.widthRatio, 0.8);
    EXPECT_EQ(v.scaleRatio, 2.0);
    EXPECT_EQ(v.font, Kit_string("ROM1"));
}

TEST_F(DimTextPieces, NewPiecesAreMeasured)
{
    F f;
    f.defaultFont = Kit_string("ROM1");
    f.defaultWidthRatio = 1.0;
    // A stroke glyph is 40/42 of the height wide: "AB" at 4.2 is 8 wide.
    std::unique_ptr<Tree> ab(f.NewPiece(kGrDimValue, Kit_string("AB"), 4.2));
    EXPECT_NEAR(ab->value.width, 8.0, kTol);
    EXPECT_NEAR(ab->value.height, 4.2, kTol);
    EXPECT_EQ(ab->value.x, 0.0);
    EXPECT_EQ(ab->GetNumChildren(), 0);

    // The styled piece takes its own width ratio and font.
    std::unique_ptr<Tree> narrow(
        f.NewStyledPiece(kGrDimUnitSymbol, Kit_string("AB"), 4.2, 0.5, Kit_string("GOTH")));
    EXPECT_NEAR(narrow->value.width, 4.0, kTol);
    EXPECT_EQ(narrow->value.font, Kit_string("GOTH"));

    // An empty piece has no width and keeps its character height.
    std::unique_ptr<Tree> empty(f.NewPiece(kGrDimValue, Kit_string(""), 4.2));
    EXPECT_EQ(empty->value.width, 0.0);
    EXPECT_NEAR(empty->value.height, 4.2, kTol);

    // Measuring again follows a changed text.
    ab->value.text = Kit_string("ABCD");
    EXPECT_EQ(F::MeasurePiece(ab->value), 0);
    EXPECT_NEAR(ab->value.width, 16.0, kTol);
}

// A = (10, 20, 30, 6) holding a value (10, 23, 20, 3) as first leaf and a
// tolerance block; B = (0, 0, 8, 4) holding one piece at (1, 1); gap 1.
TEST_F(DimTextPieces, ArrangementCodesPlaceTheSecondTree)
{
    struct Case {
        int code;
        double bx, by;  // B's new lower-left corner
        Box group;
    };
    const Case cases[] = {
        {1, 41, 23, {10, 20, 39, 7}},      // right, bottom at A's middle
        {2, 41, 20.5, {10, 20, 39, 6}},    // right, top half a leaf above the middle
        {3, 21, 27, {10, 20, 30, 11}},     // above, centred
        {4, 21, 15, {10, 15, 30, 11}},     // below, centred
        {5, 1, 21, {1, 20, 39, 6}},        // left, centred
        {6, 41, 21, {10, 20, 39, 6}},      // right, centred
        {7, 10, 15, {10, 15, 30, 11}},     // below, left edges aligned
        {8, 1, 22.5, {1, 20, 39, 6.5}},    // left, centred on the value
        {9, 41, 22.5, {10, 20, 39, 6.5}},  // right, centred on the value
        {10, 1, 23, {1, 20, 39, 7}},       // left, the value is no fraction: its bottom
        {11, 41, 20, {10, 20, 39, 6}},     // right, bottoms aligned
        {0, 0, 0, {0, 0, 40, 26}},         // unknown codes move nothing
        {13, 0, 0, {0, 0, 40, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Tree* a = With(
            Piece(kGrDimValueWithTolerance, 10, 20, 30, 6),
            {Piece(kGrDimValue, 10, 23, 20, 3, "12"), Piece(kGrDimToleranceBlock, 30, 20, 10, 6)});
        Tree* b = With(Piece(kGrDimSuffix, 0, 0, 8, 4), {Piece(kGrDimSuffix, 1, 1, 3, 2)});
        std::unique_ptr<Tree> g(F::Arrange(a, b, c.code, kGrDimPrefixSuffixBlock, 1.0, false));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->value.kind, kGrDimPrefixSuffixBlock);
        ASSERT_EQ(g->GetNumChildren(), 2);
        EXPECT_EQ(g->GetChild(0), a);
        EXPECT_EQ(g->GetChild(1), b);
        EXPECT_EQ(b->GetParent(), g.get());
        EXPECT_EQ(b->value.gap, 1.0);
        ExpectBox(b->value, {c.bx, c.by, 8, 4});
        // The whole tree moves with it; A stays.
        ExpectBox(b->GetChild(0)->value, {c.bx + 1, c.by + 1, 3, 2});
        ExpectBox(a->value, {10, 20, 30, 6});
        ExpectBox(g->value, c.group);
    }
}

TEST_F(DimTextPieces, CodeTenCentresOnAFractionValue)
{
    Tree* value = With(Piece(kGrDimValue, 10, 23, 20, 3), {Piece(kGrDimFraction, 10, 23, 20, 3)});
    Tree* a = With(Piece(kGrDimValueWithTolerance, 10, 20, 30, 6), {value});
    Tree* b = Piece(kGrDimSuffix, 0, 0, 8, 4);
    std::unique_ptr<Tree> g(F::Arrange(a, b, kDimArrangeLeftOfFraction, kGrDimRoot, 1.0, false));
    ExpectBox(b->value, {1, 22.5, 8, 4});
}

// Main block: value (10, 20, 20, 4), "X", chamfer second value (34, 20, 12,
// 4). Dual block: value (0, 0, 10, 3), "X", chamfer second value (14, 0, 6,
// 3). Gap 1: the dual goes 1 under the main.
TEST_F(DimTextPieces, CodeTwelveCentresTheDualValueUnderTheMain)
{
    struct Case {
        bool mainHasChamfer;
        double bx;
    };
    // With chamfer values their centres meet (40 over 17 + 23); else the
    // values' centres (20 over 5 + 15).
    const Case cases[] = {{true, 23}, {false, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mainHasChamfer);
        Tree* a =
            With(Piece(kGrDimSurroundedBlock, 10, 20, 36, 4),
                 {Piece(kGrDimValue, 10, 20, 20, 4), Piece(kGrDimChamferSeparator, 30, 20, 4, 4),
                  Piece(c.mainHasChamfer ? kGrDimChamferSecond : kGrDimSuffix, 34, 20, 12, 4)});
        Tree* b = With(Piece(kGrDimSurroundedBlock, 0, 0, 20, 3),
                       {Piece(kGrDimValue, 0, 0, 10, 3), Piece(kGrDimChamferSeparator, 10, 0, 4, 3),
                        Piece(kGrDimChamferSecond, 14, 0, 6, 3)});
        std::unique_ptr<Tree> g(
            F::Arrange(a, b, kDimArrangeBelowUnderValue, kGrDimRoot, 1.0, false));
        ExpectBox(b->value, {c.bx, 16, 20, 3});
        const Kit_GrDimText& m1 = a->GetChild(c.mainHasChamfer ? 2 : 0)->value;
        const Kit_GrDimText& m2 = b->GetChild(c.mainHasChamfer ? 2 : 0)->value;
        EXPECT_NEAR(m1.x + m1.width / 2, m2.x + m2.width / 2, kTol);
    }
}

TEST_F(DimTextPieces, ArrangeWithAMissingTree)
{
    // No first tree: entry 0 empty, entry 1 the second, unmoved.
    Tree* b = Piece(kGrDimValue, 5, 6, 7, 8);
    std::unique_ptr<Tree> g(
        F::Arrange(nullptr, b, kDimArrangeRight, kGrDimSurroundedBlock, 2.0, false));
    ASSERT_EQ(g->GetNumChildren(), 2);
    EXPECT_EQ(g->GetChild(0), nullptr);
    EXPECT_EQ(g->GetChild(1), b);
    EXPECT_EQ(b->GetParent(), g.get());
    ExpectBox(b->value, {5, 6, 7, 8});
    ExpectBox(g->value, {5, 6, 7, 8});
    EXPECT_EQ(g->value.kind, kGrDimSurroundedBlock);

    // No second tree: one entry, or an empty second with the keep flag,
    // which re-boxing skips.
    std::unique_ptr<Tree> one(
        F::Arrange(Piece(kGrDimValue, 1, 2, 3, 4), nullptr, 6, 31, 1.0, false));
    EXPECT_EQ(one->GetNumChildren(), 1);
    std::unique_ptr<Tree> kept(
        F::Arrange(Piece(kGrDimValue, 1, 2, 3, 4), nullptr, 6, 31, 1.0, true));
    ASSERT_EQ(kept->GetNumChildren(), 2);
    EXPECT_EQ(kept->GetChild(1), nullptr);
    ExpectBox(kept->value, {1, 2, 3, 4});
    kept->value.width = 99;
    F::RecomputeBoxes(kept.get(), -1);
    ExpectBox(kept->value, {1, 2, 3, 4});

    EXPECT_EQ(F::Arrange(nullptr, nullptr, 1, 31, 0.0, true), nullptr);
}

TEST_F(DimTextPieces, AppendBesideAddsToTheParent)
{
    Tree* n = Piece(kGrDimValue, 0, 0, 10, 4);
    std::unique_ptr<Tree> p(With(Piece(kGrDimSurroundedBlock, 0, 0, 10, 4), {n}));
    Tree* b = Piece(kGrDimSuffix, 0, 0, 6, 4);
    EXPECT_EQ(F::AppendBeside(n, b, kDimArrangeRight, 1.0), 0);
    ASSERT_EQ(p->GetNumChildren(), 2);
    EXPECT_EQ(p->GetChild(0), n);
    EXPECT_EQ(p->GetChild(1), b);
    EXPECT_EQ(n->GetParent(), p.get());
    EXPECT_EQ(b->GetParent(), p.get());
    ExpectBox(b->value, {11, 0, 6, 4});
    ExpectBox(p->value, {0, 0, 17, 4});
    EXPECT_EQ(p->value.kind, kGrDimSurroundedBlock);

    // Nothing to add: an empty entry, the box unchanged.
    EXPECT_EQ(F::AppendBeside(n, nullptr, kDimArrangeRight, 1.0), 0);
    ASSERT_EQ(p->GetNumChildren(), 3);
    EXPECT_EQ(p->GetChild(2), nullptr);
    ExpectBox(p->value, {0, 0, 17, 4});

    // A node without a parent: refused, the tree untouched.
    std::unique_ptr<Tree> lone(Piece(kGrDimValue, 0, 0, 10, 4));
    std::unique_ptr<Tree> other(Piece(kGrDimSuffix, 0, 0, 6, 4));
    EXPECT_EQ(F::AppendBeside(lone.get(), other.get(), kDimArrangeRight, 1.0), -1);
    ExpectBox(other->value, {0, 0, 6, 4});
    EXPECT_EQ(other->GetParent(), nullptr);
}

TEST_F(DimTextPieces, TranslateFindFirstLeafAndSameTexts)
{
    // root(31) -> [group(23) -> [empty, "a"(3)], "b"(3)]
    Tree* a = Piece(kGrDimValue, 1, 1, 1, 1, "a");
    Tree* group = Piece(kGrDimPrefixSuffixBlock, 0, 0, 2, 2);
    group->push(nullptr);
    group->push(a);
    std::unique_ptr<Tree> root(
        With(Piece(kGrDimRoot, 0, 0, 4, 2), {group, Piece(kGrDimValue, 3, 0, 1, 1, "b")}));

    F::Translate(Kit_vec(2, -1, 5), root.get());
    ExpectBox(root->value, {2, -1, 4, 2});
    ExpectBox(a->value, {3, 0, 1, 1});
    ExpectBox(root->GetChild(1)->value, {5, -1, 1, 1});
    EXPECT_EQ(F::Translate(Kit_vec(1, 1, 0), nullptr), 0);

    // Depth first: the value inside the group before the later sibling.
    EXPECT_EQ(F::FindKind(kGrDimValue, root.get()), a);
    EXPECT_EQ(F::FindKind(kGrDimRoot, root.get()), root.get());
    EXPECT_EQ(F::FindKind(kGrDimFraction, root.get()), nullptr);
    EXPECT_EQ(F::FindKind(kGrDimValue, nullptr), nullptr);

    // First children down; an empty first entry ends the walk.
    EXPECT_EQ(F::FirstLeaf(root->GetChild(1)), root->GetChild(1));
    EXPECT_EQ(F::FirstLeaf(root.get()), nullptr);

    std::unique_ptr<Tree> copy(new Tree(*root));
    EXPECT_EQ(F::SameTexts(root.get(), copy.get()), 1);
    copy->GetChild(0)->GetChild(1)->value.text = Kit_string("c");
    EXPECT_EQ(F::SameTexts(root.get(), copy.get()), 0);
    copy->GetChild(0)->GetChild(1)->value.text = Kit_string("a");
    copy->push(nullptr);
    EXPECT_EQ(F::SameTexts(root.get(), copy.get()), 0);
    EXPECT_EQ(F::SameTexts(nullptr, nullptr), 1);
    EXPECT_EQ(F::SameTexts(root.get(), nullptr), 0);
    // An empty entry against a piece.
    std::unique_ptr<Tree> x(With(Piece(0, 0, 0, 0, 0), {Piece(0, 0, 0, 0, 0)}));
    std::unique_ptr<Tree> y(Piece(0, 0, 0, 0, 0));
    y->push(nullptr);
    EXPECT_EQ(F::SameTexts(x.get(), y.get()), 0);
}

TEST_F(DimTextPieces, UnionBox)
{
    Kit_GrDimText out;
    // An empty second box leaves the first.
    std::unique_ptr<Tree> t1(Piece(0, 1, 2, 3, 4));
    std::unique_ptr<Tree> t2(Piece(0, -50, 0, 0, 9));
    F::UnionBox(t1->value, t2->value, out);
    ExpectBox(out, {1, 2, 3, 4});
    // An empty first box still counts with its corner.
    std::unique_ptr<Tree> e(Piece(0, 50, 50, 0, 0));
    std::unique_ptr<Tree> s(Piece(0, 0, 0, 10, 10));
    F::UnionBox(e->value, s->value, out);
    ExpectBox(out, {0, 0, 50, 50});
    // Overlapping boxes.
    std::unique_ptr<Tree> u(Piece(0, 5, -1, 10, 3));
    F::UnionBox(s->value, u->value, out);
    ExpectBox(out, {0, -1, 15, 11});
}

TEST_F(DimTextPieces, RecomputeBoxes)
{
    auto make = [] {
        Tree* inner =
            With(Piece(kGrDimValueWithTolerance, 0, 0, 0, 0),
                 {Piece(kGrDimValue, 0, 0, 10, 4), Piece(kGrDimToleranceBlock, 11, -1, 5, 6)});
        Tree* root = With(Piece(kGrDimSurroundedBlock, 0, 0, 0, 0),
                          {inner, Piece(kGrDimSuffix, 20, 0, 4, 4)});
        root->value.frameCode = 1;
        root->value.marginX = 3.0;
        root->value.marginY = 2.0;
        return std::unique_ptr<Tree>(root);
    };
    // Every level: the inner group (0, -1, 16, 6), the framed root grown by
    // 6 and 4 around (0, -1, 24, 6).
    std::unique_ptr<Tree> all = make();
    EXPECT_EQ(F::RecomputeBoxes(all.get(), -1), 0);
    ExpectBox(all->GetChild(0)->value, {0, -1, 16, 6});
    ExpectBox(all->value, {-3, -3, 30, 10});

    // Depth 1: only the root, over its children's stale boxes; the inner
    // group's empty box still counts with its corner.
    std::unique_ptr<Tree> top = make();
    F::RecomputeBoxes(top.get(), 1);
    ExpectBox(top->GetChild(0)->value, {0, 0, 0, 0});
    ExpectBox(top->value, {-3, -2, 30, 8});

    // Depth 0 or no tree: nothing.
    std::unique_ptr<Tree> none = make();
    F::RecomputeBoxes(none.get(), 0);
    ExpectBox(none->value, {0, 0, 0, 0});
    EXPECT_EQ(F::RecomputeBoxes(nullptr, -1), 0);

    // Children that are all empty give no extent; a leaf keeps its box and
    // still takes its margins.
    std::unique_ptr<Tree> hollow(Piece(kGrDimRoot, 5, 5, 9, 9));
    hollow->push(nullptr);
    F::RecomputeBoxes(hollow.get(), -1);
    ExpectBox(hollow->value, {5, 5, 0, 0});
    std::unique_ptr<Tree> leaf(Piece(kGrDimValue, 1, 1, 4, 2));
    leaf->value.marginX = 0.5;
    leaf->value.marginY = 0.25;
    F::RecomputeBoxes(leaf.get(), -1);
    ExpectBox(leaf->value, {0.5, 0.75, 5, 2.5});
}

TEST_F(DimTextPieces, PlaceTextTreeInTheDimensionPlane)
{
    std::unique_ptr<Tree> root(
        With(Piece(kGrDimRoot, 0, 0, 8, 6), {Piece(kGrDimValue, 3, 4, 5, 6)}));
    // Along +Y: the across axis is Z x X = -X.
    EXPECT_EQ(g5r_dim_place_text_tree(Kit_pnt(100, 50, 0), Kit_vec(0, 1, 0), Kit_vec(1, 1, 0),
                                      root.get(), 2.0),
              0);
    const Kit_OrientedBox& b = root->GetChild(0)->value.box;
    EXPECT_NEAR(b.GetOrigin().x, 100 - 8 + 1, kTol);
    EXPECT_NEAR(b.GetOrigin().y, 50 + 6 + 1, kTol);
    EXPECT_NEAR(b.GetOrigin().z, 0, kTol);
    EXPECT_NEAR(b.GetWidth(), 10, kTol);
    EXPECT_NEAR(b.GetHeight(), 12, kTol);
    EXPECT_NEAR(b.GetXAxis().y, 1, kTol);
    EXPECT_NEAR(b.GetYAxis().x, -1, kTol);
    EXPECT_NEAR(root->value.box.GetOrigin().x, 101, kTol);
    EXPECT_NEAR(root->value.box.GetWidth(), 16, kTol);
}

TEST_F(DimTextPieces, SubtypeBitsOfEachKind)
{
    struct Case {
        int kind;
        int parentKind;
        int index;
        bool hasChildren;
        std::uint32_t in;
        std::uint32_t out;  // the bits added
    };
    const std::uint32_t tolBloc = Bit(Bits::TolBloc);
    const Case cases[] = {
        {1, 7, 0, false, 0, Bit(Bits::Basisval)},
        {2, 3, 0, false, 0, Bit(Bits::ValSplitPart1)},
        {2, 3, 1, false, 0, Bit(Bits::ValSplitPart2)},
        {2, 3, 2, false, 0, Bit(Bits::ValSplitPart3)},
        {3, 31, 0, false, 0, Bit(Bits::Basisval)},
        {3, 31, 0, true, 0, 0},
        {3, 11, 0, true, 0, Bit(Bits::Mainvalpart)},
        {3, 16, 0, false, tolBloc, Bit(Bits::TolValPart) | Bit(Bits::Basisval)},
        {4, 3, 1, false, 0, Bit(Bits::Pow)},
        {5, 23, 1, false, 0, Bit(Bits::Chamfersign)},
        {6, 23, 2, false, 0, Bit(Bits::Chamferright) | Bit(Bits::Basisval)},
        {6, 23, 2, true, 0, Bit(Bits::Chamferright)},
        {7, 3, 0, true, 0, 0},
        {8, 3, 0, true, 0, 0},
        {9, 7, 0, false, 0, Bit(Bits::UpperFrac)},
        {10, 7, 1, false, 0, Bit(Bits::LowerFrac)},
        {11, 26, 0, true, 0, 0},
        {12, 11, 1, true, 0, tolBloc},
        {13, 14, 0, false, 0, Bit(Bits::TolPrefix)},
        {14, 12, 0, true, 0, 0},
        {16, 14, 1, true, 0, 0},
        {17, 20, 0, false, 0, Bit(Bits::TolSign)},
        {18, 12, 0, false, 0, 0},
        {18, 12, 1, false, 0, Bit(Bits::TolLeftParenthesis)},
        {18, 12, 2, false, 0, Bit(Bits::TolRightParenthesis)},
        {19, 3, 0, false, 0, tolBloc | Bit(Bits::TolValPart) | Bit(Bits::TolUpperTol)},
        {19, 3, 1, false, 0, tolBloc | Bit(Bits::TolValPart) | Bit(Bits::TolLowerTol)},
        {19, 3, 2, false, 0, tolBloc | Bit(Bits::TolValPart) | Bit(Bits::TolSign)},
        {20, 16, 0, true, 0, Bit(Bits::TolUpperTol)},
        {21, 16, 1, true, 0, Bit(Bits::TolLowerTol)},
        {22, 12, 0, true, 0, Bit(Bits::TolSymetricalTol)},
        {23, 26, 0, true, 0, 0},
        {24, 23, 0, false, 0, Bit(Bits::Prefix)},
        {25, 23, 2, false, 0, Bit(Bits::Suffix)},
        {26, 31, 0, true, 0, 0},
        {26, 31, 1, true, 0, Bit(Bits::Dual)},
        {27, 26, 1, false, 0, Bit(Bits::LeftText)},
        {28, 26, 2, false, 0, Bit(Bits::RightText)},
        {29, 26, 3, false, 0, Bit(Bits::UpText)},
        {30, 26, 4, false, 0, Bit(Bits::DownText)},
        {31, 26, 0, true, 0, 0},
        {15, 26, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
        std::unique_ptr<Tree> parent(Piece(c.parentKind, 0, 0, 0, 0));
        for (int i = 0; i < c.index; ++i) parent->push(Piece(0, 0, 0, 0, 0));
        Tree* node = Piece(c.kind, 0, 0, 0, 0);
        if (c.hasChildren) node->push(Piece(0, 0, 0, 0, 0));
        parent->push(node);
        std::uint32_t bits = c.in;
        g5r_dim_text_subtype_bits(node, bits);
        EXPECT_EQ(bits, c.in | c.out);
    }

    // The root adds nothing, whatever its kind.
    std::unique_ptr<Tree> root(Piece(kGrDimSurroundedBlock, 0, 0, 0, 0));
    std::uint32_t bits = 0;
    g5r_dim_text_subtype_bits(root.get(), bits);
    EXPECT_EQ(bits, 0u);
}

TEST_F(DimTextPieces, SubtypeBitsAlongThePathIntoTheToleranceBlock)
{
    // root(31) -> [main(26), dual(26) -> [value+tol(11) -> [value(3),
    // block(12) -> [pair(16) -> [upper(20) -> [value(3) leaf]]]]]]
    Tree* leaf = Piece(kGrDimValue, 0, 0, 0, 0, "0.1");
    Tree* block = With(Piece(kGrDimToleranceBlock, 0, 0, 0, 0),
                       {With(Piece(kGrDimTolerancePair, 0, 0, 0, 0),
                             {With(Piece(kGrDimUpperTolerance, 0, 0, 0, 0), {leaf})})});
    Tree* dual = With(Piece(kGrDimSurroundedBlock, 0, 0, 0, 0),
                      {With(Piece(kGrDimValueWithTolerance, 0, 0, 0, 0),
                            {Piece(kGrDimValue, 0, 0, 0, 0, "12"), block})});
    std::unique_ptr<Tree> root(
        With(Piece(kGrDimRoot, 0, 0, 0, 0), {Piece(kGrDimSurroundedBlock, 0, 0, 0, 0), dual}));

    // Bits gathered from the root down to the node.
    auto along = [](const Tree* node) {
        std::vector<const Tree*> path;
        for (const Tree* n = node; n != nullptr; n = n->GetParent()) path.insert(path.begin(), n);
        std::uint32_t bits = 0;
        for (const Tree* n : path) g5r_dim_text_subtype_bits(n, bits);
        return bits;
    };
    EXPECT_EQ(along(leaf), Bit(Bits::Dual) | Bit(Bits::TolBloc) | Bit(Bits::TolUpperTol) |
                               Bit(Bits::TolValPart) | Bit(Bits::Basisval));
    EXPECT_EQ(along(dual->GetChild(0)->GetChild(0)),
              Bit(Bits::Dual) | Bit(Bits::Mainvalpart) | Bit(Bits::Basisval));
    EXPECT_EQ(along(root->GetChild(0)), 0u);
}

TEST_F(DimTextPieces, SpreadAndCollectAttributes)
{
    Tree* first = Piece(kGrDimValue, 0, 0, 0, 0);
    first->value.info->SetValue(Kit_string("KitUnit"), Kit_Val(Kit_string("mm")));
    first->value.info->SetValue(Kit_string("KitPrecision"), Kit_Val(0.01));
    Tree* second = Piece(kGrDimValue, 0, 0, 0, 0);
    second->value.info = Kit_SmartPtr<Kit_Info>();
    std::unique_ptr<Tree> root(With(Piece(kGrDimRoot, 0, 0, 0, 0), {first, second}));

    Kit_SmartPtr<Kit_Info> map = Kit_Info::create();
    map->SetValue(Kit_string("KitUnit"), Kit_Val(Kit_string("in")));
    map->SetValue(Kit_string("Kit_DualPrecision"), Kit_Val(2));
    g5r_DimValueFormatter::SpreadAttributes(root.get(), map);

    // A piece with a map takes the keys, replacing; other keys stay.
    Kit_StatusValue status = 0;
    Kit_Val v;
    ASSERT_EQ(first->value.info->GetValue(Kit_string("KitUnit"), v), 0);
    EXPECT_EQ(v.GetString(status), Kit_string("in"));
    EXPECT_EQ(first->value.info->GetValue(Kit_string("KitPrecision"), v), 0);
    EXPECT_EQ(first->value.info->GetValue(Kit_string("Kit_DualPrecision"), v), 0);
    EXPECT_NE(first->value.info.get(), map.get());
    // A piece without one shares the map.
    EXPECT_EQ(second->value.info.get(), map.get());
    EXPECT_EQ(root->value.info->GetCount(), 2);

    // Collect: the dimension keeps its own values; for the others the first
    // piece pre-order wins.
    first->value.info->SetValue(Kit_string("KitUnit"), Kit_Val(Kit_string("first")));
    root->value.info->SetValue(Kit_string("KitUnit"), Kit_Val(Kit_string("root")));
    second->value.info->SetValue(Kit_string("KitOverrun1"), Kit_Val(1.5));
    Kit_SmartPtr<Kit_Dimension> dim = Kit_Dimension::Create(0, Kit_AnnotationTextList());
    dim->GetRecord()->info = Kit_SmartPtr<Kit_Info>();
    g5r_dim_collect_text_attributes(*dim, root.get());
    ASSERT_FALSE(dim->info().IsNull());
    ASSERT_EQ(dim->info()->GetValue(Kit_string("KitUnit"), v), 0);
    EXPECT_EQ(v.GetString(status), Kit_string("root"));
    EXPECT_EQ(dim->info()->GetValue(Kit_string("KitPrecision"), v), 0);
    EXPECT_EQ(dim->info()->GetValue(Kit_string("KitOverrun1"), v), 0);
    EXPECT_EQ(dim->info()->GetCount(), 4);

    dim->info()->SetValue(Kit_string("KitPrecision"), Kit_Val(Kit_string("kept")));
    g5r_dim_collect_text_attributes(*dim, root.get());
    ASSERT_EQ(dim->info()->GetValue(Kit_string("KitPrecision"), v), 0);
    EXPECT_EQ(v.GetString(status), Kit_string("kept"));
}
