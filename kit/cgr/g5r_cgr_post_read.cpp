/*
 * Reads the stream that holds the face and edge attributes of the type-149 nodes, after their
 * tessellation has been decoded. g5r_cgr_post_read enters stream 52 or 53 once and goes through
 * the nodes in index order; each continues where the one before stopped, so a record read with the
 * wrong length shifts all that follow. For each node the face records come first, then the edge
 * entries, then the edge curves. How many there are is not taken from this stream but from the
 * mesh in build mode, and otherwise from the lists the node decoder left in the geometry.
 */
#include "kit/cgr/g5r_cgr_post_read.h"

#include <cmath>
#include <string>

#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_nodes.h"
#include "kit/cgr/g5r_cgr_primitives.h"
#include "kit/model/kit_mesh_face.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_container.h"

namespace {

bool NameIs(const Kit_mesh_face& face, const char* name)
{
    return face.GetName().CompareNoCase(Kit_string(name)) == 0;
}

// Whether a face of a built mesh has a record of its own.
bool HasFaceRecord(const Kit_mesh_face& face)
{
    // The name is needed besides the sub-entity test: a curve face made from a segment with no
    // elements has no sub-entities either, and would wrongly use up a record.
    return face.GetNumSubEntities() == 0 && !NameIs(face, "KIT_MESH_CURVE");
}

int IntValue(const Kit_Info& info, const char* key, int otherwise)
{
    Kit_Val value;
    // A missing value and one that is not an integer both give `otherwise`.
    if (info.GetValue(key, value) != 0 || value.GetType() != Kit_Val::kInt) return otherwise;
    Kit_StatusValue status;
    return value.GetInt(status);
}

Kit_Info* SubEntityInfo(const Kit_mesh_face& face, int i)
{
    const Kit_SmartPtr<Kit_Object>* entity = face.GetSubEntity(i);
    return entity && *entity ? Kit_Info::CheckedCast(entity->get()) : nullptr;
}

// One face record: its effects on the face in build mode, on the colour map
// in colour mode.
void ReadFaceRecord(g5r_CgrReader& reader, const g5r_CgrGeometry& geometry, Kit_mesh_face* face,
                    std::size_t index)
{
    // A record is read in full with or without a face, so the cursor ends at the same place in
    // every mode.
    auto& in = reader.in;
    const std::int32_t id = g5r_cgr_read_int(reader);
    // A zero id does not stop the reading; g5r_cgr_post_read reports the number of them at the
    // end.
    if (id == 0) ++reader.zeroFaceIds;
    const std::int16_t length = g5r_cgr_read_short(reader);
    if (face) {
        // Type 2 holds unless the shape block says otherwise: '3' '2' makes it 1, and '3' '3' with
        // its six floats makes it 0 with a cylinder.
        face->SetType(2);
        face->SetInfoId(id);
    }
    if (length > 0) {
        // The start is kept so that the final seek lands behind the block however much of it was
        // understood.
        const std::int64_t shape = in.Offset();
        in.Require(length);
        const std::uint8_t a = in.ReadByte();
        // A block of one byte has no second tag; 0 matches none of the tests.
        const std::uint8_t b = length >= 2 ? in.ReadByte() : 0;
        if (a == '3' && b == '2') {
            if (face) face->SetType(1);
        } else if (a == '3' && b == '3' && length >= 26) {
            double v[6];
            // Two tag bytes and six floats of four bytes make the 26 bytes asked for above: the
            // centre, two components of the axis and the radius.
            for (double& value : v) value = g5r_cgr_read_float_big(reader);
            if (face) {
                const Kit_pnt centre(v[0], v[1], v[2]);
                Kit_CylinderInfo cylinder;
                cylinder.SetCenter(centre);
                // The radius may be negative. Its absolute value is used to fit the axis, while
                // the cylinder keeps the signed one.
                cylinder.SetAxis(g5r_cgr_cylinder_axis(v[3], v[4], centre, std::abs(v[5]),
                                                       g5r_cgr_face_points(*face->GetMesh(), *face)));
                cylinder.SetRadius(v[5]);
                face->SetType(0);
                face->SetCylinderInfo(cylinder);
            }
        }
        in.Seek(shape + length);
    }
    in.Skip(40);
    // Little-endian data of release 14 up to service pack 20, except 10, lacks the closing byte:
    // service pack 9 skips 40 bytes here, service pack 10 skips 41.
    const bool noExtra = reader.LittleEndian() && reader.release == 14 && reader.servicePack <= 20 &&
                         reader.servicePack != 10;
    if (!noExtra) in.Skip(1);
    if (reader.ColourMode() && index < geometry.faceColours.size()) {
        reader.colourMap[static_cast<std::uint32_t>(id)] = geometry.faceColours[index];
    }
}

// One edge-curve record of sub-entity `item` of a face.
void ReadEdgeCurve(g5r_CgrReader& reader, Kit_Info* info, std::int32_t pointType,
                   const std::vector<Kit_RGB>* colours, std::int32_t item, bool last)
{
    auto& in = reader.in;
    // Point types 4 and 11 have no leading byte. The -1 then differs from both 82 and 134, so the
    // closing part below is read for them.
    std::int32_t q = -1;
    if (pointType != 4 && pointType != 11) q = in.ReadByte();
    const std::int32_t id = g5r_cgr_read_int(reader);
    const std::int16_t length = g5r_cgr_read_short(reader);
    if (info) {
        info->SetId(id);
        info->SetValue("Type", Kit_Val(pointType == 7 || pointType == 8 ? 5 : 3));
        // CurveType 2 stands until the block names a line (1) or a circle; a circle block shorter
        // than 18 bytes, two tags and four floats, keeps the 2.
        info->SetValue("CurveType", Kit_Val(2));
    }
    if (length > 0) {
        const std::int64_t part = in.Offset();
        in.Require(length);
        const std::uint8_t a = in.ReadByte();
        const std::uint8_t b = length >= 2 ? in.ReadByte() : 0;
        if (a == '3' && b == '6') {
            if (info) info->SetValue("CurveType", Kit_Val(1));
        } else if (a == '3' && b == '7' && length >= 18) {
            g5r_cgr_read_circle(reader, info);
        }
        in.Seek(part + length);
    }
    // Records led by 82 or 134 end right after their block.
    if (q != 82 && q != 134) {
        g5r_cgr_read_escaped(reader);
        const std::uint8_t b = in.ReadByte();
        if (b == 255) {
            in.Skip(4);
        } else if (reader.release == 16 && !last && in.Remaining() >= 5) {
            const std::span<const std::uint8_t> window = in.Window();
            const auto at = static_cast<std::size_t>(in.Offset());
            // In release 16 four more bytes may lie before the next record. They are skipped if
            // 0x60 is not at the cursor but four bytes on. The last curve of a segment is not
            // tested, as no record of the same segment follows it.
            if (window[at] != 0x60 && window[at + 4] == 0x60) in.Skip(4);
        }
    }
    if (reader.ColourMode() && colours && !colours->empty() &&
        static_cast<std::size_t>(item) < colours->size()) {
        reader.colourMap[static_cast<std::uint32_t>(id)] = (*colours)[static_cast<std::size_t>(item)];
    }
}

}  // namespace

