// Drafting patterns of a material: the pattern kinds chosen by the start of
// their type name, packed colours, records made only for objects that yield
// something, motif files and pictures, and chains through hatchings.
#include "kit/properties/g5r_material_patterns.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/kit/properties/material_params_text.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::Describe;
using rivu_test::SetName;
using rivu_test::SpecChar;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;
using rivu_test::SpecText;

class PatternsTest : public ::testing::Test {
protected:
    g5r_SpecObject& Pattern(const std::string& type)
    {
        g5r_SpecObject& object = store.Add();
        SetName(object, type);
        return object;
    }
    // A drafting spec whose "Pattern" links the object.
    g5r_SpecObject& Drafting(g5r_SpecObject& pattern)
    {
        g5r_SpecObject& object = store.Add();
        AddAttribute(object, "Pattern", SpecLink(pattern));
        return object;
    }
    // "type: params" per pattern of the material.
    static std::string Patterns(const Kit_material& material)
    {
        // "<no set>" and an empty text are different outcomes: the material has no pattern set, or
        // it has one without patterns. Each pattern ends in a blank, hence the blanks at the end
        // of the expected texts.
        std::string out;
        if (!material.patterns) return "<no set>";
        for (const auto& pattern : material.patterns->patterns)
            out += pattern->name.Utf8() + ": " + Describe(pattern->params) + " ";
        return out;
    }

    rivu_test::SpecObjectStore store;
};

