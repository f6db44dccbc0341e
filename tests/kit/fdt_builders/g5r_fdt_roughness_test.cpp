// Roughness symbols of both presentation forms and their layout around the
// V sign: option codes, lay symbols, slots, the sign's legs and the anchor
// on the sign's axis.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/spec/g5r_drafting_standard.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/spec/g5r_graphic_props.h"
#include "kit/text/g5r_text_placement.h"
#include "tests/kit/fdt_builders/fdt_builder_fixture.h"

using namespace rivu_test;

namespace {

// Builds roughness annotations from "DftRough" and "DrwRough" objects through one entry point and
// checks the finished Kit_Roughness. The Dft form keeps its texts by index in one attribute and
// packs its options into one integer; the Drw form links sub-texts and stores three separate
// option integers. In the builder tests the fixture's Rough fills an object,
// g5r_fdt_build_roughness converts it, and the test reads back strings, codes and box origins.
// Other tests call the anchor helpers, the drawing standard lookups and the layout step directly,
// the last with no spec object at all.
class DftRoughBuilder : public FdtBuilderTest {
protected:
    // Nine "Texts" values by index; empty strings are left out as integers.
    g5r_SpecObject& Rough(const std::vector<std::string>& texts, int global = -1)
    {
        g5r_SpecObject& rough = Classed("DftRough");
        std::vector<g5r_SpecValue> values;
        // An integer entry still takes up its index, so later texts do not shift: in {"M", "", "",
        // "", "", "Ra 3.2"} the last string stays at index 5, where the builder looks for text3.
        for (const std::string& t : texts)
            values.push_back(t.empty() ? SpecInt(0) : SpecText(Rtf(t)));
        AddAttributeValues(rough, "Texts", std::move(values));
        // A negative value leaves the attribute out altogether, which is a different input from a
        // stored 0.
        if (global >= 0) AddAttribute(rough, "GlobalParameter", SpecInt(global));
        AddAttribute(rough, "AnnPositionX", SpecReal(100.0));
        AddAttribute(rough, "AnnPositionY", SpecReal(50.0));
        return rough;
    }
};

// Entries 0 and 5 come back as the mode text and text3. No "TextStyle" is linked, and the
// character height H then comes out as 3.5, which is the unit of the offsets below.
TEST_F(DftRoughBuilder, TipOfTheSignLandsOnThePosition)
{
    g5r_SpecObject& rough = Rough({"M", "", "", "", "", "Ra 3.2"});
    Kit_SmartPtr<Kit_Roughness> built;
    ASSERT_EQ(g5r_fdt_build_roughness(&rough, built).code(), 0);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->GetModeText().GetString(), Kit_string("M"));
    EXPECT_EQ(built->GetText3().GetString(), Kit_string("Ra 3.2"));
    // Anchor position 36 by default: code 7 on the sign's axis, so the mode
    // text stands H right of and 0.4·H above the position.
    const Kit_pnt lay = built->GetModeText().GetOuterBox().GetOrigin();
    // With H = 3.5 the expected origin is (103.5, 51.4), measured from the position (100, 50) that
    // Rough stores.
    EXPECT_NEAR(lay.x, 100.0 + 3.5, 1e-6);
    EXPECT_NEAR(lay.y, 50.0 + 0.4 * 3.5, 1e-6);
    EXPECT_NEAR(Real(built->GetRecord()->info, "RoughnessCharHeight"), 3.5, kBuilderTol);
}

// The two objects differ only in entry 3, so a change in the height of text4 can come from the
// contact area text alone.
TEST_F(DftRoughBuilder, LongLegGrowsWithTheContactAreaText)
{
    // Texts index 4 is text4, which reaches down to the top of the long leg.
    g5r_SpecObject& plain = Rough({"", "", "", "", "T4", "R"});
    g5r_SpecObject& contact = Rough({"", "", "", "CA", "T4", "R"});
    Kit_SmartPtr<Kit_Roughness> a;
    Kit_SmartPtr<Kit_Roughness> b;
    ASSERT_EQ(g5r_fdt_build_roughness(&plain, a).code(), 0);
    ASSERT_EQ(g5r_fdt_build_roughness(&contact, b).code(), 0);
    // Subtracting the stored y of 50 leaves the height above the tip: 3 H = 10.5 without the
    // contact area text and 4.5 H = 15.75 with it, for H = 3.5.
    EXPECT_NEAR(a->GetText4().GetInnerBox().GetOrigin().y - 50.0, 10.5, 1e-6);
    EXPECT_NEAR(b->GetText4().GetInnerBox().GetOrigin().y - 50.0, 15.75, 1e-6);
}

