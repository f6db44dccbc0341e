// Datum features and datum targets built from their presentation objects:
// labels, frames and circles sized by the standard, the diameter sign, and
// the attributes each builder cannot do without.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/spec/g5r_graphic_props.h"
#include "tests/kit/fdt_builders/fdt_builder_fixture.h"
#include "tests/kit/text/leader_fixture.h"

using namespace rivu_test;

namespace {

// Builds datum features and datum targets from in-memory objects and checks the texts, boxes,
// leaders and return codes that come out. Each of the two fixtures has a helper that assembles a
// usable object with a 5 mm style, and the tests vary one thing at a time: the standard, the
// sub-texts, the diameter flag or a missing attribute. Expected sizes are multiples of the style's
// character height. The last test reaches both builders through the common dispatcher instead of
// calling them directly.
class DatumBuilder : public FdtBuilderTest {
protected:
    // A datum with a 5 mm style and the given sub-texts.
    g5r_SpecObject& Datum(std::initializer_list<const char*> letters, bool withV4 = true)
    {
        g5r_SpecObject& datum = Classed("DrwDatumFeature");
        if (withV4) AddAttribute(datum, "JeleV4Elt", V4Element());
        AddAttribute(datum, "TextStyle", SpecLink(Style(5.0)));
        std::vector<g5r_SpecValue> subtexts;
        for (const char* letter : letters) subtexts.push_back(SpecLink(Subtext(letter)));
        // With no letters the attribute is left off altogether, so the empty-label test covers a
        // missing list and not a list without values.
        if (letters.size() > 0) AddAttributeValues(datum, "SubtextList", std::move(subtexts));
        return datum;
    }
};

TEST_F(DatumBuilder, PlainLabelIsFramedTwoHeightsSquare)
{
    Standard("ISO");
    g5r_SpecObject& datum = Datum({"A"});
    AddAttribute(datum, "AnnPositionX", SpecReal(10.0));
    AddAttribute(datum, "AnnPositionY", SpecReal(20.0));
    Kit_SmartPtr<Kit_Symbol> symbol;
    ASSERT_EQ(g5r_fdt_build_datum(&datum, symbol).code(), 0);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->GetKind(), kitSymbolDatumFeature);
    ASSERT_EQ(symbol->GetTexts().GetNumTexts(), 1);
    const Kit_AnnotationText& text = symbol->GetTexts().GetText(0);
    EXPECT_EQ(text.GetString(), Kit_string("A"));
    EXPECT_EQ(text.GetTextType(), kit_text_type_reference);
    // The inner box is the frame: two character heights each way, 2 x 5 = 10, independent of the
    // letter's own width.
    EXPECT_NEAR(text.GetInnerBox().GetWidth(), 10.0, kBuilderTol);
    EXPECT_NEAR(text.GetInnerBox().GetHeight(), 10.0, kBuilderTol);
    EXPECT_EQ(symbol->GetEntityList().kind, 2);
    // The frame's anchor lies on the position.
    const Kit_pnt corner = text.GetInnerBox().GetAnchorPoint(text.GetAnchor());
    EXPECT_NEAR(corner.x, 10.0, kBuilderTol);
    EXPECT_NEAR(corner.y, 20.0, kBuilderTol);
    // The text box is centred in the frame.
    const Kit_pnt a = text.GetInnerBox().GetAnchorPoint(4);
    const Kit_pnt b = text.GetOuterBox().GetAnchorPoint(4);
    EXPECT_NEAR(a.x, b.x, kBuilderTol);
    EXPECT_NEAR(a.y, b.y, kBuilderTol);
}

TEST_F(DatumBuilder, AmericanStandardStaysPlainWithoutTheV4StyleFlag)
{
    // Without V4 data the element cannot be read and gives no style flag:
    // the letter stays bare under ANSI too.
    for (const char* standard : {"ANSI", "ASME", "ansi"}) {
        // Each pass renames the same standard object, so there is never a second standard
        // competing with it. The lower-case name is there to cover spelling as well.
        Standard(standard);
        g5r_SpecObject& datum = Datum({"A"});
        Kit_SmartPtr<Kit_Symbol> symbol;
        ASSERT_EQ(g5r_fdt_build_datum(&datum, symbol).code(), 0) << standard;
        EXPECT_EQ(symbol->GetTexts().GetText(0).GetString(), Kit_string("A")) << standard;
        EXPECT_EQ(symbol->GetEntityList().kind, 2) << standard;
    }
}

