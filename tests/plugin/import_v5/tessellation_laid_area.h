// What CATIA's flat triangles leave out of a part's area. A coarse
// tessellation of a round face runs under the face (an octagon's sides hold
// 2.6 % less than the cylinder they stand for), and a face bounded by a
// round edge ends on the chords of that edge (an octagon holds 10 % less
// than its disc). Each triangle is laid onto the exact surface its vertices
// lie on: the surface's heights over the midpoints of its sides give a
// quadratic patch over the triangle, whose area is integrated. Each side on
// the border of a face is then carried out to the line where its face meets
// the face beyond it, and the sliver between the side and that line added
// (or taken away, where the face turns in round a hole).
#pragma once

#include <array>
#include <vector>

#include "tests/plugin/import_v5/tessellation_yardstick.h"

namespace rivu_test {

// The area over triangle t of a surface through its corners whose heights
// over the midpoints of its sides ab, bc and ca, along the triangle's
// normal, are h.
double LaidTriangleArea(const Triangle& t, const std::array<double, 3>& h);

struct LaidAreas {
    // Each face's area laid onto its surface; its triangles' own area when it
    // has no surface, or its vertices do not lie on it.
    std::vector<double> face;
    // The same without the slivers along the borders. Where two faces meet
    // at a slant too shallow to place the line between them (a fillet),
    // each face keeps its triangles' border: the sliver one face lacks the
    // other's triangles cover, so the sum holds but the faces do not.
    std::vector<double> triangles;
    int laid = 0;   // faces laid onto their surface
    int edges = 0;  // border sides carried out to the line between two faces
};

// Whether the face's vertices (a dozen spread over it) lie within
// `tolerance` of the surface.
bool OnSurface(const TessellatedFace& face, const ExactSurface& surface, double tolerance);

// exact[f] is the surface face f was made from, or null; a vertex may lie
// `tolerance` from it.
LaidAreas LayFaces(const std::vector<TessellatedFace>& faces,
                   const std::vector<const ExactSurface*>& exact, double tolerance);

}  // namespace rivu_test
