// The packed arrays of CGR node records: triangle, strip and fan index
// arrays (ranged values, bit fields or escaped counts), vertex blocks with
// their 2-bit component codes and texture coordinates, and the compressed
// normal block. A null face or mesh reads the same bytes and keeps nothing.
#pragma once

#include <cstdint>

#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/model/kit_mesh_face.h"

// Index arrays of one face: range n, T triangles, S strips, F fans; the
// face normal when both the normal and the face are given. Returns the
// number of indices read.
std::int64_t g5r_cgr_decode_index_arrays(g5r_CgrReader& reader, Kit_mesh_face* face,
                                         std::int64_t n, std::int32_t t, std::int32_t s,
                                         std::int32_t f, const Kit_pnt* normal);
// Index arrays read before the vertices they name.
struct g5r_CgrIndexArrays {
    Kit_MeshIndices triangles;
    std::vector<Kit_MeshIndices> strips;
    std::vector<Kit_MeshIndices> fans;
};
// Index arrays whose every count and index is an escaped count (node types
// 100 and 161); read and dropped when `out` is null.
void g5r_cgr_read_escaped_index_arrays(g5r_CgrReader& reader, g5r_CgrIndexArrays* out);
// Adds them to a face (elements naming missing vertices are counted and
// refused).
void g5r_cgr_add_index_arrays(g5r_CgrReader& reader, Kit_mesh_face& face,
                              const g5r_CgrIndexArrays& arrays);

// The vertex block of a node: n vertices (the count may be changed by
// nothing here), their texture coordinates and normals; `factor` is the
// node's per-vertex factor.
void g5r_cgr_read_vertex_block(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, Kit_mesh* mesh,
                               std::int32_t& n, std::int32_t factor);
// The vertices of a node kept in stream 50 (the split layout).
void g5r_cgr_read_stream50_vertices(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, Kit_mesh* mesh,
                                    std::int32_t& n, std::int32_t factor);
// A compressed normal block of normal-data length L: the normal of each
// vertex of the mesh (format 3) when a mesh is given.
void g5r_cgr_read_compressed_normals(g5r_CgrReader& reader, std::int32_t length,
                                     std::int32_t release, Kit_mesh* mesh);
// The vertex block of node type 103: the vertex count and two counts after
// it (faces and edges).
void g5r_cgr_read_indexed_vertex_block(g5r_CgrReader& reader, Pcgrr::Cgr_node* node,
                                       Kit_mesh* mesh, std::int32_t& first, std::int32_t& count,
                                       std::int32_t& second);

// Throws unless `count` ranged values can be in the bytes left (one bit
// each with bit fields, one byte each otherwise).
void g5r_cgr_require_values(g5r_CgrReader& reader, std::int64_t count, const char* field);

// Counts the indices of an element that name no vertex of the face's mesh
// (the mesh refuses such an element).
void g5r_cgr_check_indices(g5r_CgrReader& reader, const Kit_mesh_face* face,
                           const Kit_MeshIndices& indices);

// Positions from component codes: vertex k of a code byte uses bits 2k
// (high) and 2k+1 (low) of it. Reads up to `floats` floats, one vertex per
// code while floats remain, then a copy of the last position for each
// remaining code 2. Each vertex is added to the mesh when given.
void g5r_cgr_read_coded_positions(g5r_CgrReader& reader, const std::vector<std::uint8_t>& codes,
                                  std::int64_t floats, Kit_mesh* mesh);
// The 2-bit codes of `bytes` code bytes at the cursor, four a byte.
std::vector<std::uint8_t> g5r_cgr_read_component_codes(g5r_CgrReader& reader, std::int64_t bytes);
