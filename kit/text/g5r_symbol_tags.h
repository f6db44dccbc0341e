#pragma once
// Symbol tags written in annotation strings ("<DIAMETER>", ...) and the
// numeric tolerance modifiers, turned into the one code point that the
// symbol fonts draw. 0 always means no symbol.

// The code point of the first tag of the table that occurs anywhere in the
// text (the table order decides, not the position); 0 for none or a null text.
int g5r_symbol_tag_code(const char16_t* text);
// Material and zone modifiers 1 to 6; 0 for any other number or null.
int g5r_gdt_modifier_symbol_code(const int* modifier);
// The diameter sign for the flag 1; 0 otherwise.
int g5r_diameter_symbol_code(const int* flag);
