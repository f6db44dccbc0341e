// The payload decoders of the geometric node types, each called by the
// dispatch with the cursor on the record's type byte and a node that already
// has an empty geometry record; each leaves the cursor at the next record.
// 1 when a record marker reported the end of the data, else 0.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/cgr/g5r_cgr_reader.h"

// Tessellated faces of recent releases (g5r_cgr_node_149.cpp).
int g5r_cgr_read_node_149(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
// Lettered sub-records (g5r_cgr_node_100.cpp).
int g5r_cgr_read_node_100(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
int g5r_cgr_read_node_161(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
// Shapes of the older layout (g5r_cgr_node_103.cpp).
int g5r_cgr_read_node_103(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
// Wires (g5r_cgr_node_120.cpp).
int g5r_cgr_read_node_120(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
// Tubes (g5r_cgr_tubes.cpp).
int g5r_cgr_read_node_99(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
int g5r_cgr_read_node_101(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);

// The end of a record that may list reference keys: a byte above 1 skipped
// (255: four more), the record marker, then a record prefix whose keys are
// registered at the offset after it. 1 when the marker found the end.
int g5r_cgr_read_record_tail(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);

// The curve block of a type-149 node: polyline and point-set segments.
void g5r_cgr_read_curve_block(g5r_CgrReader& reader, Pcgrr::Cgr_node& node,
                              std::int32_t vertexCount, std::uint32_t key, bool faceList);
