/*
 * Turns the stored bytes of a text literal into a Unicode string. A shared walk through the
 * literal's records collects its text, font and character set; the string function then decodes
 * the bytes as UTF-8 or one by one, and passes the result through a code page when the font is
 * named "1002" or "1003". The text type comes from the same walk, so both public literal functions
 * accept the same record shapes.
 */
#include "kit/annotations/kit_symbol_code_page.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/annotations/kit_text_type.h"
#include "kit/base/kit_utf8.h"
#include "kit/base/st_memory.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_draughting_styles.h"

namespace {

struct CodeEntry {
    unsigned char code;
    char16_t character;
};

constexpr CodeEntry kPage1002[] = {
    {'#', u'\u00B1'}, {'$', u'\u00B0'}, {'b', u'\u00F7'}, {'c', u'\u2264'}, {'d', u'\u2265'},
    {'e', u'\u25B3'}, {'f', u'\u23B7'}, {'g', u'\u2A2F'}, {'h', u'\u2261'}, {'i', u'\u2260'},
    {'j', u'\u222B'}, {'k', u'\u2283'}, {'l', u'\u222A'}, {'m', u'\u2229'}, {'n', u'\u2248'},
    {'o', u'\u2211'}, {'p', u'\u2191'}, {'q', u'\u2193'}, {'r', u'\u2192'}, {'s', u'\u2190'},
    {'t', u'\u03D5'}, {'u', u'\u03B8'}, {'v', u'\u03B3'}, {'w', u'\u03C8'}, {'x', u'\u03C9'},
    {'y', u'\u03BB'}, {'z', u'\u03B1'}, {'{', u'\u03B4'}, {'|', u'\u03BC'}, {'}', u'\u03C0'},
    {'~', u'\u203E'},
};

constexpr CodeEntry kPage1003[] = {
    {'^', u'\u2322'}, {'`', u'\u00B1'}, {'a', u'\u2220'}, {'b', u'\u22A5'}, {'c', u'\u25B1'},
    {'d', u'\u2313'}, {'e', u'\u25EF'}, {'f', u'\u2225'}, {'g', u'\u232D'}, {'h', u'\u2197'},
    {'i', u'\u232F'}, {'j', u'\u2316'}, {'k', u'\u2312'}, {'l', u'\u24C1'}, {'m', u'\u24C2'},
    {'n', u'\u2300'}, {'o', u'\u25A1'}, {'p', u'\u24C5'}, {'q', u'\u2104'}, {'r', u'\u233E'},
    {'s', u'\u24C8'}, {'t', u'\u2330'}, {'u', u'\u2500'}, {'v', u'\u2334'}, {'w', u'\u2335'},
    {'x', u'\u21A7'}, {'y', u'\u2332'}, {'z', u'\u2333'}, {'~', u'\u00B0'},
};

// Takes the table by reference to an array, so its length comes from the type and tables of
// different sizes share this code. The first matching entry wins.
template <std::size_t N>
char16_t look_up(const CodeEntry (&page)[N], char16_t code)
{
    // Only the low byte is compared, so 0x0123 is treated like 0x23 ('#'). When nothing matches,
    // the full 16-bit value is returned, not this byte.
    const auto low = static_cast<unsigned char>(code & 0xFF);
    for (const CodeEntry& entry : page)
        if (entry.code == low) return entry.character;
    return code;
}

// The text record and font descriptor of a literal; null where the tree
// lacks them.
struct LiteralParts {
    const St_kind864* text = nullptr;
    const St_kind862* font = nullptr;
    const St_rec_int_text* charset = nullptr;
};

// Goes down one level at a time and tests the kind before each cast, since the kind is what tells
// which record the pointer leads to. Whatever was found before a failed test is kept.
LiteralParts literal_parts(const St_select* record)
{
    LiteralParts parts;
    if (!record || record->kind != 844 || !record->item) return parts;
    const auto* literal = static_cast<const St_styled_item*>(record->item);
    if (!literal->item || literal->item->kind != 864) return parts;
    parts.text = static_cast<const St_kind864*>(literal->item->item);
    // From here on the text is already set, so a literal without a usable font still yields its
    // string.
    if (!parts.text || !parts.text->style || parts.text->style->kind != 862) return parts;
    parts.font = static_cast<const St_kind862*>(parts.text->style->element);
    if (parts.font && parts.font->kind == 861)
        parts.charset = static_cast<const St_rec_int_text*>(parts.font->element);
    return parts;
}

bool text_is(const char* text, const char* expected)
{
    return text && std::strcmp(text, expected) == 0;
}

}  // namespace

char16_t kit_symbol_char_1002(char16_t code) { return look_up(kPage1002, code); }

char16_t kit_symbol_char_1003(char16_t code) { return look_up(kPage1003, code); }

void kit_symbol_convert(Kit_string& text, int fontNumber)
{
    // With other numbers gone, the choice in the loop is between exactly two pages.
    if (fontNumber != kit_symbol_font_1002 && fontNumber != kit_symbol_font_1003) return;
    for (int i = 0; i < text.len(); ++i) {
        char16_t& c = text.at(i);
        // Run this once per text: in font 1002 'c' becomes U+2264, whose low byte 0x64 is 'd', so
        // a second pass would turn it into U+2265.
        c = fontNumber == kit_symbol_font_1002 ? kit_symbol_char_1002(c) : kit_symbol_char_1003(c);
    }
}

Kit_string kit_text_literal_string(const St_select* record)
{
    const LiteralParts parts = literal_parts(record);
    if (!parts.text || !parts.text->text) return Kit_string("");
    const char* bytes = parts.text->text;
    Kit_string result;
    if (parts.charset && text_is(parts.charset->text, "cyrillic")) {
        int nonAscii = 0;
        char16_t* wide =
            Kit_Utf8ToUtf16(bytes, static_cast<int>(std::strlen(bytes)), nonAscii);
        // A null result from the decoder becomes an empty string. The buffer is freed only after
        // the string has been built from it.
        result = Kit_string(wide ? wide : u"");
        st_free(wide);
    } else {
        // One character per byte: symbol codes and Latin texts alike.
        std::u16string wide;
        // The step through unsigned char keeps bytes above 0x7F positive: 0xB0 becomes U+00B0,
        // where a signed char would widen to U+FFB0.
        for (const char* c = bytes; *c; ++c) wide += static_cast<char16_t>(static_cast<unsigned char>(*c));
        result = Kit_string(wide.c_str());
    }
    const char* fontName = parts.font ? parts.font->text : nullptr;
    if (text_is(fontName, "1002"))
        kit_symbol_convert(result, kit_symbol_font_1002);
    else if (text_is(fontName, "1003"))
        kit_symbol_convert(result, kit_symbol_font_1003);
    return result;
}

int kit_text_literal_type(const St_select* record)
{
    const LiteralParts parts = literal_parts(record);
    return parts.charset ? parts.charset->number : kit_text_type_undefined;
}