// Entry 6 holds the type text. The untyped object has only six entries, so it also shows that a
// list may end before that index.
TEST_F(DftRoughBuilder, TypeTextPushesTheRightTexts)
{
    g5r_SpecObject& untyped = Rough({"", "T5", "T6", "", "", "R"});
    g5r_SpecObject& typed = Rough({"", "T5", "T6", "", "", "R", "TYPE"});
    Kit_SmartPtr<Kit_Roughness> a;
    Kit_SmartPtr<Kit_Roughness> b;
    ASSERT_EQ(g5r_fdt_build_roughness(&untyped, a).code(), 0);
    ASSERT_EQ(g5r_fdt_build_roughness(&typed, b).code(), 0);
    // The expected shift is the measured width of the type text, so no font width is fixed here.
    // Requiring it to be positive keeps the comparisons below from passing when nothing moved.
    const double w = b->GetTypeText().GetOuterBox().GetWidth();
    EXPECT_GT(w, 0.0);
    EXPECT_NEAR(b->GetText6().GetOuterBox().GetOrigin().x - a->GetText6().GetOuterBox().GetOrigin().x,
                w, 1e-6);
    EXPECT_NEAR(b->GetText5().GetOuterBox().GetOrigin().x - a->GetText5().GetOuterBox().GetOrigin().x,
                w, 1e-6);
}

// Entry 0 is not copied as it stands into the mode text: "Pz" is cut to "P", and "A" gives an
// empty text, while the other strings used here come back unchanged.
TEST_F(DftRoughBuilder, GlobalParameterAndLaySymbols)
{
    struct Case {
        int global;
        const char* first;
        int mode;
        int type;
        const char16_t* lay;
    };
    // The low two bits of the integer go with the mode: 1 gives 1, 0x16 ends in 2 and gives 2, and
    // 3 gives 0. The bits above them go with the type: 8 gives 2, 12 gives 1, and 0x16 less its
    // low bits is 0x14, which gives 3. The -1 row has no attribute and ends up like a stored 0.
    const std::vector<Case> cases = {
        {0x16, "M", 2, 3, u"M"},  {0, "A", 0, 0, u""},     {1, "=", 1, 0, u"="},
        {3, "X", 0, 0, u"X"},     {8, "C", 0, 2, u"C"},    {12, "Pz", 0, 1, u"P"},
        {-1, "R", 0, 0, u"R"},
    };
    for (const Case& c : cases) {
        g5r_SpecObject& rough = Rough({c.first}, c.global);
        Kit_SmartPtr<Kit_Roughness> built;
        ASSERT_EQ(g5r_fdt_build_roughness(&rough, built).code(), 0) << c.global;
        EXPECT_EQ(built->GetMode(), c.mode) << c.global;
        EXPECT_EQ(built->GetRoughnessType(), c.type) << c.global;
        EXPECT_EQ(built->GetModeText().GetString(), Wide(c.lay)) << c.first;
    }
}

// A missing "Texts" attribute and a null object both end in status -1, and the output stays empty.
TEST_F(DftRoughBuilder, RequiredTextsAndClassNames)
{
    g5r_SpecObject& noTexts = Classed("DftRough");
    Kit_SmartPtr<Kit_Roughness> built;
    EXPECT_EQ(g5r_fdt_build_roughness(&noTexts, built).code(), -1);
    EXPECT_FALSE(built);
    EXPECT_EQ(g5r_fdt_build_roughness(nullptr, built).code(), -1);
    // The class name has to match exactly: a longer name, a trailing space, other letter case and
    // an empty name are refused even though "Texts" is present.
    for (const char* name : {"DftRoughness", "DftRough ", "drwrough", ""}) {
        g5r_SpecObject& other = Classed(name);
        AddAttribute(other, "Texts", SpecText(Rtf("M")));
        EXPECT_EQ(g5r_fdt_build_roughness(&other, built).code(), -1) << name;
    }
}