TEST_F(DatumBuilder, NoSubtextsGiveAnEmptyLabelInAFullFrame)
{
    g5r_SpecObject& datum = Datum({});
    Kit_SmartPtr<Kit_Symbol> symbol;
    ASSERT_EQ(g5r_fdt_build_datum(&datum, symbol).code(), 0);
    const Kit_AnnotationText& text = symbol->GetTexts().GetText(0);
    EXPECT_EQ(text.GetString().len(), 0);
    // The frame takes its size from the style and not from the string, so an empty label still
    // gets 2 x 5 = 10 each way.
    EXPECT_NEAR(text.GetInnerBox().GetWidth(), 10.0, kBuilderTol);
    EXPECT_NEAR(text.GetInnerBox().GetHeight(), 10.0, kBuilderTol);
}

TEST_F(DatumBuilder, SeveralSubtextsJoinInOrder)
{
    g5r_SpecObject& datum = Datum({"A", "B"});
    Kit_SmartPtr<Kit_Symbol> symbol;
    ASSERT_EQ(g5r_fdt_build_datum(&datum, symbol).code(), 0);
    EXPECT_EQ(symbol->GetTexts().GetText(0).GetString(), Kit_string("AB"));
}

TEST_F(DatumBuilder, MissingOrWrongAttributesFail)
{
    struct Case {
        const char* what;
        std::function<void(g5r_SpecObject&)> make;
    };
    // Each entry fills a fresh object. The first one has a valid style and sub-text, so the absent
    // JeleV4Elt alone must cause the failure; the wrong-type entries show that presence is not
    // enough.
    const std::vector<Case> cases = {
        {"no JeleV4Elt", [&](g5r_SpecObject& o) {
             AddAttribute(o, "TextStyle", SpecLink(Style(5.0)));
             AddAttribute(o, "SubtextList", SpecLink(Subtext("A")));
         }},
        {"JeleV4Elt not a V4 element", [&](g5r_SpecObject& o) {
             AddAttribute(o, "JeleV4Elt", SpecInt(3));
             AddAttribute(o, "TextStyle", SpecLink(Style(5.0)));
         }},
        {"no TextStyle", [&](g5r_SpecObject& o) { AddAttribute(o, "JeleV4Elt", V4Element()); }},
        {"TextStyle not a link", [&](g5r_SpecObject& o) {
             AddAttribute(o, "JeleV4Elt", V4Element());
             AddAttribute(o, "TextStyle", SpecReal(2.0));
         }},
    };
    for (const Case& c : cases) {
        g5r_SpecObject& datum = Classed("DrwDatumFeature");
        c.make(datum);
        // Declared inside the loop so that the handle starts null for each case, and the check
        // after the call shows that a failed build hands out no symbol.
        Kit_SmartPtr<Kit_Symbol> symbol;
        EXPECT_EQ(g5r_fdt_build_datum(&datum, symbol).code(), -1) << c.what;
        EXPECT_FALSE(symbol) << c.what;
    }
}

TEST_F(DatumBuilder, LeadersAndColourDefault)
{
    g5r_SpecObject& datum = Datum({"A"});
    // The attribute exists but holds no values; that counts as no leaders, not as an error.
    AddAttribute(datum, "LeaderList");
    Kit_SmartPtr<Kit_Symbol> symbol;
    ASSERT_EQ(g5r_fdt_build_datum(&datum, symbol).code(), 0);
    EXPECT_EQ(symbol->GetNumLeaders(), 0);
    // The object had no display record: it gets one, coloured by the style.
    ASSERT_TRUE(datum.graphicProps);

    g5r_SpecObject& led = Datum({"B"});
    // The list opens with an integer ahead of the link. Two values therefore give one leader,
    // which the count below confirms.
    AddAttribute(led, "LeaderList", SpecInt(1), SpecLink(AddLeaderObject(m_store, {{0, 0}, {5, 5}})));
    ASSERT_EQ(g5r_fdt_build_datum(&led, symbol).code(), 0);
    EXPECT_EQ(symbol->GetNumLeaders(), 1);
}

