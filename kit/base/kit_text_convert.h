#pragma once
// Conversions between narrow text (UTF-8) and 16-bit wide text.

// Converts wide text to UTF-8.
// - src null: returns -1.
// - dest null: returns the byte length the text needs (no terminator); a unit
//   without a narrow form (a lone surrogate) counts one byte.
// - otherwise: writes at most `capacity` bytes, a character only when it fits
//   whole; a unit without a narrow form becomes "_". A terminator follows when
//   there is room. Returns 1 when every unit converted, 0 when one became "_".
// A unit U+DC80 to U+DCFF standing alone is the byte 0x80 to 0xFF it keeps
// (see below).
int Kit_ConvertWideToNarrow(char* dest, const char16_t* src, int capacity);

// Decodes the first `byteLength` bytes of UTF-8 text into dest, which has room
// for byteLength + 1 units, and terminates it. Decoding stops at the first
// terminator. Each byte of a malformed sequence (overlong, an encoded
// surrogate, cut short, not UTF-8 at all) becomes the unit 0xDC00 + byte, so
// that the text converts back to the same bytes (file names are bytes).
// Returns the number of units written.
int Kit_ConvertNarrowToWide(char16_t* dest, const char* src, int byteLength);