// Positions come in groups of ten that start at 1, and the place within the group selects the
// anchor code. So 36 is place 6 of group 30 and gives code 7, while 30 is the tenth place of group
// 20, not the start of group 30, and gives code 0.
TEST_F(DftRoughBuilder, AnchorPositions)
{
    struct Case {
        int position;
        int code;
        int bucket;
    };
    for (const Case c : {Case{36, 7, 30}, Case{12, 3, 10}, Case{23, 6, 20}, Case{4, 1, 0},
                         Case{39, 8, 30}, Case{40, 0, 30}, Case{1, 0, 0}, Case{-5, 0, 0},
                         Case{30, 0, 20}}) {
        // Starts at a value that is no group, so a call that failed to write it would show up.
        int bucket = -1;
        EXPECT_EQ(g5r_anchor_from_position(c.position, bucket), c.code) << c.position;
        EXPECT_EQ(bucket, c.bucket) << c.position;
    }
    g5r_SpecObject& none = m_store.Add();
    int position = 0;
    // Without the attribute the call reports -1001 but still writes 1, a position that the table
    // above turns into code 0.
    EXPECT_EQ(g5r_ann_read_anchor_position(&none, position), -1001);
    EXPECT_EQ(position, 1);
}

// The same place gives the same code in different groups: 5 and 25 both give 4. Group 30 is the
// last one, so 41 stays in it instead of opening a group 40.
TEST_F(DftRoughBuilder, AnchorPositionGroupsAndUnreadablePositions)
{
    struct Case {
        int position;
        int code;
        int group;
    };
    for (const Case c : {Case{25, 4, 20}, Case{5, 4, 0}, Case{41, 0, 30}, Case{31, 0, 30},
                         Case{21, 0, 20}, Case{11, 0, 10}, Case{20, 0, 10}, Case{2, 3, 0}}) {
        int group = -1;
        EXPECT_EQ(g5r_anchor_from_position(c.position, group), c.code) << c.position;
        EXPECT_EQ(group, c.group) << c.position;
    }
    int position = 0;
    EXPECT_EQ(g5r_ann_read_anchor_position(nullptr, position), -1001);
    EXPECT_EQ(position, 1);
    g5r_SpecObject& real = m_store.Add();
    // A real number is refused even when its value is whole; only the integer 25 further down is
    // read.
    AddAttribute(real, "AnchorPosition", SpecReal(25));
    // Cleared so that the 1 expected next must come from this call and not from the null case
    // before it.
    position = 0;
    EXPECT_EQ(g5r_ann_read_anchor_position(&real, position), -1001);
    EXPECT_EQ(position, 1);
    g5r_SpecObject& stored = m_store.Add();
    AddAttribute(stored, "AnchorPosition", SpecInt(25));
    EXPECT_EQ(g5r_ann_read_anchor_position(&stored, position), 0);
    EXPECT_EQ(position, 25);
}

// Turns a null w_str() into an empty string, because constructing a std::u16string from a null
// pointer is undefined.
std::u16string Text16(const Kit_string& text)
{
    return text.w_str() != nullptr ? std::u16string(text.w_str()) : std::u16string();
}

// The lookups answer from the registered standard object, so the expected names change as the test
// edits that object. Before Standard() runs, both are empty.
TEST_F(DftRoughBuilder, StandardNamesOfTheDrawingStandard)
{
    EXPECT_EQ(Text16(g5r_drw_get_standard_name()), std::u16string());
    EXPECT_EQ(Text16(g5r_drw_get_standard_parent_name()), std::u16string());
    Standard("ISO");
    EXPECT_EQ(Text16(g5r_drw_get_standard_parent_name()), u"ISO");
    // Without "StandardName" only the parent is known.
    EXPECT_EQ(Text16(g5r_drw_get_standard_name()), std::u16string());
    g5r_SpecObject* standard = nullptr;
    std::int32_t index = -1;
    // Fetches the object behind Standard("ISO") so that the test can extend it; the ASSERT guards
    // the dereference that follows.
    ASSERT_EQ(g5r_spec_find_object_by_name(standard, "DrwStandard", index), 1);
    AddAttribute(*standard, "StandardName", SpecText("SEOYON"));
    EXPECT_EQ(Text16(g5r_drw_get_standard_name()), u"SEOYON");
    // An entry that is not a string gives nothing.
    standard->attributes.back()->values[0] = SpecInt(3);
    EXPECT_EQ(Text16(g5r_drw_get_standard_name()), std::u16string());
}

