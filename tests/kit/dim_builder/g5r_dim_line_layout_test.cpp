// The line layout of a dimension built by type (blanked text boxes, the
// direction the text reads, where its reference point falls) and the
// V4/V5 merge: the record filled from a decoded V4 element, the merge that
// lays a valid element out into a dimension of its own.
#include "kit/dim_builder/g5r_dim_line_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "dim_layout_test_support.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_text_frame.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/model/kit_reading_context.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/dim_builder/dim_builder_fixture.h"
#include "tests/support/v4_streams_writer.h"

namespace {

using namespace rivu_test;
using dim_builder_test::List;
using dim_layout_test::Near;

// The object number that ties the two halves of a V4 test together: Load writes the element under
// it and Complete(true) links the dimension to it. If the two differed, the lookup would find no
// element.
constexpr std::int32_t kKey = 5151;

// Looks a key up in the info of a dimension. An empty slot or a dimension without info counts as
// not having the key, so it can be called on the slot of a refused merge. GetValue returns 0 when
// the key is there, and only then is value written.
bool HasKey(const Kit_SmartPtr<Kit_Dimension>& slot, const char* name, int* value = nullptr)
{
    if (!slot || !slot->info()) return false;
    Kit_Val v;
    if (slot->info()->GetValue(name, v) != 0) return false;
    Kit_StatusValue status;
    if (value) *value = v.GetInt(status);
    return true;
}

// Runs the layout on the spec objects of the base fixture. The decoded V4 state is global, so it
// is dropped before and after each test; otherwise an element loaded by one test could be found by
// the next.
class DimLineLayout : public dim_builder_test::DimensionSpecFixture {
protected:
    void SetUp() override
    {
        DimensionSpecFixture::SetUp();
        ClearV4();
        g5r_drw_set_view_angle(0.0);
        record.mainValue.charHeight = 2.5;
        record.mainValue.displayCode = 5;  // millimetres, final zeros kept
        record.style.showDual = 0;
        SetLine(Kit_pnt(0, 0, 0), Kit_pnt(40, 0, 0));
        record.geometry.value = 40.0;
    }
    void TearDown() override
    {
        ClearV4();
        DimensionSpecFixture::TearDown();
    }
    static void ClearV4()
    {
        // Both the V5 state and the reading context go. Load calls this before it writes new
        // streams, and NoElementNoFill calls it to leave a link whose directory is gone.
        g5r_v5_state().reset();
        kit_reading_context_delete();
    }
    void SetLine(const Kit_pnt& from, const Kit_pnt& to)
    {
        record.geometry.point3 = from;
        record.geometry.point4 = to;
        // The measured points lie 10 below the ends whichever way the line runs. For a line from
        // (0, 0) to (0, 40) they fall at (0, -10) and (0, 30), in line with it rather than beside
        // it.
        record.geometry.point0 = from + Kit_pnt(0, -10, 0);
        record.geometry.point1 = to + Kit_pnt(0, -10, 0);
    }
    // The spec data the value text and the record readers need; the
    // element link holds no V4 element unless one is loaded.
    void Complete(bool withElement = false)
    {
        // The reference carries the element's key; the plain 0 of the other branch is a link that
        // leads to no element.
        if (withElement) {
            g5r_SpecReference reference;
            reference.objectNumber = kKey;
            AddAttribute(Dimension(), "JeleV4Elt", g5r_SpecValue::Reference(reference));
        } else {
            AddAttribute(Dimension(), "JeleV4Elt", SpecInt(0));
        }
        AddAttribute(Dimension(), "AnnPositionX", SpecReal(11.0));
        AddAttribute(Dimension(), "AnnPositionY", SpecReal(12.0));
        AddAttribute(Instance(), "DimInst", SpecInt(0));
        AddAttribute(Instance(), "DimStyle", List(SpecInt(0)));
        // The value text is made from this number. FailsWithoutAValueText leaves the whole helper
        // out to be without it.
        MeasuredValue(40.0);
    }

    struct Result {
        // Status and width start at values that the tests do not expect, so an output the layout
        // leaves alone shows up as a failure.
        int status = 99;
        Kit_AnnotationTextList texts;
        g5r_AnnotTextRecord layout;
        Kit_TextStyle style;
        Kit_pnt origin, ref;
        Kit_vec direction;
        double width = -1.0;
        Kit_SmartPtr<Kit_Dimension> merged;
    };
    Result Run(int code)
    {
        Result r;
        g5r_DimFrameRequest request;
        // A value other than 0 goes in, so the check after the call proves that the layout resets
        // the option, on a failed run too.
        request.option = 5;
        r.status = g5r_dim_line_layout(&Dimension(), code, r.texts, r.layout, r.style, r.origin,
                                       r.ref, r.direction, r.width, request, r.merged);
        EXPECT_EQ(request.option, 0);
        return r;
    }

