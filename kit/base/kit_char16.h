#pragma once
// Character routines on 16-bit code units. They stand in for the wide-character
// functions of the C library, whose wchar_t is 32 bits on this platform.

#include <cstddef>

// Number of code units before the terminator; 0 for null.
int Kit_WideLength(const char16_t* text);

// Compares at most n code units as unsigned values: -1, 0 or 1.
int Kit_WideCompareN(const char16_t* a, const char16_t* b, std::size_t n);

// Simple upper-case mapping of one code unit: ASCII, Latin-1, Latin
// Extended-A, Greek, Cyrillic and full-width Latin letters. Other units are
// returned unchanged.
char16_t Kit_WideToUpper(char16_t c);
