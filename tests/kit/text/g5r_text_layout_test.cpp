// The layout of rich-text strings into placed annotation texts, and the
// wrapping of its lines, as tables of strings. Text is set in "ROM1" at
// 4.2 mm: every character 4 wide, character box 4.2 high, text box 6.6 high
// (1.6 of room below the characters, 0.8 above; half gap 1.2).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/text/g5r_text_layout.h"
#include "kit/text/g5r_text_state.h"

namespace {

constexpr double kTol = 1e-9;

std::u16string Group(const std::u16string& words, const std::u16string& text)
{
    return u"{\\f1\\fs4200" + words + u" " + text + u"}";
}

Kit_string Rtf(const std::vector<std::u16string>& groups)
{
    std::u16string s = u"{{\\fonttbl{\\f1 ROM1;}}{\\colortbl;\\red10\\green20\\blue30;}";
    for (const std::u16string& g : groups)
        s += g;
    s += u"}";
    return Kit_string(s.c_str());
}

int InfoInt(const Kit_AnnotationText& t, const char* key)
{
    Kit_Val v;
    const Kit_SmartPtr<Kit_Info>& info = t.GetInfo();
    if (info->GetValue(Kit_string(key), v) != 0)
        return -99;
    Kit_StatusValue status;
    const int out = v.GetInt(status);
    return status.isValid() ? out : -98;
}

std::string Narrow(const Kit_string& s)
{
    return s.Utf8();
}

struct Laid {
    Kit_AnnotationTextList list;
    g5r_TextBlockPlacement placement;
    int status = 0;
};

Laid Lay(const Kit_string& text, int anchor = 6, double angle = 0.0,
         const g5r_TextStyleRecord* options = nullptr)
{
    Laid out;
    out.placement.anchor = anchor;
    out.placement.angle = angle;
    out.status = g5r_ann_build_text_from_rtf(text, out.list, &out.placement, options).isValid()
                     ? 0
                     : -1;
    return out;
}

// The lines of a laid-out list as strings of the texts, cut at "V5NewLine".
std::vector<std::vector<std::string>> Lines(const Kit_AnnotationTextList& list)
{
    std::vector<std::vector<std::string>> lines(1);
    for (int i = 0; i < list.GetNumTexts(); ++i) {
        lines.back().push_back(Narrow(list.GetText(i).GetString()));
        if (InfoInt(list.GetText(i), "V5NewLine") == 1)
            lines.emplace_back();
    }
    if (list.GetNumTexts() == 0)
        lines.clear();
    return lines;
}

class TextLayout : public testing::Test {
protected:
    void TearDown() override { g5r_text_state().reset(); }
};

} // namespace

TEST_F(TextLayout, OneLinePlacedByItsAnchor)
{
    const Kit_string text = Rtf({Group(u"", u"ABCDE")});
    // W 20, H 6.6, h 4.2: the text box's corner lands at (0, H - h).
    Laid laid = Lay(text);
    ASSERT_EQ(laid.status, 0);
    ASSERT_EQ(laid.list.GetNumTexts(), 1);
    const Kit_AnnotationText& t = laid.list.GetText(0);
    EXPECT_EQ(Narrow(t.GetString()), "ABCDE");
    EXPECT_NEAR(t.GetInnerBox().GetOrigin().x, 0.0, kTol);
    EXPECT_NEAR(t.GetInnerBox().GetOrigin().y, 2.4, kTol);
    EXPECT_NEAR(t.GetOuterBox().GetOrigin().y, 4.0, kTol);
    EXPECT_NEAR(t.GetOuterBox().GetWidth(), 20.0, kTol);
    EXPECT_EQ(t.GetAnchor(), 6);
    EXPECT_EQ(t.GetTextType(), 2);
    EXPECT_EQ(InfoInt(t, "Justification"), 1);
    EXPECT_EQ(InfoInt(t, "V5NewLine"), 0);
    EXPECT_EQ(laid.placement.anchor, 6);
    EXPECT_EQ(laid.list.MinWidth(), 0.0);
    EXPECT_EQ(laid.list.GetInfo()->GetColorId(), kit_color_table_get_id_rgba(10, 20, 30, 255));

    struct Case {
        int anchor;
        double angle;
        double x, y;
    };
    const Case cases[] = {
        {6, M_PI / 2, -2.4, 0.0},
        {4, 0.0, -10.0, 2.4 - 3.3},
        {5, 0.0, -20.0, 2.4 - 3.3},
        {2, 0.0, -20.0, 2.4 - 6.6},
        {7, 0.0, -10.0, 2.4},
        {12, 0.0, 0.0, 2.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchor << " " << c.angle);
        Laid other = Lay(text, c.anchor, c.angle);
        const Kit_pnt o = other.list.GetText(0).GetInnerBox().GetOrigin();
        EXPECT_NEAR(o.x, c.x, kTol);
        EXPECT_NEAR(o.y, c.y, kTol);
        EXPECT_EQ(other.placement.anchor, 6);
    }
}

