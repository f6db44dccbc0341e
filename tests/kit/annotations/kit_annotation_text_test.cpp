/*
 * Exercises an annotation text, which couples a string and a style with an outer and an inner box,
 * a type, a flag and an anchor code. The tests fill it in three ways, through Init, through Set
 * and from a text-literal record, and then read the result back through the getters. The others
 * move, scale, mirror and place the boxes, or check the symbol tables and bit names that the text
 * relies on. The literal tests build real records and free them at scope end, so a text is read
 * while its record still exists.
 */
#include "kit/annotations/kit_annotation_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/annotations/kit_symbol_code_page.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_point.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_draughting_styles.h"
#include "kit/records/st_text_literal.h"

namespace {

// Compares each coordinate on its own with an absolute tolerance of 1e-9, so a failure names the
// axis that is off.
void ExpectPoint(const Kit_pnt& actual, double x, double y, double z)
{
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
    EXPECT_NEAR(actual.z, z, 1e-9);
}

// Builds a box lying in the XY plane: the two vectors are the reading direction along X and the
// normal along Z. The point passed in is the lower left corner, which is what GetOrigin returns
// and what anchor code 6 refers to.
Kit_OrientedBox BoxAt(double x, double y, double width, double height)
{
    Kit_OrientedBox box;
    box.Set(Kit_pnt(x, y, 0), width, height, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    return box;
}

// A text-literal select made by the record layer, freed with the fixture.
struct Literal {
    // Owned by this struct: the constructor has it filled in and the destructor frees it, so tests
    // pass it on without freeing it.
    St_select* select = nullptr;
    // The position (1, 2, 3) and the colour 77 are the same for every literal; the tests that
    // check the origin and the colour id count on these values.
    Literal(const char* text, double height, double length, int font, double slant, double angle,
            int mirror, int vertical)
    {
        st_build_text_literal(&select, text, height, length, font, slant, angle, mirror,
                              vertical, 1, 2, 3, 77);
    }
    ~Literal() { st_free_text_or_character(select); }
    // Gives the font descriptor a character set and a text type.
    void SetCharset(const char* name, int textType)
    {
        // The casts down to the font descriptor are unchecked. They hold only for the chain of
        // records that the constructor has built, so this must not be used on a select from
        // elsewhere.
        auto* literal = static_cast<St_styled_item*>(select->item);
        auto* text = static_cast<St_kind864*>(literal->item->item);
        auto* font = static_cast<St_kind862*>(text->style->element);
        auto* charset = st_make<St_rec_int_text>();
        charset->number = textType;
        charset->text = st_copy_text(name);
        // The kind and the element have to change together, since the kind tells a reader which
        // record type the element pointer leads to.
        font->kind = 861;
        font->element = charset;
    }
};

// These defaults matter beyond this test: other tests start from a fresh text and expect anchor 6
// and the 3.5 by 2.1 character size without setting them. The width is 0.6 of the height.
TEST(AnnotationTextTest, NewTextHasTheDefaults)
{
    Kit_AnnotationText text;
    EXPECT_EQ(text.GetTextType(), kit_text_type_undefined);
    EXPECT_TRUE(text.GetSubType().IsNotDefined());
    EXPECT_EQ(text.GetAnchor(), 6);
    EXPECT_EQ(text.GetFlag(), 0);
    EXPECT_DOUBLE_EQ(text.GetStyle().GetCharHeight(), 3.5);
    EXPECT_DOUBLE_EQ(text.GetStyle().GetCharWidth(), 2.1);
    EXPECT_DOUBLE_EQ(text.GetStyle().GetSlant(), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(text.GetStyle().GetRatio(), 1);
    EXPECT_EQ(text.GetWidth(), 0);
    ExpectPoint(text.GetInnerBoxXAxis(), 1, 0, 0);
    // Has to stop the test on failure, because the next line dereferences the map. A new text owns
    // an empty map, not a null pointer.
    ASSERT_TRUE(text.GetInfo());
    EXPECT_EQ(text.GetInfo()->GetCount(), 0);
}

// Separates what a copy owns from what it shares. String, style, font and boxes are changed in the
// copy and must stay as they were in the source; the attribute map and the entities are compared
// by address.
TEST(AnnotationTextTest, CopiesAreDeepButShareAttributesAndEntities)
{
    Kit_AnnotationText source;
    source.GetString() = Kit_string("12.5");
    source.GetStyle().GetFont().Name() = Kit_string("SSS1");
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    entities.push_back(Kit_Point::create(Kit_pnt(1, 1, 1)));
    source.SetEntityList(4, entities);

    Kit_AnnotationText copy = source;
    copy.GetString() = Kit_string("99");
    // CharHeight returns a reference into the style, so this writes straight into the copy. The
    // source must still report 3.5 afterwards.
    copy.GetStyle().CharHeight() = 7;
    copy.GetStyle().GetFont().Name() = Kit_string("Other");
    copy.GetOuterBox().Translate(Kit_vec(5, 0, 0));
    EXPECT_STREQ(source.GetString().c_str(), "12.5");
    EXPECT_DOUBLE_EQ(source.GetStyle().GetCharHeight(), 3.5);
    EXPECT_STREQ(source.GetStyle().GetFont().Name().c_str(), "SSS1");
    ExpectPoint(source.GetOuterBox().GetOrigin(), 0, 0, 0);
    // Shared: the same attribute map and the same entity objects.
    EXPECT_EQ(copy.GetInfo().get(), source.GetInfo().get());
    Kit_IndexedTab list;
    copy.GetEntityList(list);
    EXPECT_EQ(list.kind, 4);
    ASSERT_EQ(list.entities.size(), 1u);
    EXPECT_EQ(list.entities[0].get(), entities[0].get());

    Kit_AnnotationText assigned;
    assigned = source;
    const Kit_AnnotationText& self = assigned;
    // The reference names the same object, so this is a self-assignment. The string must survive
    // it, which an assignment that clears the target before reading the source would not manage.
    assigned = self;
    EXPECT_STREQ(assigned.GetString().c_str(), "12.5");
}

// The font number passed to Init picks the symbol table. With 1002 the text "#12$" becomes
// plus-minus, 12, degree: only the two symbols have entries and the digits pass through. Fonts 0
// and 1001 leave "#n" untouched.
TEST(AnnotationTextTest, InitConvertsSymbolFontsOnly)
{
    struct Case {
        int font;
        const char16_t* input;
        const char16_t* expected;
    };
    const Case cases[] = {
        {1002, u"#12$", u"\u00B1" u"12\u00B0"},
        {1003, u"n10", u"\u230010"},
        {1003, u"^`~", u"\u2322\u00B1\u00B0"},
        {1002, u"AB", u"AB"},  // codes without an entry stay
        {0, u"#n", u"#n"},
        {1001, u"#n", u"#n"},
    };
    for (const Case& c : cases) {
        Kit_AnnotationText text;
        const Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
        // A recognisable value, so that the checks below can tell a copied map from a fresh empty
        // one.
        info->SetColorId(5);
        text.Init(Kit_string(c.input), BoxAt(0, 0, 3, 2), BoxAt(0.5, 0.5, 2, 1), 4,
                  kit_text_type_value, 7, info, Kit_TextStyle(), c.font);
        EXPECT_EQ(text.GetString(), Kit_string(c.expected)) << c.font;
        EXPECT_EQ(text.GetAnchor(), 4);
        // The 7 passed in is stored as 1 here, whereas Set in the next test keeps a 7 as given.
        EXPECT_EQ(text.GetFlag(), 1);
        EXPECT_EQ(text.GetTextType(), kit_text_type_value);
        // A copy of the map, not the map itself.
        EXPECT_NE(text.GetInfo().get(), info.get());
        EXPECT_EQ(text.GetInfo()->GetColorId(), 5);
        // The two boxes passed in differ in width, 3 and 2, so a result of 2 shows that they were
        // not exchanged.
        EXPECT_DOUBLE_EQ(text.GetInnerBox().GetWidth(), 2);
    }
}

// Set stores the string as it comes and has no anchor argument. It puts the anchor back to 6 and
// clears the subtype, whatever the text held before.
TEST(AnnotationTextTest, SetStoresWithoutConversionAndKeepsDefaultAnchor)
{
    Kit_AnnotationText text;
    // Anchor and subtype get values other than their defaults first, otherwise the reset done by
    // Set could not be seen.
    text.GetAnchor() = 2;
    text.GetSubType().Set(Kit_TextSubType::Dual);
    text.Set(Kit_string("#n"), BoxAt(0, 0, 3, 2), BoxAt(0, 0, 3, 2), 7, kit_text_type_unit,
             Kit_SmartPtr<Kit_Info>(), Kit_TextStyle());
    EXPECT_STREQ(text.GetString().c_str(), "#n");
    EXPECT_EQ(text.GetAnchor(), 6);
    EXPECT_TRUE(text.GetSubType().IsNotDefined());
    EXPECT_EQ(text.GetFlag(), 7);
    // A null map passed to Set still leaves the text with a map, so callers can use GetInfo
    // without a check.
    ASSERT_TRUE(text.GetInfo());
}

TEST(AnnotationTextTest, TextLiteralSizesAndBoxes)
{
    Literal literal("ABCDE", 2.5, 5.8, 0, 1.2, std::numbers::pi / 2, 0, 0);
    Kit_AnnotationText text;
    text.InitFromTextLiteral(literal.select);
    EXPECT_STREQ(text.GetString().c_str(), "ABCDE");
    EXPECT_DOUBLE_EQ(text.GetStyle().GetCharHeight(), 2.5);
    EXPECT_NEAR(text.GetStyle().GetCharWidth(), 1.0, 1e-12);
    EXPECT_NEAR(text.GetStyle().GetCharSpacing(), 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(text.GetStyle().GetSlant(), 1.2);
    EXPECT_EQ(text.GetFlag(), 0);
    EXPECT_EQ(text.GetAnchor(), 6);
    EXPECT_EQ(text.GetTextType(), kit_text_type_undefined);
    // The colour of the literal, 77, ends up in the attribute map of the text.
    EXPECT_EQ(text.GetInfo()->GetColorId(), 77);
    // Turned by a quarter: reading up the Y axis.
    ExpectPoint(text.GetOuterBox().GetOrigin(), 1, 2, 3);
    ExpectPoint(text.GetOuterBoxXAxis(), 0, 1, 0);
    ExpectPoint(text.GetOuterBoxYAxis(), -1, 0, 0);
    EXPECT_DOUBLE_EQ(text.GetWidth(), 5.8);
    EXPECT_DOUBLE_EQ(text.GetHeight(), 2.5);
    // Anchor 8 is the corner at the far end of the base line. From the origin (1, 2, 3) the length
    // 5.8 runs along Y, which gives 2 + 5.8 = 7.8.
    ExpectPoint(text.GetInnerBox().GetAnchorPoint(8), 1, 7.8, 3);
}

TEST(AnnotationTextTest, TextLiteralEdgeCases)
{
    {
        Literal one("X", 2, 1.7, 0, 0, 0, 0, 0);
        Kit_AnnotationText text;
        text.InitFromTextLiteral(one.select);
        // A single character has no gap after it, so the whole length 1.7 is its width.
        EXPECT_DOUBLE_EQ(text.GetStyle().GetCharWidth(), 1.7);
    }
    {
        // A vertical literal exchanges height and length and sets the flag.
        Literal vertical("AB", 2, 6, 0, 0, 0, 0, 1);
        Kit_AnnotationText text;
        text.InitFromTextLiteral(vertical.select);
        EXPECT_EQ(text.GetFlag(), 1);
        EXPECT_DOUBLE_EQ(text.GetStyle().GetCharHeight(), 6);
        EXPECT_DOUBLE_EQ(text.GetWidth(), 2);
        EXPECT_DOUBLE_EQ(text.GetHeight(), 6);
    }
    {
        // Mirror code 1 (second direction (1,0)) reverses the reading direction;
        // any other code leaves it.
        Literal mirrored("AB", 2, 6, 0, 0, 0, 1, 0);
        Kit_AnnotationText text;
        text.InitFromTextLiteral(mirrored.select);
        ExpectPoint(text.GetOuterBoxXAxis(), -1, 0, 0);
        Literal other("AB", 2, 6, 0, 0, 0, 2, 0);
        // The same text object is filled a second time. The direction left by the mirrored literal
        // must not carry over into the new result.
        text.InitFromTextLiteral(other.select);
        ExpectPoint(text.GetOuterBoxXAxis(), 1, 0, 0);
    }
    {
        // No record, or a record of another kind: the default text.
        Kit_AnnotationText text;
        // An old string is put in first to show that a null record resets the text and does not
        // merely leave it alone.
        text.GetString() = Kit_string("old");
        text.InitFromTextLiteral(nullptr);
        EXPECT_EQ(text.GetString().len(), 0);
        St_select other;
        // Only the kind is set and no item is attached, so the kind alone must be enough to turn
        // the record away.
        other.kind = 845;
        text.InitFromTextLiteral(&other);
        EXPECT_EQ(text.GetTextType(), kit_text_type_undefined);
        EXPECT_EQ(text.GetString().len(), 0);
    }
}

// Conversion depends on the font in the record: 1002 and 1003 use their symbol tables, a cyrillic
// character set is decoded as UTF-8, and otherwise each byte becomes the character with the same
// code.
TEST(AnnotationTextTest, TextLiteralStringConversions)
{
    {
        Literal symbols("#1", 2, 4, 1002, 0, 0, 0, 0);
        EXPECT_EQ(kit_text_literal_string(symbols.select), Kit_string(u"\u00B11"));
    }
    {
        Literal symbols("n5", 2, 4, 1003, 0, 0, 0, 0);
        EXPECT_EQ(kit_text_literal_string(symbols.select), Kit_string(u"\u23005"));
    }
    {
        // UTF-8 bytes of "Да" in a cyrillic font are decoded.
        Literal cyrillic("\xD0\x94\xD0\xB0", 2, 4, 7, 0, 0, 0, 0);
        // Must come before the conversion, which reads the character set name from the record. The
        // second argument is the text type that InitFromTextLiteral hands to the text below.
        cyrillic.SetCharset("cyrillic", kit_text_type_upper_text);
        EXPECT_EQ(kit_text_literal_string(cyrillic.select), Kit_string(u"\u0414\u0430"));
        Kit_AnnotationText text;
        text.InitFromTextLiteral(cyrillic.select);
        EXPECT_EQ(text.GetTextType(), kit_text_type_upper_text);
        // Four bytes give two characters, so the length counts decoded characters.
        EXPECT_EQ(text.GetString().len(), 2);
    }
    {
        // Elsewhere each byte is one character.
        Literal latin("\xB0" "C", 2, 4, 7, 0, 0, 0, 0);
        // The literal above is split in two because C is a hexadecimal digit and would otherwise
        // be taken into the \xB0 escape. The byte B0 alone is not valid UTF-8, yet it comes out as
        // the degree sign.
        EXPECT_EQ(kit_text_literal_string(latin.select), Kit_string(u"\u00B0C"));
    }
    EXPECT_EQ(kit_text_literal_string(nullptr).len(), 0);
}

// Anchor codes run row by row from 0 at the upper left to 8 at the lower right, with 4 in the
// centre. Mirroring maps k to 8 - k, so the centre stays.
TEST(AnnotationTextTest, MirrorAnchorMapsCodesAndTurnsBothBoxes)
{
    const int expected[] = {8, 7, 6, 5, 4, 3, 2, 1, 0};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(kit_mirror_anchor_code(k), expected[k]);
    // Codes outside 0 to 8 are treated like the default anchor 6, and 8 - 6 gives 2.
    EXPECT_EQ(kit_mirror_anchor_code(9), 2);
    EXPECT_EQ(kit_mirror_anchor_code(-3), 2);

    Kit_AnnotationText text;
    text.GetOuterBox() = BoxAt(0, 0, 10, 4);
    text.GetInnerBox() = BoxAt(1, 1, 8, 2);
    text.GetAnchor() = 0;
    // The value returned is a status, not the new anchor, which the next line reads.
    EXPECT_EQ(text.MirrorAnchor(), 0);
    EXPECT_EQ(text.GetAnchor(), 8);
    // Each box makes a half turn about its own centre, so its origin lands on the opposite corner:
    // (0 + 10, 0 + 4) for the outer box and (1 + 8, 1 + 2) for the inner one.
    ExpectPoint(text.GetOuterBox().GetOrigin(), 10, 4, 0);
    ExpectPoint(text.GetInnerBox().GetOrigin(), 9, 3, 0);
    ExpectPoint(text.GetOuterBoxXAxis(), -1, 0, 0);
}

TEST(AnnotationTextTest, TranslateMovesBoxesAndAttachedEntities)
{
    Kit_AnnotationText text;
    text.GetOuterBox() = BoxAt(0, 0, 10, 4);
    text.GetInnerBox() = BoxAt(1, 1, 8, 2);
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    // The test keeps its own pointer to the point. The text holds the same object, so the move can
    // be read back here: (1, 1, 1) plus (2, 3, 4) is (3, 4, 5).
    const auto point = Kit_Point::create(Kit_pnt(1, 1, 1));
    entities.push_back(point);
    text.SetEntityList(0, entities);
    text.Translate(Kit_vec(2, 3, 4));
    ExpectPoint(text.GetOuterBox().GetOrigin(), 2, 3, 4);
    ExpectPoint(text.GetInnerBox().GetOrigin(), 3, 4, 4);
    Kit_pnt moved;
    point->GetCoordinates(moved);
    ExpectPoint(moved, 3, 4, 5);
    // Moves the outer box alone; the inner box stays where Translate left it.
    text.TranslateOuterBox(Kit_vec(1, 0, 0));
    ExpectPoint(text.GetOuterBox().GetOrigin(), 3, 3, 4);
    ExpectPoint(text.GetInnerBox().GetOrigin(), 3, 4, 4);
}

TEST(AnnotationTextTest, ApplyScaleScalesBoxesAndCharacterSizes)
{
    Kit_AnnotationText text;
    text.GetOuterBox() = BoxAt(1, 1, 10, 4);
    text.GetInnerBox() = BoxAt(2, 2, 8, 2);
    text.GetStyle().CharSpacing() = 0.5;
    text.GetStyle().LineSpacing() = 1;
    // Axes of length 2 and a scale of 1.5: sizes grow by 3.
    const Kit_transfo t(Kit_vec(2, 0, 0), Kit_vec(0, 2, 0), Kit_vec(0, 0, 2), Kit_pnt(), 1.5);
    // The factor is axis length times scale, 2 * 1.5 = 3. Height 3.5 becomes 10.5, width 2.1
    // becomes 6.3, and the outer origin (1, 1) goes to (3, 3) because the transformation has no
    // offset.
    text.ApplyScale(t);
    EXPECT_NEAR(text.GetStyle().GetCharHeight(), 10.5, 1e-12);
    EXPECT_NEAR(text.GetStyle().GetCharWidth(), 6.3, 1e-12);
    EXPECT_NEAR(text.GetStyle().GetCharSpacing(), 1.5, 1e-12);
    EXPECT_NEAR(text.GetStyle().GetLineSpacing(), 3, 1e-12);
    EXPECT_NEAR(text.GetWidth(), 30, 1e-12);
    ExpectPoint(text.GetOuterBox().GetOrigin(), 3, 3, 0);
    EXPECT_NEAR(text.GetInnerBox().GetHeight(), 6, 1e-12);
}

TEST(AnnotationTextTest, PlaceBoxesByAnchor)
{
    Kit_AnnotationText text;
    text.GetOuterBox() = BoxAt(0, 0, 10, 4);
    text.GetInnerBox() = BoxAt(1, 1, 8, 2);
    // Anchor 4 is the centre, so the origin goes back by half the size, to (-5, -2). The inner box
    // does not follow.
    EXPECT_EQ(text.PlaceOuterBox(Kit_pnt(0, 0, 0), 4), 0);
    ExpectPoint(text.GetOuterBox().GetOrigin(), -5, -2, 0);
    ExpectPoint(text.GetInnerBox().GetOrigin(), 1, 1, 0);
    // Anchor 2 is the upper right corner: (20 - 8, 20 - 2) gives the origin (12, 18).
    text.PlaceInnerBox(Kit_pnt(20, 20, 0), 2);
    ExpectPoint(text.GetInnerBox().GetOrigin(), 12, 18, 0);
}

// The angle is that of the reading direction as it appears to someone looking along the given
// vector, so the same text gives different angles from the front and from behind.
TEST(AnnotationTextTest, AngleSeenAlongADirection)
{
    struct Case {
        Kit_vec xAxis;
        Kit_vec viewing;
        double angle;
    };
    const double half = std::numbers::pi / 2;
    const Case cases[] = {
        // Seen from the front (looking down -Z), reading along X: -X seen.
        {Kit_vec(1, 0, 0), Kit_vec(0, 0, -1), std::numbers::pi},
        {Kit_vec(-1, 0, 0), Kit_vec(0, 0, -1), 0},
        {Kit_vec(0, 1, 0), Kit_vec(0, 0, -1), half},
        {Kit_vec(0, -1, 0), Kit_vec(0, 0, -1), -half},
    };
    for (const Case& c : cases) {
        Kit_AnnotationText text;
        text.GetOuterBox().Set(Kit_pnt(), 1, 1, c.xAxis, Kit_vec(0, 0, 1));
        EXPECT_NEAR(std::fabs(text.AngleTo(c.viewing)), std::fabs(c.angle), 1e-12);
        // The sign is compared only for the quarter turns. At 0 rounding may give either sign, and
        // at a half turn plus and minus pi mean the same direction.
        if (std::fabs(c.angle) > 1e-9 && std::fabs(c.angle) < 3) {
            EXPECT_EQ(text.AngleTo(c.viewing) < 0, c.angle < 0);
        }
    }
    // Seen from behind the reading direction is reversed first.
    Kit_AnnotationText text;
    text.GetOuterBox().Set(Kit_pnt(), 1, 1, Kit_vec(1, 0, 0), Kit_vec(0, 0, 1));
    EXPECT_NEAR(text.AngleTo(Kit_vec(0, 0, 1)), 0, 1e-12);
}

TEST(AnnotationTextTest, SubTypeNamesAndTextTypeNames)
{
    Kit_TextSubType sub;
    EXPECT_EQ(sub.Names(), "NotDefined");
    sub.Set(Kit_TextSubType::Dual);
    sub.Set(Kit_TextSubType::TolSign);
    sub.Set(Kit_TextSubType::TolRightParenthesis);
    EXPECT_TRUE(sub.IsDual());
    EXPECT_TRUE(sub.IsTolSign());
    EXPECT_TRUE(sub.IsTolRightParenthesis());
    EXPECT_FALSE(sub.IsTolLeftParenthesis());
    EXPECT_FALSE(sub.IsNotDefined());
    EXPECT_EQ(sub.Names(), "Dual|TolSign|TolRightParenthesis");
    // Dual is bit 0, TolSign bit 22 and TolRightParenthesis bit 25. Names lists the set bits from
    // the lowest up, whatever order they were set in.
    EXPECT_EQ(sub.GetWord(), (1u << 0) | (1u << 22) | (1u << 25));
    // Every query tests its own bit.
    using Query = bool (Kit_TextSubType::*)() const;
    // The position in this table is the bit number, so the entries must stay in bit order. The
    // loops index it up to kBitCount without a further check, so a new bit needs a new entry here.
    const Query queries[] = {
        &Kit_TextSubType::IsDual,          &Kit_TextSubType::IsLeftText,
        &Kit_TextSubType::IsRightText,     &Kit_TextSubType::IsUpText,
        &Kit_TextSubType::IsDownText,      &Kit_TextSubType::IsPrefix,
        &Kit_TextSubType::IsSuffix,        &Kit_TextSubType::IsChamferSign,
        &Kit_TextSubType::IsChamferRight,  &Kit_TextSubType::IsMainValPart,
        &Kit_TextSubType::IsBasisVal,      &Kit_TextSubType::IsPow,
        &Kit_TextSubType::IsUpperFrac,     &Kit_TextSubType::IsLowerFrac,
        &Kit_TextSubType::IsValSplitPart1, &Kit_TextSubType::IsValSplitPart2,
        &Kit_TextSubType::IsValSplitPart3, &Kit_TextSubType::IsTolBloc,
        &Kit_TextSubType::IsTolValPart,    &Kit_TextSubType::IsTolUpperTol,
        &Kit_TextSubType::IsTolLowerTol,   &Kit_TextSubType::IsTolSymetricalTol,
        &Kit_TextSubType::IsTolSign,       &Kit_TextSubType::IsTolPrefix,
        &Kit_TextSubType::IsTolLeftParenthesis, &Kit_TextSubType::IsTolRightParenthesis,
    };
    for (int bit = 0; bit < Kit_TextSubType::kBitCount; ++bit) {
        const Kit_TextSubType one(1u << bit);
        for (int q = 0; q < Kit_TextSubType::kBitCount; ++q)
            EXPECT_EQ((one.*queries[q])(), q == bit) << bit << " " << q;
    }
    // The stored name has a small r, unlike the query IsChamferRight, so it cannot be derived from
    // the method name.
    EXPECT_STREQ(Kit_TextSubType::BitName(8), "Chamferright");
    EXPECT_STREQ(kit_text_type_name(0), "kit_text_type_prefix");
    EXPECT_STREQ(kit_text_type_name(12), "kit_text_type_undefined");
    EXPECT_STREQ(kit_text_type_name(25), "kit_text_type_text_add_bottom");
    // Type names exist for 0 to 25. A number on either side of that range gives the placeholder
    // and does not index the table.
    EXPECT_STREQ(kit_text_type_name(26), "???");
    EXPECT_STREQ(kit_text_type_name(-1), "???");
}

// The table is looked up with the low byte only. The code 0x0123 has the low byte 0x23, which is
// '#', and so gives plus-minus in font 1002.
TEST(AnnotationTextTest, SymbolCodePagesUseTheLowByte)
{
    EXPECT_EQ(kit_symbol_char_1002(u'|'), u'\u03BC');
    EXPECT_EQ(kit_symbol_char_1002(u'~'), u'\u203E');
    EXPECT_EQ(kit_symbol_char_1003(u'q'), u'\u2104');
    EXPECT_EQ(kit_symbol_char_1003(u'~'), u'\u00B0');
    // No entry: unchanged, whatever the high byte.
    EXPECT_EQ(kit_symbol_char_1003(u'A'), u'A');
    // The low byte of U+0441 is 0x41, the letter A, which has no entry. The whole character comes
    // back, not just its low byte.
    EXPECT_EQ(kit_symbol_char_1002(u'\u0441'), u'\u0441');
    // The high byte is ignored when the low byte has an entry.
    EXPECT_EQ(kit_symbol_char_1002(static_cast<char16_t>(0x0123)), u'\u00B1');
}

}  // namespace

// In the font style bit 0 means bold and bit 1 italic: 3 sets both, 2 leaves italic alone. The
// const reference sees later writes to the style, since it names the same object.
TEST(AnnotationTextTest, StyleBitsReadFromAConstStyle)
{
    Kit_TextStyle style;
    style.FontStyle() = 3;
    style.Attributes() = 0x18;
    style.FontNumber() = 1002;
    const Kit_TextStyle& view = style;
    EXPECT_EQ(view.GetFontStyle(), 3);
    EXPECT_TRUE(view.IsBold());
    EXPECT_TRUE(view.IsItalic());
    EXPECT_EQ(view.GetAttributes(), 0x18);
    EXPECT_EQ(view.GetFontNumber(), 1002);
    style.FontStyle() = 2;
    EXPECT_FALSE(view.IsBold());
    EXPECT_TRUE(view.IsItalic());
}
