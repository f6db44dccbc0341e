// What the stand-in add-in promises its tests: where its journal goes, the
// defaults its Init functions write, and its symbol font.
//
// The journal holds one line per call, in call order: the function's name
// without its "MBD" prefix, its arguments and the record's fields as
// name=value, and " -> " with the result when it has one. Texts are written
// in double quotes with C escapes (every byte outside printable ASCII as
// \xNN), a null text as null; doubles with 17 significant digits. A call the
// stand-in refuses (unknown handle, finished item, no record) ends in " !"
// and the reason.
#pragma once

#include <cstdint>

// The journal's path; without it, MBDImport.journal next to the library.
inline constexpr const char* kMbdJournalVariable = "RIVU_MBD_JOURNAL";
inline constexpr const char* kMbdJournalFileName = "MBDImport.journal";

// Defaults of the Init functions: numbers 0 and texts null, except these.
inline constexpr std::int32_t kMbdDefaultEntityId = 0;
inline constexpr std::int32_t kMbdDefaultGroupId = 0;
// The temporary-item switch of a freshly loaded add-in.
inline constexpr int kMbdDefaultCreateTemp = 1;

// The stand-in's symbol font: code c (0 to 34) is the byte 0x80 + c; any
// other code gives '?'.
inline constexpr int kMbdLastSymbolCode = 34;
constexpr char MbdStandinSymbolChar(int code)
{
    return code >= 0 && code <= kMbdLastSymbolCode ? static_cast<char>(0x80 + code) : '?';
}
