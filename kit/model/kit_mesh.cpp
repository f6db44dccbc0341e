/*
 * Stores a mesh's vertices and faces and gives indexed access to them. Each vertex is built by
 * CreateForFormat to suit the mesh's format, so changing the format means rebuilding the vertices.
 * The attribute getters check the format before the index and write their outputs only on success.
 */
#include "kit/model/kit_mesh.h"

#include "kit/base/kit_val.h"

Kit_mesh::Kit_mesh(int format, std::uint8_t flag)
    : m_flag(flag), m_format(format | kitMeshPositions)
{
}

Kit_mesh::~Kit_mesh() { Clear(); }

Kit_SmartPtr<Kit_mesh> Kit_mesh::Create(int format, std::uint8_t flag)
{
    return Kit_SmartPtr<Kit_mesh>(new Kit_mesh(format, flag));
}

Kit_mesh* Kit_mesh::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Kit_mesh>(object); }

bool Kit_mesh::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

Kit_mesh* Kit_mesh::Clone() const { return new Kit_mesh(*this); }

void Kit_mesh::Clear()
{
    // The attached material is left whole: a tessellated node attaches one
    // material to each of its meshes, so its data goes with its last holder.
    m_vertices.clear();
    // clear() alone keeps the capacity; this asks for the memory back.
    m_vertices.shrink_to_fit();
    m_faces.clear();
    m_faces.shrink_to_fit();
    m_format = kitMeshPositions;
    m_flag = 1;
}

int Kit_mesh::SetVertexFormat(int format)
{
    if (format == m_format) return 0;
    m_format = format;
    for (std::unique_ptr<Kit_mesh_vertex>& vertex : m_vertices) {
        if (!vertex) continue;
        // The values are copied out first because reset deletes the old vertex. U and V are read
        // while the arguments are evaluated, which also happens before that deletion.
        const Kit_pnt position = vertex->GetPosition();
        const Kit_pnt normal = vertex->GetNormal();
        const Kit_RGB colour = vertex->GetColor();
        vertex.reset(Kit_mesh_vertex::CreateForFormat(format, &position, &normal, &colour,
                                                      vertex->GetU(), vertex->GetV()));
    }
    return 0;
}

int Kit_mesh::AddMeshFace(Kit_mesh_face* face)
{
    if (face == nullptr) return 1;
    // The face must come from new and belong to no other mesh, since this vector will delete it.
    m_faces.emplace_back(face);
    return 0;
}

int Kit_mesh::RemoveFace(unsigned i)
{
    if (i >= m_faces.size()) return 1;
    // Erasing deletes the face, so pointers to it from GetFace become invalid. After removing face
    // 1 of four, the old face 2 is face 1.
    m_faces.erase(m_faces.begin() + static_cast<std::ptrdiff_t>(i));
    return 0;
}

Kit_mesh_face* Kit_mesh::GetFace(unsigned i) const
{
    // The pointer is borrowed; the mesh still owns the face.
    return i < m_faces.size() ? m_faces[i].get() : nullptr;
}

int Kit_mesh::AddVertex(const Kit_pnt* position, const Kit_pnt* normal, const Kit_RGB* colour,
                        float u, float v)
{
    // The new vertex goes last, so its index is GetNumVertices() - 1 after the call.
    m_vertices.emplace_back(
        Kit_mesh_vertex::CreateForFormat(m_format, position, normal, colour, u, v));
    return 0;
}

int Kit_mesh::GetVertexPosition(unsigned i, Kit_pnt& out) const
{
    if (!HasVertexFormat(kitMeshPositions)) return kitMeshNoSuchAttribute;
    if (i >= m_vertices.size() || !m_vertices[i]) return kitMeshBadIndex;
    out = m_vertices[i]->GetPosition();
    return kitMeshOk;
}

Kit_pnt Kit_mesh::GetVertexPosition(unsigned i) const
{
    Kit_pnt out(0.0, 0.0, 0.0);
    if (GetVertexPosition(i, out) != kitMeshOk) return Kit_pnt(0.0, 0.0, 0.0);
    return out;
}

int Kit_mesh::GetVertexNormal(unsigned i, Kit_pnt& out, const Kit_mesh_face* face) const
{
    // The format is tested first, so a bad index on a mesh without normals gives
    // kitMeshNoSuchAttribute, not kitMeshBadIndex.
    if (!HasVertexFormat(kitMeshNormals)) return kitMeshNoSuchAttribute;
    if (i >= m_vertices.size() || !m_vertices[i]) return kitMeshBadIndex;
    if (face != nullptr) {
        const Kit_pnt faceNormal = face->GetNormal();
        // A face normal of zero length counts as not set and falls through to the vertex's own
        // normal.
        if (faceNormal.Norm() > 0.0) {
            out = faceNormal;
            return kitMeshOk;
        }
    }
    out = m_vertices[i]->GetNormal();
    return kitMeshOk;
}

int Kit_mesh::GetVertexColor(unsigned i, Kit_RGB& out) const
{
    if (!HasVertexFormat(kitMeshColors)) return kitMeshNoSuchAttribute;
    if (i >= m_vertices.size() || !m_vertices[i]) return kitMeshBadIndex;
    out = m_vertices[i]->GetColor();
    return kitMeshOk;
}

// A null pointer leaves that attribute as it is, but u and v are always written, so pass the
// current values to keep them. An empty slot gives kitMeshNoVertex here, where the getters give
// kitMeshBadIndex.
int Kit_mesh::SetVertex(unsigned i, const Kit_pnt* position, const Kit_pnt* normal,
                        const Kit_RGB* colour, float u, float v)
{
    if (i >= m_vertices.size()) return kitMeshBadIndex;
    Kit_mesh_vertex* vertex = m_vertices[i].get();
    if (vertex == nullptr) return kitMeshNoVertex;
    if (position != nullptr) vertex->SetPosition(*position);
    if (normal != nullptr) vertex->SetNormal(*normal);
    if (colour != nullptr) vertex->SetColor(*colour);
    vertex->SetU(u);
    vertex->SetV(v);
    return kitMeshOk;
}

int Kit_mesh::SetVertexNormal(unsigned i, const Kit_pnt* normal)
{
    // A null normal is also reported as kitMeshBadIndex, so that code does not always mean the
    // index was wrong.
    if (i >= m_vertices.size() || !m_vertices[i] || normal == nullptr) return kitMeshBadIndex;
    m_vertices[i]->SetNormal(*normal);
    return kitMeshOk;
}

int Kit_mesh::SetVertexUV(unsigned i, float u, float v)
{
    // Unlike SetVertexNormal, this refuses a mesh whose format lacks the attribute.
    if (!HasVertexFormat(kitMeshTexture)) return kitMeshNoSuchAttribute;
    if (i >= m_vertices.size() || !m_vertices[i]) return kitMeshBadIndex;
    m_vertices[i]->SetU(u);
    m_vertices[i]->SetV(v);
    return kitMeshOk;
}

int Kit_mesh::GetVertexUV(unsigned i, float& u, float& v) const
{
    if (!HasVertexFormat(kitMeshTexture)) return kitMeshNoSuchAttribute;
    if (i >= m_vertices.size() || !m_vertices[i]) return kitMeshBadIndex;
    u = m_vertices[i]->GetU();
    v = m_vertices[i]->GetV();
    return kitMeshOk;
}
