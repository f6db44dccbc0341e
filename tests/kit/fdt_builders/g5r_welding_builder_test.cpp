// Welding symbols built from "DrwWelding" objects: texts by position, the
// six codes, the five flags, and what a missing attribute does.

#include <gtest/gtest.h>

#include <string>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_welding.h"
#include "kit/base/kit_info.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/model/kit_entry_list.h"
#include "kit/fdt_builders/g5r_annotation_symbols.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_text_state.h"
#include "tests/kit/fdt_builders/fdt_builder_fixture.h"
#include "tests/support/spec_objects_builder.h"

using namespace rivu_test;

namespace {

// Builds welding symbols from "DrwWelding" objects and checks how packed integers and ordered
// strings spread over the texts, codes and flags of a Kit_Welding. The Welding helper makes a
// complete object, from which a test can drop one attribute or change one number, and Build hands
// it to g5r_fdt_build_welding. Symbol bytes go through a lookup table that is also tested alone.
// The getters for codes and flags count from 1, so the loops add one to their index.
class WeldingBuilder : public FdtBuilderTest {
protected:

    // A welding with every attribute the builder needs; `skip` leaves one out.
    g5r_SpecObject& Welding(const std::string& skip = "", int w0 = 1, int w1 = 0, int w2 = 0,
                            int w3 = 0, int anchorLeader = 1, int identification = 0)
    {
        g5r_SpecObject& object = m_store.Add();
        SetName(object, "DrwWelding");
        AddAttribute(object, "AnnPositionX", SpecReal(10.0));
        AddAttribute(object, "AnnPositionY", SpecReal(20.0));
        // The fifth value is an integer on purpose, to show that a later entry may be something
        // other than text.
        if (skip != "EncodedStrings")
            AddAttribute(object, "EncodedStrings", SpecText(Rtf("a5")), SpecText(Rtf("b")),
                         SpecText(Rtf("x\r\ny\n")), SpecText(Rtf("d")), SpecInt(4));
        if (skip != "WeldingSymbols")
            AddAttribute(object, "WeldingSymbols", SpecInt(w0), SpecInt(w1), SpecInt(w2),
                         SpecInt(w3));
        if (skip != "AnchorLeaderSymbol")
            AddAttribute(object, "AnchorLeaderSymbol", SpecInt(anchorLeader));
        if (skip != "IdentificationLine")
            AddAttribute(object, "IdentificationLine", SpecInt(identification));
        return object;
    }