// Strips and fans are turned into triangles first, so all three forms contribute. A vertex is
// returned once for each triangle corner using it and weighs that much in the cylinder fit;
// vertices whose position cannot be had are left out.
std::vector<Kit_pnt> g5r_cgr_face_points(const Kit_mesh& mesh, const Kit_mesh_face& face)
{
    Kit_MeshIndices indices = face.GetTriangles();
    face.ExplodeStrips(&indices);
    face.ExplodeFans(&indices);
    std::vector<Kit_pnt> points;
    for (std::uint32_t i = 0; i < indices.size(); ++i) {
        Kit_pnt p;
        if (mesh.GetVertexPosition(static_cast<unsigned>(indices[i]), p) == 0) points.push_back(p);
    }
    return points;
}

// Only moves the cursor over the entries between face records and edge curves; a group count of 0
// or below moves nothing.
void g5r_cgr_skip_edge_entries(g5r_CgrReader& reader, std::int32_t groups)
{
    auto& in = reader.in;
    for (std::int32_t g = 0; g < groups; ++g) {
        const std::int32_t n = g5r_cgr_read_count(reader, 6, "edge entries");
        in.Skip(8);
        for (std::int32_t i = 0; i < n; ++i) {
            in.Skip(6);
            // Whether an entry carries points is not stated in it, so the bytes behind its six are
            // tested: if they look like a new entry, there are none. Otherwise a count of 3 means
            // one more byte and 36 bytes of points.
            if (g5r_cgr_looks_like_entry_start(reader)) continue;
            const std::int32_t c = g5r_cgr_read_escaped(reader);
            in.Skip(1);
            if (c > 0) in.Skip(12 * static_cast<std::int64_t>(c));
        }
    }
}

