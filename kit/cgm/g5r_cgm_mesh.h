// Tessellated objects of a CGM stream (type 400) into a Kit_mesh: the root's
// first child holds the vertex coordinates, its other children point sets
// (401) and triangle sets (404) that number those vertices. Every count and
// index is checked against the object's own bytes and the vertices read, so
// a damaged child is reported on the reader and left out as a whole.
#pragma once

#include <cstdint>

class Kit_mesh;
class g5r_CgmReader;

// Results of g5r_cgm_read_mesh.
inline constexpr int g5r_kCgmMeshRead = 0;
// The mesh names no object of the table, or its root has no children.
inline constexpr int g5r_kCgmMeshNoChildren = -1003;
// A child could not be read: the mesh keeps what the others gave (nothing
// past its colour when the vertices did not read).
inline constexpr int g5r_kCgmMeshDamaged = 1;

// Colour of a tessellated object whose own colour does not read.
inline constexpr std::int32_t g5r_kCgmMeshDefaultColour[4] = {190, 155, 105, 255};

// Reads the children of one tessellated object into a mesh; it lives for one
// call. Each reader loads its object and appends to the mesh: 0, or
// g5r_kCgmMeshDamaged with the problem noted on the reader and nothing
// appended.
class g5r_CgmMeshReader {
public:
    explicit g5r_CgmMeshReader(g5r_CgmReader& reader) : m_reader(reader) {}

    // Vertex count V, V integers, one integer, V points of three 4-byte
    // floats, six doubles. Mesh vertex 0 is the first point.
    int ReadVertices(Kit_mesh& mesh, std::int32_t key);
    // A byte, point count P, P entries of a 1-based vertex number and a
    // byte, 24 bytes: one mesh face of P points.
    int ReadPointSet(Kit_mesh& mesh, std::int32_t key);
    // Five bytes, local count L, L entries of a 1-based vertex number and a
    // byte, triangle count T, T triangles of three local numbers (1..L) and
    // three integers: one mesh face of T triangles.
    int ReadTriangleSet(Kit_mesh& mesh, std::int32_t key);

private:
    g5r_CgmReader& m_reader;
};

// Fills the mesh whose entity id (the id of its Kit_Info) is the key of a
// tessellated object: its colour (the object's, else the default colour),
// its vertices from the first child, a face per point or triangle set; other
// children are passed over, and so is a set the root lists again (reported).
// Meant for an empty mesh: vertex numbers count from its first vertex.
int g5r_cgm_read_mesh(g5r_CgmReader& reader, Kit_mesh& mesh);