    // A V4 dimension element (and the drafting styles) under kKey: a line
    // from (0, 0) to (40, 0) measuring (0, -10) and (40, -10), blankings 1
    // and 3, overruns 2 and 4.
    static V4TestDimension Element()
    {
        V4TestDimension d;
        d.options.variant = 4;
        d.arrays.reals = {1.0, 2.0};
        // Each word holds its own index, so a field decoded from the wrong place shows up as a
        // different number.
        for (int i = 0; i < 20; ++i) d.arrays.words.push_back(static_cast<float>(i));
        d.arrays.shorts = {7, 8, 9};
        d.arrays.bytes = {1, 2, 0, 4};
        d.geometry.line[2] = 40.0;
        d.geometry.extensions = {{1.0F, 2.0F, 1, 1, 0.0, -10.0, 1, {}},
                                 {3.0F, 4.0F, 2, 1, 40.0, -10.0, 1, {}}};
        V4TestValue value;
        value.value = 12.5;
        d.values = {value};
        return d;
    }
    static void Load(const V4TestDimension& d)
    {
        // The old state is dropped first, then the style tables and the element are written
        // together, made current and indexed. The directory must be loaded last, since it is read
        // from the streams.
        ClearV4();
        V4TestStyleTables styles;
        styles.fonts = {V4TestFont{}};
        MakeV4StreamsCurrent(WriteV4Streams(
            {V4StyleElement(styles, true), V4DimensionElement(kKey, d, true)}, true));
        // A failing ASSERT leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_EQ(g5r_v4_load_directory(), 1);
    }
};

TEST_F(DimLineLayout, TextsComposedAtTheMiddleOfTheLine)
{
    Complete();
    record.value2 = 3.0;  // the text sits 3 above the line
    // The view scale applies to drawing lengths only: the offset 3 becomes 6 and the character
    // height 2.5 becomes 5, while the middle of the 40 long line stays at x = 20.
    g5r_drw_set_view_scale(2.0);
    Result r = Run(100);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.texts.GetInfo()->GetBlankedStatus(), 0);
    ASSERT_GT(r.texts.GetNumTexts(), 0);
    EXPECT_EQ(r.texts.GetString().Utf8(), "40.00");
    EXPECT_TRUE(Near(r.direction, Kit_vec(-1, 0, 0)));  // from the second end to the first
    EXPECT_TRUE(Near(r.origin, Kit_pnt(20, 6, 0)));
    EXPECT_DOUBLE_EQ(r.style.GetCharSpacing(), 0.2);
    EXPECT_DOUBLE_EQ(r.style.GetCharHeight(), 5.0);
    Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
    r.texts.GetInnerBoxCorners(corners);
    // Corners 6 and 8 are the two ends of the bottom edge and 7 is its centre, so the width is the
    // length of that edge.
    EXPECT_NEAR(r.width, (corners[8] - corners[6]).Norm(), 1e-12);
    EXPECT_GT(r.width, 0.0);
    // The foot of the box's bottom centre on the line.
    EXPECT_TRUE(Near(r.ref, Kit_pnt(corners[7].x, 0, 0)));
    EXPECT_NEAR(r.ref.x, 20.0, 1e-9);
    // The texts must carry the same font as the style handed back, since a caller gets the two
    // separately.
    for (int i = 0; i < r.texts.GetNumTexts(); ++i)
        EXPECT_EQ(r.texts.GetText(i).GetStyle().GetFont().Name(), r.style.GetFont().Name());
    EXPECT_FALSE(r.merged);
}

