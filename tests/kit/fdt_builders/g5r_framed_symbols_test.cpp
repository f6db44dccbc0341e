// Coordinate dimensions and balloons built from their objects: stacked
// lines in a closed frame, the square around a balloon's text, and what a
// missing attribute does.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_indexed_tab.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_polyline.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/model/kit_entry_list.h"
#include "kit/fdt_builders/g5r_annotation_symbols.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_text_state.h"
#include "tests/kit/fdt_builders/fdt_builder_fixture.h"
#include "tests/support/spec_objects_builder.h"

using namespace rivu_test;

namespace {

// Builds coordinate dimensions and balloons from spec objects and checks how the text boxes and
// frame curves of the resulting Kit_Symbol fit together. Placed makes a named object at (10, 20),
// a test adds the attributes it is about, and the builder returns a status and a Kit_2dEntity that
// is cast to the symbol. On failure the two builders treat the output differently: the coordinate
// dimension clears it, the balloon leaves it as it was. Most expected positions are taken from
// other boxes of the same symbol, which allows a tight tolerance.
constexpr double kTol = 1e-9;

// Adds the object factory that both kinds of symbol share; the style, the sub-texts and the frame
// are left to each test.
class FramedSymbols : public FdtBuilderTest {
protected:

    // The class name decides which builder accepts the object, so it is passed in, while the
    // position is the same for every object made here.
    g5r_SpecObject& Placed(const char* late)
    {
        g5r_SpecObject& object = m_store.Add();
        SetName(object, late);
        AddAttribute(object, "AnnPositionX", SpecReal(10.0));
        AddAttribute(object, "AnnPositionY", SpecReal(20.0));
        return object;
    }

};

// Goes from the text contents to the stacking of the boxes and then to the frame, which is checked
// against the box around the whole stack.
TEST_F(FramedSymbols, CoordinateDimensionStacksItsLinesInAClosedFrame)
{
    g5r_SpecObject& style = m_store.Add();
    AddAttribute(style, "CharHeight", SpecReal(3.5));
    g5r_SpecObject& object = Placed("DrwCoordDimension");
    AddAttribute(object, "TextStyle", SpecLink(style));
    // The integer among the links is skipped without an error and leaves no gap, so four values
    // give three texts.
    AddAttribute(object, "SubtextList", SpecLink(Subtext("X 10")), SpecInt(7),
                 SpecLink(Subtext("Y 20")), SpecLink(Subtext("Z 30")));
    Kit_SmartPtr<Kit_2dEntity> out;
    ASSERT_EQ(g5r_fdt_build_coord_dimension(&object, out), 0);
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_SmartPtr<Kit_Symbol>::CheckedCast(out);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->GetKind(), 13);
    const Kit_AnnotationTextList& texts = symbol->GetTexts();
    ASSERT_EQ(texts.GetNumTexts(), 3);
    const char* strings[] = {"X 10", "Y 20", "Z 30"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texts.GetText(i).GetString().Utf8(), strings[i]);
        Kit_Val v;
        Kit_StatusValue status;
        // Every line carries the "V5NewLine" mark with value 1, the first one included.
        ASSERT_EQ(texts.GetText(i).GetInfo()->GetValue(Kit_string("V5NewLine"), v), kitNoError);
        EXPECT_EQ(v.GetInt(status), 1);
    }
    for (int i = 1; i < 3; ++i) {
        const Kit_OrientedBox& above = texts.GetText(i - 1).GetInnerBox();
        const Kit_OrientedBox& box = texts.GetText(i).GetInnerBox();
        // A box's origin is its bottom-left corner, so going up the y axis by the height reaches
        // the top-left one. That point has to meet the origin of the box above: left edges line up
        // and the inner boxes touch with no gap.
        const Kit_pnt topLeft = box.GetOrigin() + box.GetYAxis() * box.GetHeight();
        EXPECT_NEAR(topLeft.x, above.GetOrigin().x, kTol);
        EXPECT_NEAR(topLeft.y, above.GetOrigin().y, kTol);
    }
    // Margins: 2 on every side, and 0.9 more on top of the later lines.
    const double firstHeight = texts.GetText(0).GetInnerBox().GetHeight();
    const double secondHeight = texts.GetText(1).GetInnerBox().GetHeight();
    // The first line gains 2 + 2 = 4 in height from its margins and a later one 4.9, so for texts
    // of equal height only the 0.9 remains in the difference.
    EXPECT_NEAR(secondHeight - firstHeight, 0.9, 1e-6);

    // The frame: one closed polyline from the top-left corner of the whole
    // inner box, clockwise round it.
    const Kit_IndexedTab& frame = symbol->GetEntityList();
    EXPECT_EQ(frame.kind, 1);
    ASSERT_EQ(frame.entities.size(), 1u);
    Kit_Polyline* polyline = Kit_Polyline::CheckedCast(frame.entities[0].get());
    ASSERT_NE(polyline, nullptr);
    // Four corners need five points, because the first one is repeated to close the outline.
    ASSERT_EQ(polyline->GetNumPoints(), 5);
    const Kit_OrientedBox box = texts.GetInnerBox();
    // Anchor points are numbered in rows of three from the top left, so 0, 2, 8, 6 are top left,
    // top right, bottom right and bottom left.
    const int corners[] = {0, 2, 8, 6, 0};
    for (int i = 0; i < 5; ++i) {
        const Kit_pnt corner = box.GetAnchorPoint(corners[i]);
        EXPECT_NEAR(polyline->Point(i).x, corner.x, kTol) << i;
        EXPECT_NEAR(polyline->Point(i).y, corner.y, kTol) << i;
    }
}

