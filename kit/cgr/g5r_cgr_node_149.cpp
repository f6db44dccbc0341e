// Type 149: the tessellation of one body of recent releases: a header with
// the geometry key, a vertex part, a face list and a curve block of
// polylines and point sets lying on the tessellation.
#include <algorithm>
#include <array>

#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_arrays.h"
#include "kit/cgr/g5r_cgr_dispatch.h"
#include "kit/cgr/g5r_cgr_faces.h"
#include "kit/cgr/g5r_cgr_nodes.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_mesh_face.h"
#include "kit/v5/g5r_container.h"

namespace {

// Where the cursor stood before a decoder moved it to another stream.
struct ReturnPoint {
    // Stays null when no other stream was entered; Return then leaves the cursor where it is.
    g5r_ContainerStream* stream = nullptr;
    std::int64_t offset = 0;
};

// The vertex part: the vertex count, and for the split layout the offset
// in the scene-graph stream after the record's tail (the cursor is then in
// stream 50).
void ReadVertices(g5r_CgrReader& reader, Pcgrr::Cgr_node& node, Kit_mesh* mesh, std::int32_t& n,
                  ReturnPoint& scene)
{
    // A kind-1 node states its vertex count and normal length; any other kind has a count only in
    // the split layout, so an inline kind-0 node ends with n = 0. The inline layout never changes
    // stream and leaves `scene` null.
    auto& in = reader.in;
    g5r_CgrGeometry& geometry = node.Geometry();
    geometry.normalLength = 0;
    geometry.extraA = 0;
    geometry.extraB = 0;
    geometry.vertexCount = 0;
    n = 0;
    const bool split = reader.SplitLayout();
    if (geometry.kind == 1) {
        n = g5r_cgr_read_escaped(reader);
        geometry.vertexCount = n;
        geometry.normalLength = g5r_cgr_read_escaped(reader);
    } else if (split) {
        n = g5r_cgr_read_escaped(reader);
        geometry.vertexCount = n;
    }
    // The rows of the layout apply one after the other: a kind-1 node of the
    // inline layout has its counts, then its vertex block, then the float.
    if (!split && geometry.kind == 1) {
        // Here extraA comes before extraB; the split layout further down stores them the other way
        // round.
        geometry.extraA = static_cast<std::int8_t>(in.ReadByte());
        geometry.extraB = static_cast<std::int8_t>(in.ReadByte());
        const std::int32_t factor = in.ReadByte();
        g5r_cgr_read_vertex_block(reader, node, mesh, n, factor);
    }
    if (!split) {
        in.Skip(4);
        if (geometry.kind == 0) in.Skip(2);
        return;
    }
    std::int32_t factor = 0;
    if (n > 0) {
        // The factor byte is optional and recognised by its value: a 6 is consumed and gives
        // factor 6 & 3 = 2, while a 3 is left in place, becomes extraB and the factor stays 0.
        if (in.PeekByte() >= 5) factor = in.ReadByte() & 3;
        geometry.extraB = static_cast<std::int8_t>(in.ReadByte());
        geometry.extraA = static_cast<std::int8_t>(in.ReadByte());
    }
    in.Skip(4);
    // The tail has to be read while the cursor is still in the scene-graph stream. `scene` then
    // marks the place after this record, where g5r_cgr_read_node_149 puts the cursor back at its
    // end.
    g5r_cgr_read_record_tail(reader, &node);
    scene = {reader.sceneStream, in.Offset()};
    g5r_cgr_read_stream50_vertices(reader, node, mesh, n, factor);
}

// Looks ahead without moving the cursor. Kind 1 has a face list without a test; kind 0 has one
// only if the bytes at 5, 6 and 7 from the cursor are 3, 2 and 10, so at offset 100 the window
// must hold at least 108 bytes. Other kinds have none.
bool FaceListFollows(g5r_CgrReader& reader, std::uint8_t kind)
{
    if (kind == 1) return true;
    if (kind != 0) return false;
    const std::span<const std::uint8_t> window = reader.in.Window();
    const auto at = static_cast<std::uint64_t>(reader.in.Offset());
    if (at + 8 > window.size()) return false;
    return window[at + 5] == 3 && window[at + 6] == 2 && window[at + 7] == 10;
}

// Enters stream 46 at the node's curve block when the container keeps curve
// blocks there; the return point says where the cursor was.
void EnterStream46(g5r_CgrReader& reader, g5r_CgrGeometry& geometry, ReturnPoint& back)
{
    // Both early returns leave `back` null, so the curve block is read from the stream the cursor
    // is already in.
    if (reader.BitFields()) return;
    g5r_ContainerStream* stream = reader.Stream(46);
    if (!stream) return;
    back = {reader.sceneStream, reader.in.Offset()};
    if (!reader.Enter(*stream)) {
        Pcatiav5r::Binary::g5r_throw_read_error("CGR stream 46: its bytes cannot be loaded");
    }
    // The blocks lie one behind the other in stream 46. Index mode notes in the node where the
    // block before ended; the other modes seek to the offset already kept in the geometry.
    if (reader.IndexMode()) {
        if (reader.savedOffsetB == 0) {
            geometry.stream46Offset = 0;
        } else {
            geometry.stream46Offset = reader.savedOffsetB;
        }
    }
    reader.in.Seek(geometry.stream46Offset);
    g5r_cgr_read_escaped(reader);
    g5r_cgr_read_escaped(reader);
}

void LeaveStream46(g5r_CgrReader& reader)
{
    // The test mirrors the one in EnterStream46, so an offset of another stream is never stored as
    // the start of the next curve block.
    if (reader.BitFields() || !reader.Stream(46)) return;
    reader.savedOffsetB = static_cast<std::int32_t>(reader.in.Offset());
}

void Return(g5r_CgrReader& reader, const ReturnPoint& point)
{
    if (!point.stream || !reader.Enter(*point.stream)) return;
    reader.in.Seek(point.offset);
}

// Elements of one polyline segment (kinds 2 and 3).
void ReadPolylineSegment(g5r_CgrReader& reader, g5r_CgrGeometry& geometry, std::int32_t pointType,
                         std::int32_t count, std::int32_t kind, std::int32_t vertexCount,
                         std::int32_t& segment)
{
    // `kind` was only peeked by the caller, so the first element's kind byte is read again in the
    // loop. The face belongs to the unique_ptr until the mesh takes it, and an error thrown in
    // between frees it.
    auto& in = reader.in;
    std::unique_ptr<Kit_mesh_face> face;
    if (reader.MeshQuery() && geometry.mesh) {
        face = std::make_unique<Kit_mesh_face>(geometry.mesh.get());
        face->SetName("KIT_MESH_CURVE");
    }
    // These lists get one entry a segment and are walked in parallel by g5r_cgr_read_edge_curves.
    // Point types 7 and 8 give element kind 5, others 3.
    if (reader.IndexMode()) {
        geometry.segmentElements.push_back(count);
        geometry.pointTypes.push_back(pointType);
        geometry.elementKinds.push_back(pointType == 7 || pointType == 8 ? 5 : 3);
    }
    // An element takes at least its kind byte and one byte of count, hence the minimum of two. The
    // caller has already raised a negative count to 0, so the cast cannot wrap.
    in.RequireCount(static_cast<std::uint64_t>(count), 2, "curve elements");
    std::int32_t lastKind = kind;
    for (std::int32_t i = 0; i < count; ++i) {
        ++reader.edgeCount;
        Kit_SmartPtr<Kit_Info> info;
        if (face) info = Kit_Info::create();
        // The layout of every element follows the first one's kind; the byte read here only
        // serves, for the last element, the colour reader after the loop.
        lastKind = in.ReadByte();
        if (info) {
            info->SetValue("TypePoint", Kit_Val(pointType));
            info->SetValue("Type", Kit_Val(kind == 2 ? 2 : 3));
        }
        // Kind 2 lists indices into the vertices of the node. Kind 3 carries its own points of 12
        // bytes each, numbered from 0 within the element.
        if (kind == 2) {
            const std::int32_t c = g5r_cgr_read_escaped(reader);
            Kit_MeshIndices indices;
            if (c > 0) {
                // The minimum of one byte a value is demanded only without bit fields.
                if (!reader.BitFields()) in.RequireCount(static_cast<std::uint64_t>(c), 1, "polyline");
                for (std::int32_t k = 0; k < c; ++k) indices.push_back(g5r_cgr_read_value(reader, vertexCount));
            }
            if (face) {
                g5r_cgr_check_indices(reader, face.get(), indices);
                // An element without indices still adds its sub-entity: g5r_cgr_read_edge_curves
                // reads one record for each, and a missing one would shift all records after it.
                face->AddSubEntity(Kit_SmartPtr<Kit_Object>(info.get()));
                face->AddPolyline(indices);
            }
        } else {
            const std::int32_t c = g5r_cgr_read_escaped(reader);
            in.Skip(1);
            Kit_tab<Kit_pnt> points;
            Kit_MeshIndices indices;
            if (c > 0) {
                in.RequireCount(static_cast<std::uint64_t>(c), 12, "polyline points");
                for (std::int32_t k = 0; k < c; ++k) {
                    points.push_back(g5r_cgr_read_point(reader));
                    indices.push_back(k);
                }
            }
            if (face) {
                face->AddSubEntity(Kit_SmartPtr<Kit_Object>(info.get()));
                face->AddPolylineWithVertices(indices, points);
            }
        }
    }
    std::vector<Kit_RGB> colours;
    // Called with or without a face, since the colours lie in the stream between this segment and
    // the separator.
    g5r_cgr_read_subentity_colours(reader, count, lastKind, pointType, face.get(), colours);
    if (face) geometry.mesh->AddMeshFace(face.release());
    // The key numbers the node's polyline and point-set segments from 0; g5r_cgr_read_edge_curves
    // looks the colours up by the same number.
    if (reader.ColourMode()) geometry.segmentColours[segment++] = std::move(colours);
}

// A point-set segment (kind 5): its elements are stepped over.
void ReadPointSegment(g5r_CgrReader& reader, g5r_CgrGeometry& geometry, std::int32_t pointType,
                      std::int32_t count, std::uint32_t key, std::int32_t& segment)
{
    auto& in = reader.in;
    std::unique_ptr<Kit_mesh_face> face;
    Kit_SmartPtr<Kit_Info> info;
    if (reader.MeshQuery() && geometry.mesh) {
        face = std::make_unique<Kit_mesh_face>(geometry.mesh.get());
        face->SetName("KIT_MESH_CURVE");
        info = Kit_Info::create();
        info->SetValue("TypePoint", Kit_Val(pointType));
        info->SetValue("Type", Kit_Val(6));
    }
    // The whole set counts as one element, and its number of points goes to pointCounts. That list
    // has entries for point sets only, so it is shorter than the other three and needs an index of
    // its own when read.
    if (reader.IndexMode()) {
        geometry.segmentElements.push_back(1);
        geometry.pointCounts.push_back(count);
        geometry.elementKinds.push_back(6);
        geometry.pointTypes.push_back(pointType);
    }
    in.RequireCount(static_cast<std::uint64_t>(std::max(count, 0)), 15, "point-set elements");
    std::int32_t stepped = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        in.Require(2);
        // The second byte decides the length of an element: 19 bytes if it is 0xFF, else 15. Two
        // elements of which one has the mark take 34 bytes. Require(2) comes first so that the
        // lookup stays inside the window.
        const std::uint8_t second = in.Window()[static_cast<std::size_t>(in.Offset()) + 1];
        in.Skip(second == 0xFF ? 19 : 15);
        ++stepped;
    }
    if (face) {
        face->AddSubEntity(Kit_SmartPtr<Kit_Object>(info.get()));
        // The later pass over the edge curves takes NbPoint from here to know how many point
        // records to skip.
        info->SetValue("NbPoint", Kit_Val(stepped));
    }
    std::vector<Kit_RGB> colours;
    g5r_cgr_read_subentity_colours(reader, count, 5, pointType, face.get(), colours);
    if (face) {
        if (!colours.empty()) face->SetColor(colours.front());
        geometry.mesh->AddMeshFace(face.release());
    }
    if (reader.ColourMode()) {
        // The first colour stands for the whole set and is filed under the key of the node, not
        // under an id of the segment.
        if (!colours.empty()) reader.colourMap[key] = colours.front();
        geometry.segmentColours[segment++] = std::move(colours);
    }
}

}  // namespace

