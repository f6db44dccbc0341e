// Types 100 and 161: a list of lettered sub-records: faces with their
// vertices and normals ('P'), polylines ('R'), point sets ('T'), texts ('Y'),
// colours ('V', 0xFF) and fixed records whose values are not kept ('U').
#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_arrays.h"
#include "kit/cgr/g5r_cgr_faces.h"
#include "kit/cgr/g5r_cgr_nodes.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/cgr/g5r_cgr_text.h"
#include "kit/model/kit_mesh_face.h"

using Pcatiav5r::Binary::g5r_throw_read_error;

namespace {

// Where a record's own length field puts its end, from p.
struct Layout {
    std::int64_t lengthAt;  // offset of the int L from p
    std::int64_t endBase;   // the end is p + endBase - L
};

// The face's AddSubEntity takes a Kit_Object pointer, so the attribute record is handed over
// through its base type.
Kit_SmartPtr<Kit_Object> AsObject(const Kit_SmartPtr<Kit_Info>& info)
{
    return Kit_SmartPtr<Kit_Object>(info.get());
}

// 'T': an id, three bytes, a counted list of points and a colour.
void ReadPoints(g5r_CgrReader& reader, g5r_CgrGeometry& geometry, std::uint32_t key, Kit_mesh* mesh)
{
    // The face exists only with a mesh, yet every read below runs either way, so the cursor ends
    // at the same byte in all modes. Until release() the unique_ptr owns the face, and a read that
    // throws frees it.
    std::unique_ptr<Kit_mesh_face> face(mesh ? new Kit_mesh_face(mesh) : nullptr);
    Kit_SmartPtr<Kit_Info> info;
    if (face) info = Kit_Info::create();
    const std::int32_t id = g5r_cgr_read_int(reader);
    if (info) info->SetId(id);
    reader.in.Skip(3);
    // Each point is three floats, hence 12 bytes per entry.
    const std::int32_t count = g5r_cgr_read_count(reader, 12, "point sub-record");
    Kit_tab<Kit_pnt> points;
    Kit_MeshIndices indices;
    for (std::int32_t k = 0; k < count; ++k) {
        points.push_back(g5r_cgr_read_point(reader));
        indices.push_back(k);
    }
    const Kit_RGB colour = g5r_cgr_read_colour(reader);
    if (face) {
        info->SetColorId(g5r_cgr_colour_id(colour));
        face->SetColor(colour);
        info->SetValue("Type", Kit_Val(6));
        face->AddPointsWithVertices(indices, points);
        face->AddSubEntity(AsObject(info));
        mesh->AddMeshFace(face.release());
    } else if (reader.ColourMode()) {
        // Filed under the node's key, not the id read above, so a later 'T' or 'V' of the same
        // record replaces this colour. A polyline goes under its own id instead.
        if (key != 0) reader.colourMap[key] = colour;
    } else {
        // Without a mesh and outside colour mode, just the element kind is kept: 6, the same
        // number the mesh path stores as "Type".
        geometry.elementKinds.push_back(6);
    }
}

// 'R': an id, two bytes, a count, a byte, the points and a colour.
void ReadPolyline(g5r_CgrReader& reader, g5r_CgrGeometry& geometry, Kit_mesh* mesh)
{
    // Counted in every mode, before anything is read.
    ++reader.edgeCount;
    std::unique_ptr<Kit_mesh_face> face(mesh ? new Kit_mesh_face(mesh) : nullptr);
    Kit_SmartPtr<Kit_Info> info;
    if (face) info = Kit_Info::create();
    const std::int32_t id = g5r_cgr_read_int(reader);
    if (info) info->SetId(id);
    reader.in.Skip(2);
    // This call reads the count, the byte after it and the points, and with a face it also
    // attaches info. That is why no AddSubEntity follows here, unlike in ReadPoints.
    g5r_cgr_read_point_polyline(reader, face.get(), info, "polyline sub-record");
    const Kit_RGB colour = g5r_cgr_read_colour(reader);
    if (face) {
        info->SetColorId(g5r_cgr_colour_id(colour));
        info->SetValue("Type", Kit_Val(1));
        mesh->AddMeshFace(face.release());
    } else if (reader.ColourMode()) {
        if (id != 0) reader.colourMap[static_cast<std::uint32_t>(id)] = colour;
    } else {
        geometry.elementKinds.push_back(1);
    }
}

// 'P': index arrays, then the vertices they name, normals and a colour.
void ReadFace(g5r_CgrReader& reader, g5r_CgrGeometry& geometry, Kit_mesh* mesh)
{
    auto& in = reader.in;
    in.Skip(46);
    // The indices name vertices that follow them: the face takes them once
    // the vertices are there.
    g5r_CgrIndexArrays indices;
    // With a null target the arrays are still read, which moves the cursor to the vertex part.
    g5r_cgr_read_escaped_index_arrays(reader, mesh ? &indices : nullptr);
    const std::uint8_t codeMode = in.ReadByte();
    // A negative count becomes 0, so the sizes computed from it below cannot go negative.
    const std::int32_t n = std::max(g5r_cgr_read_escaped(reader), 0);
    const std::int32_t normalLength = g5r_cgr_read_escaped(reader);
    in.Skip(3);
    const std::uint8_t codeSwitch = in.ReadByte();
    // One code byte serves four vertices, rounded up: n = 5 gives (5 + 3) / 4 = 2 bytes.
    const std::int64_t codeBytes = (static_cast<std::int64_t>(n) + 3) / 4;
    std::vector<std::uint8_t> codes;
    std::int64_t floats = 0;
    // Just this pair of values means that codes are stored, followed by their own count of floats.
    // Any other pair means plain vertices with three floats each.
    if (codeMode == 1 && codeSwitch == 0) {
        codes = g5r_cgr_read_component_codes(reader, codeBytes);
        floats = g5r_cgr_read_escaped(reader);
    } else {
        // Checked before the allocation below, so a count larger than the data can hold fails here
        // and does not size the vector.
        in.RequireCount(static_cast<std::uint64_t>(n), 12, "face vertices");
        // Zero codes stand in for the stored ones, four per code byte, so both layouts go through
        // the same position reader. With n = 5 that is 8 codes, of which 3 are padding, and 15
        // floats.
        codes.assign(static_cast<std::size_t>(4 * codeBytes), 0);
        floats = 3 * static_cast<std::int64_t>(n);
    }
    g5r_cgr_read_coded_positions(reader, codes, floats, mesh);
    if (normalLength != 0) g5r_cgr_read_compressed_normals(reader, normalLength, reader.release, mesh);
    Kit_RGB colour;
    // A zero byte means no colour record follows; the default-constructed colour is then what the
    // face and the colour map receive.
    if (in.ReadByte() != 0) colour = g5r_cgr_read_colour(reader);
    if (mesh) {
        // Made after the positions are in the mesh, because the index arrays added next refer to
        // them.
        auto face = std::make_unique<Kit_mesh_face>(mesh);
        g5r_cgr_add_index_arrays(reader, *face, indices);
        face->SetColor(colour);
        mesh->AddMeshFace(face.release());
    }
    // Keys are stored as triples of offset, key, offset, so keys[1] is the key of the first
    // triple. With no triple present, the colour is not filed.
    if (reader.ColourMode() && geometry.keys.size() >= 2 && geometry.keys[1] != 0) {
        reader.colourMap[static_cast<std::uint32_t>(geometry.keys[1])] = colour;
    }
}

// 'V': 47 bytes, then the colour of the node under its geometry key.
void ReadColour(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, std::uint32_t key)
{
    reader.in.Skip(47);
    const Kit_RGB colour = g5r_cgr_read_colour(reader);
    // Index mode files the colour too, and colourKeyFlag marks the node as having an entry under
    // its key.
    if ((reader.ColourMode() || reader.IndexMode()) && key != 0) {
        node.colourKeyFlag = 1;
        reader.colourMap[key] = colour;
    }
}

// Reads the header by seeking to fixed offsets from p, then walks the sub-records. The stored
// length is a fallback: it places the cursor when the walk cannot, and is not compared with where
// a complete walk ends.
int ReadRecord(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, const Layout& layout, bool type161)
{
    auto& in = reader.in;
    const std::int64_t p = in.Offset();
    node.recordOffset = static_cast<std::int32_t>(p);
    g5r_CgrGeometry& geometry = node.Geometry();
    std::int32_t key = 0;
    if (type161) {
        in.Skip(2);
        key = g5r_cgr_read_int(reader);
    }
    in.Seek(p + layout.lengthAt);
    const std::int32_t length = g5r_cgr_read_int(reader);
    // The length is subtracted, so it is normally stored negative: for type 100 with p = 1000 and
    // L = -240, the end is 1000 + 0 + 240 = 1240.
    const std::int64_t end = p + layout.endBase - static_cast<std::int64_t>(length);
    if (type161) {
        in.Seek(p + 42);
        g5r_cgr_read_int(reader);
        in.Skip(2);
    } else {
        // The key sits three bytes earlier from release 14 on. With the key and two bytes passed,
        // the mode byte is at p + 43, or at p + 46 before that release.
        in.Seek(p + (reader.release >= 14 ? 37 : 40));
        key = g5r_cgr_read_int(reader);
        in.Skip(2);
    }
    Kit_SmartPtr<Kit_mesh> mesh;
    if (reader.BuildMode()) mesh = g5r_cgr_new_mesh(kitMeshPositions | kitMeshNormals, key);
    if (reader.IndexMode()) geometry.keys.insert(geometry.keys.end(), {node.recordOffset, key, node.recordOffset});
    const std::uint8_t mode = in.ReadByte();
    in.Skip(1);
    const std::int32_t count = g5r_cgr_read_escaped(reader);
    // Any other mode skips the loop and goes straight to the record's end.
    bool whole = mode == 0 || mode == 2;
    const auto ukey = static_cast<std::uint32_t>(key);
    // Every sub-record reads at least its letter, so the record bounds them.
    for (std::int32_t i = 0; whole && i < count; ++i) {
        const std::uint8_t letter = in.ReadByte();
        switch (letter) {
            case 'P': ReadFace(reader, geometry, mesh.get()); break;
            case 'R': ReadPolyline(reader, geometry, mesh.get()); break;
            case 'T': ReadPoints(reader, geometry, ukey, mesh.get()); break;
            case 'U': g5r_cgr_skip_fixed_subrecord(reader); break;
            case 'V': ReadColour(reader, node, ukey); break;
            case 'Y': g5r_cgr_read_text_subrecord(reader, mesh.get()); break;
            // Read to step over it; the colour is dropped.
            case 0xFF: g5r_cgr_read_colour(reader); break;
            // The size of an unknown sub-record is not known, so the walk stops and the length
            // takes over.
            default: whole = false; break;
        }
    }
    if (!whole || count < 1) {
        // The end must lie after p and within the stream; landing exactly on the stream's length
        // is allowed. This keeps the seek from going backwards, for instance when a type-100
        // length is 0 and end equals p.
        if (end <= p || end > static_cast<std::int64_t>(in.Length())) {
            g5r_throw_read_error("CGR record %d at 0x%llx: its length %d puts its end outside "
                                 "the stream",
                                 type161 ? 161 : 100, static_cast<unsigned long long>(p), length);
        }
        in.Seek(end);
    }
    // Handed to the node after the walk, so a read error above leaves geometry.mesh as it was.
    if (mesh) geometry.mesh = mesh;
    if (type161) {
        if (in.Remaining() <= 0) {
            node.headerEndOffset = static_cast<std::int32_t>(in.Offset());
            return 0;
        }
        // A tail byte above 1 is consumed here, with four more bytes after 0xFF. A 0 or 1 stays in
        // place for g5r_cgr_finish_record.
        const std::uint8_t tail = in.PeekByte();
        if (tail > 1) {
            in.Skip(1);
            if (tail == 0xFF) in.Skip(4);
        }
    }
    return g5r_cgr_finish_record(reader, &node);
}

}  // namespace

int g5r_cgr_read_node_100(g5r_CgrReader& reader, Pcgrr::Cgr_node* node)
{
    return ReadRecord(reader, *node, Layout{2, 0}, false);
}

int g5r_cgr_read_node_161(g5r_CgrReader& reader, Pcgrr::Cgr_node* node)
{
    return ReadRecord(reader, *node, Layout{7, 5}, true);
}
