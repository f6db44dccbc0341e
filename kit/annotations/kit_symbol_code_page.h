#pragma once
// The two symbol fonts whose texts hold 8-bit symbol codes ("1002" and
// "1003"), their conversion to Unicode, and the string of a text literal.

#include "kit/base/kit_string.h"

struct St_select;

constexpr int kit_symbol_font_1002 = 1002;
constexpr int kit_symbol_font_1003 = 1003;

// The character of a symbol code, looked up by its low 8 bits; a code
// without an entry comes back unchanged.
char16_t kit_symbol_char_1002(char16_t code);
char16_t kit_symbol_char_1003(char16_t code);
// Every character through the code page of that font number; any other
// number leaves the text alone.
void kit_symbol_convert(Kit_string& text, int fontNumber);

// The string of a text-literal select (kind 844) with its conversions: a
// "cyrillic" character set is decoded from UTF-8, fonts "1002" and "1003"
// through their code pages. Empty for a missing select or another kind.
Kit_string kit_text_literal_string(const St_select* record);
// The text type stored with the literal's font; kit_text_type_undefined
// when the literal carries none.
int kit_text_literal_type(const St_select* record);
