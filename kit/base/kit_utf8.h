#pragma once
// Decoding of UTF-8 texts stored in documents.

// A new zero-terminated array of 16-bit units decoded from `length` bytes, or
// null when bytes is null. nonAsciiFlag is set to 1 when a byte of 0x80 or
// more is met, else 0. Sequences are decoded as one, two or three bytes
// without validation. A sequence cut off by `length` yields U+FFFD and ends the
// text; nothing beyond `length` is read. The caller frees the array with
// st_free.
char16_t* Kit_Utf8ToUtf16(const char* bytes, int length, int& nonAsciiFlag);
