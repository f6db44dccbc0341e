#pragma once
// The vertices of a mesh: one class per vertex format, each adding what the
// format holds (normal, colour, texture coordinates) to a position. Values
// are stored as single-precision floats and cross the interface as doubles.

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_rgb.h"

class Kit_transfo;

// Bits of a mesh's vertex format.
enum Kit_MeshVertexFormat : int {
    kitMeshPositions = 1,
    kitMeshNormals = 2,
    kitMeshColors = 4,
    kitMeshTexture = 8,
};

class Kit_mesh_vertex {
public:
    explicit Kit_mesh_vertex(const Kit_pnt* position);
    virtual ~Kit_mesh_vertex();

    Kit_pnt GetPosition() const;
    // The zero vector, the unset colour and 0 where the class holds nothing.
    virtual Kit_pnt GetNormal() const;
    virtual Kit_RGB GetColor() const;
    virtual float GetU() const;
    virtual float GetV() const;
    int SetPosition(const Kit_pnt& position);
    // 0 when stored, 1 when the class holds no such value.
    virtual int SetNormal(const Kit_pnt& normal);
    virtual int SetColor(const Kit_RGB& colour);
    virtual int SetU(float u);
    virtual int SetV(float v);
    // The position as a point (and, with normals, the normal as a direction,
    // not renormalised). 0.
    virtual int Transform(const Kit_transfo& placement);

    // A vertex of the class the format selects (texture, else colours,
    // else normals, else positions only) built from the values given.
    static Kit_mesh_vertex* CreateForFormat(int format, const Kit_pnt* position,
                                            const Kit_pnt* normal, const Kit_RGB* colour, float u,
                                            float v);

private:
    float m_position[3];
};

class Kit_mesh_vertex_norm : public Kit_mesh_vertex {
public:
    Kit_mesh_vertex_norm(const Kit_pnt* position, const Kit_pnt* normal);
    Kit_pnt GetNormal() const override;
    int SetNormal(const Kit_pnt& normal) override;
    int Transform(const Kit_transfo& placement) override;

private:
    float m_normal[3];
};

class Kit_mesh_vertex_norm_color : public Kit_mesh_vertex_norm {
public:
    Kit_mesh_vertex_norm_color(const Kit_pnt* position, const Kit_pnt* normal,
                               const Kit_RGB* colour);
    Kit_RGB GetColor() const override;
    int SetColor(const Kit_RGB& colour) override;

private:
    Kit_RGB m_colour;
};

class Kit_mesh_vertex_norm_color_uv : public Kit_mesh_vertex_norm_color {
public:
    Kit_mesh_vertex_norm_color_uv(const Kit_pnt* position, const Kit_pnt* normal,
                                  const Kit_RGB* colour, float u, float v);
    float GetU() const override { return m_u; }
    float GetV() const override { return m_v; }
    int SetU(float u) override;
    int SetV(float v) override;

private:
    float m_u;
    float m_v;
};
