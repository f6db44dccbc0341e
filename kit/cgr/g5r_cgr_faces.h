// Face records and colours of tessellated nodes: runs of faces with their
// index arrays and normals (node type 149), the single-face block of the
// older type 103, and the colour runs of faces and of the sub-entities
// (polylines, point sets) of a face.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/cgr/g5r_cgr_reader.h"

class Kit_mesh_face;

// Faces a reader made (null entries when it built none), in reading order.
using g5r_CgrFaceTable = std::vector<std::unique_ptr<Kit_mesh_face>>;

// One run of face records: in the new layout `faceCount` records, in the
// old one a single record. Faces go to the table of their layout.
void g5r_cgr_read_face_run(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, Kit_mesh* mesh,
                           g5r_CgrFaceTable& oldFaces, g5r_CgrFaceTable& newFaces,
                           std::int32_t vertexCount, std::int32_t& faceCount);
// `count` colour records applied to the faces from `faceIndex` on; appended
// to `colours` in colour mode.
void g5r_cgr_read_face_colours(g5r_CgrReader& reader, g5r_CgrFaceTable& faces, std::int32_t count,
                               std::int32_t& faceIndex, std::vector<Kit_RGB>& colours);
// All face records and colours of a tessellated node.
void g5r_cgr_read_face_list(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, Kit_mesh* mesh,
                            g5r_CgrFaceTable& oldFaces, g5r_CgrFaceTable& newFaces,
                            std::int32_t vertexCount, std::int32_t& faceCount,
                            std::int32_t& faceIndex, std::vector<Kit_RGB>& firstColours,
                            std::vector<Kit_RGB>& secondColours);
// The index arrays and colour of one face of the older node kinds.
void g5r_cgr_read_indexed_face_block(g5r_CgrReader& reader, Kit_mesh_face* face,
                                     std::int64_t range, std::int32_t kind, Kit_RGB& colour,
                                     int paddingFlag);
// Colours of the sub-entities of a face (kinds 2, 3, 5 and 120); every
// colour read or reused is appended to `colours`.
void g5r_cgr_read_subentity_colours(g5r_CgrReader& reader, std::int32_t count, std::int32_t kind,
                                    std::int32_t mode, Kit_mesh_face* face,
                                    std::vector<Kit_RGB>& colours);
// The kit colour id of a colour (added to the colour table when new).
int g5r_cgr_colour_id(const Kit_RGB& colour);