// The direction handed back follows the line, from its second end to its first, but the text turns
// so that it reads to the right or upwards. The offset goes to the left of the reading direction:
// reading (0, 1) gives (-1, 0).
TEST_F(DimLineLayout, TextReadsLeftToRightAndUpwards)
{
    const struct {
        const char* why;
        Kit_pnt from, to;
        Kit_vec direction;
        Kit_vec reading;  // the texts' X axis
        Kit_vec offset;   // where the text offset moves the origin
    } cases[] = {
        {"left to right", {0, 0, 0}, {40, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"right to left", {40, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"pointing down", {0, 0, 0}, {0, 40, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}},
        {"pointing up", {0, 40, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Restart();
        // The record is filled again after Restart, so no case depends on what the one before it
        // left there.
        record.mainValue.charHeight = 2.5;
        record.mainValue.displayCode = 5;
        record.geometry.value = 40.0;
        record.value2 = 3.0;
        SetLine(c.from, c.to);
        Complete();
        Result r = Run(100);
        ASSERT_EQ(r.status, 0);
        EXPECT_TRUE(Near(r.direction, c.direction));
        ASSERT_GT(r.texts.GetNumTexts(), 0);
        EXPECT_TRUE(Near(r.texts.GetInnerBox().GetXAxis(), c.reading, 1e-9));
        const Kit_pnt middle = (c.from + c.to) * 0.5;
        // In the upright cases the middle is (0, 20), so an offset of 3 to the left puts the
        // origin at (-3, 20).
        EXPECT_TRUE(Near(r.origin, middle + c.offset * 3.0));
    }
}

// Blanking the text box sets the blanked status in every row. Whether the texts are read as well
// depends on the presentation option, and without texts the reference point falls back to a place
// that depends on the code.
TEST_F(DimLineLayout, BlankedTextBoxReadsNoTexts)
{
    const struct {
        int code;
        std::uint8_t presentation;
        bool read;
        Kit_pnt ref;
    } cases[] = {
        {100, 0, false, {40, 0, 0}},   // the second end of the line
        {104, 0, false, {11, 12, 0}},  // where the text position put it
        {100, 1, true, {20, 0, 0}},    // presentations read them all the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << int(c.presentation));
        Restart();
        record.mainValue.displayCode = 5;
        SetLine(Kit_pnt(0, 0, 0), Kit_pnt(40, 0, 0));
        record.geometry.point5 = Kit_pnt(0, -40, 0);
        record.geometry.value = 40.0;
        options.buildDimensionPresentation = c.presentation;
        Complete();
        // Every case gets the blanking attribute, so the code and the presentation option alone
        // make the difference between the rows.
        AddAttribute(Dimension(), "DisplayModeTextBox", SpecInt(4));
        Result r = Run(c.code);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.texts.GetInfo()->GetBlankedStatus(), 1);
        EXPECT_EQ(r.texts.GetNumTexts() > 0, c.read);
        EXPECT_EQ(r.width > 0.0, c.read);
        EXPECT_TRUE(Near(r.ref, c.ref));
    }
}

TEST_F(DimLineLayout, FailsWithoutAValueText)
{
    // No measured value: the value text cannot be made.
    AddAttribute(Dimension(), "JeleV4Elt", SpecInt(0));
    // Run checks the request option here as well: it is reset even though the layout fails.
    Result r = Run(100);
    EXPECT_EQ(r.status, -1);
}

// In the rows for code 100 the toggle depends on the second side alone and the side flag stays 0.
// In the rows for code 105 both sides count: the toggle is set when just one of them is 2, and the
// side flag is set when the second is 2.
TEST_F(DimLineLayout, RecordFilledFromTheV4Element)
{
    const struct {
        int code;
        std::uint8_t firstSide, secondSide;
        int toggle, sideFlag;
    } cases[] = {
        {100, 0, 0, 1, 0},  // any second side code but 2 toggles
        {100, 0, 2, 0, 0},  //
        {100, 2, 0, 1, 0},  // the first does not count
        {105, 2, 2, 0, 1},  // toggled twice
        {105, 2, 0, 1, 0},  //
        {105, 0, 2, 1, 1},  //
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.code << " " << int(c.firstSide) << " " << int(c.secondSide));
        Restart();
        // Mode 0 asks for the record alone, hence the result 1 and the empty slot below.
        options.dimensionSourceMode = 0;
        record.value2 = 1.5;
        record.style.styleInt5 = 6;
        record.lineStyle.lineInt0 = 7;
        // Scale 2 doubles the drawing lengths: the text offset 1.5 becomes 3, the blankings 1 and
        // 3 become 2 and 6, the overruns 2 and 4 become 4 and 8. The points and the value keep
        // their size.
        g5r_drw_set_view_scale(2.0);
        V4TestDimension d = Element();
        // The two side codes travel inside the element, so they have to be set before Load writes
        // it.
        d.geometry.anchorEnd = c.firstSide;
        d.symbolArrayFlag = c.secondSide;
        Load(d);
        Complete(true);
        AddAttribute(Dimension(), "ScaleMode", SpecInt(0x1234));
        g5r_AnnotTextRecord layout;
        Kit_SmartPtr<Kit_Dimension> slot;
        ASSERT_EQ(g5r_dim_fill_from_v4(&Dimension(), layout, c.code, slot), 1);
        EXPECT_FALSE(slot);
        // Only the low byte of the attribute is kept: 0x1234 gives 0x34.
        EXPECT_EQ(layout.scaleMode, 0x34);
        EXPECT_EQ(layout.value, 12.5);
        EXPECT_TRUE(Near(layout.point0, Kit_pnt(0, -10, 0)));
        EXPECT_TRUE(Near(layout.point1, Kit_pnt(40, -10, 0)));
        EXPECT_TRUE(Near(layout.point3, Kit_pnt(0, 0, 0)));
        EXPECT_TRUE(Near(layout.point4, Kit_pnt(40, 0, 0)));
        EXPECT_TRUE(Near(layout.textPoint, Kit_pnt(20, 0, 0)));
        EXPECT_EQ(layout.textOffset, 3.0);
        EXPECT_EQ(layout.valueStyleCode, 6);
        EXPECT_EQ(layout.lineInt0, 7);
        EXPECT_EQ(layout.showExtLine1, 1);
        EXPECT_EQ(layout.extLineLength3, 2.0);
        EXPECT_EQ(layout.extLineLength4, 6.0);
        EXPECT_EQ(layout.extLineLength5, 4.0);
        EXPECT_EQ(layout.extLineLength6, 8.0);
        // The leader length (the element's offset, 12) along the line.
        EXPECT_TRUE(Near(layout.annotationPosition, Kit_pnt(32, 0, 0)));
        EXPECT_EQ(layout.shortLineShown, 0);
        EXPECT_EQ(layout.hasV4Data, 1);
        EXPECT_EQ(layout.v4TextOffset, 30.0);
        EXPECT_EQ(layout.textSideToggle, c.toggle);
        EXPECT_EQ(layout.sideFlag, c.sideFlag);
        EXPECT_EQ(layout.color1, Kit_RGB(0, 0, 0, 0));  // cleared, never copied
    }
}

TEST_F(DimLineLayout, NoElementNoFill)
{
    g5r_AnnotTextRecord layout;
    // A value is put in beforehand to show that the record is cleared even when the fill fails.
    layout.value = 3.0;
    Kit_SmartPtr<Kit_Dimension> slot;
    // No link at all, a link that is not an element, a key that is not there.
    EXPECT_EQ(g5r_dim_fill_from_v4(&Dimension(), layout, 100, slot), -1);
    EXPECT_EQ(layout.value, 0.0);
    AddAttribute(Dimension(), "JeleV4Elt", SpecInt(0));
    EXPECT_EQ(g5r_dim_fill_from_v4(&Dimension(), layout, 100, slot), -1);
    Restart();
    Load(Element());
    // Here the link itself is good; only the directory it leads to is taken away afterwards.
    // Complete alone would not tell this case from the one before.
    Complete(true);
    ClearV4();  // the directory is gone
    EXPECT_EQ(g5r_dim_fill_from_v4(&Dimension(), layout, 100, slot), -1);
    EXPECT_FALSE(slot);
}

// Block 161 of the lengths a plain variant-1 linear element implies, every
// value 1 (block 166 clears the array flag the last bytes would set): the
// layout decoder accepts it and every code lies in range.
V4TestDimension ValidElement()
{
    V4TestDimension d;
    d.options.variant = 1;
    d.arrays.reals.assign(6, 1.0);
    d.arrays.words.assign(33, 1.0F);
    d.arrays.shorts.assign(6, 1);
    d.arrays.bytes.assign(41, 1);
    d.symbolArrayFlag = 1;
    // The same line and measured points as in Element, so the merged layout can be compared with
    // the record that SetUp fills.
    d.geometry.line[2] = 40.0;
    d.geometry.extensions = {{0.0F, 0.0F, 1, 1, 0.0, -10.0, 1, {}},
                             {0.0F, 0.0F, 2, 1, 40.0, -10.0, 1, {}}};
    return d;
}

// Modes 1 and 2 both build a dimension and return 2, with the record left cleared. The line layout
// then has to fill that record itself, and mode 0 returns 1 with no dimension.
TEST_F(DimLineLayout, MergeLaysAValidElementOut)
{
    Load(ValidElement());
    {
        // Makes sure that the test element can be read and presented, so a failure further down
        // lies in the merge and not in the data.
        g5r_V4Element probe;
        ASSERT_EQ(probe.Read(kKey, true).code(), 0);
        ASSERT_TRUE(probe.presentable);
    }
    Complete(true);
    for (const std::uint8_t mode : {std::uint8_t{1}, std::uint8_t{2}}) {
        SCOPED_TRACE(int(mode));
        options.dimensionSourceMode = mode;
        // A new record and slot for each mode, so the second pass cannot succeed on what the first
        // one left.
        g5r_AnnotTextRecord layout;
        Kit_SmartPtr<Kit_Dimension> slot;
        EXPECT_EQ(g5r_dim_fill_from_v4(&Dimension(), layout, 100, slot), 2);
        ASSERT_TRUE(slot);
        int merged = 0;
        EXPECT_TRUE(HasKey(slot, "__kitf_active_mergeV4V5", &merged));
        EXPECT_EQ(merged, 1);
        EXPECT_TRUE(Near(layout.point4, Kit_pnt(0, 0, 0)));  // left cleared
    }
    // The line layout refills the record on the V5 road.
    options.dimensionSourceMode = 2;
    Result r = Run(100);
    ASSERT_EQ(r.status, 0);
    ASSERT_TRUE(r.merged);
    EXPECT_TRUE(HasKey(r.merged, "__kitf_active_mergeV4V5"));
    EXPECT_TRUE(Near(r.layout.point4, Kit_pnt(40, 0, 0)));
    EXPECT_EQ(r.layout.value, 40.0);
    // Mode 0 only fills the record.
    options.dimensionSourceMode = 0;
    g5r_AnnotTextRecord layout;
    Kit_SmartPtr<Kit_Dimension> slot;
    EXPECT_EQ(g5r_dim_fill_from_v4(&Dimension(), layout, 100, slot), 1);
    EXPECT_FALSE(slot);
}

// Works on elements filled by hand through the view, without streams or a directory.
class DimMergeV4Layout : public dim_layout_test::DrawingStateTest {};

// An element is refused with -1 when it is not valid or its kind has no layout. Kind 7 alone is
// refused, but with sub-kind 2 it is laid out and its kind is rewritten to 3.
TEST_F(DimMergeV4Layout, LaysOutByKindAndMarksTheDimension)
{
    const struct {
        bool valid;
        int kind, subKind;
        int result;
        bool made;
    } cases[] = {
        {false, 1, 0, -1, false}, {true, 0, 0, -1, false}, {true, 7, 0, -1, false},
        {true, 1, 0, 0, true},    {true, 2, 0, 0, true},   {true, 7, 2, 0, true},  // angular
        {true, 4, 0, 0, true},    {true, 5, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.valid << " kind " << c.kind << "/" << c.subKind);
        g5r_drw_set_view_scale(2.0);
        g5r_V4Element element;
        // The view writes through to the element, so what the merge changes in the element can be
        // read back through it afterwards.
        g5r_DimV4View e(element);
        e.validFlag = c.valid;
        e.dimKind = c.kind;
        e.subKind = c.subKind;
        e.lineEnd1 = Kit_pnt(0, 0, 0);
        e.lineEnd2 = Kit_pnt(40, 0, 0);
        e.attachPoint1 = Kit_pnt(0, -10, 0);
        e.attachPoint2 = Kit_pnt(40, -10, 0);
        // Equally far from both line ends, sqrt(800), so one arc around it can pass through both
        // in the angular row.
        e.arcCentre = Kit_pnt(20, -20, 0);
        e.textPoint = Kit_pnt(20, 0, 0);
        e.blanking1 = 1.5;
        Kit_SmartPtr<Kit_Dimension> slot;
        EXPECT_EQ(g5r_dim_merge_v4_layout(element, slot), c.result);
        EXPECT_EQ(static_cast<bool>(slot), c.made);
        EXPECT_EQ(HasKey(slot, "__kitf_active_mergeV4V5"), c.made);
        // Lengths are scaled once a valid element is taken on.
        EXPECT_EQ(e.blanking1, c.valid ? 3.0 : 1.5);
        if (c.subKind == 2) {
            EXPECT_EQ(e.dimKind, 3);
        }
    }
}

}  // namespace
