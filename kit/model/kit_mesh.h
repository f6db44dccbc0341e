#pragma once
// Kit_mesh: a tessellated entity: a table of vertices shared by any number
// of mesh faces. The mesh owns its vertices and faces.

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_entity.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/model/kit_mesh_face.h"
#include "kit/model/kit_mesh_vertex.h"

class Kit_transfo;

// Results of the vertex accessors.
enum Kit_MeshStatus : int {
    kitMeshOk = 0,
    kitMeshBadIndex = 1,
    kitMeshNoSuchAttribute = 2,
    kitMeshNoVertex = 3,
};

class Kit_mesh : public Kit_Entity {
public:
    static constexpr int kClassId = kitClassMesh;

    // Positions are always part of the format.
    Kit_mesh(int format, std::uint8_t flag);
    // Equal vertices and faces; the attribute map and the attached
    // material are shared with the source.
    Kit_mesh(const Kit_mesh& source);
    Kit_mesh& operator=(const Kit_mesh&) = delete;
    ~Kit_mesh() override;

    static Kit_SmartPtr<Kit_mesh> Create(int format, std::uint8_t flag);
    static Kit_mesh* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    // Positions as points, normals as directions renormalised; texture
    // coordinates become 0. 0.
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    Kit_mesh* Clone() const override;
    // Each vertex maps itself: normals not renormalised, colours and
    // texture coordinates kept. 0.
    int TransformVertices(const Kit_transfo& placement);
    // The source's vertices (in this mesh's format) and copies of its faces
    // with indices shifted past this mesh's vertices.
    void Append(const Kit_mesh* source);
    // Deletes every vertex and face; format and flag back to 1.
    void Clear();

    std::uint8_t GetFlag() const { return m_flag; }
    int GetVertexFormat() const { return m_format; }
    bool HasVertexFormat(int mask) const { return (m_format & mask) == mask; }
    // Rebuilds every vertex in the class of the new format. 0.
    int SetVertexFormat(int format);
    void SetColor(const Kit_RGB& colour) { m_colour = colour; }
    Kit_RGB GetColor() const { return m_colour; }
    void SetAttachedObject(const Kit_SmartPtr<Kit_Object>& material) { m_material = material; }
    const Kit_SmartPtr<Kit_Object>& GetAttachedObject() const { return m_material; }

    // Takes ownership; 1 for null.
    int AddMeshFace(Kit_mesh_face* face);
    // Deletes face i; the faces after it move down. 1 for a bad index.
    int RemoveFace(unsigned i);
    unsigned GetNumFaces() const { return static_cast<unsigned>(m_faces.size()); }
    Kit_mesh_face* GetFace(unsigned i) const;

    int AddVertex(const Kit_pnt* position, const Kit_pnt* normal, const Kit_RGB* colour, float u,
                  float v);
    unsigned GetNumVertices() const { return static_cast<unsigned>(m_vertices.size()); }
    int GetVertexPosition(unsigned i, Kit_pnt& out) const;
    // The origin when the call fails.
    Kit_pnt GetVertexPosition(unsigned i) const;
    // A face whose "norm" is not zero gives its normal instead of the
    // vertex's.
    int GetVertexNormal(unsigned i, Kit_pnt& out, const Kit_mesh_face* face) const;
    int GetVertexColor(unsigned i, Kit_RGB& out) const;
    int SetVertex(unsigned i, const Kit_pnt* position, const Kit_pnt* normal, const Kit_RGB* colour,
                  float u, float v);
    int SetVertexNormal(unsigned i, const Kit_pnt* normal);
    int SetVertexUV(unsigned i, float u, float v);
    // 2 without texture coordinates in the format, 1 on a bad index.
    int GetVertexUV(unsigned i, float& u, float& v) const;

    // Sum of the faces' elements: the number of triangles once exploded.
    unsigned GetNumTriangles() const;
    int ExplodeToTriangles();

    // Writes the plain triangles as a binary STL file: an 80-byte header of
    // spaces, the number of triangle records, then one 50-byte record per
    // triangle (normal from the corners, three corners, a zero word).
    // Returns the number of strips, fans, polygons and loop sets that were
    // not written (0 once exploded), or kitErrorOpenOutputFile when the
    // file cannot be opened or fully written (the partial file is removed).
    int WriteSTL(const Kit_string& path) const;

private:
    std::uint8_t m_flag;
    Kit_RGB m_colour;
    int m_format;
    Kit_SmartPtr<Kit_Object> m_material;
    std::vector<std::unique_ptr<Kit_mesh_vertex>> m_vertices;
    std::vector<std::unique_ptr<Kit_mesh_face>> m_faces;
};
