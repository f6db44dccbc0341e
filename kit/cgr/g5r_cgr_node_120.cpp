// Type 120: wire elements, each a polyline with an id, an optional line or
// circle attribute block, its points and its colour.
#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_faces.h"
#include "kit/cgr/g5r_cgr_nodes.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_mesh_face.h"

// CurveType starts at 2, neither line nor circle; g5r_cgr_read_curve_attributes overwrites it when
// the attribute block says otherwise. The type argument becomes "Type", which a caller may replace
// later.
Kit_SmartPtr<Kit_Info> g5r_cgr_new_curve_info(std::int32_t id, int type)
{
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    info->SetId(id);
    info->SetValue("Type", Kit_Val(type));
    info->SetValue("CurveType", Kit_Val(2));
    return info;
}

// Reads a count, one byte and the points, and gives up on a null face only after that, so the
// cursor moves equally in every mode. Each call adds one attribute record and one polyline, which
// keeps the two in step on a face shared by several wires. A caller that passes a face must pass
// its info as well.
void g5r_cgr_read_point_polyline(g5r_CgrReader& reader, Kit_mesh_face* face,
                                 const Kit_SmartPtr<Kit_Info>& info, const char* field)
{
    const std::int32_t count = g5r_cgr_read_count(reader, 12, field);
    reader.in.Skip(1);
    Kit_tab<Kit_pnt> points;
    Kit_MeshIndices indices;
    for (std::int32_t k = 0; k < count; ++k) {
        points.push_back(g5r_cgr_read_point(reader));
        indices.push_back(k);
    }
    if (!face) return;
    face->AddSubEntity(Kit_SmartPtr<Kit_Object>(info.get()));
    face->AddPolylineWithVertices(indices, points);
}

void g5r_cgr_read_circle(g5r_CgrReader& reader, Kit_Info* info)
{
    double v[4];
    // Centre x, y, z, then the radius, all big-endian, read even when there is no info to fill.
    for (double& value : v) value = g5r_cgr_read_float_big(reader);
    if (!info) return;
    info->SetValue("CurveType", Kit_Val(0));
    info->SetValue("CenterX", Kit_Val(v[0]));
    info->SetValue("CenterY", Kit_Val(v[1]));
    info->SetValue("CenterZ", Kit_Val(v[2]));
    info->SetValue("Radius", Kit_Val(v[3]));
}

// Returns the same number it stores as CurveType (0 circle, 1 line, 2 anything else), so a caller
// without an info still learns the type.
int g5r_cgr_read_curve_attributes(g5r_CgrReader& reader, Kit_Info* info)
{
    auto& in = reader.in;
    const std::int16_t length = g5r_cgr_read_short(reader);
    if (length <= 0) return 2;
    const std::int64_t start = in.Offset();
    in.Require(2);
    const std::uint8_t a = in.ReadByte();
    const std::uint8_t b = in.ReadByte();
    // For a line or circle the cursor stays right behind what was read, and the block's length is
    // not used.
    if (a == '3' && b == '6') {
        if (info) info->SetValue("CurveType", Kit_Val(1));
        return 1;
    }
    if (a == '3' && b == '7') {
        g5r_cgr_read_circle(reader, info);
        return 0;
    }
    // The length counts from its first byte after the length field: a block of 10 that starts at
    // 500 ends at 510, whatever the two bytes read above were.
    in.Seek(start + length);
    in.Require(0);
    return 2;
}

int g5r_cgr_read_node_120(g5r_CgrReader& reader, Pcgrr::Cgr_node* node)
{
    auto& in = reader.in;
    const std::int64_t p = in.Offset();
    node->recordOffset = static_cast<std::int32_t>(p);
    g5r_CgrGeometry& geometry = node->Geometry();
    in.Skip(2);
    g5r_cgr_read_int(reader);
    // Puts the key at p + 37 from release 14 on, else at p + 40 (2 + 4 + 31 or 34), as in type
    // 100.
    in.Skip(reader.release >= 14 ? 31 : 34);
    const std::int32_t key = g5r_cgr_read_int(reader);
    in.Skip(16);
    if (reader.MeshQuery()) {
        geometry.mesh = g5r_cgr_new_mesh(kitMeshPositions, key);
    } else if (reader.IndexMode()) {
        geometry.keys.insert(geometry.keys.end(), {node->recordOffset, key, node->recordOffset});
    }
    // The least size of one element: id, attribute length, point count, a byte and 8 bytes more.
    const std::int32_t wires = g5r_cgr_read_count(reader, 4 + 2 + 1 + 1 + 8, "wire elements");
    std::unique_ptr<Kit_mesh_face> face;
    // One face collects all wires of the node and joins the mesh once, after the loop.
    if (wires != 0 && geometry.mesh) face = std::make_unique<Kit_mesh_face>(geometry.mesh.get());
    for (std::int32_t i = 0; i < wires; ++i) {
        ++reader.edgeCount;
        const std::int32_t id = g5r_cgr_read_int(reader);
        Kit_SmartPtr<Kit_Info> info;
        if (face) {
            info = g5r_cgr_new_curve_info(id, 1);
        } else if (reader.IndexMode()) {
            geometry.elementKinds.push_back(1);
        }
        g5r_cgr_read_curve_attributes(reader, info.get());
        g5r_cgr_read_point_polyline(reader, face.get(), info, "wire points");
        std::vector<Kit_RGB> colours;
        // Asks for a single colour, since each wire carries its own; the map entry below uses the
        // first one returned.
        g5r_cgr_read_subentity_colours(reader, 1, 120, 120, face.get(), colours);
        if (reader.ColourMode() && id != 0 && !colours.empty()) {
            reader.colourMap[static_cast<std::uint32_t>(id)] = colours.front();
        }
    }
    if (face) geometry.mesh->AddMeshFace(face.release());
    const std::int32_t trailing = g5r_cgr_read_count(reader, 20, "wire trailer");
    // Widened before multiplying, so a large count cannot overflow 32 bits.
    in.Skip(20 * static_cast<std::int64_t>(trailing));
    if (trailing > 0) {
        // These colours are read just to move the cursor past them.
        std::vector<Kit_RGB> dropped;
        g5r_cgr_read_subentity_colours(reader, trailing, 5, wires > 0 ? 120 : 0, nullptr, dropped);
    }
    if (in.Remaining() <= 0) {
        node->headerEndOffset = static_cast<std::int32_t>(in.Offset());
        return 0;
    }
    // A result of 1 ends the record here, and the node reader passes that 1 on to its caller
    // instead of finishing the record.
    if (g5r_cgr_skip_record_marker(reader) == 1) {
        node->headerEndOffset = static_cast<std::int32_t>(in.Offset());
        return 1;
    }
    // The same tail rule as in type 161: above 1 it is consumed, with four more bytes after 0xFF.
    const std::uint8_t tail = in.PeekByte();
    if (tail > 1) {
        in.Skip(1);
        if (tail == 0xFF) in.Skip(4);
    }
    return g5r_cgr_finish_record(reader, node);
}
