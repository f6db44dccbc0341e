// Face records and colours of tessellated nodes: the two layouts of a face
// run, the index count each record declares, colour runs in both byte
// orders, face lists, the indexed face block and sub-entity colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/cgr/g5r_cgr_faces.h"
#include "kit/model/kit_mesh.h"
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

Kit_SmartPtr<Kit_mesh> MeshOf(unsigned vertices)
{
    Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(3, 1);
    for (unsigned i = 0; i < vertices; ++i) {
        const Kit_pnt p(i, i % 2, 0);
        mesh->AddVertex(&p, nullptr, nullptr, 0, 0);
    }
    return mesh;
}

// The part of a face record after its lead byte: the content byte, the
// counts, the index count (255 and an int), the normal, the indices of
// one triangle (and `extra` more strips of three).
void FaceBody(ByteWriter& w, std::vector<std::uint8_t> triangle, std::int32_t declared,
              bool normal = true)
{
    std::uint8_t content = 0x40;
    if (!triangle.empty()) content |= 1;
    if (normal) content |= 8;
    w.U8(content);
    if (!triangle.empty()) CgrEscaped(w, 1);
    w.U8(0xFF).U32(static_cast<std::uint32_t>(declared));
    if (normal) {
        for (const float v : {0.f, 0.f, 1.f}) CgrFloat(w, v);
    }
    w.Bytes(triangle);
}

class CgrFacesTest : public ::testing::Test {
protected:
    void SetUp() override { kit_reading_diagnostics().Clear(); }
    void TearDown() override { kit_reading_diagnostics().Clear(); }
};

TEST_F(CgrFacesTest, NewAndOldLayoutOfAFaceRun)
{
    // New layout: b1 = 2, b2 = 10 and a record lead 1 at b4 (b8 when the
    // count at b3 is escaped); otherwise one record of the old layout.
    const struct {
        const char* what;
        std::vector<std::uint8_t> lead;
        bool newLayout;
        std::int32_t records;
    } cases[] = {
        {"new, count in a byte", {3, 2, 10, 2}, true, 2},
        {"new, escaped count", {4, 2, 10, 0xFF, 2, 0, 0, 0}, true, 2},
        {"old, count 1", {1}, false, 1},
        {"old, count 3: the record names its range", {3}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ByteWriter w(true);
        w.Bytes(c.lead);
        for (std::int32_t r = 0; r < c.records; ++r) {
            if (c.newLayout) w.U8(1);
            // An old record of count 3 names its range first.
            if (!c.newLayout && c.lead[0] != 1) w.U8(9);
            FaceBody(w, {0, 1, 2}, 3);
        }
        w.U8(0xEE);
        CgrTestCursor cursor(w.Take());
        Pcgrr::Cgr_node node;
        Kit_SmartPtr<Kit_mesh> mesh = MeshOf(3);
        g5r_CgrFaceTable oldFaces, newFaces;
        std::int32_t count = 0;
        g5r_cgr_read_face_run(cursor.reader, node, mesh.get(), oldFaces, newFaces, 3, count);
        EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE);
        EXPECT_EQ(newFaces.size(), c.newLayout ? 2u : 0u);
        EXPECT_EQ(oldFaces.size(), c.newLayout ? 0u : 1u);
        for (const auto* table : {&oldFaces, &newFaces}) {
            for (const auto& face : *table) {
                ASSERT_NE(face, nullptr);
                EXPECT_EQ(face->GetNumTriangles(), 1);
                EXPECT_EQ(face->GetNormal().z, 1.0);
            }
        }
        EXPECT_EQ(cursor.reader.triangleCount, c.records);
        EXPECT_TRUE(kit_reading_diagnostics().Kept().empty());
    }
}