TEST_F(TextLayout, ParagraphsMakeLines)
{
    struct Case {
        std::vector<std::u16string> groups;
        std::vector<std::vector<std::string>> lines;
    };
    const Case cases[] = {
        {{Group(u"\\par", u"AB"), Group(u"", u"CD")}, {{"AB"}, {"CD"}}},
        {{Group(u"", u"AB"), Group(u"", u"CD")}, {{"AB", "CD"}}},
        // Three marks: the run's line, then two lines of one empty run each.
        {{Group(u"\\par\\par\\par", u"AB")}, {{"AB"}, {""}, {""}}},
        // An empty last group with a mark starts a line of its own...
        {{Group(u"", u"AB"), Group(u"\\par", u"")}, {{"AB"}, {""}}},
        // ...and after a group that ended its paragraph, an empty line comes
        // first (no text of its own) and then the line of the empty run.
        {{Group(u"\\par", u"AB"), Group(u"\\par", u"")}, {{"AB"}, {""}}},
        {{Group(u"\\par", u"AB"), Group(u"\\par", u"CD"), Group(u"", u"EF")},
         {{"AB"}, {"CD"}, {"EF"}}},
    };
    for (const Case& c : cases) {
        const Kit_string text = Rtf(c.groups);
        SCOPED_TRACE(Narrow(text));
        EXPECT_EQ(Lines(Lay(text).list), c.lines);
    }
    // The empty line after a closed paragraph has no run: it advances by the
    // line spacing alone (none here), so both end the same.
    const Laid closed = Lay(Rtf({Group(u"\\par", u"AB"), Group(u"\\par", u"")}));
    const Laid open = Lay(Rtf({Group(u"", u"AB"), Group(u"\\par", u"")}));
    ASSERT_EQ(closed.list.GetNumTexts(), 2);
    ASSERT_EQ(open.list.GetNumTexts(), 2);
    const double closedDrop = closed.list.GetText(0).GetInnerBox().GetOrigin().y -
                              closed.list.GetText(1).GetInnerBox().GetOrigin().y;
    const double openDrop = open.list.GetText(0).GetInnerBox().GetOrigin().y -
                            open.list.GetText(1).GetInnerBox().GetOrigin().y;
    EXPECT_NEAR(openDrop, 6.6, kTol);
    EXPECT_NEAR(closedDrop, 6.6, kTol);
    g5r_TextLayout layout(Rtf({Group(u"\\par", u"AB"), Group(u"\\par", u"")}), nullptr,
                          g5r_TextBlockPlacement());
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_TRUE(layout.lines[1].runs.empty());
    EXPECT_EQ(layout.lines[1].GetAdvance(nullptr, false), 0.0);
}