// Datum targets carry two text lists: the upper half comes from GetUpperTexts and the lower half
// from GetTexts. The helpers read the first text of each.
class DatumTargetBuilder : public FdtBuilderTest {
protected:
    // The first sub-text goes to the upper half and the second to the lower. A hasDiameter of -1
    // leaves the attribute off, while 0 and 1 write it, so absent and false can be told apart.
    g5r_SpecObject& Target(std::vector<g5r_SpecValue> subtexts, int hasDiameter = -1)
    {
        g5r_SpecObject& target = Classed("DrwDatumTarget");
        AddAttribute(target, "TextStyle", SpecLink(Style(5.0)));
        if (hasDiameter >= 0) AddAttribute(target, "HasDiameter", SpecInt(hasDiameter));
        AddAttributeValues(target, "SubtextList", std::move(subtexts));
        return target;
    }
    // The text is returned by value and lives until the end of the calling expression. Chained
    // reads such as the box's width are fine, but a reference to its box must not be kept beyond
    // that.
    static Kit_AnnotationText Upper(const Kit_SmartPtr<Kit_DatumTarget>& t)
    {
        return t->GetUpperTexts().GetText(0);
    }
    static Kit_AnnotationText Lower(const Kit_SmartPtr<Kit_DatumTarget>& t)
    {
        return t->GetTexts().GetText(0);
    }
};

TEST_F(DatumTargetBuilder, CircleSizeFollowsTheStandard)
{
    struct Case {
        const char* standard;
        double diameter;
    };
    // With 5 mm characters the circle is 3.5 heights for ASME and ANSI, 17.5, and 4 heights for
    // ISO and JIS, 20. Each half is as wide as the circle and half as high, so 8.75 or 10.
    for (const Case c : {Case{"ASME", 17.5}, Case{"ANSI", 17.5}, Case{"ISO", 20.0},
                         Case{"JIS", 20.0}}) {
        Standard(c.standard);
        // Rebuilt on every pass because the vector is moved into the target.
        std::vector<g5r_SpecValue> texts;
        texts.push_back(SpecLink(Subtext("10")));
        texts.push_back(SpecLink(Subtext("A1")));
        g5r_SpecObject& target = Target(std::move(texts));
        Kit_SmartPtr<Kit_DatumTarget> built;
        ASSERT_EQ(g5r_fdt_build_datum_target(&target, built).code(), 0) << c.standard;
        EXPECT_NEAR(Upper(built).GetInnerBox().GetWidth(), c.diameter, kBuilderTol);
        EXPECT_NEAR(Upper(built).GetInnerBox().GetHeight(), c.diameter / 2.0, kBuilderTol);
        EXPECT_NEAR(Lower(built).GetInnerBox().GetWidth(), c.diameter, kBuilderTol);
        EXPECT_EQ(Upper(built).GetString(), Kit_string("10"));
        EXPECT_EQ(Lower(built).GetString(), Kit_string("A1"));
        // The halves meet at the circle's centre.
        const Kit_pnt top = Upper(built).GetInnerBox().GetAnchorPoint(7);
        const Kit_pnt bottom = Lower(built).GetInnerBox().GetAnchorPoint(1);
        EXPECT_NEAR(top.x, bottom.x, kBuilderTol);
        EXPECT_NEAR(top.y, bottom.y, kBuilderTol);
        EXPECT_NEAR(Real(built->GetRecord()->info, "DatumTargetCharHeight"), 5.0, kBuilderTol);
        EXPECT_NE(built->GetFlag(), 0);
    }
}