TEST_F(CgrFacesTest, FaceWithoutContentsAndCountsThatReadNothing)
{
    // Content byte 0: no arrays; the run's current normal, (0, 0, 0) first.
    ByteWriter w(true);
    w.U8(3).U8(2).U8(10).U8(2);
    w.U8(1);
    FaceBody(w, {}, 0, false);
    w.U8(1);
    FaceBody(w, {0, 1, 2}, 3, true);
    CgrTestCursor cursor(w.Take());
    Pcgrr::Cgr_node node;
    Kit_SmartPtr<Kit_mesh> mesh = MeshOf(3);
    g5r_CgrFaceTable oldFaces, newFaces;
    std::int32_t count = 0;
    g5r_cgr_read_face_run(cursor.reader, node, mesh.get(), oldFaces, newFaces, 3, count);
    ASSERT_EQ(newFaces.size(), 2u);
    EXPECT_EQ(newFaces[0]->GetNumElements(), 0u);
    EXPECT_EQ(newFaces[0]->GetNormal().z, 0.0);
    EXPECT_EQ(newFaces[1]->GetNumTriangles(), 1);

    // A new-layout count of -1 reads no record; an old run always one.
    ByteWriter minus(true);
    minus.U8(3).U8(2).U8(10).U8(0xFF).U32(0xFFFFFFFF).U8(1).U8(0xEE);
    CgrTestCursor none(minus.Take());
    g5r_CgrFaceTable o, n;
    g5r_cgr_read_face_run(none.reader, node, mesh.get(), o, n, 3, count);
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(n.empty());
    EXPECT_EQ(none.reader.in.PeekByte(), 1);
    ByteWriter oldMinus(true);
    oldMinus.U8(0xFF).U32(0xFFFFFFFF).U8(2);  // range as a ranged value of 3
    FaceBody(oldMinus, {0, 1, 2}, 3);
    CgrTestCursor one(oldMinus.Take());
    g5r_CgrFaceTable o2, n2;
    g5r_cgr_read_face_run(one.reader, node, mesh.get(), o2, n2, 3, count);
    EXPECT_EQ(o2.size(), 1u);
    EXPECT_EQ(one.reader.in.Remaining(), 0);
}

TEST_F(CgrFacesTest, IndexCountMismatchIsReported)
{
    // The five bytes before the normal hold the number of indices that
    // follow: a record whose arrays hold another number is reported.
    ByteWriter w(true);
    w.U8(3).U8(2).U8(10).U8(2);
    w.U8(1);
    FaceBody(w, {0, 1, 2}, 3);
    w.U8(1);
    FaceBody(w, {0, 1, 2}, 5);
    CgrTestCursor cursor(w.Take());
    Pcgrr::Cgr_node node;
    node.recordOffset = 0x40;
    g5r_CgrFaceTable oldFaces, newFaces;
    std::int32_t count = 0;
    g5r_cgr_read_face_run(cursor.reader, node, nullptr, oldFaces, newFaces, 3, count);
    ASSERT_EQ(kit_reading_diagnostics().Kept().size(), 1u);
    const Kit_Diagnostic& report = kit_reading_diagnostics().Kept()[0];
    EXPECT_EQ(report.stream, "CGR face record");
    EXPECT_EQ(report.record, 0x40);
    EXPECT_EQ(report.offset, 4u + 23u + 1u);  // the second record's content byte
    EXPECT_EQ(report.message, "the face declares 5 indices and holds 3");
}

