// Placement of annotation texts read from spec objects, the turning of
// texts that read backwards, and texts turned or chained again.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "kit/text/g5r_text_place.h"
#include "kit/text/g5r_text_state.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_v4_services.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/spec_objects_builder.h"

using namespace rivu_test;

namespace {

// Only results of arithmetic or trigonometry are compared within this tolerance; coordinates that
// pass through unchanged are compared with EXPECT_EQ.
constexpr double kTol = 1e-9;
constexpr double kDeg = M_PI / 180.0;
// Values out of every range wrap: only the box code (0) is certain.
constexpr int kAnyCode = 1000;

// The readers and turning functions work on process-wide drawing and text state, so teardown
// resets both; a test may set "present" or the view's angle without undoing it. The tests hold
// references from m_store.Add() across later Add() calls, so the store must not move its objects.
class TextPlace : public testing::Test {
protected:
    void TearDown() override
    {
        g5r_drawing_state().reset();
        g5r_text_state().reset();
    }
    SpecObjectStore m_store;
};

} // namespace

// The two codings number the same three by three grid, one by columns and one by rows, so the
// mapping swaps the two digits in base three: kit = (s % 3) * 3 + s / 3. Code 5 gives 2 * 3 + 1 =
// 7.
TEST(TextAnchors, SpecToKitCodes)
{
    const int kit[9] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
    for (int s = 0; s < 9; ++s)
        EXPECT_EQ(g5r_anchor_to_kit(s), kit[s]) << s;
    // The codes just outside 0..8 on either side fall back to 0 and are not carried through the
    // mapping.
    EXPECT_EQ(g5r_anchor_to_kit(-1), 0);
    EXPECT_EQ(g5r_anchor_to_kit(9), 0);
}

