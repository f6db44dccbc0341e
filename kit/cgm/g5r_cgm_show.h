// Which CGM objects are seen: the show stream of old documents, the marks
// features put on the objects they consume, and the cell lists under a body.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class g5r_CgmReader;

// Reads the three key lists of a show stream (32-bit little-endian whatever
// the CGM stream's order) and shows every listed object of the table. 0, or
// 1 when a count or key is above the object count or the stream ends early;
// the states set before stay.
int g5r_cgm_read_show_stream(g5r_CgmReader& reader, std::span<const std::uint8_t> stream);
// The same on the show stream (type 15) of the current container; 1 when
// there is no current reader. A missing show stream shows nothing and is 0.
int g5r_cgm_read_show_stream();

// 1, or 0 for a key not in the table. Shown objects stay shown.
int g5r_cgm_mark_object_referenced(g5r_CgmReader& reader, std::int32_t key);
// Annotation-plane geometry: role 2 on a shell, or on a body and its shells.
int g5r_cgm_mark_object_tree(g5r_CgmReader& reader, std::int32_t key);

// {key, ordinal} pairs of the cells under the object at a table index.
using g5r_CellList = std::vector<std::pair<std::int32_t, std::int32_t>>;
g5r_CellList& g5r_cgm_copy_children(const g5r_CgmReader& reader, g5r_CellList& list,
                                    std::size_t index);
