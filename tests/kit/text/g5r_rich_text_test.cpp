// The rich-text parser of annotation strings, as tables of strings: items,
// every control word, nesting, bad and unterminated groups, font and colour
// tables, visible text and frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/annotations/kit_text_style.h"
#include "kit/text/g5r_rich_text.h"
#include "kit/text/g5r_text_state.h"

namespace {

std::u16string Text(const g5r_RtfCursor& c)
{
    const Kit_string t = c.GetText();
    return t.IsNull() ? std::u16string() : std::u16string(t.w_str(), static_cast<size_t>(t.len()));
}

std::u16string Of(const Kit_string& t)
{
    return t.IsNull() ? std::u16string() : std::u16string(t.w_str(), static_cast<size_t>(t.len()));
}

// The format the annotation engine writes its strings in.
const char16_t* kEngine =
    u"{{\\fonttbl{\\f1 Arial;}}{\\colortbl\\red0\\green0\\blue0;}{\\ql\\fs3500\\f1\\cf2\\expnd20000 }}";

} // namespace

TEST(RichTextSplit, ItemsOfAString)
{
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> items;
    };
    const Case cases[] = {
        {u"{AB}", {u"A", u"B"}},
        {u"{{x}{y}}", {u"{x}", u"{y}"}},
        // Nesting stays inside its top-level group.
        {u"{{a{b{c}}d}e}", {u"{a{b{c}}d}", u"e"}},
        // Escaped braces open and close nothing.
        {u"{{a\\}b}\\{c}", {u"{a\\}b}", u"\\", u"{", u"c"}},
        // A last group that is never closed runs to the end.
        {u"{{abc", {u"{abc"}},
        {u"{{a}{b", {u"{a}", u"{b"}},
        // Without the outer closing brace the items still come, and the
        // terminator's place makes one empty item (which parsing drops).
        {u"{xy", {u"x", u"y", u""}},
        // What follows the outer closing brace is not read.
        {u"{a}{b}", {u"a"}},
        {u"{}", {}},
        {u"{", {u""}},
        {u"", {}},
        // The first character is taken as the outer brace unseen.
        {u"Xab}", {u"a", u"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        std::vector<std::u16string> items;
        EXPECT_EQ(g5r_rtf_split_groups(c.text, items), 0);
        EXPECT_EQ(items, c.items);
    }
    std::vector<std::u16string> items;
    EXPECT_EQ(g5r_rtf_split_groups(nullptr, items), -1001);
    EXPECT_TRUE(items.empty());
}

TEST(RichTextParse, TheEngineFormat)
{
    const auto parsed = g5r_rtf_parse_text(kEngine);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->groups.size(), 1u);
    EXPECT_EQ(parsed->groups[0]->Raw().substr(0, 4), u"{\\ql");
    ASSERT_EQ(parsed->fontNames.size(), 2u);
    EXPECT_EQ(Of(parsed->fontNames[0]), u"Monospac821 BT");
    EXPECT_EQ(Of(parsed->fontNames[1]), u"Arial");
    ASSERT_EQ(parsed->colours.size(), 1u);
    EXPECT_EQ(parsed->colours[0], Kit_RGB(0, 0, 0, 255));
    const g5r_RtfCursor& g = *parsed->groups[0];
    EXPECT_TRUE(g.IsEmpty());
    EXPECT_TRUE(g5r_rtf_check_runs(kEngine));
    EXPECT_EQ(g.GetFontSize(), 3500u);
    EXPECT_EQ(g.GetFontIndex(), 1u);
    EXPECT_EQ(g.GetColourIndex(), 2u);
    EXPECT_EQ(g.GetExpand(), 20000);
    EXPECT_EQ(g.GetJustification(), 1);
    // Colour 2 does not exist: white.
    EXPECT_EQ(parsed->GetColour(g.GetColourIndex()), Kit_RGB(255, 255, 255, 255));
    EXPECT_EQ(Of(parsed->GetFontName(1)), u"Arial");
}

