/*
 * Implements a chain of vertex classes, each adding storage to the one before: position, then
 * normal, then colour, then texture coordinates. The base class answers for values it does not
 * hold with defaults and refuses to set them, so callers can treat vertices of any format alike.
 * CreateForFormat picks the class from the format bits, and Store and Load convert between the
 * double-precision interface and the float storage.
 */
#include "kit/model/kit_mesh_vertex.h"

#include "kit/base/kit_transfo.h"

namespace {

// Narrowing to float keeps about seven significant digits, so a value read back may differ
// slightly from the one set.
void Store(float (&out)[3], const Kit_pnt& p)
{
    out[0] = static_cast<float>(p.x);
    out[1] = static_cast<float>(p.y);
    out[2] = static_cast<float>(p.z);
}

Kit_pnt Load(const float (&in)[3]) { return Kit_pnt(in[0], in[1], in[2]); }

}  // namespace

Kit_mesh_vertex::Kit_mesh_vertex(const Kit_pnt* position) : m_position{0.0f, 0.0f, 0.0f}
{
    if (position != nullptr) Store(m_position, *position);
}

Kit_mesh_vertex::~Kit_mesh_vertex() = default;

Kit_pnt Kit_mesh_vertex::GetPosition() const { return Load(m_position); }
Kit_pnt Kit_mesh_vertex::GetNormal() const { return Kit_pnt(0.0, 0.0, 0.0); }
Kit_RGB Kit_mesh_vertex::GetColor() const { return Kit_RGB(); }
float Kit_mesh_vertex::GetU() const { return 0.0f; }
float Kit_mesh_vertex::GetV() const { return 0.0f; }

int Kit_mesh_vertex::SetPosition(const Kit_pnt& position)
{
    Store(m_position, position);
    return 0;
}

// The derived classes override the setters for what they hold; a caller that ignores the 1 loses
// the value silently.
int Kit_mesh_vertex::SetNormal(const Kit_pnt&) { return 1; }
int Kit_mesh_vertex::SetColor(const Kit_RGB&) { return 1; }
int Kit_mesh_vertex::SetU(float) { return 1; }
int Kit_mesh_vertex::SetV(float) { return 1; }

int Kit_mesh_vertex::Transform(const Kit_transfo& placement)
{
    // Computed in double and rounded to float on storing, so many small transforms in a row gather
    // rounding error.
    Store(m_position, Kit_transfo::applyToPoint(placement, GetPosition()));
    return 0;
}

// The caller owns the returned vertex.
Kit_mesh_vertex* Kit_mesh_vertex::CreateForFormat(int format, const Kit_pnt* position,
                                                  const Kit_pnt* normal, const Kit_RGB* colour,
                                                  float u, float v)
{
    // Tested from the richest class down, because each class also holds what the later ones do.
    // Format 9 (positions and texture) therefore gives a vertex that has normal and colour as
    // well, and format 5 gives one with a normal.
    if ((format & kitMeshTexture) != 0) {
        return new Kit_mesh_vertex_norm_color_uv(position, normal, colour, u, v);
    }
    if ((format & kitMeshColors) != 0)
        return new Kit_mesh_vertex_norm_color(position, normal, colour);
    if ((format & kitMeshNormals) != 0) return new Kit_mesh_vertex_norm(position, normal);
    return new Kit_mesh_vertex(position);
}

Kit_mesh_vertex_norm::Kit_mesh_vertex_norm(const Kit_pnt* position, const Kit_pnt* normal)
    : Kit_mesh_vertex(position), m_normal{0.0f, 0.0f, 0.0f}
{
    // Without a normal the zero vector stays, the same answer the base class gives.
    if (normal != nullptr) Store(m_normal, *normal);
}

Kit_pnt Kit_mesh_vertex_norm::GetNormal() const { return Load(m_normal); }

int Kit_mesh_vertex_norm::SetNormal(const Kit_pnt& normal)
{
    Store(m_normal, normal);
    return 0;
}

int Kit_mesh_vertex_norm::Transform(const Kit_transfo& placement)
{
    // The base moves the position; the normal is handled separately because a direction must not
    // pick up the translation.
    Kit_mesh_vertex::Transform(placement);
    Store(m_normal, Kit_transfo::applyToDir(placement, GetNormal()));
    return 0;
}

Kit_mesh_vertex_norm_color::Kit_mesh_vertex_norm_color(const Kit_pnt* position,
                                                       const Kit_pnt* normal, const Kit_RGB* colour)
    : Kit_mesh_vertex_norm(position, normal)
{
    // A null pointer leaves the colour as Kit_RGB's default constructor made it.
    if (colour != nullptr) m_colour = *colour;
}

Kit_RGB Kit_mesh_vertex_norm_color::GetColor() const { return m_colour; }

int Kit_mesh_vertex_norm_color::SetColor(const Kit_RGB& colour)
{
    m_colour = colour;
    return 0;
}

Kit_mesh_vertex_norm_color_uv::Kit_mesh_vertex_norm_color_uv(const Kit_pnt* position,
                                                             const Kit_pnt* normal,
                                                             const Kit_RGB* colour, float u,
                                                             float v)
    : Kit_mesh_vertex_norm_color(position, normal, colour), m_u(u), m_v(v)
{
}

int Kit_mesh_vertex_norm_color_uv::SetU(float u)
{
    m_u = u;
    return 0;
}

int Kit_mesh_vertex_norm_color_uv::SetV(float v)
{
    m_v = v;
    return 0;
}