TEST_F(CgrFacesTest, ColourRunsInBothByteOrders)
{
    // A palette colour gets alpha 0 in a run. In a big-endian stream the
    // first tag is never read: the first record's palette tag counts for
    // nothing and its RGBA word is read.
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little);
        ByteWriter w(little);
        if (!little) w.U8(0x55);   // the byte skipped before a big-endian run
        CgrColour(w, 0xAABBCCDD, 0xF7);
        CgrColour(w, 0x11223344, 0x00);
        CgrColour(w, 0x01020304, 0xF5);
        w.U8(0xEE);
        std::vector<std::uint8_t> bytes = w.Take();
        // The big-endian run's first tag word starts with the skipped byte.
        if (!little) bytes.erase(bytes.begin() + 1);
        CgrTestCursor cursor(bytes, 19, little, g5r_kCgrColour);
        Kit_SmartPtr<Kit_mesh> mesh = MeshOf(3);
        g5r_CgrFaceTable faces;
        faces.push_back(std::make_unique<Kit_mesh_face>(mesh.get()));
        faces.push_back(nullptr);
        std::int32_t index = 0;
        std::vector<Kit_RGB> colours;
        g5r_cgr_read_face_colours(cursor.reader, faces, 3, index, colours);
        EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE);
        EXPECT_EQ(index, 3);
        const Kit_RGB first = little ? Kit_RGB(255, 0, 0, 0) : Kit_RGB(0xAA, 0xBB, 0xCC, 0xDD);
        ASSERT_EQ(colours.size(), 3u);
        EXPECT_EQ(colours[0], first);
        EXPECT_EQ(colours[1], Kit_RGB(0x11, 0x22, 0x33, 0x44));
        EXPECT_EQ(colours[2], Kit_RGB(0, 0, 255, 0));
        EXPECT_EQ(faces[0]->GetColor(), first);
    }
    // Outside colour mode nothing is collected.
    ByteWriter w(true);
    CgrColour(w, 1);
    CgrTestCursor index(w.Take());
    g5r_CgrFaceTable faces;
    std::int32_t at = 0;
    std::vector<Kit_RGB> colours;
    g5r_cgr_read_face_colours(index.reader, faces, 1, at, colours);
    EXPECT_TRUE(colours.empty());
}

TEST_F(CgrFacesTest, FaceListOfOldAndNewPasses)
{
    // g = 1: an old-layout pass with its colour (after four bytes), then the
    // new-layout pass with a colour a face.
    ByteWriter w(true);
    CgrEscaped(w, 1);
    w.U8(1);
    FaceBody(w, {0, 1, 2}, 3);
    w.Filler(4);
    CgrColour(w, 0x0000FFFF);
    w.U8(3).U8(2).U8(10).U8(2);
    for (int r = 0; r < 2; ++r) {
        w.U8(1);
        FaceBody(w, {2, 1, 0}, 3);
    }
    CgrColour(w, 0xFF0000FF);
    CgrColour(w, 0x00FF00FF);
    w.U8(0xEE);
    CgrTestCursor cursor(w.Take(), 19, true, g5r_kCgrColour);
    Pcgrr::Cgr_node node;
    Kit_SmartPtr<Kit_mesh> mesh = MeshOf(3);
    g5r_CgrFaceTable oldFaces, newFaces;
    std::int32_t count = 0, index = 0;
    std::vector<Kit_RGB> first, second;
    g5r_cgr_read_face_list(cursor.reader, node, mesh.get(), oldFaces, newFaces, 3, count, index,
                           first, second);
    EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(oldFaces.size(), 1u);
    ASSERT_EQ(newFaces.size(), 2u);
    EXPECT_EQ(oldFaces[0]->GetColor(), Kit_RGB(0, 0, 255, 255));
    EXPECT_EQ(newFaces[1]->GetColor(), Kit_RGB(0, 255, 0, 255));
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(first.size(), 2u);
}

