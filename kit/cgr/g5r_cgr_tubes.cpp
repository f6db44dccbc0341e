// Types 99 and 101: tubes. Type 99 carries three tube records (rings round
// ring centres), of which the first is meshed; type 101 a straight tube: a
// section ring swept along the axis from the first to the last axis point,
// with its two end caps.
#include <memory>

#include "kit/cgr/g5r_cgr_dispatch.h"
#include "kit/cgr/g5r_cgr_nodes.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/cgr/g5r_cgr_tube_records.h"

namespace {

// Between the header's counted entries and the first tube record (type 99).
constexpr std::int64_t kTubeLead = 46;
// Between two tube records.
constexpr std::int64_t kTubeGap = 40;
// Before and after each section record (type 101).
constexpr std::int64_t kSectionGap = 6;

struct TubeHeader {
    Kit_RGB colour;
    std::int32_t key = 0;
};

// The header both tube types share, up to and with the counted entries; in
// index mode the node's keys.
TubeHeader ReadTubeHeader(g5r_CgrReader& reader, Pcgrr::Cgr_node& node)
{
    auto& in = reader.in;
    node.recordOffset = static_cast<std::int32_t>(in.Offset());
    in.Skip(2);
    g5r_cgr_read_int(reader);
    if (reader.release >= 14) {
        if (in.ReadByte() == 0xFF) in.Skip(4);
    } else {
        in.Skip(4);
    }
    TubeHeader header;
    header.colour = g5r_cgr_read_colour(reader);
    in.Skip(22);
    header.key = g5r_cgr_read_int(reader);
    if (reader.IndexMode()) {
        node.Geometry().keys.insert(node.Geometry().keys.end(),
                                    {node.recordOffset, header.key, node.recordOffset});
    }
    g5r_cgr_read_int(reader);
    const std::uint8_t entries = in.ReadByte();
    in.Skip(4 * static_cast<std::int64_t>(entries));
    return header;
}

// The record marker, then the record prefix whose reference keys are
// registered at the offset after it. 1 when the marker found the data end.
int TubeRecordEnd(g5r_CgrReader& reader, Pcgrr::Cgr_node& node)
{
    auto& in = reader.in;
    if (g5r_cgr_skip_record_marker(reader) == 1) {
        node.headerEndOffset = static_cast<std::int32_t>(in.Offset());
        return 1;
    }
    std::vector<std::int32_t> keys;
    g5r_cgr_read_record_prefix(reader, keys);
    const auto end = static_cast<std::int32_t>(in.Offset());
    node.headerEndOffset = end;
    g5r_cgr_register_reference_keys(reader, keys, end);
    return 0;
}

// The straight tube's mesh: the side strip, a cap fan round each axis end
// and, when the section has points, the two end rings as polylines.
Kit_SmartPtr<Kit_mesh> BuildStraightTube(const g5r_CgrTubeSection& section, const Kit_pnt& a,
                                         const Kit_pnt& b, const TubeHeader& header)
{
    const Kit_pnt axis = b - a;
    const double length = axis.Norm();
    Kit_pnt direction = axis;
    if (length < 1e-8) {
        // No axis to follow: the section's own plane gives the direction.
        direction = section.ends[0].Cross(section.ends[1]);
        direction.Normalize();
    } else {
        direction = axis / length;
    }
    g5r_CgrRing far;
    far.reserve(section.ring.size());
    for (const Kit_pnt& point : section.ring) far.push_back(point + direction * length);

    g5r_CgrRingStrips strips = g5r_cgr_build_ring_strips({section.ring, far});
    std::vector<Kit_MeshIndices> tables;
    std::int32_t count = strips.vertexCount;
    if (!strips.strips.empty()) {
        g5r_cgr_collect_ring_indices(strips.strips.front(), strips.points, count, a, b, tables,
                                     true, true);
    }

    Kit_SmartPtr<Kit_mesh> mesh = g5r_cgr_new_mesh(kitMeshPositions | kitMeshNormals, header.key);
    for (const Kit_pnt& point : strips.points) mesh->AddVertex(&point, nullptr, nullptr, 0, 0);
    auto side = std::make_unique<Kit_mesh_face>(mesh.get());
    auto start = std::make_unique<Kit_mesh_face>(mesh.get());
    auto end = std::make_unique<Kit_mesh_face>(mesh.get());
    for (const Kit_MeshIndices& strip : strips.strips) side->AddTriangleStrip(strip);
    for (std::size_t k = 0; k < tables.size(); ++k) {
        Kit_mesh_face& cap = k == 0 ? *start : *end;
        cap.AddTriangleFan(tables[k]);
        g5r_cgr_set_radial_normals(k == 0 ? a : b, tables[k], *mesh);
    }
    side->SetColor(header.colour);
    start->SetColor(header.colour);
    start->SetNormal(-direction);
    start->SetType(1);
    end->SetColor(header.colour);
    end->SetNormal(direction);
    end->SetType(1);
    mesh->AddMeshFace(side.release());
    mesh->AddMeshFace(start.release());
    mesh->AddMeshFace(end.release());
    if (!section.ring.empty()) g5r_cgr_add_end_ring_face(*mesh, section.ring, far);
    return mesh;
}

}  // namespace

int g5r_cgr_read_node_99(g5r_CgrReader& reader, Pcgrr::Cgr_node* node)
{
    auto& in = reader.in;
    const TubeHeader header = ReadTubeHeader(reader, *node);
    in.Skip(kTubeLead);
    g5r_cgr_read_tube(reader, *node, true);
    in.Skip(kTubeGap);
    g5r_cgr_read_tube(reader, *node, false);
    in.Skip(kTubeGap);
    g5r_cgr_read_tube(reader, *node, false);
    const std::int32_t points = g5r_cgr_read_count(reader, 12, "tube points");
    in.Skip(1);
    in.Skip(12 * static_cast<std::int64_t>(points));
    g5r_CgrGeometry& geometry = node->Geometry();
    if (reader.MeshQuery() && geometry.mesh) {
        g5r_cgr_set_mesh_id(*geometry.mesh, header.key);
        // The strip face takes the tube colour; the end rings keep their black.
        for (unsigned i = 0; i < geometry.mesh->GetNumFaces(); ++i) {
            Kit_mesh_face* face = geometry.mesh->GetFace(i);
            if (face && face->GetNumSubEntities() == 0) face->SetColor(header.colour);
        }
    }
    return TubeRecordEnd(reader, *node);
}

int g5r_cgr_read_node_101(g5r_CgrReader& reader, Pcgrr::Cgr_node* node)
{
    auto& in = reader.in;
    const TubeHeader header = ReadTubeHeader(reader, *node);
    in.Skip(kSectionGap);
    g5r_CgrTubeSection section;
    g5r_cgr_read_tube_section(reader, &section);
    in.Skip(kSectionGap);
    g5r_cgr_read_tube_section(reader, nullptr);
    in.Skip(kSectionGap);
    g5r_cgr_read_tube_section(reader, nullptr);
    in.Skip(kSectionGap);

    const std::int32_t count = g5r_cgr_read_point_count16(reader, "CGR straight tube axis");
    Kit_pnt a(0, 0, 0);
    Kit_pnt b(0, 0, 0);
    for (std::int32_t i = 0; i < count; ++i) {
        b = g5r_cgr_read_point(reader);
        if (i == 0) a = b;
    }

    g5r_CgrGeometry& geometry = node->Geometry();
    if (reader.BuildMode()) {
        geometry.mesh = BuildStraightTube(section, a, b, header);
    } else {
        geometry.elementKinds.push_back(2);
    }
    return TubeRecordEnd(reader, *node);
}
