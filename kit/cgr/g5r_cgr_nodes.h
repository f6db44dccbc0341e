// The payload decoders of the geometric node types, each called by the
// dispatch with the cursor on the record's type byte and a node that already
// has an empty geometry record; each leaves the cursor at the next record.
// 1 when a record marker reported the end of the data, else 0.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/cgr/g5r_cgr_reader.h"

class Kit_Info;
class Kit_mesh_face;

// Tessellated faces of recent releases (g5r_cgr_node_149.cpp).
int g5r_cgr_read_node_149(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
// Lettered sub-records (g5r_cgr_node_100.cpp).
int g5r_cgr_read_node_100(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
int g5r_cgr_read_node_161(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
// Shapes of the older layout (g5r_cgr_node_103.cpp; its parts in
// g5r_cgr_node_103.h).
int g5r_cgr_read_node_103(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
// Wires (g5r_cgr_node_120.cpp).
int g5r_cgr_read_node_120(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
// The attribute block of a wire element or edge (a short length, then two
// tag bytes): '3' '6' a line; '3' '7' a circle with its centre and radius as
// big-endian floats, the cursor left right after them; any other block is
// stepped over whole. The curve type set on the info (when given) is
// returned: 1 line, 0 circle, 2 anything else.
int g5r_cgr_read_curve_attributes(g5r_CgrReader& reader, Kit_Info* info);
// The attribute record of a wire element or edge: its id, its "Type" and
// "CurveType" 2 until its attribute block says more.
Kit_SmartPtr<Kit_Info> g5r_cgr_new_curve_info(std::int32_t id, int type);
// The points of a wire element (an escaped count, a byte, three floats a
// point); with a face, one polyline of new vertices and its record attached.
// `field` names the count in the error of a count the bytes cannot hold.
void g5r_cgr_read_point_polyline(g5r_CgrReader& reader, Kit_mesh_face* face,
                                 const Kit_SmartPtr<Kit_Info>& info, const char* field);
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

// The four big-endian floats of a circle attribute (centre x, y, z and
// radius): "CurveType" 0 and the centre and radius attributes on `info`
// when there is one.
void g5r_cgr_read_circle(g5r_CgrReader& reader, Kit_Info* info);

// The end of a record: the record marker, then a record prefix whose keys
// are dropped; the node's header end offset is where the cursor stops. 1 when
// the marker found the end of the data.
int g5r_cgr_finish_record(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