// "TextStyle" must be present and must be a link. The sub-texts, by contrast, may be unreadable
// without stopping the build.
TEST_F(FramedSymbols, CoordinateDimensionNeedsItsTextStyle)
{
    g5r_SpecObject& none = Placed("DrwCoordDimension");
    // Starts with an entity in place, so the empty result below shows that the failing call
    // cleared it.
    Kit_SmartPtr<Kit_2dEntity> out = Kit_Symbol::Create();
    EXPECT_EQ(g5r_fdt_build_coord_dimension(&none, out), -1001);
    EXPECT_FALSE(out);
    g5r_SpecObject& number = Placed("DrwCoordDimension");
    AddAttribute(number, "TextStyle", SpecInt(3));
    EXPECT_EQ(g5r_fdt_build_coord_dimension(&number, out), -1001);

    // Without readable sub-texts: a symbol with no text, still framed.
    g5r_SpecObject& style = m_store.Add();
    g5r_SpecObject& bare = Placed("DrwCoordDimension");
    AddAttribute(bare, "TextStyle", SpecLink(style));
    AddAttribute(bare, "SubtextList", SpecInt(1));
    ASSERT_EQ(g5r_fdt_build_coord_dimension(&bare, out), 0);
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_SmartPtr<Kit_Symbol>::CheckedCast(out);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->GetTexts().GetNumTexts(), 0);
}

