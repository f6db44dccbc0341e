#include "kit/annotations/kit_welding.h"

#include <gtest/gtest.h>

#include "kit/annotations/kit_annotation_records.h"
#include "kit/base/kit_transfo.h"
#include "tests/kit/annotations/annotation_geometry_helpers.h"

namespace {

using annotation_test::ExpectPoint;
using annotation_test::List;
using annotation_test::Text;

// Inner boxes: text1 6 x 3, text2 4 x 2, text3 5 x 3, text4 8 x 2, tail
// 3 x 1.5; outer boxes 1 wider and higher. The tallest text is 3.
Kit_SmartPtr<Kit_Welding> Weld(int code = 0) {
    Kit_SmartPtr<Kit_Welding> w = Kit_Welding::Create();
    w->SetText1(Text("a", 40, 40, 6, 3));
    w->SetText2(Text("b", -40, 9, 4, 2));
    w->SetText3(Text("c", 0, 0, 5, 3));
    w->SetText4(Text("d", 7, 7, 8, 2));
    w->SetTextList(List(Text("e", 3, 3, 3, 1.5)));
    if (code != 0) w->SetCode2(code);
    return w;
}

Kit_pnt Inner(const Kit_AnnotationText& text, int anchor) { return text.GetInnerBox().GetAnchorPoint(anchor); }

TEST(WeldingTest, TextsAroundTheReferenceLine) {
    struct Case {
        int code;
        double a;  // where the right pair starts, from the reference point
    };
    for (const Case& c : {Case{0, 6.0}, Case{4, 9.0}}) {
        SCOPED_TRACE(c.code);
        Kit_SmartPtr<Kit_Welding> w = Weld(c.code);
        const Kit_pnt r = w->GetReferencePoint();
        EXPECT_DOUBLE_EQ(w->GetTallestTextHeight(), 3.0);
        ExpectPoint(Inner(w->GetText1(), 6), r);
        ExpectPoint(Inner(w->GetText2(), 0), r);
        ExpectPoint(Inner(w->GetText3(), 6), r + Kit_pnt(c.a, 0, 0));
        ExpectPoint(Inner(w->GetText4(), 0), r + Kit_pnt(c.a, 0, 0));
        // text4 is the wider of the right pair: the tail starts 3 past its end.
        ExpectPoint(w->GetTextList().GetInnerBox().GetAnchorPoint(3), r + Kit_pnt(c.a + 8 + 3, 0, 0));
        // Outer boxes sit on the line too.
        ExpectPoint(w->GetText1().GetOuterBox().GetAnchorPoint(6), r);
        // Anchor 6 (bottom left of everything) is the position.
        Kit_pnt a[9];
        w->GetAnchorPoints(a);
        ExpectPoint(a[6], w->GetPosition());
        ExpectPoint(a[6], r + Kit_pnt(0, -2, 0));
        ExpectPoint(a[2], r + Kit_pnt(c.a + 14, 3, 0));
    }
}

TEST(WeldingTest, SwappedSidesUseTheOtherCorners) {
    Kit_SmartPtr<Kit_Welding> w = Weld();
    w->SetFlag3(1);
    w->Relayout();
    const Kit_pnt r = w->GetReferencePoint();
    ExpectPoint(Inner(w->GetText2(), 6), r);
    ExpectPoint(Inner(w->GetText1(), 0), r);
    // text1, now below, is the wider: its top-right corner ends the pair.
    ExpectPoint(Inner(w->GetText4(), 6), r + Kit_pnt(6, 0, 0));
    ExpectPoint(Inner(w->GetText3(), 0), r + Kit_pnt(6, 0, 0));
    ExpectPoint(w->GetTextList().GetInnerBox().GetAnchorPoint(3), r + Kit_pnt(6 + 8 + 3, 0, 0));
}

TEST(WeldingTest, SignRunningBackOverItsLeader) {
    // Without leaders nothing changes.
    Kit_SmartPtr<Kit_Welding> alone = Weld();
    Kit_pnt p(1, 1, 0);
    alone->BuildGeometry(p);
    EXPECT_EQ(alone->GetFlag7(), 0);
    ExpectPoint(p, Kit_pnt(1, 1, 0));

    // Length of the sign: 7 + 9 + 3 = 19.
    struct Case {
        Kit_pnt anchor, end;
        unsigned char flag;
    };
    const Case cases[] = {
        {Kit_pnt(30, 0, 0), Kit_pnt(10, 0, 0), 1},  // the line would run back to the anchor
        {Kit_pnt(0, 0, 0), Kit_pnt(10, 0, 0), 0},
        {Kit_pnt(10, 20, 0), Kit_pnt(10, 0, 0), 0},
    };
    for (const Case& c : cases) {
        Kit_SmartPtr<Kit_Welding> w = Weld();
        Kit_tab<Kit_pnt> points;
        points.push_back(c.end);
        w->AddLeader(Kit_Leader::Create(2, 1, c.anchor, 1, points));
        Kit_pnt q = c.end;
        w->BuildGeometry(q);
        EXPECT_EQ(w->GetFlag7(), c.flag);
        const Kit_pnt shift = c.flag ? Kit_pnt(19, 0, 0) : Kit_pnt();
        ExpectPoint(q, c.end + shift);
        const St_polyline* line = w->GetLeader(0)->GetPolylineRecord();
        ExpectPoint(kit_ann_polyline_point(line, 1), c.end + shift);
        ExpectPoint(kit_ann_polyline_point(line, 0), c.anchor);
        if (c.flag) {
            // The tail goes left of the reference point.
            w->Relayout();
            ExpectPoint(w->GetTextList().GetInnerBox().GetAnchorPoint(5),
                        w->GetReferencePoint() - Kit_pnt(3, 0, 0));
        }
    }
}

TEST(WeldingTest, ReplacingIsStableAndMovingKeepsHandMovedTexts) {
    Kit_SmartPtr<Kit_Welding> w = Weld(1);
    w->SetPosition(Kit_pnt(50, 20, 0), 5);
    const Kit_pnt first = Inner(w->GetText3(), 6);
    Kit_pnt a[9];
    w->GetAnchorPoints(a);
    ExpectPoint(a[5], Kit_pnt(50, 20, 0));
    w->SetPosition(Kit_pnt(50, 20, 0), 5);
    ExpectPoint(Inner(w->GetText3(), 6), first);

    // Flag setters do not lay out; MoveTo keeps relative positions.
    w->SetFlag1(1);
    w->SetFlag5(1);
    EXPECT_EQ(w->GetFlag(1), 1);
    w->GetAnchorPoints(a);
    ExpectPoint(a[5], Kit_pnt(50, 20, 0));
    w->MoveTo(Kit_pnt(60, 20, 0));
    ExpectPoint(Inner(w->GetText3(), 6), first + Kit_pnt(10, 0, 0));
    ExpectPoint(w->GetPosition(), Kit_pnt(60, 20, 0));
}

TEST(WeldingTest, TurningAndTransforming) {
    Kit_SmartPtr<Kit_Welding> w = Weld();
    w->SetAngle(M_PI / 2);
    const Kit_pnt r = w->GetReferencePoint();
    // Along X = (0,1,0): the right pair starts 6 up from the reference point.
    ExpectPoint(Inner(w->GetText3(), 6), r + Kit_pnt(0, 6, 0));
    ExpectPoint(w->GetText3().GetInnerBoxXAxis(), Kit_pnt(0, 1, 0));
    ExpectPoint(w->GetText3().GetOuterBoxYAxis(), Kit_pnt(-1, 0, 0));

    Kit_SmartPtr<Kit_Welding> u = Weld(3);
    const Kit_pnt before = u->GetReferencePoint();
    Kit_transfo scale;
    scale.SetScale(2.0);
    u->Transform(scale);
    ExpectPoint(u->GetReferencePoint(), before * 2.0);
    EXPECT_NEAR(u->GetTallestTextHeight(), 6.0, 1e-9);
    EXPECT_EQ(u->GetCode(2), 3);
    Kit_SmartPtr<Kit_Welding> copy(static_cast<Kit_Welding*>(u->Clone()));
    EXPECT_EQ(copy->GetCode(2), 3);
    ExpectPoint(copy->GetReferencePoint(), u->GetReferencePoint());
    EXPECT_TRUE(copy->IsKindOf(912));
}

}  // namespace
