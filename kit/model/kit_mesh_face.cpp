/*
 * Stores the index lists of a face, checks them on entry and turns them back into positions and
 * normals on request. The vertices themselves live in the mesh, so a list has meaning only
 * together with the mesh's vertex table. Callers either add vertices first and then lists that
 * name them, or use the WithVertices methods, which do both and translate local indices into mesh
 * indices. Attributes take a separate path: the setters go through Info(), which makes the map
 * when it is missing, while the getters answer with defaults when there is none.
 */
#include "kit/model/kit_mesh_face.h"

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_mesh.h"

namespace {

void Shift(Kit_MeshIndices& indices, int offset)
{
    for (int& index : indices) index += offset;
}

void Shift(Kit_tab<Kit_MeshIndices>& lists, int offset)
{
    for (Kit_MeshIndices& indices : lists) Shift(indices, offset);
}

}  // namespace

Kit_mesh_face::Kit_mesh_face(Kit_mesh* mesh) : m_mesh(mesh) {}

// The indices are not checked against the new mesh: the caller must place the source's vertices
// there starting at offset. With offset 10, triangle 0 1 2 becomes 10 11 12.
Kit_mesh_face::Kit_mesh_face(const Kit_mesh_face& source, Kit_mesh* mesh, int offset)
    : Kit_Object(),
      m_mesh(mesh),
      m_triangles(source.m_triangles),
      m_polygons(source.m_polygons),
      m_strips(source.m_strips),
      m_fans(source.m_fans),
      m_loopSets(source.m_loopSets),
      m_polylines(source.m_polylines),
      m_points(source.m_points),
      m_subEntities(source.m_subEntities),
      m_info(source.m_info)
{
    if (offset == 0) return;
    Shift(m_triangles, offset);
    Shift(m_polygons, offset);
    Shift(m_strips, offset);
    Shift(m_fans, offset);
    for (Kit_tab<Kit_MeshIndices>& set : m_loopSets) Shift(set, offset);
    Shift(m_polylines, offset);
    Shift(m_points, offset);
}

Kit_mesh_face::~Kit_mesh_face() = default;

Kit_mesh_face* Kit_mesh_face::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_mesh_face>(object);
}

bool Kit_mesh_face::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Object::IsKindOf(classId);
}

// False without a mesh, unlike IndicesValid, which then lets everything through. The null test has
// to come before the vertex count is asked for.
bool Kit_mesh_face::HasVertex(int index) const
{
    return index >= 0 && m_mesh != nullptr &&
           static_cast<unsigned>(index) < m_mesh->GetNumVertices();
}

bool Kit_mesh_face::IndicesValid(const Kit_MeshIndices& indices) const
{
    if (m_mesh == nullptr) return true;
    for (int index : indices) {
        if (!HasVertex(index)) return false;
    }
    return true;
}

// Checks again on reading, since a face without a mesh accepts some lists unchecked and a copied
// face takes its indices as they are.
Kit_pnt Kit_mesh_face::Position(int index) const
{
    if (!HasVertex(index)) return Kit_pnt(0.0, 0.0, 0.0);
    return m_mesh->GetVertexPosition(static_cast<unsigned>(index));
}

int Kit_mesh_face::AddTriangles(const Kit_MeshIndices& indices)
{
    // A partial triangle would shift every triangle added after it.
    if (indices.size() % 3 != 0 || !IndicesValid(indices)) return 1;
    m_triangles.append(indices);
    return 0;
}

int Kit_mesh_face::AddTriangleStrip(const Kit_MeshIndices& indices)
{
    // The mesh is tested here because IndicesValid alone would accept any index without one.
    if (m_mesh == nullptr || indices.size() < 3 || !IndicesValid(indices)) return 1;
    m_strips.push_back(indices);
    return 0;
}

int Kit_mesh_face::AddTriangleFan(const Kit_MeshIndices& indices)
{
    if (m_mesh == nullptr || indices.size() < 3 || !IndicesValid(indices)) return 1;
    m_fans.push_back(indices);
    return 0;
}

int Kit_mesh_face::AddPolygon(const Kit_MeshIndices& indices)
{
    if (m_mesh == nullptr || indices.size() < 3 || !IndicesValid(indices)) return 1;
    m_polygons.push_back(indices);
    return 0;
}

int Kit_mesh_face::AddLoopSet(const Kit_tab<Kit_MeshIndices>& loops)
{
    // All loops are checked before the set is stored, so one bad loop rejects the whole set. An
    // empty set passes.
    for (const Kit_MeshIndices& loop : loops) {
        if (!IndicesValid(loop)) return 1;
    }
    m_loopSets.push_back(loops);
    return 0;
}

