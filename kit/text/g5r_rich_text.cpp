/*
 * Cuts a rich-text string into top-level items and answers questions about each one. Splitting
 * yields whole brace groups and single characters; parsing sends table items to the shared font
 * and colour lists and keeps the rest, in order, as cursors. A cursor searches its own text afresh
 * on each query, so queries can come in any order, and the numbers it returns are looked up in the
 * lists of the parsed text. Absent control words and numbers outside the lists give defaults
 * instead of errors.
 */
#include "kit/text/g5r_rich_text.h"

#include <cstdint>

#include "kit/text/g5r_symbol_tags.h"

namespace {

using View = std::u16string_view;
constexpr size_t npos = View::npos;

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// When no digit was read, end equals the start position; the table readers use end to resume their
// search behind the number.
struct Number {
    std::uint32_t value = 0;
    size_t end = 0;  // where the digits stop
};

// The decimal number at `pos`, read as an unsigned 32-bit value (a leading
// minus negates it, so a signed reading gives the negative number); digits
// beyond the range wrap instead of overflowing. No digits: 0, end = pos.
Number ReadNumber(View text, size_t pos)
{
    Number n;
    n.end = pos;
    size_t p = pos;
    // The minus is consumed only when a digit follows, so a lone "-" leaves end at pos and counts
    // as no number.
    const bool minus = p < text.size() && text[p] == u'-' && p + 1 < text.size() &&
                       IsDigit(text[p + 1]);
    if (minus)
        ++p;
    if (p >= text.size() || !IsDigit(text[p]))
        return n;
    std::uint32_t v = 0;
    while (p < text.size() && IsDigit(text[p])) {
        v = v * 10u + static_cast<std::uint32_t>(text[p] - u'0');
        ++p;
    }
    // "-12" gives 4294967284, which GetExpand casts back to -12.
    n.value = minus ? 0u - v : v;
    n.end = p;
    return n;
}

// The number right after the first occurrence of `word`, or `absent`.
std::uint32_t NumberAfter(View text, View word, std::uint32_t absent)
{
    const size_t at = text.find(word);
    if (at == npos)
        return absent;
    // A word that is present but has no digits behind it gives 0, not the absent value.
    return ReadNumber(text, at + word.size()).value;
}

bool Has(View text, View word)
{
    return text.find(word) != npos;
}

struct FrameWord {
    View word;
    int type;
};

// Searched in order, and the first word found wins. "\brdrs" has to stay last: it is also the
// start of the end mark "\brdrst", so placed earlier it would hide the specific type of a group
// that ends a frame.
constexpr FrameWord kFrameWords[] = {
    {u"\\dsbtri", 6}, {u"\\dsbsqu", 2}, {u"\\dsbsci", 4},  {u"\\dsbrfl", 7},  {u"\\dsblfl", 8},
    {u"\\dsblos", 9}, {u"\\dsbrob", 11}, {u"\\dsblob", 12}, {u"\\dsbobl", 10}, {u"\\dsbell", 13},
    {u"\\dsbset", 15}, {u"\\dsbfxs", 16}, {u"\\dsbsmp", 18}, {u"\\dsbsms", 19}, {u"\\dsbdia", 5},
    {u"\\dsbpar", 21}, {u"\\dsbcir", 3},  {u"\\brdrs", 1},
};

Kit_string ToKit(const std::u16string& text)
{
    return Kit_string(text.c_str());
}

} // namespace

unsigned g5r_RtfCursor::GetFontSize() const
{
    return NumberAfter(m_text, u"\\fs", 3500);
}

unsigned g5r_RtfCursor::GetFontIndex() const
{
    const View text(m_text);
    size_t at = text.find(u"\\f");
    while (at != npos) {
        // The digit test steps over words that merely start alike: in "\fs3500\f2" the first hit
        // is followed by "s", the second gives 2.
        if (at + 2 < text.size() && IsDigit(text[at + 2]))
            return ReadNumber(text, at + 2).value;
        at = text.find(u"\\f", at + 2);
    }
    return 1;
}

