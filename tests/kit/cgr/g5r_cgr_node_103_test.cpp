// Type-103 node records (shapes of the older layout): the header, the face
// part with its two batches, plane and cylinder faces, edges and the values
// after them, texture coordinates, the modes that read the same bytes, and
// cut or damaged records.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_node_103.h"
#include "kit/cgr/g5r_cgr_nodes.h"
#include "kit/model/kit_mesh_face.h"
#include "kit/v5/g5r_base_reader.h"
#include "tests/support/cgr_record_writer.h"

namespace {

using Pcatiav5r::Binary::g5r_ReadError;
using rivu_test::CgrWriter;
using rivu_test::InfoDouble;
using rivu_test::InfoInt;

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kKey = 4242;
constexpr std::int32_t kDataWord = -100;
constexpr std::int64_t kStart = 5;  // the record follows five bytes of another

// Four vertices; the first three lie on the cylinder of radius 1 about the
// axis (0.6, 0, -0.8) through the origin, whose record stores (0.6, 0).
const std::vector<Kit_pnt> kVertices = {{0, 1, 0}, {0.8, 0, 0.6}, {1.2, -1, -1.6}, {5, 5, 5}};

struct Face103 {
    std::uint8_t kind = 'Q';
    std::int32_t id = 0;
    Bytes shape;
    std::vector<int> triangles;  // three indices a triangle
    std::vector<std::vector<int>> strips;
    bool coloured = true;  // second batch: false writes the three zero bytes
    Kit_RGB colour{10, 20, 30, 255};
};

struct Edge103 {
    std::int32_t id = 0;
    Bytes attributes;
    std::vector<int> indices;
};

Bytes PlaneShape() { return {'3', '2'}; }

Bytes CylinderShape(double cx, double cy, double cz, double ax, double ay, double radius)
{
    CgrWriter w;
    w.Text("33").FloatBig(cx).FloatBig(cy).FloatBig(cz).FloatBig(ax).FloatBig(ay).FloatBig(radius);
    return w.Data();
}

Bytes CircleAttributes(double cx, double cy, double cz, double radius)
{
    CgrWriter w;
    w.Text("37").FloatBig(cx).FloatBig(cy).FloatBig(cz).FloatBig(radius);
    return w.Data();
}

void WriteHeader(CgrWriter& w, std::uint8_t wireFlag)
{
    w.U8(103).Filler(1).I32(kDataWord).Filler(8).Filler(4, 0xC3).Filler(2);
    for (int i = 0; i < 5; ++i) w.Float(1.5);
    w.I32(kKey).Filler(2).U8(wireFlag).Filler(1);  // the byte of release 10 and later
}

// Every vertex with its three coordinates, no texture coordinates, no normals.
void WriteVertices(CgrWriter& w, const std::vector<Kit_pnt>& vertices, std::int32_t faces,
                   std::int32_t edges)
{
    w.Escaped(3 * static_cast<std::int32_t>(vertices.size())).Escaped(faces).Escaped(edges).Filler(12);
    if (vertices.empty()) return;
    w.U8(1);
    for (const Kit_pnt& p : vertices) w.Point(p.x, p.y, p.z);
    w.U8(0).Escaped(0);
}

void WriteFace(CgrWriter& w, const Face103& face, int batch)
{
    w.U8(face.kind).I32(face.id).I16(static_cast<std::int16_t>(face.shape.size())).Append(face.shape);
    w.Filler(41);
    w.Escaped(9);  // not read
    w.Escaped(static_cast<std::int32_t>(face.triangles.size() / 3))
        .Escaped(static_cast<std::int32_t>(face.strips.size()))
        .Escaped(0);
    w.Filler(face.kind == 'P' ? 2 : 8);
    for (const int index : face.triangles) w.U8(static_cast<std::uint8_t>(index));
    for (const auto& strip : face.strips) w.U8(static_cast<std::uint8_t>(strip.size()));
    for (const auto& strip : face.strips) {
        for (const int index : strip) w.U8(static_cast<std::uint8_t>(index));
    }
    w.Filler(1);
    if (batch == 1) {
        if (!face.coloured) {
            w.Zeros(3);
            return;
        }
        w.Filler(4);
    }
    w.Colour(face.colour.red(), face.colour.green(), face.colour.blue(), face.colour.alpha());
}

void WriteEdge(CgrWriter& w, const Edge103& edge)
{
    w.I32(edge.id).I16(static_cast<std::int16_t>(edge.attributes.size())).Append(edge.attributes);
    w.Escaped(static_cast<std::int32_t>(edge.indices.size()));
    for (const int index : edge.indices) w.U8(static_cast<std::uint8_t>(index));
}

const Face103 kPlaneFace{'Q', 11, PlaneShape(), {0, 1, 3}, {}, true, {10, 20, 30, 255}};
const Face103 kCylinderFace{'P', 12, CylinderShape(0, 0, 0, 0.6, 0, 1), {0, 1, 2}, {}, true,
                            {40, 50, 60, 255}};
const Face103 kDroppedFace{'Q', 13, {}, {3, 2, 1}, {}, true, {70, 80, 90, 255}};

// A release-11 record without wire part: two faces, a circle edge and a
// plain edge, their values, and a second batch of one face.
Bytes SampleRecord(bool little)
{
    CgrWriter w(little);
    w.Filler(kStart);
    WriteHeader(w, 0);
    WriteVertices(w, kVertices, 2, 2);
    WriteFace(w, kPlaneFace, 0);  // its kind byte opens the part: no lead count
    WriteFace(w, kCylinderFace, 0);
    w.Filler(4).Filler(4, 0xC3);
    WriteEdge(w, {21, CircleAttributes(1, 2, 3, 4.5), {0, 1, 2}});
    WriteEdge(w, {22, {}, {2, 3}});
    w.U8(1).U8(0);  // one value per edge, of range 2 (release below 13)
    w.U8(1).Filler(8).Filler(4, 0xC3);
    WriteFace(w, kDroppedFace, 1);
    return w.Data();
}

struct Read {
    g5r_CgrReader reader;
    Pcgrr::Cgr_node node;
};

// A reader aimed at the bytes from their start.
void Aim(g5r_CgrReader& reader, const Bytes& bytes, int options, std::int32_t release = 11,
         bool little = true)
{
    reader.options = options;
    reader.release = release;
    rivu_test::AimCgrReader(reader, bytes, little);
}

// The record at kStart, read as the dispatch reads it.
std::unique_ptr<Read> ReadRecord(const Bytes& bytes, bool little, int options)
{
    auto read = std::make_unique<Read>();
    Aim(read->reader, bytes, options, 11, little);
    read->reader.in.Seek(kStart);
    read->node.Geometry();
    EXPECT_EQ(g5r_cgr_read_node_103(read->reader, &read->node), 0);
    return read;
}

// A node's mesh as its vertex block leaves it.
Kit_SmartPtr<Kit_mesh> MeshOfVertices()
{
    const Kit_SmartPtr<Kit_mesh> mesh = g5r_cgr_new_mesh(1, kKey);
    for (const Kit_pnt& p : kVertices) mesh->AddVertex(&p, nullptr, nullptr, 0, 0);
    return mesh;
}

const Kit_Info& SubEntity(const Kit_mesh_face& face, int i)
{
    return *Kit_Info::CheckedCast(face.GetSubEntity(i)->get());
}

Kit_pnt FacePoint(const Kit_mesh_face& face, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status;
    EXPECT_EQ(face.GetInfo()->GetValue(key, value), 0) << key;
    return value.GetType() == Kit_Val::kDirection ? Kit_pnt(value.GetVec(status)) : value.GetPnt(status);
}

void ExpectNear(const Kit_pnt& actual, const Kit_pnt& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
    EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

class Node103ByteOrder : public testing::TestWithParam<bool> {};

// The cylinder and circle floats are big-endian in either stream order.
TEST_P(Node103ByteOrder, BuildsFacesAndEdgesAndDropsTheSecondBatch)
{
    const bool little = GetParam();
    const Bytes bytes = SampleRecord(little);
    const auto read = ReadRecord(bytes, little, g5r_kCgrBuild);
    const g5r_CgrReader& reader = read->reader;
    const Pcgrr::Cgr_node& node = read->node;
    EXPECT_EQ(reader.in.Offset(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(node.recordOffset, kStart);
    EXPECT_EQ(node.headerEndOffset, static_cast<std::int32_t>(bytes.size()));
    EXPECT_EQ(node.geometry->dataWord, -1 - kDataWord);
    EXPECT_EQ(node.geometry->dataOffset, kStart + 6);

    const Kit_SmartPtr<Kit_mesh>& mesh = node.geometry->mesh;
    ASSERT_TRUE(mesh);
    EXPECT_EQ(g5r_cgr_mesh_id(*mesh), kKey);
    EXPECT_EQ(mesh->GetVertexFormat(), 1);
    ASSERT_EQ(mesh->GetNumVertices(), 4u);
    ExpectNear(mesh->GetVertexPosition(3), kVertices[3]);
    ASSERT_EQ(mesh->GetNumFaces(), 3u);  // the edges' face, then the first batch

    const Kit_mesh_face& edges = *mesh->GetFace(0);
    ASSERT_EQ(edges.GetNumPolylines(), 2);
    EXPECT_EQ(rivu_test::IndexList(*edges.GetPolyline(0)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(rivu_test::IndexList(*edges.GetPolyline(1)), (std::vector<int>{2, 3}));
    ASSERT_EQ(edges.GetNumSubEntities(), 2);
    const Kit_Info& circle = SubEntity(edges, 0);
    EXPECT_EQ(circle.GetId(), 21);
    EXPECT_EQ(InfoInt(circle, "Type"), 2);
    EXPECT_EQ(InfoInt(circle, "CurveType"), 0);
    EXPECT_DOUBLE_EQ(InfoDouble(circle, "CenterX"), 1.0);
    EXPECT_DOUBLE_EQ(InfoDouble(circle, "CenterY"), 2.0);
    EXPECT_DOUBLE_EQ(InfoDouble(circle, "CenterZ"), 3.0);
    EXPECT_DOUBLE_EQ(InfoDouble(circle, "Radius"), 4.5);
    EXPECT_EQ(circle.GetColor(), Kit_RGB(0, 0, 0, 255));
    const Kit_Info& plain = SubEntity(edges, 1);
    EXPECT_EQ(plain.GetId(), 22);
    EXPECT_EQ(InfoInt(plain, "CurveType"), 2);
    EXPECT_EQ(InfoDouble(plain, "Radius"), -999.0);

    const Kit_mesh_face& plane = *mesh->GetFace(1);
    EXPECT_EQ(plane.GetInfoId(), 11);
    EXPECT_EQ(InfoInt(*plane.GetInfo(), "type"), 1);
    EXPECT_EQ(rivu_test::IndexList(plane.GetTriangles()), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(plane.GetColor(), Kit_RGB(10, 20, 30, 255));

    const Kit_mesh_face& cylinder = *mesh->GetFace(2);
    EXPECT_EQ(cylinder.GetInfoId(), 12);
    EXPECT_EQ(InfoInt(*cylinder.GetInfo(), "type"), 0);
    ExpectNear(FacePoint(cylinder, "cd_center"), {0, 0, 0});
    // The stored (0.6, 0) completed by the sign that fits the face's corners.
    ExpectNear(FacePoint(cylinder, "cd_axis"), {0.6, 0, -0.8});
    EXPECT_NEAR(InfoDouble(*cylinder.GetInfo(), "cd_rad"), 1.0, 1e-6);
    EXPECT_EQ(cylinder.GetColor(), Kit_RGB(40, 50, 60, 255));

    EXPECT_EQ(reader.edgeCount, 2);
    EXPECT_EQ(reader.triangleCount, 3);  // the dropped face's triangle is counted too
    EXPECT_EQ(reader.badIndices, 0);
}

INSTANTIATE_TEST_SUITE_P(StreamOrders, Node103ByteOrder, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param_info) {
                             return param_info.param ? "Little" : "Big";
                         });

TEST(Node103, EveryModeReadsTheSameBytes)
{
    const Bytes bytes = SampleRecord(true);
    for (const int options : {g5r_kCgrBuildDrawing, g5r_kCgrBuild, g5r_kCgrColour, g5r_kCgrIndex}) {
        SCOPED_TRACE(options);
        const auto read = ReadRecord(bytes, true, options);
        EXPECT_EQ(read->reader.in.Offset(), static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(read->reader.edgeCount, 2);
        EXPECT_EQ(static_cast<bool>(read->node.geometry->mesh), options == g5r_kCgrBuildDrawing ||
                                                                    options == g5r_kCgrBuild);
    }
}

TEST(Node103, IndexModeKeepsTheRecordOffsetAndKey)
{
    const Bytes bytes = SampleRecord(true);
    const auto read = ReadRecord(bytes, true, g5r_kCgrIndex);
    EXPECT_EQ(read->node.geometry->keys, (std::vector<std::int32_t>{kStart, kKey, kStart}));
    EXPECT_EQ(read->node.geometry->Key(), static_cast<std::uint32_t>(kKey));
    EXPECT_TRUE(read->reader.colourMap.empty());
}

TEST(Node103, ColourModeEntersFaceColoursAndBlackEdgesByTheirIds)
{
    const Bytes bytes = SampleRecord(true);
    const auto read = ReadRecord(bytes, true, g5r_kCgrColour);
    const std::map<std::uint32_t, Kit_RGB> expected = {
        {11, {10, 20, 30, 255}}, {12, {40, 50, 60, 255}}, {13, {70, 80, 90, 255}},
        {21, {0, 0, 0, 255}},    {22, {0, 0, 0, 255}},
    };
    EXPECT_EQ(read->reader.colourMap, expected);
}

// Without faces the 11 bytes of the face part's place are stepped over and
// no edge is read, whatever the edge count; a zero run ends the record.
TEST(Node103, NoFacesStepOverElevenBytesAndReadNoEdges)
{
    CgrWriter w;
    w.Filler(kStart);
    WriteHeader(w, 0);
    WriteVertices(w, kVertices, 0, 3);
    w.Filler(11).Zeros(3);
    const auto next = static_cast<std::int32_t>(w.Size());
    w.U8(98);  // the next record
    const Bytes bytes = w.Data();
    const auto read = ReadRecord(bytes, true, g5r_kCgrBuild);
    EXPECT_EQ(read->node.headerEndOffset, next);
    EXPECT_EQ(read->node.geometry->mesh->GetNumFaces(), 0u);
    EXPECT_EQ(read->node.geometry->mesh->GetNumVertices(), 4u);
    EXPECT_EQ(read->reader.edgeCount, 0);
}

TEST(Node103Faces, UnknownShapesAreSteppedOverByTheirLength)
{
    CgrWriter w;
    // S = 5: tags '3' '9' and three bytes, stepped over from the end of S.
    WriteFace(w, {'Q', 31, {'3', '9', 0x11, 0x22, 0x33}, {0, 1, 2}, {}, true, {1, 2, 3, 255}}, 0);
    // A strip face.
    WriteFace(w, {'P', 32, {}, {}, {{0, 1, 2, 3}}, true, {4, 5, 6, 255}}, 0);
    const Bytes bytes = w.Data();
    g5r_CgrReader reader;
    Aim(reader, bytes, g5r_kCgrBuild);
    const Kit_SmartPtr<Kit_mesh> mesh = MeshOfVertices();
    g5r_CgrFaceTable faces;
    g5r_cgr_read_103_face_records(reader, mesh.get(), faces, 2, 4, 0);
    EXPECT_EQ(reader.in.Offset(), static_cast<std::int64_t>(bytes.size()));
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(InfoInt(*faces[0]->GetInfo(), "type"), 2);
    EXPECT_EQ(rivu_test::IndexList(faces[0]->GetTriangles()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(faces[0]->GetColor(), Kit_RGB(1, 2, 3, 255));
    EXPECT_EQ(faces[1]->GetNumTriangleStrips(), 1);
    EXPECT_EQ(faces[1]->GetInfoId(), 32);
}

// The face part opens with an escaped count unless a face record's kind
// byte stands there.
TEST(Node103Faces, LeadCountBeforeTheFirstFace)
{
    for (const bool lead : {false, true}) {
        SCOPED_TRACE(lead);
        CgrWriter w;
        if (lead) w.EscapedLong(7);
        WriteFace(w, kPlaneFace, 0);
        w.Filler(8);
        WriteEdge(w, {0, {'3', '6'}, {0, 1}});
        w.U8(0);      // its value (range 1)
        w.U8(0);      // no second batch
        const Bytes bytes = w.Data();
        g5r_CgrReader reader;
        Aim(reader, bytes, g5r_kCgrIndex);
        g5r_CgrFaceTable faces;
        g5r_cgr_read_node_103_faces(reader, nullptr, faces, 1, 4, 0, 1);
        EXPECT_EQ(reader.in.Offset(), static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(reader.edgeCount, 1);
    }
}

struct TrailerCase {
    const char* name;
    std::int32_t release;
    std::int32_t faceCount;
    std::vector<std::uint8_t> trailer;
    std::int64_t consumed;
};

// After three edges: below release 13 one ranged value per edge with the
// face count as range; from release 13 a byte g, then 4 bytes an edge when
// g is 0, else 1 + 2 x 3 bytes counted from g.
TEST(Node103Edges, ValuesAfterTheEdgesFollowTheRelease)
{
    const std::vector<TrailerCase> cases = {
        {"one byte each", 12, 2, {1, 0, 1}, 3},
        {"two bytes each", 12, 300, {1, 0, 1, 0, 1, 0}, 6},
        {"g zero", 13, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 13},
        {"g seven", 13, 2, {7, 1, 2, 3, 4, 5, 6}, 7},
    };
    for (const TrailerCase& c : cases) {
        SCOPED_TRACE(c.name);
        CgrWriter w;
        for (std::int32_t id = 1; id <= 3; ++id) WriteEdge(w, {id, {}, {id - 1, id}});
        const auto edgesEnd = static_cast<std::int64_t>(w.Size());
        w.Append(c.trailer).Filler(16, 0x5A);
        const Bytes bytes = w.Data();
        g5r_CgrReader reader;
        Aim(reader, bytes, g5r_kCgrBuild, c.release);
        const Kit_SmartPtr<Kit_mesh> mesh = MeshOfVertices();
        g5r_cgr_read_103_edges(reader, mesh.get(), 3, 4, c.faceCount);
        EXPECT_EQ(reader.in.Offset(), edgesEnd + c.consumed);
        ASSERT_EQ(mesh->GetNumFaces(), 1u);
        EXPECT_EQ(mesh->GetFace(0)->GetNumPolylines(), 3);
        EXPECT_EQ(reader.edgeCount, 3);
    }
}

// A triangle or strip naming a vertex the node does not have is counted and
// refused.
TEST(Node103Faces, IndicesPastTheVerticesAreCounted)
{
    CgrWriter w;
    WriteFace(w, {'Q', 33, {}, {0, 1, 9}, {}, true, {1, 2, 3, 255}}, 0);
    WriteFace(w, {'Q', 34, {}, {}, {{0, 1, 2, 8}}, true, {1, 2, 3, 255}}, 0);
    const Bytes bytes = w.Data();
    g5r_CgrReader reader;
    Aim(reader, bytes, g5r_kCgrBuild);
    const Kit_SmartPtr<Kit_mesh> mesh = MeshOfVertices();
    g5r_CgrFaceTable faces;
    g5r_cgr_read_103_face_records(reader, mesh.get(), faces, 2, 10, 0);
    EXPECT_EQ(reader.badIndices, 2);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0]->GetNumElements(), 0u);
    EXPECT_EQ(faces[1]->GetNumElements(), 0u);
}

// An edge naming a vertex the node does not have is counted and refused.
TEST(Node103Edges, IndicesPastTheVerticesAreCounted)
{
    CgrWriter w;
    WriteEdge(w, {5, {}, {0, 9}});
    w.U8(0);
    const Bytes bytes = w.Data();
    g5r_CgrReader reader;
    Aim(reader, bytes, g5r_kCgrBuild);
    const Kit_SmartPtr<Kit_mesh> mesh = MeshOfVertices();
    g5r_cgr_read_103_edges(reader, mesh.get(), 1, 4, 1);
    EXPECT_EQ(reader.badIndices, 1);
    EXPECT_EQ(mesh->GetFace(0)->GetNumPolylines(), 0);
}

// A record whose wire flag is set: texture coordinates, then what follows
// them when no second batch comes.
Bytes WireFlagRecord(const std::function<void(CgrWriter&)>& afterFirstBatch)
{
    CgrWriter w;
    w.Filler(kStart);
    WriteHeader(w, 1);
    WriteVertices(w, kVertices, 1, 0);
    WriteFace(w, kPlaneFace, 0);
    w.Filler(8);
    afterFirstBatch(w);
    return w.Data();
}

TEST(Node103Faces, TextureCoordinatesMakeTheMeshTextured)
{
    const Bytes bytes = WireFlagRecord([](CgrWriter& w) {
        w.U8(1);
        for (int i = 0; i < 4; ++i) w.Float(0.25 * i).Float(1.0 - 0.25 * i);
        w.U8(0).U8(0);  // no second batch, no skipped entries
        w.U8(0);        // an empty wire part
    });
    const auto read = ReadRecord(bytes, true, g5r_kCgrBuild);
    EXPECT_EQ(read->reader.in.Offset(), static_cast<std::int64_t>(bytes.size()));
    const Kit_mesh& mesh = *read->node.geometry->mesh;
    EXPECT_EQ(mesh.GetVertexFormat(), 15);
    ASSERT_EQ(mesh.GetNumVertices(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        float u = -1, v = -1;
        ASSERT_EQ(mesh.GetVertexUV(i, u, v), 0);
        EXPECT_FLOAT_EQ(u, 0.25f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(v, 1.0f - 0.25f * static_cast<float>(i));
    }
    ExpectNear(mesh.GetVertexPosition(1), kVertices[1]);
}

// What follows the texture flag: a second batch (counted by a byte or by
// 255 and an integer), skipped entries, or a 0 that ends the part. Only the
// first batch reaches the mesh.
TEST(Node103Faces, SecondBatchOrSkippedEntriesAfterTheTextureFlag)
{
    const std::vector<std::pair<const char*, std::function<void(CgrWriter&)>>> cases = {
        {"two faces",
         [](CgrWriter& w) {
             w.U8(0).U8(2).Filler(12);
             WriteFace(w, {'Q', 41, {}, {0, 1, 2}, {}, false, {}}, 1);
             WriteFace(w, kDroppedFace, 1);
         }},
        {"long count",
         [](CgrWriter& w) {
             w.U8(0).EscapedLong(1).Filler(12);
             WriteFace(w, kDroppedFace, 1);
         }},
        {"skipped entries",
         [](CgrWriter& w) {
             w.U8(0).U8(0).Escaped(1);  // one group of entries
             w.Escaped(1).Filler(8);    // one entry
             w.Filler(6).Escaped(2).Filler(1).Filler(24);
         }},
        {"nothing", [](CgrWriter& w) { w.U8(0).U8(0).U8(0); }},
    };
    for (const auto& [name, after] : cases) {
        SCOPED_TRACE(name);
        const Bytes bytes = WireFlagRecord(after);
        const auto read = ReadRecord(bytes, true, g5r_kCgrBuild);
        EXPECT_EQ(read->reader.in.Offset(), static_cast<std::int64_t>(bytes.size()));
        EXPECT_EQ(read->node.geometry->mesh->GetNumFaces(), 1u);
    }
}

// Without vertices the byte after a zero second-batch count ends the face
// part whatever its value.
TEST(Node103Faces, NoVerticesEndThePartAtTheByteAfterTheCount)
{
    CgrWriter w;
    WriteFace(w, {'Q', 35, {}, {}, {}, true, {1, 2, 3, 255}}, 0);
    w.Filler(8).U8(0).U8(0).U8(5);
    const auto end = static_cast<std::int64_t>(w.Size());
    w.Filler(8);
    const Bytes bytes = w.Data();
    g5r_CgrReader reader;
    Aim(reader, bytes, g5r_kCgrIndex);
    g5r_CgrFaceTable faces;
    g5r_cgr_read_node_103_faces(reader, nullptr, faces, 1, 0, 1, 0);
    EXPECT_EQ(reader.in.Offset(), end);
}

// A record cut anywhere is refused with a read error in every mode.
TEST(Node103, EveryCutOfARecordThrows)
{
    const Bytes whole = SampleRecord(true);
    for (const int options : {g5r_kCgrBuild, g5r_kCgrColour, g5r_kCgrIndex}) {
        for (std::size_t size = kStart; size < whole.size(); ++size) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_THROW(ReadRecord(cut, true, options), g5r_ReadError)
                << "cut at " << size << ", mode " << options;
        }
    }
}

// Each byte of records of both kinds replaced by values that break counts,
// lengths and flags: the read ends or raises a read error, never anything
// else (the sanitizers watch memory).
TEST(Node103, DamagedBytesOnlyEverRaiseReadErrors)
{
    const Bytes textured = WireFlagRecord([](CgrWriter& w) {
        w.U8(1);
        for (int i = 0; i < 4; ++i) w.Float(0.5).Float(0.5);
        w.U8(0).Escaped(1);                               // skipped entries: one group
        w.Escaped(1).Filler(8).Filler(6).Escaped(1).Filler(13);  // of one entry
        w.U8(3).Escaped(1);                               // a wire part: one polyline
        w.U8('R').I32(51).I16(0).Escaped(2).Filler(1).Point(0, 0, 0).Point(1, 1, 1);
        w.U8(0x01).Colour(1, 2, 3, 255).U8(1).U8(0);      // a flag byte, its colour, the end
    });
    for (const Bytes& intact : {SampleRecord(true), textured}) {
        for (std::size_t i = kStart; i < intact.size(); ++i) {
            for (const std::uint8_t value : {0x00, 0x01, 0x33, 0x7F, 0x80, 0xFF}) {
                Bytes damaged = intact;
                damaged[i] = value;
                for (const int options : {g5r_kCgrBuild, g5r_kCgrColour, g5r_kCgrIndex}) {
                    try {
                        ReadRecord(damaged, true, options);
                    } catch (const g5r_ReadError&) {
                    }
                }
            }
        }
    }
}

}  // namespace
