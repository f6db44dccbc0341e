#pragma once
// Recognises a file's format from its extension, settling the ambiguous ones
// by looking into the file. Gives a format code (59: none) and a reader
// family, which chooses the reader slot.

#include <cstdint>

class Kit_string;

constexpr int32_t kKitFormatNone = 59;

// The format code; the family is written only when a format is detected.
int32_t kit_format_from_extension(const Kit_string& path, int32_t& family);

// 1 when the file's first line holds "V5_CFV" (resp. "#UGC"), else 0.
int kit_file_is_v5(const Kit_string& path);
int kit_file_is_ugc(const Kit_string& path);
// 1 for a Unigraphics part: "UGII" at offset 2 or 2562, or a compound
// document with a "UG_PART" stream.
int kit_file_is_ug_part(const Kit_string& path);

// The file's trailing 80-byte record: 0 well formed (or an HTML closing tag
// ends the file), -1 none, -3 bad padding. Without strict a size that is a
// multiple of 80 passes unread.
int kit_file_end_record_check(const Kit_string& path, bool strict);
int kit_file_end_record_check_strict(const Kit_string& path);

bool kit_is_digit(int character);
