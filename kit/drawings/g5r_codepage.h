#pragma once
// Texts that a document stores in one of CATIA's older code pages (single-byte
// national pages, double-byte Asian pages) carry the page's name in place of a
// font name. These functions turn such a text into UTF-16.
//
// The pages are data: each name says how many bytes make one character and
// which published code page it stands for, decoded through the C library's
// converters (iconv). A name whose page has no published mapping is known but
// refused, with the reason in the table, rather than decoded by guess.
//
// Source texts hold one byte per unit: 0..0xFF, or 0xFF80..0xFFFF for bytes
// widened with their sign (Kit_string::assign). A double-byte character is two
// units, the first its low byte: code = first + 256 * second. Each source
// character or pair gives one result character (two units beyond the Basic
// Multilingual Plane); a code the page does not hold, or a unit that is not a
// byte, gives none and is counted in the report. A trailing odd unit of a
// double-byte text is dropped and counted too.

#include <span>

#include "kit/base/kit_string.h"

// How a page is decoded.
enum class g5r_CodePageKind {
    Identity,      // every byte stands for the character of the same number
    Iconv,         // bytes through the named converter
    IconvShifted,  // double-byte codes of a mixed EBCDIC page: fed between shift-out and shift-in
    None,          // no published mapping: refused
};

struct g5r_CodePage {
    const char* name;  // CATIA's name of the page; empty in the end entry
    int bytesPerChar;  // 1 or 2
    g5r_CodePageKind kind;
    const char* converter;  // the converter's name for Iconv and IconvShifted, else null
    const char* note;       // what the page stands for, or why it is refused
};

// The 60 entries, sorted by name in byte order, the last one empty.
inline constexpr int G5R_CODEPAGE_COUNT = 60;
std::span<const g5r_CodePage, G5R_CODEPAGE_COUNT> g5r_codepage_table();

// What one conversion did.
struct g5r_CodePageReport {
    int characters = 0;    // source characters (units, or pairs of units)
    int converted = 0;     // of them, written to the result
    int unconverted = 0;   // of them, not held by the page or not bytes
    int droppedUnits = 0;  // a trailing odd unit of a double-byte text
};

// The index of the name in the table, or -1. Binary search; names compare
// with case, and the empty end entry matches nothing.
int g5r_codepage_find(const Kit_string& name);

// Converts the source through page `page`. 0 with the destination set; -1,
// the destination untouched, for an index out of range, a refused page or a
// converter the system does not have.
int g5r_codepage_convert(int page, const Kit_string& source, Kit_string& destination,
                         g5r_CodePageReport* report = nullptr);

// 0 when the name is a page this system converts and the destination has been
// set; -1 otherwise, the destination untouched.
int g5r_codepage_decode(const Kit_string& source, const Kit_string& name, Kit_string& destination,
                        g5r_CodePageReport* report = nullptr);
