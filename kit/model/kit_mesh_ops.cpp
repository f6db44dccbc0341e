// Whole-mesh operations: counting, explosion into triangles, transforms and
// copies.

#include "kit/base/kit_transfo.h"
#include "kit/model/kit_mesh.h"

// The base is built afresh, and the record's info is then taken from the source. The format has to
// be set before Append, which uses it to choose the vertex class. The vertex table is still empty
// at that point, so the copied faces keep their indices.
Kit_mesh::Kit_mesh(const Kit_mesh& source)
    : Kit_Entity(),
      m_flag(source.m_flag),
      m_colour(source.m_colour),
      m_format(source.m_format),
      m_material(source.m_material)
{
    GetRecord()->info = source.info();
    Append(&source);
}

unsigned Kit_mesh::GetNumTriangles() const
{
    // Sums elements, not triangles: a strip of 10 indices adds 1 here, but 8 once the mesh has
    // been exploded.
    unsigned count = 0;
    for (const std::unique_ptr<Kit_mesh_face>& face : m_faces) {
        if (face) count += face->GetNumElements();
    }
    return count;
}

int Kit_mesh::ExplodeToTriangles()
{
    for (std::unique_ptr<Kit_mesh_face>& face : m_faces) {
        if (face) face->ExplodeToTriangles();
    }
    return 0;
}

Kit_ErrorStatus Kit_mesh::Transform(const Kit_transfo& placement)
{
    for (unsigned i = 0; i < m_vertices.size(); ++i) {
        Kit_pnt position(0.0, 0.0, 0.0), normal(0.0, 0.0, 0.0);
        Kit_RGB colour;
        GetVertexPosition(i, position);
        GetVertexNormal(i, normal, nullptr);
        GetVertexColor(i, colour);
        position = Kit_transfo::applyToPoint(placement, position);
        normal = Kit_transfo::applyToDir(placement, normal);
        // A placement that scales also changes the length of normals, so it is restored here; a
        // zero normal stays zero.
        if (normal.Norm() > 1e-8) normal.Normalize();
        SetVertex(i, &position, &normal, &colour, 0.0f, 0.0f);
    }
    return kitNoError;
}

int Kit_mesh::TransformVertices(const Kit_transfo& placement)
{
    for (std::unique_ptr<Kit_mesh_vertex>& vertex : m_vertices) {
        if (vertex) vertex->Transform(placement);
    }
    return 0;
}

void Kit_mesh::Append(const Kit_mesh* source)
{
    if (source == nullptr || source == this) {
        if (source == this) {
            // Appending to itself copies a snapshot first.
            Kit_mesh snapshot(*this);
            Append(&snapshot);
        }
        return;
    }
    // Taken before any vertex is added: it is the index the source's vertex 0 receives.
    const auto offset = static_cast<int>(m_vertices.size());
    m_vertices.reserve(m_vertices.size() + source->m_vertices.size());
    for (const std::unique_ptr<Kit_mesh_vertex>& vertex : source->m_vertices) {
        if (!vertex) {
            // An empty slot is kept so that later vertices stay in step with the face indices.
            // Appended to 10 vertices, a source with slot 1 empty leaves slot 11 empty, and its
            // triangle 0 2 3 becomes 10 12 13.
            m_vertices.emplace_back();
            continue;
        }
        const Kit_pnt position = vertex->GetPosition();
        const Kit_pnt normal = vertex->GetNormal();
        const Kit_RGB colour = vertex->GetColor();
        // Rebuilt in this mesh's format, so values the format has no room for are dropped.
        m_vertices.emplace_back(Kit_mesh_vertex::CreateForFormat(
            m_format, &position, &normal, &colour, vertex->GetU(), vertex->GetV()));
    }
    m_faces.reserve(m_faces.size() + source->m_faces.size());
    for (const std::unique_ptr<Kit_mesh_face>& face : source->m_faces) {
        if (face) m_faces.emplace_back(new Kit_mesh_face(*face, this, offset));
    }
}