// Fixture for the Drw form, in which each text is a linked sub-text object and the three options
// are integers of their own.
class DrwRoughBuilder : public FdtBuilderTest {
protected:
    // The order in which the attributes are added matters: RequiredAttributes reaches "RoughType"
    // as attributes[2].
    g5r_SpecObject& Rough(const std::vector<const char*>& texts, int contact = 0, int type = 0,
                          int mode = 0)
    {
        g5r_SpecObject& rough = Classed("DrwRough");
        std::vector<g5r_SpecValue> values;
        for (const char* t : texts) values.push_back(SpecLink(Subtext(t)));
        AddAttributeValues(rough, "SubtextList", std::move(values));
        AddAttribute(rough, "RoughContactArea", SpecInt(contact));
        AddAttribute(rough, "RoughType", SpecInt(type));
        AddAttribute(rough, "RoughMode", SpecInt(mode));
        return rough;
    }
};

// Sub-texts are assigned in list order, and a short list is accepted: with two entries the other
// seven texts stay empty.
TEST_F(DrwRoughBuilder, SubtextsFillTheNumberedTexts)
{
    g5r_SpecObject& rough = Rough({"one", "two"});
    Kit_SmartPtr<Kit_Roughness> built;
    ASSERT_EQ(g5r_fdt_build_roughness(&rough, built).code(), 0);
    EXPECT_EQ(built->GetText1().GetString(), Kit_string("one"));
    EXPECT_EQ(built->GetText2().GetString(), Kit_string("two"));
    for (const Kit_AnnotationText& t : {built->GetText3(), built->GetText4(), built->GetText5(),
                                        built->GetText6(), built->GetTypeText(),
                                        built->GetContactAreaText(), built->GetModeText()})
        EXPECT_EQ(t.GetString().len(), 0);
}

// The attribute names do not line up with the getters: "RoughContactArea" decides the roughness
// type, "RoughType" decides the mode, and "RoughMode" decides the lay symbol.
TEST_F(DrwRoughBuilder, OptionCodes)
{
    struct Case {
        int contact, type, mode;
        int wantType, wantMode;
        const char16_t* lay;
    };
    // The codes are mapped, not copied. Contact 2, 3 and 4 become types 3, 2 and 1, and type 2 and
    // 3 become modes 1 and 2. Values outside the mapping, such as contact 9 or type 5, fall back
    // to 0 and the build still succeeds.
    const std::vector<Case> cases = {
        {2, 2, 8, 3, 1, u"\u22A5"}, {3, 3, 1, 2, 2, u""}, {4, 1, 2, 1, 0, u"M"},
        {9, 0, 7, 0, 0, u"="},      {0, 5, 3, 0, 0, u"C"},
    };
    for (const Case& c : cases) {
        g5r_SpecObject& rough = Rough({"x"}, c.contact, c.type, c.mode);
        Kit_SmartPtr<Kit_Roughness> built;
        ASSERT_EQ(g5r_fdt_build_roughness(&rough, built).code(), 0);
        EXPECT_EQ(built->GetRoughnessType(), c.wantType) << c.contact;
        EXPECT_EQ(built->GetMode(), c.wantMode) << c.type;
        EXPECT_EQ(built->GetModeText().GetString(), Wide(c.lay)) << c.mode;
    }
}

// The build writes the style's colour into the source object itself, so the object's graphic
// properties differ after the call.
TEST_F(DrwRoughBuilder, StyleColourAlwaysWins)
{
    g5r_SpecObject& style = Style(5.0);
    AddAttribute(style, "Color", SpecInt(0x00FF00));
    g5r_SpecObject& rough = Rough({"x"});
    AddAttribute(rough, "TextStyle", SpecLink(style));
    // An unusual colour set before the build, so that finding it intact afterwards would mean the
    // style was not applied.
    rough.Graphics().red = 1;
    rough.Graphics().green = 2;
    rough.Graphics().blue = 3;
    Kit_SmartPtr<Kit_Roughness> built;
    ASSERT_EQ(g5r_fdt_build_roughness(&rough, built).code(), 0);
    EXPECT_FALSE(rough.graphicProps->red == 1 && rough.graphicProps->green == 2 &&
                 rough.graphicProps->blue == 3);
    EXPECT_NEAR(Real(built->GetRecord()->info, "RoughnessCharHeight"), 5.0, kBuilderTol);
}