int g5r_cgr_read_record_tail(g5r_CgrReader& reader, Pcgrr::Cgr_node* node)
{
    auto& in = reader.in;
    // Running out of bytes here gives 0; 1 is kept for a record marker that reports the end.
    if (in.Remaining() <= 0) {
        if (node) node->headerEndOffset = static_cast<std::int32_t>(in.Offset());
        return 0;
    }
    const std::uint8_t byte = in.PeekByte();
    // A byte of 0 or 1 is not consumed and is left for g5r_cgr_skip_record_marker.
    if (byte > 1) {
        in.Skip(1);
        if (byte == 0xFF) in.Skip(4);
    }
    if (g5r_cgr_skip_record_marker(reader) == 1) {
        if (node) node->headerEndOffset = static_cast<std::int32_t>(in.Offset());
        return 1;
    }
    std::vector<std::int32_t> keys;
    g5r_cgr_read_record_prefix(reader, keys);
    const auto end = static_cast<std::int32_t>(in.Offset());
    if (node) node->headerEndOffset = end;
    // The keys are registered even without a node, at the same offset a node would get as its
    // header end.
    g5r_cgr_register_reference_keys(reader, keys, end);
    return 0;
}

void g5r_cgr_read_curve_block(g5r_CgrReader& reader, Pcgrr::Cgr_node& node,
                              std::int32_t vertexCount, std::uint32_t key, bool faceList)
{
    auto& in = reader.in;
    g5r_CgrGeometry& geometry = node.Geometry();
    ReturnPoint back;
    EnterStream46(reader, geometry, back);
    std::int32_t blocks = in.ReadByte();
    // After 0xFF a word follows. With a face list the word itself is the block value; without one
    // it is dropped and the next byte is used.
    if (blocks == 0xFF) {
        const std::int32_t word = g5r_cgr_read_int(reader);
        blocks = faceList ? word : in.ReadByte();
    }
    // `blocks` is no counter: it only decides whether the loop starts, and the separator after
    // each segment decides whether it goes on.
    std::int32_t segment = 0;
    // Every segment reads at least two bytes, so the stream bounds them.
    while (blocks == 1 || blocks == 2) {
        if (in.Remaining() <= 0) break;
        const std::int32_t pointType = in.ReadByte();
        // A negative count reads no element.
        const std::int32_t count = std::max(g5r_cgr_read_escaped(reader), 0);
        // An unknown kind, or -1 at the end of the bytes, reads no elements, and the byte under
        // the cursor is then judged as the separator.
        const std::int32_t kind = in.Remaining() > 0 ? in.PeekByte() : -1;
        if (kind == 2 || kind == 3) {
            ReadPolylineSegment(reader, geometry, pointType, count, kind, vertexCount, segment);
        } else if (kind == 5) {
            ReadPointSegment(reader, geometry, pointType, count, key, segment);
        }
        if (in.Remaining() <= 0) break;
        const std::uint8_t separator = in.PeekByte();
        if (separator == 1 || separator == 2) {
            in.Skip(1);
            continue;
        }
        // A 0 closes the block and is consumed; any other value belongs to what follows and stays.
        if (separator == 0) in.Skip(1);
        break;
    }
    // Must come before Return, which moves the cursor out of stream 46 and would lose the end of
    // this block.
    LeaveStream46(reader);
    if (back.stream) Return(reader, back);
}