// The file gives only x and y of a unit axis, so the sign of z is open. For x = 0.6 and y = 0, z
// is 0.8 or -0.8, and the points of the face decide which axis fits.
Kit_pnt g5r_cgr_cylinder_axis(double x, double y, const Kit_pnt& centre, double radius,
                              const std::vector<Kit_pnt>& points)
{
    // Rounding can push x * x + y * y slightly above 1; the clamp keeps the root from becoming
    // NaN.
    const double z = std::sqrt(std::max(0.0, 1.0 - x * x - y * y));
    const Kit_pnt up(x, y, z);
    const Kit_pnt down(x, y, -z);
    // With z = 0 both candidates are the same, and without points there is nothing to compare.
    if (z == 0.0 || points.empty()) return up;
    const auto misfit = [&](const Kit_pnt& axis) {
        double sum = 0;
        for (const Kit_pnt& p : points) {
            const Kit_pnt d = p - centre;
            // Taking away the part of d along the axis leaves the part across it, whose length is
            // the distance from the axis. This holds only for an axis of length 1.
            const Kit_pnt across = d - d.Dot(axis) * axis;
            const double off = across.Norm() - radius;
            sum += off * off;
        }
        return sum;
    };
    // Equal sums keep the positive z.
    return misfit(down) < misfit(up) ? down : up;
}

bool g5r_cgr_looks_like_entry_start(g5r_CgrReader& reader)
{
    // Bytes beyond the window count as 0. With nothing left, b[0] is 0 and the answer is true, so
    // the caller does not try to read points.
    std::uint8_t b[9] = {};
    const std::span<const std::uint8_t> window = reader.in.Window();
    const std::int64_t at = reader.in.Offset();
    for (int i = 0; i < 9; ++i) {
        const std::int64_t position = at + i;
        if (position >= 0 && position < static_cast<std::int64_t>(window.size())) {
            b[i] = window[static_cast<std::size_t>(position)];
        }
    }
    const bool a = b[0] == 0x52 || b[0] == 0x60;
    const auto pair = [&](int i, std::uint8_t x, std::uint8_t y) { return b[i] == x && b[i + 1] == y; };
    // Seen as an edge curve with a leading byte, the id is at 1 to 4, the length at 5 and 6 and
    // the tags at 7 and 8. FF FF at 5 is then a length of -1, 0 0 an empty block, and 33 36 or 33
    // 37 at 7 the line and circle tags of ReadEdgeCurve.
    if (a && (pair(5, 0xFF, 0xFF) || pair(7, 0xFF, 0xFF) || pair(5, 0x33, 0x36) ||
              pair(7, 0x33, 0x36) || pair(5, 0x33, 0x37) || pair(7, 0x33, 0x37) || pair(5, 0, 0))) {
        return true;
    }
    if (reader.LittleEndian()) {
        // Each of the three values may stand at either of two places four bytes apart, and the
        // places depend on the byte order.
        if ((b[2] == 4 || b[6] == 4) && (b[3] == 4 || b[7] == 4) && (b[4] == 0xFC || b[8] == 0xFC) &&
            b[1] != 1) {
            return true;
        }
    } else if ((b[3] == 4 || b[7] == 4) && (b[2] == 4 || b[6] == 4) && (b[1] == 0xFC || b[5] == 0xFC)) {
        return true;
    }
    return b[0] == 0;
}