int Kit_mesh_face::AddPolyline(const Kit_MeshIndices& indices)
{
    if (!IndicesValid(indices)) return 1;
    m_polylines.push_back(indices);
    return 0;
}

int Kit_mesh_face::AddPointIndex(int index)
{
    // HasVertex fails without a mesh, so the extra test is what lets such a face keep the index
    // unchecked.
    if (m_mesh != nullptr && !HasVertex(index)) return 1;
    m_points.push_back(index);
    return 0;
}

int Kit_mesh_face::AddVertices(const Kit_tab<Kit_pnt>& positions, const Kit_tab<Kit_pnt>* normals,
                               const Kit_tab<Kit_RGB>* colours, const Kit_tab<float>* us,
                               const Kit_tab<float>* vs)
{
    if (m_mesh == nullptr) return 1;
    // The positions decide how many vertices are added; surplus entries in the other arrays are
    // ignored. With three positions and two normals, the third vertex gets a null normal.
    for (std::uint32_t i = 0; i < positions.size(); ++i) {
        const Kit_pnt* normal =
            normals != nullptr && i < normals->size() ? &(*normals)[i] : nullptr;
        const Kit_RGB* colour =
            colours != nullptr && i < colours->size() ? &(*colours)[i] : nullptr;
        const float u = us != nullptr && i < us->size() ? (*us)[i] : 0.0f;
        const float v = vs != nullptr && i < vs->size() ? (*vs)[i] : 0.0f;
        m_mesh->AddVertex(&positions[i], normal, colour, u, v);
    }
    return 0;
}

// The indices are local to the given positions and are translated to mesh indices after the
// vertices are in. The target is used for points; a polyline goes to m_polylines as a new list
// instead.
int Kit_mesh_face::AddWithVertices(Kit_MeshIndices& target, bool asPolyline,
                                   const Kit_MeshIndices& indices,
                                   const Kit_tab<Kit_pnt>& positions,
                                   const Kit_tab<Kit_pnt>* normals, const Kit_tab<Kit_RGB>* colours,
                                   const Kit_tab<float>* us, const Kit_tab<float>* vs)
{
    if (m_mesh == nullptr) return 1;
    // The indices name the vertices added here; checked before anything is.
    for (int index : indices) {
        if (index < 0 || static_cast<std::uint32_t>(index) >= positions.size()) return 1;
    }
    // Must be read before AddVertices changes the count. In a mesh that held 5 vertices, local
    // indices 0 1 2 become 5 6 7.
    const auto before = static_cast<int>(m_mesh->GetNumVertices());
    AddVertices(positions, normals, colours, us, vs);
    Kit_MeshIndices shifted(indices);
    Shift(shifted, before);
    if (asPolyline) {
        m_polylines.push_back(shifted);
    } else {
        target.append(shifted);
    }
    return 0;
}

int Kit_mesh_face::AddPolylineWithVertices(const Kit_MeshIndices& indices,
                                           const Kit_tab<Kit_pnt>& positions,
                                           const Kit_tab<Kit_pnt>* normals,
                                           const Kit_tab<Kit_RGB>* colours,
                                           const Kit_tab<float>* us, const Kit_tab<float>* vs)
{
    // The m_points argument only fills the parameter here, because the true flag sends the result
    // to m_polylines.
    return AddWithVertices(m_points, true, indices, positions, normals, colours, us, vs);
}

int Kit_mesh_face::AddPointsWithVertices(const Kit_MeshIndices& indices,
                                         const Kit_tab<Kit_pnt>& positions,
                                         const Kit_tab<Kit_pnt>* normals,
                                         const Kit_tab<Kit_RGB>* colours, const Kit_tab<float>* us,
                                         const Kit_tab<float>* vs)
{
    return AddWithVertices(m_points, false, indices, positions, normals, colours, us, vs);
}

int Kit_mesh_face::AddSubEntity(const Kit_SmartPtr<Kit_Object>& entity)
{
    m_subEntities.push_back(entity);
    return 0;
}

const Kit_SmartPtr<Kit_Object>* Kit_mesh_face::GetSubEntity(int i) const
{
    if (i < 0 || static_cast<std::uint32_t>(i) >= m_subEntities.size()) return nullptr;
    return &m_subEntities[static_cast<std::uint32_t>(i)];
}

