#pragma once
// Kit_mesh_face: one face of a mesh: plain triangles, triangle strips and
// fans, polygons, loop sets, polylines and isolated points, all as indices
// into the owning mesh's vertex table, plus the face's own attributes.
// Indices are checked against the mesh's vertex table when added (a face
// without a mesh cannot check them) and again wherever they are read.

#include <cstdint>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_object.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"

class Kit_mesh;

// A cylindrical face: axis, centre and radius.
class Kit_CylinderInfo {
public:
    void SetAxis(const Kit_pnt& axis) { m_axis = axis; }
    const Kit_pnt& GetAxis() const { return m_axis; }
    void SetCenter(const Kit_pnt& center) { m_center = center; }
    const Kit_pnt& GetCenter() const { return m_center; }
    void SetRadius(double radius) { m_radius = radius; }
    double GetRadius() const { return m_radius; }

private:
    Kit_pnt m_axis{0.0, 0.0, 0.0};
    Kit_pnt m_center{0.0, 0.0, 0.0};
    double m_radius = 0.0;
};

using Kit_MeshIndices = Kit_tab<int>;

class Kit_mesh_face : public Kit_Object {
public:
    static constexpr int kClassId = kitClassMeshFace;

    explicit Kit_mesh_face(Kit_mesh* mesh);
    // A copy owned by mesh with every index raised by offset; the
    // sub-entities and the attribute map are shared with the source.
    Kit_mesh_face(const Kit_mesh_face& source, Kit_mesh* mesh, int offset);
    Kit_mesh_face& operator=(const Kit_mesh_face&) = delete;
    ~Kit_mesh_face() override;

    static Kit_mesh_face* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    Kit_mesh* GetMesh() const { return m_mesh; }

    // Content. Each adder returns 0, or 1 and stores nothing when an index
    // is outside the mesh's vertex table, and as stated below.
    // 1 unless the count is a multiple of three.
    int AddTriangles(const Kit_MeshIndices& indices);
    // 1 without a mesh or with fewer than 3 indices.
    int AddTriangleStrip(const Kit_MeshIndices& indices);
    int AddTriangleFan(const Kit_MeshIndices& indices);
    int AddPolygon(const Kit_MeshIndices& indices);
    int AddLoopSet(const Kit_tab<Kit_MeshIndices>& loops);
    int AddPolyline(const Kit_MeshIndices& indices);
    int AddPointIndex(int index);
    // Adds the vertices to the mesh (1 without a mesh); the optional arrays
    // run parallel to the positions and may be shorter (missing values are
    // taken as absent).
    int AddVertices(const Kit_tab<Kit_pnt>& positions, const Kit_tab<Kit_pnt>* normals = nullptr,
                    const Kit_tab<Kit_RGB>* colours = nullptr, const Kit_tab<float>* us = nullptr,
                    const Kit_tab<float>* vs = nullptr);
    // The vertices added, then one polyline (or points) of the given
    // indices shifted past the vertices the mesh had before. The indices
    // must name given vertices (1 and nothing added otherwise).
    int AddPolylineWithVertices(const Kit_MeshIndices& indices, const Kit_tab<Kit_pnt>& positions,
                                const Kit_tab<Kit_pnt>* normals = nullptr,
                                const Kit_tab<Kit_RGB>* colours = nullptr,
                                const Kit_tab<float>* us = nullptr,
                                const Kit_tab<float>* vs = nullptr);
    int AddPointsWithVertices(const Kit_MeshIndices& indices, const Kit_tab<Kit_pnt>& positions,
                              const Kit_tab<Kit_pnt>* normals = nullptr,
                              const Kit_tab<Kit_RGB>* colours = nullptr,
                              const Kit_tab<float>* us = nullptr,
                              const Kit_tab<float>* vs = nullptr);
    // Objects attached to the face: the attribute records (Kit_Info) of its
    // polylines and point sets, one per element, in element order.
    int AddSubEntity(const Kit_SmartPtr<Kit_Object>& entity);