int g5r_cgr_skip_point_set(g5r_CgrReader& reader, std::int32_t count)
{
    // Seven bytes a point, multiplied in 64 bits so that a large count cannot overflow.
    if (count > 0) reader.in.Skip(7 * static_cast<std::int64_t>(count));
    return 0;
}

void g5r_cgr_read_face_records(g5r_CgrReader& reader, Pcgrr::Cgr_node& node)
{
    g5r_CgrGeometry& geometry = node.Geometry();
    // The number of edge groups stands before the face records but is used only after them.
    const std::int32_t groups = g5r_cgr_read_escaped(reader);
    Kit_mesh* mesh = reader.BuildMode() ? geometry.mesh.get() : nullptr;
    if (mesh) {
        std::size_t record = 0;
        for (unsigned i = 0; i < mesh->GetNumFaces();) {
            Kit_mesh_face* face = mesh->GetFace(i);
            if (!face || !HasFaceRecord(*face)) {
                ++i;
                continue;
            }
            // `record` counts the records read, not the mesh faces, so it keeps matching
            // faceColours when curve faces are passed over or faces removed.
            ReadFaceRecord(reader, geometry, face, record++);
            if (NameIs(*face, "KIT_REMOVE")) {
                // The next face moves into slot i, so the index stays: after removing face 2, the
                // former face 3 is read as face 2.
                mesh->RemoveFace(i);
            } else {
                ++i;
            }
        }
    } else {
        const std::int32_t records = geometry.keys.size() >= 4 ? geometry.keys[3] : 0;
        // A record has at least 46 bytes: four of id, two of length and the 40 skipped. The shape
        // block and the closing byte come on top.
        reader.in.RequireCount(static_cast<std::uint64_t>(std::max(records, 0)), 46, "face records");
        for (std::int32_t i = 0; i < records; ++i) {
            ReadFaceRecord(reader, geometry, nullptr, static_cast<std::size_t>(i));
        }
    }
    g5r_cgr_skip_edge_entries(reader, groups);
}

void g5r_cgr_read_edge_curves(g5r_CgrReader& reader, Pcgrr::Cgr_node& node)
{
    g5r_CgrGeometry& geometry = node.Geometry();
    Kit_mesh* mesh = reader.BuildMode() ? geometry.mesh.get() : nullptr;
    // With a mesh, the sub-entities say which records follow, in the order the curve block added
    // them; one without an info, or with a type outside 2 to 6, reads nothing.
    if (mesh) {
        for (unsigned f = 0; f < mesh->GetNumFaces(); ++f) {
            const Kit_mesh_face* face = mesh->GetFace(f);
            if (!face) continue;
            const int count = face->GetNumSubEntities();
            for (int j = 0; j < count; ++j) {
                Kit_Info* info = SubEntityInfo(*face, j);
                const int type = info ? IntValue(*info, "Type", 0) : 0;
                if (type >= 2 && type <= 5) {
                    // No colours are passed in build mode, so this path leaves the colour map
                    // alone.
                    ReadEdgeCurve(reader, info, info ? IntValue(*info, "TypePoint", 0) : 0, nullptr,
                                  j, j + 1 == count);
                } else if (type == 6) {
                    g5r_cgr_skip_point_set(reader, info ? IntValue(*info, "NbPoint", 0) : 0);
                }
            }
        }
        return;
    }
    std::size_t pointSet = 0;
    // Without a mesh the same sequence is rebuilt from the lists of index mode, which must have
    // been filled before. A list that is too short counts as 0.
    for (std::size_t f = 0; f < geometry.elementKinds.size(); ++f) {
        const std::int32_t type = geometry.elementKinds[f];
        const std::int32_t count = f < geometry.segmentElements.size() ? geometry.segmentElements[f] : 0;
        const std::int32_t pointType = f < geometry.pointTypes.size() ? geometry.pointTypes[f] : 0;
        const auto colours = geometry.segmentColours.find(static_cast<std::int32_t>(f));
        const std::vector<Kit_RGB>* table =
            colours == geometry.segmentColours.end() ? nullptr : &colours->second;
        for (std::int32_t j = 0; j < count; ++j) {
            if (type >= 2 && type <= 5) {
                ReadEdgeCurve(reader, nullptr, pointType, table, j, j + 1 == count);
            } else if (type == 6) {
                const std::int32_t points =
                    pointSet < geometry.pointCounts.size() ? geometry.pointCounts[pointSet] : 0;
                // Moves on for point sets only, as pointCounts has no entries for polylines.
                ++pointSet;
                g5r_cgr_skip_point_set(reader, points);
            }
        }
    }
}