TEST_F(CgrFacesTest, IndexedFaceBlock)
{
    const struct {
        const char* what;
        std::int32_t kind;
        int padding;
        std::vector<std::uint8_t> beforeColour;
        bool colour;
    } cases[] = {
        {"kind 80 skips 2", 80, 0, {}, true},
        {"other kinds skip 8", 103, 0, {}, true},
        {"padding of three zeros: no colour", 80, 1, {0, 0, 0}, false},
        {"padding: four bytes, then the colour", 80, 1, {0, 0, 1, 0}, true},
    };
    for (const bool little : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            ByteWriter w(little);
            CgrEscaped(w, 5);
            CgrEscaped(w, 1);   // T
            CgrEscaped(w, 1);   // S
            CgrEscaped(w, 0);   // F
            w.Filler(c.kind == 80 ? 2 : 8);
            w.U8(0).U8(1).U8(2);        // triangle
            w.U8(4).U8(0).U8(1).U8(2).U8(3);  // strip length, strip
            w.U8(0);
            w.Bytes(c.beforeColour);
            if (c.colour) CgrColour(w, 0x11223344, 0xF7);
            w.U8(0xEE);
            CgrTestCursor cursor(w.Take(), 19, little);
            Kit_SmartPtr<Kit_mesh> mesh = MeshOf(4);
            Kit_mesh_face face(mesh.get());
            Kit_RGB colour(1, 1, 1, 1);
            g5r_cgr_read_indexed_face_block(cursor.reader, &face, 4, c.kind, colour, c.padding);
            EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE);
            EXPECT_EQ(face.GetNumTriangles(), 1);
            EXPECT_EQ(face.GetNumTriangleStrips(), 1);
            // A palette colour keeps its unset alpha here.
            EXPECT_EQ(colour, c.colour ? Kit_RGB(255, 0, 0, -1) : Kit_RGB(1, 1, 1, 1));
        }
    }
    // Counts beyond the data are refused before anything is allocated, with
    // bit fields too.
    for (const bool bits : {false, true}) {
        std::map<std::int32_t, std::vector<std::uint8_t>> streams;
        if (bits) streams[55] = {};
        ByteWriter w(true);
        CgrEscaped(w, 0);
        CgrEscaped(w, 0);
        CgrEscaped(w, 0x7FFFFFFF, true);
        CgrEscaped(w, 0);
        w.Filler(8).Filler(16);
        CgrTestCursor cursor(w.Take(), 19, true, g5r_kCgrIndex, streams);
        Kit_RGB colour;
        const std::string message = rivu_test::CgrReadErrorOf(
            [&] { g5r_cgr_read_indexed_face_block(cursor.reader, nullptr, 4, 80, colour, 0); });
        EXPECT_NE(message.find("face index arrays"), std::string::npos) << message;
    }
}

TEST_F(CgrFacesTest, SubEntityColours)
{
    const struct {
        const char* what;
        std::int32_t count, kind, mode;
        int records;        // colour records read
        std::size_t kept;   // colours appended
    } cases[] = {
        {"polylines, one colour for all", 3, 2, 5, 1, 3},
        {"polylines, F = 7: a colour each", 3, 2, 7, 3, 3},
        {"point polylines, F = 8", 2, 3, 8, 2, 2},
        {"point set: one colour", 3, 5, 4, 1, 1},
        {"point set, F = 8: the last counts", 3, 5, 8, 3, 1},
        {"wire", 9, 120, 0, 1, 1},
        {"kind 100 reads none", 3, 100, 7, 0, 0},
        {"a negative count reads none", -1, 2, 7, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ByteWriter w(true);
        for (int r = 0; r < c.records; ++r) CgrColour(w, 0x10203000u + static_cast<std::uint32_t>(r));
        w.U8(0xEE);
        CgrTestCursor cursor(w.Take());
        Kit_SmartPtr<Kit_mesh> mesh = MeshOf(1);
        Kit_mesh_face face(mesh.get());
        Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
        face.AddSubEntity(Kit_SmartPtr<Kit_Object>(info.get()));
        std::vector<Kit_RGB> colours;
        g5r_cgr_read_subentity_colours(cursor.reader, c.count, c.kind, c.mode, &face, colours);
        EXPECT_EQ(cursor.reader.in.PeekByte(), 0xEE);
        ASSERT_EQ(colours.size(), c.kept);
        if (c.kept == 0) continue;
        const Kit_RGB expected(0x10, 0x20, 0x30, c.kind == 5 ? c.records - 1 : 0);
        EXPECT_EQ(colours[0], expected);
        EXPECT_EQ(info->GetColorId(), g5r_cgr_colour_id(expected));
    }
}

}  // namespace