TEST_F(TextLayout, JustificationShiftsNarrowLines)
{
    struct Case {
        const char16_t* word;
        double shift;
        int code;
    };
    const Case cases[] = {{u"\\qr", 12.0, 2}, {u"\\qc", 6.0, 3}, {u"\\qj", 0.0, 4}, {u"\\ql", 0.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Laid laid = Lay(Rtf({Group(u"\\par", u"ABCDE"), Group(c.word, u"AB")}));
        ASSERT_EQ(laid.list.GetNumTexts(), 2);
        EXPECT_NEAR(laid.list.GetText(1).GetInnerBox().GetOrigin().x, c.shift, kTol);
        EXPECT_EQ(InfoInt(laid.list.GetText(1), "Justification"), c.code);
    }
    // A group without a justification keeps the one before it.
    const Laid kept = Lay(Rtf({Group(u"\\qc\\par", u"ABCDE"), Group(u"", u"AB")}));
    EXPECT_EQ(InfoInt(kept.list.GetText(1), "Justification"), 3);
}

TEST_F(TextLayout, StacksOfScriptsShareTheirPlace)
{
    const Laid laid = Lay(Rtf({Group(u"", u"A"), Group(u"\\super", u"B"), Group(u"\\sub", u"CD"),
                               Group(u"\\nosupersub", u"E")}));
    ASSERT_EQ(laid.list.GetNumTexts(), 4);
    auto x = [&](int i) { return laid.list.GetText(i).GetInnerBox().GetOrigin().x; };
    // Scripts measure at 0.604 of the size: B 2.416, CD 4.832 wide.
    EXPECT_NEAR(x(0), 0.0, kTol);
    EXPECT_NEAR(x(1), 4.0, kTol);
    EXPECT_NEAR(x(2), 4.0, kTol);
    EXPECT_NEAR(x(3), 4.0 + 4.832, 1e-9);
    EXPECT_NEAR(laid.list.GetText(1).GetOuterBox().GetWidth(), 2.416, 1e-9);
    // The line counts the stack once, with its wider row.
    g5r_TextLayout layout(Rtf({Group(u"", u"A"), Group(u"\\super", u"B"),
                               Group(u"\\sub", u"CD"), Group(u"", u"E")}),
                          nullptr, g5r_TextBlockPlacement());
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_NEAR(layout.lines[0].GetWidth(), 8 + 4.832, 1e-9);
    double end = 0;
    double sup = 0;
    double sub = 0;
    EXPECT_EQ(layout.lines[0].GetStackOffset(2, end, sup, sub), 1);
    EXPECT_NEAR(end, 4.832, 1e-9);
    EXPECT_EQ(layout.lines[0].GetStackOffset(0, end, sup, sub), 0);
    double stack = -1;
    EXPECT_EQ(layout.lines[0].GetStackWidth(1, stack), 1);
    EXPECT_EQ(stack, 0.0);
    EXPECT_EQ(layout.lines[0].GetStackWidth(2, stack), 1);
    EXPECT_NEAR(stack, 4.832, 1e-9);
}

TEST_F(TextLayout, LayoutOptions)
{
    const Kit_string twoLines = Rtf({Group(u"\\par", u"AB"), Group(u"", u"CD")});
    struct Case {
        std::uint8_t mode;
        double spacing;
        double drop;  // between the two lines
    };
    const Case cases[] = {
        {1, 2.0, 2.0 + 4.2},
        {3, 2.0, 2.0},
        {7, 2.0, 2.0},
        // Mode 0 takes the text box height, plus the spacing.
        {0, 2.0, 8.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        g5r_TextStyleRecord o;
        o.textMode = c.mode;
        o.lineSpacing = c.spacing;
        const Laid laid = Lay(twoLines, 6, 0.0, &o);
        ASSERT_EQ(laid.list.GetNumTexts(), 2);
        EXPECT_NEAR(laid.list.GetText(0).GetInnerBox().GetOrigin().y -
                        laid.list.GetText(1).GetInnerBox().GetOrigin().y,
                    c.drop, kTol);
    }
    // A wrapping width counts by its size; tiny ones do not wrap.
    g5r_TextStyleRecord wrap;
    wrap.charWidth = -50.0;
    Laid wide = Lay(Rtf({Group(u"\\qr", u"AB")}), 6, 0.0, &wrap);
    EXPECT_EQ(wide.list.MinWidth(), 50.0);
    EXPECT_NEAR(wide.list.GetText(0).GetInnerBox().GetOrigin().x, 42.0, kTol);
    wrap.charWidth = 0.005;
    Laid narrow = Lay(Rtf({Group(u"\\qr", u"AB")}), 6, 0.0, &wrap);
    EXPECT_EQ(narrow.list.MinWidth(), 0.0);
    EXPECT_NEAR(narrow.list.GetText(0).GetInnerBox().GetOrigin().x, 0.0, kTol);

    // Paragraph anchors move the anchor point by the first line's half gap.
    g5r_TextStyleRecord para;
    para.anchorMode = 11;
    EXPECT_NEAR(Lay(twoLines, 0, 0.0, &para).placement.position.y, 1.2, kTol);
    EXPECT_NEAR(Lay(twoLines, 7, 0.0, &para).placement.position.y, -1.2, kTol);
    EXPECT_NEAR(Lay(twoLines, 4, 0.0, &para).placement.position.y, 0.0, kTol);
    para.anchorMode = 10;
    EXPECT_NEAR(Lay(twoLines, 0, 0.0, &para).placement.position.y, 0.0, kTol);
}

TEST_F(TextLayout, FramedRunsTakeTheirRoom)
{
    // "AB" in a circle: radius max(4 + 0.325 * 6.6, 3.3) = 6.145, so 2.145 of
    // frame on each side of the 8 wide text box.
    const Laid laid = Lay(Rtf({Group(u"\\dsbcir\\brdrst", u"AB"), Group(u"", u"CD")}));
    ASSERT_EQ(laid.list.GetNumTexts(), 2);
    const Kit_AnnotationText& framed = laid.list.GetText(0);
    EXPECT_NEAR(framed.GetOuterBox().GetOrigin().x, 2.145, 1e-9);
    EXPECT_NEAR(laid.list.GetText(1).GetOuterBox().GetOrigin().x, 2.145 + 8 + 2.145, 1e-9);
    EXPECT_EQ(framed.GetEntityListKind(), 3);
    EXPECT_EQ(framed.EntityList().entities.size(), 1u);
    // The inner box holds the frame.
    EXPECT_NEAR(framed.GetInnerBox().GetWidth(), 2 * 6.145, 1e-9);
    EXPECT_EQ(laid.list.GetText(1).GetEntityListKind(), 0);
}

TEST_F(TextLayout, UnscaledHeightsAndEmptyStrings)
{
    g5r_drw_set_view_scale(2.0);
    const Kit_string text = Rtf({u"{\\f1\\fs3500 AB}"});
    Laid scaled = Lay(text);
    EXPECT_NEAR(scaled.list.GetText(0).GetStyle().GetCharHeight(), 7.0, kTol);
    Laid unscaled;
    unscaled.placement.unscaledHeight = 1;
    g5r_ann_build_text_from_rtf(text, unscaled.list, &unscaled.placement, nullptr);
    EXPECT_NEAR(unscaled.list.GetText(0).GetStyle().GetCharHeight(), 3.5, kTol);

    for (const Kit_string& empty : {Kit_string(""), Kit_string(), Kit_string(u"{}")}) {
        Laid none;
        none.placement.anchor = 2;
        const Kit_StatusValue status =
            g5r_ann_build_text_from_rtf(empty, none.list, &none.placement, nullptr);
        EXPECT_FALSE(status.isValid());
        EXPECT_EQ(none.list.GetNumTexts(), 0);
        EXPECT_EQ(none.placement.anchor, 6);
    }
    // Groups without visible text still give texts.
    EXPECT_EQ(Lay(Rtf({Group(u"", u"")})).list.GetNumTexts(), 1);
}

TEST(TextAnchorOffset, NineCodes)
{
    const double w = 10;
    const double h = 4;
    const double expect[9][2] = {{0, 4}, {5, 4}, {10, 4}, {0, 2}, {5, 2},
                                 {10, 2}, {0, 0}, {5, 0}, {10, 0}};
    for (int k = 0; k < 9; ++k) {
        const Kit_vec v = g5r_text_anchor_offset(k, w, h, 0.0);
        EXPECT_NEAR(v.x, expect[k][0], kTol) << k;
        EXPECT_NEAR(v.y, expect[k][1], kTol) << k;
        const Kit_vec turned = g5r_text_anchor_offset(k, w, h, M_PI / 2);
        EXPECT_NEAR(turned.x, -expect[k][1], kTol) << k;
        EXPECT_NEAR(turned.y, expect[k][0], kTol) << k;
    }
    EXPECT_EQ(g5r_text_anchor_offset(9, w, h, 0.0).Norm(), 0.0);
    EXPECT_EQ(g5r_text_anchor_offset(-1, w, h, 0.0).Norm(), 0.0);
}

TEST_F(TextLayout, WrappingAtAWidth)
{
    struct Case {
        std::vector<std::u16string> groups;
        double width;
        std::vector<std::vector<std::string>> lines;
    };
    const Case cases[] = {
        // "ab cd" is 20 wide: "ab " fits in 12, so the cut is after the blank.
        {{Group(u"", u"ab cd")}, 12, {{"ab"}, {"cd"}}},
        // Only "ab" fits in 10: the cut is before the blank, which goes.
        {{Group(u"", u"ab cd")}, 10, {{"ab"}, {"cd"}}},
        // After a hyphen is a break; before it is not.
        {{Group(u"", u"ab-cd")}, 12, {{"ab-"}, {"cd"}}},
        // In 10 no word break fits: "ab" by character, then the hyphen alone.
        {{Group(u"", u"ab-cd")}, 10, {{"ab"}, {"-"}, {"cd"}}},
        // A word longer than the width is cut at any character, again and again.
        {{Group(u"", u"abcdefgh")}, 10, {{"ab"}, {"cd"}, {"ef"}, {"gh"}}},
        // Exactly as wide: no cut. A hair wider (within 0.08%): no cut either.
        {{Group(u"", u"abc")}, 12, {{"abc"}}},
        {{Group(u"", u"abc")}, 12 / 1.0005, {{"abc"}}},
        // Trailing blanks: the rest is empty and makes no run, the line stays.
        {{Group(u"", u"abc   ")}, 14, {{"abc"}, {}}},
        // The overflowing middle run is cut, the last run follows its rest.
        {{Group(u"", u"aa"), Group(u"", u"bb cc"), Group(u"", u"dd")}, 20,
         {{"aa", "bb"}, {"cc", "dd"}}},
        // The first character of the second run does not fit: no cut there,
        // nothing else can be cut, and the line stays too wide.
        {{Group(u"", u"aaaa"), Group(u"", u"bb")}, 18, {{"aaaa", "bb"}}},
        // Lines already short enough are left alone.
        {{Group(u"\\par", u"ab"), Group(u"", u"cd ef gh")}, 12, {{"ab"}, {"cd"}, {"ef"}, {"gh"}}},
        // Empty lines pass through.
        {{Group(u"\\par\\par", u""), Group(u"", u"ab cd")}, 12, {{""}, {""}, {"ab"}, {"cd"}}},
    };
    for (const Case& c : cases) {
        const Kit_string text = Rtf(c.groups);
        SCOPED_TRACE(testing::Message() << Narrow(text) << " at " << c.width);
        g5r_TextStyleRecord o;
        o.charWidth = c.width;
        Laid laid = Lay(text, 6, 0.0, &o);
        std::vector<std::vector<std::string>> lines = Lines(laid.list);
        // An empty last line (no text of its own) shows as a trailing mark.
        EXPECT_EQ(lines, c.lines);
        EXPECT_NEAR(laid.list.MinWidth(), c.width, kTol);
    }
}

// A huge word in a frame one character wide is cut a bounded number of
// times; the rest stays on the last line, whole.
TEST_F(TextLayout, WrappingAHugeWordIsBounded)
{
    const std::u16string word(20000, u'x');
    g5r_TextStyleRecord o;
    o.charWidth = 6;
    Laid laid = Lay(Rtf({Group(u"", word)}), 6, 0.0, &o);
    const std::vector<std::vector<std::string>> lines = Lines(laid.list);
    ASSERT_EQ(lines.size(), 4097u);
    EXPECT_EQ(lines.front(), std::vector<std::string>{"x"});
    std::size_t total = 0;
    for (const auto& line : lines) {
        for (const std::string& text : line) total += text.size();
    }
    EXPECT_EQ(total, word.size());
}

namespace {

// The first run of a one-group string, measured as the layout measures it.
g5r_TextRun RunOf(const std::u16string& text)
{
    g5r_TextBlockPlacement placement;
    g5r_TextLayout layout(Rtf({Group(u"", text)}), nullptr, placement);
    EXPECT_FALSE(layout.lines.empty());
    EXPECT_FALSE(layout.lines.empty() || layout.lines[0].runs.empty());
    return layout.lines.at(0).runs.at(0);
}

} // namespace

// One run cut to fit what is left of a line: word breaks first (mode 0),
// any character in mode 1. Every character is 4 wide.
TEST_F(TextLayout, RunSplitToFitByMode)
{
    struct Case {
        std::u16string text;
        double width;
        double start;
        int mode;
        int split;
        std::string left;
        std::string right;
    };
    const Case cases[] = {
        // Break positions of "ab cd": 2, 3 and the end; 3 fits in 12.
        {u"ab cd", 12, 0, 0, 1, "ab", "cd"},
        {u"ab cd", 10, 0, 0, 1, "ab", "cd"},
        // Started at 4, only "ab" fits in 12.
        {u"ab cd", 12, 4, 0, 1, "ab", "cd"},
        // Nothing up to a break fits in 6; by character "a" does.
        {u"ab cd", 6, 0, 0, 0, "", ""},
        {u"ab cd", 6, 0, 1, 1, "a", "b cd"},
        // The first character alone does not fit: no cut in either mode.
        {u"ab cd", 3, 0, 1, 0, "", ""},
        // Everything fits: no cut.
        {u"ab cd", 30, 0, 0, 0, "", ""},
        // After the hyphen is a break, before it is not.
        {u"ab-cd", 12, 0, 0, 1, "ab-", "cd"},
        {u"ab-cd", 11, 0, 0, 0, "", ""},
        // Trailing blanks go with the cut: the rest is empty.
        {u"abc   ", 14, 0, 0, 1, "abc", ""},
        // A prefix may overflow by 0.08%.
        {u"abc d", 12 / 1.0007, 0, 0, 1, "abc", "d"},
        {u"abc d", 12 / 1.001, 0, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Narrow(Kit_string(c.text.c_str())) << " w " << c.width
                                        << " x0 " << c.start << " mode " << c.mode);
        const g5r_TextRun run = RunOf(c.text);
        g5r_TextRun left;
        g5r_TextRun right;
        ASSERT_EQ(run.SplitToFit(c.width, c.start, c.mode, left, right), c.split);
        if (c.split == 1) {
            EXPECT_EQ(Narrow(left.text), c.left);
            EXPECT_EQ(Narrow(right.text), c.right);
            EXPECT_NEAR(left.characterBox.GetWidth(), 4.0 * c.left.size(), kTol);
            EXPECT_NEAR(right.characterBox.GetWidth(), 4.0 * c.right.size(), kTol);
            EXPECT_EQ(left.style.GetCharHeight(), run.style.GetCharHeight());
        }
    }
}

TEST_F(TextLayout, RunSplitAtAnIndexAndLineHelpers)
{
    const g5r_TextRun run = RunOf(u"ab  cd");
    g5r_TextRun left;
    g5r_TextRun right;
    left.text = Kit_string("untouched");
    EXPECT_EQ(run.SplitAt(0, left, right), 0);
    EXPECT_EQ(Narrow(left.text), "untouched");
    ASSERT_EQ(run.SplitAt(3, left, right), 1);
    EXPECT_EQ(Narrow(left.text), "ab");
    EXPECT_EQ(Narrow(right.text), "cd");
    ASSERT_EQ(run.SplitAt(6, left, right), 1);
    EXPECT_EQ(Narrow(left.text), "ab  cd");
    EXPECT_EQ(Narrow(right.text), "");

    // A run's end is its start plus the width of its character box.
    g5r_TextLine line;
    line.runs = {run, RunOf(u"x")};
    EXPECT_NEAR(line.GetRunEnd(0, 2.0), 26.0, kTol);
    EXPECT_NEAR(line.GetRunEnd(1, 0.0), 4.0, kTol);
    g5r_TextLine other;
    other.Assign(line);
    ASSERT_EQ(other.runs.size(), 2u);
    EXPECT_EQ(Narrow(other.runs[1].text), "x");

    // Lines go in before the index, or at the end past it.
    g5r_TextBlockPlacement placement;
    g5r_TextLayout layout(Rtf({Group(u"\\par", u"a"), Group(u"", u"b")}), nullptr, placement);
    ASSERT_EQ(layout.lines.size(), 2u);
    g5r_TextLine inserted;
    inserted.runs = {RunOf(u"n")};
    layout.InsertLine(inserted, 1);
    layout.InsertLine(inserted, 99);
    std::vector<std::string> firsts;
    for (const g5r_TextLine& l : layout.lines)
        firsts.push_back(l.runs.empty() ? "" : Narrow(l.runs[0].text));
    EXPECT_EQ(firsts, (std::vector<std::string>{"a", "n", "b", "n"}));
}
