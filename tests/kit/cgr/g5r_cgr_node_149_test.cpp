// Tessellated face nodes (type 149): the vertex part of kind-1 and kind-0
// nodes, the face list that follows, and the curve block with its
// polylines and point sets in each mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_nodes.h"
#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/cgr/g5r_cgr_summary.h"
#include "kit/model/kit_mesh_face.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "tests/support/cgr_test_reader.h"
#include "tests/support/v5_byte_writer.h"

namespace {

using rivu_test::ByteWriter;
using rivu_test::CgrColour;
using rivu_test::CgrEscaped;
using rivu_test::CgrFloat;
using rivu_test::CgrTestCursor;

// The header of a type-149 record up to its kind byte.
void Header(ByteWriter& w, std::int32_t key, std::uint8_t kind)
{
    w.U8(149).U8(0).U32(0).U8(0).Filler(4).U32(0xFFB4B4B4).Filler(2);
    for (int i = 0; i < 5; ++i) CgrFloat(w, 0.0f);
    w.U32(static_cast<std::uint32_t>(key)).Filler(4).U8(kind);
}

int IntOf(const Kit_Info& info, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status;
    return info.GetValue(key, value) == 0 ? value.GetInt(status) : -1;
}

class CgrNode149Test : public ::testing::Test {
protected:
    void SetUp() override { kit_reading_diagnostics().Clear(); }
    void TearDown() override
    {
        g5r_cgr_state().reset();
        kit_reading_diagnostics().Clear();
    }
};

TEST_F(CgrNode149Test, KindZeroNodeWithAndWithoutAFaceList)
{
    // After the vertex part (a float and two bytes), 00 00 00 00 00 03 02 0A
    // is a face list (one face of the old layout, without contents); with
    // 0B in place of 0A it is not, and those bytes are the curve block.
    for (const std::uint8_t last : {0x0A, 0x0B}) {
        ByteWriter w(true);
        Header(w, 7, 0);
        CgrFloat(w, 0.01f);
        w.Filler(2, 0);
        w.U8(0).U8(0).U8(0).U8(0).U8(0).U8(3).U8(2).U8(last);
        if (last == 0x0A) {
            // The curve block: one segment of one point polyline (F = 8).
            w.U8(1).U8(8).U8(1);
            w.U8(3).U8(2).U8(0);
            for (const float v : {1.f, 2.f, 3.f, 4.f, 5.f, 6.f}) CgrFloat(w, v);
            CgrColour(w, 0x00FF00FF);
            w.U8(0);
        }
        rivu_test::CgrMarker(w);
        CgrTestCursor cursor(w.Take(), 19, true, g5r_kCgrBuild);
        Pcgrr::Cgr_node node;
        node.Geometry();
        const int answer = g5r_cgr_read_node_149(cursor.reader, &node);
        ASSERT_TRUE(node.geometry->mesh);
        const Kit_mesh& mesh = *node.geometry->mesh;
        EXPECT_EQ(g5r_cgr_mesh_id(mesh), 7);
        EXPECT_EQ(node.geometry->kind, 0);
        if (last == 0x0B) {
            EXPECT_EQ(mesh.GetNumFaces(), 0u);
            continue;
        }
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(cursor.reader.in.Remaining(), 0);
        ASSERT_EQ(mesh.GetNumFaces(), 2u);
        EXPECT_EQ(mesh.GetFace(0)->GetName().Utf8(), "KIT_REMOVE");
        const Kit_mesh_face& curve = *mesh.GetFace(1);
        EXPECT_EQ(curve.GetName().Utf8(), "KIT_MESH_CURVE");
        ASSERT_EQ(curve.GetNumPolylines(), 1);
        EXPECT_EQ(mesh.GetNumVertices(), 2u);
        EXPECT_EQ(mesh.GetVertexPosition(1).z, 6.0);
        const auto* info = Kit_Info::CheckedCast(curve.GetSubEntity(0)->get());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(IntOf(*info, "TypePoint"), 8);
        EXPECT_EQ(IntOf(*info, "Type"), 3);
        EXPECT_EQ(cursor.reader.edgeCount, 1);
    }
}

TEST_F(CgrNode149Test, LeadByte255OfTheCurveBlock)
{
    // 255, the integer 1, then the byte 2: with a face list the count is the
    // integer (1) and the 2 is the first segment's point type; without, the
    // count is the 2 and the segment follows it.
    ByteWriter w(true);
    w.U8(0xFF).U32(1).U8(2);
    w.U8(5).U8(1);                 // F = 5, one element
    w.U8(2).U8(1).U8(0);           // an index polyline of one index
    CgrColour(w, 0x11111111);
    w.U8(0);
    const std::vector<std::uint8_t> bytes = w.Take();
    for (const bool faceList : {false, true}) {
        CgrTestCursor cursor(bytes, 19, true, g5r_kCgrIndex);
        Pcgrr::Cgr_node node;
        g5r_cgr_read_curve_block(cursor.reader, node, 1, 7, faceList);
        const auto& types = node.Geometry().pointTypes;
        if (faceList) {
            // F = 2, five elements of a kind byte 1 that no decoder takes:
            // nothing is kept and the block ends at its separators.
            EXPECT_TRUE(types.empty());
        } else {
            EXPECT_EQ(types, std::vector<std::int32_t>{5});
            EXPECT_EQ(cursor.reader.in.Remaining(), 0);
        }
    }
}

// A curve block of one segment: F, m elements of a kind, the colours, the
// end byte.
std::vector<std::uint8_t> Segment(std::uint8_t pointType, int elements, std::uint8_t kind)
{
    ByteWriter w(true);
    w.U8(1).U8(pointType);
    CgrEscaped(w, elements);
    for (int e = 0; e < elements; ++e) {
        if (kind == 2) {
            w.U8(2).U8(2).U8(0).U8(1);          // indices 0 and 1
        } else if (kind == 3) {
            w.U8(3).U8(1).U8(0);
            for (int k = 0; k < 3; ++k) CgrFloat(w, static_cast<float>(e));
        } else if (e == 1) {
            w.U8(5).U8(0xFF).U32(0).U8(0);      // the escaped form: 19 bytes
            for (int k = 0; k < 3; ++k) CgrFloat(w, 0);
        } else {
            w.U8(5).U8(0).U8(0);
            for (int k = 0; k < 3; ++k) CgrFloat(w, 0);
        }
    }
    const bool each = pointType == 7 || pointType == 8;
    const int colours = kind == 5 ? (each ? elements : 1) : (each ? elements : 1);
    for (int c = 0; c < colours; ++c) CgrColour(w, 0x10203000u + static_cast<std::uint32_t>(c));
    w.U8(0);
    return w.Take();
}

TEST_F(CgrNode149Test, PolylineSegmentsReadAColourByPointType)
{
    // F = 7: a colour record for each of three polylines; F = 4: one for all.
    for (const std::uint8_t pointType : {7, 4}) {
        CgrTestCursor cursor(Segment(pointType, 3, 2), 19, true, g5r_kCgrColour);
        Pcgrr::Cgr_node node;
        g5r_cgr_read_curve_block(cursor.reader, node, 2, 7, true);
        EXPECT_EQ(cursor.reader.in.Remaining(), 0) << int(pointType);
        const auto& colours = node.Geometry().segmentColours;
        ASSERT_EQ(colours.count(0), 1u);
        ASSERT_EQ(colours.at(0).size(), 3u);
        EXPECT_EQ(colours.at(0)[2].alpha(), pointType == 7 ? 2 : 0);
        EXPECT_EQ(cursor.reader.edgeCount, 3);
    }
    // A negative element count reads no element; the kind byte left is then
    // the separator, and an empty segment ends the block.
    ByteWriter w(true);
    w.U8(1).U8(0).U8(0xFF).U32(0xFFFFFFFF).U8(2);
    w.U8(0).U8(0).U8(0);
    CgrTestCursor none(w.Take(), 19, true, g5r_kCgrIndex);
    Pcgrr::Cgr_node node;
    g5r_cgr_read_curve_block(none.reader, node, 2, 7, true);
    EXPECT_EQ(node.Geometry().segmentElements, std::vector<std::int32_t>{0});
    EXPECT_EQ(none.reader.edgeCount, 0);
}

TEST_F(CgrNode149Test, PointSetSegmentInTheThreeModes)
{
    const std::vector<std::uint8_t> bytes = Segment(4, 4, 5);
    {
        CgrTestCursor cursor(bytes, 19, true, g5r_kCgrIndex);
        Pcgrr::Cgr_node node;
        g5r_cgr_read_curve_block(cursor.reader, node, 0, 7, true);
        EXPECT_EQ(cursor.reader.in.Remaining(), 0);
        const g5r_CgrGeometry& g = *node.geometry;
        EXPECT_EQ(g.segmentElements, std::vector<std::int32_t>{1});
        EXPECT_EQ(g.pointCounts, std::vector<std::int32_t>{4});
        EXPECT_EQ(g.elementKinds, std::vector<std::int32_t>{6});
        EXPECT_EQ(g.pointTypes, std::vector<std::int32_t>{4});
    }
    {
        CgrTestCursor cursor(bytes, 19, true, g5r_kCgrColour);
        Pcgrr::Cgr_node node;
        g5r_cgr_read_curve_block(cursor.reader, node, 0, 7, true);
        EXPECT_EQ(cursor.reader.colourMap.at(7), Kit_RGB(0x10, 0x20, 0x30, 0));
        EXPECT_EQ(node.geometry->segmentColours.at(0).size(), 1u);
    }
    {
        CgrTestCursor cursor(bytes, 19, true, g5r_kCgrBuild);
        Pcgrr::Cgr_node node;
        node.Geometry().mesh = Kit_mesh::Create(3, 1);
        g5r_cgr_read_curve_block(cursor.reader, node, 0, 7, true);
        const Kit_mesh& mesh = *node.geometry->mesh;
        ASSERT_EQ(mesh.GetNumFaces(), 1u);
        const Kit_mesh_face& face = *mesh.GetFace(0);
        EXPECT_EQ(face.GetName().Utf8(), "KIT_MESH_CURVE");
        EXPECT_EQ(face.GetColor(), Kit_RGB(0x10, 0x20, 0x30, 0));
        const auto* info = Kit_Info::CheckedCast(face.GetSubEntity(0)->get());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(IntOf(*info, "Type"), 6);
        EXPECT_EQ(IntOf(*info, "NbPoint"), 4);
        EXPECT_EQ(IntOf(*info, "TypePoint"), 4);
    }
}

// A scene of one box body with 300 vertices (the box's 8 and unused ones),
// so that indices take two bytes.
rivu_test::CgrTestScene WideBox(std::int32_t release)
{
    rivu_test::CgrTestScene scene;
    scene.release = release;
    rivu_test::CgrTestBody body = rivu_test::CgrBoxBody(40, {0, 0, 0}, {1, 2, 3});
    while (body.vertices.size() < 300) body.vertices.push_back({0.5f, 0.5f, 0.5f});
    scene.bodies.push_back(body);
    return scene;
}

TEST_F(CgrNode149Test, VertexPartRowsApplyOneAfterTheOther)
{
    // A kind-1 node of the inline layout holds its counts, then the vertex
    // block, then the float: read as alternatives (the float right after the
    // counts), the first node would fail.
    const rivu_test::CgrTestStreams streams = rivu_test::WriteCgrStreams(WideBox(19));
    std::vector<std::uint8_t> node(streams.sceneGraph.begin() + static_cast<long>(streams.nodeOffsets[0]),
                                   streams.sceneGraph.end());
    CgrTestCursor cursor(node, 19, true, g5r_kCgrBuild);
    Pcgrr::Cgr_node read;
    read.Geometry();
    EXPECT_EQ(g5r_cgr_read_node_149(cursor.reader, &read), 1);
    EXPECT_EQ(cursor.reader.in.Remaining(), 0);
    EXPECT_EQ(read.geometry->vertexCount, 300);
    const Kit_mesh& mesh = *read.geometry->mesh;
    EXPECT_EQ(mesh.GetNumVertices(), 300u);
    EXPECT_EQ(mesh.GetVertexPosition(7).z, 3.0);
    // Six faces and the curve face; every index names a vertex.
    EXPECT_EQ(mesh.GetNumFaces(), 7u);
    EXPECT_EQ(cursor.reader.badIndices, 0);
    EXPECT_TRUE(kit_reading_diagnostics().Kept().empty());
}

TEST_F(CgrNode149Test, IndexCountOfAWholeNodeIsChecked)
{
    // The five bytes before a face's indices hold their number: a record
    // whose number does not match is reported with the node.
    rivu_test::CgrTestScene scene = WideBox(19);
    rivu_test::CgrTestStreams streams = rivu_test::WriteCgrStreams(scene);
    // The first face record: its escaped count (ff + int) follows the lead
    // 1, the content byte and the triangle count, after the face run's
    // lead.
    std::vector<std::uint8_t>& graph = streams.sceneGraph;
    std::size_t at = 0;
    for (std::size_t i = streams.nodeOffsets[0]; i + 4 < graph.size(); ++i) {
        if (graph[i] == 3 && graph[i + 1] == 2 && graph[i + 2] == 10) {
            at = i + 4 + 3;  // the run's lead and count, the record's 1, content, T
            break;
        }
    }
    ASSERT_NE(at, 0u);
    ASSERT_EQ(graph[at], 0xFF);
    ASSERT_EQ(graph[at + 1], 6);
    graph[at + 1] = 9;
    std::vector<std::uint8_t> node(graph.begin() + static_cast<long>(streams.nodeOffsets[0]), graph.end());
    CgrTestCursor cursor(node, 19, true, g5r_kCgrBuild);
    Pcgrr::Cgr_node read;
    read.recordOffset = 51;
    read.Geometry();
    g5r_cgr_read_node_149(cursor.reader, &read);
    ASSERT_EQ(kit_reading_diagnostics().Kept().size(), 1u);
    EXPECT_EQ(kit_reading_diagnostics().Kept()[0].message, "the face declares 9 indices and holds 6");
}

TEST_F(CgrNode149Test, StripLengthsByReleaseOfTheData)
{
    // Release-19 data writes strip and fan lengths as escaped counts, release
    // 18 as ranged values: with 300 vertices they take one and two bytes.
    for (const std::int32_t release : {18, 19}) {
        SCOPED_TRACE(release);
        ASSERT_EQ(rivu_test::ReadCgrStreamSet(rivu_test::CgrStreamSetOf(WideBox(release))), 0);
        const g5r_CgrTessellation summary = g5r_cgr_summarise(g5r_cgr_document_meshes());
        EXPECT_EQ(summary.faces, 6);
        EXPECT_EQ(summary.triangles, 12);
        EXPECT_EQ(g5r_cgr_current()->badIndices, 0);
        EXPECT_TRUE(kit_reading_diagnostics().Kept().empty());
    }
}

}  // namespace
