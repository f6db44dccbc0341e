// File kinds told from a path's extension: 1 ".CATProduct", 2 ".CATPart",
// 3 ".CATDrawing", 4 ".cgr", 5 to 13 the other V5 documents, 101 to 140
// other formats, 0 unknown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::int32_t g5r_FileTypeFromV5Extension(std::string_view path);
std::int32_t g5r_FileTypeFromOtherExtension(std::string_view path);
// The V5 table first, then the table of other formats; 0 when neither knows
// the extension or the path has none.
std::int32_t g5r_file_type_from_name(std::string_view path);

// The extension of a V5 kind without its dot ("CATPart"), empty for others.
std::string g5r_v5_kind_name(std::int32_t kind);
