#pragma once
// The rich-text dialect of annotation strings: one outer pair of braces
// around a font table, a colour table and text groups, each group with
// control words for its size, font, colour, style, justification,
// decorations and frame. Control words are found by plain substring search
// (the first occurrence counts, also as the start of a longer word).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_string.h"

class Kit_TextStyle;

// One text group, braces included; the queries read its own copy.
class g5r_RtfCursor {
public:
    explicit g5r_RtfCursor(std::u16string_view text) : m_text(text) {}

    unsigned GetFontSize() const;     // "\fs": thousandths of a millimetre, 3500
    unsigned GetFontIndex() const;    // first "\f" followed by a digit, 1
    unsigned GetColourIndex() const;  // "\cf", 1
    unsigned GetCharScale() const;    // "\charscalex": thousandths, 1000
    int GetExpand() const;            // "\expnd": hundred-thousandths, 0
    bool IsBold() const;
    bool IsItalic() const;
    bool HasSymbolControl() const;    // "\symb" or "\dsindex-"
    int GetJustification() const;     // 0 none, 1 left, 2 right, 3 centre, 4 justified
    int GetDecorations() const;       // 1 under, 2 strike, 4 over, 8 super, 16 sub
    unsigned CountParagraphs() const;
    // Frame type (0 none, 1 to 22) and whether the frame ends here.
    int GetFrameType(bool& frameEnds) const;
    // The visible text: what follows the blank after "\fs", control words
    // skipped; a symbol group shows its one symbol.
    Kit_string GetText() const;
    bool IsEmpty() const { return GetText().len() == 0; }

    const std::u16string& Raw() const { return m_text; }

private:
    std::u16string m_text;
};

// A parsed string: its text groups in order, the font names by number and
// the colours by number (from 1).
class g5r_RtfText {
public:
    g5r_RtfText();
    ~g5r_RtfText() { Clear(); }
    g5r_RtfText(const g5r_RtfText&) = delete;
    g5r_RtfText& operator=(const g5r_RtfText&) = delete;

    std::vector<std::unique_ptr<g5r_RtfCursor>> groups;
    std::vector<Kit_string> fontNames;
    std::vector<Kit_RGB> colours;

    void AddCursor(std::unique_ptr<g5r_RtfCursor> cursor);
    void AddDefaultColour();
    void ReadFontTable(std::u16string_view item);
    void ReadColourTable(std::u16string_view item);
    void Clear();

    // Entry `number` when 0 < number < count, else entry 0 (empty when the
    // table is empty).
    Kit_string GetFontName(unsigned number) const;
    // Entry number - 1 when 1 <= number <= count, else white.
    Kit_RGB GetColour(unsigned number) const;
    // The frame that starts at group `index` runs on to the group where it
    // ends and takes that group's type. -1005 and type 0 past the groups.
    int GetFrameType(unsigned index, int& frameType) const;
    // The group's height, font, colour, style bits, spacing, width ratio,
    // decorations and justification, written into the outputs.
    int ApplyGroupStyle(const g5r_RtfCursor& group, Kit_TextStyle& style, Kit_RGB& colour,
                        int& justification, int& decorations) const;
};

// Font numbers above this are ignored: a font table cannot make the name
// table grow without bound.
inline constexpr unsigned g5r_rtf_max_font_number = 1024;

// Top-level items of a string: groups with their braces, and single
// characters between groups. -1001 for a null text.
int g5r_rtf_split_groups(const char16_t* text, std::vector<std::u16string>& items);
bool g5r_rtf_is_font_table(std::u16string_view item);
bool g5r_rtf_is_colour_table(std::u16string_view item);
// Null for a null or empty text.
std::unique_ptr<g5r_RtfCursor> g5r_rtf_new_cursor(const char16_t* text);

// Null for a null text.
std::unique_ptr<g5r_RtfText> g5r_rtf_parse_text(const char16_t* text);
// True when the string cannot be parsed or no group shows any text.
bool g5r_rtf_check_runs(const char16_t* text);
// The number after the first "\fs" divided by 1000; 3.5 without one.
double g5r_rtf_font_size(const Kit_string& text);
double g5r_rtf_font_size_w(const char16_t* text);

// Applies group `index` of the string to the style (its attribute bits take
// the decorations); nothing changes for an index past the groups.
void g5r_rtf_build_text(const Kit_string& text, const unsigned& index, Kit_TextStyle& style,
                        Kit_RGB& colour, int& justification);
void g5r_rtf_build_text_default(const Kit_string& text, Kit_TextStyle& style, Kit_RGB& colour,
                                int& justification);
// A narrow face is drawn from a wider file: its width ratio is divided by
// 1.08 to make up for that.
int g5r_rtf_adjust_narrow_font(Kit_TextStyle& style);
