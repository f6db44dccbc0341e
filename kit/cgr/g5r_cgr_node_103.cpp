// Type 103: the tessellation of one shape in the older layout: a header with
// the geometry key, an indexed vertex block, face records that may name the
// plane or cylinder they lie on, edge polylines over the node's vertices or
// texture coordinates, and an optional wire part.
#include "kit/cgr/g5r_cgr_node_103.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_arrays.h"
#include "kit/cgr/g5r_cgr_nodes.h"
#include "kit/cgr/g5r_cgr_post_read.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_mesh_face.h"

namespace {

// A face record takes at least its kind byte, id, shape length, the 41
// bytes, four escaped counts, the 2 bytes of kind 'P', a byte and the three
// zero bytes of a second-batch face without a colour.
constexpr std::uint64_t kMinFaceRecord = 1 + 4 + 2 + 41 + 4 + 2 + 1 + 3;
// An edge record: id, attribute length and point count.
constexpr std::uint64_t kMinEdgeRecord = 4 + 2 + 1;
// The lead of a face part is an escaped count unless a face record starts
// at once (its kind byte).
constexpr std::uint8_t kKindP = 'P';
constexpr std::uint8_t kKindQ = 'Q';
// Mesh format with positions, normals, colours and texture coordinates.
constexpr int kTexturedFormat = 15;

const Kit_RGB kEdgeColour(0, 0, 0, 255);

// The shape block of a face record: '3' '2' a plane, '3' '3' a cylinder
// (centre, axis x and y, radius, big-endian) with the cursor right after
// what was read; any other block is stepped over whole.
std::optional<std::array<double, 6>> ReadShape(g5r_CgrReader& reader, Kit_mesh_face* face)
{
    auto& in = reader.in;
    const std::int16_t length = g5r_cgr_read_short(reader);
    if (length <= 0) return std::nullopt;
    const std::int64_t start = in.Offset();
    const std::uint8_t a = in.ReadByte();
    const std::uint8_t b = in.ReadByte();
    if (a == '3' && b == '2') {
        if (face) face->SetType(1);
        return std::nullopt;
    }
    if (a == '3' && b == '3') {
        std::array<double, 6> v{};
        for (double& value : v) value = g5r_cgr_read_float_big(reader);
        if (face) face->SetType(0);
        return v;
    }
    in.Seek(start + length);
    in.Require(0);
    return std::nullopt;
}

// The axis's third component is not stored (a z-axis cylinder keeps (0, 0)):
// it is taken as the one that puts the face's corners on the cylinder.
void SetCylinder(Kit_mesh_face& face, const std::array<double, 6>& v)
{
    const Kit_pnt centre(v[0], v[1], v[2]);
    Kit_CylinderInfo cylinder;
    cylinder.SetCenter(centre);
    cylinder.SetAxis(g5r_cgr_cylinder_axis(v[3], v[4], centre, std::abs(v[5]),
                                           g5r_cgr_face_points(*face.GetMesh(), face)));
    cylinder.SetRadius(v[5]);
    face.SetCylinderInfo(cylinder);
}

void ReadTextureCoordinates(g5r_CgrReader& reader, Kit_mesh* mesh, std::int32_t vertexCount)
{
    if (mesh) mesh->SetVertexFormat(kTexturedFormat);
    if (vertexCount <= 0) return;
    reader.in.RequireCount(static_cast<std::uint64_t>(vertexCount), 8, "texture coordinates");
    for (std::int32_t i = 0; i < vertexCount; ++i) {
        const auto u = static_cast<float>(g5r_cgr_read_float(reader));
        const auto v = static_cast<float>(g5r_cgr_read_float(reader));
        if (mesh) mesh->SetVertexUV(static_cast<unsigned>(i), u, v);
    }
}

}  // namespace

void g5r_cgr_read_103_face_records(g5r_CgrReader& reader, Kit_mesh* mesh, g5r_CgrFaceTable& faces,
                                   std::int32_t count, std::int32_t vertexCount, int batch)
{
    auto& in = reader.in;
    if (count <= 0) return;
    in.RequireCount(static_cast<std::uint64_t>(count), kMinFaceRecord, "type-103 face records");
    for (std::int32_t i = 0; i < count; ++i) {
        std::unique_ptr<Kit_mesh_face> face(mesh ? new Kit_mesh_face(mesh) : nullptr);
        const std::uint8_t kind = in.ReadByte();
        const std::int32_t id = g5r_cgr_read_int(reader);
        if (face) {
            face->SetType(2);
            face->SetInfoId(id);
        }
        const auto cylinder = ReadShape(reader, face.get());
        in.Skip(41);
        Kit_RGB colour;
        g5r_cgr_read_indexed_face_block(reader, face.get(), vertexCount, kind, colour, batch);
        if (!face) {
            if (reader.ColourMode() && id != 0) reader.colourMap[static_cast<std::uint32_t>(id)] = colour;
            continue;
        }
        if (cylinder) SetCylinder(*face, *cylinder);
        // A second-batch face is read and dropped.
        if (batch == 0) faces.push_back(std::move(face));
    }
}