// Each case is read twice: once as the spec's own code and once as the kit code of the box anchor.
// Where the spec code lies in 0..8 the second is the mapped first, for example 2 and 6.
TEST_F(TextPlace, AnchorAttributes)
{
    using Fill = std::function<void(g5r_SpecObject&)>;
    struct Case {
        const char* what;
        Fill fill;
        int spec;
        int kit;
    };
    const Case cases[] = {
        {"none", [](g5r_SpecObject&) {}, 0, 0},
        {"horz 2 vert 0", [](g5r_SpecObject& o) {
             // Three per horizontal step plus a vertical part fits these cases: horizontal 2 gives
             // 6 and vertical 0 adds 2, so the code is 8. In "horz 1" there is no "VertAnchor",
             // nothing is added and the code stays 3.
             AddAttribute(o, "HorzAnchor", SpecInt(2));
             AddAttribute(o, "VertAnchor", SpecInt(0));
         }, 8, 8},
        {"horz 0 vert 0", [](g5r_SpecObject& o) {
             AddAttribute(o, "HorzAnchor", SpecInt(0));
             AddAttribute(o, "VertAnchor", SpecInt(0));
         }, 2, 6},
        {"horz 1", [](g5r_SpecObject& o) { AddAttribute(o, "HorzAnchor", SpecInt(1)); }, 3, 1},
        {"pos 13", [](g5r_SpecObject& o) { AddAttribute(o, "AnchorPos", SpecInt(13)); }, 2, 6},
        {"pos 0", [](g5r_SpecObject& o) { AddAttribute(o, "AnchorPos", SpecInt(0)); }, -1, 0},
        // A present "AnchorPosition" of another kind ends the search at 0.
        {"position real", [](g5r_SpecObject& o) {
             // An "AnchorPos" of 5 on its own gives 4, so the expected 0 shows that the second
             // attribute is not consulted here.
             AddAttribute(o, "AnchorPosition", SpecReal(5.0));
             AddAttribute(o, "AnchorPos", SpecInt(5));
         }, 0, 0},
        {"position 9", [](g5r_SpecObject& o) { AddAttribute(o, "AnchorPosition", SpecInt(9)); }, 8, 8},
        {"huge", [](g5r_SpecObject& o) {
             // These are the largest and the smallest int. The smallest is spelled as a difference
             // because 0x80000000 does not fit a signed int. Multiplying or subtracting them
             // leaves the range, so only the final box code is pinned.
             AddAttribute(o, "HorzAnchor", SpecInt(0x7FFFFFFF));
             AddAttribute(o, "VertAnchor", SpecInt(-0x7FFFFFFF - 1));
         }, kAnyCode, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_SpecObject& o = m_store.Add();
        c.fill(o);
        // No case expects -7, so an output that a reader leaves unwritten shows up as a mismatch.
        int spec = -7;
        int kit = -7;
        // Both readers report success even for the object without any anchor attribute; they then
        // deliver 0.
        EXPECT_EQ(g5r_ann_read_anchor_code(&o, &spec), 1);
        EXPECT_TRUE(g5r_ann_read_anchor(&o, &kit).isValid());
        if (c.spec != kAnyCode) {
            EXPECT_EQ(spec, c.spec);
        }
        EXPECT_EQ(kit, c.kit);
    }
    // "AnchorPoint" counts for the box anchor only.
    g5r_SpecObject& point = m_store.Add();
    // The attributes disagree on purpose. The box anchor takes "AnchorPoint": 3 counts from one,
    // so it is code 2 and kit code 6. The plain code passes over it and takes "AnchorPos" 9, which
    // is 8.
    AddAttribute(point, "AnchorPoint", SpecInt(3));
    AddAttribute(point, "AnchorPos", SpecInt(9));
    int spec = 0;
    int kit = 0;
    g5r_ann_read_anchor_code(&point, &spec);
    g5r_ann_read_anchor(&point, &kit);
    EXPECT_EQ(spec, 8);
    EXPECT_EQ(kit, 6);
}

// A sub-text's position is read with its coordinates unchanged, its angle turned from degrees into
// radians and its anchor counted from zero, so "AnchorPos" 5 becomes 4. The frame is reached
// through the link to a second object.
TEST_F(TextPlace, SubTextPositions)
{
    g5r_SpecObject& o = m_store.Add();
    AddAttribute(o, "AnnPositionX", SpecReal(3.0));
    AddAttribute(o, "AnnPositionY", SpecReal(-4.0));
    AddAttribute(o, "AnnAngle", SpecReal(90.0));
    AddAttribute(o, "AutoFlip", SpecInt(1));
    // Alone this value gives mode 3, as the bare object further down shows. Here "AutoFlip" stands
    // beside it and the mode is 4 instead.
    AddAttribute(o, "TextGlobalParameter", SpecInt(0x300));
    AddAttribute(o, "AnchorPos", SpecInt(5));
    g5r_SpecObject& frame = m_store.Add();
    AddAttribute(frame, "DescriptNo", SpecInt(62));
    AddAttribute(o, "GlobalTextFrame", SpecLink(frame));
    g5r_TextPlacement p;
    // A value other than the stored 62 shows that the reader replaces what the caller had there.
    p.frameDescriptor = 9;
    EXPECT_EQ(g5r_ann_read_position(&o, &p), 1);
    EXPECT_EQ(p.position.x, 3.0);
    EXPECT_EQ(p.position.y, -4.0);
    EXPECT_NEAR(p.angle, M_PI / 2, kTol);
    EXPECT_EQ(p.orientationMode, 4);  // "AutoFlip" wins
    EXPECT_EQ(p.anchor, 4);
    EXPECT_EQ(p.frameDescriptor, 62);  // as stored
    // No attribute of the object supplies the direction or the reference. The reference is 1 for
    // sub-texts, while text blocks end with 0.
    EXPECT_EQ(p.direction.x, 1.0);
    EXPECT_EQ(p.orientationReference, 1);

    g5r_SpecObject& bare = m_store.Add();
    AddAttribute(bare, "TextGlobalParameter", SpecInt(0x300));
    g5r_TextPlacement q;
    g5r_ann_read_position(&bare, &q);
    EXPECT_EQ(q.orientationMode, 3);
    EXPECT_EQ(q.frameDescriptor, 0);
    // Without a placement to fill, the reader answers 0; with one it answers 1.
    EXPECT_EQ(g5r_ann_read_position(&bare, nullptr), 0);
}

// The kind passed by the caller decides how the same attributes are read: "AutoFlip" 0 alone gives
// mode -1 for kind 1 but mode 4 for kind 3.
TEST_F(TextPlace, TextBlocks)
{
    struct Case {
        const char* what;
        std::function<void(g5r_SpecObject&)> fill;
        int kind;
        int mode;
        std::uint8_t unscaled;
    };
    const Case cases[] = {
        {"no flip", [](g5r_SpecObject&) {}, 1, 4, 0},
        {"flip 0", [](g5r_SpecObject& o) { AddAttribute(o, "AutoFlip", SpecInt(0)); }, 1, -1, 0},
        {"flip 0 datum", [](g5r_SpecObject& o) { AddAttribute(o, "AutoFlip", SpecInt(0)); }, 3, 4, 0},
        {"flip 0 tolerance bits", [](g5r_SpecObject& o) {
             // For kind 5 the mode comes from "TextGlobalParameter" although "AutoFlip" is 0, and
             // the same case is the only one that sets the unscaled height flag.
             AddAttribute(o, "AutoFlip", SpecInt(0));
             AddAttribute(o, "TextGlobalParameter", SpecInt(0x6000000));
         }, 5, 3, 1},
        {"flip 0 text bits", [](g5r_SpecObject& o) {
             // With "AutoFlip" 2 the mode follows "TextGlobalParameter": 0x200 gives 2, just as
             // 0x300 gives 3 for a sub-text. A real "AutoFlip", as in the next case, counts as
             // absent and gives 4.
             AddAttribute(o, "AutoFlip", SpecInt(2));
             AddAttribute(o, "TextGlobalParameter", SpecInt(0x200));
         }, 1, 2, 0},
        {"flip real", [](g5r_SpecObject& o) { AddAttribute(o, "AutoFlip", SpecReal(0.0)); }, 1, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_SpecObject& o = m_store.Add();
        c.fill(o);
        g5r_TextBlockPlacement p;
        // The object has no position attributes. The preset 7 must therefore survive in x, while z
        // is set to 0 in spite of the 9.
        p.position = Kit_pnt(7.0, 8.0, 9.0);
        EXPECT_TRUE(g5r_ann_build_text_block(&o, &p, c.kind).isValid());
        EXPECT_EQ(p.orientationMode, c.mode);
        EXPECT_EQ(p.unscaledHeight, c.unscaled);
        EXPECT_EQ(p.position.x, 7.0);  // absent values keep the caller's
        EXPECT_EQ(p.position.z, 0.0);
        EXPECT_EQ(p.direction.x, 1.0);
        EXPECT_EQ(p.orientationReference, 0);
    }
    // Text blocks translate the frame's number into a type and a flag, whereas the sub-text reader
    // keeps the number itself. So 62 becomes type 11 with the flag set, and 11 becomes type 13
    // without it. The numbers 22 and -5 end as type 0.
    struct Frame {
        int descriptor;
        int type;
        std::uint8_t flag;
    };
    for (const Frame f : {Frame{62, 11, 1}, Frame{11, 13, 0}, Frame{13, 12, 0}, Frame{22, 0, 0},
                          Frame{3, 3, 0}, Frame{71, 21, 1}, Frame{-5, 0, 0}}) {
        SCOPED_TRACE(f.descriptor);
        g5r_SpecObject& frame = m_store.Add();
        AddAttribute(frame, "DescriptNo", SpecInt(f.descriptor));
        g5r_SpecObject& o = m_store.Add();
        AddAttribute(o, "GlobalTextFrame", SpecLink(frame));
        g5r_TextBlockPlacement p;
        g5r_ann_build_text_block(&o, &p, 1);
        EXPECT_EQ(p.frameType, f.type);
        EXPECT_EQ(p.frameFlag, f.flag);
    }
}

// Mode 4 turns a text by half a circle only if it reads backwards: 170 becomes -10, 90 stays, and
// -90 becomes 90, so upright texts end at +90. Mode 3 turns the readable 10 as well, to -170. Mode
// 2 changes nothing. A turn also swaps the anchor for the opposite one, 8 - anchor, so 6 becomes
// 2; the out-of-range 12 gives 0 rather than -4.
TEST_F(TextPlace, AutoFlip)
{
    struct Case {
        int mode;
        double angleDeg;
        int anchor;
        double newAngleDeg;
        int newAnchor;
        int newMode;
    };
    const Case cases[] = {
        {4, 170, 6, -10, 2, 0},
        {4, 90, 6, 90, 6, 0},
        {4, -90, 6, 90, 2, 0},
        {4, 10, 3, 10, 3, 0},
        {3, 10, 0, -170, 8, 0},
        {3, 10, 12, -170, 0, 0},
        {2, 170, 6, 170, 6, 2},
    };
    // The turning works only inside a drawing, so this must be set before the cases run.
    g5r_drawing_state().present = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.angleDeg);
        g5r_TextBlockPlacement p;
        p.direction = Kit_pnt(1, 0, 0);
        p.orientationMode = c.mode;
        p.angle = c.angleDeg * kDeg;
        p.anchor = c.anchor;
        EXPECT_TRUE(g5r_ann_apply_auto_flip(&p).isValid());
        // The angle itself is compared, not its direction: -10 would not match 350, although both
        // point the same way.
        EXPECT_NEAR(p.angle, c.newAngleDeg * kDeg, 1e-9);
        EXPECT_EQ(p.anchor, c.newAnchor);
        // Modes 3 and 4 are reset to 0 even when the text needed no turn, as with 10 degrees in
        // mode 4; mode 2 stays.
        EXPECT_EQ(p.orientationMode, c.newMode);
        EXPECT_EQ(p.referenceDirection.x, 1.0);

        g5r_TextPlacement q;
        q.direction = Kit_vec(1, 0, 0);
        q.orientationMode = c.mode;
        q.angle = c.angleDeg * kDeg;
        q.anchor = c.anchor;
        // The sub-text form must turn by the same table. It answers 1 also for the cases in which
        // the angle stays as it was.
        EXPECT_EQ(g5r_placement_auto_flip(&q), 1);
        EXPECT_NEAR(q.angle, c.newAngleDeg * kDeg, 1e-9);
        EXPECT_EQ(q.anchor, c.newAnchor);
    }
    // The direction is left at its default, so there is no baseline to judge the text by. The call
    // fails and leaves the mode at 4.
    g5r_TextBlockPlacement degenerate;
    degenerate.orientationMode = 4;
    EXPECT_FALSE(g5r_ann_apply_auto_flip(&degenerate).isValid());
    EXPECT_EQ(degenerate.orientationMode, 4);
    g5r_TextPlacement still;
    EXPECT_EQ(g5r_placement_auto_flip(&still), 0);
    EXPECT_EQ(g5r_placement_auto_flip(nullptr), 0);

    // Outside a drawing nothing turns.
    g5r_drawing_state().present = false;
    // Half a circle would be turned inside a drawing. Here the call still reports success, but the
    // angle and the pending mode 4 both stay.
    g5r_TextBlockPlacement outside;
    outside.direction = Kit_pnt(1, 0, 0);
    outside.orientationMode = 4;
    outside.angle = M_PI;
    EXPECT_TRUE(g5r_ann_apply_auto_flip(&outside).isValid());
    EXPECT_EQ(outside.angle, M_PI);
    EXPECT_EQ(outside.orientationMode, 4);
}