unsigned g5r_RtfCursor::GetColourIndex() const
{
    // The default 1 is the first colour of the list, since GetColour counts from 1.
    return NumberAfter(m_text, u"\\cf", 1);
}

unsigned g5r_RtfCursor::GetCharScale() const
{
    return NumberAfter(m_text, u"\\charscalex", 1000);
}

int g5r_RtfCursor::GetExpand() const
{
    return static_cast<int>(NumberAfter(m_text, u"\\expnd", 0));
}

bool g5r_RtfCursor::IsBold() const
{
    // The word must be closed by a backslash or a blank, otherwise "\brdrs" or "\blue" would read
    // as bold.
    return Has(m_text, u"\\b\\") || Has(m_text, u"\\b ");
}

bool g5r_RtfCursor::IsItalic() const
{
    return Has(m_text, u"\\i\\") || Has(m_text, u"\\i ");
}

bool g5r_RtfCursor::HasSymbolControl() const
{
    return Has(m_text, u"\\symb") || Has(m_text, u"\\dsindex-");
}

int g5r_RtfCursor::GetJustification() const
{
    // With several of these words in one group the order of the tests decides, not their order in
    // the text: right, centre, justified, then left.
    if (Has(m_text, u"\\qr"))
        return 2;
    if (Has(m_text, u"\\qc"))
        return 3;
    if (Has(m_text, u"\\qj"))
        return 4;
    if (Has(m_text, u"\\ql"))
        return 1;
    return 0;
}

int g5r_RtfCursor::GetDecorations() const
{
    int bits = 0;
    if (Has(m_text, u"\\sub"))
        bits += 16;
    if (Has(m_text, u"\\super"))
        bits += 8;
    if (Has(m_text, u"\\ul"))
        bits += 1;
    if (Has(m_text, u"\\ol"))
        bits += 4;
    if (Has(m_text, u"\\strike"))
        bits += 2;
    return bits;
}

unsigned g5r_RtfCursor::CountParagraphs() const
{
    const View text(m_text);
    unsigned count = 0;
    size_t at = text.find(u"\\par");
    while (at != npos) {
        // A doubled backslash is a literal one, so "\\par" is visible text and not a paragraph.
        if (at == 0 || text[at - 1] != u'\\')
            ++count;
        at = text.find(u"\\par", at + 3);
    }
    return count;
}

int g5r_RtfCursor::GetFrameType(bool& frameEnds) const
{
    frameEnds = true;
    if (m_text.empty())
        return 0;
    frameEnds = Has(m_text, u"\\brdrst");
    for (const FrameWord& f : kFrameWords) {
        if (Has(m_text, f.word))
            return f.type;
    }
    // Without a frame word the group counts as an end, so that a search running over several
    // groups stops here.
    frameEnds = true;
    return 0;
}

Kit_string g5r_RtfCursor::GetText() const
{
    const View text(m_text);
    const size_t fs = text.find(u"\\fs");
    // Without "\fs", or without a blank after it, the raw text is returned, braces included.
    // Single characters between groups come out unchanged this way.
    if (fs == npos)
        return ToKit(m_text);
    const size_t blank = text.find(u' ', fs);
    if (blank == npos)
        return ToKit(m_text);
    std::u16string out;
    size_t p = blank + 1;
    while (p < text.size()) {
        const char16_t c = text[p];
        if (c == u'}' && text[p - 1] != u'\\')
            break;
        if (c == u'\\') {
            if (p + 1 < text.size() && text[p + 1] == u'\\') {
                out += u'\\';
                p += 2;
                continue;
            }
            // A control word runs to the next blank, which is kept.
            const size_t end = text.find(u' ', p);
            // A control word with no blank behind it reaches to the end of the group, so nothing
            // visible is left.
            if (end == npos)
                break;
            // Example: a group holding "\fs3500 A\b B" shows "A B", the blank that closes "\b"
            // standing between the letters.
            out += u' ';
            p = end + 1;
            continue;
        }
        out += c;
        ++p;
    }
    // The collected text serves as the tag of the symbol; if the lookup gives 0, the text itself
    // is returned.
    if (Has(text, u"\\symb")) {
        if (const int code = g5r_symbol_tag_code(out.c_str()))
            return ToKit(std::u16string(1, static_cast<char16_t>(code)));
    }
    return ToKit(out);
}

