/*
 * Checks the datum target, a sign with upper and lower texts whose size comes from the union of
 * their boxes. Its flag selects between two sets of anchor points: the square around a circle when
 * set, the rectangle of the texts when not. The circle is placed by a stored centre, which starts
 * at the origin and is separate from the centre computed from the texts. Moves and transformations
 * must therefore carry both along.
 */
#include "kit/annotations/kit_datum_target.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/base/kit_transfo.h"
#include "tests/kit/annotations/annotation_geometry_helpers.h"

namespace {

using annotation_test::ExpectPoint;
using annotation_test::List;
using annotation_test::Text;

// Upper texts (0,3)-(10,6), lower texts (2,0)-(8,3): union 10 x 6.
Kit_SmartPtr<Kit_DatumTarget> Target() {
    Kit_SmartPtr<Kit_DatumTarget> t = Kit_DatumTarget::Create();
    t->GetUpperTexts() = List(Text("20", 0, 3, 10, 3));
    t->GetTexts() = List(Text("A1", 2, 0, 6, 3));
    return t;
}

TEST(DatumTargetTest, UnionBoxCentreAndRadius) {
    Kit_SmartPtr<Kit_DatumTarget> t = Target();
    const Kit_OrientedBox box = t->GetBox();
    EXPECT_NEAR(box.GetWidth(), 10, 1e-9);
    EXPECT_NEAR(box.GetHeight(), 6, 1e-9);
    ExpectPoint(t->GetCenter(), Kit_pnt(5, 3, 0));
    // The radius is half the larger side of the union, 10 / 2, and not half its diagonal.
    EXPECT_NEAR(t->GetRadius(), 5, 1e-9);
    EXPECT_EQ(t->GetType(), 904);
    EXPECT_TRUE(t->IsKindOf(903));
}

TEST(DatumTargetTest, CircularAnchorsAreTheCirclesSquare) {
    Kit_SmartPtr<Kit_DatumTarget> t = Target();
    t->SetFlag();
    // The centre starts at the origin and follows the moves, texts with it.
    t->MoveTo(Kit_pnt(5, 3, 0));
    Kit_pnt a[9];
    t->GetAnchorPoints(a);
    const Kit_pnt c = t->GetStoredCenter();
    ExpectPoint(c, Kit_pnt(5, 3, 0));
    // Half the union's width of 10. The nine points that follow are listed in anchor code order,
    // from the upper left to the lower right.
    const double rho = 5.0;
    const Kit_pnt expected[9] = {c + Kit_pnt(-rho, rho, 0), c + Kit_pnt(0, rho, 0), c + Kit_pnt(rho, rho, 0),
                                 c + Kit_pnt(-rho, 0, 0),   c,                      c + Kit_pnt(rho, 0, 0),
                                 c + Kit_pnt(-rho, -rho, 0), c + Kit_pnt(0, -rho, 0), c + Kit_pnt(rho, -rho, 0)};
    for (int k = 0; k < 9; ++k) ExpectPoint(a[k], expected[k]);
    // The move by (5, 3) takes the centre of the texts from (5, 3) to (10, 6), while the stored
    // centre went from the origin to (5, 3).
    ExpectPoint(t->GetCenter(), Kit_pnt(10, 6, 0));
    EXPECT_NEAR(t->GetRadius(), 5, 1e-9);
}

TEST(DatumTargetTest, ReferenceHeightWidensTheSquareButCannotBeSet) {
    Kit_SmartPtr<Kit_DatumTarget> source = Target();
    source->SetFlag();
    Kit_SmartPtr<Kit_DatumTarget> t = Kit_DatumTarget::CreateCopy(*source);
    EXPECT_EQ(t->GetFlag(), 1);
    t->SetSymbolHeight(4.0);
    // The value set is not kept: the height still reads 0.
    EXPECT_DOUBLE_EQ(t->GetSymbolHeight(), 0.0);
    Kit_pnt a[9];
    t->GetAnchorPoints(a);
    // The copy was never moved, so its centre is the origin and the upper right anchor is one
    // radius away on both axes.
    ExpectPoint(a[2], Kit_pnt(5, 5, 0));
}

TEST(DatumTargetTest, SetPositionByTheCentrePutsTheCentreThere) {
    Kit_SmartPtr<Kit_DatumTarget> t = Target();
    t->SetFlag();
    // The stored centre is at the origin, so everything shifts by (40, -10): the upper text from
    // (0, 3) to (40, -7), the lower from (2, 0) to (42, -10).
    t->SetPosition(Kit_pnt(40, -10, 0), 4);
    ExpectPoint(t->GetStoredCenter(), Kit_pnt(40, -10, 0));
    ExpectPoint(t->GetUpperTexts().GetText(0).GetInnerBox().GetOrigin(), Kit_pnt(40, -7, 0));
    ExpectPoint(t->GetTexts().GetText(0).GetInnerBox().GetOrigin(), Kit_pnt(42, -10, 0));
    EXPECT_NEAR(t->GetRadius(), 5, 1e-9);
}

TEST(DatumTargetTest, RectangularAnchorsFollowTheUpperBox) {
    Kit_SmartPtr<Kit_DatumTarget> t = Target();
    Kit_pnt a[9];
    t->GetAnchorPoints(a);
    ExpectPoint(a[6], Kit_pnt(0, 0, 0));
    ExpectPoint(a[2], Kit_pnt(10, 6, 0));
    ExpectPoint(a[4], Kit_pnt(5, 3, 0));
    // The upper right corner (10, 6) goes to the origin, a shift of (-10, -6), which takes the
    // lower text from (2, 0) to (-8, -6).
    t->SetPosition(Kit_pnt(0, 0, 0), 2);
    ExpectPoint(t->GetTexts().GetText(0).GetInnerBox().GetOrigin(), Kit_pnt(-8, -6, 0));
}

TEST(DatumTargetTest, TurningMirroringAndTransforming) {
    Kit_SmartPtr<Kit_DatumTarget> t = Target();
    t->SetAngle(M_PI / 2);
    // Turning the sign changes the axes of the inner box; the outer box keeps its direction.
    ExpectPoint(t->GetTexts().GetText(0).GetInnerBoxXAxis(), Kit_pnt(0, 1, 0));
    ExpectPoint(t->GetTexts().GetText(0).GetOuterBoxXAxis(), Kit_pnt(1, 0, 0));
    t->MirrorAnchor();
    EXPECT_EQ(t->GetAnchor(), 2);
    // The texts' anchors mirror with the sign's (6 becomes 2).
    EXPECT_EQ(t->GetUpperTexts().GetText(0).GetAnchor(), 2);
    EXPECT_EQ(t->GetTexts().GetText(0).GetAnchor(), 2);
    Kit_SmartPtr<Kit_DatumTarget> u = Target();
    u->MoveTo(Kit_pnt(1, 1, 0));
    Kit_transfo scale;
    scale.SetScale(3.0);
    u->Transform(scale);
    ExpectPoint(u->GetStoredCenter(), Kit_pnt(3, 3, 0));
    // The radius 5 grows by the scale 3, as does the stored centre (1, 1).
    EXPECT_NEAR(u->GetRadius(), 15, 1e-9);
}

}  // namespace