TEST_F(DatumTargetBuilder, DiameterSignWidensTheUpperText)
{
    std::vector<g5r_SpecValue> plainTexts;
    plainTexts.push_back(SpecLink(Subtext("10")));
    // The two targets differ only in HasDiameter, so any difference between the results is due to
    // the sign.
    g5r_SpecObject& plain = Target(std::move(plainTexts), 0);
    std::vector<g5r_SpecValue> signedTexts;
    signedTexts.push_back(SpecLink(Subtext("10")));
    g5r_SpecObject& withSign = Target(std::move(signedTexts), 1);
    Kit_SmartPtr<Kit_DatumTarget> a;
    Kit_SmartPtr<Kit_DatumTarget> b;
    ASSERT_EQ(g5r_fdt_build_datum_target(&plain, a).code(), 0);
    ASSERT_EQ(g5r_fdt_build_datum_target(&withSign, b).code(), 0);
    // The escape takes exactly four hex digits, U+2300, the diameter sign; the 10 after it is the
    // sub-text.
    EXPECT_EQ(Upper(b).GetString(), Wide(u"\u230010"));
    // The sign adds one character height, 5. Comparing two builds keeps the width of the digits
    // themselves out of the expectation.
    EXPECT_NEAR(Upper(b).GetOuterBox().GetWidth() - Upper(a).GetOuterBox().GetWidth(), 5.0,
                kBuilderTol);
    // One sub-text: the lower half stays empty.
    EXPECT_EQ(Lower(b).GetString().len(), 0);
}

TEST_F(DatumTargetBuilder, UnreadableUpperTextIsABlankWithoutTheSign)
{
    std::vector<g5r_SpecValue> texts;
    texts.push_back(SpecLink(BrokenSubtext()));
    texts.push_back(SpecLink(Subtext("B")));
    // The sign is asked for here, yet the expected upper text is a single blank: a sub-text
    // without a readable string does not get the prefix. The lower half is built as usual.
    g5r_SpecObject& target = Target(std::move(texts), 1);
    Kit_SmartPtr<Kit_DatumTarget> built;
    ASSERT_EQ(g5r_fdt_build_datum_target(&target, built).code(), 0);
    EXPECT_EQ(Upper(built).GetString(), Kit_string(" "));
    EXPECT_EQ(Lower(built).GetString(), Kit_string("B"));
}

TEST_F(DatumTargetBuilder, StyleIsTheOnlyRequiredAttribute)
{
    g5r_SpecObject& bare = Classed("DrwDatumTarget");
    // A height other than the helper's 5 shows that the recorded character height is read from the
    // style.
    AddAttribute(bare, "TextStyle", SpecLink(Style(2.5)));
    Kit_SmartPtr<Kit_DatumTarget> built;
    ASSERT_EQ(g5r_fdt_build_datum_target(&bare, built).code(), 0);
    EXPECT_NEAR(Real(built->GetRecord()->info, "DatumTargetCharHeight"), 2.5, kBuilderTol);

    g5r_SpecObject& noStyle = Classed("DrwDatumTarget");
    AddAttribute(noStyle, "SubtextList", SpecLink(Subtext("A")));
    // The handle still holds the first target. It is emptied so that the null check after the
    // failed build cannot meet that earlier result.
    built.Clear();
    EXPECT_EQ(g5r_fdt_build_datum_target(&noStyle, built).code(), -1);
    EXPECT_FALSE(built);
    g5r_SpecObject& badStyle = Classed("DrwDatumTarget");
    AddAttribute(badStyle, "TextStyle", SpecText("x"));
    EXPECT_EQ(g5r_fdt_build_datum_target(&badStyle, built).code(), -1);
}

TEST_F(DatumTargetBuilder, DispatcherReachesBothBuilders)
{
    // This fixture does not register builders in its SetUp, so the test does it here and takes
    // them out again at the end.
    g5r_fdt_register_builders();
    std::vector<g5r_SpecValue> texts;
    texts.push_back(SpecLink(Subtext("1")));
    g5r_SpecObject& target = Target(std::move(texts));
    Kit_SmartPtr<Kit_2dEntity> out;
    ASSERT_EQ(g5r_drw_build_annotation(&target, out, nullptr).code(), 0);
    EXPECT_NE(Kit_DatumTarget::CheckedCast(out.get()), nullptr);
    g5r_SpecObject& datum = Classed("DrwDatumFeature");
    AddAttribute(datum, "JeleV4Elt", V4Element());
    AddAttribute(datum, "TextStyle", SpecLink(Style(5.0)));
    ASSERT_EQ(g5r_drw_build_annotation(&datum, out, nullptr).code(), 0);
    EXPECT_NE(Kit_Symbol::CheckedCast(out.get()), nullptr);
    g5r_drw_reset_annotation_builders();
}

}  // namespace