// The first half turns whole lists by the view's angle, the second measures texts again and sets
// them in a row. Inner and outer box start out equal, so any difference between them later comes
// from the measuring.
TEST_F(TextPlace, ViewRotationAndChaining)
{
    Kit_AnnotationText text;
    Kit_OrientedBox box;
    box.SetWidth(4);
    box.SetHeight(2);
    box.Translate(Kit_vec(10, 0, 0));
    text.Init(Kit_string("AB"), box, box, 6, 2, 0, Kit_SmartPtr<Kit_Info>(), Kit_TextStyle(), 0);
    Kit_AnnotationTextList list;
    list.AddText(text);

    Kit_AnnotationTextList copy = list;
    // Refused as long as no drawing is present. The checks below use the same copy, so they also
    // show that this call left it alone: two quarter turns would put the origin at (-10, 0).
    EXPECT_FALSE(g5r_drw_view_rotation_transform(copy, false).isValid());
    g5r_drawing_state().present = true;
    g5r_drawing_state().viewAngle = M_PI / 2;
    EXPECT_TRUE(g5r_drw_view_rotation_transform(copy, false).isValid());
    // Turned by minus the view's angle about the model origin.
    EXPECT_NEAR(copy.GetText(0).GetOuterBox().GetOrigin().x, 0.0, kTol);
    // The origin (10, 0) turned by -90 degrees gives x = 10 * cos(-90) = 0 and y = 10 * sin(-90) =
    // -10. The box's x axis (1, 0) becomes (0, -1) in the same way.
    EXPECT_NEAR(copy.GetText(0).GetOuterBox().GetOrigin().y, -10.0, kTol);
    EXPECT_NEAR(copy.GetText(0).GetOuterBox().GetXAxis().y, -1.0, kTol);
    // Taken from the list that was never turned. Its origin is still at 10, so copies of a list
    // must not share their boxes.
    Kit_AnnotationTextList kept = list;
    // With true each text keeps its place and only its axes turn.
    g5r_drw_view_rotation_transform(kept, true);
    EXPECT_NEAR(kept.GetText(0).GetOuterBox().GetOrigin().x, 10.0, kTol);
    EXPECT_NEAR(kept.GetText(0).GetOuterBox().GetXAxis().y, -1.0, kTol);

    // Two "ROM1" texts at 4.2 with spacing 0.1: re-measured and chained.
    Kit_TextStyle style;
    style.GetFont().Name() = "ROM1";
    style.CharHeight() = 4.2;
    style.CharSpacing() = 0.1;
    Kit_AnnotationTextList chain;
    Kit_AnnotationText a;
    // Both entries start with the same box at 10, four wide. The positions and widths expected
    // below can therefore come only from the new measuring.
    a.Init(Kit_string("AB"), box, box, 6, 2, 0, Kit_SmartPtr<Kit_Info>(), style, 0);
    chain.AddText(a);
    chain.AddText(a);
    g5r_ann_update_text_boxes(chain);
    const Kit_OrientedBox first = chain.GetText(0).GetInnerBox();
    const Kit_OrientedBox second = chain.GetText(1).GetInnerBox();
    // "AB": 2 x 4 + 0.1 x 4.2 wide; the first keeps the old left end.
    EXPECT_NEAR(first.GetOrigin().x, 10.0, kTol);
    // Two characters have one gap between them: 2 * 4 = 8 plus 0.1 * 4.2 = 0.42.
    EXPECT_NEAR(first.GetWidth(), 8.42, kTol);
    EXPECT_NEAR(first.GetHeight(), 6.6, kTol);
    EXPECT_NEAR(chain.GetText(0).GetOuterBox().GetHeight(), 4.2, kTol);
    // The second starts at the first's right end plus its own spacing gap.
    EXPECT_NEAR(second.GetOrigin().x, 10.0 + 8.42, kTol);
    EXPECT_NEAR(second.GetWidth(), 8.42 + 0.42, kTol);
    // The second inner box includes the leading gap and starts at 18.42. Its outer box starts
    // behind the gap, at 18.84.
    EXPECT_NEAR(chain.GetText(1).GetOuterBox().GetOrigin().x, 10.0 + 8.42 + 0.42, kTol);
    Kit_AnnotationTextList empty;
    // An empty list has no first text to take the left end from; the call must leave it empty.
    g5r_ann_update_text_boxes(empty);
    EXPECT_EQ(empty.GetNumTexts(), 0);
}