// Covers three balloons in turn: without a frame, with a circle, and with an empty string. The
// variable out is reused, and each successful build replaces what it held.
TEST_F(FramedSymbols, BalloonSquareHoldsTheCircleThroughTheTextsCorners)
{
    g5r_SpecObject& object = Placed("DftBalloon");
    AddAttribute(object, "RTFString", SpecText(Rtf("12")));
    Kit_SmartPtr<Kit_2dEntity> out;
    ASSERT_EQ(g5r_drw_build_balloon(&object, out), 0);
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_SmartPtr<Kit_Symbol>::CheckedCast(out);
    ASSERT_TRUE(symbol);
    ASSERT_EQ(symbol->GetTexts().GetNumTexts(), 1);
    const Kit_AnnotationText& text = symbol->GetTexts().GetText(0);
    EXPECT_EQ(text.GetString().Utf8(), "12");
    const Kit_OrientedBox& square = text.GetInnerBox();
    // The text's inner box is made square whatever the shape of the string, so that a circle fits
    // it.
    EXPECT_NEAR(square.GetWidth(), square.GetHeight(), kTol);
    EXPECT_GT(square.GetWidth(), 0.0);
    // No frame given: the entity list carries frame kind 0, with no curve.
    EXPECT_EQ(symbol->GetEntityList().kind, 0);

    // A circled balloon: frame kind 3 gives its curve.
    g5r_SpecObject& frameObject = m_store.Add();
    // The frame kind is read from a separate object that the balloon links through
    // "GlobalTextFrame"; its 3 reappears as the kind of the entity list.
    AddAttribute(frameObject, "DescriptNo", SpecInt(3));
    g5r_SpecObject& circled = Placed("DftBalloon");
    AddAttribute(circled, "RTFString", SpecText(Rtf("7")));
    AddAttribute(circled, "GlobalTextFrame", SpecLink(frameObject));
    ASSERT_EQ(g5r_drw_build_balloon(&circled, out), 0);
    Kit_SmartPtr<Kit_Symbol> ringed = Kit_SmartPtr<Kit_Symbol>::CheckedCast(out);
    ASSERT_TRUE(ringed);
    EXPECT_EQ(ringed->GetEntityList().kind, 3);
    ASSERT_EQ(ringed->GetEntityList().entities.size(), 1u);
    Kit_Ellipse* ring = Kit_Ellipse::CheckedCast(ringed->GetEntityList().entities[0].get());
    ASSERT_NE(ring, nullptr);
    const Kit_OrientedBox& ringSquare = ringed->GetTexts().GetText(0).GetInnerBox();
    // The ring touches the sides of the square: its radius is half the width, so a square 10 wide
    // would have a ring of radius 5.
    EXPECT_NEAR(ring->GetMajorRadius(), ringSquare.GetWidth() / 2.0, kTol);
    // Anchor point 4 is the middle one of the nine, the centre of the box.
    const Kit_pnt ringCentre = ringSquare.GetAnchorPoint(4);
    EXPECT_NEAR(ring->GetCenter().x, ringCentre.x, kTol);
    EXPECT_NEAR(ring->GetCenter().y, ringCentre.y, kTol);

    // An empty string gives one empty text in the square of "H".
    g5r_SpecObject& empty = Placed("DftBalloon");
    AddAttribute(empty, "RTFString", SpecText(""));
    ASSERT_EQ(g5r_drw_build_balloon(&empty, out), 0);
    // From here symbol refers to the third balloon; text and square were taken from the first one
    // and are not read again.
    symbol = Kit_SmartPtr<Kit_Symbol>::CheckedCast(out);
    ASSERT_TRUE(symbol);
    ASSERT_EQ(symbol->GetTexts().GetNumTexts(), 1);
    EXPECT_EQ(symbol->GetTexts().GetText(0).GetString().Utf8(), "");
    // The square keeps a real size even with no characters in it, so a frame would still have
    // something to enclose.
    EXPECT_GT(symbol->GetTexts().GetText(0).GetInnerBox().GetWidth(), 0.0);
}

// A string attribute that is missing and one that holds an integer are refused alike, with status
// -1001.
TEST_F(FramedSymbols, BalloonWithoutAStringKeepsTheOutEntity)
{
    g5r_SpecObject& none = Placed("DftBalloon");
    g5r_SpecObject& number = Placed("DftBalloon");
    AddAttribute(number, "RTFString", SpecInt(12));
    for (const g5r_SpecObject* object : {&none, &number}) {
        // Holding a second reference keeps the entity alive, so equal pointers really mean the
        // same object and not a reused address.
        const Kit_SmartPtr<Kit_2dEntity> before = Kit_Symbol::Create();
        Kit_SmartPtr<Kit_2dEntity> out = before;
        EXPECT_EQ(g5r_drw_build_balloon(object, out), -1001);
        EXPECT_EQ(out.get(), before.get());
    }
}

}  // namespace
