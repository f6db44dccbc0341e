// Tubes described by rings of points: a centre and a ring of equal size at
// every station along the tube. The ring mesher joins each ring to the next
// with one closed triangle strip and numbers the vertices as it goes; the two
// records that carry rings (the tube record of node type 99, the section
// record of node type 101) are read here too.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/model/kit_mesh_face.h"

using g5r_CgrRing = std::vector<Kit_pnt>;

// The strips that join neighbouring rings. Strip 0 numbers ring 0 point j as
// 2j and ring 1 point j as 2j + 1; strip c > 0 reuses the numbers of ring c
// and gives ring c + 1 the next free numbers. A strip lists ring c and ring
// c + 1 point by point and repeats its first pair to close round the tube.
struct g5r_CgrRingStrips {
    std::vector<Kit_pnt> points;          // the vertices, in the order of their numbers
    std::vector<Kit_MeshIndices> strips;  // one per pair of neighbouring rings
    std::int32_t vertexCount = 0;
};

// Fewer than two rings, or rings without points, give no strip and no vertex
// (a strip of empty rings would name vertices that were never numbered).
// Rings of unequal sizes are joined over the points they all have.
g5r_CgrRingStrips g5r_cgr_build_ring_strips(const std::vector<g5r_CgrRing>& rings);

// The ring index tables of one strip: the vertex numbers of its first ring
// (even positions) after a leading entry for the ring's centre, closed by its
// first number again; with `last`, a second table likewise for its second
// ring (odd positions). The leading entry is the running vertex count, raised
// by one for each table; with `addCentre` the centre is appended to `points`
// there, so that the table is a fan round it. An empty strip adds nothing.
void g5r_cgr_collect_ring_indices(const Kit_MeshIndices& strip, std::vector<Kit_pnt>& points,
                                  std::int32_t& vertexCount, const Kit_pnt& centre,
                                  const Kit_pnt& nextCentre, std::vector<Kit_MeshIndices>& rings,
                                  bool last, bool addCentre);

// Every vertex of the table but its leading entry takes the unit vector from
// the centre to its position as its normal (a vertex within 1e-8 of the
// centre keeps the difference itself). Numbers that name no vertex are passed
// over.
void g5r_cgr_set_radial_normals(const Kit_pnt& centre, const Kit_MeshIndices& table,
                                Kit_mesh& mesh);

// A face holding two rings as closed polylines (the first point repeated at
// the end) on new vertices, each with its attribute record: id 0, black,
// "Type" 3, "CurveType" 2.
void g5r_cgr_add_end_ring_face(Kit_mesh& mesh, const g5r_CgrRing& first, const g5r_CgrRing& last);

// One tube record (node type 99): ring centres, then the rings. With `build`
// in the mesh query, the tube's mesh (the strip face, and the face of its
// first and last ring when the rings have points) becomes the node's mesh;
// outside the mesh query the node's element kinds get 2. 0.
int g5r_cgr_read_tube(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, bool build);

// A signed 16-bit point count of a straight tube, checked against the bytes
// left (12 a point); a negative count is reported under `what` and read as 0.
std::int32_t g5r_cgr_read_point_count16(g5r_CgrReader& reader, const char* what,
                                        std::uint64_t extraPoints = 0);

// One section record (node type 101): a centre, a ring and two further
// points. A null `out` reads the same bytes and keeps nothing.
struct g5r_CgrTubeSection {
    Kit_pnt centre;
    g5r_CgrRing ring;
    std::vector<Kit_pnt> ends;
};
int g5r_cgr_read_tube_section(g5r_CgrReader& reader, g5r_CgrTubeSection* out);