void g5r_cgr_read_103_edges(g5r_CgrReader& reader, Kit_mesh* mesh, std::int32_t edgeCount,
                            std::int32_t vertexCount, std::int32_t faceCount)
{
    auto& in = reader.in;
    if (in.Remaining() <= 0) return;
    const std::int32_t e = std::max(edgeCount, 0);
    if (e > 0) in.RequireCount(static_cast<std::uint64_t>(e), kMinEdgeRecord, "type-103 edges");
    std::unique_ptr<Kit_mesh_face> face(mesh && e > 0 ? new Kit_mesh_face(mesh) : nullptr);
    std::vector<Kit_MeshIndices> polylines;
    std::vector<Kit_SmartPtr<Kit_Info>> infos;
    for (std::int32_t i = 0; i < e; ++i) {
        ++reader.edgeCount;
        const std::int32_t id = g5r_cgr_read_int(reader);
        Kit_SmartPtr<Kit_Info> info;
        if (face) info = g5r_cgr_new_curve_info(id, 2);
        g5r_cgr_read_curve_attributes(reader, info.get());
        const std::int32_t c = g5r_cgr_read_escaped(reader);
        g5r_cgr_require_values(reader, c, "edge indices");
        Kit_MeshIndices indices;
        for (std::int32_t k = 0; k < c; ++k) indices.push_back(g5r_cgr_read_value(reader, vertexCount));
        if (info) info->SetColorId(g5r_cgr_colour_id(kEdgeColour));
        if (reader.ColourMode() && id != 0) reader.colourMap[static_cast<std::uint32_t>(id)] = kEdgeColour;
        if (face) {
            polylines.push_back(std::move(indices));
            infos.push_back(info);
        }
        // A record cut after an edge: nothing more of it is read.
        if (in.Remaining() <= 0) return;
    }
    if (face) {
        for (std::size_t j = 0; j < polylines.size(); ++j) {
            face->AddSubEntity(Kit_SmartPtr<Kit_Object>(infos[j].get()));
            g5r_cgr_check_indices(reader, face.get(), polylines[j]);
            face->AddPolyline(polylines[j]);
        }
        mesh->AddMeshFace(face.release());
    }
    if (reader.release < 13) {
        g5r_cgr_require_values(reader, e, "edge values");
        for (std::int32_t i = 0; i < e; ++i) g5r_cgr_read_value(reader, faceCount);
    } else if (in.PeekByte() == 0) {
        in.Skip(1 + 4 * static_cast<std::int64_t>(e));
    } else {
        in.Skip(1 + 2 * static_cast<std::int64_t>(e));
    }
}

void g5r_cgr_read_node_103_faces(g5r_CgrReader& reader, Kit_mesh* mesh, g5r_CgrFaceTable& faces,
                                 std::int32_t faceCount, std::int32_t vertexCount,
                                 std::uint8_t wireFlag, std::int32_t edgeCount)
{
    auto& in = reader.in;
    const std::uint8_t lead = in.PeekByte();
    if (lead != kKindP && lead != kKindQ) g5r_cgr_read_escaped(reader);
    g5r_cgr_read_103_face_records(reader, mesh, faces, faceCount, vertexCount, 0);
    in.Skip(4 + 4);
    if (wireFlag == 0) {
        g5r_cgr_read_103_edges(reader, mesh, edgeCount, vertexCount, faceCount);
        const std::uint8_t second = in.ReadByte();
        if (second != 0) {
            in.Skip(8 + 4);
            g5r_cgr_read_103_face_records(reader, mesh, faces, second, vertexCount, 1);
        }
        return;
    }
    if (in.ReadByte() != 0) ReadTextureCoordinates(reader, mesh, vertexCount);
    const std::int32_t second = g5r_cgr_read_escaped(reader);
    if (second != 0) {
        in.Skip(8 + 4);
        g5r_cgr_read_103_face_records(reader, mesh, faces, second, vertexCount, 1);
        return;
    }
    if (in.PeekByte() == 0 || vertexCount == 0) {
        in.Skip(1);
        return;
    }
    g5r_cgr_skip_edge_entries(reader, g5r_cgr_read_escaped(reader));
}

int g5r_cgr_read_node_103(g5r_CgrReader& reader, Pcgrr::Cgr_node* node)
{
    auto& in = reader.in;
    const std::int64_t p = in.Offset();
    node->recordOffset = static_cast<std::int32_t>(p);
    g5r_CgrGeometry& geometry = node->Geometry();
    in.Skip(2);
    // -1 - D, which cannot overflow.
    geometry.dataWord = ~g5r_cgr_read_int(reader);
    geometry.dataOffset = static_cast<std::int32_t>(p + 6);
    // Not read: 8 bytes, a colour, 2 bytes and five floats (in the files
    // seen, a sphere holding every vertex: radius, 0, centre).
    in.Skip(8 + 4 + 2 + 20);
    const std::int32_t key = g5r_cgr_read_int(reader);
    Kit_SmartPtr<Kit_mesh> mesh;
    if (reader.BuildMode()) mesh = g5r_cgr_new_mesh(kitMeshPositions, key);
    if (reader.IndexMode()) {
        geometry.keys.insert(geometry.keys.end(), {node->recordOffset, key, node->recordOffset});
    }
    in.Skip(2);
    const std::uint8_t wireFlag = in.ReadByte();
    if (reader.release >= 10) in.Skip(1);

    std::int32_t faceCount = 0;
    std::int32_t vertexCount = 0;
    std::int32_t edgeCount = 0;
    g5r_cgr_read_indexed_vertex_block(reader, node, mesh.get(), faceCount, vertexCount, edgeCount);
    geometry.vertexCount = vertexCount;
    if (faceCount != 0) {
        g5r_CgrFaceTable faces;
        g5r_cgr_read_node_103_faces(reader, mesh.get(), faces, faceCount, vertexCount, wireFlag,
                                    edgeCount);
        if (mesh) {
            for (auto& face : faces) mesh->AddMeshFace(face.release());
        }
    } else {
        // 5 bytes, a colour and 2 bytes, none of them used.
        in.Skip(11);
    }
    if (mesh) geometry.mesh = mesh;
    if (in.Remaining() > 0) {
        if (wireFlag != 0) g5r_cgr_read_103_wires(reader, *node, key);
        g5r_cgr_skip_zero_run(reader);
    }
    node->headerEndOffset = static_cast<std::int32_t>(in.Offset());
    return 0;
}
