// The face and edge records of type-149 nodes, kept in stream 52 (or 53)
// beside the scene graph: one record per face (its id, its kind, and the
// plane, cylinder, cone, sphere or torus it lies on) and one per edge
// polyline (its id, a line or a circle). The document read notes where each
// node's data starts; a re-read of a node turns them into face and polyline
// attributes (build mode) or colour map entries (colour mode).
#pragma once

#include <cstdint>

#include "kit/cgr/g5r_cgr_reader.h"

// The pass over all indexed type-149 nodes after a document read. 0.
int g5r_cgr_post_read(g5r_CgrReader& reader);
// The data of one node at the cursor: its header, the face pass and the
// edge-curve pass.
void g5r_cgr_read_node_data(g5r_CgrReader& reader, Pcgrr::Cgr_node& node);
void g5r_cgr_read_face_records(g5r_CgrReader& reader, Pcgrr::Cgr_node& node);
void g5r_cgr_read_edge_curves(g5r_CgrReader& reader, Pcgrr::Cgr_node& node);
// The start test on the nine bytes at the cursor (nothing consumed).
bool g5r_cgr_looks_like_entry_start(g5r_CgrReader& reader);
// Groups of edge entries, stepped over: per group an escaped count and 8
// bytes, then per entry 6 bytes and, unless the next bytes look like an
// entry start, an escaped count c, a byte and c x 12 bytes.
void g5r_cgr_skip_edge_entries(g5r_CgrReader& reader, std::int32_t groups);
// Moves the cursor by NbPoint x 7 bytes.
int g5r_cgr_skip_point_set(g5r_CgrReader& reader, std::int32_t count);

// The positions of the corners of a face's triangles, strips and fans.
std::vector<Kit_pnt> g5r_cgr_face_points(const Kit_mesh& mesh, const Kit_mesh_face& face);
// The axis of a cylinder record: (x, y, +-sqrt(1 - x^2 - y^2)); the sign is
// not stored, and is the one that puts the points on the cylinder of that
// centre and radius (+ when both fit as well).
Kit_pnt g5r_cgr_cylinder_axis(double x, double y, const Kit_pnt& centre, double radius,
                              const std::vector<Kit_pnt>& points);
