// Datums, datum targets and coordinate dimensions made from a V4 element of
// the document's V4 data: the dashed datum label, the element's drafting
// standard, and leader terminators from the element's nearest leader tip.
#include <gtest/gtest.h>

#include <vector>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/base/kit_exception.h"
#include "kit/fdt_builders/g5r_annotation_symbols.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/fdt_builders/fdt_builder_fixture.h"
#include "tests/kit/text/leader_fixture.h"
#include "tests/support/v4_streams_writer.h"

using namespace rivu_test;

namespace {

// Builds datums, datum targets and coordinate dimensions whose objects link to a V4 element, and
// checks what that element changes in the result. Element writes one element to byte streams and
// makes them the current V4 data. Its key is the object number that V4Element() refers to, so the
// "JeleV4Elt" attribute leads a builder to it. This data is global state, so the fixture clears it
// around each test, and Element has to run before the build that should see it. Leaders of the
// object then take their terminators from the nearest V4 tip.
class V4Branches : public FdtBuilderTest {
protected:
    void SetUp() override
    {
        FdtBuilderTest::SetUp();
        g5r_v5_state().reset();
    }
    // Undoes SetUp in reverse order, so the V4 state is cleared while the base fixture is still in
    // place and no element reaches the next test.
    void TearDown() override
    {
        g5r_v5_state().reset();
        FdtBuilderTest::TearDown();
    }

    // The document's V4 data: the element V4Element() names.
    static void Element(std::int16_t standard, std::uint8_t style,
                        const std::vector<V4TestLeader>& leaders,
                        const std::vector<V4TestTerminator>& terminators, bool little = true)
    {
        // Drops the element of an earlier call, so a loop may call this once per case.
        g5r_v5_state().reset();
        V4TestElement element;
        element.entity.kind = 0;
        element.key = V4Element().reference->objectNumber;
        // Standard, style and leaders travel in separate blocks under the ids 160, 161 and 163.
        // The blocks and the streams around them must share one byte order, which is why the flag
        // goes to every writer here.
        element.blocks = {{160, V4StandardBlock(standard, little)},
                          {161, V4AttributesBlock(1, style, little)},
                          {163, V4LeaderBlock(leaders, terminators, little)}};
        MakeV4StreamsCurrent(WriteV4Streams(std::vector{element}, little));
    }
    // A terminator entry naming V4 terminator `code`.
    static V4TestTerminator Named(std::int16_t code) { return {8, 12, 4, code}; }