// Leaving out one attribute at a time shows that each absence ends in -1 with no output.
TEST_F(DrwRoughBuilder, RequiredAttributes)
{
    for (const char* missing : {"SubtextList", "RoughContactArea", "RoughType", "RoughMode"}) {
        g5r_SpecObject& rough = Classed("DrwRough");
        for (const char* name : {"SubtextList", "RoughContactArea", "RoughType", "RoughMode"})
            if (std::string(name) != missing) AddAttribute(rough, name, SpecInt(1));
        Kit_SmartPtr<Kit_Roughness> built;
        EXPECT_EQ(g5r_fdt_build_roughness(&rough, built).code(), -1) << missing;
        EXPECT_FALSE(built);
    }
    g5r_SpecObject& badType = Rough({"x"});
    // Index 2 is "RoughType" in the order Rough uses. A real 2.0 is not accepted in place of an
    // integer.
    badType.attributes[2]->values[0] = SpecReal(2.0);
    g5r_SpecObject& badStyle = Rough({"x"});
    // "TextStyle" may be absent, as in the tests above, but once present it has to be a link.
    AddAttribute(badStyle, "TextStyle", SpecInt(4));
    for (g5r_SpecObject* bad : {&badType, &badStyle}) {
        Kit_SmartPtr<Kit_Roughness> built;
        EXPECT_EQ(g5r_fdt_build_roughness(bad, built).code(), -1);
    }
}

TEST(RoughnessLayout, SignBoxAndEmptyEntries)
{
    // Entries measured at the origin, 3.5 high; only text3 has a string.
    const auto layout = [](int type, int anchor, int axisAnchored) {
        // The table is built afresh for every call, because the layout empties the one it is
        // given.
        g5r_StyledTextTable entries;
        entries.resize(g5r_kRoughSlotCount);
        // Entries without a string get a height as well, since their positions are checked too.
        for (g5r_StyledTextEntry& e : entries) e.style.SetCharHeight(3.5);
        g5r_StyledTextEntry& t3 = entries[g5r_kRoughText3Slot];
        t3.text = Kit_string("Ra");
        // A box 7 wide and 3.5 high. The entry's second box is a copy, so the expected positions
        // do not depend on which of the two the layout reads.
        t3.first.Set(Kit_pnt(0, 0, 0), 7.0, 3.5, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
        t3.second = t3.first;
        g5r_TextBlockPlacement placement;
        placement.anchor = anchor;
        Kit_SmartPtr<Kit_Roughness> out;
        EXPECT_EQ(g5r_fdt_layout_roughness(nullptr, entries, 0, type, placement, axisAnchored, out),
                  0);
        // The layout consumes the entries; a caller cannot use the table again afterwards.
        EXPECT_EQ(entries.size(), 0u);
        return out;
    };
    // Anchored on the axis, code 7: the tip stays at the origin.
    const Kit_SmartPtr<Kit_Roughness> onAxis = layout(2, 7, 0);
    // The mode text has no string but is still placed, at H = 3.5 to the right and 0.4 H = 1.4 up,
    // the same offsets as in the full build.
    EXPECT_NEAR(onAxis->GetModeText().GetOuterBox().GetOrigin().x, 3.5, 1e-9);
    EXPECT_NEAR(onAxis->GetModeText().GetOuterBox().GetOrigin().y, 1.4, 1e-9);
    EXPECT_EQ(onAxis->GetModeText().GetString().len(), 0);
    // Anchored on the box, code 7: the bottom centre of the box takes the
    // origin; text3 on the left widens the box, so everything moves right.
    const Kit_SmartPtr<Kit_Roughness> onBox = layout(2, 7, 1);
    EXPECT_GT(onBox->GetModeText().GetOuterBox().GetOrigin().x, 3.5 + 1e-6);
    // Only x changes between the two anchorings. The height stays at 1.4 because the bottom of the
    // box is level with the tip.
    EXPECT_NEAR(onBox->GetModeText().GetOuterBox().GetOrigin().y, 1.4, 1e-9);
    // Type 3 reaches further right than type 2 (the extension line).
    const Kit_SmartPtr<Kit_Roughness> both = layout(3, 8, 1);
    const Kit_SmartPtr<Kit_Roughness> neither = layout(2, 8, 1);
    // With the right side of the box held at the origin, a sign that reaches further right has to
    // move left as a whole, so its mode text has the smaller x.
    EXPECT_LT(both->GetModeText().GetOuterBox().GetOrigin().x,
              neither->GetModeText().GetOuterBox().GetOrigin().x - 1e-6);
    EXPECT_EQ(both->GetRoughnessType(), 3);
}

}  // namespace
