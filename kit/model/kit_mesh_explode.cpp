// Strips, fans and polygons of a mesh face turned into plain triangles.

#include "kit/model/kit_mesh.h"

namespace {

void PushTriangle(Kit_MeshIndices& target, int a, int b, int c)
{
    target.push_back(a);
    target.push_back(b);
    target.push_back(c);
}

}  // namespace

// A strip, fan, polygon or loop set counts as one element whatever its length, so 2 triangles and
// one strip of 10 indices give 3.
unsigned Kit_mesh_face::GetNumElements() const
{
    return static_cast<unsigned>(GetNumTriangles()) + m_polygons.size() + m_strips.size() +
           m_fans.size() + m_loopSets.size();
}

int Kit_mesh_face::ExplodeStrips(Kit_MeshIndices* target) const
{
    if (target == nullptr) return 1;
    for (const Kit_MeshIndices& strip : m_strips) {
        // Odd triangles swap their last two corners to keep the winding.
        for (std::uint32_t k = 0; k + 2 < strip.size(); ++k) {
            // Strip 0 1 2 3 gives (0, 1, 2) and then (1, 3, 2), so both triangles face the same
            // way.
            if (k % 2 == 0) {
                PushTriangle(*target, strip[k], strip[k + 1], strip[k + 2]);
            } else {
                PushTriangle(*target, strip[k], strip[k + 2], strip[k + 1]);
            }
        }
    }
    return 0;
}

int Kit_mesh_face::ExplodeFans(Kit_MeshIndices* target) const
{
    if (target == nullptr) return 1;
    for (const Kit_MeshIndices& fan : m_fans) {
        // Fan 0 1 2 3 gives (0, 1, 2) and (0, 2, 3); a list of fewer than three indices gives
        // nothing.
        for (std::uint32_t k = 1; k + 1 < fan.size(); ++k) {
            PushTriangle(*target, fan[0], fan[k], fan[k + 1]);
        }
    }
    return 0;
}

int Kit_mesh_face::ExplodePolygons(Kit_MeshIndices* target) const
{
    if (target == nullptr) return 1;
    if (m_mesh == nullptr) return 0;
    for (const Kit_MeshIndices& polygon : m_polygons) {
        const std::uint32_t n = polygon.size();
        if (n == 0) continue;
        Kit_pnt centroid(0.0, 0.0, 0.0);
        for (int index : polygon) centroid += Position(index);
        centroid /= static_cast<double>(n);
        // Read before AddVertex, because the old count is the index the centroid receives. In a
        // mesh of 8 vertices, polygon 4 5 6 7 gives (8, 4, 5), (8, 5, 6), (8, 6, 7) and, through
        // the modulo, (8, 7, 4).
        const auto c = static_cast<int>(m_mesh->GetNumVertices());
        m_mesh->AddVertex(&centroid, nullptr, nullptr, 0.0f, 0.0f);
        for (std::uint32_t k = 0; k < n; ++k)
            PushTriangle(*target, c, polygon[k], polygon[(k + 1) % n]);
    }
    return 0;
}

int Kit_mesh_face::ExplodeToTriangles()
{
    ExplodeStrips(&m_triangles);
    ExplodeFans(&m_triangles);
    ExplodePolygons(&m_triangles);
    // Cleared after the calls above have read them; lists left in place would be appended again by
    // a second call.
    m_strips.clear();
    m_fans.clear();
    m_polygons.clear();
    m_loopSets.clear();
    // Shrunk to its count (a copy gets room for its length only).
    Kit_MeshIndices exact(m_triangles);
    m_triangles = std::move(exact);
    return 0;
}
