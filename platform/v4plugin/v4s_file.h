// The stand-in's own model file format: a text file, one record a line.
//
//   RIVU-V4-STANDIN-MODEL 1
//   file model|session
//   model NAME
//   unit MM_PER_UNIT
//   tolerances T1 T2 T3 T4 T5
//   comment TEXT
//   layer LAYER VISIBLE
//   colour INDEX RED GREEN BLUE
//   workspace ID master|detail NAME
//   set ID WORKSPACE NAME
//   entity ID TYPE SUBTYPE SET WORKSPACE SHOW COLOUR LAYER LINESTYLE IDENTIFIER
//   block COUNT D1 .. Dn                  (of the last entity)
//   doubles NAME COUNT D1 .. Dn           (of the last entity)
//   ints NAME COUNT I1 .. In              (of the last entity)
//   text NAME TEXT                        (of the last entity)
//   ditto DETAIL R00 R01 R02 R10 .. R22 TX TY TZ   (of the last entity)
//   elements COUNT ID1 .. IDn             (of the last entity)
//   text3d TEXT X Y Z HEIGHT ANGLE        (of the last entity)
//   end
//
// A value of a block or of a named double array that is not a finite number
// (the bytes of packed 16-bit counts can make one) is written as '#' and the
// 16 hex digits of its bits; everywhere else only finite numbers are read.
// Texts (names, identifiers, comments) are written with '%XX' escapes for
// '%', white space and control bytes, and "-" stands for an empty text.
// A session file holds several model sections. Numbers use the C locale.
// It reads no CATIA file and never claims to.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/v4plugin/v4s_model.h"

namespace v4s {

inline constexpr std::string_view kFileHeader = "RIVU-V4-STANDIN-MODEL 1";

// Bounds of what the reader accepts.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;
inline constexpr std::size_t kMaxCount = 1u << 20;  // doubles, ints, elements of one record
inline constexpr std::size_t kMaxModels = 1000;
inline constexpr std::size_t kMaxLineBytes = 32u << 20;

struct ReadResult {
    std::optional<ModelFile> file;
    std::string error;  // why it was refused (line number and reason)
};

// Parses the text of a stand-in file; every count, id and reference is
// checked.
ReadResult parse_model_file(std::string_view text);
// Reads and parses a file (refused when larger than kMaxFileBytes).
ReadResult read_model_file(const std::string& path);
// True when the file starts with the stand-in's header line.
bool has_file_header(const std::string& path);

std::string format_model_file(const ModelFile& file);
bool write_model_file(const std::string& path, const ModelFile& file);

// The escaped form of a text and its inverse (nothing when malformed).
std::string escape_text(std::string_view text);
std::optional<std::string> unescape_text(std::string_view token);

}  // namespace v4s