const int* Kit_mesh_face::GetTriangleIndices(int t) const
{
    if (t < 0 || t >= GetNumTriangles()) return nullptr;
    // Three consecutive entries belong to one triangle, so t = 2 starts at entry 6. The pointer
    // leads into the face's own list and must not be kept across a change to it, such as
    // AddTriangles or ExplodeToTriangles.
    return &m_triangles[3 * static_cast<std::uint32_t>(t)];
}

Kit_pnt Kit_mesh_face::GetTriangleVertex(int t, int k) const
{
    const int* corners = GetTriangleIndices(t);
    if (corners == nullptr || k < 0 || k > 2) return Kit_pnt(0.0, 0.0, 0.0);
    return Position(corners[k]);
}

Kit_pnt Kit_mesh_face::GetTriangleNormal(int t) const
{
    // For a t out of range all three corners are the origin, so the result is the zero vector.
    const Kit_pnt p0 = GetTriangleVertex(t, 0);
    const Kit_pnt a = GetTriangleVertex(t, 1) - p0;
    const Kit_pnt b = GetTriangleVertex(t, 2) - p0;
    // Cross product of the two edges from corner 0. Corners (0,0,0), (2,0,0), (0,2,0) give
    // (0,0,4), which is normalised to (0,0,1); swapping the last two corners flips the sign.
    Kit_pnt normal(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    // A degenerate triangle has a product near zero; dividing by that length would give a
    // meaningless direction or a division by zero.
    if (normal.Norm() > 1e-8) normal.Normalize();
    return normal;
}

const Kit_MeshIndices* Kit_mesh_face::GetPolyline(int i) const
{
    if (i < 0 || static_cast<std::uint32_t>(i) >= m_polylines.size()) return nullptr;
    return &m_polylines[static_cast<std::uint32_t>(i)];
}

Kit_Info& Kit_mesh_face::Info()
{
    // A face copied from one that already has a map points to the same map, so a write through
    // either face shows in both. If the source had none, each makes its own on first write.
    if (!m_info) m_info = Kit_Info::create();
    return *m_info;
}

void Kit_mesh_face::SetNormal(const Kit_pnt& normal)
{
    Info().SetValue(Kit_string("norm"), Kit_Val(Kit_vec(normal.x, normal.y, normal.z)));
}

Kit_pnt Kit_mesh_face::GetNormal() const
{
    if (!m_info) return Kit_pnt(0.0, 0.0, 0.0);
    Kit_Val value;
    if (m_info->GetValue(Kit_string("norm"), value) != kitNoError) return Kit_pnt(0.0, 0.0, 0.0);
    Kit_StatusValue status;
    const Kit_vec normal = value.GetVec(status);
    // The entry's type decides whether the vector is used; an entry stored under this key with
    // another type yields the zero vector.
    if (value.GetType() != Kit_Val::kDirection) return Kit_pnt(0.0, 0.0, 0.0);
    return Kit_pnt(normal.x, normal.y, normal.z);
}

void Kit_mesh_face::SetType(int type) { Info().SetValue(Kit_string("type"), Kit_Val(type)); }

void Kit_mesh_face::SetCylinderInfo(const Kit_CylinderInfo& info)
{
    const Kit_pnt& axis = info.GetAxis();
    // The axis is stored as a vector and the centre as a point, so a reader has to ask for the
    // matching kind of value.
    Info().SetValue(Kit_string("cd_axis"), Kit_Val(Kit_vec(axis.x, axis.y, axis.z)));
    Info().SetValue(Kit_string("cd_center"), Kit_Val(info.GetCenter()));
    Info().SetValue(Kit_string("cd_rad"), Kit_Val(info.GetRadius()));
}

void Kit_mesh_face::SetColor(const Kit_RGB& colour)
{
    // Returns before Info() is called, so an unset colour does not create a map either.
    if (colour.red() < 0) return;
    // The map holds an id from the colour table rather than the colour components.
    Info().SetColorId(kit_color_table_get_id(colour));
}

Kit_RGB Kit_mesh_face::GetColor() const { return m_info ? m_info->GetColor() : Kit_RGB(); }

void Kit_mesh_face::SetName(const Kit_string& name)
{
    if (name.IsNull()) return;
    Info().SetName(name);
}

Kit_string Kit_mesh_face::GetName() const { return m_info ? m_info->GetName() : Kit_string(""); }

void Kit_mesh_face::SetInfoId(int id) { Info().SetId(id); }

int Kit_mesh_face::GetInfoId() const { return m_info ? m_info->GetId() : -1; }