TEST_F(PatternsTest, KindsByTheStartOfTheTypeName)
{
    struct Case {
        const char* type;
        const char* expected;
    };
    // All rows get the same attributes, and the kind decides which are taken: dotting keeps the
    // pitch alone, colouring the comment and the colour. The start of the name must match in full
    // but in either case, so "HatchingPatternV2" counts and "Hatching" does not. Parameters come
    // in the reader's order, not the spec's: the colour stands before the pitch though it is added
    // after it.
    const Case cases[] = {
        {"HatchingPattern", "HatchingPattern: comment=flat;angle=30;color=17/34/51/-1;pitch=2; "},
        {"HatchingPatternV2", "HatchingPatternV2: comment=flat;angle=30;color=17/34/51/-1;pitch=2; "},
        {"hatchingpattern", "hatchingpattern: comment=flat;angle=30;color=17/34/51/-1;pitch=2; "},
        {"Hatching", ""},
        {"DottingPattern", "DottingPattern: pitch=2; "},
        {"ColoringPattern", "ColoringPattern: comment=flat;color=17/34/51/-1; "},
        {"MotifPatternX", "MotifPatternX: comment=flat;angle=30; "},
        {"Unknown", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        g5r_SpecObject& pattern = Pattern(c.type);
        AddAttribute(pattern, "Comment", SpecText("flat"));
        AddAttribute(pattern, "Angle", SpecReal(30.0));
        AddAttribute(pattern, "MotifAngle", SpecReal(30.0));
        AddAttribute(pattern, "Pitch", SpecReal(2.0));
        // The top byte is red: 0x11, 0x22 and 0x33 give 17/34/51. The lowest byte does not show in
        // the result: 0x00 here and 0x44 in the next test both end in -1.
        AddAttribute(pattern, "Color", SpecInt(0x11223300));
        Kit_material material;
        const g5r_SpecObject& drafting = Drafting(pattern);
        EXPECT_EQ(g5r_read_drafting_material(drafting.objectId, Kit_string("Drafting"), material), 0);
        ASSERT_TRUE(material.patterns);
        EXPECT_EQ(material.patterns->name.Utf8(), "Drafting");
        EXPECT_EQ(Patterns(material), c.expected);
    }
}

TEST_F(PatternsTest, HatchingTakesEveryRowAndLeadsOn)
{
    g5r_SpecObject& dotting = Pattern("DottingPattern");
    AddAttribute(dotting, "ZigZag", SpecInt(1));
    AddAttribute(dotting, "Brightness", SpecInt(80));
    g5r_SpecObject& colouring = Pattern("ColoringPattern");
    // The constant is too large for a signed 32-bit integer, so it is cast and arrives negative.
    // Red must still come out as 255, so the top byte has to be taken without its sign.
    AddAttribute(colouring, "Color", SpecInt(static_cast<std::int32_t>(0xff0000ffu)));
    // This object has no type name. Reached through the hatching's "Pattern", it is read like a
    // drafting spec: its comment goes to the set and its own "Pattern" is followed to the
    // colouring.
    g5r_SpecObject& inner = store.Add();
    AddAttribute(inner, "Comment", SpecText("inner"));
    AddAttribute(inner, "Pattern", SpecLink(colouring));
    g5r_SpecObject& hatching = Pattern("HatchingPattern");
    AddAttribute(hatching, "Comment", SpecText("steel"));
    AddAttribute(hatching, "Thikness", SpecInt(2));
    AddAttribute(hatching, "Angle", SpecReal(45.0));
    AddAttribute(hatching, "Color", SpecInt(0x11223344));
    AddAttribute(hatching, "Pitch", SpecReal(3.5));
    AddAttribute(hatching, "Offset", SpecReal(0.5));
    AddAttribute(hatching, "Texture", SpecInt(4));
    AddAttribute(hatching, "Hatching", SpecLink(dotting));
    AddAttribute(hatching, "Pattern", SpecLink(inner));
    g5r_SpecObject& drafting = Drafting(hatching);
    AddAttribute(drafting, "Comment", SpecText("section"));
    Kit_material material;
    g5r_read_drafting_material(drafting.objectId, Kit_string("Drafting"), material);
    // The hatching's own record comes first, then what "Hatching" leads to, then what "Pattern"
    // leads to. "Texture" is listed as "line type", and a colour alone is enough for the
    // colouring's record.
    EXPECT_EQ(Patterns(material),
              "HatchingPattern: comment=steel;thikness=2;angle=45;color=17/34/51/-1;pitch=3.5;"
              "Offset=0.5;line type=4; DottingPattern: zigzag=1;brightness=80; "
              "ColoringPattern: color=255/0/0/-1; ");
    // The drafting spec reached through the hatching adds its comment to the
    // same set; the set keeps its first name.
    EXPECT_EQ(Describe(material.patterns->params), "comment=section;comment=inner;");
    EXPECT_EQ(material.patterns->name.Utf8(), "Drafting");
}

TEST_F(PatternsTest, ARecordOnlyForAnObjectThatYieldsSomething)
{
    g5r_SpecObject& dotting = Pattern("DottingPattern");
    AddAttribute(dotting, "Color", SpecInt(5));  // looked up, not used
    AddAttribute(dotting, "Pitch", SpecInt(5));  // not a real
    Kit_material material;
    g5r_read_drafting_material(Drafting(dotting).objectId, Kit_string("Drafting"), material);
    // The "Pattern" link is enough to make the set, even where the linked object yields no record.
    ASSERT_TRUE(material.patterns);
    EXPECT_TRUE(material.patterns->patterns.empty());
    // A comment alone makes the set, not a pattern; no "Pattern" link leaves
    // the set unnamed.
    g5r_SpecObject& commented = store.Add();
    AddAttribute(commented, "Comment", SpecText("only"));
    Kit_material other;
    g5r_read_drafting_material(commented.objectId, Kit_string("Drafting"), other);
    ASSERT_TRUE(other.patterns);
    EXPECT_EQ(other.patterns->name.Utf8(), "");
    EXPECT_EQ(Describe(other.patterns->params), "comment=only;");
    // Missing objects read nothing.
    Kit_material none;
    EXPECT_EQ(g5r_read_drafting_material(999, Kit_string("Drafting"), none), 0);
    EXPECT_EQ(g5r_read_material_pattern(999, none), 0);
    EXPECT_FALSE(none.patterns);
}

TEST_F(PatternsTest, MotifFileNameAndPicture)
{
    struct Case {
        const char* what;
        std::vector<int> bytes;
        std::vector<int> kept;
    };
    // The picture is taken from one byte before the letters PNG. In "a byte before" they start at
    // index 2, so the bytes from index 1 on are kept, four of five. In "PNG at the start" there is
    // no byte before them and nothing is kept. Without the letters the bytes stay as they are,
    // however few.
    const Case cases[] = {
        {"signature first", {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a}, {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a}},
        {"a byte before", {0x07, 0x89, 0x50, 0x4e, 0x47}, {0x89, 0x50, 0x4e, 0x47}},
        {"PNG at the start", {0x50, 0x4e, 0x47, 0x0d}, {}},
        {"no PNG", {1, 2, 3}, {1, 2, 3}},
        {"short", {0x50, 0x4e}, {0x50, 0x4e}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_SpecObject& motif = Pattern("MotifPattern");
        AddAttribute(motif, "MotifImageType", SpecInt(1));
        // Each backslash becomes a slash and the extension is replaced, so the expected name is
        // "C:/pictures/wood/oak.png".
        AddAttribute(motif, "MotifFileName", SpecText("C:\\pictures\\wood\\oak.jpg"));
        AddAttribute(motif, "MotifImageSizeX", SpecInt(64));
        AddAttribute(motif, "MotifImageSizeY", SpecInt(32));
        std::vector<g5r_SpecValue> bytes;
        for (int b : c.bytes) bytes.push_back(SpecChar(static_cast<std::uint8_t>(b)));
        rivu_test::AddAttributeValues(motif, "MotifImage", std::move(bytes));
        AddAttribute(motif, "MotifScale", SpecReal(2.0));
        Kit_material material;
        g5r_read_drafting_material(Drafting(motif).objectId, Kit_string("Drafting"), material);
        ASSERT_EQ(material.patterns->patterns.size(), 1u);
        const g5r_MaterialPattern& pattern = *material.patterns->patterns[0];
        EXPECT_EQ(pattern.file_name.Utf8(), "C:/pictures/wood/oak.png");
        ASSERT_TRUE(pattern.image);
        // Type 1 in the spec is kind 3 in the image, while type 0 stays 0 in the case after the
        // loop, so the number is translated and not copied.
        EXPECT_EQ(pattern.image->kind, 3);
        EXPECT_EQ(pattern.image->width, 64);
        EXPECT_EQ(pattern.image->height, 32);
        std::vector<int> kept;
        // The cast keeps bytes from 0x80 up comparable: 0x89 is 137 in the table, but as a signed
        // char it would be -119.
        for (std::uint32_t i = 0; i < pattern.image->bytes.size(); ++i)
            kept.push_back(static_cast<unsigned char>(pattern.image->bytes[i]));
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(Describe(pattern.params), "scale=2;");
    }
    // A file without an extension gets one; an offset alone makes a record.
    g5r_SpecObject& motif = Pattern("MotifPattern");
    AddAttribute(motif, "MotifOffsetH", SpecReal(1.5));
    AddAttribute(motif, "MotifFileName", SpecText("plain"));
    AddAttribute(motif, "MotifImageType", SpecInt(0));
    Kit_material material;
    g5r_read_drafting_material(Drafting(motif).objectId, Kit_string("Drafting"), material);
    ASSERT_EQ(material.patterns->patterns.size(), 1u);
    EXPECT_EQ(material.patterns->patterns[0]->file_name.Utf8(), "plain.png");
    // No picture bytes and no sizes are given here, so the type alone is enough to make an image.
    EXPECT_EQ(material.patterns->patterns[0]->image->kind, 0);
    EXPECT_EQ(Describe(material.patterns->patterns[0]->params), "offseth=1.5;");
}

TEST_F(PatternsTest, AHatchingThatLeadsBackToItselfEnds)
{
    g5r_SpecObject& hatching = Pattern("HatchingPattern");
    // The angle gives the hatching something to yield, so a second reading of it would show as a
    // second record in the count below.
    AddAttribute(hatching, "Angle", SpecReal(45.0));
    AddAttribute(hatching, "Hatching", SpecLink(hatching));
    g5r_SpecObject& drafting = Drafting(hatching);
    // There are now two loops: the hatching names itself under "Hatching", and under "Pattern" the
    // drafting spec that led to it. Unless the reader remembers which objects it has read, either
    // one would be followed without end.
    AddAttribute(hatching, "Pattern", SpecLink(drafting));
    Kit_material material;
    EXPECT_EQ(g5r_read_drafting_material(drafting.objectId, Kit_string("Drafting"), material), 0);
    // Each object read once: the hatching's one record.
    ASSERT_TRUE(material.patterns);
    EXPECT_EQ(material.patterns->patterns.size(), 1u);
}

}  // namespace
