// The builders the reader registers, reached from the annotation engine:
// a part's weld and coordinate-dimension annotations become a welding sign
// and a framed symbol inside their wrappers; a block the builder refuses
// leaves the annotation unbuilt with the "not processed" line.
#include <gtest/gtest.h>

#include "kit/annotations/kit_symbol.h"
#include "kit/annotations/kit_welding.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/model/kit_entry_list.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v5_reader/g5r_annotation_builders.h"
#include "tests/kit/fdt/fdt_fixture.h"

namespace {

using namespace fdt_test;

// Fixture that fills the builder table with the reader's own builders before each test and clears
// the global drawing, text and entry-list state after it, so no test sees what another one built.
class RegisteredBuilders : public FdtSetTest {
protected:
    void SetUp() override
    {
        FdtSetTest::SetUp();
        // The table is emptied first, so the test reaches just what the registration below puts
        // there.
        g5r_drw_reset_annotation_builders();
        g5r_register_annotation_builders();
    }
    void TearDown() override
    {
        FdtSetTest::TearDown();
        g5r_drawing_state().reset();
        g5r_text_state().reset();
        kit_free_entry_list();
    }

    static std::string Rtf(const std::string& text)
    {
        // The space after fs3500 ends the control word and is not part of the text, so "a5" comes
        // back as exactly "a5". The text goes in unescaped: a brace or backslash in it would be
        // read as RTF.
        return "{{\\fonttbl{\\f1 ROM1;}}{\\f1\\fs3500 " + text + "}}";
    }
};

TEST_F(RegisteredBuilders, WeldAndCoordinateDimensionOfAPart)
{
    g5r_SpecObject& weld = AddAnnotation("CATTPSWeld", host);
    // Taken right after its annotation is added, since the next AddAnnotation puts its own block
    // last.
    g5r_SpecObject& weldBlock = *blocks.back();
    rivu_test::SetName(weldBlock, "DrwWelding");
    AddAttribute(weldBlock, "EncodedStrings", SpecText(Rtf("a5")));
    AddAttribute(weldBlock, "WeldingSymbols", SpecInt(9), SpecInt(0), SpecInt(0), SpecInt(0));
    AddAttribute(weldBlock, "IdentificationLine", SpecInt(0));

    g5r_SpecObject& coord = AddAnnotation("CATTPSCoordDim", host);
    g5r_SpecObject& coordBlock = *blocks.back();
    rivu_test::SetName(coordBlock, "DrwCoordDimension");
    g5r_SpecObject& style = store.Add();
    AddAttribute(coordBlock, "TextStyle", rivu_test::SpecLink(style));

    // A weld whose block lacks its identification line is not built.
    g5r_SpecObject& broken = AddAnnotation("CATTPSWeld", host);
    g5r_SpecObject& brokenBlock = *blocks.back();
    rivu_test::SetName(brokenBlock, "DrwWelding");
    AddAttribute(brokenBlock, "EncodedStrings", SpecText(Rtf("b")));
    AddAttribute(brokenBlock, "WeldingSymbols", SpecInt(1));

    // The order here gives the indices that read_entity takes below: weld 0, coordinate dimension
    // 1, broken weld 2.
    LinkSet({&weld, &coord, &broken});
    // This succeeds even with the broken weld in the set; its failure shows when entity 2 is read.
    ASSERT_EQ(engine.read_current_document(), 0);
    const TraceCatcher trace;
    Kit_SmartPtr<Kit_Fdt> out;
    ASSERT_EQ(engine.read_entity(0, out), 0);
    Kit_Welding* welding = Kit_Welding::CheckedCast(out->GetAnnotation().get());
    ASSERT_NE(welding, nullptr);
    EXPECT_EQ(welding->GetText1().GetString().Utf8(), "a5");
    // None of the stored symbol values is 20, so the builder translates them instead of copying
    // them.
    EXPECT_EQ(welding->GetCode(1), 20);

    // This reuses out, so the raw welding pointer must not be used from here on.
    ASSERT_EQ(engine.read_entity(1, out), 0);
    Kit_Symbol* symbol = Kit_Symbol::CheckedCast(out->GetAnnotation().get());
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetKind(), 13);

    EXPECT_EQ(engine.read_entity(2, out), -1);
    // Before the failing read out still held entity 1, so an empty pointer shows that the failure
    // clears it.
    EXPECT_FALSE(out);
    EXPECT_NE(trace.Text().find("not processed"), std::string::npos);
}

}  // namespace