TEST(RichTextParse, NullAndEmptyStrings)
{
    EXPECT_FALSE(g5r_rtf_parse_text(nullptr));
    EXPECT_TRUE(g5r_rtf_check_runs(nullptr));
    const auto empty = g5r_rtf_parse_text(u"");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->groups.empty());
    EXPECT_TRUE(empty->fontNames.empty());
    ASSERT_EQ(empty->colours.size(), 1u);
    EXPECT_EQ(Of(empty->GetFontName(1)), u"");
    int frame = 7;
    EXPECT_EQ(empty->GetFrameType(0, frame), -1005);
    EXPECT_EQ(frame, 0);
    EXPECT_FALSE(g5r_rtf_new_cursor(u""));
    EXPECT_FALSE(g5r_rtf_new_cursor(nullptr));
    // Single characters are groups of their own, and visible.
    const auto ab = g5r_rtf_parse_text(u"{AB}");
    ASSERT_EQ(ab->groups.size(), 2u);
    EXPECT_EQ(Text(*ab->groups[1]), u"B");
    EXPECT_FALSE(g5r_rtf_check_runs(u"{AB}"));
    // The empty item an unclosed string ends with makes no group.
    EXPECT_EQ(g5r_rtf_parse_text(u"{AB")->groups.size(), 2u);
}

