// The face and edge records of type-149 nodes (stream 53): face records in
// build, colour and index mode, the cylinder axis, the extra byte of early
// releases, edge-curve records and their tails, the edge block and its
// start test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_post_read.h"
#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/model/kit_mesh_face.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "tests/support/cgr_test_reader.h"
#include "tests/support/v5_byte_writer.h"

namespace {

using rivu_test::ByteWriter;
using rivu_test::CgrEscaped;
using rivu_test::CgrTestCursor;

class CgrPostReadTest : public ::testing::Test {
protected:
    void TearDown() override { g5r_cgr_state().reset(); }
};

// Points on a cylinder of radius 2 about the origin along `axis`, at two
// heights and three angles.
std::vector<Kit_pnt> OnCylinder(const Kit_pnt& axis)
{
    const Kit_pnt u = axis.Cross(Kit_pnt(0, 1, 0)).Norm() > 0.1 ? Kit_pnt(0, 1, 0) : Kit_pnt(1, 0, 0);
    const Kit_pnt side = u - u.Dot(axis) * axis;
    const Kit_pnt a = side / side.Norm();
    const Kit_pnt b = axis.Cross(a);
    std::vector<Kit_pnt> points;
    for (const double t : {0.0, 3.0}) {
        for (const double angle : {0.0, 1.5, 3.0}) {
            points.push_back(t * axis + 2.0 * (std::cos(angle) * a + std::sin(angle) * b));
        }
    }
    return points;
}

TEST_F(CgrPostReadTest, CylinderAxisTakesTheSignThatFitsTheFace)
{
    // The record keeps x and y of the axis: z is +-sqrt(1 - x^2 - y^2), with
    // the sign that puts the face's points on the cylinder (z = 0 fits none
    // of these).
    const struct {
        Kit_pnt axis;
    } cases[] = {{{0.6, 0, -0.8}}, {{0.6, 0, 0.8}}, {{0, 0, 1}}, {{0, 0.28, -0.96}}};
    for (const auto& c : cases) {
        const Kit_pnt got = g5r_cgr_cylinder_axis(c.axis.x, c.axis.y, Kit_pnt(0, 0, 0), 2.0,
                                                  OnCylinder(c.axis));
        EXPECT_NEAR(got.x, c.axis.x, 1e-12);
        EXPECT_NEAR(got.y, c.axis.y, 1e-12);
        EXPECT_NEAR(got.z, c.axis.z, 1e-9) << c.axis.x << " " << c.axis.z;
    }
    // An axis in the xy plane stays there; without points the sign is +.
    EXPECT_EQ(g5r_cgr_cylinder_axis(1, 0, Kit_pnt(0, 0, 0), 1, {}).z, 0.0);
    EXPECT_NEAR(g5r_cgr_cylinder_axis(0.6, 0, Kit_pnt(0, 0, 0), 1, {}).z, 0.8, 1e-12);
}

TEST_F(CgrPostReadTest, FaceRecordsOfABuiltMesh)
{
    // A cylinder face whose axis points down, a plane and a face without a
    // shape, read as a whole document and built.
    const Kit_pnt axis(0.6, 0, -0.8);
    rivu_test::CgrTestBody body;
    body.key = 40;
    for (const Kit_pnt& p : OnCylinder(axis)) {
        body.vertices.push_back({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    }
    rivu_test::CgrTestFace cylinder;
    cylinder.id = 41;
    cylinder.triangles = {0, 1, 4, 1, 2, 5};
    cylinder.shape = '3';
    cylinder.cylinder = {0, 0, 0, 0.6f, 0.0f, -2.0f};
    rivu_test::CgrTestFace plane;
    plane.id = 42;
    plane.triangles = {0, 1, 2};
    rivu_test::CgrTestFace other = plane;
    other.id = 43;
    other.shape = 0;
    body.faces = {cylinder, plane, other};
    rivu_test::CgrTestScene scene;
    scene.bodies.push_back(body);
    ASSERT_EQ(rivu_test::ReadCgrStreamSet(rivu_test::CgrStreamSetOf(scene)), 0);
    const g5r_CgrDocumentMeshes meshes = g5r_cgr_document_meshes();
    ASSERT_EQ(meshes.meshes.size(), 1u);
    const Kit_mesh& mesh = *meshes.meshes[0];
    ASSERT_EQ(mesh.GetNumFaces(), 3u);
    EXPECT_EQ(mesh.GetFace(0)->GetInfoId(), 41);
    EXPECT_EQ(mesh.GetFace(1)->GetInfoId(), 42);
    EXPECT_EQ(mesh.GetFace(2)->GetInfoId(), 43);
    Kit_Val value;
    Kit_StatusValue status;
    ASSERT_EQ(mesh.GetFace(0)->GetInfo()->GetValue("cd_axis", value), 0);
    const Kit_vec got = value.GetVec(status);
    EXPECT_NEAR(got.z, -0.8, 1e-6);
    ASSERT_EQ(mesh.GetFace(0)->GetInfo()->GetValue("cd_rad", value), 0);
    EXPECT_EQ(value.GetDouble(status), -2.0);
    // Index mode noted where the node's data starts: after the count and
    // the two floats of its header.
    const std::vector<const Pcgrr::Cgr_node*> nodes = g5r_cgr_geometric_nodes();
    ASSERT_EQ(nodes.size(), 1u);
    ASSERT_EQ(nodes[0]->geometry->keys.size(), 5u);
    EXPECT_EQ(nodes[0]->geometry->keys[3], 3);
    EXPECT_EQ(nodes[0]->geometry->keys[4], 5 + 8);
}

TEST_F(CgrPostReadTest, ZeroedOrUnreadFaceRecordsAreReported)
{
    // Every face record names its face and the records end on the stream's
    // last byte. Zeroed records name none (their faces lose the
    // tessellation's colours), and bytes left after the records are lost:
    // both are said, once.
    rivu_test::CgrTestBody body;
    body.key = 40;
    body.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (const std::int32_t id : {41, 42, 43}) {
        rivu_test::CgrTestFace face;
        face.id = id;
        face.triangles = {0, 1, 2};
        body.faces.push_back(face);
    }
    rivu_test::CgrTestScene scene;
    scene.bodies.push_back(body);
    const rivu_test::CgrStreamSet intact = rivu_test::CgrStreamSetOf(scene);
    ASSERT_EQ(intact.streams.count(53), 1u);
    const std::vector<std::uint8_t>& records = intact.streams.at(53);
    // The second face record starts one record (id, length, shape, 40
    // bytes, the extra byte) after the first, which follows the header.
    const std::size_t first = 5 + 8 + 1;
    const std::size_t size = 4 + 2 + 2 + 40 + 1;
    ASSERT_GE(records.size(), first + 3 * size);
    const struct {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* said;  // null: nothing reported
    } cases[] = {
        {"intact", [](std::vector<std::uint8_t>&) {}, nullptr},
        {"two face records zeroed",
         [&](std::vector<std::uint8_t>& bytes) {
             std::fill(bytes.begin() + static_cast<long>(first + size),
                       bytes.begin() + static_cast<long>(first + 3 * size), 0);
         },
         "2 face records read as zeros"},
        {"bytes after the records",
         [](std::vector<std::uint8_t>& bytes) { bytes.insert(bytes.end(), 8, 0xA5); },
         "stream 53: 8 of its"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit_reading_diagnostics().Clear();
        rivu_test::CgrStreamSet set = intact;
        c.damage(set.streams[53]);
        ASSERT_EQ(rivu_test::ReadCgrStreamSet(set), 0);
        const auto& kept = kit_reading_diagnostics().Kept();
        ASSERT_EQ(kept.size(), c.said ? 1u : 0u);
        if (!c.said) continue;
        EXPECT_EQ(kept[0].severity, Kit_Severity::Error);
        EXPECT_NE(kept[0].message.find(c.said), std::string::npos) << kept[0].message;
        EXPECT_NE(kept[0].message.find("stream 53: "), std::string::npos) << kept[0].message;
    }
    kit_reading_diagnostics().Clear();
}

TEST_F(CgrPostReadTest, RemovedFacesAndFacesWithoutRecords)
{
    // Faces named KIT_REMOVE take their record and leave the mesh; curve
    // faces and faces with sub-entities have no record; an edge record per
    // polyline sub-entity follows.
    Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(3, 1);
    auto* plain = new Kit_mesh_face(mesh.get());
    auto* removed = new Kit_mesh_face(mesh.get());
    removed->SetName("KIT_REMOVE");
    auto* curves = new Kit_mesh_face(mesh.get());
    curves->SetName("kit_mesh_curve");
    auto* edges = new Kit_mesh_face(mesh.get());
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    info->SetValue("Type", Kit_Val(2));
    info->SetValue("TypePoint", Kit_Val(0));
    edges->AddSubEntity(Kit_SmartPtr<Kit_Object>(info.get()));
    for (Kit_mesh_face* face : {plain, removed, curves, edges}) mesh->AddMeshFace(face);
    ByteWriter w(true);
    CgrEscaped(w, 0);                                       // no edge groups
    w.U32(11).U16(2).U8('3').U8('2').Filler(40).U8(1);     // the plain face: a plane
    w.U32(12).U16(0).Filler(40).U8(1);                      // the removed face
    w.U8(0x60).U32(77).U16(2).U8('3').U8('6');              // the edge: a line
    CgrEscaped(w, 0);
    w.U8(0).U8(0xEE);
    CgrTestCursor cursor(w.Take(), 19, true, g5r_kCgrBuild);
    Pcgrr::Cgr_node node;
    node.Geometry().mesh = mesh;
    g5r_cgr_read_face_records(cursor.reader, node);
    g5r_cgr_read_edge_curves(cursor.reader, node);
    EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE);
    ASSERT_EQ(mesh->GetNumFaces(), 3u);
    EXPECT_EQ(mesh->GetFace(0)->GetInfoId(), 11);
    EXPECT_EQ(mesh->GetFace(1), curves);
    EXPECT_EQ(mesh->GetFace(2), edges);
    EXPECT_EQ(info->GetId(), 77);
    Kit_Val value;
    Kit_StatusValue status;
    ASSERT_EQ(info->GetValue("CurveType", value), 0);
    EXPECT_EQ(value.GetInt(status), 1);
}

TEST_F(CgrPostReadTest, ExtraByteOfFaceRecordsByRelease)
{
    // Absent only in little-endian data of release 14 up to service pack 20,
    // service pack 10 excepted.
    const struct {
        bool little;
        std::int32_t release, servicePack;
        bool extra;
    } cases[] = {{true, 14, 5, false},  {true, 14, 20, false}, {true, 14, 10, true},
                 {true, 14, 21, true},  {true, 15, 5, true},   {false, 14, 5, true}};
    for (const auto& c : cases) {
        ByteWriter w(c.little);
        CgrEscaped(w, 0);
        w.U32(5).U16(0).Filler(40);
        if (c.extra) w.U8(1);
        w.U8(0xEE);
        CgrTestCursor cursor(w.Take(), c.release, c.little);
        cursor.reader.servicePack = c.servicePack;
        Pcgrr::Cgr_node node;
        node.Geometry().keys = {0, 9, 0, 1};
        g5r_cgr_read_face_records(cursor.reader, node);
        EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE)
            << c.little << " R" << c.release << " SP" << c.servicePack;
    }
}

TEST_F(CgrPostReadTest, EdgeCurveRecordsAndTheirTails)
{
    // Index mode: one segment of `count` polylines of point type p.
    const struct {
        const char* what;
        std::int32_t release, pointType, count;
        std::vector<std::uint8_t> records;
    } cases[] = {
        {"q = 82: no tail", 19, 0, 1, {0x52, 1, 0, 0, 0, 0, 0}},
        {"q = 0x60: a count and a byte", 19, 0, 1, {0x60, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"b = 255: four more", 19, 0, 1, {0x60, 1, 0, 0, 0, 0, 0, 0, 0xFF, 9, 9, 9, 9}},
        {"point type 4: no q", 19, 4, 1, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"a circle", 19, 0, 1, {0x60, 1, 0, 0, 0, 18, 0, '3', '7', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Release 16: four bytes more when the byte after b is not 0x60, the
        // fifth after it is, and the polyline is not the last of its face.
        {"release 16 field", 16, 0, 2,
         {0x60, 1, 0, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4, 0x60, 2, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = c.records;
        bytes.push_back(0xEE);
        CgrTestCursor cursor(bytes, c.release);
        Pcgrr::Cgr_node node;
        g5r_CgrGeometry& g = node.Geometry();
        g.elementKinds = {3};
        g.segmentElements = {c.count};
        g.pointTypes = {c.pointType};
        g5r_cgr_read_edge_curves(cursor.reader, node);
        EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE) << c.what;
    }
    // Point sets are stepped over by 7 bytes a point.
    CgrTestCursor points(std::vector<std::uint8_t>(21, 0));
    Pcgrr::Cgr_node node;
    node.Geometry().elementKinds = {6};
    node.Geometry().segmentElements = {1};
    node.Geometry().pointCounts = {3};
    g5r_cgr_read_edge_curves(points.reader, node);
    EXPECT_EQ(points.reader.in.Remaining(), 0);
}

TEST_F(CgrPostReadTest, StartTestOfEdgeEntries)
{
    using B = std::vector<std::uint8_t>;
    const struct {
        const char* what;
        B bytes;
        bool little, passes;
    } cases[] = {
        {"0x60 and ff ff at 5", {0x60, 1, 1, 1, 1, 0xFF, 0xFF, 1, 1}, true, true},
        {"0x52 and 33 37 at 7", {0x52, 1, 1, 1, 1, 1, 1, 0x33, 0x37}, true, true},
        {"0x52 and zeros at 5", {0x52, 1, 1, 1, 1, 0, 0, 1, 1}, false, true},
        {"0x61 is no lead", {0x61, 1, 1, 1, 1, 0xFF, 0xFF, 1, 1}, true, false},
        {"little-endian 4 4 fc", {7, 2, 4, 4, 0xFC, 1, 1, 1, 1}, true, true},
        {"little-endian, b1 = 1", {7, 1, 4, 4, 0xFC, 1, 1, 1, 1}, true, false},
        {"big-endian fc 4 4", {7, 0xFC, 4, 4, 1, 1, 1, 1, 1}, false, true},
        {"the same bytes little-endian", {7, 0xFC, 4, 4, 1, 1, 1, 1, 1}, true, false},
        {"a zero", {0, 9, 9, 9, 9, 9, 9, 9, 9}, true, true},
    };
    for (const auto& c : cases) {
        CgrTestCursor cursor(c.bytes, 19, c.little);
        EXPECT_EQ(g5r_cgr_looks_like_entry_start(cursor.reader), c.passes) << c.what;
        EXPECT_EQ(cursor.reader.in.Offset(), 0) << c.what;
    }
    // The edge block: an entry is six bytes, and a count of points after
    // them unless the next entry's start follows (here 0x52 with 33 36 at
    // b7, b8: the second entry's count, its byte and its first point byte).
    ByteWriter w(true);
    CgrEscaped(w, 1);                          // G
    CgrEscaped(w, 2);                          // entries
    w.Filler(8);
    w.Filler(6);                               // entry 1: no points
    w.U8(0x52).Filler(5, 1);                   // entry 2
    w.U8(2).U8(0x33).U8(0x36).Filler(23, 7);   // two points
    w.U8(0xEE);
    CgrTestCursor block(w.Take());
    Pcgrr::Cgr_node node;
    node.Geometry().keys = {0, 9, 0, 0};
    g5r_cgr_read_face_records(block.reader, node);
    EXPECT_EQ(block.reader.in.PeekByte(), 0xEE);
}

}  // namespace