    int GetNumSubEntities() const { return static_cast<int>(m_subEntities.size()); }
    // Null beyond the list.
    const Kit_SmartPtr<Kit_Object>* GetSubEntity(int i) const;
    int GetNumTriangles() const { return static_cast<int>(m_triangles.size() / 3); }
    // The three indices of triangle t; null beyond the triangles.
    const int* GetTriangleIndices(int t) const;
    // Corner k (0-2) of triangle t; the origin when either is out of range
    // or the index names no vertex.
    Kit_pnt GetTriangleVertex(int t, int k) const;
    // (P1 - P0) x (P2 - P0), normalised unless its norm is 1e-8 or less.
    Kit_pnt GetTriangleNormal(int t) const;
    int GetNumTriangleStrips() const { return static_cast<int>(m_strips.size()); }
    int GetNumTriangleFans() const { return static_cast<int>(m_fans.size()); }
    int GetNumPolygons() const { return static_cast<int>(m_polygons.size()); }
    int GetNumLoopSets() const { return static_cast<int>(m_loopSets.size()); }
    int GetNumPolylines() const { return static_cast<int>(m_polylines.size()); }
    // Null beyond the list.
    const Kit_MeshIndices* GetPolyline(int i) const;
    int GetNumPoints() const { return static_cast<int>(m_points.size()); }
    const Kit_MeshIndices& GetTriangles() const { return m_triangles; }
    const Kit_MeshIndices& GetPoints() const { return m_points; }

    // Plain triangles plus strips, fans, polygons and loop sets.
    unsigned GetNumElements() const;
    // Append the triangles of every strip, fan or polygon to the target
    // (1 for a null target). A polygon adds its centroid to the mesh.
    int ExplodeStrips(Kit_MeshIndices* target) const;
    int ExplodeFans(Kit_MeshIndices* target) const;
    int ExplodePolygons(Kit_MeshIndices* target) const;
    // Strips, fans and polygons become plain triangles; loop sets are
    // dropped. 0.
    int ExplodeToTriangles();

    // Attributes, kept in the face's attribute map (made on first write).
    void SetNormal(const Kit_pnt& normal);
    Kit_pnt GetNormal() const;
    void SetType(int type);
    void SetCylinderInfo(const Kit_CylinderInfo& info);
    // An unset colour (negative red) is not stored.
    void SetColor(const Kit_RGB& colour);
    Kit_RGB GetColor() const;
    // A null string is not stored.
    void SetName(const Kit_string& name);
    Kit_string GetName() const;
    void SetInfoId(int id);
    // -1 without an attribute map.
    int GetInfoId() const;
    const Kit_SmartPtr<Kit_Info>& GetInfo() const { return m_info; }

private:
    Kit_Info& Info();
    // True when every index names a vertex of the mesh (or there is no
    // mesh to ask).
    bool IndicesValid(const Kit_MeshIndices& indices) const;
    bool HasVertex(int index) const;
    // The vertices, then their indices as one polyline or as points; 1 and
    // nothing added when an index names none of the given vertices.
    int AddWithVertices(Kit_MeshIndices& points, bool asPolyline, const Kit_MeshIndices& indices,
                        const Kit_tab<Kit_pnt>& positions, const Kit_tab<Kit_pnt>* normals,
                        const Kit_tab<Kit_RGB>* colours, const Kit_tab<float>* us,
                        const Kit_tab<float>* vs);
    Kit_pnt Position(int index) const;

    Kit_mesh* m_mesh;
    Kit_MeshIndices m_triangles;
    Kit_tab<Kit_MeshIndices> m_polygons;
    Kit_tab<Kit_MeshIndices> m_strips;
    Kit_tab<Kit_MeshIndices> m_fans;
    Kit_tab<Kit_tab<Kit_MeshIndices>> m_loopSets;
    Kit_tab<Kit_MeshIndices> m_polylines;
    Kit_MeshIndices m_points;
    Kit_tab<Kit_SmartPtr<Kit_Object>> m_subEntities;
    Kit_SmartPtr<Kit_Info> m_info;
};