g5r_RtfText::g5r_RtfText()
{
    // Gives a string without a colour table black as colour 1, which is also the index a group
    // without "\cf" asks for.
    AddDefaultColour();
}

void g5r_RtfText::AddCursor(std::unique_ptr<g5r_RtfCursor> cursor)
{
    // Null cursors are dropped here, so the loops over groups can dereference entries added this
    // way without a test.
    if (cursor)
        groups.push_back(std::move(cursor));
}

void g5r_RtfText::AddDefaultColour()
{
    colours.emplace_back(0, 0, 0, 255);
}

void g5r_RtfText::Clear()
{
    groups.clear();
    fontNames.clear();
    colours.clear();
}

void g5r_RtfText::ReadFontTable(View item)
{
    // Entry 0 is the fallback name that GetFontName gives for unknown numbers; a "\f0" entry in
    // the table replaces it.
    fontNames.assign(1, Kit_string("Monospac821 BT"));
    const size_t table = item.find(u"\\fonttbl");
    if (table == npos)
        return;
    // Past the "\f" of "\fonttbl" itself.
    const size_t start = table + 2;
    unsigned largest = 0;
    // The first pass only finds the largest accepted number, so the list is sized once, to at most
    // 1025 entries; numbers the table skips keep an empty name.
    for (size_t at = item.find(u"\\f", start); at != npos; ) {
        const Number n = ReadNumber(item, at + 2);
        if (n.value <= g5r_rtf_max_font_number && n.value > largest)
            largest = n.value;
        at = item.find(u"\\f", n.end + 2);
    }
    if (largest + 1 > fontNames.size())
        fontNames.resize(largest + 1, Kit_string(""));
    for (size_t at = item.find(u"\\f", start); at != npos; ) {
        const Number n = ReadNumber(item, at + 2);
        // One character separates number and name: in "\f2 Arial;" the name starts after the blank
        // and stops before the semicolon.
        const size_t nameStart = n.end + 1;
        const size_t semicolon = nameStart <= item.size() ? item.find(u';', nameStart) : npos;
        // An entry without its ";" has no name and is left as it was.
        if (semicolon != npos && n.value < fontNames.size())
            fontNames[n.value] =
                ToKit(std::u16string(item.substr(nameStart, semicolon - nameStart)));
        at = item.find(u"\\f", n.end + 2);
    }
}

void g5r_RtfText::ReadColourTable(View item)
{
    // Drops the default black, so the first entry of the table becomes colour 1.
    colours.clear();
    const size_t table = item.find(u"\\colortbl");
    if (table == npos)
        return;
    size_t at = item.find(u"\\red", table + 2);
    while (at != npos) {
        const Number red = ReadNumber(item, at + 4);
        // Each component is searched from the end of the one before, so they must come as red,
        // green, blue. An incomplete triple ends the reading and the colours before it stay.
        const size_t g = item.find(u"\\green", red.end);
        if (g == npos)
            return;
        const Number green = ReadNumber(item, g + 6);
        const size_t b = item.find(u"\\blue", green.end);
        if (b == npos)
            return;
        const Number blue = ReadNumber(item, b + 5);
        // Only the low eight bits count: 300 becomes 44.
        colours.emplace_back(static_cast<std::int32_t>(red.value & 255u),
                             static_cast<std::int32_t>(green.value & 255u),
                             static_cast<std::int32_t>(blue.value & 255u), 255);
        at = item.find(u"\\red", blue.end);
    }
}

Kit_string g5r_RtfText::GetFontName(unsigned number) const
{
    if (number > 0 && number < fontNames.size())
        return fontNames[number];
    // The list is empty until a font table has been read, as the constructor adds no name.
    if (fontNames.empty())
        return Kit_string("");
    return fontNames[0];
}

