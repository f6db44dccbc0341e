/*
 * Checks the boxes, anchors, texts and frame lines of a geometrical tolerance at each level.
 * Blocks fill a reference frame, a value text and a frame make a row, rows stack in a container
 * beside a characteristic cell, and a tolerance holds containers and leaders. Boxes and anchors
 * are gathered upwards; moves and transforms travel down. Anchors 0 to 8 form a 3 by 3 grid read
 * from the top left, so 4 is the centre and 8 the bottom right. Rows are copied out of a
 * container, but datum frames and containers are shared, so moving a copy can move the original.
 */
#include "kit/annotations/kit_geometrical_tolerance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_transfo.h"
#include "tests/kit/annotations/annotation_geometry_helpers.h"

namespace {

using annotation_test::Box;
using annotation_test::ExpectPoint;
using annotation_test::LineEnds;
using annotation_test::Text;

// The outer box, passed first, is 0.5 smaller on each side than the inner box, so a result shows
// which of the two it came from: a 4 wide block has an outer width of 3. Modifier 9 leaves the
// label without a symbol.
Kit_SmartPtr<Kit_ReferenceBlock> Block(const char* label, double x, double y, double w, double h) {
    Kit_OrientedBox outer = Box(x, y, w, h);
    outer.AddMargins(-0.5, -0.5, -0.5, -0.5);
    Kit_SmartPtr<Kit_ReferenceBlock> block = Kit_ReferenceBlock::Create(outer, Box(x, y, w, h));
    block->AddDatumLabel(Kit_string(label), 9, Kit_SmartPtr<Kit_Object>());
    return block;
}

// A row: value cell (0,0)-(10,4) and datum cells (10,0)-(14,4), (14,0)-(18,4).
Kit_SmartPtr<Kit_ToleranceSpecification> RowWithTwoDatums() {
    // The cells touch edge to edge, 10 + 4 + 4, which is where the row width of 18 in the tests
    // below comes from.
    Kit_SmartPtr<Kit_ReferenceFrame> frame = Kit_ReferenceFrame::Create();
    frame->AddReferenceBlock(Block("A", 10, 0, 4, 4));
    frame->AddReferenceBlock(Block("B", 14, 0, 4, 4));
    return Kit_ToleranceSpecification::Create(Text("0.1", 0, 0, 10, 4), frame);
}

// The caller has to free the records that BuildGeometry puts in the list. Clearing it afterwards
// lets the list take another build; otherwise the next FreeLines would free the same records
// twice.
void FreeLines(Kit_FrameLines& lines) {
    for (std::uint32_t i = 0; i < lines.size(); ++i) st_free_curve_entity(lines[i]);
    lines.clear();
}

TEST(ToleranceFrameTest, ReferenceFrameSlots) {
    Kit_SmartPtr<Kit_ReferenceFrame> frame = Kit_ReferenceFrame::Create();
    EXPECT_EQ(frame->GetNumReferenceBlocks(), 0);
    Kit_OrientedBox box = Box(9, 9, 1, 1);
    // An empty frame reports an error and leaves the caller's box as it was. The two queries use
    // different codes, -1003 for the box and -1001 for the anchors.
    EXPECT_EQ(frame->GetBox(box), -1003);
    ExpectPoint(box.GetOrigin(), Kit_pnt(9, 9, 0));
    Kit_pnt anchors[9];
    EXPECT_EQ(frame->GetAnchorPoints(anchors), -1001);

    EXPECT_EQ(frame->AddReferenceBlock(Block("A", 0, 0, 4, 4)), 0);
    EXPECT_EQ(frame->GetNumReferenceBlocks(), 1);
    // The index range is the three slots, not the blocks added so far: slot 2 is valid but still
    // null, while 3 and -1 throw. A caller therefore has to test the returned pointer.
    EXPECT_TRUE(frame->GetReferenceBlock(2).IsNull());
    EXPECT_THROW(frame->GetReferenceBlock(3), Kit_Exception);
    EXPECT_THROW(frame->GetReferenceBlock(-1), Kit_Exception);
    EXPECT_EQ(frame->AddReferenceBlock(Block("B", 4, 0, 4, 4)), 0);
    EXPECT_EQ(frame->AddReferenceBlock(Block("C", 8, 0, 4, 4)), 0);
    // A fourth block is refused with a code, and the three already there stay as they are.
    EXPECT_EQ(frame->AddReferenceBlock(Block("D", 12, 0, 4, 4)), -1001);
    EXPECT_EQ(frame->GetNumReferenceBlocks(), 3);
    EXPECT_EQ(frame->GetReferenceBlock(2)->GetLabelText(), Kit_string("C"));
    // FAIL() covers the case where the getter returns normally; without it the test would pass
    // with the message and the file name unchecked.
    try {
        frame->GetReferenceBlock(5);
        FAIL();
    } catch (const Kit_Exception& e) {
        EXPECT_EQ(e.GetMessage(), Kit_string("Out Of Range"));
        EXPECT_EQ(e.GetFile(), Kit_string("util\\kit_2dgeomtol"));
    }

    // The union is made of the inner boxes and runs from 0 to 12. The outer ones would give 0.5 to
    // 11.5.
    ASSERT_EQ(frame->GetBox(box), 0);
    ExpectPoint(box.GetAnchorPoint(6), Kit_pnt(0, 0, 0));
    ExpectPoint(box.GetAnchorPoint(2), Kit_pnt(12, 4, 0));

    // A row without a frame counts 0 blocks, but asking it for one throws, even at index 0, so a
    // caller has to look at the count first.
    Kit_SmartPtr<Kit_ToleranceSpecification> bare =
        Kit_ToleranceSpecification::Create(Text("0.1", 0, 0, 10, 4), Kit_SmartPtr<Kit_ReferenceFrame>());
    EXPECT_EQ(bare->GetNumReferenceBlocks(), 0);
    try {
        bare->GetReferenceBlock(0);
        FAIL();
    } catch (const Kit_Exception& e) {
        EXPECT_EQ(e.GetMessage(), Kit_string("NULL Pointer"));
    }
}

TEST(ToleranceFrameTest, DatumLabelsAndModifiers) {
    Kit_SmartPtr<Kit_ReferenceBlock> block = Kit_ReferenceBlock::Create(Box(0, 0, 4, 4), Box(0, 0, 4, 4));
    EXPECT_EQ(block->GetLabelText().len(), 0);
    // Modifiers 1, 2 and 3 append a circled M, L and S to the label; 9 and 0 append nothing. The
    // label text joins the stored labels with hyphens in the order they were added.
    const struct {
        const char* label;
        int modifier;
        const char16_t* stored;
    } labels[] = {{"A", 1, u"A\u24C2"}, {"B", 9, u"B"}, {"C", 2, u"C\u24C1"}, {"D", 3, u"D\u24C8"}, {"E", 0, u"E"}};
    for (const auto& l : labels) block->AddDatumLabel(Kit_string(l.label), l.modifier, Kit_SmartPtr<Kit_Object>());
    ASSERT_EQ(block->GetNumDatumLabels(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(block->GetDatumLabel(i), Kit_string(labels[i].stored));
    EXPECT_EQ(block->GetLabelText(), Kit_string(u"A\u24C2-B-C\u24C1-D\u24C8-E"));
    // A clone holds its own labels.
    Kit_SmartPtr<Kit_ReferenceBlock> copy = block->Clone();
    copy->AddDatumLabel(Kit_string("F"), 9, Kit_SmartPtr<Kit_Object>());
    EXPECT_EQ(block->GetNumDatumLabels(), 5);
}

TEST(ToleranceFrameTest, CharacteristicSymbols) {
    const struct {
        int type;
        char16_t symbol;
    } cases[] = {{0, u' '},       {1, u'\u2500'},  {2, u'\u25B1'}, {3, u'\u25EF'}, {4, u'\u232D'},
                 {5, u'\u2312'},  {6, u'\u2313'},  {7, u'\u2220'}, {8, u'\u22A5'}, {9, u'\u2225'},
                 {10, u'\u2316'}, {11, u'\u233E'}, {12, u'\u232F'}, {13, u'\u2197'}, {14, u'\u2330'},
                 {15, u' '},      {-3, u' '}};
    // Types 1 to 14 have a symbol each, while 0 and the values outside that range, 15 and -3, give
    // a single space. The text is one character long in all these cases, so at(0) can be read.
    for (const auto& c : cases) {
        const Kit_string text = Kit_ToleranceSpecificationContainer::Create(c.type, Box(0, 0, 0, 0), Box(0, 0, 0, 0))
                                    ->GetSymbolText();
        ASSERT_EQ(text.len(), 1) << c.type;
        EXPECT_EQ(text.at(0), c.symbol) << c.type;
    }
}

TEST(ToleranceFrameTest, RowBoxAndAnchorsTakeItsDatumCells) {
    Kit_SmartPtr<Kit_ToleranceSpecification> row = RowWithTwoDatums();
    Kit_OrientedBox box;
    EXPECT_EQ(row->GetBox(box), 0);
    ExpectPoint(box.GetAnchorPoint(6), Kit_pnt(0, 0, 0));
    ExpectPoint(box.GetAnchorPoint(2), Kit_pnt(18, 4, 0));
    Kit_pnt a[9];
    // The second argument picks what is covered: 0 the whole row with its datum cells, 1 the value
    // cell alone. The right edge is therefore at x = 18 here and at x = 10 below.
    row->GetAnchorPoints(a, 0);
    ExpectPoint(a[8], Kit_pnt(18, 0, 0));
    ExpectPoint(a[4], Kit_pnt(9, 2, 0));
    row->GetAnchorPoints(a, 1);
    ExpectPoint(a[8], Kit_pnt(10, 0, 0));
    // Without a frame the anchors are the text cell's.
    Kit_SmartPtr<Kit_ToleranceSpecification> bare =
        Kit_ToleranceSpecification::Create(Text("0.1", 3, 3, 10, 4), Kit_SmartPtr<Kit_ReferenceFrame>());
    bare->GetAnchorPoints(a, 0);
    ExpectPoint(a[6], Kit_pnt(3, 3, 0));
    ExpectPoint(a[2], Kit_pnt(13, 7, 0));
    // Placing by the top-right anchor moves the text and the frame together.
    row->SetPosition(Kit_pnt(0, 0, 0), 2);
    // Anchor 2 was at (18, 4), so bringing it to the origin is a shift of (-18, -4). Datum B goes
    // from (14, 0) to (-4, -4) by the same shift.
    ExpectPoint(row->GetTextInnerBox().GetOrigin(), Kit_pnt(-18, -4, 0));
    ExpectPoint(row->GetReferenceBlock(1)->GetInnerBox().GetOrigin(), Kit_pnt(-4, -4, 0));
}

TEST(ToleranceFrameTest, RowsStackDownwardsLeftAligned) {
    Kit_SmartPtr<Kit_ToleranceSpecificationContainer> container =
        Kit_ToleranceSpecificationContainer::Create(10, Box(-5, 0, 4, 4), Box(-6, 0, 6, 4));
    // The first row keeps its own place and fixes the left edge of the stack at x = 0.
    container->AddToleranceSpecification(RowWithTwoDatums());
    // Later rows come from anywhere; each goes under the one before.
    container->AddToleranceSpecification(
        Kit_ToleranceSpecification::Create(Text("0.2", 40, 40, 8, 3), Kit_SmartPtr<Kit_ReferenceFrame>()));
    container->AddToleranceSpecification(
        Kit_ToleranceSpecification::Create(Text("0.3", -7, 9, 12, 5), Kit_SmartPtr<Kit_ReferenceFrame>()));
    ASSERT_EQ(container->GetNumToleranceSpecifications(), 3);
    ExpectPoint(container->GetToleranceSpecification(0)->GetTextInnerBox().GetOrigin(), Kit_pnt(0, 0, 0));
    // Row 1 hangs its top-left corner on row 0's bottom-left corner, (0, 0). It is 3 high, so row
    // 2 starts at y = -3 and, being 5 high, ends at -8. Nothing is left of the places they were
    // created at, (40, 40) and (-7, 9).
    ExpectPoint(container->GetToleranceSpecification(1)->GetTextInnerBox().GetAnchorPoint(0), Kit_pnt(0, 0, 0));
    ExpectPoint(container->GetToleranceSpecification(2)->GetTextInnerBox().GetAnchorPoint(0), Kit_pnt(0, -3, 0));

    // Rows come out as clones with their own text and the same datum frame.
    Kit_SmartPtr<Kit_ToleranceSpecification> first = container->GetToleranceSpecification(0);
    // The first clone stays alive during the comparison, so the second call cannot return an
    // object at a reused address.
    EXPECT_NE(first.get(), container->GetToleranceSpecification(0).get());
    EXPECT_EQ(first->GetReferenceFrame().get(),
              container->GetToleranceSpecification(0)->GetReferenceFrame().get());
    Kit_SmartPtr<Kit_ToleranceSpecification> second = container->GetToleranceSpecification(1);
    // If the getter handed out the stored row itself, this shift would show up in the container.
    // The row has no datum frame, so the clone shares none with it.
    second->Translate(Kit_pnt(100, 0, 0));
    ExpectPoint(container->GetToleranceSpecification(1)->GetTextInnerBox().GetAnchorPoint(0), Kit_pnt(0, 0, 0));

    // Box: rows (0,-8)-(18,4) and the characteristic cell (-6,0)-(0,4).
    Kit_OrientedBox box;
    EXPECT_EQ(container->GetBox(0, box), 0);
    ExpectPoint(box.GetAnchorPoint(6), Kit_pnt(-6, -8, 0));
    ExpectPoint(box.GetAnchorPoint(2), Kit_pnt(18, 4, 0));
    // Anchors: the rows' left column moves left by the cell's width.
    Kit_pnt a[9];
    EXPECT_EQ(container->GetAnchorPoints(a, 0), 0);
    ExpectPoint(a[0], Kit_pnt(-6, 4, 0));
    ExpectPoint(a[3], Kit_pnt(-6, -2, 0));
    ExpectPoint(a[6], Kit_pnt(-6, -8, 0));
    // The middle and right columns are still those of the rows: 9 is half of 18, whereas the
    // centre of the widened box, from -6 to 18, would be 6.
    ExpectPoint(a[4], Kit_pnt(9, -2, 0));
    ExpectPoint(a[8], Kit_pnt(18, -8, 0));
}

TEST(ToleranceFrameTest, ContainerTextsWidenOnlyWhenNotEmpty) {
    Kit_SmartPtr<Kit_ToleranceSpecificationContainer> container =
        Kit_ToleranceSpecificationContainer::Create(2, Box(-5, 0, 4, 4), Box(-6, 0, 6, 4));
    Kit_OrientedBox box = Box(1, 1, 1, 1);
    Kit_pnt a[9];
    // A recognisable value shows that a container without rows refuses both queries and leaves the
    // outputs unwritten.
    a[0] = Kit_pnt(7, 7, 7);
    EXPECT_EQ(container->GetBox(1, box), -1001);
    EXPECT_EQ(container->GetAnchorPoints(a, 1), -1001);
    ExpectPoint(box.GetOrigin(), Kit_pnt(1, 1, 0));
    ExpectPoint(a[0], Kit_pnt(7, 7, 7));

    container->AddToleranceSpecification(RowWithTwoDatums());
    // The upper text is empty but has a 50 by 3 box at y = 20. If it counted, the top-right corner
    // would be (50, 23) instead of (20, 4).
    container->SetUpperText(Text("", 0, 20, 50, 3));
    container->SetLowerText(Text("ALL AROUND", -10, -6, 30, 3));
    // With 1 the lower text counts, and its box, x from -10 to 20 and y from -6 to -3, widens the
    // result to the left, right and bottom. With 0, further down, it is left out and the corners
    // are those of the cell and the row.
    container->GetBox(1, box);
    ExpectPoint(box.GetAnchorPoint(6), Kit_pnt(-10, -6, 0));
    ExpectPoint(box.GetAnchorPoint(2), Kit_pnt(20, 4, 0));
    container->GetAnchorPoints(a, 1);
    ExpectPoint(a[6], Kit_pnt(-10, -6, 0));
    ExpectPoint(a[2], Kit_pnt(20, 4, 0));
    container->GetAnchorPoints(a, 0);
    ExpectPoint(a[6], Kit_pnt(-6, 0, 0));
    ExpectPoint(a[2], Kit_pnt(18, 4, 0));
}

TEST(ToleranceFrameTest, DrawingAContainer) {
    Kit_SmartPtr<Kit_ToleranceSpecificationContainer> container =
        Kit_ToleranceSpecificationContainer::Create(10, Box(-5, 0.5, 4, 3), Box(-6, 0, 6, 4));
    container->AddToleranceSpecification(RowWithTwoDatums());
    container->SetLowerText(Text("2X", 0, -4, 5, 3));
    Kit_AnnotationTextList texts;
    Kit_FrameLines lines;
    // The texts come out level by level: the row's value and its datum labels, then the
    // characteristic symbol, then the lower text.
    container->BuildGeometry(texts, lines);

    ASSERT_EQ(texts.GetNumTexts(), 5);
    EXPECT_EQ(texts.GetText(0).GetString(), Kit_string("0.1"));
    EXPECT_EQ(texts.GetText(1).GetString(), Kit_string("A"));
    EXPECT_EQ(texts.GetText(1).GetTextType(), kit_text_type_reference);
    // Datum text is placed by the block's inner box, so x is 10 and not the 10.5 of the outer box.
    ExpectPoint(texts.GetText(1).GetInnerBox().GetOrigin(), Kit_pnt(10, 0, 0));
    EXPECT_EQ(texts.GetText(2).GetString(), Kit_string("B"));
    EXPECT_EQ(texts.GetText(3).GetString(), Kit_string(u"\u2316"));
    EXPECT_EQ(texts.GetText(3).GetTextType(), kit_text_type_text_add);
    EXPECT_EQ(texts.GetText(4).GetString(), Kit_string("2X"));

    // Row outline, the datum separators (last first), then the cell.
    const std::pair<Kit_pnt, Kit_pnt> expected[] = {
        {Kit_pnt(0, 4, 0), Kit_pnt(0, 0, 0)},   {Kit_pnt(0, 0, 0), Kit_pnt(18, 0, 0)},
        {Kit_pnt(18, 0, 0), Kit_pnt(18, 4, 0)}, {Kit_pnt(18, 4, 0), Kit_pnt(0, 4, 0)},
        {Kit_pnt(14, 4, 0), Kit_pnt(14, 0, 0)}, {Kit_pnt(10, 4, 0), Kit_pnt(10, 0, 0)},
        {Kit_pnt(-6, 4, 0), Kit_pnt(0, 4, 0)},  {Kit_pnt(0, 4, 0), Kit_pnt(0, 0, 0)},
        {Kit_pnt(0, 0, 0), Kit_pnt(-6, 0, 0)},  {Kit_pnt(-6, 0, 0), Kit_pnt(-6, 4, 0)},
    };
    // Four outline sides, two separators and four cell sides make ten lines. The cell is drawn
    // from its inner box, and its right side lies on the row's left side, so that line appears
    // once in each group.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i]->kind, 100);
        const auto ends = LineEnds(lines[i]);
        ExpectPoint(ends.first, expected[i].first);
        ExpectPoint(ends.second, expected[i].second);
    }
    FreeLines(lines);
}

TEST(ToleranceFrameTest, DegenerateRowKeepsItsTextsAndSeparators) {
    Kit_SmartPtr<Kit_ReferenceFrame> frame = Kit_ReferenceFrame::Create();
    frame->AddReferenceBlock(Block("A", 0, 0, 0, 4));
    Kit_SmartPtr<Kit_ToleranceSpecification> row =
        Kit_ToleranceSpecification::Create(Text("", 0, 0, 0, 4), frame);
    Kit_AnnotationTextList texts;
    Kit_FrameLines lines;
    // The value cell and the datum cell are both 0 wide, so the row's box has no area and its
    // outline is left out. The separator of the one datum is still drawn, which leaves a single
    // line.
    row->BuildGeometry(texts, lines);
    EXPECT_EQ(texts.GetNumTexts(), 2);
    ASSERT_EQ(lines.size(), 1u);
    FreeLines(lines);
    // A type-0 compartment still draws its space.
    Kit_SmartPtr<Kit_ToleranceSpecificationContainer> container =
        Kit_ToleranceSpecificationContainer::Create(0, Kit_OrientedBox(), Kit_OrientedBox());
    container->AddToleranceSpecification(RowWithTwoDatums());
    Kit_AnnotationTextList all;
    // The list was emptied above, so it can take a second build. Texts 0 to 2 are the value and
    // the two datums, which puts the symbol at index 3.
    container->BuildGeometry(all, lines);
    EXPECT_EQ(all.GetText(3).GetString(), Kit_string(" "));
    Kit_pnt a[9];
    // The default cell box has no width, so the left column is not moved and stays at x = 0.
    container->GetAnchorPoints(a, 0);
    ExpectPoint(a[6], Kit_pnt(0, 0, 0));
    FreeLines(lines);
}

// Gives a container with a 4 wide characteristic cell left of x = 0 and one row to the right of
// it, both 4 high. It covers (-4, y) to (width, y + 4).
Kit_SmartPtr<Kit_ToleranceSpecificationContainer> ContainerAt(double y, double width) {
    Kit_SmartPtr<Kit_ToleranceSpecificationContainer> c =
        Kit_ToleranceSpecificationContainer::Create(1, Box(-3, y, 2, 4), Box(-4, y, 4, 4));
    c->AddToleranceSpecification(
        Kit_ToleranceSpecification::Create(Text("0.1", 0, y, width, 4), Kit_SmartPtr<Kit_ReferenceFrame>()));
    return c;
}

TEST(GeometricalToleranceTest, AnchorsSpanAllContainers) {
    Kit_SmartPtr<Kit_GeometricalTolerance> t = Kit_GeometricalTolerance::Create();
    // A null container is refused with a code, not an exception, and the tolerance is still empty
    // for the checks that follow.
    EXPECT_EQ(t->AddContainer(Kit_SmartPtr<Kit_ToleranceSpecificationContainer>()), -1001);
    Kit_pnt a[9];
    a[4] = Kit_pnt(1, 2, 3);
    t->GetAnchorPoints(a);
    ExpectPoint(a[4], Kit_pnt(1, 2, 3));
    Kit_OrientedBox box;
    EXPECT_EQ(t->GetBox(1, box), -1001);

    // Containers keep the place they are given, unlike rows. The first covers (-4, 0) to (10, 4)
    // and the second (-4, -4) to (25, 0), so the union runs from (-4, -4) to (25, 4).
    t->AddContainer(ContainerAt(0, 10));
    t->AddContainer(ContainerAt(-4, 25));
    ASSERT_EQ(t->GetNumContainers(), 2);
    t->GetAnchorPoints(a);
    ExpectPoint(a[6], Kit_pnt(-4, -4, 0));
    ExpectPoint(a[2], Kit_pnt(25, 4, 0));
    EXPECT_EQ(t->GetBox(1, box), 0);
    ExpectPoint(box.GetAnchorPoint(2), Kit_pnt(25, 4, 0));

    // Placing by the centre.
    t->SetPosition(Kit_pnt(100, 100, 0), 4);
    // The anchors are worked out from the containers again, so a centre at (100, 100) shows that
    // the contents moved and not just the stored position.
    t->GetAnchorPoints(a);
    ExpectPoint(a[4], Kit_pnt(100, 100, 0));
    ExpectPoint(t->GetPosition(), Kit_pnt(100, 100, 0));
    EXPECT_EQ(t->GetAnchor(), 4);
}

TEST(GeometricalToleranceTest, MovingCloningAndTurning) {
    Kit_SmartPtr<Kit_GeometricalTolerance> empty = Kit_GeometricalTolerance::Create();
    // There is nothing to move yet, but the position and the anchor index are stored all the same.
    empty->SetPosition(Kit_pnt(3, 4, 0), 8);
    ExpectPoint(empty->GetPosition(), Kit_pnt(3, 4, 0));
    EXPECT_EQ(empty->GetAnchor(), 8);

    Kit_SmartPtr<Kit_GeometricalTolerance> t = Kit_GeometricalTolerance::Create();
    Kit_SmartPtr<Kit_ToleranceSpecificationContainer> c = ContainerAt(0, 10);
    t->AddContainer(c);
    Kit_tab<Kit_pnt> points;
    points.push_back(Kit_pnt(-10, 0, 0));
    t->AddLeader(Kit_Leader::Create(2, 1, Kit_pnt(-20, -5, 0), 1, points));
    // This records (1, 1) as the position without moving anything. MoveTo then shifts by the
    // difference, (5, -2), which takes the container's inner origin from (-4, 0) to (1, -2). The
    // leader does not take part.
    t->SetPositionAndAnchor(Kit_pnt(1, 1, 0), 6);
    t->MoveTo(Kit_pnt(6, -1, 0));
    ExpectPoint(c->GetInnerBox().GetOrigin(), Kit_pnt(1, -2, 0));
    ExpectPoint(t->GetLeader(0)->GetAnchorPoint(), Kit_pnt(-20, -5, 0));

    Kit_SmartPtr<Kit_GeometricalTolerance> copy(static_cast<Kit_GeometricalTolerance*>(t->Clone()));
    ExpectPoint(copy->GetPosition(), Kit_pnt(6, -1, 0));
    EXPECT_EQ(copy->GetNumLeaders(), 1);
    EXPECT_EQ(copy->GetContainer(0).get(), c.get());
    // The container is shared, so moving the copy by 10 in y also moves what the original holds,
    // from (1, -2) to (1, 8).
    copy->Translate(Kit_pnt(0, 10, 0));
    ExpectPoint(t->GetContainer(0)->GetInnerBox().GetOrigin(), Kit_pnt(1, 8, 0));

    // Turning starts from the current axes; containers and leaders stay.
    t->MirrorAnchor();
    t->SetAngle(M_PI / 2);
    // Against the world axes this is a clockwise quarter turn: X ends on -Y and Y on +X. Just the
    // tolerance's own axes change; the container's X axis is still (1, 0, 0).
    ExpectPoint(t->GetXAxis(), Kit_pnt(0, -1, 0));
    ExpectPoint(t->GetYAxis(), Kit_pnt(1, 0, 0));
    ExpectPoint(t->GetLeader(0)->GetAnchorPoint(), Kit_pnt(-20, -5, 0));
    ExpectPoint(c->GetInnerBox().GetXAxis(), Kit_pnt(1, 0, 0));
    t->SetSymbolHeight(2.5);
    EXPECT_DOUBLE_EQ(t->GetSymbolHeight(), 2.5);
}

TEST(GeometricalToleranceTest, TransformCarriesEveryLevel) {
    Kit_SmartPtr<Kit_GeometricalTolerance> t = Kit_GeometricalTolerance::Create();
    Kit_SmartPtr<Kit_ToleranceSpecificationContainer> c =
        Kit_ToleranceSpecificationContainer::Create(9, Box(-3, 0, 2, 4), Box(-4, 0, 4, 4));
    c->AddToleranceSpecification(RowWithTwoDatums());
    t->AddContainer(c);
    t->SetPositionAndAnchor(Kit_pnt(1, 0, 0), 6);
    // The transform takes p to 2 p + (0, 10, 0), scaling before it shifts. The position (1, 0)
    // becomes (2, 10), the cell's corner (-4, 0) becomes (-8, 10) and the row's far corner (18, 4)
    // becomes (36, 18).
    Kit_transfo scale;
    scale.SetScale(2.0);
    scale.SetOrigin(0, 10, 0);
    t->Transform(scale);
    ExpectPoint(t->GetPosition(), Kit_pnt(2, 10, 0));
    Kit_pnt a[9];
    t->GetAnchorPoints(a);
    ExpectPoint(a[6], Kit_pnt(-8, 10, 0));
    ExpectPoint(a[2], Kit_pnt(36, 18, 0));
    // The row getter returns a clone, but its datum frame is shared, so this is the transformed
    // block: its origin goes from (14, 0) to (28, 10) and its outer width from 3 to 6.
    const Kit_SmartPtr<Kit_ReferenceBlock> b = c->GetToleranceSpecification(0)->GetReferenceBlock(1);
    ExpectPoint(b->GetInnerBox().GetOrigin(), Kit_pnt(28, 10, 0));
    EXPECT_NEAR(b->GetOuterBox().GetWidth(), 6.0, 1e-9);
}

}  // namespace
