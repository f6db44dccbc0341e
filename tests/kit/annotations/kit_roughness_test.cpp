/*
 * Checks Kit_Roughness both as a holder of texts and as the builder of a V-shaped sign drawn from
 * their corners. The first tests cover the anchor points spanning the texts and how placing,
 * cloning and transforming affect them. The later ones place texts 3 and 5, which fix the two
 * arms, and compare BuildSymbolPoints and GetSymbolBox with the closed formula in SignFor. Text
 * boxes are given as x, y, width and height, with x and y at the lower left.
 */
#include "kit/annotations/kit_roughness.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/base/kit_transfo.h"
#include "tests/kit/annotations/annotation_geometry_helpers.h"

namespace {

using annotation_test::Box;
using annotation_test::ExpectPoint;
using annotation_test::Text;

TEST(RoughnessTest, NewRoughnessIsEmpty) {
    Kit_SmartPtr<Kit_Roughness> r = Kit_Roughness::Create();
    EXPECT_EQ(r->GetMode(), 0);
    EXPECT_EQ(r->GetRoughnessType(), 0);
    EXPECT_EQ(r->GetText1().GetString().len(), 0);
    EXPECT_EQ(r->GetContactAreaText().GetString().len(), 0);
    ExpectPoint(r->GetReferencePoint(), Kit_pnt());
    EXPECT_EQ(r->GetAnchor(), 6);
    // GetType gives the class number, which is separate from the roughness type read above.
    // IsKindOf accepts that number and also 903 and 1007.
    EXPECT_EQ(r->GetType(), 909);
    EXPECT_TRUE(r->IsKindOf(909));
    EXPECT_TRUE(r->IsKindOf(903));
    EXPECT_TRUE(r->IsKindOf(1007));
    EXPECT_FALSE(r->IsKindOf(912));
}

TEST(RoughnessTest, AnchorPointsSpanEveryTextEmptyOnesIncluded) {
    // One text at (2,1)-(12,5); the eight empty texts sit at the origin and
    // widen the span down to it.
    struct Case {
        const char* name;
        Kit_AnnotationText text;
        Kit_pnt low, high;
    };
    // The third text covers (-6,-2) to (-2,-1), yet the high corner is (0,0) because the empty
    // texts at the origin count towards the span.
    const Case cases[] = {
        {"at the origin", Text("Ra", 0, 0, 10, 4), Kit_pnt(0, 0, 0), Kit_pnt(10, 4, 0)},
        {"away from it", Text("Ra", 2, 1, 10, 4), Kit_pnt(0, 0, 0), Kit_pnt(12, 5, 0)},
        {"left of it", Text("Ra", -6, -2, 4, 1), Kit_pnt(-6, -2, 0), Kit_pnt(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Roughness> r = Kit_Roughness::Create();
        r->SetText2(c.text);
        Kit_pnt p[9];
        r->GetAnchorPoints(p);
        const Kit_pnt mid = (c.low + c.high) / 2.0;
        ExpectPoint(p[6], c.low);
        ExpectPoint(p[2], c.high);
        ExpectPoint(p[0], Kit_pnt(c.low.x, c.high.y, 0));
        ExpectPoint(p[8], Kit_pnt(c.high.x, c.low.y, 0));
        ExpectPoint(p[4], mid);
        ExpectPoint(p[1], Kit_pnt(mid.x, c.high.y, 0));
        ExpectPoint(p[3], Kit_pnt(c.low.x, mid.y, 0));
        ExpectPoint(p[5], Kit_pnt(c.high.x, mid.y, 0));
        ExpectPoint(p[7], Kit_pnt(mid.x, c.low.y, 0));
    }
}

TEST(RoughnessTest, AnchorPointsFollowTheAnnotationAxes) {
    // Turned a quarter: the text's X extent becomes the height of the frame.
    Kit_SmartPtr<Kit_Roughness> r = Kit_Roughness::Create();
    r->SetText1(Text("Ra", 0, 0, 10, 4));
    // The angle turns the frame in which the span is measured, but not the text's own box. Along U
    // the box runs from y = 0 to 4, and along V, which is -x, from -10 to 0. Anchor 6 is therefore
    // 0 * U - 10 * V = (10,0).
    r->SetAngle(M_PI / 2);
    Kit_pnt p[9];
    r->GetAnchorPoints(p);
    // Frame origin (0,0), U = (0,1), V = (-1,0): lower bound (0,-10), upper (4,0).
    ExpectPoint(p[6], Kit_pnt(10, 0, 0));
    ExpectPoint(p[2], Kit_pnt(0, 4, 0));
    ExpectPoint(p[8], Kit_pnt(10, 4, 0));
}

// The span starts as (-1,-1) to (12,5). For k = 6 the offset is (20,-7) - (-1,-1) = (21,-6), for k
// = 2 it is (8,-12).
TEST(RoughnessTest, SetPositionMovesEveryTextByTheAnchorOffset) {
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        Kit_SmartPtr<Kit_Roughness> r = Kit_Roughness::Create();
        r->SetModeText(Text("M", -1, -1, 1, 1));
        r->SetText3(Text("Ra", 2, 1, 10, 4));
        const Kit_pnt target(20, -7, 0);
        Kit_pnt before[9];
        r->GetAnchorPoints(before);
        EXPECT_EQ(r->SetPosition(target, k), 0);
        Kit_pnt after[9];
        r->GetAnchorPoints(after);
        // This holds only if the empty texts move as well. Left at the origin, they would pull
        // anchor 6 back to x = 0.
        ExpectPoint(after[k], target);
        const Kit_pnt v = target - before[k];
        ExpectPoint(r->GetModeText().GetInnerBox().GetOrigin(), Kit_pnt(-1, -1, 0) + v);
        ExpectPoint(r->GetText3().GetInnerBox().GetOrigin(), Kit_pnt(2, 1, 0) + v);
        // The reference point started at the origin, so after the move it equals the offset
        // itself.
        ExpectPoint(r->GetReferencePoint(), v);
        ExpectPoint(r->GetPosition(), target);
        EXPECT_EQ(r->GetAnchor(), k);
    }
}

TEST(RoughnessTest, MoveToAndSymbolHeightLeaveTheTexts) {
    Kit_SmartPtr<Kit_Roughness> r = Kit_Roughness::Create();
    r->SetText1(Text("Ra", 2, 1, 10, 4));
    Kit_pnt before[9], after[9];
    r->GetAnchorPoints(before);
    // MoveTo changes the stored position alone, unlike SetPosition, which carries the texts and
    // the reference point along.
    r->MoveTo(Kit_pnt(50, 50, 0));
    r->SetSymbolHeight(7.0);
    r->GetAnchorPoints(after);
    for (int k = 0; k < 9; ++k) ExpectPoint(after[k], before[k]);
    ExpectPoint(r->GetPosition(), Kit_pnt(50, 50, 0));
    EXPECT_DOUBLE_EQ(r->GetSymbolHeight(), 7.0);
    // Texts are moved by hand.
    r->TranslateTexts(Kit_pnt(1, 2, 0));
    ExpectPoint(r->GetText1().GetInnerBox().GetOrigin(), Kit_pnt(3, 3, 0));
    ExpectPoint(r->GetReferencePoint(), Kit_pnt());
}

TEST(RoughnessTest, CloneHoldsItsOwnTexts) {
    Kit_SmartPtr<Kit_Roughness> r = Kit_Roughness::Create();
    r->SetText6(Text("0.8", 0, 0, 6, 3));
    r->SetMode(2);
    Kit_SmartPtr<Kit_Roughness> copy(static_cast<Kit_Roughness*>(r->Clone()));
    // Changing the copy after cloning shows whether the two share text storage: the original must
    // keep "0.8" and mode 2.
    copy->SetText6(Text("1.6", 5, 5, 6, 3));
    copy->SetMode(1);
    EXPECT_EQ(r->GetText6().GetString(), Kit_string("0.8"));
    EXPECT_EQ(r->GetMode(), 2);
    EXPECT_EQ(copy->GetText6().GetString(), Kit_string("1.6"));
}

TEST(RoughnessTest, TransformScalesTextsAndCarriesTheReferencePoint) {
    Kit_SmartPtr<Kit_Roughness> r = Kit_Roughness::Create();
    r->SetText1(Text("Ra", 1, 1, 10, 4));
    // The empty texts at the origin put anchor 6 there: everything moves by (3,0).
    r->SetPosition(Kit_pnt(3, 0, 0), 6);
    // Points map to 2 * p + (1,1). After the move above, the text sits at (4,1) and the reference
    // point at (3,0), so they land on (9,3) and (7,1).
    Kit_transfo t;
    t.SetScale(2.0);
    t.SetOrigin(1, 1, 0);
    r->Transform(t);
    const Kit_OrientedBox box = r->GetText1().GetInnerBox();
    EXPECT_NEAR(box.GetWidth(), 20.0, 1e-9);
    EXPECT_NEAR(box.GetHeight(), 8.0, 1e-9);
    ExpectPoint(r->GetReferencePoint(), Kit_pnt(3 * 2 + 1, 0 * 2 + 1, 0));
    ExpectPoint(box.GetOrigin(), Kit_pnt(4 * 2 + 1, 1 * 2 + 1, 0));
}

// The sign: short arm from S's top-right d = (0,0), long arm up to T = (10,5).
struct Sign {
    double c, s, r;
};
// Takes the horizontal run w and the height difference h between the arm tops. Both arms lean at
// 60 degrees, so the vertex lies c below the short arm's top and s = c / sqrt(3) to its right. The
// long arm then requires h + c = sqrt(3) * (w - s), which solves to the formula for c. The radius
// c / 3 is that of the circle inscribed in an equilateral triangle of height c. For w = 10 and h =
// 5, c is about 6.16, s 3.56 and r 2.05.
Sign SignFor(double w, double h) {
    const double c = (w * std::sqrt(3.0) - h) / 2.0;
    return {c, c / std::sqrt(3.0), c / 3.0};
}

Kit_SmartPtr<Kit_Roughness> RoughnessWithArms() {
    Kit_SmartPtr<Kit_Roughness> r = Kit_Roughness::Create();
    r->SetText3(Text("3", -4, -3, 4, 3));  // top-right (0,0)
    r->SetText5(Text("5", 10, 2, 6, 3));   // top-left (10,5), top-right (16,5)
    return r;
}

// Points 0, 1 and 2 are the short arm's top, the vertex and the long arm's top. Point 3 ends the
// extension line, point 4 the bar, and point 5 is the centre of the inscribed circle.
TEST(RoughnessTest, SymbolPointsOfTheV) {
    Kit_SmartPtr<Kit_Roughness> r = RoughnessWithArms();
    Kit_tab<Kit_pnt> p;
    double radius = 0.0;
    r->BuildSymbolPoints(p, radius);
    ASSERT_EQ(p.size(), 6u);
    const Sign g = SignFor(10, 5);
    EXPECT_NEAR(g.c, 6.160254, 1e-6);
    EXPECT_NEAR(radius, g.r, 1e-9);
    ExpectPoint(p[0], Kit_pnt(0, 0, 0));
    ExpectPoint(p[1], Kit_pnt(g.s, -g.c, 0));
    ExpectPoint(p[2], Kit_pnt(10, 5, 0));
    ExpectPoint(p[3], Kit_pnt(16, 5, 0));
    ExpectPoint(p[4], Kit_pnt(2 * g.s, 0, 0));
    ExpectPoint(p[5], Kit_pnt(g.s, -g.c + 2 * g.r, 0));
    // The bar, the vertex and the short arm make an equilateral triangle
    // whose incentre is point 5.
    EXPECT_NEAR((p[1] - p[0]).Norm(), 2 * g.s, 1e-9);
    EXPECT_NEAR((p[1] - p[4]).Norm(), 2 * g.s, 1e-9);
    // A corner of an equilateral triangle lies two inscribed radii from the centre, which confirms
    // point 5 without using its coordinates.
    EXPECT_NEAR((p[5] - p[0]).Norm(), 2 * g.r, 1e-9);
}

TEST(RoughnessTest, SymbolPointsFromTheContactAreaAndTheRun) {
    struct Case {
        const char* name;
        bool contact, text4;
        Kit_pnt top, lineEnd;
    };
    // The contact area text covers (12,4) to (20,6), so its top left replaces that of text 5 as
    // the arm's top and its right side ends the line. Text 4 reaches x = 17 + 8 = 25 and changes
    // only the end of the line, whose height stays 5.
    const Case cases[] = {
        {"text5 only", false, false, Kit_pnt(10, 5, 0), Kit_pnt(16, 5, 0)},
        // The contact area text moves the long arm's top; the run grows by it.
        {"contact area", true, false, Kit_pnt(12, 6, 0), Kit_pnt(20, 6, 0)},
        // A wider text under the line stretches the extension line.
        {"text4 further right", false, true, Kit_pnt(10, 5, 0), Kit_pnt(25, 5, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Roughness> r = RoughnessWithArms();
        if (c.contact) r->SetContactAreaText(Text("CA", 12, 4, 8, 2));
        if (c.text4) r->SetText4(Text("4", 17, 0, 8, 2));
        Kit_tab<Kit_pnt> p;
        double radius = 0.0;
        r->BuildSymbolPoints(p, radius);
        ExpectPoint(p[2], c.top);
        ExpectPoint(p[3], c.lineEnd);
        // The short arm's top is at the origin here, so the coordinates of the long arm's top
        // serve directly as w and h.
        const Sign g = SignFor(c.top.x, c.top.y);
        ExpectPoint(p[1], Kit_pnt(g.s, -g.c, 0));
    }
}

TEST(RoughnessTest, LongArmBelowTheShortArm) {
    // T lower than d: h is the drop, never negative.
    Kit_SmartPtr<Kit_Roughness> r = Kit_Roughness::Create();
    r->SetText3(Text("3", -4, 2, 4, 3));  // d = (0,5)
    r->SetText5(Text("5", 10, -3, 6, 3)); // T = (10,0)
    Kit_tab<Kit_pnt> p;
    double radius = 0.0;
    r->BuildSymbolPoints(p, radius);
    // The drop from 5 to 0 enters as +5, giving the same c of about 6.16 as the rising case. A
    // signed -5 would give about 11.16 and a much deeper V. The vertex is measured down from the
    // short arm's top, hence 5 - c.
    const Sign g = SignFor(10, 5);
    ExpectPoint(p[1], Kit_pnt(g.s, 5 - g.c, 0));
    EXPECT_NEAR(radius, g.r, 1e-9);
}

// With flag 0 the box covers the texts only. With flag 1 it also takes in the sign, whose vertex
// at y = -c, about -6.16, lies below text 3. Types 1 and 3 add a circle of radius r around the
// long arm's top, raising the upper edge to about 7.05, while types 0 and 2 leave it at 5.
TEST(RoughnessTest, SymbolBoxByTypeAndFlag) {
    const Sign g = SignFor(10, 5);
    struct Case {
        int type;
        unsigned char flag;
        Kit_pnt low, high;
    };
    // Texts alone: text3 (-4,-3)-(0,0) and text5 (10,2)-(16,5).
    const Case cases[] = {
        {0, 0, Kit_pnt(-4, -3, 0), Kit_pnt(16, 5, 0)},
        {2, 1, Kit_pnt(-4, -g.c, 0), Kit_pnt(16, 5, 0)},
        {0, 1, Kit_pnt(-4, -g.c, 0), Kit_pnt(16, 5, 0)},
        // The junction circle's top reaches above T.
        {1, 1, Kit_pnt(-4, -g.c, 0), Kit_pnt(16, 5 + g.r, 0)},
        {3, 1, Kit_pnt(-4, -g.c, 0), Kit_pnt(16, 5 + g.r, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.flag);
        Kit_SmartPtr<Kit_Roughness> r = RoughnessWithArms();
        r->SetType(c.type);
        Kit_OrientedBox box;
        r->GetSymbolBox(box, c.flag);
        ExpectPoint(box.GetAnchorPoint(6), c.low);
        ExpectPoint(box.GetAnchorPoint(2), c.high);
    }
}

// Differs from GetAnchorPoints, where empty texts do widen the span. Here text 5 counts even when
// empty, pushing the high corner to 30 + 2 = 32, while the empty text 1 is passed over; counting
// it would put the low corner at (-10,-10).
TEST(RoughnessTest, SymbolBoxTakesAnEmptyText5AndSkipsOtherEmptyTexts) {
    Kit_SmartPtr<Kit_Roughness> r = Kit_Roughness::Create();
    Kit_AnnotationText empty = Text("", 30, 30, 2, 2);
    r->SetText5(empty);
    r->SetText1(Text("", -10, -10, 1, 1));
    r->SetText2(Text("Ra", 0, 0, 4, 2));
    Kit_OrientedBox box;
    r->GetSymbolBox(box, 0);
    ExpectPoint(box.GetAnchorPoint(6), Kit_pnt(0, 0, 0));
    ExpectPoint(box.GetAnchorPoint(2), Kit_pnt(32, 32, 0));
}

}  // namespace