Kit_RGB g5r_RtfText::GetColour(unsigned number) const
{
    if (number >= 1 && number <= colours.size())
        return colours[number - 1];
    return Kit_RGB(255, 255, 255, 255);
}

int g5r_RtfText::GetFrameType(unsigned index, int& frameType) const
{
    frameType = 0;
    if (index >= groups.size())
        return -1005;
    // If groups 2 to 4 share a frame and only group 4 has the end mark, index 2 returns the type
    // of group 4. A frame that is never closed takes the type of the last group.
    for (size_t i = index; i < groups.size(); ++i) {
        bool ends = true;
        frameType = groups[i]->GetFrameType(ends);
        if (ends)
            break;
    }
    return 0;
}

int g5r_rtf_split_groups(const char16_t* text, std::vector<std::u16string>& items)
{
    if (!text)
        return -1001;
    const View view(text);
    // The terminator counts as a position, as the outer brace counts as one
    // level; neither is examined.
    const size_t n = view.size() + 1;
    // Reading starts behind the outer brace at depth 1. For "{{A}B}" the items are "{A}" and "B";
    // the last brace brings the depth to 0 and is not stored.
    int depth = 1;
    size_t pos = 1;
    while (pos < n) {
        std::u16string item;
        do {
            const char16_t c = pos < view.size() ? view[pos] : u'\0';
            const bool escaped = view[pos - 1] == u'\\';
            if (c == u'{' && !escaped)
                ++depth;
            else if (c == u'}' && !escaped)
                --depth;
            if (c != u'\0')
                item += c;
            ++pos;
        } while (depth > 1 && pos < n);
        if (depth <= 0)
            break;
        // If the outer brace is never closed, the terminator adds one empty item, for which
        // g5r_rtf_new_cursor returns null.
        items.push_back(std::move(item));
    }
    return 0;
}

bool g5r_rtf_is_font_table(View item)
{
    return Has(item, u"\\fonttbl");
}

bool g5r_rtf_is_colour_table(View item)
{
    return Has(item, u"\\colortbl");
}

std::unique_ptr<g5r_RtfCursor> g5r_rtf_new_cursor(const char16_t* text)
{
    if (!text || !*text)
        return nullptr;
    return std::make_unique<g5r_RtfCursor>(View(text));
}

std::unique_ptr<g5r_RtfText> g5r_rtf_parse_text(const char16_t* text)
{
    std::vector<std::u16string> items;
    if (g5r_rtf_split_groups(text, items) != 0)
        return nullptr;
    auto parsed = std::make_unique<g5r_RtfText>();
    for (const std::u16string& item : items) {
        // Tables are recognised by their control word wherever they stand in the string; an item
        // with both words is read as a colour table.
        if (g5r_rtf_is_colour_table(item))
            parsed->ReadColourTable(item);
        else if (g5r_rtf_is_font_table(item))
            parsed->ReadFontTable(item);
        else
            parsed->AddCursor(g5r_rtf_new_cursor(item.c_str()));
    }
    return parsed;
}

bool g5r_rtf_check_runs(const char16_t* text)
{
    const std::unique_ptr<g5r_RtfText> parsed = g5r_rtf_parse_text(text);
    if (!parsed)
        return true;
    for (const auto& group : parsed->groups) {
        // One group with text is enough; a group without "\fs" counts too, since GetText returns
        // it raw.
        if (!group->IsEmpty())
            return false;
    }
    return true;
}

double g5r_rtf_font_size_w(const char16_t* text)
{
    // Tested before the view is built, because a string view must not be made from a null pointer.
    if (!text)
        return 3.5;
    const View view(text);
    const size_t at = view.find(u"\\fs");
    if (at == npos)
        return 3.5;
    // "\fs2500" gives 2.5, while "\fs" without digits gives 0 and not 3.5.
    return ReadNumber(view, at + 3).value / 1000.0;
}

double g5r_rtf_font_size(const Kit_string& text)
{
    return g5r_rtf_font_size_w(text.w_str());
}