void g5r_cgr_read_node_data(g5r_CgrReader& reader, Pcgrr::Cgr_node& node)
{
    g5r_cgr_read_escaped(reader);
    reader.in.Skip(8);
    if (reader.IndexMode()) {
        // The start of the face records is noted after the node's header of one escaped value and
        // eight bytes.
        node.Geometry().keys.push_back(static_cast<std::int32_t>(reader.in.Offset()));
    }
    g5r_cgr_read_face_records(reader, node);
    g5r_cgr_read_edge_curves(reader, node);
}

int g5r_cgr_post_read(g5r_CgrReader& reader)
{
    g5r_ContainerStream* stream = reader.Stream(52);
    // Stream 53 is used only if there is no 52; with neither there is nothing to read and the
    // result is still 0.
    if (!stream) stream = reader.Stream(53);
    if (!stream) return 0;
    if (!reader.Enter(*stream)) {
        Pcatiav5r::Binary::g5r_throw_read_error("CGR stream %d: its bytes cannot be loaded",
                                                stream->streamType);
    }
    reader.zeroFaceIds = 0;
    for (const auto& [offset, treeNode] : reader.offsetIndex) {
        Pcgrr::Cgr_node* node = treeNode->value.get();
        // Passing over a node reads nothing, so the next type-149 node with geometry goes on at
        // the same place.
        if (!node || node->type != 149 || !node->geometry) continue;
        g5r_cgr_read_node_data(reader, *node);
    }
    // In every real part the records name a face each and end on the
    // stream's last byte (265 reads of both corpus folders). Zeroed records
    // name none: the faces they stand for lose the tessellation's colours.
    const std::int64_t left = reader.in.Length() - reader.in.Offset();
    if (reader.zeroFaceIds > 0 || left > 0) {
        using Pcatiav5r::Binary::g5r_format;
        std::string lost;
        if (reader.zeroFaceIds > 0) {
            lost = g5r_format("%d face record%s read as zeros", reader.zeroFaceIds,
                              reader.zeroFaceIds == 1 ? "" : "s");
        }
        if (left > 0) {
            // Both losses share one message, such as "2 face records read as zeros and 12 of its
            // 500 bytes are not read".
            lost += g5r_format("%s%lld of its %lld bytes are not read", lost.empty() ? "" : " and ",
                               static_cast<long long>(left),
                               static_cast<long long>(reader.in.Length()));
        }
        // The loss is reported as an error but does not stop the reading: what was set on faces
        // and colours stays, and 0 is returned.
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "CGR face records", static_cast<std::uint64_t>(reader.in.Offset()),
            -1,
            g5r_format("stream %d: %s: the faces they stand for keep their features' colours",
                       stream->streamType, lost.c_str()));
    }
    return 0;
}
