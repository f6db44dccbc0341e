// The parts of a type-103 node record (a shape of the older layout), read at
// the reader's cursor: the face part with its two batches of face records,
// its edges or texture coordinates, and the wire part of a node whose wire
// flag is set. A null mesh reads the same bytes and keeps nothing.
#pragma once

#include <cstdint>

#include "kit/cgr/g5r_cgr_faces.h"
#include "kit/cgr/g5r_cgr_reader.h"

// The face part of a node whose face count is not 0, with the node's vertex
// count, wire flag and edge count: the faces of the first batch go to the
// table (the caller adds them to the mesh), the edges to one face of the
// mesh.
void g5r_cgr_read_node_103_faces(g5r_CgrReader& reader, Kit_mesh* mesh, g5r_CgrFaceTable& faces,
                                 std::int32_t faceCount, std::int32_t vertexCount,
                                 std::uint8_t wireFlag, std::int32_t edgeCount);

// `count` face records of batch 0 (kept in the table) or batch 1 (read and
// dropped). In colour mode each face's colour goes to the colour map under
// its id.
void g5r_cgr_read_103_face_records(g5r_CgrReader& reader, Kit_mesh* mesh, g5r_CgrFaceTable& faces,
                                   std::int32_t count, std::int32_t vertexCount, int batch);

// The edge records and the values after them: with a mesh, one face of the
// mesh holding one polyline and one attribute record per edge.
void g5r_cgr_read_103_edges(g5r_CgrReader& reader, Kit_mesh* mesh, std::int32_t edgeCount,
                            std::int32_t vertexCount, std::int32_t faceCount);

// The wire part at the cursor: point groups and polyline groups, one face
// each of the node's mesh (mesh query), element kinds (index mode) or colour
// map entries (colour mode). Returns its mode byte, 0 when there is none.
std::uint8_t g5r_cgr_read_103_wires(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, std::int32_t key);