    Kit_StatusValue Build(const g5r_SpecObject& object, Kit_SmartPtr<Kit_Welding>& out)
    {
        return g5r_fdt_build_welding(&object, out);
    }

};

// The table is not one to one: bytes 12 and 15 both give 11, and bytes 10 and 22 both give 18.
// Anything outside 0 to 23, negative values included, gives 0.
TEST_F(WeldingBuilder, SymbolTableBytes)
{
    const int expected[24] = {0,  1, 2,  3,  4,  5,  6,  7,  8,  20, 18, 12,
                              11, 9, 10, 11, 12, 13, 15, 14, 16, 17, 18, 19};
    for (int byte = 0; byte < 24; ++byte)
        EXPECT_EQ(g5r_welding_symbol_code(byte), expected[byte]) << byte;
    EXPECT_EQ(g5r_welding_symbol_code(24), 0);
    EXPECT_EQ(g5r_welding_symbol_code(255), 0);
    EXPECT_EQ(g5r_welding_symbol_code(-1), 0);
}

// The first two integers supply codes 1 and 4 from their low byte: 0x112 has low byte 18, which
// the table turns into 15. The other two supply a pair each, low byte first: 0x0305 gives 5 and 3
// as codes 2 and 3, and 0x0105 gives 5 and 1 as codes 5 and 6. In these pairs the bytes 6 and 8
// give 0, unlike in the table above.
TEST_F(WeldingBuilder, CodesComeFromTheirBytes)
{
    struct Case {
        int w0, w1, w2, w3;
        int codes[6];
    };
    const Case cases[] = {
        {9, 9, 0, 0, {20, 0, 0, 20, 0, 0}},
        {0x112, 0x10F, 0x0305, 0x0706, {15, 5, 3, 11, 0, 7}},
        {22, 10, 0x0806, 0x0105, {18, 0, 0, 18, 5, 1}},
    };
    for (const Case& c : cases) {
        Kit_SmartPtr<Kit_Welding> welding;
        ASSERT_EQ(Build(Welding("", c.w0, c.w1, c.w2, c.w3), welding).code(), 0);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(welding->GetCode(i + 1), c.codes[i]) << i;
    }
}

// Flags 1 and 2 follow the two bits of the anchor leader value minus one, so 4 gives 3 and sets
// both. Flags 3 to 5 follow the bytes of the identification value from the lowest up, and the
// middle one is inverted: 256 clears flag 4, while 0 leaves it set. Any nonzero byte counts as
// one, as 0x1FF shows for flag 3.
TEST_F(WeldingBuilder, FlagsComeFromThePackedIntegers)
{
    struct Case {
        int anchorLeader, identification;
        unsigned char flags[5];
    };
    const Case cases[] = {
        {1, 0, {0, 0, 0, 1, 0}},     {2, 0, {1, 0, 0, 1, 0}},   {3, 0, {0, 1, 0, 1, 0}},
        {4, 0, {1, 1, 0, 1, 0}},     {1, 256, {0, 0, 0, 0, 0}}, {1, 65536, {0, 0, 0, 1, 1}},
        {1, 0x1FF, {0, 0, 1, 0, 0}}, {1, -1, {0, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        Kit_SmartPtr<Kit_Welding> welding;
        ASSERT_EQ(Build(Welding("", 1, 0, 0, 0, c.anchorLeader, c.identification), welding).code(),
                  0);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(welding->GetFlag(i + 1), c.flags[i])
                << c.anchorLeader << " " << c.identification << " flag " << i + 1;
    }
}

// The order of the strings is not that of the texts: the second goes to text 3, the third to the
// tail list and the fourth to text 2.
TEST_F(WeldingBuilder, TextsByPosition)
{
    Kit_SmartPtr<Kit_Welding> welding;
    ASSERT_EQ(Build(Welding(), welding).code(), 0);
    EXPECT_EQ(welding->GetText1().GetString().Utf8(), "a5");
    EXPECT_EQ(welding->GetText3().GetString().Utf8(), "b");
    EXPECT_EQ(welding->GetText2().GetString().Utf8(), "d");
    // The fifth value is no text: its text stays empty.
    EXPECT_EQ(welding->GetText4().GetString().Utf8(), "");
    // The tail list loses the carriage return and the final line feed.
    const std::string tail = welding->GetTextList().GetString().Utf8();
    EXPECT_EQ(tail.find('\r'), std::string::npos);
    EXPECT_NE(tail.find('x'), std::string::npos);
    EXPECT_NE(tail.find('y'), std::string::npos);
}

// Only "AnchorLeaderSymbol" may be missing; the build fails without any of the other three
// attributes.
TEST_F(WeldingBuilder, MissingAttributesAndOtherClasses)
{
    struct Case {
        const char* skip;
        int status;
    };
    const Case cases[] = {{"EncodedStrings", -1},
                          {"WeldingSymbols", -1},
                          {"IdentificationLine", -1},
                          // Without it the first two flags stay unset.
                          {"AnchorLeaderSymbol", 0}};
    for (const Case& c : cases) {
        Kit_SmartPtr<Kit_Welding> welding;
        EXPECT_EQ(Build(Welding(c.skip), welding).code(), c.status) << c.skip;
    }

    g5r_SpecObject& textFirst = Welding("EncodedStrings");
    // The first entry has to be text, even when a later one is; compare the integer in fifth
    // place, which does no harm.
    AddAttribute(textFirst, "EncodedStrings", SpecInt(1), SpecText(Rtf("b")));
    Kit_SmartPtr<Kit_Welding> welding;
    EXPECT_EQ(Build(textFirst, welding).code(), -1);

    g5r_SpecObject& other = Welding();
    // Renames a complete object, so the class name is the only thing left to refuse.
    SetName(other, "DftWelding");
    EXPECT_EQ(Build(other, welding).code(), -1);
    EXPECT_FALSE(welding);
    EXPECT_EQ(g5r_fdt_build_welding(nullptr, welding).code(), -1);
}

}  // namespace
