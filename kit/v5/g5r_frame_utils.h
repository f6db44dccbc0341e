// Small services of the reader frame: names of the geometry stream's object
// types, identifier comparison, a key-ordered sort of object tables, the
// distance of two points, and the version-dependent padding of geometry
// records, the entity statistics and file-properties blocks of the trace.
// (Container names made from identifiers are in kit/v4data.)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Pcatiav5r::Binary {
class BaseReader;
}

// The name of a geometry-stream object type; empty for an unknown type.
std::string g5r_EntityTypeName(std::int32_t type);

// 1 when all 16 bytes are equal, else 0.
int g5r_uuid_equal(const std::uint8_t* a, const std::uint8_t* b);

// Anything with an unsigned 32-bit key.
struct g5r_KeyedItem {
    std::uint32_t key = 0;
};

// Sorts table[first..last] by key (equal keys in no particular order).
// Indexes outside the table are clamped to it.
void g5r_sort_range(int first, int last, std::vector<g5r_KeyedItem*>& table);

double g5r_point_distance(const double a[3], const double b[3]);

// Bytes a geometry record of modeller version v skips after its base count
// a: v 4-5: a + 25; v 6-19 or 207: a + 13; v 20 or 208-210: a; v 0-3: 0;
// any other: a when the reading option is 1, else 0.
std::int32_t g5r_cgm_version_padding(std::int32_t version, std::int32_t base, int option);

// Skips that padding on the cursor and gives its length; a padding that is
// negative (a bad base count) or runs past the window throws the cursor's
// read error.
std::int32_t g5r_cgm_skip_version_padding(Pcatiav5r::Binary::BaseReader& cursor,
                                          std::int32_t version, std::int32_t base, int option);

// The entity statistics of a geometry stream: the objects read of each type
// 0 to 600 (counters indexed by type; types beyond the span count none),
// one line per type read, between two rules.
std::vector<std::string> g5r_entity_statistics_lines(std::span<const std::int32_t> counters);
void g5r_log_entity_statistics(std::span<const std::int32_t> counters);

// The file-properties block of the trace: the document's properties (name,
// value), or only the frame when they could not be collected (null).
using g5r_FileProperties = std::vector<std::pair<std::string, std::string>>;
std::vector<std::string> g5r_file_properties_lines(const g5r_FileProperties* properties);
void g5r_DumpFileProperties(const g5r_FileProperties* properties);