int g5r_cgr_read_node_149(g5r_CgrReader& reader, Pcgrr::Cgr_node* node)
{
    auto& in = reader.in;
    const std::int64_t p = in.Offset();
    node->recordOffset = static_cast<std::int32_t>(p);
    g5r_CgrGeometry& geometry = node->Geometry();
    Kit_SmartPtr<Kit_mesh> mesh;
    if (reader.BuildMode()) mesh = g5r_cgr_new_mesh(kitMeshPositions | kitMeshNormals, 0);
    // In index mode the keys are filled in a fixed order: record offset, key, record offset, face
    // count. g5r_cgr_read_face_records takes the count from keys[3], so nothing may be put before
    // it.
    if (reader.IndexMode()) geometry.keys.push_back(node->recordOffset);
    in.Skip(2);
    geometry.dataWord = g5r_cgr_read_int(reader);
    // Two skipped bytes and the four of the data word: a record at 1000 gives 1006.
    geometry.dataOffset = static_cast<std::int32_t>(p + 6);
    g5r_cgr_read_escaped(reader);
    in.Skip(4 + 4 + 2 + 20);
    const std::int32_t key = g5r_cgr_read_int(reader);
    if (mesh) g5r_cgr_set_mesh_id(*mesh, key);
    if (reader.IndexMode()) geometry.keys.insert(geometry.keys.end(), {key, node->recordOffset});
    in.Skip(4);
    geometry.kind = in.ReadByte();

    std::int32_t n = 0;
    ReturnPoint scene;
    ReadVertices(reader, *node, mesh.get(), n, scene);

    std::int32_t faceCount = 0;
    // Looks at the bytes under the cursor, so it has to follow ReadVertices, which in the split
    // layout also changes the stream.
    const bool faceList = FaceListFollows(reader, geometry.kind);
    if (faceList) {
        g5r_CgrFaceTable oldFaces;
        g5r_CgrFaceTable newFaces;
        std::vector<Kit_RGB> first;
        std::vector<Kit_RGB> second;
        std::int32_t faces = 0;
        std::int32_t index = 0;
        g5r_cgr_read_face_list(reader, *node, mesh.get(), oldFaces, newFaces, n, faces, index, first,
                               second);
        if (mesh) {
            for (auto& face : newFaces) mesh->AddMeshFace(face.release());
            // Old faces can be null. The others enter the mesh under the name KIT_REMOVE because
            // each still has a face record to be read; g5r_cgr_read_face_records removes them
            // after that.
            for (auto& face : oldFaces) {
                if (!face) continue;
                face->SetName("KIT_REMOVE");
                mesh->AddMeshFace(face.release());
            }
        }
        if (reader.ColourMode()) {
            // ReadFaceRecord picks colours by the number of the face record, so the order of the
            // two lists matters.
            geometry.faceColours.insert(geometry.faceColours.end(), first.begin(), first.end());
            geometry.faceColours.insert(geometry.faceColours.end(), second.begin(), second.end());
        }
        // Releasing the pointers left the table sizes alone, so every slot is still counted.
        faceCount = static_cast<std::int32_t>(oldFaces.size() + newFaces.size());
    }
    if (reader.IndexMode()) geometry.keys.push_back(faceCount);
    // The curve block adds its polylines and point sets to geometry.mesh, so the mesh has to be in
    // place before it is read.
    if (mesh) geometry.mesh = mesh;
    if (in.Remaining() <= 0 && reader.release < 201 && !reader.BitFields()) {
        node->headerEndOffset = static_cast<std::int32_t>(in.Offset());
        return 0;
    }
    g5r_cgr_read_curve_block(reader, *node, n, static_cast<std::uint32_t>(key), faceList);
    if (reader.release < 201 || reader.BitFields()) return g5r_cgr_read_record_tail(reader, node);
    // Goes back behind the tail ReadVertices has already read; without a return point it does
    // nothing.
    Return(reader, scene);
    return 0;
}