TEST(RichTextCursor, ControlWordQueries)
{
    struct Case {
        const char16_t* group;
        unsigned size, font, colour, scale;
        int expand;
        bool bold, italic, symbol;
        int justification, decorations;
        unsigned paragraphs;
    };
    const Case cases[] = {
        // Nothing set: the defaults.
        {u"{plain}", 3500, 1, 1, 1000, 0, false, false, false, 0, 0, 0},
        {u"{\\fs2500\\f3\\cf4\\charscalex800\\expnd-40000 x}", 2500, 3, 4, 800, -40000, false,
         false, false, 0, 0, 0},
        // "\fs" without digits reads 0; "\f" passes over "\fs" to the first numbered font.
        {u"{\\fs\\fs7000\\fx\\f12 a}", 0, 12, 1, 1000, 0, false, false, false, 0, 0, 0},
        {u"{\\b\\i a}", 3500, 1, 1, 1000, 0, true, true, false, 0, 0, 0},
        {u"{\\b \\i\\fs1 a}", 1, 1, 1, 1000, 0, true, true, false, 0, 0, 0},
        // "\b" followed by a digit is no bold.
        {u"{\\b0\\i1 a}", 3500, 1, 1, 1000, 0, false, false, false, 0, 0, 0},
        {u"{\\symb x}", 3500, 1, 1, 1000, 0, false, false, true, 0, 0, 0},
        {u"{\\dsindex-2 x}", 3500, 1, 1, 1000, 0, false, false, true, 0, 0, 0},
        {u"{\\ql\\qr x}", 3500, 1, 1, 1000, 0, false, false, false, 2, 0, 0},
        {u"{\\qj\\qc x}", 3500, 1, 1, 1000, 0, false, false, false, 3, 0, 0},
        {u"{\\qj x}", 3500, 1, 1, 1000, 0, false, false, false, 4, 0, 0},
        // "\super" holds no "\sub", but "\strike" and "\ul" add up.
        {u"{\\super\\ul x}", 3500, 1, 1, 1000, 0, false, false, false, 0, 9, 0},
        {u"{\\sub\\ol\\strike x}", 3500, 1, 1, 1000, 0, false, false, false, 0, 22, 0},
        {u"{\\sub\\super\\ul\\ol\\strike x}", 3500, 1, 1, 1000, 0, false, false, false, 0, 31, 0},
        // "\pard" counts as a paragraph too; an escaped one does not.
        {u"{\\par a\\par b\\pard\\\\par}", 3500, 1, 1, 1000, 0, false, false, false, 0, 0, 3},
        // Numbers past 32 bits wrap; they never fail.
        {u"{\\fs99999999999 x}", 1215752191u, 1, 1, 1000, 0, false, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::u16string raw(c.group);
        SCOPED_TRACE(std::string(raw.begin(), raw.end()));
        const g5r_RtfCursor g(raw);
        EXPECT_EQ(g.GetFontSize(), c.size);
        EXPECT_EQ(g.GetFontIndex(), c.font);
        EXPECT_EQ(g.GetColourIndex(), c.colour);
        EXPECT_EQ(g.GetCharScale(), c.scale);
        EXPECT_EQ(g.GetExpand(), c.expand);
        EXPECT_EQ(g.IsBold(), c.bold);
        EXPECT_EQ(g.IsItalic(), c.italic);
        EXPECT_EQ(g.HasSymbolControl(), c.symbol);
        EXPECT_EQ(g.GetJustification(), c.justification);
        EXPECT_EQ(g.GetDecorations(), c.decorations);
        EXPECT_EQ(g.CountParagraphs(), c.paragraphs);
    }
}

TEST(RichTextCursor, VisibleText)
{
    struct Case {
        const char16_t* group;
        const char16_t* visible;
    };
    const Case cases[] = {
        {u"{\\fs2500 XY\\\\Z}", u"XY\\Z"},
        // The blank that ends a control word is kept.
        {u"{\\fs2500 X\\b Y}", u"X Y"},
        // Without "\fs", or without a blank after it, the whole group.
        {u"{\\b XY}", u"{\\b XY}"},
        {u"{\\fs2500}", u"{\\fs2500}"},
        // A control word without a closing blank ends the text.
        {u"{\\fs2500 ab\\cf2}", u"ab"},
        // The first unescaped closing brace ends it; an escaped one does not
        // hide in a control word's blank.
        {u"{\\fs2500 a}b}", u"a"},
        {u"{\\fs2500 }", u""},
        // Unterminated group: the text runs to the end.
        {u"{\\fs2500 open", u"open"},
        // Symbol groups show their one symbol, others their text.
        {u"{\\symb\\fs2500 <DIAMETER>}", u"\u2300"},
        {u"{\\symb\\fs2500 x<DEGREE>y}", u"\u00B0"},
        {u"{\\symb\\fs2500 nothing}", u"nothing"},
        {u"{\\fs2500 <DIAMETER>}", u"<DIAMETER>"},
        // Nested groups are read through: their braces stop the copy.
        {u"{\\fs2500 a{\\b b}c}", u"a{ b"},
        {u"{\\fs2500  two}", u" two"},
    };
    for (const Case& c : cases) {
        const std::u16string raw(c.group);
        SCOPED_TRACE(std::string(raw.begin(), raw.end()));
        EXPECT_EQ(Text(g5r_RtfCursor(raw)), std::u16string(c.visible));
    }
}

TEST(RichTextTables, FontsAndColours)
{
    struct FontCase {
        const char16_t* text;
        std::vector<std::u16string> names;
    };
    const FontCase fonts[] = {
        {u"{{\\fonttbl{\\f0 Arial;}{\\f3 Courier;}}}", {u"Arial", u"", u"", u"Courier"}},
        {u"{{\\fonttbl}}", {u"Monospac821 BT"}},
        // An entry without ";" keeps its slot unnamed.
        {u"{{\\fonttbl{\\f2 Broken}}}", {u"Monospac821 BT", u"", u""}},
        // A font number far out of range is ignored, not allocated.
        {u"{{\\fonttbl{\\f1 A;}{\\f4000000000 B;}}}", {u"Monospac821 BT", u"A"}},
    };
    for (const FontCase& c : fonts) {
        const auto parsed = g5r_rtf_parse_text(c.text);
        ASSERT_TRUE(parsed);
        std::vector<std::u16string> names;
        for (const Kit_string& n : parsed->fontNames)
            names.push_back(Of(n));
        EXPECT_EQ(names, c.names);
    }
    const auto t = g5r_rtf_parse_text(u"{{\\fonttbl{\\f0 Arial;}{\\f3 Courier;}}}");
    EXPECT_EQ(Of(t->GetFontName(3)), u"Courier");
    EXPECT_EQ(Of(t->GetFontName(0)), u"Arial");
    EXPECT_EQ(Of(t->GetFontName(4)), u"Arial");

    struct ColourCase {
        const char16_t* text;
        std::vector<Kit_RGB> colours;
    };
    const ColourCase colours[] = {
        {u"{{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}}",
         {Kit_RGB(255, 0, 0, 255), Kit_RGB(0, 0, 255, 255)}},
        {u"{{\\colortbl\\red300\\green1\\blue2;}}", {Kit_RGB(44, 1, 2, 255)}},
        // A triple without its blue borrows the next one's; a last
        // incomplete triple adds nothing.
        {u"{{\\colortbl\\red1\\green2;\\red3\\green4\\blue5;}}", {Kit_RGB(1, 2, 5, 255)}},
        {u"{{\\colortbl\\red9\\green9;}}", {}},
        {u"{{\\colortbl;}}", {}},
    };
    for (const ColourCase& c : colours) {
        const auto parsed = g5r_rtf_parse_text(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->colours, c.colours);
    }
    const auto two = g5r_rtf_parse_text(colours[0].text);
    EXPECT_EQ(two->GetColour(1), Kit_RGB(255, 0, 0, 255));
    EXPECT_EQ(two->GetColour(2), Kit_RGB(0, 0, 255, 255));
    EXPECT_EQ(two->GetColour(0), Kit_RGB(255, 255, 255, 255));
    EXPECT_EQ(two->GetColour(3), Kit_RGB(255, 255, 255, 255));
}

TEST(RichTextFrames, GroupFramesAndFramesAcrossGroups)
{
    struct GroupCase {
        const char16_t* group;
        int type;
        bool ends;
    };
    const GroupCase groups[] = {
        {u"{x}", 0, true},
        {u"{\\dsbtri x}", 6, false},      {u"{\\dsbsqu x}", 2, false},
        {u"{\\dsbsci x}", 4, false},      {u"{\\dsbrfl x}", 7, false},
        {u"{\\dsblfl x}", 8, false},      {u"{\\dsblos x}", 9, false},
        {u"{\\dsbrob x}", 11, false},     {u"{\\dsblob x}", 12, false},
        {u"{\\dsbobl x}", 10, false},     {u"{\\dsbell x}", 13, false},
        {u"{\\dsbset x}", 15, false},     {u"{\\dsbfxs x}", 16, false},
        {u"{\\dsbsmp x}", 18, false},     {u"{\\dsbsms x}", 19, false},
        {u"{\\dsbdia x}", 5, false},      {u"{\\dsbpar x}", 21, false},
        {u"{\\dsbcir x}", 3, false},      {u"{\\brdrs x}", 1, false},
        // "\brdrst" is also "\brdrs", and ends the frame.
        {u"{\\brdrst x}", 1, true},
        {u"{\\dsbcir\\brdrst x}", 3, true},
        // The table order decides between two frame words.
        {u"{\\dsbcir\\dsbtri x}", 6, false},
    };
    for (const GroupCase& c : groups) {
        const std::u16string raw(c.group);
        SCOPED_TRACE(std::string(raw.begin(), raw.end()));
        bool ends = !c.ends;
        EXPECT_EQ(g5r_RtfCursor(raw).GetFrameType(ends), c.type);
        EXPECT_EQ(ends, c.ends);
    }

    struct RunCase {
        const char16_t* text;
        unsigned start;
        int type;
    };
    const RunCase runs[] = {
        // A frame without its end runs on; the group where it ends decides.
        {u"{{\\dsbcir a}{b}}", 0, 0},
        {u"{{\\dsbcir\\brdrst a}{b}}", 0, 3},
        {u"{{\\dsbcir a}{\\dsbsqu\\brdrst b}{c}}", 0, 2},
        {u"{{\\dsbcir a}{\\dsbsqu b}}", 0, 2},
        {u"{{a}{\\dsbdia\\brdrst b}}", 1, 5},
        {u"{{a}{\\dsbdia\\brdrst b}}", 0, 0},
    };
    for (const RunCase& c : runs) {
        const auto parsed = g5r_rtf_parse_text(c.text);
        ASSERT_TRUE(parsed);
        int type = -1;
        EXPECT_EQ(parsed->GetFrameType(c.start, type), 0);
        EXPECT_EQ(type, c.type);
    }
}

TEST(RichTextFontSize, FirstSizeInThousandths)
{
    EXPECT_DOUBLE_EQ(g5r_rtf_font_size(Kit_string(u"{\\fs7000 a}")), 7.0);
    EXPECT_DOUBLE_EQ(g5r_rtf_font_size(Kit_string(u"{\\fs2500 a\\fs9000 b}")), 2.5);
    EXPECT_DOUBLE_EQ(g5r_rtf_font_size(Kit_string(u"{a}")), 3.5);
    EXPECT_DOUBLE_EQ(g5r_rtf_font_size(Kit_string()), 3.5);
    EXPECT_DOUBLE_EQ(g5r_rtf_font_size_w(nullptr), 3.5);
    EXPECT_DOUBLE_EQ(g5r_rtf_font_size_w(kEngine), 3.5);
}

namespace {

class RichTextStyle : public testing::Test {
protected:
    void TearDown() override { g5r_text_state().reset(); }
};

} // namespace

TEST_F(RichTextStyle, TheEngineFormatAppliedToAStyle)
{
    g5r_drw_set_view_scale(2.0);
    Kit_TextStyle style;
    style.Attributes() = 99;
    Kit_RGB colour;
    int justification = -1;
    g5r_rtf_build_text_default(Kit_string(kEngine), style, colour, justification);
    EXPECT_DOUBLE_EQ(style.GetCharHeight(), 7.0);
    EXPECT_DOUBLE_EQ(style.GetCharWidth(), 4.2);
    EXPECT_EQ(style.FontNumber(), 1);
    EXPECT_EQ(style.GetFont().Name(), Kit_string("Arial"));
    EXPECT_EQ(colour, Kit_RGB(255, 255, 255, 255));
    EXPECT_DOUBLE_EQ(style.GetCharSpacing(), 0.2);
    EXPECT_DOUBLE_EQ(style.GetRatio(), 1.0);
    EXPECT_EQ(style.FontStyle(), 0);
    EXPECT_EQ(style.Attributes(), 0);
    EXPECT_EQ(justification, 1);
}

TEST_F(RichTextStyle, GroupsBySymbolStyleAndIndex)
{
    const Kit_string text(
        u"{{\\fonttbl{\\f1 ROM1;}{\\f2 SSS1;}}{\\colortbl;\\red10\\green20\\blue30;}"
        u"{\\f2\\cf1\\b\\i\\sub\\ul\\qc\\charscalex800\\expnd-40000\\fs5000 a}"
        u"{\\symb\\f2\\fs2000 <DIAMETER>}}");
    Kit_TextStyle style;
    style.FontNumber() = 9;
    Kit_RGB colour;
    int justification = 0;
    g5r_rtf_build_text_default(text, style, colour, justification);
    EXPECT_EQ(style.GetFont().Name(), Kit_string("SSS1"));
    EXPECT_EQ(style.FontNumber(), 2);
    EXPECT_EQ(colour, Kit_RGB(10, 20, 30, 255));
    EXPECT_EQ(style.FontStyle(), 3);
    EXPECT_EQ(style.Attributes(), 17);
    EXPECT_EQ(justification, 3);
    EXPECT_DOUBLE_EQ(style.GetRatio(), 0.8);
    EXPECT_DOUBLE_EQ(style.GetCharSpacing(), -0.4);
    EXPECT_DOUBLE_EQ(style.GetCharHeight(), 5.0);

    Kit_TextStyle symbol;
    symbol.FontNumber() = 9;
    const unsigned second = 1;
    g5r_rtf_build_text(text, second, symbol, colour, justification);
    EXPECT_EQ(symbol.GetFont().Name(), Kit_string("C5SYMBOLS"));
    EXPECT_EQ(symbol.FontNumber(), 9);  // a symbol keeps its font number
    EXPECT_DOUBLE_EQ(symbol.GetCharHeight(), 2.0);

    // An index past the groups, or a null string, changes nothing.
    Kit_TextStyle untouched;
    Kit_RGB none;
    int j = 5;
    const unsigned past = 2;
    g5r_rtf_build_text(text, past, untouched, none, j);
    g5r_rtf_build_text(Kit_string(), past, untouched, none, j);
    EXPECT_DOUBLE_EQ(untouched.GetCharHeight(), 3.5);
    EXPECT_TRUE(none.IsUnset());
    EXPECT_EQ(j, 5);
}

TEST_F(RichTextStyle, NarrowFaceWidthRatio)
{
    Kit_TextStyle narrow;
    narrow.GetFont().Name() = "Arial Narrow (TrueType)";
    narrow.Ratio() = 1.08;
    EXPECT_EQ(g5r_rtf_adjust_narrow_font(narrow), 0);
    EXPECT_DOUBLE_EQ(narrow.GetRatio(), 1.0);
    Kit_TextStyle other;
    other.GetFont().Name() = "Arial (TrueType)";
    g5r_rtf_adjust_narrow_font(other);
    EXPECT_DOUBLE_EQ(other.GetRatio(), 1.0);
}
