// Letter-encoded tails of connector pointings. A connector's pointing path
// ends in letters, every byte two capitals (16 x (first - 'A') + (second -
// 'A')); the geometry form holds a 32-bit number and the element's text,
// the document-root form a byte, a tag and numbers. These decoders turn
// them into the blank-separated reference texts the reference resolution
// reads. Nothing here fails: short or damaged letters give a shorter text.
#pragma once

#include <string>
#include <string_view>

// The character of the first letter pair; empty for byte 0 or fewer than
// two letters. Bytes of 128 and over stand for the code point of the same
// value. The generic-name decoder reads its pairs with the first, the
// connector decoders below with the second; both decode alike.
std::u16string g5r_brep_decode_pair(std::u16string_view text);
std::u16string g5r_brep_decode_pair_quiet(std::u16string_view text);

// The decimal text, followed by one blank, of the first count pairs (count
// 1: a signed byte; 4: a 32-bit little-endian signed integer; other counts
// give an empty text). Missing pairs count as 0.
std::u16string g5r_brep_decode_letter_int(const std::u16string& text, int count);

// One hexadecimal digit for 0 to 15 ("A" to "F" above 9); empty above 15;
// the decimal text of a negative value.
std::u16string g5r_hex_digit_text(int value);

// Geometry form: a ten-letter text comes back as it is; otherwise the
// 32-bit little-endian number of the first four pairs, a blank and the
// characters of the pairs after them. Empty for fewer than nine letters.
std::u16string g5r_decode_geometry_reference(const std::u16string& letters);

// Document-root form: a signed byte, four unused bytes, a six-character
// tag; after "CATSol" three more characters, a blank and one integer per
// remaining eight letters; after any other tag the characters, each "$"
// followed by its integers (ten, more when the third says so).
std::u16string g5r_decode_docroot_reference(const std::u16string& letters);
