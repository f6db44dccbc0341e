// Queries on the loaded CGR data: the colour of a face, body or edge of the
// geometry stream, the tessellated points of an edge, and the meshes of the
// tessellation. Each re-reads one node (found by its geometry key, or in the
// document's list of geometric nodes) in colour mode or build mode; the
// colours and points of the last node read are kept for the next query.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/cgr/g5r_cgr_reader.h"

struct St_coords;

// The query kinds 1, 0 and 2 (by object id, by object id, by the node's
// own key) for the geometry-stream object being translated: 0 and the
// colour, 2301 when no CGR data is loaded, 2302 when not found.
int g5r_cgr_get_node_items1(const std::uint32_t* id, Kit_RGB& colour);
int g5r_cgr_get_node_items2(const std::uint32_t* id, Kit_RGB& colour);
int g5r_cgr_get_node_items3(const std::uint32_t* id, Kit_RGB& colour);
// The points of an edge polyline of the object being translated: new
// coordinate records the caller frees (none when there is nothing), and the
// polyline's curve type (0 circle, 1 line, 2 other) when the points were
// read anew.
std::vector<St_coords*> g5r_cgr_get_edge_points(std::uint32_t edge, std::int32_t& curveType);

int g5r_cgr_query_node(g5r_CgrReader& reader, Pcgrr::Cgr_node* node, std::uint32_t currentKey,
                       std::uint32_t id, int kind, Kit_RGB& colour, std::vector<Kit_pnt>& points,
                       std::int32_t& curveType);
// Re-reads one node in the reader's current mode into a temporary tree:
// 0 with the tree, or 2302. A damaged node is reported and gives 2302.
int g5r_cgr_read_node_for_query(g5r_CgrReader& reader, const Pcgrr::Cgr_node& node,
                                 std::unique_ptr<g5r_CgrTree>& out);

// The mesh of one geometric node, built (mesh query): null when the node
// gives none or is damaged (reported).
Kit_SmartPtr<Kit_mesh> g5r_cgr_build_node_mesh(g5r_CgrReader& reader, const Pcgrr::Cgr_node& node);

// The tessellation of the loaded document, one mesh per geometric node in
// stream order (a node shown several times once); nodes that give no mesh
// are counted in `refused` with their reasons in the diagnostics.
struct g5r_CgrDocumentMeshes {
    std::vector<Kit_SmartPtr<Kit_mesh>> meshes;
    std::vector<std::int32_t> types;  // node type of each mesh
    int refused = 0;
};
g5r_CgrDocumentMeshes g5r_cgr_document_meshes();

// The triangles the loaded tessellation holds for the faces of one body of
// the geometry stream (found by the body's key), by the faces' keys, strips
// and fans taken apart, in the orientation they were stored in; empty when
// the tessellation does not know the body or its node does not read again
// (reported).
using g5r_CgrTriangle = std::array<Kit_pnt, 3>;
std::map<std::int32_t, std::vector<g5r_CgrTriangle>> g5r_cgr_body_face_triangles(
    std::uint32_t bodyKey);

// The geometric nodes of the loaded document in stream order, each once.
std::vector<const Pcgrr::Cgr_node*> g5r_cgr_geometric_nodes();
// The geometric node whose record starts at that offset of the scene graph,
// null when none does.
const Pcgrr::Cgr_node* g5r_cgr_find_geometric_node(std::int32_t recordOffset);

// Registers the colour and point-list queries with the geometry-stream
// reader.
void g5r_cgr_register_hooks();