namespace {

const Kit_UUID kThisDocument(1, 2, 3, 4);
// What DocumentOf answers for kThisDocument. It stays -1, the answer for an unknown document,
// until a test sets it.
std::int32_t g_document = -1;

// Stands in for the service that finds the document of a UUID, so a reference can be followed
// without a second document being loaded.
int DocumentOf(const Kit_UUID& uuid)
{
    return uuid == kThisDocument ? g_document : -1;
}

} // namespace

// The text block at the origin has no place of its own and takes position, angle and anchor from
// the single object it refers to.
TEST_F(TextPlace, TextAtTheOriginStandsWhereItsDrawingTextStands)
{
    // The services are process-wide and the fixture does not restore them, so the test keeps the
    // old set and puts it back at the end.
    const g5r_V4Services saved = g5r_v5_state().v4Services;
    g5r_V4Services services = saved;
    services.entityOf = DocumentOf;
    g5r_register_v4_services(services);
    // The objects of the store are looked up in the current document, so the faked UUID must lead
    // to that one.
    g_document = g5r_spec_get_current_document();

    g5r_SpecObject& drawing = m_store.Add();
    SetName(drawing, "DrwText");
    AddAttribute(drawing, "AnnPositionX", SpecReal(5.0));
    AddAttribute(drawing, "AnnPositionY", SpecReal(6.0));
    AddAttribute(drawing, "AnnAngle", SpecReal(30.0));
    // Position 9 is code 8, which is 8 in the kit coding too.
    AddAttribute(drawing, "AnchorPos", SpecInt(9));
    g5r_SpecReference link;
    link.uuid = kThisDocument;
    link.objectNumber = drawing.objectId;

    struct Case {
        double y;
        int links;
        double x;
        int anchor;
    };
    // Only a text exactly at the origin with exactly one link follows it.
    for (const Case c : {Case{0.0, 1, 5.0, 8}, Case{0.5, 1, 0.0, 0}, Case{0.0, 2, 0.0, 0}}) {
        // In the two cases that do not follow the link, x stays at the text's own 0 and the anchor
        // is 0, because the text has no anchor attribute.
        SCOPED_TRACE(testing::Message() << c.y << " " << c.links);
        g5r_SpecObject& o = m_store.Add();
        AddAttribute(o, "AnnPositionX", SpecReal(0.0));
        AddAttribute(o, "AnnPositionY", SpecReal(c.y));
        for (int i = 0; i < c.links; ++i)
            g5r_spec_object_add_reference(o, link);
        g5r_TextBlockPlacement p;
        g5r_ann_build_text_block(&o, &p, 1);
        EXPECT_EQ(p.position.x, c.x);
        EXPECT_EQ(p.anchor, c.anchor);
        // An expected x other than 0 marks the one case that follows the link; only there do y and
        // angle come from the drawing text.
        if (c.x != 0.0) {
            EXPECT_EQ(p.position.y, 6.0);
            EXPECT_NEAR(p.angle, 30 * kDeg, kTol);
        }
    }
    // The checks above are all EXPECT, which carry on after a failure, so this line is reached in
    // any case.
    g5r_register_v4_services(saved);
}

