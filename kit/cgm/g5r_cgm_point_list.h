// Point lists of CGM objects without an exact geometry, kept in the main
// stream of documents written by modeller versions below 10: a record
// tagged 'R', the object key, a count header, a marker and the points as
// 4-byte floats.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kit/cgm/g5r_cgm_layouts.h"

// Searches the main stream for the key's point record; true with the
// points when one with a count is found. Records whose marker is not 1, or
// whose header sets no count, are passed over and the search goes on.
// Versions 10 and above keep their lists in the tessellation stream: false.
bool g5r_cgm_find_point_list(std::span<const std::uint8_t> mainStream, std::int32_t key,
                             std::int32_t version, bool littleEndian,
                             std::vector<g5r_CgmXyz>& points);

// Whether streams of that modeller version keep point lists in the main
// stream (below 10).
bool g5r_cgm_point_lists_in_main_stream(std::int32_t version);