    // A leader of two points. Tests put the first one, (x, y), at or near a V4 tip; the second
    // lies 5 further along both axes.
    g5r_SpecObject& Leader(double x, double y)
    {
        return AddLeaderObject(m_store, {{x, y}, {x + 5.0, y + 5.0}});
    }
    // Returns the terminator code of the leader at an index, and its width on request. The code
    // starts at -1, so a call that leaves it unset cannot match a code expected below.
    static int Terminator(const Kit_SmartPtr<Kit_Annotation>& annotation, int leader,
                          double* width = nullptr)
    {
        double w = 0.0;
        double h = 0.0;
        Kit_pnt tip;
        int type = -1;
        annotation->GetLeader(leader)->GetTerminatorInfo(w, h, tip, type);
        if (width != nullptr) *width = w;
        return type;
    }
};

// The dashes need two things at once: a drawing standard spelled exactly "ANSI" or "ASME", and
// style 2 in the element.
TEST_F(V4Branches, DatumIsDashedUnderAmericanStandardsWhenItsElementAsks)
{
    struct Case {
        const char* standard;
        std::uint8_t style;
        bool dashed;
    };
    // Each condition is broken in turn: style 1 under ANSI, style 2 under ISO, and the name in
    // lower case. When the element cannot be read, the build still succeeds and gives the plain
    // label.
    for (const Case c : {Case{"ANSI", 2, true}, Case{"ASME", 2, true}, Case{"ANSI", 1, false},
                         Case{"ISO", 2, false}, Case{"ansi", 2, false},
                         Case{"ASME", 0, false}}) {  // the element fails to read
        SCOPED_TRACE(std::string(c.standard) + " " + std::to_string(c.style));
        Element(1, c.style, {}, {});
        Standard(c.standard);
        g5r_SpecObject& datum = Classed("DrwDatumFeature");
        AddAttribute(datum, "JeleV4Elt", V4Element());
        AddAttribute(datum, "TextStyle", SpecLink(Style(5.0)));
        AddAttribute(datum, "SubtextList", SpecLink(Subtext("A")));
        Kit_SmartPtr<Kit_Symbol> symbol;
        ASSERT_EQ(g5r_fdt_build_datum(&datum, symbol).code(), 0);
        const Kit_AnnotationText& text = symbol->GetTexts().GetText(0);
        EXPECT_EQ(text.GetString(), Kit_string(c.dashed ? "- A -" : "A"));
        // With a character height of 5 the inner box is 10 by 10 for "A", and the dashed label
        // doubles only the width, to 20.
        EXPECT_NEAR(text.GetInnerBox().GetWidth(), c.dashed ? 20.0 : 10.0, kBuilderTol);
        EXPECT_NEAR(text.GetInnerBox().GetHeight(), 10.0, kBuilderTol);
        if (c.dashed) {
            EXPECT_NEAR(text.GetOuterBox().GetWidth(), 17.5, kBuilderTol);
        }
        // The frame kind changes along with the text: 1 for the dashed label, 2 for the plain one.
        EXPECT_EQ(symbol->GetEntityList().kind, c.dashed ? 1 : 2);
    }
}

// No "SubtextList" is given, so this also shows that a datum builds without a text.
TEST_F(V4Branches, DatumLeaderTakesTheTerminatorOfItsTip)
{
    // The leader starts at (3, -4.5), which is 0.5 from the second tip and about 37 from the
    // first. The second terminator entry must therefore win, although it is not the first in the
    // list.
    Element(1, 2, {{40.0, 0.0, 1}, {3.0, -4.0, 1}}, {Named(6), Named(2)});
    Standard("ISO");
    g5r_SpecObject& datum = Classed("DrwDatumFeature");
    AddAttribute(datum, "JeleV4Elt", V4Element());
    AddAttribute(datum, "TextStyle", SpecLink(Style(5.0)));
    AddAttribute(datum, "LeaderList", SpecLink(Leader(3.0, -4.5)));
    Kit_SmartPtr<Kit_Symbol> symbol;
    ASSERT_EQ(g5r_fdt_build_datum(&datum, symbol).code(), 0);
    const Kit_SmartPtr<Kit_Annotation> annotation(symbol);
    ASSERT_EQ(annotation->GetNumLeaders(), 1);
    EXPECT_EQ(Terminator(annotation, 0), 2);
}

// The element's own standard can outweigh that of the drawing: under "ASME" the diameter is 20
// with element standard 4, but 17.5 with standard 3 or without V4 data.
TEST_F(V4Branches, DatumTargetTakesItsStandardFromTheElement)
{
    struct Case {
        std::int16_t v4;        // 0: no V4 data
        const char* drawing;
        double diameter;
    };
    // The diameters are multiples of the character height 5: 4 times gives 20 and 3.5 times gives
    // 17.5.
    for (const Case c : {Case{4, "ASME", 20.0}, Case{5, "ISO", 17.5}, Case{1, "ANSI", 20.0},
                         Case{0, "ASME", 17.5}, Case{3, "ASME", 17.5}}) {
        SCOPED_TRACE(std::to_string(c.v4) + " " + c.drawing);
        // Needed for the case with v4 = 0, which skips Element and would otherwise still see the
        // element of the case before it.
        g5r_v5_state().reset();
        if (c.v4 != 0) Element(c.v4, 1, {{10.0, 0.0, 1}}, {Named(3)});
        Standard(c.drawing);
        g5r_SpecObject& target = Classed("DrwDatumTarget");
        AddAttribute(target, "JeleV4Elt", V4Element());
        AddAttribute(target, "TextStyle", SpecLink(Style(5.0)));
        AddAttribute(target, "SubtextList", SpecLink(Subtext("10")));
        AddAttribute(target, "LeaderList", SpecLink(Leader(10.0, 0.0)));
        Kit_SmartPtr<Kit_DatumTarget> built;
        ASSERT_EQ(g5r_fdt_build_datum_target(&target, built).code(), 0);
        EXPECT_NEAR(built->GetUpperTexts().GetText(0).GetInnerBox().GetWidth(), c.diameter,
                    kBuilderTol);
        const Kit_SmartPtr<Kit_Annotation> annotation(built);
        ASSERT_EQ(annotation->GetNumLeaders(), 1);
        if (c.v4 == 4) {
            // The V4 leader reader: the terminator of the element's tip,
            // sized as for JIS.
            double width = 0.0;
            // Named(3) sits at the very point where the leader starts, so code 3 shows that the
            // terminator came from the element. The width is about 1.93.
            EXPECT_EQ(Terminator(annotation, 0, &width), 3);
            EXPECT_NEAR(width, 2 * 0.9659258262890683, kBuilderTol);
        }
        if (c.v4 == 0) {
            // The object still has its "JeleV4Elt" link here, but with no data behind it the build
            // goes on and the terminator comes from elsewhere.
            EXPECT_NE(Terminator(annotation, 0), 3);
        }
    }
}

// The whole build runs once per byte order, and the same results are expected both times.
TEST_F(V4Branches, CoordinateDimensionTerminatorsComeFromTheNearestTipInBothByteOrders)
{
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        // Codes 6 (circle, terminator 5) and 11 (filled triangle, 13) at
        // tips near the two leaders; a third far away.
        Element(4, 1, {{29.0, 0.0, 1}, {500.0, 500.0, 1}, {1.0, 0.0, 2}},
                {Named(6), {0, 8}, Named(11)}, little);
        g5r_SpecObject& style = m_store.Add();
        AddAttribute(style, "CharHeight", SpecReal(3.5));
        g5r_SpecObject& dimension = Classed("DrwCoordDimension");
        AddAttribute(dimension, "JeleV4Elt", V4Element());
        AddAttribute(dimension, "TextStyle", SpecLink(style));
        AddAttribute(dimension, "SubtextList", SpecLink(Subtext("X 10")));
        // The object lists its leaders in the opposite order to the matching tips, so pairing them
        // by index would give the wrong terminators.
        AddAttribute(dimension, "LeaderList", SpecLink(Leader(0.0, 0.0)),
                     SpecLink(Leader(30.0, 0.0)));
        Kit_SmartPtr<Kit_2dEntity> out;
        ASSERT_EQ(g5r_fdt_build_coord_dimension(&dimension, out), 0);
        const Kit_SmartPtr<Kit_Annotation> annotation =
            Kit_SmartPtr<Kit_Annotation>::CheckedCast(out);
        ASSERT_TRUE(annotation);
        ASSERT_EQ(annotation->GetNumLeaders(), 2);
        // The leader at (0, 0) is 1 away from the third tip, whose code 11 becomes 13. The leader
        // at (30, 0) is 1 away from the first tip, whose code 6 becomes 5.
        EXPECT_EQ(Terminator(annotation, 0), 13);
        EXPECT_EQ(Terminator(annotation, 1), 5);
    }
}

// The dimension has no "LeaderList", so the exception does not depend on a leader asking for the
// terminator; having the entry in the element is enough.
TEST_F(V4Branches, UnknownTerminatorInTheElementAbandonsTheBuild)
{
    Element(1, 1, {{1.0, 0.0, 1}}, {{6, 8}});
    g5r_SpecObject& style = m_store.Add();
    g5r_SpecObject& dimension = Classed("DrwCoordDimension");
    AddAttribute(dimension, "JeleV4Elt", V4Element());
    AddAttribute(dimension, "TextStyle", SpecLink(style));
    Kit_SmartPtr<Kit_2dEntity> out;
    // This failure arrives as an exception and not as a status, so a caller that only checks the
    // return value would miss it.
    EXPECT_THROW(g5r_fdt_build_coord_dimension(&dimension, out), Kit_Exception);
    EXPECT_FALSE(out);
}

}  // namespace