// The reader builds a leader line from two parallel coordinate lists and ends it at one of the
// points the caller offers.
TEST_F(TextPlace, LeaderPolylineFromPointLists)
{
    // Unwraps the record: the 816 holds a styled item, whose item is the polyline. The casts are
    // unchecked, so it may be used only on a record the reader has filled.
    auto points = [](const St_kind816* record) {
        const auto* styled = static_cast<const St_styled_item*>(record->record->element);
        const auto* polyline = static_cast<const St_polyline*>(styled->item->item);
        std::vector<std::pair<double, double>> out;
        for (int i = 0; i < polyline->count; ++i)
            out.emplace_back(polyline->points[i]->x, polyline->points[i]->y);
        return out;
    };
    // Measured from (0, 0) the squared distances are 5000, 82 and 81.25, so the third candidate
    // ends the line.
    const Kit_pnt candidates[] = {{50, 50, 0}, {9, 1, 0}, {9, 0.5, 0}};
    g5r_SpecObject& three = m_store.Add();
    AddAttribute(three, "XList", SpecReal(0.0), SpecReal(1.0), SpecReal(2.0));
    AddAttribute(three, "YList", SpecReal(0.0), SpecReal(10.0), SpecReal(20.0));
    St_kind816* record = nullptr;
    ASSERT_EQ(g5r_ann_read_xy_lists(&three, &record, candidates, 3), 1);
    using P = std::pair<double, double>;
    // p0, then p2, p1 reversed, then the candidate nearest to p0 (the later
    // of two at equal distance does not win).
    EXPECT_EQ(points(record), (std::vector<P>{{0, 0}, {2, 20}, {1, 10}, {9, 0.5}}));
    st_free_entity(816, record);

    g5r_SpecObject& one = m_store.Add();
    AddAttribute(one, "XList", SpecReal(3.0));
    AddAttribute(one, "YList", SpecReal(4.0));
    // Only the first candidate is offered, so the far (50, 50) is taken. With a single list point
    // there is nothing to reverse in between.
    ASSERT_EQ(g5r_ann_read_xy_lists(&one, &record, candidates, 1), 1);
    EXPECT_EQ(points(record), (std::vector<P>{{3, 4}, {50, 50}}));
    st_free_entity(816, record);

    struct Bad {
        const char* what;
        std::function<void(g5r_SpecObject&)> fill;
        int count;
    };
    const Bad bad[] = {
        {"no lists", [](g5r_SpecObject&) {}, 3},
        {"short y", [](g5r_SpecObject& o) {
             // Two x values face one y value; the lists must be of equal length.
             AddAttribute(o, "XList", SpecReal(0.0), SpecReal(1.0));
             AddAttribute(o, "YList", SpecReal(0.0));
         }, 3},
        {"integer", [](g5r_SpecObject& o) {
             // One integer among the reals is enough to reject both lists, even though the lengths
             // agree.
             AddAttribute(o, "XList", SpecReal(0.0), SpecInt(1));
             AddAttribute(o, "YList", SpecReal(0.0), SpecReal(1.0));
         }, 3},
        {"empty", [](g5r_SpecObject& o) {
             AddAttributeValues(o, "XList", {});
             AddAttributeValues(o, "YList", {});
         }, 3},
        {"no candidate", [](g5r_SpecObject& o) {
             // The lists are good here. The call fails because a count of 0 leaves no point to end
             // the line at.
             AddAttribute(o, "XList", SpecReal(0.0));
             AddAttribute(o, "YList", SpecReal(0.0));
         }, 0},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        g5r_SpecObject& o = m_store.Add();
        b.fill(o);
        St_kind816* r = nullptr;
        EXPECT_EQ(g5r_ann_read_xy_lists(&o, &r, candidates, b.count), 0);
        ASSERT_NE(r, nullptr);  // the empty record is the caller's
        st_free_entity(816, r);
    }
}
